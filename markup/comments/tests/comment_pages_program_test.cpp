// The comment pages in the whole reader, through the uiprobe harness: the
// property box opened from a comment's context menu shows the rows its
// types support, takes a new border width, line end and border style,
// which the save keeps and Undo takes back, and lists the review history.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "markup/comments/pages/creader_appearanceproppage.h"
#include "markup/comments/tests/comment_program_fixture.h"
#include "platform/testing/uiprobe_run.h"

namespace comment_pages_program_test {

namespace fs = std::filesystem;
using uiprobe_run::Result;

// The "&Undo" item's command id from what "menus" printed; "0" without it.
std::string UndoCommandOf(const Result& menus) {
  const size_t at = menus.out.find("Undo [");
  return at == std::string::npos ? "0" : std::to_string(std::atoi(menus.out.c_str() + at + 6));
}

class CommentPagesProgram : public CommentProgramFixture {
 protected:
  CommentPagesProgram()
      : CommentProgramFixture("comment_pages_program_", "make_square_fixture.py") {}
  // The saved square's border width, read back with pikepdf.
  std::string SavedWidth() {
    return uiprobe_run::Shell(PAGORY_PYTHON " -c \"import pikepdf; p = pikepdf.open('" +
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
    return UndoCommandOf(Probe("--test-modules --markup-module answer 'Probe Module' 1 menus"));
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

namespace comment_pages_program_test {

// The pages over the program's own annotation types: the drawing module's
// square and polyline, the text markup module's highlight, and (through
// the markup probe handlers) a square with a review chain.
class CommentPagesRealTypes : public CommentProgramFixture {
 protected:
  CommentPagesRealTypes() : CommentProgramFixture("comment_pages_real_", "make_pages_fixture.py") {}

  // The main-window points of page points, in the order given.
  std::vector<std::string> Points(const std::string& flags,
                                  const std::vector<std::pair<int, int>>& page_points) {
    std::string args = flags + " open pages.pdf";
    for (const auto& p : page_points)
      args += " pagepoint 1 " + std::to_string(p.first) + " " + std::to_string(p.second);
    const Result r = Probe(args);
    std::vector<std::string> points;
    size_t at = 0;
    while ((at = r.out.find("point 1: ", at)) != std::string::npos) {
      at += 9;
      points.push_back(r.out.substr(at, r.out.find('\n', at) - at));
    }
    return points;
  }
  // Whether a control of the dump is shown.
  static bool Shown(const std::map<std::string, std::string>& controls, int id) {
    auto it = controls.find(std::to_string(id));
    return it != controls.end() && it->second.find("visible=1") != std::string::npos;
  }
  // "L T R B" as four numbers.
  static RECT RectOf(const std::string& text) {
    RECT r{};
    long l = 0, t = 0, rt = 0, b = 0;
    if (std::sscanf(text.c_str(), "%ld %ld %ld %ld", &l, &t, &rt, &b) == 4)
      r = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(rt),
               static_cast<LONG>(b)};
    return r;
  }
  // One entry of the saved annotation named nm, as pikepdf prints it.
  std::string Saved(const std::string& nm, const std::string& expression) {
    return uiprobe_run::Shell(
        PAGORY_PYTHON " -c \"import pikepdf; p = pikepdf.open('" + (dir_ / "pages.pdf").string() +
        "'); a = [x for x in p.pages[0].Annots if str(x.get('/NM', '')) == '" + nm +
        "'][0]; print(" + expression + ")\"");
  }
  // The dark pixels of the saved page's row y (72 dpi) from x to x + 19,
  // drawn by pdftoppm; -1 without the tool.
  int DarkRun(int x, int y) {
    int status = -1;
    uiprobe_run::Shell("cd '" + dir_.string() + "' && pdftoppm -r 72 -gray -singlefile -x " +
                           std::to_string(x) + " -y " + std::to_string(y) +
                           " -W 20 -H 1 pages.pdf row",
                       &status);
    if (status != 0) return -1;
    const std::string pixels = uiprobe_run::Slurp(dir_ / "row.pgm");
    if (pixels.size() < 20) return -1;
    int dark = 0;
    for (size_t i = pixels.size() - 20; i < pixels.size(); ++i)
      if (static_cast<unsigned char>(pixels[i]) < 160) ++dark;
    return dark;
  }
};

TEST_F(CommentPagesRealTypes, SquareBorderWidthIsSavedAndDrawnAndUndone) {
  // The left edge of the square "sq" at [100 500 300 700].
  const std::vector<std::string> at = Points("", {{100, 600}});
  ASSERT_EQ(at.size(), 1u);
  const std::string change = "open pages.pdf tool Annot menu 20025 click " + at[0] +
                             " right dialog 22540 text 22542 5 key tab end ";
  struct Case {
    std::string before_save;
    const char* width;
    int drawn;
  };
  const std::string undo = UndoCommandOf(Probe("menus"));
  ASSERT_NE(undo, "0");
  const Case cases[] = {{"", "5", 5}, {"command " + undo + " ", "1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before_save);
    const Result r = Probe(change + c.before_save + "command 57603");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::string json = uiprobe_run::Shell(
        "qpdf --json '" + (dir_ / "pages.pdf").string() +
        "' | " PAGORY_PYTHON
        " -c \"import json, sys; o = json.load(sys.stdin)['qpdf'][1]; "
        "print([v['value']['/BS']['/W'] for v in o.values() if isinstance(v.get('value'), dict) "
        "and v['value'].get('/NM') == 'u:sq'][0])\"");
    EXPECT_EQ(json.substr(0, 1), c.width) << json;
    // The square's own appearance stream draws the border: the row through
    // the middle of its left edge (page y 600, picture row 192).
    const int drawn = DarkRun(90, 192);
    if (drawn < 0) {
      std::printf("pdftoppm is missing: the saved picture is not checked\n");
    } else {
      EXPECT_EQ(drawn, c.drawn);
    }
    ASSERT_EQ(std::system(("cd '" + dir_.string() +
                           "' && " PAGORY_PYTHON " '" PAGORY_TEST_DATA "/make_pages_fixture.py' .")
                              .c_str()),
              0);
  }
}

TEST_F(CommentPagesRealTypes, SquareWithAHighlightShowsOnlyColorAndOpacityPacked) {
  // The square's left edge and the middle of the highlight.
  const std::vector<std::string> at = Points("", {{100, 600}, {200, 315}});
  ASSERT_EQ(at.size(), 2u);
  using P = CReader_AppearancePropPage;
  const std::string dump = " dialog 22540 dump rect rect 22545 rect 22546 rect 22553 end";
  const Result both = Probe("open pages.pdf tool Annot click " + at[0] + " ctrlclick " + at[1] +
                            " menu 20025 click " + at[1] + " right" + dump +
                            " dialog 'Annotation Properties' pick 12320 General end "
                            "dialog 22527 dump end");
  ASSERT_EQ(both.code, 0) << both.out << both.err;
  const Result square = Probe("open pages.pdf tool Annot menu 20025 click " + at[0] + " right" +
                              dump + " dialog 22540 dump 22999 end");
  ASSERT_EQ(square.code, 0) << square.out << square.err;

  // 0x9C7 and 0x880 leave 0x880: Color and Opacity only.
  const auto controls = uiprobe_run::Lines(both.out, "ctrl ");
  const int shown[] = {P::kColorLabel,  P::kColorButton,  P::kOpacityLabel,
                       P::kOpacityEdit, P::kPercentLabel, P::kSlider};
  const int hidden[] = {P::kThicknessLabel, P::kThicknessEdit, P::kThicknessSpin, P::kBorderLabel,
                        P::kBorderCombo,    P::kFillLabel,     P::kFillButton,    P::kStartLabel,
                        P::kStartCombo,     P::kEndLabel,      P::kEndCombo,      P::kShowTextBox};
  for (int id : shown) EXPECT_TRUE(Shown(controls, id)) << id;
  for (int id : hidden) EXPECT_FALSE(Shown(controls, id)) << id;
  // The General rows of 0x63 and 0x43: no Created row for a highlight.
  EXPECT_TRUE(Shown(controls, 22529));
  EXPECT_TRUE(Shown(controls, 22539));
  EXPECT_FALSE(Shown(controls, 22537));
  EXPECT_FALSE(Shown(controls, 22533));
  EXPECT_FALSE(Shown(controls, 22535));

  // Packed from the top: the Color row at 19 with its button 2 pixels
  // above, the Opacity row 16 pixels below it.
  const auto rects = uiprobe_run::Lines(both.out, "rect ");
  const RECT label = RectOf(rects.at("22545:"));
  const RECT button = RectOf(rects.at("22546:"));
  const RECT opacity = RectOf(rects.at("22553:"));
  EXPECT_EQ(label.top, 19);
  EXPECT_EQ(button.top, 17);
  EXPECT_EQ(opacity.top, std::max(label.bottom, button.bottom) + 16);
  // The property box gives the page the size it reports: smaller than
  // for the square alone, whose list holds its nine border styles.
  auto page_height = [](const std::string& out) {
    const size_t at = out.find("rect: ");
    const RECT r = at == std::string::npos ? RECT{} : RectOf(out.substr(at + 6));
    return r.bottom - r.top;
  };
  EXPECT_GT(page_height(both.out), 0);
  EXPECT_LT(page_height(both.out), page_height(square.out));
  EXPECT_NE(square.out.find("  item 8 "), std::string::npos) << square.out;
}

TEST_F(CommentPagesRealTypes, PolylineLineEndAndDashedBorderAreSaved) {
  // The middle of the polyline's first segment.
  const std::vector<std::string> at = Points("", {{155, 150}});
  ASSERT_EQ(at.size(), 1u);
  const Result r =
      Probe("open pages.pdf tool Annot menu 20025 click " + at[0] +
            " right dialog 22540 dump 22999 pick 22552 'Closed (Reverse)' pick 22999 '#3' end "
            "command 57603");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // Solid, six dash patterns, no clouds for a polyline.
  EXPECT_NE(r.out.find("  item 6 "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("  item 7 "), std::string::npos) << r.out;
  EXPECT_EQ(Saved("pl", "list(map(str, a.LE))").substr(0, 26), "['/None', '/RClosedArrow']");
  EXPECT_EQ(Saved("pl", "str(a.BS.S), list(map(int, a.BS.D))").substr(0, 9), "/D [4, 4]");
}

TEST_F(CommentPagesRealTypes, HistoryTreeShowsTheChainAndAClickSelectsItsRow) {
  // With the markup probe handlers notes are markup objects, so the state
  // replies of the square "rv" at [400 500 500 600] are read.
  const std::string flags = "--markup-module";
  const std::vector<std::string> at = Points(flags, {{450, 550}, {200, 600}});
  ASSERT_EQ(at.size(), 2u);
  const std::string open = flags + " open pages.pdf tool Annot menu 20025 click " + at[0] +
                           " right dialog Markup pick 12320 'Review History' end ";
  const Result shown = Probe(open + "dialog 22566 dump 22567 rect 22567 'Review history/#2' end");
  ASSERT_EQ(shown.code, 0) << shown.out << shown.err;
  EXPECT_NE(shown.out.find("item \"Review history\""), std::string::npos) << shown.out;
  const size_t first = shown.out.find("item   \"Rita: Accepted, ");
  const size_t second = shown.out.find("item   \"Rita: Rejected, ");
  const size_t third = shown.out.find("item   \"Rita: Completed, ");
  ASSERT_NE(third, std::string::npos) << shown.out;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_EQ(shown.out.find("selected=1"), std::string::npos) << shown.out;

  // A click in the row right of the text, where the tree itself selects
  // nothing, selects the row through the page.
  const auto rects = uiprobe_run::Lines(shown.out, "rect ");
  ASSERT_EQ(rects.count("22567:"), 1u) << shown.out;
  const RECT item = RectOf(rects.at("22567:"));
  const std::string click =
      std::to_string(item.right + 30) + " " + std::to_string((item.top + item.bottom) / 2);
  const Result clicked = Probe(open + "dialog 22566 clickat " + click + " dump 22567 end");
  ASSERT_EQ(clicked.code, 0) << clicked.out << clicked.err;
  const size_t line = clicked.out.find("\"Rita: Completed, ");
  ASSERT_NE(line, std::string::npos) << clicked.out;
  EXPECT_NE(clicked.out.substr(line, clicked.out.find('\n', line) - line).find("selected=1"),
            std::string::npos)
      << clicked.out;

  // With the square "sq", not in one group with it, the tree is emptied
  // and disabled.
  const Result two = Probe(flags + " open pages.pdf tool Annot click " + at[0] + " ctrlclick " +
                           at[1] + " menu 20025 click " + at[1] +
                           " right dialog Markup pick 12320 'Review History' "
                           "end dialog 22566 dump 22567 end");
  ASSERT_EQ(two.code, 0) << two.out << two.err;
  EXPECT_NE(two.out.find("SysTreeView32 \"\" visible=1 enabled=0"), std::string::npos) << two.out;
  EXPECT_EQ(two.out.find("Rita:"), std::string::npos) << two.out;
}

}  // namespace comment_pages_program_test
