// The interface language over a temporary program folder: the configured
// language, strings, dialogs and menus translated from a Chinese language
// file, their English fallbacks, the missing-file request and workers
// reading strings while the language changes.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/config/creader_resourcemodule.h"
#include "app/core/config/reader_language.h"
#include "app/core/config/tests/language_test_util.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_file.h"
#include "langtest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace language_test {

std::u16string Loaded(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

class Language : public LanguageFolder {};

TEST_F(Language, ConfiguredLanguageTranslatesStringsAndFallsBackToEnglish) {
  WriteLocalConfig("49007", "reader-key");
  InstallLanguageFile("lang_zh_cn.xml");
  Reader_InitLanguage();
  EXPECT_EQ(Reader_IsTranslationActive(), 1);
  EXPECT_EQ(Reader_UILanguageId(), 49007);
  KL_UINT16 id = 0;
  CKL_WideString key;
  ASSERT_EQ(Reader_ReadLocalConfig(&id, &key), 1);
  EXPECT_EQ(id, 49007);
  EXPECT_EQ(std::u16string(key), u"reader-key");

  EXPECT_EQ(Loaded(IDS_OPEN), u"打开");
  EXPECT_EQ(Loaded(IDS_SAVE), u"保存\t文件");
  EXPECT_EQ(Loaded(IDS_CLOSE), u"Close");  // an empty text never replaces
  EXPECT_EQ(Loaded(999), u"");             // in neither

  Reader_FreeLanguage();
  EXPECT_EQ(Loaded(IDS_OPEN), u"Open");
}

// A program folder named in bytes that are not UTF-8 (Latin-1 "\xe9"): its
// configuration and language file are read from it, not from a folder of
// the replacement character's name.
TEST_F(Language, AProgramFolderNamedInBytesThatAreNotUtf8IsReadFrom) {
  WriteLocalConfig("49007", "reader-key");
  InstallLanguageFile("lang_zh_cn.xml");
  const std::filesystem::path moved = Dir() / "caf\xe9";
  std::filesystem::create_directory(moved);
  std::filesystem::rename(Dir() / "LocalConfig.xml", moved / "LocalConfig.xml");
  std::filesystem::rename(Dir() / "lang", moved / "lang");
  const std::string bytes = moved.string();
  Reader_SetProgramFolder(KL_WideFileName(CKL_ByteStringView(bytes.data(), bytes.size())));
  Reader_InitLanguage();
  EXPECT_EQ(Reader_IsTranslationActive(), 1);
  EXPECT_EQ(Reader_UILanguageId(), 49007);
  EXPECT_EQ(Loaded(IDS_OPEN), u"打开");
}

TEST_F(Language, ConfigurationWithoutKeyOrIdIsEnglish) {
  InstallLanguageFile("lang_zh_cn.xml");
  const struct {
    const char* id;
    const char* key;
  } cases[] = {{"49007", ""}, {"", "k"}, {"0", "k"}};
  for (const auto& c : cases) {
    WriteLocalConfig(c.id, c.key);
    Reader_InitLanguage();
    // LangId 0 reads as configured, but selecting English clears the flag.
    EXPECT_EQ(Reader_IsTranslationActive(), 0) << c.id;
    EXPECT_EQ(Reader_UILanguageId(), kReaderBuiltinLanguage) << c.id;
    EXPECT_EQ(Loaded(IDS_OPEN), u"Open") << c.id;
  }
  std::filesystem::remove(Dir() / "LocalConfig.xml");
  Reader_InitLanguage();
  EXPECT_EQ(Reader_IsTranslationActive(), 0);
  // English as a file is an ordinary language for the program.
  InstallLanguageFile("lang_en_us.xml");
  Reader_SelectLanguage(49011);
  EXPECT_EQ(Reader_UILanguageId(), 49011);
  EXPECT_EQ(Loaded(IDS_OPEN), u"打开");
  // Ids outside the table, or above the highest, are built-in English.
  for (KL_UINT16 outside : {49001, 49038, 40000, 0}) {
    Reader_SelectLanguage(outside);
    EXPECT_EQ(Reader_UILanguageId(), kReaderBuiltinLanguage) << outside;
    EXPECT_EQ(Loaded(IDS_OPEN), u"Open") << outside;
  }
}

TEST_F(Language, LanguageTable) {
  ASSERT_EQ(Reader_GetLanguageCount(), 36);
  Reader_LanguageInfo info;
  ASSERT_EQ(Reader_GetLanguageInfo(0, &info), 1);
  EXPECT_EQ(info.id, 49002);
  EXPECT_EQ(std::u16string(info.file_name), u"lang_ar_ae.xml");
  ASSERT_EQ(Reader_GetLanguageInfo(35, &info), 1);
  EXPECT_EQ(info.id, 49037);
  EXPECT_EQ(std::u16string(info.name), u"Hong Kong");
  EXPECT_EQ(Reader_GetLanguageInfo(36, &info), 0);
  EXPECT_EQ(Reader_GetLanguageInfo(-1, &info), 0);
  for (int i = 0; i < 36; ++i) {
    ASSERT_EQ(Reader_GetLanguageInfo(i, &info), 1);
    EXPECT_EQ(info.id, 49002 + i);
  }
  EXPECT_EQ(std::u16string(Reader_GetLanguageFileName(49007)), u"lang_zh_cn.xml");
  EXPECT_TRUE(Reader_GetLanguageFileName(49001).IsEmpty());
  EXPECT_TRUE(Reader_GetLanguageFilePath(49001).IsEmpty());
  EXPECT_EQ(
      std::u16string(Reader_GetLanguageFilePath(49014)),
      std::u16string(CKL_WideString::FromUTF8((Dir().string() + "/lang/lang_fr_fr.xml").c_str())));
}

TEST(LanguageText, Unescaping) {
  const struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"a\\tb", u"a\tb"},
      {u"line\\nnext\\t", u"line\nnext\t"},
      {u"\\x keeps \\t as it is", u"\\x keeps \\t as it is"},
      {u"tab\\tthen\\qrest\\n", u"tab\tthen\\qrest\\n"},
      {u"ends in \\", u"ends in \\"},
      {u"plain", u"plain"},
      {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(Reader_UnescapeText(c.in)), std::u16string(c.out))
        << static_cast<const char*>(CKL_WideString(c.in).UTF8Encode());
}

