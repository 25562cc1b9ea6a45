// The plain look's tab windows: the row behind the tabs by the tab
// window's place, the tabs and their fills by style, the labels, the frame
// colours and the margin of the tabbed toolbar's tabs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/tests/chrome_test_surface.h"
#include "platform/framework/fw_property_sheet.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_slider.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace chrome_plainlook_tabs_test {
namespace {

using chrome_test::kUnder;
using Canvas = chrome_test::Surface;

class PlainTabs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FwRegisterControlBarClass());
    style = std::make_unique<CDefaultStyle>();
    host = ui.CreateTopLevel(u"Tabs", DefWindowProcW, RECT{0, 0, 300, 120});
  }
  void TearDown() override {
    if (tabs.m_hWnd) tabs.DestroyWindow();
    DestroyWindow(host);
    style.reset();
    KitToolbarImages::ReleaseShared();
  }
  // Three tabs in a tab window of style on the host; the first is active.
  void MakeTabs(int style_code, FwWnd* parent = nullptr,
                KitTabWnd::Location location = KitTabWnd::LOCATION_TOP) {
    tabs.EnableShapedTabs(FALSE);
    ASSERT_TRUE(tabs.Create(style_code, RECT{0, 0, 300, 120},
                            parent ? parent : FwWnd::FromHandle(host), 77, location));
    for (const char16_t* label : {u"One", u"Two", u"Three"}) {
      HWND page = CreateWindowExW(0, FwDefaultWindowClass(), nullptr, WS_CHILD, 0, 0, 10, 10,
                                  tabs.m_hWnd, nullptr, nullptr, nullptr);
      tabs.AddTab(FwWnd::FromHandle(page), label);
    }
    tabs.SetActiveTab(0);
  }

  // A shown 600 by 400 frame that docks bars on every side; it deletes
  // itself with its window. Null, with a failure, when it is not made.
  KitFrameWnd* DockingFrame() {
    auto* frame = new KitFrameWnd;
    if (!frame->Create(FwDefaultWindowClass(), u"Reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                       RECT{0, 0, 600, 400})) {
      ADD_FAILURE() << "the frame was not made";
      return nullptr;
    }
    frame->EnableDocking(CBRS_ALIGN_ANY);
    return frame;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  std::unique_ptr<CDefaultStyle> style;
  HWND host = nullptr;
  KitTabWnd tabs;
};

TEST_F(PlainTabs, FrameColoursAndTheFaceBrushMadeAnew) {
  MakeTabs(kKitTabStyleBasic);
  const KitVisualManager::TabFrameColors kit = KitVisualManager().GetTabFrameColors(&tabs);
  const KitVisualManager::TabFrameColors colors = style->GetTabFrameColors(&tabs);
  EXPECT_EQ(colors.border, RGB(123, 123, 123));
  EXPECT_EQ(colors.face, RGB(240, 240, 240));
  EXPECT_EQ(colors.active_face, KitGlobalData::Get().clrWindow);
  EXPECT_EQ(colors.text, kit.text);
  EXPECT_EQ(colors.active_text, kit.active_text);
  HBRUSH first = KitGlobalData::Get().brBtnFace;
  style->GetTabFrameColors(&tabs);
  HBRUSH second = KitGlobalData::Get().brBtnFace;
  EXPECT_NE(first, second);
  LOGBRUSH log{};
  ASSERT_TRUE(GetObjectW(second, sizeof log, &log));
  EXPECT_EQ(log.lbColor, RGB(240, 240, 240));
  // An active tab with a colour of its own keeps the kit's active face.
  tabs.SetTabBkColor(0, RGB(1, 2, 3));
  EXPECT_EQ(style->GetTabFrameColors(&tabs).active_face, kit.active_face);
}

TEST_F(PlainTabs, ClassicTabsFillAndOutlineTheActiveOne) {
  MakeTabs(kKitTabStyleBasic);
  Canvas canvas(60, 30);
  const RECT rect{10, 5, 50, 25};
  style->OnDrawTab(canvas.dc(), rect, 0, TRUE, &tabs);
  EXPECT_EQ(canvas.At(30, 15), RGB(247, 247, 247));
  // Tabs at the top: the right, top and left edges in the face grey; the
  // bottom stays the fill.
  EXPECT_EQ(canvas.At(49, 15), RGB(240, 240, 240));
  EXPECT_EQ(canvas.At(30, 5), RGB(240, 240, 240));
  EXPECT_EQ(canvas.At(10, 15), RGB(240, 240, 240));
  EXPECT_EQ(canvas.At(30, 24), RGB(247, 247, 247));
  // An inactive classic tab is the kit's.
  Canvas kit(60, 30);
  canvas.Clear();
  style->OnFillTab(canvas.dc(), rect, 1, FALSE, &tabs);
  KitVisualManager().OnFillTab(kit.dc(), rect, 1, FALSE, &tabs);
  EXPECT_EQ(canvas.At(30, 15), kit.At(30, 15));
}

TEST_F(PlainTabs, SpecialStylesAreTheKitsUnlessShaped) {
  for (int code : {kKitTabStyleFlat, kKitTabStyleDocument, kKitTabStyleRoundedScroll}) {
    SCOPED_TRACE(code);
    MakeTabs(code);
    // The kit's drawing, in the plain look's frame colours.
    Canvas plain(60, 30);
    const RECT rect{10, 5, 50, 25};
    style->OnDrawTab(plain.dc(), rect, 0, TRUE, &tabs);
    const KitVisualManager::TabFrameColors colors = style->GetTabFrameColors(&tabs);
    EXPECT_EQ(plain.At(30, 15), colors.active_face);
    EXPECT_EQ(plain.At(10, 15), colors.border);
    EXPECT_EQ(plain.At(30, 5), colors.border);

    // Shaped: a trapezoid filled grey, the active tab lighter, with grey
    // slanted sides and a black top.
    tabs.EnableShapedTabs(TRUE);
    plain.Clear();
    style->OnDrawTab(plain.dc(), rect, 0, TRUE, &tabs);
    EXPECT_EQ(plain.At(20, 15), RGB(221, 221, 221));  // in the first 40 %, flat
    EXPECT_EQ(plain.At(30, 5), RGB(0, 0, 0));
    EXPECT_EQ(plain.At(11, 5), kUnder);  // outside the slant
    EXPECT_EQ(plain.At(10, 24), RGB(123, 123, 123));
    plain.Clear();
    style->OnDrawTab(plain.dc(), rect, 1, FALSE, &tabs);
    EXPECT_EQ(plain.At(20, 15), RGB(161, 161, 161));
    tabs.DestroyWindow();
  }
  // A basic tab window with a coloured tab counts as special too: its
  // active tab gets the kit's outline, not the face-grey one.
  MakeTabs(kKitTabStyleBasic);
  tabs.SetTabBkColor(2, RGB(200, 0, 0));
  Canvas plain(60, 30);
  style->OnDrawTab(plain.dc(), RECT{10, 5, 50, 25}, 0, TRUE, &tabs);
  EXPECT_EQ(plain.At(10, 15), RGB(123, 123, 123));
}

TEST_F(PlainTabs, TheRowBehindTheTabsByWhereTheTabWindowSits) {
  Canvas canvas(300, 30);
  const RECT area{0, 5, 300, 25};
  // Shaped tabs: a dark gradient and a line over the row.
  MakeTabs(kKitTabStyleFlat);
  tabs.EnableShapedTabs(TRUE);
  style->OnEraseTabsArea(canvas.dc(), area, &tabs);
  EXPECT_EQ(canvas.At(0, 15), RGB(155, 155, 155));
  EXPECT_EQ(canvas.At(299, 15), RGB(138, 138, 138));
  EXPECT_EQ(canvas.At(100, 4), RGB(123, 123, 123));
  tabs.DestroyWindow();
  // Any other tab window's row is the kit's.
  MakeTabs(kKitTabStyleBasic);
  Canvas kit(300, 30);
  canvas.Clear();
  style->OnEraseTabsArea(canvas.dc(), area, &tabs);
  KitVisualManager().OnEraseTabsArea(kit.dc(), area, &tabs);
  EXPECT_EQ(canvas.At(150, 15), kit.At(150, 15));
  tabs.DestroyWindow();

  // Inside a property sheet: face grey one pixel short, black lines either
  // side of the active tab and a white line under.
  FwPropertySheet sheet(u"Sheet");
  ASSERT_TRUE(sheet.CreateEx(0, FwDefaultWindowClass(), u"Sheet", WS_POPUP, RECT{0, 0, 300, 120},
                             nullptr, 0));
  MakeTabs(kKitTabStyleBasic, &sheet);
  RECT active{};
  ASSERT_TRUE(tabs.GetTabRect(0, active));
  canvas.Clear();
  style->OnEraseTabsArea(canvas.dc(), area, &tabs);
  EXPECT_EQ(canvas.At(150, 10), RGB(240, 240, 240));
  EXPECT_EQ(canvas.At(active.right + 5, 23), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At((active.left + active.right) / 2, 23), RGB(240, 240, 240));
  EXPECT_EQ(canvas.At(0, 24), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(150, 24), RGB(255, 255, 255));
  tabs.DestroyWindow();
  sheet.DestroyWindow();
}

TEST_F(PlainTabs, TheTabbedToolbarsTabsRowFillAndMargin) {
  KitFrameWnd* frame = DockingFrame();
  ASSERT_NE(frame, nullptr);
  auto* tabbed = new KitTabbedToolbar;
  tabbed->m_bAutoDelete = TRUE;
  ASSERT_TRUE(tabbed->Create(frame));
  auto* bar = new KitToolbar;
  bar->m_bAutoDelete = TRUE;
  ASSERT_TRUE(bar->CreateEx(frame, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 0xE840));
  bar->SetWindowTextW(u"Basic");
  ASSERT_TRUE(tabbed->AddTab(bar, TRUE, TRUE));
  auto* second = new KitToolbar;
  second->m_bAutoDelete = TRUE;
  ASSERT_TRUE(
      second->CreateEx(frame, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP, RECT{0, 0, 0, 0}, 0xE841));
  second->SetWindowTextW(u"Comment");
  ASSERT_TRUE(tabbed->AddTab(second));
  ASSERT_TRUE(frame->DockControlBar(tabbed));
  frame->RecalcLayout();
  ui.RunUntilIdle();
  KitTabWnd* row = tabbed->GetTabWnd();
  ASSERT_NE(row, nullptr);
  row->SetActiveTab(0);
  ASSERT_EQ(row->GetActiveTab(), 0);
  EXPECT_EQ(style->GetTabExtraWidth(row), 8);
  EXPECT_EQ(style->GetTabExtraWidth(nullptr), 0);

  Canvas canvas(300, 30);
  const RECT area{0, 0, 300, 30};
  RECT active{};
  ASSERT_TRUE(row->GetTabRect(0, active));
  ASSERT_FALSE(IsRectEmpty(&active));
  ASSERT_LT(active.right, 290);
  style->OnEraseTabsArea(canvas.dc(), area, row);
  EXPECT_EQ(canvas.At(0, 5), RGB(238, 238, 238));
  EXPECT_EQ(canvas.At(299, 5), RGB(194, 194, 194));
  EXPECT_EQ(canvas.At(295, 28), RGB(144, 144, 144));
  EXPECT_EQ(canvas.At(295, 29), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At((active.left + active.right) / 2, 28), RGB(242, 242, 242));

  // The active tab white to light grey with grey lines right and on top;
  // inactive tabs unfilled; no face-grey outline.
  canvas.Clear();
  const RECT rect{10, 5, 50, 25};
  style->OnDrawTab(canvas.dc(), rect, 0, TRUE, row);
  EXPECT_EQ(canvas.At(11, 15), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(49, 10), RGB(144, 144, 144));
  EXPECT_EQ(canvas.At(30, 5), RGB(144, 144, 144));
  EXPECT_EQ(canvas.At(10, 15), RGB(255, 255, 255));
  canvas.Clear();
  style->OnFillTab(canvas.dc(), rect, 1, FALSE, row);
  EXPECT_EQ(canvas.At(30, 15), kUnder);
  // The tab under the pointer: light grey with the same lines.
  RECT hot{};
  ASSERT_TRUE(row->GetTabRect(1, hot));
  ui.MoveTo(row->m_hWnd, POINT{(hot.left + hot.right) / 2, (hot.top + hot.bottom) / 2});
  ui.RunUntilIdle();
  ASSERT_EQ(row->GetHighlightedTab(), 1);
  style->OnFillTab(canvas.dc(), rect, 1, FALSE, row);
  EXPECT_EQ(canvas.At(30, 15), RGB(242, 242, 242));
  EXPECT_EQ(canvas.At(49, 10), RGB(144, 144, 144));
  EXPECT_EQ(canvas.At(30, 5), RGB(144, 144, 144));
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

TEST_F(PlainTabs, LabelsAreLeftAlignedExceptInTheCentredStyles) {
  // Where the first ink of a label lies in a wide rectangle.
  auto first_ink = [&](int code) {
    MakeTabs(code);
    Canvas canvas(200, 20);
    style->OnDrawTabLabel(canvas.dc(), RECT{0, 0, 200, 20}, u"Label", TRUE, &tabs);
    tabs.DestroyWindow();
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 20; ++y)
        if (canvas.At(x, y) != kUnder) return x;
    return -1;
  };
  EXPECT_LT(first_ink(kKitTabStyleBasic), 10);
  EXPECT_LT(first_ink(kKitTabStyleRoundedScroll), 10);
  EXPECT_GT(first_ink(kKitTabStyleFlat), 60);
  EXPECT_GT(first_ink(kKitTabStyleDocument), 60);
}

// A splitter of the panes docked along the bottom.
class BottomSlider : public KitSlider {
 public:
  BottomSlider() { alignment_ = CBRS_ALIGN_BOTTOM; }
};

TEST_F(PlainTabs, TheSplitterUnderATabGroupMarksItsTabRow) {
  KitFrameWnd* frame = DockingFrame();
  ASSERT_NE(frame, nullptr);
  auto* first = new KitDockingPane;
  ASSERT_TRUE(first->Create(u"First", frame, SIZE{200, 120}, TRUE, 0x7101));
  first->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(first->DockToFrameWindow(CBRS_ALIGN_BOTTOM));
  auto* second = new KitDockingPane;
  ASSERT_TRUE(second->Create(u"Second", frame, SIZE{200, 120}, TRUE, 0x7102));
  second->EnableDocking(CBRS_ALIGN_ANY);
  KitTabbedPane* group = second->AttachToTabWnd(first);
  ASSERT_NE(group, nullptr);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  RECT tabs_rect{};
  GetWindowRect(group->GetUnderlyingWindow()->m_hWnd, &tabs_rect);
  const LONG width = tabs_rect.right - tabs_rect.left;
  ASSERT_GT(width, 40);

  Canvas canvas(width + 40, 8);
  const RECT rect{0, 0, width + 40, 8};
  BottomSlider under_group, under_pane;
  under_group.AddBar(group);
  style->OnDrawSlider(canvas.dc(), &under_group, rect, FALSE);
  EXPECT_EQ(canvas.At(10, 0), RGB(255, 0, 0));  // red to green, top to bottom
  EXPECT_EQ(canvas.At(10, 7), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(26, 4), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(30, 0), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(width + 20, 4), GetSysColor(COLOR_BTNFACE));
  // Under a single pane only the face fill.
  canvas.Clear();
  under_pane.AddBar(first);
  style->OnDrawSlider(canvas.dc(), &under_pane, rect, FALSE);
  EXPECT_EQ(canvas.At(10, 4), GetSysColor(COLOR_BTNFACE));
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace chrome_plainlook_tabs_test
