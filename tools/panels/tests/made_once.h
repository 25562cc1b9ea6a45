// A fixture file that a Python command makes, made once per test program
// in a folder of its own that goes when the program ends: a Python start
// with pikepdf or reportlab costs more CPU time than most whole-program
// tests' own work. Each test gets a copy, as tests may save over it.
#ifndef TOOLS_PANELS_TESTS_MADE_ONCE_H_
#define TOOLS_PANELS_TESTS_MADE_ONCE_H_

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "platform/testing/uiprobe_run.h"

namespace panels_test {

class MadeOnce {
 public:
  // The command runs in the folder, with the script written there first
  // (when given), and is to make the file.
  MadeOnce(std::string file, std::string command, std::pair<const char*, const char*> script = {})
      : file_(std::move(file)), command_(std::move(command)), script_(script) {}
  ~MadeOnce() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  // Copies the file to path; false when the command failed (not kept: the
  // next call runs it again).
  bool CopyTo(const std::filesystem::path& path) {
    if (!made_) {
      if (dir_.empty()) dir_ = uiprobe_run::MakeTempDir("panels_made_");
      if (dir_.empty()) return false;
      if (script_.first) std::ofstream(dir_ / script_.first) << script_.second;
      int status = 0;
      uiprobe_run::Shell("cd '" + dir_.string() + "' && " + command_, &status);
      made_ = status == 0 && std::filesystem::exists(dir_ / file_);
      if (!made_) return false;
    }
    std::error_code error;
    std::filesystem::copy_file(dir_ / file_, path,
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
  }

 private:
  std::string file_;
  std::string command_;
  std::pair<const char*, const char*> script_;
  std::filesystem::path dir_;
  bool made_ = false;
};

}  // namespace panels_test

#endif  // TOOLS_PANELS_TESTS_MADE_ONCE_H_
