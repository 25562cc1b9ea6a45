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
#include "base/kl_file_imp.h"
#include "base/kl_memory.h"

CKL_SystemPath::CKL_SystemPath(CKL_ByteStringView path) { Assign(path.GetPtr(), path.GetLength()); }

CKL_SystemPath::CKL_SystemPath(CKL_WideStringView path) {
  CKL_ByteString bytes;
  if (!KL_SystemFileName(path, &bytes)) return;
  Assign(bytes, bytes.GetLength());
}

namespace file_detail {

// The length of the well-formed UTF-8 sequence at s (at most n bytes) and
// its code point; 0 when the bytes there are not one. Overlong forms,
// encoded surrogates and values past U+10FFFF are not well formed: taken as
// characters they would not encode back to the same bytes.
int DecodeOne(const unsigned char* s, int n, char32_t* code) {
  const unsigned char lead = s[0];
  int length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (n < length) return 0;
  for (int i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (s[i] & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace file_detail

CKL_WideString KL_WideFileName(CKL_ByteStringView name) {
  const auto* s = reinterpret_cast<const unsigned char*>(name.GetPtr());
  const int n = name.GetLength();
  std::u16string wide;
  wide.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n;) {
    char32_t code = 0;
    const int length = file_detail::DecodeOne(s + i, n - i, &code);
    if (length == 0) {
      wide.push_back(static_cast<char16_t>(0xDC00 + s[i]));
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      wide.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      wide.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      wide.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return CKL_WideString(wide.data(), static_cast<int>(wide.size()));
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
  *bytes = CKL_ByteString();
  const int length = name.GetLength();
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    const char16_t unit = name.GetAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && name.GetAt(i + 1) >= 0xDC00 &&
        name.GetAt(i + 1) <= 0xDFFF) {
      const char32_t code =
          0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (name.GetAt(i + 1) - 0xDC00);
      file_detail::AppendUtf8(code, &out);
      ++i;
    } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
      out.push_back(static_cast<char>(unit - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      return false;
    } else {
      file_detail::AppendUtf8(unit, &out);
    }
  }
  *bytes = CKL_ByteString(out.data(), static_cast<int>(out.size()));
  return true;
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
