// Polygons, polylines and clouds clicked in the whole reader through the
// uiprobe harness built beside this test, on a blank page made with
// reportlab: saved and read back with pikepdf, drawn by pdftoppm and
// mutool, listed by pdftk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "markup/base/tests/markup_program_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace vertex_program_test {
namespace {

namespace fs = std::filesystem;

constexpr char kMakeBlank[] = R"(from reportlab.pdfgen import canvas
c = canvas.Canvas('b.pdf', pagesize=(612, 792))
c.showPage()
c.showPage()
c.save()
)";

// One line per shape annotation of page 1: "shape Subtype IT BE-S BE-I
// Subj", then "v x0 y0 x1 y1 ...".
constexpr char kListShapes[] = R"(import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for a in pdf.pages[0].get('/Annots', []):
    if a.get('/Subtype') not in ('/Polygon', '/PolyLine'):
        continue
    be = a.get('/BE')
    print('shape', str(a.Subtype), str(a.get('/IT', '-')),
          str(be.get('/S', '-')) if be is not None else '-',
          int(be.get('/I', -1)) if be is not None else -1, str(a.get('/Subj')))
    print('v', ' '.join('%.2f' % float(v) for v in a.Vertices))
)";

// The red pixels of page 1 at 72 dpi.
constexpr char kRed[] = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
print(sum(1 for p in im.getdata() if p[0] > 180 and p[1] < 90 and p[2] < 90))
)";

struct Shape {
  std::string head;
  std::vector<std::pair<double, double>> vertices;
};

std::vector<Shape> ParseShapes(const std::string& text) {
  std::vector<Shape> shapes;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("shape ", 0) == 0) {
      shapes.push_back(Shape{line.substr(6), {}});
    } else if (line.rfind("v ", 0) == 0 && !shapes.empty()) {
      std::istringstream words(line.substr(2));
      double x = 0, y = 0;
      while (words >> x >> y) shapes.back().vertices.emplace_back(x, y);
    }
  }
  return shapes;
}

class VertexProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder("vertex_program_",
                           {{"make.py", kMakeBlank}, {"list.py", kListShapes}, {"red.py", kRed}}));
    if (!ScriptMade("make.py", "b.pdf")) GTEST_SKIP() << "reportlab is not installed";
    if (!HasPikepdf()) GTEST_SKIP() << "pikepdf is not installed";
  }
  uiprobe_run::Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  std::vector<Shape> Shapes() { return ParseShapes(Shell(PAGORY_PYTHON " list.py b.pdf")); }
  // The page point of a main-window point, through the reader's own map.
  std::pair<double, double> PagePoint(int x, int y) {
    const uiprobe_run::Result r =
        Probe("open b.pdf zoom 100 pageat " + std::to_string(x) + " " + std::to_string(y));
    const size_t at = r.out.find("at: 1 ");
    std::istringstream words(at == std::string::npos ? "" : r.out.substr(at + 6));
    double px = -1, py = -1;
    words >> px >> py;
    return {px, py};
  }
  bool Have(const std::string& tool) {
    int status = 0;
    uiprobe_run::Shell("command -v " + tool, &status);
    return status == 0;
  }
};

