// The number edit (keys it refuses, bounds, the suffix, atoi) and the
// JavaScript editor (OK gives the edited text, Cancel leaves it).
#include <gtest/gtest.h>

#include <string>

#include "app/core/resources/reader_resources.h"
#include "dialogs/creader_javascripteditdlg.h"
#include "dialogs/creader_numberedit.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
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

// Runs the editor on script and calls body with the dialog, its edit and
// the edit's gutter, then cancels.
template <typename Body>
void WithEditor(UiSession& ui, const char16_t* script, Body body) {
  ui.OnModal(FromTemplate(CReader_JavaScriptEditDlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND edit = ::GetDlgItem(dialog, CReader_JavaScriptEditDlg::kScriptEdit);
    HWND gutter = ::GetDlgItem(edit, CReader_LineNumberEdit::kGutterId);
    ASSERT_NE(gutter, nullptr);
    body(s, dialog, edit, gutter);
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  CKL_WideString text(script);
  EXPECT_EQ(Reader_EditJavaScript(nullptr, &text), 0);
}

SIZE ZeroSize(HWND edit) {
  HDC dc = ::GetDC(edit);
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, u"0", 1, &size);
  SIZE limit{};
  ::GetTextExtentPoint32W(dc, u"32767", 5, &limit);
  ::SelectObject(dc, old);
  ::ReleaseDC(edit, dc);
  return SIZE{limit.cx, size.cy};
}

// Whether any pixel of the rectangle lies within 40 of the colour in each
// channel (the text is smoothed).
bool AnyPixel(UiSession& ui, HWND window, const RECT& r, COLORREF color) {
  auto near = [](int a, int b) { return a - b < 40 && b - a < 40; };
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = ui.Pixel(window, POINT{x, y});
      if (near(GetRValue(c), GetRValue(color)) && near(GetGValue(c), GetGValue(color)) &&
          near(GetBValue(c), GetBValue(color)))
        return true;
    }
  }
  return false;
}

TEST_F(JavaScriptEditorTest, TheGutterNumbersTheVisibleLinesFromZero) {
  WithEditor(ui, u"", [](UiSession& s, HWND, HWND edit, HWND gutter) {
    // An empty edit shows one number.
    EXPECT_EQ(Text(gutter), u"00000");
    // The gutter is as wide as the largest number the text limit allows,
    // and the text starts right of it.
    const SIZE zero = ZeroSize(edit);
    RECT client{}, shown{}, place{};
    ::GetClientRect(edit, &client);
    ::GetWindowRect(gutter, &place);
    ::MapWindowPoints(nullptr, edit, reinterpret_cast<POINT*>(&place), 2);
    ::SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right, zero.cx + 5);
    EXPECT_EQ(place.bottom, client.bottom);
    EXPECT_EQ(shown.left, zero.cx + 6);

    // The numbers are drawn in black on the light background, with the
    // separator down the gutter's right edge.
    s.RunUntilIdle();
    const RECT first_row{2, shown.top, place.right - 2, shown.top + zero.cy};
    EXPECT_TRUE(AnyPixel(s, gutter, first_row, RGB(0, 0, 0)));
    EXPECT_EQ(s.Pixel(gutter, POINT{1, client.bottom - 2}), RGB(255, 255, 248));
    EXPECT_EQ(s.Pixel(gutter, POINT{place.right - 1, client.bottom - 2}), RGB(0, 0, 0));
    // Past the last line nothing is drawn.
    const RECT second_row{2, shown.top + zero.cy, place.right - 2, shown.top + 2 * zero.cy};
    EXPECT_FALSE(AnyPixel(s, gutter, second_row, RGB(0, 0, 0)));

    std::u16string lines;
    for (int i = 0; i < 40; ++i) lines += u"line\r\n";
    ::SetWindowTextW(edit, lines.c_str());
    EXPECT_EQ(Text(gutter).substr(0, 12), u"00000 00001 ");
    const int visible = client.bottom / zero.cy;
    ::SendMessageW(edit, EM_LINESCROLL, 0, 10);
    const std::u16string scrolled = Text(gutter);
    EXPECT_EQ(scrolled.substr(0, 6), u"00010 ");
    // As many numbers as lines fit.
    EXPECT_EQ(static_cast<int>(scrolled.size() + 1) / 6, visible);
  });
}

