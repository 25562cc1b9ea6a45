// The workspace's section paths and the saved state of a frame and its
// bars: the value set a bar writes, a round trip into a new frame, the
// defaults after the summary is deleted, and malformed hive values.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_workspace.h"
#include "platform/settings/settings_store.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win_system.h"

namespace kit_state_test {
namespace {

auto Tie(const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

constexpr UINT kTopBar = 0xE81B, kLeftBar = 0xE81C;

class KitStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FwRegisterControlBarClass());
    app.SetRegistryKey(u"Tanvik");
    workspace.SetRegistryBase(u"Windows");
  }
  void TearDown() override {
    for (FwFrameWnd* frame : frames)
      if (frame->m_hWnd) frame->DestroyWindow();
    ui.RunUntilIdle();
  }

  // A frame with a top bar and a left bar.
  FwFrameWnd* MakeFrame(RECT rect = RECT{50, 40, 650, 440}) {
    auto* frame = new FwFrameWnd;
    EXPECT_TRUE(
        frame->Create(FwDefaultWindowClass(), u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
    frames.push_back(frame);
    AddBar(frame, kTopBar, CBRS_TOP, 26);
    AddBar(frame, kLeftBar, CBRS_LEFT, 120);
    frame->RecalcLayout();
    return frame;
  }
  KitControlBar* AddBar(FwFrameWnd* frame, UINT id, DWORD align, LONG thickness) {
    auto* bar = new KitControlBar;
    bar->m_bAutoDelete = TRUE;
    bar->m_dwStyle = align;
    bar->m_sizeDefault = SIZE{thickness, thickness};
    EXPECT_TRUE(bar->CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE,
                              RECT{0, 0, 0, 0}, frame->m_hWnd, id));
    return bar;
  }
  static KitControlBar* Bar(FwFrameWnd* frame, UINT id) {
    return FwDynamicDowncast<KitControlBar>(
        FwWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, static_cast<int>(id))));
  }
  std::string Hive() { return ui.Settings().Dump(plat::SettingsRoot::kCurrentUser); }

  plat::test::UiSession ui;
  plat::test::TestApp app{u"KitApp"};
  KitWorkspace workspace;
  std::vector<FwFrameWnd*> frames;
};

// A stored rectangle as wide as the 32-bit range (a damaged settings file)
// is cut to the work area like any other too large one.
TEST_F(KitStateTest, RegressionStoredRectanglesOfAnyExtentAreCutToTheWorkArea) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info));
  const RECT work = info.rcWork;
  const LONG lowest = std::numeric_limits<LONG>::min(), highest = std::numeric_limits<LONG>::max();
  for (RECT rect : {RECT{lowest, lowest, highest, highest}, RECT{highest, 0, lowest, 10},
                    RECT{0, highest - 5, 100, highest}, RECT{lowest, 0, lowest + 100, 100}}) {
    KitClampRectToWorkArea(rect, 20);
    EXPECT_GE(rect.left, work.left);
    EXPECT_GE(rect.top, work.top);
    EXPECT_LE(rect.right, work.right);
    EXPECT_LE(rect.bottom, work.bottom);
    EXPECT_LE(rect.left, rect.right);
  }
}

TEST_F(KitStateTest, SectionPathsFollowKeyProfileBaseAndPrefix) {
  struct Case {
    const char16_t* key;
    const char16_t* base;
    const char16_t* prefix;
    const char16_t* section;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"Tanvik", u"Windows", nullptr, u"", u"SOFTWARE\\Tanvik\\KitApp\\Windows\\"},
      {u"Tanvik", u"Windows", nullptr, u"MenuBar", u"SOFTWARE\\Tanvik\\KitApp\\Windows\\MenuBar"},
      {u"Tanvik", u"EmbeddingWindows", u"", u"Toolbars",
       u"SOFTWARE\\Tanvik\\KitApp\\EmbeddingWindows\\Toolbars"},
      {u"Tanvik", u"", nullptr, u"Settings", u"SOFTWARE\\Tanvik\\KitApp\\Settings"},
      {u"Tanvik", u"Windows", u"Custom\\Place\\", u"MenuBar", u"Custom\\Place\\MenuBar"},
  };
  for (const Case& c : cases) {
    app.SetRegistryKey(c.key);
    workspace.SetRegistryBase(c.base);
    EXPECT_EQ(Narrow(workspace.GetRegSectionPath(c.section, c.prefix)), Narrow(c.expected))
        << Narrow(c.section);
  }
}

