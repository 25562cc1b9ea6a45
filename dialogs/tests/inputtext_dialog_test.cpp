// The one-line text dialog: its template, the entry field's place with and
// without a label, the password style, the label brush, and what OK and
// Cancel leave.
#include <gtest/gtest.h>

#include <string>

#include "app/core/resources/reader_resources.h"
#include "dialogs/creader_dlginputtext.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace inputtext_dialog_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

class InputTextDialogTest : public testing::Test {
 protected:
  void SetUp() override { Reader_RegisterProgramResources(); }

  UiSession ui;
  plat::test::TestApp app;
};

RECT ChildRect(HWND dialog, int id) {
  RECT rect{};
  ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST_F(InputTextDialogTest, TheTemplateHasItsSizeAndControls) {
  RECT size{0, 0, 257, 66};
  RECT client{};
  RECT expected{};
  ui.OnModal(FromTemplate(CReader_DlgInputText::kTemplateId), [&](UiSession& s, HWND dialog) {
    expected = size;
    ::MapDialogRect(dialog, &expected);
    ::GetClientRect(dialog, &client);
    for (int id : {CReader_DlgInputText::kQuestionText, CReader_DlgInputText::kLabelText,
                   CReader_DlgInputText::kOkButton, CReader_DlgInputText::kCancelButton})
      EXPECT_NE(::GetDlgItem(dialog, id), nullptr) << id;
    EXPECT_TRUE(
        ::SendDlgItemMessageW(dialog, CReader_DlgInputText::kOkButton, WM_GETDLGCODE, 0, 0) &
        DLGC_DEFPUSHBUTTON);
    plat::test::PressButton(CReader_DlgInputText::kCancelButton)(s, dialog);
  });
  CReader_DlgInputText dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(client.right, expected.right);
  EXPECT_EQ(client.bottom, expected.bottom);
}

TEST_F(InputTextDialogTest, TheEntryFieldSitsOnTheLabelsLine) {
  struct Seen {
    RECT label{};
    RECT field{};
    RECT client{};
    bool label_visible = false;
    LONG style = 0;
  };
  auto run = [&](const std::u16string& label, bool password) {
    Seen seen;
    ui.OnModal(FromTemplate(CReader_DlgInputText::kTemplateId), [&](UiSession& s, HWND dialog) {
      seen.label = ChildRect(dialog, CReader_DlgInputText::kLabelText);
      seen.field = ChildRect(dialog, CReader_DlgInputText::kEntryField);
      ::GetClientRect(dialog, &seen.client);
      seen.label_visible =
          ::IsWindowVisible(::GetDlgItem(dialog, CReader_DlgInputText::kLabelText));
      seen.style =
          ::GetWindowLongW(::GetDlgItem(dialog, CReader_DlgInputText::kEntryField), GWL_STYLE);
      plat::test::PressButton(CReader_DlgInputText::kCancelButton)(s, dialog);
    });
    CReader_DlgInputText dialog;
    dialog.SetLabel(CKL_WideString(label.c_str()));
    dialog.SetPassword(password);
    dialog.DoModal();
    return seen;
  };
  const Seen with = run(u"Name:", false);
  EXPECT_TRUE(with.label_visible);
  EXPECT_EQ(with.field.left, with.label.right + 1);
  EXPECT_EQ(with.field.top, with.label.top - 3);
  EXPECT_EQ(with.field.bottom, with.label.bottom + 2);
  EXPECT_EQ(with.field.right, with.client.right - 20);
  EXPECT_TRUE(with.style & WS_BORDER);
  EXPECT_FALSE(with.style & ES_PASSWORD);

  const Seen without = run(u"", true);
  EXPECT_FALSE(without.label_visible);
  EXPECT_EQ(without.field.left, 20);
  EXPECT_EQ(without.field.right, without.client.right - 20);
  EXPECT_GT(without.field.right - without.field.left, with.field.right - with.field.left);
  EXPECT_TRUE(without.style & ES_PASSWORD);
}

TEST_F(InputTextDialogTest, OkTakesTheTextAndEnterDoesTooWhileCancelTakesNothing) {
  ui.OnModal(
      FromTemplate(CReader_DlgInputText::kTemplateId),
      plat::test::Steps({plat::test::SetItemText(CReader_DlgInputText::kEntryField, u"typed"),
                         [](UiSession& s, HWND dialog) {
                           ::SetFocus(::GetDlgItem(dialog, CReader_DlgInputText::kEntryField));
                           s.Key(VK_RETURN);
                         }}));
  CReader_DlgInputText ok;
  ok.SetDefaultText(u"default");
  EXPECT_EQ(ok.DoModal(), IDOK);
  EXPECT_EQ(ok.GetResult(), CKL_WideString(u"typed"));

  ui.OnModal(
      FromTemplate(CReader_DlgInputText::kTemplateId),
      plat::test::Steps({plat::test::SetItemText(CReader_DlgInputText::kEntryField, u"typed"),
                         [](UiSession& s, HWND) { s.Key(VK_ESCAPE); }}));
  CReader_DlgInputText cancelled;
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_TRUE(cancelled.GetResult().IsEmpty());
}

TEST_F(InputTextDialogTest, TheTitleAndQuestionShowAndTheLabelsTakeTheDialogBrush) {
  std::u16string caption;
  std::u16string question;
  HBRUSH question_brush = nullptr;
  HBRUSH edit_brush = nullptr;
  ui.OnModal(FromTemplate(CReader_DlgInputText::kTemplateId), [&](UiSession& s, HWND dialog) {
    char16_t text[64] = {};
    ::GetWindowTextW(dialog, text, 64);
    caption = text;
    ::GetDlgItemTextW(dialog, CReader_DlgInputText::kQuestionText, text, 64);
    question = text;
    HDC dc = ::GetDC(dialog);
    question_brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
        reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CReader_DlgInputText::kQuestionText))));
    edit_brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        dialog, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
        reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CReader_DlgInputText::kEntryField))));
    ::ReleaseDC(dialog, dc);
    plat::test::PressButton(CReader_DlgInputText::kCancelButton)(s, dialog);
  });
  CReader_DlgInputText dialog;
  dialog.SetTitle(u"Answer");
  dialog.SetQuestion(u"How many?");
  dialog.DoModal();
  EXPECT_EQ(caption, u"Answer");
  EXPECT_EQ(question, u"How many?");
  EXPECT_NE(question_brush, nullptr);
  EXPECT_NE(question_brush, edit_brush);
}

}  // namespace
}  // namespace inputtext_dialog_test
