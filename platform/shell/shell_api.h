// The shell calls of the layer with Win32 names and behaviour: copying,
// special folders and item id lists, volumes, file information, path
// helpers, temporary files, launching documents and programs, elevation,
// links, the notification-area icon and dropped files.
//
// Paths are UTF-16 with either separator; results are POSIX paths. Every
// process starts with posix_spawn and an argument vector, never through a
// shell, and is reported to the launch recorder first (launch_recorder.h).
#ifndef PLATFORM_SHELL_SHELL_API_H_
#define PLATFORM_SHELL_SHELL_API_H_

#include <cstddef>
#include <string>

#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_types.h"

// ---------------------------------------------------------------------------
// Item id lists. Ours hold one item (a kind byte, then a UTF-16 absolute
// path without terminator, or nothing for the virtual Computer) and the
// two-byte terminator.

struct SHITEMID {
  USHORT cb;  // the item's size, cb included
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;

// ---------------------------------------------------------------------------
// Records.

struct SHFILEINFOW {
  HICON hIcon;
  int iIcon;
  DWORD dwAttributes;
  WCHAR szDisplayName[MAX_PATH];
  WCHAR szTypeName[80];
};

struct SHELLEXECUTEINFOW {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
};
typedef SHELLEXECUTEINFOW* LPSHELLEXECUTEINFOW;

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

typedef DWORD (*LPPROGRESS_ROUTINE)(LARGE_INTEGER total_size, LARGE_INTEGER transferred,
                                    LARGE_INTEGER stream_size, LARGE_INTEGER stream_transferred,
                                    DWORD stream_number, DWORD reason, HANDLE source,
                                    HANDLE destination, LPVOID data);

enum TOKEN_INFORMATION_CLASS { TokenElevationType = 18, TokenElevation = 20 };
enum TOKEN_ELEVATION_TYPE {
  TokenElevationTypeDefault = 1,
  TokenElevationTypeFull = 2,
  TokenElevationTypeLimited = 3
};
struct TOKEN_ELEVATION {
  DWORD TokenIsElevated;
};
constexpr DWORD TOKEN_QUERY = 0x0008;

struct NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  union {
    UINT uTimeout;
    UINT uVersion;
  };
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
  BYTE guidItem[16];
  HICON hBalloonIcon;
};
typedef NOTIFYICONDATAW* PNOTIFYICONDATAW;
// The record's older sizes, which Shell_NotifyIconW also takes: the first
// (a 64-character tip and nothing after it), then up to the item GUID, then
// up to the balloon icon.
constexpr DWORD NOTIFYICONDATAW_V1_SIZE = offsetof(NOTIFYICONDATAW, szTip) + 64 * sizeof(WCHAR);
constexpr DWORD NOTIFYICONDATAW_V2_SIZE = offsetof(NOTIFYICONDATAW, guidItem);
constexpr DWORD NOTIFYICONDATAW_V3_SIZE = offsetof(NOTIFYICONDATAW, hBalloonIcon);

extern "C" {

// ---------------------------------------------------------------------------
// Copying. The copy is written under a temporary name in the target's folder
// and renamed into place at the end, so a cancelled, stopped or failed copy
// never leaves a partial target; the last-write time goes with it.
// COPY_FILE_FAIL_IF_EXISTS on an existing target: ERROR_FILE_EXISTS. The
// routine gets CALLBACK_STREAM_SWITCH once, then CALLBACK_CHUNK_FINISHED per
// chunk; PROGRESS_CANCEL and PROGRESS_STOP end the copy with
// ERROR_REQUEST_ABORTED, PROGRESS_QUIET stops the calls; so does *cancel
// becoming TRUE.
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL fail_if_exists);
BOOL CopyFileExW(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data, LPBOOL cancel,
                 DWORD flags);

// ---------------------------------------------------------------------------
// Special folders (CSIDL_*, CSIDL_FLAG_CREATE makes the folder). Paths come
// in POSIX form without a trailing separator. Unknown folders fail (FALSE
// with ERROR_PATH_NOT_FOUND, or E_FAIL); CSIDL_DRIVES, the virtual
// Computer, has an id list and no path.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);
HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
// The id lists are owned; release with ILFree or CoTaskMemFree.
HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, PIDLIST_ABSOLUTE* pidl);
HRESULT SHGetFolderLocation(HWND owner, int csidl, HANDLE token, DWORD reserved,
                            PIDLIST_ABSOLUTE* pidl);

