// Copies and temporary files.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/shell/internal/shell_common.h"
#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"

namespace plat {
namespace copy_detail {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

LARGE_INTEGER Large(uint64_t v) {
  LARGE_INTEGER l;
  l.QuadPart = static_cast<LONGLONG>(v);
  return l;
}

// A private folder of ours, or false when the name is taken by something
// we must not use (another user's, a link, open to others).
bool OwnPrivateFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace copy_detail

std::string PrivateTempFolder() {
  static std::mutex mutex;
  static std::string cached;
  std::lock_guard<std::mutex> lock(mutex);
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string base = tmpdir && *tmpdir == '/' ? tmpdir : "/tmp";
  const std::string wanted = base + "/kelstreader-tmp-" + std::to_string(getuid());
  // The cached folder stands while it is still ours and the environment
  // still names the same base (tests move TMPDIR).
  if (!cached.empty() && cached.rfind(base + "/", 0) == 0 &&
      copy_detail::OwnPrivateFolder(cached)) {
    return cached;
  }
  if (copy_detail::OwnPrivateFolder(wanted)) {
    cached = wanted;
  } else {
    // Someone else holds the name: a fresh folder for this process's life.
    std::string tmpl = base + "/kelstreader-tmp-XXXXXX";
    cached = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  return cached;
}

}  // namespace plat

extern "C" {

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL fail_if_exists) {
  return CopyFileExW(from, to, nullptr, nullptr, nullptr,
                     fail_if_exists ? COPY_FILE_FAIL_IF_EXISTS : 0);
}

BOOL CopyFileExW(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data, LPBOOL cancel,
                 DWORD flags) {
  using namespace plat::copy_detail;
  const std::string source = plat::PosixPath(from);
  const std::string target = plat::PosixPath(to);
  if (source.empty() || target.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool fail_if_exists = flags & COPY_FILE_FAIL_IF_EXISTS;
  struct stat st {};
  if (fail_if_exists && lstat(target.c_str(), &st) == 0) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  static std::atomic<unsigned> counter{0};
  const std::string temp = FolderOf(target) + "/.klcopy-" + std::to_string(getpid()) + "-" +
                           std::to_string(counter++) + ".tmp";
  bool quiet = false;
  bool switched = false;
  const plat::CopyChunkHook hook = [&](uint64_t done, uint64_t total) {
    if (cancel && *cancel) return false;
    if (!progress || quiet) return true;
    const DWORD reason = switched ? CALLBACK_CHUNK_FINISHED : CALLBACK_STREAM_SWITCH;
    switched = true;
    const DWORD answer = progress(Large(total), Large(done), Large(total), Large(done), 1, reason,
                                  nullptr, nullptr, data);
    if (answer == PROGRESS_QUIET) quiet = true;
    return answer != PROGRESS_CANCEL && answer != PROGRESS_STOP;
  };
  DWORD error = plat::CopyFileContents(source, temp, hook);
  if (error == ERROR_SUCCESS) {
    const int placed = fail_if_exists ? renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(),
                                                  RENAME_NOREPLACE)
                                      : rename(temp.c_str(), target.c_str());
    if (placed != 0) {
      error = plat::Win32ErrorFromErrno(errno, target, ERROR_FILE_EXISTS);
      unlink(temp.c_str());
    }
  }
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  const std::string folder = plat::PrivateTempFolder();
  if (folder.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  const std::u16string text = plat::FileNameToUtf16(folder + "/");
  if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR temp_file) {
  if (!path || !temp_file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string folder(path);
  if (folder.empty() || (folder.back() != u'/' && folder.back() != u'\\')) folder += u'/';
  std::u16string head = folder;
  if (prefix) head += std::u16string(prefix).substr(0, 3);
  auto name_of = [&head](UINT n) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", n);
    return head + plat::Utf8ToUtf16(hex) + u".tmp";
  };
  auto store = [temp_file](const std::u16string& name) {
    if (name.size() >= MAX_PATH) return false;
    std::copy(name.begin(), name.end(), temp_file);
    temp_file[name.size()] = 0;
    return true;
  };
  if (unique != 0) {
    // A given number creates nothing, as Win32's does.
    if (!store(name_of(unique))) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    return unique;
  }
  // Start from a number of this moment and try successive ones; O_EXCL
  // makes each attempt a claim, so racing threads and processes never share
  // a name.
  static std::atomic<UINT> seed{0};
  UINT start = (static_cast<UINT>(GetTickCount()) ^ static_cast<UINT>(getpid() << 8)) +
               seed.fetch_add(1) * 7919u;
  for (UINT i = 0; i < 0x10000; ++i) {
    const UINT n = ((start + i) & 0xFFFF) ? ((start + i) & 0xFFFF) : 1;
    const std::u16string name = name_of(n);
    if (name.size() >= MAX_PATH) {
      SetLastError(ERROR_BUFFER_OVERFLOW);
      return 0;
    }
    const std::string posix = plat::PosixPath(name.c_str());
    const int fd = open(posix.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      store(name);
      return n;
    }
    if (errno != EEXIST) {
      SetLastError(plat::Win32ErrorFromErrno(errno, posix));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

}  // extern "C"
