// Kernel calls of the layer with Win32 names and behaviour: the last error,
// handles, message texts, local memory, code pages, locale and system facts.
// The W forms are the functions; unsuffixed names are inline aliases.
// Failure is the documented return value plus GetLastError; nothing throws.
#ifndef PLATFORM_SYSTEM_WIN_KERNEL_H_
#define PLATFORM_SYSTEM_WIN_KERNEL_H_

#include <atomic>
#include <cstdarg>
#include <string>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

struct CPINFO {
  UINT MaxCharSize;
  BYTE DefaultChar[2];
  BYTE LeadByte[12];
};
typedef CPINFO* LPCPINFO;

struct CPINFOEXW {
  UINT MaxCharSize;
  BYTE DefaultChar[2];
  BYTE LeadByte[12];
  WCHAR UnicodeDefaultChar;
  UINT CodePage;
  WCHAR CodePageName[MAX_PATH];
};
typedef CPINFOEXW* LPCPINFOEXW;

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
typedef OSVERSIONINFOW* LPOSVERSIONINFOW;

struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
typedef OSVERSIONINFOEXW* LPOSVERSIONINFOEXW;

struct SYSTEM_INFO {
  union {
    DWORD dwOemId;
    struct {
      WORD wProcessorArchitecture;
      WORD wReserved;
    } s;
  } u;
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
typedef SYSTEM_INFO* LPSYSTEM_INFO;

struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;

struct MEMORYSTATUSEX {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  ULONGLONG ullTotalPhys;
  ULONGLONG ullAvailPhys;
  ULONGLONG ullTotalPageFile;
  ULONGLONG ullAvailPageFile;
  ULONGLONG ullTotalVirtual;
  ULONGLONG ullAvailVirtual;
  ULONGLONG ullAvailExtendedVirtual;
};
typedef MEMORYSTATUSEX* LPMEMORYSTATUSEX;

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);
typedef LPTHREAD_START_ROUTINE PTHREAD_START_ROUTINE;

class CKL_CriticalSection;
// A critical section over base's recursive CKL_CriticalSection, made by
// InitializeCriticalSection and freed by DeleteCriticalSection.
struct CRITICAL_SECTION {
  CKL_CriticalSection* impl;
  LONG RecursionCount;
  DWORD OwningThread;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
typedef CRITICAL_SECTION* PCRITICAL_SECTION;

struct MEMORY_BASIC_INFORMATION {
  PVOID BaseAddress;
  PVOID AllocationBase;
  DWORD AllocationProtect;
  SIZE_T RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
};
typedef MEMORY_BASIC_INFORMATION* PMEMORY_BASIC_INFORMATION;

constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFF;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

extern "C" {

// The calling thread's last error. Never fail.
DWORD GetLastError();
void SetLastError(DWORD error);

// Closes a kernel-object handle (event, mutex, semaphore, thread, process,
// file). The pseudo-handles of GetCurrentProcess/GetCurrentThread close as a
// no-op; null, registry roots, stale handles and handles of other kinds
// (modules, keys, global memory) fail with ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE handle);

// Local memory as far as FormatMessageW and CommandLineToArgvW results need:
// blocks are fixed (the handle is the address), LMEM_ZEROINIT clears them.
// LocalFree returns null on success, the block on failure.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL block);
LPVOID LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
SIZE_T LocalSize(HLOCAL block);

// Formats a message from a string or from the system table (English texts of
// the error codes, each ending in "\r\n"). Inserts %1..%99 with optional
// printf-style !fmt! (default !s!, a wide string), escapes %0 %% %n %r %t
// %. %! and "% ". With FORMAT_MESSAGE_ARGUMENT_ARRAY, args points to an
// array of DWORD_PTR; otherwise to a va_list. With ALLOCATE_BUFFER, buffer
// is really LPWSTR* and receives an owned block; release with LocalFree.
// Returns the characters stored without the terminator, or 0 with
// ERROR_MR_MID_NOT_FOUND (unknown code), ERROR_INSUFFICIENT_BUFFER (buffer
// too small; its contents are then unspecified) or ERROR_INVALID_PARAMETER.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id,
                     LPWSTR buffer, DWORD size, va_list* args);

// Code pages. GetACP is the process setting (65001 unless switched to 1252,
// 932, 936, 949 or 950); GetOEMCP is 437 when the ANSI page is 1252, else
// the ANSI page.
UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT code_page);
BOOL GetCPInfo(UINT code_page, LPCPINFO info);
BOOL GetCPInfoExW(UINT code_page, DWORD flags, LPCPINFOEXW info);
BOOL IsDBCSLeadByte(BYTE byte);
BOOL IsDBCSLeadByteEx(UINT code_page, BYTE byte);
// Win32's rules: a length of -1 reads to the terminator and counts it; a
// zero output size asks for the size; a too-small buffer fails with
// ERROR_INSUFFICIENT_BUFFER; MB_ERR_INVALID_CHARS fails on invalid input
// with ERROR_NO_UNICODE_TRANSLATION. 1200 and 1201 are not byte code pages
// (ERROR_INVALID_PARAMETER). Unmappable characters become the default
// character ('?' or lpDefaultChar) and set *lpUsedDefaultChar; both
// arguments must be null for CP_UTF8 and CP_UTF7 (ERROR_INVALID_PARAMETER).
// No best-fit mapping is done: a character the page lacks is unmappable.
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR src, int src_length, LPWSTR dst,
                        int dst_length);
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR src, int src_length, LPSTR dst,
                        int dst_length, LPCSTR default_char, LPBOOL used_default_char);

