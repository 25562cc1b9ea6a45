// Stretching and blending compared with outside tools: HALFTONE against
// ImageMagick's box (reduction) and triangle (enlargement) filters,
// COLORONCOLOR and AlphaBlend against pixman.
#include <gtest/gtest.h>
#include <pixman.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gdi_test::Canvas;

bool HaveConvert() { return std::system("convert -version >/dev/null 2>&1") == 0; }

// A smooth picture with a few hard edges, so that both filters are exercised.
void Picture(Canvas& c, std::mt19937& rng) {
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const uint32_t r = static_cast<uint32_t>(x * 255 / c.width);
      const uint32_t g = static_cast<uint32_t>(y * 255 / c.height);
      const uint32_t b = static_cast<uint32_t>(128 + 100 * std::sin((x + y) * 0.3));
      c.At(x, y) = r << 16 | g << 8 | b;
    }
  std::uniform_int_distribution<int> pos(0, std::min(c.width, c.height) - 5);
  for (int k = 0; k < 4; ++k) {
    const int x0 = pos(rng), y0 = pos(rng);
    const uint32_t v = rng() & 0xFFFFFF;
    for (int y = y0; y < y0 + 4; ++y)
      for (int x = x0; x < x0 + 4; ++x) c.At(x, y) = v;
  }
}

// ImageMagick's resize of the canvas to w x h with the named filter (RGB).
std::vector<uint8_t> Magick(const Canvas& c, int w, int h, const char* filter) {
  char dir[] = "/tmp/gdi_magick_XXXXXX";
  if (!mkdtemp(dir)) return {};
  const std::string base(dir);
  {
    std::ofstream in(base + "/in.rgb", std::ios::binary);
    for (uint32_t v : c.Pixels()) {
      const char rgb[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
      in.write(rgb, 3);
    }
  }
  const std::string cmd = "convert -size " + std::to_string(c.width) + "x" +
                          std::to_string(c.height) + " -depth 8 rgb:" + base + "/in.rgb -filter " +
                          filter + " -resize " + std::to_string(w) + "x" + std::to_string(h) +
                          "! -depth 8 rgb:" + base + "/out.rgb";
  std::vector<uint8_t> out;
  if (std::system(cmd.c_str()) == 0) {
    out = gdi_test::ReadFileBytes(base + "/out.rgb");
  }
  std::system(("rm -rf " + base).c_str());
  return out;
}

TEST(Halftone, WithinAFewLevelsOfImageMagicksBoxAndTriangleFilters) {
  if (!HaveConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  std::mt19937 rng(4242);
  struct Case {
    int sw, sh, dw, dh;
    const char* filter;
  } cases[] = {
      {97, 61, 40, 25, "Box"},      {64, 64, 21, 30, "Box"},      {120, 90, 60, 45, "Box"},
      {23, 17, 70, 50, "Triangle"}, {16, 16, 37, 29, "Triangle"}, {30, 20, 60, 40, "Triangle"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.sw) + "x" + std::to_string(k.sh) + " to " + std::to_string(k.dw) +
                 "x" + std::to_string(k.dh));
    Canvas src(k.sw, k.sh), dst(k.dw, k.dh);
    Picture(src, rng);
    SetStretchBltMode(dst.dc, HALFTONE);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, k.dw, k.dh, src.dc, 0, 0, k.sw, k.sh, SRCCOPY));
    const auto peer = Magick(src, k.dw, k.dh, k.filter);
    ASSERT_EQ(peer.size(), static_cast<size_t>(k.dw * k.dh * 3));
    double sum = 0;
    int worst = 0;
    for (int i = 0; i < k.dw * k.dh; ++i) {
      const uint32_t v = dst.Pixels()[i];
      for (int ch = 0; ch < 3; ++ch) {
        const int ours = static_cast<int>((v >> (16 - 8 * ch)) & 0xFF);
        const int d = std::abs(ours - peer[i * 3 + ch]);
        sum += d;
        worst = std::max(worst, d);
      }
    }
    EXPECT_LE(sum / (k.dw * k.dh * 3), 2.0);
    EXPECT_LE(worst, 32);
  }
}

// pixman over a canvas's pixels (no copy; the canvas outlives the image).
pixman_image_t* Wrap(Canvas& c) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, c.width, c.height,
                                  static_cast<uint32_t*>(c.bits), c.width * 4);
}

