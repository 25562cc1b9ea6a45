// Text runs on render devices: device text and the printer branches, the
// path route for large glyphs, mono/grey/LCD composition and clipping.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_LCD_FILTER_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/graphics/ckl_glyphcache.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "pdf/graphics/kl_composite.h"
#include "pdf/graphics/tests/fonts_test_util.h"

namespace ckl_renderdevice_text_test {

namespace {

using fonts_test::EngineTest;
using fonts_test::ReadBytes;

constexpr char kLiberation[] = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr KL_UINT32 kGlyphH = 43;

// A driver of any class that records the run's routes and keeps the last
// bitmap it was given.
class TextDriver : public IKL_DeviceDriver {
 public:
  TextDriver(KL_INT32 device_class, bool postscript, bool device_text)
      : class_(device_class), postscript_(postscript), device_text_(device_text) {}
  KL_INT32 GetDeviceCaps(KL_INT32 id) override {
    switch (id) {
      case KL_CAPS_DEVICE_CLASS:
        return class_;
      case KL_CAPS_PIXEL_WIDTH:
        return 200;
      case KL_CAPS_PIXEL_HEIGHT:
        return 100;
      case KL_CAPS_BITS_PIXEL:
        return 24;
      case KL_CAPS_RENDER_CAPS:
        return KL_RENDER_GET_BITS;
      default:
        return 0;
    }
  }
  bool IsPSPrintDriver() override { return postscript_; }
  void SaveState() override {}
  void RestoreState(bool) override {}
  bool SetClipPathFill(const CKL_PathData*, const CKL_Matrix*, KL_INT32) override { return true; }
  bool DrawPath(const CKL_PathData*, const CKL_Matrix*, const CKL_GraphStateData*, KL_UINT32,
                KL_UINT32, KL_INT32 fill_mode, KL_INT32, CKL_IccTransform*) override {
    ++paths;
    last_fill_mode = fill_mode;
    return true;
  }
  bool GetClipBox(KL_RECT* rect) override {
    *rect = KL_RECT{0, 0, 200, 100};
    return true;
  }
  bool GetDIBits(CKL_Bitmap*, KL_INT32, KL_INT32, CKL_IccTransform*) override { return true; }
  bool SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32, const KL_RECT*, KL_INT32 left,
                 KL_INT32 top, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    ++set_bits;
    last = std::make_unique<CKL_Bitmap>();
    EXPECT_TRUE(last->Copy(bitmap));
    last_left = left;
    last_top = top;
    return true;
  }
  bool StretchDIBits(const CKL_DIBSource*, KL_UINT32, KL_INT32, KL_INT32, KL_INT32, KL_INT32,
                     const KL_RECT*, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    return true;
  }
  bool StartDIBits(const CKL_DIBSource*, KL_INT32, KL_UINT32, const CKL_Matrix*, KL_INT32, void**,
                   KL_INT32, CKL_IccTransform*) override {
    return true;
  }
  bool DrawDeviceText(KL_INT32, const CKL_TextCharPos*, CKL_Font*, CKL_FontCache*,
                      const CKL_Matrix*, KL_FLOAT, KL_UINT32, KL_INT32,
                      CKL_IccTransform*) override {
    ++device_texts;
    return device_text_;
  }

