// Rendering: ink only where lines are, resumed rendering equal to one
// renderer alone, rotations, matrices and bitmap limits.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ebook/lx_page.h"
#include "platform/ebook/lx_render.h"
#include "platform/ebook/tests/ebook_test_util.h"

namespace {

using namespace ebook_test;

BookSpec Prosy() {
  BookSpec spec;
  Chapter c{"c", "Rendered Pages", {}, {}, false};
  const auto words = Prose(3, 2400);
  for (int k = 0; k < 30; ++k) c.paragraphs.push_back(Join(words, k * 80, 80));
  spec.chapters.push_back(c);
  spec.css = "p { text-align: justify } h1 { font-style: italic }";
  return spec;
}

TEST(Render, InkLiesOnlyInTheLinesBands) {
  Pool pool;
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeEpub(Prosy())), 0);
  for (int n : {0, 1}) {
    YDP_HPAGE page = nullptr;
    ASSERT_EQ(YDP_Page_Load(book.doc, book.sections[0], n, &page), 0);
    auto* p = reinterpret_cast<YDP_Page_*>(page);
    lx::MakeContent(p);
    std::vector<bool> band(500, false);
    for (const lx::GlyphBox& g : p->content.glyphs) {
      const int top = static_cast<int>(std::floor(499.5f - g.y - g.size * 1.0f));
      const int bottom = static_cast<int>(std::ceil(499.5f - g.y + g.size * 0.3f));
      for (int y = std::max(0, top); y < std::min(500, bottom); ++y) band[size_t(y)] = true;
    }
    YDP_Page_Close(page);
    int w, h, stride;
    const auto px = book.Render(n, 72, 0, &w, &h, &stride);
    ASSERT_EQ(h, 500);
    int inked_rows = 0;
    for (int y = 0; y < h; ++y) {
      bool ink = false;
      for (int x = 0; x < w * 3; ++x) ink = ink || px[size_t(y) * stride + x] < 250;
      if (ink) {
        ++inked_rows;
        EXPECT_TRUE(band[size_t(y)]) << "page " << n << " row " << y;
      }
    }
    EXPECT_GT(inked_rows, 200);
  }
}

TEST(Render, RotationOneIsRotationZeroTurnedClockwise) {
  Pool pool;
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeEpub(Prosy())), 0);
  int w0, h0, s0, w1, h1, s1;
  const auto r0 = book.Render(0, 96, 0, &w0, &h0, &s0);
  const auto r1 = book.Render(0, 96, 1, &w1, &h1, &s1);
  ASSERT_EQ(w1, h0);
  ASSERT_EQ(h1, w0);
  double diff = 0;
  long ink0 = 0, ink1 = 0;
  for (int y = 0; y < h0; ++y)
    for (int x = 0; x < w0; ++x) {
      const int a = r0[size_t(y) * s0 + x * 3];
      // Clockwise: the old (x, y) lands at (h0 - 1 - y, x).
      const int b = r1[size_t(x) * s1 + (h0 - 1 - y) * 3];
      diff += std::abs(a - b);
      ink0 += a < 128;
      ink1 += b < 128;
    }
  EXPECT_LT(diff / (double(w0) * h0), 3.0);
  EXPECT_NEAR(double(ink1), double(ink0), ink0 * 0.03);
}

