// `pdfprobe render` against pdftoppm and mutool on generated vector pages:
// the image size equals `pdftoppm -cropbox -r N`'s, and the pixels meet the
// comparison rule of render_test_util.h at 72 and 150 dpi.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pdf/page/render/tests/render_test_util.h"

namespace render_peer_test {

namespace {

using render_test::OnePage;
using render_test::Stream;

struct PeerPage {
  PeerPage(std::string n, std::string f, std::string p = "", bool h = false)
      : name(std::move(n)), file(std::move(f)), ps(std::move(p)), pdftoppm_only(h) {}
  std::string name;
  std::string file;  // PDF bytes, or empty with ps set
  std::string ps;    // a PostScript program for ps2pdf
  // Compared with pdftoppm only: strokes thinner than a device pixel,
  // which the two peers draw differently; transfer functions, which mutool
  // ignores ("ignoring transfer function"); knockout groups, which mutool
  // knocks out and pdftoppm (like this renderer) composes object over
  // object.
  bool pdftoppm_only = false;
};

std::string Group(const std::string& group, const std::string& content,
                  const std::string& resources = "") {
  return Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency " +
                    group + " >>" + (resources.empty() ? "" : " /Resources " + resources),
                content);
}

// Two images behind a cross-reference table whose second section starts
// with the free head, so that it lists the first image as free and every
// later entry one object off.
std::string ImageListedFree() {
  auto Pixels = [](const std::string& rgb) { return rgb + rgb + rgb + rgb; };
  const std::string image =
      "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
      "/BitsPerComponent 8";
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Contents 4 0 R /Resources << "
      "/XObject << /I5 5 0 R /I6 6 0 R >> >> >>",
      Stream("", "q 180 0 0 180 10 10 cm /I5 Do Q q 180 0 0 180 210 10 cm /I6 Do Q"),
      Stream(image, Pixels(std::string("\xff\x00\x00", 3))),
      Stream(image, Pixels(std::string("\x00\x00\xff", 3)))};
  std::string file = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t xref = file.size();
  file += "xref\n0 5\n0000000000 65535 f \n";
  char entry[24];
  for (size_t i = 0; i < offsets.size(); ++i) {
    if (i == 4) file += "5 3\n0000000000 65535 f \n";
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offsets[i]);
    file += entry;
  }
  return file + "trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
}

