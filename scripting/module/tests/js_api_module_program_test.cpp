// The JavaScript module in the whole reader, through the uiprobe harness
// built beside this test: console runs with and without a document, the
// document's own scripts, an alert answered, and the run budget.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scripting/module/tests/probe_folder_test.h"

namespace js_module_program_test {
namespace {

namespace fs = std::filesystem;

constexpr char kScriptsOff[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Others]\n\"bEnableJS\"=sz:\"0\"\n";

using Result = module_test::ProbeResult;
using module_test::ReadFile;

class ReaderScripts : public module_test::ProbeFolderTest {
 protected:
  void SetUp() override {
    MakeProbeFolder("js_module_program");
    if (IsSkipped() || HasFatalFailure()) return;
    std::ofstream(dir_ / "off.reg") << kScriptsOff;
  }
  // The files of make_script_docs.py; false (and the test skipped) without
  // python3-pikepdf.
  bool MakeDocuments() {
    if (!module_test::HavePikepdf()) return false;
    const fs::path script =
        fs::path(PAGORY_SOURCE_DIR) / "scripting/module/tests/data/make_script_docs.py";
    const std::string command = PAGORY_PYTHON " '" + script.string() + "' '" + dir_.string() + "'";
    return std::system(command.c_str()) == 0 && fs::exists(dir_ / "scripts.pdf");
  }
};

TEST_F(ReaderScripts, TheConsoleRunsInTheReaderWithoutADocument) {
  Result r = Probe("js 'console.println(app.viewerType + \" \" + typeof event)'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "It runs successfully.\nReader object\n");
  std::ofstream(dir_ / "script.js") << "console.println('a');\nconsole.println('b');\n";
  r = Probe("jsfile script.js js '1+'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("It runs successfully.\na\nb\n[ Line: 00000 { 1+ } ] : ", 0), 0u) << r.out;
}

TEST_F(ReaderScripts, WithoutScriptsThereIsNoRuntime) {
  const Result r = Probe("--settings off.reg js 'console.println(1)'");
  EXPECT_EQ(r.code, 4) << r.out << r.err;
  EXPECT_EQ(r.out.find("It runs"), std::string::npos) << r.out;
}

TEST_F(ReaderScripts, AnAlertIsAnsweredWithItsYesButton) {
  const Result r = Probe("answer 25600 25606 js 'console.println(app.alert(\"Go?\", 2, 2))'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "It runs successfully.\n4\n");
}

TEST_F(ReaderScripts, LaunchURLAsksTheApplicationsSecurityQuestion) {
  const std::string run =
      "--settings reader.reg answer 'Security Warning' ANSWER "
      "js 'app.launchURL(\"http://www.example.org/a\")' shell";
  auto with = [&](const char* answer) {
    std::string args = run;
    args.replace(args.find("ANSWER"), 6, answer);
    return Probe(args);
  };
  Result no = with("7");
  ASSERT_EQ(no.code, 0) << no.err;
  EXPECT_EQ(no.out.find("xdg-open"), std::string::npos) << no.out;
  Result yes = with("6");
  ASSERT_EQ(yes.code, 0) << yes.err;
  EXPECT_NE(yes.out.find("xdg-open http://www.example.org/a"), std::string::npos) << yes.out;
}

TEST_F(ReaderScripts, TheBudgetStopsAStuckScriptAndTheReaderGoesOn) {
  const Result r = Probe("--script-budget 200 js 'for(;;){}' js 'console.println(1)'");
  ASSERT_EQ(r.code, 0) << r.err;
  const size_t stopped = r.out.find("script run stopped by the host\n");
  ASSERT_NE(stopped, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(stopped), "script run stopped by the host\nIt runs successfully.\n1\n");
}

TEST_F(ReaderScripts, DocumentScriptsRunAndTheConsoleSeesTheirVariables) {
  if (!MakeDocuments()) GTEST_SKIP() << "python3-pikepdf missing";
  Result r = Probe(
      "--settings reader.reg open scripts.pdf state js "
      "'console.println(opened + \" \" + typeof skipped + \" \" + started)' "
      "page 3 js 'console.println(pageOpened)' "
      "js 'console.println(app.activeDocs.length + \" \" + (app.activeDocs[0] == this))'");
  ASSERT_EQ(r.code, 0) << r.err;
  // The open action's Next went to page 2.
  EXPECT_NE(r.out.find("page: 2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("It runs successfully.\nDoc Open undefined 1\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("It runs successfully.\nPage Open\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("It runs successfully.\n1 true\n"), std::string::npos) << r.out;
}

TEST_F(ReaderScripts, AStuckPageScriptStopsAndThePageStillShows) {
  if (!MakeDocuments()) GTEST_SKIP() << "python3-pikepdf missing";
  const Result r = Probe("--script-budget 200 open loop.pdf page 2 state js 'console.println(2)'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("page: 2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("It runs successfully.\n2\n"), std::string::npos) << r.out;
}

// A timer's script runs with the document as this at every tick, not only
// at the first ones.
TEST_F(ReaderScripts, ATimersScriptKeepsTheDocumentAsThis) {
  if (!MakeDocuments()) GTEST_SKIP() << "python3-pikepdf missing";
  const Result r = Probe(
      "--settings reader.reg open scripts.pdf "
      "js 'seen = []; tick = app.setInterval(\"seen.push(typeof this.getField)\", 100)' "
      "advance 1000 js 'app.clearInterval(tick); var other = 0;"
      " for (var i = 0; i < seen.length; ++i) if (seen[i] != \"function\") ++other;"
      " console.println(seen.length + \" ticks, \" + other + \" without the document\")'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("It runs successfully.\n10 ticks, 0 without the document\n"),
            std::string::npos)
      << r.out;
}

// The script object reaches the popup windows the comments own: opening a
// note's popup through it shows the window and its connector, and the
// property reads back; closing hides them again.
TEST_F(ReaderScripts, AScriptOpensAndClosesANotesPopupWindow) {
  if (!MakeDocuments()) GTEST_SKIP() << "python3-pikepdf missing";
  const Result r = Probe(
      "--settings reader.reg open note.pdf popups 1 "
      "js 'var a = this.getAnnot(0, \"n1\"); a.popupOpen = true; console.println(a.popupOpen)' "
      "popups 1 js 'a.popupOpen = false; console.println(a.popupOpen)' popups 1");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string closed =
      "popup n1: 442 276 628 409 186x133 hidden inactive transparency 178 connector 0\n";
  const std::string open =
      "popup n1: 442 276 628 409 186x133 visible inactive transparency 178 connector 1\n";
  const size_t first = r.out.find(closed);
  ASSERT_NE(first, std::string::npos) << r.out;
  const size_t opened = r.out.find("It runs successfully.\ntrue\n" + open, first);
  ASSERT_NE(opened, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("It runs successfully.\nfalse\n" + closed, opened), std::string::npos)
      << r.out;
}

// The "page: N" lines of uiprobe's state commands, in order, joined.
std::string PagesShown(const std::string& out) {
  std::string pages;
  for (size_t at = out.find("\npage: "); at != std::string::npos;
       at = out.find("\npage: ", at + 1)) {
    const size_t end = out.find('\n', at + 1);
    pages += (pages.empty() ? "" : " ") + out.substr(at + 7, end - at - 7);
  }
  return pages;
}

class FullScreenScripts : public ReaderScripts {
 protected:
  // five.pdf, five blank pages; false without python3-pikepdf.
  bool MakeFivePages() {
    const std::string command = "cd '" + dir_.string() +
                                "' && " PAGORY_PYTHON
                                " -c 'import pikepdf\n"
                                "p = pikepdf.new()\n"
                                "[p.add_blank_page(page_size=(600, 800)) for _ in range(5)]\n"
                                "p.save(\"five.pdf\")' 2>/dev/null";
    return std::system(command.c_str()) == 0 && fs::exists(dir_ / "five.pdf");
  }
};

// One FullScreen object kept in a variable: its timer shows the next page
// every three seconds in full-screen mode and stays on the last; the
// cursor it hid on entering comes back when full-screen mode ends.
TEST_F(FullScreenScripts, TheTimerWalksToTheLastPageAndTheCursorComesBack) {
  if (!MakeFivePages()) GTEST_SKIP() << "python3-pikepdf missing";
  // The first console line makes the console window, hidden: the Escape
  // key still reaches full-screen mode.
  const Result r = Probe(
      "--settings reader.reg open five.pdf cursorcount js 'var fs = app.fs; fs.timeDelay = 3; "
      "fs.useTimer = 1; fs.cursor = cursor.hidden; fs.isFullScreen = true; "
      "fs.isFullScreen = true; console.println(fs.isFullScreen)' cursorcount "
      "state advance 3000 state advance 3000 state advance 3000 state advance 3000 state "
      "advance 3000 state key escape cursorcount js 'console.println(app.fs.isFullScreen)'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(PagesShown(r.out), "1 2 3 4 5 5") << r.out;
  EXPECT_NE(r.out.find("cursorcount: 0\nIt runs successfully.\ntrue\ncursorcount: -1\n"),
            std::string::npos)
      << "hidden once\n"
      << r.out;
  EXPECT_NE(r.out.find("cursorcount: 0\nIt runs successfully.\nfalse\n"), std::string::npos)
      << "shown again when full-screen mode ends\n"
      << r.out;
}

// A time delay whose period would not fit 32 bits starts a timer all the
// same, with a long period: nothing moves within a minute. app.fs read
// twice is two objects, so their time delay and timer never meet.
TEST_F(FullScreenScripts, LongDelaysAndSeparateObjectsMoveNoPage) {
  if (!MakeFivePages()) GTEST_SKIP() << "python3-pikepdf missing";
  const Result r = Probe(
      "--settings reader.reg open five.pdf js 'var fs = app.fs; fs.timeDelay = 3000000; "
      "fs.useTimer = 1; fs.isFullScreen = true; console.println(fs.useTimer)' "
      "advance 60000 state js 'app.fs.timeDelay = 3; app.fs.useTimer = 1' advance 6000 state");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(PagesShown(r.out), "1 1") << r.out;
}

TEST_F(ReaderScripts, FullScreenNeedsADocument) {
  const Result r = Probe(
      "js 'try { app.fs.isFullScreen = true } catch (e) { console.println(e.message) } "
      "console.println(app.fs.isFullScreen)'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "It runs successfully.\nFullScreen.isFullScreen: \nfalse\n");
}

// The login name, the console's number text and the FDF placeholder in the
// reader.
TEST_F(ReaderScripts, IdentityConsoleAndFdfInTheReader) {
  std::string user;
  if (FILE* pipe = popen("id -un", "r")) {
    char buffer[256] = {};
    if (fgets(buffer, sizeof buffer, pipe)) user = buffer;
    pclose(pipe);
  }
  if (user.empty()) GTEST_SKIP() << "id -un gives no user name";
  const Result r = Probe(
      "js 'console.println(identity.loginName); console.println(Collab.user); "
      "console.println(identity.name); console.println(5); "
      "console.println(typeof FDF.save(\"T/x.fdf\") + typeof FDF.save(\"x.fdf\"))'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "It runs successfully.\n" + user + user + user + "5\nundefinedundefined\n");
  EXPECT_FALSE(fs::exists(dir_ / "x.fdf"));
  EXPECT_FALSE(fs::exists(dir_ / "T"));
}

}  // namespace
}  // namespace js_module_program_test
