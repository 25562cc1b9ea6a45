// The status bar's own layout: the size box, the right-hand elements from
// the last added, the left-hand ones from two fifths of the width, the
// information text, measuring, the zoom pane's menu and the saved flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome/cribbonstatusbar.h"
#include "app/chrome/tests/chrome_statusbar_fixture.h"
#include "app/chrome/tests/chrome_statusbar_host.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_system.h"

namespace chrome_statusbar_layout_test {
namespace {

constexpr RECT kEmpty{0, 0, 0, 0};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

class StatusBarLayoutTest : public chrome_test::StatusBarFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeFrame(1400, 500, true));
    HMENU menu = CreateMenu();
    HMENU zoom = CreatePopupMenu();
    AppendMenuW(zoom, MF_STRING, 2251, u"100%");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(zoom), u"Zoom");
    ASSERT_TRUE(bar->CreateForFrame(frame, TRUE, menu));
    DestroyMenu(menu);
  }
  void TearDown() override { CloseFrame(); }
  // The bar at a width (the frame's layout is not run, so it stays).
  void SizeBar(int width, int height = 24) {
    ::MoveWindow(bar->m_hWnd, 0, 0, width, height, FALSE);
  }
  RECT RectOf(UINT id) { return bar->FindElement(id)->GetRect(); }
  // The rectangle an element of size gets when it ends at right, centred
  // in the band below the bar's 2-pixel top.
  static RECT EndingAt(LONG right, SIZE size, int height = 24) {
    const LONG top = 2 + std::max<LONG>(0, (height - 2 - size.cy) / 2);
    return RECT{right - size.cx, top, right, top + size.cy};
  }
  SIZE SizeOf(UINT id) {
    const RECT r = RectOf(id);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
};

