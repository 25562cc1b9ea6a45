// The program's edits: the numeric and filtered edits driven by key
// scripts, the e-mail check, and the context menus and clipboard of the
// context and password edits.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "annot/modules/creader_systemhandle.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/creader_contextedit.h"
#include "dialogs/creader_filterededit.h"
#include "dialogs/creader_numberedit.h"
#include "dialogs/creader_passwordedit.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace edits_test {
namespace {

using plat::test::UiSession;

std::u16string Text(HWND window) {
  char16_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return buffer;
}

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// An item of the fake "Edit" menu: its title with the shortcut text.
class FakeItem : public CReader_MenuItem {
 public:
  FakeItem(const char* name, const char16_t* text, CReader_Menu* sub = nullptr)
      : name_(name), text_(text), sub_(sub) {}
  CKL_ByteString GetName() override { return name_; }
  CKL_WideString GetMenuText() override { return text_; }
  CReader_Menu* GetSubMenu() override { return sub_; }

 private:
  CKL_ByteString name_;
  CKL_WideString text_;
  CReader_Menu* sub_;
};

class FakeMenu : public CReader_Menu {
 public:
  CReader_MenuItem* FindItemByName(const CKL_ByteString& name) override {
    for (FakeItem* item : {&copy, &cut, &del, &paste})
      if (item->GetName() == name) return item;
    return nullptr;
  }
  FakeItem copy{"Copy", u"&Copier\tCtrl+C"};
  FakeItem cut{"Cut", u"Co&uper\tCtrl+X"};
  FakeItem del{"Delete", u"&Supprimer\tDel"};
  FakeItem paste{"Paste", u"C&oller\tCtrl+V"};
};

class FakeMenuBar : public CReader_MenuBar {
 public:
  CReader_MenuItem* FindItem(const CKL_ByteString& name, bool recursive) override {
    // Only the top level is asked for.
    return name == CKL_ByteString("Edit") && !recursive ? &edit : nullptr;
  }
  FakeMenu menu;
  FakeItem edit{"Edit", u"&Edition", &menu};
};

class MenuFrameHost : public IReader_FrameHost {
 public:
  CReader_MenuBar* GetMenuBar() override { return bar; }
  CReader_MenuBar* bar = nullptr;
};

class EditsTest : public testing::Test {
 public:
  EditsTest() {
    plat::RegisterSystemControls();
    Reader_InstallUIManager();
    reader_ = std::make_unique<CReader_App>();
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[0] = Reader_CreateSystemHandleModule;
    reader_->SetModuleFactoryTable(table);
    reader_->InitModules();
    reader_->SetFrameHost(&host_);
    host_.bar = &bar_;
    top_ = ui.CreateTopLevel(u"Edits", DefWindowProcW, RECT{0, 0, 400, 300});
    edit_ = MakeEdit(100, 0);
    other_ = MakeEdit(101, 0);
  }
  ~EditsTest() override {
    DestroyWindow(top_);
    reader_->SetFrameHost(nullptr);
    reader_->ReleaseModulesAndPlugins();
    reader_.reset();
    Reader_SetUIManagerHooks({});
  }
  HWND MakeEdit(int id, DWORD style) {
    return CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, 10,
                           10 + 30 * (id - 100), 200, 22, top_, reinterpret_cast<HMENU>(id),
                           nullptr, nullptr);
  }
  // Keys as the user presses them; "^V" is Ctrl+V, "<" Backspace, "[n]"
  // puts the caret at n and "{a,b}" selects from a to b.
  void Press(HWND edit, const std::string& keys) {
    SetFocus(edit);
    for (size_t i = 0; i < keys.size(); ++i) {
      const char c = keys[i];
      if (c == '^') {
        ui.Key(static_cast<UINT>(keys[++i]), UiSession::kCtrl);
      } else if (c == '<') {
        ui.Key(VK_BACK);
      } else if (c == '[' || c == '{') {
        const size_t close = keys.find(c == '[' ? ']' : '}', i);
        const std::string inside = keys.substr(i + 1, close - i - 1);
        const size_t comma = inside.find(',');
        const int a = std::stoi(inside.substr(0, comma));
        const int b = comma == std::string::npos ? a : std::stoi(inside.substr(comma + 1));
        SendMessageW(edit, EM_SETSEL, a, b);
        i = close;
      } else {
        ui.Type(std::u16string(1, static_cast<char16_t>(c)));
      }
    }
    ui.RunUntilIdle();
  }
  void SetClipboard(const std::u16string& text) {
    CReader_SystemHandle* handle = Reader_GetSystemHandle(reader_.get());
    ASSERT_NE(handle, nullptr);
    handle->SetClipboardText(top_, CKL_WideString(text.c_str()));
  }
  std::u16string ClipboardText() {
    CReader_SystemHandle* handle = Reader_GetSystemHandle(reader_.get());
    const CKL_WideString text = handle->GetClipboardText(top_);
    return std::u16string(static_cast<const char16_t*>(text),
                          static_cast<size_t>(text.GetLength()));
  }
  // The items of the last menu shown, one "text|enabled" each.
  std::vector<std::string> LastMenu() {
    std::vector<std::string> out;
    const auto menus = ui.Menus();
    if (menus.empty()) return out;
    for (const auto& entry : menus.back())
      out.push_back(Narrow(entry.item.text) + "|" +
                    ((entry.item.state & MFS_GRAYED) ? "off" : "on"));
    return out;
  }
  // A decimal-comma interface (French) for the rest of the test.
  void UseFrench() {
    dir_ = std::filesystem::temp_directory_path() / ("edits_lang_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "lang");
    Reader_SetProgramFolder(CKL_WideString::FromUTF8((dir_.string() + "/").c_str()));
    Reader_SetLanguageFileRequestHook(nullptr);
    constexpr int kFrench = 49014;
    const CKL_WideString name = Reader_GetLanguageFileName(kFrench);
    std::ofstream(dir_ / "lang" / static_cast<const char*>(name.UTF8Encode()))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n  <Strings>\n  </Strings>\n"
           "</Language>\n";
    std::ofstream(dir_ / "LocalConfig.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n  <LangId value=\"" << kFrench
        << "\"/>\n  <KeyLang value=\"k\"/>\n</Config>\n";
    Reader_InitLanguage();
  }
  void LeaveFrench() {
    if (dir_.empty()) return;
    Reader_SelectLanguage(kReaderBuiltinLanguage);
    Reader_SetProgramFolder({});
    std::filesystem::remove_all(dir_);
    dir_.clear();
  }

  UiSession ui;
  plat::test::TestApp app;
  std::unique_ptr<CReader_App> reader_;
  MenuFrameHost host_;
  FakeMenuBar bar_;
  HWND top_ = nullptr;
  HWND edit_ = nullptr;
  HWND other_ = nullptr;
  std::filesystem::path dir_;
};

// ---- numeric and filtered edits ----

enum class Kind { kInteger, kReal, kPercent, kFiltered };

struct NumberCase {
  const char* name;
  Kind kind;
  bool negative;
  double minimum, maximum;  // maximum below minimum: no bounds
  const char16_t* start;    // the text before the keys
  const char* keys;
  const char16_t* clipboard;  // for "^V"
  const char16_t* text;       // English interface
  double value;
  const char16_t* french_text;  // null: as in English
  double french_value;
};

const NumberCase kNumberCases[] = {
    {"leading zero goes", Kind::kInteger, false, 0, -1, u"", "07", nullptr, u"7", 7, nullptr, 7},
    {"zero before a point stays", Kind::kReal, false, 0, -1, u"", "0.5", nullptr, u"0.5", 0.5, u"5",
     5},
    {"separator refused in integer mode", Kind::kInteger, false, 0, -1, u"", "1.2", nullptr, u"12",
     12, nullptr, 12},
    {"second separator refused", Kind::kReal, false, 0, -1, u"", "1.2.3", nullptr, u"1.23", 1.23,
     u"123", 123},
    {"comma is the French separator", Kind::kReal, false, 0, -1, u"", "2,5", nullptr, u"25", 25,
     u"2,5", 2.5},
    {"minus refused unless allowed", Kind::kInteger, false, 0, -1, u"", "-5", nullptr, u"5", 5,
     nullptr, 5},
    {"minus only first", Kind::kInteger, true, 0, -1, u"", "-5-3", nullptr, u"-53", -53, nullptr,
     -53},
    {"minus typed after digits", Kind::kInteger, true, 0, -1, u"", "5[0]-", nullptr, u"-5", -5,
     nullptr, -5},
    {"above the maximum becomes it", Kind::kInteger, false, 1, 10, u"", "25", nullptr, u"10", 10,
     nullptr, 10},
    {"below the minimum at once", Kind::kInteger, false, 10, 20, u"", "5", nullptr, u"10", 10,
     nullptr, 10},
    {"real maximum with two decimals", Kind::kReal, false, 0, 4.5, u"", "7", nullptr, u"4.50", 4.5,
     u"4,50", 4.5},
    {"real candidate read with the separator", Kind::kReal, false, 0, 4.5, u"", "4,9", nullptr,
     u"4.50", 4.5, u"4,50", 4.5},
    {"real minimum not held while typing", Kind::kReal, false, 2, 8, u"", "1", nullptr, u"1", 1,
     nullptr, 1},
    {"letter over a selection deletes it", Kind::kInteger, false, 0, -1, u"1234", "{1,3}a", nullptr,
     u"14", 14, nullptr, 14},
    {"backspace", Kind::kInteger, false, 0, -1, u"", "123<", nullptr, u"12", 12, nullptr, 12},
    {"paste drops what fails", Kind::kInteger, false, 0, -1, u"", "^V", u"12a3", u"123", 123,
     nullptr, 123},
    {"percent goes before the suffix", Kind::kPercent, false, 0, -1, u"", "45", nullptr, u"45%", 45,
     nullptr, 45},
    {"percent over 100", Kind::kPercent, false, 0, -1, u"", "150", nullptr, u"100%", 100, nullptr,
     100},
    {"percent backspace", Kind::kPercent, false, 0, -1, u"", "45<", nullptr, u"4%", 4, nullptr, 4},
    {"percent under the owner's bounds", Kind::kPercent, false, 1, 6400, u"", "150", nullptr,
     u"150%", 150, nullptr, 150},
    {"percent bounds still clamp", Kind::kPercent, false, 1, 6400, u"", "9999", nullptr, u"6400",
     6400, nullptr, 6400},
    {"filtered refuses a trailing space", Kind::kFiltered, false, 0, -1, u"", "ab ", nullptr, u"ab",
     0, nullptr, 0},
    {"filtered tests only the last character", Kind::kFiltered, false, 0, -1, u"", "ab[1] ",
     nullptr, u"a b", 0, nullptr, 0},
    {"filtered paste removes the set", Kind::kFiltered, false, 0, -1, u"xy", "^V", u"p a s s",
     u"pass", 0, nullptr, 0},
    {"filtered keeps the leading-zero rule", Kind::kFiltered, false, 0, -1, u"", "05", nullptr,
     u"5", 5, nullptr, 5},
};

void RunNumberCases(EditsTest* test, bool french) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(c.name);
    CReader_NumberEdit number;
    CReader_FilteredEdit filtered;
    CReader_NumberEdit& edit = c.kind == Kind::kFiltered ? filtered : number;
    HWND window = test->MakeEdit(102, 0);
    ASSERT_TRUE(edit.SubclassWindow(window));
    edit.app = test->reader_.get();
    edit.realMode = c.kind == Kind::kReal ? 1 : 0;
    edit.allowNegative = c.negative ? 1 : 0;
    if (c.kind == Kind::kPercent) edit.suffix = '%';
    if (c.kind == Kind::kFiltered) filtered.excluded = CKL_WideString(u" ");
    edit.SetMinimum(c.minimum);
    edit.SetMaximum(c.maximum);
    SetWindowTextW(window, c.start);
    if (c.clipboard) test->SetClipboard(c.clipboard);
    test->Press(window, c.keys);
    const std::u16string expected = french && c.french_text ? c.french_text : c.text;
    EXPECT_EQ(Narrow(Text(window)), Narrow(expected));
    if (c.kind != Kind::kFiltered || c.value != 0) {
      EXPECT_DOUBLE_EQ(edit.GetRealValue(), french && c.french_text ? c.french_value : c.value);
      EXPECT_EQ(edit.GetIntValue(),
                static_cast<int32_t>(french && c.french_text ? c.french_value : c.value));
    }
    edit.UnsubclassWindow();
    DestroyWindow(window);
  }
}

