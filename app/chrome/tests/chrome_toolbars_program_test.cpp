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

#include "app/chrome/tests/chrome_test_util.h"
#include "platform/testing/ui_session.h"

namespace chrome_toolbars_program_test {

namespace fs = std::filesystem;

class ToolbarsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    if (!fs::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    folder_ = chrome_test::TempFolder("toolbars_program");
    std::ofstream(folder_ / "empty.reg").close();
  }
  // The probe's exit status; its output in out.
  int Probe(const std::string& commands, std::string* out) {
    const std::string command = "cd " + chrome_test::Quote(folder_) + " && " +
                                chrome_test::Quote(probe_) +
                                " --settings empty.reg --test-modules answer 'Probe Module' 1 "
                                "start -- " +
                                commands + " >out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(folder_ / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    if (out) *out = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Line(const std::string& out, const std::string& start) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(start, 0) == 0) return line;
    return {};
  }

  fs::path probe_;
  fs::path folder_;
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

}  // namespace chrome_toolbars_program_test
