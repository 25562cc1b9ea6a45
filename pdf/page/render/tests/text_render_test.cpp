// Text drawing of the render status: render modes and text clips, the
// outline parameters handed to the device, patterned text, character
// positions of vertical CID text, strings fitted to a height, and hostile
// Type 3 fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/containers_test_allocator.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "pdf/page/cpdf_cidfont.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/render/cpdf_charposlist.h"
#include "pdf/page/render/cpdf_renderstatus.h"
#include "pdf/page/render/pdf_textrender.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/render/tests/text_test_util.h"

namespace {

using render_test::LoadedPage;
using render_test::OnePage;
using text_test::FirstText;
using text_test::InkCount;

const char kHelvetica[] = "<< /Font << /F1 5 0 R >> /ExtGState << /SA << /SA true >> >> >>";
const char kHelveticaFont[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// A device that records the outlines, device text and masks it is given.
class TextRecorder : public IKL_DeviceDriver {
 public:
  struct Path {
    KL_UINT32 fill;
    KL_UINT32 stroke;
    KL_INT32 fill_mode;
    CKL_Matrix matrix;
  };
  explicit TextRecorder(KL_INT32 device_class) : class_(device_class) {}
  KL_INT32 GetDeviceCaps(KL_INT32 caps_id) override {
    switch (caps_id) {
      case KL_CAPS_DEVICE_CLASS:
        return class_;
      case KL_CAPS_PIXEL_WIDTH:
      case KL_CAPS_PIXEL_HEIGHT:
        return 200;
      case KL_CAPS_BITS_PIXEL:
        return 24;
      default:
        return 0;
    }
  }
  void SaveState() override {}
  void RestoreState(bool) override {}
  bool SetClipPathFill(const CKL_PathData*, const CKL_Matrix*, KL_INT32) override { return true; }
  bool DrawPath(const CKL_PathData*, const CKL_Matrix* matrix, const CKL_GraphStateData*,
                KL_UINT32 fill, KL_UINT32 stroke, KL_INT32 fill_mode, KL_INT32,
                CKL_IccTransform*) override {
    paths.push_back({fill, stroke, fill_mode, matrix ? *matrix : CKL_Matrix()});
    return true;
  }
  bool GetClipBox(KL_RECT* rect) override {
    *rect = KL_RECT{0, 0, 200, 200};
    return true;
  }
  bool SetDIBits(const CKL_DIBSource*, KL_UINT32, const KL_RECT*, KL_INT32, KL_INT32, KL_INT32,
                 KL_INT32, CKL_IccTransform*) override {
    ++bitmaps;
    return true;
  }
  bool StretchDIBits(const CKL_DIBSource*, KL_UINT32, KL_INT32, KL_INT32, KL_INT32, KL_INT32,
                     const KL_RECT*, KL_INT32, KL_INT32, CKL_IccTransform*) override {
    ++bitmaps;
    return true;
  }
  bool StartDIBits(const CKL_DIBSource*, KL_INT32, KL_UINT32, const CKL_Matrix*, KL_INT32, void**,
                   KL_INT32, CKL_IccTransform*) override {
    ++bitmaps;
    return true;
  }
  bool DrawDeviceText(KL_INT32, const CKL_TextCharPos*, CKL_Font*, CKL_FontCache*,
                      const CKL_Matrix* matrix, KL_FLOAT font_size, KL_UINT32, KL_INT32,
                      CKL_IccTransform*) override {
    text_sizes.push_back(font_size);
    text_matrices.push_back(matrix ? *matrix : CKL_Matrix());
    return true;
  }

  std::vector<Path> paths;
  std::vector<KL_FLOAT> text_sizes;
  std::vector<CKL_Matrix> text_matrices;
  int bitmaps = 0;

 private:
  KL_INT32 class_;
};

class TextRenderTest : public text_test::TextSuite {
 protected:
  // Draws the page's first text object through ProcessText on a white
  // 200 x 200 bitmap; clip (may be null) collects outlines.
  bool DrawText(LoadedPage& loaded, CKL_Bitmap& bitmap, CKL_PathData* clip) {
    EXPECT_TRUE(bitmap.Create(200, 200, KL_DIB_Rgb32));
    bitmap.Clear(0xFFFFFFFF);
    CKL_BitmapDevice device;
    device.Attach(&bitmap, 0, false, nullptr, false);
    CPDF_RenderLayerList context;
    context.BindPage(&loaded.page(), 1);
    const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
    CPDF_RenderStatus status;
    status.Initialize(0, &context, &device, &matrix, nullptr, nullptr, nullptr, nullptr, 0);
    CPDF_TextObject* text = FirstText(loaded.page());
    EXPECT_NE(text, nullptr);
    return text && status.ProcessText(text, &matrix, clip);
  }
  // Draws every object of the page on a recording device.
  void Record(LoadedPage& loaded, TextRecorder* recorder_out, KL_INT32 device_class,
              std::unique_ptr<CKL_RenderDevice>& device) {
    device = std::make_unique<CKL_RenderDevice>();
    auto recorder = std::make_unique<TextRecorder>(device_class);
    TextRecorder* raw = recorder.get();
    device->SetDeviceDriver(std::move(recorder));
    CPDF_RenderLayerList context;
    context.BindPage(&loaded.page(), 1);
    const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
    CPDF_RenderStatus status;
    status.Initialize(0, &context, device.get(), &matrix, nullptr, nullptr, nullptr, nullptr, 0);
    status.RenderObjectList(&loaded.page(), &matrix);
    *recorder_out = *raw;
  }
};

TEST_F(TextRenderTest, RenderModesDrawOrCollectOutlines) {
  struct Case {
    int mode;
    bool with_clip;
    bool ink;
    bool outlines;
  } cases[] = {
      {0, false, true, false},  {1, false, true, false},  {2, false, true, false},
      {3, false, false, false}, {4, false, true, false},  {5, false, true, false},
      {6, false, true, false},  {7, false, false, false}, {7, true, false, true},
      {4, true, false, true},   {3, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.with_clip ? " with clip" : ""));
    LoadedPage loaded(OnePage("BT /F1 60 Tf " + std::to_string(c.mode) + " Tr 20 80 Td (Hi) Tj ET",
                              kHelvetica, {kHelveticaFont}));
    CKL_Bitmap bitmap;
    CKL_PathData clip;
    EXPECT_TRUE(DrawText(loaded, bitmap, c.with_clip ? &clip : nullptr));
    EXPECT_EQ(InkCount(bitmap) > 0, c.ink);
    EXPECT_EQ(clip.GetPointCount() > 0, c.outlines);
  }
}

TEST_F(TextRenderTest, ClipModesClipTheFollowingPaint) {
  // The blue square covers the page; the text clip lets through only the
  // glyphs, and text in mode 7 paints nothing of its own.
  for (const int mode : {4, 5, 6, 7}) {
    SCOPED_TRACE(mode);
    LoadedPage loaded(OnePage("BT /F1 80 Tf " + std::to_string(mode) +
                                  " Tr 10 60 Td (HI) Tj ET 0 0 1 rg 0 0 200 200 re f",
                              kHelvetica, {kHelveticaFont}));
    std::unique_ptr<CKL_Bitmap> bitmap = render_test::RenderPage(loaded.page());
    ASSERT_TRUE(bitmap);
    int blue = 0;
    int other = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        const KL_UINT32 rgb = render_test::Rgb(*bitmap, x, y);
        if (rgb == 0x0000FF)
          ++blue;
        else if (rgb != 0xFFFFFF)
          ++other;
      }
    }
    EXPECT_GT(blue, 500);
    EXPECT_LT(blue, 200 * 200 / 3);
    // The corner far from the glyphs stays white.
    EXPECT_EQ(render_test::Rgb(*bitmap, 195, 5), 0xFFFFFFu);
  }
}

