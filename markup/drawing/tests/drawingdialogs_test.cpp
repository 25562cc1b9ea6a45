// The drawing module's texts (built in and from a language file) and the
// pencil's two settings dialogs under the headless session with the UI
// manager's themer.
#include <gtest/gtest.h>

#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/tests/ui_test_support.h"
#include "markup/drawing/dialogs/creader_inksettingsdlgs.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"

namespace drawingdialogs_test {
namespace {

using plat::test::UiSession;
using Dlg = CReader_InkTimeOutDlg;

std::string Utf8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

struct Drawing : app_test::UiFixture {
  Drawing() { program.SetRegistryKey(u"Tanvik"); }
  CKL_WideString Stored(const char16_t* name) {
    return app.GetSettingsStore()->ReadString(kReaderInkSection, name, u"(absent)");
  }
  void Store(const char16_t* name, const char16_t* value) {
    app.GetSettingsStore()->WriteString(kReaderInkSection, name, value);
  }
  FwApp program{u"Pagory"};
};

std::u16string ComboText(HWND dialog, int id) {
  char16_t text[64] = {};
  GetDlgItemTextW(dialog, id, text, 64);
  return text;
}

std::u16string Entry(HWND combo, LRESULT index) {
  char16_t text[64] = {};
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(DrawingStrings, BuiltInTextsAndATranslatedFormat) {
  UiSession ui;
  Drawing f;
  app_test::LanguageDir languages;
  languages.Activate(0);
  EXPECT_EQ(Utf8(Reader_LoadPackString(&f.app, 24016)), "infinite");
  EXPECT_EQ(Utf8(Reader_FormatPackString(&f.app, 24046, 24038)), "Create 'Line'");
  EXPECT_EQ(Utf8(Reader_FormatPackStringText(&f.app, 24048, u"Oval")), "Change 'Oval'");
  EXPECT_EQ(Utf8(Reader_LoadPackString(nullptr, 24016)), "");
  // A translated format takes the argument in place of "%s" only; nothing
  // else is read from outside the call.
  languages.Activate(49014, "<Item id=\"24046\" text=\"%s %n %d\"/>");
  EXPECT_EQ(Utf8(Reader_FormatPackString(&f.app, 24046, 24038)), "Line %n %d");
  struct Case {
    const char16_t* format;
    const char* expected;
  } cases[] = {{u"no conversion", "no conversion Arg"},
               {u"%-6s|", "Arg   |"},
               {u"%.1s and %s", "A and %s"},
               {u"100%", "100% Arg"},
               {u"%%s", "%Arg"},
               {u"%5s", "  Arg"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(Reader_SubstitutePackArgument(c.format, u"Arg")), c.expected) << Utf8(c.format);
  }
  languages.Activate(0);
}

TEST(InkSettingsDialogs, TheTimeOutListAndWhatIsStored) {
  UiSession ui;
  Drawing f;
  struct Case {
    const char16_t* stored;  // null: nothing stored
    std::u16string selected;
    LRESULT count;
  } cases[] = {
      {nullptr, u"2", 7}, {u"7", u"7", 8}, {u"1", u"10", 7}, {u"infinite", u"infinite", 7}};
  for (const Case& c : cases) {
    if (c.stored) f.Store(u"TimeOut", c.stored);
    std::u16string selected;
    LRESULT count = 0;
    ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
      HWND combo = GetDlgItem(dialog, Dlg::kComboId);
      count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
      selected = Entry(combo, SendMessageW(combo, CB_GETCURSEL, 0, 0));
      plat::test::PressButton(IDCANCEL)(s, dialog);
    });
    Dlg dialog(&f.app, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(count, c.count);
  }
  EXPECT_EQ(Utf8(f.Stored(u"TimeOut")), "infinite");  // cancelling wrote nothing

  // Only digits go into the edit, six at most; OK stores the text.
  std::u16string typed;
  ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND combo = GetDlgItem(dialog, Dlg::kComboId);
    SetFocus(combo);
    SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    s.Type(u"a1b2");
    typed = ComboText(dialog, Dlg::kComboId);
    s.Type(u"34567");
    EXPECT_EQ(ComboText(dialog, Dlg::kComboId), u"123456");
    plat::test::PressButton(IDOK)(s, dialog);
  });
  Dlg typed_dialog(&f.app, nullptr);
  EXPECT_EQ(typed_dialog.DoModal(), IDOK);
  EXPECT_EQ(typed, u"12");
  EXPECT_EQ(Utf8(f.Stored(u"TimeOut")), "123456");

  // An empty box is refused with the message and the dialog stays open.
  int boxes = 0;
  ui.OnModal(plat::test::FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    SetDlgItemTextW(dialog, Dlg::kComboId, u"");
    plat::test::AnswerMessageBox(s, {}, IDOK);
    plat::test::PressButton(IDOK)(s, dialog);
    boxes = static_cast<int>(plat::test::MessageBoxes(s).size());
    EXPECT_TRUE(IsWindow(dialog));
    SetDlgItemTextW(dialog, Dlg::kComboId, u"25");
    plat::test::PressButton(IDOK)(s, dialog);
  });
  Dlg empty_dialog(&f.app, nullptr);
  EXPECT_EQ(empty_dialog.DoModal(), IDOK);
  EXPECT_EQ(boxes, 1);
  auto shown = plat::test::MessageBoxes(ui);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Utf8(CKL_WideString(shown[0].text.c_str())), "The timeout value cannot be left blank.");
  EXPECT_TRUE(shown[0].style & MB_ICONERROR);
  EXPECT_EQ(Utf8(f.Stored(u"TimeOut")), "25");
}

TEST(InkSettingsDialogs, AllowCreateShowsTrueFirstAndStoresYesOrNo) {
  UiSession ui;
  Drawing f;
  using Allow = CReader_InkAllowCreateDlg;
  std::u16string first, selected;
  ui.OnModal(plat::test::FromTemplate(Allow::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND list = GetDlgItem(dialog, Allow::kListId);
    first = Entry(list, 0);
    selected = Entry(list, SendMessageW(list, CB_GETCURSEL, 0, 0));
    SendMessageW(list, CB_SETCURSEL, 1, 0);
    plat::test::PressButton(IDOK)(s, dialog);
  });
  Allow dialog(&f.app, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(first, u"True");
  EXPECT_EQ(selected, u"True");
  EXPECT_EQ(Utf8(f.Stored(u"AllowCreate")), "No");
  ui.OnModal(plat::test::FromTemplate(Allow::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND list = GetDlgItem(dialog, Allow::kListId);
    selected = Entry(list, SendMessageW(list, CB_GETCURSEL, 0, 0));
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  Allow cancelled(&f.app, nullptr);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(selected, u"False");
  EXPECT_EQ(Utf8(f.Stored(u"AllowCreate")), "No");
}

TEST(InkSettingsDialogs, WithoutThePackNothingIsShown) {
  UiSession ui;
  Drawing f;
  Reader_SetDrawingPackMaker([]() -> CReader_ResourcePack* { return nullptr; });
  Dlg timeout(&f.app, nullptr);
  EXPECT_EQ(timeout.DoModal(), 0);
  CReader_InkAllowCreateDlg allow(&f.app, nullptr);
  EXPECT_EQ(allow.DoModal(), 0);
  EXPECT_EQ(Utf8(Reader_LoadPackString(&f.app, 24016)), "");
  Reader_SetDrawingPackMaker(nullptr);
  EXPECT_EQ(Utf8(f.Stored(u"TimeOut")), "(absent)");
}

}  // namespace
}  // namespace drawingdialogs_test
