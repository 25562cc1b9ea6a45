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
#include <map>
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

// Asked once per tool and program: the answer does not change while the
// tests run.
inline bool Has(const char* tool) {
  static std::map<std::string, bool> known;
  const auto [it, added] = known.try_emplace(tool, false);
  if (added)
    it->second = std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0;
  return it->second;
}

// Whether python3 has PIL, for the tests that read pixels of shots (asked
// once: a Python start with PIL costs some 60 ms of CPU time).
inline bool HasPil() {
  static const bool have = std::system(PAGORY_PYTHON " -c 'import PIL' 2>/dev/null") == 0;
  return have;
}

// The files a document script of the test data folder writes, made once per
// test program: the scripts write the same documents whatever folder they
// are given, and a Python start with pikepdf costs more CPU time than a
// test's own work. Each test gets copies, as the tests change their
// documents in place.
class DocumentScriptCache {
 public:
  ~DocumentScriptCache() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  // Copies the script's files into dir, running the script first if no
  // earlier run succeeded; true when the script succeeded.
  bool CopyInto(const std::string& script, const std::filesystem::path& dir) {
    const std::filesystem::path made = Made(script);
    if (made.empty()) return false;
    std::error_code error;
    std::filesystem::copy(made, dir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
  }

 private:
  std::filesystem::path Made(const std::string& script) {
    if (const auto it = made_.find(script); it != made_.end()) return it->second;
    if (root_.empty()) {
      std::string name =
          (std::filesystem::temp_directory_path() / "document_scripts").string() + "_XXXXXX";
      if (mkdtemp(name.data()) == nullptr) return {};
      root_ = name;
    }
    const std::filesystem::path folder = root_ / std::to_string(made_.size());
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (!std::filesystem::create_directory(folder, error)) return {};
    const std::filesystem::path path = std::filesystem::path(PAGORY_TEST_DATA) / script;
    const std::string command = PAGORY_PYTHON " '" + path.string() + "' '" + folder.string() + "'";
    // A failed run is not kept: the next test runs the script again.
    if (std::system(command.c_str()) != 0) return {};
    return made_[script] = folder;
  }

  std::filesystem::path root_;
  std::map<std::string, std::filesystem::path> made_;
};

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
        std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") == 0;
    if (!have_pikepdf) GTEST_SKIP() << "python3-pikepdf missing";
    std::string name = (std::filesystem::temp_directory_path() / prefix).string() + "_XXXXXX";
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  // Puts the files of the test data folder's script into the scratch folder
  // (see DocumentScriptCache); true when the script succeeded.
  bool RunDocumentScript(const char* script) {
    static DocumentScriptCache cache;
    return cache.CopyInto(script, dir_);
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
                                "' && " PAGORY_PYTHON " -c \"import pikepdf\np = pikepdf.open('" +
                                file + "')\n" + program + "\" >" + output;
    if (std::system(command.c_str()) != 0) return "<pikepdf failed>";
    return ReadFile(dir_ / output);
  }

  // Runs a PIL program (Image imported) in the scratch folder, its output
  // going to pixels.txt there; true when it ran.
  bool RunPil(const std::string& program) {
    const std::string command = "cd '" + dir_.string() +
                                "' && " PAGORY_PYTHON " -c \"from PIL import Image\n" + program +
                                "\" >pixels.txt";
    return std::system(command.c_str()) == 0;
  }

  std::filesystem::path probe_;
  std::filesystem::path dir_;
};

}  // namespace forms_program

#endif  // FORMS_TESTS_PROGRAM_TEST_HARNESS_H_