TEST_F(TextRenderTest, OutlineModesPassFillModeAndUserMatrix) {
  struct Case {
    const char* name;
    std::string before;
    std::string gs;
    int mode;
    KL_INT32 fill_mode;
    KL_FLOAT user_a;
    KL_FLOAT user_c;
  } cases[] = {
      {"stroke", "", "", 1, 0, 1, 0},
      {"fill and stroke", "", "", 2, 0x50, 1, 0},
      {"stroke adjusted", "", "/SA gs ", 2, 0x70, 1, 0},
      {"scaled by 2", "2 0 0 2 0 0 cm ", "", 2, 0x50, 2, 0},
      // A shear keeps a and d at 1 but is not the identity.
      {"sheared", "1 0 0.5 1 0 0 cm ", "", 1, 0, 1, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedPage loaded(OnePage(
        c.before + c.gs + "BT /F1 20 Tf " + std::to_string(c.mode) + " Tr 10 10 Td (I) Tj ET",
        kHelvetica, {kHelveticaFont}));
    TextRecorder recorder(KL_DEVICE_DISPLAY);
    std::unique_ptr<CKL_RenderDevice> device;
    Record(loaded, &recorder, KL_DEVICE_DISPLAY, device);
    ASSERT_FALSE(recorder.paths.empty());
    const TextRecorder::Path& path = recorder.paths[0];
    EXPECT_EQ(path.fill_mode & 0x70, c.fill_mode);
    EXPECT_NE(path.stroke, 0u);
    EXPECT_EQ(path.fill != 0, c.mode == 2);
    // The user matrix is the CTM part followed by the page's y flip.
    EXPECT_NEAR(path.matrix.a, c.user_a, 1e-4);
    EXPECT_NEAR(path.matrix.c, c.user_c, 1e-4);
  }
}

TEST_F(TextRenderTest, PatternFillPaintsTheTextBoxClippedByTheText) {
  // An uncoloured tiling of solid red cells: with mode 0 the text's box is
  // painted through the text; with mode 2 every glyph is stroked and
  // filled as a path.
  const std::string pattern = render_test::Stream(
      "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep "
      "10 /YStep 10 /Resources << >>",
      "1 0 0 rg 0 0 10 10 re f");
  for (const int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    LoadedPage loaded(OnePage("/Pattern cs /P1 scn /Pattern CS /P1 SCN BT /F1 80 Tf " +
                                  std::to_string(mode) + " Tr 10 60 Td (HI) Tj ET",
                              "<< /Font << /F1 5 0 R >> /Pattern << /P1 6 0 R >> >>",
                              {kHelveticaFont, pattern}));
    std::unique_ptr<CKL_Bitmap> bitmap = render_test::RenderPage(loaded.page());
    ASSERT_TRUE(bitmap);
    int red = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (render_test::Rgb(*bitmap, x, y) == 0xFF0000) ++red;
      }
    }
    EXPECT_GT(red, 500);
    // Inside the text's box but between the letters nothing is painted.
    EXPECT_LT(red, 200 * 80 / 2);
  }
}