TEST_F(JavaScriptEditorTest, ADisabledEditDrawsItsGutterGreyOnButtonFace) {
  WithEditor(ui, u"a", [](UiSession& s, HWND, HWND edit, HWND gutter) {
    ::EnableWindow(edit, FALSE);
    s.RunUntilIdle();
    RECT place{}, shown{};
    ::GetClientRect(gutter, &place);
    ::SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), grey = ::GetSysColor(COLOR_GRAYTEXT);
    EXPECT_EQ(s.Pixel(gutter, POINT{1, place.bottom - 2}), face);
    EXPECT_EQ(s.Pixel(gutter, POINT{place.right - 1, place.bottom - 2}), grey);
    const RECT first_row{2, shown.top, place.right - 2, shown.top + ZeroSize(edit).cy};
    EXPECT_TRUE(AnyPixel(s, gutter, first_row, grey));
    EXPECT_FALSE(AnyPixel(s, gutter, first_row, RGB(0, 0, 0)));
    ::EnableWindow(edit, TRUE);
    s.RunUntilIdle();
    EXPECT_EQ(s.Pixel(gutter, POINT{1, place.bottom - 2}), RGB(255, 255, 248));
  });
}

// Counts message 2025 at the dialog.
int changes_seen = 0;
WNDPROC dialog_procedure = nullptr;
LRESULT CountChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CReader_LineNumberEdit::kChangedMessage) ++changes_seen;
  return ::CallWindowProcW(dialog_procedure, window, message, wParam, lParam);
}

TEST_F(JavaScriptEditorTest, EveryChangeOfTheTextTellsTheDialog) {
  WithEditor(ui, u"", [](UiSession& s, HWND dialog, HWND edit, HWND gutter) {
    changes_seen = 0;
    dialog_procedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountChanges)));
    ::SetFocus(edit);
    s.Type(u"ab\r");
    EXPECT_EQ(changes_seen, 3);
    EXPECT_EQ(Text(gutter), u"00000 00001");
    s.Key(VK_BACK);
    EXPECT_EQ(changes_seen, 4);
    EXPECT_EQ(Text(gutter), u"00000");
    ::SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialog_procedure));
  });
}

TEST_F(JavaScriptEditorTest, OkWithAnEmptyEditGivesAnEmptyScript) {
  ui.OnModal(FromTemplate(CReader_JavaScriptEditDlg::kTemplateId), [](UiSession& s, HWND dialog) {
    plat::test::SetItemText(CReader_JavaScriptEditDlg::kScriptEdit, u"")(s, dialog);
    plat::test::PressButton(IDOK)(s, dialog);
  });
  CKL_WideString script(u"old();");
  EXPECT_EQ(Reader_EditJavaScript(nullptr, &script), 1);
  EXPECT_TRUE(script.IsEmpty());
}

TEST_F(JavaScriptEditorTest, AClickOnALineNumberSelectsThatVisibleLine) {
  DWORD start = 0, end = 0, start_scrolled = 0;
  ui.OnModal(FromTemplate(CReader_JavaScriptEditDlg::kTemplateId), [&](UiSession& s, HWND dialog) {
    HWND edit = ::GetDlgItem(dialog, CReader_JavaScriptEditDlg::kScriptEdit);
    // The third number's row, in the gutter.
    HWND gutter = ::GetDlgItem(edit, CReader_LineNumberEdit::kGutterId);
    const LRESULT third = ::SendMessageW(edit, EM_POSFROMCHAR, 8, 0);  // "l2" starts at 8
    s.Click(gutter, POINT{2, static_cast<short>(HIWORD(third)) + 2});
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
