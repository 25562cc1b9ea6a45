// `pdfprobe render` against `pdftoppm -cropbox` on pages carrying text:
// ps2pdf pages of the standard fonts at several sizes and rotations with
// charpath outlines and clips, bitmap and vector Type 3 fonts, and
// hand-written pages with an embedded TrueType font, Identity-H CID text,
// vertical Japanese CID text and every render mode. Sizes must be equal and
// the pixels meet the comparison rule of render_test_util.h at 72 and 150
// dpi.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/page/render/tests/render_test_util.h"

namespace {

using render_test::PdfFromBodies;
using render_test::Stream;

const char kMonoFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char kJapaneseFont[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Text origins and glyph sizes below lie on a 12-point grid, whole pixels at
// 72 and 150 dpi: the two renderers place glyphs at fractional origins by
// different rules, and that alone moves every glyph edge by a pixel. The
// whole page is then moved right and down by a fifth of a pixel at 150 dpi
// so that neither rounding nor truncation of an origin computed a hair off
// the grid changes the pixel.
constexpr char kGridShift[] = "1 0 0 1 0.1 -0.1";
//
// gshow (string x y step) shows each character at x, x + step, ...
const char kGridShow[] =
    "/gshow { /gstep exch def /gy exch def /gx exch def { ( ) dup 0 4 -1 roll put gx gy "
    "moveto show /gx gx gstep add def } forall } def\n";

// A 300 x 204 page showing content with the font objects (object 5 on is
// /F1, the rest follow).
std::string FontPage(const std::string& content, const std::vector<std::string>& objects) {
  const std::string shifted = std::string(kGridShift) + " cm " + content;
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 204] /Contents 4 0 R /Resources << "
      "/Font << /F1 5 0 R >> >> >>",
      Stream("", shifted)};
  bodies.insert(bodies.end(), objects.begin(), objects.end());
  return PdfFromBodies(bodies);
}

// DejaVu Sans Mono embedded as a simple TrueType font (objects 5-7); every
// glyph is 602 units wide.
std::vector<std::string> MonoTrueType(const std::string& program) {
  std::string widths;
  for (int i = 32; i <= 126; ++i) widths += "602 ";
  return {
      "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSansMono /FirstChar 32 /LastChar "
      "126 /Widths [" +
          widths + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
      "<< /Type /FontDescriptor /FontName /DejaVuSansMono /Flags 33 /FontBBox [-558 -375 "
      "718 1042] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 "
      "/FontFile2 7 0 R >>",
      Stream("/Length1 " + std::to_string(program.size()), program)};
}

// A TrueType program as an Identity CID font under Type0 (objects 5-8).
std::vector<std::string> CidTrueType(const std::string& program, const std::string& name,
                                     const std::string& encoding, int width,
                                     const std::string& extra) {
  return {"<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /" + encoding +
              " /DescendantFonts [6 0 R] >>",
          "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
              " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW " +
              std::to_string(width) + " " + extra +
              " /CIDToGIDMap /Identity /FontDescriptor 7 0 R >>",
          "<< /Type /FontDescriptor /FontName /" + name +
              " /Flags 4 /FontBBox [-500 -300 1200 1100] /ItalicAngle 0 /Ascent 880 /Descent "
              "-120 /CapHeight 700 /StemV 80 /FontFile2 8 0 R >>",
          Stream("/Length1 " + std::to_string(program.size()), program)};
}

class TextPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveTool("command -v pdftoppm") ||
        !render_test::HaveTool("command -v convert"))
      GTEST_SKIP() << "pdftoppm or ImageMagick is not installed";
    dir_ = ::testing::TempDir() + "text_peer/";
    std::filesystem::create_directories(dir_);
    // pdfprobe finds substitute faces through fontconfig, whose own blocks
    // LeakSanitizer would report in sanitizer builds.
    std::ofstream(dir_ + "lsan.supp") << "leak:libfontconfig.so\n";
    probe_ = "LSAN_OPTIONS=suppressions='" + dir_ + "lsan.supp' " + probe_;
  }
  static int Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  }
  void Compare(const std::string& file) {
    for (const int dpi : {72, 150}) {
      SCOPED_TRACE(file + " at " + std::to_string(dpi));
      const std::string ours = file + "-ours.ppm";
      ASSERT_EQ(
          Run(probe_ + " render --dpi " + std::to_string(dpi) + " '" + file + "' '" + ours + "'"),
          0);
      render_test::Raster mine;
      ASSERT_TRUE(render_test::ReadImage(ours, mine));
      ASSERT_EQ(Run("pdftoppm -cropbox -r " + std::to_string(dpi) + " -singlefile '" + file +
                    "' '" + file + "-poppler'"),
                0);
      render_test::Raster poppler;
      ASSERT_TRUE(render_test::ReadImage(file + "-poppler.ppm", poppler));
      EXPECT_EQ(mine.width, poppler.width);
      EXPECT_EQ(mine.height, poppler.height);
      const render_test::Comparison result = render_test::CompareRasters(mine, poppler);
      EXPECT_GT(result.inked, 0);
      EXPECT_TRUE(result.Passes())
          << result.differing << " of " << result.inked << " pixels differ";
    }
  }
  void ComparePostScript(const std::string& name, const std::string& program) {
    SCOPED_TRACE(name);
    const std::string ps = dir_ + name + ".ps";
    const std::string pdf = dir_ + name + ".pdf";
    std::ofstream(ps, std::ios::binary) << program;
    ASSERT_EQ(Run("ps2pdf '" + ps + "' '" + pdf + "'"), 0);
    Compare(pdf);
  }
  void CompareFile(const std::string& name, const std::string& bytes) {
    SCOPED_TRACE(name);
    const std::string pdf = dir_ + name + ".pdf";
    std::ofstream(pdf, std::ios::binary) << bytes;
    Compare(pdf);
  }
  std::string probe_ = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
  std::string dir_;
};

TEST_F(TextPeerTest, StandardFontsFromPostScript) {
  if (!render_test::HaveTool("command -v ps2pdf")) GTEST_SKIP() << "ps2pdf is not installed";
  ComparePostScript(
      "standard",
      std::string("%!PS\n<< /PageSize [300 204] >> setpagedevice\n0.1 -0.1 translate\n") +
          kGridShow +
          "/Times-Roman findfont 24 scalefont setfont (Hello) 12 168 24 gshow\n"
          "/Helvetica-Bold findfont 14 scalefont setfont (Helvetica) 12 144 12 "
          "gshow\n"
          "/Courier findfont 12 scalefont setfont (Courier at 12) 12 120 12 gshow\n"
          "gsave 264 192 translate -90 rotate /Times-Italic findfont 20 scalefont "
          "setfont (Turned) 0 0 24 gshow grestore\n"
          "gsave 204 12 translate 90 rotate /Helvetica findfont 24 scalefont "
          "setfont (Up) 0 0 24 gshow grestore\n"
          "/Helvetica findfont 36 scalefont setfont 12 72 moveto (Out) true "
          "charpath 1 setlinewidth stroke\n"
          "gsave 96 24 moveto (Clip) true charpath clip 1 0 0 setrgbcolor 84 12 "
          "120 48 rectfill grestore\n"
          "0 0 1 setrgbcolor /Symbol findfont 24 scalefont setfont (abgd) 144 168 "
          "24 gshow\nshowpage\n");
}

TEST_F(TextPeerTest, Type3FontsFromPostScript) {
  if (!render_test::HaveTool("command -v ps2pdf")) GTEST_SKIP() << "ps2pdf is not installed";
  ComparePostScript(
      "type3",
      std::string("%!PS\n<< /PageSize [300 204] >> setpagedevice\n0.1 -0.1 translate\n") +
          kGridShow +
          "/BitFont 8 dict def BitFont begin /FontType 3 def /FontMatrix [0.125 0 0 0.125 0 0] "
          "def /FontBBox [0 0 8 8] def /Encoding 256 array def 0 1 255 {Encoding exch /.notdef "
          "put} for Encoding 65 /A put Encoding 66 /B put /Glyphs 3 dict def "
          "Glyphs /A <18243C4242427E42> put Glyphs /B <7C42427C42427C00> put "
          "/BuildChar { 8 0 0 0 8 8 setcachedevice exch dup /Encoding get 3 -1 roll get exch "
          "/Glyphs get exch get 8 8 true [1 0 0 -1 0 8] 5 -1 roll imagemask } bind def end "
          "/BitFont BitFont definefont pop\n"
          "/VecFont 8 dict def VecFont begin /FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] "
          "def /FontBBox [0 0 1000 1000] def /Encoding 256 array def 0 1 255 {Encoding exch "
          "/.notdef put} for Encoding 97 /sq put Encoding 98 /tri put "
          "/BuildChar { exch pop dup 97 eq { 1000 0 0 0 1000 1000 setcachedevice 250 250 500 "
          "500 rectfill } { 1000 0 0 0 1000 1000 setcachedevice 0 0 moveto 1000 0 lineto 500 "
          "1000 lineto closepath fill } ifelse } bind def end /VecFont VecFont definefont pop\n"
          // Bitmap glyphs of 8 samples are 96 points tall: whole pixels a
          // sample at 72 and 150 dpi, so that no resampling rule matters.
          "/BitFont findfont 96 scalefont setfont (AB) 12 108 96 gshow\n"
          "1 0 0 setrgbcolor /VecFont findfont 24 scalefont setfont (abab) 12 24 36 gshow\n"
          "gsave 288 12 translate 90 rotate 0 0.5 0 setrgbcolor /BitFont findfont 96 scalefont "
          "setfont (B) 0 0 96 gshow grestore\nshowpage\n");
}