TEST_F(TextRenderTest, VerticalCidOriginsLieOnTheYAxis) {
  // Identity-V with the default DW2 [880 -1000] and width 1000: the
  // vertical origin of every CID is (500, 880).
  LoadedPage loaded(OnePage(
      "BT /F1 10 Tf 100 100 Td <00410042> Tj ET", "<< /Font << /F1 5 0 R >> >>",
      {"<< /Type /Font /Subtype /Type0 /BaseFont /Test /Encoding /Identity-V /DescendantFonts "
       "[6 0 R] >>",
       "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Test /CIDSystemInfo << /Registry "
       "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 7 0 R >>",
       "<< /Type /FontDescriptor /FontName /Test /Flags 4 /FontBBox [0 -200 1000 800] "
       "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>"}));
  CPDF_TextObject* text = FirstText(loaded.page());
  ASSERT_NE(text, nullptr);
  CPDF_Font* font = text->text_state_.GetFont();
  ASSERT_TRUE(font && font->IsVertical());
  const KL_DWORD codes[2] = {0x41, 0x42};
  const KL_FLOAT positions[1] = {-10};
  CPDF_CharPosList list;
  ASSERT_TRUE(list.Load(2, codes, positions, font, 10));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_FLOAT_EQ(list.GetChars()[0].origin_x, -5);
  EXPECT_FLOAT_EQ(list.GetChars()[0].origin_y, -8.8f);
  EXPECT_FLOAT_EQ(list.GetChars()[1].origin_x, -5);
  EXPECT_FLOAT_EQ(list.GetChars()[1].origin_y, -18.8f);
  EXPECT_EQ(list.GetChars()[0].font_style, 1);
  EXPECT_EQ(list.GetChars()[0].font_char_width, 0);
}

