// The Appearance page in the whole reader, through the uiprobe harness: the
// property box opened from a square's context menu takes a new border
// width, which the save keeps, and Undo takes it back.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "annot/comments/tests/comment_program_fixture.h"
#include "app/core/frame/tests/uiprobe_run.h"
#include "gtest/gtest.h"

namespace comment_pages_program_test {

namespace fs = std::filesystem;
using uiprobe_run::Result;

class CommentPagesProgram : public CommentProgramFixture {
 protected:
  CommentPagesProgram()
      : CommentProgramFixture("comment_pages_program_", "make_square_fixture.py") {}
  // The saved square's border width, read back with pikepdf.
  std::string SavedWidth() {
    return uiprobe_run::Shell("/usr/bin/python3 -c \"import pikepdf; p = pikepdf.open('" +
                              (dir_ / "square.pdf").string() +
                              "'); print(p.pages[0].Annots[0].BS.W)\"");
  }
  // A point inside the square, from the window coordinates "annots 1" prints.
  std::string InsidePoint() {
    const Result r = Probe(
        "--test-modules --markup-module answer 'Probe Module' 1 open "
        "square.pdf annots 1");
    const size_t at = r.out.find("Square ");
    if (at == std::string::npos) return "0 0";
    int l = 0, t = 0, rt = 0, b = 0;
    if (std::sscanf(r.out.c_str() + at, "Square %d %d %d %d", &l, &t, &rt, &b) != 4) return "0 0";
    return std::to_string((l + rt) / 2) + " " + std::to_string((t + b) / 2);
  }
  std::string Steps(const std::string& before_save) {
    return "--test-modules --markup-module answer 'Probe Module' 1 open square.pdf tool Annot "
           "menu 20025 click " +
           InsidePoint() + " right dialog 22540 text 22542 5 key tab end " + before_save +
           "command 57603";
  }
  // The "&Undo" item's command id from the menus.
  std::string UndoCommand() {
    const Result menus = Probe("--test-modules --markup-module answer 'Probe Module' 1 menus");
    const size_t at = menus.out.find("Undo [");
    return at == std::string::npos ? "0" : std::to_string(std::atoi(menus.out.c_str() + at + 6));
  }
};

TEST_F(CommentPagesProgram, ThicknessTypedInTheAppearancePageIsSaved) {
  const Result r = Probe(Steps(""));
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(SavedWidth().substr(0, 1), "5") << r.out;
}

TEST_F(CommentPagesProgram, UndoBeforeTheSaveKeepsTheOriginalWidth) {
  const std::string undo = UndoCommand();
  ASSERT_NE(undo, "0");
  const Result r = Probe(Steps("command " + undo + " "));
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(SavedWidth().substr(0, 1), "1") << r.out;
}

}  // namespace comment_pages_program_test
