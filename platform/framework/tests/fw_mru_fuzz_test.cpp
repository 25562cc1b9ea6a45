// Replays the recent-file list fuzzer's seeds: hive texts with entries
// missing, out of range, oversized, of other types and malformed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/framework/fw_recent_file_list.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/framework_session.h"

int PlatFwMruFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(MruFuzz, SeedCorpus) {
  plat::test::UiSession ui;
  plat::test::TestApp app(u"App");
  app.SetRegistryKey(u"Pagory Tests");
  int seeds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/mru_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    PlatFwMruFuzzOne(bytes.data(), bytes.size());
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
  // The plain seed's entries were read (the loads reached the list).
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/mru_seeds/01_plain.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser, text));
  FwRecentFileList list(57616, u"Recent File List", u"File%d", 4, 30);
  list.ReadList();
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(list[1])), u"/docs/b.pdf");
}

}  // namespace
