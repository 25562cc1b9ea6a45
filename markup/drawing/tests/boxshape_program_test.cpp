// Ovals and rectangles in the whole reader, through the uiprobe harness
// built beside this test: shapes drawn on a blank page made with reportlab,
// saved and read back with qpdf, drawn by pdftoppm and mutool; Shift
// squares, the cloudy default, a grip drag and a move with their undo
// steps, and the Ctrl marquee.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "markup/base/tests/markup_program_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace boxshape_program_test {
namespace {

namespace fs = std::filesystem;

// One line per Circle or Square of the file: "SUBTYPE key=json ..." with
// the keys the tests look at, then the stream's number of turns back
// (more than 170 degrees between curves): a cloudy border turns back once
// per bump, where a bump's hook meets the next bump.
constexpr char kListShapes[] = R"(import sys, json, math, subprocess
path = sys.argv[1]
data = json.loads(subprocess.run(['qpdf', '--json', path], capture_output=True, text=True).stdout)
objects = data['qpdf'][1]
def cusps(ref):
    number = ref.split()[0]
    text = subprocess.run(['qpdf', '--show-object=' + number, '--filtered-stream-data', path],
                          capture_output=True, text=True).stdout
    segs, cur = [], None
    for line in text.splitlines():
        w = line.split()
        if not w: continue
        if w[-1] == 'm': cur = (float(w[0]), float(w[1]))
        elif w[-1] == 'c' and cur is not None:
            v = [float(x) for x in w[:6]]
            segs.append((cur, (v[0], v[1]), (v[2], v[3]), (v[4], v[5])))
            cur = (v[4], v[5])
    count = 0
    for i in range(len(segs)):
        a, b = segs[i], segs[(i + 1) % len(segs)]
        t_out = math.atan2(a[3][1] - a[2][1], a[3][0] - a[2][0])
        t_in = math.atan2(b[1][1] - b[0][1], b[1][0] - b[0][0])
        if abs((t_in - t_out + math.pi) % (2 * math.pi) - math.pi) > math.radians(170): count += 1
    return count
for key, v in objects.items():
    d = v.get('value', v.get('stream', {}).get('dict'))
    if not isinstance(d, dict) or d.get('/Subtype') not in ('/Circle', '/Square'): continue
    words = [d['/Subtype'][1:]]
    for k in ('/F', '/C', '/BS', '/BE', '/Subj', '/RD', '/Rect', '/IC'):
        if k in d: words.append(k[1:] + '=' + json.dumps(d[k], separators=(',', ':')))
    words.append('CreationDate=' + ('yes' if '/CreationDate' in d else 'no'))
    n = d.get('/AP', {}).get('/N')
    words.append('N=' + ('yes' if n else 'no'))
    if n: words.append('cusps=' + str(cusps(n.replace('obj:', ''))))
    print(' '.join(words))
)";

// The strongly red pixels of a picture at 72 dpi against the ellipse
// inscribed in (l, b, r, t): "far N" (pixels more than 1.5 from it),
// "missed N" (of 48 points around it, those without a red pixel within
// 1.5), "red N".
constexpr char kEllipsePixels[] = R"(import sys, math
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
l, b, r, t = (float(v) for v in sys.argv[2:6])
H = im.size[1]
cx, cy, a, e = (l + r) / 2, (b + t) / 2, (r - l) / 2, (t - b) / 2
red = []
for y in range(im.size[1]):
    for x in range(im.size[0]):
        p = im.getpixel((x, y))
        if p[0] > 200 and p[1] < 80 and p[2] < 80:
            red.append((x + 0.5, H - (y + 0.5)))
def distance(px, py):
    dx, dy = px - cx, py - cy
    rho = math.hypot(dx / a, dy / e)
    if rho == 0: return min(a, e)
    theta = math.atan2(dy / e, dx / a)
    edge = math.hypot(a * math.cos(theta), e * math.sin(theta))
    return abs(rho - 1) * edge
far = sum(1 for p in red if distance(*p) > 1.5)
missed = 0
for i in range(48):
    s = 2 * math.pi * i / 48
    qx, qy = cx + a * math.cos(s), cy + e * math.sin(s)
    if not any(math.hypot(px - qx, py - qy) <= 1.5 for px, py in red): missed += 1
print('far', far, 'missed', missed, 'red', len(red))
)";

class BoxShapeProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder("boxshape_program_", {{"make.py", kMakeBlankLetterPage},
                                                 {"list.py", kListShapes},
                                                 {"pixels.py", kEllipsePixels}}));
    if (!ScriptMade("make.py", "b.pdf")) GTEST_SKIP() << "reportlab is not installed";
    int status = 0;
    uiprobe_run::Shell("qpdf --version", &status);
    if (status != 0) GTEST_SKIP() << "qpdf is not installed";
  }
  std::string Copy(const std::string& name) {
    fs::copy_file(dir_ / "b.pdf", dir_ / name, fs::copy_options::overwrite_existing);
    return name;
  }
  uiprobe_run::Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  std::vector<std::string> Shapes(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(Shell(PAGORY_PYTHON " list.py " + file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The page point of a main-window point at 100 %, through the reader.
  std::pair<double, double> PagePoint(int x, int y) {
    const uiprobe_run::Result r =
        Probe("open b.pdf zoom 100 pageat " + std::to_string(x) + " " + std::to_string(y));
    const size_t at = r.out.find("at: 1 ");
    std::istringstream words(at == std::string::npos ? "" : r.out.substr(at + 6));
    double px = -1, py = -1;
    words >> px >> py;
    return {px, py};
  }
  // The four numbers of "KEY=[a,b,c,d]" in a line.
  static std::vector<double> Numbers(const std::string& line, const std::string& key) {
    std::vector<double> out;
    const size_t at = line.find(key + "=[");
    if (at == std::string::npos) return out;
    std::string list = line.substr(at + key.size() + 2);
    list = list.substr(0, list.find(']'));
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream words(list);
    for (double v = 0; words >> v;) out.push_back(v);
    return out;
  }
  static bool Has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
  }
};

TEST_F(BoxShapeProgram, AnOvalIsSavedWithTheDefaultsAndDrawnWhereItsRectSays) {
  const std::string file = Copy("oval.pdf");
  const uiprobe_run::Result r =
      Probe("open " + file + " zoom 100 tool Ellipse drag 400 300 600 400 command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::vector<std::string> shapes = Shapes(file);
  ASSERT_EQ(shapes.size(), 1u);
  const std::string& line = shapes[0];
  EXPECT_EQ(line.rfind("Circle ", 0), 0u) << line;
  for (const char* part : {"F=4", "C=[1,0,0]", "\"/W\":2", "Subj=\"u:Oval\"", "RD=[0,0,0,0]",
                           "CreationDate=yes", "N=yes"})
    EXPECT_TRUE(Has(line, part)) << part << " in " << line;
  EXPECT_FALSE(Has(line, "IC=")) << line;
  const auto [x0, y0] = PagePoint(400, 300);
  const auto [x1, y1] = PagePoint(600, 400);
  const std::vector<double> rect = Numbers(line, "Rect");
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_NEAR(rect[0], x0, 1);
  EXPECT_NEAR(rect[1], y1, 1);
  EXPECT_NEAR(rect[2], x1, 1);
  EXPECT_NEAR(rect[3], y0, 1);

  // The appearance strokes the ellipse of "Rect" moved in by two thirds of
  // the border width seen on screen (2 pixels at 96 dpi: 1 unit).
  int status = 0;
  uiprobe_run::Shell(PAGORY_PYTHON " -c 'import PIL'", &status);
  if (status != 0) GTEST_SKIP() << "PIL is not installed";
  const std::string box = std::to_string(rect[0] + 1) + " " + std::to_string(rect[1] + 1) + " " +
                          std::to_string(rect[2] - 1) + " " + std::to_string(rect[3] - 1);
  struct Renderer {
    const char* command;
    const char* picture;
  };
  const Renderer renderers[] = {{"pdftoppm -r 72 -f 1 -l 1 -png oval.pdf pp", "pp-1.png"},
                                {"mutool draw -q -r 72 -o mu.png oval.pdf 1", "mu.png"}};
  int drawn = 0;
  for (const Renderer& renderer : renderers) {
    Shell(renderer.command, &status);
    if (!fs::exists(dir_ / renderer.picture)) continue;
    ++drawn;
    std::istringstream words(uiprobe_run::Shell("cd '" + dir_.string() +
                                                "' && " PAGORY_PYTHON " pixels.py " +
                                                renderer.picture + " " + box));
    std::string far_word, missed_word, red_word;
    int far = -1, missed = -1, red = -1;
    words >> far_word >> far >> missed_word >> missed >> red_word >> red;
    EXPECT_GT(red, 100) << renderer.picture;
    EXPECT_EQ(far, 0) << renderer.picture;
    EXPECT_EQ(missed, 0) << renderer.picture;
  }
  if (drawn == 0) GTEST_SKIP() << "neither pdftoppm nor mutool is installed";
}

TEST_F(BoxShapeProgram, ThePreviewShowsWhileTheButtonIsDown) {
  int status = 0;
  uiprobe_run::Shell(PAGORY_PYTHON " -c 'import PIL'", &status);
  if (status != 0) GTEST_SKIP() << "PIL is not installed";
  const uiprobe_run::Result r =
      Probe("open " + Copy("preview.pdf") +
            " zoom 100 tool Ellipse press 400 300 hover 450 330 hover 600 400 settle shot "
            "preview.png release 600 400 command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // The ellipse's left, right, top and bottom points, then its centre.
  const std::string pixels =
      uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && " PAGORY_PYTHON
                         " -c \"from PIL import Image\n"
                         "im = Image.open('preview.png').convert('RGB')\n"
                         "print(' '.join('%d,%d,%d' % im.getpixel(p) for p in "
                         "[(400, 350), (600, 350), (500, 300), (500, 400), (500, 350)]))\"");
  EXPECT_EQ(pixels, "255,0,0 255,0,0 255,0,0 255,0,0 255,255,255\n");
}

TEST_F(BoxShapeProgram, ShiftMakesASquareAndACloudyDefaultSixteenBumps) {
  const std::string file = Copy("square.pdf");
  ASSERT_EQ(Probe("open " + file +
                  " zoom 100 tool Rectangle drag 400 300 600 400 shift command 57603 quit")
                .code,
            0);
  std::vector<std::string> shapes = Shapes(file);
  ASSERT_EQ(shapes.size(), 1u);
  std::vector<double> rect = Numbers(shapes[0], "Rect");
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_EQ(shapes[0].rfind("Square ", 0), 0u);
  EXPECT_NEAR(rect[2] - rect[0], rect[3] - rect[1], 0.01) << shapes[0];
  EXPECT_NEAR(rect[2] - rect[0], 75, 1) << shapes[0];

  std::ofstream(dir_ / "cloudy.reg")
      << "[Software]\n[Software\\Tanvik]\n[Software\\Tanvik\\Pagory]\n"
         "[Software\\Tanvik\\Pagory\\Annotation]\n"
         "[Software\\Tanvik\\Pagory\\Annotation\\Square]\n\"BorderType\"=sz:\"Cloudy\"\n";
  const std::string cloudy = Copy("cloudy.pdf");
  const uiprobe_run::Result r = Probe("--settings cloudy.reg open " + cloudy +
                                      " zoom 100 tool Rectangle drag 400 300 600 400 command "
                                      "57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  shapes = Shapes(cloudy);
  ASSERT_EQ(shapes.size(), 1u);
  const std::string& line = shapes[0];
  EXPECT_TRUE(Has(line, "BE={\"/I\":0,\"/S\":\"/C\"}")) << line;
  EXPECT_TRUE(Has(line, "cusps=16")) << line;
  rect = Numbers(line, "Rect");
  const std::vector<double> rd = Numbers(line, "RD");
  ASSERT_EQ(rect.size(), 4u);
  ASSERT_EQ(rd.size(), 4u);
  EXPECT_GT(rd[0], 1);
  const auto [x0, y0] = PagePoint(400, 300);
  const auto [x1, y1] = PagePoint(600, 400);
  EXPECT_NEAR(rect[0] + rd[0], x0, 1);
  EXPECT_NEAR(rect[1] + rd[1], y1, 1);
  EXPECT_NEAR(rect[2] - rd[2], x1, 1);
  EXPECT_NEAR(rect[3] - rd[3], y0, 1);
}

TEST_F(BoxShapeProgram, AGripDragAndAMoveAreUndoneStepByStep) {
  // Shift on the right middle grip of a selected rectangle: a square.
  const std::string file = Copy("grip.pdf");
  uiprobe_run::Result r = Probe("open " + file +
                                " zoom 100 tool Rectangle drag 400 300 600 400 drag 600 350 700 "
                                "350 shift undotext command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("undo: &Undo Change 'Rectangle'"), std::string::npos) << r.out;
  std::vector<std::string> shapes = Shapes(file);
  ASSERT_EQ(shapes.size(), 1u);
  std::vector<double> rect = Numbers(shapes[0], "Rect");
  ASSERT_EQ(rect.size(), 4u);
  // 300 / 200 x 100 pixels = 150 pixels, 112.5 units.
  EXPECT_NEAR(rect[2] - rect[0], 112.5, 1);
  EXPECT_NEAR(rect[3] - rect[1], 112.5, 1);

  // Undo gives "Rect" and "RD" back.
  const std::string undone = Copy("undo.pdf");
  r = Probe("open " + undone +
            " zoom 100 tool Rectangle drag 400 300 600 400 drag 600 350 700 350 shift docundo "
            "undotext command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("undo: &Undo Create 'Rectangle'"), std::string::npos) << r.out;
  shapes = Shapes(undone);
  ASSERT_EQ(shapes.size(), 1u);
  rect = Numbers(shapes[0], "Rect");
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_NEAR(rect[2] - rect[0], 150, 1);
  EXPECT_NEAR(rect[3] - rect[1], 75, 1);
  EXPECT_TRUE(Has(shapes[0], "RD=[0,0,0,0]")) << shapes[0];

  // A drag that starts on the outline, away from the grips, moves.
  struct Case {
    const char* tool;
    const char* drag;
    const char* caption;
  };
  const Case cases[] = {{"Rectangle", "450 300 470 320", "undo: &Undo Move 'Rectangle'"},
                        {"Ellipse", "571 315 591 335", "undo: &Undo Move 'Oval'"}};
  for (const Case& c : cases) {
    const std::string moved = Copy(std::string("move-") + c.tool + ".pdf");
    r = Probe("open " + moved + " zoom 100 tool " + c.tool + " drag 400 300 600 400 drag " +
              c.drag + " undotext command 57603 quit");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(c.caption), std::string::npos) << r.out;
    shapes = Shapes(moved);
    ASSERT_EQ(shapes.size(), 1u) << c.tool;
    rect = Numbers(shapes[0], "Rect");
    ASSERT_EQ(rect.size(), 4u);
    // 20 pixels right and down: 15 units, the size kept.
    const auto [x0, y0] = PagePoint(420, 320);
    EXPECT_NEAR(rect[0], x0, 1) << c.tool;
    EXPECT_NEAR(rect[3], y0, 1) << c.tool;
    EXPECT_NEAR(rect[2] - rect[0], 150, 0.5) << c.tool;
  }
}

// Regression: each redo of a rectangle's creation made one more object for
// its popup, and the undo after the second redo left one of them over a
// released dictionary: the next paint crashed.
TEST_F(BoxShapeProgram, CreationUndoneAndRedoneTwiceKeepsOnePopup) {
  const std::string file = Copy("redo.pdf");
  const std::string twice = "command 46003 command 46002 ";
  const uiprobe_run::Result r =
      Probe("open " + file + " zoom 100 tool Rectangle drag 400 300 600 400 " + twice + twice +
            "annots 1 command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  int popups = 0, squares = 0;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    popups += line.rfind("Popup ", 0) == 0;
    squares += line.rfind("Square ", 0) == 0;
  }
  EXPECT_EQ(popups, 1) << r.out;
  EXPECT_EQ(squares, 1) << r.out;
  EXPECT_EQ(Shapes(file).size(), 1u);
  int status = -1;
  uiprobe_run::Shell("qpdf --check '" + (dir_ / file).string() + "'", &status);
  EXPECT_EQ(status, 0);
}

TEST_F(BoxShapeProgram, CtrlWithTheRectangleToolSelectsTwoSquares) {
  const uiprobe_run::Result r =
      Probe("open " + Copy("marquee.pdf") +
            " zoom 100 tool Rectangle drag 400 300 500 400 drag 550 300 650 400 click 380 500 "
            "drag 370 280 700 450 ctrl annots 1 command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  int squares = 0, selected = 0;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) {
    if (line.rfind("Square ", 0) != 0) continue;
    ++squares;
    if (Has(line, "selected=1")) ++selected;
  }
  EXPECT_EQ(squares, 2) << r.out;
  EXPECT_EQ(selected, 2) << r.out;
}

}  // namespace
}  // namespace boxshape_program_test