TEST(Render, AStoppedRendererLeavesWhatItDrew) {
  Pool pool;
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeEpub(Prosy())), 0);
  YDP_HPAGE page = nullptr;
  ASSERT_EQ(YDP_Page_Load(book.doc, book.sections[0], 1, &page), 0);
  YS_HBITMAP bmp = nullptr;
  ASSERT_EQ(YS_Bitmap_Create(531, 666, 1, nullptr, 0, &bmp), 0);
  const YS_Rect rect{0, 0, 531, 666};
  YS_Matrix m;
  ASSERT_EQ(YDP_Page_GetMatrix(page, &rect, 0, &m), 0);
  YDP_HRENDERER r = nullptr;
  ASSERT_EQ(YDP_Page_StartRenderEx(bmp, page, &m, 0, 0, nullptr, &r), 8) << "more than 256 glyphs";
  EXPECT_EQ(YDP_Page_StopRender(r), 0);
  const uint8_t* px = static_cast<const uint8_t*>(YS_Bitmap_GetBuffer(bmp));
  const int stride = (531 * 3 + 3) & ~3;
  long top = 0, bottom = 0;
  for (int y = 0; y < 666; ++y)
    for (int x = 0; x < 531 * 3; ++x) (y < 333 ? top : bottom) += px[size_t(y) * stride + x] < 200;
  EXPECT_GT(top, 0);
  EXPECT_EQ(bottom, 0) << "the first 256 glyphs are in the upper half";
  YS_Bitmap_Destroy(bmp);
  YDP_Page_Close(page);
}

TEST(Render, MatricesAndBitmapsKeepTheirLimits) {
  Pool pool;
  Book book;
  ASSERT_EQ(book.OpenEpub(MakeEpub(Prosy())), 0);
  YDP_HPAGE page = nullptr;
  ASSERT_EQ(YDP_Page_Load(book.doc, book.sections[0], 0, &page), 0);
  YS_FloatRect box;
  ASSERT_EQ(YDP_Page_GetBBox(page, &box), 0);
  EXPECT_EQ(box.x0, 0);
  EXPECT_EQ(box.y0, 0);
  EXPECT_EQ(box.x1, 398.25f);
  EXPECT_EQ(box.y1, 499.5f);
  const YS_Rect rect{10, 20, 110, 170};
  YS_Matrix m;
  struct Case {
    int rotation;
    float x, y, px, py;  // a page point and the pixel it lands on
  } cases[] = {{0, 0, 499.5f, 10, 20},
               {0, 398.25f, 0, 110, 170},
               {1, 0, 499.5f, 110, 20},
               {2, 0, 499.5f, 110, 170},
               {3, 0, 499.5f, 10, 170}};
  for (const Case& c : cases) {
    ASSERT_EQ(YDP_Page_GetMatrix(page, &rect, c.rotation, &m), 0);
    EXPECT_NEAR(m.a * c.x + m.c * c.y + m.e, c.px, 1e-3) << c.rotation;
    EXPECT_NEAR(m.b * c.x + m.d * c.y + m.f, c.py, 1e-3) << c.rotation;
  }
  EXPECT_EQ(YDP_Page_GetMatrix(page, &rect, 4, &m), 2);
  YS_HBITMAP bmp = nullptr;
  EXPECT_EQ(YS_Bitmap_Create(16385, 10, 1, nullptr, 0, &bmp), 5);
  EXPECT_EQ(YS_Bitmap_Create(16384, 16384, 1, nullptr, 0, &bmp), 5) << "768 MiB";
  EXPECT_EQ(YS_Bitmap_Create(10, 10, 2, nullptr, 0, &bmp), 2);
  EXPECT_EQ(YS_Bitmap_Create(0, 10, 1, nullptr, 0, &bmp), 2);
  ASSERT_EQ(YS_Bitmap_Create(3, 2, 1, nullptr, 0, &bmp), 0);
  const uint8_t* px = static_cast<const uint8_t*>(YS_Bitmap_GetBuffer(bmp));
  for (int i = 0; i < 24; ++i) EXPECT_EQ(px[i], 0xFF) << "white, rows of 12 bytes";
  YDP_HRENDERER r = nullptr;
  const YS_Matrix flat{0, 0, 0, 0, 0, 0};
  EXPECT_EQ(YDP_Page_StartRenderEx(bmp, page, &flat, 0, 0, nullptr, &r), 0);
  YDP_Page_StopRender(r);
  YS_Bitmap_Destroy(bmp);
  EXPECT_EQ(YDP_Font_Close(book.font), 7) << "in use";
  YDP_Page_Close(page);
}

}  // namespace
