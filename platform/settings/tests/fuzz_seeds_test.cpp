// The settings fuzz targets' seed corpora, run as ordinary tests, and the
// damaged-file cases of the hive reader.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/settings/settings_store.h"

int PlatHiveFuzzOne(const uint8_t* data, size_t size);
int PlatIniFuzzOne(const uint8_t* data, size_t size);

namespace {

int Replay(const char* folder, int (*one)(const uint8_t*, size_t)) {
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    one(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  return seeds;
}

TEST(SettingsFuzzSeeds, HiveAndIniCorpora) {
  EXPECT_GT(Replay("/hive_seeds", PlatHiveFuzzOne), 4);
  EXPECT_GT(Replay("/ini_seeds", PlatIniFuzzOne), 4);
}

TEST(SettingsFuzzSeeds, DamagedHivesKeepTheirWellFormedEntries) {
  struct Case {
    const char* file;
    int first_bad_line;
    size_t keys_with_values;
  };
  const Case cases[] = {
      {"good.reg", 0, 1},  {"truncated.reg", 3, 1}, {"escapes.reg", 1, 0},
      {"types.reg", 2, 1}, {"blob.reg", 1, 1},
  };
  for (const Case& c : cases) {
    std::ifstream in(std::string(PAGORY_TEST_DATA) + "/hive_seeds/" + c.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plat::SettingsHive hive("", false);
    int bad = 0;
    hive.Parse(bytes, &bad);
    if (c.first_bad_line) {
      EXPECT_GE(bad, 1) << c.file;
    } else {
      EXPECT_EQ(bad, 0) << c.file;
    }
    size_t with_values = 0;
    std::function<void(const plat::RegKeyNode&)> count = [&](const plat::RegKeyNode& k) {
      with_values += !k.values.empty();
      for (const auto& [f, child] : k.subkeys) count(*child);
    };
    count(hive.root());
    EXPECT_EQ(with_values, c.keys_with_values) << c.file;
  }
}

TEST(SettingsFuzzSeeds, AHundredMegabyteFileIsDamagedBeyondItsLimit) {
  std::string big = "[Software\\Big]\n\"first\"=dword:00000001\n";
  const std::string line = "\"x\"=hex:" + std::string(1 << 20, '0') + "\n";
  while (big.size() < (size_t{100} << 20)) big += line;
  plat::SettingsHive hive("", false);
  int bad = 0;
  hive.Parse(big, &bad);
  EXPECT_GT(bad, 0);
  std::lock_guard<std::recursive_mutex> lock(hive.mutex());
  ASSERT_NE(hive.Find({u"Software", u"Big"}), nullptr);
  EXPECT_EQ(hive.Find({u"Software", u"Big"})->values.front().name, u"first");
}

}  // namespace
