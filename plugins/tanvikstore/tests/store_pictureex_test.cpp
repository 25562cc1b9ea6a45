// The animated picture control: GIFs made with ImageMagick split into the
// frames, delays and disposals `identify` reports, every prefix of a GIF
// loads or fails inside its bytes, stills and one-frame GIFs start no
// thread, and destroying a playing control ends its thread.
#include <dirent.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/tests/store_test_support.h"
#include "plugins/tanvikstore/ui/cpictureex.h"
#include "plugins/tanvikstore/ui/cstoreview.h"

namespace store_pictureex_test {
namespace {

using store_test::fs::path;

int Disposal(const std::string& name) {
  if (name == "None") return 1;
  if (name == "Background") return 2;
  if (name == "Previous") return 3;
  return 0;
}

size_t Threads() {
  size_t count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks))
      if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
  }
  return count;
}

class StorePictureEx : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!store_test::HasTool("convert") || !store_test::HasTool("identify"))
      GTEST_SKIP() << "ImageMagick missing";
    store_test::RegisterStoreResources();
    store_test::fs::create_directories(folder_);
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200},
                                 nullptr, 0));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    store_test::fs::remove_all(folder_);
  }
  // A GIF made by convert from its arguments.
  std::string Make(const std::string& name, const std::string& arguments) {
    const path file = folder_ / name;
    EXPECT_EQ(store_test::Run("convert " + arguments + " " + file.string()), 0);
    return store_test::ReadFile(file);
  }

  store_test::DataHome data_;
  plat::test::UiSession ui_;
  path folder_ = data_.Root() / "gifs";
  CStoreWnd parent_;
};

TEST_F(StorePictureEx, FramesDelaysAndDisposalsAgreeWithIdentify) {
  const std::string gif =
      Make("three.gif",
           "-size 20x10 -delay 10 -dispose Background xc:red -delay 2 -dispose Previous xc:blue "
           "-delay 50 -dispose None xc:green -loop 0");
  std::string listing;
  ASSERT_EQ(
      store_test::Run("identify -format '%T %D\\n' " + (folder_ / "three.gif").string(), &listing),
      0);
  store::CPictureEx picture;
  ASSERT_TRUE(picture.LoadFromBytes(reinterpret_cast<const uint8_t*>(gif.data()), gif.size()));
  ASSERT_TRUE(picture.IsAnimated());
  std::istringstream lines(listing);
  size_t index = 0;
  int delay;
  std::string disposal;
  while (lines >> delay >> disposal) {
    ASSERT_LT(index, picture.FrameCount());
    SCOPED_TRACE(index);
    EXPECT_EQ(picture.FrameAt(index).delay, delay);
    EXPECT_EQ(picture.FrameAt(index).disposal, Disposal(disposal));
    ++index;
  }
  EXPECT_EQ(index, picture.FrameCount());
  EXPECT_EQ(picture.FrameCount(), 3u);
  EXPECT_EQ(picture.CanvasSize().cx, 20);
  EXPECT_EQ(picture.CanvasSize().cy, 10);
}

TEST_F(StorePictureEx, EveryPrefixLoadsOrFailsInsideItsBytes) {
  const std::string gif =
      Make("small.gif", "-size 6x4 -delay 5 xc:red -delay 5 xc:blue -delay 5 xc:white");
  int loaded = 0;
  for (size_t size = 0; size <= gif.size(); ++size) {
    // A copy of exactly the prefix, so that a read past it is caught.
    const std::vector<uint8_t> prefix(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(size));
    store::CPictureEx picture;
    if (picture.LoadFromBytes(prefix.data(), prefix.size())) ++loaded;
  }
  EXPECT_GT(loaded, 0);
}

TEST_F(StorePictureEx, StillsAndOneFrameGifsStartNoThread) {
  const std::string single = Make("one.gif", "-size 8x8 xc:'#2040c0'");
  store::CPictureEx picture;
  ASSERT_TRUE(picture.Create(u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 70, 70}, &parent_, 7000));
  ASSERT_TRUE(
      picture.LoadFromBytes(reinterpret_cast<const uint8_t*>(single.data()), single.size()));
  EXPECT_FALSE(picture.IsAnimated());
  EXPECT_TRUE(picture.StartAnimation());
  EXPECT_FALSE(picture.ThreadRunning());
  EXPECT_EQ(picture.CanvasPixel(3, 3) & 0xFFFFFF, 0x2040C0u);
  RECT rect{};
  GetWindowRect(picture.m_hWnd, &rect);
  EXPECT_EQ(rect.right - rect.left, 8) << "the control takes the picture's size";

  const std::string png = Make("still.png", "-size 5x3 xc:'#10e020'");
  ASSERT_TRUE(picture.LoadFromBytes(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
  EXPECT_TRUE(picture.StartAnimation());
  EXPECT_EQ(picture.CanvasSize().cx, 5);
  EXPECT_EQ(picture.CanvasPixel(1, 1) & 0xFFFFFF, 0x10E020u);
  EXPECT_FALSE(picture.LoadFromBytes(reinterpret_cast<const uint8_t*>("GIF89a"), 6));
  EXPECT_FALSE(picture.Loaded());
}

TEST_F(StorePictureEx, TheBusyAnimationPlaysAndDestroyingTheControlEndsItsThread) {
  const size_t before = Threads();
  auto picture = std::make_unique<store::CPictureEx>();
  ASSERT_TRUE(picture->Create(u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 70, 70}, &parent_, 7000));
  ASSERT_TRUE(picture->LoadFromResource(1110, u"GIF"));
  EXPECT_EQ(picture->FrameCount(), 8u);
  EXPECT_EQ(picture->CanvasSize().cx, 60);
  EXPECT_EQ(picture->CanvasSize().cy, 60);
  EXPECT_EQ(picture->FrameAt(0).delay, 10);
  picture->SetBackgroundColour(RGB(0xE3, 0xEA, 0xF0));
  EXPECT_EQ(picture->CanvasPixel(0, 0) & 0xFFFFFF, 0xE3EAF0u);
  EXPECT_FALSE(picture->StartAnimation());
  ASSERT_TRUE(ui_.RunUntil([&] { return picture->ThreadRunning(); }, std::chrono::seconds(5)));
  picture->DestroyWindow();
  EXPECT_FALSE(picture->ThreadRunning());
  picture.reset();
  EXPECT_TRUE(ui_.RunUntil([&] { return Threads() <= before; }, std::chrono::seconds(5)))
      << Threads() << " threads, " << before << " before";
}

}  // namespace
}  // namespace store_pictureex_test