TEST(PixmanPeer, NearestStretchAtOddRatiosEqualsPixmansNearestFilter) {
  std::mt19937 rng(99);
  Canvas src(12, 12);
  src.Randomize(rng);
  struct Size {
    int w, h;
  } sizes[] = {{17, 17}, {7, 5}, {29, 9}, {5, 23}, {13, 11}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(std::to_string(z.w) + "x" + std::to_string(z.h));
    Canvas ours(z.w, z.h), peer(z.w, z.h);
    SetStretchBltMode(ours.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(ours.dc, 0, 0, z.w, z.h, src.dc, 0, 0, 12, 12, SRCCOPY));
    // StretchDIBits from the same pixels as a DIB picks the same samples.
    Canvas dib(z.w, z.h);
    SetStretchBltMode(dib.dc, COLORONCOLOR);
    BITMAPINFO bi = gdi_test::Info(12, -12, 32);
    const auto bits = src.Pixels();
    ASSERT_EQ(StretchDIBits(dib.dc, 0, 0, z.w, z.h, 0, 0, 12, 12, bits.data(), &bi, DIB_RGB_COLORS,
                            SRCCOPY),
              12);
    EXPECT_EQ(dib.Pixels(), ours.Pixels());
    pixman_image_t* s = Wrap(src);
    pixman_image_t* d = Wrap(peer);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(12.0 / z.w),
                                pixman_double_to_fixed(12.0 / z.h));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, z.w, z.h);
    pixman_image_unref(s);
    pixman_image_unref(d);
    // Columns and rows whose sample point lies on a pixel boundary may go
    // either way; every other pixel must agree.
    for (int y = 0; y < z.h; ++y) {
      if ((2 * y + 1) * 12 % (2 * z.h) == 0) continue;
      for (int x = 0; x < z.w; ++x) {
        if ((2 * x + 1) * 12 % (2 * z.w) == 0) continue;
        EXPECT_EQ(ours.At(x, y), peer.At(x, y)) << "at " << x << "," << y;
      }
    }
  }
}

TEST(PixmanPeer, AlphaBlendEqualsPixmansPremultipliedOver) {
  std::mt19937 rng(5);
  Canvas src(16, 16), ours(16, 16), peer(16, 16);
  // Premultiplied source: no channel above its alpha.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t a = rng() & 0xFF, v = rng();
      uint32_t p = a << 24;
      for (int k = 0; k < 3; ++k) p |= (((v >> (8 * k)) & 0xFF) * a / 255) << (8 * k);
      src.At(x, y) = p;
    }
  ours.Randomize(rng);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) peer.At(x, y) = ours.At(x, y);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(ours.dc, 0, 0, 16, 16, src.dc, 0, 0, 16, 16, bf));
  pixman_image_t* s = Wrap(src);
  pixman_image_t* d = Wrap(peer);
  pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, 16, 16);
  pixman_image_unref(s);
  pixman_image_unref(d);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(static_cast<int>((ours.At(x, y) >> (8 * k)) & 0xFF),
                    static_cast<int>((peer.At(x, y) >> (8 * k)) & 0xFF), 1)
            << "at " << x << "," << y << " byte " << k;
}

// StretchDIBits reads its source a decoded row at a time; StretchBlt from a
// DC reads a pixel at a time. Over the same pixels both must give the same
// result for every mode, direction, raster operation and clip.
TEST(Stretch, RowDecodingAgreesWithPixelReads) {
  const int sw = 37, sh = 23;
  Canvas source(sw, sh);
  std::mt19937 rng(7171);
  source.Randomize(rng);
  BITMAPINFO bi = gdi_test::Info(sw, -sh, 32);
  const auto pixels = source.Pixels();
  struct Case {
    int w, h;
  } sizes[] = {{15, 9}, {80, 51}, {-30, 20}, {25, -40}, {37, 23}, {-11, -7}};
  HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 90));
  for (int mode : {COLORONCOLOR, HALFTONE})
    for (DWORD rop : {SRCCOPY, SRCINVERT, SRCAND, MERGECOPY, NOTSRCERASE})
      for (const Case& k : sizes)
        for (bool clipped : {false, true}) {
          SCOPED_TRACE(std::to_string(mode) + " rop " + std::to_string(rop) + " " +
                       std::to_string(k.w) + "x" + std::to_string(k.h) + (clipped ? " clip" : ""));
          Canvas a(100, 70), b(100, 70);
          std::mt19937 fill(3);
          a.Randomize(fill);
          std::mt19937 fill2(3);
          b.Randomize(fill2);
          for (Canvas* cv : {&a, &b}) {
            SetStretchBltMode(cv->dc, mode);
            SelectObject(cv->dc, brush);
            if (clipped) {
              HRGN r = CreateEllipticRgn(10, 5, 90, 60);
              SelectClipRgn(cv->dc, r);
              DeleteObject(r);
            }
          }
          const int x = k.w < 0 ? 90 : 5, y = k.h < 0 ? 60 : 4;
          ASSERT_NE(StretchDIBits(a.dc, x, y, k.w, k.h, 2, 1, sw - 4, sh - 3, pixels.data(), &bi,
                                  DIB_RGB_COLORS, rop),
                    0);
          // The DIB is top-down, so its source y counts from the top as
          // the DC's does.
          ASSERT_TRUE(StretchBlt(b.dc, x, y, k.w, k.h, source.dc, 2, 1, sw - 4, sh - 3, rop));
          ASSERT_EQ(a.Pixels(), b.Pixels());
          for (Canvas* cv : {&a, &b}) SelectObject(cv->dc, GetStockObject(WHITE_BRUSH));
        }
  DeleteObject(brush);
}

}  // namespace
