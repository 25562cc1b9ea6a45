// Whole-program runs of the Quadrilateral Link Tool: clicks make the
// corners, the fourth distinct one the link (read back with pikepdf);
// repeated clicks, tiny polygons, Escape and the right button make none;
// Shift snaps to 45 degrees and clicks off the page land on its edge.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/links/tests/link_test_util.h"
#include "platform/testing/uiprobe_run.h"

namespace quadlinktool_run_test {
namespace {

namespace fs = std::filesystem;

// The QuadPoints of each link on page 1, rounded to tenths, one line each.
constexpr char kDumpQuads[] = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for a in pdf.pages[0].obj.get('/Annots', []):
    if a.get('/Subtype') != '/Link':
        continue
    q = [round(float(v), 1) for v in a.get('/QuadPoints', [])]
    print('quad', ' '.join('%g' % v for v in q), str(a.get('/H', '-')), int(a.get('/F', 0)),
          '/Rotate' in a)
)PY";

struct Pt {
  int x, y;
  std::string Text() const { return std::to_string(x) + " " + std::to_string(y); }
};

class QuadLinkToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("quadlink_run_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "dump.py") << kDumpQuads;
    Fresh("probe.pdf");
    const uiprobe_run::Result r =
        Probe("probe.pdf",
              "pagepoint 1 100 700 pagepoint 1 300 700 pagepoint 1 300 600 "
              "pagepoint 1 120 620 rect 1");
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
      int x = 0, y = 0;
      if (std::sscanf(line.c_str(), "point 1: %d %d", &x, &y) == 2) corners_.push_back({x, y});
      std::sscanf(line.c_str(), "rect 1: %d %d %d %d", &page_.left, &page_.top, &page_.right,
                  &page_.bottom);
    }
    ASSERT_EQ(corners_.size(), 4u) << r.err << r.out;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void Fresh(const std::string& name) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"};
    for (int i = 0; i < 2; ++i)
      objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    ASSERT_TRUE(linktest::WriteFile((dir_ / name).string(), linktest::MakePdf(objects)));
  }
  uiprobe_run::Result Probe(const std::string& file, const std::string& commands,
                            const std::string& options = "") {
    return uiprobe_run::Run(dir_, options + " open " + file + " zoom 100 " + commands);
  }
  // The gestures with the tool, the Create Link dialog armed to go to the
  // page view and the picker to confirm; then saved.
  uiprobe_run::Result Draw(const std::string& file, const std::string& gestures,
                           const std::string& options = "") {
    return Probe(file,
                 "dialog 22006 close 22015 dialog 30002 close 1 "
                 "tool 'Quadrilateral Link Tool' " +
                     gestures + " command 57603 quit",
                 options);
  }
  std::string Quads(const std::string& file) {
    int status = 0;
    const std::string out = uiprobe_run::Shell(
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " dump.py '" + file + "'", &status);
    return status == 0 ? out : "skip";
  }
  std::string Clicks(const std::vector<Pt>& points) {
    std::string out;
    for (const Pt& p : points) out += "click " + p.Text() + " ";
    return out;
  }
  // The page point under a main-window point; empty when off the page.
  std::vector<double> PageAt(const Pt& p) {
    const uiprobe_run::Result r = Probe("probe.pdf", "pageat " + p.Text());
    double x = 0, y = 0;
    const size_t at = r.out.find("at: 1 ");
    if (at == std::string::npos || std::sscanf(r.out.c_str() + at, "at: 1 %lf %lf", &x, &y) != 2)
      return {};
    return {x, y};
  }
  // The numbers of the first "quad" line.
  static std::vector<double> FirstQuad(const std::string& quads) {
    std::istringstream in(quads);
    std::string word;
    std::vector<double> out;
    in >> word;
    while (out.size() < 8 && in >> word) out.push_back(std::atof(word.c_str()));
    return out;
  }
  // Within a pixel at 100 percent.
  static void ExpectNear(const std::vector<double>& got, size_t from,
                         const std::vector<double>& want) {
    ASSERT_GE(got.size(), from + want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[from + i], want[i], 0.8) << i;
  }

  fs::path dir_;
  std::vector<Pt> corners_;
  struct {
    int left = 0, top = 0, right = 0, bottom = 0;
  } page_;
};

