#include "platform/system/win_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/kl_file.h"
#include "platform/system/handle_table.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"

namespace plat {
namespace file_detail {

// A file or a directory opened by CreateFileW.
class FileObject : public HandleObject {
 public:
  explicit FileObject(int fd) : fd(fd) {}
  ~FileObject() override {
    if (fd >= 0) close(fd);
  }
  int fd;
};

// A directory walk: the matching entries, read at FindFirstFileW.
class FindObject : public HandleObject {
 public:
  std::vector<WIN32_FIND_DATAW> entries;
  size_t next = 0;
};

std::atomic<bool> g_fake_cross_device{false};

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ParentOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string LastPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<FileObject> LookupFile(HANDLE file) {
  auto object = LookupHandleAs<HandleObject>(HandleValue(file), HandleKind::kFile);
  auto f = std::dynamic_pointer_cast<FileObject>(object);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

// Case folding for wildcard matches, one UTF-16 unit at a time (names of
// other planes match exactly).
char16_t FoldUnit(char16_t c) {
  if (c < 0x80) return static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

bool WildcardMatch(std::u16string_view pattern, std::u16string_view name) {
  // Iterative matcher with one backtrack point for the last "*": linear in
  // practice and never recursive, so a hostile pattern cannot exhaust the
  // stack.
  size_t p = 0, n = 0, star = std::u16string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      mark = n;
    } else if (p < pattern.size() &&
               (pattern[p] == u'?' || FoldUnit(pattern[p]) == FoldUnit(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

DWORD AttributesOf(const struct stat& st, const std::string& name) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  if ((st.st_mode & 0222) == 0) a |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

bool StatPath(const std::string& path, struct stat* st) {
  // A dangling link is still listed: its own status stands in.
  return stat(path.c_str(), st) == 0 || lstat(path.c_str(), st) == 0;
}

void FillFindData(const struct stat& st, const std::string& name, WIN32_FIND_DATAW* d) {
  std::memset(d, 0, sizeof *d);
  d->dwFileAttributes = AttributesOf(st, name);
  d->ftCreationTime = FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  d->ftLastAccessTime = FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  d->ftLastWriteTime = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  const uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  d->nFileSizeLow = static_cast<DWORD>(size);
  const std::u16string wide = FileNameToUtf16(name);
  const size_t n = std::min<size_t>(wide.size(), MAX_PATH - 1);
  std::copy_n(wide.data(), n, d->cFileName);
}

bool HasWildcard(std::u16string_view s) {
  return s.find_first_of(u"*?") != std::u16string_view::npos;
}

// Fills a Win32 size-rule buffer: the length without the terminator, or
// the size needed with it when the buffer is too small.
DWORD CopyOut(const std::u16string& text, LPWSTR buffer, DWORD size) {
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

std::string Normalise(const std::string& absolute) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= absolute.size()) {
    size_t j = absolute.find('/', i);
    if (j == std::string::npos) j = absolute.size();
    const std::string part = absolute.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += "/" + p;
  if (out.empty()) out = "/";
  // A trailing separator names a folder and stays.
  if (absolute.size() > 1 && absolute.back() == '/' && out != "/") out += "/";
  return out;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace file_detail

std::string PosixPath(const char16_t* path) {
  if (!path) return {};
  std::string out = FileNameFromUtf16(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

DWORD Win32ErrorFromErrno(int error, const std::string& path, DWORD exists_error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return file_detail::IsDirectory(file_detail::ParentOf(path)) ? ERROR_FILE_NOT_FOUND
                                                                   : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return exists_error;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ELOOP:
      return ERROR_INVALID_NAME;
    case EIO:
      return ERROR_GEN_FAILURE;
    default:
      return ERROR_GEN_FAILURE;
  }
}

FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  const int64_t ticks = seconds * 10'000'000 + nanoseconds / 100;
  return FileTimeFromUint64(
      static_cast<ULONGLONG>(ticks + static_cast<int64_t>(kFileTimeUnixEpoch)));
}

void UnixFromFileTime(const FILETIME& time, int64_t* seconds, int64_t* nanoseconds) {
  const int64_t ticks =
      static_cast<int64_t>(FileTimeToUint64(time)) - static_cast<int64_t>(kFileTimeUnixEpoch);
  int64_t s = ticks / 10'000'000;
  int64_t rest = ticks % 10'000'000;
  if (rest < 0) {
    rest += 10'000'000;
    --s;
  }
  *seconds = s;
  *nanoseconds = rest * 100;
}

int FileDescriptor(HANDLE file) {
  auto f = file_detail::LookupFile(file);
  return f ? f->fd : -1;
}

void SetFakeCrossDeviceMove(bool fake) { file_detail::g_fake_cross_device = fake; }

DWORD CopyFileContents(const std::string& from, const std::string& to, const CopyChunkHook& hook) {
  using file_detail::WriteAll;
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Win32ErrorFromErrno(errno, from);
  struct stat st {};
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in);
    return ERROR_ACCESS_DENIED;
  }
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int e = errno;
    close(in);
    return Win32ErrorFromErrno(e, to, ERROR_FILE_EXISTS);
  }
  DWORD result = ERROR_SUCCESS;
  const uint64_t total = static_cast<uint64_t>(st.st_size);
  uint64_t done = 0;
  if (hook && !hook(0, total)) result = ERROR_REQUEST_ABORTED;
  std::vector<char> buffer(1 << 20);
  while (result == ERROR_SUCCESS) {
    const ssize_t n = read(in, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      result = Win32ErrorFromErrno(errno, from);
      break;
    }
    if (n == 0) break;
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) {
      result = Win32ErrorFromErrno(errno, to);
      break;
    }
    done += static_cast<uint64_t>(n);
    if (hook && !hook(done, std::max(total, done))) result = ERROR_REQUEST_ABORTED;
  }
  if (result == ERROR_SUCCESS) {
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (fchmod(out, st.st_mode & 07777) != 0 || futimens(out, times) != 0) {
      result = Win32ErrorFromErrno(errno, to);
    }
  }
  close(in);
  if (close(out) != 0 && result == ERROR_SUCCESS) result = Win32ErrorFromErrno(errno, to);
  if (result != ERROR_SUCCESS) unlink(to.c_str());
  return result;
}

}  // namespace plat

using plat::PosixPath;
using plat::Win32ErrorFromErrno;

extern "C" {

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE template_file) {
  const std::string path = PosixPath(name);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const bool reads = access & (GENERIC_READ | GENERIC_ALL);
  const bool writes = access & (GENERIC_WRITE | GENERIC_ALL);
  int mode = O_CLOEXEC;
  mode |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW:
      mode |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      mode |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      mode |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!writes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      mode |= O_TRUNC;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (flags & FILE_FLAG_WRITE_THROUGH) mode |= O_DSYNC;
  struct stat st {};
  const bool existed = stat(path.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) {
    // Folders open for their times and attributes only, as Win32 allows
    // with backup semantics.
    if (!(flags & FILE_FLAG_BACKUP_SEMANTICS) || disposition == CREATE_NEW || writes) {
      SetLastError(disposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    mode = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  }
  const mode_t create_mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  const int fd = KL_OpenWithoutWaiting(path.c_str(), mode, create_mode);
  if (fd < 0) {
    SetLastError(Win32ErrorFromErrno(errno, path, ERROR_FILE_EXISTS));
    return INVALID_HANDLE_VALUE;
  }
  auto object = std::make_shared<plat::file_detail::FileObject>(fd);
  const uintptr_t handle = plat::AllocateHandle(plat::HandleKind::kFile, object);
  if (!handle) return INVALID_HANDLE_VALUE;
  const bool reports_existing = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  SetLastError(reports_existing && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return reinterpret_cast<HANDLE>(handle);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read_count,
              LPOVERLAPPED overlapped) {
  if (read_count) *read_count = 0;
  if (overlapped || (!buffer && bytes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto f = plat::file_detail::LookupFile(file);
  if (!f) return FALSE;
  auto* out = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < bytes) {
    const ssize_t n = read(f->fd, out + done, bytes - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == EISDIR || errno == EBADF ? ERROR_ACCESS_DENIED
                                                     : Win32ErrorFromErrno(errno, ""));
      if (read_count) *read_count = done;
      return FALSE;
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (read_count) *read_count = done;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped) {
  if (written) *written = 0;
  if (overlapped || (!buffer && bytes)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto f = plat::file_detail::LookupFile(file);
  if (!f) return FALSE;
  const auto* in = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < bytes) {
    const ssize_t n = write(f->fd, in + done, bytes - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(errno, ""));
      if (written) *written = done;
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER new_position,
                      DWORD method) {
  auto f = plat::file_detail::LookupFile(file);
  if (!f) return FALSE;
  int whence;
  switch (method) {
    case FILE_BEGIN:
      whence = SEEK_SET;
      break;
    case FILE_CURRENT:
      whence = SEEK_CUR;
      break;
    case FILE_END:
      whence = SEEK_END;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  const off_t at = lseek(f->fd, static_cast<off_t>(distance.QuadPart), whence);
  if (at < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (new_position) new_position->QuadPart = at;
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
  auto f = plat::file_detail::LookupFile(file);
  if (!f) return FALSE;
  struct stat st {};
  if (!size || fstat(f->fd, &st) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  size->QuadPart = S_ISDIR(st.st_mode) ? 0 : st.st_size;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE file) {
  auto f = plat::file_detail::LookupFile(file);
  if (!f) return FALSE;
  const off_t at = lseek(f->fd, 0, SEEK_CUR);
  if (at < 0 || ftruncate(f->fd, at) != 0) {
    SetLastError(errno == EBADF || errno == EINVAL ? ERROR_ACCESS_DENIED
                                                   : Win32ErrorFromErrno(errno, ""));
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  auto f = plat::file_detail::LookupFile(file);
  if (!f) return FALSE;
  if (fsync(f->fd) != 0 && errno != EINVAL && errno != EROFS) {
    SetLastError(Win32ErrorFromErrno(errno, ""));
    return FALSE;
  }
  return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME access, LPFILETIME write_time) {
  auto f = plat::file_detail::LookupFile(file);
  if (!f) return FALSE;
  struct stat st {};
  if (fstat(f->fd, &st) != 0) {
    SetLastError(Win32ErrorFromErrno(errno, ""));
    return FALSE;
  }
  if (creation) *creation = plat::FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
  if (access) *access = plat::FileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
  if (write_time) *write_time = plat::FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access,
                 const FILETIME* write_time) {
  auto f = plat::file_detail::LookupFile(file);
  if (!f) return FALSE;
  struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
  const FILETIME* given[2] = {access, write_time};
  for (int i = 0; i < 2; ++i) {
    if (!given[i]) continue;
    int64_t s, ns;
    plat::UnixFromFileTime(*given[i], &s, &ns);
    times[i].tv_sec = static_cast<time_t>(s);
    times[i].tv_nsec = static_cast<long>(ns);
  }
  if (futimens(f->fd, times) != 0) {
    SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(errno, ""));
    return FALSE;
  }
  return TRUE;
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  using namespace plat::file_detail;
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = PosixPath(pattern);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  std::u16string wanted = plat::FileNameToUtf16(last);
  if (wanted.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (wanted == u"*.*") wanted = u"*";
  auto search = std::make_shared<FindObject>();
  const std::string prefix = folder == "/" ? "/" : folder + "/";
  if (!HasWildcard(wanted)) {
    struct stat st {};
    const std::string& name = last;
    if (!StatPath(prefix + name, &st)) {
      SetLastError(Win32ErrorFromErrno(errno, prefix + name));
      return INVALID_HANDLE_VALUE;
    }
    search->entries.emplace_back();
    FillFindData(st, name, &search->entries.back());
  } else {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
      SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                       : Win32ErrorFromErrno(errno, folder));
      return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (WildcardMatch(wanted, plat::FileNameToUtf16(name))) names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    // Win32 lists "." and ".." first in every folder but a root.
    if (folder != "/") {
      for (const char* dots : {"..", "."}) {
        if (WildcardMatch(wanted, plat::Utf8ToUtf16(dots))) names.insert(names.begin(), dots);
      }
    }
    for (const std::string& name : names) {
      struct stat st {};
      if (!StatPath(prefix + name, &st)) continue;  // removed meanwhile
      search->entries.emplace_back();
      FillFindData(st, name, &search->entries.back());
    }
  }
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = search->entries[0];
  search->next = 1;
  const uintptr_t handle = plat::AllocateHandle(plat::HandleKind::kFile, search);
  if (!handle) return INVALID_HANDLE_VALUE;
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<HANDLE>(handle);
}

BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data) {
  auto object = plat::LookupHandle(plat::HandleValue(search), plat::HandleKind::kFile);
  auto find = std::dynamic_pointer_cast<plat::file_detail::FindObject>(object);
  if (!find || !data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (find->next >= find->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = find->entries[find->next++];
  return TRUE;
}

BOOL FindClose(HANDLE search) {
  auto object = plat::LookupHandle(plat::HandleValue(search), plat::HandleKind::kFile);
  if (!std::dynamic_pointer_cast<plat::file_detail::FindObject>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return plat::ReleaseHandle(plat::HandleValue(search), plat::HandleKind::kFile) ? TRUE : FALSE;
}

DWORD GetFileAttributesW(LPCWSTR name) {
  const std::string path = PosixPath(name);
  struct stat st {};
  if (path.empty() || !plat::file_detail::StatPath(path, &st)) {
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno, path));
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return plat::file_detail::AttributesOf(st, plat::file_detail::LastPart(trimmed));
}

BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  if (level != GetFileExInfoStandard || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = PosixPath(name);
  struct stat st {};
  if (path.empty() || !plat::file_detail::StatPath(path, &st)) {
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno, path));
    return FALSE;
  }
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  WIN32_FIND_DATAW d;
  plat::file_detail::FillFindData(st, plat::file_detail::LastPart(trimmed), &d);
  auto* out = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  out->dwFileAttributes = d.dwFileAttributes;
  // The creation time is the file's birth time where the file system
  // records one, else its last modification.
  out->ftCreationTime = d.ftLastWriteTime;
  struct statx birth {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &birth) == 0 && (birth.stx_mask & STATX_BTIME))
    out->ftCreationTime = plat::FileTimeFromUnix(birth.stx_btime.tv_sec, birth.stx_btime.tv_nsec);
  out->ftLastAccessTime = d.ftLastAccessTime;
  out->ftLastWriteTime = d.ftLastWriteTime;
  out->nFileSizeHigh = d.nFileSizeHigh;
  out->nFileSizeLow = d.nFileSizeLow;
  return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes) {
  const std::string path = PosixPath(name);
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno, path));
    return FALSE;
  }
  mode_t mode = st.st_mode & 07777;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    mode &= ~static_cast<mode_t>(0222);
  } else if ((mode & 0222) == 0) {
    mode |= S_IWUSR;
  }
  if (mode != (st.st_mode & 07777) && chmod(path.c_str(), mode) != 0) {
    SetLastError(Win32ErrorFromErrno(errno, path));
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR name) {
  const std::string path = PosixPath(name);
  struct stat st {};
  if (!path.empty() && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (path.empty() || unlink(path.c_str()) != 0) {
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno, path));
    return FALSE;
  }
  return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
  const std::string path = PosixPath(name);
  if (path.empty() || mkdir(path.c_str(), 0777) != 0) {
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND
                              : Win32ErrorFromErrno(errno, path, ERROR_ALREADY_EXISTS));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR name) {
  const std::string path = PosixPath(name);
  if (path.empty() || rmdir(path.c_str()) != 0) {
    const int e = errno;
    SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND
                 : e == ENOTDIR && !plat::file_detail::IsDirectory(path) &&
                         plat::file_detail::IsDirectory(plat::file_detail::ParentOf(path))
                     ? ERROR_DIRECTORY
                     : Win32ErrorFromErrno(e, path));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, 0); }

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  const std::string source = PosixPath(from);
  const std::string target = PosixPath(to);
  if (source.empty() || target.empty()) {
    SetLastError(to ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool replace = flags & MOVEFILE_REPLACE_EXISTING;
  struct stat st {};
  if (lstat(source.c_str(), &st) != 0) {
    SetLastError(Win32ErrorFromErrno(errno, source));
    return FALSE;
  }
  int result;
  if (plat::file_detail::g_fake_cross_device.exchange(false)) {
    result = -1;
    errno = EXDEV;
  } else if (replace) {
    result = rename(source.c_str(), target.c_str());
  } else {
    result = renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && errno == EINVAL) {
      // A file system without RENAME_NOREPLACE: the name is checked first
      // (a narrow race with another writer remains there).
      struct stat existing {};
      if (lstat(target.c_str(), &existing) == 0) {
        errno = EEXIST;
      } else {
        result = rename(source.c_str(), target.c_str());
      }
    }
  }
  if (result == 0) return TRUE;
  if (errno != EXDEV) {
    SetLastError(
        Win32ErrorFromErrno(errno, errno == EEXIST ? target : source, ERROR_ALREADY_EXISTS));
    return FALSE;
  }
  if (!(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_NOT_SAME_DEVICE);
    return FALSE;
  }
  // Across file systems: copy beside the target, rename the copy into place
  // and only then remove the source, so a failure loses nothing.
  const std::string temp = plat::file_detail::ParentOf(target) + "/.klmove-" +
                           std::to_string(getpid()) + "-" + plat::file_detail::LastPart(target);
  DWORD error = plat::CopyFileContents(source, temp);
  if (error == ERROR_SUCCESS) {
    const int placed =
        replace ? rename(temp.c_str(), target.c_str())
                : renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (placed != 0) {
      error = Win32ErrorFromErrno(errno, target, ERROR_ALREADY_EXISTS);
      unlink(temp.c_str());
    }
  }
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  unlink(source.c_str());
  return TRUE;
}

DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* file_part) {
  if (file_part) *file_part = nullptr;
  std::string path = PosixPath(name);
  if (path.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
      SetLastError(Win32ErrorFromErrno(errno, "."));
      return 0;
    }
    path = std::string(cwd) + "/" + path;
  }
  const std::u16string full = plat::FileNameToUtf16(plat::file_detail::Normalise(path));
  const DWORD n = plat::file_detail::CopyOut(full, buffer, size);
  if (n == full.size() && file_part && full.back() != u'/') {
    *file_part = buffer + full.rfind(u'/') + 1;
  }
  return n;
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) {
    SetLastError(Win32ErrorFromErrno(errno, "."));
    return 0;
  }
  return plat::file_detail::CopyOut(plat::FileNameToUtf16(cwd), buffer, size);
}

BOOL SetCurrentDirectoryW(LPCWSTR name) {
  const std::string path = PosixPath(name);
  if (path.empty() || chdir(path.c_str()) != 0) {
    SetLastError(path.empty()       ? ERROR_PATH_NOT_FOUND
                 : errno == ENOTDIR ? ERROR_DIRECTORY
                                    : Win32ErrorFromErrno(errno, path));
    return FALSE;
  }
  return TRUE;
}

BOOL DeviceIoControl(HANDLE, DWORD, LPVOID, DWORD, LPVOID, DWORD, LPDWORD returned, LPOVERLAPPED) {
  if (returned) *returned = 0;
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

LPVOID CoTaskMemAlloc(SIZE_T bytes) { return std::malloc(bytes ? bytes : 1); }

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T bytes) {
  return std::realloc(block, bytes ? bytes : 1);
}

void CoTaskMemFree(LPVOID block) { std::free(block); }

}  // extern "C"
