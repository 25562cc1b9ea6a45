// The ribbon panel popup: copies of a status bar's elements (of the
// program's classes), laid out in a row inside the work area, clicks that
// reach the owner, fades through the layered opacity, closing when the
// application is deactivated (unless switched off) and with the bar's
// auxiliary windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_panel_menu.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace kit_ribbon_panel_menu_test {
namespace {

constexpr UINT kFit = 2213, kSlider = 63577;

class PanelButton : public KitRibbonButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using KitRibbonButton::KitRibbonButton;
};
const FwRuntimeClass PanelButton::kClass =
    FwRuntimeClassOf<PanelButton, KitRibbonButton>("KitTestPanelButton");

// Handles Fit, so idle updates keep it enabled.
class Frame : public KitFrameWnd {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  void OnAny() {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  std::vector<UINT> commands;
};
constexpr FwCmdEntry kFrameCommands[] = {FwOnCommand<&Frame::OnAny>(kFit),
                                         FwOnCommand<&Frame::OnAny>(kSlider)};
const FwCmdMap Frame::kCommandMap{&KitFrameWnd::kCommandMap, kFrameCommands};

class KitRibbonPanelMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    frame = new Frame;
    ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              RECT{0, 0, 640, 400}));
    bar = new KitStatusBar;
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(frame));
    bar->AddElement(new PanelButton(kFit, u"Fit"), u"Fit");
    bar->AddElement(new KitRibbonSeparator, u"");
    auto* hidden = new KitRibbonLabel(u"Hidden");
    bar->AddElement(hidden, u"Hidden", FALSE);
    auto* slider = new KitRibbonSlider(kSlider, 100);
    slider->SetRange(0, 200);
    slider->SetPos(100);
    bar->AddExtendedElement(slider, u"Zoom");
    frame->RecalcLayout();
    ui.RunUntilIdle();
  }
  void TearDown() override {
    KitPopupMenu::SetActiveMenu(nullptr);
    frame->DestroyWindow();
    ui.RunUntilIdle();
  }
  KitRibbonPanelMenu* Show(POINT at) {
    auto* panel = new KitRibbonPanelMenu(bar);
    EXPECT_TRUE(panel->Create(frame, at.x, at.y));
    ui.RunUntilIdle();
    return panel;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  Frame* frame = nullptr;
  KitStatusBar* bar = nullptr;
};

TEST_F(KitRibbonPanelMenuTest, CopiesTheVisibleElementsLaysThemOutAndSendsTheirCommands) {
  KitRibbonPanelMenu* panel = Show(POINT{100, 200});
  ASSERT_EQ(panel->GetElementCount(), 3);  // the hidden label stays behind
  EXPECT_STREQ(panel->GetElement(0)->GetRuntimeClass()->class_name, "KitTestPanelButton");
  EXPECT_NE(panel->GetElement(0), bar->GetElement(0));
  EXPECT_EQ(panel->FindElement(kSlider), panel->GetElement(2));
  // A row, left to right, inside the frame.
  LONG x = kKitMenuBorder + kKitRibbonPanelMargin;
  for (int i = 0; i < 3; ++i) {
    const RECT r = panel->GetElement(i)->GetRect();
    EXPECT_EQ(r.left, x) << i;
    x = r.right;
  }
  RECT window{};
  GetWindowRect(panel->m_hWnd, &window);
  EXPECT_EQ(window.left, 100);
  EXPECT_EQ(window.top, 200);
  EXPECT_EQ(window.right - window.left, x + kKitMenuBorder + kKitRibbonPanelMargin);
  // No menu loop: the call came back with the panel open and it is the
  // kit's active popup until the program clears that.
  EXPECT_TRUE(IsWindowVisible(panel->m_hWnd));
  EXPECT_EQ(KitPopupMenu::GetActiveMenu(), panel);
  const RECT fit = panel->GetElement(0)->GetRect();
  ui.Click(panel->m_hWnd, POINT{(fit.left + fit.right) / 2, (fit.top + fit.bottom) / 2});
  EXPECT_EQ(frame->commands, (std::vector<UINT>{kFit}));
  // The bar's auxiliary windows go with DestroyAuxiliaryWindows.
  bar->DestroyAuxiliaryWindows();
  ui.RunUntilIdle();
  EXPECT_EQ(KitPopupMenu::GetActiveMenu(), nullptr);

  // Near the screen's corner the panel stays inside the work area.
  panel = Show(POINT{1270, 980});
  GetWindowRect(panel->m_hWnd, &window);
  EXPECT_EQ(window.right, 1280);
  EXPECT_EQ(window.bottom, 984);
  panel->CloseMenu();
  ui.RunUntilIdle();
}

TEST_F(KitRibbonPanelMenuTest, FadesThroughTheLayeredOpacity) {
  KitRibbonPanelMenu* panel = Show(POINT{100, 200});
  panel->SetAlpha(50);
  EXPECT_NE(GetWindowLongW(panel->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  panel->FadeIn(15, 20);
  std::vector<int> seen;
  for (int i = 0; i < 20 && panel->IsFading(); ++i) {
    ui.Advance(15);
    BYTE alpha = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(panel->m_hWnd, nullptr, &alpha, nullptr));
    seen.push_back(alpha);
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 70);
  EXPECT_EQ(seen.back(), 255);
  EXPECT_EQ(seen.size(), 11u);  // 70, 90 ... 250, 255
  panel->FadeOut(30, 100, 50);
  ui.Advance(30);
  EXPECT_EQ(panel->GetAlpha(), 155);
  EXPECT_TRUE(IsWindowVisible(panel->m_hWnd));
  ui.Advance(30);
  ui.Advance(30);
  EXPECT_EQ(panel->GetAlpha(), 50);
  EXPECT_FALSE(panel->IsFading());
  EXPECT_FALSE(IsWindowVisible(panel->m_hWnd));
  panel->CloseMenu();
  ui.RunUntilIdle();
}

TEST_F(KitRibbonPanelMenuTest, ClosesOnAppDeactivationUnlessSwitchedOff) {
  KitRibbonPanelMenu* stays = Show(POINT{100, 200});
  stays->SetCloseOnAppDeactivate(FALSE);
  HWND stays_window = stays->m_hWnd;
  KitRibbonPanelMenu* goes = Show(POINT{100, 300});
  HWND goes_window = goes->m_hWnd;
  SendMessageW(stays_window, WM_ACTIVATEAPP, FALSE, 0);
  SendMessageW(goes_window, WM_ACTIVATEAPP, FALSE, 0);
  ui.RunUntilIdle();
  EXPECT_TRUE(IsWindow(stays_window));
  EXPECT_FALSE(IsWindow(goes_window));
  // Esc closes a panel that has the keyboard.
  SendMessageW(stays_window, WM_KEYDOWN, VK_ESCAPE, 0);
  ui.RunUntilIdle();
  EXPECT_FALSE(IsWindow(stays_window));
}

}  // namespace
}  // namespace kit_ribbon_panel_menu_test