TEST(LanguageText, LookupSearchesChildrenThenSubtreesAndJoinsAllAttributes) {
  const char xml[] =
      "<L><Menus><M id='7'>"
      "<A id='x'><B id='deep' text='first subtree'/></A>"
      "<C><B id='deep' text='second subtree'/><E id='empty' text=''/></C>"
      "<E id='EMPTY2' text=''/><D id='deep2'/>"
      "<F><D id='deep2' text='found after an empty one'/></F>"
      "</M></Menus>"
      "<Dialogs><D id='5' text='dlg'><C id='3' text='t\\tx' left='1' top='2' width='3' "
      "height='4'/><C id='4' text='only' left='1'/></D></Dialogs></L>";
  std::unique_ptr<CKL_XMLElement> root(CKL_XMLElement::Parse(xml, sizeof(xml) - 1));
  ASSERT_TRUE(root);
  auto look = [&](const char* section, const char16_t* key, const char16_t* sub,
                  const char* attribute) {
    return std::u16string(Reader_LookupTranslation(root.get(), section, key, sub, attribute));
  };
  EXPECT_EQ(look("Menus", u"7", u"deep", "text"), u"first subtree");
  EXPECT_EQ(look("Menus", u"7", u"X", "text"), u"");  // found by id, without text
  EXPECT_EQ(look("Menus", u"7", u"empty2", "text"), u"");
  EXPECT_EQ(look("Menus", u"7", u"deep2", "text"), u"");  // a direct child holds the id
  EXPECT_EQ(look("Menus", u"7", u"none", "text"), u"");
  EXPECT_EQ(look("Dialogs", u"5", u"0", "All Attrib"), u"dlg");
  EXPECT_EQ(look("Dialogs", u"5", u"", "text"), u"dlg");
  EXPECT_EQ(look("Dialogs", u"5", u"3", "All Attrib"), u"t\tx|||1|||2|||3|||4|||");
  EXPECT_EQ(look("Dialogs", u"5", u"4", "All Attrib"), u"only");
  EXPECT_EQ(look("Nowhere", u"5", u"3", "text"), u"");
  EXPECT_EQ(look("Dialogs", u"", u"3", "text"), u"");
  EXPECT_EQ(std::u16string(Reader_LookupTranslation(nullptr, "Dialogs", u"5", u"3", "text")), u"");
}

