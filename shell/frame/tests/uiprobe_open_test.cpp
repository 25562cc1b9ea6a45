// The harness's open on whole-program runs: files named at start and opened
// later get a tab each, titled with their names, with the page count the
// peer tool reads; an open file answers 2 and becomes the active tab;
// unsupported files open nothing and show nothing; keys reach the tab on
// screen after another program was in front.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_open_test {
namespace {

namespace fs = std::filesystem;

using uiprobe_run::Result;
using uiprobe_run::Slurp;

class UiprobeOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_open_");
    ASSERT_FALSE(dir_.empty());
    const std::string make =
        "cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c \"import pikepdf\n"
        "for n, name in [(1, 'a.pdf'), (3, 'b.pdf'), (2, 'x.dat')]:\n"
        "    p = pikepdf.new()\n"
        "    [p.add_blank_page() for i in range(n)]\n"
        "    p.save(name)\" && qpdf --empty --pages b.pdf a.pdf -- joined.pdf && echo no > z.xyz";
    ASSERT_EQ(std::system(make.c_str()), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  int Pages(const std::string& name) {
    const std::string cmd = "qpdf --show-npages '" + (dir_ / name).string() + "'";
    FILE* pipe = popen(cmd.c_str(), "r");
    int pages = 0;
    if (pipe && std::fscanf(pipe, "%d", &pages) != 1) pages = -1;
    if (pipe) pclose(pipe);
    return pages;
  }

  fs::path dir_;
};

TEST_F(UiprobeOpen, TabsTitledWithTheirFilesAndTheirPageCounts) {
  const Result r = Probe("start a.pdf -- open joined.pdf open x.dat open a.pdf open z.xyz");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string a = "tab: a.pdf pages " + std::to_string(Pages("a.pdf"));
  const std::string joined = "tab: joined.pdf pages " + std::to_string(Pages("joined.pdf"));
  const std::string x = "tab: x.dat pages " + std::to_string(Pages("x.dat"));
  EXPECT_EQ(r.out, "open: 1\n" + a + "\n" + joined + " active\n" +                 // joined.pdf
                       "open: 1\n" + a + "\n" + joined + "\n" + x + " active\n" +  // x.dat
                       "open: 2\n" + a + " active\n" + joined + "\n" + x + "\n" +  // a.pdf again
                       "open: 0\n" + a + " active\n" + joined + "\n" + x + "\n");  // z.xyz
  // Nothing went wrong in the run (a sanitizer build adds its statistics).
  EXPECT_EQ(r.err.find("Failure"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
}

// Closing the active tab after moving to the next window leaves the other
// document active: the tab strip living in the MDI client is no window to
// hand the activation to.
TEST_F(UiprobeOpen, ClosingTheActiveTabAfterNextWindowKeepsADocumentActive) {
  struct Case {
    const char* args;
    const char* pages;  // of the document left
    const char* tab;    // the tab left, active
  };
  const Case cases[] = {
      {"start a.pdf b.pdf -- key ctrl+f6 command 2372 state open z.xyz", "pages: 3\n",
       "tab: b.pdf pages 3 active\n"},
      {"start a.pdf b.pdf -- key ctrl+shift+f6 command 2372 state open z.xyz", "pages: 3\n",
       "tab: b.pdf pages 3 active\n"},
      // Two frames of one document (New Window).
      {"start a.pdf -- command 57648 key ctrl+f6 command 2372 state open z.xyz", "pages: 1\n",
       "tab: a.pdf pages 1 active\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = Probe(c.args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(c.pages), std::string::npos) << r.out;
    const size_t open = r.out.find("open: 0\n");
    ASSERT_NE(open, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(open), std::string("open: 0\n") + c.tab);
  }
}

// Regression: a tab that became the active one while another program was
// in front (a second start's file, a tab switch) got no keys once the
// reader was active again: the focus went back to the window of the tab
// that had it before, hidden behind, so Page Down turned that tab's pages
// and a save, a tool or typed text could reach the wrong document.
TEST_F(UiprobeOpen, KeysReachTheTabOnScreenAfterTheWindowIsActiveAgain) {
  const Result r =
      Probe("open a.pdf open b.pdf away open a.pdf back focus key next open b.pdf state");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("main active: 1\nfocus tab: 0\nactive tab: 0\nview tab: 0\n"),
            std::string::npos)
      << r.out;
  // The key went to a.pdf, which has one page: b.pdf stays on its first.
  EXPECT_NE(r.out.find("tab: b.pdf pages 3 active\nview: page\npage: 1\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.err.find("Failure"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace uiprobe_open_test
