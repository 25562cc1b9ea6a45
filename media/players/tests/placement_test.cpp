// Where host windows go and how they size: floating positions against a
// reference window or the desktop, full screen, the floating styles, the
// kept aspect ratio, and zero-sized initial rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "media/players/creader_player.h"
#include "media/players/cymp_playerwnd.h"
#include "platform/com/ole_api.h"
#include "platform/media/media_controls.h"
#include "platform/media/media_driver.h"
#include "platform/system/win_module.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace placement_test {
namespace {

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    plat::SetMediaDriver(&driver_);
    driver_.Script(u"/clips/a.avi", {});
    owner_ = ui_.CreateTopLevel(u"Frame", DefWindowProcW, {0, 0, 800, 600});
    // A frameless reference whose client area is (100, 50)-(501, 351).
    reference_ = CreateWindowExW(0, u"Static", nullptr, WS_POPUP | WS_VISIBLE, 100, 50, 401, 301,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(reference_);
  }
  void TearDown() override {
    if (IsWindow(reference_)) DestroyWindow(reference_);
    DestroyWindow(owner_);
    ui_.RunUntilIdle();
    plat::SetMediaDriver(nullptr);
    OleUninitialize();
  }
  // An opened MCI player; its rectangle is 121 x 81.
  CReader_Player* Open(KL_DWORD flags, KL_INT32 position = 0, RECT rect = {0, 0, 121, 81}) {
    auto* player = new CReader_MCIPlayer();
    CReader_PlayerWindowParams p;
    p.m_hParent = owner_;
    p.m_nLeft = rect.left;
    p.m_nTop = rect.top;
    p.m_nRight = rect.right;
    p.m_nBottom = rect.bottom;
    p.m_dwFlags = flags;
    p.m_hReference = reference_;
    p.m_nPosition = position;
    EXPECT_TRUE(player->Open(&p));
    return player;
  }
  static RECT WindowRect(CReader_Player* player) {
    RECT r{};
    GetWindowRect(player->GetWindow()->m_hWnd, &r);
    return r;
  }

  plat::test::UiSession ui_;
  plat::test::FakeMediaDriver driver_;
  HWND owner_ = nullptr;
  HWND reference_ = nullptr;
};

TEST_F(Placement, FloatingWindowsTakeTheirPositionAgainstTheReference) {
  // Left column 100, centre 300 - 60 = 240, right 501 - 121 = 380; top row
  // 50, centre 200 - 40 = 160, bottom 351 - 81 = 270.
  const POINT expected[9] = {{100, 50},  {240, 50},  {380, 50},  {100, 160}, {240, 160},
                             {380, 160}, {100, 270}, {240, 270}, {380, 270}};
  for (int position = 0; position < 9; ++position) {
    SCOPED_TRACE(position);
    CReader_Player* player =
        Open(kPlayerFloating | kPlayerPlaceByPosition | kPlayerNotResizable, position);
    ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
    const RECT r = WindowRect(player);
    EXPECT_EQ(r.left, expected[position].x);
    EXPECT_EQ(r.top, expected[position].y);
    EXPECT_EQ(r.right - r.left, 121);
    EXPECT_EQ(r.bottom - r.top, 81);
    player->Release();
  }
}

TEST_F(Placement, OutsideTheCodesOrWithoutPlacingTheWindowStays) {
  for (auto [flags, position] :
       {std::pair{kPlayerPlaceByPosition, 9}, {kPlayerPlaceByPosition, -1}, {KL_DWORD{0}, 4}}) {
    CReader_Player* player =
        Open(kPlayerFloating | kPlayerNotResizable | flags, position, {30, 20, 151, 101});
    const RECT before = WindowRect(player);
    ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
    const RECT after = WindowRect(player);
    EXPECT_TRUE(EqualRect(&before, &after)) << position;
    player->Release();
  }
}

TEST_F(Placement, AReferenceThatIsNoLongerAWindowMeansTheDesktop) {
  DestroyWindow(reference_);
  CReader_Player* player = Open(kPlayerFloating | kPlayerPlaceByPosition | kPlayerNotResizable, 4);
  ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
  RECT desktop{};
  GetClientRect(GetDesktopWindow(), &desktop);
  const RECT r = WindowRect(player);
  EXPECT_EQ(r.left, (desktop.left + desktop.right) / 2 - 121 / 2);
  EXPECT_EQ(r.top, (desktop.top + desktop.bottom) / 2 - 81 / 2);
  player->Release();
}

