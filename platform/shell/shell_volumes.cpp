// Volumes: Linux has no drive letters, so the mounted volumes a user
// would pick stand in for them.
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace volume_detail {

// mountinfo escapes space, tab, newline and backslash as \ooo.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
        s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

constexpr const char* kRemote[] = {"nfs",        "nfs4",  "cifs", "smb3",      "smbfs",
                                   "ncpfs",      "afs",   "ceph", "glusterfs", "9p",
                                   "fuse.sshfs", "sshfs", "davfs"};

bool IsRemote(const std::string& type) {
  for (const char* r : kRemote)
    if (type == r) return true;
  return false;
}

std::string ReadSmall(const std::string& path) {
  std::ifstream in(path);
  std::string s;
  std::getline(in, s);
  return s;
}

std::vector<MountEntry> SystemMounts() {
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseMountInfo(ss.str());
}

bool UnderFolder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

std::string UserName() {
  if (const passwd* pw = getpwuid(getuid())) return pw->pw_name;
  return {};
}

}  // namespace volume_detail

std::vector<MountEntry> ParseMountInfo(const std::string& text) {
  std::vector<MountEntry> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    std::string word;
    while (fields >> word) f.push_back(word);
    // id parent major:minor root mount-point options [optional...] - type source ...
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (f.size() < 7 || dash + 1 >= f.size()) continue;
    MountEntry e;
    const size_t colon = f[2].find(':');
    if (colon == std::string::npos) continue;
    e.major = static_cast<unsigned>(std::strtoul(f[2].c_str(), nullptr, 10));
    e.minor = static_cast<unsigned>(std::strtoul(f[2].c_str() + colon + 1, nullptr, 10));
    e.mount_point = volume_detail::Unescape(f[4]);
    e.fs_type = f[dash + 1];
    e.source = dash + 2 < f.size() ? volume_detail::Unescape(f[dash + 2]) : std::string();
    if (e.mount_point.empty() || e.mount_point[0] != '/') continue;
    out.push_back(std::move(e));
  }
  return out;
}

UINT DriveTypeOf(const std::string& path, const std::vector<MountEntry>& mounts,
                 const std::string& sys_root) {
  // Windows drive roots have no meaning here.
  if (path.size() >= 2 && path[1] == ':') return DRIVE_NO_ROOT_DIR;
  char resolved[PATH_MAX];
  if (path.empty() || !realpath(path.c_str(), resolved)) return DRIVE_NO_ROOT_DIR;
  const std::string real = resolved;
  const MountEntry* best = nullptr;
  for (const MountEntry& m : mounts) {
    const bool holds = m.mount_point == "/" || real == m.mount_point ||
                       volume_detail::UnderFolder(real, m.mount_point);
    // Later lines stack over earlier ones at the same point.
    if (holds && (!best || m.mount_point.size() >= best->mount_point.size())) best = &m;
  }
  if (!best) return DRIVE_FIXED;
  const std::string& type = best->fs_type;
  if (volume_detail::IsRemote(type)) return DRIVE_REMOTE;
  if (type == "tmpfs" || type == "ramfs") return DRIVE_RAMDISK;
  if (type == "iso9660" || type == "udf") return DRIVE_CDROM;
  if (best->source.rfind("/dev/", 0) == 0) {
    const std::string dev =
        sys_root + "/dev/block/" + std::to_string(best->major) + ":" + std::to_string(best->minor);
    std::string removable = volume_detail::ReadSmall(dev + "/removable");
    if (removable.empty()) removable = volume_detail::ReadSmall(dev + "/../removable");
    if (removable == "1") return DRIVE_REMOVABLE;
  }
  return DRIVE_FIXED;
}

}  // namespace plat

extern "C" {

DWORD GetLogicalDriveStringsW(DWORD size, LPWSTR buffer) {
  using namespace plat::volume_detail;
  const std::string user = UserName();
  std::vector<std::string> roots = {"/"};
  for (const plat::MountEntry& m : SystemMounts()) {
    const bool place = UnderFolder(m.mount_point, "/media") || UnderFolder(m.mount_point, "/mnt") ||
                       (!user.empty() && UnderFolder(m.mount_point, "/run/media/" + user));
    const bool volume = m.source.rfind("/dev/", 0) == 0 || IsRemote(m.fs_type);
    if (!place || !volume) continue;
    bool seen = false;
    for (const std::string& r : roots) seen = seen || r == m.mount_point + "/";
    if (!seen) roots.push_back(m.mount_point + "/");
  }
  std::u16string block;
  for (const std::string& r : roots) {
    block += plat::FileNameToUtf16(r);
    block += u'\0';
  }
  // The length without the final NUL; the size needed with it when short.
  if (!buffer || size < block.size() + 1) return static_cast<DWORD>(block.size() + 1);
  std::copy(block.begin(), block.end(), buffer);
  buffer[block.size()] = 0;
  return static_cast<DWORD>(block.size());
}

UINT GetDriveTypeW(LPCWSTR path) {
  std::string p;
  if (path && *path) {
    p = plat::PosixPath(path);
  } else {
    char cwd[PATH_MAX];
    p = getcwd(cwd, sizeof cwd) ? cwd : "/";
  }
  return plat::DriveTypeOf(p, plat::volume_detail::SystemMounts());
}

}  // extern "C"
