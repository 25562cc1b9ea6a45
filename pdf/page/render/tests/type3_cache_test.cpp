// The Type 3 glyph cache: blue zones, ink rows, upright and rotated glyphs,
// reuse of glyphs per transformation, and two threads rendering pages that
// share one Type 3 font.
#include "pdf/page/render/cpdf_type3cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/page/cpdf_type3font.h"
#include "pdf/page/render/cpdf_docrenderdata.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/render/tests/text_test_util.h"

namespace {

using render_test::LoadedPage;

TEST(Type3BlueZones, ZonesCatchNearbyValuesAndStopGrowingAtSixteen) {
  KL_INT32 zones[CPDF_Type3Glyphs::kMaxZones] = {};
  KL_INT32 count = 0;
  // 10.3 rounds to a new zone 10; 10.7 lies within 0.8 of it, 10.9 does
  // not and makes zone 11.
  EXPECT_EQ(PDF_AdjustBlue(10.3f, count, zones), 10);
  EXPECT_EQ(PDF_AdjustBlue(10.7f, count, zones), 10);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(PDF_AdjustBlue(10.9f, count, zones), 11);
  EXPECT_EQ(count, 2);
  // The closest zone wins; the first of equally close ones.
  EXPECT_EQ(PDF_AdjustBlue(10.6f, count, zones), 11);
  EXPECT_EQ(PDF_AdjustBlue(10.5f, count, zones), 10);
  EXPECT_EQ(count, 2);
  for (int v = 20; count < CPDF_Type3Glyphs::kMaxZones; v += 5) PDF_AdjustBlue(v, count, zones);
  EXPECT_EQ(count, 16);
  // The 17th distinct value still gets its rounded row but adds no zone.
  EXPECT_EQ(PDF_AdjustBlue(500.4f, count, zones), 500);
  EXPECT_EQ(count, 16);
  EXPECT_EQ(PDF_AdjustBlue(500.6f, count, zones), 501);
}

TEST(Type3InkRows, OneAndEightBitRows) {
  struct Case {
    const char* name;
    std::vector<KL_BYTE> row;
    int width;
    bool one_bit;
    bool ink;
  } cases[] = {
      {"1-bit empty", {0x00, 0x00}, 16, true, false},
      {"1-bit whole byte", {0x01, 0x00}, 16, true, true},
      {"1-bit partial last byte inside", {0x00, 0x40}, 10, true, true},
      {"1-bit partial last byte outside", {0x00, 0x20}, 10, true, false},
      {"8-bit at 0x40", {0x40, 0x10, 0x00}, 3, false, false},
      {"8-bit above 0x40", {0x00, 0x41, 0x00}, 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool ink = c.one_bit ? PDF_IsScanLine1bpp(c.row.data(), c.width)
                               : PDF_IsScanLine8bpp(c.row.data(), c.width);
    EXPECT_EQ(ink, c.ink);
  }
  // The first and last inked rows of a 1-bit bitmap whose top row has ink
  // only in its partial last byte.
  CKL_Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(10, 4, KL_DIB_1bppMask));
  for (int y = 0; y < 4; ++y) std::memset(bitmap.GetBuffer() + y * bitmap.GetPitch(), 0, 4);
  bitmap.GetBuffer()[1] = 0x40;
  bitmap.GetBuffer()[2 * bitmap.GetPitch()] = 0x80;
  EXPECT_EQ(PDF_DetectFirstLastScan(&bitmap, true), 0);
  EXPECT_EQ(PDF_DetectFirstLastScan(&bitmap, false), 2);
  CKL_Bitmap empty;
  ASSERT_TRUE(empty.Create(8, 2, KL_DIB_8bppMask));
  empty.Clear(0x40000000);
  EXPECT_EQ(PDF_DetectFirstLastScan(&empty, true), -1);
}

class Type3CacheTest : public text_test::TextSuite {
 protected:
  static CPDF_Type3Font* Font(LoadedPage& loaded) {
    CPDF_TextObject* text = text_test::FirstText(loaded.page());
    return text ? static_cast<CPDF_Type3Font*>(text->text_state_.GetFont()) : nullptr;
  }
  static CPDF_Type3Cache* Cache(LoadedPage& loaded) {
    CPDF_DocRenderData* data = loaded.document()->GetRenderData();
    return data ? data->GetCachedType3(Font(loaded)) : nullptr;
  }
  // The page drawn at scale into a white bitmap.
  static std::unique_ptr<CKL_Bitmap> Render(CPDF_Page& page, KL_FLOAT scale) {
    auto bitmap = std::make_unique<CKL_Bitmap>();
    const KL_INT32 size = static_cast<KL_INT32>(200 * scale);
    if (!bitmap->Create(size, size, KL_DIB_Rgb32)) return nullptr;
    bitmap->Clear(0xFFFFFFFF);
    CKL_BitmapDevice device;
    device.Attach(bitmap.get(), 0, false, nullptr, false);
    const CKL_Matrix matrix = render_test::DeviceMatrix(page, scale);
    CPDF_RenderLayerList context;
    context.BindPage(&page, 1);
    context.AddLayer(&page, &matrix);
    CPDF_StepRenderer renderer;
    renderer.Begin(&context, &device, nullptr, nullptr);
    return bitmap;
  }
};

TEST_F(Type3CacheTest, GlyphsRenderOncePerCodeAndTransformation) {
  std::string content = "BT /T3 20 Tf 10 150 Td ";
  for (int line = 0; line < 8; ++line) content += "(ABABABABAB) Tj 0 -15 Td ";
  content += "ET";
  LoadedPage loaded(text_test::BitmapType3Page(content));
  ASSERT_TRUE(Render(loaded.page(), 1));
  CPDF_Type3Cache* cache = Cache(loaded);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->GetRenderCount(), 2);
  EXPECT_EQ(cache->GetSetCount(), 1);
  // The same page again at the same zoom reuses every glyph.
  std::unique_ptr<CKL_Bitmap> first = Render(loaded.page(), 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(cache->GetRenderCount(), 2);
  EXPECT_GT(text_test::InkCount(*first), 500);
  // Another zoom makes a second set.
  ASSERT_TRUE(Render(loaded.page(), 2));
  EXPECT_EQ(cache->GetSetCount(), 2);
  EXPECT_EQ(cache->GetRenderCount(), 4);
}

TEST_F(Type3CacheTest, UprightGlyphsShareRowsAndRotatedOnesAreTransformed) {
  LoadedPage loaded(text_test::BitmapType3Page("BT /T3 20 Tf 10 10 Td (AB) Tj ET"));
  ASSERT_TRUE(Render(loaded.page(), 1));
  CPDF_Type3Cache* cache = Cache(loaded);
  ASSERT_NE(cache, nullptr);
  // Glyph space to a y-down device at 2.13 pixels a unit: the glyph tops
  // fall between rows and must still agree.
  const CKL_Matrix upright(2.13f, 0, 0, -2.13f, 0, 0);
  CPDF_Type3Glyphs set;
  std::unique_ptr<CKL_GlyphBitmap> a = cache->RenderGlyph(&set, 'A', &upright);
  std::unique_ptr<CKL_GlyphBitmap> b = cache->RenderGlyph(&set, 'B', &upright);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->top_, b->top_);
  EXPECT_EQ(a->bitmap_.GetHeight(), b->bitmap_.GetHeight());
  EXPECT_EQ(a->top_, 17);
  EXPECT_EQ(a->bitmap_.GetHeight(), 17);
  EXPECT_EQ(set.top_zone_count_, 1);
  EXPECT_EQ(set.bottom_zone_count_, 1);

