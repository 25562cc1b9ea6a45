// Pages with non-embedded CJK fonts rendered under the machine's own font
// configuration (not the pinned one of the other font tests): the rules the
// CJK font packages install must not keep a request from its substitution.
// Skips when the Noto CJK faces are not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace system_fonts_test {
namespace {

bool HaveFamily(const char* family) {
  int status = -1;
  const std::string listed = pdf_test::RunTool(
      std::string("env -u FONTCONFIG_FILE fc-list '") + family + "' family", &status);
  return status == 0 && !listed.empty();
}

// A page showing three ideographs in a non-embedded Type0 font of the name,
// by Unicode values (UniGB-UCS2-H), rendered at 72 dpi.
page_test::Raster Render(const pdf_test::TempDir& dir, const std::string& base_font,
                         const std::string& encoding, const std::string& ordering) {
  const std::string name = dir.path().string() + "/" + std::to_string(std::rand()) + ".pdf";
  std::ofstream(name, std::ios::binary) << page_test::OnePagePdf(
      120, 50, "<< /Font << /F1 5 0 R >> >>", "BT /F1 30 Tf 10 12 Td <5B8B4F535B57> Tj ET",
      {"5 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /" + base_font + " /Encoding /" +
           encoding + " /DescendantFonts [6 0 R] >>\nendobj\n",
       "6 0 obj\n<< /Type /Font /Subtype /CIDFontType0 /BaseFont /" + base_font +
           " /CIDSystemInfo << /Registry (Adobe) /Ordering (" + ordering +
           ") /Supplement 2 >> /FontDescriptor 7 0 R /DW 1000 >>\nendobj\n",
       "7 0 obj\n<< /Type /FontDescriptor /FontName /" + base_font +
           " /Flags 6 /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 880 /Descent -120 "
           "/CapHeight 700 /StemV 80 >>\nendobj\n"});
  const std::string out = name + ".ppm";
  int status = -1;
  pdf_test::RunTool("env -u FONTCONFIG_FILE " + std::string(PAGORY_BIN_DIR) + "/pdfprobe render '" +
                        name + "' '" + out + "' 2>&1",
                    &status);
  page_test::Raster raster;
  EXPECT_EQ(status, 0) << base_font;
  EXPECT_TRUE(page_test::ReadPpm(out, raster)) << base_font;
  return raster;
}

bool Inked(const page_test::Raster& raster) {
  for (unsigned char value : raster.rgb) {
    if (value < 128) return true;
  }
  return false;
}

// The Song (Ming) faces of the standard non-embedded names are drawn with
// the serif stand-in of SimSun and MingLiU, not with the sans face the
// packages bind to every Chinese request.
TEST(SystemFonts, ChineseSongFacesRenderWithTheSerifFace) {
  if (!HaveFamily("Noto Serif CJK SC") || !HaveFamily("Noto Sans CJK SC")) {
    GTEST_SKIP() << "fonts-noto-cjk (serif and sans) is not installed";
  }
  pdf_test::TempDir dir("pagory-sysfonts");
  const struct {
    const char* song;
    const char* serif;
    const char* sans;
    const char* encoding;
    const char* ordering;
  } kCases[] = {
      {"STSong-Light", "SimSun", "SimHei", "UniGB-UCS2-H", "GB1"},
      {"MSung-Light", "MingLiU", "Noto#20Sans#20CJK#20TC", "UniCNS-UCS2-H", "CNS1"},
  };
  for (const auto& c : kCases) {
    const page_test::Raster song = Render(dir, c.song, c.encoding, c.ordering);
    const page_test::Raster serif = Render(dir, c.serif, c.encoding, c.ordering);
    const page_test::Raster sans = Render(dir, c.sans, c.encoding, c.ordering);
    ASSERT_TRUE(Inked(song)) << c.song;
    EXPECT_TRUE(song.rgb == serif.rgb) << c.song << " is not drawn as " << c.serif;
    EXPECT_FALSE(song.rgb == sans.rgb) << c.song << " is drawn as " << c.sans;
  }
}

}  // namespace
}  // namespace system_fonts_test
