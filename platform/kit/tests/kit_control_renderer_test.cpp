// Nine-part drawing of state-image strips: corners copied, edges stretched
// along one axis, the centre both ways, flipped copies, transparency,
// frame-only drawing, small targets, and the same strip stretched by
// ImageMagick.
#include "platform/kit/kit_control_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/com/tests/png_test_codec.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/kit/tests/kit_draw_test_canvas.h"
#include "platform/testing/ui_session.h"

namespace kit_control_renderer_test {
namespace {

using kit_draw_test::Canvas;

constexpr int kCell = 22;  // cells of 22 x 22, five of them one above the other
constexpr int kCells = 5;
constexpr COLORREF kBack = RGB(3, 3, 3);

// The colour of cell pixel (x, y) of cell n: red = x * 10 + 5, green =
// y * 10 + 5, blue = n * 50 + 1.
COLORREF CellColor(int n, int x, int y) { return RGB(x * 10 + 5, y * 10 + 5, n * 50 + 1); }

// An owned 32-bit top-down DIB section holding the strip.
class Strip {
 public:
  Strip() {
    BITMAPINFO bi{};
    bi.bmiHeader = BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), kCell, -kCell * kCells, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    px_ = static_cast<uint32_t*>(bits);
    for (int n = 0; n < kCells; ++n)
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) Set(n, x, y, CellColor(n, x, y));
  }
  ~Strip() { DeleteObject(bitmap_); }
  void Set(int n, int x, int y, COLORREF c) {
    px_[(n * kCell + y) * kCell + x] =
        0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  HBITMAP bitmap() const { return bitmap_; }
  std::vector<uint8_t> Png() const {
    plat::DecodedImage image{kCell, kCell * kCells, {}};
    for (int i = 0; i < kCell * kCell * kCells; ++i)
      for (int k = 0; k < 4; ++k) image.pixels.push_back(static_cast<uint8_t>(px_[i] >> (8 * k)));
    return com_test::EncodePng(image);
  }

 private:
  HBITMAP bitmap_ = nullptr;
  uint32_t* px_ = nullptr;
};

KitControlRendererInfo Info(const Strip& strip, RECT corners) {
  KitControlRendererInfo info;
  info.bitmap = strip.bitmap();
  info.image = RECT{0, 0, kCell, kCell};
  info.corners = corners;
  return info;
}

// The source index of target pixel i of n stretched from s pixels.
int Nearest(int i, int n, int s) { return static_cast<int>((i + 0.5) * s / n); }

// The expected nine-part image of cell n in a w x h target, from the
// corners: each target pixel names the cell pixel it shows.
COLORREF NinePart(int n, RECT m, int w, int h, int x, int y) {
  auto axis = [](int i, int size, int lo, int hi) {
    if (i < lo) return i;
    if (i >= size - hi) return kCell - (size - i);
    return lo + Nearest(i - lo, size - lo - hi, kCell - lo - hi);
  };
  return CellColor(n, axis(x, w, m.left, m.right), axis(y, h, m.top, m.bottom));
}

TEST(KitControlRenderer, NinePartsOfEachCell) {
  Strip strip;
  KitControlRenderer renderer;
  const RECT corners{4, 3, 5, 6};
  ASSERT_TRUE(renderer.Create(Info(strip, corners)));
  EXPECT_EQ(renderer.GetImages().GetCount(), kCells);
  struct Target {
    int w, h, cell;
  };
  for (const Target t :
       {Target{kCell, kCell, 0}, Target{60, 40, 1}, Target{23, 90, 4}, Target{100, 12, 3}}) {
    SCOPED_TRACE(::testing::Message() << t.w << "x" << t.h << " cell " << t.cell);
    Canvas canvas(t.w + 4, t.h + 4, kBack);
    renderer.Draw(canvas.dc(), RECT{2, 2, 2 + t.w, 2 + t.h}, t.cell);
    for (int y = 0; y < t.h; ++y)
      for (int x = 0; x < t.w; ++x)
        ASSERT_EQ(canvas.At(x + 2, y + 2), NinePart(t.cell, corners, t.w, t.h, x, y))
            << x << "," << y;
    EXPECT_EQ(canvas.At(1, 2), kBack);
    EXPECT_EQ(canvas.At(t.w + 2, t.h + 1), kBack);
  }
}

TEST(KitControlRenderer, FlippedTransparentAndRightToLeft) {
  Strip strip;
  strip.Set(2, 0, 0, RGB(255, 0, 255));
  KitControlRendererInfo info = Info(strip, RECT{2, 4, 2, 1});
  info.transparent = RGB(255, 0, 255);
  KitControlRenderer flipped;
  ASSERT_TRUE(flipped.Create(info, true));
  EXPECT_EQ(flipped.GetParams().corners.top, 1);
  EXPECT_EQ(flipped.GetParams().corners.bottom, 4);
  // The interior (rows 4 .. 21 of the upright cell) mirrored in the cell.
  EXPECT_EQ(flipped.GetParams().interior.top, 1);
  EXPECT_EQ(flipped.GetParams().interior.bottom, kCell - 4);
  Canvas canvas(kCell, kCell, kBack);
  flipped.Draw(canvas.dc(), RECT{0, 0, kCell, kCell}, 2);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      const COLORREF want = (x == 0 && y == kCell - 1) ? kBack : CellColor(2, x, kCell - 1 - y);
      ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
    }

