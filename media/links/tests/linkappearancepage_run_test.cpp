// Whole-program runs of the link appearance page: links selected with a
// link tool and shown in the property box (a double click), the values
// they share, a change applied to all of them as one undo step, the
// highlight list of a quadrilateral link and the empty-colour picture.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/testing/uiprobe_run.h"

namespace linkappearancepage_run_test {
namespace {

namespace fs = std::filesystem;

// Page 1 links, centres at (200, 675), (200, 525), (200, 375), (200, 225):
// a blue width 2, a blue width 3, an underlined width 4, and a beveled
// quadrilateral without colour.
constexpr char kMakeLinks[] = R"PY(
import sys, pikepdf
pdf = pikepdf.new()
pdf.add_blank_page(page_size=(612, 792))
def link(y, **extra):
    d = pikepdf.Dictionary(Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Link, F=4,
                           Rect=[100, y - 25, 300, y + 25], **extra)
    return pdf.make_indirect(d)
blue = pikepdf.Array([0, 0, 1])
pdf.pages[0].Annots = pdf.make_indirect(pikepdf.Array([
    link(675, BS=pikepdf.Dictionary(W=2), C=blue),
    link(525, BS=pikepdf.Dictionary(W=3), C=blue),
    link(375, BS=pikepdf.Dictionary(W=4, S=pikepdf.Name.U), C=blue),
    link(225, BS=pikepdf.Dictionary(W=1, S=pikepdf.Name.B),
         QuadPoints=[100, 250, 300, 250, 300, 200, 100, 200]),
]))
pdf.save(sys.argv[1])
)PY";

// Each link's width, style, whether it has an appearance, and C.
constexpr char kDump[] = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
for a in pdf.pages[0].Annots:
    bs = a.get('/BS', {})
    print('link W%d %s %s %s' % (int(bs.get('/W', 1)), str(bs.get('/S', '/S')),
          'AP' if '/AP' in a else '-', [round(float(v), 2) for v in a.get('/C', [])]))
)PY";

class LinkAppearancePageRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("linkpage_run_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "make.py") << kMakeLinks;
    std::ofstream(dir_ / "dump.py") << kDump;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The file under the name; false without pikepdf.
  bool Make(const std::string& name) {
    int status = 0;
    uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " make.py '" + name + "'",
                       &status);
    return status == 0;
  }
  std::string Links(const std::string& file) {
    return uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " dump.py '" + file +
                              "'");
  }
  // The main-window point of link i's centre (0-3).
  std::string At(const std::string& file, int i) {
    const uiprobe_run::Result r = uiprobe_run::Run(
        dir_, "open " + file + " zoom 100 pagepoint 1 200 " + std::to_string(675 - 150 * i));
    const size_t at = r.out.find("point 1: ");
    if (at == std::string::npos) return "";
    std::string point = r.out.substr(at + 9);
    return point.substr(0, point.find('\n'));
  }
  // Selects the links (the first clicked, the rest Shift-clicked) with the
  // Rectangle Link Tool, shows their properties and runs the page script.
  uiprobe_run::Result Show(const std::string& file, const std::vector<int>& links,
                           const std::string& page_steps, const std::string& after = "") {
    std::string select;
    for (size_t i = 0; i < links.size(); ++i)
      select += (i == 0 ? "click " : "shiftclick ") + At(file, links[i]) + " ";
    return uiprobe_run::Run(dir_, "open " + file + " zoom 100 tool 'Rectangle Link Tool' " +
                                      select + "dblclick " + At(file, links.back()) +
                                      " dialog 22007 " + page_steps + " end " + after +
                                      " command 57603 quit");
  }

  fs::path dir_;
};

