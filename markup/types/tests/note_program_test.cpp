// The whole program through uiprobe on files made by pikepdf: the note
// tool selected by name places a note with a click, which is saved with
// its keys, appearance and open popup and drawn in yellow inside its
// rectangle; undoing it saves a page without it; a note dragged with the
// Annot tool onto a rotated second page takes that rotation, and undo
// brings it back. Each saved file is read back by note_program_check.py
// (pikepdf, qpdf --json, pdftoppm).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "markup/base/tests/markup_program_folder.h"
#include "platform/testing/uiprobe_run.h"

namespace note_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr const char* kMakeFiles = R"(
import pikepdf
pdf = pikepdf.new()
pdf.add_blank_page(page_size=(612, 792))
pdf.save("blank.pdf")
pdf = pikepdf.new()
pdf.add_blank_page(page_size=(612, 792))
pdf.add_blank_page(page_size=(612, 792))
pdf.pages[1].Rotate = 90
pdf.save("two.pdf")
)";

// Save and the Edit menu's undo command.
constexpr const char* kSave = "command 57603";

std::string LineAfter(const std::string& out, const std::string& prefix) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

// The command id "menus" prints for the item whose title starts so.
std::string MenuId(const std::string& out, const std::string& title) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t open = line.find('['), close = line.find(']');
    if (open == std::string::npos || close == std::string::npos) continue;
    if (line.compare(close + 2, title.size(), title) == 0)
      return line.substr(open + 1, close - open - 1);
  }
  return {};
}

class NoteProgram : public MarkupProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeFolder("note_program_", {{"make.py", kMakeFiles}}));
    if (!ScriptMade("make.py", "two.pdf")) GTEST_SKIP() << "pikepdf is not installed";
    if (!HasCommands("qpdf pdftoppm")) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  }
  Result Probe(const std::string& file, const std::string& args) {
    return uiprobe_run::Run(dir_, "open " + file + " " + args + " quit");
  }
  void Copy(const char* from, const char* to) {
    fs::copy_file(dir_ / from, dir_ / to, fs::copy_options::overwrite_existing);
  }
  std::string Point(const std::string& file, const std::string& zoom, int page, double x,
                    double y) {
    const Result r = Probe(file, "zoom " + zoom + " pagepoint " + std::to_string(page) + " " +
                                     std::to_string(x) + " " + std::to_string(y));
    return LineAfter(r.out, "point " + std::to_string(page) + ": ");
  }
  std::string Check(const std::string& args) {
    const fs::path script = fs::path(__FILE__).parent_path() / "note_program_check.py";
    return Shell(PAGORY_PYTHON " '" + script.string() + "' " + args);
  }
  void NewNoteOnAFreshPage(std::string& make, std::string& undo);
};

TEST_F(NoteProgram, ClickWithTheNoteToolSavesAYellowNoteWithItsOpenPopup) {
  Copy("blank.pdf", "c.pdf");
  const std::string at = Point("c.pdf", "100", 1, 100, 700);
  ASSERT_FALSE(at.empty());
  Result r =
      Probe("c.pdf", "zoom 100 tool \"TextAnnot Tool\" click " + at + " app " + kSave + " menus");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(LineAfter(r.out, "tool: "), "Hand");
  // A pixel of the screen at zoom 100 is 0.75 point: the click lands
  // within that of (100, 700).
  EXPECT_EQ(Check("created c.pdf 90 690 110 710"), "ok\n");
  const std::string undo = MenuId(r.out, "&Undo Create 'Note'");
  ASSERT_FALSE(undo.empty()) << r.out;

  Copy("blank.pdf", "c.pdf");
  r = Probe("c.pdf",
            "zoom 100 tool \"TextAnnot Tool\" click " + at + " command " + undo + " " + kSave);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("none c.pdf"), "ok\n");
}

// Loading the page's annotations again while the new note's popup is
// being typed into keeps the one popup: the part made again for the same
// dictionary must not leave a second popup behind.
TEST_F(NoteProgram, ReloadingTheAnnotationsWhileTypingKeepsTheOnePopup) {
  Copy("blank.pdf", "c.pdf");
  const std::string at = Point("c.pdf", "100", 1, 100, 700);
  ASSERT_FALSE(at.empty());
  const Result r = Probe("c.pdf", "zoom 100 tool \"TextAnnot Tool\" click " + at +
                                      " type \"A note\" annots 1 " + kSave);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("created c.pdf 90 690 110 710"), "ok\n");
}

