// Bitmaps for checking a content box scan against a per-pixel one: white
// pages of every 4-byte format and a few row pitches, inked in the shapes
// whose edges a row scan can get wrong, and small pages of scattered ink.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdf/graphics/ckl_bitmap.h"

namespace contentscan_test {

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

struct Format {
  int32_t code;
  const char* name;
};
inline constexpr Format kFormats[] = {
    {KL_DIB_Rgb32, "rgb32"}, {KL_DIB_Argb, "argb"}, {KL_DIB_Cmyk, "cmyk"}, {KL_DIB_Cmyka, "cmyka"}};
inline constexpr int32_t kPads[] = {0, 4, 12};

struct Shape {
  const char* name;
  int32_t w, h;
  void (*ink)(Page&, int32_t w, int32_t h);
};

inline const Shape kShapes[] = {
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

// Calls check(page, what) for every shape in every format and pitch.
template <class Check>
void ForEveryShapeFormatAndPitch(Check check) {
  for (const Format& format : kFormats) {
    for (int32_t pad : kPads) {
      for (const Shape& shape : kShapes) {
        Page page(shape.w, shape.h, format.code, pad);
        ASSERT_TRUE(page.ok);
        shape.ink(page, shape.w, shape.h);
        check(page, std::string(shape.name) + " " + format.name + " pad " + std::to_string(pad));
      }
    }
  }
}

// Calls check(page, what) for 3,000 small pages of up to five dots, the
// same pages on every run.
template <class Check>
void ForScatteredInk(Check check) {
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
    check(page, "run " + std::to_string(run));
  }
}

}  // namespace contentscan_test
