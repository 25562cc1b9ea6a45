// Whole-program runs of the Rectangle Link Tool: a drag or a double click
// draws a link, the view picker gives it its destination, the saved file
// holds the link as drawn, and Undo takes it away.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/frame/tests/uiprobe_run.h"
#include "gtest/gtest.h"
#include "media/links/tests/link_test_util.h"

namespace rectlinktool_run_test {
namespace {

namespace fs = std::filesystem;

// The saved file's links on page 1, one line each: Rect (rounded), F,
// border width, C, H, Rotate, whether A is indirect, S and D (the page
// object turned into its index where a writer stored a reference).
constexpr char kDumpLinks[] = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for a in pdf.pages[0].obj.get('/Annots', []):
    if a.get('/Subtype') != '/Link':
        continue
    r = [round(float(v)) for v in a.Rect]
    bs = a.get('/BS')
    w = int(bs.W) if bs is not None and '/W' in bs else (
        int(a.Border[2]) if '/Border' in a else -1)
    c = [round(float(v), 2) for v in a.get('/C', [])]
    act = a.get('/A')
    s = str(act.S) if act is not None else '-'
    d = []
    if act is not None and '/D' in act:
        d = [str(v) for v in act.D]
    f = str(act.get('/F').get('/F', act.get('/F'))) if act is not None and '/F' in act else '-'
    print('link', r, int(a.get('/F', 0)), w, c, str(a.get('/H', '-')),
          int(a.get('/Rotate', 0)), act is not None and act.is_indirect, s,
          ' '.join(d), f)
)PY";

class RectLinkToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("rectlink_run_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "dump.py") << kDumpLinks;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // A copy of a six-page file (pages 612 x 792) under the name.
  std::string Fresh(const std::string& name, const std::string& page_extra = "") {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R "
                                        "8 0 R] /Count 6 >>"};
    for (int i = 0; i < 6; ++i)
      objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]" +
                        (i == 0 ? page_extra : std::string()) + " >>");
    EXPECT_TRUE(linktest::WriteFile((dir_ / name).string(), linktest::MakePdf(objects)));
    return name;
  }
  uiprobe_run::Result Probe(const std::string& file, const std::string& commands) {
    return uiprobe_run::Run(dir_, "open " + file + " zoom 100 " + commands);
  }
  // The main-window point of a page-1 point.
  std::string Point(const std::string& file, double x, double y, const std::string& before = "") {
    const uiprobe_run::Result r =
        Probe(file, before + "pagepoint 1 " + std::to_string(x) + " " + std::to_string(y));
    const size_t at = r.out.find("point 1: ");
    if (at == std::string::npos) return "";
    std::string point = r.out.substr(at + 9);
    return point.substr(0, point.find('\n'));
  }
  // The link lines of the saved file; "skip" without pikepdf.
  std::string Links(const std::string& file) {
    int status = 0;
    const std::string out = uiprobe_run::Shell(
        "cd '" + dir_.string() + "' && /usr/bin/python3 dump.py '" + file + "'", &status);
    return status == 0 ? out : "skip";
  }
  // Draws with the tool (the Create Link dialog armed to keep the tool's
  // width 2 and Invert and go on to a page view, the picker to confirm
  // page 5 at fit width). before runs ahead of the tool, after once the
  // picker closed.
  uiprobe_run::Result Draw(const std::string& file, const std::string& gesture,
                           const std::string& before = "", const std::string& after = "") {
    return Probe(file, before + kKeepToolLook + "dialog 30002 end tool 'Rectangle Link Tool' " +
                           gesture + " page 5 zoom fitwidth dialog 30002 close 1 " + after +
                           "command 57603 quit");
  }
  static constexpr char kKeepToolLook[] =
      "dialog 22006 text 22018 2 pick 22017 Invert close 22015 ";

  fs::path dir_;
};

