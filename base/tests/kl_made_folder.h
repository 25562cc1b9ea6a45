// A folder of fixture files that a shell command makes (a Python script
// with pikepdf or reportlab, as a rule), made once per test program: such a
// start costs more CPU time than most whole-program tests' own work. Each
// test gets a copy of everything in it, as tests save over their files.
#ifndef BASE_TESTS_KL_MADE_FOLDER_H_
#define BASE_TESTS_KL_MADE_FOLDER_H_

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace kl_test {

class MadeFolder {
 public:
  using Script = std::pair<std::string, std::string>;  // file name, text

  // The command runs in a folder of its own that holds the scripts.
  MadeFolder(std::vector<Script> scripts, std::string command)
      : scripts_(std::move(scripts)), command_(std::move(command)) {}
  ~MadeFolder() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  MadeFolder(const MadeFolder&) = delete;
  MadeFolder& operator=(const MadeFolder&) = delete;

  // Copies the scripts and what the command made into dir; false when the
  // command failed (a failure is not kept: the next call runs it again).
  bool CopyInto(const std::filesystem::path& dir) {
    if (!made_ && !Make()) return false;
    std::error_code error;
    std::filesystem::copy(dir_, dir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
  }

 private:
  bool Make() {
    std::error_code error;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
    std::string name = (std::filesystem::temp_directory_path() / "made_XXXXXX").string();
    if (!mkdtemp(name.data())) return false;
    dir_ = name;
    for (const Script& script : scripts_) std::ofstream(dir_ / script.first) << script.second;
    made_ = std::system(("cd '" + dir_.string() + "' && " + command_).c_str()) == 0;
    return made_;
  }

  std::vector<Script> scripts_;
  std::string command_;
  std::filesystem::path dir_;
  bool made_ = false;
};

}  // namespace kl_test

#endif  // BASE_TESTS_KL_MADE_FOLDER_H_
