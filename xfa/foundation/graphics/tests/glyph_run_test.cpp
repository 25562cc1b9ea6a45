#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/foundation/fonts/ckl_textfontmanager.h"
#include "xfa/foundation/fonts/tests/engine_for_tests.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"

namespace glyph_run_test {

namespace {

constexpr KL_INT32 kWidth = 160;
constexpr KL_INT32 kHeight = 80;

struct Canvas {
  Canvas() {
    EXPECT_TRUE(bitmap.Create(kWidth, kHeight, KL_DIB_Argb));
    bitmap.Clear(0xFFFFFFFF);
    adapter = KL_CreateBitmapDeviceAdapter(&bitmap);
  }
  ~Canvas() { adapter->Release(); }
  bool SameAs(const Canvas& other) const {
    for (KL_INT32 y = 0; y < kHeight; ++y)
      if (std::memcmp(bitmap.GetBuffer() + y * bitmap.GetPitch(),
                      other.bitmap.GetBuffer() + y * other.bitmap.GetPitch(), kWidth * 4))
        return false;
    return true;
  }
  bool Ink(KL_INT32 x, KL_INT32 y) const {
    const KL_UINT32 p =
        reinterpret_cast<const KL_UINT32*>(bitmap.GetBuffer() + y * bitmap.GetPitch())[x];
    return (p & 0xFF) < 128;  // dark on white
  }
  bool AnyInk() const {
    for (KL_INT32 y = 0; y < kHeight; ++y)
      for (KL_INT32 x = 0; x < kWidth; ++x)
        if (Ink(x, y)) return true;
    return false;
  }
  CKL_Bitmap bitmap;
  CKL_DeviceAdapter* adapter;
};

// Upright glyph records along a baseline, as the text layout fills them.
std::vector<CKL_TextCharPos> Records(CKL_TextFont* font, const std::u16string& text, KL_FLOAT size,
                                     KL_FLOAT x, KL_FLOAT baseline) {
  std::vector<CKL_TextCharPos> records;
  for (char16_t ch : text) {
    CKL_TextCharPos r;
    r.glyph_index = static_cast<KL_UINT32>(font->GetGlyphIndex(ch));
    r.ext_glyph_index = r.glyph_index;
    r.origin_x = x;
    r.origin_y = baseline;
    KL_INT32 width = 0;
    font->GetCharWidth(ch, width);
    r.font_char_width = width;
    r.glyph_adjust = 1;
    r.adjust_matrix[0] = -1;
    r.adjust_matrix[1] = 0;
    r.adjust_matrix[2] = 0;
    r.adjust_matrix[3] = 1;
    records.push_back(r);
    x += width * size / 1000;
  }
  return records;
}

struct ManagerDeleter {
  void operator()(CKL_TextFontManager* manager) const { manager->Release(); }
};

class GlyphRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KL_EnsureGraphicsEngineForTests();
    manager_.reset(KL_CreateTextFontManager(KL_GetDefaultFontEnumerator(), nullptr, nullptr));
    latin_ = manager_->LoadFont(u"DejaVu Sans", 0, 1252);
    if (!latin_) GTEST_SKIP() << "no installed fonts";
    brush_ = static_cast<CKL_SolidBrush*>(KL_CreateGraphicsBrush(KL_BRUSH_SOLID));
    brush_->SetColor(0xFF000000);
  }
  void TearDown() override {
    if (brush_) brush_->Release();
    if (latin_) latin_->Release();
  }
  std::unique_ptr<CKL_TextFontManager, ManagerDeleter> manager_;
  CKL_TextFont* latin_ = nullptr;
  CKL_SolidBrush* brush_ = nullptr;
};

TEST_F(GlyphRunTest, OnlySolidBrushesDraw) {
  Canvas canvas;
  std::vector<CKL_TextCharPos> records = Records(latin_, u"Ab", 20, 10, 40);
  CKL_GraphicsBrush* hatch = KL_CreateGraphicsBrush(KL_BRUSH_HATCH);
  EXPECT_FALSE(canvas.adapter->DrawGlyphRun(hatch, latin_, records.data(), 2, 20));
  hatch->Release();
  EXPECT_FALSE(canvas.adapter->DrawGlyphRun(brush_, nullptr, records.data(), 2, 20));
  EXPECT_FALSE(canvas.adapter->DrawGlyphRun(brush_, latin_, records.data(), 0, 20));
  EXPECT_FALSE(canvas.AnyInk());
  EXPECT_TRUE(canvas.adapter->DrawGlyphRun(brush_, latin_, records.data(), 2, 20));
  EXPECT_TRUE(canvas.AnyInk());
}

