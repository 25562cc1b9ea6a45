// Whole-program runs of the reader through uiprobe: the main window and
// its bars after start-up, the start-up events in order, the harness's
// refusal to wait on an unanswered box, the toolbar modes, the embedded
// run, the start-up tool and the module items' command ids.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace program_run_test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("program_run_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Probe() const { return fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe"; }

  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  RunResult Run(const std::string& args) {
    const std::string cmd =
        "cd '" + dir_.string() + "' && '" + Probe().string() + "' " + args + " >out.txt 2>err.txt";
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(dir_ / "out.txt");
    r.err = ReadFile(dir_ / "err.txt");
    return r;
  }

  fs::path dir_;
};

// The line of the window tree that holds `what`, or empty.
std::string LineWith(const std::string& tree, const std::string& what) {
  std::istringstream in(tree);
  for (std::string line; std::getline(in, line);)
    if (line.find(what) != std::string::npos) return line;
  return {};
}

TEST_F(ProgramRun, AFirstStartShowsTheMaximisedMainWindowWithItsBarsAndClosesCleanly) {
  const RunResult r = Run("--save-settings saved.reg start -- tree shot main.png quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string main = LineWith(r.out, "class \"classKelstReader\"");
  EXPECT_NE(main.find("\"Kelst Reader\""), std::string::npos) << main;
  EXPECT_NE(main.find("(0,-3)-(1280,984) visible"), std::string::npos) << main;
  // The menu bar exists but is hidden at start; caption bar, status bar,
  // MDI client with the advertisement and the hidden HTML view.
  const std::string menu_bar = LineWith(r.out, "id 59398");
  ASSERT_FALSE(menu_bar.empty());
  EXPECT_EQ(menu_bar.find("visible"), std::string::npos) << menu_bar;
  EXPECT_NE(LineWith(r.out, "id 128 ").find("visible"), std::string::npos);
  EXPECT_NE(LineWith(r.out, "id 59393").find("visible"), std::string::npos);
  EXPECT_NE(LineWith(r.out, "\"Advertisement\" class \"FwWnd\" id 900 style 5000030e"),
            std::string());
  EXPECT_NE(LineWith(r.out, "id 10000 style 40000000"), std::string());
  // The four default toolbars exist; a first run shows View and Favorite
  // and hides Basic and Edit.
  for (const char* name : {"\"Basic\"", "\"View\"", "\"Edit\"", "\"Favorite Tool\""}) {
    const std::string bar = LineWith(r.out, std::string(name) + " class \"FwControlBar\"");
    ASSERT_FALSE(bar.empty()) << name;
    const bool shown = std::string(name) == "\"View\"" || std::string(name) == "\"Favorite Tool\"";
    EXPECT_EQ(bar.find("visible") != std::string::npos, shown) << bar;
  }
  // So do the comment property bars, hidden. The Format bar's font boxes
  // get their windows when the bar is first shown, not at the start.
  for (const char* name : {"\"Format\"", "\"Property\""}) {
    const std::string bar = LineWith(r.out, std::string(name) + " class \"FwControlBar\"");
    ASSERT_FALSE(bar.empty()) << name;
    EXPECT_EQ(bar.find("visible"), std::string::npos) << bar;
  }
  EXPECT_EQ(LineWith(r.out, "\"Helvetica\" class \"ComboBox\""), std::string());
  EXPECT_EQ(LineWith(r.out, "\"12\" class \"ComboBox\""), std::string());
  EXPECT_TRUE(fs::exists(dir_ / "main.png"));

  const std::string saved = ReadFile(dir_ / "saved.reg");
  EXPECT_NE(saved.find("[Software\\Tanvik\\Pagory\\Windows]\n\"WindowPlacement\""),
            std::string::npos);
  EXPECT_NE(saved.find("[Software\\Tanvik\\Pagory\\Preferences\\Documents]"), std::string::npos);
  EXPECT_EQ(saved.find("[Software\\Tanvik\\Pagory\\Settings]"), std::string::npos);
}

