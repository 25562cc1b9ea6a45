// The whole-program filler tests' harness: the uiprobe harness built beside
// the test binary, run in a scratch folder that a document script of the
// test data folder (python3-pikepdf) fills.
#ifndef FORMS_TESTS_PROGRAM_TEST_HARNESS_H_
#define FORMS_TESTS_PROGRAM_TEST_HARNESS_H_

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/tests/kl_read_file.h"

namespace forms_program {

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

using kl_test::ReadFile;

inline bool Has(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0;
}

// Whether python3 has PIL, for the tests that read pixels of shots.
inline bool HasPil() { return std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0; }

class ProgramTest : public ::testing::Test {
 protected:
  // Skips without uiprobe or python3-pikepdf, else makes the scratch
  // folder (named after prefix). Callers return on IsSkipped().
  void StartProgram(const char* prefix) {
    probe_ = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
    if (!std::filesystem::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_pikepdf =
        std::system("/usr/bin/python3 -c 'import pikepdf' 2>/dev/null") == 0;
    if (!have_pikepdf) GTEST_SKIP() << "python3-pikepdf missing";
    std::string name = (std::filesystem::temp_directory_path() / prefix).string() + "_XXXXXX";
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  // Runs the test data folder's script with the scratch folder; true when
  // it succeeded.
  bool RunDocumentScript(const char* script) {
    const std::filesystem::path path = std::filesystem::path(PAGORY_TEST_DATA) / script;
    const std::string command = "/usr/bin/python3 '" + path.string() + "' '" + dir_.string() + "'";
    return std::system(command.c_str()) == 0;
  }
  // uiprobe in the scratch folder with the settings file there.
  Result Probe(const std::string& settings, const std::string& args) {
    const std::string command = "cd '" + dir_.string() + "' && '" + probe_.string() +
                                "' --settings " + settings + " " + args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out.txt"),
            ReadFile(dir_ / "err.txt")};
  }

  // Runs a pikepdf program in the scratch folder with p the opened file,
  // its output going to the file named output; answers that output, or
  // "<pikepdf failed>".
  std::string Pikepdf(const std::string& file, const std::string& program,
                      const std::string& output) {
    const std::string command = "cd '" + dir_.string() +
                                "' && /usr/bin/python3 -c \"import pikepdf\np = pikepdf.open('" +
                                file + "')\n" + program + "\" >" + output;
    if (std::system(command.c_str()) != 0) return "<pikepdf failed>";
    return ReadFile(dir_ / output);
  }

  // Runs a PIL program (Image imported) in the scratch folder, its output
  // going to pixels.txt there; true when it ran.
  bool RunPil(const std::string& program) {
    const std::string command = "cd '" + dir_.string() +
                                "' && /usr/bin/python3 -c \"from PIL import Image\n" + program +
                                "\" >pixels.txt";
    return std::system(command.c_str()) == 0;
  }

  std::filesystem::path probe_;
  std::filesystem::path dir_;
};

}  // namespace forms_program

#endif  // FORMS_TESTS_PROGRAM_TEST_HARNESS_H_
