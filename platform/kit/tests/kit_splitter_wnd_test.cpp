// The kit's split window makes its shared scroll bars as kit scroll bars
// (recognised by run-time class, with the clipping styles added), and a
// kit scroll bar keeps the layer's scrolling while the look draws its
// parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/fw_ids.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_scroll_bar.h"
#include "platform/kit/kit_splitter_wnd.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"
#include "platform/win/win_scrollbar.h"

namespace kit_splitter_wnd_test {
namespace {

// Records the scroll-bar parts it is asked to draw.
class RecordingLook : public KitVisualManager {
 public:
  void OnScrollBarDrawButton(HDC dc, KitScrollBar* bar, const RECT& rect, BOOL horizontal,
                             BOOL highlighted, BOOL pressed, BOOL first, BOOL disabled) override {
    calls.push_back(std::string(first ? "first" : "last") + (pressed ? " pressed" : "") +
                    (highlighted ? " hot" : ""));
    KitVisualManager::OnScrollBarDrawButton(dc, bar, rect, horizontal, highlighted, pressed, first,
                                            disabled);
  }
  void OnScrollBarDrawThumb(HDC dc, KitScrollBar* bar, const RECT& rect, BOOL horizontal,
                            BOOL highlighted, BOOL pressed, BOOL disabled) override {
    calls.push_back("thumb " + std::to_string(rect.left) + ".." + std::to_string(rect.right));
    KitVisualManager::OnScrollBarDrawThumb(dc, bar, rect, horizontal, highlighted, pressed,
                                           disabled);
  }
  static std::vector<std::string> calls;
};
std::vector<std::string> RecordingLook::calls;

std::vector<int> g_codes;
LRESULT ParentProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HSCROLL) {
    g_codes.push_back(LOWORD(wp));
    return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

class KitSplitterWndTest : public ::testing::Test {
 protected:
  void TearDown() override { KitVisualManager::SetInstance(nullptr); }
  plat::test::UiSession ui;
  plat::test::TestApp app;
};

TEST_F(KitSplitterWndTest, SharedScrollBarsAreKitScrollBarsWithTheClippingStyles) {
  auto* frame = new KitFrameWnd;
  ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Split", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 500, 400}));
  KitSplitterWnd split;
  ASSERT_TRUE(split.CreateStatic(frame, 2, 1, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL));
  for (UINT id : {FW_IDW_HSCROLL_FIRST, FW_IDW_VSCROLL_FIRST, FW_IDW_VSCROLL_FIRST + 1}) {
    HWND bar = GetDlgItem(split.m_hWnd, static_cast<int>(id));
    ASSERT_NE(bar, nullptr) << id;
    EXPECT_NE(FwDynamicDowncast<KitScrollBar>(FwWnd::FromHandle(bar)), nullptr) << id;
    const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    EXPECT_EQ(style & kKitSplitterScrollBarStyles, LONG_PTR(kKitSplitterScrollBarStyles)) << id;
  }
  KitScrollBar* shared = split.CreateKitScrollBar(SBS_HORZ, kKitSharedHorzScrollBarId);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(GetDlgItem(split.m_hWnd, 59905), shared->m_hWnd);

  // A plain splitter's bars are not the kit's.
  FwSplitterWnd plain;
  ASSERT_TRUE(plain.CreateStatic(frame, 1, 1, WS_CHILD | WS_VISIBLE | WS_HSCROLL));
  EXPECT_EQ(FwDynamicDowncast<KitScrollBar>(
                FwWnd::FromHandle(GetDlgItem(plain.m_hWnd, FW_IDW_HSCROLL_FIRST))),
            nullptr);
  frame->DestroyWindow();
  ui.RunUntilIdle();
}

TEST_F(KitSplitterWndTest, AKitScrollBarScrollsAsTheLayersAndTheLookDrawsItsParts) {
  KitVisualManager::SetInstance(new RecordingLook);
  HWND parent = ui.CreateTopLevel(u"Bar", ParentProc, RECT{0, 0, 400, 100});
  KitScrollBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{0, 0, 300, 16},
                         FwWnd::FromHandle(parent), 7));
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 100, 10, 45, 0};
  ui.RunUntilIdle();
  RecordingLook::calls.clear();
  bar.SetScrollInfo(&info);  // repaints at once
  ui.RunUntilIdle();
  const plat::ScrollBarGeometry g =
      plat::LayoutScrollBar(RECT{0, 0, 300, 16}, false, 0, 100, 10, 45, true);
  EXPECT_EQ(RecordingLook::calls,
            (std::vector<std::string>{"first", "last",
                                      "thumb " + std::to_string(g.thumb_start) + ".." +
                                          std::to_string(g.thumb_start + g.thumb_length)}));

  g_codes.clear();
  ui.Click(bar.m_hWnd, POINT{295, 8});  // the right arrow
  ui.Click(bar.m_hWnd, POINT{5, 8});    // the left arrow
  ASSERT_GE(g_codes.size(), 2u);
  EXPECT_EQ(g_codes.front(), SB_LINEDOWN);
  EXPECT_NE(std::find(g_codes.begin(), g_codes.end(), SB_LINEUP), g_codes.end());

  ui.MoveTo(bar.m_hWnd, POINT{60, 8});
  EXPECT_EQ(bar.GetHotPart(), -1);
  RecordingLook::calls.clear();
  ui.MoveTo(bar.m_hWnd, POINT{5, 8});
  ui.RunUntilIdle();
  EXPECT_EQ(bar.GetHotPart(), 1);
  EXPECT_NE(std::find(RecordingLook::calls.begin(), RecordingLook::calls.end(), "first hot"),
            RecordingLook::calls.end());
  bar.DestroyWindow();
  DestroyWindow(parent);
}

}  // namespace
}  // namespace kit_splitter_wnd_test
