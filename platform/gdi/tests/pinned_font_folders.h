// The folders of the pinned font packages (found with dpkg -L), which the
// text tests and the test session give fontconfig as its only fonts.
// Header-only so that platform/testing can use it without linking the gdi
// test suite.
#ifndef PLATFORM_GDI_TESTS_PINNED_FONT_FOLDERS_H_
#define PLATFORM_GDI_TESTS_PINNED_FONT_FOLDERS_H_

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace gdi_test {

// Each folder once, in the order dpkg lists the packages' font files; empty
// when none of the packages is installed.
inline std::vector<std::string> PinnedFontFolders() {
  std::vector<std::string> dirs;
  for (const char* pkg :
       {"fonts-dejavu-core", "fonts-liberation2", "fonts-noto-cjk", "fonts-urw-base35"}) {
    const std::string cmd = std::string("dpkg -L ") + pkg + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) continue;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
      std::string f(line);
      while (!f.empty() && (f.back() == '\n' || f.back() == '\r')) f.pop_back();
      const auto dot = f.rfind('.');
      if (dot == std::string::npos) continue;
      const std::string ext = f.substr(dot);
      if (ext != ".ttf" && ext != ".ttc" && ext != ".otf" && ext != ".t1") continue;
      const std::string dir = f.substr(0, f.rfind('/'));
      if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
    }
    pclose(p);
  }
  return dirs;
}

}  // namespace gdi_test

#endif  // PLATFORM_GDI_TESTS_PINNED_FONT_FOLDERS_H_
