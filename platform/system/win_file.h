// The Win32 file calls over POSIX: file handles, directory walks,
// attributes, moves and the working folder, and the COM task allocator that
// shell results are freed with.
//
// Paths are UTF-16 with either separator ("\" or "/"), converted to UTF-8
// POSIX paths at the call. Errors are Win32's, mapped from errno through one
// table: ENOENT gives ERROR_FILE_NOT_FOUND when only the last part is
// missing and ERROR_PATH_NOT_FOUND when a folder on the way is; EACCES and
// EPERM give ERROR_ACCESS_DENIED; ENOSPC ERROR_DISK_FULL; ENOTEMPTY
// ERROR_DIR_NOT_EMPTY; ENAMETOOLONG ERROR_FILENAME_EXCED_RANGE.
#ifndef PLATFORM_SYSTEM_WIN_FILE_H_
#define PLATFORM_SYSTEM_WIN_FILE_H_

#include <cstdint>
#include <functional>
#include <string>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;
typedef WIN32_FIND_DATAW* PWIN32_FIND_DATAW;

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
typedef WIN32_FILE_ATTRIBUTE_DATA* LPWIN32_FILE_ATTRIBUTE_DATA;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0, GetFileExMaxInfoLevel = 1 };

struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

extern "C" {

// Opens or creates a file. GENERIC_READ and GENERIC_WRITE choose the
// access; the dispositions behave as Win32's (CREATE_NEW fails with
// ERROR_FILE_EXISTS on an existing file; CREATE_ALWAYS and OPEN_ALWAYS on
// an existing file succeed with ERROR_ALREADY_EXISTS; OPEN_EXISTING and
// TRUNCATE_EXISTING on a missing one fail with ERROR_FILE_NOT_FOUND). Share
// modes are accepted and not enforced (POSIX has none); of the flags only
// FILE_FLAG_WRITE_THROUGH acts. A folder opens only with
// FILE_FLAG_BACKUP_SEMANTICS. A FIFO opens at once, whether or not its
// other side is there (a read with no writer finds the end; a write with no
// reader fails). Returns an owned handle, released with CloseHandle, or
// INVALID_HANDLE_VALUE.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE template_file);
// Synchronous reads and writes at the file position; overlapped records are
// refused (ERROR_INVALID_PARAMETER). A read at the end succeeds with 0.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER new_position,
                      DWORD method);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
// The creation time is the status-change time (POSIX keeps no birth time
// here); setting it is accepted and ignored. Null pointers leave a time.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME access, LPFILETIME write);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access,
                 const FILETIME* write);

// Directory walks. The pattern's last part holds the wildcards "*" and "?",
// matched without case ("*.*" matches every name, also names without a
// dot); "." and ".." are listed first, as Win32 lists them, when the pattern
// matches them. Returns an owned search handle (FindClose) or
// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches,
// ERROR_PATH_NOT_FOUND when the folder is missing.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
// FALSE with ERROR_NO_MORE_FILES at the end.
BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE search);

// FILE_ATTRIBUTE_DIRECTORY for folders, READONLY when no write bit is set,
// HIDDEN for names beginning with ".", NORMAL when no other applies.
// INVALID_FILE_ATTRIBUTES on failure.
DWORD GetFileAttributesW(LPCWSTR name);
BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info);
// READONLY clears the write bits, its absence restores the owner's; HIDDEN,
// SYSTEM, ARCHIVE, NORMAL and TEMPORARY are accepted without effect.
BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes);
BOOL DeleteFileW(LPCWSTR name);
// ERROR_ALREADY_EXISTS when the folder exists.
BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryW(LPCWSTR name);
// MoveFileW fails with ERROR_ALREADY_EXISTS on an existing target;
// MOVEFILE_REPLACE_EXISTING replaces a file; MOVEFILE_COPY_ALLOWED copies
// and deletes across file systems (else ERROR_NOT_SAME_DEVICE).
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
// The absolute path in POSIX form, "." and ".." parts removed; *file_part
// points at the last part. Returns the length without the terminator, or
// the size needed with it when the buffer is too small.
DWORD GetFullPathNameW(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* file_part);
DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR name);
// No device controls here: FALSE with ERROR_NOT_SUPPORTED.
BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID in, DWORD in_size, LPVOID out,
                     DWORD out_size, LPDWORD returned, LPOVERLAPPED overlapped);

