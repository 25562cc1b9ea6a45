// The number field with arrows in a dialog: the range and the shown value,
// the arrows, typed numbers in and out of the range, the keys it swallows,
// and the notify message the parent gets on every change.
#include "app/chrome/controls/creader_spinedit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/chrome/controls/tests/dialog_test_fixture.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_dialog.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace creader_spinedit_test {
namespace {

constexpr WORD kField = 100;
constexpr UINT kNotify = 768;

class SpinEditTest : public chrome_test::DialogTest {
 protected:
  void SetUp() override {
    plat::DialogTemplateWriter writer(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 10, 10, 200,
                                      80, u"Numbers", u"MS Shell Dlg", 8);
    writer.Item(plat::DialogTemplateWriter::kEdit, u"",
                WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL, kField, 10, 10,
                60, 14);
    ASSERT_NO_FATAL_FAILURE(CreateDialog(writer));
    ASSERT_TRUE(field_.SubclassDlgItem(kField, &dialog_));
    ui.RunUntilIdle();
  }
  void TearDown() override {
    field_.UnsubclassWindow();
    CloseDialog();
  }
  std::u16string FirstLine() {
    const CKL_WideString line = field_.GetLine(0);
    return std::u16string(static_cast<const char16_t*>(line), line.GetLength());
  }
  std::u16string Text() {
    char16_t text[64] = {};
    ::GetWindowTextW(field_.m_hWnd, text, 64);
    return text;
  }
  int Caret() {
    int start = 0, end = 0;
    field_.GetSel(start, end);
    return end;
  }
  void Arrow(UINT code) { ::SendMessageW(field_.m_hWnd, WM_VSCROLL, code, 0); }
  void TypeAtEnd(const std::u16string& text) {
    ::SetFocus(field_.m_hWnd);
    const int length = field_.LineLength(0);
    field_.SetSel(length, length);
    ui.Type(text);
  }
  void TypeInto(const std::u16string& text) {
    ::SetFocus(field_.m_hWnd);
    field_.SetSel(0, -1);
    ui.Type(text);
  }
  // How many notify messages, and how many text changes, the dialog got.
  std::pair<int, int> NotifiesAndChanges() {
    int notifies = 0, changes = 0;
    for (const plat::test::TraceEntry& e : ui.Trace(dialog_.m_hWnd)) {
      if (e.message == kNotify) {
        EXPECT_EQ(e.wParam, MAKEWPARAM(kField, EN_CHANGE));
        EXPECT_EQ(e.lParam, reinterpret_cast<LPARAM>(field_.m_hWnd));
        ++notifies;
      }
      if (e.message == WM_COMMAND && HIWORD(e.wParam) == EN_CHANGE) ++changes;
    }
    return {notifies, changes};
  }

