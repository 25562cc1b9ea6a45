// The top of the whole program's main window as uiprobe (built beside this
// test) shows it: the caption bar's six buttons, the tabbed toolbar of the
// tabbed mode with its tabs and side buttons, collapsing it by a click and
// starting collapsed from the saved settings, and its pictures in the plain
// look and in the test skin's look against the committed references.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/chrome/tests/chrome_probe_program.h"
#include "app/chrome/tests/chrome_skin_fixture.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "platform/testing/ui_session.h"

namespace chrome_top_program_test {

namespace fs = std::filesystem;

class TopProgram : public chrome_test::ProbeProgramTest {
 protected:
  void SetUp() override {
    MakeProbeFolder("top_program");
    if (IsSkipped()) return;
    std::ofstream(folder_ / "tabbed.reg")
        << "[Software\\Tanvik\\Pagory\\Windows]\n\"IsTabbedToolbarMode\"=dword:00000001\n";
  }
  // The probe's exit status; its output in out.
  int Probe(const std::string& options, const std::string& commands, std::string* out) {
    return RunProbe(options, commands, out);
  }
  static std::string Line(const std::string& out, const std::string& start) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(start, 0) == 0) return line;
    return {};
  }
  // The centre of a "rect=L T R B" line, as "X Y".
  static std::string Centre(const std::string& line) {
    int l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(line.c_str() + line.find("rect=") + 5, "%d %d %d %d", &l, &t, &r, &b) != 4)
      return "0 0";
    return std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  }
  std::string ReadFile(const std::string& name) { return ReadText(folder_ / name); }
};

TEST_F(TopProgram, TabbedModeShowsTheTabsAndCollapsesForTheNextRun) {
  std::string out;
  ASSERT_EQ(Probe("--settings tabbed.reg", "bars quit", &out), 0) << out;
  EXPECT_NE(Line(out, "caption id=128 ").find("rect="), std::string::npos) << out;
  for (const char* button : {"  button 61472 hit=8 shown=1", "  button 61536 hit=20 shown=1",
                             "  button 50297 hit=23 shown=1", "  button 50296 hit=24 shown=1",
                             "  button 50295 hit=0 shown=0"})
    EXPECT_NE(out.find(button), std::string::npos) << button << "\n" << out;
  EXPECT_NE(out.find(" hit=9 shown=1"), std::string::npos) << out;  // maximise or restore
  const std::string tabbed = Line(out, "tabbed ");
  EXPECT_NE(tabbed.find("collapsed=0"), std::string::npos) << out;
  const size_t basic = out.find("\"Basic\" toolbar=Basic shown=1");
  const size_t view = out.find("\"View\" toolbar=View shown=1");
  const size_t edit = out.find("\"Edit\" toolbar=Edit shown=1");
  ASSERT_NE(basic, std::string::npos) << out;
  ASSERT_NE(view, std::string::npos) << out;
  ASSERT_NE(edit, std::string::npos) << out;
  EXPECT_LT(basic, view);
  EXPECT_LT(view, edit);
  EXPECT_EQ(out.find("\"Favorite\""), std::string::npos) << out;
  for (const char* side : {"  side start ", "  side collapse ", "  side help ", "  side readmode "})
    EXPECT_NE(Line(out, side), "") << side;

  // A click on the collapse button collapses the bar; the settings keep it.
  const std::string collapse = Centre(Line(out, "  side collapse "));
  ASSERT_EQ(Probe("--settings tabbed.reg --save-settings saved.reg",
                  "click " + collapse + " bars quit", &out),
            0)
      << out;
  EXPECT_NE(Line(out, "tabbed ").find("collapsed=1 active=-1"), std::string::npos) << out;
  const std::string saved = ReadFile("saved.reg");
  EXPECT_NE(saved.find("\"ActiveTab\"=dword:ffffffff"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"IsAutoHideToolbar\"=dword:00000001"), std::string::npos) << saved;
  ASSERT_EQ(Probe("--settings saved.reg", "bars quit", &out), 0) << out;
  EXPECT_NE(Line(out, "tabbed ").find("collapsed=1"), std::string::npos) << out;
}

TEST_F(TopProgram, ClassicModeHasNoTabbedToolbar) {
  std::string out;
  ASSERT_EQ(Probe("--settings empty.reg", "bars quit", &out), 0) << out;
  EXPECT_EQ(Line(out, "tabbed "), "") << out;
  EXPECT_NE(Line(out, "caption id=128 "), "") << out;
}

// With the menu bar hidden (the first run's default), closing the last
// document puts the frame's default menu back; the frame then drew it as a
// window menu of four items (no Comments, Forms or Secure) above the page,
// also once a document was open again.
TEST_F(TopProgram, TheLastDocumentClosedLeavesNoWindowMenuOnTheFrame) {
  chrome_test::WriteEmptyPages(folder_ / "p.pdf", 1);
  std::string out;
  ASSERT_EQ(
      Probe("--settings empty.reg", "open p.pdf state command 57602 open p.pdf state quit", &out),
      0)
      << out;
  std::istringstream lines(out);
  std::vector<int> heights;
  for (std::string line; std::getline(lines, line);) {
    int width = 0, height = 0;
    if (std::sscanf(line.c_str(), "client: %d %d", &width, &height) == 2) heights.push_back(height);
  }
  ASSERT_EQ(heights.size(), 2u) << out;
  // A window menu takes a row of about 20 pixels from the page window.
  EXPECT_GT(heights[1], heights[0] - 8) << out;
}

TEST_F(TopProgram, PicturesOfTheTopInThePlainLook) {
  std::string out;
  ASSERT_EQ(Probe("--settings tabbed.reg",
                  "barshot tabbed tabbed.png barshot caption caption.png bars quit", &out),
            0)
      << out;
  const std::string collapse = Centre(Line(out, "  side collapse "));
  ASSERT_EQ(Probe("--settings tabbed.reg",
                  "click " + collapse + " barshot tabbed collapsed.png quit", &out),
            0)
      << out;
  plat::test::UiSession ui;
  for (const char* name : {"tabbed.png", "collapsed.png", "caption.png"}) {
    SCOPED_TRACE(name);
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / name).string(), &shot)) << out;
    ui.ExpectImageNear(shot, chrome_test::DataPath(std::string("top/") + name), 8);
  }
}

// The main window, the caption bar, the tabbed toolbar and the start menu
// in the test skin's look (every cell of its pictures has a colour of its
// own, so a picture shows which cell each part took).
TEST_F(TopProgram, PicturesOfTheTopInTheSkinnedLook) {
  const std::filesystem::path skins = chrome_test::MakeSkinsFolder("top_program_skins");
  chrome_test::AddTestSkin(skins, "Blue_tv");
  const std::string options =
      "--screen 800x600 --settings tabbed.reg --skins " + chrome_test::Quote(skins);
  std::string out;
  ASSERT_EQ(Probe(options, "skins bars quit", &out), 0) << out;
  ASSERT_NE(out.find("look skinned"), std::string::npos) << out;
  const std::string start = Centre(Line(out, "  side start "));
  ASSERT_EQ(Probe(options,
                  "shot main.png barshot caption caption.png barshot tabbed tabbed.png "
                  "menushot menu.png click " +
                      start + " quit",
                  &out),
            0)
      << out;
  plat::test::UiSession ui;
  for (const char* name : {"main.png", "caption.png", "tabbed.png", "menu.png"}) {
    SCOPED_TRACE(name);
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / name).string(), &shot)) << out;
    ui.ExpectImageNear(shot, chrome_test::DataPath(std::string("top/skinned_") + name), 8);
  }
}

}  // namespace chrome_top_program_test
