// System facts: version, user and computer names, the environment, the
// command line, processor and memory figures, debugger and debug output, and
// the layer's Windows folders.
#include <fcntl.h>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/kl_encoding.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"

extern char** environ;

namespace plat {
namespace sysinfo_detail {

size_t Length(const char16_t* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// The layer's environment: a copy of the process's, taken at first use.
class Environment {
 public:
  static Environment& Get() {
    static Environment* env = new Environment();
    return *env;
  }

  bool Find(const std::u16string& name, std::u16string* value) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [n, v] : vars_) {
      if (SameName(n, name)) {
        *value = v;
        return true;
      }
    }
    return false;
  }

  void Set(const std::u16string& name, const char16_t* value) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = vars_.begin(); it != vars_.end(); ++it) {
      if (SameName(it->first, name)) {
        if (value) {
          it->second = value;
        } else {
          vars_.erase(it);
        }
        return;
      }
    }
    if (value) vars_.emplace_back(name, value);
  }

 private:
  Environment() {
    for (char** e = environ; e && *e; ++e) {
      const std::string entry(*e);
      const size_t eq = entry.find('=');
      if (eq == std::string::npos || eq == 0) continue;
      // Values are mostly folders and files, which are bytes: those that
      // are not UTF-8 are carried so that they name the same ones again.
      vars_.emplace_back(FileNameToUtf16(entry.substr(0, eq)),
                         FileNameToUtf16(entry.substr(eq + 1)));
    }
  }
  std::mutex mutex_;
  std::vector<std::pair<std::u16string, std::u16string>> vars_;
};

// Copies text with its terminator when it fits: returns the length, else the
// size needed with the terminator.
DWORD CopyOut(const std::u16string& text, LPWSTR buffer, DWORD size) {
  if (buffer && size > text.size()) {
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return static_cast<DWORD>(text.size());
  }
  return static_cast<DWORD>(text.size() + 1);
}

struct CommandLine {
  std::mutex mutex;
  std::u16string text;
  std::u16string program;
  bool ready = false;
};

CommandLine& TheCommandLine() {
  static CommandLine* line = new CommandLine();
  return *line;
}

std::u16string QuoteProgram(const std::u16string& path) {
  if (path.find_first_of(u" \t") == std::u16string::npos && !path.empty()) return path;
  return u"\"" + path + u"\"";
}

void BuildCommandLine(CommandLine& line, const std::vector<std::string>& args) {
  line.text.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    // Arguments are mostly file names, which are bytes: those that are not
    // UTF-8 are carried so that they name the same file again.
    const std::u16string arg = FileNameToUtf16(args[i]);
    if (i == 0) {
      line.program = arg;
      line.text = QuoteProgram(arg);
    } else {
      line.text += u' ';
      line.text += QuoteCommandLineArgument(arg);
    }
  }
  line.ready = true;
}

uint64_t MeminfoKb(const std::string& text, const char* key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return 0;
  return std::strtoull(text.c_str() + at + std::strlen(key), nullptr, 10);
}

std::string ReadSmallFile(const char* path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text;
}

constexpr ULONGLONG kUserSpaceTop = 0x7FFFFFFEFFFFull;

}  // namespace sysinfo_detail

const char16_t* WindowsDirectory() {
  // Inside /proc, where no folder can ever be created: the folder holds no
  // files, and library names inside it resolve to pseudo-modules.
  return u"/proc/kelstreader/windows";
}

const char16_t* SystemDirectory() { return u"/proc/kelstreader/windows/system32"; }

void SetCommandLineArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  sysinfo_detail::CommandLine& line = sysinfo_detail::TheCommandLine();
  std::lock_guard<std::mutex> lock(line.mutex);
  sysinfo_detail::BuildCommandLine(line, args);
}

std::u16string QuoteCommandLineArgument(const std::u16string& arg) {
  if (!arg.empty() && arg.find_first_of(u" \t\n\v\"") == std::u16string::npos) return arg;
  std::u16string out = u"\"";
  size_t backslashes = 0;
  for (char16_t c : arg) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    if (c == u'"') {
      out.append(backslashes * 2 + 1, u'\\');
    } else {
      out.append(backslashes, u'\\');
    }
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, u'\\');
  out.push_back(u'"');
  return out;
}

}  // namespace plat

using namespace plat::sysinfo_detail;

extern "C" {

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const bool extended = info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW);
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 7601;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  const char16_t kServicePack[] = u"Service Pack 1";
  std::memcpy(info->szCSDVersion, kServicePack, sizeof(kServicePack));
  if (extended) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXW>(info);
    ex->wServicePackMajor = 1;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = 0x0100;  // VER_SUITE_SINGLEUSERTS
    ex->wProductType = static_cast<BYTE>(VER_NT_WORKSTATION);
    ex->wReserved = 0;
  }
  return TRUE;
}