  KL_INT32 class_;
  bool postscript_, device_text_;
  int paths = 0, set_bits = 0, device_texts = 0;
  KL_INT32 last_fill_mode = 0, last_left = 0, last_top = 0;
  std::unique_ptr<CKL_Bitmap> last;
};

std::vector<CKL_TextCharPos> MakeRun(const std::vector<std::pair<KL_UINT32, float>>& glyphs,
                                     float y) {
  std::vector<CKL_TextCharPos> run;
  for (const auto& [glyph, x] : glyphs) {
    CKL_TextCharPos cp;
    cp.glyph_index = glyph;
    cp.origin_x = x;
    cp.origin_y = y;
    run.push_back(cp);
  }
  return run;
}

class RenderDeviceTextTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    data_ = ReadBytes(kLiberation);
    if (data_.empty()) GTEST_SKIP() << "Liberation Sans missing";
    font_holder_ = std::make_unique<CKL_Font>();
    font_ = font_holder_.get();
    ASSERT_TRUE(font_->LoadEmbedded(data_.data(), static_cast<KL_UINT32>(data_.size())));
  }
  void TearDown() override {
    // Fonts go before the engine that owns their faces' library.
    cache_.FreeCache();
    font_holder_.reset();
    EngineTest::TearDown();
  }
  TextDriver* Attach(CKL_RenderDevice& device, KL_INT32 device_class, bool postscript,
                     bool device_text) {
    auto owned = std::make_unique<TextDriver>(device_class, postscript, device_text);
    TextDriver* driver = owned.get();
    device.SetDeviceDriver(std::move(owned));
    return driver;
  }
  bool Draw(CKL_RenderDevice& device, const std::vector<CKL_TextCharPos>& run, float size,
            KL_UINT32 color, KL_INT32 flags) {
    return device.DrawNormalText(static_cast<KL_INT32>(run.size()), run.data(), font_, &cache_,
                                 size, nullptr, color, flags);
  }

  std::vector<uint8_t> data_;
  std::unique_ptr<CKL_Font> font_holder_;
  CKL_Font* font_ = nullptr;
  CKL_FontCache cache_;
};

TEST_F(RenderDeviceTextTest, PrinterBranches) {
  const auto run = MakeRun({{kGlyphH, 10}}, 50);
  struct Case {
    bool postscript, device_text;
    KL_UINT32 color;
    KL_INT32 flags;
    bool result;
    int device_texts, paths, set_bits;
  };
  const Case cases[] = {
      // The driver draws the text itself.
      {true, true, 0x80000000, 0, true, 1, 0, 0},
      // Flag 4: never offered as device text.
      {true, true, 0xFF000000, 4, true, 0, 0, 1},
      // Translucent without device text: the caller must draw it otherwise.
      {true, false, 0x80000000, 0, false, 1, 0, 0},
      {false, false, 0x80000000, 0, false, 1, 0, 0},
      // Opaque on a PostScript printer: a mono mask; on another printer:
      // outlines.
      {true, false, 0xFF000000, 0, true, 1, 0, 1},
      {false, false, 0xFF000000, 0, true, 1, 1, 0},
  };
  for (const Case& c : cases) {
    CKL_RenderDevice device;
    TextDriver* driver = Attach(device, KL_DEVICE_PRINTER, c.postscript, c.device_text);
    EXPECT_EQ(Draw(device, run, 20, c.color, c.flags), c.result) << c.postscript << c.flags;
    EXPECT_EQ(driver->device_texts, c.device_texts);
    EXPECT_EQ(driver->paths, c.paths);
    EXPECT_EQ(driver->set_bits, c.set_bits);
    if (driver->set_bits) {
      EXPECT_EQ(driver->last->GetFormat(), KL_DIB_1bppMask);
    }
    if (driver->paths) {
      EXPECT_EQ(driver->last_fill_mode, KL_FILL_ZEROAREA | KL_FILL_WINDING);
    }
  }
}

TEST_F(RenderDeviceTextTest, LargeGlyphsAreFilledAsPaths) {
  for (const auto& [size, paths] : std::vector<std::pair<float, int>>{{60, 1}, {40, 0}}) {
    CKL_RenderDevice device;
    TextDriver* driver = Attach(device, KL_DEVICE_DISPLAY, false, false);
    EXPECT_TRUE(Draw(device, MakeRun({{kGlyphH, 10}}, 80), size, 0xFF000000, 0));
    EXPECT_EQ(driver->paths, paths) << size;
    EXPECT_EQ(driver->set_bits, 1 - paths) << size;
  }
}

