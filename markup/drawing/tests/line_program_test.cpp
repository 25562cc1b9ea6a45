// Lines and arrows in the whole reader, through the uiprobe harness built
// beside this test, on copies of a blank page made with reportlab: drawn,
// saved and read back with pikepdf, drawn by pdftoppm; Shift snapping and
// the page border; the Ctrl marquee; a grip drag and its 24-pixel stop;
// "&Flip" from the context menu; the caption typed in place; and a locked
// line made with pikepdf.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "markup/base/tests/markup_program_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace line_program_test {
namespace {

namespace fs = std::filesystem;

constexpr char kMakeBlank[] = R"(from reportlab.pdfgen import canvas
c = canvas.Canvas('blank.pdf', pagesize=(612, 792))
c.showPage()
c.save()
)";

// A locked line (flags 128) whose caption is shown, without appearance.
constexpr char kMakeLocked[] = R"(import pikepdf
pdf = pikepdf.open('blank.pdf')
annot = pdf.make_indirect(pikepdf.Dictionary(
    Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Line, F=128, Cap=True,
    Rect=[95, 495, 305, 605], L=[100, 600, 300, 500], C=[1, 0, 0],
    Contents=pikepdf.String('old')))
pdf.pages[0].Annots = pdf.make_indirect([annot])
pdf.save('locked.pdf')
)";

// One line per Line annotation of page 1: the values the checks read,
// "-" for a missing key.
constexpr char kListLines[] = R"(import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
def text(v):
    return '-' if v is None else str(v)
for a in pdf.pages[0].get('/Annots', []):
    if a.get('/Subtype') != '/Line':
        continue
    print('L', ' '.join('%.2f' % float(v) for v in a.L))
    print('C', ' '.join('%g' % float(v) for v in a.get('/C', [])))
    print('W', '%g' % float(a.BS.W) if '/BS' in a else '-')
    print('F', int(a.get('/F', 0)))
    print('Subj', text(a.get('/Subj')))
    print('IT', text(a.get('/IT')))
    print('LE', ' '.join(str(v) for v in a.get('/LE', [])))
    print('IC', 'yes' if '/IC' in a else 'no')
    print('CreationDate', 'yes' if '/CreationDate' in a else 'no')
    print('AP', 'yes' if '/AP' in a and '/N' in a.AP else 'no')
    print('Contents', text(a.get('/Contents')))
    print('end')
)";

// The pixels of the page (at 72 dpi) that are not white, and those that
// are red, in a box of page space.
constexpr char kCountPixels[] = R"(import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
x0, y0, x1, y1 = [float(v) for v in sys.argv[2:6]]
h = im.size[1]
ink = red = 0
for x in range(int(x0), int(x1) + 1):
    for y in range(int(h - y1), int(h - y0) + 1):
        p = im.getpixel((x, y))
        if p != (255, 255, 255):
            ink += 1
            if p[0] > 180 and p[1] < 90 and p[2] < 90:
                red += 1
print(ink, red)
)";

using Fields = std::map<std::string, std::string>;

std::vector<Fields> ParseLines(const std::string& text) {
  std::vector<Fields> lines;
  Fields current;
  std::istringstream in(text);
  std::string row;
  while (std::getline(in, row)) {
    if (row == "end") {
      lines.push_back(current);
      current.clear();
      continue;
    }
    const size_t space = row.find(' ');
    if (space != std::string::npos) current[row.substr(0, space)] = row.substr(space + 1);
  }
  return lines;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  double v = 0;
  while (in >> v) out.push_back(v);
  return out;
}

class LineProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder("line_program_", {{"make.py", kMakeBlank},
                                             {"locked.py", kMakeLocked},
                                             {"list.py", kListLines},
                                             {"count.py", kCountPixels}}));
    if (!ScriptMade("make.py", "blank.pdf")) GTEST_SKIP() << "reportlab is not installed";
    if (!HasPikepdf()) GTEST_SKIP() << "pikepdf is not installed";
  }
  // A fresh copy of the blank page.
  void Copy(const std::string& name) { fs::copy_file(dir_ / "blank.pdf", dir_ / name); }
  // A screen with room for the pages below the toolbars.
  uiprobe_run::Result Probe(const std::string& args) {
    return uiprobe_run::Run(dir_, "--screen 1280x1055 " + args);
  }
  std::vector<Fields> Lines(const std::string& file) {
    return ParseLines(Shell(PAGORY_PYTHON " list.py " + file));
  }
  // The main-window points of page points (x, y) at 100 %, from one run:
  // the conversion moves nothing, so each point is what a run of its own
  // gives ("0 0" for one the run did not print).
  template <size_t N>
  std::array<std::string, N> At(const std::pair<double, double> (&points)[N]) {
    std::string commands;
    for (const auto& [x, y] : points)
      commands += " pagepoint 1 " + std::to_string(x) + " " + std::to_string(y);
    const uiprobe_run::Result r = Probe("open blank.pdf zoom 100" + commands + " quit");
    std::array<std::string, N> out;
    out.fill("0 0");
    std::istringstream lines(r.out);
    size_t n = 0;
    for (std::string line; n < N && std::getline(lines, line);) {
      if (line.rfind("point 1: ", 0) != 0) continue;
      std::istringstream words(line.substr(9));
      int px = 0, py = 0;
      words >> px >> py;
      out[n++] = std::to_string(px) + " " + std::to_string(py);
    }
    return out;
  }
  // Non-white and red pixels of page 1 of the file inside the page box.
  std::pair<int, int> Pixels(const std::string& file, double x0, double y0, double x1, double y1) {
    int status = 0;
    Shell("pdftoppm -r 72 -f 1 -l 1 -png " + file + " shot", &status);
    if (status != 0 || !fs::exists(dir_ / "shot-1.png")) return {-1, -1};
    const std::vector<double> counts =
        Numbers(Shell(PAGORY_PYTHON " count.py shot-1.png " + std::to_string(x0) + " " +
                      std::to_string(y0) + " " + std::to_string(x1) + " " + std::to_string(y1)));
    fs::remove(dir_ / "shot-1.png");
    return counts.size() == 2
               ? std::make_pair(static_cast<int>(counts[0]), static_cast<int>(counts[1]))
               : std::make_pair(-1, -1);
  }
};

// One page unit is 96 / 72 pixels at 100 %.
constexpr double kPixel = 0.75;

TEST_F(LineProgram, ALineAndAnArrowAreSavedAndDrawn) {
  const auto [a, b] = At({{100, 600}, {300, 500}});
  Copy("line.pdf");
  Copy("arrow.pdf");
  ASSERT_EQ(
      Probe("open line.pdf zoom 100 tool Line drag " + a + " " + b + " command 57603 quit").code,
      0);
  ASSERT_EQ(
      Probe("open arrow.pdf zoom 100 tool Arrow drag " + a + " " + b + " command 57603 quit").code,
      0);
  std::vector<Fields> lines = Lines("line.pdf");
  ASSERT_EQ(lines.size(), 1u);
  const std::vector<double> l = Numbers(lines[0]["L"]);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_NEAR(l[0], 100, kPixel + 0.01);
  EXPECT_NEAR(l[1], 600, kPixel + 0.01);
  EXPECT_NEAR(l[2], 300, kPixel + 0.01);
  EXPECT_NEAR(l[3], 500, kPixel + 0.01);
  EXPECT_EQ(lines[0]["C"], "1 0 0");
  EXPECT_EQ(lines[0]["W"], "2");
  EXPECT_EQ(lines[0]["F"], "4");
  EXPECT_EQ(lines[0]["Subj"], "Line");
  EXPECT_EQ(lines[0]["IT"], "-");
  EXPECT_EQ(lines[0]["IC"], "no");
  EXPECT_EQ(lines[0]["CreationDate"], "yes");
  EXPECT_EQ(lines[0]["AP"], "yes");
  const auto [ink, red] = Pixels("line.pdf", 100, 500, 300, 600);
  if (ink >= 0) {
    EXPECT_GT(red, 150) << ink;
  }

  lines = Lines("arrow.pdf");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["IT"], "/LineArrow");
  EXPECT_EQ(lines[0]["LE"], "/None /OpenArrow");
  EXPECT_EQ(lines[0]["Subj"], "Arrow");
}