// Item id lists. Lengths are checked before any read: a list that runs
// past its terminator's rules (an item shorter than its header, a kind we
// do not make) is refused.
void ILFree(PIDLIST_ABSOLUTE pidl);
PIDLIST_ABSOLUTE ILClone(PCIDLIST_ABSOLUTE pidl);
UINT ILGetSize(PCIDLIST_ABSOLUTE pidl);
BOOL ILIsEqual(PCIDLIST_ABSOLUTE a, PCIDLIST_ABSOLUTE b);
// FALSE for the Computer and for a path that does not fit MAX_PATH.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path);
HRESULT SHParseDisplayName(LPCWSTR name, void* bind_context, PIDLIST_ABSOLUTE* pidl, ULONG sfgao_in,
                           ULONG* sfgao_out);

// ---------------------------------------------------------------------------
// Volumes. "/" and the mount points under /media, /run/media/<user> and
// /mnt, each with a trailing "/", double-NUL ended. Returns the length
// without the final NUL, or the size needed when the buffer is too small.
DWORD GetLogicalDriveStringsW(DWORD size, LPWSTR buffer);
// By the mount that holds the path; DRIVE_NO_ROOT_DIR for a path that
// does not exist and for Windows drive roots ("X:\").
UINT GetDriveTypeW(LPCWSTR path);

// ---------------------------------------------------------------------------
// File information (SHGFI_*). Returns nonzero on success (the image list
// for SHGFI_SYSICONINDEX), 0 on failure.
DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT info_size,
                         UINT flags);

// ---------------------------------------------------------------------------
// Path helpers, both separators accepted. Buffers are MAX_PATH characters
// unless a size is given; a result that does not fit fails and nothing is
// written past the buffer.
BOOL PathFileExistsW(LPCWSTR path);
BOOL PathIsDirectoryW(LPCWSTR path);
BOOL PathIsURLW(LPCWSTR path);
BOOL PathIsRelativeW(LPCWSTR path);
BOOL PathIsRootW(LPCWSTR path);
LPWSTR PathCombineW(LPWSTR dest, LPCWSTR dir, LPCWSTR file);
BOOL PathAppendW(LPWSTR path, LPCWSTR more);
// Adds the separator the path already uses ("/" when it has none).
// Returns a pointer to the terminator, or null when it would not fit.
LPWSTR PathAddBackslashW(LPWSTR path);
LPWSTR PathRemoveBackslashW(LPWSTR path);
BOOL PathRemoveFileSpecW(LPWSTR path);
// Borrowed pointers into the argument.
LPWSTR PathFindFileNameW(LPCWSTR path);
LPWSTR PathFindExtensionW(LPCWSTR path);
void PathRemoveExtensionW(LPWSTR path);
BOOL PathRenameExtensionW(LPWSTR path, LPCWSTR extension);
void PathStripPathW(LPWSTR path);
BOOL PathCanonicalizeW(LPWSTR dest, LPCWSTR path);
// The relative path from `from` (a folder when from_attributes has
// FILE_ATTRIBUTE_DIRECTORY, else a file whose folder counts) to `to`, with
// the separator of `from`. FALSE when they share no prefix.
BOOL PathRelativePathToW(LPWSTR dest, LPCWSTR from, DWORD from_attributes, LPCWSTR to,
                         DWORD to_attributes);
// Shortens to at most max_chars - 1 characters with "..." in place of the
// middle folders (or the end of the name).
BOOL PathCompactPathExW(LPWSTR dest, LPCWSTR path, UINT max_chars, DWORD flags);
// File URLs with percent-encoded UTF-8. *size in characters: in, the
// buffer's; out, the length (or the size needed with E_POINTER).
HRESULT UrlCreateFromPathW(LPCWSTR path, LPWSTR url, LPDWORD size, DWORD reserved);
HRESULT PathCreateFromUrlW(LPCWSTR url, LPWSTR path, LPDWORD size, DWORD flags);

// ---------------------------------------------------------------------------
// Temporary files. The per-user private folder
// ${TMPDIR:-/tmp}/kelstreader-tmp-<uid>/ with its trailing separator (a
// folder of another user or open to others is never used; a fresh private
// folder stands in for the process's life).
DWORD GetTempPathW(DWORD size, LPWSTR buffer);
// "<path><prefix up to 3 chars><hex unique>.tmp". unique 0 creates the file
// exclusively (mode 0600), trying successive numbers; returns the number
// used, 0 on failure.
UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR temp_file);

