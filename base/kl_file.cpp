#include "base/kl_file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"
#include "base/kl_encoding_imp.h"
#include "base/kl_file_imp.h"
#include "base/kl_memory.h"

CKL_SystemPath::CKL_SystemPath(CKL_ByteStringView path) { Assign(path.GetPtr(), path.GetLength()); }

CKL_SystemPath::CKL_SystemPath(CKL_WideStringView path) {
  CKL_ByteString bytes;
  if (!KL_SystemFileName(path, &bytes)) return;
  Assign(bytes, bytes.GetLength());
}

// File names convert through the strict UTF-8 codec, which carries the
// bytes that are not UTF-8 instead of replacing them.
CKL_WideString KL_WideFileName(CKL_ByteStringView name) {
  return encoding_detail::DecodeFileName(name);
}

CKL_WideString KL_DisplayFileName(CKL_WideStringView name) {
  CKL_WideString shown(name);
  for (int i = 0; i < shown.GetLength(); ++i) {
    if (shown[i] >= 0xDC80 && shown[i] <= 0xDCFF &&
        (i == 0 || shown[i - 1] < 0xD800 || shown[i - 1] > 0xDBFF))
      shown.SetAt(i, 0xFFFD);
  }
  return shown;
}

bool KL_SystemFileName(CKL_WideStringView name, CKL_ByteString* bytes) {
  return encoding_detail::EncodeFileName(name, bytes);
}

void CKL_SystemPath::Assign(const char* data, int length) {
  valid_ = length > 0 && length < static_cast<int>(sizeof(buffer_)) && !memchr(data, 0, length);
  if (!valid_) return;
  memcpy(buffer_, data, length);
  buffer_[length] = 0;
}

struct KL_FolderHandle : public CKL_Object {
  DIR* dir = nullptr;
  // The entry the next KL_GetNextFile hands out.
  char name[NAME_MAX + 1];
  bool is_folder = false;
  bool ended = false;
};