TEST_F(LineProgram, ShiftSnapsTo45DegreesAndThePageBorderStopsTheEnd) {
  // 40 degrees up from (100, 300), and a drag ending right of the page.
  const auto [a, b, c, d] = At({{100, 300}, {100 + 150, 300 + 125.9}, {400, 200}, {700, 250}});
  Copy("snap.pdf");
  ASSERT_EQ(Probe("open snap.pdf zoom 100 tool Line drag " + a + " " + b + " shift drag " + c +
                  " " + d + " command 57603 quit")
                .code,
            0);
  const std::vector<Fields> lines = Lines("snap.pdf");
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<double> snapped = Numbers(lines[0].at("L"));
  ASSERT_EQ(snapped.size(), 4u);
  EXPECT_NEAR(std::atan2(snapped[3] - snapped[1], snapped[2] - snapped[0]) * 180 / M_PI, 45, 0.6);
  const std::vector<double> clipped = Numbers(lines[1].at("L"));
  ASSERT_EQ(clipped.size(), 4u);
  EXPECT_NEAR(clipped[2], 612, kPixel + 0.01);
  EXPECT_NEAR(clipped[3], 200 + 50 * 212.0 / 300, 2 * kPixel);
}

TEST_F(LineProgram, TheCtrlMarqueeSelectsLinesAndArrowsAndMakesNothing) {
  const auto p = At({{100, 600},
                     {300, 600},
                     {100, 570},
                     {300, 570},
                     {100, 540},
                     {300, 540},
                     {100, 300},
                     {300, 300},
                     {80, 620},
                     {320, 520}});
  const std::string drags = " drag " + p[0] + " " + p[1] + " drag " + p[2] + " " + p[3] +
                            " tool Arrow drag " + p[4] + " " + p[5] + " drag " + p[6] + " " + p[7];
  Copy("marquee.pdf");
  const uiprobe_run::Result r = Probe("open marquee.pdf zoom 100 tool Line" + drags + " drag " +
                                      p[8] + " " + p[9] + " ctrl annots 1 command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  int lines = 0, selected = 0, focused = 0;
  std::istringstream out(r.out);
  std::string row;
  while (std::getline(out, row)) {
    if (row.rfind("Line ", 0) != 0) continue;
    ++lines;
    selected += row.find("selected=1") != std::string::npos;
    focused += row.find("focused=1") != std::string::npos;
  }
  EXPECT_EQ(lines, 4) << r.out;
  EXPECT_EQ(selected, 3) << r.out;
  EXPECT_EQ(focused, 1) << r.out;
  // The focus is the first line of the page, listed last in tab order.
  EXPECT_NE(r.out.rfind("focused=1"), std::string::npos);
  EXPECT_EQ(Lines("marquee.pdf").size(), 4u);
}

TEST_F(LineProgram, AGripMovesOneEndAndFlipSwapsThem) {
  // The last point is the middle of the line once its end has moved.
  const auto [a, b, moved, near_start, middle] =
      At({{100, 600}, {300, 500}, {350, 450}, {108, 596}, {225, 525}});
  Copy("grip.pdf");
  Copy("stop.pdf");
  ASSERT_EQ(Probe("open grip.pdf zoom 100 tool Line drag " + a + " " + b + " drag " + b + " " +
                  moved + " command 57603 quit")
                .code,
            0);
  std::vector<double> l = Numbers(Lines("grip.pdf").at(0)["L"]);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_NEAR(l[0], 100, kPixel + 0.01);
  EXPECT_NEAR(l[1], 600, kPixel + 0.01);
  EXPECT_NEAR(l[2], 350, kPixel + 0.01);
  EXPECT_NEAR(l[3], 450, kPixel + 0.01);

  // Dragged to within 20 pixels of the start: the end stops 24 or more
  // pixels away.
  ASSERT_EQ(Probe("open stop.pdf zoom 100 tool Line drag " + a + " " + b + " drag " + b + " " +
                  near_start + " command 57603 quit")
                .code,
            0);
  l = Numbers(Lines("stop.pdf").at(0)["L"]);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_GE(std::hypot(l[2] - l[0], l[3] - l[1]), 24 * kPixel - 0.01);
  EXPECT_NEAR(l[0], 100, kPixel + 0.01);

  // "&Flip" of the context menu, shown enabled, swaps the ends.
  const uiprobe_run::Result flipped = Probe(
      "--codepage 1252 open grip.pdf zoom 100 tool Annot click " + middle + " menu esc click " +
      middle + " right popup menu '&Flip' click " + middle + " right command 57603 quit");
  ASSERT_EQ(flipped.code, 0) << flipped.out << flipped.err;
  EXPECT_NE(flipped.out.find("popup: 24079 &Flip enabled"), std::string::npos) << flipped.out;
  EXPECT_EQ(flipped.out.find("Same &Size"), std::string::npos);
  l = Numbers(Lines("grip.pdf").at(0)["L"]);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_NEAR(l[0], 350, kPixel + 0.01);
  EXPECT_NEAR(l[1], 450, kPixel + 0.01);
  EXPECT_NEAR(l[2], 100, kPixel + 0.01);
  EXPECT_NEAR(l[3], 600, kPixel + 0.01);
}

TEST_F(LineProgram, TheCaptionIsTypedInPlaceAndDrawnBesideTheMiddle) {
  std::ofstream(dir_ / "caption.reg") << "[Software\\Tanvik\\Pagory\\Annotation\\Line]\n"
                                         "\"ShowTextInLine\"=dword:00000001\n";
  const auto [a, b, middle, away] = At({{100, 600}, {300, 500}, {200, 550}, {450, 200}});
  Copy("caption.pdf");
  Copy("plain.pdf");
  const uiprobe_run::Result r =
      Probe("--settings caption.reg open caption.pdf zoom 100 tool Line drag " + a + " " + b +
            " dblclick " + middle + " type '12 cm' click " + away + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_EQ(
      Probe("open plain.pdf zoom 100 tool Line drag " + a + " " + b + " command 57603 quit").code,
      0);
  const std::vector<Fields> lines = Lines("caption.pdf");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("Contents"), "12 cm");
  const auto with = Pixels("caption.pdf", 150, 500, 250, 600);
  const auto without = Pixels("plain.pdf", 150, 500, 250, 600);
  if (with.first >= 0 && without.first >= 0) {
    EXPECT_GT(with.first, without.first + 30);
  }
}

TEST_F(LineProgram, ALockedLineGreysFlipAndOpensNoEditor) {
  int status = 0;
  Shell(PAGORY_PYTHON " locked.py", &status);
  ASSERT_EQ(status, 0);
  const auto [middle, away] = At({{200, 550}, {450, 200}});
  const uiprobe_run::Result r =
      Probe("--codepage 1252 open locked.pdf zoom 100 tool Annot click " + middle +
            " menu esc click " + middle + " right popup dblclick " + middle + " type zz click " +
            away + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("popup: 24079 &Flip disabled"), std::string::npos) << r.out;
  const std::vector<Fields> lines = Lines("locked.pdf");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("Contents"), "old");
}

}  // namespace
}  // namespace line_program_test
