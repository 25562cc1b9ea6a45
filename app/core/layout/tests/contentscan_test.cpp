// The row scan of the content box against a plain per-pixel scan: the box
// fit visible uses must not move by a pixel, whatever the bitmap's format,
// pitch or ink.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "app/core/layout/creader_contentscan.h"
#include "app/core/layout/creader_inkrows.h"
#include "app/core/layout/tests/contentscan_pages.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace {

using namespace contentscan_test;

bool RefIsContent(const CKL_Bitmap& bitmap, int32_t x, int32_t y) {
  const KL_BYTE* pixel = bitmap.GetScanline(y) + x * 4;
  return (pixel[0] & pixel[1] & pixel[2]) != 0xFF;
}

// The scan as it was, one pixel per call, column by column for the sides.
bool RefScan(const CKL_Bitmap& bitmap, CReader_ContentBox& box) {
  const int32_t w = bitmap.GetWidth();
  const int32_t h = bitmap.GetHeight();
  int32_t top = -1;
  int32_t x0 = 0;
  for (int32_t y = 0; y < h && top < 0; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (RefIsContent(bitmap, x, y)) {
        top = y;
        x0 = x;
        break;
      }
    }
  }
  if (top < 0) return false;
  int32_t left = 0;
  int32_t u = 0;
  bool found_left = false;
  for (int32_t x = 0; x <= x0 && !found_left; ++x) {
    for (int32_t y = top + 1; y < h; ++y) {
      if (RefIsContent(bitmap, x, y)) {
        left = x;
        u = y;
        found_left = true;
        break;
      }
    }
  }
  left = std::min(left, x0);
  int32_t bottom = h - 1;
  bool found_bottom = false;
  for (int32_t y = h - 1; y > u && !found_bottom; --y) {
    for (int32_t x = left; x < w; ++x) {
      if (RefIsContent(bitmap, x, y)) {
        bottom = y + 1;
        found_bottom = true;
        break;
      }
    }
  }
  bottom = std::max(bottom, u);
  double right = 0;
  bool found = false;
  for (int32_t x = w - 1; x > x0 && !found; --x) {
    for (int32_t y = top + 1; y < bottom; ++y) {
      if (RefIsContent(bitmap, x, y)) {
        right = x + 0.5;
        found = true;
        break;
      }
    }
  }
  if (!found) return false;
  box.left = std::trunc(left - 2.0);
  box.top = std::trunc(top - 2.0);
  box.right = std::trunc(right + 2.0);
  box.bottom = std::trunc(bottom + 2.0);
  return true;
}

void ExpectSameBox(const Page& page, const std::string& what) {
  CReader_ContentBox want;
  CReader_ContentBox got;
  const bool want_found = RefScan(page.bitmap, want);
  const bool got_found = creader_framerenderer::ScanContentBox(page.bitmap, got);
  ASSERT_EQ(want_found, got_found) << what;
  if (!want_found) return;
  EXPECT_EQ(want.left, got.left) << what;
  EXPECT_EQ(want.top, got.top) << what;
  EXPECT_EQ(want.right, got.right) << what;
  EXPECT_EQ(want.bottom, got.bottom) << what;
}

TEST(ContentScan, FindsTheBoxThePerPixelScanFindsForEveryShapeFormatAndPitch) {
  ForEveryShapeFormatAndPitch(ExpectSameBox);
}

TEST(ContentScan, TheFourthByteAloneIsNoInk) {
  Page page(6, 4, KL_DIB_Argb, 0);
  ASSERT_TRUE(page.ok);
  page.Ink(2, 2, 3);
  CReader_ContentBox box;
  EXPECT_FALSE(creader_framerenderer::ScanContentBox(page.bitmap, box));
}

TEST(ContentScan, FindsTheBoxThePerPixelScanFindsOnScatteredInk) { ForScatteredInk(ExpectSameBox); }

// Pages of a few pixels' width and thousands of rows, with and without
// padding after each row, the ink in a few rows anywhere: the sides are
// found across runs of white rows.
TEST(ContentScan, FindsTheBoxThePerPixelScanFindsOnTallNarrowPages) {
  std::mt19937 random(2331);
  for (int run = 0; run < 300; ++run) {
    const int32_t w = 1 + static_cast<int32_t>(random() % 5);
    const int32_t h = 1 + static_cast<int32_t>(random() % 3000);
    Page page(w, h, kFormats[random() % 4].code, kPads[random() % 3]);
    ASSERT_TRUE(page.ok);
    for (int32_t i = static_cast<int32_t>(random() % 5); i > 0; --i) {
      page.Ink(static_cast<int32_t>(random() % w), static_cast<int32_t>(random() % h),
               static_cast<int>(random() % 3));
    }
    ExpectSameBox(page, "run " + std::to_string(run));
  }
}

