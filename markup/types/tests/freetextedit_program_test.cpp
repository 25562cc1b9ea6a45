// The whole program through uiprobe on free text annotations made with
// pikepdf and mutool: a typewriter typed into and saved, a text box and a
// cloudy one resized by their handles, a callout's box and another's knee
// dragged, each file read back by freetextedit_program_check.py (pikepdf,
// qpdf, pdftoppm, pdftotext).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace freetextedit_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

std::string LineAfter(const std::string& out, const std::string& prefix) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

class FreeTextEditProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("freetextedit_program_");
    ASSERT_FALSE(dir_.empty());
    if (uiprobe_run::Shell("command -v qpdf pdftoppm pdftotext").empty())
      GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    if (Check("make ft.pdf") != "ok\n") GTEST_SKIP() << "pikepdf is not installed";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Check(const std::string& args) {
    const fs::path script = fs::path(__FILE__).parent_path() / "freetextedit_program_check.py";
    return uiprobe_run::Shell("cd '" + dir_.string() + "' && " PAGORY_PYTHON " '" +
                              script.string() + "' " + args);
  }
  // Opens a fresh copy of the fixture (ft.pdf, or mutool's mt.pdf).
  Result Probe(const std::string& args) {
    fs::copy_file(dir_ / source_, dir_ / "c.pdf", fs::copy_options::overwrite_existing);
    return uiprobe_run::Run(dir_, " open c.pdf zoom 100 tool Hand " + args);
  }
  // The window point of page point (x, y), as "X Y".
  std::string At(int x, int y) {
    const Result r = Probe("pagepoint 1 " + std::to_string(x) + " " + std::to_string(y) + " quit");
    return LineAfter(r.out, "point 1: ");
  }
  // The window points of page points, from one run: pagepoint moves
  // nothing, so each is what At gives it alone (empty for one the run did
  // not print).
  std::vector<std::string> Points(const std::vector<std::pair<int, int>>& points) {
    std::string commands;
    for (const auto& [x, y] : points)
      commands += "pagepoint 1 " + std::to_string(x) + " " + std::to_string(y) + " ";
    const Result r = Probe(commands + "quit");
    return uiprobe_run::PagePoints(r.out, points.size());
  }
  std::string source_ = "ft.pdf";
  static std::string Moved(const std::string& at, int dx, int dy) {
    std::istringstream in(at);
    int x = 0, y = 0;
    in >> x >> y;
    return std::to_string(x + dx) + " " + std::to_string(y + dy);
  }

  fs::path dir_;
};

TEST_F(FreeTextEditProgram, TypingIntoATypewriterIsSavedWithItsAppearanceAndUndoStep) {
  const std::string at = At(150, 660);
  ASSERT_FALSE(at.empty());
  const Result r = Probe("dblclick " + at + " type Hello key escape menus command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("&Undo Typing"), std::string::npos) << r.out;
  EXPECT_EQ(Check("typed c.pdf"), "ok\n");
}

// A save while the caret is still in the box writes what was typed, and
// leaves nothing unsaved for the close to ask about.
TEST_F(FreeTextEditProgram, TextStillBeingTypedIsWrittenBySave) {
  const std::string at = At(150, 660);
  ASSERT_FALSE(at.empty());
  for (const char* save : {"command 57603", "key ctrl+s"}) {
    SCOPED_TRACE(save);
    const Result r = Probe("dblclick " + at + " type Hello " + save + " modified quit");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("modified 0"), std::string::npos) << r.out;
    EXPECT_EQ(Check("typed c.pdf"), "ok\n");
  }
}

TEST_F(FreeTextEditProgram, HandleAndCalloutBoxDragsAreSaved) {
  const std::vector<std::string> points = Points({{175, 480}, {250, 450}});
  const std::string &inside = points[0], &corner = points[1];
  ASSERT_FALSE(corner.empty());
  Result r = Probe("click " + inside + " drag " + corner + " " + Moved(corner, 40, 0) +
                   " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("resized c.pdf"), "ok\n");

  // The focused box's handles are filled in its border colour (blue) XOR
  // 0xAAAAAA.
  r = Probe("click " + inside + " shot sel.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("pixel sel.png " + corner + " aa aa 55"), "ok\n");

  const std::string box = At(430, 250);
  r = Probe("click " + box + " drag " + box + " " + Moved(box, 30, -20) + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("moved c.pdf"), "ok\n");
}

TEST_F(FreeTextEditProgram, MutoolsCloudyBoxAndCalloutKneeDragsAreSaved) {
  if (uiprobe_run::Shell("command -v mutool").empty()) GTEST_SKIP() << "mutool is not installed";
  ASSERT_EQ(Check("make-mutool mt.pdf"), "ok\n");
  source_ = "mt.pdf";
  // The cloudy box [110 250 460 520] inside its clouds: its bottom-right
  // handle 40 pixels right.
  // The last two: the callout's box and the knee above it.
  const std::vector<std::string> points = Points({{180, 490}, {250, 460}, {400, 240}, {400, 294}});
  const std::string &inside = points[0], &corner = points[1], &box = points[2], &knee = points[3];
  ASSERT_FALSE(corner.empty());
  Result r = Probe("click " + inside + " drag " + corner + " " + Moved(corner, 40, 0) +
                   " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("cloud-resized c.pdf"), "ok\n");

  // The knee above the callout's box dragged 30 pixels down, into the box.
  r = Probe("click " + box + " drag " + knee + " " + Moved(knee, 0, 30) + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("knee c.pdf"), "ok\n");
}

}  // namespace
}  // namespace freetextedit_program_test
