#include "pdf/graphics/ckl_imagestretcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "base/ikl_pausecheck.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_stretchengine.h"
#include "pdf/graphics/ckl_weighttable.h"
#include "pdf/graphics/tests/stretch_test_util.h"

namespace {

using Bytes = std::vector<KL_BYTE>;

std::vector<KL_INT32> Weights(const CKL_WeightTable& table, KL_INT32 pixel) {
  const KL_PixelWeight* w = table.GetPixelWeight(pixel);
  std::vector<KL_INT32> out = {w->src_start, w->src_end};
  for (KL_INT32 j = 0; j <= w->src_end - w->src_start; ++j) out.push_back(w->weights[j]);
  return out;
}

TEST(CubicTableTest, FormulaAndTail) {
  for (int i = 0; i <= 256; ++i) {
    const double x = i / 256.0;
    EXPECT_EQ(KL_CubicTable[i], static_cast<int>(std::lround(256 * (x * x * x - 2 * x * x + 1))))
        << i;
  }
  int tail = 0;
  for (const auto& run : weighttable_detail::kCubicTailRuns) tail += run[1];
  EXPECT_EQ(tail, 256);
  EXPECT_EQ(KL_CubicTable[0], 256);
  EXPECT_EQ(KL_CubicTable[256], 0);
  EXPECT_EQ(KL_CubicTable[257], 0);
  EXPECT_EQ(KL_CubicTable[512], 0);
}

TEST(WeightTableTest, LinearEnlargement) {
  CKL_WeightTable table;
  ASSERT_TRUE(table.Calc(4, 0, 4, 2, 0, 2, KL_STRETCH_LINEAR));
  EXPECT_EQ(Weights(table, 0), (std::vector<KL_INT32>{0, 0, 65536}));
  EXPECT_EQ(Weights(table, 1), (std::vector<KL_INT32>{0, 1, 49152, 16384}));
  EXPECT_EQ(Weights(table, 2), (std::vector<KL_INT32>{0, 1, 16384, 49152}));
  EXPECT_EQ(Weights(table, 3), (std::vector<KL_INT32>{1, 1, 65536}));
}

TEST(WeightTableTest, MirroredPixelZeroReadsTheLastSourcePixel) {
  CKL_WeightTable table;
  ASSERT_TRUE(table.Calc(-4, 0, 4, 4, 0, 4, 0));
  EXPECT_EQ(Weights(table, 0), (std::vector<KL_INT32>{3, 3, 65536}));
  ASSERT_TRUE(table.Calc(-2, 0, 2, 4, 0, 4, 0));
  EXPECT_EQ(Weights(table, 0), (std::vector<KL_INT32>{2, 3, 32768, 32768}));
}

TEST(WeightTableTest, BoxWeightsWhenShrinking) {
  CKL_WeightTable table;
  // Scale 2.5: destination pixel 1 covers source [2.5, 5); the zero weight
  // of pixel 5 is dropped, and the first of the largest weights takes the
  // unit the rounding lost.
  ASSERT_TRUE(table.Calc(4, 0, 4, 10, 0, 10, KL_STRETCH_CUBIC));
  EXPECT_EQ(Weights(table, 1), (std::vector<KL_INT32>{2, 4, 13107, 26215, 26214}));
  // Every record holds at most ceil(scale) + 1 weights and sums to exactly
  // 1, however many rounded weights it has.
  struct Shrink {
    KL_INT32 src, dest;
  } const shrinks[] = {{97, 64}, {97, 48},  {97, 38},  {97, 29},  {97, 12},
                       {531, 1}, {1000, 1}, {4999, 3}, {5000, 7}, {70000, 10}};
  for (const Shrink& c : shrinks) {
    ASSERT_TRUE(table.Calc(c.dest, 0, c.dest, c.src, 0, c.src, 0));
    for (KL_INT32 d = 0; d < c.dest; ++d) {
      const std::vector<KL_INT32> w = Weights(table, d);
      EXPECT_LE(static_cast<int>(w.size()) - 2,
                static_cast<int>(std::ceil(static_cast<double>(c.src) / c.dest)) + 1);
      KL_INT64 sum = 0;
      for (size_t i = 2; i < w.size(); ++i) sum += w[i];
      EXPECT_EQ(sum, 65536) << c.src << " to " << c.dest << ", pixel " << d;
    }
  }
  // A clip outside the source range repeats the edge pixel.
  ASSERT_TRUE(table.Calc(4, 0, 6, 8, 0, 8, 0));
  EXPECT_EQ(Weights(table, 5), (std::vector<KL_INT32>{7, 7, 65536}));
}

// A source about a billion pixels wide gives records of more than 4 GB,
// which the table refuses instead of taking a wrapped small size.
TEST(WeightTableTest, RecordsTooLargeForMemoryAreRefused) {
  CKL_WeightTable table;
  EXPECT_FALSE(table.Calc(1, 0, 1, 1 << 30, 0, 1 << 30, 0));
  EXPECT_FALSE(table.Calc(2, 0, 2, 0x7fffffff, 0, 0x7fffffff, KL_STRETCH_CUBIC));
}

TEST(WeightTableTest, CubicOnOnePixelSumsAllTaps) {
  CKL_WeightTable table;
  ASSERT_TRUE(table.Calc(5, 0, 5, 1, 0, 1, KL_STRETCH_CUBIC));
  for (KL_INT32 d = 0; d < 5; ++d) {
    const std::vector<KL_INT32> w = Weights(table, d);
    ASSERT_EQ(w.size(), 3u);
    const double p = static_cast<float>((d + 0.5) / 5);
    const double start = std::floor(p - 0.5);
    const int kk = std::clamp(static_cast<int>(std::lround((p - start - 0.5) * 256)), 0, 256);
    EXPECT_EQ(w[2], (KL_CubicTable[256 + kk] + KL_CubicTable[kk] + KL_CubicTable[256 - kk] +
                     KL_CubicTable[512 - kk]) *
                        256)
        << d;
  }
}

std::unique_ptr<CKL_Bitmap> Gray(KL_INT32 width, KL_INT32 height, uint32_t seed) {
  auto bitmap = std::make_unique<CKL_Bitmap>();
  EXPECT_TRUE(bitmap->Create(width, height, KL_DIB_8bppRgb));
  std::mt19937 random(seed);
  for (KL_INT32 i = 0; i < bitmap->GetPitch() * height; ++i)
    bitmap->GetBuffer()[i] = static_cast<KL_BYTE>(random());
  return bitmap;
}

// Regression: box weights rounded one by one summed past 65536 for shrinks
// by more than about 530, and white columns wrapped round to black.
TEST(ImageStretcherTest, WhiteStaysWhiteWhateverTheShrink) {
  for (KL_INT32 width = 2; width <= 5000; ++width) {
    CKL_Bitmap src;
    ASSERT_TRUE(src.Create(width, 1, KL_DIB_8bppRgb));
    std::memset(src.GetBuffer(), 255, src.GetPitch());
    RowCollector rows;
    CKL_ImageStretcher stretcher;
    EXPECT_FALSE(stretcher.Start(&rows, &src, 1, 1, KL_RECT{0, 0, 1, 1}, 0));
    ASSERT_EQ(rows.rows.size(), 1u);
    ASSERT_EQ(rows.rows[0], (Bytes{255})) << "width " << width;
  }
  // The same for colour rows, shrunk both ways.
  CKL_Bitmap wide;
  ASSERT_TRUE(wide.Create(7000, 100, KL_DIB_Rgb));
  std::memset(wide.GetBuffer(), 255, static_cast<size_t>(wide.GetPitch()) * 100);
  RowCollector rows;
  CKL_ImageStretcher stretcher;
  EXPECT_FALSE(stretcher.Start(&rows, &wide, 10, 10, KL_RECT{0, 0, 10, 10}, 0));
  ASSERT_EQ(rows.rows.size(), 10u);
  for (const Bytes& row : rows.rows) EXPECT_EQ(row, Bytes(30, 255));
}

TEST(StretchEngineTest, LinearOrNearestWithoutFlags) {
  auto src = Gray(10, 10, 1);
  const KL_RECT clip{0, 0, 20, 20};
  // 400 destination pixels < 8 x 100: linear.
  CKL_StretchEngine small(nullptr, KL_DIB_8bppRgb, 20, 20, clip, src.get(), 0);
  EXPECT_EQ(small.GetFlags(), KL_STRETCH_LINEAR);
  // 30 x 30 = 900 >= 800: nearest neighbour.
  CKL_StretchEngine large(nullptr, KL_DIB_8bppRgb, 30, 30, clip, src.get(), 0);
  EXPECT_EQ(large.GetFlags(), 0);
}

TEST(ImageStretcherTest, StretchesAndMirrors) {
  CKL_Bitmap src;
  ASSERT_TRUE(src.Create(2, 1, KL_DIB_8bppRgb));
  src.GetBuffer()[0] = 0;
  src.GetBuffer()[1] = 200;
  RowCollector rows;
  CKL_ImageStretcher stretcher;
  EXPECT_FALSE(stretcher.Start(&rows, &src, 4, 1, KL_RECT{0, 0, 4, 1}, KL_STRETCH_LINEAR));
  EXPECT_EQ(rows.rows[0], (Bytes{0, 50, 150, 200}));

  RowCollector mirrored;
  CKL_ImageStretcher again;
  EXPECT_FALSE(again.Start(&mirrored, &src, -4, 1, KL_RECT{0, 0, 4, 1}, KL_STRETCH_LINEAR));
  EXPECT_EQ(mirrored.rows[0], (Bytes{200, 150, 50, 0}));

  RowCollector quick;
  CKL_ImageStretcher fast;
  EXPECT_FALSE(fast.Start(&quick, &src, -4, 1, KL_RECT{0, 0, 4, 1}, KL_STRETCH_QUICK));
  EXPECT_EQ(quick.rows[0], (Bytes{200, 200, 0, 0}));

  RowCollector refusing;
  refusing.refuse = true;
  CKL_ImageStretcher refused;
  EXPECT_FALSE(refused.Start(&refusing, &src, 4, 1, KL_RECT{0, 0, 4, 1}, 0));
  EXPECT_EQ(refusing.delivered, 0);
}

TEST(ImageStretcherTest, OneBitPaletteBecomesInterpolatedLevels) {
  CKL_Bitmap src;
  ASSERT_TRUE(src.Create(2, 1, KL_DIB_1bppRgb));
  const KL_UINT32 palette[2] = {0xFF000000, 0xFFFFFFFF};
  src.CopyPalette(palette, 2);
  src.GetBuffer()[0] = 0x40;  // black, white
  RowCollector rows;
  CKL_ImageStretcher stretcher;
  EXPECT_FALSE(stretcher.Start(&rows, &src, 4, 1, KL_RECT{0, 0, 4, 1}, KL_STRETCH_LINEAR));
  EXPECT_EQ(rows.format, KL_DIB_8bppRgb);
  ASSERT_EQ(rows.palette.size(), 256u);
  EXPECT_EQ(rows.palette[0], 0xFF000000u);
  EXPECT_EQ(rows.palette[128], 0xFF808080u);
  EXPECT_EQ(rows.palette[255], 0xFFFFFFFFu);
  EXPECT_EQ(rows.rows[0], (Bytes{0, 63, 191, 255}));
}

TEST(ImageStretcherTest, OneBitShrinksEqualTheSameImageInGrayLevels) {
  // Whole bytes and words of a 1-bit row are summed at once; the result
  // must be what the same pixels give as 0 and 255 gray levels (at the
  // same size: copied), at every clip offset.
  constexpr KL_INT32 kWidth = 1003, kHeight = 9;
  CKL_Bitmap bits, gray;
  ASSERT_TRUE(bits.Create(kWidth, kHeight, KL_DIB_1bppRgb));
  ASSERT_TRUE(gray.Create(kWidth, kHeight, KL_DIB_8bppRgb));
  const KL_UINT32 palette[2] = {0xFF000000, 0xFFFFFFFF};
  bits.CopyPalette(palette, 2);
  std::memset(bits.GetBuffer(), 0, static_cast<size_t>(bits.GetPitch()) * kHeight);
  std::mt19937 random(7);
  for (KL_INT32 y = 0; y < kHeight; ++y) {
    for (KL_INT32 x = 0; x < kWidth; ++x) {
      // Runs and noise, so whole set and clear bytes and mixed ones occur.
      const bool set = (x / 37 + y) % 3 == 0 ? true : (x / 37) % 3 == 1 ? false : random() & 1;
      if (set) bits.GetBuffer()[y * bits.GetPitch() + x / 8] |= 0x80 >> (x % 8);
      gray.GetBuffer()[y * gray.GetPitch() + x] = set ? 255 : 0;
    }
  }
  for (KL_INT32 dest_width : {3, 29, 100, 251, 500, 1003}) {
    for (KL_INT32 clip_left : {0, 1, dest_width / 3}) {
      SCOPED_TRACE(std::to_string(dest_width) + " from " + std::to_string(clip_left));
      const KL_RECT clip{clip_left, 0, dest_width, 3};
      RowCollector from_bits, from_gray;
      CKL_ImageStretcher a, b;
      a.Start(&from_bits, &bits, dest_width, 3, clip, KL_STRETCH_LINEAR);
      b.Start(&from_gray, &gray, dest_width, 3, clip, KL_STRETCH_LINEAR);
      EXPECT_EQ(from_bits.rows, from_gray.rows);
    }
  }
}

TEST(ImageStretcherTest, ProgressiveFromOneMillionPixels) {
  CKL_Bitmap exact, below;
  ASSERT_TRUE(exact.Create(1000, 1000, KL_DIB_8bppMask));
  ASSERT_TRUE(below.Create(999999, 1, KL_DIB_8bppMask));
  std::memset(exact.GetBuffer(), 9, exact.GetPitch() * 1000);
  std::memset(below.GetBuffer(), 9, below.GetPitch());
  RowCollector a, b;
  CKL_ImageStretcher progressive, at_once;
  EXPECT_TRUE(progressive.Start(&a, &exact, 10, 10, KL_RECT{0, 0, 10, 10}, 0));
  EXPECT_EQ(a.delivered, 0);
  EXPECT_FALSE(progressive.Continue(nullptr));
  EXPECT_EQ(a.delivered, 10);
  EXPECT_FALSE(at_once.Start(&b, &below, 10, 1, KL_RECT{0, 0, 10, 1}, 0));
  EXPECT_EQ(b.delivered, 1);
}

// Pauses at every question.
class AlwaysPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override {
    ++asked;
    return 1;
  }
  int asked = 0;
};

