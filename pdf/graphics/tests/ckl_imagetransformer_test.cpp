// The image transformer, the bitmap storer, SwapXY, StretchTo, TransformTo
// and the image renderer on bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ikl_pausecheck.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_bitmapstorer.h"
#include "pdf/graphics/ckl_imagerenderer.h"
#include "pdf/graphics/ckl_imagetransformer.h"
#include "pdf/graphics/ckl_weighttable.h"
#include "pdf/graphics/tests/bitmap_test_util.h"

namespace ckl_imagetransformer_test {

namespace {

using graphics_test::MakeBitmap;
using graphics_test::RandomBitmap;

// Pauses at every question.
class AlwaysPause : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override {
    ++asked;
    return 1;
  }
  int asked = 0;
};

bool SamePixels(const CKL_Bitmap& a, const CKL_Bitmap& b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
      a.GetFormat() != b.GetFormat())
    return false;
  const size_t row = (static_cast<size_t>(a.GetWidth()) * a.GetBPP() + 7) / 8;
  for (KL_INT32 y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.GetScanline(y), b.GetScanline(y), row) != 0) return false;
  return true;
}

TEST(ImageTransformerTest, FlippedRectAndTransformedFormat) {
  const KL_RECT r{1, 2, 4, 7};  // in a 10 x 20 area
  struct Case {
    bool mx, my;
    KL_RECT expected;
  };
  const Case cases[] = {{false, false, {2, 1, 7, 4}},
                        {false, true, {13, 1, 18, 4}},
                        {true, false, {2, 6, 7, 9}},
                        {true, true, {13, 6, 18, 9}}};
  for (const Case& c : cases) {
    const KL_RECT out = KL_GetFlippedRect(r, 10, 20, c.mx, c.my);
    EXPECT_EQ(out.left, c.expected.left) << c.mx << c.my;
    EXPECT_EQ(out.top, c.expected.top) << c.mx << c.my;
    EXPECT_EQ(out.right, c.expected.right) << c.mx << c.my;
    EXPECT_EQ(out.bottom, c.expected.bottom) << c.mx << c.my;
  }
  const KL_INT32 formats[][2] = {
      {KL_DIB_1bppMask, KL_DIB_8bppMask}, {KL_DIB_8bppMask, KL_DIB_8bppMask},
      {KL_DIB_1bppRgb, KL_DIB_Argb},      {KL_DIB_Rgb, KL_DIB_Argb},
      {KL_DIB_Rgb32, KL_DIB_Argb},        {KL_DIB_Argb, KL_DIB_Argb},
      {KL_DIB_8bppRgba, KL_DIB_Rgba},     {KL_DIB_Rgba, KL_DIB_Rgba},
      {KL_DIB_8bppCmyk, KL_DIB_Cmyka},    {KL_DIB_Cmyk, KL_DIB_Cmyka}};
  for (const auto& f : formats) {
    auto b = MakeBitmap(1, 1, f[0]);
    EXPECT_EQ(KL_GetTransformedFormat(b.get()), f[1]) << f[0];
  }
}

TEST(ImageTransformerTest, StorerKeepsRowsAndPalette) {
  CKL_BitmapStorer storer;
  std::vector<KL_UINT32> palette(256, 0xFF123456);
  ASSERT_TRUE(storer.SetInfo(3, 2, KL_DIB_8bppRgba, palette.data()));
  const KL_BYTE row[3] = {1, 2, 3}, alpha[3] = {7, 8, 9};
  storer.ComposeScanline(1, row, alpha);
  ASSERT_NE(storer.GetBitmap(), nullptr);
  EXPECT_EQ(storer.GetBitmap()->GetPalette()[9], 0xFF123456u);
  EXPECT_EQ(std::memcmp(storer.GetBitmap()->GetScanline(1), row, 3), 0);
  EXPECT_EQ(std::memcmp(storer.GetBitmap()->GetAlphaMask()->GetScanline(1), alpha, 3), 0);
  auto detached = storer.Detach();
  EXPECT_NE(detached, nullptr);
  EXPECT_EQ(storer.GetBitmap(), nullptr);
  EXPECT_FALSE(storer.SetInfo(0, 2, KL_DIB_Rgb, nullptr));
  EXPECT_EQ(storer.GetBitmap(), nullptr);
}