TEST_F(GlyphRunTest, MixedRunsDrawFontByFont) {
  const std::u16string text = u"A\u4E00b\u6C34C";
  std::vector<CKL_TextCharPos> records = Records(latin_, text, 24, 4, 50);
  CKL_TextFont* cjk = latin_->GetSubstFont(static_cast<KL_INT32>(records[1].glyph_index));
  if (records[1].glyph_index == KL_TEXTFONT_NOGLYPH || !cjk || cjk == latin_)
    GTEST_SKIP() << "no CJK face is installed";
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].glyph_index >> 24, i % 2);

  Canvas drawn;
  std::vector<CKL_TextCharPos> copy = records;
  ASSERT_TRUE(drawn.adapter->DrawGlyphRun(brush_, latin_, copy.data(),
                                          static_cast<KL_INT32>(copy.size()), 24));
  for (const CKL_TextCharPos& r : copy) EXPECT_LT(r.glyph_index, 0x1000000u);

  // The same glyphs as five direct runs of the engine, each in its face.
  Canvas expected;
  CKL_FontCache* cache = KL_GetGraphicsModule()->GetFontCache();
  for (size_t i = 0; i < records.size(); ++i) {
    CKL_TextCharPos r = records[i];
    r.glyph_index &= 0xFFFFFF;
    CKL_Font* face = (i % 2 ? cjk : latin_)->GetDeviceFont();
    ASSERT_TRUE(expected.adapter->GetRenderDevice()->DrawNormalText(1, &r, face, cache, -24,
                                                                    nullptr, 0xFF000000, 0));
  }
  EXPECT_TRUE(drawn.AnyInk());
  EXPECT_TRUE(drawn.SameAs(expected));
}

// Leftmost ink column of each inked row between top and bottom.
struct StemEdge {
  KL_INT32 top = -1, bottom = -1, top_x = 0, bottom_x = 0;
};
StemEdge MeasureStem(const Canvas& canvas) {
  StemEdge edge;
  for (KL_INT32 y = 0; y < kHeight; ++y) {
    for (KL_INT32 x = 0; x < kWidth; ++x) {
      if (!canvas.Ink(x, y)) continue;
      if (edge.top < 0) {
        edge.top = y;
        edge.top_x = x;
      }
      edge.bottom = y;
      edge.bottom_x = x;
      break;
    }
  }
  return edge;
}

TEST_F(GlyphRunTest, ItalicOverAnUprightFaceLeansFifteenDegrees) {
  CKL_TextFont* slanted = latin_->DeriveFont(KL_FONTSTYLE_ITALIC);
  ASSERT_NE(slanted, nullptr);
  ASSERT_FALSE(slanted->GetDeviceFont()->IsItalic());
  // A lower-case l is one vertical stem: upright its left edge is straight.
  Canvas upright, leaning;
  std::vector<CKL_TextCharPos> a = Records(latin_, u"l", 64, 40, 70);
  std::vector<CKL_TextCharPos> b = Records(slanted, u"l", 64, 40, 70);
  ASSERT_TRUE(upright.adapter->DrawGlyphRun(brush_, latin_, a.data(), 1, 64));
  ASSERT_TRUE(leaning.adapter->DrawGlyphRun(brush_, slanted, b.data(), 1, 64));
  const StemEdge up = MeasureStem(upright);
  const StemEdge lean = MeasureStem(leaning);
  ASSERT_GT(up.bottom - up.top, 30);
  EXPECT_NEAR(up.top_x, up.bottom_x, 1);
  const double height = lean.bottom - lean.top;
  EXPECT_NEAR(lean.top_x - lean.bottom_x, std::tan(15 * M_PI / 180) * height, 1.0);
  slanted->Release();
}

TEST_F(GlyphRunTest, AnItalicFaceIsDrawnUnchanged) {
  CKL_TextFont* oblique =
      KL_LoadFontFromFile(u"/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf", nullptr);
  if (!oblique) GTEST_SKIP() << "DejaVu Sans Oblique is not installed";
  ASSERT_TRUE(oblique->GetFontStyles() & KL_FONTSTYLE_ITALIC);
  std::vector<CKL_TextCharPos> records = Records(oblique, u"Hil", 30, 10, 50);
  std::vector<CKL_TextCharPos> copy = records;
  Canvas drawn, expected;
  ASSERT_TRUE(drawn.adapter->DrawGlyphRun(brush_, oblique, copy.data(), 3, 30));
  expected.adapter->GetRenderDevice()->DrawNormalText(3, records.data(), oblique->GetDeviceFont(),
                                                      KL_GetGraphicsModule()->GetFontCache(), -30,
                                                      nullptr, 0xFF000000, 0);
  EXPECT_TRUE(drawn.AnyInk());
  EXPECT_TRUE(drawn.SameAs(expected));
  EXPECT_EQ(copy[0].adjust_matrix[2], 0);
  oblique->Release();
}

}  // namespace

}  // namespace glyph_run_test