TEST_F(NoteProgram, PixelExactClickGivesTheExactRectangle) {
  Copy("blank.pdf", "c.pdf");
  // (99, 696) falls on a whole pixel at zoom 100.
  const std::string at = Point("c.pdf", "100", 1, 99, 696);
  ASSERT_FALSE(at.empty());
  const Result r = Probe("c.pdf", "zoom 100 tool \"TextAnnot Tool\" click " + at + " " + kSave);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("created c.pdf 89 686 109 706"), "ok\n");
  EXPECT_EQ(Check("rect c.pdf"), "89 686 109 706\n");
}

TEST_F(NoteProgram, NoteDraggedOntoARotatedPageTakesItsRotationAndUndoBringsItBack) {
  Copy("two.pdf", "d.pdf");
  // At zoom 50 the top of the rotated second page is in the window.
  const std::string at = Point("d.pdf", "50", 1, 100, 700);
  const std::string drop = Point("d.pdf", "50", 2, 100, 300);
  ASSERT_FALSE(at.empty());
  ASSERT_FALSE(drop.empty());
  const std::string make = "zoom 50 tool \"TextAnnot Tool\" click " + at + " ";
  Result r = Probe("d.pdf", make + kSave);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string rect = Check("rect d.pdf");
  ASSERT_FALSE(rect.empty());
  ASSERT_NE(rect, "none\n");

  Copy("two.pdf", "d.pdf");
  const std::string drag = make + "tool Annot drag " + at + " " + drop + " ";
  r = Probe("d.pdf", drag + kSave + " menus");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("moved d.pdf"), "ok\n");
  const std::string undo = MenuId(r.out, "&Undo Move 'Note'");
  ASSERT_FALSE(undo.empty()) << r.out;

  Copy("two.pdf", "d.pdf");
  r = Probe("d.pdf", drag + "command " + undo + " " + kSave);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Check("back d.pdf " + rect.substr(0, rect.size() - 1)), "ok\n");
}

// The commands that make a note on page 1 of a fresh two-page copy, d.pdf,
// and the id of the Undo item they leave; scripts may run on the copy.
void NoteProgram::NewNoteOnAFreshPage(std::string& make, std::string& undo) {
  Copy("two.pdf", "d.pdf");
  const std::string at = Point("d.pdf", "50", 1, 100, 700);
  ASSERT_FALSE(at.empty());
  make = "zoom 50 tool \"TextAnnot Tool\" click " + at + " ";
  Result r = Probe("d.pdf", make + kSave + " menus");
  ASSERT_EQ(r.code, 0) << r.err;
  undo = MenuId(r.out, "&Undo Create 'Note'");
  ASSERT_FALSE(undo.empty()) << r.out;
  Copy("two.pdf", "d.pdf");
  std::ofstream(dir_ / "reader.reg")
      << "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
}

// A script deletes the page the new note is on: the note's undo item
// pointed at that page's object, which the deletion destroys (undoing it
// ran on freed memory). The deletion drops the history, so Undo has
// nothing left to do and the program keeps running.
TEST_F(NoteProgram, DeletingTheNotesPageDropsTheUndoHistory) {
  std::string make, undo;
  ASSERT_NO_FATAL_FAILURE(NewNoteOnAFreshPage(make, undo));
  const Result r = uiprobe_run::Run(dir_, "--settings reader.reg open d.pdf " + make +
                                              "js 'this.deletePages(0);' menus command " + undo +
                                              " " + kSave + " quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_FALSE(MenuId(r.out, "&Undo").empty()) << r.out;
  EXPECT_TRUE(MenuId(r.out, "&Undo Create").empty()) << r.out;
  EXPECT_EQ(Shell("qpdf --show-npages d.pdf"), "1\n");
}

// The page goes while the new note's popup is being typed into: closing
// the page's windows ends the edit and records the typed text, after the
// history was dropped. That item named the destroyed page, and Undo ran on
// it (a crash). Nothing of the page is left to undo, and typing on after
// the deletion reaches no window of it.
TEST_F(NoteProgram, DeletingThePageWhileItsNoteIsTypedIntoLeavesNothingToUndo) {
  std::string make, undo;
  ASSERT_NO_FATAL_FAILURE(NewNoteOnAFreshPage(make, undo));
  const Result r =
      uiprobe_run::Run(dir_, "--settings reader.reg open d.pdf " + make +
                                 "type hello js 'this.deletePages(0);' type more key escape "
                                 "menus command " +
                                 undo + " " + kSave + " quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_FALSE(MenuId(r.out, "&Undo").empty()) << r.out;
  EXPECT_EQ(Shell("qpdf --show-npages d.pdf"), "1\n");
  EXPECT_EQ(Check("none d.pdf"), "ok\n");
}

}  // namespace
}  // namespace note_program_test
