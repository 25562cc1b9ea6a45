// Whole-program runs of the navigation panes and the task pane, with the
// docking test module (three navigation panels, one of the strip's lower
// group, and two task pages): every panel starts as a tab of one
// collapsed group on the left, a drag of the strip's splitter widens it
// and the width comes back with the saved settings, "Dock All Panels"
// gathers a floated group back, and "Show Task Pane" shows the first page
// whose caption menu switches to the other.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_panes_test {
namespace {

namespace fs = std::filesystem;

// The panel strip's width in pixels.
constexpr long kStripWidth = 28;

// One "pane" line of the harness.
struct Pane {
  int id = 0, group = 0, index = 0, shown = 0, floating = 0, collapsed = 0;
  long left = 0, top = 0, right = 0, bottom = 0;
};

// The last listing of each pane in out, by name.
std::map<std::string, Pane> Panes(const std::string& out) {
  std::map<std::string, Pane> panes;
  for (const auto& [name, rest] : uiprobe_run::Lines(out, "pane ")) {
    Pane p;
    if (std::sscanf(
            rest.c_str(),
            "id=%d group=%d index=%d shown=%d floating=%d collapsed=%d rect=%ld %ld %ld %ld", &p.id,
            &p.group, &p.index, &p.shown, &p.floating, &p.collapsed, &p.left, &p.top, &p.right,
            &p.bottom) == 10)
      panes[name] = p;
  }
  return panes;
}

// The last "left-width=N" of out, -1 without one.
int LeftWidth(const std::string& out) {
  int width = -1;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) std::sscanf(line.c_str(), "left-width=%d", &width);
  return width;
}

// The last "taskpane ..." line of out.
std::string TaskPane(const std::string& out) {
  std::string found;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("taskpane ", 0) == 0) found = line;
  return found;
}

// The pane of the group's active tab (the one shown).
std::string ShownPane(const std::map<std::string, Pane>& panes) {
  for (const auto& [name, pane] : panes)
    if (pane.shown) return name;
  return {};
}

class UiprobePanes : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_panes_");
    ASSERT_FALSE(dir_.empty());
    const std::string make = "cd '" + dir_.string() +
                             "' && " PAGORY_PYTHON
                             " -c \"import pikepdf\n"
                             "p = pikepdf.new()\n"
                             "[p.add_blank_page() for i in range(3)]\n"
                             "p.save('a.pdf')\"";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "python3 with pikepdf is needed";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  uiprobe_run::Result Probe(const std::string& args) {
    uiprobe_run::Result r = uiprobe_run::Run(dir_, "--dock-modules " + args);
    EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
    return r;
  }

  fs::path dir_;
};

