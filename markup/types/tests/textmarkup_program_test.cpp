// The whole program through uiprobe on a file made by reportlab: text
// selected and highlighted, a caret clicked between two words, a word
// replaced, each saved and read back by textmarkup_program_check.py
// (pikepdf, qpdf, pdftotext, pdftoppm, pdftk); a click on a highlight with
// the Highlight tool selects it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "markup/base/tests/markup_program_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace textmarkup_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr const char* kMakeFile = R"(
from reportlab.pdfgen import canvas
c = canvas.Canvas("f.pdf", pagesize=(612, 792))
c.setFont("Helvetica", 24)
c.drawString(100, 650, "The quick brown fox jumps")
c.drawString(100, 600, "over the lazy dog")
c.showPage()
c.save()
)";

std::string LineAfter(const std::string& out, const std::string& prefix) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

class TextMarkupProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder("textmarkup_program_", {{"make.py", kMakeFile}}));
    if (!ScriptMade("make.py", "f.pdf")) GTEST_SKIP() << "reportlab is not installed";
    if (!HasPikepdf()) GTEST_SKIP() << "pikepdf is not installed";
    if (!HasCommands("qpdf pdftotext pdftoppm"))
      GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  }
  Result Probe(const std::string& args) {
    return uiprobe_run::Run(dir_, "open f.pdf zoom 100 " + args);
  }
  // The main-window point of page 1's point (x, y) with the tool current
  // (a markup tool shows the property bar, which moves the page down).
  std::string Point(const std::string& tool, double x, double y) {
    const Result r = Probe("tool " + tool + " pagepoint 1 " + std::to_string(x) + " " +
                           std::to_string(y) + " quit");
    return LineAfter(r.out, "point 1: ");
  }
  // The main-window points of page 1's points with the tool current, from
  // one run: pagepoint moves nothing, so each is what Point gives it alone
  // (empty for one the run did not print).
  std::vector<std::string> Points(const std::string& tool,
                                  const std::vector<std::pair<double, double>>& points) {
    std::string commands = "tool " + tool;
    for (const auto& [x, y] : points)
      commands += " pagepoint 1 " + std::to_string(x) + " " + std::to_string(y);
    const Result r = Probe(commands + " quit");
    return uiprobe_run::PagePoints(r.out, points.size());
  }
  std::string Check(const char* kind) {
    const fs::path script = fs::path(__FILE__).parent_path() / "textmarkup_program_check.py";
    return Shell(PAGORY_PYTHON " '" + script.string() + "' " + kind + " f.pdf");
  }
};

// Save is command 57603; the words' boxes of reportlab's Helvetica 24 on
// the baseline 650: "quick" 148-204, "brown" 210.7-276, "fox" 282.7-314.8.
TEST_F(TextMarkupProgram, DraggedHighlightIsSavedOverTheWordsInYellow) {
  const std::vector<std::string> points = Points("Highlight", {{145, 658}, {318, 658}});
  const std::string &from = points[0], &to = points[1];
  ASSERT_FALSE(from.empty());
  const Result r = Probe("tool Highlight drag " + from + " " + to + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("highlight"), "ok\n");
}

TEST_F(TextMarkupProgram, ClickWithTheCaretToolSavesAnInsertTextCaret) {
  const std::string between = Point("Caret", 207, 658);
  ASSERT_FALSE(between.empty());
  const Result r = Probe("tool Caret click " + between + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("caret"), "ok\n");
}

TEST_F(TextMarkupProgram, ReplaceOverAWordSavesAStrikeOutGroupedUnderACaret) {
  const std::vector<std::string> points = Points("Replace", {{209, 658}, {277, 658}});
  const std::string &from = points[0], &to = points[1];
  ASSERT_FALSE(from.empty());
  const Result r = Probe("tool Replace drag " + from + " " + to + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("replace"), "ok\n");
}

TEST_F(TextMarkupProgram, HighlightToolSelectsAHighlightThatUnderlineToolSelectsText) {
  const std::vector<std::string> points = Points("Highlight", {{145, 658}, {318, 658}, {240, 655}});
  const std::string &from = points[0], &to = points[1], &inside = points[2];
  ASSERT_FALSE(from.empty());
  const std::string make = "tool Highlight drag " + from + " " + to + " ";
  Result r = Probe(make + "click " + inside + " annots 1 command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Highlight"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("selected=1 focused=1"), std::string::npos) << r.out;
  r = Probe(make + "tool Underline click " + inside + " annots 1 command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.find("selected=1"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace textmarkup_program_test
