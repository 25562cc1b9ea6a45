#include "platform/testing/session_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace plat::test {
namespace {

constexpr char kPrefix[] = "plat-session-";

bool AllOf(const std::string& text, size_t from, size_t to, int (*is)(int)) {
  if (from >= to || to > text.size()) return false;
  for (size_t i = from; i < to; ++i) {
    if (!is(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// The process a folder name gives (0 for the older form without one, -1
// for a name that is no session folder's: the shared font cache
// "plat-session-fc-cache" among them).
long OwnerOf(const std::string& name) {
  const size_t start = sizeof(kPrefix) - 1;
  if (name.compare(0, start, kPrefix) != 0) return -1;
  if (name.size() == start + 6 && AllOf(name, start, name.size(), isalnum)) return 0;
  const size_t dash = name.find('-', start);
  if (dash == std::string::npos || name.size() != dash + 7 || !AllOf(name, start, dash, isdigit) ||
      !AllOf(name, dash + 1, name.size(), isalnum)) {
    return -1;
  }
  return std::strtol(name.c_str() + start, nullptr, 10);
}

}  // namespace

int RemoveStaleSessionFolders(const std::string& root, std::chrono::seconds age) {
  DIR* dir = opendir(root.c_str());
  if (!dir) return 0;
  const time_t cutoff = std::time(nullptr) - static_cast<time_t>(age.count());
  const uid_t uid = getuid();
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const long owner = OwnerOf(name);
    if (owner < 0) continue;
    const std::string path = root + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid ||
        st.st_mtime > cutoff) {
      continue;
    }
    // A live process keeps its folder, however old (kill answers EPERM for
    // another user's process and ESRCH only for an ended one).
    if (owner > 0 && (kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH)) continue;
    std::error_code ignored;
    if (std::filesystem::remove_all(path, ignored) > 0) ++removed;
  }
  closedir(dir);
  return removed;
}

int SweepStaleSessionFolders(const std::string& root, std::chrono::seconds interval,
                             std::chrono::seconds age) {
  const std::string stamp = root + "/" + kPrefix + "swept-" + std::to_string(getuid());
  struct stat st;
  if (lstat(stamp.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode) && st.st_uid == getuid()) {
      // A stamp from the future (a clock set back) counts as old.
      const time_t now = std::time(nullptr);
      if (st.st_mtime <= now && now - st.st_mtime < static_cast<time_t>(interval.count()))
        return -1;
      utimensat(AT_FDCWD, stamp.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    }
  } else if (errno == ENOENT) {
    const int fd = open(stamp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);
  }
  return RemoveStaleSessionFolders(root, age);
}

std::string MakeSessionFolder() {
  static std::once_flag swept;
  std::call_once(swept, [] { SweepStaleSessionFolders("/tmp"); });
  std::string name = "/tmp/" + std::string(kPrefix) + std::to_string(getpid()) + "-XXXXXX";
  if (!mkdtemp(name.data())) return {};
  return name;
}

}  // namespace plat::test