  CReader_SpinEdit field_;
};

TEST_F(SpinEditTest, SetRangeShowsTheValueOrTheMinimumWithTwoEmptyLines) {
  field_.SetRange(1, 720, 0, kNotify);
  EXPECT_EQ(field_.GetValue(), 1);
  EXPECT_EQ(Text(), u"1\r\n\r\n");
  EXPECT_EQ(Caret(), 1);
  field_.SetRange(0, 360, 200, kNotify);
  EXPECT_EQ(FirstLine(), u"200");
  EXPECT_EQ(Caret(), 3);
}

TEST_F(SpinEditTest, ArrowsStepWithinTheRangeAndOtherScrollCodesDoNothing) {
  struct Case {
    int32_t start;
    UINT code;
    int32_t expected;
  } cases[] = {
      {720, SB_LINEUP, 720}, {719, SB_LINEUP, 720},    {1, SB_LINEDOWN, 1}, {5, SB_LINEDOWN, 4},
      {5, SB_PAGEDOWN, 5},   {5, SB_THUMBPOSITION, 5}, {5, SB_BOTTOM, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    SCOPED_TRACE(c.code);
    field_.SetRange(1, 720, c.start, kNotify);
    Arrow(c.code);
    EXPECT_EQ(field_.GetValue(), c.expected);
    EXPECT_EQ(
        FirstLine(), std::u16string(u"") + [&] {
          const std::string s = std::to_string(c.expected);
          return std::u16string(s.begin(), s.end());
        }());
    EXPECT_EQ(field_.GetFirstVisibleLine(), 0);
  }
}

TEST_F(SpinEditTest, TypedNumbersOutsideTheRangeAreReplacedAtOnce) {
  // Typed after the number: every key makes a number outside the range
  // (or no number change at all), so the field shows 200 throughout.
  for (const char16_t* typed : {u"9999", u"4294967297", u"99999999999999999999999", u"-5"}) {
    SCOPED_TRACE(std::string(typed, typed + std::char_traits<char16_t>::length(typed)));
    field_.SetRange(0, 360, 200, kNotify);
    TypeAtEnd(typed);
    EXPECT_EQ(field_.GetValue(), 200);
    EXPECT_EQ(FirstLine(), u"200");
    EXPECT_EQ(Caret(), 3);
  }
  // Whole texts set at once (as a paste would).
  struct Case {
    const char16_t* text;
    int32_t value;
  } cases[] = {{u"9999", 200}, {u"4294967297", 200}, {u"-1", 200}, {u"  +42", 42}, {u"360x", 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    field_.SetRange(0, 360, 200, kNotify);
    field_.SetSel(0, -1);
    field_.ReplaceSel(c.text, TRUE);
    EXPECT_EQ(field_.GetValue(), c.value);
    const std::string digits = std::to_string(c.value);
    EXPECT_EQ(FirstLine(), std::u16string(digits.begin(), digits.end()));
  }
  // Typed over a selection, each key's number counts while it is in range.
  field_.SetRange(0, 360, 200, kNotify);
  TypeInto(u"42");
  EXPECT_EQ(field_.GetValue(), 42);
  EXPECT_EQ(FirstLine(), u"42");
}

TEST_F(SpinEditTest, AnEmptyFieldKeepsTheValue) {
  field_.SetRange(0, 360, 200, kNotify);
  ::SetFocus(field_.m_hWnd);
  field_.SetSel(0, -1);
  ui.Key(VK_DELETE);
  EXPECT_EQ(Text(), u"");
  EXPECT_EQ(field_.GetValue(), 200);
  ui.Type(u"7");
  EXPECT_EQ(field_.GetValue(), 7);
}

TEST_F(SpinEditTest, WheelAndMovingKeysLeaveTheCaretInPlace) {
  field_.SetRange(0, 99999, 12345, kNotify);
  ::SetFocus(field_.m_hWnd);
  field_.SetSel(2, 2);
  for (UINT vk : {VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN}) {
    SCOPED_TRACE(vk);
    ui.Key(vk);
    EXPECT_EQ(Caret(), 2);
  }
  ui.Wheel(field_.m_hWnd, {5, 5}, -120);
  EXPECT_EQ(field_.GetFirstVisibleLine(), 0);
  // Right moves inside the number but never past its end; Left works.
  ui.Key(VK_RIGHT);
  EXPECT_EQ(Caret(), 3);
  field_.SetSel(5, 5);
  ui.Key(VK_RIGHT);
  EXPECT_EQ(Caret(), 5);
  ui.Key(VK_LEFT);
  EXPECT_EQ(Caret(), 4);
  EXPECT_EQ(field_.GetValue(), 12345);
}

TEST_F(SpinEditTest, TheParentHearsEveryChangeAndTheClipboardStaysUntouched) {
  ::OpenClipboard(nullptr);
  ::EmptyClipboard();
  ::CloseClipboard();
  ui.ClearTrace();
  field_.SetRange(0, 360, 200, kNotify);
  Arrow(SB_LINEUP);
  TypeAtEnd(u"9999");
  const auto [notifies, changes] = NotifiesAndChanges();
  EXPECT_GT(changes, 0);
  EXPECT_EQ(notifies, changes);
  EXPECT_TRUE(ui.Clipboard().empty());
  EXPECT_EQ(FirstLine(), u"201");
}

TEST_F(SpinEditTest, WithoutANotifyMessageNothingIsSent) {
  ui.ClearTrace();
  field_.SetRange(0, 10, 3, 0);
  TypeInto(u"8");
  EXPECT_EQ(NotifiesAndChanges().first, 0);
  EXPECT_EQ(field_.GetValue(), 8);
}

}  // namespace
}  // namespace creader_spinedit_test
