// The test session's controls answers: message boxes by button id, the list
// of boxes shown, dialog actions and matches by template.
#include <gtest/gtest-spi.h>

#include "platform/controls/dialog_template_writer.h"
#include "platform/controls/tests/controls_fixture.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"

namespace controls_test {
namespace {

using plat::test::UiSession;

class SessionAnswersTest : public ControlsTest {};

TEST_F(SessionAnswersTest, MessageBoxesAreAnsweredByIdAndListed) {
  struct Case {
    UINT type;
    int id;
  };
  const Case cases[] = {
      {MB_YESNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL}, {MB_OKCANCEL, IDOK}, {MB_OK, IDOK}};
  for (const Case& c : cases) {
    plat::test::WindowMatch m;
    m.text = u"Save changes?";
    plat::test::AnswerMessageBox(ui, m, c.id);
    EXPECT_EQ(MessageBoxW(Parent(), u"Save changes?", u"Pagory", c.type), c.id) << c.type;
  }
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(plat::test::MessageBoxText(boxes[1]),
            "\"Pagory\" \"Save changes?\" [&Yes &No Cancel] -> 2");
}

TEST_F(SessionAnswersTest, AskingForAMissingButtonFailsAndPrintsTheBox) {
  plat::test::AnswerMessageBox(ui, {}, IDCANCEL);
  int answer = -1;
  EXPECT_NONFATAL_FAILURE(answer = MessageBoxW(Parent(), u"Really?", u"Ask", MB_YESNO),
                          "caption \"Ask\", text \"Really?\", buttons 6 \"&Yes\" 7 \"&No\"");
  EXPECT_EQ(answer, IDYES);
}

INT_PTR g_read_check = -1;
std::u16string g_read_text;

INT_PTR ReadingProc(HWND d, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    char16_t text[64] = {};
    GetDlgItemTextW(d, 10, text, 64);
    g_read_text = text;
    g_read_check = IsDlgButtonChecked(d, 11);
    EndDialog(d, IDOK);
    return TRUE;
  }
  return FALSE;
}

TEST_F(SessionAnswersTest, DialogActionsRunInOrderOnTheDialogOfATemplate) {
  plat::DialogTemplateWriter b(DS_SETFONT | WS_POPUP | WS_CAPTION, 0, 0, 150, 80, u"Find",
                               u"MS Shell Dlg", 8);
  b.Item(0x82, u"", SS_LEFT, 10, 5, 5, 100, 10)
      .Item(0x80, u"Match &case", BS_AUTOCHECKBOX | WS_TABSTOP, 11, 5, 20, 100, 10)
      .Item(0x80, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 5, 50, 50, 14);
  HMODULE self = GetModuleHandleW(nullptr);
  // Another template's match must not take this dialog.
  bool wrong_ran = false;
  ui.OnModal(plat::test::FromTemplate(999, self),
             [&](UiSession&, HWND d) { wrong_ran = true, EndDialog(d, 0); });
  ui.OnModal(plat::test::FromTemplate(321, self),
             plat::test::Steps({plat::test::SetItemText(10, u"needle"), plat::test::CheckButton(11),
                                plat::test::PressButton(IDOK)}));
  plat::SetDialogTemplateSource(self, 321);
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, b.Get(), Parent(), ReadingProc, 0), IDOK);
  EXPECT_FALSE(wrong_ran);
  EXPECT_EQ(g_read_text, u"needle");
  EXPECT_EQ(g_read_check, BST_CHECKED);
  // The unused responder is cleared by the session as usual.
  plat::SetDialogTemplateSource(self, 999);
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, b.Get(), Parent(), ReadingProc, 0), 0);
  EXPECT_TRUE(wrong_ran);
}

}  // namespace
}  // namespace controls_test