TEST(ImageStretcherTest, PausedAndResumedGivesTheSameRows) {
  auto src = std::make_unique<CKL_Bitmap>();
  ASSERT_TRUE(src->Create(1200, 900, KL_DIB_Rgb));
  std::mt19937 random(3);
  for (KL_INT32 i = 0; i < src->GetPitch() * 900; ++i)
    src->GetBuffer()[i] = static_cast<KL_BYTE>(random());
  const KL_RECT clip{10, 20, 410, 300};
  RowCollector paused, plain;
  CKL_ImageStretcher first, second;
  AlwaysPause pause;
  ASSERT_TRUE(first.Start(&paused, src.get(), 500, 400, clip, 0));
  int pauses = 0;
  while (first.Continue(&pause)) ++pauses;
  EXPECT_GT(pauses, 50);
  ASSERT_TRUE(second.Start(&plain, src.get(), 500, 400, clip, 0));
  EXPECT_FALSE(second.Continue(nullptr));
  EXPECT_EQ(paused.rows, plain.rows);
  EXPECT_EQ(paused.delivered, 280);
}

TEST(ImageStretcherTest, RowsFilteredAsTheyArriveEqualTheFlippedWholeImage) {
  // An upright stretch filters each row through a ring of source rows; a
  // flipped one keeps the whole intermediate. The same pixels, flipped in
  // the source and flipped back by the stretch, must give the same rows.
  const struct {
    KL_INT32 format, width, height, dest_width, dest_height;
    KL_RECT clip;
    KL_INT32 flags;
  } cases[] = {
      {KL_DIB_8bppRgb, 300, 211, 40, 17, {0, 0, 40, 17}, 0},
      {KL_DIB_Rgb, 120, 97, 50, 33, {5, 3, 45, 30}, 0},
      {KL_DIB_Argb, 64, 80, 30, 45, {0, 0, 30, 45}, KL_STRETCH_LINEAR},
      {KL_DIB_Rgb, 20, 15, 60, 61, {0, 7, 60, 50}, KL_STRETCH_CUBIC},
      {KL_DIB_1bppRgb, 1000, 400, 37, 11, {0, 0, 37, 11}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.dest_height));
    CKL_Bitmap upright, flipped;
    ASSERT_TRUE(upright.Create(c.width, c.height, c.format));
    ASSERT_TRUE(flipped.Create(c.width, c.height, c.format));
    if (c.format == KL_DIB_1bppRgb) {
      const KL_UINT32 palette[2] = {0xFF000000, 0xFFFFFFFF};
      upright.CopyPalette(palette, 2);
      flipped.CopyPalette(palette, 2);
    }
    std::mt19937 random(11);
    const KL_INT32 pitch = upright.GetPitch();
    for (KL_INT32 y = 0; y < c.height; ++y) {
      for (KL_INT32 i = 0; i < pitch; ++i) {
        const KL_BYTE value = static_cast<KL_BYTE>(random());
        upright.GetBuffer()[y * pitch + i] = value;
        flipped.GetBuffer()[(c.height - 1 - y) * pitch + i] = value;
      }
    }
    RowCollector ring, whole;
    CKL_ImageStretcher a, b;
    a.Start(&ring, &upright, c.dest_width, c.dest_height, c.clip, c.flags);
    b.Start(&whole, &flipped, c.dest_width, -c.dest_height, c.clip, c.flags);
    while (a.Continue(nullptr)) {
    }
    while (b.Continue(nullptr)) {
    }
    ASSERT_EQ(ring.rows.size(), whole.rows.size());
    ASSERT_GT(ring.delivered, 0);
    EXPECT_EQ(ring.rows, whole.rows);
    EXPECT_EQ(ring.alpha, whole.alpha);
  }
}

