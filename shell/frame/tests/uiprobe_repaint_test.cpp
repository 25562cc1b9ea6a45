// What the main window shows after a tab switch and after the menu bar is
// shown and hidden again: every bar paints its own place, none keeps the
// pixels of another tab or of the place another bar had before; and the
// search pane's question stays within the pane.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"
#include "platform/win/win_paint.h"

namespace uiprobe_repaint_test {
namespace {

namespace fs = std::filesystem;

// The form bar's fill: between RGB(255, 255, 179) and RGB(255, 255, 214).
bool FormBarColour(uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r >= 250 && g >= 250 && b >= 170 && b <= 220;
}

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class UiprobeRepaint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_repaint_");
    ASSERT_FALSE(dir_.empty());
    // Two blank pages, and a page with one text field: the form bar's file.
    const std::string make =
        "cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c \"import pikepdf\n"
        "p = pikepdf.new(); p.add_blank_page(); p.add_blank_page(); p.save('plain.pdf')\n"
        "f = pikepdf.new(); f.add_blank_page()\n"
        "w = f.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Annot, "
        "Subtype=pikepdf.Name.Widget, FT=pikepdf.Name.Tx, T=pikepdf.String('name'), "
        "Rect=[72, 700, 300, 720], F=4))\n"
        "w.P = f.pages[0].obj\n"
        "f.pages[0].obj.Annots = pikepdf.Array([w])\n"
        "f.Root.AcroForm = pikepdf.Dictionary(Fields=pikepdf.Array([w]))\n"
        "f.save('form.pdf')\" 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "pikepdf is missing";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the commands, then shows the window tree and takes a shot.
  plat::Image Shot(const std::string& commands, Rect* tab_strip) {
    const uiprobe_run::Result r = uiprobe_run::Run(dir_, commands + " tree shot shot.png");
    EXPECT_EQ(r.code, 0) << r.err;
    // The document tabs' strip: "... id 59728 style ... (L,T)-(R,B) visible".
    std::smatch found;
    EXPECT_TRUE(std::regex_search(
        r.out, found,
        std::regex("id 59728 style \\w+ \\((\\d+),(\\d+)\\)-\\((\\d+),(\\d+)\\) visible")))
        << r.out;
    if (found.size() == 5)
      *tab_strip = {std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]),
                    std::stoi(found[4])};
    plat::Image shot;
    EXPECT_TRUE(plat::test::UiSession::LoadPng((dir_ / "shot.png").string(), &shot));
    return shot;
  }

  fs::path dir_;
};

// Regression: the form bar painted no background of its own, so right of
// its button it showed the previous tab's page and panel.
TEST_F(UiprobeRepaint, TheFormBarFillsItsWholeRow) {
  Rect strip;
  const plat::Image shot = Shot("open plain.pdf open form.pdf", &strip);
  ASSERT_GT(shot.width, 1000);
  // The form bar lies right under the tab strip.
  const int y = strip.bottom + 8;
  int other = 0;
  for (int x = 500; x < shot.width - 100; ++x) other += FormBarColour(shot.At(x, y)) ? 0 : 1;
  EXPECT_EQ(other, 0) << "row " << y;
}

// Regression: hiding the menu bar moved the tab strip and the tab up one
// after the other, and each copied the other's old pixels with its own: the
// strip showed a second form bar until something repainted it.
TEST_F(UiprobeRepaint, TheTabStripShowsNoBarAfterTheMenuBarIsHiddenAgain) {
  Rect strip;
  const plat::Image shot = Shot("open plain.pdf open form.pdf key f9 key f9", &strip);
  ASSERT_GT(shot.width, 1000);
  const int y = (strip.top + strip.bottom) / 2;
  int yellow = 0;
  for (int x = 200; x < 1000; ++x) yellow += FormBarColour(shot.At(x, y)) ? 1 : 0;
  EXPECT_EQ(yellow, 0) << "row " << y;
}

