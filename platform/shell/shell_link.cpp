// Links the desktop makes: symbolic links and ".desktop" files of
// Type=Link. Windows ".lnk" files mean nothing here.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"

namespace plat {

bool ResolveShellLink(const std::u16string& path, std::u16string* target) {
  if (!target) return false;
  target->clear();
  const std::string p = PosixPath(path.c_str());
  struct stat st {};
  if (p.empty() || lstat(p.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    char buf[PATH_MAX];
    const ssize_t n = readlink(p.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return false;
    std::string to(buf, static_cast<size_t>(n));
    if (to[0] != '/') to = p.substr(0, p.rfind('/') + 1) + to;
    *target = FileNameToUtf16(to);
    return true;
  }
  const size_t dot = p.rfind('.');
  if (!S_ISREG(st.st_mode) || dot == std::string::npos || p.substr(dot) != ".desktop" ||
      st.st_size > 64 * 1024) {
    return false;
  }
  std::ifstream in(p);
  std::string line, group, type, url;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      group = line;
      continue;
    }
    if (group != "[Desktop Entry]") continue;
    if (line.rfind("Type=", 0) == 0) type = line.substr(5);
    if (line.rfind("URL=", 0) == 0) url = line.substr(4);
  }
  if (type != "Link" || url.empty()) return false;
  *target = Utf8ToUtf16(url);
  return true;
}

}  // namespace plat
