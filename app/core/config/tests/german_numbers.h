// A German numeric locale made into a temporary folder for the life of the
// object, so that tests can check that stored numbers keep the point.
#ifndef APP_CORE_CONFIG_TESTS_GERMAN_NUMBERS_H_
#define APP_CORE_CONFIG_TESTS_GERMAN_NUMBERS_H_

#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>

namespace config_test {

class GermanNumbers {
 public:
  GermanNumbers() {
    char templ[] = "/tmp/locale-XXXXXX";
    if (!mkdtemp(templ)) return;
    folder_ = templ;
    const std::string make =
        "localedef -i de_DE -f UTF-8 " + folder_ + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    setenv("LOCPATH", folder_.c_str(), 1);
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) return;
    char probe[16];
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    active_ = std::string(probe) == "1,5";
  }
  ~GermanNumbers() {
    setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  GermanNumbers(const GermanNumbers&) = delete;
  GermanNumbers& operator=(const GermanNumbers&) = delete;

  // Whether numbers now print with a decimal comma.
  bool IsActive() const { return active_; }

 private:
  std::string folder_;
  bool active_ = false;
};

}  // namespace config_test

#endif  // APP_CORE_CONFIG_TESTS_GERMAN_NUMBERS_H_