  // Right-to-left: 32-bit images without a transparent colour are mirrored
  // cell by cell; with one they are left alone.
  KitControlRenderer::SetRightToLeft(true);
  KitControlRenderer mirrored, keyed;
  EXPECT_TRUE(mirrored.Create(Info(strip, RECT{0, 0, 0, 0})));
  EXPECT_TRUE(keyed.Create(info));
  KitControlRenderer::SetRightToLeft(false);
  Canvas a(kCell, kCell, kBack), b(kCell, kCell, kBack);
  mirrored.Draw(a.dc(), RECT{0, 0, kCell, kCell}, 1);
  keyed.Draw(b.dc(), RECT{0, 0, kCell, kCell}, 1);
  EXPECT_EQ(a.At(0, 5), CellColor(1, kCell - 1, 5));
  EXPECT_EQ(b.At(0, 5), CellColor(1, 0, 5));
}

TEST(KitControlRenderer, FrameOnlyInteriorAndEmptyImage) {
  Strip strip;
  KitControlRendererInfo info = Info(strip, RECT{4, 4, 4, 4});
  info.sides = RECT{1, 2, 1, 2};
  KitControlRenderer renderer;
  ASSERT_TRUE(renderer.Create(info));
  Canvas canvas(30, 30, kBack);
  renderer.DrawFrame(canvas.dc(), RECT{0, 0, 30, 30}, 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool frame = x < 1 || x >= 29 || y < 2 || y >= 28;
      ASSERT_EQ(canvas.At(x, y), frame ? NinePart(0, info.corners, 30, 30, x, y) : kBack)
          << x << "," << y;
    }
  Canvas inside(7, 7, kBack);
  renderer.FillInterior(inside.dc(), RECT{0, 0, 7, 7}, 3);
  EXPECT_EQ(inside.At(0, 0), CellColor(3, 4 + Nearest(0, 7, 14), 4 + Nearest(0, 7, 14)));
  EXPECT_EQ(inside.At(6, 6), CellColor(3, 4 + Nearest(6, 7, 14), 4 + Nearest(6, 7, 14)));

  KitControlRendererInfo missing;
  missing.image = RECT{0, 0, kCell, kCell};
  missing.resource_id = 4321;
  KitControlRenderer empty;
  EXPECT_FALSE(empty.Create(missing));
  EXPECT_FALSE(empty.IsValid());
  Canvas untouched(10, 10, kBack);
  empty.Draw(untouched.dc(), RECT{0, 0, 10, 10}, 0);
  empty.DrawFrame(untouched.dc(), RECT{0, 0, 10, 10}, 0);
  empty.FillInterior(untouched.dc(), RECT{0, 0, 10, 10}, 0);
  renderer.Draw(untouched.dc(), RECT{0, 0, 10, 10}, kCells);  // no such cell
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(untouched.At(x, y), kBack);
}

