#include "platform/settings/settings_save_scope.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/tests/hive_save_counter.h"

namespace settings_save_scope_test {

namespace {

using settings_test::HiveSaveCounter;

std::string Helper() { return std::string(PAGORY_BIN_DIR) + "/plat_settings_helper"; }

// A store over a fresh folder, current for the test's duration, with a
// counter of the saves of its user hive.
class SaveScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/plat-scope-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    root_ = templ;
    folder_ = root_ + "/kelstreader";
    store_ = plat::SettingsStore::CreateInFolder(folder_, "");
    plat::SettingsStore::SetCurrent(store_.get());
    saves_ = std::make_unique<HiveSaveCounter>(folder_);
    ASSERT_TRUE(saves_->ok());
  }
  void TearDown() override {
    plat::SettingsStore::SetCurrent(nullptr);
    saves_.reset();
    store_.reset();
    std::filesystem::remove_all(root_);
  }

  // Creates HKEY_CURRENT_USER\Software\<name> with "v" = n and closes it.
  static void WriteAndClose(const std::u16string& name, DWORD n) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, (u"Software\\" + name).c_str(), &key),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  }

  // What the helper process reads of the key's "v".
  std::string ReadInAnotherProcess(const std::string& name) {
    const std::string command = "XDG_CONFIG_HOME=" + root_ + " " + Helper() + " read " + name;
    FILE* child = popen(command.c_str(), "r");
    if (!child) return "no helper";
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof(buffer), child)) out.append(buffer, n);
    pclose(child);
    return out;
  }

  std::string root_, folder_;
  std::unique_ptr<plat::SettingsStore> store_;
  std::unique_ptr<HiveSaveCounter> saves_;
};

TEST_F(SaveScopeTest, ClosesOutsideAScopeSaveEachTime) {
  WriteAndClose(u"A", 1);
  WriteAndClose(u"B", 2);
  EXPECT_EQ(saves_->Count(), 2);
}

TEST_F(SaveScopeTest, ChangesOfAScopeAreSavedOnceAtItsEnd) {
  {
    plat::SettingsSaveScope scope;
    WriteAndClose(u"A", 1);
    WriteAndClose(u"B", 2);
    WriteAndClose(u"C", 3);
    EXPECT_EQ(saves_->Count(), 0);
    // This process reads its changes at once.
    DWORD v = 0, size = sizeof(v);
    EXPECT_EQ(
        RegGetValueW(HKEY_CURRENT_USER, u"Software\\B", u"v", RRF_RT_REG_DWORD, nullptr, &v, &size),
        ERROR_SUCCESS);
    EXPECT_EQ(v, 2u);
  }
  EXPECT_EQ(saves_->Count(), 1);
  auto reread = plat::SettingsStore::CreateInFolder(folder_, "");
  const std::string text = reread->Dump(plat::SettingsRoot::kCurrentUser);
  for (const char* key : {"[Software\\A]", "[Software\\B]", "[Software\\C]"})
    EXPECT_NE(text.find(key), std::string::npos) << key << " in\n" << text;
}

TEST_F(SaveScopeTest, ANestedScopeSavesAtTheOutermostEnd) {
  {
    plat::SettingsSaveScope outer;
    {
      plat::SettingsSaveScope inner;
      WriteAndClose(u"Inner", 1);
    }
    EXPECT_EQ(saves_->Count(), 0);
    WriteAndClose(u"Outer", 2);
  }
  EXPECT_EQ(saves_->Count(), 1);
  WriteAndClose(u"After", 3);  // no scope is left open
  EXPECT_EQ(saves_->Count(), 2);
}

TEST_F(SaveScopeTest, AKeyClosedInsideIsVisibleToAnotherProcessAfterTheScope) {
  {
    plat::SettingsSaveScope scope;
    WriteAndClose(u"Shown", 7);
    EXPECT_EQ(ReadInAnotherProcess("Shown"), "missing\n");
  }
  EXPECT_EQ(ReadInAnotherProcess("Shown"), "7\n");
}

TEST_F(SaveScopeTest, FlushInsideAScopeStillSavesAtOnce) {
  plat::SettingsSaveScope scope;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Flushed", &key), ERROR_SUCCESS);
  const DWORD n = 5;
  RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_EQ(saves_->Count(), 1);
  EXPECT_EQ(ReadInAnotherProcess("Flushed"), "5\n");
  RegCloseKey(key);
}

TEST_F(SaveScopeTest, AnotherThreadsClosesAreNotHeldBack) {
  plat::SettingsSaveScope scope;
  std::thread other([] { WriteAndClose(u"Other", 4); });
  other.join();
  EXPECT_EQ(saves_->Count(), 1);
  WriteAndClose(u"Mine", 5);
  EXPECT_EQ(saves_->Count(), 1);
}

TEST_F(SaveScopeTest, AStoreDestroyedInsideAScopeIsNotSavedAfterwards) {
  plat::SettingsSaveScope scope;
  WriteAndClose(u"Gone", 1);
  plat::SettingsStore::SetCurrent(nullptr);
  store_.reset();  // the scope's end must not reach the destroyed hive
}

// A store destroyed on one thread while another thread's scope ends and
// saves its hive: the hive must not go while the save still works on it.
TEST(SaveScope, AStoreDestroyedWhileAnotherThreadsScopeSavesIt) {
  char templ[] = "/tmp/plat-scope-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const std::string root = templ;
  for (int round = 0; round < 20; ++round) {
    const std::string folder = root + "/" + std::to_string(round);
    auto store = plat::SettingsStore::CreateInFolder(folder, "");
    plat::SettingsStore::SetCurrent(store.get());
    std::atomic<bool> ending{false};
    std::thread saver([&] {
      plat::SettingsSaveScope scope;
      HKEY key = nullptr;
      const bool created =
          RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Raced", &key) == ERROR_SUCCESS;
      EXPECT_TRUE(created);
      if (created) {
        const DWORD n = static_cast<DWORD>(round);
        RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
        RegCloseKey(key);
      }
      ending = true;
    });
    while (!ending) std::this_thread::yield();
    plat::SettingsStore::SetCurrent(nullptr);
    store.reset();
    saver.join();
  }
  std::filesystem::remove_all(root);
}

TEST(SaveScope, AnExitInsideTheScopeStillSaves) {
  char templ[] = "/tmp/plat-scope-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const std::string root = templ;
  const std::string run = "XDG_CONFIG_HOME=" + root + " " + Helper();
  ASSERT_EQ(std::system((run + " exitinscope Exited 9").c_str()), 0);
  FILE* child = popen((run + " read Exited").c_str(), "r");
  ASSERT_NE(child, nullptr);
  char buffer[64] = {};
  const size_t n = fread(buffer, 1, sizeof(buffer) - 1, child);
  pclose(child);
  EXPECT_EQ(std::string(buffer, n), "9\n");
  std::filesystem::remove_all(root);
}

}  // namespace

}  // namespace settings_save_scope_test