// Gray rows of 200, every odd row unreadable.
class OddRowsMissing final : public CKL_DIBSource {
 public:
  OddRowsMissing() : row_(8, 200) {
    width_ = 8;
    height_ = 8;
    bpp_ = 8;
    pitch_ = 8;
  }
  const KL_BYTE* GetScanline(KL_INT32 line) const override {
    return line % 2 ? nullptr : row_.data();
  }
  void DownSampleScanline(KL_INT32, KL_BYTE*, KL_INT32, KL_INT32, bool, KL_INT32,
                          KL_INT32) const override {}

 private:
  std::vector<KL_BYTE> row_;
};

TEST(StretchEngineTest, UnreadableRowsCountAsZeros) {
  // Not as the rows filtered before them, nor as stale memory.
  const OddRowsMissing src;
  for (KL_INT32 dest_height : {4, -4}) {
    RowCollector rows;
    rows.SetInfo(4, 4, KL_DIB_8bppRgb, nullptr);
    CKL_StretchEngine engine(&rows, KL_DIB_8bppRgb, 4, dest_height, KL_RECT{0, 0, 4, 4}, &src,
                             KL_STRETCH_LINEAR);
    ASSERT_TRUE(engine.StartStretchHorz());
    EXPECT_FALSE(engine.Continue(nullptr));
    EXPECT_EQ(rows.delivered, 4);
    for (const Bytes& row : rows.rows) EXPECT_EQ(row, Bytes(4, 100)) << dest_height;
  }
}

