// The program's floating frames: see-through while dragged, the close
// button's text, and how floating groups dock back: not on the bottom
// edge, bottom-group panes into the docked horizontal group, onto
// another frame only by its caption, by double click through the layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "app/chrome/docking/cpaneltabwnd.h"
#include "app/chrome/tests/chrome_docking_fixture.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "reader_ids.h"

namespace chrome_docking_miniframe_test {
namespace {

class MiniFrameTest : public chrome_docking_test::DockLayoutTest {
 protected:
  void SetUp() override {
    DockLayoutTest::SetUp();
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), reader_pack());
  }
  // A floating group of the named panes (bottom: of the bottom group),
  // its frame at (x, y).
  CKL_TabbedControlBar* FloatingGroup(std::vector<const char*> names, std::vector<bool> bottom,
                                      LONG x, LONG y) {
    CKL_TabbedControlBar* group = nullptr;
    for (size_t i = 0; i < names.size(); ++i) {
      CKL_DockingControlBar* pane = Pane(names[i], 400 + static_cast<int>(layout.GetBarCount()));
      pane->SetBottomGroup(bottom[i]);
      pane->EnableDocking(CBRS_ALIGN_ANY);
      layout.AddBar(names[i], pane);
      if (!group) {
        EXPECT_TRUE(pane->FloatControlBar(RECT{x, y, x + 200, y + 300}));
        EXPECT_EQ(layout.ConvertToTabbed(pane), 1);
        group = FwDynamicDowncast<CKL_TabbedControlBar>(pane->GetParentTabbedPane());
        if (group) group->EnableDocking(CBRS_ALIGN_ANY);
      } else if (group) {
        EXPECT_TRUE(group->AddTab(pane));
      }
    }
    ui.RunUntilIdle();
    return group;
  }
  // A group docked on top holding one pane.
  CKL_TabbedControlBar* TopGroup(const char* name) {
    CKL_DockingControlBar* pane = Pane(name, 450);
    pane->EnableDocking(CBRS_ALIGN_ANY);
    layout.AddBar(name, pane);
    EXPECT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_TOP));
    EXPECT_EQ(layout.ConvertToTabbed(pane), 1);
    ui.RunUntilIdle();
    return FwDynamicDowncast<CKL_TabbedControlBar>(pane->GetParentTabbedPane());
  }
  CReader_MultiMiniFrameWnd* FrameOf(KitDockingPane* pane) {
    return FwDynamicDowncast<CReader_MultiMiniFrameWnd>(pane->GetParentMiniFrame());
  }
  POINT FrameEdge(DWORD side) {
    RECT r{};
    frame->GetClientRect(&r);
    frame->ClientToScreen(&r);
    const POINT mid{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    switch (side) {
      case CBRS_ALIGN_LEFT:
        return POINT{r.left + 3, mid.y};
      case CBRS_ALIGN_BOTTOM:
        return POINT{mid.x, r.bottom - 3};
      default:
        return POINT{r.right - 3, mid.y};
    }
  }

  // PreDock's answer for mini with the pointer just inside the frame's
  // side edge: 0 when it docked there.
  int PreDockOnEdge(CReader_MultiMiniFrameWnd* mini, DWORD side) {
    const POINT edge = FrameEdge(side);
    ::SetCursorPos(edge.x, edge.y);
    return mini->PreDock(kKitPreDockBeside, nullptr, kKitDockMethodMouse);
  }

  CReader_DockLayout layout{nullptr};
};

