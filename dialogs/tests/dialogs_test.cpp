// The application core's dialogs: their templates in the program's pack,
// what OK writes to the preferences and the results callers rely on.
#include <gtest/gtest.h>

#include <string>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/resources/reader_resources.h"
#include "dialogs/cpdf_dlgdefaultviewer.h"
#include "dialogs/creader_colorbutton.h"
#include "dialogs/creader_dlgbookmarknote.h"
#include "dialogs/creader_dlgclosebookstore.h"
#include "dialogs/creader_dlgcloseprompt.h"
#include "dialogs/creader_dlgcommandlinehelp.h"
#include "dialogs/creader_dlgsafereading.h"
#include "dialogs/creader_dlgwelcome.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace dialogs_test {

namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

class DialogsTest : public testing::Test {
 protected:
  // The run-time state keeps a font for the run from its first use (the
  // store dialogs' edit boxes take their brush from it).
  static void SetUpTestSuite() { (void)Reader_GetRuntimeState(); }
  void SetUp() override { Reader_RegisterProgramResources(); }

  UiSession ui;
  plat::test::TestApp app;
};

std::u16string ItemText(HWND dialog, int id) {
  char16_t buffer[256] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 256);
  return buffer;
}

TEST_F(DialogsTest, TemplatesOfTheProgramPackAreSound) {
  CReader_ColorButton::RegisterWindowClass();
  EXPECT_EQ("", plat::test::CheckDialogTemplates(::GetModuleHandleW(nullptr)));
}