TEST(ImageStretcherTest, AlphaSourcesAreFilteredPremultiplied) {
  // An opaque red pixel beside a transparent green one: the green colour
  // must not bleed into the mixed pixels.
  CKL_Bitmap src;
  ASSERT_TRUE(src.Create(2, 1, KL_DIB_Argb));
  const KL_BYTE pixels[8] = {0, 0, 255, 255, 0, 255, 0, 0};
  std::memcpy(src.GetBuffer(), pixels, 8);
  RowCollector rows;
  CKL_ImageStretcher stretcher;
  EXPECT_FALSE(stretcher.Start(&rows, &src, 4, 1, KL_RECT{0, 0, 4, 1}, KL_STRETCH_LINEAR));
  const Bytes& row = rows.rows[0];
  EXPECT_EQ(row[1 * 4 + 1], 0);    // green of a mixed pixel
  EXPECT_EQ(row[1 * 4 + 2], 255);  // red
  EXPECT_EQ(row[1 * 4 + 3], 191);  // alpha 0.75
}

}  // namespace

// A 24-bit bitmap's rows, also handed out red first on even rows (odd rows
// only through GetScanline, as a source may answer either way per row).
class RedFirstOnEvenRows final : public CKL_DIBSource {
 public:
  explicit RedFirstOnEvenRows(const CKL_Bitmap& bitmap) : bitmap_(bitmap) {
    width_ = bitmap.GetWidth();
    height_ = bitmap.GetHeight();
    bpp_ = 24;
    pitch_ = bitmap.GetPitch();
    // Exactly the row's bytes, so that a read past its end shows (under
    // the address sanitizer).
    reversed_ = std::make_unique<KL_BYTE[]>(static_cast<size_t>(width_) * 3);
  }
  const KL_BYTE* GetScanline(KL_INT32 line) const override { return bitmap_.GetScanline(line); }
  const KL_BYTE* GetReversedScanline(KL_INT32 line) const override {
    if (line % 2) return nullptr;
    ++reversed_rows;
    const KL_BYTE* row = bitmap_.GetScanline(line);
    for (KL_INT32 x = 0; x < width_; ++x) {
      for (int k = 0; k < 3; ++k) reversed_[3 * x + k] = row[3 * x + 2 - k];
    }
    return reversed_.get();
  }
  void DownSampleScanline(KL_INT32, KL_BYTE*, KL_INT32, KL_INT32, bool, KL_INT32,
                          KL_INT32) const override {}

