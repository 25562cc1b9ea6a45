// Whole-program runs of the comments module: it is loaded and its menu sits
// on the menu bar, and a test module's item reads its services: the default
// author, a date text and a popup's window size, the same at two zooms.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/document/reader_docstamps.h"
#include "platform/testing/uiprobe_run.h"
#include "shell/document/tests/pdfview_test_support.h"

namespace uiprobe_comments_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

class UiprobeComments : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_comments_");
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ / "a.pdf", std::ios::binary) << pdfview_test::MakePdf(1);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }

  fs::path dir_;
};

TEST_F(UiprobeComments, TheModuleIsLoadedWithItsMenu) {
  Result app = Probe("app");
  ASSERT_EQ(app.code, 0) << app.err;
  EXPECT_NE(app.out.find("module: MarkupAnnot"), std::string::npos) << app.out;
  Result menus = Probe("menus");
  ASSERT_EQ(menus.code, 0) << menus.err;
  // The fifth top-level item.
  std::istringstream lines(menus.out);
  std::string line;
  int top = 0;
  std::string fifth;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == ' ') continue;
    if (top++ == 4) fifth = line;
  }
  EXPECT_EQ(fifth, "Comments [-1] &Comments") << menus.out;
}

TEST_F(UiprobeComments, ServicesAnswerTheSameAtEveryZoom) {
  const Result menus = Probe("--test-modules answer 'Probe Module' 1 menus");
  const std::string name = "CommentsProbe [";
  const size_t at = menus.out.find(name);
  ASSERT_NE(at, std::string::npos) << menus.out;
  const std::string id = std::to_string(std::atoi(menus.out.c_str() + at + name.size()));
  Result r =
      Probe("--test-modules --marker m.txt answer 'Probe Module' 1 open a.pdf zoom 50 command " +
            id + " zoom 200 command " + id);
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream marker(dir_ / "m.txt");
  std::stringstream text;
  text << marker.rdbuf();
  const std::string author =
      "author: " + std::string(static_cast<const char*>(Reader_LoginName().UTF8Encode()));
  const std::string out = text.str();
  size_t from = 0;
  int popups = 0;
  while ((from = out.find("popup: 240x160", from)) != std::string::npos) {
    ++popups;
    ++from;
  }
  EXPECT_EQ(popups, 2) << out;
  size_t authors = 0;
  for (size_t pos = 0; (pos = out.find(author + "\n", pos)) != std::string::npos; ++pos) ++authors;
  EXPECT_EQ(authors, 2u) << out;
  EXPECT_NE(out.find(" -05:00\n"), std::string::npos) << out;
}

// "popups N" lists the popup windows of a page: one the probe module makes
// on page 1 is listed there with its place, size, state and note header,
// and page 2 has none.
TEST_F(UiprobeComments, PopupsListsTheWindowsOfAPage) {
  std::ofstream(dir_ / "b.pdf", std::ios::binary) << pdfview_test::MakePdf(2);
  const Result menus = Probe("--test-modules answer 'Probe Module' 1 menus");
  const std::string name = "PopupProbe [";
  const size_t at = menus.out.find(name);
  ASSERT_NE(at, std::string::npos) << menus.out;
  const std::string id = std::to_string(std::atoi(menus.out.c_str() + at + name.size()));
  Result r = Probe("--test-modules answer 'Probe Module' 1 open b.pdf popups 1 command " + id +
                   " rect 1 popups 1 popups 2");
  ASSERT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> popups;
  std::vector<std::string> items;
  long page_left = 0, page_top = 0, page_right = 0, page_bottom = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("popup ", 0) == 0) popups.push_back(line);
    if (line.rfind("  item: ", 0) == 0) items.push_back(line);
    std::sscanf(line.c_str(), "rect 1: %ld %ld %ld %ld", &page_left, &page_top, &page_right,
                &page_bottom);
  }
  // Only after the probe made it, and only on page 1.
  ASSERT_EQ(popups.size(), 1u) << r.out;
  ASSERT_EQ(items.size(), 1u) << r.out;
  long left = 0, top = 0, right = 0, bottom = 0;
  char size[32] = {}, shown[16] = {}, active[16] = {};
  int transparency = -1, connector = -1;
  ASSERT_EQ(
      std::sscanf(popups[0].c_str(),
                  "popup ?: %ld %ld %ld %ld %31s %15s %15s transparency %d connector %d", &left,
                  &top, &right, &bottom, size, shown, active, &transparency, &connector),
      9)
      << popups[0];
  EXPECT_STREQ(size, "240x160");
  EXPECT_EQ(right - left, 240);
  EXPECT_EQ(bottom - top, 160);
  EXPECT_STREQ(shown, "visible");
  EXPECT_STREQ(active, "inactive");
  EXPECT_EQ(transparency, 178);
  EXPECT_EQ(connector, 0);
  // Kept inside the page.
  EXPECT_GE(left, page_left);
  EXPECT_GE(top, page_top);
  EXPECT_LE(right, page_right);
  // The note's header spans the window's width at its top.
  long item_left = 0, item_top = 0, item_right = 0, item_bottom = 0;
  ASSERT_EQ(std::sscanf(items[0].c_str(), "  item: %ld %ld %ld %ld", &item_left, &item_top,
                        &item_right, &item_bottom),
            4);
  EXPECT_GE(item_left, left);
  EXPECT_LE(item_right, right);
  EXPECT_GE(item_top, top);
  EXPECT_GT(item_bottom, item_top);
  EXPECT_LT(item_bottom, bottom);
  // No such page, and a word that is no page.
  EXPECT_EQ(Probe("open b.pdf popups 9").code, 4);
  EXPECT_EQ(Probe("open b.pdf popups x").code, 2);
}

}  // namespace
}  // namespace uiprobe_comments_test
