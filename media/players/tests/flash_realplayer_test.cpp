// The Flash and RealPlayer kinds against a recording control that the test
// registers under their ProgIDs (no such control exists here): the member
// calls in order and the state codes the events give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/players/creader_player.h"
#include "media/players/cymp_playerwnd.h"
#include "media/players/cymp_rmpwnd.h"
#include "media/players/tests/recording_control.h"
#include "platform/com/ole_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace flash_realplayer_test {
namespace {

using Calls = std::vector<std::string>;

constexpr plat::ComClassEntry kRecordingClasses[] = {
    {{0x5A3C0001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x01}},
     u"ShockwaveFlash.ShockwaveFlash",
     &recording_control::Create},
    {{0x5A3C0002, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x02}},
     u"rmocx.RealPlayer G2 Control",
     &recording_control::Create},
};

struct Listener final : CReader_PlayerListener {
  std::vector<int> states;
  void OnPlayerStateChanged(CReader_Player*, int state) override { states.push_back(state); }
};

class RecordedControls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    plat::RegisterComClasses(GetModuleHandleW(nullptr), kRecordingClasses);
    parent_ = ui_.CreateTopLevel(u"Page", DefWindowProcW, {0, 0, 640, 480});
    record().calls.clear();
    record().sink = nullptr;
    record().type_info = true;
    record().volume = 80;
  }
  void TearDown() override {
    DestroyWindow(parent_);
    ui_.RunUntilIdle();
    EXPECT_EQ(record().live, 0);
    OleUninitialize();
  }
  static recording_control::Record& record() { return recording_control::Current(); }
  CReader_PlayerWindowParams Params(KL_DWORD flags) {
    CReader_PlayerWindowParams p;
    p.m_hParent = parent_;
    p.m_nRight = 320;
    p.m_nBottom = 240;
    p.m_dwFlags = flags;
    p.m_pListener = &listener_;
    return p;
  }
  Calls TakeCalls() {
    Calls calls;
    calls.swap(record().calls);
    return calls;
  }

  plat::test::UiSession ui_;
  Listener listener_;
  HWND parent_ = nullptr;
};

class RealPlayer : public RecordedControls {
 protected:
  void SetUp() override {
    RecordedControls::SetUp();
    record().members = {u"Controls",  u"Source",  u"DoPlay",      u"GetVolume",
                        u"SetVolume", u"DoPause", u"DoPlayPause", u"DoStop"};
    record().events = DIID_RealPlayerEvents;
  }
  HRESULT Report(LONG old_state, LONG new_state) {
    return recording_control::Fire(1042,
                                   {plat::Variant::I4(old_state), plat::Variant::I4(new_state)});
  }
};

TEST_F(RealPlayer, PlaysPausesResumesAndFollowsItsEvents) {
  auto* player = new CReader_RMPPlayer();
  const auto params = Params(kPlayerInDocument);
  ASSERT_TRUE(player->Open(&params));
  EXPECT_EQ(TakeCalls(), (Calls{"put Controls=ImageWindow", "advise"}));
  EXPECT_EQ(player->GetState(), kPlayerStateReady);
  EXPECT_FALSE(player->Pause());  // only while playing
  EXPECT_TRUE(TakeCalls().empty());

  ASSERT_TRUE(player->Play(u"clip.rm", 0));
  EXPECT_EQ(TakeCalls(), (Calls{"put Source=clip.rm", "DoPlay"}));
  EXPECT_EQ(player->GetState(), kPlayerStatePlaying);
  EXPECT_TRUE(IsWindowVisible(player->GetWindow()->m_hWnd));

  ASSERT_TRUE(player->Pause());
  EXPECT_EQ(player->GetState(), kPlayerStatePaused);
  ASSERT_TRUE(player->Resume());
  EXPECT_EQ(TakeCalls(), (Calls{"DoPause", "DoPlayPause"}));
  EXPECT_EQ(player->GetState(), kPlayerStatePaused);  // until the control says it plays
  listener_.states.clear();
  ASSERT_EQ(Report(4, 3), S_OK);
  EXPECT_EQ(player->GetState(), kPlayerStatePlaying);
  EXPECT_TRUE(listener_.states.empty());

  ASSERT_EQ(Report(3, 0), S_OK);  // stopped after playing
  EXPECT_EQ(player->GetState(), kPlayerStateStopped);
  ASSERT_EQ(Report(2, 0), S_OK);  // stopped before playing
  EXPECT_EQ(player->GetState(), kPlayerStateCreated);
  ASSERT_EQ(Report(0, 7), S_OK);  // ignored
  EXPECT_EQ(player->GetState(), kPlayerStateCreated);
  EXPECT_EQ(listener_.states, (std::vector<int>{kPlayerStateStopped, kPlayerStateCreated}));
  player->Release();
  // Destruction stops the control and disconnects.
  EXPECT_EQ(TakeCalls(), (Calls{"DoStop", "unadvise"}));
}