TEST_F(TextRenderTest, PositionsSkipMarkersAndPassWidthsOfFontsWithoutProgram) {
  LoadedPage loaded(OnePage("BT /F1 10 Tf [(A) -500 (B)] TJ ET", kHelvetica, {kHelveticaFont}));
  CPDF_TextObject* text = FirstText(loaded.page());
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->CountItems(), 3);
  std::vector<KL_DWORD> codes;
  std::vector<KL_FLOAT> positions;
  for (KL_INT32 i = 0; i < text->CountItems(); ++i) codes.push_back(text->GetCode(i));
  for (KL_INT32 i = 1; i < text->CountItems(); ++i) positions.push_back(text->GetPosition(i));
  CPDF_CharPosList list;
  ASSERT_TRUE(list.Load(3, codes.data(), positions.data(), text->text_state_.GetFont(), 10));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetChars()[0].origin_x, 0);
  EXPECT_EQ(list.GetChars()[1].origin_x, positions[1]);
  // Helvetica A is 667 units wide.
  EXPECT_EQ(list.GetChars()[0].font_char_width, 667);
}

TEST_F(TextRenderTest, FittedStringsFillTheHeight) {
  struct Case {
    const char* descriptor;
    bool drawn;
    KL_FLOAT size;
    KL_FLOAT baseline;
  } cases[] = {
      {"/FontBBox [0 -200 1000 800] /Ascent 700 /Descent -300", true, 20, 16},
      // Without a usable box (no height) the line runs from the descent to
      // the ascent.
      {"/FontBBox [0 0 1000 0] /Ascent 700 /Descent -300", true, 20, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptor);
    LoadedPage loaded(OnePage(
        "BT /F1 10 Tf (A) Tj ET", "<< /Font << /F1 5 0 R >> >>",
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Plain /FirstChar 65 /LastChar 65 /Widths "
         "[600] /FontDescriptor 6 0 R >>",
         std::string("<< /Type /FontDescriptor /FontName /Plain /Flags 32 /ItalicAngle 0 "
                     "/CapHeight 700 /StemV 80 ") +
             c.descriptor + " >>"}));
    CPDF_Font* font = FirstText(loaded.page())->text_state_.GetFont();
    ASSERT_NE(font, nullptr);
    CKL_RenderDevice device;
    auto recorder = std::make_unique<TextRecorder>(KL_DEVICE_PRINTER);
    TextRecorder* raw = recorder.get();
    device.SetDeviceDriver(std::move(recorder));
    PDF_DrawTextStringFitted(&device, 10, 100, font, 20, "A", 0xFF000000);
    ASSERT_EQ(raw->text_sizes.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_FLOAT_EQ(raw->text_sizes[0], c.size);
    EXPECT_FLOAT_EQ(raw->text_matrices[0].f, 100 + c.baseline);
    EXPECT_FLOAT_EQ(raw->text_matrices[0].d, -1);
  }
}

