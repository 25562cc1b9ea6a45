// A plug-in's language object over a test module copied into a temporary
// folder with its language file beside it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/core/config/creader_modulelanguage.h"
#include "app/core/config/reader_language.h"
#include "app/core/config/tests/language_test_util.h"
#include "base/kl_file.h"
#include "langtest_ids.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_module_state.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

namespace modulelanguage_test {

class ModuleLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("modlang_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::copy_file(std::filesystem::path(PAGORY_BIN_DIR) / "testmod_lang.so",
                               dir_ / "testmod_lang.so",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir_ / "testmod_langlang_zh_cn.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<L><Strings><S id=\"100\" "
           "text=\"模块打开\"/></Strings><Menus><M id=\"200\"><P id=\"|0\" text=\"工具\"/>"
           "<I id=\"41001\" text=\"运行\"/></M></Menus><Dialogs><D id=\"3300\" text=\"插件\">"
           "<C id=\"11\" text=\"好\" left=\"0\" top=\"0\" width=\"90\" height=\"30\"/>"
           "</D></Dialogs></L>\n";
    std::filesystem::copy_file(dir_ / "testmod_langlang_zh_cn.xml",
                               dir_ / "testmod_langlang_en_us.xml");
    module_ = LoadLibraryW(CKL_WideString::FromUTF8((dir_ / "testmod_lang.so").c_str()));
    ASSERT_TRUE(module_);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    std::filesystem::remove_all(dir_);
  }

  static std::u16string Text(const CKL_WideString& text) {
    return std::u16string(static_cast<const char16_t*>(text),
                          static_cast<size_t>(text.GetLength()));
  }

  std::filesystem::path dir_;
  HMODULE module_ = nullptr;
};

// A module in a folder named in bytes that are not UTF-8 (Latin-1 "\xe9")
// reads the language file beside it.
TEST_F(ModuleLanguage, AModuleInAFolderNamedInBytesThatAreNotUtf8ReadsItsFile) {
  const std::filesystem::path folder = dir_ / "caf\xe9";
  std::filesystem::create_directory(folder);
  for (const char* name : {"testmod_lang.so", "testmod_langlang_zh_cn.xml"})
    std::filesystem::copy_file(dir_ / name, folder / name);
  const std::string bytes = (folder / "testmod_lang.so").string();
  HMODULE moved = LoadLibraryW(KL_WideFileName(CKL_ByteStringView(bytes.data(), bytes.size())));
  ASSERT_TRUE(moved);
  {
    CReader_ModuleLanguage language(moved);
    language.SelectLanguage(49007);
    CKL_WideString text;
    language.LoadString(text, 100);
    EXPECT_EQ(Text(text), u"模块打开");
  }
  FreeLibrary(moved);
}

TEST_F(ModuleLanguage, FilesBesideTheModuleTranslateItsStringsAndMenus) {
  HINSTANCE program = FwGetResourceHandle();
  CReader_ModuleLanguage language(module_);
  EXPECT_EQ(Text(language.GetFilePath(49007)),
            Text(CKL_WideString::FromUTF8((dir_ / "testmod_langlang_zh_cn.xml").c_str())));
  EXPECT_TRUE(language.GetFilePath(49001).IsEmpty());

  CKL_WideString text;
  language.LoadString(text, 100);  // no language yet: the module's own table
  EXPECT_EQ(Text(text), u"Module Open");
  EXPECT_EQ(FwGetResourceHandle(), program);

  language.SelectLanguage(49007);
  language.LoadString(text, 100);
  EXPECT_EQ(Text(text), u"模块打开");
  EXPECT_EQ(FwGetResourceHandle(), program);
  language.LoadString(text, 110);
  EXPECT_EQ(Text(text), u"Only in the module");
  EXPECT_EQ(FwGetResourceHandle(), program);
  language.LoadString(text, 4242);  // in neither
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(FwGetResourceHandle(), program);

  HMENU menu = LoadMenuW(module_, MAKEINTRESOURCEW(200));
  ASSERT_TRUE(menu);
  language.TranslateMenu(menu, MAKEINTRESOURCEW(200));
  EXPECT_EQ(FwGetResourceHandle(), program);
  char16_t buffer[64] = {};
  GetMenuStringW(menu, 0, buffer, 64, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(buffer), u"工具");
  GetMenuStringW(menu, 41001, buffer, 64, MF_BYCOMMAND);
  EXPECT_EQ(std::u16string(buffer), u"运行");
  DestroyMenu(menu);

  // English is "no file" for modules even when such a file lies there.
  language.SelectLanguage(49011);
  language.LoadString(text, 100);
  EXPECT_EQ(Text(text), u"Module Open");
  language.SelectLanguage(49014);  // no such file
  language.LoadString(text, 100);
  EXPECT_EQ(Text(text), u"Module Open");
  EXPECT_EQ(FwGetResourceHandle(), program);
}

TEST_F(ModuleLanguage, DialogsFromTheModulesOwnDocument) {
  plat::test::UiSession session;
  language_test::RegisterTestPack();
  plat::RegisterSystemControls();
  HWND dialog = CreateDialogParamW(
      GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST), nullptr,
      [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
  ASSERT_TRUE(dialog);
  CReader_ModuleLanguage language(module_);
  language.TranslateDialog(dialog, MAKEINTRESOURCEW(IDD_TEST));  // no document: nothing
  char16_t text[64] = {};
  GetWindowTextW(dialog, text, 64);
  EXPECT_EQ(std::u16string(text), u"Test Dialog");
  language.SelectLanguage(49007);
  language.TranslateDialog(dialog, MAKEINTRESOURCEW(IDD_TEST));
  GetWindowTextW(dialog, text, 64);
  EXPECT_EQ(std::u16string(text), u"插件");
  HWND ok = GetDlgItem(dialog, IDC_OK);
  GetWindowTextW(ok, text, 64);
  EXPECT_EQ(std::u16string(text), u"好");
  RECT r{};
  GetWindowRect(ok, &r);
  EXPECT_EQ(r.right - r.left, 90);
  EXPECT_EQ(r.bottom - r.top, 30);
  // The program's own language is not involved.
  EXPECT_EQ(Reader_GetLanguageDocument(), nullptr);
  DestroyWindow(dialog);
}

}  // namespace modulelanguage_test