TEST(ImageTransformerTest, SwapXYOfTwoPixels) {
  auto src = MakeBitmap(2, 1, KL_DIB_8bppRgb);
  src->GetBuffer()[0] = 10;  // p0
  src->GetBuffer()[1] = 20;  // p1
  struct Case {
    bool mx, my;
    KL_BYTE top, bottom;
  };
  const Case cases[] = {{false, false, 10, 20}, {false, true, 20, 10}, {true, false, 10, 20}};
  for (const Case& c : cases) {
    auto out = src->SwapXY(c.mx, c.my);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetWidth(), 1);
    EXPECT_EQ(out->GetHeight(), 2);
    EXPECT_EQ(out->GetScanline(0)[0], c.top) << c.mx << c.my;
    EXPECT_EQ(out->GetScanline(1)[0], c.bottom) << c.mx << c.my;
  }
  const KL_RECT outside{5, 5, 9, 9};
  EXPECT_EQ(src->SwapXY(false, false, &outside), nullptr);
}

TEST(ImageTransformerTest, StretchToOwnSizeIsAClone) {
  auto src = RandomBitmap(7, 5, KL_DIB_Rgba, 3);
  auto same = src->StretchTo(7, 5, 0);
  ASSERT_TRUE(same);
  EXPECT_TRUE(SamePixels(*same, *src));
  EXPECT_TRUE(SamePixels(*same->GetAlphaMask(), *src->GetAlphaMask()));
  auto doubled = src->StretchTo(-14, 10, 0);
  ASSERT_TRUE(doubled);
  EXPECT_EQ(doubled->GetWidth(), 14);
  const KL_RECT clip{0, 0, 3, 4};
  auto part = src->StretchTo(14, 10, 0, &clip);
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetWidth(), 3);
  EXPECT_EQ(part->GetHeight(), 4);
  const KL_RECT empty{20, 20, 30, 30};
  EXPECT_EQ(src->StretchTo(14, 10, 0, &empty), nullptr);
}

TEST(ImageTransformerTest, PlainStretchAndQuarterTurnMethods) {
  auto src = RandomBitmap(10, 5, KL_DIB_Rgb, 4);
  // Plain stretch: 100 x 50 without mirror, placed at (10, -30).
  const CKL_Matrix plain(100, 0, 0, -50, 10, 20);
  KL_INT32 left = 0, top = 0;
  auto out = src->TransformTo(&plain, left, top, 0);
  ASSERT_TRUE(out);
  EXPECT_EQ(left, 10);
  EXPECT_EQ(top, -30);
  EXPECT_EQ(out->GetWidth(), 100);
  EXPECT_EQ(out->GetHeight(), 50);
  auto expected = src->StretchTo(100, 50, 0);
  EXPECT_TRUE(SamePixels(*out, *expected));

  // Quarter turn: a stretch to 100 x 50 and SwapXY without mirrors.
  const CKL_Matrix turn(0, 100, -50, 0, 60, 0);
  auto turned = src->TransformTo(&turn, left, top, 0);
  ASSERT_TRUE(turned);
  EXPECT_EQ(left, 10);
  EXPECT_EQ(top, 0);
  auto swapped = expected->SwapXY(false, false);
  EXPECT_TRUE(SamePixels(*turned, *swapped));

  // A clip takes the part of the same stretch, not a smaller stretch.
  const KL_RECT clip{30, -20, 60, 0};
  auto cut = src->TransformTo(&plain, left, top, 0, &clip);
  ASSERT_TRUE(cut);
  EXPECT_EQ(left, 30);
  EXPECT_EQ(top, -20);
  const KL_RECT inside{20, 10, 50, 30};
  auto expected_cut = expected->Clone(&inside);
  EXPECT_TRUE(SamePixels(*cut, *expected_cut));
}