// Rows of several blocks of cleared pixels, with dots beside the blocks'
// edges and white pixels whose fourth byte the drawing changed (white, but
// no longer as cleared), so that each side is found past, in and after such
// blocks.
TEST(ContentScan, FindsTheBoxThePerPixelScanFindsOnWideRows) {
  std::mt19937 random(8331);
  for (int run = 0; run < 400; ++run) {
    const int32_t w = 500 + static_cast<int32_t>(random() % 1700);
    const int32_t h = 1 + static_cast<int32_t>(random() % 6);
    Page page(w, h, kFormats[random() % 4].code, kPads[random() % 3]);
    ASSERT_TRUE(page.ok);
    auto near_an_edge = [&] {
      const int32_t edge = creader_inkrows::kClearedBlock * static_cast<int32_t>(random() % 5);
      return std::clamp<int32_t>(edge + static_cast<int32_t>(random() % 9) - 4, 0, w - 1);
    };
    for (int32_t i = static_cast<int32_t>(random() % 4); i > 0; --i) {
      const int32_t x = random() % 2 ? near_an_edge() : static_cast<int32_t>(random() % w);
      page.rows[static_cast<size_t>(random() % h) * page.pitch + x * 4 + 3] = 0x00;
    }
    for (int32_t i = static_cast<int32_t>(random() % 5); i > 0; --i) {
      const int32_t x = random() % 2 ? near_an_edge() : static_cast<int32_t>(random() % w);
      page.Ink(x, static_cast<int32_t>(random() % h), static_cast<int>(random() % 3));
    }
    ExpectSameBox(page, "run " + std::to_string(run));
  }
}

// A page is measured at its own size up to 4096 x 4096 pixels and past that
// in a bitmap of about as many, also when it is millions of times longer
// than wide: such a page took a bitmap of up to 760 MB. No side is longer
// than 65536 pixels: a page 2^31 units wide and a few hundred high took
// the whole bound in two rows.
TEST(ContentScan, APageIsMeasuredInABitmapOfBoundedSize) {
  struct Case {
    const char* what;
    int32_t width;
    int32_t height;
    int32_t want_width;
    int32_t want_height;
  } cases[] = {
      {"small page", 300, 200, 300, 200},
      {"at the bound", 4096, 4096, 4096, 4096},
      {"huge square page", 16000, 16000, 4096, 4096},
      {"wide page, scaled, then its long side cut", 2000000, 400, 65536, 58},
      {"a pixel high, as wide as can be", INT32_MAX, 1, 0, 0},
      {"a pixel wide, as high as can be", 1, INT32_MAX, 0, 0},
      {"two pixels high", 1900000000, 2, 0, 0},
      {"short side scaled to a pixel and a bit", 200000000, 20, 0, 0},
      {"short side scaled to under a pixel", 1300000000, 20, 0, 0},
      {"the largest box at 96 dpi, a banner", 19200, 480, 19200, 480},
      {"long, under the bound", 100000, 100, 65536, 100},
      {"high, under the bound", 30, 70000, 30, 65536},
  };
  constexpr double kBound = creader_framerenderer::kMaxMeasurePixels;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto size = creader_framerenderer::MeasuringSize(c.width, c.height);
    EXPECT_GE(size.width, 1);
    EXPECT_GE(size.height, 1);
    EXPECT_LE(size.width, c.width);
    EXPECT_LE(size.height, c.height);
    if (c.want_width) {
      EXPECT_EQ(size.width, c.want_width);
      EXPECT_EQ(size.height, c.want_height);
    } else {
      // Past the bound by no more than the sides' rounding, a few percent
      // on these pages; well under it only when a side was cut.
      const double pixels = static_cast<double>(size.width) * size.height;
      EXPECT_LE(pixels, kBound * 1.05);
      if (size.width < creader_framerenderer::kMaxMeasureSide &&
          size.height < creader_framerenderer::kMaxMeasureSide)
        EXPECT_GT(pixels, kBound / 2);
    }
    EXPECT_LE(size.width, creader_framerenderer::kMaxMeasureSide);
    EXPECT_LE(size.height, creader_framerenderer::kMaxMeasureSide);
  }
}

}  // namespace