TEST_F(EditsTest, NumberEditKeyScripts) { RunNumberCases(this, false); }

TEST_F(EditsTest, NumberEditKeyScriptsUnderAFrenchInterface) {
  UseFrench();
  RunNumberCases(this, true);
  LeaveFrench();
}

TEST_F(EditsTest, NumberEditDefaultsAndThinSetters) {
  CReader_NumberEdit edit;
  EXPECT_EQ(edit.app, nullptr);
  EXPECT_EQ(edit.realMode, 0);
  EXPECT_EQ(edit.allowNegative, 0);
  EXPECT_EQ(edit.intMin, 0);
  EXPECT_EQ(edit.intMax, -1);
  EXPECT_EQ(edit.realMin, 0.0);
  EXPECT_EQ(edit.realMax, -1.0);
  EXPECT_EQ(edit.suffix, 0);
  EXPECT_EQ(edit.GetDecimalSeparator(), u'.') << "no app: the point";
  edit.SetMaximum(7.9);
  EXPECT_EQ(edit.intMax, 7) << "truncated in integer mode";
  edit.SetIntegerMode(false);
  edit.SetMinimum(-2.5);
  EXPECT_EQ(edit.realMin, -2.5);
  EXPECT_EQ(edit.intMin, 0);
  ASSERT_TRUE(edit.SubclassWindow(edit_));
  edit.SetValue(-42);
  EXPECT_EQ(Text(edit_), u"-42");
  EXPECT_EQ(edit.GetInteger(), -42);
  edit.UnsubclassWindow();
}

