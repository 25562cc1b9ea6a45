#include "platform/testing/shell_session.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace plat {
namespace test {

namespace {
constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                      "TMPDIR"};
}  // namespace

PrivateHome::PrivateHome() {
  char tmpl[] = "/tmp/plat-home-XXXXXX";
  if (mkdtemp(tmpl)) home_ = tmpl;
  for (const char* name : kVariables) {
    const char* old = std::getenv(name);
    saved_.push_back({name, {old != nullptr, old ? old : ""}});
  }
  std::filesystem::create_directories(home_ + "/.config");
  std::filesystem::create_directories(home_ + "/tmp");
  setenv("HOME", home_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home_ + "/.local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home_ + "/.cache").c_str(), 1);
  setenv("TMPDIR", (home_ + "/tmp").c_str(), 1);
}

PrivateHome::~PrivateHome() {
  for (const auto& [name, value] : saved_) {
    if (value.first) {
      setenv(name.c_str(), value.second.c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::error_code ignored;
  // Read-only files a test left are still removed.
  std::filesystem::permissions(home_, std::filesystem::perms::owner_all, ignored);
  for (auto it = std::filesystem::recursive_directory_iterator(home_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(home_, ignored);
}

void PrivateHome::WriteUserDirs(const std::string& text) const {
  const std::string path = home_ + "/.config/user-dirs.dirs";
  if (text.empty()) {
    std::filesystem::remove(path);
    return;
  }
  std::ofstream(path) << text;
}

void PrivateHome::MakeFolder(const std::string& relative) const {
  std::filesystem::create_directories(Path(relative));
}

}  // namespace test
}  // namespace plat
