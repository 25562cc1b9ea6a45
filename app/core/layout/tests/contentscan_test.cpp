// The row scan of the content box against a plain per-pixel scan: the box
// fit visible uses must not move by a pixel, whatever the bitmap's format,
// pitch or ink.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/layout/creader_contentscan.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace {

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

// A white bitmap over rows the test owns, pitch bytes each; the bytes past
// each row are ink, which the scan must never read as pixels.
struct Page {
  Page(int32_t w, int32_t h, int32_t format, int32_t pad)
      : pitch(w * 4 + pad), rows(static_cast<size_t>(pitch) * h + 4, 0x00) {
    for (int32_t y = 0; y < h; ++y)
      std::fill_n(rows.begin() + static_cast<size_t>(y) * pitch, w * 4, KL_BYTE{0xFF});
    ok = bitmap.Create(w, h, format, rows.data(), pitch);
  }
  // Ink of one channel: a pixel with any of its first three bytes below
  // 0xFF; the fourth byte alone never makes ink.
  void Ink(int32_t x, int32_t y, int channel = 0) {
    rows[static_cast<size_t>(y) * pitch + x * 4 + channel] = 0xFE;
  }
  int32_t pitch;
  std::vector<KL_BYTE> rows;
  CKL_Bitmap bitmap;
  bool ok = false;
};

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

struct Format {
  int32_t code;
  const char* name;
};
constexpr Format kFormats[] = {
    {KL_DIB_Rgb32, "rgb32"}, {KL_DIB_Argb, "argb"}, {KL_DIB_Cmyk, "cmyk"}, {KL_DIB_Cmyka, "cmyka"}};
constexpr int32_t kPads[] = {0, 4, 12};

struct Shape {
  const char* name;
  int32_t w, h;
  void (*ink)(Page&, int32_t w, int32_t h);
};

const Shape kShapes[] = {
    {"empty", 7, 5, [](Page&, int32_t, int32_t) {}},
    {"all ink", 7, 5,
     [](Page& p, int32_t w, int32_t h) {
       for (int32_t y = 0; y < h; ++y)
         for (int32_t x = 0; x < w; ++x) p.Ink(x, y, (x + y) % 3);
     }},
    {"top left", 7, 5, [](Page& p, int32_t, int32_t) { p.Ink(0, 0); }},
    {"top right", 7, 5, [](Page& p, int32_t w, int32_t) { p.Ink(w - 1, 0, 1); }},
    {"bottom left", 7, 5, [](Page& p, int32_t, int32_t h) { p.Ink(0, h - 1, 2); }},
    {"bottom right", 7, 5, [](Page& p, int32_t w, int32_t h) { p.Ink(w - 1, h - 1); }},
    {"one inside", 7, 5, [](Page& p, int32_t, int32_t) { p.Ink(3, 2); }},
    {"two corners", 7, 5,
     [](Page& p, int32_t w, int32_t h) {
       p.Ink(0, 0);
       p.Ink(w - 1, h - 1);
     }},
    {"other two corners", 7, 5,
     [](Page& p, int32_t w, int32_t h) {
       p.Ink(w - 1, 0);
       p.Ink(0, h - 1);
     }},
    {"edges only", 8, 6,
     [](Page& p, int32_t w, int32_t h) {
       for (int32_t x = 0; x < w; ++x) {
         p.Ink(x, 0);
         p.Ink(x, h - 1);
       }
       for (int32_t y = 0; y < h; ++y) {
         p.Ink(0, y);
         p.Ink(w - 1, y);
       }
     }},
    {"top row only", 8, 6,
     [](Page& p, int32_t w, int32_t) {
       for (int32_t x = 2; x < w; ++x) p.Ink(x, 0);
     }},
    {"left column below the top", 8, 6,
     [](Page& p, int32_t, int32_t h) {
       p.Ink(5, 1);
       for (int32_t y = 3; y < h; ++y) p.Ink(0, y);
     }},
    {"staircase", 9, 9,
     [](Page& p, int32_t w, int32_t) {
       for (int32_t i = 1; i < w; ++i) p.Ink(w - i, i);
     }},
    {"one row", 9, 1, [](Page& p, int32_t, int32_t) { p.Ink(2, 0); }},
    {"one column", 1, 9, [](Page& p, int32_t, int32_t) { p.Ink(0, 4); }},
    {"one pixel bitmap ink", 1, 1, [](Page& p, int32_t, int32_t) { p.Ink(0, 0); }},
};

TEST(ContentScan, FindsTheBoxThePerPixelScanFindsForEveryShapeFormatAndPitch) {
  for (const Format& format : kFormats) {
    for (int32_t pad : kPads) {
      for (const Shape& shape : kShapes) {
        Page page(shape.w, shape.h, format.code, pad);
        ASSERT_TRUE(page.ok);
        shape.ink(page, shape.w, shape.h);
        ExpectSameBox(page,
                      std::string(shape.name) + " " + format.name + " pad " + std::to_string(pad));
      }
    }
  }
}

TEST(ContentScan, TheFourthByteAloneIsNoInk) {
  Page page(6, 4, KL_DIB_Argb, 0);
  ASSERT_TRUE(page.ok);
  page.Ink(2, 2, 3);
  CReader_ContentBox box;
  EXPECT_FALSE(creader_framerenderer::ScanContentBox(page.bitmap, box));
}

TEST(ContentScan, FindsTheBoxThePerPixelScanFindsOnScatteredInk) {
  std::mt19937 random(331);
  for (int run = 0; run < 3000; ++run) {
    const int32_t w = 1 + static_cast<int32_t>(random() % 24);
    const int32_t h = 1 + static_cast<int32_t>(random() % 24);
    const Format& format = kFormats[random() % 4];
    Page page(w, h, format.code, kPads[random() % 3]);
    ASSERT_TRUE(page.ok);
    const int32_t dots = static_cast<int32_t>(random() % 6);
    for (int32_t i = 0; i < dots; ++i)
      page.Ink(static_cast<int32_t>(random() % w), static_cast<int32_t>(random() % h),
               static_cast<int>(random() % 3));
    ExpectSameBox(page, "run " + std::to_string(run));
  }
}

}  // namespace
