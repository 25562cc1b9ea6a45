// The seeds of the menu and accelerator fuzz targets, replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/resources/resource_api.h"
#include "platform/resources/resource_pack.h"
#include "platform/system/handle_table.h"
#include "platform/win/win.h"
#include "wintest_ids.h"

int PlatWinMenuFuzzOne(const uint8_t* data, size_t size);
int PlatWinAccelFuzzOne(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> Seeds(const char* folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/" + folder)) {
    out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(MenuFuzzSeeds, ReplayCleanlyAndLeaveNothingBehind) {
  const size_t menus = plat::LiveHandleCount(plat::HandleKind::kMenu);
  const size_t tables = plat::LiveHandleCount(plat::HandleKind::kAccelerator);
  const auto menu_seeds = Seeds("menu_seeds");
  const auto accel_seeds = Seeds("accel_seeds");
  ASSERT_GE(menu_seeds.size(), 8u);
  ASSERT_GE(accel_seeds.size(), 4u);
  for (const auto& p : menu_seeds) {
    SCOPED_TRACE(p.filename().string());
    const std::vector<uint8_t> bytes = Read(p);
    EXPECT_EQ(PlatWinMenuFuzzOne(bytes.data(), bytes.size()), 0);
  }
  for (const auto& p : accel_seeds) {
    SCOPED_TRACE(p.filename().string());
    const std::vector<uint8_t> bytes = Read(p);
    EXPECT_EQ(PlatWinAccelFuzzOne(bytes.data(), bytes.size()), 0);
  }
  EXPECT_EQ(plat::LiveHandleCount(plat::HandleKind::kMenu), menus);
  EXPECT_EQ(plat::LiveHandleCount(plat::HandleKind::kAccelerator), tables);
}

TEST(MenuFuzzSeeds, TheTemplateSeedsAreWhatTheResourceCompilerMakes) {
  static std::once_flag once;
  std::call_once(once, [] { plat::RegisterModuleResources(nullptr, wintest_pack()); });
  struct Case {
    const char* seed;
    WORD id;
  };
  for (const Case& c : {Case{"standard_keys", 100}, Case{"extended_keys", 101}}) {
    SCOPED_TRACE(c.seed);
    const std::vector<uint8_t> seed = Read(std::string(PAGORY_TEST_DATA) + "/menu_seeds/" + c.seed);
    ASSERT_FALSE(seed.empty());
    const std::vector<uint8_t> tmpl(seed.begin() + 1 + seed[0], seed.end());
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(c.id), RT_MENU);
    ASSERT_NE(r, nullptr);
    const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, r)));
    EXPECT_EQ(tmpl, std::vector<uint8_t>(p, p + SizeofResource(nullptr, r)));
  }
}

}  // namespace