TEST(KitControlRenderer, SmallTargetsShrinkTheCornersAndStayInTheCell) {
  Strip strip;
  const RECT corners{8, 6, 4, 10};
  KitControlRenderer renderer;
  ASSERT_TRUE(renderer.Create(Info(strip, corners)));
  for (const SIZE size : {SIZE{6, 8}, SIZE{1, 1}, SIZE{11, 30}, SIZE{40, 15}}) {
    SCOPED_TRACE(::testing::Message() << size.cx << "x" << size.cy);
    Canvas canvas(size.cx, size.cy, kBack);
    renderer.Draw(canvas.dc(), RECT{0, 0, size.cx, size.cy}, 2);
    const int left = size.cx < 12 ? 8 * size.cx / 12 : 8;
    const int top = size.cy < 16 ? 6 * size.cy / 16 : 6;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF c = canvas.At(x, y);
        ASSERT_EQ(GetBValue(c), 2 * 50 + 1) << x << "," << y;  // cell 2 only
        // Shrunken corners keep their own side of the cell.
        if (x < left && y < top) {
          ASSERT_LT(GetRValue(c), 8 * 10) << x << "," << y;
          ASSERT_LT(GetGValue(c), 6 * 10) << x << "," << y;
        }
        if (x >= left && size.cx < 12) {
          ASSERT_GE(GetRValue(c), (kCell - 4) * 10) << x << "," << y;
        }
      }
  }
}

// The same strip cut into nine pieces, each resized with the point filter
// and composed by ImageMagick's convert, must match our drawing.
TEST(KitControlRenderer, MatchesImageMagick) {
  if (std::system("command -v convert > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  Strip strip;
  const RECT m{4, 3, 5, 6};
  KitControlRenderer renderer;
  ASSERT_TRUE(renderer.Create(Info(strip, m)));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kit_renderer_im_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    const std::vector<uint8_t> png = strip.Png();
    std::ofstream(folder / "strip.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const int cell = 3, w = 57, h = 31;
  const int sx[4] = {0, static_cast<int>(m.left), kCell - static_cast<int>(m.right), kCell};
  const int sy[4] = {0, static_cast<int>(m.top), kCell - static_cast<int>(m.bottom), kCell};
  const int dx[4] = {0, static_cast<int>(m.left), w - static_cast<int>(m.right), w};
  const int dy[4] = {0, static_cast<int>(m.top), h - static_cast<int>(m.bottom), h};
  std::string command = "cd '" + folder.string() + "' && convert -size " + std::to_string(w) + "x" +
                        std::to_string(h) + " xc:black";
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      command += " \\( strip.png -crop " + std::to_string(sx[c + 1] - sx[c]) + "x" +
                 std::to_string(sy[r + 1] - sy[r]) + "+" + std::to_string(sx[c]) + "+" +
                 std::to_string(cell * kCell + sy[r]) + " +repage -filter point -resize " +
                 std::to_string(dx[c + 1] - dx[c]) + "x" + std::to_string(dy[r + 1] - dy[r]) +
                 "! \\) -geometry +" + std::to_string(dx[c]) + "+" + std::to_string(dy[r]) +
                 " -composite";
    }
  command += " -depth 8 PNG32:magick.png";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  plat::Image reference;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((folder / "magick.png").string(), &reference));
  std::filesystem::remove_all(folder);
  ASSERT_EQ(reference.width, w);
  ASSERT_EQ(reference.height, h);
  Canvas canvas(w, h, RGB(0, 0, 0));
  renderer.Draw(canvas.dc(), RECT{0, 0, w, h}, cell);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = reference.At(x, y);
      ASSERT_EQ(canvas.At(x, y), RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) << x << "," << y;
    }
}

}  // namespace
}  // namespace kit_control_renderer_test
