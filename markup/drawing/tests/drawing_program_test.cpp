// Freehand drawing in the whole reader, through the uiprobe harness built
// beside this test: pencil strokes on a blank page made with reportlab,
// saved and read back with pikepdf, drawn by pdftoppm; the rubber across
// them; two ink annotations merged from the context menu.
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

namespace drawing_program_test {
namespace {

namespace fs = std::filesystem;

// A blank two-page letter file.
constexpr char kMakeBlank[] = R"(from reportlab.pdfgen import canvas
c = canvas.Canvas('b.pdf', pagesize=(612, 792))
c.showPage()
c.showPage()
c.save()
)";

// One line per ink annotation of page 1: "ink Subj F C W" and then one
// line per path: "path N x0 y0 ... " with every point.
constexpr char kListInk[] = R"(import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for a in pdf.pages[0].get('/Annots', []):
    if a.get('/Subtype') != '/Ink':
        continue
    c = ' '.join('%g' % float(v) for v in a.get('/C', []))
    print('ink', str(a.get('/Subj')), int(a.get('/F', 0)), c, '%g' % float(a.BS.W))
    for path in a.InkList:
        print('path', ' '.join('%.2f' % float(v) for v in path))
)";

// The red pixels of each of three rows of page 1 at 72 dpi.
constexpr char kRedRows[] = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
for y in [int(v) for v in sys.argv[2:]]:
    print(sum(1 for x in range(im.size[0])
              if (lambda p: p[0] > 180 and p[1] < 90 and p[2] < 90)(im.getpixel((x, y)))))
)";

struct Ink {
  std::string head;
  std::vector<std::vector<std::pair<double, double>>> paths;
};

std::vector<Ink> ParseInks(const std::string& text) {
  std::vector<Ink> inks;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("ink ", 0) == 0) {
      inks.push_back(Ink{line, {}});
    } else if (line.rfind("path ", 0) == 0 && !inks.empty()) {
      std::istringstream words(line.substr(5));
      std::vector<std::pair<double, double>> path;
      double x = 0, y = 0;
      while (words >> x >> y) path.emplace_back(x, y);
      inks.back().paths.push_back(path);
    }
  }
  return inks;
}

class DrawingProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder("drawing_program_",
                           {{"make.py", kMakeBlank}, {"list.py", kListInk}, {"red.py", kRedRows}}));
    if (!ScriptMade("make.py", "b.pdf")) GTEST_SKIP() << "reportlab is not installed";
    if (!HasPikepdf()) GTEST_SKIP() << "pikepdf is not installed";
  }
  uiprobe_run::Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  std::vector<Ink> Inks(const std::string& file) {
    return ParseInks(Shell(PAGORY_PYTHON " list.py " + file));
  }
  // A stroke pressed at (x0, y), moved in steps of 5 pixels, let go at x1.
  static std::string Stroke(int x0, int x1, int y) {
    std::string words = " press " + std::to_string(x0) + " " + std::to_string(y);
    for (int x = x0 + 5; x < x1; x += 5)
      words += " hover " + std::to_string(x) + " " + std::to_string(y);
    return words + " release " + std::to_string(x1) + " " + std::to_string(y);
  }
  static std::string Trail(int x, int y0, int y1) {
    std::string words = " press " + std::to_string(x) + " " + std::to_string(y0);
    for (int y = y0 + 5; y < y1; y += 5)
      words += " hover " + std::to_string(x) + " " + std::to_string(y);
    return words + " release " + std::to_string(x) + " " + std::to_string(y1);
  }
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
};

TEST_F(DrawingProgram, PencilStrokesAreSavedAsInkAndTheRubberCutsThem) {
  // Inside page 1 at 100 %: the strokes 50 pixels apart, the second one
  // second after the first, the third three seconds later.
  const std::string strokes = Stroke(400, 500, 300) + " advance 1000" + Stroke(400, 500, 350) +
                              " advance 3000" + Stroke(400, 500, 400);
  const uiprobe_run::Result drawn =
      Probe("open b.pdf zoom 100 tool Pencil" + strokes + " command 57603 quit");
  ASSERT_EQ(drawn.code, 0) << drawn.out << drawn.err;
  std::vector<Ink> inks = Inks("b.pdf");
  ASSERT_EQ(inks.size(), 2u);
  EXPECT_EQ(inks[0].head, "ink Pencil 4 1 0 0 2");
  ASSERT_EQ(inks[0].paths.size(), 2u);
  ASSERT_EQ(inks[1].paths.size(), 1u);
  const double ys[3] = {PagePoint(450, 300).second, PagePoint(450, 350).second,
                        PagePoint(450, 400).second};
  const double x0 = PagePoint(400, 300).first, x1 = PagePoint(500, 300).first;
  const std::vector<std::pair<double, double>>* paths[3] = {&inks[0].paths[0], &inks[0].paths[1],
                                                            &inks[1].paths[0]};
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(paths[i]->size(), 5u);
    for (const auto& [x, y] : *paths[i]) {
      EXPECT_NEAR(y, ys[i], 1.0);
      EXPECT_GE(x, x0 - 1);
      EXPECT_LE(x, x1 + 1);
    }
  }

  int status = 0;
  Shell("pdftoppm -r 72 -f 1 -l 1 -png b.pdf page", &status);
  if (status == 0 && fs::exists(dir_ / "page-1.png")) {
    const std::string rows =
        Shell(PAGORY_PYTHON " red.py page-1.png " + std::to_string(static_cast<int>(792 - ys[0])) +
              " " + std::to_string(static_cast<int>(792 - ys[1])) + " " +
              std::to_string(static_cast<int>(792 - ys[2])));
    std::istringstream counts(rows);
    for (int i = 0; i < 3; ++i) {
      int red = 0;
      counts >> red;
      EXPECT_GT(red, 40) << "row " << i;
    }
  }

  const uiprobe_run::Result erased =
      Probe("open b.pdf zoom 100 tool Rubber" + Trail(450, 280, 420) + " command 57603 quit");
  ASSERT_EQ(erased.code, 0) << erased.out << erased.err;
  const double cut = PagePoint(450, 300).first;
  inks = Inks("b.pdf");
  ASSERT_EQ(inks.size(), 2u);
  int left = 0, right = 0;
  for (const Ink& ink : inks) {
    for (const auto& path : ink.paths) {
      EXPECT_GE(path.size(), 2u);
      for (const auto& [x, y] : path) {
        EXPECT_GE(std::abs(x - cut), 10.0);
        (x < cut ? left : right) += 1;
      }
    }
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  EXPECT_EQ(inks[0].paths.size(), 4u);
  EXPECT_EQ(inks[1].paths.size(), 2u);
}

TEST_F(DrawingProgram, TwoSelectedInkAnnotationsAreMergedFromTheContextMenu) {
  const std::string strokes =
      Stroke(400, 500, 300) + " advance 5000" + Stroke(400, 500, 400) + " command 57603";
  ASSERT_EQ(Probe("open b.pdf zoom 100 tool Pencil" + strokes + " quit").code, 0);
  ASSERT_EQ(Inks("b.pdf").size(), 2u);
  const uiprobe_run::Result merged = Probe(
      "open b.pdf zoom 100 tool Annot click 450 300 click 450 400 ctrl menu '&Merge' click 450 300 "
      "right command 57603 quit");
  ASSERT_EQ(merged.code, 0) << merged.out << merged.err;
  const std::vector<Ink> inks = Inks("b.pdf");
  ASSERT_EQ(inks.size(), 1u);
  EXPECT_EQ(inks[0].paths.size(), 2u);
}

}  // namespace
}  // namespace drawing_program_test
