// The row scan of a book page's content box against a plain per-pixel scan:
// the box must not move by a pixel, whatever the bitmap's format, pitch or
// ink.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "app/core/layout/tests/contentscan_pages.h"
#include "epub/layout/cepub_contentscan.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace {

using namespace contentscan_test;

bool RefIsContent(const CKL_Bitmap& bitmap, int32_t x, int32_t y) {
  const KL_BYTE* pixel = bitmap.GetScanline(y) + x * 4;
  return (pixel[0] & pixel[1] & pixel[2]) != 0xFF;
}

// The scan as it was, one pixel per call, column by column for the right.
bool RefScan(const CKL_Bitmap& bitmap, KL_RECT& box) {
  const int32_t w = bitmap.GetWidth(), h = bitmap.GetHeight();
  int32_t top = -1, first = 0;
  for (int32_t y = 0; y < h && top < 0; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (RefIsContent(bitmap, x, y)) {
        top = y;
        first = x;
        break;
      }
    }
  }
  if (top < 0) return false;
  int32_t left = first;
  for (int32_t y = top + 1; y < h; ++y) {
    for (int32_t x = 0; x < left; ++x) {
      if (RefIsContent(bitmap, x, y)) {
        left = x;
        break;
      }
    }
  }
  int32_t bottom = top + 1;
  for (int32_t y = h - 1; y > top; --y) {
    bool row = false;
    for (int32_t x = left; x < w && !row; ++x) row = RefIsContent(bitmap, x, y);
    if (row) {
      bottom = y + 1;
      break;
    }
  }
  double right = -1;
  for (int32_t x = w - 1; x > first && right < 0; --x) {
    for (int32_t y = top; y < bottom; ++y) {
      if (RefIsContent(bitmap, x, y)) {
        right = x + 0.5;
        break;
      }
    }
  }
  if (right < 0) return false;
  box = KL_RECT{left - 2, top - 2, static_cast<int32_t>(std::trunc(right + 2)), bottom + 2};
  return true;
}

void ExpectSameBox(const Page& page, const std::string& what) {
  KL_RECT want{};
  KL_RECT got{};
  const bool want_found = RefScan(page.bitmap, want);
  const bool got_found = EPUB_ScanContentBox(page.bitmap, got);
  ASSERT_EQ(want_found, got_found) << what;
  if (!want_found) return;
  EXPECT_EQ(want.left, got.left) << what;
  EXPECT_EQ(want.top, got.top) << what;
  EXPECT_EQ(want.right, got.right) << what;
  EXPECT_EQ(want.bottom, got.bottom) << what;
}

TEST(EpubContentScan, FindsTheBoxThePerPixelScanFindsForEveryShapeFormatAndPitch) {
  ForEveryShapeFormatAndPitch(ExpectSameBox);
}

TEST(EpubContentScan, TheFourthByteAloneIsNoInk) {
  Page page(6, 4, KL_DIB_Argb, 0);
  ASSERT_TRUE(page.ok);
  page.Ink(2, 2, 3);
  KL_RECT box{};
  EXPECT_FALSE(EPUB_ScanContentBox(page.bitmap, box));
}

TEST(EpubContentScan, FindsTheBoxThePerPixelScanFindsOnScatteredInk) {
  ForScatteredInk(ExpectSameBox);
}

}  // namespace
