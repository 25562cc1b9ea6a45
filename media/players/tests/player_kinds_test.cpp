// The player kinds against the fake media driver: the state codes each
// reports, pause and resume, stop, refused paths, hosting of the controls
// and the release of a player from its own notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/players/creader_player.h"
#include "media/players/cymp_mciwnd.h"
#include "media/players/cymp_playerwnd.h"
#include "platform/com/ole_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/media/media_controls.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace media_players_test {
namespace {

struct Recorder final : CReader_PlayerListener {
  std::vector<int> states;
  bool release_on_8 = false;
  void OnPlayerStateChanged(CReader_Player* player, int state) override {
    states.push_back(state);
    if (state == kPlayerStateDestroyed && release_on_8) player->Release();
  }
};

class Players : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    plat::SetMediaDriver(&driver_);
    ASSERT_TRUE(plat::RegisterMediaControls());
    driver_.Script(u"/clips/a.avi", {});
    driver_.Script(u"A.MID", {});
    parent_ = ui_.CreateTopLevel(u"Page", DefWindowProcW, {0, 0, 800, 600});
  }
  void TearDown() override {
    DestroyWindow(parent_);
    ui_.RunUntilIdle();
    plat::SetMediaDriver(nullptr);
    OleUninitialize();
  }
  CReader_PlayerWindowParams Params(KL_DWORD flags) {
    CReader_PlayerWindowParams p;
    p.m_hParent = parent_;
    p.m_nLeft = 10;
    p.m_nTop = 10;
    p.m_nRight = 330;
    p.m_nBottom = 250;
    p.m_dwFlags = flags;
    p.m_pListener = &listener_;
    return p;
  }

  plat::test::UiSession ui_;
  plat::test::FakeMediaDriver driver_;
  Recorder listener_;
  HWND parent_ = nullptr;
};

TEST_F(Players, MciReportsOpenPlayAndTheEndThenStopsBeforeTheEnd) {
  auto* player = new CReader_MCIPlayer();
  const auto params = Params(kPlayerInDocument);
  ASSERT_TRUE(player->Open(&params));
  ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
  ui_.RunUntilIdle();
  ui_.Advance(2000);
  EXPECT_EQ(listener_.states, (std::vector<int>{0, 1, 2, 3, 6}));
  EXPECT_EQ(player->GetState(), 0);  // the MCI kind keeps its modes apart

  listener_.states.clear();
  ASSERT_TRUE(player->Play(u"", 0));  // plays again from the start
  ui_.Advance(500);
  EXPECT_TRUE(player->Stop());
  ui_.RunUntilIdle();
  EXPECT_EQ(listener_.states, (std::vector<int>{3, 5}));
  EXPECT_TRUE(IsWindow(player->GetWindow()->m_hWnd));  // Stop keeps the window
  player->Release();
}

TEST_F(Players, MciIsNotReadyWhileTheClipPrerolls) {
  plat::test::FakeClipScript slow;
  slow.preroll_ms = 300;
  driver_.Script(u"/clips/slow.avi", slow);
  auto* player = new CReader_MCIPlayer();
  const auto params = Params(kPlayerHidden);
  ASSERT_TRUE(player->Open(&params));
  ASSERT_TRUE(player->Play(u"/clips/slow.avi", 0));
  ui_.Advance(300);
  EXPECT_EQ(listener_.states, (std::vector<int>{0, 1, 2, 7, 3}));
  player->Release();
}

TEST_F(Players, MciRefusesShortAndMidiPaths) {
  auto* player = new CReader_MCIPlayer();
  const auto params = Params(kPlayerHidden);
  ASSERT_TRUE(player->Open(&params));
  driver_.ClearCalls();
  EXPECT_FALSE(player->Play(u"ab", 0));
  EXPECT_FALSE(player->Play(u"a.mid", 0));
  EXPECT_TRUE(driver_.Calls().empty());
  EXPECT_TRUE(player->Play(u"A.MID", 0));  // the upper-case name is tried
  EXPECT_EQ(driver_.Calls().front(), "open A.MID");
  player->Release();
}