  mutable int reversed_rows = 0;

 private:
  const CKL_Bitmap& bitmap_;
  std::unique_ptr<KL_BYTE[]> reversed_;
};

std::vector<Bytes> StretchRows(const CKL_DIBSource* src, KL_INT32 dest_format, KL_INT32 dest_width,
                               KL_INT32 dest_height, const KL_RECT& clip, KL_INT32 flags) {
  RowCollector rows;
  rows.SetInfo(clip.right - clip.left, clip.bottom - clip.top, dest_format, nullptr);
  CKL_StretchEngine engine(&rows, dest_format, dest_width, dest_height, clip, src, flags);
  EXPECT_TRUE(engine.StartStretchHorz());
  EXPECT_FALSE(engine.Continue(nullptr));
  return rows.rows;
}

TEST(StretchEngineTest, RgbRowsGiveTheSameSumsWhateverTheirLayout) {
  // Shrinks of 24-bit rows sum two taps at a time, from rows in either
  // channel order; 32-bit rows of the same pixels take the plain loop, so
  // all must agree to the byte: at shrinks of about 2 (edge weights near
  // the 16-bit limit) to 40, odd tap counts, clips reaching the last source
  // pixel, and enlargements.
  const struct {
    KL_INT32 width, height, dest_width, dest_height;
    KL_RECT clip;
    KL_INT32 flags;
  } cases[] = {
      {5100, 24, 612, 3, {0, 0, 612, 3}, 0},
      {1001, 7, 499, 5, {0, 0, 499, 5}, 0},
      {1001, 7, 333, 4, {300, 1, 333, 4}, KL_STRETCH_LINEAR},
      {997, 9, 25, 9, {0, 0, 25, 9}, 0},
      {64, 5, 63, 5, {0, 0, 63, 5}, 0},
      {64, 5, 64, 5, {0, 0, 64, 5}, 0},
      {64, 5, 64, 3, {7, 0, 50, 3}, 0},
      {300, 6, -101, 6, {0, 0, 101, 6}, 0},
      {40, 4, 130, 9, {3, 0, 120, 9}, KL_STRETCH_LINEAR},
      {20, 4, 70, 8, {0, 0, 70, 8}, KL_STRETCH_CUBIC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " to " + std::to_string(c.dest_width));
    CKL_Bitmap rgb, rgb32;
    ASSERT_TRUE(rgb.Create(c.width, c.height, KL_DIB_Rgb));
    ASSERT_TRUE(rgb32.Create(c.width, c.height, KL_DIB_Rgb32));
    std::mt19937 random(c.width);
    for (KL_INT32 y = 0; y < c.height; ++y) {
      for (KL_INT32 x = 0; x < c.width; ++x) {
        for (int k = 0; k < 3; ++k) {
          // Mostly extremes, where a wrong weight or lane shows most.
          const KL_UINT32 r = random();
          const KL_BYTE value = r % 4 == 0 ? 0 : r % 4 == 1 ? 255 : static_cast<KL_BYTE>(r >> 8);
          rgb.GetBuffer()[y * rgb.GetPitch() + 3 * x + k] = value;
          rgb32.GetBuffer()[y * rgb32.GetPitch() + 4 * x + k] = value;
        }
      }
    }
    const RedFirstOnEvenRows red_first(rgb);
    for (KL_INT32 dest_format : {KL_DIB_Rgb, KL_DIB_Rgb32}) {
      const auto expected =
          StretchRows(&rgb32, dest_format, c.dest_width, c.dest_height, c.clip, c.flags);
      EXPECT_EQ(StretchRows(&rgb, dest_format, c.dest_width, c.dest_height, c.clip, c.flags),
                expected);
      EXPECT_EQ(StretchRows(&red_first, dest_format, c.dest_width, c.dest_height, c.clip, c.flags),
                expected);
    }
    EXPECT_GT(red_first.reversed_rows, 0);
  }
}