TEST_F(UiprobePanes, EveryPanelStartsInOneCollapsedGroupOnTheLeft) {
  const uiprobe_run::Result r = Probe("--save-settings s.reg open a.pdf panes quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::map<std::string, Pane> panes = Panes(r.out);
  ASSERT_TRUE(panes.count("DockPanelA") && panes.count("DockPanelB") && panes.count("DockPanelLow"))
      << r.out;
  const int group = panes.at("DockPanelA").group;
  EXPECT_NE(group, 0);
  for (const auto& [name, pane] : panes) {
    EXPECT_EQ(pane.group, group) << name;
    EXPECT_EQ(pane.collapsed, 1) << name;
    EXPECT_EQ(pane.floating, 0) << name;
  }
  // A collapsed group is its strip alone: no room is left for a page.
  const Pane& shown = panes.at(ShownPane(panes));
  EXPECT_EQ(shown.right - shown.left, 0) << r.out;
  EXPECT_EQ(TaskPane(r.out), "taskpane shown=0 page=");
}

TEST_F(UiprobePanes, TheWidenedStripComesBackWithTheSavedSettings) {
  const uiprobe_run::Result first = Probe("--save-settings s.reg open a.pdf panes quit");
  ASSERT_EQ(first.code, 0) << first.err;
  std::map<std::string, Pane> panes = Panes(first.out);
  ASSERT_FALSE(panes.empty()) << first.out;
  const Pane strip = panes.at(ShownPane(panes));
  // The splitter stands right of the strip.
  const long x = strip.right + 2, y = (strip.top + strip.bottom) / 2;
  const std::string drag = "drag " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(x + 272) + " " + std::to_string(y);
  const uiprobe_run::Result widened =
      Probe("--save-settings s.reg open a.pdf " + drag + " panes quit");
  ASSERT_EQ(widened.code, 0) << widened.err;
  panes = Panes(widened.out);
  const std::string active = ShownPane(panes);
  const Pane& wide = panes.at(active);
  EXPECT_EQ(wide.collapsed, 0) << widened.out;
  // The group went from the strip's 28 pixels to 300.
  EXPECT_EQ(wide.right - strip.right, 272) << widened.out;
  EXPECT_EQ(LeftWidth(widened.out), 300) << widened.out;

  const uiprobe_run::Result again = Probe("--settings s.reg open a.pdf panes quit");
  ASSERT_EQ(again.code, 0) << again.err;
  const std::map<std::string, Pane> restored = Panes(again.out);
  EXPECT_EQ(ShownPane(restored), active) << again.out;
  EXPECT_EQ(LeftWidth(again.out), 300) << again.out;
  for (const auto& [name, pane] : restored) {
    EXPECT_EQ(pane.group, restored.at(active).group) << name;
    EXPECT_EQ(pane.floating, 0) << name;
  }
}

TEST_F(UiprobePanes, DockAllPanelsGathersAFloatingGroup) {
  const uiprobe_run::Result first = Probe("open a.pdf panes quit");
  ASSERT_EQ(first.code, 0) << first.err;
  std::map<std::string, Pane> panes = Panes(first.out);
  ASSERT_FALSE(panes.empty()) << first.out;
  const Pane strip = panes.at(ShownPane(panes));
  const long x = strip.right + 2, y = (strip.top + strip.bottom) / 2;
  // Widen the group, then drag its caption (above the tab pages) away.
  const std::string widen = "drag " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(x + 272) + " " + std::to_string(y);
  const std::string tear = "drag 150 " + std::to_string(strip.top - 7) + " 600 400";
  const uiprobe_run::Result r =
      Probe("open a.pdf " + widen + " " + tear + " panes command 2370 panes quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string floated = r.out.substr(0, r.out.find("taskpane ") + 1);
  panes = Panes(floated);
  ASSERT_FALSE(panes.empty()) << r.out;
  for (const auto& [name, pane] : panes) EXPECT_EQ(pane.floating, 1) << name << "\n" << r.out;
  panes = Panes(r.out);
  for (const auto& [name, pane] : panes) {
    EXPECT_EQ(pane.floating, 0) << name << "\n" << r.out;
    EXPECT_EQ(pane.collapsed, 1) << name;
  }
}

// One tab dragged off the strip floats its pane alone; "Dock All Panels"
// puts it back into the left group as its last tab.
TEST_F(UiprobePanes, DockAllPanelsGathersOnePaneDraggedOffTheStrip) {
  const uiprobe_run::Result first = Probe("open a.pdf panes quit");
  ASSERT_EQ(first.code, 0) << first.err;
  std::map<std::string, Pane> panes = Panes(first.out);
  ASSERT_TRUE(panes.count("DockPanelA")) << first.out;
  const Pane before = panes.at("DockPanelA");
  // The strip's 42-pixel tabs stand in list order from the pane's top,
  // left of its (collapsed) page.
  const long x = before.left - kStripWidth / 2, y = before.top + 42 * (before.index - 1) + 21;
  const std::string tear = "drag " + std::to_string(x) + " " + std::to_string(y) + " 600 400";
  const uiprobe_run::Result r = Probe("open a.pdf " + tear + " panes command 2370 panes quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string floated = r.out.substr(0, r.out.find("taskpane ") + 1);
  panes = Panes(floated);
  ASSERT_TRUE(panes.count("DockPanelA")) << r.out;
  EXPECT_EQ(panes.at("DockPanelA").floating, 1) << r.out;
  EXPECT_NE(panes.at("DockPanelA").group, before.group) << r.out;
  EXPECT_EQ(panes.at("DockPanelB").floating, 0) << r.out;
  panes = Panes(r.out);
  for (const auto& [name, pane] : panes) {
    EXPECT_EQ(pane.floating, 0) << name << "\n" << r.out;
    EXPECT_EQ(pane.group, before.group) << name;
  }
  EXPECT_EQ(panes.at("DockPanelA").index, static_cast<int>(panes.size())) << r.out;
}

TEST_F(UiprobePanes, ShowTaskPaneShowsTheFirstPageAndItsMenuSwitches) {
  const uiprobe_run::Result shown = Probe("open a.pdf command 33270 panes quit");
  ASSERT_EQ(shown.code, 0) << shown.err;
  // The find module's search page is registered first.
  EXPECT_EQ(TaskPane(shown.out), "taskpane shown=1 page=AdvSearchTaskPane");
  // The page-menu button stands left of the close button at the caption's
  // right end; the pane's place depends on the toolbar rows above it.
  const uiprobe_run::Result tree = Probe("open a.pdf command 33270 tree quit");
  ASSERT_EQ(tree.code, 0) << tree.err;
  std::smatch box;
  ASSERT_TRUE(std::regex_search(tree.out, box,
                                std::regex("\"Search\" class \"FwControlBar\" id 0 style [0-9a-f]+ "
                                           "\\((-?\\d+),(-?\\d+)\\)-\\((-?\\d+),(-?\\d+)\\)")))
      << tree.out;
  const std::string button =
      std::to_string(std::stol(box[3]) - 22) + " " + std::to_string(std::stol(box[2]) + 8);
  const uiprobe_run::Result chosen =
      Probe("open a.pdf command 33270 menu \"Dock Task Two\" click " + button + " panes quit");
  ASSERT_EQ(chosen.code, 0) << chosen.err;
  EXPECT_EQ(TaskPane(chosen.out), "taskpane shown=1 page=DockTaskTwo");
  const uiprobe_run::Result hidden = Probe("open a.pdf command 33270 command 33270 panes quit");
  ASSERT_EQ(hidden.code, 0) << hidden.err;
  EXPECT_EQ(TaskPane(hidden.out), "taskpane shown=0 page=AdvSearchTaskPane");
}

TEST_F(UiprobePanes, WithoutADocumentFrameThereAreNoPanes) {
  const uiprobe_run::Result r = Probe("panes quit");
  EXPECT_EQ(r.code, 4) << r.out;
}

}  // namespace
}  // namespace uiprobe_panes_test