// Locale, from LANG / LC_ALL / LC_MESSAGES (en-US, 0x0409, when unset or not
// a language the program knows).
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
LCID GetThreadLocale();
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultUILanguage();
// LOCALE_SDECIMAL, STHOUSAND, SLIST, IDEFAULTANSICODEPAGE, IDEFAULTCODEPAGE,
// SISO639LANGNAME, SISO3166CTRYNAME, SENGLANGUAGE, SNAME; other types fail
// with ERROR_INVALID_FLAGS, unknown locales with ERROR_INVALID_PARAMETER.
// Size rules as MultiByteToWideChar's (the count includes the terminator).
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);

// System facts.
BOOL GetVersionExW(LPOSVERSIONINFOW info);  // NT 6.1 build 7601, Service Pack 1
DWORD GetVersion();
// The login name / host name; *size in characters, with the terminator on
// input and success for GetUserNameW, without it for GetComputerNameW (as
// Win32). Too small: ERROR_INSUFFICIENT_BUFFER / ERROR_BUFFER_OVERFLOW and
// the needed size.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
// The environment of the layer: a process copy made at first use, so a
// change here never races with getenv elsewhere. Names compare without case.
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
DWORD ExpandEnvironmentStringsW(LPCWSTR src, LPWSTR dst, DWORD size);
// The process's arguments quoted by Win32's rules. Borrowed: static.
LPWSTR GetCommandLineW();
// Splits a command line by Win32's rules. Returns an owned array of
// *argc strings in one block; release with LocalFree. An empty line gives
// the program's path.
LPWSTR* CommandLineToArgvW(LPCWSTR command_line, int* argc);
void GetSystemInfo(LPSYSTEM_INFO info);
void GetNativeSystemInfo(LPSYSTEM_INFO info);
void GlobalMemoryStatus(LPMEMORYSTATUS status);
BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status);
DWORD GetCurrentProcessId();
HANDLE GetCurrentProcess();
BOOL IsDebuggerPresent();
void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);
// A fixed layer folder that holds no files (the module loader maps library
// names inside it to the layer's pseudo-modules). Returns the length without
// the terminator, or the size needed with it when the buffer is too small.
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size);
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);

// Threads. A thread handle is signalled when the thread ends; closing it
// does not stop the thread. Suspending a running thread is not offered
// ((DWORD)-1 with ERROR_NOT_SUPPORTED); a thread created suspended counts
// suspensions until resumed. The stack size is honoured as a minimum.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stack_size,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, LPDWORD thread_id);
DWORD ResumeThread(HANDLE thread);
DWORD SuspendThread(HANDLE thread);
[[noreturn]] void ExitThread(DWORD exit_code);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();
DWORD GetThreadId(HANDLE thread);
// Kept and answered; applied to the system thread best-effort.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