// The COM task allocator (PIDLs and shell strings are freed with it).
// CoTaskMemAlloc returns null when out of memory; CoTaskMemFree(null) does
// nothing.
LPVOID CoTaskMemAlloc(SIZE_T bytes);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T bytes);
void CoTaskMemFree(LPVOID block);

}  // extern "C"

inline HANDLE CreateFile(LPCWSTR n, DWORD a, DWORD s, LPSECURITY_ATTRIBUTES sa, DWORD d, DWORD f,
                         HANDLE t) {
  return CreateFileW(n, a, s, sa, d, f, t);
}
inline HANDLE FindFirstFile(LPCWSTR p, LPWIN32_FIND_DATAW d) { return FindFirstFileW(p, d); }
inline BOOL FindNextFile(HANDLE h, LPWIN32_FIND_DATAW d) { return FindNextFileW(h, d); }
inline DWORD GetFileAttributes(LPCWSTR n) { return GetFileAttributesW(n); }
inline BOOL GetFileAttributesEx(LPCWSTR n, GET_FILEEX_INFO_LEVELS l, LPVOID i) {
  return GetFileAttributesExW(n, l, i);
}
inline BOOL SetFileAttributes(LPCWSTR n, DWORD a) { return SetFileAttributesW(n, a); }
inline BOOL DeleteFile(LPCWSTR n) { return DeleteFileW(n); }
inline BOOL CreateDirectory(LPCWSTR n, LPSECURITY_ATTRIBUTES s) { return CreateDirectoryW(n, s); }
inline BOOL RemoveDirectory(LPCWSTR n) { return RemoveDirectoryW(n); }
inline BOOL MoveFile(LPCWSTR f, LPCWSTR t) { return MoveFileW(f, t); }
inline BOOL MoveFileEx(LPCWSTR f, LPCWSTR t, DWORD x) { return MoveFileExW(f, t, x); }
inline DWORD GetFullPathName(LPCWSTR n, DWORD s, LPWSTR b, LPWSTR* f) {
  return GetFullPathNameW(n, s, b, f);
}
inline DWORD GetCurrentDirectory(DWORD s, LPWSTR b) { return GetCurrentDirectoryW(s, b); }
inline BOOL SetCurrentDirectory(LPCWSTR n) { return SetCurrentDirectoryW(n); }

namespace plat {

// A Win32 path (UTF-16, either separator) as a POSIX path: "\" becomes
// "/", the rest its file-name bytes (KL_SystemFileName). Never fails.
std::string PosixPath(const char16_t* path);

// The Win32 error for an errno of a call on `path` (ENOENT is told apart
// by whether the path's folder exists). `exists_error` is what EEXIST
// means for the call (ERROR_FILE_EXISTS or ERROR_ALREADY_EXISTS).
DWORD Win32ErrorFromErrno(int error, const std::string& path,
                          DWORD exists_error = ERROR_ALREADY_EXISTS);

// FILETIME from seconds and nanoseconds since 1970, and back.
FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
void UnixFromFileTime(const FILETIME& time, int64_t* seconds, int64_t* nanoseconds);

// The descriptor behind a file handle (-1 with ERROR_INVALID_HANDLE).
// Borrowed: valid until the handle is closed.
int FileDescriptor(HANDLE file);

// Copies a file's bytes, mode and last-write time to a path it creates
// exclusively; the shell's copy and MoveFileExW's copy path use it. The
// hook, when given, runs once before the first chunk with (0, total) and
// after each chunk with the bytes done so far; answering false stops the
// copy with ERROR_REQUEST_ABORTED. Returns ERROR_SUCCESS or the Win32
// error; whatever fails, no partial target is left.
using CopyChunkHook = std::function<bool(uint64_t done, uint64_t total)>;
DWORD CopyFileContents(const std::string& from, const std::string& to,
                       const CopyChunkHook& hook = nullptr);

// A test seam: makes the next rename of MoveFileExW fail with EXDEV, so the
// copy path across file systems runs on one file system.
void SetFakeCrossDeviceMove(bool fake);

}  // namespace plat

#endif  // PLATFORM_SYSTEM_WIN_FILE_H_
