// What a whole-program markup test's fixture script writes, made once per
// test program: a Python start with reportlab or pikepdf costs more CPU
// time than most of these tests' own work, and a script given the same
// folder contents writes the same files.
#ifndef MARKUP_BASE_TESTS_MARKUP_SCRIPT_CACHE_H_
#define MARKUP_BASE_TESTS_MARKUP_SCRIPT_CACHE_H_

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "platform/testing/uiprobe_run.h"

class MarkupScriptCache {
 public:
  ~MarkupScriptCache() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  // Gives dir what python3 running its script there writes; false when the
  // script failed. The first test with these folder contents runs the script
  // in a copy of the folder, later ones get copies of the result (the tests
  // change their files in place). A failed run is not kept.
  bool RunIn(const std::filesystem::path& dir, const std::string& script) {
    namespace fs = std::filesystem;
    const std::string key = script + '\n' + Contents(dir);
    auto it = made_.find(key);
    if (it == made_.end()) {
      if (root_.empty()) root_ = uiprobe_run::MakeTempDir("markup_scripts_");
      if (root_.empty()) return false;
      const fs::path folder = root_ / std::to_string(runs_++);
      std::error_code error;
      fs::copy(dir, folder, fs::copy_options::recursive, error);
      int status = 0;
      uiprobe_run::Shell("cd '" + folder.string() + "' && " PAGORY_PYTHON " " + script, &status);
      if (error || status != 0) {
        fs::remove_all(folder, error);
        return false;
      }
      it = made_.emplace(key, folder).first;
    }
    std::error_code error;
    fs::copy(it->second, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    return !error;
  }

 private:
  // Each file's name and bytes, in name order.
  static std::string Contents(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string out;
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      out += file.lexically_relative(dir).string() + '\0' +
             std::string(std::istreambuf_iterator<char>(in), {}) + '\0';
    }
    return out;
  }

  std::filesystem::path root_;
  int runs_ = 0;
  std::map<std::string, std::filesystem::path> made_;
};

#endif  // MARKUP_BASE_TESTS_MARKUP_SCRIPT_CACHE_H_
