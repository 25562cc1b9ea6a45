// Launching documents, addresses and programs, process handles, and the
// elevation checks. Every process starts with posix_spawn and an argument
// vector: no command line ever reaches a shell.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell/internal/shell_common.h"
#include "platform/shell/shell_api.h"
#include "platform/system/handle_table.h"
#include "platform/system/launch_recorder.h"
#include "platform/system/utf8_text.h"
#include "platform/system/waitable.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"

extern char** environ;

namespace plat {
namespace launch_detail {

// A child process. The reaper thread waits for it whether or not a handle
// is kept, so no child is ever left a zombie.
class ProcessObject : public Waitable {
 public:
  bool IsSignalled(DWORD) override { return ended; }
  bool Acquire(DWORD) override { return false; }
  pid_t pid = 0;
  bool ended = false;  // under the wait lock
  DWORD exit_code = STILL_ACTIVE;
  std::atomic<bool> terminated{false};
  std::atomic<DWORD> terminate_code{0};
};

// The elevation token: nothing but a handle CloseHandle accepts.
class TokenObject : public HandleObject {};

std::shared_ptr<ProcessObject> LookupProcess(HANDLE process) {
  return LookupHandleAs<ProcessObject>(HandleValue(process), HandleKind::kProcess);
}

HANDLE EnterProcess(const std::shared_ptr<ProcessObject>& object) {
  const uintptr_t value = AllocateHandle(HandleKind::kProcess, object);
  return reinterpret_cast<HANDLE>(value);
}

void Reap(std::shared_ptr<ProcessObject> process) {
  int status = 0;
  pid_t r;
  do {
    r = waitpid(process->pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  DWORD code = 0;
  if (process->terminated) {
    code = process->terminate_code;
  } else if (r > 0 && WIFEXITED(status)) {
    code = static_cast<DWORD>(WEXITSTATUS(status));
  } else if (r > 0 && WIFSIGNALED(status)) {
    code = 128u + static_cast<DWORD>(WTERMSIG(status));
  }
  ChangeWaitState([&] {
    process->exit_code = code;
    process->ended = true;
  });
}

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string ProgramFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

bool EndsWithExe(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return tail == ".exe";
}

std::string FindOne(const std::string& name) {
  if (name.empty()) return {};
  if (name[0] == '/') return IsExecutableFile(name) ? name : std::string();
  // Beside the program, then on PATH (names without a folder only); the
  // working folder is never searched.
  const std::string beside = ProgramFolder() + "/" + name;
  if (IsExecutableFile(beside)) return beside;
  if (name.find('/') != std::string::npos) return {};
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t i = 0;
  while (i <= dirs.size()) {
    size_t j = dirs.find(':', i);
    if (j == std::string::npos) j = dirs.size();
    const std::string dir = dirs.substr(i, j - i);
    if (!dir.empty() && dir[0] == '/') {
      const std::string candidate = dir + "/" + name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    i = j + 1;
  }
  return {};
}

std::string ExtensionOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"/\\");
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  std::string ext = Utf16ToUtf8(path.substr(dot));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext;
}

// Programs and installers of Windows never run here.
constexpr const char* kProgramExtensions[] = {".exe", ".msi", ".bat", ".cmd", ".com", ".scr"};

bool IsWindowsProgram(const std::u16string& path) {
  const std::string ext = ExtensionOf(path);
  for (const char* e : kProgramExtensions)
    if (ext == e) return true;
  return false;
}

bool VerbIs(LPCWSTR verb, const char16_t* name) {
  if (!verb) return false;
  size_t i = 0;
  for (; verb[i] && name[i]; ++i) {
    char16_t a = verb[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
    if (a != name[i]) return false;
  }
  return !verb[i] && !name[i];
}

std::string Quote(const std::string& s) {
  if (!s.empty() && s.find_first_of(" \t\"") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

struct ShellAnswer {
  INT_PTR code;
  DWORD error;
  HANDLE process;
};

ShellAnswer Fail(INT_PTR code, DWORD error) { return {code, error, nullptr}; }

ShellAnswer ShellOpen(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show,
                      bool want_process) {
  if (VerbIs(verb, u"runas")) return Fail(SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED);
  const bool opens = !verb || !*verb || VerbIs(verb, u"open") || VerbIs(verb, u"explore");
  if (!opens) return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  if (!file || !*file) return Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
  std::string target;
  const std::u16string wide(file);
  if (PathIsURLW(file)) {
    target = Utf16ToUtf8(wide);
  } else {
    if (IsWindowsProgram(wide)) return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
    target = PosixPath(file);
    if (target[0] != '/' && directory && *directory) {
      std::string folder = PosixPath(directory);
      if (folder.back() != '/') folder += '/';
      target = folder + target;
    }
    if (access(target.c_str(), F_OK) != 0) {
      const DWORD error = Win32ErrorFromErrno(errno, target, ERROR_FILE_EXISTS);
      return error == ERROR_PATH_NOT_FOUND ? Fail(SE_ERR_PNF, ERROR_PATH_NOT_FOUND)
                                           : Fail(SE_ERR_FNF, ERROR_FILE_NOT_FOUND);
    }
  }
  std::string line = "shell " + (verb && *verb ? Utf16ToUtf8(verb) : std::string("(null)")) +
                     " xdg-open " + Quote(target);
  if (parameters && *parameters) line += " params " + Quote(Utf16ToUtf8(parameters));
  if (directory && *directory) line += " dir " + Quote(PosixPath(directory));
  line += " show " + std::to_string(show);
  const LaunchDecision decision = ReportLaunch({LaunchKind::kShellExecute, line});
  if (!decision.run) {
    const INT_PTR code = decision.answered ? static_cast<INT_PTR>(decision.result) : 42;
    if (code <= 32)
      return Fail(code, code == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION : static_cast<DWORD>(code));
    return {code, ERROR_SUCCESS, want_process ? FinishedProcessHandle(0) : nullptr};
  }
  const std::string opener = FindExecutable("xdg-open");
  if (opener.empty()) return Fail(SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION);
  DWORD pid = 0;
  HANDLE process = SpawnProcess({opener, target}, nullptr, std::string(), true, &pid);
  if (!process) return Fail(SE_ERR_NOASSOC, GetLastError());
  if (!want_process) {
    CloseHandle(process);
    process = nullptr;
  }
  return {42, ERROR_SUCCESS, process};
}

}  // namespace launch_detail

std::string FindExecutable(const std::string& name) {
  std::string found = launch_detail::FindOne(name);
  if (found.empty() && launch_detail::EndsWithExe(name)) {
    found = launch_detail::FindOne(name.substr(0, name.size() - 4));
  }
  return found;
}

HANDLE SpawnProcess(const std::vector<std::string>& argv, const std::vector<std::string>* env,
                    const std::string& folder, bool inherit_std, DWORD* pid) {
  using launch_detail::ProcessObject;
  if (argv.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  if (env) {
    for (const std::string& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!inherit_std) {
    for (int fd = 0; fd <= 2; ++fd) {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
  }
  // Only the three standard streams pass to the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  const int rc = posix_spawn(&child, argv[0].c_str(), &actions, &attr, args.data(),
                             env ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    SetLastError(rc == ENOENT    ? ERROR_FILE_NOT_FOUND
                 : rc == EACCES  ? ERROR_ACCESS_DENIED
                 : rc == ENOEXEC ? ERROR_BAD_EXE_FORMAT
                                 : Win32ErrorFromErrno(rc, argv[0]));
    return nullptr;
  }
  auto process = std::make_shared<ProcessObject>();
  process->pid = child;
  std::thread(launch_detail::Reap, process).detach();
  if (pid) *pid = static_cast<DWORD>(child);
  return launch_detail::EnterProcess(process);
}

HANDLE FinishedProcessHandle(DWORD exit_code) {
  auto process = std::make_shared<launch_detail::ProcessObject>();
  process->ended = true;
  process->exit_code = exit_code;
  return launch_detail::EnterProcess(process);
}

}  // namespace plat

using namespace plat::launch_detail;

extern "C" {

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int show) {
  const ShellAnswer a = ShellOpen(verb, file, parameters, directory, show, false);
  SetLastError(a.error);
  return reinterpret_cast<HINSTANCE>(a.code);
}

BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  if (!info || info->cbSize < sizeof(SHELLEXECUTEINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool want = info->fMask & SEE_MASK_NOCLOSEPROCESS;
  const ShellAnswer a = ShellOpen(info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory,
                                  info->nShow, want);
  info->hInstApp = reinterpret_cast<HINSTANCE>(a.code);
  info->hProcess = a.process;
  SetLastError(a.error);
  return a.code > 32 ? TRUE : FALSE;
}

BOOL CreateProcessW(LPCWSTR application_name, LPWSTR command_line, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL inherit_handles, DWORD creation_flags,
                    LPVOID environment, LPCWSTR current_directory, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION information) {
  if (creation_flags & CREATE_SUSPENDED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::vector<std::string> argv;
  if (command_line && *command_line) {
    int argc = 0;
    LPWSTR* split = CommandLineToArgvW(command_line, &argc);
    if (!split) return FALSE;
    // Arguments are mostly file names: carried bytes go out as they were.
    for (int i = 0; i < argc; ++i) argv.push_back(plat::FileNameFromUtf16(split[i]));
    LocalFree(split);
  }
  const std::string name = application_name && *application_name
                               ? plat::PosixPath(application_name)
                               : (argv.empty() ? std::string() : argv[0]);
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (argv.empty()) argv.push_back(name);
  const std::string executable = plat::FindExecutable(name);
  std::vector<std::string> env;
  if (environment) {
    // A UTF-16 block of NAME=VALUE strings, double-NUL ended.
    const auto* p = static_cast<const char16_t*>(environment);
    while (*p) {
      const std::u16string entry(p);
      env.push_back(plat::Utf16ToUtf8(entry));
      p += entry.size() + 1;
    }
  }
  const std::string folder = current_directory ? plat::PosixPath(current_directory) : std::string();
  std::string line = "process";
  for (const std::string& a : argv) line += " " + Quote(a);
  if (!folder.empty()) line += " in " + Quote(folder);
  const plat::LaunchDecision decision =
      plat::ReportLaunch({plat::LaunchKind::kCreateProcess, line});
  if (executable.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  if (!folder.empty()) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }
  HANDLE process;
  DWORD pid = 0;
  if (!decision.run) {
    if (decision.answered && decision.result != 0) {
      SetLastError(static_cast<DWORD>(decision.result));
      return FALSE;
    }
    process = plat::FinishedProcessHandle(0);
  } else {
    // The child's first argument is the path that runs; the rest are the
    // caller's, one for one.
    std::vector<std::string> with_path = argv;
    with_path[0] = executable;
    process = plat::SpawnProcess(with_path, environment ? &env : nullptr, folder,
                                 inherit_handles != FALSE, &pid);
    if (!process) return FALSE;
  }
  if (information) {
    information->hProcess = process;
    information->dwProcessId = pid;
    information->dwThreadId = pid;
    // The main thread's handle waits as the process does.
    information->hThread = reinterpret_cast<HANDLE>(plat::AllocateHandle(
        plat::HandleKind::kProcess,
        plat::LookupHandle(plat::HandleValue(process), plat::HandleKind::kProcess)));
  } else {
    CloseHandle(process);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exit_code) {
  if (!exit_code) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (process == GetCurrentProcess()) {
    *exit_code = STILL_ACTIVE;
    return TRUE;
  }
  auto p = LookupProcess(process);
  if (!p) return FALSE;
  plat::UseWaitState([&] { *exit_code = p->ended ? p->exit_code : STILL_ACTIVE; });
  return TRUE;
}

DWORD GetProcessId(HANDLE process) {
  if (process == GetCurrentProcess()) return GetCurrentProcessId();
  auto p = LookupProcess(process);
  return p ? static_cast<DWORD>(p->pid) : 0;
}

BOOL TerminateProcess(HANDLE process, UINT exit_code) {
  if (process == GetCurrentProcess()) _exit(static_cast<int>(exit_code));
  auto p = LookupProcess(process);
  if (!p) return FALSE;
  bool ended = false;
  plat::UseWaitState([&] { ended = p->ended; });
  if (ended || p->pid <= 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  p->terminate_code = exit_code;
  p->terminated = true;
  kill(p->pid, SIGKILL);
  return TRUE;
}

BOOL IsUserAnAdmin() { return TRUE; }

BOOL OpenProcessToken(HANDLE, DWORD, PHANDLE token) {
  if (!token) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Closed by CloseHandle, which releases file-kind handles.
  *token = reinterpret_cast<HANDLE>(
      plat::AllocateHandle(plat::HandleKind::kFile, std::make_shared<TokenObject>()));
  return *token ? TRUE : FALSE;
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS type, LPVOID info, DWORD size,
                         PDWORD returned) {
  auto object = plat::LookupHandle(plat::HandleValue(token), plat::HandleKind::kFile);
  if (!std::dynamic_pointer_cast<TokenObject>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  DWORD value;
  switch (type) {
    case TokenElevation:
      value = 1;
      break;
    case TokenElevationType:
      value = TokenElevationTypeDefault;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (returned) *returned = sizeof(DWORD);
  if (!info || size < sizeof(DWORD)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(info, &value, sizeof value);
  return TRUE;
}

void SHChangeNotify(LONG, UINT, LPCVOID, LPCVOID) {}

}  // extern "C"