TEST_F(KitStateTest, SavedStateRestoresPlacementAndBarsInANewFrame) {
  FwFrameWnd* frame = MakeFrame();
  frame->MoveWindow(100, 80, 640, 480);
  Bar(frame, kLeftBar)->ShowControlBar(FALSE, FALSE, FALSE);
  Bar(frame, kTopBar)->m_bIsDefaultLayout = TRUE;
  ASSERT_TRUE(workspace.SaveState(frame));

  const std::string hive = Hive();
  const std::string key =
      "[SOFTWARE\\Tanvik\\KitApp\\Windows\\ControlBar-" + std::to_string(kLeftBar) + "]\n";
  const size_t at = hive.find(key);
  ASSERT_NE(at, std::string::npos) << hive;
  // The value set in its order, rectangles as 16 bytes.
  const std::string values = hive.substr(at + key.size(), hive.find("\n[", at) - at - key.size());
  std::string names;
  for (size_t p = 0; (p = values.find('"', p)) != std::string::npos;) {
    const size_t end = values.find('"', p + 1);
    names += values.substr(p + 1, end - p - 1) + " ";
    p = values.find('\n', end);
    if (p == std::string::npos) break;
  }
  EXPECT_EQ(names,
            "ID RectRecentFloat RectRecentDocked RecentFrameAlignment RecentRowIndex IsFloating "
            "MRUWidth PinState IsVisible IsDefaultLayout ");
  EXPECT_NE(values.find("\"RectRecentDocked\"=hex:00,00,00,00,1a,00,00,00,78,00,00,00"),
            std::string::npos)
      << values;
  EXPECT_NE(values.find("\"RecentFrameAlignment\"=dword:00001000"), std::string::npos);
  EXPECT_NE(values.find("\"IsVisible\"=dword:00000000"), std::string::npos);
  EXPECT_NE(hive.find("\"WindowPlacement\"=hex:"), std::string::npos);
  EXPECT_NE(hive.find("[SOFTWARE\\Tanvik\\KitApp\\Windows\\ControlBars-Summary]"),
            std::string::npos);

  FwFrameWnd* again = MakeFrame();
  EXPECT_TRUE(workspace.LoadState(again));
  RECT placed{};
  again->GetWindowRect(&placed);
  EXPECT_EQ(Tie(placed), Tie(RECT{100, 80, 740, 560}));
  EXPECT_FALSE(Bar(again, kLeftBar)->IsWindowVisible());
  EXPECT_TRUE(Bar(again, kTopBar)->IsWindowVisible());
  EXPECT_TRUE(Bar(again, kTopBar)->m_bIsDefaultLayout);
  EXPECT_TRUE(Bar(again, kTopBar)->m_bStateLoaded);
}

TEST_F(KitStateTest, DeletedSummaryLeavesTheDefaults) {
  FwFrameWnd* frame = MakeFrame();
  Bar(frame, kLeftBar)->ShowControlBar(FALSE, FALSE, FALSE);
  ASSERT_TRUE(workspace.SaveState(frame));
  EXPECT_TRUE(KitRegistry::DeleteKey(u"SOFTWARE\\Tanvik\\KitApp\\Settings"));
  EXPECT_TRUE(KitRegistry::DeleteKey(u"SOFTWARE\\Tanvik\\KitApp\\Windows\\ControlBars-Summary"));
  EXPECT_EQ(Hive().find("ControlBars-Summary"), std::string::npos);

  FwFrameWnd* again = MakeFrame();
  workspace.LoadState(again);
  EXPECT_TRUE(Bar(again, kLeftBar)->IsWindowVisible());
  EXPECT_FALSE(Bar(again, kLeftBar)->m_bStateLoaded);
}

TEST_F(KitStateTest, NothingIsReadOrWrittenWithRegistryUseOff) {
  FwFrameWnd* frame = MakeFrame();
  workspace.SetUseRegistry(false);
  EXPECT_FALSE(workspace.SaveState(frame));
  EXPECT_FALSE(Bar(frame, kTopBar)->SaveState());
  EXPECT_EQ(Hive().find("ControlBar"), std::string::npos);
  EXPECT_FALSE(workspace.LoadState(frame));
}

TEST_F(KitStateTest, NoSavedPlacementAnswersFalseForTheFirstStart) {
  FwFrameWnd* frame = MakeFrame();
  EXPECT_FALSE(workspace.LoadState(frame));
  EXPECT_FALSE(Bar(frame, kTopBar)->LoadState());
}