TEST_F(EditsTest, NumberEditSuffixOnFocusLossAndControlKeys) {
  CReader_NumberEdit edit;
  ASSERT_TRUE(edit.SubclassWindow(edit_));
  edit.app = reader_.get();
  edit.suffix = '%';
  Press(edit_, "50");
  SetFocus(other_);
  EXPECT_EQ(Text(edit_), u"50%") << "typing already keeps the percent sign";
  SetWindowTextW(edit_, u"");
  Press(edit_, "150");
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(Text(edit_), u"100%");
  EXPECT_EQ(start, 3u) << "the caret after the third character";
  EXPECT_EQ(end, 3u);
  Press(edit_, "0");
  EXPECT_EQ(Text(edit_), u"100%") << "still at most 100";
  SetWindowTextW(edit_, u"");
  Press(edit_, "0");
  Press(edit_, "7");
  Press(edit_, "8");
  EXPECT_EQ(Text(edit_), u"78%") << "the caret follows a removed leading zero";
  edit.suffix = 'x';
  SetWindowTextW(edit_, u"12");
  SetFocus(edit_);
  SetFocus(other_);
  EXPECT_EQ(Text(edit_), u"12x");
  // Ctrl+A then Ctrl+C copies through the system handle; Ctrl+X clears.
  SetWindowTextW(edit_, u"314");
  SetClipboard(u"");
  Press(edit_, "^A^C");
  EXPECT_EQ(ClipboardText(), u"314");
  SetClipboard(u"");
  Press(edit_, "{1,3}^X");
  EXPECT_EQ(ClipboardText(), u"14");
  EXPECT_EQ(Text(edit_), u"3");
  edit.UnsubclassWindow();
}