// Regression: the search pane's question kept the template's width, wider
// than the pane, and ran past the pane's edge on one line ("What word or
// phrase would you like to sea").
TEST_F(UiprobeRepaint, TheSearchPanesQuestionWrapsWithinThePane) {
  const uiprobe_run::Result r = uiprobe_run::Run(dir_, "open plain.pdf key ctrl+shift+f tree");
  ASSERT_EQ(r.code, 0) << r.err;
  std::smatch pane, question;
  const std::string box = "\\((\\d+),(\\d+)\\)-\\((\\d+),(\\d+)\\)";
  ASSERT_TRUE(std::regex_search(
      r.out, pane, std::regex("\"Search\" class \"FwControlBar\" id 0 style \\w+ " + box)))
      << r.out;
  ASSERT_TRUE(
      std::regex_search(r.out, question, std::regex("class \"Static\" id 10426 style \\w+ " + box)))
      << r.out;
  EXPECT_LT(std::stoi(question[3]), std::stoi(pane[3]));
  // Two lines of text: the template's height.
  EXPECT_GE(std::stoi(question[4]) - std::stoi(question[2]), 28);
}

// Regression: the status bar and the form bar took the height of their
// document elements and icon only at the frame's next layout, so showing
// and hiding the Basic toolbar moved the page, the form bar and the status
// bar, and left stale pixels where they had been.
TEST_F(UiprobeRepaint, ShowingAndHidingTheBasicToolbarLeavesEveryBarWhereItWas) {
  const uiprobe_run::Result r =
      uiprobe_run::Run(dir_, "open form.pdf tree command 2278 command 2278 tree");
  ASSERT_EQ(r.code, 0) << r.err;
  // The status bar, the main frame's client and the document frame's bars
  // and page window, as the first and the second tree give them.
  const std::regex place(
      "(id (59393|59648|59586|1012) style \\w+ \\(\\d+,\\d+\\)-\\(\\d+,\\d+\\)"
      " visible)");
  auto places = [&](const std::string& text) {
    std::string out;
    for (std::sregex_iterator it(text.begin(), text.end(), place), end; it != end; ++it)
      out += (*it)[1].str() + "\n";
    return out;
  };
  // The second tree: from its main-window line on.
  const size_t split = r.out.rfind("\n0x", r.out.rfind("class \"classKelstReader\""));
  ASSERT_NE(split, std::string::npos) << r.out;
  const std::string before = places(r.out.substr(0, split));
  const std::string after = places(r.out.substr(split));
  EXPECT_NE(before.find("id 59393"), std::string::npos) << r.out;
  EXPECT_NE(before.find("id 59586"), std::string::npos) << r.out;
  EXPECT_EQ(before, after);
}

// Regression: a tab brought forward repainted the client areas it had
// hidden but not the frames, so the panel pane's caption kept the other
// tab's "Attachments" over its Pages thumbnails.
TEST_F(UiprobeRepaint, APanesCaptionIsItsOwnAfterATabSwitch) {
  const std::string make = "cd '" + dir_.string() +
                           "' && " PAGORY_PYTHON
                           " -c \"import pikepdf\n"
                           "p = pikepdf.open('plain.pdf')\n"
                           "p.attachments['a.txt'] = pikepdf.AttachedFileSpec(p, b'hello')\n"
                           "p.Root.PageMode = pikepdf.Name.UseAttachments\n"
                           "p.save('attached.pdf')\"";
  ASSERT_EQ(std::system(make.c_str()), 0);
  // The same two tabs and panels: Pages chosen before the second tab
  // opened (the switch back shows it), and chosen once back.
  Rect strip;
  const plat::Image switched =
      Shot("open plain.pdf panel ShowHideThumbnails settle open attached.pdf key ctrl+tab", &strip);
  const plat::Image fresh =
      Shot("open plain.pdf open attached.pdf key ctrl+tab panel ShowHideThumbnails settle", &strip);
  ASSERT_EQ(switched.width, fresh.width);
  ASSERT_EQ(switched.height, fresh.height);
  // The caption row: right under the tab strip, over the panel column.
  int differ = 0;
  for (int y = strip.bottom + 1; y < strip.bottom + 16; ++y)
    for (int x = 40; x < 240; ++x) differ += switched.At(x, y) != fresh.At(x, y) ? 1 : 0;
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace uiprobe_repaint_test