TEST_F(MiniFrameTest, AFramesIsSeeThroughWhileItHoldsTheDragAndItsCloseButtonSaysClose) {
  CKL_TabbedControlBar* group = FloatingGroup({"Bookmarks"}, {false}, 300, 200);
  ASSERT_NE(group, nullptr);
  CReader_MultiMiniFrameWnd* mini = FrameOf(group);
  ASSERT_NE(mini, nullptr);
  mini->StartDrag(POINT{350, 205});
  BYTE alpha = 0;
  DWORD flags = 0;
  EXPECT_NE(::GetWindowLongPtrW(mini->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  ASSERT_TRUE(::GetLayeredWindowAttributes(mini->m_hWnd, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 150);
  EXPECT_EQ(flags & LWA_ALPHA, LWA_ALPHA);
  ::ReleaseCapture();
  ui.RunUntilIdle();
  EXPECT_EQ(::GetWindowLongPtrW(mini->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);

  KitCaptionButton* close = mini->FindCaptionButton(kKitHitFrameClose);
  ASSERT_NE(FwDynamicDowncast<CReader_CloseCaptionButton>(close), nullptr);
  EXPECT_EQ(mini->CaptionButtons().front().get(), close);
  std::u16string tip;
  ASSERT_TRUE(close->GetTooltip(tip));
  EXPECT_EQ(tip, u"Close");
}

TEST_F(MiniFrameTest, DraggingAPaneOutFloatsItInTheProgramsFrame) {
  CKL_DockingControlBar* pane = Pane("Bookmarks", 401);
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_LEFT));
  ui.RunUntilIdle();
  ui.Drag(pane->m_hWnd, POINT{40, -8}, POINT{400, 200}, 6);
  ui.RunUntilIdle();
  EXPECT_NE(FrameOf(pane), nullptr);
}

TEST_F(MiniFrameTest, AGroupDroppedOnTheBottomEdgeDoesNotDock) {
  CKL_TabbedControlBar* group = FloatingGroup({"Bookmarks", "Pages"}, {false, false}, 300, 200);
  ASSERT_NE(group, nullptr);
  CReader_MultiMiniFrameWnd* mini = FrameOf(group);
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(PreDockOnEdge(mini, CBRS_ALIGN_BOTTOM), 1);
  EXPECT_TRUE(group->IsFloating());
  EXPECT_FALSE(group->IsDocked());
}

TEST_F(MiniFrameTest, OnTheLeftEdgeBottomGroupPanesJoinTheHorizontalGroup) {
  CKL_TabbedControlBar* top = TopGroup("Comments");
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->IsHorizontalGroup());
  CKL_TabbedControlBar* group =
      FloatingGroup({"Bookmarks", "Layers", "Pages"}, {false, true, false}, 300, 200);
  ASSERT_NE(group, nullptr);
  CReader_MultiMiniFrameWnd* mini = FrameOf(group);
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(PreDockOnEdge(mini, CBRS_ALIGN_LEFT), 0);
  ui.RunUntilIdle();
  EXPECT_EQ(layout.FindBar("Layers")->GetParentTabbedPane(), top);
  EXPECT_EQ(top->GetTabsNum(), 2);
  EXPECT_TRUE(group->IsDocked());
  EXPECT_EQ(group->GetCurrentAlignment() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
  EXPECT_EQ(group->GetTabsNum(), 2);

  // A side that holds a group takes no second one.
  CKL_TabbedControlBar* second = FloatingGroup({"Attachments"}, {false}, 500, 200);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(FrameOf(second)->PreDock(kKitPreDockBeside, nullptr, kKitDockMethodMouse), 1);
  EXPECT_TRUE(second->IsFloating());
}

TEST_F(MiniFrameTest, AGroupOfBottomPanesOnlyDisappearsIntoTheHorizontalGroup) {
  CKL_TabbedControlBar* top = TopGroup("Comments");
  ASSERT_NE(top, nullptr);
  CKL_TabbedControlBar* group = FloatingGroup({"Layers"}, {true}, 300, 200);
  ASSERT_NE(group, nullptr);
  const HWND mini = FrameOf(group)->m_hWnd;
  EXPECT_EQ(PreDockOnEdge(FrameOf(group), CBRS_ALIGN_LEFT), 1);
  ui.RunUntilIdle();
  EXPECT_EQ(layout.FindBar("Layers")->GetParentTabbedPane(), top);
  EXPECT_FALSE(::IsWindow(mini));
  EXPECT_EQ(layout.FindDockedGroup(CBRS_ALIGN_LEFT), nullptr);
}

TEST_F(MiniFrameTest, TwoFramesMergeOnlyOverTheOthersCaption) {
  CKL_TabbedControlBar* one = FloatingGroup({"Bookmarks"}, {false}, 200, 200);
  CKL_TabbedControlBar* two = FloatingGroup({"Pages"}, {false}, 500, 200);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  CReader_MultiMiniFrameWnd* target = FrameOf(one);
  RECT window{};
  target->GetWindowRect(&window);
  // Beside the frame, not on it.
  ::SetCursorPos(window.right + 5, window.top + 5);
  EXPECT_FALSE(target->DockFrame(FrameOf(two), kKitDockMethodMouse));
  EXPECT_EQ(one->GetTabsNum(), 1);
  // Inside the frame but below its caption and beside the strip.
  ::SetCursorPos(window.left + 100, window.top + 100);
  EXPECT_FALSE(target->DockFrame(FrameOf(two), kKitDockMethodMouse));
  const RECT caption = target->GetCaptionRect();
  ::SetCursorPos(window.left + 40, window.top + (caption.top + caption.bottom) / 2);
  EXPECT_TRUE(target->DockFrame(FrameOf(two), kKitDockMethodMouse));
  ui.RunUntilIdle();
  EXPECT_EQ(one->GetTabsNum(), 2);
  EXPECT_EQ(layout.FindBar("Pages")->GetParentTabbedPane(), one);
}

TEST_F(MiniFrameTest, ADoubleClickDocksAPaneOnTheRightAndAGroupOnTheLeftCollapsed) {
  CKL_DockingControlBar* pane = Pane("Comments", 460);
  pane->EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(pane->FloatControlBar(RECT{600, 200, 800, 400}));
  ui.RunUntilIdle();
  CReader_MultiMiniFrameWnd* mini = FrameOf(pane);
  ASSERT_NE(mini, nullptr);
  ::SendMessageW(mini->m_hWnd, WM_NCLBUTTONDBLCLK, kKitHitCaption, MAKELPARAM(650, 205));
  ui.RunUntilIdle();
  EXPECT_TRUE(pane->IsDocked());
  EXPECT_EQ(pane->GetCurrentAlignment() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_RIGHT));

  CKL_TabbedControlBar* group = FloatingGroup({"Bookmarks", "Pages"}, {false, false}, 300, 200);
  ASSERT_NE(group, nullptr);
  ::SendMessageW(FrameOf(group)->m_hWnd, WM_NCLBUTTONDBLCLK, kKitHitCaption, MAKELPARAM(350, 205));
  ui.RunUntilIdle();
  EXPECT_TRUE(group->IsDocked());
  EXPECT_EQ(group->GetCurrentAlignment() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
  EXPECT_TRUE(group->IsCollapsed());

  // A second floating group joins the docked left one.
  CKL_TabbedControlBar* more = FloatingGroup({"Attachments"}, {false}, 500, 200);
  ASSERT_NE(more, nullptr);
  ::SendMessageW(FrameOf(more)->m_hWnd, WM_NCLBUTTONDBLCLK, kKitHitCaption, MAKELPARAM(550, 205));
  ui.RunUntilIdle();
  EXPECT_EQ(layout.FindBar("Attachments")->GetParentTabbedPane(), group);
}

// The plain look's floating frame: its caption with the text between the
// buttons and the close button, and the group's strip inside.
TEST_F(MiniFrameTest, PixelsOfAFloatingFramesCaption) {
  KitVisualManager::SetInstance(new CDefaultStyle);  // owned by the kit
  CKL_TabbedControlBar* group = FloatingGroup({"Bookmarks", "Pages"}, {false, false}, 300, 200);
  ASSERT_NE(group, nullptr);
  CReader_MultiMiniFrameWnd* mini = FrameOf(group);
  ASSERT_NE(mini, nullptr);
  mini->SendMessage(WM_NCPAINT, 1, 0);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(mini->m_hWnd, plat::test::UiSession::kWindow),
                     CHROME_TEST_DATA "/docking/miniframe_caption.png", 2);
  KitVisualManager::SetInstance(nullptr);
}

}  // namespace
}  // namespace chrome_docking_miniframe_test
