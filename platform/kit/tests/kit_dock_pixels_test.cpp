// The plain look of docking windows against committed reference images
// (written on the first run): a docked pane's caption with its close and
// pin buttons, a tab group with its strip, and a floating frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/kit/tests/kit_dock_fixture.h"

namespace kit_dock_test {
namespace {

std::string Reference(const char* name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

using DockPixelsTest = DockTest;

TEST_F(DockPixelsTest, PaneCaptionTabGroupAndMiniFrameInThePlainLook) {
  KitDockingPane* pane = Pane(0xB01, u"Bookmarks");
  const RECT low{0, 0, 10, 48};
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_TOP, &low));
  pane->SetActiveCaption(TRUE);

  KitDockingPane* first = Pane(0xB02, u"Pages");
  KitDockingPane* second = Pane(0xB03, u"Layers");
  ASSERT_TRUE(first->FloatControlBar(RECT{120, 140, 320, 260}));
  KitTabbedPane* group = second->AttachToTabWnd(first);
  ASSERT_NE(group, nullptr);

  KitDockingPane* lone = Pane(0xB04, u"Comments");
  ASSERT_TRUE(lone->FloatControlBar(RECT{500, 140, 680, 240}));
  ui.RunUntilIdle();

  ui.ExpectImageNear(ui.Capture(pane->m_hWnd, plat::test::UiSession::kWindow),
                     Reference("dock_pane_caption.png"), 8);
  ui.ExpectImageNear(ui.Capture(group->m_hWnd, plat::test::UiSession::kWindow),
                     Reference("dock_tab_group.png"), 8);
  ui.ExpectImageNear(ui.Capture(lone->GetParentMiniFrame()->m_hWnd, plat::test::UiSession::kWindow),
                     Reference("dock_mini_frame.png"), 8);
}

// A hidden pane leaves its caption undrawn; the caption it was given while
// hidden is drawn with its frame when it is shown.
TEST_F(DockPixelsTest, APaneGivenItsCaptionWhileHiddenDrawsItWhenShown) {
  KitDockingPane* pane = Pane(0xB01, u"Bookmarks");
  const RECT low{0, 0, 10, 48};
  ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_TOP, &low));
  ui.RunUntilIdle();
  ::ShowWindow(pane->m_hWnd, SW_HIDE);
  pane->SetActiveCaption(TRUE);
  ui.RunUntilIdle();
  ::ShowWindow(pane->m_hWnd, SW_SHOWNA);
  ui.RunUntilIdle();
  ui.ExpectImageNear(ui.Capture(pane->m_hWnd, plat::test::UiSession::kWindow),
                     Reference("dock_pane_caption.png"), 8);
}

}  // namespace
}  // namespace kit_dock_test