TEST_F(RectLinkToolRun, ADraggedLinkGoesToThePickedViewAndUndoRemovesIt) {
  const std::string file = Fresh("a.pdf");
  const std::string from = Point(file, 100, 700), to = Point(file, 300, 650);
  ASSERT_FALSE(from.empty() || to.empty());
  const uiprobe_run::Result r = Draw(file, "drag " + from + " " + to);
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string links = Links(file);
  if (links == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  // Flags 4, width 2, red, Invert, no rotation, an indirect GoTo to page
  // index 4 at fit width.
  EXPECT_NE(links.find("link [100, 650, 300, 700] 4 2 [1.0, 0.0, 0.0] /I 0 True /GoTo 4 /FitH"),
            std::string::npos)
      << links;

  const std::string undone = Fresh("u.pdf");
  ASSERT_EQ(Draw(undone, "drag " + from + " " + to, "", "docundo ").code, 0);
  EXPECT_EQ(Links(undone).find("link"), std::string::npos) << Links(undone);
}

TEST_F(RectLinkToolRun, GesturesShapeTheLink) {
  const std::string probe = Fresh("p.pdf");
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    const char* how;  // drag, shift, click or dblclick
    const char* rect;
  };
  // Page 612 x 792; at 100 percent a pixel is a point or more, so the
  // Shift square keeps the shorter side.
  const Case cases[] = {
      {"beyond the right edge", 500, 700, 700, 650, "drag", "[500, 650, 612, 700]"},
      {"shift square", 100, 700, 200, 660, "shift", "[100, 660, 140, 700]"},
      {"plain click", 100, 700, 100, 700, "click", ""},
      // 100 x 30 pixels (75 x 22.5 points here) pushed left off the edge.
      {"double click by the right edge", 590, 700, 590, 700, "dblclick", "[537, 677, 612, 700]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Fresh(std::string(c.how) + ".pdf");
    const std::string a = Point(probe, c.x1, c.y1), b = Point(probe, c.x2, c.y2);
    ASSERT_FALSE(a.empty() || b.empty());
    std::string gesture;
    if (std::string(c.how) == "click" || std::string(c.how) == "dblclick")
      gesture = std::string(c.how) + " " + a;
    else
      gesture = "drag " + a + " " + b + (std::string(c.how) == "shift" ? " shift" : "");
    ASSERT_EQ(Draw(file, gesture).code, 0);
    const std::string links = Links(file);
    if (links == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
    if (*c.rect)
      EXPECT_NE(links.find(std::string("link ") + c.rect), std::string::npos) << links;
    else
      EXPECT_EQ(links.find("link"), std::string::npos) << links;
  }
}

}  // namespace
}  // namespace rectlinktool_run_test

namespace rectlinktool_run_test {
namespace {

// "Rotate" of a new link is the page's plus the view's quarter turns,
// unreduced.
TEST_F(RectLinkToolRun, RotationAddsThePageAndTheViewTurns) {
  const std::string probe = Fresh("p.pdf", " /Rotate 90");
  const std::string turn = "command 2266 ";  // rotate the view clockwise
  const std::string a = Point(probe, 100, 300, turn), b = Point(probe, 300, 250, turn);
  ASSERT_FALSE(a.empty() || b.empty());
  const std::string file = Fresh("r.pdf", " /Rotate 90");
  ASSERT_EQ(Draw(file, "drag " + a + " " + b, turn).code, 0);
  const std::string links = Links(file);
  if (links == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  EXPECT_NE(links.find("/I 180 True /GoTo 4"), std::string::npos) << links;
}

// The view picked in another open document gives a GoToR to that file's
// page; a picker closed without confirming brings the Create Link dialog
// back, whose Cancel drops the link, leaving no undo step.
TEST_F(RectLinkToolRun, AnotherDocumentGivesGoToRAndAClosedPickerDropsTheLink) {
  const std::string file = Fresh("g.pdf");
  Fresh("other.pdf");
  const std::string from = Point(file, 100, 700), to = Point(file, 300, 650);
  ASSERT_FALSE(from.empty() || to.empty());
  ASSERT_EQ(Probe(file, std::string(kKeepToolLook) +
                            "dialog 30002 end tool 'Rectangle Link Tool' drag " + from + " " + to +
                            " open other.pdf page 2 zoom fitpage dialog 30002 close 1 "
                            "command 57603 answer 1211 1 quit")
                .code,
            0);
  const std::string links = Links(file);
  if (links == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  EXPECT_NE(links.find("/GoToR 1 /Fit " + (dir_ / "other.pdf").string()), std::string::npos)
      << links;

  const std::string closed = Fresh("c.pdf");
  const uiprobe_run::Result r = Probe(
      closed, "dialog 22006 close 22015 dialog 30002 end tool 'Rectangle Link Tool' drag " + from +
                  " " + to +
                  " dialog 30002 close 2 dialog 22006 close 22013 docundo command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_EQ(Links(closed).find("link"), std::string::npos) << Links(closed);
}

}  // namespace
}  // namespace rectlinktool_run_test