TEST_F(Language, MissingFileIsRequestedOnceAndSelectedWhenObtained) {
  static std::vector<std::u16string> requests;
  static Reader_LanguageFileCompletion completion = nullptr;
  requests.clear();
  Reader_InitLanguage();  // no LocalConfig.xml: English, nothing configured
  Reader_SetLanguageFileRequestHook(
      [](const CKL_WideString& name, Reader_LanguageFileCompletion done) {
        requests.emplace_back(name);
        completion = done;
      });
  Reader_SelectLanguage(49014);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], u"lang_fr_fr.xml");
  EXPECT_EQ(Reader_UILanguageId(), kReaderBuiltinLanguage);
  ASSERT_NE(completion, nullptr);
  completion(u"lang_de_de.xml");  // still missing: nothing changes
  EXPECT_EQ(Reader_UILanguageId(), kReaderBuiltinLanguage);
  completion(u"readme.txt");
  InstallLanguageFile("lang_fr_fr.xml");
  requests.clear();
  completion(u"LANG_FR_FR.XML");  // the name must hold "lang" as written
  EXPECT_EQ(Reader_UILanguageId(), kReaderBuiltinLanguage);
  completion(u"lang_FR_fr.XML");
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(Reader_UILanguageId(), 49014);
  EXPECT_EQ(Loaded(IDS_OPEN), u"打开");
}

TEST_F(Language, ConfiguredLanguageWithoutItsFileIsNotRequested) {
  int requests = 0;
  static int* counter = nullptr;
  counter = &requests;
  Reader_SetLanguageFileRequestHook(
      [](const CKL_WideString&, Reader_LanguageFileCompletion) { ++*counter; });
  WriteLocalConfig("49014", "k");
  Reader_InitLanguage();
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(Reader_UILanguageId(), kReaderBuiltinLanguage);
  EXPECT_EQ(Reader_IsTranslationActive(), 0);  // cleared by the missing file
  // A later choice of the user is requested.
  Reader_SelectLanguage(49014);
  EXPECT_EQ(requests, 1);
}

TEST_F(Language, WorkersReadStringsWhileTheLanguageChanges) {
  InstallLanguageFile("lang_zh_cn.xml");
  Reader_InitLanguage();
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::atomic<long> reads{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      while (!stop) {
        const std::u16string text = Loaded(IDS_OPEN);
        if (text != u"打开" && text != u"Open") ++bad;
        ++reads;
      }
    });
  }
  // On a loaded machine the workers may not run before a hundred rounds
  // end: the changes go on until they have read some strings meanwhile.
  for (int round = 0; round < 100 || (reads < 400 && round < 1000000); ++round) {
    Reader_SelectLanguage(49007);
    Reader_SelectLanguage(49001);
    Reader_SelectLanguage(49007);
  }
  stop = true;
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(bad, 0);
  EXPECT_GT(reads, 0);
}

class LanguageWindows : public LanguageFolder {
 protected:
  plat::test::UiSession session_;
};