// Synchronisation objects. Names make mutexes and events shared between
// processes (see named_objects.h); a semaphore name is shared within the
// process only. ERROR_ALREADY_EXISTS is set when a named object existed.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                    LPCWSTR name);
HANDLE OpenEventW(DWORD access, BOOL inherit, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCWSTR name);
HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);
HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initial_count, LONG maximum_count,
                        LPCWSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG release_count, LPLONG previous_count);
DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms);
void Sleep(DWORD ms);
DWORD SleepEx(DWORD ms, BOOL alertable);

void InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spin_count);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

// Thread-local slots: 1,088 per process, values start null in every thread.
DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

// Global memory. GMEM_FIXED blocks are their own handles; GMEM_MOVEABLE
// blocks are handles locked to reach their bytes. GlobalLock of an address
// that is not a moveable handle answers that address.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
HGLOBAL GlobalFree(HGLOBAL block);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
HGLOBAL GlobalHandle(LPCVOID address);
UINT GlobalFlags(HGLOBAL block);

// Virtual memory with a 64 KiB allocation granularity: reserved space is
// inaccessible, committed pages read as zero when first committed.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect);
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD type);
BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD protect, PDWORD old_protect);
SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T length);

}  // extern "C"

inline DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD id, DWORD lang, LPWSTR buffer,
                           DWORD size, va_list* args) {
  return FormatMessageW(flags, source, id, lang, buffer, size, args);
}
inline BOOL GetCPInfoEx(UINT cp, DWORD flags, LPCPINFOEXW info) {
  return GetCPInfoExW(cp, flags, info);
}
inline int GetLocaleInfo(LCID l, LCTYPE t, LPWSTR d, int n) { return GetLocaleInfoW(l, t, d, n); }
inline BOOL GetVersionEx(LPOSVERSIONINFOW info) { return GetVersionExW(info); }
inline BOOL GetUserName(LPWSTR b, LPDWORD n) { return GetUserNameW(b, n); }
inline BOOL GetComputerName(LPWSTR b, LPDWORD n) { return GetComputerNameW(b, n); }
inline DWORD GetEnvironmentVariable(LPCWSTR n, LPWSTR b, DWORD s) {
  return GetEnvironmentVariableW(n, b, s);
}
inline BOOL SetEnvironmentVariable(LPCWSTR n, LPCWSTR v) { return SetEnvironmentVariableW(n, v); }
inline DWORD ExpandEnvironmentStrings(LPCWSTR s, LPWSTR d, DWORD n) {
  return ExpandEnvironmentStringsW(s, d, n);
}
inline LPWSTR GetCommandLine() { return GetCommandLineW(); }
inline void OutputDebugString(LPCWSTR text) { OutputDebugStringW(text); }
inline UINT GetWindowsDirectory(LPWSTR b, UINT n) { return GetWindowsDirectoryW(b, n); }
inline UINT GetSystemDirectory(LPWSTR b, UINT n) { return GetSystemDirectoryW(b, n); }

inline HANDLE CreateEvent(LPSECURITY_ATTRIBUTES a, BOOL m, BOOL i, LPCWSTR n) {
  return CreateEventW(a, m, i, n);
}
inline HANDLE OpenEvent(DWORD a, BOOL i, LPCWSTR n) { return OpenEventW(a, i, n); }
inline HANDLE CreateMutex(LPSECURITY_ATTRIBUTES a, BOOL o, LPCWSTR n) {
  return CreateMutexW(a, o, n);
}
inline HANDLE OpenMutex(DWORD a, BOOL i, LPCWSTR n) { return OpenMutexW(a, i, n); }
inline HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES a, LONG i, LONG m, LPCWSTR n) {
  return CreateSemaphoreW(a, i, m, n);
}