std::vector<PeerPage> Pages() {
  const std::string band = "0 1 0 rg 0 90 200 20 re f ";
  const std::string invert = "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>";
  std::vector<PeerPage> pages = {
      {"paths", "",
       "%!PS\n<< /PageSize [300 200] >> setpagedevice\n1 0 0 setrgbcolor 20 20 100 80 rectfill\n"
       "0 0 1 setrgbcolor 5 setlinewidth 1 setlinecap newpath 150 30 moveto 280 170 lineto stroke\n"
       "[10 5] 0 setdash 0 0.6 0 setrgbcolor 3 setlinewidth newpath 160 150 50 0 360 arc "
       "closepath stroke\n[] 0 setdash gsave newpath 50 120 40 0 360 arc clip 0.5 setgray 10 80 "
       "100 100 rectfill grestore\n0.2 0.3 0.9 setrgbcolor newpath 200 20 moveto 290 60 lineto "
       "230 100 lineto closepath eofill\n2 setlinejoin 8 setlinewidth newpath 20 190 moveto 60 "
       "150 lineto 100 190 lineto stroke\nshowpage\n"},
      {"hairlines", "",
       "%!PS\n<< /PageSize [200 200] >> setpagedevice\n0 setlinewidth newpath 10 10 moveto 190 "
       "150 lineto stroke 0.3 setlinewidth newpath 10 100 moveto 190 100 lineto stroke\n1 0 0 "
       "setrgbcolor 50 50 60 60 rectfill showpage\n",
       true},
      {"alpha", OnePage("1 0 0 rg 20 20 120 120 re f /G1 gs 0 0 1 rg 60 60 120 120 re f",
                        "<< /ExtGState << /G1 << /ca 0.5 >> >> >>")},
      {"blend",
       OnePage("1 0.5 0 rg 10 10 180 180 re f /M gs 0 0 1 rg 20 20 60 60 re f /S gs 0 1 0 rg "
               "100 20 60 60 re f /D gs 1 0 1 rg 20 100 60 60 re f /K gs 0 1 1 rg 100 100 60 60 "
               "re f",
               "<< /ExtGState << /M << /BM /Multiply >> /S << /BM /Screen >> /D << /BM "
               "/Difference >> /K << /BM /Darken >> >> >>")},
      {"isolated group",
       OnePage(band + "/G1 gs /X1 Do",
               "<< /ExtGState << /G1 << /ca 0.5 >> >> /XObject << /X1 5 0 R >> >>",
               {Group("/I true", "1 0 0 rg 30 30 100 100 re f 0 0 1 rg 70 70 100 100 re f")})},
      {"knockout group",
       OnePage(band + "/X1 Do", "<< /XObject << /X1 5 0 R >> >>",
               {Group("/K true", "/A gs 1 0 0 rg 30 30 100 100 re f 0 0 1 rg 70 70 100 100 re f",
                      "<< /ExtGState << /A << /ca 0.5 >> >> >>")}),
       "", true},
      {"luminosity mask",
       OnePage(band + "/G1 gs 1 0 0 rg 10 10 180 180 re f",
               "<< /ExtGState << /G1 << /SMask << /S /Luminosity /G 5 0 R /BC [0.2 0.2 0.2] >> "
               ">> >> >>",
               {Group("/CS /DeviceRGB", "1 1 1 rg 50 50 100 100 re f 0.5 g 0 0 50 200 re f")})},
      {"luminosity mask with TR",
       OnePage(band + "/G1 gs 1 0 0 rg 10 10 180 180 re f",
               "<< /ExtGState << /G1 << /SMask << /S /Luminosity /G 5 0 R /TR " + invert +
                   " >> >> >> >>",
               {Group("/CS /DeviceRGB", "1 1 1 rg 50 50 100 100 re f 0.5 g 0 0 50 200 re f")}),
       "", true},
      {"alpha mask", OnePage(band + "/G1 gs 1 0 0 rg 10 10 180 180 re f",
                             "<< /ExtGState << /G1 << /SMask << /S /Alpha /G 5 0 R >> >> >> >>",
                             {Group("", "0 g 50 50 100 100 re f")})},
      {"transfer",
       OnePage("/G1 gs 0.2 0.5 0.8 rg 10 10 180 180 re f",
               "<< /ExtGState << /G1 << /TR " + invert + " >> >> >>"),
       "", true},
      {"nested forms",
       OnePage("/X Do", "<< /XObject << /X 5 0 R >> >>",
               {Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << "
                       "/XObject << /Y 6 0 R >> >>",
                       "q 0.8 0 0 0.8 20 20 cm 0 0 1 rg 0 0 200 200 re f /Y Do Q"),
                Stream("/Type /XObject /Subtype /Form /BBox [0 0 150 150] /Matrix [1 0 0 1 20 "
                       "10]",
                       "1 1 0 rg 50 50 200 100 re f")})},
  };
  // A Type 3 glyph that sets no colour keeps its own alpha (an ExtGState
  // of the font's resources), whether it says d0 or d1.
  const std::string glyph_alpha_font =
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 "
      "0] /CharProcs << /a 6 0 R /b 7 0 R >> /Encoding << /Type /Encoding /Differences [97 /a "
      "/b] >> /FirstChar 97 /LastChar 98 /Widths [1000 1000] /Resources << /ExtGState << /H << "
      "/ca 0.5 >> >> >> >>";
  pages.push_back({"Type 3 glyph alpha",
                   OnePage("0 0 1 rg 0 0 200 30 re f 1 0 0 rg BT /T 80 Tf 10 20 Td (a) Tj 100 0 "
                           "Td (b) Tj ET",
                           "<< /Font << /T 5 0 R >> >>",
                           {glyph_alpha_font, Stream("", "1000 0 d0 /H gs 0 0 1000 1000 re f"),
                            Stream("", "1000 0 0 0 1000 1000 d1 /H gs 0 0 1000 1000 re f")})});
  // Forms nested 80 deep (a test of an implementation's limits), the last
  // one drawing.
  std::vector<std::string> chain;
  for (int i = 0; i < 80; ++i) {
    chain.push_back(i < 79 ? Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] "
                                    "/Resources << /XObject << /X " +
                                        std::to_string(6 + i) + " 0 R >> >>",
                                    "/X Do")
                           : Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200]",
                                    "1 0 0 rg 20 20 160 160 re f"));
  }
  pages.push_back(
      {"forms nested 80 deep", OnePage("/X Do", "<< /XObject << /X 5 0 R >> >>", chain)});
  pages.push_back({"image listed free", ImageListedFree()});
  for (const int rotate : {90, 180, 270}) {
    pages.push_back({"rotate " + std::to_string(rotate),
                     OnePage("1 0 0 rg 10 10 50 30 re f 0 0 1 rg 100 150 80 40 re f 0 g 5 w 0 0 "
                             "m 200 300 l S",
                             "<< >>", {}, "0 0 200 300",
                             "/Rotate " + std::to_string(rotate) + " /CropBox [5 5 190 280]")});
  }
  return pages;
}

class RenderPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveTool("command -v pdftoppm") ||
        !render_test::HaveTool("command -v ps2pdf") || !render_test::HaveTool("command -v convert"))
      GTEST_SKIP() << "pdftoppm, ps2pdf or ImageMagick is not installed";
    dir_ = ::testing::TempDir() + "render_peer/";
    std::filesystem::create_directories(dir_);
  }
  static int Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  }
  std::string probe_ = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
  std::string dir_;
};

TEST_F(RenderPeerTest, VectorPagesAgreeWithThePeers) {
  const bool have_mutool = render_test::HaveTool("command -v mutool");
  const bool have_qpdf = render_test::HaveTool("command -v qpdf");
  int index = 0;
  for (const PeerPage& page : Pages()) {
    SCOPED_TRACE(page.name);
    const std::string base = dir_ + "p" + std::to_string(index++);
    std::vector<std::string> files = {base + ".pdf"};
    if (page.ps.empty()) {
      std::ofstream(files[0], std::ios::binary) << page.file;
    } else {
      std::ofstream(base + ".ps") << page.ps;
      ASSERT_EQ(Run("ps2pdf '" + base + ".ps' '" + files[0] + "'"), 0);
    }
    // The same page through object streams and recompressed streams.
    if (have_qpdf && Run("qpdf --object-streams=generate --compress-streams=y '" + files[0] +
                         "' '" + base + "q.pdf'") == 0)
      files.push_back(base + "q.pdf");
    for (const std::string& file : files) {
      for (const int dpi : {72, 150}) {
        SCOPED_TRACE(file + " at " + std::to_string(dpi));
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
        const render_test::Comparison against_poppler = render_test::CompareRasters(mine, poppler);
        EXPECT_TRUE(against_poppler.Passes())
            << against_poppler.differing << " of " << against_poppler.inked << " pixels differ";
        if (!have_mutool || page.pdftoppm_only) continue;
        ASSERT_EQ(Run("mutool draw -q -r " + std::to_string(dpi) + " -o '" + base +
                      "-mupdf.ppm' '" + file + "' 1"),
                  0);
        render_test::Raster mupdf;
        ASSERT_TRUE(render_test::ReadImage(base + "-mupdf.ppm", mupdf));
        const render_test::Comparison against_mupdf = render_test::CompareRasters(mine, mupdf);
        // mutool may round the size differently; compare when it agrees.
        if (against_mupdf.same_size) {
          EXPECT_TRUE(against_mupdf.Passes())
              << against_mupdf.differing << " of " << against_mupdf.inked << " pixels differ";
        }
      }
    }
  }
}

