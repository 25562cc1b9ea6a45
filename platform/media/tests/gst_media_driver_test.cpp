// The GStreamer driver on clips made by the test: readiness, length and
// size, the first frame against ffmpeg's, the end, a URL served over HTTP
// and a file that is no clip at all. Audio goes to a fakesink and clips
// decode as fast as they can (no clock), so each case takes a moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/media_driver.h"
#include "platform/media/tests/gst_test_support.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/local_http_server.h"
#include "platform/testing/ui_session.h"

namespace gst_driver_test {
namespace {

struct Events final : plat::MediaClipEvents {
  std::vector<plat::MediaClipEvent> seen;
  void OnClipEvent(plat::MediaClip*, plat::MediaClipEvent event) override {
    if (event != plat::MediaClipEvent::kFrame) seen.push_back(event);
  }
  bool Saw(plat::MediaClipEvent e) const {
    for (auto s : seen)
      if (s == e) return true;
    return false;
  }
};

class GstDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    gst_test::UsePrivateRegistry();
    const std::string why = gst_test::Missing({"playbin", "fakesink"});
    if (!why.empty()) GTEST_SKIP() << why;
    plat::GstMediaOptions options;
    options.fake_audio = true;
    options.sync = false;
    driver_ = plat::CreateGstMediaDriver(options);
    if (!driver_->IsAvailable()) GTEST_SKIP() << "GStreamer does not start here";
  }

  std::unique_ptr<plat::MediaClip> Open(const std::string& path) {
    return driver_->Open(plat::Utf8ToUtf16(path), &events_);
  }
  bool WaitFor(plat::MediaClipEvent e) {
    return ui_.RunUntil([&] { return events_.Saw(e); }, std::chrono::seconds(20));
  }

  plat::test::UiSession ui_;
  std::unique_ptr<plat::MediaDriver> driver_;
  Events events_;
};

TEST_F(GstDriver, AWavPrerollsWithItsLengthAndPlaysToItsEnd) {
  GST_TEST_CLIP_OR_SKIP(wav, gst_test::Clip::kWav);
  auto clip = Open(wav);
  ASSERT_TRUE(clip);
  ASSERT_TRUE(clip->WaitUntilReady(10000)) << clip->GetError();
  ASSERT_TRUE(WaitFor(plat::MediaClipEvent::kReady));
  EXPECT_NEAR(clip->GetDuration(), 500, 20);
  EXPECT_FALSE(clip->HasVideo());
  EXPECT_FALSE(clip->GetNaturalSize(nullptr, nullptr));
  EXPECT_TRUE(clip->Play());
  ASSERT_TRUE(WaitFor(plat::MediaClipEvent::kEnded)) << clip->GetError();
  EXPECT_TRUE(events_.Saw(plat::MediaClipEvent::kPlaying));
  EXPECT_EQ(clip->GetPosition(), clip->GetDuration());
  // Played again, it starts over and ends again.
  events_.seen.clear();
  EXPECT_TRUE(clip->Play());
  ASSERT_TRUE(WaitFor(plat::MediaClipEvent::kEnded));
}

// A clip in a folder named in bytes that are not UTF-8 (Latin-1 "\xe9") is
// found under those bytes, not the replacement character's spelling.
TEST_F(GstDriver, AClipNamedInBytesThatAreNotUtf8Plays) {
  GST_TEST_CLIP_OR_SKIP(wav, gst_test::Clip::kWav);
  char base[] = "/tmp/pagory-gst-XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  const std::string copy = std::string(base) + "/caf\xe9.wav";
  std::filesystem::copy_file(wav, copy);
  {
    auto clip = driver_->Open(plat::FileNameToUtf16(copy), &events_);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->WaitUntilReady(10000)) << clip->GetError();
    EXPECT_NEAR(clip->GetDuration(), 500, 20);
  }
  std::filesystem::remove_all(base);
}

TEST_F(GstDriver, TheFirstFrameIsFfmpegsFirstFrame) {
  for (gst_test::Clip kind : {gst_test::Clip::kMp4, gst_test::Clip::kAviMjpeg}) {
    std::string why = gst_test::MissingFor(kind);
    const std::string path = why.empty() ? gst_test::Make(kind, &why) : "";
    if (path.empty()) GTEST_SKIP() << why;
    SCOPED_TRACE(path);
    auto clip = Open(path);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->WaitUntilReady(10000)) << clip->GetError();
    int w = 0, h = 0;
    ASSERT_TRUE(ui_.RunUntil([&] { return clip->GetNaturalSize(&w, &h); }));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    auto frame = clip->LatestFrame();
    ASSERT_TRUE(frame);
    const std::vector<unsigned char> want = gst_test::FirstFrame(path);
    ASSERT_EQ(want.size(), static_cast<size_t>(320 * 240 * 4));
    ASSERT_EQ(frame->stride, 320 * 4);
    // The two colour conversions round differently: a few levels apart.
    int far = 0;
    for (size_t i = 0; i < want.size(); i += 4)
      for (int c = 0; c < 3; ++c)
        if (std::abs(frame->pixels[i + c] - want[i + c]) > 16) ++far;
    EXPECT_LT(far, 320 * 240 / 50);
  }
}