TEST_F(Placement, FullScreenCoversTheDesktopWhateverTheRecordSaid) {
  RECT desktop{};
  GetClientRect(GetDesktopWindow(), &desktop);
  for (RECT record : {RECT{0, 0, 0, 0}, RECT{5, 5, 50, 40}, RECT{-300, 10, 9000, 20}}) {
    CReader_Player* player = Open(kPlayerFullScreen | kPlayerShowControls, 0, record);
    const RECT r = WindowRect(player);
    EXPECT_TRUE(EqualRect(&r, &desktop));
    const DWORD style = player->GetWindow()->GetStyle();
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_EQ(player->GetWindow()->GetFlags() & kPlayerKindMask, kPlayerFullScreen);
    player->Release();
  }
}

TEST_F(Placement, TheFloatingStylesFollowTheFlags) {
  struct Case {
    KL_DWORD flags;
    bool caption, close_box, sizing;
  };
  for (const Case& c :
       {Case{0, false, false, true}, Case{kPlayerTitleBar, true, false, true},
        Case{kPlayerCloseButton, false, true, true},
        Case{kPlayerTitleBar | kPlayerCloseButton | kPlayerNotResizable, true, true, false},
        Case{kPlayerNotResizable, false, false, false}}) {
    SCOPED_TRACE(c.flags);
    CReader_Player* player = Open(kPlayerFloating | c.flags);
    const DWORD style = player->GetWindow()->GetStyle();
    EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, c.caption);
    EXPECT_EQ((style & WS_SYSMENU) != 0, c.close_box);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, c.sizing);
    EXPECT_FALSE(style & (WS_CHILD | WS_VISIBLE));
    EXPECT_TRUE(player->GetWindow()->GetExStyle() & WS_EX_TOOLWINDOW);
    player->Release();
  }
  // In the page the window is a child; the first kind bit wins.
  CReader_Player* player = Open(kPlayerInDocument | kPlayerFloating | kPlayerFullScreen);
  EXPECT_TRUE(player->GetWindow()->GetStyle() & WS_CHILD);
  EXPECT_EQ(player->GetWindow()->GetFlags() & kPlayerKindMask, kPlayerInDocument);
  player->Release();
}

TEST_F(Placement, DraggingAnEdgeKeepsTheRatio) {
  CReader_Player* player =
      Open(kPlayerFloating | kPlayerKeepAspect | kPlayerNotResizable, 0, {0, 0, 200, 100});
  HWND host = player->GetWindow()->m_hWnd;
  // The right edge: the height follows.
  SetWindowPos(host, nullptr, 0, 0, 300, 100, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  RECT r = WindowRect(player);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 150);
  // The bottom edge: the width follows.
  SetWindowPos(host, nullptr, 0, 0, 300, 250, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  r = WindowRect(player);
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(r.bottom - r.top, 250);
  // Narrower: the height follows again.
  SetWindowPos(host, nullptr, 0, 0, 100, 250, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  r = WindowRect(player);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 50);
  player->Release();
}

TEST_F(Placement, ZeroSizedOrHugeRatiosKeepTheWindowAsSized) {
  // No ratio to keep: the window stays as sized.
  for (RECT initial : {RECT{0, 0, 200, 0}, RECT{0, 0, 0, 150}}) {
    CReader_Player* player = Open(kPlayerFloating | kPlayerKeepAspect, 0, initial);
    HWND host = player->GetWindow()->m_hWnd;
    for (SIZE size : {SIZE{300, 100}, SIZE{300, 0}, SIZE{0, 80}}) {
      SetWindowPos(host, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      const RECT r = WindowRect(player);
      EXPECT_EQ(r.right - r.left, size.cx);
      EXPECT_EQ(r.bottom - r.top, size.cy);
    }
    player->Release();
  }
  // A ratio of 30000: a width that would follow a taller window lies
  // beyond any coordinate and is not applied.
  CReader_Player* player = Open(kPlayerFloating | kPlayerKeepAspect, 0, {0, 0, 30000, 1});
  SetWindowPos(player->GetWindow()->m_hWnd, nullptr, 0, 0, 31000, 200,
               SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT r = WindowRect(player);
  EXPECT_EQ(r.right - r.left, 31000);
  EXPECT_EQ(r.bottom - r.top, 200);
  player->Release();
}

}  // namespace
}  // namespace placement_test