// The Interlocked functions over std::atomic_ref, sequentially consistent.
inline LONG InterlockedIncrement(LONG volatile* p) {
  return std::atomic_ref<LONG>(*const_cast<LONG*>(p)).fetch_add(1) + 1;
}
inline LONG InterlockedDecrement(LONG volatile* p) {
  return std::atomic_ref<LONG>(*const_cast<LONG*>(p)).fetch_sub(1) - 1;
}
inline LONG InterlockedExchange(LONG volatile* p, LONG value) {
  return std::atomic_ref<LONG>(*const_cast<LONG*>(p)).exchange(value);
}
inline LONG InterlockedExchangeAdd(LONG volatile* p, LONG value) {
  return std::atomic_ref<LONG>(*const_cast<LONG*>(p)).fetch_add(value);
}
inline LONG InterlockedCompareExchange(LONG volatile* p, LONG exchange, LONG comparand) {
  std::atomic_ref<LONG>(*const_cast<LONG*>(p)).compare_exchange_strong(comparand, exchange);
  return comparand;
}
inline LONGLONG InterlockedIncrement64(LONGLONG volatile* p) {
  return std::atomic_ref<LONGLONG>(*const_cast<LONGLONG*>(p)).fetch_add(1) + 1;
}
inline LONGLONG InterlockedDecrement64(LONGLONG volatile* p) {
  return std::atomic_ref<LONGLONG>(*const_cast<LONGLONG*>(p)).fetch_sub(1) - 1;
}
inline LONGLONG InterlockedExchange64(LONGLONG volatile* p, LONGLONG value) {
  return std::atomic_ref<LONGLONG>(*const_cast<LONGLONG*>(p)).exchange(value);
}
inline LONGLONG InterlockedCompareExchange64(LONGLONG volatile* p, LONGLONG exchange,
                                             LONGLONG comparand) {
  std::atomic_ref<LONGLONG>(*const_cast<LONGLONG*>(p)).compare_exchange_strong(comparand, exchange);
  return comparand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* p, PVOID value) {
  return std::atomic_ref<PVOID>(*const_cast<PVOID*>(p)).exchange(value);
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* p, PVOID exchange, PVOID comparand) {
  std::atomic_ref<PVOID>(*const_cast<PVOID*>(p)).compare_exchange_strong(comparand, exchange);
  return comparand;
}

namespace plat {

// The layer's Windows and system folders (GetWindowsDirectoryW,
// GetSystemDirectoryW). Borrowed: static.
const char16_t* WindowsDirectory();
const char16_t* SystemDirectory();

// Replaces the arguments GetCommandLineW quotes (by default the process's
// own, from /proc/self/cmdline). For tests and for programs that rewrite
// their arguments; not thread-safe against concurrent GetCommandLineW.
void SetCommandLineArguments(int argc, const char* const* argv);

// Win32's quoting of one argument (as CommandLineToArgvW reads it back).
std::u16string QuoteCommandLineArgument(const std::u16string& argument);

// The calling thread's stack: lowest and one past the highest address.
// Returns false when the system cannot tell.
bool GetThreadStackBounds(ULONG_PTR* low, ULONG_PTR* high);

// The session folder, shared by the processes of one login session on one
// display (named objects, the clipboard mirror, the peer sockets):
// $XDG_RUNTIME_DIR/kelstreader, else /tmp/kelstreader-<uid>, with
// "-<display>" after "kelstreader" when DISPLAY is set, created mode 0700. Returns the Win32 error
// (ERROR_ACCESS_DENIED for a folder of another user or open to others), or
// ERROR_SUCCESS with *path set.
DWORD SessionFolder(std::string* path);

// Names a thread for diagnostics (the virtual clock's hang report); a layer
// thread is named "thread <id>" until named.
void SetThreadName(const char* name);

// Runs on every ending layer thread, before its handle is signalled, so a
// library can drop what the thread owned (its windows and queue) before
// waiters on the thread wake. Hooks are added once, never removed.
void AddThreadExitHook(void (*hook)());

}  // namespace plat

#endif  // PLATFORM_SYSTEM_WIN_KERNEL_H_
