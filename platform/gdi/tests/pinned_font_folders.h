// The folders of the pinned font packages (as dpkg lists them), which the
// text tests and the test session give fontconfig as its only fonts.
// Header-only so that platform/testing can use it without linking the gdi
// test suite.
#ifndef PLATFORM_GDI_TESTS_PINNED_FONT_FOLDERS_H_
#define PLATFORM_GDI_TESTS_PINNED_FONT_FOLDERS_H_

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace gdi_test {

// The files a package installed, one a line, as `dpkg -L` lists them. The
// list is read from dpkg's own record of the package: every UI session of
// every test program asks for it, and `dpkg -L` parses the whole package
// database each time (some 8% of all the tests' processor time went
// there). A package dpkg records under its architecture, or a system whose
// records lie elsewhere, is asked through `dpkg -L`.
inline std::vector<std::string> PackageFiles(const char* pkg) {
  std::vector<std::string> files;
  auto add = [&files](std::string f) {
    while (!f.empty() && (f.back() == '\n' || f.back() == '\r')) f.pop_back();
    files.push_back(std::move(f));
  };
  char line[4096];
  if (FILE* list = std::fopen(("/var/lib/dpkg/info/" + std::string(pkg) + ".list").c_str(), "r")) {
    while (std::fgets(line, sizeof line, list)) add(line);
    std::fclose(list);
    return files;
  }
  const std::string cmd = std::string("dpkg -L ") + pkg + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return files;
  while (std::fgets(line, sizeof line, p)) add(line);
  pclose(p);
  return files;
}

// Each folder once, in the order dpkg lists the packages' font files; empty
// when none of the packages is installed.
inline std::vector<std::string> PinnedFontFolders() {
  std::vector<std::string> dirs;
  for (const char* pkg :
       {"fonts-dejavu-core", "fonts-liberation2", "fonts-noto-cjk", "fonts-urw-base35"}) {
    for (const std::string& f : PackageFiles(pkg)) {
      const auto dot = f.rfind('.');
      if (dot == std::string::npos) continue;
      const std::string ext = f.substr(dot);
      if (ext != ".ttf" && ext != ".ttc" && ext != ".otf" && ext != ".t1") continue;
      const std::string dir = f.substr(0, f.rfind('/'));
      if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
    }
  }
  return dirs;
}

}  // namespace gdi_test

#endif  // PLATFORM_GDI_TESTS_PINNED_FONT_FOLDERS_H_
