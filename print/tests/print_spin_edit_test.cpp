// The print dialog's numeric edit through the input path.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/win_constants.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "print/dialog/creader_spinedit.h"
#include "print/tests/print_test_util.h"

namespace print_spin_edit_test {

UINT g_seen_message = 0;
WPARAM g_seen_w = 0;

LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 77) {
    g_seen_message = message;
    g_seen_w = wParam;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class SpinEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = ui.CreateTopLevel(u"Spin", &HostProc, RECT{0, 0, 300, 200});
    FwWnd* parent = FwWnd::FromHandle(host);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                            RECT{10, 10, 110, 34}, parent, 18226));
    other = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 60, 100, 20, host, nullptr,
                            nullptr, nullptr);
  }
  void TearDown() override {
    if (edit.GetSafeHwnd()) edit.DestroyWindow();
    DestroyWindow(host);
  }
  std::u16string FirstLine() { return std::u16string(edit.GetLine(0)); }
  void Focus() { ui.Click(edit.GetSafeHwnd(), POINT{5, 5}); }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  HWND host = nullptr;
  HWND other = nullptr;
  print::CReader_SpinEdit edit;
};

TEST_F(SpinEditTest, IntegerStepsWithinItsRangeAndKeepsTypedTextOutsideIt) {
  edit.SetIntRange(1, 999, 999, 0);
  EXPECT_EQ(FirstLine(), u"999");
  SendMessageW(edit.GetSafeHwnd(), WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(edit.GetIntValue(), 999);
  SendMessageW(edit.GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(edit.GetIntValue(), 998);
  Focus();
  ui.Wheel(edit.GetSafeHwnd(), POINT{5, 5}, 120);
  EXPECT_EQ(edit.GetIntValue(), 999);

  Focus();
  edit.SetSel(0, 3);
  ui.Type(u"1000");
  SetFocus(other);
  ui.RunUntilIdle();
  EXPECT_EQ(FirstLine(), u"1000");
  EXPECT_EQ(edit.GetIntValue(), 999);
  // A value outside the range at set-up becomes the minimum.
  edit.SetIntRange(1, 99, 500, 0);
  EXPECT_EQ(edit.GetIntValue(), 1);
}

TEST_F(SpinEditTest, PercentStepsPastTheBoundByLessThanAStep) {
  edit.SetPercentRange(0.1, 100, 99.95, 0);
  edit.SetRealStep(0.1);
  SendMessageW(edit.GetSafeHwnd(), WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_NEAR(edit.GetRealValue(), 100.05, 1e-9);
  EXPECT_EQ(FirstLine(), u"100.0%");  // shown with one decimal
  SendMessageW(edit.GetSafeHwnd(), WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_NEAR(edit.GetRealValue(), 100.05, 1e-9);
  double read = 0;
  EXPECT_TRUE(edit.GetPercent(&read));
  EXPECT_NEAR(read, 100.0, 1e-9);
}

TEST_F(SpinEditTest, TypingFilterAndQuietCommit) {
  edit.SetPercentRange(0.1, 800, 100, 0);
  Focus();
  edit.SetSel(0, edit.LineLength(0));
  ui.Type(u"2a5.5.x");
  EXPECT_EQ(FirstLine(), u"25.5");
  EXPECT_DOUBLE_EQ(edit.GetRealValue(), 100);
  ui.Advance(999);
  EXPECT_DOUBLE_EQ(edit.GetRealValue(), 100);
  ui.Advance(2);
  EXPECT_DOUBLE_EQ(edit.GetRealValue(), 25.5);
  EXPECT_EQ(FirstLine(), u"25.5%");
}

TEST_F(SpinEditTest, ADecimalCommaLanguageShowsCommasAndReadsThemBack) {
  print_test::CommaLanguage french;
  edit.SetLocalizeDigits(true);
  edit.SetPercentRange(0.1, 800, 99.5, 0);
  EXPECT_EQ(FirstLine(), u"99,5%");
  double read = 0;
  EXPECT_TRUE(edit.GetPercent(&read));
  EXPECT_DOUBLE_EQ(read, 99.5);
  // Typed with the point the keyboard filter lets through, committed after
  // a second of quiet, and shown with the comma again.
  Focus();
  edit.SetSel(0, edit.LineLength(0));
  ui.Type(u"12.5");
  ui.Advance(1001);
  EXPECT_DOUBLE_EQ(edit.GetRealValue(), 12.5);
  EXPECT_EQ(FirstLine(), u"12,5%");
  edit.SetUnitRange(0, 100, 12.25, 2, 0);
  EXPECT_EQ(FirstLine().substr(0, 5), u"12,25");
  EXPECT_TRUE(edit.GetUnitValue(&read));
  EXPECT_DOUBLE_EQ(read, 12.25);
}

TEST_F(SpinEditTest, ChangeNotifiesTheParentWithTheId) {
  // The parent as a framework window, which hands the edit its own
  // change notifications.
  FwWnd parent;
  ASSERT_TRUE(parent.SubclassWindow(host));
  edit.SetIntRange(1, 99, 5, WM_USER + 77);
  parent.UnsubclassWindow();
  EXPECT_EQ(g_seen_message, static_cast<UINT>(WM_USER + 77));
  EXPECT_EQ(g_seen_w, static_cast<WPARAM>((18226 & 0xFFFF) | 0x3000000));
}

}  // namespace print_spin_edit_test