// The saved placement comes back as it was saved: maximised stays
// maximised (the plain show command after it used to restore the window),
// normal stays normal.
TEST_F(ProgramRun, ASavedPlacementComesBackMaximisedOrNormal) {
  ASSERT_EQ(Run("--save-settings max.reg start -- quit").code, 0);
  const RunResult maximised = Run("--settings max.reg start -- tree quit");
  ASSERT_EQ(maximised.code, 0) << maximised.err;
  EXPECT_NE(LineWith(maximised.out, "class \"classKelstReader\"").find("(0,-3)-(1280,984) visible"),
            std::string::npos)
      << maximised.out;
  // The same placement with the normal show state (SW_SHOWNORMAL).
  std::string saved = ReadFile(dir_ / "max.reg");
  const std::string value = "\"WindowPlacement\"=hex:2c,00,00,00,00,00,00,00,03,";
  const size_t at = saved.find(value);
  ASSERT_NE(at, std::string::npos) << saved;
  saved.replace(at + value.size() - 3, 2, "01");
  Write("normal.reg", saved);
  const RunResult normal = Run("--settings normal.reg start -- tree quit");
  ASSERT_EQ(normal.code, 0) << normal.err;
  const std::string line = LineWith(normal.out, "class \"classKelstReader\"");
  EXPECT_EQ(line.find("(0,-3)-(1280,984)"), std::string::npos) << line;
  EXPECT_NE(line.find("visible"), std::string::npos) << line;
}

// A settings file the harness cannot write fails the run, also when only
// the last part of it fails, as the file is closed: a disk that fills up
// after the first buffer of the file, here a file size limit of 12 KiB with
// its signal ignored, so that the write past it fails with EFBIG.
TEST_F(ProgramRun, ASettingsFileThatCannotBeWrittenFailsTheRun) {
  struct Case {
    const char* file;
    const char* limit;  // the shell's ulimit -f, in KiB
  };
  const Case cases[] = {{"missing/saved.reg", "unlimited"}, {"saved.reg", "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string cmd = "cd '" + dir_.string() + "' && bash -c \"trap '' XFSZ; ulimit -f " +
                            c.limit + "; exec '" + Probe().string() + "' --save-settings " +
                            c.file + " start -- quit\" >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 5);
    const std::string err = ReadFile(dir_ / "err.txt");
    EXPECT_NE(err.find(std::string("could not be written to ") + c.file), std::string::npos) << err;
  }
  // The run writes more than the limit holds.
  EXPECT_GT(fs::file_size(dir_ / "saved.reg"), 8192u);
}

// Without "--" every word after "start" would be the reader's, so the
// commands would never run and the run would still look like a success.
TEST_F(ProgramRun, AStartWhoseArgumentsRunIntoCommandsIsRefused) {
  const RunResult r = Run("start tree shot main.png quit");
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("\"tree\" is a command"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir_ / "main.png"));
}

TEST_F(ProgramRun, StartUpEventsComeInOrderAndTheHarnessNeverWaitsOnABox) {
  struct Case {
    const char* args;
    int code;
    const char* err;
    const char* marker;
  } cases[] = {
      {"--test-modules --marker m.txt start -- quit", 6, "unanswered: messagebox Probe Module",
       "event 5\nevent 15\nevent 10\n"},
      {"--test-modules --marker m.txt answer 'Probe Module' 1 start -- quit", 0, "",
       "event 5\nevent 15\nevent 10\n"},
      // The UI manager's own box with Cancel, Try Again and Continue.
      {"--start-question --marker m.txt answer Try 10 start -- quit", 0, "", "10\n"},
      {"--start-question --marker m.txt start -- quit", 6, "unanswered: messagebox Try", ""},
      {"page 1", 4, "page needs an open document", ""},
      {"--bogus", 2, "unknown option", ""},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "m.txt");
    std::string args = c.args;
    if (const size_t at = args.find("m.txt"); at != std::string::npos)
      args.replace(at, 5, (dir_ / "m.txt").string());
    const RunResult r = Run(args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(ReadFile(dir_ / "m.txt"), c.marker) << c.args;
  }
}