TEST_F(RenderDeviceTextTest, OverlappingMonoGlyphsKeepAllTheirInk) {
  // "H" twice, the second over the first's right stem; drawn as one run
  // and as two runs the mask must hold the same ink.
  CKL_RenderDevice device;
  TextDriver* driver = Attach(device, KL_DEVICE_PRINTER, true, false);
  ASSERT_TRUE(Draw(device, MakeRun({{kGlyphH, 10}, {kGlyphH, 18}}, 50), 24, 0xFF000000, 0));
  ASSERT_TRUE(driver->last);
  const std::unique_ptr<CKL_Bitmap> kept = std::move(driver->last);
  const CKL_Bitmap& together = *kept;
  const KL_INT32 left = driver->last_left, top = driver->last_top;
  std::vector<std::unique_ptr<CKL_Bitmap>> alone;
  std::vector<std::pair<KL_INT32, KL_INT32>> origins;
  for (float x : {10.f, 18.f}) {
    ASSERT_TRUE(Draw(device, MakeRun({{kGlyphH, x}}, 50), 24, 0xFF000000, 0));
    alone.push_back(std::move(driver->last));
    origins.push_back({driver->last_left, driver->last_top});
  }
  auto bit = [](const CKL_Bitmap& b, KL_INT32 x, KL_INT32 y) {
    if (x < 0 || y < 0 || x >= b.GetWidth() || y >= b.GetHeight()) return false;
    return (b.GetScanline(y)[x / 8] >> (7 - x % 8) & 1) != 0;
  };
  int set = 0;
  for (KL_INT32 y = 0; y < together.GetHeight(); ++y) {
    for (KL_INT32 x = 0; x < together.GetWidth(); ++x) {
      bool expected = false;
      for (size_t i = 0; i < alone.size(); ++i) {
        expected |= bit(*alone[i], left + x - origins[i].first, top + y - origins[i].second);
      }
      EXPECT_EQ(bit(together, x, y), expected) << x << "," << y;
      set += expected;
    }
  }
  EXPECT_GT(set, 50);
}

long Fringes(const CKL_Bitmap& b) {
  long count = 0;
  const KL_INT32 bytes = b.GetBPP() / 8;
  for (KL_INT32 y = 0; y < b.GetHeight(); ++y)
    for (KL_INT32 x = 0; x < b.GetWidth(); ++x) {
      const KL_BYTE* p = b.GetScanline(y) + x * bytes;
      count += p[0] != p[2];
    }
  return count;
}

long Ink(const CKL_Bitmap& b) {
  long ink = 0;
  const KL_INT32 bytes = b.GetBPP() / 8;
  for (KL_INT32 y = 0; y < b.GetHeight(); ++y)
    for (KL_INT32 x = 0; x < b.GetWidth() * bytes; ++x) ink += 255 - b.GetScanline(y)[x];
  return ink;
}

TEST_F(RenderDeviceTextTest, LcdOnlyWhereItCanShow) {
  // Say which LCD rendering this FreeType does: the default filter, or
  // (built without it) its own sub-pixel rendering.
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const bool filter = FT_Library_SetLcdFilter(library, FT_LCD_FILTER_DEFAULT) == 0;
  FT_Done_FreeType(library);
  const char* which = filter ? "the default LCD filter" : "FreeType's own LCD rendering";
  RecordProperty("lcd_rendering", which);
  std::printf("LCD glyphs rendered with %s\n", which);
  struct Case {
    KL_INT32 format;
    KL_INT32 flags;
    bool lcd;
  };
  const Case cases[] = {{KL_DIB_Rgb, 1, true},
                        {KL_DIB_Rgb32, 1, true},
                        {KL_DIB_Rgb, 0, false},
                        {KL_DIB_Argb, 1, false},
                        {KL_DIB_8bppRgb, 1, false}};
  for (const Case& c : cases) {
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(80, 40, c.format, 0, nullptr));
    device.GetBitmap()->Clear(0xFFFFFFFF);
    ASSERT_TRUE(device.DrawNormalText(2, MakeRun({{kGlyphH, 10.3f}, {kGlyphH, 30.6f}}, 30).data(),
                                      font_, &cache_, 16, nullptr, 0xFF000000, c.flags));
    const CKL_Bitmap& b = *device.GetBitmap();
    if (c.format == KL_DIB_Argb) {
      // Transparent white behind: no colour fringes in the colour bytes.
      EXPECT_EQ(Fringes(b), 0);
      continue;
    }
    EXPECT_GT(Ink(b), 1000) << c.format;
    if (c.format != KL_DIB_8bppRgb) {
      EXPECT_EQ(Fringes(b) > 0, c.lcd) << c.format << c.flags;
    }
  }
}

