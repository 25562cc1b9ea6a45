// Whole-program runs of the comments module: it is loaded and its menu sits
// on the menu bar, and a test module's item reads its services: the default
// author, a date text and a popup's window size, the same at two zooms.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/core/document/tests/pdfview_test_support.h"
#include "app/core/frame/tests/uiprobe_run.h"
#include "app/objects/document/reader_docstamps.h"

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

}  // namespace
}  // namespace uiprobe_comments_test
