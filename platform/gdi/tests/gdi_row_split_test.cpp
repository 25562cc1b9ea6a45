// Large straight copies share their rows with a helper thread: every row is
// copied once, clipped and offset as a copy on one thread would be, and the
// helper's rows are done before the call returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/gdi/internal/row_split.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

TEST(RowSplit, EveryRowOnceAndAllDoneOnReturn) {
  struct Case {
    int first, last, min_rows;
  } cases[] = {{0, 0, 0},  {5, 4, 0},    {0, 1, 0},      {0, 31, 0},
               {0, 33, 0}, {7, 1000, 0}, {0, 100, 1000}, {-40, 90, 0}};
  for (const Case& k : cases) {
    for (int round = 0; round < 20; ++round) {
      const int n = std::max(0, k.last - k.first);
      std::vector<std::atomic<int>> seen(static_cast<size_t>(n));
      std::atomic<int> calls{0};
      plat::gdi::SplitRows(k.first, k.last, k.min_rows, [&](int a, int b) {
        ASSERT_LE(k.first, a);
        ASSERT_LT(a, b);
        ASSERT_LE(b, k.last);
        for (int y = a; y < b; ++y) seen[static_cast<size_t>(y - k.first)].fetch_add(1);
        calls.fetch_add(1);
      });
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(seen[static_cast<size_t>(i)].load(), 1) << k.first << ".." << k.last << " " << i;
      }
      if (n > 0 && n < k.min_rows) EXPECT_EQ(calls.load(), 1);
    }
  }
}

// Slow bands: the helper surely takes some, and the call must still wait
// for the one it is in.
TEST(RowSplit, SlowBandsOfTheHelperEndBeforeTheCallReturns) {
  for (int round = 0; round < 10; ++round) {
    std::vector<std::atomic<int>> seen(400);
    std::atomic<int> helper_bands{0};
    const std::thread::id caller = std::this_thread::get_id();
    plat::gdi::SplitRows(0, 400, 0, [&](int a, int b) {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      for (int y = a; y < b; ++y) seen[static_cast<size_t>(y)].fetch_add(1);
      if (std::this_thread::get_id() != caller) helper_bands.fetch_add(1);
    });
    for (auto& v : seen) ASSERT_EQ(v.load(), 1) << round;
    if (round == 9) EXPECT_GT(helper_bands.load(), 0);
  }
}

TEST(RowSplit, CallersOnSeveralThreadsEachGetTheirOwnRows) {
  auto run = [](int seed, bool* ok) {
    for (int round = 0; round < 50; ++round) {
      std::vector<std::atomic<int>> seen(500 + seed);
      plat::gdi::SplitRows(0, static_cast<int>(seen.size()), 0, [&](int a, int b) {
        for (int y = a; y < b; ++y) seen[static_cast<size_t>(y)].fetch_add(1);
      });
      for (auto& v : seen) *ok = *ok && v.load() == 1;
    }
  };
  bool a = true, b = true;
  std::thread other(run, 7, &b);
  run(0, &a);
  other.join();
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
}

// A canvas big enough for the shared path, a clip of two rectangles with a
// gap (rows with two spans, rows with none), and the three straight-copy
// forms: a 24-bit image decoded in place, a 24-bit image read from a column
// offset (decoded into a scratch row), and 32-bit pixels of another DC.
TEST(RowSplit, LargeStraightCopiesMatchAPixelByPixelCopy) {
  const int w = 1100, h = 420;
  std::mt19937 rng(3);
  const int pitch = (w * 3 + 3) / 4 * 4;
  std::vector<uint8_t> dib(static_cast<size_t>(pitch) * h);
  for (auto& byte : dib) byte = static_cast<uint8_t>(rng());
  BITMAPINFO info = gdi_test::Info(w, h, 24);  // bottom-up
  auto dib_pixel = [&](int x, int y) {
    const uint8_t* p = dib.data() + static_cast<size_t>(h - 1 - y) * pitch + x * 3;
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
  };
  gdi_test::Canvas other(w, h);
  other.Randomize(rng);
  const std::vector<uint32_t> other_pixels = other.Pixels();

  const RECT parts[] = {{10, 5, 500, 300}, {620, 40, 1090, 410}};
  HRGN clip = CreateRectRgnIndirect(&parts[0]);
  HRGN second = CreateRectRgnIndirect(&parts[1]);
  CombineRgn(clip, clip, second, RGN_OR);
  auto inside = [&](int x, int y) {
    for (const RECT& r : parts)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  };
  enum Form { kInPlace, kOffset, kDc };
  for (Form form : {kInPlace, kOffset, kDc}) {
    SCOPED_TRACE(testing::Message() << "form " << form);
    gdi_test::Canvas c(w, h);
    c.Fill(0x00123456);
    SelectClipRgn(c.dc, clip);
    const int dx = form == kOffset ? 3 : 0, sx = form == kOffset ? 17 : 0;
    if (form == kDc) {
      ASSERT_TRUE(BitBlt(c.dc, 0, 0, w, h, other.dc, 0, 0, SRCCOPY));
    } else {
      ASSERT_EQ(
          SetDIBitsToDevice(c.dc, dx, 0, w - sx, h, sx, 0, 0, h, dib.data(), &info, DIB_RGB_COLORS),
          h);
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint32_t expected = 0x00123456;
        if (inside(x, y) && x >= dx && x - dx + sx < w) {
          expected = form == kDc ? other_pixels[static_cast<size_t>(y) * w + x]
                                 : dib_pixel(x - dx + sx, y);
        }
        ASSERT_EQ(c.At(x, y) & (form == kDc ? 0xFFFFFFFFu : 0x00FFFFFFu),
                  expected & (form == kDc ? 0xFFFFFFFFu : 0x00FFFFFFu))
            << x << "," << y;
      }
    }
  }
  DeleteObject(second);
  DeleteObject(clip);
}

}  // namespace