// ---- e-mail check ----

TEST_F(EditsTest, EmailAddressRules) {
  const std::string label63(63, 'a'), label64(64, 'a');
  // A 255-character domain of 63-character labels, and one over.
  const std::string domain255 =
      label63 + "." + label63 + "." + label63 + "." + std::string(63, 'b');
  const std::string domain256 =
      label63 + "." + label63 + "." + label63 + "." + std::string(62, 'b') + ".c";
  ASSERT_EQ(domain255.size(), 255u);
  ASSERT_EQ(domain256.size(), 256u);
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"abc@example.com", true},
      {"ABC@Example.COM", true},
      {"a_b@example.com", true},
      {"a.b-c@ex-ample.co.uk", true},
      {"ab@example.com", false},
      {std::string(30, 'x') + "@example.com", true},
      {std::string(31, 'x') + "@example.com", false},
      {".abc@example.com", false},
      {"abc.@example.com", false},
      {"a..bc@example.com", false},
      {"a.-bc@example.com", false},
      {"ab+c@example.com", false},
      {"abcexample.com", false},
      {"abc@@example.com", false},
      {"abc@exa@mple.com", false},
      {"@example.com", false},
      {"abc@", false},
      {"abc@examplecom", false},
      {"abc@example.com.", false},
      {"abc@.example.com", false},
      {"abc@example..com", false},
      {"abc@-example.com", false},
      {"abc@example-.com", false},
      {"abc@ex--ample.com", false},
      {"abc@ex_ample.com", false},
      {"abc@a.b", true},
      {"abc@ab", false},
      {"abc@" + label63 + ".com", true},
      {"abc@" + label64 + ".com", false},
      {"abc@" + domain255, true},
      {"abc@" + domain256, false},
      {"abc@example.com ", false},
      {" abc@example.com", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Reader_IsValidEmailAddress(CKL_WideString::FromUTF8(c.text.c_str())), c.valid);
  }
}

