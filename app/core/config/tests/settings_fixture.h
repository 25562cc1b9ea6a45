// A test base with an in-memory registry and an application named as the
// program names itself, so the settings store finds
// HKEY_CURRENT_USER\Software\Tanvik\Pagory.
#ifndef APP_CORE_CONFIG_TESTS_SETTINGS_FIXTURE_H_
#define APP_CORE_CONFIG_TESTS_SETTINGS_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/framework/fw_app.h"
#include "platform/settings/settings_store.h"

namespace config_test {

// The keys above the program's base key in a hive dump.
inline constexpr char kHivePrefix[] =
    "[Software]\n[Software\\Tanvik]\n[Software\\Tanvik\\Pagory]\n";
// The keys down to the History group in a hive dump.
inline const std::string kHistoryHivePrefix = std::string(kHivePrefix) +
                                              "[Software\\Tanvik\\Pagory\\Preferences]\n"
                                              "[Software\\Tanvik\\Pagory\\Preferences\\History]\n";

// The in-memory registry and the application, for as long as it lives.
class TestRegistry {
 public:
  TestRegistry() : hives_(plat::SettingsStore::CreateInMemory()) {
    plat::SettingsStore::SetCurrent(hives_.get());
    app_ = std::make_unique<FwApp>(u"Pagory");
    app_->SetRegistryKey(u"Tanvik");
  }
  ~TestRegistry() {
    app_.reset();
    plat::SettingsStore::SetCurrent(nullptr);
  }
  TestRegistry(const TestRegistry&) = delete;
  TestRegistry& operator=(const TestRegistry&) = delete;

  std::string UserHive() { return hives_->Dump(plat::SettingsRoot::kCurrentUser); }
  void LoadUserHive(const std::string& text) {
    ASSERT_TRUE(hives_->Load(plat::SettingsRoot::kCurrentUser, text)) << text;
  }
  // The read-only machine-wide file under HKEY_LOCAL_MACHINE.
  void LoadMachineHive(const std::string& text) {
    ASSERT_TRUE(hives_->Load(plat::SettingsRoot::kMachineBase, text)) << text;
  }

 private:
  std::unique_ptr<plat::SettingsStore> hives_;
  std::unique_ptr<FwApp> app_;
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { registry_ = std::make_unique<TestRegistry>(); }
  void TearDown() override { registry_.reset(); }

  std::string UserHive() { return registry_->UserHive(); }
  void LoadUserHive(const std::string& text) { registry_->LoadUserHive(text); }
  void LoadMachineHive(const std::string& text) { registry_->LoadMachineHive(text); }

  std::unique_ptr<TestRegistry> registry_;
};

}  // namespace config_test

#endif  // APP_CORE_CONFIG_TESTS_SETTINGS_FIXTURE_H_