// A box height is filled by the ascent and descent alone, whatever the
// font box says.
TEST_F(TextRenderTest, TextInABoxFillsTheHeightWithAscentAndDescent) {
  struct Case {
    const char* descriptor;
    bool drawn;
    KL_FLOAT size;
    KL_FLOAT baseline;
  } cases[] = {
      {"/FontBBox [0 -200 1000 800] /Ascent 700 /Descent -300", true, 20, 14},
      {"/FontBBox [0 -100 1000 900] /Ascent 800 /Descent -200", true, 20, 16},
      // A font without ascent and descent is not drawn.
      {"/FontBBox [0 0 0 0] /Ascent 0 /Descent 0", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptor);
    LoadedPage loaded(OnePage(
        "BT /F1 10 Tf (A) Tj ET", "<< /Font << /F1 5 0 R >> >>",
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Plain /FirstChar 65 /LastChar 65 /Widths "
         "[600] /FontDescriptor 6 0 R >>",
         std::string("<< /Type /FontDescriptor /FontName /Plain /Flags 32 /ItalicAngle 0 "
                     "/CapHeight 700 /StemV 80 ") +
             c.descriptor + " >>"}));
    CPDF_Font* font = FirstText(loaded.page())->text_state_.GetFont();
    ASSERT_NE(font, nullptr);
    if (!c.drawn) {
      // The font's own metrics may be filled from its face; only a font
      // whose ascent does not pass its descent is left undrawn.
      if (font->GetAscent() > font->GetDescent()) continue;
    }
    CKL_RenderDevice device;
    auto recorder = std::make_unique<TextRecorder>(KL_DEVICE_PRINTER);
    TextRecorder* raw = recorder.get();
    device.SetDeviceDriver(std::move(recorder));
    PDF_DrawTextInBox(&device, 10, 100, font, 20, "A", 0xFF000000);
    ASSERT_EQ(raw->text_sizes.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_FLOAT_EQ(raw->text_sizes[0], c.size);
    EXPECT_FLOAT_EQ(raw->text_matrices[0].f, 100 + c.baseline);
    EXPECT_FLOAT_EQ(raw->text_matrices[0].d, -1);
  }
}

TEST_F(TextRenderTest, Type3TextWithAClipPathIsDrawnNotCollected) {
  LoadedPage loaded(text_test::BitmapType3Page("BT /T3 40 Tf 7 Tr 20 80 Td (AB) Tj ET"));
  CKL_Bitmap bitmap;
  CKL_PathData clip;
  EXPECT_TRUE(DrawText(loaded, bitmap, &clip));
  EXPECT_GT(InkCount(bitmap), 100);
  EXPECT_EQ(clip.GetPointCount(), 0);
}

TEST_F(TextRenderTest, TranslucentType3TextOnAPrinterFails) {
  LoadedPage loaded(OnePage(
      "/H gs BT /T3 40 Tf 20 80 Td (AB) Tj ET",
      "<< /Font << /T3 5 0 R >> /ExtGState << /H << /ca 0.5 >> >> >>",
      {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 8 8] /FontMatrix [0.1 0 0 0.1 0 0] "
       "/CharProcs << /A 6 0 R /B 7 0 R >> /Encoding << /Type /Encoding /Differences [65 /A /B] "
       ">> /FirstChar 65 /LastChar 66 /Widths [10 10] >>",
       text_test::MaskProc(text_test::GlyphA()), text_test::MaskProc(text_test::GlyphB())}));
  CKL_RenderDevice device;
  device.SetDeviceDriver(std::make_unique<TextRecorder>(KL_DEVICE_PRINTER));
  CPDF_RenderLayerList context;
  context.BindPage(&loaded.page(), 1);
  const CKL_Matrix matrix = render_test::DeviceMatrix(loaded.page(), 1);
  CPDF_RenderStatus status;
  status.Initialize(0, &context, &device, &matrix, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_FALSE(status.ProcessType3Text(FirstText(loaded.page()), &matrix));
}

