// What the shell library's files share.
#ifndef PLATFORM_SHELL_INTERNAL_SHELL_COMMON_H_
#define PLATFORM_SHELL_INTERNAL_SHELL_COMMON_H_

#include <string>
#include <vector>

#include "platform/system/win_types.h"

struct ITEMIDLIST;

namespace plat {

// The per-user private temporary folder (without a trailing separator), or
// empty when none can be made.
std::string PrivateTempFolder();

// Starts a program with an argument vector (argv[0] the executable's path)
// through posix_spawn, reaped in the background. env null: the parent's.
// Returns an owned process handle (CloseHandle), or null with the Win32
// error set.
HANDLE SpawnProcess(const std::vector<std::string>& argv, const std::vector<std::string>* env,
                    const std::string& folder, bool inherit_std, DWORD* pid);

// A process handle already ended with the exit code, for launches the
// recorder answered without running them.
HANDLE FinishedProcessHandle(DWORD exit_code);

// The executable a name stands for: an absolute path, else beside the
// program, else on PATH; never the working folder. Empty when not found.
std::string FindExecutable(const std::string& name);

// The user's home folder ($HOME, else the password entry's).
std::string HomeFolder();

// Id lists read within `limit` bytes: the size with the terminator, or 0
// for a list we did not make (an item shorter than its header, an unknown
// kind, an odd path length, more than one item, or running past limit).
size_t PidlSizeWithin(const BYTE* bytes, size_t limit);
// The path (or the virtual Computer) of an id list; false when invalid.
bool PidlTarget(const ITEMIDLIST* pidl, size_t limit, std::u16string* path, bool* computer);

}  // namespace plat

#endif  // PLATFORM_SHELL_INTERNAL_SHELL_COMMON_H_
