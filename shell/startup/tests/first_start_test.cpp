// A first start in an empty settings folder: what it writes while it reads
// its settings reaches the file in one save.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/settings/settings_store.h"
#include "platform/settings/tests/hive_save_counter.h"
#include "shell/startup/tests/started_reader.h"

namespace first_start_test {
namespace {

using started_reader::StartedReader;

class FirstStart : public StartedReader {
 protected:
  void SetUp() override {
    StartedReader::SetUp();
    settings_folder_ = (folder_ / "config").string();
    hives_ = plat::SettingsStore::CreateInFolder(settings_folder_, "");
    plat::SettingsStore::SetCurrent(hives_.get());
  }
  void TearDown() override {
    StartedReader::TearDown();
    plat::SettingsStore::SetCurrent(&ui_->Settings());
    hives_.reset();
  }

  std::string settings_folder_;
  std::unique_ptr<plat::SettingsStore> hives_;
};

TEST_F(FirstStart, TheStartSavesTheSettingsOnce) {
  settings_test::HiveSaveCounter saves(settings_folder_);
  ASSERT_TRUE(saves.ok());
  ASSERT_TRUE(Launch());
  EXPECT_EQ(saves.Count(), 1);
  auto next = plat::SettingsStore::CreateInFolder(settings_folder_, "");
  const std::string saved = next->Dump(plat::SettingsRoot::kCurrentUser);
  for (const char* key : {"[Software\\Tanvik\\Pagory\\Preferences\\General]",
                          "[Software\\Tanvik\\Pagory\\Recent File List]"})
    EXPECT_NE(saved.find(key), std::string::npos) << key << " in\n" << saved;
}

}  // namespace
}  // namespace first_start_test
