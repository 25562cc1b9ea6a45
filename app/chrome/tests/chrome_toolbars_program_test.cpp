// The whole program's toolbars as uiprobe (built beside this test) shows
// them for an empty settings hive with the test modules: the first-run
// row, the pictures of View and Favorite against their references, and
// barshot's failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/chrome/tests/chrome_probe_program.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "platform/testing/ui_session.h"

namespace chrome_toolbars_program_test {

namespace fs = std::filesystem;

class ToolbarsProgram : public chrome_test::ProbeProgramTest {
 protected:
  void SetUp() override { MakeProbeFolder("toolbars_program"); }
  // The probe's exit status; its output in out.
  int Probe(const std::string& commands, std::string* out) {
    return ProbeWith("--settings empty.reg", commands, out);
  }
  // The same with other options in place of the empty settings.
  int ProbeWith(const std::string& options, const std::string& commands, std::string* out) {
    return RunProbe(options + " --test-modules answer 'Probe Module' 1", commands, out);
  }
  static std::string Read(const fs::path& path) { return ReadText(path); }
  // The "toolbar NAME" lines of a bars output whose toolbar is shown.
  static std::vector<std::string> Shown(const std::string& out) {
    std::vector<std::string> names;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("toolbar ", 0) == 0 && line.find(" shown=1 ") != std::string::npos)
        names.push_back(line.substr(8, line.find(" id=") - 8));
    return names;
  }
  // The lines from "toolbar NAME " up to the next toolbar.
  static std::string Section(const std::string& out, const std::string& name) {
    const size_t at = out.find("toolbar " + name + " ");
    if (at == std::string::npos) return {};
    const size_t end = out.find("\ntoolbar ", at);
    return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  // A toolbar's section shows no separator last or next to another (one
  // after only hidden buttons may lead the row).
  static void ExpectSeparatorsBetweenGroups(const std::string& section) {
    std::istringstream lines(section);
    std::string line;
    std::getline(lines, line);  // the toolbar's own line
    bool pending = false;
    for (; std::getline(lines, line);) {
      if (line.rfind("  button ", 0) == 0 && line.find(" shown=1") != std::string::npos) {
        pending = false;
      } else if (line == "  separator shown=1") {
        EXPECT_FALSE(pending) << section;
        pending = true;
      }
    }
    EXPECT_FALSE(pending) << section;
  }
  static std::string Line(const std::string& out, const std::string& start) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(start, 0) == 0) return line;
    return {};
  }
};

TEST_F(ToolbarsProgram, AFirstRunShowsFavoriteViewAndFindOnOneRow) {
  std::string out;
  ASSERT_EQ(Probe("bars quit", &out), 0) << out;
  for (const char* name : {"View", "Favorite", "ShowHideToolBarFind"})
    EXPECT_NE(Line(out, std::string("toolbar ") + name + " ").find("shown=1"), std::string::npos)
        << name << "\n"
        << out;
  for (const char* name : {"Basic", "Edit"})
    EXPECT_NE(Line(out, std::string("toolbar ") + name + " ").find("shown=0"), std::string::npos)
        << name << "\n"
        << out;
  int l[3] = {}, t[3] = {};
  const char* row[] = {"Favorite", "View", "ShowHideToolBarFind"};
  for (int i = 0; i < 3; ++i) {
    const std::string line = Line(out, std::string("toolbar ") + row[i] + " ");
    ASSERT_EQ(std::sscanf(line.c_str() + line.find("rect=") + 5, "%d %d", &l[i], &t[i]), 2) << line;
  }
  EXPECT_EQ(t[0], t[1]);
  EXPECT_EQ(t[1], t[2]);
  EXPECT_LT(l[0], l[1]);
  EXPECT_LT(l[1], l[2]);
  EXPECT_NE(out.find("  button MarqueeZoom 2222 shown=0"), std::string::npos) << out;
  for (const char* name : {"Basic", "View"}) ExpectSeparatorsBetweenGroups(Section(out, name));
  // Favorite's default buttons: FullScreen, Hand, GoBack and GoForward
  // among those of the modules, each once, in toolbar order.
  const size_t favorite = out.find("toolbar Favorite ");
  const std::string buttons = out.substr(favorite, out.find("toolbar ", favorite + 1) - favorite);
  size_t last = 0;
  for (const char* name : {"FullScreen 2219", "Hand 2220", "GoBack 2300", "GoForward 2301"}) {
    const size_t at = buttons.find(std::string("  button ") + name);
    ASSERT_NE(at, std::string::npos) << name << "\n" << buttons;
    EXPECT_GT(at, last) << name;
    EXPECT_EQ(buttons.find(std::string("  button ") + name, at + 1), std::string::npos) << name;
    last = at;
  }
}