TEST_F(EditsTest, EmailListOfTheContextEdit) {
  const struct {
    const char16_t* text;
    bool valid;
  } cases[] = {
      {u"MailTo:Abc@Example.com;XYZ@test.org", true},
      {u"mailto:abc@example.com; xyz@test.org", false},
      {u"abc@example.com;;xyz@test.org;", true},
      {u"  abc@example.com", true},
      {u"abc@example.com ", false},
      {u"abc@example.com;ab@test.org", false},
      {u"", false},
      {u";;", false},
      {u"mailto:", false},
  };
  CReader_ContextEdit edit;
  ASSERT_TRUE(edit.SubclassWindow(edit_));
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    SetWindowTextW(edit_, c.text);
    EXPECT_EQ(edit.HasValidEmailList(), c.valid);
  }
  edit.UnsubclassWindow();
}

// ---- context menus ----

TEST_F(EditsTest, ContextEditMenuCarriesTheEditMenuTitlesAndCopies) {
  CReader_ContextEdit edit;
  ASSERT_TRUE(edit.SubclassWindow(edit_));
  edit.app = reader_.get();
  SetWindowTextW(edit_, u"hello world");
  SendMessageW(edit_, EM_SETSEL, 0, 5);
  SetClipboard(u"old");
  ui.AnswerMenu(769);
  SendMessageW(edit_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit_), MAKELPARAM(50, 20));
  ui.RunUntilIdle();
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"&Copier\tCtrl+C|on", "Co&uper\tCtrl+X|on",
                                                  "&Supprimer\tDel|on", "C&oller\tCtrl+V|on"}));
  EXPECT_EQ(ClipboardText(), u"hello");
  EXPECT_EQ(GetFocus(), edit_);

  // Cut copies and clears; Delete only clears.
  ui.AnswerMenu(768);
  SendMessageW(edit_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit_), MAKELPARAM(50, 20));
  EXPECT_EQ(Text(edit_), u" world");
  SendMessageW(edit_, EM_SETSEL, 0, 1);
  ui.AnswerMenu(771);
  SendMessageW(edit_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit_), MAKELPARAM(50, 20));
  EXPECT_EQ(Text(edit_), u"world");
  EXPECT_EQ(ClipboardText(), u"hello");
  SendMessageW(edit_, EM_SETSEL, 5, 5);
  ui.AnswerMenu(770);
  SendMessageW(edit_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit_), MAKELPARAM(50, 20));
  EXPECT_EQ(Text(edit_), u"worldhello") << "paste by the control itself";

  // A right click through the input path asks for the same menu.
  SendMessageW(edit_, EM_SETSEL, 0, 3);
  ui.AnswerMenu(769);
  ui.Click(edit_, POINT{20, 10}, VK_RBUTTON);
  EXPECT_EQ(ClipboardText(), u"wor");

  // Ctrl+C goes through the system handle too.
  SendMessageW(edit_, EM_SETSEL, 0, 5);
  Press(edit_, "^C");
  EXPECT_EQ(ClipboardText(), u"world");
  edit.UnsubclassWindow();
}