// The premultiplied filter of 32-bit pixels with alpha, written out tap by
// tap in 64 bits: each horizontal tap weighted by its alpha, each vertical
// sum divided by its alpha, and a pixel whose alpha sums to zero keeping the
// colour of the row before.
std::vector<Bytes> ArgbReference(const CKL_Bitmap& src, KL_INT32 dest_width, KL_INT32 dest_height,
                                 KL_INT32 flags) {
  const bool cubic = (flags & KL_STRETCH_CUBIC) != 0;
  auto clamp_color = [](KL_INT64 sum) { return std::clamp<KL_INT64>(sum, 0, 0xff0000) >> 16; };
  CKL_WeightTable columns, rows;
  const KL_INT32 w = src.GetWidth(), h = src.GetHeight();
  EXPECT_TRUE(columns.Calc(dest_width, 0, dest_width, w, 0, w, flags));
  EXPECT_TRUE(rows.Calc(dest_height, 0, dest_height, h, 0, h, flags));
  std::vector<Bytes> inter(h, Bytes(static_cast<size_t>(dest_width) * 4));
  for (KL_INT32 y = 0; y < h; ++y) {
    const KL_BYTE* s = src.GetScanline(y);
    for (KL_INT32 col = 0; col < dest_width; ++col) {
      const KL_PixelWeight* pw = columns.GetPixelWeight(col);
      KL_INT64 sums[3] = {}, alpha = 0;
      for (KL_INT32 j = pw->src_start; j <= pw->src_end; ++j) {
        const KL_INT64 weight = KL_INT64{pw->weights[j - pw->src_start]} * s[4 * j + 3] / 255;
        alpha += weight;
        for (int k = 0; k < 3; ++k) sums[k] += weight * s[4 * j + k];
      }
      for (int k = 0; k < 3; ++k)
        inter[y][4 * col + k] = static_cast<KL_BYTE>(clamp_color(sums[k]));
      inter[y][4 * col + 3] =
          static_cast<KL_BYTE>(std::clamp<KL_INT64>(alpha, 0, 0x10000) * 255 >> 16);
    }
  }
  std::vector<Bytes> out;
  Bytes row(static_cast<size_t>(dest_width) * 4, 0);
  for (KL_INT32 r = 0; r < dest_height; ++r) {
    const KL_PixelWeight* pw = rows.GetPixelWeight(r);
    for (KL_INT32 col = 0; col < dest_width; ++col) {
      KL_INT64 sums[3] = {}, alpha = 0;
      for (KL_INT32 j = pw->src_start; j <= pw->src_end; ++j) {
        const KL_INT64 weight = pw->weights[j - pw->src_start];
        for (int k = 0; k < 3; ++k) sums[k] += weight * inter[j][4 * col + k];
        alpha += weight * inter[j][4 * col + 3];
      }
      if (cubic) alpha = std::clamp<KL_INT64>(alpha, 0, 0xff0000);
      if (alpha) {
        for (int k = 0; k < 3; ++k) {
          const KL_INT64 c = cubic ? std::clamp<KL_INT64>(sums[k], 0, 0xff0000) : sums[k];
          row[4 * col + k] = static_cast<KL_BYTE>(std::min<KL_INT64>(c * 255 / alpha, 255));
        }
      }
      row[4 * col + 3] = static_cast<KL_BYTE>(clamp_color(alpha));
    }
    out.push_back(row);
  }
  return out;
}

