// Modules over dlopen with Win32's names: LoadLibraryW resolves a relative
// name against the program's folder (never the working directory), accepts
// "\" as a separator, maps ".dll" to ".so" (a name without an extension gets
// ".dll" first) and keeps other extensions; names compare without case. A
// module loaded twice is one handle with a reference count. A module that
// exports plat_module_main(HMODULE, DWORD reason) gets DLL_PROCESS_ATTACH
// after its first load (FALSE unloads it again: ERROR_DLL_INIT_FAILED) and
// DLL_PROCESS_DETACH before its last FreeLibrary.
//
// "kernel32.dll", "user32.dll", "advapi32.dll", "gdiplus.dll",
// "crypt32.dll", "cryptui.dll", "mapi32.dll", "gdi32.dll", "shell32.dll" and
// "shlwapi.dll" are pseudo-modules, always
// loaded (also when named inside the layer's Windows or system folder):
// GetProcAddress finds the layer's functions of that library by name. Every
// other Windows library name is absent (ERROR_MOD_NOT_FOUND), so callers'
// fallbacks run.
#ifndef PLATFORM_SYSTEM_WIN_MODULE_H_
#define PLATFORM_SYSTEM_WIN_MODULE_H_

#include <span>

#include "platform/system/win_types.h"

extern "C" {

HMODULE LoadLibraryW(LPCWSTR name);
HMODULE LoadLibraryExW(LPCWSTR name, HANDLE reserved, DWORD flags);
BOOL FreeLibrary(HMODULE module);
// By name only: an ordinal answers ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// null: the program. A file name or a full path of a loaded module.
HMODULE GetModuleHandleW(LPCWSTR name);
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module);
// The module's path in POSIX form (the program's from /proc/self/exe).
// Truncates to size - 1 characters with ERROR_INSUFFICIENT_BUFFER and
// returns size when the buffer is too small.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// The program already writes to the terminal it was started from: FALSE
// with ERROR_INVALID_HANDLE.
BOOL AttachConsole(DWORD process_id);

}  // extern "C"

inline HMODULE LoadLibrary(LPCWSTR name) { return LoadLibraryW(name); }
inline HMODULE GetModuleHandle(LPCWSTR name) { return GetModuleHandleW(name); }
inline DWORD GetModuleFileName(HMODULE m, LPWSTR b, DWORD n) { return GetModuleFileNameW(m, b, n); }

// The entry a module may export.
typedef BOOL (*PLAT_MODULE_MAIN)(HMODULE module, DWORD reason);

namespace plat {

// One export of a pseudo-module: its name and the layer library (file name,
// "libplat_win.so") whose symbol of that name it is.
struct PseudoExport {
  const char* name;
  const char* library;
};

// The export table of a pseudo-module ("kernel32.dll" ...), empty for an
// unknown name. Borrowed: static.
std::span<const PseudoExport> PseudoModuleExports(const char* module_name);

// Called with the module before its last FreeLibrary unloads it, so the
// layer drops what the module registered (resource packs). Hooks are added
// once at start-up by the libraries that keep per-module data.
void AddModuleDetachHook(void (*hook)(HMODULE module));

// Maps and relocates the library LoadLibraryW(name) would load, with the
// same binding, so that a later LoadLibraryW of it (from any thread) finds
// it mapped. It becomes no module: no handle, no entry call; its
// constructors run on the calling thread. Returns a token for
// ReleaseMappedLibrary, null when nothing was mapped (no such library, a
// pseudo-module, a file that does not load: LoadLibraryW reports those).
void* MapLibraryAhead(LPCWSTR name);
// Gives back MapLibraryAhead's mapping; the library stays mapped while it
// is a loaded module. A null token is ignored.
void ReleaseMappedLibrary(void* token);

}  // namespace plat

#endif  // PLATFORM_SYSTEM_WIN_MODULE_H_
