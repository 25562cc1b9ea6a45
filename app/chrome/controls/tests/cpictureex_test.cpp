// The picture control on GIFs that ImageMagick makes in the test: the
// frames read back as giftext reports them, a one-frame GIF and a PNG as
// still pictures, truncated and broken data, the waits the worker asks
// for, the buffer after each disposal and after the last frame, and
// stopping or destroying the window while it plays.
#include "app/chrome/controls/cpictureex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/chrome/controls/tests/dialog_test_fixture.h"
#include "app/chrome/look/creader_pngimage.h"
#include "app/core/testing/app_test_files.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_dialog.h"
#include "platform/gdi/gdi_types.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_window.h"

namespace cpictureex_test {
namespace {

namespace fs = std::filesystem;
std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

bool HaveTools() { return std::system("command -v convert giftext >/dev/null 2>&1") == 0; }

using app_test::ReadBytes;

struct GifText {
  int left, top, width, height, delay, disposal;
};
// Each image of giftext's report with the control extension before it.
std::vector<GifText> ReadGifText(const fs::path& path) {
  const std::string text = RunCommand("giftext '" + path.string() + "' 2>/dev/null");
  std::vector<GifText> images;
  int delay = -1, disposal = 0;
  std::smatch m;
  std::string::const_iterator from = text.begin();
  const std::regex item(
      "Disposal Mode: (\\d+)|DelayTime: (\\d+)|Left = (\\d+), Top = (\\d+), Width = (\\d+), "
      "Height = (\\d+)");
  while (std::regex_search(from, text.end(), m, item)) {
    if (m[1].matched) disposal = std::stoi(m[1]);
    if (m[2].matched) delay = std::stoi(m[2]);
    if (m[3].matched) {
      images.push_back(
          {std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]), delay, disposal});
      delay = -1, disposal = 0;
    }
    from = m.suffix().first;
  }
  return images;
}

class PictureEx : public chrome_test::DialogTest {
 protected:
  static fs::path Folder() {
    return fs::temp_directory_path() / ("pictureex-" + std::to_string(::getpid()));
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
  }
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "ImageMagick or giftext missing";
    folder_ = Folder();
    fs::create_directories(folder_);
    Reader_InstallKitImageCodecs();
    plat::DialogTemplateWriter writer(WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 200, 100, u"",
                                      u"MS Shell Dlg", 8);
    ASSERT_NO_FATAL_FAILURE(CreateDialog(writer));
    picture_ = std::make_unique<CPictureEx>();
    ASSERT_TRUE(picture_->Create(u"", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_CENTER,
                                 RECT{10, 10, 70, 80}, &dialog_));
  }
  void TearDown() override {
    picture_.reset();
    CloseDialog();
    Reader_UninstallKitImageCodecs();
  }
  fs::path Make(const std::string& name, const std::string& arguments) {
    // Each file is made once a run (the tool is slow to start).
    const fs::path path = folder_ / name;
    if (fs::exists(path)) return path;
    RunCommand("convert " + arguments + " '" + path.string() + "' 2>&1");
    return path;
  }
  bool LoadBytes(const std::vector<uint8_t>& bytes) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    const bool loaded = picture_->Load(block, static_cast<DWORD>(bytes.size()));
    ::GlobalFree(block);
    return loaded;
  }

  fs::path folder_;
  std::unique_ptr<CPictureEx> picture_;
};

// Four frames on a 20 x 10 screen: red whole, blue left, green right,
// yellow left.
const char* kFourFrames =
    "-size 20x10 xc:red -size 10x10 -page +0+0 xc:blue -page +10+0 xc:lime -page +0+0 xc:yellow";

