#include "app/core/config/creader_preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/core/config/creader_profstore.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_config_hooks.h"
#include "app/core/config/reader_language.h"
#include "app/core/config/tests/german_numbers.h"
#include "app/core/config/tests/language_test_util.h"
#include "app/core/config/tests/preferences_table.h"
#include "app/core/config/tests/settings_fixture.h"
#include "app/core/testing/app_test_text.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/settings/reg_api.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/tests/hive_save_counter.h"
#include "platform/system/win_kernel.h"

namespace preferences_test {

namespace {

using config_test::kPreferenceRows;
using config_test::PrefRow;
using config_test::SettingsTest;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The hive text of the preference sections with the default or the changed
// texts: keys sorted as the settings layer writes them, values in table
// order.
std::string PreferenceHive(bool changed, bool with_trust_manager = false) {
  std::map<std::string, std::pair<std::string, std::string>> keys;  // folded -> header, values
  auto add_key = [&](const std::string& path) {
    keys.try_emplace(Lower(path), "[Software\\Tanvik\\Pagory\\" + path + "]\n", "");
  };
  for (const PrefRow& row : kPreferenceRows) {
    const std::string section = row.section;
    for (size_t slash = section.find('\\'); slash != std::string::npos;
         slash = section.find('\\', slash + 1)) {
      add_key(section.substr(0, slash));
    }
    add_key(section);
    keys[Lower(section)].second += std::string("\"") + row.name + "\"=sz:\"" +
                                   (changed ? row.changed_text : row.default_text) + "\"\n";
  }
  if (with_trust_manager) {
    add_key("Preferences\\Trust Manager");
    keys[Lower("Preferences\\Trust Manager")].second +=
        changed ? "\"bSafeMode\"=sz:\"0\"\n" : "\"bSafeMode\"=sz:\"1\"\n";
  }
  std::string text = config_test::kHivePrefix;
  for (const auto& [folded, key] : keys) text += key.first + key.second;
  return text;
}

TEST_F(SettingsTest, FirstRunGivesTheDefaultsAndSavesEveryGroup) {
  CReader_SettingsStore store;
  CReader_ProfStore switches;
  CReader_Preferences prefs;
  prefs.Load(&store, &switches);
  // The record itself, for the values a dump shows only as text.
  EXPECT_EQ(prefs.dbDefScale, 1.0);
  EXPECT_EQ(prefs.clrDocBack, 0xFFFFFFu);
  EXPECT_EQ(prefs.bSafeMode, 1);
  EXPECT_EQ(app_test::Utf8(prefs.CurrentTool), "Hand");
  EXPECT_EQ(prefs.FindInfo.bSearchDown, 1);
  prefs.Save(&store);
  EXPECT_EQ(UserHive(), PreferenceHive(false));
}

TEST_F(SettingsTest, EveryChangedValueSurvivesLoadAndSave) {
  LoadUserHive(PreferenceHive(true, true));
  CReader_SettingsStore store;
  CReader_Preferences prefs;
  prefs.Load(&store, nullptr);
  EXPECT_EQ(prefs.dbDefScale, 2.75);
  EXPECT_EQ(prefs.clrDocFore, 0xFF000000u);
  EXPECT_EQ(prefs.bSafeMode, 0);
  EXPECT_EQ(prefs.FindInfo.bMatchCase, 1);
  prefs.Save(&store);
  EXPECT_EQ(UserHive(), PreferenceHive(true, true));
}

// The second process of the test below: it loads what the first saved and
// saves it into memory.
TEST(PreferencesSecondProcess, LoadsWhatTheFirstSaved) {
  const char* folder = getenv("PAGORY_PREFS_FOLDER");
  if (!folder) GTEST_SKIP() << "run by SavedInOneProcessLoadsInAnother";
  CReader_Preferences prefs;
  {
    auto hives = plat::SettingsStore::CreateInFolder(folder, "");
    plat::SettingsStore::SetCurrent(hives.get());
    FwApp app(u"Pagory");
    app.SetRegistryKey(u"Tanvik");
    CReader_SettingsStore store;
    prefs.Load(&store, nullptr);
    plat::SettingsStore::SetCurrent(nullptr);
  }
  config_test::TestRegistry memory;
  CReader_SettingsStore store;
  prefs.Save(&store);
  prefs.SaveTrustManager(&store);
  EXPECT_EQ(memory.UserHive(), PreferenceHive(true, true));
}

TEST(Preferences, SavedInOneProcessLoadsInAnother) {
  char templ[] = "/tmp/prefs-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const std::string folder = templ;
  {
    CReader_Preferences prefs;
    {
      config_test::TestRegistry memory;
      memory.LoadUserHive(PreferenceHive(true, true));
      CReader_SettingsStore store;
      prefs.Load(&store, nullptr);
    }
    auto hives = plat::SettingsStore::CreateInFolder(folder, "");
    plat::SettingsStore::SetCurrent(hives.get());
    {
      FwApp app(u"Pagory");
      app.SetRegistryKey(u"Tanvik");
      CReader_SettingsStore store;
      prefs.Save(&store);
      prefs.SaveTrustManager(&store);
    }
    EXPECT_TRUE(hives->Flush());
    plat::SettingsStore::SetCurrent(nullptr);
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "PAGORY_PREFS_FOLDER=" + folder + " " + self +
                              " --gtest_filter=PreferencesSecondProcess.* 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof(buffer), child)) output.append(buffer, n);
  EXPECT_EQ(pclose(child), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  std::filesystem::remove_all(folder);
}

// A first start reads the preferences from an empty folder: the groups'
// keys it creates cost one save of the hive, not one per group, and what
// that save writes is there for the next start.
TEST(Preferences, FirstLoadSavesTheHiveOnce) {
  char templ[] = "/tmp/prefs-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const std::string folder = templ;
  {
    auto hives = plat::SettingsStore::CreateInFolder(folder, "");
    plat::SettingsStore::SetCurrent(hives.get());
    settings_test::HiveSaveCounter saves(folder);
    ASSERT_TRUE(saves.ok());
    {
      FwApp app(u"Pagory");
      app.SetRegistryKey(u"Tanvik");
      CReader_SettingsStore store;
      CReader_Preferences prefs;
      prefs.Load(&store, nullptr);
      EXPECT_EQ(saves.Count(), 1);
      // Nothing is left for the exit to save.
      EXPECT_FALSE(hives->Hive(plat::SettingsRoot::kCurrentUser).dirty());
      prefs.Load(&store, nullptr);  // the keys are there now: nothing to save
      EXPECT_EQ(saves.Count(), 1);
    }
    plat::SettingsStore::SetCurrent(nullptr);
    auto next = plat::SettingsStore::CreateInFolder(folder, "");
    const std::string text = next->Dump(plat::SettingsRoot::kCurrentUser);
    for (const char* group :
         {"General", "Display", "History", "Documents", "FullScreen", "Others"}) {
      const std::string header =
          std::string("[Software\\Tanvik\\Pagory\\Preferences\\") + group + "]";
      EXPECT_NE(text.find(header), std::string::npos) << header << " in\n" << text;
    }
  }
  std::filesystem::remove_all(folder);
}

TEST_F(SettingsTest, StoredTextsReadAsNumbersOrKeepTheDefault) {
  const struct {
    const char* stored;
    int32_t width;    // nTabMaxWidth, default 150
    uint32_t colour;  // clrDocBack, default 0xFFFFFF
    double scale;     // dbDefScale, default 1.0
  } cases[] = {
      {"", 150, 0xFFFFFF, 1.0},
      {"12abc", 12, 12, 12.0},
      {"abc", 0, 0, 0.0},
      {"-1", -1, 0xFFFFFFFF, -1.0},
      {"  42", 42, 42, 42.0},
      {"+7", 7, 7, 7.0},
      {"1.5", 1, 1, 1.5},
      {"4294967295", INT32_MAX, 0x7FFFFFFF, 4294967295.0},
      {"-99999999999", INT32_MIN, 0x80000000, -99999999999.0},
  };
  for (const auto& c : cases) {
    const std::string value = std::string("=sz:\"") + c.stored + "\"\n";
    LoadUserHive(std::string(config_test::kHivePrefix) +
                 "[Software\\Tanvik\\Pagory\\Preferences\\General]\n\"nTabMaxWidth\"" + value +
                 "[Software\\Tanvik\\Pagory\\Preferences\\Documents]\n\"clrDocBack\"" + value +
                 "[Software\\Tanvik\\Pagory\\Preferences\\Display]\n\"dbDefScale\"" + value);
    CReader_SettingsStore store;
    CReader_Preferences prefs;
    prefs.Load(&store, nullptr);
    EXPECT_EQ(prefs.nTabMaxWidth, c.width) << c.stored;
    EXPECT_EQ(prefs.clrDocBack, c.colour) << c.stored;
    EXPECT_EQ(prefs.dbDefScale, c.scale) << c.stored;
  }
}

TEST_F(SettingsTest, SavingDropsUnknownValuesAndKeepsFindFlagsApart) {
  LoadUserHive(std::string(config_test::kHivePrefix) +
               "[Software\\Tanvik\\Pagory\\Preferences\\General]\n\"Unknown\"=sz:\"x\"\n"
               "[Software\\Tanvik\\Pagory\\Preferences\\TextView\\FindInfo]\n"
               "\"bTextAutoWidth\"=sz:\"1\"\n"
               "[Software\\Tanvik\\Pagory\\Preferences\\TextView\\Stray]\n\"v\"=sz:\"1\"\n"
               "[Software\\Tanvik\\Pagory\\Preferences\\TextView\\TextWidthInfo]\n"
               "\"bTextAutoWidth\"=sz:\"0\"\n");
  CReader_SettingsStore store;
  CReader_Preferences prefs;
  prefs.Load(&store, nullptr);
  EXPECT_EQ(prefs.bTextAutoWidth, 0);
  EXPECT_EQ(prefs.FindInfo.bMatchCase, 1);
  EXPECT_EQ(prefs.ReplaceInfo.bMatchCase, 0);
  prefs.SaveGeneral(&store);
  EXPECT_EQ(store.ReadString(u"Preferences\\General", u"Unknown", u"gone"),
            CKL_WideString(u"gone"));
  // The Text View save deletes its three sub-sections and its own section.
  prefs.SaveTextView(&store);
  EXPECT_EQ(store.CountValues(u"Preferences\\TextView\\Stray"), 0);
  EXPECT_EQ(store.ReadString(u"Preferences\\TextView\\FindInfo", u"bTextAutoWidth", u""),
            CKL_WideString(u"1"));
}

TEST_F(SettingsTest, PointNumbersWhateverTheLocale) {
  double scale = 0;
  CKL_WideString saved;
  {
    config_test::GermanNumbers german;
    if (!german.IsActive()) GTEST_SKIP() << "no German locale could be made";
    LoadUserHive(std::string(config_test::kHivePrefix) +
                 "[Software\\Tanvik\\Pagory\\Preferences\\Display]\n\"dbDefScale\"=sz:\"1.5\"\n");
    CReader_SettingsStore store;
    CReader_Preferences prefs;
    prefs.LoadDisplay(&store);
    scale = prefs.dbDefScale;
    prefs.SaveDisplay(&store);
    saved = store.ReadString(u"Preferences\\Display", u"dbDefScale", u"");
  }
  EXPECT_EQ(scale, 1.5);
  EXPECT_EQ(app_test::Utf8(saved), "1.500000");
}

std::string PolicyKey(const char* value) {
  return std::string("[Software\\Policies\\Kelst\\Reader\\Preferences]\n") + value;
}

TEST_F(SettingsTest, SafeReadingModeFollowsThePolicy) {
  // write: DisableWriteSafeReading; mode: SafeReadingMode; both in the
  // machine's policy key ("" = absent); user: the stored bSafeMode.
  const struct {
    const char* write;
    const char* mode;
    const char* user;
    int32_t expected;
  } cases[] = {
      {"", "", "0", 0},   {"", "", "1", 1},   {"", "0", "0", 0},  {"", "0", "1", 1},
      {"", "1", "0", 0},  {"", "1", "1", 1},  {"0", "", "0", 1},  {"0", "", "1", 1},
      {"0", "0", "0", 0}, {"0", "0", "1", 0}, {"0", "1", "0", 1}, {"0", "1", "1", 1},
      {"1", "", "0", 0},  {"1", "", "1", 1},  {"1", "0", "0", 0}, {"1", "0", "1", 1},
      {"1", "1", "0", 0}, {"1", "1", "1", 1},
  };
  for (const auto& c : cases) {
    std::string machine;
    if (*c.write)
      machine += std::string("\"DisableWriteSafeReading\"=dword:0000000") + c.write + "\n";
    if (*c.mode) machine += std::string("\"SafeReadingMode\"=dword:0000000") + c.mode + "\n";
    LoadMachineHive(PolicyKey(machine.c_str()));
    LoadUserHive(std::string(config_test::kHivePrefix) +
                 "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"" +
                 c.user + "\"\n");
    CReader_SettingsStore store;
    CReader_ProfStore switches;
    CReader_Preferences prefs;
    prefs.Load(&store, &switches);
    EXPECT_EQ(prefs.bSafeMode, c.expected) << c.write << "/" << c.mode << "/" << c.user;
  }
}

TEST_F(SettingsTest, WelcomeDialogPolicyWinsOverTheUser) {
  const struct {
    const char* machine;
    const char* user_policy;
    int32_t expected;
  } cases[] = {
      {"", "", 1},
      {"\"DisableWelcomeDlg\"=dword:00000001\n", "", 0},
      {"", "\"DisableWelcomeDlg\"=dword:00000001\n", 0},
      {"\"DisableWelcomeDlg\"=dword:00000000\n", "\"DisableWelcomeDlg\"=dword:00000001\n", 1},
  };
  for (const auto& c : cases) {
    LoadMachineHive(PolicyKey(c.machine));
    LoadUserHive(PolicyKey(c.user_policy) +
                 "[Software\\Tanvik\\Pagory\\Preferences\\Others]\n\"bShowWelcomeDlg\"=sz:\"1\"\n");
    CReader_SettingsStore store;
    CReader_ProfStore switches;
    CReader_Preferences prefs;
    prefs.Load(&store, &switches);
    EXPECT_EQ(prefs.bShowWelcomeDlg, c.expected) << c.machine << "/" << c.user_policy;
  }
}

class PreferencesLanguage : public language_test::LanguageFolder {};

TEST_F(PreferencesLanguage, UnitWithoutAStoredValueFollowsTheLanguage) {
  const struct {
    const char* local_config_id;  // nullptr: no LocalConfig.xml
    const char* file;
    const char* stored;
    int32_t expected;
  } cases[] = {
      {nullptr, nullptr, "", 1},           {"49007", "lang_zh_cn.xml", "", 2},
      {"49037", "lang_hk_cn.xml", "", 1},  {"49007", "lang_zh_cn.xml", "3", 3},
      {"49037", "lang_hk_cn.xml", "0", 0},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Dir() / "LocalConfig.xml");
    if (c.local_config_id) {
      WriteLocalConfig(c.local_config_id, "reader-key");
      InstallLanguageFile(c.file);
    }
    Reader_InitLanguage();
    config_test::TestRegistry registry;
    registry.LoadUserHive(std::string(config_test::kHivePrefix) +
                          "[Software\\Tanvik\\Pagory\\Preferences\\Documents]\n\"nUnit\"=sz:\"" +
                          c.stored + "\"\n");
    CReader_SettingsStore store;
    CReader_Preferences prefs;
    prefs.LoadDocuments(&store);
    EXPECT_EQ(prefs.nUnit, c.expected) << (c.local_config_id ? c.local_config_id : "-");
  }
}

struct ToolRecord {
  static inline std::vector<std::string> selected;
  static inline const char16_t* current = nullptr;
};

TEST_F(SettingsTest, StartUpToolGoesThroughTheHooks) {
  LoadUserHive(std::string(config_test::kHivePrefix) +
               "[Software\\Tanvik\\Pagory\\Preferences\\General]\n"
               "\"CurrentTool\"=sz:\"Zoom\xC3\xA9\"\n");
  CReader_SettingsStore store;
  {
    CReader_Preferences prefs;
    prefs.LoadGeneral(&store);
    prefs.SaveGeneral(&store);  // no hooks: written back as loaded
    EXPECT_EQ(app_test::Utf8(store.ReadString(u"Preferences\\General", u"CurrentTool", u"")),
              "Zoom\xC3\xA9");
  }
  Reader_ConfigHooks hooks;
  hooks.select_tool_by_name = [](const char* name, int flag) {
    ToolRecord::selected.push_back(std::string(name) + "/" + std::to_string(flag));
  };
  hooks.current_tool_name = [](CKL_WideString* name) {
    if (!ToolRecord::current) return false;
    *name = ToolRecord::current;
    return true;
  };
  Reader_SetConfigHooks(hooks);
  CReader_Preferences prefs;
  prefs.LoadGeneral(&store);
  EXPECT_EQ(ToolRecord::selected, std::vector<std::string>{"Zoom\xC3\xA9/1"});
  ToolRecord::current = u"Snapshot";
  prefs.SaveGeneral(&store);
  EXPECT_EQ(app_test::Utf8(store.ReadString(u"Preferences\\General", u"CurrentTool", u"")),
            "Snapshot");
  ToolRecord::current = nullptr;  // no current tool: the loaded name stays
  prefs.SaveGeneral(&store);
  EXPECT_EQ(app_test::Utf8(store.ReadString(u"Preferences\\General", u"CurrentTool", u"")),
            "Snapshot");
  Reader_SetConfigHooks({});
}

TEST(Preferences, RememberOpenFolderKeepsTheFolderOfThePath) {
  const struct {
    const char16_t* path;
    const char* folder;
    bool answer;
  } cases[] = {
      {u"C:\\Books\\a.pdf", "C:\\Books\\", true},
      {u"/home/reader/b.pdf", "/home/reader/", true},
      {u"c.pdf", "", false},
      {u"", "", false},
  };
  for (const auto& c : cases) {
    CReader_Preferences prefs;
    prefs.csInitialOpenDir = u"earlier";
    EXPECT_EQ(Reader_RememberOpenFolder(&prefs, c.path), c.answer) << c.folder;
    EXPECT_EQ(app_test::Utf8(prefs.csInitialOpenDir), c.folder);
  }
}

TEST(Preferences, LastErrorGoesToTheMessageBoxHook) {
  static std::vector<std::pair<std::string, UINT>> shown;
  Reader_ConfigHooks hooks;
  hooks.message_box = [](const char16_t* text, UINT type) {
    shown.emplace_back(app_test::Utf8(text), type);
    return 1;
  };
  Reader_SetConfigHooks(hooks);
  SetLastError(0);
  Reader_ShowLastError();
  EXPECT_TRUE(shown.empty());
  SetLastError(ERROR_FILE_NOT_FOUND);
  Reader_ShowLastError();
  Reader_SetConfigHooks({});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].first.empty());
  EXPECT_EQ(shown[0].second, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST(RuntimeState, StartsWithItsInitialValues) {
  CReader_RuntimeState state;
  EXPECT_EQ(state.bFullScreen, 0);
  EXPECT_EQ(state.bInPlace, 0);
  EXPECT_EQ(state.nViewMode, 0);
  EXPECT_TRUE(state.csPassword.IsEmpty());
  EXPECT_EQ(state.clrTextViewText, 0u);
  EXPECT_EQ(state.clrTextViewBack, 0xFFFFFFu);
  EXPECT_EQ(state.flags[0] + state.flags[1] + state.flags[2], 3);
  ASSERT_NE(state.hTextViewFont, nullptr);
  LOGFONTW font{};
  ASSERT_EQ(GetObjectW(state.hTextViewFont, sizeof(font), &font), static_cast<int>(sizeof(font)));
  EXPECT_EQ(font.lfHeight, 18);
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font.lfPitchAndFamily, FF_MODERN | FIXED_PITCH);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"Thanoma");
}

}  // namespace

}  // namespace preferences_test

TEST(RuntimeState, WipingAPasswordLeavesAStringThatSharedItsTextIntact) {
  // Strings share their text until written: a wipe in place would blank
  // the other holder's copy too.
  CKL_WideString kept(u"other");
  CKL_WideString password = kept;
  Reader_WipePassword(password);
  EXPECT_TRUE(password.IsEmpty());
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(kept)), u"other");
  Reader_WipePassword(kept);
  EXPECT_TRUE(kept.IsEmpty());
}