TEST_F(VertexProgram, APolygonAPolylineAndACloudAreSavedAsClicked) {
  // Inside page 1 at 100 %: a square of 100 pixels, a polyline whose
  // second vertex is turned by Shift, a cloud below them.
  const uiprobe_run::Result polygon = Probe(
      "open b.pdf zoom 100 tool Polygon click 500 300 click 600 300 click 600 400 "
      "dblclick 500 400 command 57603 quit");
  ASSERT_EQ(polygon.code, 0) << polygon.out << polygon.err;
  const uiprobe_run::Result polyline = Probe(
      "open b.pdf zoom 100 tool PolyLine click 500 500 click 590 540 shift "
      "dblclick 650 500 command 57603 quit");
  ASSERT_EQ(polyline.code, 0) << polyline.out << polyline.err;
  const uiprobe_run::Result cloud = Probe(
      "open b.pdf zoom 100 tool Cloudy click 500 650 click 600 650 click 600 750 "
      "dblclick 500 750 command 57603 quit");
  ASSERT_EQ(cloud.code, 0) << cloud.out << cloud.err;

  const std::vector<Shape> shapes = Shapes();
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].head, "/Polygon - - -1 Polygon");
  const int clicks[4][2] = {{500, 300}, {600, 300}, {600, 400}, {500, 400}};
  ASSERT_EQ(shapes[0].vertices.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const auto [x, y] = PagePoint(clicks[i][0], clicks[i][1]);
    EXPECT_NEAR(shapes[0].vertices[i].first, x, 1.0) << i;
    EXPECT_NEAR(shapes[0].vertices[i].second, y, 1.0) << i;
  }

  EXPECT_EQ(shapes[1].head, "/PolyLine - - -1 PolyLine");
  ASSERT_EQ(shapes[1].vertices.size(), 3u);
  const auto [x0, y0] = shapes[1].vertices[0];
  const auto [x1, y1] = shapes[1].vertices[1];
  // (90, 40) pixels from the first click, turned down to 45 degrees with
  // its length kept: 3/4 of a point a pixel.
  EXPECT_NEAR(x1 - x0, y0 - y1, 1.0);
  EXPECT_NEAR(std::hypot(x1 - x0, y1 - y0), 0.75 * std::hypot(90.0, 40.0), 1.5);

  EXPECT_EQ(shapes[2].head, "/Polygon /PolygonCloud /C 2 Cloudy");
  EXPECT_EQ(shapes[2].vertices.size(), 4u);

  int status = 0;
  Shell("pdftoppm -r 72 -f 1 -l 1 -png b.pdf page", &status);
  if (status == 0 && fs::exists(dir_ / "page-1.png")) {
    const int red = std::atoi(Shell(PAGORY_PYTHON " red.py page-1.png").c_str());
    // Two outlines of 75 points and the chain, about two pixels wide.
    EXPECT_GT(red, 1000);
  }
  if (Have("mutool")) {
    const std::string warnings =
        uiprobe_run::Shell("cd '" + dir_.string() +
                           "' && mutool draw -o m.png b.pdf 1 2>&1 >/dev/null | "
                           "grep -v -e 'ICC support is not available' -e '^page b.pdf'");
    EXPECT_EQ(warnings, "");
  }
  if (Have("pdftk")) {
    const std::string listed = uiprobe_run::Shell(
        "cd '" + dir_.string() + "' && pdftk b.pdf dump_data_annots | grep AnnotSubtype");
    EXPECT_EQ(listed,
              "AnnotSubtype: Polygon\nAnnotSubtype: Popup\nAnnotSubtype: PolyLine\n"
              "AnnotSubtype: Popup\nAnnotSubtype: Polygon\nAnnotSubtype: Popup\n");
  }
}

TEST_F(VertexProgram, AVertexIsDraggedAndTheShapeMovedWithTheSelectionTool) {
  ASSERT_EQ(Probe("open b.pdf zoom 100 tool Polygon click 500 300 click 600 300 click 600 400 "
                  "dblclick 500 400 command 57603 quit")
                .code,
            0);
  const std::vector<Shape> drawn = Shapes();
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].vertices.size(), 4u);
  // Selected by a click on its right edge, its first vertex dragged 30
  // pixels up and left, then the whole shape 40 pixels to the right.
  const uiprobe_run::Result edited = Probe(
      "open b.pdf zoom 100 tool Annot click 600 350 drag 500 300 470 270 "
      "drag 600 350 640 350 command 57603 quit");
  ASSERT_EQ(edited.code, 0) << edited.out << edited.err;
  const std::vector<Shape> after = Shapes();
  ASSERT_EQ(after.size(), 1u);
  ASSERT_EQ(after[0].vertices.size(), 4u);
  EXPECT_NEAR(after[0].vertices[0].first, drawn[0].vertices[0].first - 22.5 + 30, 1.0);
  EXPECT_NEAR(after[0].vertices[0].second, drawn[0].vertices[0].second + 22.5, 1.0);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_NEAR(after[0].vertices[i].first, drawn[0].vertices[i].first + 30, 1.0) << i;
    EXPECT_NEAR(after[0].vertices[i].second, drawn[0].vertices[i].second, 1.0) << i;
  }
}

TEST_F(VertexProgram, EscapeDropsTheShapeAndNothingIsSaved) {
  const uiprobe_run::Result r = Probe(
      "open b.pdf zoom 100 tool Polygon click 500 300 click 600 300 click 600 400 "
      "key esc dblclick 500 400 command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // The double click after Escape starts a new shape, left open.
  EXPECT_TRUE(Shapes().empty());
}

}  // namespace
}  // namespace vertex_program_test