TEST(StretchEngineTest, AlphaRowsGiveTheTapByTapResults) {
  // Opaque rows and opaque pixels take loops without a division per tap or
  // pixel; rows with a transparent or half-covered pixel, and edges between
  // painted and unpainted areas (a shading's buffer), must come out as the
  // tap-by-tap filter gives them, enlarged (twice, as a shading buffer is at
  // 300 dpi) and shrunk, linear and cubic.
  const struct {
    KL_INT32 width, height, dest_width, dest_height, flags;
  } cases[] = {
      {40, 30, 80, 60, KL_STRETCH_LINEAR},
      {37, 21, 101, 50, KL_STRETCH_LINEAR},
      {90, 40, 31, 17, 0},
      {20, 12, 70, 41, KL_STRETCH_CUBIC},
      {64, 8, 64, 8, KL_STRETCH_LINEAR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " to " + std::to_string(c.dest_width));
    CKL_Bitmap src;
    ASSERT_TRUE(src.Create(c.width, c.height, KL_DIB_Argb));
    std::mt19937 random(c.width * 7 + c.flags);
    for (KL_INT32 y = 0; y < c.height; ++y) {
      KL_BYTE* row = src.GetBuffer() + y * src.GetPitch();
      for (KL_INT32 x = 0; x < c.width; ++x) {
        const KL_UINT32 r = random();
        for (int k = 0; k < 3; ++k)
          row[4 * x + k] = r % 3 == 0 ? 255 : static_cast<KL_BYTE>(random() >> 8);
        // Row bands: opaque, opaque with one unpainted pixel, unpainted to
        // the right of a slanted edge, every alpha.
        KL_BYTE alpha = 255;
        if (y % 4 == 1 && x == (y * 5) % c.width) alpha = 0;
        if (y % 4 == 2 && x > y) alpha = 0;
        if (y % 4 == 3) alpha = static_cast<KL_BYTE>(r >> 16);
        row[4 * x + 3] = alpha;
      }
    }
    EXPECT_EQ(StretchRows(&src, KL_DIB_Argb, c.dest_width, c.dest_height,
                          KL_RECT{0, 0, c.dest_width, c.dest_height}, c.flags),
              ArgbReference(src, c.dest_width, c.dest_height, c.flags));
  }
}