TEST_F(ToolbarsProgram, ViewAndFavoriteMatchTheirReferences) {
  std::string out;
  ASSERT_EQ(Probe("barshot View view.png barshot Favorite favorite.png quit", &out), 0) << out;
  plat::test::UiSession ui;
  for (const char* name : {"view.png", "favorite.png"}) {
    plat::Image shot;
    ASSERT_TRUE(plat::test::UiSession::LoadPng((folder_ / name).string(), &shot)) << name;
    ui.ExpectImageNear(shot, chrome_test::DataPath(std::string("toolbars/") + name), 8);
  }
}

TEST_F(ToolbarsProgram, BarshotReportsAMissingBarAndAnUnwritableFile) {
  EXPECT_EQ(Probe("barshot Nothing x.png", nullptr), 4);
  EXPECT_EQ(Probe("barshot View /nonexistent/folder/x.png", nullptr), 5);
}

TEST_F(ToolbarsProgram, AButtonHiddenThroughTheModelStaysHiddenAfterARestart) {
  std::string out;
  ASSERT_EQ(Probe("menus quit", &out), 0) << out;
  // The test module's Tools item hides View's RotateCW.
  const std::string item = Line(out, "  HideRotateCW [");
  const int command = std::atoi(item.c_str() + item.find('[') + 1);
  ASSERT_GT(command, 0) << out;
  ASSERT_EQ(ProbeWith("--settings empty.reg --save-settings saved.reg",
                      "command " + std::to_string(command) + " quit", &out),
            0)
      << out;
  const std::string saved = Read(folder_ / "saved.reg");
  const size_t key = saved.find("\\Windows\\Toolbars\\ToolBarButtons\\View]");
  ASSERT_NE(key, std::string::npos) << saved;
  const std::string values = saved.substr(key, saved.find("\n[", key) - key);
  EXPECT_NE(values.find("\"RotateCW\"=dword:00000000"), std::string::npos) << values;

  ASSERT_EQ(ProbeWith("--settings saved.reg", "bars quit", &out), 0) << out;
  EXPECT_NE(Section(out, "View").find("  button RotateCW 2266 shown=0"), std::string::npos) << out;
  EXPECT_NE(Section(out, "View").find("  button RotateCCW 2269 shown=1"), std::string::npos) << out;
}

TEST_F(ToolbarsProgram, HidingAllToolbarsTwiceShowsExactlyThoseThatWereVisible) {
  std::string first, hidden, again;
  ASSERT_EQ(Probe("bars quit", &first), 0) << first;
  ASSERT_EQ(Probe("command 2288 bars quit", &hidden), 0) << hidden;
  ASSERT_EQ(Probe("command 2288 command 2288 bars quit", &again), 0) << again;
  ASSERT_FALSE(Shown(first).empty()) << first;
  EXPECT_TRUE(Shown(hidden).empty()) << hidden;
  EXPECT_EQ(Shown(again), Shown(first)) << again;
}

TEST_F(ToolbarsProgram, ToolbarsHiddenAllAtOnceAreStoredAsShown) {
  std::string first, out;
  ASSERT_EQ(Probe("bars quit", &first), 0) << first;
  ASSERT_EQ(ProbeWith("--settings empty.reg --save-settings hidden.reg", "command 2288 quit", &out),
            0)
      << out;
  ASSERT_EQ(ProbeWith("--settings hidden.reg", "bars quit", &out), 0) << out;
  EXPECT_EQ(Shown(out), Shown(first)) << out;
}