TEST_F(LinkAppearancePageRun, AThicknessForTwoLinksIsOneUndoStep) {
  if (!Make("a.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  uiprobe_run::Result r = Show("a.pdf", {0, 1}, "dump 22011 pick 22011 4");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  // Widths 2 and 3: no thickness shown.
  EXPECT_NE(r.out.find("ctrl 22011 ComboBox \"\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("selected=1"), std::string::npos) << r.out;
  EXPECT_EQ(Links("a.pdf").find("link W4 /S AP [0.0, 0.0, 1.0]\nlink W4 /S AP [0.0, 0.0, 1.0]\n"),
            0u)
      << Links("a.pdf");

  ASSERT_TRUE(Make("u.pdf"));
  ASSERT_EQ(Show("u.pdf", {0, 1}, "pick 22011 4", "docundo").code, 0);
  EXPECT_EQ(Links("u.pdf").find("link W2 /S AP [0.0, 0.0, 1.0]\nlink W3 /S AP [0.0, 0.0, 1.0]\n"),
            0u)
      << Links("u.pdf");
}

// Widths 2 and 4 with "4" chosen: only the first records a step, but both
// get a new appearance; Undo takes the first back to 2.
TEST_F(LinkAppearancePageRun, OnlyChangedLinksRecordAStepButAllAreRedrawn) {
  if (!Make("b.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  ASSERT_EQ(Show("b.pdf", {0, 2}, "pick 22011 4").code, 0);
  const std::string changed = Links("b.pdf");
  EXPECT_NE(changed.find("link W4 /S AP"), std::string::npos) << changed;
  EXPECT_NE(changed.find("link W4 /U AP"), std::string::npos) << changed;
  ASSERT_TRUE(Make("c.pdf"));
  ASSERT_EQ(Show("c.pdf", {0, 2}, "pick 22011 4", "docundo").code, 0);
  const std::string undone = Links("c.pdf");
  EXPECT_NE(undone.find("link W2 /S"), std::string::npos) << undone;
  EXPECT_NE(undone.find("link W4 /U"), std::string::npos) << undone;
}

// What the page shows for one link: the highlight modes (three for a
// quadrilateral), the style (none for beveled) and the colour swatch (the
// framework's empty-colour picture, blue at its centre, without "C").
TEST_F(LinkAppearancePageRun, ShowsTheFocusedLinksValues) {
  if (!Make("d.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  struct Case {
    int link;
    const char* expected[3];
  } cases[] = {
      {0, {"  item 3 \"Inset\"", "ctrl 22010 ComboBox \"Solid\"", "pixel 22008 11 11: 0 0 255"}},
      {2, {"  item 3 \"Inset\"", "ctrl 22010 ComboBox \"Underline\"", "ctrl 22011 ComboBox \"4\""}},
      {3,
       {"ctrl 22010 ComboBox \"\"", "ctrl 22011 ComboBox \"1\"", "pixel 22008 11 11: 40 90 180"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const uiprobe_run::Result r = Show("d.pdf", {c.link}, "dump pixel 22008 11 11");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    for (const char* line : c.expected) EXPECT_NE(r.out.find(line), std::string::npos) << line;
    EXPECT_EQ(r.out.find("\"Inset\"") != std::string::npos, c.link != 3) << r.out;
  }
}

// A picked colour goes to every selected link (the one without a colour
// too) and one Undo takes it back from both.
TEST_F(LinkAppearancePageRun, APickedColourGoesToEverySelectedLink) {
  if (!Make("e.pdf")) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string a = At("e.pdf", 1), b = At("e.pdf", 3);
  auto run = [&](const std::string& file, const std::string& after) {
    // The colour popup answers with one of its cells.
    return uiprobe_run::Run(dir_, "open " + file +
                                      " zoom 100 dialog 30001 clickat 119 47 end "
                                      "tool 'Rectangle Link Tool' click " +
                                      a + " shiftclick " + b + " dblclick " + b +
                                      " dialog 22007 click 22008 end " + after +
                                      " command 57603 quit");
  };
  ASSERT_EQ(run("e.pdf", "").code, 0);
  std::vector<std::string> colours;
  std::istringstream lines(Links("e.pdf"));
  for (std::string line; std::getline(lines, line);) colours.push_back(line.substr(line.find('[')));
  ASSERT_EQ(colours.size(), 4u);
  EXPECT_EQ(colours[0], "[0.0, 0.0, 1.0]");
  EXPECT_NE(colours[1], "[0.0, 0.0, 1.0]");
  EXPECT_EQ(colours[1], colours[3]);

  ASSERT_TRUE(Make("f.pdf"));
  ASSERT_EQ(run("f.pdf", "docundo").code, 0);
  const std::string undone = Links("f.pdf");
  EXPECT_NE(undone.find("link W3 /S AP [0.0, 0.0, 1.0]"), std::string::npos) << undone;
}

}  // namespace
}  // namespace linkappearancepage_run_test
