// The folder of a whole-program markup test: made for each test, filled
// with the test's own scripts, removed after. A test's fixture derives from
// MarkupProgramTest, makes its folder and page in SetUp and skips when a
// tool the test runs is missing.
#ifndef MARKUP_BASE_TESTS_MARKUP_PROGRAM_FOLDER_H_
#define MARKUP_BASE_TESTS_MARKUP_PROGRAM_FOLDER_H_

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>
#include <utility>

#include "gtest/gtest.h"
#include "markup/base/tests/markup_script_cache.h"
#include "platform/testing/uiprobe_run.h"

// A script that makes b.pdf: one blank US Letter page.
inline constexpr char kMakeBlankLetterPage[] = R"(from reportlab.pdfgen import canvas
c = canvas.Canvas('b.pdf', pagesize=(612, 792))
c.showPage()
c.save()
)";

class MarkupProgramTest : public ::testing::Test {
 protected:
  // A script the folder holds: its file name and its text.
  using Script = std::pair<const char*, const char*>;

  // Makes the folder (named from prefix) and writes the scripts into it;
  // false when no folder could be made.
  bool MakeFolder(const char* prefix, std::initializer_list<Script> scripts) {
    dir_ = uiprobe_run::MakeTempDir(prefix);
    if (dir_.empty()) return false;
    for (const Script& script : scripts) std::ofstream(dir_ / script.first) << script.second;
    return true;
  }
  // Whether python3 ran the folder's script and it made the file made (run
  // once per program for the same folder: see MarkupScriptCache).
  bool ScriptMade(const char* script, const char* made) {
    static MarkupScriptCache cache;
    return cache.RunIn(dir_, script) && std::filesystem::exists(dir_ / made);
  }
  // Runs a shell command in the folder and gives its output.
  std::string Shell(const std::string& command, int* status = nullptr) {
    return uiprobe_run::Shell("cd '" + dir_.string() + "' && " + command, status);
  }
  // Asked once per program: starting Python with pikepdf costs a tenth of a
  // second of CPU time.
  static bool HasPikepdf() {
    static const bool have = [] {
      int status = 0;
      uiprobe_run::Shell(PAGORY_PYTHON " -c 'import pikepdf'", &status);
      return status == 0;
    }();
    return have;
  }
  // Whether `command -v` finds any command of the list ("qpdf pdftoppm").
  static bool HasCommands(const std::string& commands) {
    return !uiprobe_run::Shell("command -v " + commands).empty();
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_;
};

#endif  // MARKUP_BASE_TESTS_MARKUP_PROGRAM_FOLDER_H_
