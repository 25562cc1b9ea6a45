// Caption bars in message-bar mode: the strip across the frame's top, the
// placement of image, text and button by alignment, the button's command
// to the frame, the disabled button, the close button hiding the bar, and
// the plain look's pixels.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_caption_bar_test {
namespace {

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

class CommandFrame : public KitFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    (void)lParam;
    return TRUE;
  }
  std::vector<UINT> commands;
};

HBITMAP SolidBitmap(int w, int h, COLORREF color) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, bitmap);
  RECT r{0, 0, w, h};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(mem, &r, brush);
  DeleteObject(brush);
  SelectObject(mem, old);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

class KitCaptionBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FwRegisterControlBarClass());
    frame = new CommandFrame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 640, 400}));
    bar = new KitCaptionBar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(0x54000000, frame, 59597, -1, TRUE));
    bar->SetText(u"This document has changed.");
    bar->SetBitmap(SolidBitmap(16, 16, RGB(200, 0, 0)), COLORREF(-1));
    bar->SetButton(u"Reload", 50001);
    bar->SetCloseButtonToolTip(u"Close");
    frame->RecalcLayout();
    ui.RunUntilIdle();
  }
  void TearDown() override {
    frame->DestroyWindow();
    ui.RunUntilIdle();
  }
  RECT InFrame(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  CommandFrame* frame = nullptr;
  KitCaptionBar* bar = nullptr;
};

TEST_F(KitCaptionBarTest, LaysOutImageTextButtonAndCloseAcrossTheTop) {
  RECT client{};
  GetClientRect(frame->m_hWnd, &client);
  const RECT r = InFrame(bar->m_hWnd);
  EXPECT_EQ(Tie(r), Tie(RECT{0, 0, client.right, r.bottom}));
  EXPECT_GE(r.bottom, 16 + 2 * kKitCaptionBarMargin);

  const RECT image = bar->GetImageRect(), text = bar->GetTextRect(), button = bar->GetButtonRect(),
             close = bar->GetCloseButtonRect();
  EXPECT_EQ(image.left, kKitCaptionBarMargin);
  EXPECT_EQ(image.right, image.left + 16);
  EXPECT_EQ(text.left, image.right + kKitCaptionBarDefaultGap);
  EXPECT_EQ(button.left, text.right + kKitCaptionBarDefaultGap);
  EXPECT_EQ(close.right, client.right - kKitCaptionBarMargin);
  EXPECT_EQ(close.right - close.left, kKitCaptionBarCloseSize);

  // Right-aligned elements line up before the close button; centred ones
  // sit in the middle of the rest; the layout option is the gap.
  bar->SetButton(u"Reload", 50001, KitCaptionBar::ALIGN_RIGHT);
  EXPECT_EQ(bar->GetButtonRect().right, close.left - kKitCaptionBarDefaultGap);
  bar->SetText(u"Centred", KitCaptionBar::ALIGN_CENTER);
  const RECT centred = bar->GetTextRect();
  const LONG free_left = bar->GetImageRect().right + kKitCaptionBarDefaultGap;
  const LONG free_right = bar->GetButtonRect().left - kKitCaptionBarDefaultGap;
  EXPECT_NEAR((centred.left + centred.right) / 2, (free_left + free_right) / 2, 1);
  bar->SetLayoutOption(20);
  EXPECT_EQ(bar->GetButtonRect().right, bar->GetCloseButtonRect().left - 20);
}

TEST_F(KitCaptionBarTest, TheButtonSendsItsCommandAndTheCloseButtonHidesTheBar) {
  ui.Click(bar->m_hWnd, Center(bar->GetButtonRect()));
  EXPECT_EQ(frame->commands, std::vector<UINT>{50001});

  bar->EnableButton(FALSE);
  ui.Click(bar->m_hWnd, Center(bar->GetButtonRect()));
  EXPECT_EQ(frame->commands.size(), 1u);  // a disabled button sends nothing
  bar->EnableButton(TRUE);
  ui.Drag(bar->m_hWnd, Center(bar->GetButtonRect()), POINT{2, 2});  // released elsewhere
  EXPECT_EQ(frame->commands.size(), 1u);

  const LONG height = InFrame(bar->m_hWnd).bottom;
  HWND pane = CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 1, 1,
                              frame->m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(FW_IDW_PANE_FIRST)),
                              nullptr, nullptr);
  frame->RecalcLayout();
  EXPECT_EQ(InFrame(pane).top, height);
  ui.Click(bar->m_hWnd, Center(bar->GetCloseButtonRect()));
  EXPECT_FALSE(IsWindowVisible(bar->m_hWnd));
  EXPECT_EQ(InFrame(pane).top, 0);  // the view takes the bar's place
  EXPECT_EQ(bar->GetCloseButtonToolTip(), u"Close");
}

TEST_F(KitCaptionBarTest, TakesTheTopStripOfADockingFrameAboveItsPanesAndBars) {
  ASSERT_TRUE(frame->EnableDocking(0x7000));
  auto* top = new KitControlBar;
  top->m_bAutoDelete = TRUE;
  top->m_dwStyle = CBRS_TOP;
  top->m_sizeDefault = SIZE{200, 24};
  ASSERT_TRUE(top->CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                            frame->m_hWnd, 0xE831));
  top->EnableDocking(CBRS_ALIGN_TOP);
  ASSERT_TRUE(frame->DockControlBar(top));
  frame->RecalcLayout();
  const RECT strip = InFrame(bar->m_hWnd);
  const RECT docked = InFrame(top->m_hWnd);
  EXPECT_TRUE(IsWindowVisible(bar->m_hWnd));
  EXPECT_GT(strip.bottom, strip.top);
  // The two never overlap: one lies above the other.
  EXPECT_TRUE(strip.bottom <= docked.top || docked.bottom <= strip.top);
}

TEST_F(KitCaptionBarTest, PlainLookPixels) {
  SetWindowPos(frame->m_hWnd, nullptr, 0, 0, 420, 200, SWP_NOZORDER | SWP_NOMOVE);
  frame->RecalcLayout();
  bar->SetButtonPressed(TRUE);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(bar->m_hWnd), std::string(PAGORY_TEST_DATA) + "/message_bar.png",
                     8);
}

}  // namespace
}  // namespace kit_caption_bar_test
