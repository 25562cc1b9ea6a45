// Shadings and patterns against pdftoppm: `pdfprobe render` gives the same
// image size as `pdftoppm -cropbox -r N` and meets the comparison rule of
// render_test_util.h at 72 and 150 dpi, on ps2pdf output of shfill and
// makepattern programs and on hand-written pages (Background, BBox, Extend,
// a shading in a soft mask, tiling patterns for fills and strokes).
// Tiling patterns are drawn in light colours: pdftoppm places some tiles a
// device pixel away from where this renderer and mutool put them, and a
// one-pixel shift of a light edge mostly stays within the rule while a
// missing or misplaced pattern does not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/page/render/tests/render_test_util.h"

namespace shading_peer_test {

namespace {

using render_test::OnePage;
using render_test::Stream;

struct PeerPage {
  std::string name;
  std::string file = {};  // PDF bytes, or empty with ps set
  std::string ps = {};    // a PostScript program for ps2pdf
  // Tiling patterns: pdftoppm draws rotated cells without anti-aliasing
  // and places some tiles a device pixel off; where it differs beyond the
  // rule, mutool must agree instead.
  bool tiling = false;
};

const std::string kPs = "%!PS\n<< /PageSize [200 200] >> setpagedevice\n";
const std::string kRamp = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";
const std::string kPsRamp =
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0.5 1] /N 1 >>";
const std::string kPatch =
    "10 10 10 70 10 130 20 190 70 200 130 170 190 190 180 130 190 70 190 10 130 20 70 0";

std::string Shfill(const std::string& dict) { return kPs + "<< " + dict + " >> shfill showpage\n"; }

std::string Tiling(const std::string& content, const std::string& bbox, const std::string& step,
                   int paint = 1, const std::string& matrix = "1 0 0 1 0 0") {
  return Stream("/PatternType 1 /PaintType " + std::to_string(paint) + " /TilingType 1 /BBox [" +
                    bbox + "] /XStep " + step + " /YStep " + step + " /Matrix [" + matrix + "]",
                content);
}

std::vector<PeerPage> Pages() {
  const std::string circle =
      "10.3 4.3 m 13.6 4.3 16.3 7 16.3 10.3 c 16.3 13.6 13.6 16.3 10.3 16.3 c 7 16.3 4.3 13.6 "
      "4.3 10.3 c 4.3 7 7 4.3 10.3 4.3 c f";
  return {
      {"function-based", "",
       Shfill("/ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [180 0 0 180 10 "
              "10] /Function << /FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [2 "
              "2] /BitsPerSample 8 /DataSource <000000 ff0000 00ff00 ffff00> >>")},
      {"axial", "",
       Shfill("/ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 30 180 120] /Extend [true "
              "false] " +
              kPsRamp)},
      {"radial", "",
       kPs +
           "gsave 10 10 180 180 rectclip << /ShadingType 3 /ColorSpace /DeviceRGB /Coords [80 "
           "80 5 110 110 80] /Extend [false true] " +
           kPsRamp + " >> shfill grestore showpage\n"},
      {"free-form", "",
       Shfill("/ShadingType 4 /ColorSpace /DeviceRGB /DataSource [0 10 10 1 0 0 0 190 20 0 1 0 0 "
              "100 190 0 0 1 1 190 180 1 1 0 2 20 150 0 1 1]")},
      {"lattice", "",
       Shfill("/ShadingType 5 /ColorSpace /DeviceRGB /VerticesPerRow 3 /DataSource [10 10 1 0 0 "
              "100 20 0 1 0 190 10 0 0 1 10 100 1 1 0 100 110 0 1 1 190 100 1 0 1 10 190 0 0 0 "
              "100 180 1 1 1 190 190 0.5 0.5 0.5]")},
      {"coons", "",
       Shfill("/ShadingType 6 /ColorSpace /DeviceRGB /DataSource [0 " + kPatch +
              " 1 0 0 0 1 0 0 0 1 1 1 0]")},
      {"tensor", "",
       Shfill("/ShadingType 7 /ColorSpace /DeviceRGB /DataSource [0 " + kPatch +
              " 70 70 70 130 130 130 130 70 1 0 0 0 1 0 0 0 1 1 1 0]")},
      {"shading pattern", "",
       kPs +
           "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 60 "
           "0] " +
           kPsRamp +
           " /Extend [true true] >> >> matrix 30 rotate makepattern setpattern 10 10 180 180 "
           "rectfill showpage\n"},
      {"background and bbox",
       OnePage("/Pattern cs /P1 scn 10 10 85 180 re f /P2 scn 105 10 85 180 re f",
               "<< /Pattern << /P1 5 0 R /P2 6 0 R >> >>",
               {"<< /PatternType 2 /Matrix [1 0 0 1 10 10] /Shading << /ShadingType 2 "
                "/ColorSpace /DeviceRGB /Coords [20 0 60 0] /Function " +
                    kRamp + " /Background [0 1 0] >> >>",
                "<< /PatternType 2 /Shading << /ShadingType 3 /ColorSpace /DeviceRGB /Coords "
                "[150 100 0 150 100 30] /Function " +
                    kRamp + " /Extend [true false] /BBox [110 20 180 170] >> >>"})},
      {"sh with extend and bbox",
       OnePage("q 10 10 180 85 re W n /A sh Q q 10 105 180 85 re W n /B sh Q",
               "<< /Shading << /A 5 0 R /B 6 0 R >> >>",
               {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [60 0 140 0] /Function " + kRamp +
                    " /Extend [false true] /Background [0 1 0] >>",
                "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [60 0 140 0] /Function " + kRamp +
                    " /Extend [true true] /BBox [30 110 170 180] >>"})},
      {"shading in a soft mask",
       OnePage("0 1 0 rg 0 90 200 20 re f /G gs 1 0 0 rg 10 10 180 180 re f",
               "<< /ExtGState << /G << /SMask << /S /Luminosity /G 5 0 R >> >> >> >>",
               {Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S "
                       "/Transparency /CS /DeviceGray >> /Resources << /Shading << /S 6 0 R >> "
                       ">>",
                       "/S sh"),
                "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 200 0] /Function << "
                "/FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>"})},
      {"tiling patterns",
       OnePage(
           "/Pattern cs /A scn 10 10 85 85 re f /B scn 105 10 85 85 re f /UC cs 0.5 0.8 0.5 /C "
           "scn 10 105 85 85 re f /D scn 105 105 85 85 re f",
           "<< /Pattern << /A 5 0 R /B 6 0 R /C 7 0 R /D 8 0 R >> /ColorSpace << /UC "
           "[/Pattern /DeviceRGB] >> >>",
           {Tiling("1 0.5 0.5 rg " + circle + " 0.5 0.5 1 rg 1.3 1.3 4 4 re f", "0 0 20 20", "20"),
            Tiling("0.8 0.5 0.8 rg " + circle, "0 0 20 20", "20", 1, "1.2 0.7 -0.7 1.2 0 0"),
            Tiling(circle, "0 0 20 20", "22", 2, "0.8 0 0 0.8 3.3 3.3"),
            Tiling("1 0.75 0.5 rg 0 0 150 150 re f 0.5 0.75 1 rg 150 150 150 150 re f",
                   "0 0 300 300", "300", 1, "1 0 0 1 33.3 47.7")}),
       "", true},
      {"small cells and strokes",
       OnePage("/Pattern cs /A scn 10 10 85 180 re f /Pattern CS /B SCN 12 w 110 20 m 190 180 l "
               "S /C SCN 130 40 m 180 40 l S",
               "<< /Pattern << /A 5 0 R /B 6 0 R /C 7 0 R >> >>",
               {Tiling("0.7 0.7 1 rg 0 0 3 3 re f 0.5 0.5 1 rg 0 0 1.5 1.5 re f", "0 0 3 3", "3"),
                Tiling("0.8 0.5 0.8 rg " + circle, "0 0 20 20", "20"),
                "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [130 "
                "0 180 0] /Function " +
                    kRamp + " >> >>"}),
       "", true},
  };
}

class ShadingPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveTool("command -v pdftoppm") ||
        !render_test::HaveTool("command -v ps2pdf") || !render_test::HaveTool("command -v convert"))
      GTEST_SKIP() << "pdftoppm, ps2pdf or ImageMagick is not installed";
    dir_ = ::testing::TempDir() + "shading_peer/";
    std::filesystem::create_directories(dir_);
  }
  static int Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  }
  std::string probe_ = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
  std::string dir_;
};

TEST_F(ShadingPeerTest, PagesAgreeWithPdftoppm) {
  const bool have_mutool = render_test::HaveTool("command -v mutool");
  int index = 0;
  for (const PeerPage& page : Pages()) {
    SCOPED_TRACE(page.name);
    const std::string base = dir_ + "s" + std::to_string(index++);
    const std::string file = base + ".pdf";
    if (page.ps.empty()) {
      std::ofstream(file, std::ios::binary) << page.file;
    } else {
      std::ofstream(base + ".ps") << page.ps;
      ASSERT_EQ(Run("ps2pdf '" + base + ".ps' '" + file + "'"), 0);
    }
    for (const int dpi : {72, 150}) {
      SCOPED_TRACE(dpi);
      const std::string ours = base + "-ours.ppm";
      ASSERT_EQ(
          Run(probe_ + " render --dpi " + std::to_string(dpi) + " '" + file + "' '" + ours + "'"),
          0);
      render_test::Raster mine;
      ASSERT_TRUE(render_test::ReadImage(ours, mine));
      ASSERT_EQ(Run("pdftoppm -cropbox -r " + std::to_string(dpi) + " -singlefile '" + file +
                    "' '" + base + "-poppler'"),
                0);
      render_test::Raster poppler;
      ASSERT_TRUE(render_test::ReadImage(base + "-poppler.ppm", poppler));
      EXPECT_EQ(mine.width, poppler.width);
      EXPECT_EQ(mine.height, poppler.height);
      const render_test::Comparison comparison = render_test::CompareRasters(mine, poppler);
      if (!comparison.Passes() && page.tiling && have_mutool) {
        ASSERT_EQ(Run("mutool draw -q -r " + std::to_string(dpi) + " -o '" + base +
                      "-mupdf.ppm' '" + file + "' 1"),
                  0);
        render_test::Raster mupdf;
        ASSERT_TRUE(render_test::ReadImage(base + "-mupdf.ppm", mupdf));
        const render_test::Comparison against_mupdf = render_test::CompareRasters(mine, mupdf);
        EXPECT_TRUE(against_mupdf.Passes())
            << comparison.differing << " of " << comparison.inked << " pixels differ from "
            << "pdftoppm, " << against_mupdf.differing << " of " << against_mupdf.inked
            << " from mutool";
        continue;
      }
      EXPECT_TRUE(comparison.Passes())
          << comparison.differing << " of " << comparison.inked << " pixels differ";
    }
  }
}

}  // namespace

}  // namespace shading_peer_test
