// The number edit (keys it refuses, bounds, the suffix, atoi) and the
// JavaScript editor (OK gives the edited text, Cancel leaves it).
#include <gtest/gtest.h>

#include <string>

#include "app/core/resources/reader_resources.h"
#include "app/dialogs/creader_javascripteditdlg.h"
#include "app/dialogs/creader_numberedit.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace numberedit_jseditor_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

std::u16string Text(HWND window) {
  char16_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return buffer;
}

class NumberEditTest : public testing::Test {
 protected:
  NumberEditTest() {
    plat::RegisterSystemControls();
    top_ = ui.CreateTopLevel(u"Numbers", DefWindowProcW, RECT{0, 0, 300, 200});
    edit_ = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, top_,
                            reinterpret_cast<HMENU>(100), nullptr, nullptr);
    other_ = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 40, 100, 20, top_,
                             reinterpret_cast<HMENU>(101), nullptr, nullptr);
    number_.SubclassWindow(edit_);
  }
  ~NumberEditTest() override {
    number_.UnsubclassWindow();
    DestroyWindow(top_);
  }
  void Type(const std::u16string& keys) {
    SetFocus(edit_);
    for (char16_t c : keys) SendMessageW(edit_, WM_CHAR, c, 0);
    ui.RunUntilIdle();
  }

  UiSession ui;
  plat::test::TestApp app;
  HWND top_ = nullptr;
  HWND edit_ = nullptr;
  HWND other_ = nullptr;
  CReader_NumberEdit number_;
};

TEST_F(NumberEditTest, TakesDigitsOnlyAndTheSignAndSeparatorWhenAllowed) {
  Type(u"1a2-3.4");
  EXPECT_EQ(Text(edit_), u"1234") << "integer mode without sign";
  SetWindowTextW(edit_, u"");
  number_.SetAllowSign(true);
  number_.SetIntegerMode(false);
  number_.SetAllowSeparator(true);
  number_.SetDecimalSeparator(u',');
  Type(u"-1,5,-2.");
  EXPECT_EQ(Text(edit_), u"-1,52") << "one leading sign, one separator, and only its own";
}

TEST_F(NumberEditTest, ValuesOutsideTheBoundsBecomeTheBound) {
  number_.SetMinimum(1);
  number_.SetMaximum(6400);
  Type(u"9999");
  EXPECT_EQ(Text(edit_), u"6400");
  EXPECT_EQ(number_.GetInteger(), 6400);
  SetWindowTextW(edit_, u"");
  Type(u"0");
  EXPECT_EQ(Text(edit_), u"1") << "typing below the minimum";
}

TEST_F(NumberEditTest, SuffixOnLeavingAndGetIntegerIsAtoi) {
  number_.SetSuffix(u'#');
  Type(u"150");
  SetFocus(other_);
  ui.RunUntilIdle();
  EXPECT_EQ(Text(edit_), u"150#");
  EXPECT_EQ(number_.GetInteger(), 150);
  SetFocus(edit_);
  SetFocus(other_);
  EXPECT_EQ(Text(edit_), u"150#") << "no second suffix";
  SetWindowTextW(edit_, u"Fit Page");
  EXPECT_EQ(number_.GetInteger(), 0);
  SetFocus(edit_);
  SetFocus(other_);
  EXPECT_EQ(Text(edit_), u"Fit Page") << "no suffix on a text that is no number";
}

class JavaScriptEditorTest : public testing::Test {
 protected:
  void SetUp() override { Reader_RegisterProgramResources(); }
  UiSession ui;
  plat::test::TestApp app;
};

TEST_F(JavaScriptEditorTest, OkGivesTheEditedTextAndCancelLeavesIt) {
  std::u16string offered;
  ui.OnModal(FromTemplate(CReader_JavaScriptEditDlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    char16_t buffer[256] = {};
    GetDlgItemTextW(dialog, CReader_JavaScriptEditDlg::kScriptEdit, buffer, 256);
    offered = buffer;
    plat::test::SetItemText(CReader_JavaScriptEditDlg::kScriptEdit,
                            u"function init(){ app.viewerType; }")(s, dialog);
    plat::test::PressButton(IDOK)(s, dialog);
  });
  CKL_WideString script(u"function init()\r\n{\r\n}");
  EXPECT_EQ(Reader_EditJavaScript(nullptr, &script), 1);
  EXPECT_EQ(offered, u"function init()\r\n{\r\n}");
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(script)),
            u"function init(){ app.viewerType; }");

  ui.OnModal(FromTemplate(CReader_JavaScriptEditDlg::kTemplateId), [](UiSession& s, HWND dialog) {
    plat::test::SetItemText(CReader_JavaScriptEditDlg::kScriptEdit, u"lost")(s, dialog);
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  EXPECT_EQ(Reader_EditJavaScript(nullptr, &script), 0);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(script)),
            u"function init(){ app.viewerType; }");
}

TEST_F(JavaScriptEditorTest, AClickOnALineNumberSelectsThatVisibleLine) {
  DWORD start = 0, end = 0, start_scrolled = 0;
  ui.OnModal(FromTemplate(CReader_JavaScriptEditDlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND edit = ::GetDlgItem(dialog, CReader_JavaScriptEditDlg::kScriptEdit);
    // The third number's row, in the margin.
    const LRESULT third = ::SendMessageW(edit, EM_POSFROMCHAR, 8, 0);  // "l2" starts at 8
    s.Click(edit, POINT{2, static_cast<short>(HIWORD(third)) + 2});
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    // Scrolled down by ten lines, the first visible line is line 10.
    ::SendMessageW(edit, EM_LINESCROLL, 0, 10);
    ::SendMessageW(edit, CReader_LineNumberEdit::kSelectLineMessage, 0, 0);
    DWORD ignored = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start_scrolled),
                   reinterpret_cast<LPARAM>(&ignored));
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  CKL_WideString script(
      u"l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\nl9\r\nla\r\nlb\r\nlc\r\nld\r\nle\r\nl"
      u"f\r\nlg\r\n"
      u"lh\r\nli\r\nlj\r\nlk\r\nll\r\nlm\r\nln\r\nlo\r\nlp\r\nlq\r\nlr\r\nls\r\nlt");
  EXPECT_EQ(Reader_EditJavaScript(nullptr, &script), 0);
  EXPECT_EQ(start, 8u);
  EXPECT_EQ(end, 11u);
  EXPECT_EQ(start_scrolled, 40u);
}

}  // namespace
}  // namespace numberedit_jseditor_test