TEST_F(EditsTest, ContextEditMenuStatesAndMissingEditMenu) {
  CReader_ContextEdit edit;
  ASSERT_TRUE(edit.SubclassWindow(edit_));
  edit.app = reader_.get();
  host_.bar = nullptr;  // no main menu: empty titles that still work
  SetWindowTextW(edit_, u"abc");
  SendMessageW(edit_, EM_SETSEL, 0, 2);
  SetClipboard(u"");
  ui.AnswerMenu(769);
  SendMessageW(edit_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit_), MAKELPARAM(5, 5));
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"|on", "|on", "|on", "|on"}));
  EXPECT_EQ(ClipboardText(), u"ab");
  EXPECT_EQ(edit.GetMenuText(CKL_ByteString("Copy")).GetLength(), 0);

  // Nothing selected and read-only: only Paste would be offered, and it
  // is off too.
  host_.bar = &bar_;
  SendMessageW(edit_, EM_SETSEL, 1, 1);
  SendMessageW(edit_, EM_SETREADONLY, TRUE, 0);
  ui.AnswerMenuCancel();
  SendMessageW(edit_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit_), MAKELPARAM(5, 5));
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"&Copier\tCtrl+C|off", "Co&uper\tCtrl+X|off",
                                                  "&Supprimer\tDel|off", "C&oller\tCtrl+V|off"}));
  edit.UnsubclassWindow();

  // The password style refuses copying by menu and by Ctrl+C.
  HWND secret = MakeEdit(103, ES_PASSWORD);
  CReader_ContextEdit hidden;
  ASSERT_TRUE(hidden.SubclassWindow(secret));
  hidden.app = reader_.get();
  SetWindowTextW(secret, u"pw");
  SendMessageW(secret, EM_SETSEL, 0, -1);
  SetClipboard(u"keep");
  Press(secret, "^C");
  EXPECT_EQ(ClipboardText(), u"keep");
  ui.AnswerMenuCancel();
  SendMessageW(secret, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(secret), MAKELPARAM(5, 5));
  const auto items = LastMenu();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], "&Copier\tCtrl+C|off");
  EXPECT_EQ(items[3], "C&oller\tCtrl+V|on");
  hidden.UnsubclassWindow();
}

TEST_F(EditsTest, NumberEditMenuPastesThroughItsRule) {
  CReader_NumberEdit edit;
  ASSERT_TRUE(edit.SubclassWindow(edit_));
  edit.app = reader_.get();
  SetClipboard(u"4x2");
  ui.AnswerMenu(770);
  SendMessageW(edit_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit_), MAKELPARAM(5, 5));
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"&Copier\tCtrl+C|off", "Co&uper\tCtrl+X|off",
                                                  "&Supprimer\tDel|off", "C&oller\tCtrl+V|on"}));
  EXPECT_EQ(Text(edit_), u"42");
  edit.UnsubclassWindow();
}

TEST_F(EditsTest, PasswordEditPlaceholderFocusAndGuardedPaste) {
  const char16_t mask[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0};
  {
    // Never focused: the stored text comes back.
    CReader_PasswordEdit edit;
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(edit.placeholder)), mask);
    edit.SetStoredText(CKL_WideString(u"secret"));
    ASSERT_TRUE(edit.SubclassWindow(edit_));
    EXPECT_EQ(Text(edit_), mask);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(edit.GetText())), u"secret");
    // Focused and left empty: an empty text, and the placeholder stays gone.
    SetFocus(edit_);
    EXPECT_EQ(Text(edit_), u"");
    SetFocus(other_);
    EXPECT_EQ(Text(edit_), u"");
    EXPECT_EQ(edit.GetText().GetLength(), 0);
    edit.UnsubclassWindow();
  }
  CReader_PasswordEdit edit;
  edit.app = reader_.get();
  ASSERT_TRUE(edit.SubclassWindow(other_));
  EXPECT_EQ(Text(other_), u"") << "no stored text, no placeholder";
  SetClipboard(u"caf\u00e9");
  Press(other_, "^V");
  EXPECT_EQ(Text(other_), u"") << "a character above 127 pastes nothing";
  SetClipboard(u"abc");
  Press(other_, "^V");
  EXPECT_EQ(Text(other_), u"abc");
  SetClipboard(u"keep");
  Press(other_, "^A^C^X");
  EXPECT_EQ(ClipboardText(), u"keep") << "copy and cut do nothing";
  EXPECT_EQ(Text(other_), u"abc");
  // Delete follows the undo state: the paste can be undone.
  ui.AnswerMenu(771);
  SendMessageW(other_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(other_), MAKELPARAM(5, 5));
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"&Supprimer\tDel|on", "C&oller\tCtrl+V|on"}));
  EXPECT_EQ(Text(other_), u"") << "Delete clears the selection Ctrl+A made";
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(edit.GetText())), u"");
  edit.UnsubclassWindow();
}

}  // namespace
}  // namespace edits_test