  // Five degrees: transformed, no rows snapped.
  const double angle = 5 * 3.14159265358979 / 180;
  const KL_FLOAT cs = static_cast<KL_FLOAT>(std::cos(angle) * 2.13);
  const KL_FLOAT sn = static_cast<KL_FLOAT>(std::sin(angle) * 2.13);
  const CKL_Matrix rotated(cs, sn, sn, -cs, 0, 0);
  CPDF_Type3Glyphs turned;
  std::unique_ptr<CKL_GlyphBitmap> r = cache->RenderGlyph(&turned, 'A', &rotated);
  ASSERT_TRUE(r);
  EXPECT_EQ(turned.top_zone_count_, 0);
  EXPECT_EQ(turned.bottom_zone_count_, 0);
  EXPECT_GT(r->bitmap_.GetWidth(), 17);
  // No glyph record: null, and remembered as such.
  CPDF_Type3Glyphs none;
  EXPECT_FALSE(cache->RenderGlyph(&none, 'Z', &upright));
  const KL_INT32 renders = cache->GetRenderCount();
  EXPECT_EQ(cache->LoadGlyph('Z', &upright), nullptr);
  EXPECT_EQ(cache->LoadGlyph('Z', &upright), nullptr);
  EXPECT_EQ(cache->GetRenderCount(), renders + 1);
}

