// The draw manager's fills and effects, pixel by pixel against values
// computed here from the formulas its header documents, and against small
// hand-drawn images.
#include "platform/kit/kit_draw_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gdi/gdi_region.h"
#include "platform/kit/tests/kit_draw_test_canvas.h"

namespace kit_draw_manager_test {
namespace {

using kit_draw_test::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Rounded half up between two colours: step i of n.
COLORREF Between(COLORREF s, COLORREF e, int64_t i, int64_t n) {
  auto ch = [&](int a, int b) { return static_cast<int>((a * (n - i) + b * i + n / 2) / n); };
  return RGB(ch(GetRValue(s), GetRValue(e)), ch(GetGValue(s), GetGValue(e)),
             ch(GetBValue(s), GetBValue(e)));
}

// The colour of pixel i of n of a two-colour gradient with flat parts.
COLORREF Expected(COLORREF s, COLORREF e, int i, int n, int start_flat, int end_flat) {
  const int fs = n * start_flat / 100;
  const int fe = std::min(n * end_flat / 100, n - fs);
  const int m = n - fs - fe;
  if (i < fs) return s;
  if (i >= n - fe) return e;
  if (m == 1) return s;
  return Between(s, e, i - fs, m - 1);
}

TEST(KitDrawManager, FillGradientMatchesTheFormulaInBothDirections) {
  struct Case {
    RECT rect;
    COLORREF start, end;
    bool horizontal;
    int start_flat, end_flat;
  };
  const Case cases[] = {
      {{2, 3, 30, 20}, RGB(255, 0, 10), RGB(0, 128, 250), false, 0, 0},
      {{2, 3, 30, 20}, RGB(255, 0, 10), RGB(0, 128, 250), true, 0, 0},
      {{0, 0, 40, 5}, RGB(10, 20, 30), RGB(200, 100, 0), true, 25, 10},
      {{0, 0, 5, 37}, RGB(0, 0, 0), RGB(255, 255, 255), false, 30, 30},
      {{0, 0, 7, 9}, RGB(0, 0, 0), RGB(255, 255, 255), false, 80, 80},  // overlap
      {{1, 1, 2, 9}, RGB(0, 0, 0), RGB(99, 99, 99), true, 0, 0},        // one column
      {{1, 0, 43, 40}, RGB(0, 40, 0), RGB(250, 0, 99), true, 0, 0},     // more than a band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rect.left << "," << c.rect.top << " " << c.horizontal
                                      << " " << c.start_flat << "/" << c.end_flat);
    Canvas canvas(44, 40, RGB(1, 2, 3));
    KitDrawManager(canvas.dc())
        .FillGradient(c.rect, c.start, c.end, c.horizontal, c.start_flat, c.end_flat);
    const int n = c.horizontal ? c.rect.right - c.rect.left : c.rect.bottom - c.rect.top;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) {
        const bool inside =
            x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
        const int i = c.horizontal ? x - c.rect.left : y - c.rect.top;
        const COLORREF want =
            inside ? Expected(c.start, c.end, i, n, c.start_flat, c.end_flat) : RGB(1, 2, 3);
        ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
      }
    // Which edge each colour lands on.
    if (n > 1 && c.horizontal) {
      EXPECT_EQ(canvas.At(c.rect.left, c.rect.top), c.start);
      EXPECT_EQ(canvas.At(c.rect.right - 1, c.rect.top), c.end);
    } else if (n > 1) {
      EXPECT_EQ(canvas.At(c.rect.left, c.rect.top), c.start);
      EXPECT_EQ(canvas.At(c.rect.left, c.rect.bottom - 1), c.end);
    }
  }
}

TEST(KitDrawManager, EqualColoursAreAPlainFillAndTheClipHolds) {
  Canvas canvas(10, 10);
  IntersectClipRect(canvas.dc(), 0, 0, 5, 10);
  KitDrawManager(canvas.dc()).FillGradient({0, 0, 10, 10}, RGB(9, 8, 7), RGB(9, 8, 7), false);
  EXPECT_EQ(canvas.At(4, 9), RGB(9, 8, 7));
  EXPECT_EQ(canvas.At(5, 0), kWhite);
  KitDrawManager(canvas.dc()).FillGradient({0, 0, 10, 10}, RGB(0, 0, 0), RGB(200, 0, 0), true);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(9, 0), kWhite);

  // Logical coordinates: the DC's origin moves every fill.
  Canvas moved(12, 12);
  SetViewportOrgEx(moved.dc(), 3, 2, nullptr);
  KitDrawManager draw(moved.dc());
  draw.FillGradient({0, 0, 4, 4}, RGB(0, 0, 0), RGB(30, 30, 30), true);
  draw.FillGradient({0, 5, 4, 9}, RGB(0, 0, 0), RGB(30, 30, 30), false);
  draw.FillGradient2({5, 0, 9, 4}, RGB(0, 0, 0), RGB(30, 30, 30), 45);
  EXPECT_EQ(moved.At(3, 2), RGB(0, 0, 0));
  EXPECT_EQ(moved.At(6, 2), RGB(30, 30, 30));
  EXPECT_EQ(moved.At(3, 10), RGB(30, 30, 30));
  EXPECT_EQ(moved.At(11, 5), RGB(30, 30, 30));
  EXPECT_EQ(moved.At(2, 2), kWhite);
  EXPECT_EQ(moved.At(3, 1), kWhite);
}