TEST_F(DialogsTest, CommandLineHelpShowsTheSwitchesAndClosesWithOk) {
  std::u16string caption, row;
  ui.OnModal(FromTemplate(CReader_DlgCommandLineHelp::kTemplateId), [&](UiSession& s, HWND dlg) {
    char16_t buffer[64] = {};
    ::GetWindowTextW(dlg, buffer, 64);
    caption = buffer;
    // The texts are statics without ids: find the description row by text.
    for (HWND c = ::GetWindow(dlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      char16_t text[128] = {};
      ::GetWindowTextW(c, text, 128);
      if (std::u16string(text).rfind(u"/t <PDF", 0) == 0) row = text;
    }
    plat::test::PressButton(IDOK)(s, dlg);
  });
  CReader_DlgCommandLineHelp dialog;
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(u"Command Line Help", caption);
  EXPECT_EQ(u"/t <PDF Path> [Printer]", row);
}

TEST_F(DialogsTest, CloseBookstoreStoresTheCheckBoxOnOkOnly) {
  const struct {
    bool check;
    int button;
    int32_t prompt_after;
  } cases[] = {{false, IDOK, 1}, {true, IDOK, 0}, {true, IDCANCEL, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.check << " " << c.button);
    CReader_Preferences preferences;
    preferences.bPromptCloseTabs = 1;
    std::u16string ok_label;
    ui.OnModal(FromTemplate(CReader_DlgCloseBookstore::kTemplateId), [&](UiSession& s, HWND dlg) {
      ok_label = ItemText(dlg, IDOK);
      // The check box is drawn by the dialog: a click inside its rectangle.
      if (c.check) s.Click(dlg, POINT{118, 160});
      plat::test::PressButton(c.button)(s, dlg);
    });
    CReader_DlgCloseBookstore dialog(&preferences);
    EXPECT_EQ(c.button, dialog.DoModal());
    EXPECT_EQ(c.prompt_after, preferences.bPromptCloseTabs);
    EXPECT_EQ(u"Close Tabs", ok_label);
  }
}

TEST_F(DialogsTest, ClosePromptAnswersAndItsTick) {
  struct Case {
    bool tick;
    int button;
    INT_PTR result;
    int32_t prompt_after;  // bPromptClose, started at 1
  } cases[] = {
      {false, CReader_DlgClosePrompt::kCloseClient, IDOK, 1},
      {true, CReader_DlgClosePrompt::kCloseClient, IDOK, 0},
      {false, CReader_DlgClosePrompt::kCloseBox, IDCANCEL, 1},
      {false, CReader_DlgClosePrompt::kCloseBook, IDCANCEL, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    CReader_Preferences preferences;
    preferences.bPromptClose = 1;
    bool book_enabled_after_tick = true;
    std::u16string question;
    ui.OnModal(FromTemplate(CReader_DlgClosePrompt::kTemplateId), [&](UiSession& s, HWND dlg) {
      question = ItemText(dlg, CReader_DlgClosePrompt::kQuestion);
      HWND book = ::GetDlgItem(dlg, CReader_DlgClosePrompt::kCloseBook);
      if (c.tick) {
        plat::test::PressButton(CReader_DlgClosePrompt::kAlways)(s, dlg);
        book_enabled_after_tick = ::IsWindowEnabled(book) != FALSE;
      }
      ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(dlg, c.button)));
    });
    CReader_DlgClosePrompt dialog(nullptr, &preferences);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(preferences.bPromptClose, c.prompt_after);
    EXPECT_EQ(question, u"关闭客户端还是关闭当前阅读的图书？");
    if (c.tick) EXPECT_FALSE(book_enabled_after_tick);
  }
  // Ticking twice enables "关闭当前阅读" again.
  ui.OnModal(FromTemplate(CReader_DlgClosePrompt::kTemplateId), [&](UiSession& s, HWND dlg) {
    plat::test::PressButton(CReader_DlgClosePrompt::kAlways)(s, dlg);
    plat::test::PressButton(CReader_DlgClosePrompt::kAlways)(s, dlg);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, CReader_DlgClosePrompt::kCloseBook)));
    plat::test::EndWith(IDCANCEL)(s, dlg);
  });
  CReader_DlgClosePrompt dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogsTest, BookmarkNoteEditsTheTextOnOkOnly) {
  for (int button : {IDOK, IDCANCEL}) {
    std::u16string shown;
    ui.OnModal(FromTemplate(CReader_DlgBookmarkNote::kTemplateId), [&](UiSession& s, HWND dlg) {
      shown = ItemText(dlg, CReader_DlgBookmarkNote::kNoteEdit);
      ::SetDlgItemTextW(dlg, CReader_DlgBookmarkNote::kNoteEdit, u"第三页\r\n第二行");
      plat::test::PressButton(button)(s, dlg);
    });
    CKL_WideString text = u"old";
    CReader_DlgBookmarkNote dialog;
    EXPECT_EQ(button == IDOK ? 1 : 0, dialog.Edit(text));
    EXPECT_EQ(u"old", shown);
    EXPECT_EQ(button == IDOK ? CKL_WideString(u"第三页\r\n第二行") : CKL_WideString(u"old"), text);
  }
  // An empty text is a text too.
  ui.OnModal(FromTemplate(CReader_DlgBookmarkNote::kTemplateId), plat::test::PressButton(IDOK));
  CKL_WideString empty;
  CReader_DlgBookmarkNote dialog;
  EXPECT_EQ(1, dialog.Edit(empty));
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(DialogsTest, BookmarkNoteHintTrimmingAndLimit) {
  struct Case {
    const char16_t* note;
    std::u16string typed;  // empty: leave the box as shown
    int button;
    std::u16string shown, result;
  } cases[] = {
      {u"", u"", IDOK, u"第4页书签", u""},
      {u"", u"  my note \r\n", IDOK, u"第4页书签", u"my note"},
      {u"", u"第4页书签", IDOK, u"第4页书签", u""},
      {u"kept", u"changed", IDCANCEL, u"kept", u"kept"},
      {u"kept", u"changed", 1513, u"kept", u"kept"},
      {u"kept", std::u16string(600, u'x'), IDOK, u"kept", std::u16string(500, u'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.typed.size()));
    std::u16string shown;
    ui.OnModal(FromTemplate(CReader_DlgBookmarkNote::kTemplateId), [&](UiSession& s, HWND dlg) {
      HWND edit = ::GetDlgItem(dlg, CReader_DlgBookmarkNote::kNoteEdit);
      shown = ItemText(dlg, CReader_DlgBookmarkNote::kNoteEdit);
      if (!c.typed.empty()) {
        // Typed (or pasted) over the whole box.
        ::SetFocus(edit);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.typed.c_str()));
      }
      if (c.button == 1513)
        ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(1513, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dlg, 1513)));
      else
        plat::test::PressButton(c.button)(s, dlg);
    });
    CKL_WideString text = c.note;
    CReader_DlgBookmarkNote dialog(3, text, nullptr);
    EXPECT_EQ(dialog.GetHint(), CKL_WideString(u"第4页书签"));
    EXPECT_EQ(dialog.Edit(text), c.button == IDOK ? 1 : 0);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), c.result);
  }
}

