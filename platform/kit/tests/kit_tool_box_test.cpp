// The tool box: a docking pane with pages of tools, made with its styles
// and minimum size, docked right; a click on a tool selects it and sends
// the page's command for it to the frame; selecting from code sends
// nothing; it floats in the frame class set on it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_tool_box.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_tool_box_test {
namespace {

class Frame : public KitMDIFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) >= 50000) {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return KitMDIFrameWnd::OnCommand(wParam, lParam);
  }
  std::vector<UINT> commands;
};

HBITMAP Strip(int images) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16 * images, 16);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

TEST(KitToolBoxTest, PagesOfToolsSendTheirCommandsAndTheBoxDocksAndFloats) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  ASSERT_TRUE(FwRegisterControlBarClass());
  KitDockManager::SetDockingMode(kKitDockModeStandard);
  auto* frame = new Frame;
  ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Tools", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 800, 600}));
  ASSERT_TRUE(frame->EnableDocking(0x7000));
  auto* box = new KitToolBox;
  ASSERT_TRUE(box->Create(u"Tools", frame, SIZE{180, 300}, 0xE860));
  EXPECT_EQ(box->m_dwTabbedStyle, kKitToolBoxTabbedStyle);
  EXPECT_EQ(box->m_dwControlBarStyle, kKitToolBoxBarStyle);
  SIZE min{};
  box->GetMinSize(min);
  EXPECT_EQ(min.cx, 100);
  EXPECT_EQ(min.cy, 100);

  EXPECT_EQ(box->AddToolsPage(Strip(3), 16, u"Shapes", 3, 50100), 0);
  EXPECT_EQ(box->AddToolsPage(Strip(2), 16, u"Stamps", 5, 50200), 1);  // the strip has 2
  EXPECT_EQ(box->GetPage(1)->GetToolCount(), 2);
  box->EnableDocking(CBRS_ALIGN_RIGHT);
  ASSERT_TRUE(box->DockToFrameWindow(CBRS_ALIGN_RIGHT));
  box->ShowControlBar(TRUE, FALSE, FALSE);
  frame->RecalcLayout();
  ui.RunUntilIdle();
  RECT client{}, r{};
  frame->GetClientRect(&client);
  GetWindowRect(box->m_hWnd, &r);
  MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.right, client.right);

  KitToolBoxPage* shapes = box->GetPage(0);
  ASSERT_TRUE(IsWindowVisible(shapes->m_hWnd));
  const RECT tool = shapes->GetToolRect(1);
  ui.Click(shapes->m_hWnd, POINT{(tool.left + tool.right) / 2, (tool.top + tool.bottom) / 2});
  EXPECT_EQ(frame->commands, std::vector<UINT>{50101});
  EXPECT_EQ(box->GetSelectedTool(0), 1);

  EXPECT_TRUE(box->SelectTool(1, 1));  // silent
  EXPECT_EQ(box->GetSelectedTool(1), 1);
  EXPECT_FALSE(box->SelectTool(1, 2));
  EXPECT_FALSE(box->SelectTool(4, 0));
  EXPECT_EQ(frame->commands.size(), 1u);

  box->m_pMiniFrameRTC = &KitMultiMiniFrame::kClass;
  ASSERT_TRUE(box->FloatControlBar(RECT{200, 200, 400, 500}));
  ui.RunUntilIdle();
  ASSERT_NE(box->GetParentMiniFrame(), nullptr);
  EXPECT_EQ(box->GetParentMiniFrame()->GetRuntimeClass(), &KitMultiMiniFrame::kClass);
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

}  // namespace
}  // namespace kit_tool_box_test
