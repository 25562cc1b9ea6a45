// A German numeric locale for tests that check that stored numbers keep the
// point, and the folder it is made in.
#ifndef APP_CORE_CONFIG_TESTS_GERMAN_NUMBERS_H_
#define APP_CORE_CONFIG_TESTS_GERMAN_NUMBERS_H_

#include <gnu/libc-version.h>
#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace config_test {

// The folder (for LOCPATH) holding de_DE.UTF-8, made once per build tree and
// C library: localedef takes some 1.7 s of processor time, and four tests in
// three programs ask for the same locale. A run that cannot share it (no
// build tree, a failed rename) makes one of its own. Empty when no locale
// could be made. Borrowed: valid while the build tree is.
inline const std::string& GermanLocaleFolder() {
  static const std::string folder = []() -> std::string {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::path(PAGORY_BIN_DIR).parent_path() / "testlocales";
    const fs::path shared = root / (std::string("glibc-") + gnu_get_libc_version());
    if (fs::exists(shared / "de_DE.UTF-8", ec)) return shared.string();
    fs::create_directories(root, ec);
    std::string made = (ec ? fs::temp_directory_path() : root).string() + "/locale-XXXXXX";
    if (!mkdtemp(made.data())) return {};
    const std::string make =
        "localedef -i de_DE -f UTF-8 '" + made + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
      fs::remove_all(made, ec);
      return {};
    }
    // Another program may have made it meanwhile: then its copy is used.
    fs::rename(made, shared, ec);
    if (!ec) return shared.string();
    if (fs::exists(shared / "de_DE.UTF-8", ec)) {
      fs::remove_all(made, ec);
      return shared.string();
    }
    return made;
  }();
  return folder;
}

// Numbers print with a decimal comma for the life of the object.
class GermanNumbers {
 public:
  GermanNumbers() {
    const std::string& folder = GermanLocaleFolder();
    if (folder.empty()) return;
    setenv("LOCPATH", folder.c_str(), 1);
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) return;
    char probe[16];
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    active_ = std::string(probe) == "1,5";
  }
  ~GermanNumbers() {
    setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
  }
  GermanNumbers(const GermanNumbers&) = delete;
  GermanNumbers& operator=(const GermanNumbers&) = delete;

  // Whether numbers now print with a decimal comma.
  bool IsActive() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace config_test

#endif  // APP_CORE_CONFIG_TESTS_GERMAN_NUMBERS_H_