TEST_F(QuadLinkToolRun, FourDistinctClicksMakeALinkOfTheirCornersInClickOrder) {
  Fresh("four.pdf");
  ASSERT_EQ(Draw("four.pdf", Clicks(corners_)).code, 0);
  const std::string quads = Quads("four.pdf");
  if (quads == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  // Print flag, no highlight mode, no rotation.
  EXPECT_NE(quads.find(" /N 4 False"), std::string::npos) << quads;
  ExpectNear(FirstQuad(quads), 0, {100, 700, 300, 700, 300, 600, 120, 620});
}

// What makes no link: a double click on the third corner (its second click
// adds nothing, until a fourth distinct click completes it), a polygon
// within 6 x 6 pixels, Escape and a right-button release (after either,
// one more click starts a new polygon rather than completing the old), and
// a switch to another document.
TEST_F(QuadLinkToolRun, RepeatedClicksTinyPolygonsEscapeAndRightButtonMakeNothing) {
  const Pt a = corners_[0];
  struct Case {
    const char* name;
    std::string gestures;
    bool link;
  } cases[] = {
      {"double click on the third",
       Clicks({corners_[0], corners_[1]}) + "dblclick " + corners_[2].Text() + " ", false},
      {"then a fourth",
       Clicks({corners_[0], corners_[1]}) + "dblclick " + corners_[2].Text() + " " +
           Clicks({corners_[3]}),
       true},
      {"6 x 6", Clicks({a, {a.x + 6, a.y}, {a.x + 6, a.y + 6}, {a.x, a.y + 6}}), false},
      {"7 x 6", Clicks({a, {a.x + 7, a.y}, {a.x + 7, a.y + 6}, {a.x, a.y + 6}}), true},
      {"escape",
       Clicks({corners_[0], corners_[1], corners_[2]}) + "key escape " + Clicks({corners_[3]}),
       false},
      {"right button",
       Clicks({corners_[0], corners_[1], corners_[2]}) + "click " + corners_[2].Text() + " right " +
           Clicks({corners_[3]}),
       false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = "case" + std::to_string(n++) + ".pdf";
    Fresh(file);
    const uiprobe_run::Result r = Draw(file, c.gestures);
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    const std::string quads = Quads(file);
    if (quads == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
    EXPECT_EQ(quads.find("quad") != std::string::npos, c.link) << quads;
  }
  // Another document's view taking over abandons the polygon: the two
  // clicks after coming back start a new one.
  Fresh("other.pdf");
  Fresh("away.pdf");
  // No quit: with two documents open it asks about closing them all.
  const uiprobe_run::Result r =
      Probe("away.pdf",
            "dialog 22006 close 22015 dialog 30002 close 1 "
            "tool 'Quadrilateral Link Tool' " +
                Clicks({corners_[0], corners_[1]}) + "open other.pdf open away.pdf " +
                Clicks({corners_[2], corners_[3]}) + "command 57603");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_EQ(Quads("away.pdf").find("quad"), std::string::npos) << Quads("away.pdf");
}

// Shift puts a corner 100 right and 90 down of the last one on the
// diagonal at the same distance (134.5 pixels: 95 each way); a click off
// the page puts the corner on the page's edge.
TEST_F(QuadLinkToolRun, ShiftSnapsToTheDiagonalAndClicksOffThePageLandOnItsEdge) {
  const Pt a = corners_[0];
  Fresh("snap.pdf");
  ASSERT_EQ(Draw("snap.pdf", "click " + a.Text() + " click " + std::to_string(a.x + 100) + " " +
                                 std::to_string(a.y + 90) + " shift " +
                                 Clicks({corners_[2], corners_[3]}))
                .code,
            0);
  const std::string quads = Quads("snap.pdf");
  if (quads == "skip") GTEST_SKIP() << "python3-pikepdf is missing";
  const std::vector<double> snapped = PageAt({a.x + 95, a.y + 95});
  ASSERT_EQ(snapped.size(), 2u);
  ExpectNear(FirstQuad(quads), 0, {100, 700, snapped[0], snapped[1]});

  Fresh("edge.pdf");
  const Pt off{page_.right + 40, corners_[1].y};
  ASSERT_EQ(Draw("edge.pdf", Clicks({a, off, corners_[2], corners_[3]})).code, 0);
  ExpectNear(FirstQuad(Quads("edge.pdf")), 2, {612, 700});
}

// The Create Link dialog of a quadrilateral link offers three highlight
// modes, so a remembered "Inset" selects none of them.
TEST_F(QuadLinkToolRun, TheDialogOffersThreeHighlightModes) {
  Fresh("rect.pdf");
  ASSERT_EQ(Probe("rect.pdf",
                  "dialog 22006 pick 22017 Inset close 22013 tool 'Rectangle Link Tool' drag " +
                      corners_[0].Text() + " " + corners_[2].Text() + " command 57603 quit",
                  "--save-settings inset.reg")
                .code,
            0);
  ASSERT_NE(uiprobe_run::Slurp(dir_ / "inset.reg").find("\"Highlight\"=sz:\"Inset\""),
            std::string::npos);
  Fresh("quad.pdf");
  const uiprobe_run::Result r =
      Probe("quad.pdf",
            "dialog 22006 dump 22017 close 22013 tool 'Quadrilateral Link Tool' " +
                Clicks(corners_) + " command 57603 quit",
            "--settings inset.reg");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("ctrl 22017 ComboBox \"None\" visible=1 enabled=1 checked=0 focused=0\n"
                       "  item 0 \"None\" selected=1\n  item 1 \"Invert\" selected=0\n"
                       "  item 2 \"Outline\" selected=0\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("\"Inset\""), std::string::npos) << r.out;
}

}  // namespace
}  // namespace quadlinktool_run_test

