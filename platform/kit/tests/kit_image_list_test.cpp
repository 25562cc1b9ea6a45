// Image lists from PNG files (through an installed codec), Windows bitmap
// files, resources' bitmaps and bitmaps in memory: cells, premultiplying,
// transparent colour and mirroring.
#include "platform/kit/kit_image_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "kitdraw_ids.h"
#include "platform/com/tests/png_test_codec.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/kit/tests/kit_draw_test_canvas.h"
#include "platform/resources/resource_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_module.h"

namespace kit_image_list_test {
namespace {

using kit_draw_test::Canvas;

// BGRA pixels, straight alpha, top-down.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t& at(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
};

// A strip of opaque cells of 16 x 15 in reading order, each pixel telling
// its cell and place: red = cell * 40 + x, green = y * 16, blue = x * 8.
Pixels Strip(int columns, int rows) {
  Pixels p{16 * columns, 15 * rows, {}};
  p.px.resize(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int cell = (y / 15) * columns + x / 16;
      p.at(x, y) =
          0xFF000000u | ((cell * 40 + x % 16) << 16) | (((y % 15) * 16) << 8) | ((x % 16) * 8);
    }
  return p;
}

std::vector<uint8_t> Bmp(const Pixels& p, int bpp) {
  const int stride = ((p.width * bpp / 8) + 3) & ~3;
  const uint32_t image = static_cast<uint32_t>(stride * p.height);
  std::vector<uint8_t> out(14 + 40 + image, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(p.width));
  put32(22, static_cast<uint32_t>(p.height));
  out[26] = 1;
  out[28] = static_cast<uint8_t>(bpp);
  put32(34, image);
  for (int y = 0; y < p.height; ++y)  // bottom-up
    for (int x = 0; x < p.width; ++x) {
      const uint32_t v = p.px[static_cast<size_t>(p.height - 1 - y) * p.width + x];
      uint8_t* d = out.data() + 54 + static_cast<size_t>(y) * stride + x * (bpp / 8);
      for (int k = 0; k < bpp / 8; ++k) d[k] = static_cast<uint8_t>(v >> (8 * k));
    }
  return out;
}

std::vector<uint8_t> Png(const Pixels& p) {
  plat::DecodedImage image{p.width, p.height, {}};
  for (uint32_t v : p.px)
    for (int k = 0; k < 4; ++k) image.pixels.push_back(static_cast<uint8_t>(v >> (8 * k)));
  return com_test::EncodePng(image);
}

class KitImageListTest : public ::testing::Test {
 protected:
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("kit_image_list_" + std::to_string(getpid()));
  com_test::PngTestCodec codec_;
  void SetUp() override { std::filesystem::create_directories(folder_); }
  void TearDown() override {
    plat::ImageCodecs::Install(nullptr);
    std::filesystem::remove_all(folder_);
  }
  std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return plat::Utf8ToUtf16((folder_ / name).string());
  }
};

TEST_F(KitImageListTest, PngAndBmpFilesDrawTheSameCells) {
  const Pixels strip = Strip(3, 2);
  plat::ImageCodecs::Install(&codec_);
  KitImageList png, bmp;
  EXPECT_EQ(png.GetImageSize().cx, 16);
  EXPECT_EQ(png.GetImageSize().cy, 15);
  ASSERT_TRUE(png.Load(Write("strip.PNG", Png(strip))));
  ASSERT_TRUE(bmp.Load(Write("strip.bmp", Bmp(strip, 24))));
  EXPECT_EQ(png.GetCount(), 6);
  EXPECT_EQ(bmp.GetCount(), 6);
  EXPECT_EQ(bmp.GetSourceBitsPerPixel(), 24);
  for (int cell : {0, 2, 4, 5}) {
    SCOPED_TRACE(cell);
    Canvas a(20, 20, RGB(0, 0, 0)), b(20, 20, RGB(0, 0, 0));
    EXPECT_TRUE(png.Draw(a.dc(), cell, POINT{2, 3}));
    EXPECT_TRUE(bmp.Draw(b.dc(), cell, POINT{2, 3}));
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x) {
        const COLORREF want = RGB(cell * 40 + x, y * 16, x * 8);
        ASSERT_EQ(a.At(x + 2, y + 3), want) << x << "," << y;
        ASSERT_EQ(b.At(x + 2, y + 3), want) << x << "," << y;
      }
    EXPECT_EQ(a.At(1, 3), RGB(0, 0, 0));
    EXPECT_EQ(a.At(18, 3), RGB(0, 0, 0));
  }
  Canvas c(8, 8);
  EXPECT_FALSE(png.Draw(c.dc(), 6, POINT{0, 0}));
}

