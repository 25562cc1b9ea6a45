#include "plugins/tanvikstore/entry/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "plugins/tanvikstore/entry/store_util.h"

namespace {

Store_DeleteHook& Hook() {
  static Store_DeleteHook hook;
  return hook;
}

// The components of relative, or false when one is empty, "." or "..".
bool SplitPlain(std::string_view relative, std::vector<std::string>& parts) {
  while (!relative.empty()) {
    const size_t slash = relative.find('/');
    const std::string_view part = relative.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    relative.remove_prefix(slash + 1);
    if (relative.empty()) return false;
  }
  return !parts.empty();
}

// The components of path below folder, or false when it is not below it.
bool RelativeParts(const std::u16string& folder, const std::u16string& path,
                   std::vector<std::string>& parts) {
  std::string base = Store_FilePath(folder);
  const std::string full = Store_FilePath(path);
  if (base.empty() || full.empty() || base.front() != '/') return false;
  if (base.find('\0') != std::string::npos || full.find('\0') != std::string::npos) return false;
  if (base.back() != '/') base += '/';
  if (full.size() <= base.size() || full.compare(0, base.size(), base) != 0) return false;
  return SplitPlain(std::string_view(full).substr(base.size()), parts);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

}  // namespace

std::u16string Store_GetImportFolder() {
  const std::u16string data = Store_GetDataFolder();
  return data.empty() ? data : data + u"LocalImport/";
}

std::u16string Store_GetPurchasedFolder() {
  const std::u16string data = Store_GetDataFolder();
  return data.empty() ? data : data + u"purchased/";
}

bool Store_IsBelowFolder(const std::u16string& folder, const std::u16string& path) {
  std::vector<std::string> parts;
  return RelativeParts(folder, path, parts);
}

void Store_SetDeleteHook(Store_DeleteHook hook) { Hook() = std::move(hook); }

bool Store_DeleteFileInFolder(const std::u16string& folder, const std::u16string& path) {
  std::vector<std::string> parts;
  if (!RelativeParts(folder, path, parts)) return false;
  // The folder itself may be reached through a link (a data home that is
  // one); below it every step is opened without following links, so what
  // is deleted is the entry the components name and nothing a link points
  // to.
  Fd dir(::open(Store_FilePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return false;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    dir.reset(
        ::openat(dir.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0) return false;
  }
  if (::faccessat(dir.get(), parts.back().c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (Hook() && Hook()(Store_FilePath(path))) return false;
  return ::unlinkat(dir.get(), parts.back().c_str(), 0) == 0;
}