namespace quadlinktool_run_test {
namespace {

// The Edit menu's link items by document: enabled in a file that may be
// modified, with the current tool's item marked; disabled in a file
// encrypted without the permission to modify (qpdf), where neither tool
// stays current once that file becomes active.
TEST_F(QuadLinkToolRun, TheMenuItemsFollowThePermissionToModify) {
  int status = 0;
  uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && qpdf --encrypt '' owner 256 --modify=none -- probe.pdf locked.pdf",
                     &status);
  if (status != 0) GTEST_SKIP() << "qpdf is missing";
  struct Case {
    const char* file;
    const char* tool;
    const char* rect_item;
    const char* quad_item;
    const char* tool_after;
  } cases[] = {
      {"probe.pdf", "Quadrilateral Link Tool", "\"Rectangle Link\"\n", "\"Polygon Link\" checked\n",
       "Quadrilateral Link Tool"},
      {"probe.pdf", "Rectangle Link Tool", "\"Rectangle Link\" checked\n", "\"Polygon Link\"\n",
       "Rectangle Link Tool"},
      {"locked.pdf", "Rectangle Link Tool", "\"Rectangle Link\" disabled\n",
       "\"Polygon Link\" disabled\n", "Hand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.tool);
    // The menu bar shown (F9), then its Edit menu opened and read.
    const uiprobe_run::Result r =
        uiprobe_run::Run(dir_, std::string("open probe.pdf tool '") + c.tool + "' open " + c.file +
                                   " key f9 menuitems click 55 65 app");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_NE(r.out.find(std::string("tool: ") + c.tool_after + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string(" ") + c.rect_item), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string(" ") + c.quad_item), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace quadlinktool_run_test

namespace quadlinktool_run_test {
namespace {

// The centre of the "rect=L T R B" on the line that starts with prefix, as
// "X Y"; empty without such a line.
std::string CentreOf(const std::string& out, const std::string& prefix) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    int l = 0, t = 0, r = 0, b = 0;
    const size_t at = line.find("rect=");
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, "rect=%d %d %d %d", &l, &t, &r, &b) != 4 || r <= l)
      return "";
    return std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  }
  return "";
}

// In the tabbed layout the Edit tab's "Links" drop-down offers both tools:
// disabled without a document and in a file that may not be modified,
// enabled otherwise, never marked, and a click on an entry makes its tool
// current.
TEST_F(QuadLinkToolRun, TheEditTabsLinksDropDownSelectsEitherTool) {
  int status = 0;
  uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && qpdf --encrypt '' owner 256 --modify=none -- probe.pdf locked.pdf",
                     &status);
  if (status != 0) GTEST_SKIP() << "qpdf is missing";
  std::ofstream(dir_ / "tabbed.reg")
      << "[Software\\Tanvik\\Pagory\\Windows]\n\"IsTabbedToolbarMode\"=dword:00000001\n";
  const std::string options = "--settings tabbed.reg ";
  uiprobe_run::Result r = uiprobe_run::Run(dir_, options + "tabitem Edit Link");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("label=\"&Links\" tooltip=\"\" dropdown=1 enabled=1\n"
                       "  entry RectLink \"&Rectangle Link\" tooltip=\"Marquee select"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  entry QuadLink \"&Polygon Link\" tooltip=\"Click the outline"),
            std::string::npos)
      << r.out;
  const std::string tab = CentreOf(r.out, "tab: Edit");
  ASSERT_FALSE(tab.empty()) << r.out;
  r = uiprobe_run::Run(dir_, options + "click " + tab + " tabitem Edit Link");
  const std::string links = CentreOf(r.out, "tabitem: Link");
  ASSERT_FALSE(links.empty()) << r.out;

  // A click on the face opens the entries; clicks on one spot are apart
  // in time, or the second is a double click.
  const std::string open = "advance 1000 click " + links + " ";
  struct Case {
    const char* name;
    std::string commands;
    const char* entries;
    const char* tool;
  };
  const Case cases[] = {
      {"no document", "menuitems " + open, " disabled\n", "Hand"},
      {"polygon", "open probe.pdf menu 'Polygon Link' " + open + "menuitems " + open, "\n",
       "Quadrilateral Link Tool"},
      {"rectangle", "open probe.pdf menu 'Rectangle Link' " + open + "menuitems " + open, "\n",
       "Rectangle Link Tool"},
      {"may not be modified", "open locked.pdf menuitems " + open, " disabled\n", "Hand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r = uiprobe_run::Run(dir_, options + "click " + tab + " " + c.commands + "app");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    for (const char* entry : {"\"&Rectangle Link\"", "\"&Polygon Link\""})
      EXPECT_NE(r.out.find(std::string(entry) + c.entries), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("tool: ") + c.tool + "\n"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace quadlinktool_run_test