TEST_F(RenderDeviceTextTest, TurnedTextIsSmoothedGreyEvenWhereLcdIsAsked) {
  // A quarter turn (a rotated page), a half turn, a slight slope: only
  // text on a level baseline gets sub-pixel colours.
  const struct {
    CKL_Matrix matrix;
    bool lcd;
  } cases[] = {{CKL_Matrix(1, 0, 0, 1, 0, 0), true},
               {CKL_Matrix(0, 1, -1, 0, 60, 0), false},
               {CKL_Matrix(0, -1, 1, 0, 0, 60), false},
               {CKL_Matrix(-1, 0, 0, -1, 60, 60), true},
               {CKL_Matrix(0.996f, 0.087f, -0.087f, 0.996f, 0, 0), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.matrix.b);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(60, 60, KL_DIB_Rgb, 0, nullptr));
    device.GetBitmap()->Clear(0xFFFFFFFF);
    ASSERT_TRUE(device.DrawNormalText(2, MakeRun({{kGlyphH, 20.3f}, {kGlyphH, 34.6f}}, 36).data(),
                                      font_, &cache_, 16, &c.matrix, 0xFF000000, 1));
    EXPECT_GT(Ink(*device.GetBitmap()), 500);
    EXPECT_EQ(Fringes(*device.GetBitmap()) > 0, c.lcd);
  }
}

TEST_F(RenderDeviceTextTest, BgrFlagSwapsTheOuterSamples) {
  // Phase 0 (a whole-pixel origin): the first sample drives red, or blue
  // with flag 2.
  std::unique_ptr<CKL_Bitmap> results[2];
  for (int bgr = 0; bgr < 2; ++bgr) {
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Create(40, 30, KL_DIB_Rgb, 0, nullptr));
    device.GetBitmap()->Clear(0xFFFFFFFF);
    ASSERT_TRUE(device.DrawNormalText(1, MakeRun({{kGlyphH, 10}}, 25).data(), font_, &cache_, 18,
                                      nullptr, 0xFF000000, 1 | (bgr ? 2 : 0)));
    results[bgr] = std::make_unique<CKL_Bitmap>();
    ASSERT_TRUE(results[bgr]->Copy(device.GetBitmap()));
  }
  ASSERT_GT(Fringes(*results[0]), 0);
  for (KL_INT32 y = 0; y < 30; ++y)
    for (KL_INT32 x = 0; x < 40; ++x) {
      const KL_BYTE* rgb = results[0]->GetScanline(y) + 3 * x;
      const KL_BYTE* bgr = results[1]->GetScanline(y) + 3 * x;
      ASSERT_EQ(rgb[0], bgr[2]) << x << "," << y;
      ASSERT_EQ(rgb[2], bgr[0]) << x << "," << y;
      ASSERT_EQ(rgb[1], bgr[1]) << x << "," << y;
    }
}

