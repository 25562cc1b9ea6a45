#include "app/core/config/creader_profstore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/core/config/creader_policykey.h"
#include "app/core/config/reader_version.h"
#include "app/core/config/tests/settings_fixture.h"
#include "app/core/config/tests/switch_table.h"
#include "app/core/testing/app_test_text.h"
#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"
#include "platform/system/win_module.h"

namespace profstore_test {

namespace {

using config_test::SettingsTest;

using config_test::kSwitches;
using config_test::Op;
using config_test::Switch;

// The answer as text: "-" when not found, else the value.
std::string Ask(CReader_ProfStore& store, const Switch& s) {
  switch (s.op) {
    case Op::kBool: {
      bool value = false;
      if (!store.GetBool(s.policy_sub_key, s.policy_value, s.path, s.item, s.attribute, &value)) {
        return "-";
      }
      return value ? "true" : "false";
    }
    case Op::kInteger: {
      int32_t value = 0;
      if (!store.GetInteger(s.policy_sub_key, s.policy_value, s.path, s.item, s.attribute,
                            &value)) {
        return "-";
      }
      return std::to_string(value);
    }
    case Op::kString: {
      CKL_WideString value;
      if (!store.GetString(s.policy_sub_key, s.policy_value, s.path, s.item, s.attribute, &value)) {
        return "-";
      }
      return app_test::Utf8(value);
    }
  }
  return "?";
}

std::string PolicyKey(const char16_t* sub_key) {
  std::string key = "[Software\\Policies\\Kelst\\Reader";
  if (*sub_key) key += "\\" + app_test::Utf8(sub_key);
  return key + "]\n";
}

// With the shipped document only FreeOffers answers; every other switch
// falls through to the policy key, where the machine's value wins.
TEST_F(SettingsTest, ShippedDocumentAndPolicyKeyAnswerEverySwitch) {
  {
    CReader_ProfStore store;
    for (const Switch& s : kSwitches) {
      const bool free_offers = std::u16string_view(s.item) == u"FreeOffers";
      EXPECT_EQ(Ask(store, s), free_offers ? "true" : "-") << app_test::Utf8(s.item) << s.attribute;
    }
  }
  std::string machine, user;
  for (const Switch& s : kSwitches) {
    const std::string name = *s.policy_value ? "\"" + app_test::Utf8(s.policy_value) + "\"" : "@";
    if (s.op == Op::kString) {
      // The rows that name the policy key's default value share it.
      const std::string text = *s.policy_value ? s.attribute : "default";
      machine += PolicyKey(s.policy_sub_key) + name + "=sz:\"machine " + text + "\"\n";
    } else {
      machine += PolicyKey(s.policy_sub_key) + name + "=dword:00000000\n";
      user += PolicyKey(s.policy_sub_key) + name + "=dword:00000001\n";
    }
  }
  LoadMachineHive(machine);
  LoadUserHive(user);
  CReader_ProfStore store;
  for (const Switch& s : kSwitches) {
    std::string expected = s.op == Op::kBool ? "false" : s.op == Op::kInteger ? "0" : "";
    if (s.op == Op::kString) {
      expected = std::string("machine ") + (*s.policy_value ? s.attribute : "default");
    }
    if (std::u16string_view(s.item) == u"FreeOffers") expected = "true";
    EXPECT_EQ(Ask(store, s), expected) << app_test::Utf8(s.item) << s.attribute;
  }
}

TEST_F(SettingsTest, UserPolicyIsAskedOnlyWithoutAMachineValue) {
  const Switch email = kSwitches[6];
  const struct {
    const char* machine;
    const char* user;
    const char* expected;
  } cases[] = {
      {"", "", "-"},
      {"", "\"DisableEmail\"=dword:00000001\n", "true"},
      {"\"DisableEmail\"=dword:00000000\n", "\"DisableEmail\"=dword:00000001\n", "false"},
      {"\"DisableEmail\"=dword:00000001\n", "", "true"},
      // Any type of at most four bytes reads as the number.
      {"\"DisableEmail\"=hex:01\n", "", "true"},
      // Longer values cannot be read as a number: the user's answers.
      {"\"DisableEmail\"=qword:0000000000000001\n", "\"DisableEmail\"=dword:00000000\n", "false"},
      {"\"Other\"=dword:00000001\n", "", "-"},
  };
  for (const auto& c : cases) {
    LoadMachineHive(PolicyKey(u"Menus\\File") + c.machine);
    LoadUserHive(PolicyKey(u"Menus\\File") + c.user);
    CReader_ProfStore store;
    EXPECT_EQ(Ask(store, email), c.expected) << c.machine << " / " << c.user;
  }
}

TEST_F(SettingsTest, EnumPolicyValuesTakesTheMachineThenTheUser) {
  const char16_t* kSub = u"Plugins\\DisabledPluginsExceptions";
  const struct {
    std::string machine;
    std::string user;
    std::vector<std::string> expected;
  } cases[] = {
      {"", "", {""}},
      {PolicyKey(kSub), "", {""}},
      {PolicyKey(kSub) + "\"a\"=sz:\"one.ypi\"\n\"b\"=sz:\"two.ypi\"\n",
       PolicyKey(kSub) + "\"c\"=sz:\"user.ypi\"\n",
       {"one.ypi", "two.ypi"}},
      {PolicyKey(kSub), PolicyKey(kSub) + "\"c\"=sz:\"user.ypi\"\n", {"user.ypi"}},
  };
  for (const auto& c : cases) {
    LoadMachineHive(c.machine);
    LoadUserHive(c.user);
    CReader_ProfStore store;
    CKL_WideStringArray texts;
    EXPECT_EQ(store.EnumPolicyValues(kSub, &texts), 1) << c.machine;
    std::vector<std::string> got;
    for (int i = 0; i < texts.GetSize(); ++i) got.push_back(app_test::Utf8(texts[i]));
    EXPECT_EQ(got, c.expected) << c.machine << " / " << c.user;
  }
}

// The frame's title switch keeps its answer between calls: every way the
// policy key can change while the program runs must show at the next call.
TEST_F(SettingsTest, KeptStringAnswerFollowsEveryChangeOfThePolicyKey) {
  const Switch title = {Op::kString, u"", u"", u"Preferences", u"MainFrameName", "Title"};
  auto set_default = [](HKEY root, const std::u16string& text) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyW(root, u"Software\\Policies\\Kelst\\Reader", &key), ERROR_SUCCESS);
    RegSetValueExW(key, u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(key);
  };
  CReader_ProfStore store;
  const struct {
    const char* step;
    std::function<void()> run;
    const char* expected;
  } steps[] = {
      {"nothing set", [] {}, "-"},
      {"user value written", [&] { set_default(HKEY_CURRENT_USER, u"User"); }, "User"},
      {"user value rewritten", [&] { set_default(HKEY_CURRENT_USER, u"User 2"); }, "User 2"},
      {"machine value written", [&] { set_default(HKEY_LOCAL_MACHINE, u"Machine"); }, "Machine"},
      {"machine value deleted", [] { RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software\\Policies"); },
       "User 2"},
      {"machine file loaded", [&] { LoadMachineHive(PolicyKey(u"") + "@=sz:\"Deployed\"\n"); },
       "Deployed"},
      {"user key deleted", [] { RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Policies"); },
       "Deployed"},
      {"machine file emptied", [&] { LoadMachineHive(""); }, "-"},
  };
  for (const auto& step : steps) {
    step.run();
    EXPECT_EQ(Ask(store, title), step.expected) << step.step;
    EXPECT_EQ(Ask(store, title), step.expected) << step.step << ", asked again";
  }
}

class ModuleDocument : public SettingsTest {
 protected:
  void Load(const char* file) {
    module_ =
        LoadLibraryW(CKL_WideString::FromUTF8((std::string(PAGORY_BIN_DIR) + "/" + file).c_str()));
    ASSERT_TRUE(module_) << file;
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    SettingsTest::TearDown();
  }
  HMODULE module_ = nullptr;
};

TEST_F(ModuleDocument, VersionTextPadsTheRevision) {
  Load("testmod_cfgmoda.so");
  EXPECT_EQ(app_test::Utf8(Reader_GetModuleVersionString(module_)), "5.4.3.0021");
}

TEST_F(ModuleDocument, NamesAreTrimmedAndMatchedWithoutCase) {
  Load("testmod_cfgmoda.so");
  LoadMachineHive(PolicyKey(u"Preferences") + "\"SafeReadingMode\"=dword:00000001\n");
  CReader_ProfStore store(module_);
  const Switch offers = {Op::kBool,      u"Menus\\Help", u"DisableFreeOffers",
                         u"MENUS\\Help", u"freeoffers",  "Disable"};
  EXPECT_EQ(Ask(store, offers), "false");
  const Switch write = {Op::kInteger,   u"Preferences",     u"DisableWriteSafeReading",
                        u"Preferences", u"SafeReadingMode", "Write"};
  EXPECT_EQ(Ask(store, write), "7");
  // Blanks alone answer "not found" without asking the policy key, which
  // holds a value.
  const Switch mode = {Op::kInteger,   u"Preferences",     u"SafeReadingMode",
                       u"Preferences", u"SafeReadingMode", "Mode"};
  EXPECT_EQ(Ask(store, mode), "-");
  const Switch title = {Op::kString, u"", u"", u"Preferences", u"MainFrameName", "Title"};
  EXPECT_EQ(Ask(store, title), "  Titled  ");
  const Switch no_item = {Op::kString, u"", u"", u"Preferences", u"", "Title"};
  EXPECT_EQ(Ask(store, no_item), "-");
  const Switch no_section = {Op::kString, u"", u"", u"", u"MainFrameName", "Title"};
  EXPECT_EQ(Ask(store, no_section), "-");
}

TEST_F(ModuleDocument, DocumentOfAnotherVersionIsIgnored) {
  Load("testmod_cfgmodb.so");
  const Switch offers = kSwitches[8];
  {
    CReader_ProfStore store(module_);
    EXPECT_EQ(Ask(store, offers), "-");
  }
  LoadMachineHive(PolicyKey(u"Menus\\Help") + "\"DisableFreeOffers\"=dword:00000000\n");
  CReader_ProfStore store(module_);
  EXPECT_EQ(Ask(store, offers), "false");
}

// A root without "Software\Policies" is answered from what the registry
// already holds until it changes: a policy another process saves, or an
// administrator's machine file written, is read at the very next ask, and a
// policy removed again is missed again. The writer store over the same
// folder is the other process (the file protocol is the same).
TEST(PolicyKeyFiles, PolicyWrittenElsewhereIsReadAtTheNextAsk) {
  char templ[] = "/tmp/policy-files-XXXXXX";
  const std::string base = mkdtemp(templ);
  const std::string machine_file = base + "/etc-machine.reg";
  auto reader = plat::SettingsStore::CreateInFolder(base + "/kelstreader", machine_file);
  auto writer = plat::SettingsStore::CreateInFolder(base + "/kelstreader", "");
  plat::SettingsStore::SetCurrent(reader.get());
  auto save_user = [&](plat::SettingsHive::ChangeKind kind, uint8_t value) {
    plat::SettingsHive& hive = writer->Hive(plat::SettingsRoot::kCurrentUser);
    {
      std::lock_guard<std::recursive_mutex> lock(hive.mutex());
      hive.Apply({kind,
                  kind == plat::SettingsHive::ChangeKind::kDeleteKey
                      ? std::vector<std::u16string>{u"Software", u"Policies"}
                      : std::vector<std::u16string>{u"Software", u"Policies", u"Kelst", u"Reader"},
                  {u"Limit", REG_DWORD, {value, 0, 0, 0}},
                  false});
    }
    ASSERT_TRUE(writer->Flush());
  };
  CReader_PolicyKey policy;
  auto ask = [&](int root) {
    int32_t value = 0;
    return policy.ReadDword(u"", u"Limit", &value, root) == 0 ? value : -1;
  };
  const struct {
    const char* step;
    std::function<void()> run;
    int user, machine;
  } steps[] = {
      {"nothing set", [] {}, -1, -1},
      {"another process saves a user policy",
       [&] { save_user(plat::SettingsHive::ChangeKind::kSetValue, 4); }, 4, -1},
      {"and changes it", [&] { save_user(plat::SettingsHive::ChangeKind::kSetValue, 5); }, 5, -1},
      {"and removes the policies key",
       [&] { save_user(plat::SettingsHive::ChangeKind::kDeleteKey, 0); }, -1, -1},
      {"the machine file is written",
       [&] {
         std::ofstream(machine_file) << "[Software\\Policies\\Kelst\\Reader]\n"
                                     << "\"Limit\"=dword:00000007\n";
       },
       -1, 7},
      {"the machine file is emptied", [&] { std::ofstream(machine_file) << "\n"; }, -1, -1},
      {"this process writes a user policy",
       [&] {
         HKEY key;
         ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Policies\\Kelst\\Reader", &key),
                   ERROR_SUCCESS);
         const DWORD value = 9;
         RegSetValueExW(key, u"Limit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
         RegCloseKey(key);
       },
       9, -1},
  };
  for (const auto& step : steps) {
    step.run();
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(ask(CReader_PolicyKey::kUser), step.user) << step.step << ", ask " << again;
      EXPECT_EQ(ask(CReader_PolicyKey::kMachine), step.machine) << step.step << ", ask " << again;
    }
  }
  plat::SettingsStore::SetCurrent(nullptr);
  std::system(("rm -rf " + base).c_str());
}

}  // namespace

}  // namespace profstore_test