TEST_F(DialogsTest, WelcomeOkClearsTheStartupFlag) {
  CReader_Preferences preferences;
  EXPECT_EQ(0, preferences.bShowWelcomeDlg);  // off unless stored
  for (int button : {IDCANCEL, IDOK}) {
    preferences.bShowWelcomeDlg = 1;
    // The dialog has no Cancel button: its close box cancels.
    ui.OnModal(FromTemplate(CReader_DlgWelcome::kTemplateId),
               button == IDOK ? plat::test::PressButton(IDOK) : UiSession::Close());
    CReader_DlgWelcome dialog(&preferences);
    EXPECT_EQ(button, dialog.DoModal());
    EXPECT_EQ(button == IDOK ? 0 : 1, preferences.bShowWelcomeDlg);
  }
}

TEST_F(DialogsTest, SecurityBlockNamesTheBlockedAddressAndTheWayOut) {
  std::u16string caption, heading, address, hint;
  ui.OnModal(FromTemplate(CReader_DlgSafeReading::kTemplateId), [&](UiSession& s, HWND dlg) {
    char16_t buffer[64] = {};
    ::GetWindowTextW(dlg, buffer, 64);
    caption = buffer;
    heading = ItemText(dlg, CReader_DlgSafeReading::kHeadingText);
    address = ItemText(dlg, CReader_DlgSafeReading::kAddressText);
    hint = ItemText(dlg, CReader_DlgSafeReading::kHintText);
    plat::test::PressButton(IDOK)(s, dlg);
  });
  CReader_DlgSafeReading dialog(CKL_WideString(u"http://www.example.org/a"));
  EXPECT_EQ(IDOK, dialog.DoModal());
  EXPECT_EQ(u"Security Block", caption);
  EXPECT_EQ(u"Currently in safe reading mode. This document cannot connect to:", heading);
  EXPECT_EQ(u"http://www.example.org/a", address);
  EXPECT_EQ(
      u"If you want to enable this function, please check the Trust Manager preferences to "
      u"disable safe reading mode.",
      hint);
}

TEST_F(DialogsTest, DefaultViewerQuestionShowsAndStoresTheCheckOnBothAnswers) {
  const struct {
    int32_t before;
    bool toggle;
    int button;
    int32_t after;
  } cases[] = {
      {1, true, IDCANCEL, 0}, {1, false, IDOK, 1}, {0, false, IDCANCEL, 0}, {0, true, IDOK, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.toggle << " " << c.button);
    CReader_Preferences preferences;
    preferences.bCheckRegister = c.before;
    std::u16string caption, question, yes, no;
    UINT shown = 99;
    ui.OnModal(FromTemplate(CPDF_DlgDefaultViewer::kTemplateId), [&](UiSession& s, HWND dlg) {
      char16_t buffer[64] = {};
      ::GetWindowTextW(dlg, buffer, 64);
      caption = buffer;
      question = ItemText(dlg, 1065);
      yes = ItemText(dlg, IDOK);
      no = ItemText(dlg, IDCANCEL);
      shown = ::IsDlgButtonChecked(dlg, CPDF_DlgDefaultViewer::kAlwaysCheckBox);
      if (c.toggle)
        plat::test::CheckButton(CPDF_DlgDefaultViewer::kAlwaysCheckBox,
                                c.before ? BST_UNCHECKED : BST_CHECKED)(s, dlg);
      plat::test::PressButton(c.button)(s, dlg);
    });
    CPDF_DlgDefaultViewer dialog(&preferences);
    EXPECT_EQ(c.button, dialog.DoModal());
    EXPECT_EQ(static_cast<UINT>(c.before), shown);
    EXPECT_EQ(c.after, preferences.bCheckRegister);
    EXPECT_EQ(u"Kelst Reader", caption);
    EXPECT_EQ(
        u"Currently Kelst Reader is not the default PDF viewer on your system. Do you want to "
        u"set Kelst Reader as your default PDF viewer?",
        question);
    EXPECT_EQ(u"&Yes", yes);
    EXPECT_EQ(u"&No", no);
  }
}

}  // namespace

}  // namespace dialogs_test
