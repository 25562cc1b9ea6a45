// Full screen: the frame covers the monitor it is on (either of two), its
// bars are hidden except the kept one, its menu goes, the full-screen
// toolbar sits near the top-right and sends the bound command; restoring
// gives back every rectangle, visibility, style and the menu exactly, for
// a normal and for a maximised frame.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_full_screen_test {
namespace {

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

constexpr UINT kToggle = 2219, kBarA = 0xE831, kBarB = 0xE832, kKept = 0xE833;

class Frame : public KitMDIFrameWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kToggle) {
      ++toggles;
      return TRUE;
    }
    return KitMDIFrameWnd::OnCommand(wParam, lParam);
  }
  int toggles = 0;
};

struct Snapshot {
  RECT window;
  LONG_PTR style;
  HMENU menu;
  std::vector<std::tuple<HWND, BOOL, RECT>> bars;
  bool operator==(const Snapshot& o) const {
    if (Tie(window) != Tie(o.window) || style != o.style || menu != o.menu ||
        bars.size() != o.bars.size())
      return false;
    for (size_t i = 0; i < bars.size(); ++i)
      if (std::get<0>(bars[i]) != std::get<0>(o.bars[i]) ||
          std::get<1>(bars[i]) != std::get<1>(o.bars[i]) ||
          Tie(std::get<2>(bars[i])) != Tie(std::get<2>(o.bars[i])))
        return false;
    return true;
  }
};

class KitFullScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FwRegisterControlBarClass());
    ui.SetMonitors({{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 740}, true},
                    {RECT{1024, 0, 2944, 1080}, RECT{1024, 0, 2944, 1080}, false}});
  }
  void TearDown() override { KitToolbarImages::ReleaseShared(); }
  Frame* Make(RECT rect) {
    auto* frame = new Frame;
    EXPECT_TRUE(
        frame->Create(FwDefaultWindowClass(), u"Reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 100, u"&File");
    SetMenu(frame->m_hWnd, menu);
    for (UINT id : {kBarA, kBarB, kKept}) {
      auto* bar = new KitControlBar;
      bar->m_bAutoDelete = TRUE;
      bar->m_dwStyle = CBRS_TOP;
      bar->m_sizeDefault = SIZE{200, 24};
      EXPECT_TRUE(bar->CreateEx(0, kFwControlBarClass, nullptr,
                                WS_CHILD | (id == kBarB ? 0 : WS_VISIBLE), RECT{0, 0, 0, 0},
                                frame->m_hWnd, id));
      bar->EnableDocking(CBRS_ALIGN_TOP);
      frame->DockControlBar(bar);
    }
    frame->GetFullScreenManager().KeepBar(kKept);
    frame->EnableFullScreenMainMenu(kToggle);
    frame->RecalcLayout();
    ui.RunUntilIdle();
    return frame;
  }
  Snapshot Take(Frame* frame) {
    Snapshot s{};
    GetWindowRect(frame->m_hWnd, &s.window);
    s.style = GetWindowLongPtrW(frame->m_hWnd, GWL_STYLE);
    s.menu = GetMenu(frame->m_hWnd);
    for (UINT id : {kBarA, kBarB, kKept}) {
      HWND bar = GetDlgItem(frame->m_hWnd, static_cast<int>(id));
      RECT r{};
      GetWindowRect(bar, &r);
      s.bars.emplace_back(bar, IsWindowVisible(bar), r);
    }
    return s;
  }

  plat::test::UiSession ui;
  plat::test::TestApp app;
  HMENU menu = nullptr;
};

TEST_F(KitFullScreenTest, CoversItsMonitorHidesBarsShowsTheToolbarAndRestoresExactly) {
  struct Case {
    const char* name;
    RECT rect;
    bool maximised;
    RECT monitor;
  };
  const Case cases[] = {
      {"first monitor", RECT{100, 100, 700, 500}, false, RECT{0, 0, 1024, 768}},
      {"second monitor", RECT{1300, 200, 1900, 700}, false, RECT{1024, 0, 2944, 1080}},
      {"maximised on the second", RECT{1300, 200, 1900, 700}, true, RECT{1024, 0, 2944, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame* frame = Make(c.rect);
    if (c.maximised) {
      ShowWindow(frame->m_hWnd, SW_MAXIMIZE);
      ui.RunUntilIdle();
    }
    const Snapshot before = Take(frame);

    ASSERT_TRUE(frame->ShowFullScreen());
    EXPECT_FALSE(frame->ShowFullScreen());  // once
    EXPECT_TRUE(frame->IsFullScreen());
    RECT r{};
    GetWindowRect(frame->m_hWnd, &r);
    EXPECT_EQ(Tie(r), Tie(c.monitor));
    EXPECT_EQ(GetMenu(frame->m_hWnd), nullptr);
    MINMAXINFO limits{};
    SendMessageW(frame->m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_GE(limits.ptMaxTrackSize.x, c.monitor.right - c.monitor.left);
    EXPECT_GE(limits.ptMaxTrackSize.y, c.monitor.bottom - c.monitor.top);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(frame->m_hWnd, kBarA)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(frame->m_hWnd, kKept)));

    KitToolbar* toolbar = frame->GetFullScreenManager().GetToolbar();
    ASSERT_NE(toolbar, nullptr);
    toolbar->GetButton(0)->m_strText = u"Exit Full Screen";
    toolbar->SetWindowTextW(u"Full Screen");
    frame->RecalcLayout();
    ui.RunUntilIdle();
    EXPECT_TRUE(IsWindowVisible(toolbar->m_hWnd));
    RECT client{}, bar{};
    GetClientRect(frame->m_hWnd, &client);
    GetWindowRect(toolbar->m_hWnd, &bar);
    MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.right, client.right - kKitFullScreenToolbarInset);
    EXPECT_EQ(bar.top, kKitFullScreenToolbarInset);
    const RECT button = toolbar->GetButton(0)->m_rect;
    ui.Click(toolbar->m_hWnd,
             POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    EXPECT_EQ(frame->toggles, 1);

    ASSERT_TRUE(frame->RestoreFullScreen());
    EXPECT_FALSE(frame->RestoreFullScreen());
    ui.RunUntilIdle();
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_FALSE(IsWindowVisible(toolbar->m_hWnd));
    EXPECT_TRUE(Take(frame) == before);
    EXPECT_EQ(IsZoomed(frame->m_hWnd) != FALSE, c.maximised);
    frame->DestroyWindow();
    DestroyMenu(menu);
    ui.RunUntilIdle();
  }
}

}  // namespace
}  // namespace kit_full_screen_test
