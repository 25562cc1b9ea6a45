// The kit button: a click (press and release inside) commands the parent,
// a release outside does not; check mode toggles; the transparent option
// shows the parent's pattern under the button; borderless draws no frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_button.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win_window.h"

namespace kit_button_test {
namespace {

// A parent whose background is vertical stripes, 4 px red, 4 px blue.
class StripedParent : public FwWnd {
 public:
  BOOL OnEraseBkgnd(HDC dc) override {
    RECT client{};
    GetClientRect(&client);
    HBRUSH red = CreateSolidBrush(RGB(220, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 220));
    for (LONG x = 0; x < client.right; x += 4) {
      const RECT stripe{x, 0, x + 4, client.bottom};
      FillRect(dc, &stripe, (x / 4) % 2 ? blue : red);
    }
    DeleteObject(red);
    DeleteObject(blue);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) ++clicks;
    return FwWnd::OnCommand(wParam, lParam);
  }
  int clicks = 0;
};

TEST(KitButton, ClicksCheckModeTransparencyAndBorders) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  StripedParent parent;
  ASSERT_TRUE(parent.CreateEx(0, FwDefaultWindowClass(), u"Parent", WS_POPUP | WS_VISIBLE,
                              RECT{0, 0, 240, 80}, nullptr, 0));
  KitButton check, clear;
  check.m_bCheckButton = TRUE;
  ASSERT_TRUE(check.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 90, 40}, &parent, 201));
  clear.m_bTransparent = TRUE;
  clear.m_nFlatStyle = KitButton::BUTTONSTYLE_NOBORDERS;
  ASSERT_TRUE(clear.Create(u"", WS_CHILD | WS_VISIBLE, RECT{120, 10, 200, 40}, &parent, 202));
  ui.RunUntilIdle();

  ui.Click(check.m_hWnd, POINT{20, 10});
  EXPECT_EQ(parent.clicks, 1);
  EXPECT_TRUE(check.IsChecked());
  ui.Advance(1000);  // not a double click
  ui.Click(check.m_hWnd, POINT{20, 10});
  EXPECT_FALSE(check.IsChecked());
  ui.Advance(1000);
  ui.Drag(check.m_hWnd, POINT{20, 10}, POINT{150, 10});  // released outside
  EXPECT_EQ(parent.clicks, 2);
  EXPECT_FALSE(check.IsChecked());

  ui.RunUntilIdle();
  const plat::Image image = ui.Capture(clear.m_hWnd);
  ASSERT_EQ(image.width, 80);
  // The parent's stripes continue under the button (x 120 starts a red
  // stripe in the parent), and no border is drawn.
  EXPECT_EQ(image.At(0, 0) & 0xFFFFFF, 0xDC0000u);
  EXPECT_EQ(image.At(4, 15) & 0xFFFFFF, 0x0000DCu);
  EXPECT_EQ(image.At(79, 29) & 0xFFFFFF, 0x0000DCu);
  const plat::Image framed = ui.Capture(check.m_hWnd);
  EXPECT_NE(framed.At(0, 0) & 0xFFFFFF, framed.At(5, 5) & 0xFFFFFF);  // a frame
  check.DestroyWindow();
  clear.DestroyWindow();
  parent.DestroyWindow();
  ui.RunUntilIdle();
}

// The tooltip windows of the session, shown or not.
std::vector<HWND> Tooltips() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        char16_t name[32] = {};
        GetClassNameW(hwnd, name, 32);
        if (std::u16string(name) == u"tooltips_class32")
          reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The text the tip holds for the button.
std::u16string TipText(HWND tip, HWND button) {
  char16_t text[80] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.lpszText = text;
  tool.hwnd = button;
  tool.uId = reinterpret_cast<UINT_PTR>(button);
  tool.uFlags = TTF_IDISHWND;
  SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
  return text;
}

// A tip's window comes with the first mouse message over its button, with
// the text last set, and shows after the hover delay; a button without a
// text makes none, and the tip goes with its button.
TEST(KitButton, TheTipWindowComesWithTheFirstMouseMessageAndTheLastText) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  plat::RegisterSystemControls();
  StripedParent parent;
  ASSERT_TRUE(parent.CreateEx(0, FwDefaultWindowClass(), u"Parent", WS_POPUP | WS_VISIBLE,
                              RECT{0, 0, 240, 80}, nullptr, 0));
  SetActiveWindow(parent.m_hWnd);
  const size_t before = Tooltips().size();
  KitButton tipped, plain, set_early;
  set_early.SetTooltip(u"Set before the window");
  ASSERT_TRUE(tipped.Create(u"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 40}, &parent, 201));
  ASSERT_TRUE(plain.Create(u"", WS_CHILD | WS_VISIBLE, RECT{70, 10, 120, 40}, &parent, 202));
  ASSERT_TRUE(set_early.Create(u"", WS_CHILD | WS_VISIBLE, RECT{130, 10, 180, 40}, &parent, 203));
  tipped.SetTooltip(u"First");
  tipped.SetTooltip(u"Close");
  ui.RunUntilIdle();
  EXPECT_EQ(Tooltips().size(), before);
  EXPECT_EQ(tipped.GetToolTipCtrl(), nullptr);

  ui.MoveTo(plain.m_hWnd, POINT{5, 5});
  EXPECT_EQ(Tooltips().size(), before);
  ui.MoveTo(tipped.m_hWnd, POINT{5, 5});
  ui.MoveTo(tipped.m_hWnd, POINT{6, 5});
  ASSERT_NE(tipped.GetToolTipCtrl(), nullptr);
  const HWND tip = tipped.GetToolTipCtrl()->m_hWnd;
  EXPECT_EQ(Tooltips().size(), before + 1);
  EXPECT_EQ(TipText(tip, tipped.m_hWnd), u"Close");
  ui.Advance(1000);
  EXPECT_TRUE(IsWindowVisible(tip));
  // A later text reaches the tip made.
  tipped.SetTooltip(u"Close the window");
  EXPECT_EQ(TipText(tip, tipped.m_hWnd), u"Close the window");

  ui.MoveTo(parent.m_hWnd, POINT{230, 70});
  ui.Advance(300);
  ui.MoveTo(set_early.m_hWnd, POINT{5, 5});
  ui.MoveTo(set_early.m_hWnd, POINT{6, 5});
  ASSERT_NE(set_early.GetToolTipCtrl(), nullptr);
  EXPECT_EQ(TipText(set_early.GetToolTipCtrl()->m_hWnd, set_early.m_hWnd),
            u"Set before the window");
  EXPECT_EQ(Tooltips().size(), before + 2);

  // An empty text takes the tip away.
  set_early.SetTooltip(u"");
  EXPECT_EQ(set_early.GetToolTipCtrl(), nullptr);
  EXPECT_EQ(Tooltips().size(), before + 1);
  tipped.DestroyWindow();
  EXPECT_EQ(Tooltips().size(), before);
  plain.DestroyWindow();
  set_early.DestroyWindow();
  parent.DestroyWindow();
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace kit_button_test