TEST_F(RenderPeerTest, PngAndPpmHoldTheSamePixels) {
  const std::string file = dir_ + "formats.pdf";
  std::ofstream(file, std::ios::binary)
      << OnePage("1 0 0 rg 10 10 100 50 re f 0 0 1 RG 3 w 0 0 m 200 200 l S");
  ASSERT_EQ(Run(probe_ + " render --dpi 100 '" + file + "' '" + dir_ + "out.png'"), 0);
  ASSERT_EQ(Run(probe_ + " render --dpi 100 '" + file + "' '" + dir_ + "out.ppm'"), 0);
  render_test::Raster png;
  render_test::Raster ppm;
  ASSERT_TRUE(render_test::ReadImage(dir_ + "out.png", png));
  ASSERT_TRUE(render_test::ReadImage(dir_ + "out.ppm", ppm));
  EXPECT_EQ(png.width, 278);
  EXPECT_EQ(png.height, 278);
  EXPECT_TRUE(png.rgb == ppm.rgb);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Three pages of their own colour and text.
std::string ThreePages() {
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>"};
  const char* colours[] = {"1 0 0", "0 1 0", "0 0 1"};
  for (int i = 0; i < 3; ++i) {
    const int page = 3 + 2 * i;
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents " +
                     std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 9 0 R >> >> >>");
    bodies.push_back(Stream("", std::string(colours[i]) + " rg 10 10 50 30 re f BT /F1 12 Tf 20 " +
                                    "60 Td (Page " + std::to_string(i + 1) + ") Tj ET"));
  }
  bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return render_test::PdfFromBodies(bodies);
}

TEST_F(RenderPeerTest, PageRangesGiveEachPageAsItsOwnRunWouldInOneRun) {
  const std::string file = dir_ + "three.pdf";
  std::ofstream(file, std::ios::binary) << ThreePages();
  ASSERT_EQ(Run(probe_ + " render --pages all '" + file + "' '" + dir_ + "all%d.ppm'"), 0);
  ASSERT_EQ(Run(probe_ + " render --pages 2-3 '" + file + "' '" + dir_ + "range%d.ppm'"), 0);
  std::string texts;
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::string one = dir_ + "one" + std::to_string(page) + ".ppm";
    ASSERT_EQ(
        Run(probe_ + " render --page " + std::to_string(page) + " '" + file + "' '" + one + "'"),
        0);
    const std::string expected = ReadFile(one);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadFile(dir_ + "all" + std::to_string(page) + ".ppm"), expected);
    EXPECT_EQ(std::filesystem::exists(dir_ + "range" + std::to_string(page) + ".ppm"), page > 1);
    if (page > 1) {
      EXPECT_EQ(ReadFile(dir_ + "range" + std::to_string(page) + ".ppm"), expected);
    }
    ASSERT_EQ(std::system((probe_ + " text '" + file + "' " + std::to_string(page) + " >'" + dir_ +
                           "text.txt'")
                              .c_str()),
              0);
    texts += ReadFile(dir_ + "text.txt") + "\f";
  }
  EXPECT_NE(texts.find("Page 3"), std::string::npos);
  ASSERT_EQ(
      std::system((probe_ + " text --pages all '" + file + "' >'" + dir_ + "texts.txt'").c_str()),
      0);
  EXPECT_EQ(ReadFile(dir_ + "texts.txt"), texts);
}

TEST_F(RenderPeerTest, ErrorsPrintTheirLineAndExitWithTheirCode) {
  const std::string file = dir_ + "errors.pdf";
  std::ofstream(file, std::ios::binary) << OnePage("0 0 10 10 re f");
  const std::string locked = dir_ + "locked.pdf";
  const bool have_qpdf =
      render_test::HaveTool("command -v qpdf") &&
      Run("qpdf --encrypt secret secret 256 -- '" + file + "' '" + locked + "'") == 0;
  struct Case {
    std::string args;
    int code;
    std::string line;
  } cases[] = {
      {"'" + dir_ + "missing.pdf' '" + dir_ + "x.ppm'", 1, "error: 1 "},
      {"--page 0 '" + file + "' '" + dir_ + "x.ppm'", 6, "error: 6 no page 0"},
      {"--page 2 '" + file + "' '" + dir_ + "x.ppm'", 6, "error: 6 no page 2"},
      {"'" + file + "' '" + dir_ + "no/such/dir/x.ppm'", 7, "error: 7 "},
      {"--dpi 0 '" + file + "' '" + dir_ + "x.ppm'", 64, "error: 64 bad --dpi 0"},
      {"--dpi abc '" + file + "' '" + dir_ + "x.ppm'", 64, "error: 64 bad --dpi abc"},
      // 138,889 pixels square: no bitmap.
      {"--dpi 50000 '" + file + "' '" + dir_ + "x.ppm'", 7, "error: 7 "},
      {"'" + file + "'", 64, "usage:"},
      {"--pages 0-1 '" + file + "' '" + dir_ + "x%d.ppm'", 6, "error: 6 no page 0"},
      {"--pages 1-2 '" + file + "' '" + dir_ + "x%d.ppm'", 6, "error: 6 no page 2"},
      {"--pages 1-x '" + file + "' '" + dir_ + "x%d.ppm'", 64, "error: 64 bad --pages 1-x"},
      {"--pages some '" + file + "' '" + dir_ + "x%d.ppm'", 64, "error: 64 bad --pages some"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  if (have_qpdf) all.push_back({"--password wrong '" + locked + "' x.ppm", 3, "error: 3 "});
  for (const Case& c : all) {
    SCOPED_TRACE(c.args);
    const std::string err = dir_ + "stderr.txt";
    const int status = std::system((probe_ + " render " + c.args + " 2>'" + err + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
  }
}

}  // namespace

}  // namespace render_peer_test
