// Pasting drawing and measuring shapes in the whole reader, through the
// uiprobe harness built beside this test: every kind whose geometry lives
// outside its "Rect" is selected, copied and pasted onto a smaller page
// and onto its own page, saved and read back with pikepdf. The geometry
// must travel with the pasted rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "markup/base/tests/markup_program_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace paste_program_test {
namespace {

// Eight shapes in cells of 90 x 110 at the right top of a 612 x 792 page,
// so that their union fits the 400 x 400 second page while none of them
// lies on it where it was.
constexpr char kMakeKinds[] = R"(import pikepdf
from pikepdf import Array, Dictionary, Name, String
pdf = pikepdf.new()
pdf.add_blank_page(page_size=(612, 792))
pdf.add_blank_page(page_size=(400, 400))
number = Dictionary(U=String('in'), C=1 / 72, D=100)
measure = Dictionary(Type=Name.Measure, Subtype=Name.RL, R=String('1 in = 1 in'),
                     X=Array([number]), D=Array([number]), A=Array([number]))
def shape(n, subtype, points, **keys):
    x, y = 310 + 95 * (n % 3), 670 - 115 * (n // 3)
    p = [(x + px, y + py) for px, py in points]
    xs, ys = [a for a, _ in p], [b for _, b in p]
    rect = [min(xs) - 5, min(ys) - 5, max(xs) + 5, max(ys) + 5]
    flat = [v for q in p for v in q]
    if subtype == Name.Line:
        keys['L'] = flat
    elif subtype == Name.Ink:
        keys['InkList'] = [flat]
    else:
        keys['Vertices'] = flat
    return pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=subtype, Rect=rect,
                                        C=[1, 0, 0], F=4, **keys))
box = [(0, 0), (80, 0), (80, 90), (0, 90)]
annots = [
    shape(0, Name.Line, [(0, 0), (80, 90)]),
    shape(1, Name.Ink, [(0, 0), (40, 90), (80, 0)]),
    shape(2, Name.Polygon, box),
    shape(3, Name.PolyLine, box),
    shape(4, Name.Polygon, box, IT=Name.PolygonCloud, BE=Dictionary(S=Name.C, I=1)),
    shape(5, Name.Line, [(0, 45), (80, 45)], IT=Name.LineDimension, Measure=measure,
          Contents=String('1.11 in')),
    shape(6, Name.Polygon, box, IT=Name.PolygonDimension, Measure=measure,
          Contents=String('1.39 sq in')),
    shape(7, Name.PolyLine, box, IT=Name.PolyLineDimension, Measure=measure,
          Contents=String('3.61 in')),
]
pdf.pages[0].Annots = pdf.make_indirect(Array(annots))
pdf.save('kinds.pdf')
)";

// One line per shape (popups left out): page number, subtype and intent,
// then "Rect" and the geometry's numbers.
constexpr char kListShapes[] = R"(import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for n, page in enumerate(pdf.pages):
    for a in page.get('/Annots', []):
        if a.get('/Subtype') == '/Popup':
            continue
        geo = []
        for key in ('/L', '/Vertices'):
            geo += [float(v) for v in a.get(key, [])]
        for stroke in a.get('/InkList', []):
            geo += [float(v) for v in stroke]
        print(n + 1, str(a.Subtype) + str(a.get('/IT', '')),
              ' '.join('%.3f' % float(v) for v in a.Rect), '|', ' '.join('%.3f' % v for v in geo))
)";

struct Shape {
  int page = 0;
  std::string kind;
  double rect[4] = {0, 0, 0, 0};  // left bottom right top
  std::vector<double> geometry;   // x and y alternate
};

std::vector<Shape> Parse(const std::string& text) {
  std::vector<Shape> shapes;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    Shape shape;
    std::string bar;
    if (!(words >> shape.page >> shape.kind >> shape.rect[0] >> shape.rect[1] >> shape.rect[2] >>
          shape.rect[3] >> bar) ||
        bar != "|")
      continue;
    for (double v = 0; words >> v;) shape.geometry.push_back(v);
    shapes.push_back(shape);
  }
  return shapes;
}