TEST_F(StatusBarLayoutTest, PlacesRightElementsFromTheSizeBoxAndLeftOnesFromTwoFifths) {
  const int grip = GetSystemMetrics(SM_CXVSCROLL) + 1;
  struct Case {
    const char* name;
    bool grip_style;
    bool maximised;
    bool full_screen;
    int box;
  } kCases[] = {
      {"grip", true, false, false, grip},
      {"no grip style", false, false, false, 0},
      {"maximised", true, true, false, 0},
      {"full screen", true, false, true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LONG style = GetWindowLongW(bar->m_hWnd, GWL_STYLE);
    SetWindowLongW(bar->m_hWnd, GWL_STYLE,
                   c.grip_style ? (style | SBARS_SIZEGRIP) : (style & ~SBARS_SIZEGRIP));
    ShowWindow(frame->m_hWnd, c.maximised ? SW_MAXIMIZE : SW_RESTORE);
    host.full_screen = c.full_screen;
    SizeBar(1280);
    bar->LayoutElements(FALSE);

    const RECT box = bar->GetSizeBoxRect();
    EXPECT_EQ(box.right - box.left, c.box);
    const LONG right = 1280 - c.box;
    const RECT slider = EndingAt(right, SIZE{132, 18});
    EXPECT_TRUE(Same(RectOf(kStatusZoomSlider), slider)) << Show(RectOf(kStatusZoomSlider));
    const RECT pane = EndingAt(slider.left, SIZE{85, 18});
    EXPECT_TRUE(Same(RectOf(kStatusZoomPane), pane)) << Show(RectOf(kStatusZoomPane));
    const SIZE display = SizeOf(kStatusPageDisplayGroup);
    EXPECT_TRUE(Same(RectOf(kStatusPageDisplayGroup), EndingAt(pane.left, display)));
    // The left-hand area starts at two fifths of the width.
    const RECT navigation = RectOf(kStatusNavigationGroup);
    EXPECT_EQ(navigation.left, 512);
    EXPECT_EQ(bar->m_cxFree, (pane.left - display.cx - 10) - navigation.right);
  }
  ShowWindow(frame->m_hWnd, SW_RESTORE);
  host.full_screen = 0;
}

TEST_F(StatusBarLayoutTest, PaintsItsElementsAsTheReferenceShows) {
  frame->RecalcLayout();
  ui.Settle();
  Reader_ReportZoomToStatusBar(bar, 1.5);
  ui.Settle();
  ui.ExpectImageNear(ui.Capture(bar->m_hWnd),
                     std::string(CHROME_TEST_DATA) + "/statusbar/elements.png", 2);
}

TEST_F(StatusBarLayoutTest, InformationTextKeepsTheLeftElements) {
  SizeBar(1280);
  bar->SetInformation(u"Ready");
  bar->LayoutElements(FALSE);
  EXPECT_TRUE(Same(bar->m_rectInfo, RECT{0, 2, 512 - 70, 24})) << Show(bar->m_rectInfo);
  EXPECT_EQ(RectOf(kStatusNavigationGroup).left, 512);
  bar->SetInformation(u"");
  bar->LayoutElements(FALSE);
  EXPECT_TRUE(Same(bar->m_rectInfo, kEmpty));
}

TEST_F(StatusBarLayoutTest, HiddenElementGivesItsPlaceToTheNext) {
  SizeBar(1280);
  bar->FindElement(kStatusZoomPane)->SetVisible(FALSE);
  bar->LayoutElements(FALSE);
  const int box = bar->GetSizeBoxRect().right - bar->GetSizeBoxRect().left;
  const RECT slider = RectOf(kStatusZoomSlider);
  EXPECT_EQ(slider.right, 1280 - box);
  EXPECT_TRUE(Same(RectOf(kStatusZoomPane), kEmpty));
  EXPECT_EQ(RectOf(kStatusPageDisplayGroup).right, slider.left);
}

TEST_F(StatusBarLayoutTest, NarrowBarMovesTheLeftElementToTheBoundOrDropsIt) {
  SetWindowLongW(bar->m_hWnd, GWL_STYLE, GetWindowLongW(bar->m_hWnd, GWL_STYLE) & ~SBARS_SIZEGRIP);
  // Only the slider fits on the right; the navigation group would start
  // at 2/5 and pass the bound, so it ends at the bound instead.
  SizeBar(1280);
  bar->LayoutElements(FALSE);
  const SIZE navigation = SizeOf(kStatusNavigationGroup);
  const SIZE display = SizeOf(kStatusPageDisplayGroup);
  const int width = 132 + 85 + display.cx + 10 + navigation.cx + 40;
  SizeBar(width);
  bar->LayoutElements(FALSE);
  const LONG bound = width - 132 - 85 - display.cx - 10;
  const RECT placed = RectOf(kStatusNavigationGroup);
  EXPECT_EQ(placed.right, bound);
  EXPECT_EQ(placed.left, bound - navigation.cx);
  EXPECT_EQ(bar->m_cxFree, 0);

  // Too narrow for the right-hand elements: those starting left of the
  // bar are not placed; the group wider than the bound goes too.
  SizeBar(150);
  bar->LayoutElements(FALSE);
  EXPECT_TRUE(Same(RectOf(kStatusZoomSlider), EndingAt(150, SIZE{132, 18})));
  EXPECT_TRUE(Same(RectOf(kStatusZoomPane), kEmpty));
  EXPECT_TRUE(Same(RectOf(kStatusPageDisplayGroup), kEmpty));
  EXPECT_TRUE(Same(RectOf(kStatusNavigationGroup), kEmpty));
}

TEST_F(StatusBarLayoutTest, MeasuringSumsWidthsAndKeepsTheTallest) {
  SizeBar(1280);
  bar->LayoutElements(FALSE);
  EXPECT_EQ(bar->GetMeasuredWidth(), 0);
  const SIZE navigation = SizeOf(kStatusNavigationGroup);
  const SIZE display = SizeOf(kStatusPageDisplayGroup);
  bar->LayoutElements(TRUE);
  EXPECT_EQ(bar->GetMeasuredWidth(), 132 + 85 + display.cx + navigation.cx);
  EXPECT_EQ(bar->GetMeasuredHeight(),
            std::max<int>({18, static_cast<int>(display.cy), static_cast<int>(navigation.cy)}));
  // Hidden elements are measured too: the popup copy shows them all.
  bar->FindElement(kStatusZoomPane)->SetVisible(FALSE);
  bar->LayoutElements(TRUE);
  EXPECT_EQ(bar->GetMeasuredWidth(), 132 + 85 + display.cx + navigation.cx);
  bar->LayoutElements(FALSE);
  EXPECT_EQ(bar->GetMeasuredWidth(), 0);
}

TEST_F(StatusBarLayoutTest, ShownFlagIsTheSettingsValue) {
  host.store.values[u"Windows\\bShowStatusBar"] = 0;
  EXPECT_TRUE(bar->LoadState());
  EXPECT_EQ(host.status_bar_shown, 0);
  host.store.values.clear();
  EXPECT_TRUE(bar->LoadState());
  EXPECT_EQ(host.status_bar_shown, 1);  // the default

  host.status_bar_shown = 0;
  EXPECT_TRUE(bar->SaveState(u"Workspace"));
  EXPECT_EQ(host.store.values[u"Windows\\bShowStatusBar"], 0u);
  host.status_bar_shown = 1;
  EXPECT_TRUE(bar->SaveState());
  EXPECT_EQ(host.store.values[u"Windows\\bShowStatusBar"], 1u);

  // Without a main frame nothing is read or written.
  host.frame = nullptr;
  host.store.values.clear();
  host.status_bar_shown = 0;
  EXPECT_TRUE(bar->SaveState());
  EXPECT_TRUE(bar->LoadState());
  EXPECT_TRUE(host.store.values.empty());
  EXPECT_EQ(host.status_bar_shown, 0);
}

TEST_F(StatusBarLayoutTest, ZoomPaneAsksTheServiceBeforeItsOwnMenu) {
  frame->RecalcLayout();
  ui.Settle();
  auto* pane = FwDynamicDowncast<CStatusBarPane>(bar->FindElement(kStatusZoomPane));
  const RECT r = pane->GetRect();
  ASSERT_FALSE(IsRectEmpty(&r));
  POINT corner{r.left, r.top};
  ClientToScreen(bar->m_hWnd, &corner);

  // The service shows its own: the pane shows nothing.
  host.offer_answer = 1;
  ui.ClearTrace();
  ui.Click(bar->m_hWnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  ui.Settle();
  ASSERT_EQ(host.offers.size(), 1u);
  EXPECT_EQ(host.offers[0].x, corner.x);
  EXPECT_EQ(host.offers[0].y, corner.y);
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    EXPECT_NE(e.message, static_cast<UINT>(WM_INITMENUPOPUP));

  // The service declines: the pane's menu comes up for the frame.
  host.offer_answer = 0;
  ui.Advance(1000);  // not a double click
  ui.AnswerMenuCancel();
  ui.ClearTrace();
  ui.Click(bar->m_hWnd, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  ui.Settle();
  EXPECT_EQ(host.offers.size(), 2u);
  bool menu = false;
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    menu |= e.message == WM_INITMENUPOPUP;
  EXPECT_TRUE(menu);
}

TEST_F(StatusBarLayoutTest, SliderSendsItsCommandToTheFrameAtOnce) {
  auto* slider = FwDynamicDowncast<CtatusBarSlider>(bar->FindElement(kStatusZoomSlider));
  ui.ClearTrace();
  EXPECT_TRUE(slider->NotifyCommand());
  // Sent, not posted: the frame has it before anything is pumped.
  bool seen = false;
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    seen |= e.message == WM_COMMAND && LOWORD(e.wParam) == kStatusZoomSlider;
  EXPECT_TRUE(seen);
  for (UINT id : {0u, UINT(-1)}) {
    slider->SetID(id);
    EXPECT_FALSE(slider->NotifyCommand()) << id;
  }
  slider->SetID(kStatusZoomSlider);
}

// A host that answers the element lookup from another bar, as the frame
// does while the auto-hide popup stands in for the bar.
class PopupHost : public chrome_test::StatusBarHost {
 public:
  KitRibbonElement* FindStatusBarElement(UINT id) override {
    return popup ? popup->FindElement(id) : nullptr;
  }
  CRibbonStatusBar* popup = nullptr;
};

TEST_F(StatusBarLayoutTest, ZoomGoesToTheShownElementsAndTheDockedPaneKeepsTheText) {
  PopupHost popup_host;
  popup_host.frame = frame;
  auto* popup = new CRibbonStatusBar;
  popup->m_bAutoDelete = TRUE;
  ASSERT_TRUE(popup->CreateForFrame(frame, TRUE));
  popup_host.popup = popup;
  Reader_SetChromeHost(&popup_host);
  bar->UpdateZoomDisplay(2.0, FALSE);
  EXPECT_EQ(FwDynamicDowncast<KitRibbonSlider>(popup->FindElement(kStatusZoomSlider))->GetPos(),
            129);
  EXPECT_EQ(popup->FindElement(kStatusZoomPane)->GetText(), u"200%");
  EXPECT_EQ(FwDynamicDowncast<KitRibbonSlider>(bar->FindElement(kStatusZoomSlider))->GetPos(), 100);
  EXPECT_EQ(bar->FindElement(kStatusZoomPane)->GetText(), u"200%");
  Reader_SetChromeHost(&host);
}

}  // namespace
}  // namespace chrome_statusbar_layout_test
