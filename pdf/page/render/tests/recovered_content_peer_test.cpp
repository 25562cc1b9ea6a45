// Pages whose content a literal reading loses while pdftoppm and mutool show
// it: a font keyed by the empty name, cross-reference entries that lead to
// the next object, a sampled function of two inputs, and a generated field
// line that ends in characters no font encodes. `pdfprobe render` must meet
// the comparison rule of render_test_util.h against both peers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "pdf/page/render/tests/render_test_util.h"

namespace {

using render_test::OnePage;
using render_test::PdfFromBodies;
using render_test::Raster;
using render_test::Stream;

std::string Entry(size_t offset) {
  char entry[24];
  std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
  return entry;
}

// Two pages of different sizes, each drawing one square from its own
// content stream (objects 5 and 6), and an unused object 7. The first
// table, of the seven entries the trailer counts, lost its free entry, so
// each entry holds the next object's offset; an update rewrites the
// catalog and the page tree under a correct table, so the file opens and
// only the pages and their contents lead to other objects.
std::string MisnumberedFile() {
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 150] /Contents 6 0 R >>",
      Stream("", "1 0 0 rg 20 20 80 80 re f"),
      Stream("", "0 0 1 rg 100 50 80 80 re f"),
      "<< /Producer (misnumbered) >>"};
  std::string file = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t first = file.size();
  file += "xref\n0 7\n";
  for (size_t offset : offsets) file += Entry(offset);
  file += "trailer\n<< /Size 7 /Root 1 0 R >>\nstartxref\n" + std::to_string(first) + "\n%%EOF\n";
  std::vector<size_t> updated;
  for (size_t i = 0; i < 2; ++i) {
    updated.push_back(file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const size_t second = file.size();
  file += "xref\n0 3\n0000000000 65535 f \n" + Entry(updated[0]) + Entry(updated[1]);
  file += "trailer\n<< /Size 7 /Root 1 0 R /Prev " + std::to_string(first) + " >>\nstartxref\n" +
          std::to_string(second) + "\n%%EOF\n";
  return file;
}

// A NeedAppearances text field whose value ends in a character Helvetica
// encodes (the division sign) and two that no font of the form encodes.
std::string FieldFile() {
  return PdfFromBodies(
      {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /NeedAppearances true /DA "
       "(/Helv 0 Tf 0 g) /DR << /Font << /Helv 6 0 R >> >> >> >>",
       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << >> "
       "/Annots [5 0 R] >>",
       Stream("", ""),
       // "salad " U+00F7 U+03C0 U+02AC
       "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [10 80 290 130] /P 3 0 R /F 4 /DA "
       "(/Helv 28 Tf 0 g) /V <FEFF00730061006C00610064002000F703C002AC> >>",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"});
}

struct PeerFile {
  std::string name;
  std::string file;
  int pages = 1;
  bool with_mutool = true;
  // A field line that each renderer lays out itself, in the face it picks
  // for a Helvetica the file does not embed: the peers place it a few
  // pixels apart and their faces alone differ on more than the rule allows
  // (13% of the inked pixels between pdftoppm and us, 18% between the two
  // peers, on plain page text). The extent and the amount of ink of the
  // line are compared with pdftoppm's; mutool also draws the characters
  // Helvetica lacks, in another face.
  bool text_extent_only = false;
};

std::vector<PeerFile> Files() {
  // Four squares drawn by a Type 3 glyph of a font keyed "/"; the font
  // that stands in for a missing one would draw letters.
  const std::string type3 =
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] "
      "/CharProcs << /A 6 0 R >> /Encoding << /Type /Encoding /Differences [65 /A] >> "
      "/FirstChar 65 /LastChar 65 /Widths [1000] /Resources << >> >>";
  // Red, green, blue and white corners: an additive blend makes the white
  // corner cyan.
  const std::string samples("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
  return {
      {"empty font name",
       OnePage("0 0 1 rg BT / 40 Tf 20 80 Td (AAAA) Tj ET", "<< /Font << / 5 0 R >> >>",
               {type3, Stream("", "1000 0 0 0 750 750 d1 0 0 750 750 re f")}, "0 0 300 200")},
      {"misnumbered entries", MisnumberedFile(), 2},
      {"sampled function of two inputs",
       OnePage("/S sh", "<< /Shading << /S 5 0 R >> >>",
               {"<< /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] /Matrix [300 0 0 200 0 "
                "0] /Function 6 0 R >>",
                Stream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [2 2] "
                       "/BitsPerSample 8",
                       samples)},
               "0 0 300 200")},
      {"field line ending in unencodable characters", FieldFile(), 1, false, true},
  };
}

// The box of the pixels darker than mid grey; false when there are none.
bool InkBox(const Raster& raster, int& left, int& top, int& right, int& bottom) {
  left = raster.width;
  top = raster.height;
  right = bottom = -1;
  for (int y = 0; y < raster.height; ++y) {
    for (int x = 0; x < raster.width; ++x) {
      const unsigned char* p = &raster.rgb[(static_cast<size_t>(y) * raster.width + x) * 3];
      if (std::min({p[0], p[1], p[2]}) >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right >= 0;
}

// The number of pixels darker than mid grey.
long InkCount(const Raster& raster) {
  long count = 0;
  for (size_t i = 0; i + 2 < raster.rgb.size(); i += 3)
    count += std::min({raster.rgb[i], raster.rgb[i + 1], raster.rgb[i + 2]}) < 128;
  return count;
}

class RecoveredContentPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveTool("command -v pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    have_mutool_ = render_test::HaveTool("command -v mutool");
    // Named for the process: other runs of the suite may share the folder.
    dir_ = ::testing::TempDir() + "recovered_content_" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  static int Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  }
  std::string Output(const std::string& command) {
    const std::string out = dir_ + "stdout.txt";
    // qpdf answers 3 for a file it had to repair; the output is wanted all the same.
    (void)std::system((command + " >'" + out + "' 2>/dev/null").c_str());
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Page `page` of the file at `dpi`, ours against the peers.
  void ComparePage(const PeerFile& peer, const std::string& base, int page, int dpi) {
    const std::string file = base + ".pdf";
    const std::string number = std::to_string(page);
    const std::string ours = base + "-ours.ppm";
    ASSERT_EQ(Run(probe_ + " render --page " + number + " --dpi " + std::to_string(dpi) + " '" +
                  file + "' '" + ours + "'"),
              0);
    Raster mine;
    ASSERT_TRUE(render_test::ReadImage(ours, mine));
    ASSERT_EQ(Run("pdftoppm -cropbox -r " + std::to_string(dpi) + " -f " + number + " -l " +
                  number + " -singlefile '" + file + "' '" + base + "-poppler'"),
              0);
    Raster poppler;
    ASSERT_TRUE(render_test::ReadImage(base + "-poppler.ppm", poppler));
    if (peer.text_extent_only) {
      int l1, t1, r1, b1, l2, t2, r2, b2;
      ASSERT_TRUE(InkBox(mine, l1, t1, r1, b1)) << "nothing drawn";
      ASSERT_TRUE(InkBox(poppler, l2, t2, r2, b2));
      // The same characters: the extent of the line within two pixels
      // at 72 dpi, and about as much ink.
      const int slack = 2 * dpi / 72;
      EXPECT_LE(std::abs((r1 - l1) - (r2 - l2)), slack);
      EXPECT_LE(std::abs((b1 - t1) - (b2 - t2)), slack);
      const long ink_mine = InkCount(mine);
      const long ink_poppler = InkCount(poppler);
      EXPECT_LE(std::abs(ink_mine - ink_poppler) * 5, ink_poppler)
          << ink_mine << " against " << ink_poppler;
      return;
    }
    const render_test::Comparison against_poppler = render_test::CompareRasters(mine, poppler);
    EXPECT_TRUE(against_poppler.Passes())
        << against_poppler.differing << " of " << against_poppler.inked << " pixels differ";
    if (!have_mutool_ || !peer.with_mutool) return;
    ASSERT_EQ(Run("mutool draw -q -r " + std::to_string(dpi) + " -o '" + base + "-mupdf.ppm' '" +
                  file + "' " + number),
              0);
    Raster mupdf;
    ASSERT_TRUE(render_test::ReadImage(base + "-mupdf.ppm", mupdf));
    const render_test::Comparison against_mupdf = render_test::CompareRasters(mine, mupdf);
    if (against_mupdf.same_size) {
      EXPECT_TRUE(against_mupdf.Passes())
          << against_mupdf.differing << " of " << against_mupdf.inked << " pixels differ";
    }
  }
  std::string probe_ = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
  std::string dir_;
  bool have_mutool_ = false;
};

TEST_F(RecoveredContentPeerTest, PagesAgreeWithThePeers) {
  int index = 0;
  for (const PeerFile& peer : Files()) {
    SCOPED_TRACE(peer.name);
    const std::string base = dir_ + "r" + std::to_string(index++);
    std::ofstream(base + ".pdf", std::ios::binary) << peer.file;
    for (int page = 1; page <= peer.pages; ++page) {
      for (const int dpi : {72, 150}) {
        SCOPED_TRACE("page " + std::to_string(page) + " at " + std::to_string(dpi));
        ComparePage(peer, base, page, dpi);
      }
    }
  }
}

TEST_F(RecoveredContentPeerTest, MisnumberedEntriesAreRepairedAsQpdfDoes) {
  const std::string file = dir_ + "misnumbered.pdf";
  std::ofstream(file, std::ios::binary) << MisnumberedFile();
  const std::string info = Output(probe_ + " info '" + file + "'");
  EXPECT_NE(info.find("pages: 2\n"), std::string::npos) << info;
  EXPECT_NE(info.find("repaired: yes\n"), std::string::npos) << info;
  // Each page is its own: its own box, its own content stream.
  EXPECT_EQ(Output(probe_ + " page '" + file + "'"),
            "page 1: width 200 height 200 rotate 0 box 0 0 200 200 matrix 1 0 0 1 -0 -0\n"
            "page 2: width 300 height 150 rotate 0 box 0 0 300 150 matrix 1 0 0 1 -0 -0\n");
  EXPECT_EQ(Output(probe_ + " object '" + file + "' 3"),
            "<</Type/Page/Parent 2 0 R /MediaBox[ 0 0 200 200]/Contents 5 0 R >>\n");
  EXPECT_EQ(Output(probe_ + " stream '" + file + "' 5"), "1 0 0 rg 20 20 80 80 re f");
  if (!render_test::HaveTool("command -v qpdf")) return;
  // qpdf reconstructs the same objects: one more than the highest number.
  const std::string xref = Output("qpdf --show-xref '" + file + "'");
  unsigned highest = 0;
  for (size_t at = 0; at < xref.size(); at = xref.find('\n', at) + 1) {
    highest =
        std::max(highest, static_cast<unsigned>(std::strtoul(xref.c_str() + at, nullptr, 10)));
    if (xref.find('\n', at) == std::string::npos) break;
  }
  ASSERT_GT(highest, 0u) << xref;
  EXPECT_NE(info.find("objects: " + std::to_string(highest + 1) + "\n"), std::string::npos)
      << info << xref;
}

}  // namespace
