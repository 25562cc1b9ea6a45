// The shell's test support: a private home for a test, so special
// folders, temporary files and mail copies land in the test's own folder.
#ifndef PLATFORM_TESTING_SHELL_SESSION_H_
#define PLATFORM_TESTING_SHELL_SESSION_H_

#include <string>
#include <utility>
#include <vector>

namespace plat {
namespace test {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and TMPDIR
// into a fresh folder (config, data, cache and tmp below home); restores
// the variables and removes the folder afterwards.
class PrivateHome {
 public:
  PrivateHome();
  ~PrivateHome();
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

  const std::string& Home() const { return home_; }
  // A path below home.
  std::string Path(const std::string& relative) const { return home_ + "/" + relative; }
  // Writes $XDG_CONFIG_HOME/user-dirs.dirs (removes it for empty text).
  void WriteUserDirs(const std::string& text) const;
  // Makes a folder (and its parents) below home.
  void MakeFolder(const std::string& relative) const;

 private:
  std::string home_;
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

}  // namespace test
}  // namespace plat

#endif  // PLATFORM_TESTING_SHELL_SESSION_H_