std::u16string WindowText(HWND hwnd) {
  char16_t buffer[256] = {};
  const int n = GetWindowTextW(hwnd, buffer, 256);
  return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

RECT ClientRectOf(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

INT_PTR QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(LanguageWindows, DialogTextsPlacesAndSizes) {
  plat::RegisterSystemControls();
  InstallLanguageFile("lang_zh_cn.xml");
  HMODULE module = GetModuleHandleW(nullptr);
  HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_TEST), nullptr, QuietProc, 0);
  ASSERT_TRUE(dialog);
  // Without a language document nothing is translated.
  EXPECT_EQ(Reader_TranslateDialog(dialog, MAKEINTRESOURCEW(IDD_TEST)), 0);
  EXPECT_EQ(WindowText(dialog), u"Test Dialog");

  Reader_SelectLanguage(49007);
  const RECT ok_before = ClientRectOf(GetDlgItem(dialog, IDC_OK));
  const RECT help_before = ClientRectOf(GetDlgItem(dialog, IDC_HELPBUTTON));
  Reader_TranslateDialog(dialog, MAKEINTRESOURCEW(IDD_TEST));
  EXPECT_EQ(WindowText(dialog), u"测试对话框");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_NAME)), u"名称：");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_OK)), u"确定");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_HELPBUTTON)), u"Help");
  const RECT name = ClientRectOf(GetDlgItem(dialog, IDC_NAME));
  EXPECT_EQ(name.left, 5);
  EXPECT_EQ(name.top, 6);
  EXPECT_EQ(name.right - name.left, 70);
  EXPECT_EQ(name.bottom - name.top, 20);
  // Left 0 and top 0: resized where it stands.
  const RECT ok = ClientRectOf(GetDlgItem(dialog, IDC_OK));
  EXPECT_EQ(ok.left, ok_before.left);
  EXPECT_EQ(ok.top, ok_before.top);
  EXPECT_EQ(ok.right - ok.left, 120);
  EXPECT_EQ(ok.bottom - ok.top, 24);
  const RECT help = ClientRectOf(GetDlgItem(dialog, IDC_HELPBUTTON));
  EXPECT_EQ(help.left, help_before.left);
  EXPECT_EQ(help.right, help_before.right);
  DestroyWindow(dialog);
}

// A plug-in's resources over the program's pack, counting what it is asked.
class PackModule : public CReader_ResourceModule {
 public:
  HRSRC FindResource(LPCWSTR name, LPCWSTR type) override {
    return FindResourceW(GetModuleHandleW(nullptr), name, type);
  }
  HGLOBAL LoadResource(HRSRC resource) override {
    return ::LoadResource(GetModuleHandleW(nullptr), resource);
  }
  LPVOID LockResource(HGLOBAL data) override { return ::LockResource(data); }
  void UnlockResource(HGLOBAL) override { ++unlocked; }
  BOOL FreeResource(HGLOBAL) override {
    ++freed;
    return FALSE;
  }
  DWORD SizeofResource(HRSRC resource) override {
    return ::SizeofResource(GetModuleHandleW(nullptr), resource);
  }
  CKL_WideString LoadString(CKL_WideString& text, UINT id) override {
    if (id == IDS_SAVE) text = u"Plug-in save";
    return text;
  }
  int unlocked = 0, freed = 0;
};

TEST_F(LanguageWindows, DialogsAndStringsFromAPluginsResources) {
  plat::RegisterSystemControls();
  PackModule module;
  HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST), nullptr,
                                   QuietProc, 0);
  ASSERT_TRUE(dialog);
  // No language document: the module's own template texts, extended form.
  EXPECT_EQ(Reader_TranslateDialogFromModule(&module, dialog, MAKEINTRESOURCEW(IDD_TEST_EX)), TRUE);
  EXPECT_EQ(WindowText(dialog), u"Plug-in Dialog");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_NAME)), u"Plug-in &name:");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_OK)), u"OK");  // an empty title is not set
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_HELPBUTTON)), u"Plug-in help");
  EXPECT_EQ(module.unlocked, 1);
  EXPECT_EQ(module.freed, 1);
  // The standard form back.
  EXPECT_EQ(Reader_TranslateDialogFromModule(&module, dialog, MAKEINTRESOURCEW(IDD_TEST)), TRUE);
  EXPECT_EQ(WindowText(dialog), u"Test Dialog");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_NAME)), u"&Name:");
  EXPECT_EQ(Reader_TranslateDialogFromModule(&module, dialog, MAKEINTRESOURCEW(4711)), FALSE);

  // Strings: the module answers ids the language file lacks.
  CKL_WideString text;
  Reader_LoadStringEx(text, &module, IDS_SAVE);
  EXPECT_EQ(std::u16string(text), u"Plug-in save");
  Reader_LoadStringEx(text, &module, IDS_OPEN);
  EXPECT_TRUE(text.IsEmpty());  // the module has none, and it is asked alone
  InstallLanguageFile("lang_zh_cn.xml");
  Reader_SelectLanguage(49007);
  Reader_LoadStringEx(text, &module, IDS_SAVE);
  EXPECT_EQ(std::u16string(text), u"保存\t文件");
  // With a language document the program's translation applies.
  Reader_TranslateDialogFromModule(&module, dialog, MAKEINTRESOURCEW(IDD_TEST));
  EXPECT_EQ(WindowText(dialog), u"测试对话框");
  DestroyWindow(dialog);
}