TEST(KitDrawManager, AngledGradientMatchesTheFormula) {
  const COLORREF s = RGB(250, 10, 0), e = RGB(0, 90, 255);
  const RECT rect{3, 2, 23, 72};  // rows in more than one band
  const int w = 20, h = 70;
  for (int angle : {0, 45, 90, 405, -30}) {
    SCOPED_TRACE(angle);
    Canvas canvas(26, 76);
    KitDrawManager(canvas.dc()).FillGradient2(rect, s, e, angle);
    const double rad = (angle % 360) * 3.14159265358979323846 / 180.0;
    const int64_t cs = std::lround(std::cos(rad) * 16384), sn = std::lround(std::sin(rad) * 16384);
    auto p = [&](int64_t x, int64_t y) { return cs * (2 * x + 1) + sn * (2 * y + 1); };
    const int64_t corners[] = {p(0, 0), p(w - 1, 0), p(0, h - 1), p(w - 1, h - 1)};
    const int64_t p0 = *std::min_element(corners, corners + 4);
    const int64_t p1 = *std::max_element(corners, corners + 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(canvas.At(rect.left + x, rect.top + y), Between(s, e, p(x, y) - p0, p1 - p0))
            << x << "," << y;
    if (angle >= 0) {  // from the top-left corner to the bottom-right one
      EXPECT_EQ(canvas.At(rect.left, rect.top), s);
      EXPECT_EQ(canvas.At(rect.right - 1, rect.bottom - 1), e);
    } else {  // 330 degrees: from the bottom-left corner to the top-right one
      EXPECT_EQ(canvas.At(rect.left, rect.bottom - 1), s);
      EXPECT_EQ(canvas.At(rect.right - 1, rect.top), e);
    }
    EXPECT_EQ(canvas.At(rect.left - 1, rect.top), kWhite);
  }
  // 0 and 90 degrees are the horizontal and vertical two-colour fills.
  for (bool horizontal : {true, false}) {
    Canvas a(20, 12), b(20, 12);
    KitDrawManager(a.dc()).FillGradient2({0, 0, 20, 12}, s, e, horizontal ? 0 : 90);
    KitDrawManager(b.dc()).FillGradient({0, 0, 20, 12}, s, e, horizontal);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << horizontal;
  }
}

TEST(KitDrawManager, FramesAndShadowsMatchHandDrawnImages) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  {
    Canvas canvas(6, 5);
    KitDrawManager(canvas.dc()).Draw3dRect({1, 1, 5, 4}, red, blue);
    EXPECT_EQ(canvas.Text({{kWhite, '.'}, {red, 'r'}, {blue, 'b'}}),
              "......\n"
              ".rrrb.\n"
              ".r..b.\n"
              ".bbbb.\n"
              "......\n");
  }
  // keep: 75% one pixel from the shadow's outer edge, 50% deeper.
  const COLORREF a = RGB(191, 191, 191), b = RGB(128, 128, 128);
  const std::map<COLORREF, char> legend{{kWhite, '.'}, {a, 'a'}, {b, 'b'}};
  {
    Canvas canvas(9, 8);
    KitDrawManager(canvas.dc()).DrawShadow({1, 1, 4, 5}, 2, 50, 100, true);
    EXPECT_EQ(canvas.Text(legend),
              ".........\n"
              ".........\n"
              ".........\n"
              "....aa...\n"
              "....ba...\n"
              "...aba...\n"
              "...aaa...\n"
              ".........\n");
  }
  {
    Canvas canvas(9, 8);
    KitDrawManager(canvas.dc()).DrawShadow({4, 1, 7, 4}, 2, 50, 100, false);
    EXPECT_EQ(canvas.Text(legend),
              ".........\n"
              ".........\n"
              ".........\n"
              "..aa.....\n"
              "..aba....\n"
              "..aaa....\n"
              ".........\n"
              ".........\n");
  }
}

TEST(KitDrawManager, HighlightGrayMirrorAndAlpha) {
  const COLORREF key = RGB(255, 0, 255);
  Canvas canvas(4, 2);
  canvas.Set(0, 0, RGB(100, 0, 200));
  canvas.Set(1, 0, key);
  canvas.Set(2, 0, RGB(0, 0, 0));
  canvas.Set(3, 0, RGB(10, 20, 30));
  KitDrawManager draw(canvas.dc());
  draw.HighlightRect({0, 0, 3, 1}, 50, key);
  EXPECT_EQ(canvas.At(0, 0), RGB(100 + (155 * 50 + 50) / 100, 128, 200 + (55 * 50 + 50) / 100));
  EXPECT_EQ(canvas.At(1, 0), key);
  EXPECT_EQ(canvas.At(2, 0), RGB(128, 128, 128));
  EXPECT_EQ(canvas.At(3, 0), RGB(10, 20, 30));  // outside

  draw.GrayRect({3, 0, 4, 1}, 0);
  const int g = (77 * 10 + 150 * 20 + 29 * 30 + 128) / 256;
  EXPECT_EQ(canvas.At(3, 0), RGB(g, g, g));

  draw.MirrorRect({0, 0, 4, 1}, true);
  EXPECT_EQ(canvas.At(0, 0), RGB(g, g, g));
  EXPECT_EQ(canvas.At(2, 0), key);
  draw.MirrorRect({0, 0, 1, 2}, false);
  EXPECT_EQ(canvas.At(0, 1), RGB(g, g, g));
  EXPECT_EQ(canvas.At(0, 0), kWhite);

  draw.FillAlpha({1, 1, 3, 2}, RGB(0, 0, 100), 64);
  EXPECT_EQ(canvas.At(1, 1), KitDrawManager::Blend(RGB(0, 0, 100), kWhite, 64));
  EXPECT_EQ(
      KitDrawManager::Blend(RGB(0, 0, 100), kWhite, 64),
      RGB((255 * 191 + 127) / 255, (255 * 191 + 127) / 255, (100 * 64 + 255 * 191 + 127) / 255));
}

}  // namespace
}  // namespace kit_draw_manager_test