TEST_F(ToolbarsProgram, ResetBringsTheDefaultButtonsBackWithOneSeparatorBetweenGroups) {
  std::string out;
  ASSERT_EQ(Probe("bars quit", &out), 0) << out;
  // The start hides some of Basic's buttons.
  ASSERT_NE(Section(out, "Basic").find(" shown=0\n  "), std::string::npos) << out;
  ASSERT_EQ(Probe("command 2288 command 2283 bars quit", &out), 0) << out;
  const std::string basic = Section(out, "Basic");
  // Every button shown again, one separator between groups.
  for (size_t at = basic.find("  button "); at != std::string::npos;
       at = basic.find("  button ", at + 1))
    EXPECT_EQ(basic.compare(basic.find(" shown=", at), 8, " shown=1"), 0) << basic;
  ExpectSeparatorsBetweenGroups(basic);
  // The first-run row is back.
  for (const char* name : {"View", "Favorite", "ShowHideToolBarFind"})
    EXPECT_NE(Line(out, std::string("toolbar ") + name + " ").find("shown=1"), std::string::npos)
        << name << "\n"
        << out;
}

TEST_F(ToolbarsProgram, ToolbarsMenuListsTheLastMadeFirstWithItsTooltips) {
  std::string out;
  ASSERT_EQ(Probe("menus menutips quit", &out), 0) << out;
  const size_t toolbars = out.find("  Toolbars [");
  ASSERT_NE(toolbars, std::string::npos) << out;
  const size_t probe = out.find("    Probe [", toolbars);
  const size_t find = out.find("    ShowHideToolBarFind [", toolbars);
  ASSERT_NE(probe, std::string::npos) << out;
  ASSERT_NE(find, std::string::npos) << out;
  EXPECT_LT(probe, find);
  const std::string tip = Line(out.substr(out.find("    ShowHideToolBarFind [", find + 1)),
                               "    ShowHideToolBarFind [");
  EXPECT_NE(tip.find("] Show or hide "), std::string::npos) << out;
  EXPECT_EQ(tip.substr(tip.size() - 8), " toolbar") << tip;
}

TEST_F(ToolbarsProgram, TheRightClickMenuOfAToolbarShowsAndHidesTheOthers) {
  std::string out;
  ASSERT_EQ(Probe("bars quit", &out), 0) << out;
  ASSERT_NE(Line(out, "toolbar Probe ").find("shown=1"), std::string::npos) << out;
  const std::string view = Line(out, "toolbar View ");
  int l = 0, t = 0;
  ASSERT_EQ(std::sscanf(view.c_str() + view.find("rect=") + 5, "%d %d", &l, &t), 2) << view;
  // The menu's entry of the Probe toolbar, chosen by its title.
  ASSERT_EQ(Probe("menu Probe click " + std::to_string(l + 4) + " " + std::to_string(t + 10) +
                      " right bars quit",
                  &out),
            0)
      << out;
  EXPECT_NE(Line(out, "toolbar Probe ").find("shown=0"), std::string::npos) << out;
  EXPECT_NE(Line(out, "toolbar View ").find("shown=1"), std::string::npos) << out;
}

TEST_F(ToolbarsProgram, ALanguageFileRetitlesTheToolbarsAndTheirMenu) {
  fs::create_directories(folder_ / "prog" / "lang");
  std::ofstream(folder_ / "prog" / "lang" / "lang_de_de.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language><Strings>\n"
         "<Item id=\"63485\" text=\"Favoriten\"/>\n<Item id=\"2058\" text=\"Ansicht\"/>\n"
         "<Item id=\"63516\" text=\"Leiste %s ein oder aus\"/>\n</Strings></Language>\n";
  std::string out;
  ASSERT_EQ(ProbeWith("--program-folder prog --settings empty.reg",
                      "command 49016 tree menutips quit", &out),
            0)
      << out;
  EXPECT_NE(out.find("\"Favoriten\" class \"FwControlBar\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"Ansicht\" class \"FwControlBar\""), std::string::npos) << out;
  EXPECT_NE(out.find("] Leiste Favoriten ein oder aus"), std::string::npos) << out;
}

}  // namespace chrome_toolbars_program_test
