// The whole program through uiprobe on a blank page made by reportlab: a
// typewriter click saved and read back by freetext_program_check.py
// (pikepdf, qpdf, pdftoppm), its creation undone from the Edit menu, a
// callout placed by a double click, and the format stored at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "markup/base/tests/markup_program_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace freetext_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr const char* kMakeFile = R"(
from reportlab.pdfgen import canvas
c = canvas.Canvas("blank.pdf", pagesize=(612, 792))
c.showPage()
c.save()
c = canvas.Canvas("turned.pdf", pagesize=(612, 792))
c.setPageRotation(90)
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

// The command id of the menu item whose title starts with text, from the
// "menus" listing ("  Name [id] Title").
std::string MenuId(const std::string& out, const std::string& text) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t open = line.find('['), close = line.find("] ");
    if (open == std::string::npos || close == std::string::npos) continue;
    if (line.compare(close + 2, text.size(), text) == 0)
      return line.substr(open + 1, close - open - 1);
  }
  return {};
}

class FreeTextProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder("freetext_program_", {{"make.py", kMakeFile}}));
    if (!ScriptMade("make.py", "blank.pdf")) GTEST_SKIP() << "reportlab is missing";
    if (!HasPikepdf()) GTEST_SKIP() << "pikepdf is not installed";
    if (!HasCommands("qpdf pdftoppm")) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  }
  // A fresh copy of the blank page (or another of the made files) as c.pdf.
  void Copy(const char* source = "blank.pdf") {
    fs::copy_file(dir_ / source, dir_ / "c.pdf", fs::copy_options::overwrite_existing);
  }
  Result Probe(const std::string& args, const std::string& options = "") {
    return uiprobe_run::Run(dir_, options + " open c.pdf zoom 100 " + args);
  }
  std::string Point(const std::string& tool, int x, int y) {
    Copy();
    const Result r = Probe("tool " + tool + " pagepoint 1 " + std::to_string(x) + " " +
                           std::to_string(y) + " quit");
    return LineAfter(r.out, "point 1: ");
  }
  std::string Check(const std::string& args) {
    const fs::path script = fs::path(__FILE__).parent_path() / "freetext_program_check.py";
    return Shell(PAGORY_PYTHON " '" + script.string() + "' " + args);
  }
};

TEST_F(FreeTextProgram, TypewriterClickIsSavedAndItsCreationUndoneFromTheMenu) {
  const std::string at = Point("Typewriter", 200, 300);
  ASSERT_FALSE(at.empty());
  Copy();
  Result r = Probe("tool Typewriter click " + at + " menus app command 57603 quit",
                   "--save-settings settings.reg");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("typewriter c.pdf 200 300"), "ok\n");
  const std::string undo = MenuId(r.out, "&Undo Create 'Typewriter'");
  ASSERT_FALSE(undo.empty()) << r.out;
  // The format of new annotations is stored when the program ends.
  const std::string settings = uiprobe_run::Slurp(dir_ / "settings.reg");
  const size_t section = settings.find("\\Annotation\\Freetext\\Format]");
  ASSERT_NE(section, std::string::npos) << settings;
  for (const char* key :
       {"FontName", "FontSize", "TextColor", "BorderColor", "BKColor", "NoBKColor", "Bold",
        "Italic", "Align", "CharSpace", "HorzScale", "LineLeading"})
    EXPECT_NE(settings.find(std::string("\"") + key + "\"=", section), std::string::npos) << key;
  EXPECT_NE(settings.find("\"FontSize\"=sz:\"12.000\"", section), std::string::npos);

  Copy();
  r = Probe("tool Typewriter click " + at + " command " + undo + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("none c.pdf"), "ok\n");
}

TEST_F(FreeTextProgram, CalloutDoubleClickPointsAtTheClickedSpot) {
  const std::string at = Point("Callout", 300, 400);
  ASSERT_FALSE(at.empty());
  Copy();
  const Result r = Probe("tool Callout dblclick " + at + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("callout c.pdf 300 400"), "ok\n");
}