std::vector<Shape> OnPage(const std::vector<Shape>& shapes, int page) {
  std::vector<Shape> out;
  for (const Shape& shape : shapes)
    if (shape.page == page) out.push_back(shape);
  return out;
}

class PasteProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    if (!HasPikepdf()) GTEST_SKIP() << "pikepdf is not installed";
    ASSERT_TRUE(MakeFolder("paste_program_", {{"make.py", kMakeKinds}, {"list.py", kListShapes}}));
    ASSERT_TRUE(ScriptMade("make.py", "kinds.pdf"));
  }
  // At the zoom, every shape of the first page selected with the
  // annotation tool and copied; then `then`, the file saved.
  std::vector<Shape> CopyAndThen(int zoom, const std::string& then) {
    const uiprobe_run::Result r = uiprobe_run::Run(
        dir_, "--screen 1280x1055 open kinds.pdf zoom " + std::to_string(zoom) +
                  " tool Annot command 57642 key ctrl+c " + then + " command 57603 quit");
    EXPECT_EQ(r.code, 0) << r.out;
    return Parse(Shell(PAGORY_PYTHON " list.py kinds.pdf"));
  }
};

// The offset by which the copy lies from its source: the same for every
// point of its geometry and for its "Rect"'s centre.
struct Offset {
  double dx = 0, dy = 0;
};

Offset Between(const Shape& source, const Shape& copy) {
  EXPECT_EQ(copy.kind, source.kind);
  EXPECT_EQ(copy.geometry.size(), source.geometry.size()) << copy.kind;
  Offset offset{(copy.rect[0] + copy.rect[2] - source.rect[0] - source.rect[2]) / 2,
                (copy.rect[1] + copy.rect[3] - source.rect[1] - source.rect[3]) / 2};
  for (size_t i = 0; i < copy.geometry.size() && i < source.geometry.size(); ++i)
    EXPECT_NEAR(copy.geometry[i] - source.geometry[i], i % 2 == 0 ? offset.dx : offset.dy, 0.01)
        << copy.kind << " number " << i;
  return offset;
}

TEST_F(PasteProgram, ShapesPastedOnASmallerPageLandOnItWithTheirGeometry) {
  const std::vector<Shape> shapes = CopyAndThen(100, "page 2 command 57637");
  const std::vector<Shape> sources = OnPage(shapes, 1), copies = OnPage(shapes, 2);
  ASSERT_EQ(sources.size(), 8u);
  ASSERT_EQ(copies.size(), sources.size());
  const Offset first = Between(sources[0], copies[0]);
  for (size_t i = 0; i < copies.size(); ++i) {
    const Offset offset = Between(sources[i], copies[i]);
    // The copies keep their places to each other.
    EXPECT_NEAR(offset.dx, first.dx, 0.01) << copies[i].kind;
    EXPECT_NEAR(offset.dy, first.dy, 0.01) << copies[i].kind;
    for (int side = 0; side < 4; ++side) {
      EXPECT_GE(copies[i].rect[side], -0.01) << copies[i].kind;
      EXPECT_LE(copies[i].rect[side], 400.01) << copies[i].kind;
    }
  }
}

TEST_F(PasteProgram, TwoPastesOnTheSamePageStepTenPointsAwayFromTheSource) {
  // The whole page in sight, so that the stepped copies stay in the view.
  const std::vector<Shape> shapes = CopyAndThen(50, "command 57637 command 57637");
  ASSERT_EQ(shapes.size(), 24u);
  for (size_t i = 0; i < 8; ++i) {
    const Offset first = Between(shapes[i], shapes[8 + i]);
    const Offset second = Between(shapes[8 + i], shapes[16 + i]);
    EXPECT_GT(std::hypot(first.dx, first.dy), 1.0) << shapes[i].kind << " lies on its source";
    EXPECT_NEAR(second.dx, 10, 0.01) << shapes[i].kind;
    EXPECT_NEAR(second.dy, -10, 0.01) << shapes[i].kind;
  }
}

}  // namespace
}  // namespace paste_program_test