// Every sub-pixel sample blends the colour over its channel as
// (k x colour + (255 - k) x old) / 255 with k = gamma(coverage) x alpha / 255,
// at each of the three sample phases, for glyphs cut by the bitmap's left,
// right, top and bottom edges, over a background of every shade, into 24
// and 32 bits (the fourth byte of an opaque 32-bit pixel is left as it is),
// on R, G, B and on B, G, R screens, in a translucent colour, an opaque one
// and black. The larger glyph is wider than the rows an opaque colour
// blends at once.
TEST_F(RenderDeviceTextTest, LcdSamplesBlendExactlyAtEveryPhaseAndEdge) {
  constexpr KL_INT32 kWidth = 40, kHeight = 30;
  // Translucent and opaque: full coverage of an opaque colour is the colour.
  for (auto [kColour, kSize] :
       {std::pair{0xB0305070u, 17}, std::pair{0xFF305070u, 17}, std::pair{0xFF305070u, 26},
        std::pair{0xFF000000u, 17}, std::pair{0xFF000000u, 26}}) {
    SCOPED_TRACE(testing::Message()
                 << "colour " << std::hex << kColour << std::dec << " size " << kSize);
    KL_UINT32 argb = 0;
    KL_ColorToArgb(argb, kColour, 1 << 24, nullptr);
    const int alpha = static_cast<int>(argb >> 24);
    const int colour[3] = {static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                           static_cast<int>(argb >> 16 & 0xFF)};
    CKL_Matrix glyph_matrix;
    glyph_matrix.Scale(kSize, -kSize);
    const CKL_GlyphBitmap* glyph = cache_.GetGlyphCache(font_)->LoadGlyphBitmap(
        font_, kGlyphH, false, &glyph_matrix, 0, KL_GLYPH_AA_LCD);
    ASSERT_TRUE(glyph);
    const CKL_Bitmap& samples = glyph->bitmap_;
    const KL_INT32 pixels = samples.GetWidth() / 3;
    for (auto [format, bgr] : {std::pair{KL_DIB_Rgb, false}, std::pair{KL_DIB_Rgb32, false},
                               std::pair{KL_DIB_Rgb, true}, std::pair{KL_DIB_Rgb32, true}}) {
      // Left edge, inside, right edge; each at the three phases. Then
      // inside at baselines that keep the glyph whole, put it wholly past
      // the bottom edge and cut its first rows off at the top edge (the
      // ones above cut it at the bottom).
      const std::pair<float, KL_INT32> places[] = {
          {-4.0f, 24},  {-3.67f, 24}, {-3.34f, 24}, {12.0f, 24},  {12.34f, 24},
          {12.67f, 24}, {33.0f, 24},  {33.34f, 24}, {33.67f, 24}, {12.34f, 6},
          {12.67f, 33}, {12.34f, -4}, {12.67f, -9}};
      for (auto [x, baseline] : places) {
        SCOPED_TRACE(testing::Message() << "format " << format << " bgr " << bgr << " x " << x
                                        << " baseline " << baseline);
        CKL_BitmapDevice device;
        ASSERT_TRUE(device.Create(kWidth, kHeight, format, 0, nullptr));
        CKL_Bitmap& bitmap = *device.GetBitmap();
        const KL_INT32 bytes = bitmap.GetBPP() / 8;
        for (KL_INT32 y = 0; y < kHeight; ++y) {
          KL_BYTE* row = const_cast<KL_BYTE*>(bitmap.GetScanline(y));
          for (KL_INT32 i = 0; i < kWidth * bytes; ++i)
            row[i] = static_cast<KL_BYTE>(y * 37 + i * 11);
        }
        CKL_Bitmap expected;
        ASSERT_TRUE(expected.Copy(&bitmap));
        const KL_INT32 left = static_cast<KL_INT32>(std::floor(x)) + glyph->left_;
        const KL_INT32 top = baseline - glyph->top_;
        int phase = static_cast<int>(x * 3) % 3;
        if (phase < 0) phase = 2;
        for (KL_INT32 row = 0; row < samples.GetHeight(); ++row) {
          if (top + row < 0 || top + row >= kHeight) continue;
          KL_BYTE* out = const_cast<KL_BYTE*>(expected.GetScanline(top + row));
          for (KL_INT32 col = 0; col < pixels; ++col) {
            if (left + col < 0 || left + col >= kWidth) continue;
            KL_BYTE* pixel = out + (left + col) * bytes;
            for (int i = 0; i < 3; ++i) {
              const int index = 3 * col + i - phase;
              if (index < 0) continue;
              const double coverage = samples.GetScanline(row)[index] / 255.0;
              const int k =
                  static_cast<int>(std::lround(255.0 * std::pow(coverage, 1 / 1.1))) * alpha / 255;
              const int channel = bgr ? i : 2 - i;
              pixel[channel] =
                  static_cast<KL_BYTE>((k * colour[channel] + (255 - k) * pixel[channel]) / 255);
            }
          }
        }
        ASSERT_TRUE(Draw(device, MakeRun({{kGlyphH, x}}, static_cast<float>(baseline)), kSize,
                         kColour, bgr ? 3 : 1));
        for (KL_INT32 y = 0; y < kHeight; ++y)
          for (KL_INT32 i = 0; i < kWidth * bytes; ++i)
            ASSERT_EQ(bitmap.GetScanline(y)[i], expected.GetScanline(y)[i]) << i << "," << y;
      }
    }
  }
}