namespace file_detail {

// Closes a descriptor when it goes out of scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ~ScopedFd() {
    if (fd_ >= 0) close(fd_);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the system reports a failure (for written files,
  // a lost write).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, size_t size) {
  while (size) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies everything from the current offset of from to to.
bool CopyData(int from, int to) {
  constexpr size_t kChunk = 0x40000;
  std::unique_ptr<char, KL_FreeDeleter> buffer(static_cast<char*>(KL_Alloc(kChunk)));
  if (!buffer) return false;
  for (;;) {
    ssize_t n = read(from, buffer.get(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, buffer.get(), static_cast<size_t>(n))) return false;
  }
}

// Copies the file from, data and read/write/execute bits (not set-id bits,
// which a copy must not carry), into a new file to: with
// unique_name, to is a mkostemp template completed in place; otherwise to
// must not exist yet. On failure the new file is deleted.
bool CopyToNewFile(const char* from, char* to, bool unique_name) {
  ScopedFd source(open(from, O_RDONLY | O_CLOEXEC));
  struct stat info;
  if (source.get() < 0 || fstat(source.get(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  int fd = unique_name ? mkostemp(to, O_CLOEXEC)
                       : open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ScopedFd target(fd);
  if (!CopyData(source.get(), target.get()) || fchmod(target.get(), info.st_mode & 0777) != 0 ||
      !target.Close()) {
    unlink(to);
    return false;
  }
  return true;
}

bool SameFile(const char* a, const char* b) {
  struct stat info_a, info_b;
  return stat(a, &info_a) == 0 && stat(b, &info_b) == 0 && info_a.st_dev == info_b.st_dev &&
         info_a.st_ino == info_b.st_ino;
}

bool FileExists(const char* path) {
  struct stat info;
  return path && stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DeleteFile(const char* path) { return path && unlink(path) == 0; }

bool CopyFile(const char* from, const char* to) {
  if (!from || !to || SameFile(from, to)) return false;
  // Replacing is renaming, which the target's own permission bits do not
  // stop; a target that could not be overwritten in place is kept.
  if (access(to, F_OK) == 0 && access(to, W_OK) != 0) return false;
  // The copy is built under a unique name in the target's folder, then
  // renamed over the target in one step.
  static constexpr char kName[] = ".kl_copy_XXXXXX";
  const char* slash = strrchr(to, '/');
  size_t folder_length = slash ? static_cast<size_t>(slash - to) + 1 : 0;
  char temporary[PATH_MAX];
  if (folder_length + sizeof(kName) > sizeof(temporary)) return false;
  memcpy(temporary, to, folder_length);
  memcpy(temporary + folder_length, kName, sizeof(kName));
  if (!CopyToNewFile(from, temporary, true)) return false;
  if (rename(temporary, to) != 0) {
    unlink(temporary);
    return false;
  }
  return true;
}

bool MoveFile(const char* from, const char* to) {
  if (!from || !to) return false;
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // The file system cannot refuse to replace in the same step; check first.
    struct stat info;
    if (lstat(to, &info) == 0) return false;
    return rename(from, to) == 0;
  }
  if (errno != EXDEV) return false;
  char target[PATH_MAX];
  size_t length = strlen(to);
  if (length >= sizeof(target)) return false;
  memcpy(target, to, length + 1);
  if (!CopyToNewFile(from, target, false)) return false;
  if (unlink(from) != 0) {
    unlink(target);
    return false;
  }
  return true;
}

// Loads the next entry of the listing into the handle, or ends it.
void Advance(KL_FolderHandle* handle) {
  struct dirent* entry = readdir(handle->dir);
  if (!entry) {
    handle->ended = true;
    return;
  }
  strcpy(handle->name, entry->d_name);
  if (entry->d_type == DT_DIR) {
    handle->is_folder = true;
  } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
    struct stat info;
    handle->is_folder =
        fstatat(dirfd(handle->dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
  } else {
    handle->is_folder = false;
  }
}

KL_FolderHandle* OpenFolder(const char* path) {
  if (!path) return nullptr;
  auto* handle = new KL_FolderHandle;
  if (!handle) return nullptr;
  handle->dir = opendir(path);
  if (!handle->dir) {
    delete handle;
    return nullptr;
  }
  Advance(handle);
  return handle;
}

// A file name read as UTF-8. Invalid bytes become U+FFFD rather than
// vanishing, so the result never names a different existing file.
CKL_WideString WideName(const char* name) {
  CKL_ByteStringView bytes(name);
  CKL_WideString wide;
  int length = KL_MultiByteToWide(KL_CODEPAGE_UTF8, bytes, nullptr, 0);
  char16_t* units = length > 0 ? wide.GetBuffer(length) : nullptr;
  if (!units) return wide;
  wide.ReleaseBuffer(KL_MultiByteToWide(KL_CODEPAGE_UTF8, bytes, units, length));
  return wide;
}

}  // namespace file_detail

bool KL_MakeFolders(const char* path) {
  if (!path || !*path) return false;
  if (mkdir(path, 0700) != 0 && errno == ENOENT) {
    const std::string folder(path);
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
      mkdir(folder.substr(0, at).c_str(), 0700);
    mkdir(path, 0700);
  }
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool KL_FileBehindLinks(const char* path, CKL_ByteString* target) {
  if (!path || !*path || !target) {
    errno = EINVAL;
    return false;
  }
  constexpr int kMostLinks = 40;
  std::string name = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0) {
      if (errno != ENOENT) return false;
    } else if (S_ISLNK(info.st_mode)) {
      char link[4096];
      const ssize_t length = readlink(name.c_str(), link, sizeof(link));
      if (length < 0) return false;
      if (length == 0 || static_cast<size_t>(length) == sizeof(link)) {
        errno = ENAMETOOLONG;
        return false;
      }
      const size_t slash = name.rfind('/');
      const std::string to(link, static_cast<size_t>(length));
      name = to.front() == '/' || slash == std::string::npos ? to : name.substr(0, slash + 1) + to;
      continue;
    }
    *target = CKL_ByteString(name.data(), static_cast<int>(name.size()));
    return true;
  }
  errno = ELOOP;
  return false;
}

bool KL_FileExists(CKL_ByteStringView path) {
  return file_detail::FileExists(CKL_SystemPath(path).Get());
}

bool KL_FileExists(CKL_WideStringView path) {
  return file_detail::FileExists(CKL_SystemPath(path).Get());
}

bool KL_DeleteFile(CKL_ByteStringView path) {
  return file_detail::DeleteFile(CKL_SystemPath(path).Get());
}

bool KL_DeleteFile(CKL_WideStringView path) {
  return file_detail::DeleteFile(CKL_SystemPath(path).Get());
}

bool KL_CopyFile(CKL_ByteStringView from, CKL_ByteStringView to) {
  return file_detail::CopyFile(CKL_SystemPath(from).Get(), CKL_SystemPath(to).Get());
}

bool KL_CopyFile(CKL_WideStringView from, CKL_WideStringView to) {
  return file_detail::CopyFile(CKL_SystemPath(from).Get(), CKL_SystemPath(to).Get());
}

bool KL_MoveFile(CKL_ByteStringView from, CKL_ByteStringView to) {
  return file_detail::MoveFile(CKL_SystemPath(from).Get(), CKL_SystemPath(to).Get());
}

bool KL_MoveFile(CKL_WideStringView from, CKL_WideStringView to) {
  return file_detail::MoveFile(CKL_SystemPath(from).Get(), CKL_SystemPath(to).Get());
}

KL_FolderHandle* KL_OpenFolder(CKL_ByteStringView path) {
  return file_detail::OpenFolder(CKL_SystemPath(path).Get());
}

KL_FolderHandle* KL_OpenFolder(CKL_WideStringView path) {
  return file_detail::OpenFolder(CKL_SystemPath(path).Get());
}

bool KL_GetNextFile(KL_FolderHandle* handle, CKL_ByteString* name, bool* is_folder) {
  if (!handle || handle->ended) return false;
  *name = handle->name;
  *is_folder = handle->is_folder;
  file_detail::Advance(handle);
  return true;
}

bool KL_GetNextFile(KL_FolderHandle* handle, CKL_WideString* name, bool* is_folder) {
  if (!handle || handle->ended) return false;
  *name = file_detail::WideName(handle->name);
  *is_folder = handle->is_folder;
  file_detail::Advance(handle);
  return true;
}

void KL_CloseFolder(KL_FolderHandle* handle) {
  if (!handle) return;
  closedir(handle->dir);
  delete handle;
}

char KL_GetFolderSeparator() { return '/'; }

int KL_OpenWithoutWaiting(const char* path, int flags, unsigned int mode) {
  int fd;
  do {
    fd = open(path, flags | O_NONBLOCK, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0 && !(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