TEST(ImageTransformerTest, RotationLeavesCornersTransparent) {
  auto src = MakeBitmap(10, 10, KL_DIB_Rgb, 200);
  const double s = 100 / std::sqrt(2.0);
  const CKL_Matrix m(static_cast<KL_FLOAT>(s), static_cast<KL_FLOAT>(s), static_cast<KL_FLOAT>(-s),
                     static_cast<KL_FLOAT>(s), 100, 0);
  KL_INT32 left = 0, top = 0;
  auto out = src->TransformTo(&m, left, top, 0);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetFormat(), KL_DIB_Argb);
  const KL_INT32 w = out->GetWidth(), h = out->GetHeight();
  EXPECT_NEAR(w, 142, 1);
  EXPECT_NEAR(h, 142, 1);
  // Corners outside the rotated square stay 0; the centre is the colour.
  EXPECT_EQ(out->GetPixel(0, 0), 0u);
  EXPECT_EQ(out->GetPixel(w - 1, h - 1), 0u);
  EXPECT_EQ(out->GetPixel(w - 1, 0), 0u);
  // Bilinear weights of 255 and 256ths leave the flat colour 200 two
  // levels darker.
  EXPECT_EQ(out->GetPixel(w / 2, h / 2), 0xFFC6C6C6u);
}

TEST(ImageTransformerTest, GrayWithAlphaRotatesToEqualColourBytes) {
  auto src = RandomBitmap(20, 15, KL_DIB_8bppRgba, 5);
  CKL_Matrix m(60, 0, 0, -40, 0, 0);
  m.Rotate(static_cast<KL_FLOAT>(M_PI / 6));
  for (KL_INT32 flags : {0, KL_STRETCH_QUICK, KL_STRETCH_CUBIC}) {
    KL_INT32 left = 0, top = 0;
    auto out = src->TransformTo(&m, left, top, flags);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->GetFormat(), KL_DIB_Rgba);
    ASSERT_TRUE(out->GetAlphaMask());
    int inside = 0;
    for (KL_INT32 y = 0; y < out->GetHeight(); ++y)
      for (KL_INT32 x = 0; x < out->GetWidth(); ++x) {
        const KL_BYTE* p = out->GetScanline(y) + x * 3;
        ASSERT_EQ(p[0], p[1]);
        ASSERT_EQ(p[1], p[2]);
        inside += out->GetAlphaMask()->GetScanline(y)[x] != 0;
      }
    EXPECT_GT(inside, 60 * 40 * 3 / 4) << flags;
  }
}

TEST(ImageTransformerTest, UnusableMatricesDrawNothing) {
  auto src = RandomBitmap(8, 8, KL_DIB_Rgb, 6);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const CKL_Matrix cases[] = {
      {1e30f, 0, 0, -1e30f, 0, 0},          // plain stretch beyond the limits
      {0, 1e30f, -1e30f, 0, 0, 0},          // quarter turn beyond the limits
      {1e20f, 1e20f, -1e20f, 1e20f, 0, 0},  // rotation beyond the limits
      {inf, 0, 0, -10, 0, 0},
      {10, 0, 0, -10, nan, 0},
      {10, 5, nan, 10, 0, 0},
      {0, 0, 0, 0, 5, 5},      // no area
      {10, 10, 10, 10, 0, 0},  // flat
      {1e6f, 3e5f, -2e5f, 1e6f, -4e9f, 3e9f},
  };
  const KL_RECT clip{0, 0, 50, 50};
  for (const CKL_Matrix& m : cases) {
    KL_INT32 left = 0, top = 0;
    EXPECT_EQ(src->TransformTo(&m, left, top, 0, &clip), nullptr) << m.a << " " << m.b;
    EXPECT_EQ(src->TransformTo(&m, left, top, 0, nullptr), nullptr) << m.a << " " << m.b;
    auto device = MakeBitmap(50, 50, KL_DIB_Rgb, 7);
    CKL_ImageRenderer renderer;
    if (renderer.Start(device.get(), nullptr, src.get(), 255, 0, m, 0))
      while (renderer.Continue(nullptr)) {
      }
  }
}