TEST_F(PictureEx, FramesReadBackAsGiftextReportsThem) {
  struct Case {
    const char* name;
    std::string arguments;
  } cases[] = {
      {"background.gif", std::string("-delay 10 -dispose Background ") + kFourFrames},
      {"previous.gif", std::string("-delay 25 -dispose Previous ") + kFourFrames},
      {"fast.gif", std::string("-delay 3 -dispose None ") + kFourFrames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = Make(c.name, c.arguments);
    const std::vector<GifText> expected = ReadGifText(path);
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_TRUE(picture_->LoadFromFile(path.u16string().c_str()));
    EXPECT_TRUE(picture_->IsGif());
    EXPECT_TRUE(picture_->IsAnimated());
    EXPECT_EQ(picture_->GetFrameCount(), 4);
    EXPECT_EQ(picture_->GetPictureSize().cx, 20);
    EXPECT_EQ(picture_->GetPictureSize().cy, 10);
    const std::vector<CPictureEx::GifFrame> frames = picture_->GetFrames();
    ASSERT_EQ(frames.size(), 4u);
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(frames[i].offset.x, expected[i].left);
      EXPECT_EQ(frames[i].offset.y, expected[i].top);
      EXPECT_EQ(frames[i].size.cx, expected[i].width);
      EXPECT_EQ(frames[i].size.cy, expected[i].height);
      EXPECT_EQ(frames[i].delay, expected[i].delay);
      EXPECT_EQ(frames[i].disposal, expected[i].disposal);
    }
    // The window takes the picture's size.
    RECT window{};
    ::GetWindowRect(picture_->m_hWnd, &window);
    EXPECT_EQ(window.right - window.left, 20);
  }
}

TEST_F(PictureEx, StillPicturesAndBrokenData) {
  // A one-frame GIF and a PNG are still pictures drawn at once.
  ASSERT_TRUE(picture_->LoadFromFile(Make("one.gif", "-size 12x8 xc:red").u16string().c_str()));
  EXPECT_TRUE(picture_->IsGif());
  EXPECT_FALSE(picture_->IsAnimated());
  EXPECT_EQ(picture_->GetFrameCount(), 0);
  EXPECT_TRUE(picture_->Draw());
  EXPECT_EQ(picture_->BufferPixel(5, 4), RGB(255, 0, 0));

  ASSERT_TRUE(picture_->LoadFromFile(Make("still.png", "-size 16x9 xc:blue").u16string().c_str()));
  EXPECT_FALSE(picture_->IsGif());
  EXPECT_EQ(picture_->GetPictureSize().cx, 16);
  EXPECT_EQ(picture_->GetPictureSize().cy, 9);
  EXPECT_TRUE(picture_->Draw());
  EXPECT_EQ(picture_->BufferPixel(3, 3), RGB(0, 0, 255));

  // "GIF" with no readable graphic block, and bytes no loader reads.
  std::vector<uint8_t> bare = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
  EXPECT_FALSE(LoadBytes(bare));
  EXPECT_FALSE(LoadBytes({'G', 'I', 'F'}));
  EXPECT_FALSE(LoadBytes({'n', 'o', 'p', 'e', 0, 1, 2}));
  EXPECT_FALSE(picture_->Draw());

  // Two frames cut inside the second: the first alone is a still picture.
  const fs::path two = Make("two.gif", "-delay 10 -size 20x10 xc:red xc:blue");
  std::vector<uint8_t> bytes = ReadBytes(two);
  CPictureEx_GifLayout layout;
  ASSERT_TRUE(CPictureEx_ReadGifLayout(bytes.data(), bytes.size(), &layout));
  ASSERT_EQ(layout.blocks.size(), 2u);
  bytes.resize(layout.blocks[1].end - 3);
  ASSERT_TRUE(CPictureEx_ReadGifLayout(bytes.data(), bytes.size(), &layout));
  EXPECT_EQ(layout.blocks.size(), 1u);
  ASSERT_TRUE(LoadBytes(bytes));
  EXPECT_FALSE(picture_->IsAnimated());
  EXPECT_TRUE(picture_->Draw());
}