DWORD GetVersion() { return 7601u << 16 | 1u << 8 | 6u; }

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string name;
  passwd pw{};
  passwd* found = nullptr;
  char scratch[4096];
  if (getpwuid_r(geteuid(), &pw, scratch, sizeof(scratch), &found) == 0 && found) {
    name = found->pw_name;
  } else if (const char* user = std::getenv("USER")) {
    name = user;
  }
  const std::u16string text = plat::Utf8ToUtf16(name);
  if (!buffer || *size < text.size() + 1) {
    *size = static_cast<DWORD>(text.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  *size = static_cast<DWORD>(text.size() + 1);
  return TRUE;
}

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char host[256] = {};
  if (gethostname(host, sizeof(host) - 1) != 0) std::strcpy(host, "localhost");
  std::string name(host);
  name = name.substr(0, name.find('.'));
  const std::u16string text = plat::Utf8ToUtf16(name);
  if (!buffer || *size < text.size() + 1) {
    *size = static_cast<DWORD>(text.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  *size = static_cast<DWORD>(text.size());
  return TRUE;
}

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string value;
  if (!Environment::Get().Find(name, &value)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return CopyOut(value, buffer, size);
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  if (!name || !*name || std::u16string(name).find(u'=') != std::u16string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string ignored;
  if (!value && !Environment::Get().Find(name, &ignored)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return FALSE;
  }
  Environment::Get().Set(name, value);
  return TRUE;
}

DWORD ExpandEnvironmentStringsW(LPCWSTR src, LPWSTR dst, DWORD size) {
  if (!src) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string text(src);
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find(u'%', i);
    if (open == std::u16string::npos) {
      out.append(text, i, std::u16string::npos);
      break;
    }
    out.append(text, i, open - i);
    const size_t close = text.find(u'%', open + 1);
    if (close == std::u16string::npos) {
      out.append(text, open, std::u16string::npos);
      break;
    }
    std::u16string value;
    if (close > open + 1 &&
        Environment::Get().Find(text.substr(open + 1, close - open - 1), &value)) {
      out += value;
      i = close + 1;
    } else {
      // An unknown name stays as written; its closing '%' may open the next.
      out.append(text, open, close - open);
      i = close;
    }
  }
  const DWORD needed = static_cast<DWORD>(out.size() + 1);
  if (dst && size >= needed) {
    std::memcpy(dst, out.c_str(), needed * sizeof(char16_t));
  } else if (size > 0 && dst) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
  }
  return needed;
}

LPWSTR GetCommandLineW() {
  CommandLine& line = TheCommandLine();
  std::lock_guard<std::mutex> lock(line.mutex);
  if (!line.ready) {
    std::vector<std::string> args;
    const std::string raw = ReadSmallFile("/proc/self/cmdline");
    size_t begin = 0;
    while (begin < raw.size()) {
      size_t end = raw.find('\0', begin);
      if (end == std::string::npos) end = raw.size();
      args.push_back(raw.substr(begin, end - begin));
      begin = end + 1;
    }
    BuildCommandLine(line, args);
  }
  return line.text.data();
}

LPWSTR* CommandLineToArgvW(LPCWSTR command_line, int* argc) {
  if (!argc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<std::u16string> args;
  if (!command_line || !*command_line) {
    GetCommandLineW();
    std::lock_guard<std::mutex> lock(TheCommandLine().mutex);
    args.push_back(TheCommandLine().program);
  } else {
    const char16_t* s = command_line;
    // The program name ends at the next quote when it starts with one, else
    // at white space; backslashes mean nothing in it.
    std::u16string program;
    if (*s == u'"') {
      ++s;
      while (*s && *s != u'"') program.push_back(*s++);
      if (*s) ++s;
    } else {
      while (*s && *s != u' ' && *s != u'\t') program.push_back(*s++);
    }
    args.push_back(program);
    while (*s == u' ' || *s == u'\t') ++s;
    // quotes: 0 outside quotes, 1 inside, 2 just after a closing quote.
    std::u16string arg;
    bool in_arg = *s != 0;
    int quotes = 0;
    size_t backslashes = 0;
    while (*s) {
      if ((*s == u' ' || *s == u'\t') && quotes == 0) {
        args.push_back(arg);
        arg.clear();
        backslashes = 0;
        while (*s == u' ' || *s == u'\t') ++s;
        in_arg = *s != 0;
        continue;
      }
      if (*s == u'\\') {
        arg.push_back(*s++);
        ++backslashes;
        continue;
      }
      if (*s == u'"') {
        if (backslashes % 2 == 0) {
          arg.resize(arg.size() - backslashes / 2);
          ++quotes;
        } else {
          arg.resize(arg.size() - backslashes / 2 - 1);
          arg.push_back(u'"');
        }
        ++s;
        backslashes = 0;
        // A run of quotes: every third one is a literal quote.
        while (*s == u'"') {
          if (++quotes == 3) {
            arg.push_back(u'"');
            quotes = 0;
          }
          ++s;
        }
        if (quotes == 2) quotes = 0;
        continue;
      }
      arg.push_back(*s++);
      backslashes = 0;
    }
    if (in_arg) args.push_back(arg);
  }
  // One block: the pointer array, then the strings.
  size_t units = 0;
  for (const auto& a : args) units += a.size() + 1;
  const size_t bytes = (args.size() + 1) * sizeof(LPWSTR) + units * sizeof(char16_t);
  auto* block = static_cast<LPWSTR*>(LocalAlloc(LMEM_FIXED, bytes));
  if (!block) return nullptr;
  auto* text = reinterpret_cast<char16_t*>(block + args.size() + 1);
  for (size_t i = 0; i < args.size(); ++i) {
    block[i] = text;
    std::memcpy(text, args[i].c_str(), (args[i].size() + 1) * sizeof(char16_t));
    text += args[i].size() + 1;
  }
  block[args.size()] = nullptr;
  *argc = static_cast<int>(args.size());
  return block;
}

void GetSystemInfo(LPSYSTEM_INFO info) {
  if (!info) return;
  std::memset(info, 0, sizeof(*info));
  long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  if (cpus < 1) cpus = 1;
  if (cpus > 64) cpus = 64;
  info->u.s.wProcessorArchitecture = static_cast<WORD>(PROCESSOR_ARCHITECTURE_AMD64);
  info->dwPageSize = 4096;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(kUserSpaceTop);
  info->dwActiveProcessorMask = cpus >= 64 ? ~DWORD_PTR{0} : (DWORD_PTR{1} << cpus) - 1;
  info->dwNumberOfProcessors = static_cast<DWORD>(cpus);
  info->dwProcessorType = PROCESSOR_AMD_X8664;
  info->dwAllocationGranularity = 65536;
  info->wProcessorLevel = 6;
}

void GetNativeSystemInfo(LPSYSTEM_INFO info) { GetSystemInfo(info); }

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
  if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string meminfo = ReadSmallFile("/proc/meminfo");
  ULONGLONG total = MeminfoKb(meminfo, "MemTotal:") * 1024;
  ULONGLONG avail = MeminfoKb(meminfo, "MemAvailable:") * 1024;
  if (total == 0) {
    struct sysinfo si {};
    if (sysinfo(&si) == 0) {
      total = static_cast<ULONGLONG>(si.totalram) * si.mem_unit;
      avail = static_cast<ULONGLONG>(si.freeram) * si.mem_unit;
    }
  }
  const ULONGLONG swap_total = MeminfoKb(meminfo, "SwapTotal:") * 1024;
  const ULONGLONG swap_free = MeminfoKb(meminfo, "SwapFree:") * 1024;
  const std::string self = ReadSmallFile("/proc/self/status");
  const ULONGLONG used_virtual = MeminfoKb(self, "VmSize:") * 1024;
  status->dwMemoryLoad =
      total ? static_cast<DWORD>((total - std::min(avail, total)) * 100 / total) : 0;
  status->ullTotalPhys = total;
  status->ullAvailPhys = avail;
  status->ullTotalPageFile = total + swap_total;
  status->ullAvailPageFile = avail + swap_free;
  status->ullTotalVirtual = kUserSpaceTop + 1 - 0x10000;
  status->ullAvailVirtual =
      status->ullTotalVirtual > used_virtual ? status->ullTotalVirtual - used_virtual : 0;
  status->ullAvailExtendedVirtual = 0;
  return TRUE;
}

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
  if (!status) return;
  MEMORYSTATUSEX ex{};
  ex.dwLength = sizeof(ex);
  GlobalMemoryStatusEx(&ex);
  // The old record's figures stop at 4 GiB - 1.
  auto clamp = [](ULONGLONG v) {
    return static_cast<SIZE_T>(v > 0xFFFFFFFFull ? 0xFFFFFFFFull : v);
  };
  status->dwLength = sizeof(MEMORYSTATUS);
  status->dwMemoryLoad = ex.dwMemoryLoad;
  status->dwTotalPhys = clamp(ex.ullTotalPhys);
  status->dwAvailPhys = clamp(ex.ullAvailPhys);
  status->dwTotalPageFile = clamp(ex.ullTotalPageFile);
  status->dwAvailPageFile = clamp(ex.ullAvailPageFile);
  status->dwTotalVirtual = clamp(ex.ullTotalVirtual);
  status->dwAvailVirtual = clamp(ex.ullAvailVirtual);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)); }

// Read with open/read into a stack buffer: the crash report asks from a
// signal handler, where nothing may allocate.
BOOL IsDebuggerPresent() {
  const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FALSE;
  char text[4096];
  size_t size = 0;
  for (ssize_t n;
       size < sizeof(text) - 1 && (n = read(fd, text + size, sizeof(text) - 1 - size)) > 0;)
    size += static_cast<size_t>(n);
  close(fd);
  text[size] = 0;
  const char* at = std::strstr(text, "\nTracerPid:");
  if (!at) return FALSE;
  for (at += 11; *at == ' ' || *at == '\t';) ++at;
  return *at >= '1' && *at <= '9' ? TRUE : FALSE;
}

void OutputDebugStringW(LPCWSTR text) {
  if (!text) return;
  const std::string utf8 = plat::Utf16ToUtf8(std::u16string(text));
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
  return CopyOut(plat::WindowsDirectory(), buffer, size);
}

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) {
  return CopyOut(plat::SystemDirectory(), buffer, size);
}

}  // extern "C"