// Smoothed runs (LCD, and grey in opaque and translucent colours) on a
// 24-bit device blend in its own rows; on a 32-bit one through a copy of
// the run's box. Both give the same colours, with no clip, a rectangle
// cutting the run, and a triangle (a clip mask), for glyphs inside and cut
// by the device's edges, and nothing changes outside the clip.
TEST_F(RenderDeviceTextTest, SmoothedRunsGiveTheSameColoursInPlaceAndThroughACopy) {
  constexpr KL_INT32 kWidth = 90, kHeight = 40;
  const std::vector<CKL_TextCharPos> runs[] = {MakeRun({{kGlyphH, -5.4f},
                                                        {kGlyphH, 3.3f},
                                                        {kGlyphH, 20.6f},
                                                        {kGlyphH, 41},
                                                        {kGlyphH, 70.2f},
                                                        {kGlyphH, 80.5f}},
                                                       30),
                                               MakeRun({{kGlyphH, 30.3f}}, 10),
                                               MakeRun({{kGlyphH, 50.6f}}, 48)};
  enum Clip { kNone, kRect, kMask };
  struct Case {
    KL_INT32 flags;
    KL_UINT32 color;
  };
  const Case cases[] = {{1, 0xFF203040}, {0, 0xFF203040}, {0, 0x80C02010}};
  for (const Case& text : cases)
    for (Clip clip : {kNone, kRect, kMask}) {
      SCOPED_TRACE(testing::Message() << "flags " << text.flags << " colour " << std::hex
                                      << text.color << std::dec << " clip " << clip);
      CKL_BitmapDevice rgb, rgb32;
      ASSERT_TRUE(rgb.Create(kWidth, kHeight, KL_DIB_Rgb, 0, nullptr));
      ASSERT_TRUE(rgb32.Create(kWidth, kHeight, KL_DIB_Rgb32, 0, nullptr));
      for (CKL_BitmapDevice* device : {&rgb, &rgb32}) {
        CKL_Bitmap& bitmap = *device->GetBitmap();
        const KL_INT32 bytes = bitmap.GetBPP() / 8;
        for (KL_INT32 y = 0; y < kHeight; ++y)
          for (KL_INT32 x = 0; x < kWidth; ++x)
            for (KL_INT32 i = 0; i < 3; ++i)
              const_cast<KL_BYTE*>(bitmap.GetScanline(y))[x * bytes + i] =
                  static_cast<KL_BYTE>(x * 3 + y * 5 + i * 70);
        if (clip == kRect) ASSERT_TRUE(device->SetClipRect(KL_RECT{10, 12, 60, 35}));
        if (clip == kMask) {
          CKL_PathData triangle;
          triangle.SetPointCount(3);
          triangle.SetPoint(0, 0, 40, KL_PT_MOVETO);
          triangle.SetPoint(1, 90, 40, KL_PT_LINETO);
          triangle.SetPoint(2, 45, 5, KL_PT_LINETO | KL_PT_CLOSEFIGURE);
          ASSERT_TRUE(device->SetClipPathFill(&triangle, nullptr, KL_FILL_WINDING));
        }
        for (const auto& run : runs) ASSERT_TRUE(Draw(*device, run, 22, text.color, text.flags));
      }
      int changed = 0;
      for (KL_INT32 y = 0; y < kHeight; ++y) {
        for (KL_INT32 x = 0; x < kWidth; ++x) {
          for (KL_INT32 i = 0; i < 3; ++i) {
            const KL_BYTE a = rgb.GetBitmap()->GetScanline(y)[x * 3 + i];
            ASSERT_EQ(a, rgb32.GetBitmap()->GetScanline(y)[x * 4 + i]) << x << "," << y;
            const bool moved = a != static_cast<KL_BYTE>(x * 3 + y * 5 + i * 70);
            if (moved && clip == kRect)
              ASSERT_TRUE(x >= 10 && x < 60 && y >= 12 && y < 35) << x << "," << y;
            changed += moved;
          }
        }
      }
      EXPECT_GT(changed, 100);
    }
}

TEST_F(RenderDeviceTextTest, RunsOutsideTheClipAndFontsWithoutGlyphs) {
  CKL_RenderDevice device;
  TextDriver* driver = Attach(device, KL_DEVICE_DISPLAY, false, false);
  EXPECT_TRUE(Draw(device, MakeRun({{kGlyphH, 500}}, 50), 20, 0xFF000000, 0));
  EXPECT_TRUE(Draw(device, MakeRun({{kGlyphH, 10}}, -100), 20, 0xFF000000, 0));
  EXPECT_EQ(driver->set_bits, 0);
  CKL_Font bare;
  const auto run = MakeRun({{kGlyphH, 10}}, 50);
  EXPECT_TRUE(device.DrawNormalText(1, run.data(), &bare, &cache_, 20, nullptr, 0xFF000000, 0));
  EXPECT_EQ(driver->set_bits, 0);
}