// A hostile clip can claim any picture size; its frames are then dropped
// and the clip fails rather than allocating without bound on GStreamer's
// thread. The limit is lowered so a small clip stands for a huge one.
TEST_F(GstDriver, RegressionAFrameTooLargeToKeepFailsTheClip) {
  GST_TEST_CLIP_OR_SKIP(avi, gst_test::Clip::kAviMjpeg);
  for (const uint64_t limit : {uint64_t{320} * 240 * 4 - 1, uint64_t{320} * 240 * 4}) {
    SCOPED_TRACE(limit);
    plat::GstMediaOptions options;
    options.fake_audio = true;
    options.sync = false;
    options.max_frame_bytes = limit;
    auto driver = plat::CreateGstMediaDriver(options);
    events_.seen.clear();
    auto clip = driver->Open(plat::Utf8ToUtf16(avi), &events_);
    ASSERT_TRUE(clip);
    if (limit < uint64_t{320} * 240 * 4) {
      EXPECT_FALSE(clip->WaitUntilReady(10000));
      ASSERT_TRUE(WaitFor(plat::MediaClipEvent::kError));
      EXPECT_FALSE(clip->LatestFrame());
      EXPECT_FALSE(clip->GetNaturalSize(nullptr, nullptr));
      EXPECT_FALSE(clip->GetError().empty());
      EXPECT_FALSE(clip->Play());
    } else {
      ASSERT_TRUE(clip->WaitUntilReady(10000)) << clip->GetError();
      ASSERT_TRUE(ui_.RunUntil([&] { return clip->LatestFrame() != nullptr; }));
      EXPECT_FALSE(events_.Saw(plat::MediaClipEvent::kError));
    }
  }
}

TEST_F(GstDriver, AClipServedOverHttpPlaysFromItsUrl) {
  GST_TEST_CLIP_OR_SKIP(wav, gst_test::Clip::kWav);
  if (std::string why = gst_test::Missing({"souphttpsrc"}); !why.empty()) GTEST_SKIP() << why;
  plat::test::LocalHttpServer server(gst_test::Folder());
  ASSERT_TRUE(server.Start());
  auto clip = driver_->Open(server.WideUrl("/clip.wav"), &events_);
  ASSERT_TRUE(clip);
  ASSERT_TRUE(clip->WaitUntilReady(10000)) << clip->GetError();
  EXPECT_TRUE(clip->Play());
  ASSERT_TRUE(WaitFor(plat::MediaClipEvent::kEnded)) << clip->GetError();
  EXPECT_GE(server.RequestCount(), 1u);
}

TEST_F(GstDriver, RandomBytesEndInTheErrorPath) {
  const std::string noise = gst_test::MakeNoise();
  auto clip = Open(noise);
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->WaitUntilReady(10000));
  ASSERT_TRUE(WaitFor(plat::MediaClipEvent::kError));
  EXPECT_FALSE(clip->GetError().empty());
  EXPECT_FALSE(clip->Play());
}

// A clip's address comes from a document or its scripts. It may name a
// file or a network resource, never one of the program's own descriptors,
// a device or a socket to listen on, whatever element GStreamer has for it.
TEST_F(GstDriver, RegressionOnlyFilesAndNetworkAddressesAreOpened) {
  GST_TEST_CLIP_OR_SKIP(wav, gst_test::Clip::kWav);
  int pipe_fds[2];
  ASSERT_EQ(pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC), 0);
  const std::string bytes = "RIFF-and-more-of-a-clip";
  ASSERT_EQ(write(pipe_fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  const std::string refused[] = {
      "fd://" + std::to_string(pipe_fds[0]),
      "udp://127.0.0.1:47011",
      "srt://:47012?mode=listener",
      "v4l2:///dev/video0",
      "testbin://audio",
      "appsrc://",
      "FD://" + std::to_string(pipe_fds[0]),
      "file:///dev/zero",
      "file://" + gst_test::Folder(),
  };
  for (const std::string& address : refused) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(Open(address));
  }
  ui_.RunUntilIdle();
  std::string left(bytes.size() + 1, '\0');
  EXPECT_EQ(read(pipe_fds[0], left.data(), left.size()), static_cast<ssize_t>(bytes.size()))
      << "nothing read from the descriptor";
  close(pipe_fds[0]);
  close(pipe_fds[1]);

  // The clips' folder is made of letters and digits: its path is its URI.
  auto clip = Open("file://" + wav);
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->WaitUntilReady(10000)) << clip->GetError();
}

TEST_F(GstDriver, AMissingFileOpensNothing) {
  EXPECT_FALSE(Open(gst_test::Folder() + "/none.wav"));
  EXPECT_FALSE(driver_->Open(u"", &events_));
}

TEST(GstDriverStart, ADriverThatCannotStartOpensNothing) {
  plat::GstMediaOptions options;
  options.fail_init = true;
  auto driver = plat::CreateGstMediaDriver(options);
  EXPECT_FALSE(driver->IsAvailable());
  struct : plat::MediaClipEvents {
    void OnClipEvent(plat::MediaClip*, plat::MediaClipEvent) override {}
  } events;
  EXPECT_FALSE(driver->Open(u"/etc/hostname", &events));
}

}  // namespace
}  // namespace gst_driver_test