// Regression: an undo of a new box while its editor was open, then its
// redo, brought the box back as it was before the editor sized it (on a
// turned page a text box 104 wide came back 14 wide); Escape kept the
// editor's box. Now the redo gives back the box the undo took away.
TEST_F(FreeTextProgram, RedoOfACreationUndoneWhileEditingGivesBackTheBoxShown) {
  for (const char* page : {"blank.pdf", "turned.pdf"}) {
    Copy(page);
    const Result at = Probe("pagepoint 1 200 300 quit");
    std::istringstream point(LineAfter(at.out, "point 1: "));
    int x = 0, y = 0;
    ASSERT_TRUE(point >> x >> y) << at.out;
    const std::string p = std::to_string(x) + " " + std::to_string(y);
    const std::string drag =
        "drag " + p + " " + std::to_string(x + 100) + " " + std::to_string(y + 60);
    const std::pair<const char*, std::string> makes[] = {
        {"Textbox", "click " + p}, {"Typewriter", "click " + p}, {"Callout", drag}};
    for (const auto& [tool, make] : makes) {
      SCOPED_TRACE(std::string(page) + " " + tool);
      std::string shown;
      for (const char* end : {"key escape", "command 46003 command 46002"}) {
        Copy(page);
        const Result r =
            Probe("tool " + std::string(tool) + " " + make + " " + end + " command 57603 quit");
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string geometry = Check("geometry c.pdf");
        ASSERT_NE(geometry.find("/Rect"), std::string::npos) << end << ": " << geometry;
        if (shown.empty())
          shown = geometry;
        else
          EXPECT_EQ(geometry, shown);
      }
    }
  }
}

// Regression: text typed into a box whose editor was open was dropped when
// a redo then moved the document's history (the typing had nothing to
// redo). The redo now keeps the text as the newest change, which an undo
// takes back and a redo gives back.
TEST_F(FreeTextProgram, RedoWhileEditingKeepsTheTypedText) {
  Copy();
  const std::vector<std::string> at =
      uiprobe_run::PagePoints(Probe("pagepoint 1 200 300 pagepoint 1 200 500 quit").out, 2);
  int ax = 0, ay = 0, bx = 0, by = 0;
  ASSERT_TRUE(std::istringstream(at[0]) >> ax >> ay) << at[0];
  ASSERT_TRUE(std::istringstream(at[1]) >> bx >> by) << at[1];
  auto point = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  auto click = [&](int x, int y) { return "click " + point(x, y); };
  // A callout's box is where the drag ends, its arrow where it starts.
  auto drag = [&](int x, int y) { return "drag " + point(x, y) + " " + point(x + 100, y - 60); };
  struct Tool {
    const char* name;
    std::string first, second, inside_first;
  };
  const Tool tools[] = {
      {"Textbox", click(ax, ay), click(bx, by), point(ax + 13, ay + 3)},
      {"Typewriter", click(ax, ay), click(bx, by), point(ax + 13, ay + 3)},
      {"Callout", drag(ax, ay), drag(bx, by), point(ax + 110, ay - 47)},
  };
  // The second box's typing is undone, so that the history has a step to
  // redo while the first box is edited; the first box's Contents come first.
  const std::pair<const char*, const char*> ends[] = {
      {"command 46002", "zzz\n\n"},
      {"command 46002 command 46003", "aaa\n\n"},
      {"command 46002 command 46003 command 46002", "zzz\n\n"},
      {"key ctrl+shift+z", "zzz\n\n"},
  };
  for (const Tool& tool : tools) {
    const std::string use = "tool " + std::string(tool.name) + " ";
    for (const auto& [end, contents] : ends) {
      SCOPED_TRACE(std::string(tool.name) + " " + end);
      Copy();
      const Result r = Probe(use + tool.first + " type aaa key escape " + use + tool.second +
                             " type bbb key escape command 46003 tool Hand dblclick " +
                             tool.inside_first + " type zzz " + end + " command 57603 quit");
      ASSERT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(Check("contents c.pdf"), contents);
    }
  }
}

// Regression: the closed document's freed page view was asked for its
// window when the next document became active.
TEST_F(FreeTextProgram, ClosingTheDocumentForgetsAPlacedCalloutArrowPoint) {
  Copy();
  fs::copy_file(dir_ / "blank.pdf", dir_ / "second.pdf", fs::copy_options::overwrite_existing);
  for (const char* tail : {"hover 450 450 release 520 500", "release 520 500"}) {
    SCOPED_TRACE(tail);
    // A callout made on the second file would leave it changed, and the
    // quit would then stop at the question to save it.
    const Result r =
        Probe("tool Callout press 400 400 hover 500 480 command 57602 open second.pdf " +
              std::string(tail) + " quit");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
  }
}

}  // namespace
}  // namespace freetext_program_test