TEST_F(TextPeerTest, EmbeddedTrueTypeAndCidText) {
  if (!std::filesystem::exists(kMonoFont)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::string mono = ReadFile(kMonoFont);
  // Character spacing makes every advance a multiple of 12 points: 602
  // units at size 24 plus 9.552 is 24.
  CompareFile("truetype",
              FontPage("BT /F1 24 Tf 9.552 Tc 12 156 Td (Embedded) Tj ET "
                       "BT /F1 12 Tf 4.776 Tc 12 120 Td (small text, 0123) Tj ET "
                       "BT 0 0.5 0 rg /F1 24 Tf 9.552 Tc 0 1 -1 0 276 24 Tm (Turned) Tj ET",
                       MonoTrueType(mono)));
  // Glyph indexes 36 onwards are the Latin capitals of the font; the
  // kerning of -500 at size 24 is 12 points.
  CompareFile("cid horizontal",
              FontPage("BT /F1 24 Tf 9.552 Tc 12 156 Td <0024002500260027002800290030> Tj ET "
                       "BT 1 0 0 rg /F1 24 Tf 9.552 Tc 12 96 Td <003000310032003300340035> Tj ET",
                       CidTrueType(mono, "DejaVuSansMono", "Identity-H", 602, "")));
}

TEST_F(TextPeerTest, VerticalJapaneseText) {
  if (!std::filesystem::exists(kJapaneseFont))
    GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
  const std::string gothic = ReadFile(kJapaneseFont);
  // Glyphs in the ideograph range of the font, which have no vertical
  // forms; DW2 puts the vertical origin a whole em above the glyph.
  CompareFile("cid vertical",
              FontPage("BT /F1 24 Tf 60 180 Td <1388138913a013b113c213d3> Tj ET "
                       "BT 0 0 1 rg /F1 12 Tf 204 180 Td <2000200120022003> Tj ET",
                       CidTrueType(gothic, "IPAGothic", "Identity-V", 1000, "/DW2 [1000 -1000]")));
}

TEST_F(TextPeerTest, EveryRenderModeOnOnePage) {
  if (!std::filesystem::exists(kMonoFont)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  std::string content = "0.2 0.4 0.8 rg 0.8 0.1 0.1 RG 1 w ";
  for (int mode = 0; mode < 4; ++mode) {
    content += "BT /F1 24 Tf 9.552 Tc " + std::to_string(mode) + " Tr 12 " +
               std::to_string(168 - 48 * mode) + " Td (Mode" + std::to_string(mode) + ") Tj ET ";
  }
  // The clip modes, each followed by a painted rectangle over its line.
  for (int mode = 4; mode < 8; ++mode) {
    const int y = 168 - 48 * (mode - 4);
    content += "q BT /F1 24 Tf 9.552 Tc " + std::to_string(mode) + " Tr 156 " + std::to_string(y) +
               " Td (Clip" + std::to_string(mode) + ") Tj ET 0 0.6 0 rg 144 " +
               std::to_string(y - 12) + " 144 36 re f Q ";
  }
  CompareFile("modes", FontPage(content, MonoTrueType(ReadFile(kMonoFont))));
}

}  // namespace
