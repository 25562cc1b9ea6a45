// Monitors, window placement and ShowWindowAsync.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

using plat::test::UiSession;

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

class Monitors : public ::testing::Test {
 protected:
  // Two monitors side by side; the second has a taller work area.
  void TwoMonitors() {
    ui.SetMonitors({plat::MonitorDesc{first, first_work, true},
                    plat::MonitorDesc{second, second_work, false}});
  }
  RECT InfoRect(HMONITOR m) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(m, &mi)) return RECT{-1, -1, -1, -1};
    return mi.rcMonitor;
  }
  UiSession ui;
  const RECT first{0, 0, 1280, 1024}, first_work{0, 0, 1280, 984};
  const RECT second{1280, 0, 2560, 1024}, second_work{1280, 0, 2560, 1000};
};

TEST_F(Monitors, OneMonitorEqualsTheScreenByDefault) {
  HMONITOR m = MonitorFromPoint(POINT{5, 5}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(m, nullptr);
  MONITORINFOEXW mi{};
  mi.cbSize = sizeof mi;
  ASSERT_TRUE(GetMonitorInfoW(m, &mi));
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_TRUE(Same(mi.rcMonitor, (RECT{0, 0, 1280, 1024})));
  EXPECT_TRUE(Same(mi.rcWork, work));
  EXPECT_EQ(mi.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  EXPECT_EQ(std::u16string(mi.szDevice), u"\\\\.\\DISPLAY1");
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1280);
  MONITORINFO bad{};
  bad.cbSize = 12;
  EXPECT_FALSE(GetMonitorInfoW(m, &bad));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Monitors, PicksFollowWin32sRulesWithTwoMonitors) {
  TwoMonitors();
  HMONITOR a = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
  HMONITOR b = MonitorFromPoint(POINT{1300, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(Same(InfoRect(a), first));
  EXPECT_TRUE(Same(InfoRect(b), second));
  struct Case {
    const char* name;
    RECT rect;  // a point when empty
    HMONITOR to_null, to_primary, to_nearest;
  };
  const std::vector<Case> cases = {
      {"inside the first", {100, 100, 100, 100}, a, a, a},
      {"inside the second", {2000, 500, 2000, 500}, b, b, b},
      {"off both, left", {-300, 100, -300, 100}, nullptr, a, a},
      {"off both, right", {3000, 100, 3000, 100}, nullptr, a, b},
      {"off both, below the second", {2000, 1500, 2000, 1500}, nullptr, a, b},
      {"straddling, more on the second", {1200, 10, 1400, 50}, b, b, b},
      {"straddling, more on the first", {1000, 10, 1300, 50}, a, a, a},
      {"a rectangle off both", {2600, 10, 2700, 50}, nullptr, a, b},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool point = c.rect.left == c.rect.right;
    for (auto [flags, want] : {std::pair{MONITOR_DEFAULTTONULL, c.to_null},
                               std::pair{MONITOR_DEFAULTTOPRIMARY, c.to_primary},
                               std::pair{MONITOR_DEFAULTTONEAREST, c.to_nearest}}) {
      HMONITOR got = point ? MonitorFromPoint(POINT{c.rect.left, c.rect.top}, flags)
                           : MonitorFromRect(&c.rect, flags);
      EXPECT_EQ(got, want) << "flags " << flags;
    }
  }
  HWND w = ui.CreateTopLevel(u"w", DefWindowProcW, {1500, 100, 1800, 300});
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), b);
  MONITORINFOEXW mi{};
  mi.cbSize = sizeof mi;
  ASSERT_TRUE(GetMonitorInfoW(b, &mi));
  EXPECT_TRUE(Same(mi.rcWork, second_work));
  EXPECT_EQ(mi.dwFlags, 0u);
  EXPECT_EQ(std::u16string(mi.szDevice), u"\\\\.\\DISPLAY2");
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2560);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1024);
  // Enumeration: both, only those a clip rectangle meets, only the one a
  // window DC covers (in the DC's coordinates).
  struct Seen {
    std::vector<std::string> rects;
  } seen;
  auto collect = [](HMONITOR, HDC, LPRECT r, LPARAM p) -> BOOL {
    reinterpret_cast<Seen*>(p)->rects.push_back(Text(*r));
    return TRUE;
  };
  ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&seen)));
  EXPECT_EQ(seen.rects, (std::vector<std::string>{"0,0,1280,1024", "1280,0,2560,1024"}));
  seen.rects.clear();
  RECT clip{10, 10, 50, 50};
  EnumDisplayMonitors(nullptr, &clip, collect, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen.rects, (std::vector<std::string>{"10,10,50,50"}));
  seen.rects.clear();
  HDC dc = GetDC(w);
  EnumDisplayMonitors(dc, nullptr, collect, reinterpret_cast<LPARAM>(&seen));
  ReleaseDC(w, dc);
  ASSERT_EQ(seen.rects.size(), 1u);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(seen.rects[0], Text(client));
  // Maximised on the second monitor: its work area, the frame outside.
  ShowWindow(w, SW_MAXIMIZE);
  RECT r;
  GetWindowRect(w, &r);
  const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
  EXPECT_EQ(Text(r), Text(RECT{second_work.left - fx, second_work.top - fy, second_work.right + fx,
                               second_work.bottom + fy}));
  // A popup at the second monitor's right edge stays on it.
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 1, u"An item of some width");
  RECT shown{};
  plat::test::WindowMatch match;
  match.class_name = plat::kMenuClassName;
  ui.OnModal(match, [&](UiSession&, HWND menu) {
    GetWindowRect(menu, &shown);
    EndMenu();
  });
  TrackPopupMenu(m, 0, 2559, 500, 0, w, nullptr);
  EXPECT_GE(shown.left, 1280);
  EXPECT_LE(shown.right, 2560);
  DestroyMenu(m);
  // Handles of an older list fail once the list changes.
  ui.SetMonitors({});
  MONITORINFO old{};
  old.cbSize = sizeof old;
  EXPECT_FALSE(GetMonitorInfoW(b, &old));
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  DestroyWindow(w);
}