// A GIF of `count` one-pixel frames, each with a control extension, along
// the top row of a screen of width x height.
std::vector<uint8_t> TinyFramesOnAScreen(uint16_t width, uint16_t height, int count) {
  auto low = [](int v) { return static_cast<uint8_t>(v & 0xFF); };
  auto high = [](int v) { return static_cast<uint8_t>(v >> 8); };
  std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
  for (int side : {width, height}) {
    gif.push_back(low(side));
    gif.push_back(high(side));
  }
  // A global table of black and white.
  gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
  for (int i = 0; i < count; ++i) {
    const uint8_t frame[] = {0x21, 0xF9,   4,       0, 10, 0, 0, 0,  // delay 10
                             0x2C, low(i), high(i), 0, 0,  1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
    gif.insert(gif.end(), std::begin(frame), std::end(frame));
  }
  gif.push_back(0x3B);
  return gif;
}

// A wait of the worker that records what it asked for and, from the
// given count on, waits for the real event.
class RecordedWaits {
 public:
  explicit RecordedWaits(size_t hold_from) : hold_from_(hold_from) {}
  CPictureEx::WaitFunction Function() {
    return [this](HANDLE event, DWORD ms) -> DWORD {
      size_t count;
      {
        std::lock_guard<std::mutex> hold(lock_);
        waits_.push_back(ms);
        count = waits_.size();
      }
      changed_.notify_all();
      if (count >= hold_from_) return ::WaitForSingleObject(event, 20'000);
      return WAIT_TIMEOUT;
    };
  }
  bool WaitFor(size_t count) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(10),
                             [&] { return waits_.size() >= count; });
  }
  std::vector<DWORD> Waits() {
    std::lock_guard<std::mutex> hold(lock_);
    return waits_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<DWORD> waits_;
  std::atomic<size_t> hold_from_;
};

// Each frame is held as a picture of the whole screen, so a few bytes a
// frame ask for the screen's size again for every one: the frames are kept
// while they cost 2^26 pixels together, and the animation plays those.
TEST_F(PictureEx, FramesOnABigScreenAreKeptWhileTheirPixelsFitTheBudget) {
  struct Case {
    uint16_t width, height;
    int frames, kept;
  } cases[] = {
      {1024, 1024, 6, 6},
      {4096, 6144, 6, 2},  // 24 Mi pixels a frame
      {8192, 4097, 3, 1},  // room for one: a still picture
      {8193, 8192, 3, 0},  // not even one: refused, as the decoder refuses a still
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::vector<uint8_t> gif = TinyFramesOnAScreen(c.width, c.height, c.frames);
    EXPECT_EQ(LoadBytes(gif), c.kept > 0);
    if (c.kept == 1) {
      EXPECT_FALSE(picture_->IsAnimated());
      EXPECT_TRUE(picture_->Draw());
      EXPECT_EQ(picture_->BufferPixel(0, 0), RGB(0, 0, 0));
      picture_->Unload();
      continue;
    }
    const std::vector<CPictureEx::GifFrame> frames = picture_->GetFrames();
    ASSERT_EQ(frames.size(), static_cast<size_t>(c.kept));
    for (int i = 0; i < c.kept; ++i) {
      EXPECT_EQ(frames[static_cast<size_t>(i)].offset.x, i);
      EXPECT_EQ(frames[static_cast<size_t>(i)].delay, 10);
    }
    if (c.kept > 1) {
      EXPECT_TRUE(picture_->IsAnimated());
      EXPECT_EQ(picture_->GetPictureSize().cx, c.width);
      RecordedWaits waits(c.kept + 1);  // every frame once, then frame 0 holds
      picture_->SetWaitFunction(waits.Function());
      picture_->Draw();
      ASSERT_TRUE(waits.WaitFor(static_cast<size_t>(c.kept) + 1));
      EXPECT_EQ(picture_->GetCurrentFrame(), 0);
    }
    picture_->Unload();
  }
}

TEST_F(PictureEx, WorkerWaitsDisposesAndStartsAgainFromTheBackground) {
  struct Case {
    const char* name;
    std::string arguments;
    DWORD wait;
    // The left half while frame 2 (green, right) is shown: frame 1 (blue,
    // left) disposed by its method (Previous puts back what frame 0,
    // itself put back, found: the background).
    COLORREF left_at_frame2;
  } cases[] = {
      {"background.gif", std::string("-delay 10 -dispose Background ") + kFourFrames, 100,
       RGB(1, 2, 3)},
      {"previous30.gif", std::string("-delay 30 -dispose Previous ") + kFourFrames, 300,
       RGB(1, 2, 3)},
      {"fast.gif", std::string("-delay 3 -dispose None ") + kFourFrames, 100, RGB(0, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(picture_->LoadFromFile(Make(c.name, c.arguments).u16string().c_str()));
    picture_->SetBackgroundColor(RGB(1, 2, 3));
    RecordedWaits waits(3);  // frames 0 and 1 pass, frame 2 holds
    picture_->SetWaitFunction(waits.Function());
    EXPECT_FALSE(picture_->Draw());
    ASSERT_TRUE(waits.WaitFor(3));
    EXPECT_TRUE(picture_->IsPlaying());
    EXPECT_EQ(picture_->GetCurrentFrame(), 2);
    EXPECT_EQ(picture_->BufferPixel(15, 5), RGB(0, 255, 0));
    EXPECT_EQ(picture_->BufferPixel(5, 5), c.left_at_frame2);
    picture_->Stop();
    EXPECT_FALSE(picture_->IsPlaying());
    for (DWORD ms : waits.Waits()) EXPECT_EQ(ms, c.wait);

    // A restart goes on at frame 2 and, after the last frame, clears the
    // buffer to the background before frame 0.
    RecordedWaits more(2);  // frame 2 again, then frame 3 holds
    picture_->SetWaitFunction(more.Function());
    picture_->Draw();
    ASSERT_TRUE(more.WaitFor(2));
    EXPECT_EQ(picture_->GetCurrentFrame(), 3);
    EXPECT_EQ(picture_->BufferPixel(5, 5), RGB(255, 255, 0));
    picture_->Stop();
    picture_->Unload();
  }
}

TEST_F(PictureEx, AfterTheLastFrameTheBufferIsClearedToTheBackground) {
  ASSERT_TRUE(picture_->LoadFromFile(
      Make("left_right.gif",
           "-delay 10 -dispose None -size 20x10 xc:red -size 10x10 -page +10+0 xc:blue")
          .u16string()
          .c_str()));
  picture_->SetBackgroundColor(RGB(9, 9, 9));
  // Frame 0, frame 1, then frame 0 again holds: the right half, drawn by
  // frame 1, was cleared and frame 0 drew red over everything.
  RecordedWaits waits(3);
  picture_->SetWaitFunction(waits.Function());
  picture_->Draw();
  ASSERT_TRUE(waits.WaitFor(3));
  EXPECT_EQ(picture_->GetCurrentFrame(), 0);
  EXPECT_EQ(picture_->BufferPixel(15, 5), RGB(255, 0, 0));
  picture_->Stop();
}

TEST_F(PictureEx, DestroyingTheWindowWhilePlayingStopsTheWorker) {
  ASSERT_TRUE(picture_->LoadFromFile(
      Make("play.gif", std::string("-delay 10 ") + kFourFrames).u16string().c_str()));
  RecordedWaits waits(1);
  picture_->SetWaitFunction(waits.Function());
  picture_->Draw();
  ASSERT_TRUE(waits.WaitFor(1));
  EXPECT_TRUE(picture_->IsPlaying());
  picture_->DestroyWindow();
  EXPECT_FALSE(picture_->IsPlaying());
  // Stopping again, and the real wait with no seam, are harmless.
  picture_->Stop();
}

}  // namespace
}  // namespace cpictureex_test