TEST_F(Players, MciLetterboxesAFourByThreePicture) {
  auto* player = new CReader_MCIPlayer();
  auto params = Params(kPlayerInDocument | kPlayerKeepAspect);
  params.m_nLeft = 0;
  params.m_nTop = 0;
  params.m_nRight = 400;
  params.m_nBottom = 200;
  ASSERT_TRUE(player->Open(&params));
  ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
  auto* wnd = static_cast<CYMP_MCIWnd*>(player->GetWindow());
  RECT client{};
  GetClientRect(wnd->m_hWnd, &client);
  EXPECT_EQ(client.right, 400) << client.bottom << " style " << std::hex << wnd->GetStyle();
  RECT dest{};
  SendMessageW(wnd->GetMCIWindow(), WM_USER + 142, 0, reinterpret_cast<LPARAM>(&dest));
  EXPECT_EQ(dest.left, 66);
  EXPECT_EQ(dest.right - dest.left, 267);
  EXPECT_EQ(dest.bottom - dest.top, 200);
  player->Release();
}

TEST_F(Players, MediaPlayerReportsEndedThenStoppedWithOneListenerCall) {
  auto* player = new CReader_WMPPlayer();
  const auto params = Params(kPlayerFloating);
  ASSERT_TRUE(player->Open(&params));
  ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
  ui_.RunUntilIdle();
  EXPECT_EQ(player->GetState(), kPlayerStatePlaying);
  ui_.Advance(700);
  ASSERT_TRUE(player->Pause());
  ui_.RunUntilIdle();
  EXPECT_EQ(player->GetState(), kPlayerStatePaused);
  ASSERT_TRUE(player->Resume());
  ui_.RunUntilIdle();
  EXPECT_EQ(player->GetState(), kPlayerStatePlaying);
  ui_.Advance(2000);
  EXPECT_EQ(listener_.states, (std::vector<int>{0, 1, 5}));
  EXPECT_EQ(player->GetState(), kPlayerStateStopped);
  player->Release();
}

TEST_F(Players, MovieControlEndsWithTheListenerAndResumesAtTheRememberedTime) {
  auto* player = new CReader_QTPlayer();
  const auto params = Params(kPlayerHidden);
  ASSERT_TRUE(player->Open(&params));
  ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
  ui_.Advance(800);
  ASSERT_TRUE(player->Pause());
  ui_.Advance(500);
  driver_.ClearCalls();
  ASSERT_TRUE(player->Resume());
  EXPECT_EQ(driver_.Calls().front(), "seek /clips/a.avi 800");
  ui_.Advance(1200);
  EXPECT_EQ(listener_.states, (std::vector<int>{0, 1, 5}));
  player->Release();
}

TEST_F(Players, StopDestroysTheControlKindsWindowAndReleaseFromStateEightWaits) {
  for (int kind = 0; kind < 2; ++kind) {
    listener_.states.clear();
    listener_.release_on_8 = true;
    CReader_Player* player =
        kind == 0 ? static_cast<CReader_Player*>(new CReader_WMPPlayer()) : new CReader_QTPlayer();
    const auto params = Params(kPlayerInDocument);
    ASSERT_TRUE(player->Open(&params));
    ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
    ui_.RunUntilIdle();
    EXPECT_TRUE(player->Stop());  // the listener releases the player in 8
    ui_.RunUntilIdle();           // the deferred deletion runs
    EXPECT_EQ(listener_.states.back(), kPlayerStateDestroyed) << kind;
    listener_.release_on_8 = false;
  }
}