// ---------------------------------------------------------------------------
// Placement.

TEST_F(Monitors, PlacementKeepsTheNormalRectangleAndBringsLostWindowsBack) {
  HWND w = ui.CreateTopLevel(u"w", DefWindowProcW, {100, 100, 500, 400});
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  struct Case {
    int command;
    UINT shown;
  };
  for (const Case& c : {Case{SW_MAXIMIZE, SW_SHOWMAXIMIZED}, Case{SW_MINIMIZE, SW_SHOWMINIMIZED}}) {
    ShowWindow(w, c.command);
    ASSERT_TRUE(GetWindowPlacement(w, &wp));
    EXPECT_EQ(wp.showCmd, c.shown);
    EXPECT_EQ(Text(wp.rcNormalPosition), "100,100,500,400");
    ShowWindow(w, SW_RESTORE);
  }
  // Each show command applies, and the given normal rectangle is the one
  // the window comes back to.
  for (int command : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED, SW_RESTORE}) {
    SCOPED_TRACE(command);
    wp.showCmd = static_cast<UINT>(command);
    wp.rcNormalPosition = RECT{200, 150, 600, 450};
    ASSERT_TRUE(SetWindowPlacement(w, &wp));
    EXPECT_EQ(IsZoomed(w) != 0, command == SW_SHOWMAXIMIZED);
    EXPECT_EQ(IsIconic(w) != 0, command == SW_SHOWMINIMIZED);
    ShowWindow(w, SW_RESTORE);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(Text(r), "200,150,600,450");
  }
  // Off every monitor: into the nearest work area, with one monitor and
  // with two.
  wp.showCmd = SW_SHOWNORMAL;
  wp.rcNormalPosition = RECT{5000, 5000, 5400, 5300};
  ASSERT_TRUE(SetWindowPlacement(w, &wp));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(Text(r), "880,684,1280,984");
  TwoMonitors();
  wp.rcNormalPosition = RECT{3000, 100, 3400, 400};
  ASSERT_TRUE(SetWindowPlacement(w, &wp));
  GetWindowRect(w, &r);
  EXPECT_EQ(Text(r), "2160,100,2560,400");
  wp.length = 0;
  EXPECT_FALSE(GetWindowPlacement(w, &wp));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(SetWindowPlacement(w, &wp));
  DestroyWindow(w);
}

TEST_F(Monitors, ShowWindowAsyncFromAnotherThreadRunsWhenTheQueueIsRead) {
  HWND w = ui.CreateTopLevel(u"w", DefWindowProcW, {100, 100, 500, 400});
  ShowWindow(w, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(w));
  BOOL answer = FALSE;
  std::thread worker([&] { answer = ShowWindowAsync(w, SW_RESTORE); });
  worker.join();  // answered without the test thread reading its queue
  EXPECT_TRUE(answer);
  EXPECT_TRUE(IsIconic(w));
  ui.RunUntilIdle();
  EXPECT_FALSE(IsIconic(w));
  // The calling thread's own window: at once.
  EXPECT_TRUE(ShowWindowAsync(w, SW_MINIMIZE) || IsIconic(w));
  EXPECT_TRUE(IsIconic(w));
  DestroyWindow(w);
  EXPECT_FALSE(ShowWindowAsync(w, SW_RESTORE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
