// Layers on rendered pages: `pdfprobe render` shows what the document's
// default configuration shows (pdftoppm agrees), ignores the alternate
// configuration, hides marked content and forms of layers that are off, and
// follows the print state when rendering for print.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "pdf/page/render/tests/render_test_util.h"

namespace oc_render_test {
namespace {

// Layer 5 is on and layer 6 off in "D"; the alternate configuration says
// the opposite. Layer 5's print state is off. A red rectangle lies in layer
// 5, a blue one in layer 6, a green one always shows, and a form (object 8)
// drawing a grey rectangle belongs to layer 6.
std::string LayeredFile() {
  const std::string content =
      "0 1 0 rg 10 10 30 30 re f\n"
      "/OC /L1 BDC 1 0 0 rg 50 10 30 30 re f EMC\n"
      "/OC /L2 BDC 0 0 1 rg 90 10 30 30 re f EMC\n"
      "/Fm Do\n";
  return render_test::PdfFromBodies({
      "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R] "
      "/D << /ON [5 0 R] /OFF [6 0 R] >> /Configs [<< /ON [6 0 R] /OFF [5 0 R] >>] >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 170 50] /Contents 4 0 R "
      "/Resources << /Properties << /L1 5 0 R /L2 6 0 R >> /XObject << /Fm 7 0 R >> >> >>",
      render_test::Stream("", content),
      "<< /Type /OCG /Name (Red) /Usage << /Print << /PrintState /OFF >> >> >>",
      "<< /Type /OCG /Name (Blue) >>",
      render_test::Stream("/Type /XObject /Subtype /Form /BBox [0 0 170 50] /OC 6 0 R",
                          "0.5 g 130 10 30 30 re f"),
  });
}

class OCRender : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TempDir() + "/oc_render_";
    std::ofstream(dir_ + "in.pdf", std::ios::binary) << LayeredFile();
  }
  bool Probe(const std::string& options, const std::string& out, render_test::Raster& raster) {
    const std::string command = std::string(PAGORY_BIN_DIR) + "/pdfprobe render --dpi 72 " +
                                options + " " + dir_ + "in.pdf " + dir_ + out;
    return std::system(command.c_str()) == 0 && render_test::ReadImage(dir_ + out, raster);
  }
  // 0xRRGGBB at (x, y) of the page in points, y up.
  static unsigned Colour(const render_test::Raster& r, int x, int y) {
    const unsigned char* p = &r.rgb[(static_cast<size_t>(r.height - 1 - y) * r.width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
  std::string dir_;
};

TEST_F(OCRender, ViewShowsTheDefaultConfiguration) {
  render_test::Raster ours;
  ASSERT_TRUE(Probe("", "view.ppm", ours));
  EXPECT_EQ(Colour(ours, 25, 25), 0x00FF00u);
  EXPECT_EQ(Colour(ours, 65, 25), 0xFF0000u);
  EXPECT_EQ(Colour(ours, 105, 25), 0xFFFFFFu);  // layer off
  EXPECT_EQ(Colour(ours, 145, 25), 0xFFFFFFu);  // form in the layer that is off
  if (!render_test::HaveTool("pdftoppm -v")) GTEST_SKIP() << "pdftoppm missing";
  ASSERT_EQ(
      std::system(
          ("pdftoppm -cropbox -r 72 -singlefile " + dir_ + "in.pdf " + dir_ + "peer").c_str()),
      0);
  render_test::Raster peer;
  ASSERT_TRUE(render_test::ReadImage(dir_ + "peer.ppm", peer));
  const render_test::Comparison comparison = render_test::CompareRasters(ours, peer);
  EXPECT_TRUE(comparison.Passes()) << comparison.differing << " of " << comparison.inked;
}

TEST_F(OCRender, PrintFollowsThePrintState) {
  render_test::Raster ours;
  ASSERT_TRUE(Probe("--oc-usage print", "print.ppm", ours));
  EXPECT_EQ(Colour(ours, 25, 25), 0x00FF00u);
  EXPECT_EQ(Colour(ours, 65, 25), 0xFFFFFFu);  // PrintState OFF
  EXPECT_EQ(Colour(ours, 105, 25), 0xFFFFFFu);
  render_test::Raster design;
  ASSERT_TRUE(Probe("--oc-usage design", "design.ppm", design));
  EXPECT_EQ(Colour(design, 65, 25), 0xFF0000u);
  EXPECT_NE(std::system((std::string(PAGORY_BIN_DIR) + "/pdfprobe render --oc-usage paper " + dir_ +
                         "in.pdf " + dir_ + "x.ppm 2>/dev/null")
                            .c_str()),
            0);
}

}  // namespace
}  // namespace oc_render_test