std::u16string ItemText(HMENU menu, UINT item, UINT flags) {
  char16_t buffer[256] = {};
  const int n = GetMenuStringW(menu, item, buffer, 256, flags);
  return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

// The test menus carry the ids of the program's main and context menus (the
// main menu is keyed by its items' own texts), so they live in a module of
// their own: in the program's module its real menus would be found first.
HMODULE TestMenuModule() {
  static int tag;
  HMODULE module = reinterpret_cast<HMODULE>(&tag);
  static std::once_flag once;
  std::call_once(once, [module] { plat::RegisterModuleResources(module, langtest_pack()); });
  return module;
}

TEST_F(LanguageWindows, MenusAreKeyedByTextOrPositionAndResetFromTheirTemplate) {
  InstallLanguageFile("lang_zh_cn.xml");
  HMODULE module = TestMenuModule();
  HMENU main = LoadMenuW(module, MAKEINTRESOURCEW(IDM_MAIN));
  HMENU context = LoadMenuW(module, MAKEINTRESOURCEW(IDM_CONTEXT));
  ASSERT_TRUE(main && context);
  Reader_SelectLanguage(49007);
  Reader_TranslateMenu(module, main, MAKEINTRESOURCEW(IDM_MAIN));
  Reader_TranslateMenu(module, context, MAKEINTRESOURCEW(IDM_CONTEXT));
  EXPECT_EQ(ItemText(main, 0, MF_BYPOSITION), u"文件(&F)");
  EXPECT_EQ(ItemText(main, 40001, MF_BYCOMMAND), u"打开(&O)");
  EXPECT_EQ(ItemText(main, 40002, MF_BYCOMMAND), u"E&xit");
  EXPECT_EQ(ItemText(main, 1, MF_BYPOSITION), u"页面显示");  // its tab written as \t
  HMENU popup = GetSubMenu(context, 0);
  EXPECT_EQ(ItemText(context, 0, MF_BYPOSITION), u"上下文");
  EXPECT_EQ(ItemText(popup, 2, MF_BYPOSITION), u"更多");
  EXPECT_EQ(ItemText(context, 40022, MF_BYCOMMAND), u"全选");
  EXPECT_EQ(ItemText(context, 40020, MF_BYCOMMAND), u"Copy");

  Reader_ResetMenuTexts(module, main, MAKEINTRESOURCEW(IDM_MAIN));
  Reader_ResetMenuTexts(module, context, MAKEINTRESOURCEW(IDM_CONTEXT));
  EXPECT_EQ(ItemText(main, 0, MF_BYPOSITION), u"&File");
  EXPECT_EQ(ItemText(main, 40001, MF_BYCOMMAND), u"&Open");
  EXPECT_EQ(ItemText(main, 1, MF_BYPOSITION), u"&Page\tDisplay");
  EXPECT_EQ(ItemText(popup, 2, MF_BYPOSITION), u"More");
  EXPECT_EQ(ItemText(context, 40022, MF_BYCOMMAND), u"Select All");

  // Without a document a translation only resets.
  Reader_TranslateMenuNoReset(module, main, MAKEINTRESOURCEW(IDM_MAIN));
  Reader_SelectLanguage(49001);
  Reader_TranslateMenu(module, main, MAKEINTRESOURCEW(IDM_MAIN));
  EXPECT_EQ(ItemText(main, 40001, MF_BYCOMMAND), u"&Open");
  DestroyMenu(main);
  DestroyMenu(context);
}

}  // namespace language_test
