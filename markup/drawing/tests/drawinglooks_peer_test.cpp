// Drawing annotations without appearance streams, drawn by their type as
// pdftoppm and mutool draw them (lines with their endings, squares and
// circles with their interiors, polygons, polylines, ink), the document
// left as it was; without the looks installed the core still frames them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "markup/base/tests/annot_looks_test_util.h"
#include "markup/drawing/annots/reader_drawinglooks.h"

namespace drawinglooks_peer_test {
namespace {

class DrawingLooksTest : public render_test::RenderSuite {
 protected:
  void SetUp() override { Reader_InstallDrawingLooks(); }
  void TearDown() override { Reader_RemoveDrawingLooks(); }
};

// A pen stroke as the pencil records it: a point every few units.
std::string InkWave() {
  std::string points;
  for (int x = 210; x <= 370; x += 4) {
    const int phase = (x - 210) % 80;
    const int y = 20 + (phase < 40 ? phase : 80 - phase) * 3 / 2;
    points += std::to_string(x) + " " + std::to_string(y) + " ";
  }
  return points;
}

std::string Annot(const std::string& subtype, const std::string& keys) {
  return "<< /Type /Annot /Subtype /" + subtype + " /F 4 " + keys + " >>";
}

const std::vector<std::string>& Shapes() {
  static const std::vector<std::string> shapes = {
      Annot("Line", "/Rect [20 230 180 290] /L [30 240 170 280] /C [1 0 0] /BS << /W 3 >>"),
      Annot("Square", "/Rect [210 220 380 290] /C [0 0 1] /IC [1 1 0] /BS << /W 4 >>"),
      Annot("Circle", "/Rect [20 110 180 200] /C [0 0.5 0] /BS << /W 2 >>"),
      Annot("Polygon",
            "/Rect [200 100 390 200] /Vertices [210 110 380 120 300 190] /C [0.5 0 0.5] /IC [0.8 "
            "0.8 1] /BS << /W 2 >>"),
      Annot("PolyLine",
            "/Rect [20 10 180 90] /Vertices [30 20 90 80 170 20] /C [0 0 0] /BS << "
            "/W 2 >>"),
      Annot("Ink",
            "/Rect [200 10 390 90] /InkList [[" + InkWave() + "]] /C [1 0.5 0] /BS << /W 3 >>"),
  };
  return shapes;
}

// A line with endings: its heads are the writer's, sized for the screen,
// so only the line is compared; the heads must be there.
std::string LineWithEndings() {
  return Annot("Line",
               "/Rect [20 20 380 280] /L [60 150 340 150] /C [1 0 0] /BS << /W 2 >> /LE "
               "[/OpenArrow /ClosedArrow]");
}

TEST_F(DrawingLooksTest, ShapesWithoutAppearanceDrawAsThePeersDrawThem) {
  const std::string file = looks_test::PageWithAnnots(Shapes());
  const std::string path = ::testing::TempDir() + "drawinglooks.pdf";
  std::ofstream(path, std::ios::binary) << file;
  const looks_test::Drawn ours = looks_test::DrawPage(file, 1);
  EXPECT_TRUE(ours.unchanged);
  looks_test::WritePpm(ours.raster, path + "-ours.ppm");
  for (const char* peer : {"poppler", "mupdf"}) {
    SCOPED_TRACE(peer);
    render_test::Raster theirs;
    if (!looks_test::PeerRaster(peer, path, 72, theirs)) {
      std::printf("%s is not installed: not compared\n", peer);
      continue;
    }
    const render_test::Comparison comparison = render_test::CompareRasters(ours.raster, theirs);
    EXPECT_TRUE(comparison.Passes())
        << comparison.differing << " of " << comparison.inked << " pixels differ";
  }
}

TEST_F(DrawingLooksTest, LineEndingsAreDrawn) {
  const looks_test::Drawn drawn =
      looks_test::DrawPage(looks_test::PageWithAnnots({LineWithEndings()}), 1);
  EXPECT_TRUE(drawn.unchanged);
  // Red ink above and below the line near both ends: the heads.
  auto red = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * drawn.raster.width + x) * 3;
    return drawn.raster.rgb[i] > 200 && drawn.raster.rgb[i + 1] < 120;
  };
  auto head_at = [&](int x) {
    int rows = 0;
    for (int y = 140; y <= 160; ++y) {
      for (int dx = -8; dx <= 8; ++dx) {
        if (red(x + dx, y)) {
          ++rows;
          break;
        }
      }
    }
    return rows;
  };
  EXPECT_GT(head_at(64), 4);
  EXPECT_GT(head_at(336), 4);
}

// Each shape alone is drawn (ink appears inside its "Rect"), and without
// the looks it is framed by the core's border rule as before.
TEST_F(DrawingLooksTest, EachShapeIsDrawnByItsLookAndFramedWithoutIt) {
  for (const std::string& shape : Shapes()) {
    SCOPED_TRACE(shape);
    const std::string file = looks_test::PageWithAnnots({shape});
    const looks_test::Drawn drawn = looks_test::DrawPage(file, 1);
    EXPECT_TRUE(drawn.unchanged);
    long coloured = 0;
    for (size_t i = 0; i + 2 < drawn.raster.rgb.size(); i += 3) {
      const unsigned char r = drawn.raster.rgb[i], g = drawn.raster.rgb[i + 1],
                          b = drawn.raster.rgb[i + 2];
      if (!(r == g && g == b)) ++coloured;
    }
    if (shape.find("/PolyLine") == std::string::npos) EXPECT_GT(coloured, 100);
  }
  Reader_RemoveDrawingLooks();
  const looks_test::Drawn framed =
      looks_test::DrawPage(looks_test::PageWithAnnots({Annot("Square", "/Rect [10 10 50 50]")}), 1);
  // The 1-unit black frame inset by half a unit.
  EXPECT_EQ(framed.raster.rgb[(static_cast<size_t>(300 - 30) * 400 + 10) * 3], 0);
}

}  // namespace
}  // namespace drawinglooks_peer_test