TEST_F(RealPlayer, TwoHalvingsOfTheVolumeLeaveAQuarter) {
  auto* player = new CReader_RMPPlayer();
  const auto params = Params(kPlayerHidden | kPlayerShowControls);
  ASSERT_TRUE(player->Open(&params));
  EXPECT_EQ(TakeCalls(), (Calls{"advise"}));  // its own controls stay
  EXPECT_TRUE(player->SetVolume(50));
  EXPECT_TRUE(player->SetVolume(50));
  EXPECT_EQ(record().volume, 20);
  EXPECT_EQ(TakeCalls(), (Calls{"GetVolume", "SetVolume(40)", "GetVolume", "SetVolume(20)"}));
  player->Release();
}

TEST_F(RealPlayer, StopClosesAndDestroysTheWindow) {
  auto* player = new CReader_RMPPlayer();
  const auto params = Params(kPlayerHidden);
  ASSERT_TRUE(player->Open(&params));
  ASSERT_TRUE(player->Play(u"clip.rm", 0));
  TakeCalls();
  listener_.states.clear();
  HWND host = player->GetWindow()->m_hWnd;
  ASSERT_TRUE(player->Stop());
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(TakeCalls(), (Calls{"DoStop", "DoStop", "unadvise"}));
  EXPECT_EQ(listener_.states, (std::vector<int>{kPlayerStateDestroyed}));
  EXPECT_EQ(player->GetState(), kPlayerStateDestroyed);
  EXPECT_FALSE(player->Stop());
  player->Release();
}

TEST_F(RealPlayer, WithoutTypeInformationItsControlsCannotBeHidden) {
  record().type_info = false;
  auto* player = new CReader_RMPPlayer();
  const auto params = Params(kPlayerHidden);
  EXPECT_FALSE(player->Open(&params));
  EXPECT_FALSE(player->Play(u"clip.rm", 0));
  player->Release();
}

TEST_F(RealPlayer, IsARunTimeClassOfTheFrameworkByName) {
  Media_RegisterPlayerClasses();
  const FwRuntimeClass* cls = FwRuntimeClass::FromName("CYMP_RMPWnd");
  ASSERT_EQ(cls, &CYMP_RMPWnd::kClass);
  FwObject* object = cls->CreateObject();
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsKindOf(&FwWnd::kClass));
  delete object;
}

class Flash : public RecordedControls {
 protected:
  void SetUp() override {
    RecordedControls::SetUp();
    record().members = {u"Movie",     u"Play", u"CurrentFrame", u"StopPlay",
                        u"GotoFrame", u"Stop", u"Base"};
    record().events = IID_NULL;
  }
};

TEST_F(Flash, PlaysPausesAtAFrameAndResumesThere) {
  auto* player = new CReader_FlashPlayer();
  const auto params = Params(kPlayerInDocument);
  ASSERT_TRUE(player->Open(&params));
  EXPECT_TRUE(TakeCalls().empty());  // no events, nothing hidden
  EXPECT_EQ(listener_.states, (std::vector<int>{kPlayerStateCreated, kPlayerStateReady}));
  EXPECT_TRUE(player->Resume());  // without a pause: nothing
  ASSERT_TRUE(player->SetBaseURL(u"http://127.0.0.1/movies/"));
  ASSERT_TRUE(player->Play(u"movie.swf", 0));
  EXPECT_EQ(player->GetState(), kPlayerStatePlaying);
  ASSERT_TRUE(player->Pause());
  EXPECT_EQ(player->GetState(), kPlayerStatePaused);
  ASSERT_TRUE(player->Resume());
  EXPECT_EQ(player->GetState(), kPlayerStatePlaying);
  EXPECT_TRUE(player->SetVolume(30));  // nothing to set
  EXPECT_EQ(TakeCalls(), (Calls{"put Base=http://127.0.0.1/movies/", "put Movie=movie.swf", "Play",
                                "CurrentFrame", "StopPlay", "GotoFrame(42)", "Play"}));
  player->Release();
}

TEST_F(Flash, StopStopsWithoutTellingTheListenerAndDestroysTheWindow) {
  auto* player = new CReader_FlashPlayer();
  const auto params = Params(kPlayerHidden | kPlayerShowControls);
  ASSERT_TRUE(player->Open(&params));
  ASSERT_TRUE(player->Play(u"movie.swf", 0));
  TakeCalls();
  listener_.states.clear();
  HWND host = player->GetWindow()->m_hWnd;
  ASSERT_TRUE(player->Stop());
  EXPECT_EQ(TakeCalls(), (Calls{"Stop"}));
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(listener_.states, (std::vector<int>{kPlayerStateDestroyed}));  // not 5
  player->Release();
}

TEST_F(Flash, AMovieNeedsTypeInformation) {
  record().type_info = false;
  auto* player = new CReader_FlashPlayer();
  const auto params = Params(kPlayerHidden);
  ASSERT_TRUE(player->Open(&params));
  EXPECT_FALSE(player->Play(u"movie.swf", 0));
  EXPECT_TRUE(TakeCalls().empty());
  player->Release();
}

}  // namespace
}  // namespace flash_realplayer_test
