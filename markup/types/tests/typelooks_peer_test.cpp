// Text markups without appearance streams, drawn from their QuadPoints as
// pdftoppm and mutool draw them (a Highlight as a marked quad, not a black
// frame; Underline, Squiggly and StrikeOut as their lines), the document
// left as it was; notes, carets and free text get their look too.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "markup/base/tests/annot_looks_test_util.h"
#include "markup/types/appearance/reader_typelooks.h"

namespace typelooks_peer_test {
namespace {

class TypeLooksTest : public render_test::RenderSuite {
 protected:
  void SetUp() override { Reader_InstallTypeLooks(); }
  void TearDown() override { Reader_RemoveTypeLooks(); }
};

// One markup over the quad of a 20-unit high line of text at y.
std::string Markup(const std::string& subtype, int y, const std::string& colour) {
  const std::string top = std::to_string(y + 20);
  const std::string bottom = std::to_string(y);
  return "<< /Type /Annot /Subtype /" + subtype + " /F 4 /Rect [40 " + bottom + " 360 " + top +
         "] /QuadPoints [40 " + top + " 360 " + top + " 40 " + bottom + " 360 " + bottom +
         "] /C [" + colour + "] >>";
}

// Each markup is drawn along its quad where the peers draw it: its ink
// spans the quad's width (the peers round a highlight's ends) and lies at
// the height they put it (the quad, its lower edge, its middle). The
// strokes follow the writers' own widths, which are bolder than the
// peers' hairlines, so pixels are not compared one by one.
TEST_F(TypeLooksTest, TextMarkupsWithoutAppearanceDrawWhereThePeersDrawThem) {
  struct Row {
    const char* subtype;
    int y;
    const char* colour;
  };
  const Row rows[] = {{"Highlight", 240, "1 1 0"},
                      {"Underline", 180, "0 0 1"},
                      {"StrikeOut", 120, "1 0 0"},
                      {"Squiggly", 60, "0 0.6 0"}};
  std::vector<std::string> annots;
  for (const Row& row : rows) annots.push_back(Markup(row.subtype, row.y, row.colour));
  const std::string file = looks_test::PageWithAnnots(annots);
  const std::string path = ::testing::TempDir() + "typelooks.pdf";
  std::ofstream(path, std::ios::binary) << file;
  const looks_test::Drawn ours = looks_test::DrawPage(file, 1);
  EXPECT_TRUE(ours.unchanged);
  looks_test::WritePpm(ours.raster, path + "-ours.ppm");
  // The highlight is a yellow area, not a frame.
  const size_t middle = (static_cast<size_t>(300 - 250) * 400 + 200) * 3;
  EXPECT_EQ(ours.raster.rgb[middle + 2], 0);
  for (const char* peer : {"poppler", "mupdf"}) {
    SCOPED_TRACE(peer);
    render_test::Raster theirs;
    if (!looks_test::PeerRaster(peer, path, 72, theirs)) {
      std::printf("%s is not installed: not compared\n", peer);
      continue;
    }
    for (const Row& row : rows) {
      SCOPED_TRACE(row.subtype);
      // The row's band on the device, a few pixels around its quad.
      const int top = 300 - (row.y + 20) - 6;
      const int bottom = 300 - row.y + 6;
      const looks_test::InkBox mine = looks_test::Ink(ours.raster, 0, top, 400, bottom);
      const looks_test::InkBox other = looks_test::Ink(theirs, 0, top, 400, bottom);
      ASSERT_GT(mine.pixels, 0);
      ASSERT_GT(other.pixels, 0);
      EXPECT_NEAR(mine.left, other.left, 6);
      EXPECT_NEAR(mine.right, other.right, 6);
      EXPECT_NEAR(mine.CentreY(), other.CentreY(), 3);
    }
  }
}

// Notes, carets and free text without appearance get a look of their own
// (ink inside their area), and the document stays as it was.
TEST_F(TypeLooksTest, NotesCaretsAndFreeTextGetTheirLook) {
  const std::vector<std::string> annots = {
      "<< /Type /Annot /Subtype /Text /F 4 /Rect [40 200 60 220] /C [1 1 0] /Name /Comment >>",
      "<< /Type /Annot /Subtype /Caret /F 4 /Rect [100 200 120 220] /RD [1 1 1 1] /C [0 0 1] >>",
      "<< /Type /Annot /Subtype /FreeText /F 4 /Rect [160 160 360 220] /Contents (Free text) /DA "
      "(/Helv 14 Tf 1 0 0 rg) /BS << /W 1 >> >>",
  };
  for (const std::string& annot : annots) {
    SCOPED_TRACE(annot);
    const looks_test::Drawn drawn = looks_test::DrawPage(looks_test::PageWithAnnots({annot}), 1);
    EXPECT_TRUE(drawn.unchanged);
    long inked = 0;
    for (size_t i = 0; i + 2 < drawn.raster.rgb.size(); i += 3)
      inked += drawn.raster.rgb[i] + drawn.raster.rgb[i + 1] + drawn.raster.rgb[i + 2] < 700;
    EXPECT_GT(inked, 10);
  }
}

}  // namespace
}  // namespace typelooks_peer_test
