// The Comments menu and the comment items of the context menu in the whole
// reader, through the uiprobe harness built beside this test, on a file
// made with pikepdf; saved files are read back with pikepdf.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "markup/comments/tests/comment_program_fixture.h"
#include "platform/testing/uiprobe_run.h"

namespace comment_menus_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

constexpr char kModules[] = "--test-modules --markup-module answer 'Probe Module' 1 ";

class CommentMenusProgram : public CommentProgramFixture {
 protected:
  CommentMenusProgram()
      : CommentProgramFixture("comment_menus_program_", "make_menus_fixture.py") {}
  // The command id of the menu item named name.
  std::string Item(const std::string& name) {
    const Result menus = Probe(std::string(kModules) + "menus");
    const size_t at = menus.out.find(name + " [");
    if (at == std::string::npos) {
      ADD_FAILURE() << "no item " << name << "\n" << menus.out;
      return "0";
    }
    return std::to_string(std::atoi(menus.out.c_str() + at + name.size() + 2));
  }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
};

TEST_F(CommentMenusProgram, TheCommentsMenuEndsWithTheEntriesOfTheModule) {
  const Result r = Probe(std::string(kModules) + "menus");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t menu = r.out.find("Comments [-1] &Comments\n");
  ASSERT_NE(menu, std::string::npos) << r.out;
  const char* const lines[] = {
      "  -\n  Export Comments [-1] &Export Comments Data\n    Export To FDF [",
      "] To &Form Data File (FDF) ...\n    Export To Email [",
      "] To &E-mail Address ...\n  Import Comments [",
      "] Imp&ort Comments Data ...\n  Summarize Comments [",
      "] Summarize &Comments...\n  Hide All Comments [",
      "] Hide All Commen&ts\n  Show All Comments [",
      "] Show A&ll Comments\n",
  };
  size_t at = menu;
  for (const char* line : lines) {
    at = r.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << r.out.substr(menu);
  }
}

// The states of the popup "lk" in the order the run printed them.
std::string LockedPopupStates(const std::string& out) {
  std::string states;
  for (size_t at = out.find("popup lk:"); at != std::string::npos;
       at = out.find("popup lk:", at + 1)) {
    const std::string line = out.substr(at, out.find('\n', at) - at);
    states += line.find(" visible ") != std::string::npos ? "v" : "h";
  }
  return states;
}

// Hide All hides the open popup, Show All brings it back, from the menu
// and from the keyboard.
TEST_F(CommentMenusProgram, HideAllAndShowAllReachThePopupWindows) {
  const Result menu =
      Probe(std::string(kModules) + "open menus.pdf popups 1 command " + Item("Hide All Comments") +
            " popups 1 command " + Item("Show All Comments") + " popups 1");
  ASSERT_EQ(menu.code, 0) << menu.err;
  EXPECT_EQ(LockedPopupStates(menu.out), "vhv") << menu.out;
  const Result keys =
      Probe(std::string(kModules) +
            "open menus.pdf popups 1 key ctrl+shift+8 popups 1 key ctrl+8 popups 1");
  ASSERT_EQ(keys.code, 0) << keys.err;
  EXPECT_EQ(LockedPopupStates(keys.out), "vhv") << keys.out;
}

// Full screen hides the open popup until it ends.
TEST_F(CommentMenusProgram, FullScreenHidesPopupsUntilItEnds) {
  const std::string full_screen = Item("FullScreen");
  const Result r = Probe(std::string(kModules) + "open menus.pdf popups 1 command " + full_screen +
                         " popups 1 command " + full_screen + " popups 1");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(LockedPopupStates(r.out), "vhv") << r.out;
}

