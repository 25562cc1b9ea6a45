// The player kinds over the GStreamer driver on clips the test makes: each
// plays to its end state in a hidden or floating host window, the picture
// painted is ffmpeg's first frame, a WAV plays from an http URL and random
// bytes end as a clip at its end would. Audio goes to a fakesink and clips
// decode as fast as they can.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "media/players/creader_player.h"
#include "media/players/cymp_mciwnd.h"
#include "platform/com/ole_api.h"
#include "platform/media/media_controls.h"
#include "platform/media/media_driver.h"
#include "platform/media/tests/gst_test_support.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/local_http_server.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace real_engine_test {
namespace {

using gst_test::Clip;

struct Listener final : CReader_PlayerListener {
  std::vector<int> states;
  void OnPlayerStateChanged(CReader_Player*, int state) override { states.push_back(state); }
  bool Heard(int state) const {
    for (int s : states)
      if (s == state) return true;
    return false;
  }
};

class RealEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    gst_test::UsePrivateRegistry();
    if (std::string why = gst_test::Missing({"playbin", "fakesink"}); !why.empty())
      GTEST_SKIP() << why;
    plat::GstMediaOptions options;
    options.fake_audio = true;
    options.sync = false;
    driver_ = plat::CreateGstMediaDriver(options);
    if (!driver_->IsAvailable()) GTEST_SKIP() << "GStreamer does not start here";
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    plat::SetMediaDriver(driver_.get());
    ASSERT_TRUE(plat::RegisterMediaControls());
    owner_ = ui_.CreateTopLevel(u"Frame", DefWindowProcW, {0, 0, 800, 600});
  }
  void TearDown() override {
    if (!driver_ || !driver_->IsAvailable()) return;
    DestroyWindow(owner_);
    ui_.RunUntilIdle();
    plat::SetMediaDriver(nullptr);
    OleUninitialize();
  }
  template <class Player>
  Player* Open(KL_DWORD flags) {
    auto* player = new Player();
    CReader_PlayerWindowParams p;
    p.m_hParent = owner_;
    p.m_nRight = 320;
    p.m_nBottom = 240;
    p.m_dwFlags = flags;
    p.m_pListener = &listener_;
    EXPECT_TRUE(player->Open(&p));
    return player;
  }
  bool WaitFor(int state) {
    return ui_.RunUntil([&] { return listener_.Heard(state); }, std::chrono::seconds(20));
  }

  plat::test::UiSession ui_;
  std::unique_ptr<plat::MediaDriver> driver_;
  Listener listener_;
  HWND owner_ = nullptr;
};

TEST_F(RealEngine, EachKindPlaysItsClipToTheEnd) {
  struct Case {
    Clip clip;
    int kind;  // 0 MCI, 1 media player, 2 movie
    KL_DWORD flags;
    int end_state;
  };
  const Case cases[] = {
      {Clip::kWav, 0, kPlayerHidden, kPlayerStateEnded},
      {Clip::kAviMjpeg, 0, kPlayerFloating, kPlayerStateEnded},
      {Clip::kMp3, 1, kPlayerHidden, kPlayerStateStopped},
      {Clip::kMp4, 2, kPlayerFloating | kPlayerShowControls, kPlayerStateStopped},
      {Clip::kMov, 2, kPlayerHidden, kPlayerStateStopped},
  };
  for (const Case& c : cases) {
    std::string why = gst_test::MissingFor(c.clip);
    const std::string path = why.empty() ? gst_test::Make(c.clip, &why) : "";
    if (path.empty()) {
      std::printf("skipped %d: %s\n", static_cast<int>(c.clip), why.c_str());
      continue;
    }
    SCOPED_TRACE(path);
    listener_.states.clear();
    CReader_Player* player =
        c.kind == 0   ? static_cast<CReader_Player*>(Open<CReader_MCIPlayer>(c.flags))
        : c.kind == 1 ? static_cast<CReader_Player*>(Open<CReader_WMPPlayer>(c.flags))
                      : Open<CReader_QTPlayer>(c.flags);
    ASSERT_TRUE(player->Play(plat::Utf8ToUtf16(path).c_str(), 0));
    EXPECT_EQ(IsWindowVisible(player->GetWindow()->m_hWnd) != FALSE, !(c.flags & kPlayerHidden));
    EXPECT_TRUE(WaitFor(c.end_state));
    player->Release();
    ui_.RunUntilIdle();
  }
}

TEST_F(RealEngine, ThePicturePaintedIsFfmpegsFirstFrame) {
  GST_TEST_CLIP_OR_SKIP(mp4, Clip::kMp4);
  const std::vector<unsigned char> want = gst_test::FirstFrame(mp4);
  ASSERT_EQ(want.size(), 320u * 240u * 4u);
  auto* player = Open<CReader_MCIPlayer>(kPlayerFloating | kPlayerNotResizable);
  ASSERT_TRUE(player->Play(plat::Utf8ToUtf16(mp4).c_str(), 0));
  // The bars stand still: every frame is the first.
  ASSERT_TRUE(WaitFor(kPlayerStateEnded));
  ui_.RunUntilIdle();
  HWND mci = static_cast<CYMP_MCIWnd*>(player->GetWindow())->GetMCIWindow();
  auto far_channels = [&] {
    const plat::Image got = ui_.Capture(mci);
    if (got.width != 320 || got.height != 240) return -1;
    int far = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i)
      for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>((got.pixels[i] >> (8 * c)) & 0xFF) - want[i * 4 + c]) > 16)
          ++far;
    return far;
  };
  // The last frame may still be on its way to the window.
  int far = -1;
  ui_.RunUntil([&] { return (far = far_channels()) >= 0 && far < 320 * 240 / 50; },
               std::chrono::seconds(5));
  EXPECT_GE(far, 0) << "the MCI window is not 320 x 240";
  EXPECT_LT(far, 320 * 240 / 50) << "channels more than 16 levels from ffmpeg's frame";
  player->Release();
}

TEST_F(RealEngine, AWavPlaysFromItsHttpUrl) {
  GST_TEST_CLIP_OR_SKIP(wav, Clip::kWav);
  if (std::string why = gst_test::Missing({"souphttpsrc"}); !why.empty()) GTEST_SKIP() << why;
  plat::test::LocalHttpServer server(gst_test::Folder());
  ASSERT_TRUE(server.Start());
  auto* player = Open<CReader_MCIPlayer>(kPlayerHidden);
  ASSERT_TRUE(player->Play(server.WideUrl("/clip.wav").c_str(), 0));
  EXPECT_TRUE(WaitFor(kPlayerStateEnded));
  EXPECT_GE(server.RequestCount(), 1u);
  player->Release();
}

TEST_F(RealEngine, RandomBytesEndAsAClipAtItsEnd) {
  const std::u16string noise = plat::Utf8ToUtf16(gst_test::MakeNoise());
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    listener_.states.clear();
    CReader_Player* player =
        kind == 0   ? static_cast<CReader_Player*>(Open<CReader_MCIPlayer>(kPlayerHidden))
        : kind == 1 ? static_cast<CReader_Player*>(Open<CReader_WMPPlayer>(kPlayerHidden))
                    : Open<CReader_QTPlayer>(kPlayerHidden);
    ASSERT_TRUE(player->Play(noise.c_str(), 0));
    EXPECT_TRUE(WaitFor(kind == 0 ? kPlayerStateEnded : kPlayerStateStopped));
    player->Release();
    ui_.RunUntilIdle();
  }
}

}  // namespace
}  // namespace real_engine_test