// Hive values of the wrong type or size are missing; what is read is made
// safe. The screen is one 1024 x 768 monitor with a 40-px task bar.
TEST_F(KitStateTest, MalformedValuesLoadWithoutHarm) {
  ui.SetMonitors({{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true}});
  struct Case {
    const char* values;
    RECT floating;
    RECT docked;
    DWORD alignment;
    int row;
    int mru;
  };
  const Case cases[] = {
      // Wrong types and a 12-byte rectangle: the defaults stay.
      {"\"RectRecentFloat\"=hex:01,00,00,00,02,00,00,00,03,00,00,00\n"
       "\"RecentFrameAlignment\"=sz:\"left\"\n\"RecentRowIndex\"=hex:01\n",
       RECT{0, 0, 0, 0}, RECT{0, 0, 0, 0}, CBRS_ALIGN_TOP, 0, 0},
      // An unknown alignment is top; the row index and widths are bounded.
      {"\"RecentFrameAlignment\"=dword:00003000\n\"RecentRowIndex\"=dword:ffffffff\n"
       "\"MRUWidth\"=dword:7fffffff\n",
       RECT{0, 0, 0, 0}, RECT{0, 0, 0, 0}, CBRS_ALIGN_TOP, 0, kKitBarMaxExtent},
      // A floating rectangle off every monitor comes back into the work area.
      {"\"RectRecentFloat\"=hex:40,9c,00,00,40,9c,00,00,d8,9d,00,00,a4,9c,00,00\n",
       RECT{1024 - 408, 728 - 100, 1024, 728}, RECT{0, 0, 0, 0}, CBRS_ALIGN_TOP, 0, 0},
      // Reversed and huge rectangles are ordered and cut.
      {"\"RectRecentDocked\"=hex:64,00,00,00,64,00,00,00,00,00,00,00,00,00,00,00\n"
       "\"RectRecentFloat\"=hex:00,00,00,80,00,00,00,80,ff,ff,ff,7f,ff,ff,ff,7f\n",
       RECT{0, 0, 1024, 728}, RECT{0, 0, 100, 100}, CBRS_ALIGN_TOP, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string text = "[SOFTWARE\\Tanvik\\KitApp\\Windows\\ControlBar-" +
                             std::to_string(kTopBar) + "]\n" + c.values;
    ASSERT_TRUE(ui.Settings().Load(plat::SettingsRoot::kCurrentUser, text)) << c.values;
    auto* bar = new KitControlBar;
    bar->m_dwStyle = CBRS_TOP;
    // Without a window the key is named by the id the caller gives.
    EXPECT_TRUE(bar->LoadState(nullptr, -1, kTopBar)) << c.values;
    EXPECT_EQ(Tie(bar->m_rectRecentFloat), Tie(c.floating)) << c.values;
    EXPECT_EQ(Tie(bar->m_rectRecentDocked), Tie(c.docked)) << c.values;
    EXPECT_EQ(bar->m_dwRecentAlignment, c.alignment) << c.values;
    EXPECT_EQ(bar->m_nRecentRowIndex, c.row) << c.values;
    EXPECT_EQ(bar->m_nMRUWidth, c.mru) << c.values;
    delete bar;
  }
}

TEST_F(KitStateTest, PlacementOffEveryMonitorIsBroughtBack) {
  ui.SetMonitors({{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 728}, true},
                  {RECT{1024, 0, 2048, 768}, RECT{1024, 0, 2048, 768}, false}});
  FwFrameWnd* frame = MakeFrame();
  ASSERT_TRUE(workspace.SaveState(frame));
  // Rewrite the placement's normal rectangle far off to the right.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  placement.showCmd = 77;  // unknown: shown normal
  placement.rcNormalPosition = RECT{9000, 9000, 9600, 9400};
  KitRegistry reg(false);
  ASSERT_TRUE(reg.Open(u"SOFTWARE\\Tanvik\\KitApp\\Windows\\"));
  reg.WriteBinary(kKitWindowPlacementValue, reinterpret_cast<const BYTE*>(&placement),
                  sizeof(placement));
  reg.Close();
  FwFrameWnd* again = MakeFrame();
  EXPECT_TRUE(workspace.LoadState(again));
  RECT r{};
  again->GetWindowRect(&r);
  // Nearest monitor is the second one; the whole window fits there.
  EXPECT_EQ(Tie(r), Tie(RECT{2048 - 600, 768 - 400, 2048, 768}));
  EXPECT_FALSE(IsZoomed(again->m_hWnd));
}

}  // namespace
}  // namespace kit_state_test