// "&Accepted" of the context menu on the note, then Save: the file holds a
// state reply Accepted to it.
TEST_F(CommentMenusProgram, StatusFromTheContextMenuIsSaved) {
  const Result annots = Probe(std::string(kModules) + "open menus.pdf annots 1");
  ASSERT_EQ(annots.code, 0) << annots.err;
  // The note n1 is the last "Text" line with a box of 20 x 20 points.
  const size_t at = annots.out.rfind("\nText ");
  ASSERT_NE(at, std::string::npos) << annots.out;
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(annots.out.c_str() + at + 6, "%d %d %d %d", &left, &top, &right, &bottom),
            4);
  const std::string x = std::to_string((left + right) / 2);
  const std::string y = std::to_string((top + bottom) / 2);
  const Result r = Probe(std::string(kModules) + "open menus.pdf tool Annot menu 22511 click " + x +
                         " " + y + " right command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string states =
      uiprobe_run::Shell(PAGORY_PYTHON
                         " -c \"import pikepdf\n"
                         "pdf = pikepdf.open('" +
                         Path("menus.pdf") +
                         "')\n"
                         "for a in pdf.pages[0].Annots:\n"
                         "    if '/State' in a and '/IRT' in a:\n"
                         "        print(str(a.IRT.NM), str(a.State), str(a.StateModel))\"");
  EXPECT_NE(states.find("n1 Accepted Review"), std::string::npos) << states;
}

// The squares of page 1 as "NM RT IRT-NM" lines ("-" for none).
std::string Squares(const std::string& path) {
  return uiprobe_run::Shell(
      PAGORY_PYTHON
      " -c \"import pikepdf\n"
      "pdf = pikepdf.open('" +
      path +
      "')\n"
      "for a in pdf.pages[0].Annots:\n"
      "    if a.Subtype == '/Square':\n"
      "        print(str(a.NM)[:8], str(a.get('/RT', '-')), str(a.IRT.NM)[:8] if '/IRT' in a "
      "else '-')\"");
}

// Copying a group and pasting it makes a new group: the member's copy
// points at the head's copy; undo takes both copies away.
TEST_F(CommentMenusProgram, APastedGroupIsLinkedAgain) {
  const std::string undo = Item("Undo");
  fs::copy_file(dir_ / "menus.pdf", dir_ / "undone.pdf");
  // The head "h" is the square at (50, 300) of the page, 40 points wide.
  const Result annots = Probe(std::string(kModules) + "open menus.pdf annots 1");
  const size_t at = annots.out.rfind("\nSquare ");
  ASSERT_NE(at, std::string::npos) << annots.out;
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(annots.out.c_str() + at + 8, "%d %d %d %d", &left, &top, &right, &bottom),
            4);
  const std::string click = " tool Annot click " + std::to_string((left + right) / 2) + " " +
                            std::to_string((top + bottom) / 2);
  Result r = Probe(std::string(kModules) + "open menus.pdf" + click +
                   " command 57634 command 57637 command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string pasted = Squares(Path("menus.pdf"));
  EXPECT_NE(pasted.find("h - -\nm /Group h\n"), std::string::npos) << pasted;
  // The copies: a head without "IRT" and a member pointing at it.
  std::string head;
  for (size_t line = 0; line < pasted.size(); line = pasted.find('\n', line) + 1) {
    const std::string text = pasted.substr(line, pasted.find('\n', line) - line);
    if (text.size() > 4 && text.compare(0, 2, "h ") != 0 && text.compare(0, 2, "m ") != 0 &&
        text.find(" - -") != std::string::npos)
      head = text.substr(0, text.find(' '));
  }
  ASSERT_FALSE(head.empty()) << pasted;
  EXPECT_NE(pasted.find("/Group " + head), std::string::npos) << pasted;

  r = Probe(std::string(kModules) + "open undone.pdf" + click +
            " command 57634 command 57637 command " + undo + " command 57603");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Squares(Path("undone.pdf")), "h - -\nm /Group h\n");
}

TEST_F(CommentMenusProgram, ExportToFdfWritesTheComments) {
  const Result r = Probe(std::string(kModules) + "open menus.pdf file '" + Path("out.fdf") +
                         "' answer 'Kelst Reader' 1 command " + Item("Export To FDF"));
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(fs::exists(dir_ / "out.fdf")) << r.out << r.err;
  const std::string summary =
      uiprobe_run::Shell(PAGORY_PYTHON " '" + std::string(PAGORY_TEST_DATA) + "/fdf_summary.py' '" +
                         Path("out.fdf") + "'");
  EXPECT_NE(summary.find(" Text nm=n1 page=0 "), std::string::npos) << summary;
  EXPECT_NE(summary.find(" Text nm=p2 page=1 "), std::string::npos) << summary;
  EXPECT_EQ(summary.find(" Stamp "), std::string::npos) << summary;
}

}  // namespace
}  // namespace comment_menus_program_test