TEST_F(Players, EscapeDestroysTheWindowAndTheListenerHearsEight) {
  plat::test::TestApp app;
  auto* player = new CReader_MCIPlayer();
  listener_.release_on_8 = true;
  const auto params = Params(kPlayerFloating | kPlayerTitleBar);
  ASSERT_TRUE(player->Open(&params));
  ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
  ui_.RunUntilIdle();
  HWND host = player->GetWindow()->m_hWnd;
  MSG msg{host, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  EXPECT_TRUE(player->GetWindow()->PreTranslateMessage(&msg));
  ui_.RunUntilIdle();
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(listener_.states.back(), kPlayerStateDestroyed);
}

TEST_F(Players, MediaPlayerEventsGiveTheirStatesAndOnlyStoppedCallsTheListener) {
  auto* player = new CReader_WMPPlayer();
  const auto params = Params(kPlayerHidden);
  ASSERT_TRUE(player->Open(&params));
  auto* host = player->GetWindow();
  const std::pair<LONG, int> table[] = {{3, kPlayerStatePlaying}, {2, kPlayerStatePaused},
                                        {8, kPlayerStateEnded},   {1, kPlayerStateStopped},
                                        {0, kPlayerStateCreated}, {7, kPlayerStateCreated}};
  listener_.states.clear();
  for (auto [event, state] : table) {
    plat::Variant arg = plat::Variant::I4(event);
    DISPPARAMS params{arg.Get(), nullptr, 1, 0};
    ASSERT_EQ(host->GetIDispatch(FALSE)->Invoke(5101, IID_NULL, 0, DISPATCH_METHOD, &params,
                                                nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(player->GetState(), state) << event;
  }
  EXPECT_EQ(listener_.states, (std::vector<int>{kPlayerStateStopped}));
  player->Release();
}

TEST_F(Players, PauseAndResumeComeBackWhereTheyPaused) {
  // The media player writes back "currentPosition", the MCI window keeps
  // its position.
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    CReader_Player* player =
        kind == 0 ? static_cast<CReader_Player*>(new CReader_WMPPlayer()) : new CReader_MCIPlayer();
    const auto params = Params(kPlayerHidden);
    ASSERT_TRUE(player->Open(&params));
    ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
    ui_.Advance(700);
    ASSERT_TRUE(player->Pause());
    ui_.RunUntilIdle();
    ui_.Advance(400);
    driver_.ClearCalls();
    ASSERT_TRUE(player->Resume());
    ui_.RunUntilIdle();
    if (kind == 0) {
      EXPECT_EQ(driver_.Calls(),
                (std::vector<std::string>{"seek /clips/a.avi 700", "play /clips/a.avi"}));
    } else {
      EXPECT_EQ(driver_.Calls(), (std::vector<std::string>{"play /clips/a.avi"}));
      auto* mci = static_cast<CYMP_MCIWnd*>(player->GetWindow());
      EXPECT_EQ(SendMessageW(mci->GetMCIWindow(), WM_USER + 202, 0, 0), 700);
    }
    player->Release();
  }
}

TEST_F(Players, TheOwnersRecordGivesTheWindowItsUserData) {
  int annotation = 0;
  void* record[2] = {&annotation, nullptr};  // its first word: the owning annotation
  auto* player = new CReader_MCIPlayer();
  const auto params = Params(kPlayerHidden);
  ASSERT_TRUE(player->Open(&params));
  HWND host = player->GetWindow()->m_hWnd;
  EXPECT_EQ(GetWindowLongPtrW(host, GWLP_USERDATA), 0);
  player->SetPrivateData(player, record, nullptr);
  ASSERT_TRUE(player->Play(u"/clips/a.avi", 0));
  EXPECT_EQ(GetWindowLongPtrW(host, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&annotation));
  EXPECT_FALSE(IsWindowVisible(host));  // hidden, yet playing
  ui_.RunUntilIdle();
  EXPECT_EQ(listener_.states.back(), kPlayerStatePlaying);
  player->Release();
}

// Releases the player whenever it reports one state, also when that state
// comes again while the first release waits (a clip event of the playing
// window, say).
struct ReleaseOnState final : CReader_PlayerListener {
  int state = -1;
  bool armed = false;
  bool released = false;
  void OnPlayerStateChanged(CReader_Player* player, int reported) override {
    if (!armed || (state >= 0 && reported != state)) return;
    released = true;
    player->Release();
  }
};

int g_private_data_freed = 0;
void CountFree(void*) { ++g_private_data_freed; }

TEST_F(Players, ReleasedAgainFromItsNotificationsIsDeletedOnce) {
  for (int kind = 0; kind < 5; ++kind) {
    for (int state = -1; state <= kPlayerStateDestroyed; ++state) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " state " << state);
      CReader_Player* const made[] = {new CReader_MCIPlayer(), new CReader_WMPPlayer(),
                                      new CReader_QTPlayer(), new CReader_FlashPlayer(),
                                      new CReader_RMPPlayer()};
      for (int other = 0; other < 5; ++other) {
        if (other != kind) made[other]->Release();
      }
      CReader_Player* player = made[kind];
      ReleaseOnState listener;
      listener.state = state;
      auto params = Params(kPlayerInDocument);
      params.m_pListener = &listener;
      g_private_data_freed = 0;
      int key = 0;
      player->SetPrivateData(&key, &key, CountFree);
      player->Open(&params);
      listener.armed = true;
      player->Play(u"/clips/a.avi", 0);
      ui_.RunUntilIdle();
      if (!listener.released) ui_.Advance(2000);
      if (!listener.released) player->Release();
      ui_.RunUntilIdle();
      EXPECT_EQ(g_private_data_freed, 1);
    }
  }
}

}  // namespace
}  // namespace media_players_test