// A glyph of a run placed billions of pixels away (a damaged text matrix)
// is left out; the rest of the run draws as it does alone, in each mode.
TEST_F(RenderDeviceTextTest, GlyphsFarOutsideTheDeviceLeaveTheRestOfTheRun) {
  const float far_places[][2] = {{3e9f, 30},          {-3e9f, 30},         {2147483500.f, 30},
                                 {10, 2147483500.f},  {10, -2147483500.f}, {10, 1e10f},
                                 {std::nanf(""), 30}, {3e38f, -3e38f}};
  for (const KL_INT32 format : {KL_DIB_Rgb, KL_DIB_1bppRgb}) {
    for (const KL_INT32 flags : {0, 1}) {
      auto draw = [&](const std::vector<CKL_TextCharPos>& run) {
        auto device = std::make_unique<CKL_BitmapDevice>();
        if (!device->Create(60, 40, format, 0, nullptr)) return std::unique_ptr<CKL_Bitmap>();
        device->GetBitmap()->Clear(0xFFFFFFFF);
        EXPECT_TRUE(Draw(*device, run, 16, 0xFF000000, flags));
        auto copy = std::make_unique<CKL_Bitmap>();
        if (!copy->Copy(device->GetBitmap())) return std::unique_ptr<CKL_Bitmap>();
        return copy;
      };
      const auto alone = draw(MakeRun({{kGlyphH, 20.3f}}, 30));
      ASSERT_TRUE(alone);
      for (const auto& place : far_places) {
        SCOPED_TRACE(testing::Message()
                     << format << " " << flags << " " << place[0] << "," << place[1]);
        auto run = MakeRun({{kGlyphH, place[0]}, {kGlyphH, 20.3f}}, 30);
        run[0].origin_y = place[1];
        const auto both = draw(run);
        ASSERT_TRUE(both);
        for (KL_INT32 y = 0; y < 40; ++y)
          ASSERT_EQ(std::memcmp(alone->GetScanline(y), both->GetScanline(y),
                                static_cast<size_t>(alone->GetPitch())),
                    0)
              << y;
      }
    }
  }
}

TEST_F(RenderDeviceTextTest, TextPathsFillStrokeAndClip) {
  CKL_RenderDevice device;
  TextDriver* driver = Attach(device, KL_DEVICE_DISPLAY, false, false);
  const auto run = MakeRun({{kGlyphH, 10}, {3, 30}, {kGlyphH, 40}}, 50);
  CKL_PathData clip;
  // Nothing to paint: no drawing, but the clip still gets the outlines.
  EXPECT_TRUE(device.DrawTextPath(3, run.data(), font_, &cache_, 20, nullptr, nullptr, nullptr, 0,
                                  0, &clip, 0));
  EXPECT_EQ(driver->paths, 0);
  EXPECT_GT(clip.GetPointCount(), 0);
  EXPECT_TRUE(device.DrawTextPath(3, run.data(), font_, &cache_, 20, nullptr, nullptr, nullptr, 0,
                                  0xFF000000, nullptr, 0));
  EXPECT_EQ(driver->paths, 2);  // the space has no outline
  EXPECT_EQ(driver->last_fill_mode, KL_FILL_ZEROAREA);
  // The glyph is placed at its origin, scaled by the size, y up.
  KL_FLOAT min_y = 1e9f, max_y = -1e9f, min_x = 1e9f;
  for (KL_INT32 i = 0; i < clip.GetPointCount() / 2; ++i) {
    min_x = std::min(min_x, clip.GetPointX(i));
    min_y = std::min(min_y, clip.GetPointY(i));
    max_y = std::max(max_y, clip.GetPointY(i));
  }
  EXPECT_NEAR(min_y, 50, 0.1);
  EXPECT_NEAR(max_y, 50 + 0.688 * 20, 0.3);
  EXPECT_NEAR(min_x, 10 + 0.08 * 20, 0.5);
}

}  // namespace

}  // namespace ckl_renderdevice_text_test