// ---------------------------------------------------------------------------
// Launching. Verb null, "open" or "explore": the target goes to xdg-open
// (URLs and mailto: as they are; a file or folder, relative to directory,
// must exist: SE_ERR_FNF / SE_ERR_PNF). Success is 42; Windows programs and
// installers, other verbs and a missing xdg-open give SE_ERR_NOASSOC (31)
// with ERROR_NO_ASSOCIATION; "runas" SE_ERR_ACCESSDENIED.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, int show);
// As ShellExecuteW; SEE_MASK_NOCLOSEPROCESS gives an owned process handle
// of xdg-open in hProcess (CloseHandle).
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);
// The executable is application_name or the command line's first argument
// (Windows quoting rules), found as an absolute path, beside the program,
// then on PATH, never in the working folder; a trailing ".exe" is also
// tried without it. CREATE_SUSPENDED: ERROR_NOT_SUPPORTED. Handles in
// *information are owned (CloseHandle); children are reaped either way.
BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line,
                    LPSECURITY_ATTRIBUTES process_attributes,
                    LPSECURITY_ATTRIBUTES thread_attributes, BOOL inherit_handles,
                    DWORD creation_flags, LPVOID environment, LPCWSTR current_directory,
                    LPSTARTUPINFOW startup_info, LPPROCESS_INFORMATION information);
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exit_code);
DWORD GetProcessId(HANDLE process);
BOOL TerminateProcess(HANDLE process, UINT exit_code);

// Elevation: the program runs as its user and never needs to relaunch, so
// every check answers "elevated".
BOOL IsUserAnAdmin();
// The token is an owned handle (CloseHandle).
BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token);
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS type, LPVOID info, DWORD size,
                         PDWORD returned);
// File associations live in the settings store: nothing to notify.
void SHChangeNotify(LONG event, UINT flags, LPCVOID item1, LPCVOID item2);

// ---------------------------------------------------------------------------
// The notification-area icon, over the backend's tray.
BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);

// Dropped files. The HDROP of WM_DROPFILES is owned by the receiver until
// DragFinish.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the count; a null buffer: the length of name index
// without the terminator; else the characters copied (truncated to size -
// 1 with a terminator).
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
BOOL DragQueryPoint(HDROP drop, LPPOINT point);
void DragFinish(HDROP drop);

}  // extern "C"

inline HINSTANCE ShellExecute(HWND h, LPCWSTR v, LPCWSTR f, LPCWSTR p, LPCWSTR d, int s) {
  return ShellExecuteW(h, v, f, p, d, s);
}
inline BOOL CopyFile(LPCWSTR f, LPCWSTR t, BOOL x) { return CopyFileW(f, t, x); }
inline BOOL SHGetSpecialFolderPath(HWND o, LPWSTR p, int c, BOOL x) {
  return SHGetSpecialFolderPathW(o, p, c, x);
}
inline BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE p, LPWSTR s) {
  return SHGetPathFromIDListW(p, s);
}
inline DWORD GetTempPath(DWORD n, LPWSTR b) { return GetTempPathW(n, b); }
inline UINT GetTempFileName(LPCWSTR p, LPCWSTR x, UINT u, LPWSTR b) {
  return GetTempFileNameW(p, x, u, b);
}
inline UINT GetDriveType(LPCWSTR p) { return GetDriveTypeW(p); }
inline UINT DragQueryFile(HDROP d, UINT i, LPWSTR b, UINT n) { return DragQueryFileW(d, i, b, n); }
inline BOOL Shell_NotifyIcon(DWORD m, PNOTIFYICONDATAW d) { return Shell_NotifyIconW(m, d); }

namespace plat {

// The target of a symbolic link, or the URL of a ".desktop" file of
// Type=Link; false for anything else (Windows ".lnk" files included).
bool ResolveShellLink(const std::u16string& path, std::u16string* target);

// The volumes a mountinfo text lists (the format of /proc/self/mountinfo),
// for GetLogicalDriveStringsW and GetDriveTypeW; tests parse their own.
struct MountEntry {
  std::string mount_point;
  std::string fs_type;
  std::string source;
  unsigned major = 0, minor = 0;
};
std::vector<MountEntry> ParseMountInfo(const std::string& text);
// The drive type of a path by the mount that holds it, with the removable
// flag read from sys_root + "/dev/block/<major>:<minor>/..".
UINT DriveTypeOf(const std::string& path, const std::vector<MountEntry>& mounts,
                 const std::string& sys_root = "/sys");

}  // namespace plat

#endif  // PLATFORM_SHELL_SHELL_API_H_