TEST(ImageTransformerTest, HugeZoomStillDrawsItsVisiblePart) {
  // A 100000-fold enlargement seen through a small clip: only the clip is
  // made.
  auto src = MakeBitmap(4, 4, KL_DIB_Rgb, 90);
  const CKL_Matrix m(4e5f, 0, 0, -4e5f, -1000, 1000);
  const KL_RECT clip{0, 0, 40, 30};
  KL_INT32 left = 0, top = 0;
  auto out = src->TransformTo(&m, left, top, 0, &clip);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetWidth(), 40);
  EXPECT_EQ(out->GetPixel(5, 5), 0xFF5A5A5Au);
}

// Compositing a transformer result at its place: what the renderer must do.
std::unique_ptr<CKL_Bitmap> Reference(const CKL_DIBSource& src, const CKL_Matrix& m, KL_INT32 flags,
                                      KL_INT32 w, KL_INT32 h) {
  auto device = MakeBitmap(w, h, KL_DIB_Rgb, 0x33);
  KL_INT32 left = 0, top = 0;
  const KL_RECT box{0, 0, w, h};
  auto t = src.TransformTo(&m, left, top, flags, &box);
  if (t) device->CompositeBitmap(left, top, t->GetWidth(), t->GetHeight(), t.get(), 0, 0);
  return device;
}

TEST(ImageRendererTest, PausedAndUnpausedRunsAgree) {
  // 1200 x 900 pixels: large enough to be stretched progressively.
  auto src = RandomBitmap(1200, 900, KL_DIB_Rgb, 7);
  CKL_Matrix rotated(150, 0, 0, -100, 0, 0);
  rotated.Rotate(static_cast<KL_FLOAT>(M_PI / 5));
  rotated.Translate(80, 100);
  const CKL_Matrix cases[] = {{150, 0, 0, -100, 10, 110}, {0, 150, -100, 0, 110, 5}, rotated};
  for (const CKL_Matrix& m : cases) {
    auto plain = MakeBitmap(220, 200, KL_DIB_Rgb, 0x33);
    auto paused = MakeBitmap(220, 200, KL_DIB_Rgb, 0x33);
    {
      CKL_ImageRenderer r;
      if (r.Start(plain.get(), nullptr, src.get(), 255, 0, m, 0))
        while (r.Continue(nullptr)) {
        }
    }
    AlwaysPause pause;
    int rounds = 0;
    {
      CKL_ImageRenderer r;
      if (r.Start(paused.get(), nullptr, src.get(), 255, 0, m, 0))
        while (r.Continue(&pause)) ++rounds;
    }
    EXPECT_GT(rounds, 0) << m.a;
    EXPECT_TRUE(SamePixels(*plain, *paused)) << m.a;
    // The general method equals compositing TransformTo's result.
    if (m.b != 0 && m.a != 0) {
      auto reference = Reference(*src, m, 0, 220, 200);
      EXPECT_TRUE(SamePixels(*plain, *reference));
    }
  }
}

TEST(ImageRendererTest, MaskWithBitmapAlphaScalesTheColourAlpha) {
  auto mask = MakeBitmap(4, 4, KL_DIB_8bppMask, 255);
  CKL_Matrix m(20, 0, 0, -20, 0, 20);
  m.Rotate(0.3f);
  m.Translate(5, 5);
  auto device = MakeBitmap(40, 40, KL_DIB_Rgb, 0);
  CKL_ImageRenderer r;
  ASSERT_TRUE(r.Start(device.get(), nullptr, mask.get(), 128, 0xFF0000FF, m, 0));
  while (r.Continue(nullptr)) {
  }
  // Deep inside the mask: blue composited at 128 / 255 over black.
  KL_FLOAT x = 0.5f, y = 0.5f;
  m.TransformPoint(x, y);
  const KL_UINT32 pixel = device->GetPixel(static_cast<KL_INT32>(x), static_cast<KL_INT32>(y));
  // (Bilinear sampling leaves a full mask at 253.)
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 128, 2) << std::hex << pixel;
  EXPECT_EQ(pixel & 0xFFFF00, 0u);
}

}  // namespace

}  // namespace ckl_imagetransformer_test
