// The harness's input and listing commands on a whole-program run: input
// reaches the main window through the input path, the module names are
// listed, bad specs are usage errors and the document commands still
// report that they are not there.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_commands_test {
namespace {

namespace fs = std::filesystem;

using uiprobe_run::Result;
using uiprobe_run::Slurp;

Result RunProbe(const std::string& args) {
  const fs::path dir = uiprobe_run::MakeTempDir("uiprobe_cmd_");
  if (dir.empty()) return Result{-1, "", "no temporary folder"};
  Result r = uiprobe_run::Run(dir, args);
  fs::remove_all(dir);
  return r;
}

// The main window's line of a window tree: other top-level windows (the
// read-mode button's tooltip) may stand before it.
std::string FirstLine(const std::string& text) {
  const size_t at = text.find("class \"classKelstReader\"");
  if (at == std::string::npos) return text.substr(0, text.find('\n'));
  const size_t start = text.rfind('\n', at);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  return text.substr(from, text.find('\n', at) - from);
}

TEST(UiprobeCommands, ADoubleClickOnTheCaptionBarRestoresTheMaximisedFrame) {
  const Result before = RunProbe("tree");
  ASSERT_EQ(before.code, 0) << before.err;
  EXPECT_NE(FirstLine(before.out).find("(0,-3)-(1280,984)"), std::string::npos) << before.out;
  const Result after = RunProbe("dblclick 300 10 tree");
  ASSERT_EQ(after.code, 0) << after.err;
  EXPECT_EQ(FirstLine(after.out).find("(0,-3)-(1280,984)"), std::string::npos) << after.out;
}

TEST(UiprobeCommands, AppListsTheModulesOfTheApplicationObject) {
  const Result r = RunProbe("--test-modules answer 'Probe Module' 1 app");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("module: Probe\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("documents: 0\n"), std::string::npos) << r.out;
}

TEST(UiprobeCommands, ExitCodesOfInputAndMissingCommands) {
  struct Case {
    const char* args;
    int code;
  } const cases[] = {
      {"key ctrl+shift+f5 key enter key 0x41 type 'a\xc3\xa9' compose xy shell", 0},
      // A right click on the bar area shows the bar menu (one on the
      // caption would show the system menu, which has no item 2283).
      {"menu 2283 click 200 300 click 1000 30 right wheel 300 300 -120 ctrl drag 300 300 340 340",
       0},
      {"menu 32771 file /tmp/none.pdf settle", 0},
      // Keys held around clicks, double clicks and drags.
      {"click 200 300 shift ctrl dblclick 200 300 shift drag 300 300 340 340 shift ctrl alt "
       "settle",
       0},
      // A word after the keys is the next command.
      {"click 200 300 shift 5", 4},
      {"key ctrl+", 2},
      {"key f25", 2},
      {"click 10", 2},
      {"wheel 1 2 x", 2},
      {"menu 0", 2},
      {"menu", 2},
      // A missing file reports itself in a box nobody answers.
      {"open x.pdf", 6},
      {"page 2", 4},
      {"zoom 100", 4},
      {"scroll 0 10", 4},
      {"rect 1", 4},
      {"state", 4},
  };
  for (const Case& c : cases) {
    const Result r = RunProbe(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
  }
}

// The system menu (Alt+Space) answered by its Minimize item: by command
// id, by the text as written and by the text a user reads.
TEST(UiprobeCommands, MenuAnswersChooseAnItemByIdOrText) {
  for (const char* match : {"61472", "'Mi&nimize'", "Minimize"}) {
    const Result r = RunProbe(std::string("menu ") + match + " key alt+space tree");
    ASSERT_EQ(r.code, 0) << match << "\n" << r.err;
    EXPECT_NE(FirstLine(r.out).find("(-32000,-32000)"), std::string::npos) << match << r.out;
  }
  const Result missing = RunProbe("menu 'No Such Item' key alt+space tree");
  EXPECT_EQ(missing.code, 4);
  EXPECT_NE(missing.err.find("no menu item matches No Such Item"), std::string::npos)
      << missing.err;
  EXPECT_NE(missing.err.find("Mi&nimize"), std::string::npos) << missing.err;
}

// Regression: with the menu bar hidden, Alt pressed and released alone (the
// key 18) dropped the main window's system menu; an unanswered menu ends
// the run with exit 6. F10 is the same key for menu mode.
TEST(UiprobeCommands, AltOrF10AloneOpensNoSystemMenu) {
  const Result alone = RunProbe("key 18 key f10 tree");
  EXPECT_EQ(alone.code, 0) << alone.err;
  EXPECT_NE(FirstLine(alone.out).find("(0,-3)-(1280,984)"), std::string::npos) << alone.out;
}

// A three-page file made with reportlab in dir; false when it is missing.
bool MakePaper(const fs::path& dir) {
  const std::string script =
      "cd '" + dir.string() +
      "' && " PAGORY_PYTHON
      " -c '\n"
      "from reportlab.pdfgen import canvas\n"
      "c = canvas.Canvas(\"p.pdf\", invariant=1)\n"
      "for n in range(3):\n"
      "    c.setFont(\"Helvetica\", 24); c.drawString(72, 700, \"Page %d\" % (n + 1)); "
      "c.showPage()\n"
      "c.save()\n' >/dev/null 2>&1";
  return std::system(script.c_str()) == 0 && fs::exists(dir / "p.pdf");
}

// Regression: after Go to Page (Esc or a page number) Hand and the four
// zoom-mode buttons stayed grey and ignored clicks, and Hand lost its
// pressed look: their update handlers set only the check, so a button
// greyed while the view could not answer never came back.
TEST(UiprobeCommands, GoToPageLeavesTheToolAndZoomButtonsEnabled) {
  const fs::path dir = uiprobe_run::MakeTempDir("uiprobe_cmd_");
  ASSERT_FALSE(dir.empty());
  if (!MakePaper(dir)) {
    fs::remove_all(dir);
    GTEST_SKIP() << "reportlab is missing";
  }
  const Result r =
      uiprobe_run::Run(dir,
                       "open p.pdf click 600 400 answer 'Go to Page' 2 key ctrl+g buttonstates "
                       "dlg 'Go to Page' 'text 1007 2; click 1' key ctrl+g state buttonstates");
  fs::remove_all(dir);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("page: 2\n"), std::string::npos) << r.out;
  const std::string states[] = {
      "buttonstate Favorite Hand 2220 enabled=1 checked=1",
      "buttonstate View ActualSize 2226 enabled=1 checked=0",
      "buttonstate View FitPage 2227 enabled=1 checked=1",
      "buttonstate View FitWidth 2228 enabled=1 checked=0",
      "buttonstate View FitVisible 33239 enabled=1 checked=0",
  };
  for (const std::string& state : states) {
    const size_t first = r.out.find(state + "\n");
    EXPECT_NE(first, std::string::npos) << state << "\n" << r.out;
    EXPECT_NE(r.out.find(state + "\n", first + 1), std::string::npos) << state << "\n" << r.out;
  }
}

// The toolbar area's context menu checks the toolbars that are shown, and
// follows a toolbar shown since: the frame's own handlers give the entries
// their states, though the menu's owner is a hidden window of the frame's.
TEST(UiprobeCommands, TheBarMenuChecksTheToolbarsThatAreShown) {
  const Result r = RunProbe(
      "menu esc click 1000 65 right popup bars command 2278 menu esc click 1000 65 right popup "
      "bars quit");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  std::vector<std::map<std::string, std::string>> menus(1), bars(1);
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("popup: ", 0) == 0) {
      if (menus.back().count(line.substr(7, line.find(' ', 7) - 7))) menus.emplace_back();
      menus.back()[line.substr(7, line.find(' ', 7) - 7)] =
          line.size() > 8 && line.substr(line.size() - 8) == " checked" ? "checked" : "-";
    } else if (line.rfind("toolbar ", 0) == 0) {
      const std::string name = line.substr(8, line.find(' ', 8) - 8);
      if (bars.back().count(name)) bars.emplace_back();
      bars.back()[name] = line.find(" shown=1 ") != std::string::npos ? "checked" : "-";
    }
  }
  ASSERT_EQ(menus.size(), 2u) << r.out;
  ASSERT_EQ(bars.size(), 2u) << r.out;
  // The classic bars and the first module bars, by their entries' commands.
  const std::pair<const char*, const char*> kEntries[] = {{"2278", "Basic"},
                                                          {"2280", "View"},
                                                          {"33246", "Edit"},
                                                          {"45054", "Favorite"},
                                                          {"45057", "ShowHideToolBarFind"},
                                                          {"45058", "Forms"}};
  for (size_t run = 0; run < 2; ++run)
    for (const auto& [command, bar] : kEntries)
      EXPECT_EQ(menus[run][command], bars[run][bar]) << "run " << run << " " << bar << "\n"
                                                     << r.out;
  EXPECT_NE(bars[0]["Basic"], bars[1]["Basic"]) << r.out;
}

}  // namespace
}  // namespace uiprobe_commands_test