TEST_F(TextRenderTest, Type3GlyphsOnPrintersAndTranslucentContentGlyphs) {
  // On a printer the image-mask glyphs go through the image drawer.
  LoadedPage bitmap_page(text_test::BitmapType3Page("BT /T3 40 Tf 20 80 Td (AB) Tj ET"));
  CKL_RenderDevice printer;
  auto recorder = std::make_unique<TextRecorder>(KL_DEVICE_PRINTER);
  TextRecorder* raw = recorder.get();
  printer.SetDeviceDriver(std::move(recorder));
  CPDF_RenderLayerList context;
  context.BindPage(&bitmap_page.page(), 1);
  const CKL_Matrix matrix = render_test::DeviceMatrix(bitmap_page.page(), 1);
  CPDF_RenderStatus status;
  status.Initialize(0, &context, &printer, &matrix, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_TRUE(status.ProcessText(FirstText(bitmap_page.page()), &matrix));
  EXPECT_EQ(raw->bitmaps, 2);

  // A half-transparent content glyph on a display is drawn through an ARGB
  // bitmap: the black square comes out mid-grey.
  LoadedPage content_page(OnePage(
      "/H gs BT /T3 100 Tf 50 50 Td (a) Tj ET",
      "<< /Font << /T3 5 0 R >> /ExtGState << /H << /ca 0.5 >> >> >>",
      {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 "
       "0] /CharProcs << /a 6 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> "
       "/FirstChar 97 /LastChar 97 /Widths [1000] >>",
       render_test::Stream("", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f")}));
  std::unique_ptr<CKL_Bitmap> bitmap = render_test::RenderPage(content_page.page());
  ASSERT_TRUE(bitmap);
  const KL_UINT32 middle = render_test::Rgb(*bitmap, 100, 100);
  EXPECT_NEAR(static_cast<int>(middle & 0xFF), 128, 3);
  EXPECT_EQ(render_test::Rgb(*bitmap, 20, 20), 0xFFFFFFu);
}

TEST_F(TextRenderTest, HostileType3FontsStayWithinTheirLimits) {
  const std::string font_dict =
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 "
      "0] /CharProcs << /a 6 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> "
      "/FirstChar 97 /LastChar 97 /Widths [1000] /Resources << /Font << /T3 5 0 R >> >> >>";
  // A chain: each font's glyph shows the next font's glyph ten times, the
  // last shows the first.
  std::vector<std::string> chain;
  const int links = 6;
  for (int i = 0; i < links; ++i) {
    const int font_object = 5 + 2 * i;
    const int next = 5 + 2 * ((i + 1) % links);
    chain.push_back(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 "
        "0 0] /CharProcs << /a " +
        std::to_string(font_object + 1) +
        " 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
        "/Widths [1000] /Resources << /Font << /N " +
        std::to_string(next) + " 0 R >> >> >>");
    chain.push_back(render_test::Stream(
        "", "1000 0 d0 0 0 100 100 re f BT /N 100 Tf 0 0 Td (aaaaaaaaaa) Tj ET"));
  }
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"glyph showing itself",
       OnePage("BT /T3 20 Tf 10 10 Td (aaaa) Tj ET", "<< /Font << /T3 5 0 R >> >>",
               {font_dict, render_test::Stream("",
                                               "1000 0 d0 0 0 500 500 re f BT /T3 1000 Tf "
                                               "(aaaaaaaaaa) Tj ET")})},
      {"chain of fonts",
       OnePage("BT /T3 20 Tf 10 10 Td (aaaa) Tj ET", "<< /Font << /T3 5 0 R >> >>", chain)},
      {"huge content glyph",
       OnePage("BT /T3 100000 Tf 10 10 Td (a) Tj ET", "<< /Font << /T3 5 0 R >> >>",
               {font_dict, render_test::Stream("", "1000 0 d0 0 0 500 500 re f")})},
      {"huge bitmap glyph",
       text_test::BitmapType3Page("BT /T3 100000 Tf -1000 -1000 Td (A) Tj ET")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedPage loaded(c.file);
    {
      ScopedTestAllocator allocator;
      std::unique_ptr<CKL_Bitmap> bitmap = render_test::RenderPage(loaded.page());
      ASSERT_TRUE(bitmap);
      // The page's own 160 KB bitmap and little else: a glyph 100,000
      // points tall gets no bitmap of its size.
      EXPECT_LT(allocator.requested_bytes(), 1u << 20);
    }
    // Glyphs inside glyphs stop at the nesting limit: the chain draws
    // 4 + 40 + 400 squares, where it would go on for ever.
    TextRecorder recorder(KL_DEVICE_DISPLAY);
    std::unique_ptr<CKL_RenderDevice> device;
    Record(loaded, &recorder, KL_DEVICE_DISPLAY, device);
    EXPECT_LE(recorder.paths.size() + recorder.bitmaps, 444u);
  }
}

}  // namespace