TEST_F(Type3CacheTest, GlyphsOfOneLineShareTopAndBottomRows) {
  // At 150 dpi the baseline falls between pixel rows; every A and B of the
  // line must still start and end on the same rows.
  LoadedPage loaded(text_test::BitmapType3Page("BT /T3 13 Tf 10.3 100.37 Td (ABABBA) Tj ET"));
  std::unique_ptr<CKL_Bitmap> bitmap = Render(loaded.page(), 150.0f / 72);
  ASSERT_TRUE(bitmap);
  int first_row = -1;
  int last_row = -1;
  std::vector<int> columns_top;
  for (int y = 0; y < bitmap->GetHeight(); ++y) {
    for (int x = 0; x < bitmap->GetWidth(); ++x) {
      if (render_test::Rgb(*bitmap, x, y) != 0xFFFFFF) {
        if (first_row < 0) first_row = y;
        last_row = y;
      }
    }
  }
  ASSERT_GE(first_row, 0);
  // Every glyph (six of them, 13 / 10 x 150 / 72 x 10 pixels apart) has
  // ink on the first and the last row.
  const double advance = 13.0 * 150 / 72;
  const int left = static_cast<int>(10.3 * 150 / 72);
  for (int g = 0; g < 6; ++g) {
    SCOPED_TRACE(g);
    bool top = false;
    bool bottom = false;
    for (int x = left + static_cast<int>(g * advance);
         x < left + static_cast<int>((g + 1) * advance); ++x) {
      top = top || render_test::Rgb(*bitmap, x, first_row) != 0xFFFFFF;
      bottom = bottom || render_test::Rgb(*bitmap, x, last_row) != 0xFFFFFF;
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
  }
}

TEST_F(Type3CacheTest, TwoThreadsRenderPagesSharingAType3Font) {
  std::string content = "BT /T3 11 Tf 5 180 Td ";
  for (int line = 0; line < 12; ++line) content += "(ABBAABBAABBAAB) Tj 0 -14 Td ";
  content += "ET";
  const std::string page_dict = "/MediaBox [0 0 200 200] /Resources << /Font << /T3 7 0 R >> >>";
  const std::string file = render_test::PdfFromBodies(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
       "<< /Type /Page /Parent 2 0 R " + page_dict + " /Contents 5 0 R >>",
       "<< /Type /Page /Parent 2 0 R " + page_dict + " /Contents 6 0 R >>",
       render_test::Stream("", content), render_test::Stream("", "2 0 0 2 0 0 cm " + content),
       "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 8 8] /FontMatrix [0.1 0 0 0.1 0 0] "
       "/CharProcs << /A 8 0 R /B 9 0 R >> /Encoding << /Type /Encoding /Differences [65 /A /B] "
       ">> /FirstChar 65 /LastChar 66 /Widths [10 10] >>",
       text_test::MaskProc(text_test::GlyphA()), text_test::MaskProc(text_test::GlyphB())});
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(file.data()),
                              static_cast<KL_UINT32>(file.size()), false),
            CPDF_Parser::kSuccess);
  CPDF_Document* document = parser.GetDocument();
  CPDF_Page pages[2];
  for (int i = 0; i < 2; ++i) {
    pages[i].Bind(document, document->PageDictAt(i), true);
    pages[i].ParseAll(nullptr);
  }
  int inks[2] = {0, 0};
  auto work = [&](int index) {
    for (int round = 0; round < 20; ++round) {
      std::unique_ptr<CKL_Bitmap> bitmap = Render(pages[index], 1.0f + 0.25f * (round % 3));
      if (bitmap) inks[index] = text_test::InkCount(*bitmap);
    }
  };
  std::thread first(work, 0);
  std::thread second(work, 1);
  first.join();
  second.join();
  EXPECT_GT(inks[0], 300);
  EXPECT_GT(inks[1], 300);
}

}  // namespace