TEST_F(ProgramRun, AModuleItemGetsADynamicIdThatRunsItsProcedure) {
  const RunResult menus = Run("--test-modules answer 'Probe Module' 1 menus");
  ASSERT_EQ(menus.code, 0) << menus.err;
  // The Tools item (the "Probe" toolbar's item under View > Toolbars is one
  // level deeper).
  std::string probe;
  std::istringstream lines(menus.out);
  for (std::string line; probe.empty() && std::getline(lines, line);)
    if (line.rfind("  Probe [", 0) == 0) probe = line;
  const int id = std::atoi(probe.substr(probe.find('[') + 1).c_str());
  EXPECT_GE(id, 46000);
  EXPECT_LE(id, 49000);
  // Every item of the name menu is found under the main menu's command id;
  // the items the edition leaves out are gone from both.
  EXPECT_NE(menus.out.find("Close [57602] &Close"), std::string::npos) << menus.out;
  EXPECT_NE(menus.out.find("FullScreen [2219] &Full Screen"), std::string::npos) << menus.out;
  EXPECT_EQ(menus.out.find("57601"), std::string::npos) << menus.out;
  EXPECT_EQ(menus.out.find("Help"), std::string::npos) << menus.out;

  const RunResult run = Run("--test-modules --marker " + (dir_ / "m.txt").string() +
                            " answer 'Probe Module' 1 start -- "
                            "command " +
                            std::to_string(id) + " quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(ReadFile(dir_ / "m.txt").find("probe\n"), std::string::npos);
}

TEST_F(ProgramRun, StoredModesAndTheEmbeddedRun) {
  const fs::path tabbed =
      Write("tabbed.reg",
            "[Software\\Tanvik\\Pagory\\Windows]\n\"IsTabbedToolbarMode\"=dword:00000001\n");
  const RunResult t = Run("--settings tabbed.reg start -- tree quit");
  ASSERT_EQ(t.code, 0) << t.err;
  EXPECT_NE(LineWith(t.out, "id 59392").find("visible"), std::string::npos) << t.out;
  EXPECT_EQ(LineWith(t.out, "id 59398").find("visible"), std::string::npos) << t.out;

  const RunResult e = Run("start -Embedding -- tree");
  ASSERT_EQ(e.code, 0) << e.err;
  const std::string main = LineWith(e.out, "class \"classKelstReaderIE\"");
  ASSERT_FALSE(main.empty()) << e.out;
  EXPECT_EQ(main.find("visible"), std::string::npos) << main;
  EXPECT_EQ(LineWith(e.out, "id 128 "), std::string()) << e.out;  // no caption bar

  // A stored tool other than "Hand" and "Select Text" is ignored.
  Write("loupe.reg",
        "[Software\\Tanvik\\Pagory\\Preferences\\General]\n\"CurrentTool\"=sz:\"Loupe\"\n");
  const RunResult l = Run("--settings loupe.reg app");
  ASSERT_EQ(l.code, 0) << l.err;
  EXPECT_NE(l.out.find("tool: Hand\n"), std::string::npos) << l.out;
  EXPECT_NE(l.out.find("documents: 0\n"), std::string::npos) << l.out;
}

// The switches that end the run do so before any window exists; /p
// without a file prints the usage on standard output. None of these
// prints anything (a.pdf does not exist), so each ends with exit code 1.
TEST_F(ProgramRun, TheProgramEndsWithoutAWindowForTheUsageAndPrintSwitches) {
  const fs::path reader = Probe().parent_path() / "kelstreader";
  for (const char* args : {"/p", "/p a.pdf", "/t a.pdf HP1"}) {
    const std::string cmd = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                            "' XDG_RUNTIME_DIR='" + dir_.string() +
                            "' KELST_BACKEND=headless timeout 20 '" + reader.string() + "' " +
                            args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << args;
    const std::string out = ReadFile(dir_ / "out.txt");
    if (std::string(args) == "/p") {
      int lines = 0;
      std::istringstream in(out);
      for (std::string line; std::getline(in, line);) lines += !line.empty();
      EXPECT_EQ(lines, 8) << out;
      EXPECT_EQ(out.rfind("Here are some command lines", 0), 0u) << out;
    } else {
      EXPECT_EQ(out, "") << args;
    }
  }
}

// Without an open document there is no page window to ask.
TEST_F(ProgramRun, AccessibilityNeedsAnOpenDocument) {
  const RunResult r = Run("start -- acc quit");
  EXPECT_EQ(r.code, 4);
  EXPECT_NE(r.err.find("acc needs an open document"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace program_run_test