TEST_F(KitImageListTest, LoadsFailCleanly) {
  const Pixels strip = Strip(1, 1);
  const std::u16string png_path = Write("cell.png", Png(strip));
  KitImageList list;
  EXPECT_FALSE(list.Load(png_path));  // no codec installed
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetCount(), 0);
  plat::ImageCodecs::Install(&codec_);
  EXPECT_FALSE(list.Load(Write("broken.png", {0x89, 'P', 'N', 'G', 1, 2})));
  EXPECT_FALSE(list.Load(Write("broken.bmp", {'B', 'M', 0, 0})));
  EXPECT_FALSE(list.Load(plat::Utf8ToUtf16((folder_ / "missing.bmp").string())));
  EXPECT_FALSE(list.Load(4242, nullptr));
  EXPECT_TRUE(list.IsEmpty());
  Canvas c(4, 4);
  EXPECT_FALSE(list.Draw(c.dc(), 0, POINT{0, 0}));
  EXPECT_TRUE(list.Load(png_path));
}

TEST_F(KitImageListTest, PremultiplyCheckAndAlphaLessBitmaps) {
  struct Case {
    const char* what;
    uint32_t pixel;  // BGRA as stored in the 32-bit file
    bool check;
    COLORREF on_black;  // drawn over black
  };
  const Case cases[] = {
      {"straight alpha is premultiplied", 0x80FF8040u, true,
       RGB(0xFF * 0x80 / 255, 0x80 * 0x80 / 255, 0x40 * 0x80 / 255)},
      {"already premultiplied is kept", 0x80402010u, true, RGB(0x40, 0x20, 0x10)},
      {"without the check taken as is", 0x80402010u, false, RGB(0x40, 0x20, 0x10)},
      {"all alpha 0 means opaque", 0x00C08040u, true, RGB(0xC0, 0x80, 0x40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pixels p{16, 15, std::vector<uint32_t>(16 * 15, c.pixel)};
    KitImageList list;
    list.SetPremultiplyCheck(c.check);
    ASSERT_TRUE(list.Load(Write("alpha.bmp", Bmp(p, 32))));
    Canvas canvas(16, 15, RGB(0, 0, 0));
    list.Draw(canvas.dc(), 0, POINT{0, 0});
    EXPECT_EQ(canvas.At(5, 5), c.on_black);
  }
}

TEST_F(KitImageListTest, TransparentColourAndCellByCellMirroring) {
  Pixels strip = Strip(2, 1);
  strip.at(0, 0) = 0xFFFF00FFu;   // magenta in cell 0
  strip.at(17, 0) = 0xFFFF00FFu;  // and in cell 1
  KitImageList list;
  ASSERT_TRUE(list.Load(Write("keyed.bmp", Bmp(strip, 24))));
  list.SetTransparentColor(RGB(255, 0, 255));
  EXPECT_EQ(list.GetTransparentColor(), RGB(255, 0, 255));
  Canvas canvas(16, 15, RGB(1, 1, 1));
  list.Draw(canvas.dc(), 1, POINT{0, 0});
  EXPECT_EQ(canvas.At(1, 0), RGB(1, 1, 1));
  EXPECT_EQ(canvas.At(0, 0), RGB(40, 0, 0));

  list.MirrorCells();
  Canvas mirrored(32, 15, RGB(1, 1, 1));
  list.Draw(mirrored.dc(), 0, POINT{0, 0});
  list.Draw(mirrored.dc(), 1, POINT{16, 0});
  // Each cell mirrored within itself: column x shows column 15 - x.
  EXPECT_EQ(mirrored.At(15, 0), RGB(1, 1, 1));
  EXPECT_EQ(mirrored.At(0, 3), RGB(15, 48, 120));
  EXPECT_EQ(mirrored.At(16, 3), RGB(55, 48, 120));
  EXPECT_EQ(mirrored.At(30, 0), RGB(1, 1, 1));

  list.FlipCells();
  Canvas flipped(16, 15, RGB(1, 1, 1));
  list.Draw(flipped.dc(), 0, POINT{0, 0});
  EXPECT_EQ(flipped.At(15, 14), RGB(1, 1, 1));
  EXPECT_EQ(flipped.At(0, 0), RGB(15, 14 * 16, 120));
}

TEST_F(KitImageListTest, BitmapsInMemoryAlignedDrawing) {
  const Pixels strip = Strip(1, 1);
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 16, -15, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP source = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(source, nullptr);
  std::copy(strip.px.begin(), strip.px.end(), static_cast<uint32_t*>(bits));
  KitImageList list;
  ASSERT_TRUE(list.Load(source));
  DeleteObject(source);
  Canvas canvas(40, 40, RGB(0, 0, 0));
  list.DrawEx(canvas.dc(), RECT{0, 0, 40, 40}, 0, KitImageList::kAlignEnd, KitImageList::kAlignEnd);
  EXPECT_EQ(canvas.At(25, 26), RGB(1, 16, 8));
  EXPECT_EQ(canvas.At(39, 39), RGB(15, 14 * 16, 120));
  EXPECT_EQ(canvas.At(23, 24), RGB(0, 0, 0));
  list.DrawEx(canvas.dc(), RECT{0, 0, 40, 40}, 0, KitImageList::kAlignCenter,
              KitImageList::kStretch);
  EXPECT_EQ(canvas.At(13, 0), RGB(1, 0, 8));
  EXPECT_EQ(canvas.At(12, 39), RGB(0, 14 * 16, 0));
}

// Drawing leaves the list's bitmap free for GetBitmap's callers to select
// into a DC of theirs, and a list loaded again draws its new image.
TEST_F(KitImageListTest, DrawingLeavesTheBitmapFreeAndAReloadDrawsTheNewImage) {
  const Pixels strip = Strip(2, 1);
  KitImageList list;
  ASSERT_TRUE(list.Load(Write("two.bmp", Bmp(strip, 32))));
  Canvas canvas(40, 20, RGB(0, 0, 0));
  ASSERT_TRUE(list.Draw(canvas.dc(), 1, POINT{0, 0}));
  EXPECT_EQ(canvas.At(3, 2), RGB(43, 32, 24));
  HDC other = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(other, list.GetBitmap());
  EXPECT_NE(old, nullptr);
  SelectObject(other, old);
  DeleteDC(other);
  ASSERT_TRUE(list.Draw(canvas.dc(), 0, POINT{20, 0}));
  EXPECT_EQ(canvas.At(23, 2), RGB(3, 32, 24));

  Pixels reloaded = Strip(1, 1);
  for (uint32_t& p : reloaded.px) p = 0xFF0000FFu;  // blue
  ASSERT_TRUE(list.Load(Write("one.bmp", Bmp(reloaded, 32))));
  ASSERT_TRUE(list.Draw(canvas.dc(), 0, POINT{0, 0}));
  EXPECT_EQ(canvas.At(3, 2), RGB(0, 0, 255));
  list.Clear();
  EXPECT_FALSE(list.Draw(canvas.dc(), 0, POINT{0, 0}));
}

// One list drawn from two threads at once (the look is one for every
// window, whichever thread paints it): every draw shows its cell, and the
// bitmap is left selected nowhere afterwards.
TEST_F(KitImageListTest, TwoThreadsDrawingOneListBothDrawAndLeaveTheBitmapFree) {
  KitImageList list;
  ASSERT_TRUE(list.Load(Write("two.bmp", Bmp(Strip(2, 1), 32))));
  constexpr int kDraws = 20000;
  std::atomic<int> ready{0};
  auto draw = [&list, &ready](int cell, COLORREF want, int* failed) {
    Canvas canvas(16, 15, RGB(0, 0, 0));
    // Both threads start drawing together.
    ready.fetch_add(1);
    while (ready.load() < 2) std::this_thread::yield();
    for (int i = 0; i < kDraws; ++i) {
      canvas.Set(3, 2, RGB(0, 0, 0));
      if (!list.Draw(canvas.dc(), cell, POINT{0, 0}) || canvas.At(3, 2) != want) ++*failed;
    }
  };
  int failed[2] = {0, 0};
  std::thread other(draw, 1, RGB(43, 32, 24), &failed[1]);
  draw(0, RGB(3, 32, 24), &failed[0]);
  other.join();
  EXPECT_EQ(failed[0], 0);
  EXPECT_EQ(failed[1], 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, list.GetBitmap());
  EXPECT_NE(old, nullptr);
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
}

// A 4-bit bitmap of the module's packs, as the plain look's menu glyphs
// come: 9 x 9 cells on magenta.
TEST_F(KitImageListTest, FourBitResourceBitmapWithTransparentColour) {
  static std::once_flag once;
  std::call_once(once,
                 [] { plat::RegisterModuleResources(GetModuleHandleW(nullptr), kitdraw_pack()); });
  KitImageList list;
  list.SetImageSize(SIZE{9, 9});
  ASSERT_TRUE(list.Load(IDB_KITDRAW_GLYPHS, GetModuleHandleW(nullptr)));
  EXPECT_EQ(list.GetSourceBitsPerPixel(), 4);
  EXPECT_EQ(list.GetCount(), 2);
  list.SetTransparentColor(RGB(255, 0, 255));
  Canvas canvas(9, 9, RGB(9, 9, 9));
  ASSERT_TRUE(list.Draw(canvas.dc(), 1, POINT{0, 0}));
  EXPECT_EQ(canvas.At(1, 2), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(canvas.At(4, 4), RGB(9, 9, 9));  // white is cell 0's
  ASSERT_TRUE(list.Draw(canvas.dc(), 0, POINT{0, 0}));
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
  EXPECT_FALSE(list.Load(IDB_KITDRAW_GLYPHS + 1, GetModuleHandleW(nullptr)));
}

}  // namespace
}  // namespace kit_image_list_test
