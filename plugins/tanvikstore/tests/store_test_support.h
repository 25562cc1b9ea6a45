// Shared pieces of the plug-in's tests: a private data folder per test
// (XDG_DATA_HOME and HOME point into it), files read and written whole,
// shell commands, and the plug-in's resources registered for the test
// program so that the utilities linked into it find their pictures.
#ifndef PLUGINS_TANVIKSTORE_TESTS_STORE_TEST_SUPPORT_H_
#define PLUGINS_TANVIKSTORE_TESTS_STORE_TEST_SUPPORT_H_

#include <filesystem>
#include <string>

namespace store_test {

namespace fs = std::filesystem;

// A fresh folder that becomes $XDG_DATA_HOME and $HOME until destroyed
// (then both are restored and the folder removed).
class DataHome {
 public:
  DataHome();
  ~DataHome();
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;
  const fs::path& Root() const { return root_; }
  // "<root>/kelstreader/ebook/"
  fs::path Ebook() const { return root_ / "kelstreader" / "ebook"; }
  fs::path ShelfFile() const { return Ebook() / "LocalAccount" / "defaultUsrShelf.xml"; }

 private:
  fs::path root_;
  std::string old_xdg_, old_home_;
  bool had_xdg_ = false, had_home_ = false;
};

std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);
// Runs a shell command; its exit code, with its standard output in out.
int Run(const std::string& command, std::string* out = nullptr);
bool HasTool(const std::string& name);
// Takes from the calling thread the capabilities that let it read and
// write past files' permissions (which a test run as root has), so that a
// file without read permission cannot be read by it. Other threads keep
// theirs.
void DropFilePermissionOverride();
// The plug-in's pack registered for the test program (once).
void RegisterStoreResources();

}  // namespace store_test

#endif  // PLUGINS_TANVIKSTORE_TESTS_STORE_TEST_SUPPORT_H_
