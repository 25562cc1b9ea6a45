// The unhandled-exception filter: the report's lines in order, the values
// gathered when it is installed, the name tables and the DOS time text.
#include "shell/startup/creader_crashreport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/core/config/reader_version.h"
#include "app/core/log/reader_log.h"
#include "base/kl_file.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "shell/startup/creader_crashreport_imp.h"
#include "shell/startup/reader_redirecturl.h"

extern char** environ;

namespace crashreport {
namespace {

// What the report needs besides the fault, gathered at installation.
struct InstalledValues {
  char16_t program_path[520];
  char16_t program_name[520];
  char16_t user_name[260];
  char16_t version[64];
  char16_t decoder_version[64];
  char os_name[400];
  char os_version[80];
  uint32_t processors;
  uint32_t processor_type;
  char report_folder[4096];
  char report_path[4096 + 16];
  char helper[4096];
  long local_offset;  // seconds east of UTC
  LPTOP_LEVEL_EXCEPTION_FILTER previous;
};

InstalledValues g_values;
ReportBuffer g_buffer;
// The first fault owns the report.
std::atomic<bool> g_reporting{false};
char g_module_path[4096];

constexpr char16_t kUnknown[] = u"Unknown";

void CopyWide(char16_t* out, size_t size, const char16_t* text) {
  size_t n = 0;
  for (; text && text[n] && n + 1 < size; ++n) out[n] = text[n];
  out[n] = 0;
}

void CopyWide(char16_t* out, size_t size, const CKL_WideString& text) {
  CopyWide(out, size, static_cast<const char16_t*>(text));
}

std::string StateFolder() {
  const char* state_home = std::getenv("XDG_STATE_HOME");
  if (state_home && *state_home == '/') return std::string(state_home) + "/kelstreader";
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::string(home) + "/.local/state/kelstreader";
}

void GatherValues(const char* helper) {
  InstalledValues& v = g_values;
  char16_t path[520] = {};
  if (GetModuleFileNameW(nullptr, path, 518) == 0) CopyWide(path, 520, kUnknown);
  CopyWide(v.program_path, 520, path);
  const char16_t* name = path;
  for (const char16_t* p = path; *p; ++p)
    if (*p == u'/' || *p == u'\\') name = p + 1;
  CopyWide(v.program_name, 520, name);
  char16_t* dot = nullptr;
  for (char16_t* p = v.program_name; *p; ++p)
    if (*p == u'.') dot = p;
  if (dot && dot != v.program_name) *dot = 0;

  // Until the slow values below are read, a report names no user.
  CopyWide(v.user_name, 260, kUnknown);
  CopyWide(v.version, 64, Reader_GetVersionString());

  utsname system{};
  if (uname(&system) == 0) {
    const std::string os = std::string(system.sysname) + " " + system.release;
    CopyText(v.os_name, sizeof(v.os_name), os.c_str());
    CopyText(v.os_version, sizeof(v.os_version), system.machine);
  } else {
    CopyText(v.os_name, sizeof(v.os_name), "Unknown");
    CopyText(v.os_version, sizeof(v.os_version), "");
  }
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  v.processors = info.dwNumberOfProcessors;
  v.processor_type = info.dwProcessorType;

  const std::string folder = StateFolder();
  KL_MakeFolders(folder.c_str());
  CopyText(v.report_folder, sizeof(v.report_folder), folder.c_str());
  const std::string report = folder.empty() ? std::string() : folder + "/CRASHLOG.TXT";
  CopyText(v.report_path, sizeof(v.report_path), report.c_str());

  std::string helper_path;
  if (!helper) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n > 0) helper_path.assign(self, static_cast<size_t>(n));
  } else {
    helper_path = helper;
  }
  CopyText(v.helper, sizeof(v.helper), helper_path.c_str());

  tzset();
  const time_t now = time(nullptr);
  tm local{};
  v.local_offset = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
}

// The user's name and the decoder's version: the first look-up of a user
// starts the system's name services (their configuration and the user
// database are read), which the first page should not wait for.
void GatherSlowValues() {
  InstalledValues& v = g_values;
  char16_t name[260] = {};
  DWORD size = 260;
  if (GetUserNameW(name, &size)) CopyWide(v.user_name, 260, name);
  CopyWide(v.decoder_version, 64, Reader_GetFileVersion(u"kldecod1.dll"));
}

// ---------------------------------------------------------------------------
// Times: "month/day/year hh:mm:ss" of local seconds since 1970, through the
// DOS date and time; false outside the DOS range.

bool FormatDosSeconds(int64_t local_seconds, char16_t* out, size_t size) {
  if (local_seconds < 0) return false;
  const int64_t days = local_seconds / 86400;
  const int64_t rest = local_seconds % 86400;
  // Civil date from days since 1970 (proleptic Gregorian).
  const int64_t z = days + 719468;
  const int64_t era = z / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  if (year < 1980 || year > 2107) return false;
  // Formatted by hand: the report's buffer writes to its file.
  char16_t text[40];
  size_t n = 0;
  auto number = [&](int64_t value, int width) {
    char16_t digits[12];
    int count = 0;
    do {
      digits[count++] = static_cast<char16_t>(u'0' + value % 10);
      value /= 10;
    } while (value);
    for (int i = count; i < width; ++i) text[n++] = u'0';
    while (count > 0) text[n++] = digits[--count];
  };
  number(month, 0);
  text[n++] = u'/';
  number(day, 0);
  text[n++] = u'/';
  number(year, 0);
  text[n++] = u' ';
  number(rest / 3600, 2);
  text[n++] = u':';
  number(rest / 60 % 60, 2);
  text[n++] = u':';
  number(rest % 60 / 2 * 2, 2);  // DOS times count seconds in steps of two
  text[n] = 0;
  CopyWide(out, size, text);
  return true;
}

// ---------------------------------------------------------------------------
// The report.

void WriteSystemDetails(ReportBuffer& out) {
  const InstalledValues& v = g_values;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  char16_t when[40] = {};
  FormatDosSeconds(static_cast<int64_t>(now.tv_sec) + v.local_offset, when, 40);
  out.Format("Error occurred at %s.\r\n", {when});
  out.Format("%s, run by %s.\r\n", {v.program_path, v.user_name});
  out.Format("%s: %s.\r\n", {"Reader Version ", v.version});
  if (v.decoder_version[0]) out.Format("%s: %s.\r\n", {"kldecod1.dll Version", v.decoder_version});
  out.Format("Operating system:  %s (%s).\r\n", {v.os_name, v.os_version});
  out.Format("%d processor(s), type %d.\r\n", {v.processors, v.processor_type});

  struct sysinfo memory {};
  sysinfo(&memory);
  const uint64_t unit = memory.mem_unit ? memory.mem_unit : 1;
  const uint64_t total = memory.totalram * unit;
  const uint64_t free_bytes = memory.freeram * unit;
  const uint64_t swap_total = memory.totalswap * unit;
  const uint64_t swap_free = memory.freeswap * unit;
  // The user address space of x86-64 above the first 64 KiB; what the
  // process has mapped comes from /proc/self/statm.
  const uint64_t space_total = (1ull << 47) - 0x10000;
  uint64_t space_used = 0;
  if (const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC); fd >= 0) {
    char text[64] = {};
    if (read(fd, text, sizeof(text) - 1) > 0)
      for (const char* p = text; *p >= '0' && *p <= '9'; ++p)
        space_used = space_used * 10 + static_cast<uint64_t>(*p - '0');
    close(fd);
    space_used *= static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  }
  auto mib = [](uint64_t bytes) { return static_cast<uint32_t>((bytes + 0xFFFFF) >> 20); };
  out.Format("%d%% memory in use.\r\n",
             {static_cast<uint32_t>(total ? (total - free_bytes) * 100 / total : 0)});
  out.Format("%d MBytes physical memory.\r\n", {mib(total)});
  out.Format("%d MBytes physical memory free.\r\n", {mib(free_bytes)});
  out.Format("%d MBytes paging file.\r\n", {mib(total + swap_total)});
  out.Format("%d MBytes paging file free.\r\n", {mib(free_bytes + swap_free)});
  out.Format("%d MBytes user address space.\r\n", {mib(space_total)});
  out.Format("%d MBytes user address space free.\r\n",
             {mib(space_total > space_used ? space_total - space_used : 0)});
}

void WriteRegisters(ReportBuffer& out, const CONTEXT& c) {
  out.Format("\r\n", {});
  out.Format("Context:\r\n", {});
  out.Format("RDI:    0x%016llx  RSI: 0x%016llx  RAX:   0x%016llx\r\n", {c.Rdi, c.Rsi, c.Rax});
  out.Format("RBX:    0x%016llx  RCX: 0x%016llx  RDX:   0x%016llx\r\n", {c.Rbx, c.Rcx, c.Rdx});
  out.Format("RIP:    0x%016llx  RBP: 0x%016llx  SegCs: 0x%016llx\r\n",
             {c.Rip, c.Rbp, static_cast<uint32_t>(c.SegCs)});
  out.Format("EFlags: 0x%016llx  RSP: 0x%016llx  SegSs: 0x%016llx\r\n",
             {static_cast<uint32_t>(c.EFlags), c.Rsp, static_cast<uint32_t>(c.SegSs)});
}

LONG PreviousAnswer(EXCEPTION_POINTERS* pointers) {
  return g_values.previous ? g_values.previous(pointers) : 0;
}

// Starts the helper with "-crashreport REPORT MODULE" and waits for it.
void RunHelper() {
  const InstalledValues& v = g_values;
  if (!v.helper[0]) return;
  char switch_text[16];
  CopyText(switch_text, sizeof(switch_text), "-crashreport");
  char* const argv[] = {const_cast<char*>(v.helper), switch_text, const_cast<char*>(v.report_path),
                        g_module_path, nullptr};
  const pid_t child = vfork();
  if (child == 0) {
    execve(v.helper, argv, environ);
    _exit(127);
  }
  if (child < 0) return;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace
}  // namespace crashreport

// ---------------------------------------------------------------------------

void Reader_InstallCrashHandler(const char* helper, bool slow_values_later) {
  crashreport::GatherValues(helper);
  if (!slow_values_later) crashreport::GatherSlowValues();
  LPTOP_LEVEL_EXCEPTION_FILTER previous =
      SetUnhandledExceptionFilter(Reader_UnhandledExceptionFilter);
  // Installing twice must not make the filter its own previous one.
  if (previous != Reader_UnhandledExceptionFilter) crashreport::g_values.previous = previous;
}

void Reader_CompleteCrashHandler() { crashreport::GatherSlowValues(); }

void Reader_RestoreCrashHandler() {
  SetUnhandledExceptionFilter(crashreport::g_values.previous);
  crashreport::g_values.previous = nullptr;
}

LONG Reader_UnhandledExceptionFilter(EXCEPTION_POINTERS* pointers) {
  using namespace crashreport;
  if (g_reporting.exchange(true)) {
    // Another thread's fault owns the report; the process ends with it.
    for (;;) pause();
  }
  const InstalledValues& v = g_values;
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  const CONTEXT& context = *pointers->ContextRecord;

  const int fd =
      v.report_path[0] ? open(v.report_path, O_WRONLY | O_CREAT | O_CLOEXEC | O_SYNC, 0600) : -1;
  if (fd < 0) {
    constexpr char kError[] = "Error creating exception report\r\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, kError, sizeof(kError) - 1);
    g_reporting.store(false);
    return PreviousAnswer(pointers);
  }
  // One byte-order mark at the start, however many reports follow it.
  [[maybe_unused]] ssize_t n = pwrite(fd, "\xFF\xFE", 2, 0);
  lseek(fd, 0, SEEK_END);
  ReportBuffer& out = g_buffer;
  out.Attach(fd);
  out.Format("\r\n=========== [Start of %s] =========\r\n", {kReaderCrashLogName});

  uint64_t unused_end = 0;
  if (!FindMapping(context.Rip, g_module_path, sizeof(g_module_path), &unused_end))
    g_module_path[0] = 0;
  const char* module_name = g_module_path[0] ? FileNamePart(g_module_path) : "Unknown";
  out.Format("%s caused %s (0x%08x) \r\nin module %s at %04x:%016llx.\r\n\r\n",
             {v.program_name, Reader_GetExceptionName(record.ExceptionCode),
              static_cast<uint32_t>(record.ExceptionCode), module_name,
              static_cast<uint32_t>(context.SegCs), context.Rip});
  WriteSystemDetails(out);
  if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters > 1) {
    out.Format("%s location %016llx caused an access violation.\r\n",
               {record.ExceptionInformation[0] ? "Write to" : "Read from",
                static_cast<uint64_t>(record.ExceptionInformation[1])});
  }
  WriteRegisters(out, context);
  WriteBytesAtRip(out, context.Rip);
  WriteStack(out, context.Rsp);
  WriteModules(out, g_module_path);
  out.Format("\r\n=========== [end of %s] =========\r\n", {kReaderCrashLogName});
  out.Format("\r\n===========================================\r\n", {});
  out.Flush();
  out.Attach(-1);
  close(fd);

  if (IsDebuggerPresent()) return 0;
  Reader_CloseLogAtCrash();
  RunHelper();
  return 1;
}

const char16_t* Reader_GetExceptionName(DWORD code) {
  static constexpr struct {
    DWORD code;
    const char16_t* name;
  } kNames[] = {
      {0x40010005, u"a Control-C"},
      {0x40010008, u"a Control-Break"},
      {0x80000002, u"a Datatype Misalignment"},
      {0x80000003, u"a Breakpoint"},
      {0xC0000005, u"an Access Violation"},
      {0xC0000006, u"an In Page Error"},
      {0xC0000017, u"a No Memory"},
      {0xC000001D, u"an Illegal Instruction"},
      {0xC0000025, u"a Noncontinuable Exception"},
      {0xC0000026, u"an Invalid Disposition"},
      {0xC000008C, u"a Array Bounds Exceeded"},
      {0xC000008D, u"a Float Denormal Operand"},
      {0xC000008E, u"a Float Divide by Zero"},
      {0xC000008F, u"a Float Inexact Result"},
      {0xC0000090, u"a Float Invalid Operation"},
      {0xC0000091, u"a Float Overflow"},
      {0xC0000092, u"a Float Stack Check"},
      {0xC0000093, u"a Float Underflow"},
      {0xC0000094, u"an Integer Divide by Zero"},
      {0xC0000095, u"an Integer Overflow"},
      {0xC0000096, u"a Privileged Instruction"},
      {0xC00000FD, u"a Stack Overflow"},
      {0xC0000142, u"a DLL Initialization Failed"},
      {0xE06D7363, u"a Microsoft C++ Exception"},
  };
  for (const auto& row : kNames)
    if (row.code == code) return row.name;
  return u"an Unknown exception type";
}

void Reader_GetWindowsVersionNameOf(DWORD platform, DWORD major, DWORD minor, DWORD build,
                                    CKL_WideString& name, int& kind, CKL_WideString& version) {
  constexpr DWORD kWindows9x = 1, kWindowsNT = 2, kWindowsCE = 3;
  build &= 0xFFFF;
  const char16_t* text = u"unknown Windows version";
  kind = 0;
  auto row = [&](int number, const char16_t* row_name) {
    kind = number;
    text = row_name;
  };
  if (platform == kWindows9x && major == 4) {
    if (minor < 10) {
      if (build == 950)
        row(1, u"Windows 95");
      else if (build > 950 && build <= 1080)
        row(2, u"Windows 95 SP1");
      else if (build > 1080)
        row(3, u"Windows 95 OSR2");
    } else if (minor == 10) {
      if (build == 1998)
        row(4, u"Windows 98");
      else if (build > 1998 && build < 2183)
        row(5, u"Windows 98 SP1");
      else if (build >= 2183)
        row(6, u"Windows 98 SE");
    } else if (minor == 90) {
      row(7, u"Windows ME");
    }
  } else if (platform == kWindowsNT) {
    if (major == 3 && minor == 51)
      row(8, u"Windows NT 3.51");
    else if (major == 4 && minor == 0)
      row(9, u"Windows NT 4");
    else if (major == 5 && minor == 0)
      row(10, u"Windows 2000");
    else if (major == 5 && minor == 1)
      row(11, u"Windows XP");
    else if (major == 5 && minor == 2)
      row(12, u"Windows 2003 Server");
    else if (major == 6 && minor == 0)
      row(13, u"Windows Vista");
  } else if (platform == kWindowsCE) {
    row(14, u"Windows CE");
  }
  name = text;
  version.Format(u"%u.%u.%u", major, minor, build);
}

void Reader_GetWindowsVersionName(CKL_WideString& name, int& kind, CKL_WideString& version) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExW(&info)) info = OSVERSIONINFOW{};
  Reader_GetWindowsVersionNameOf(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion,
                                 info.dwBuildNumber, name, kind, version);
}

void Reader_FormatDosTime(const FILETIME& time, CKL_WideString& text) {
  text.Empty();
  FILETIME local{};
  if (!FileTimeToLocalFileTime(&time, &local)) return;
  WORD dos_date = 0, dos_time = 0;
  if (!FileTimeToDosDateTime(&local, &dos_date, &dos_time)) return;
  text.Format(u"%d/%d/%d %02d:%02d:%02d", (dos_date >> 5) & 0x0F, dos_date & 0x1F,
              (dos_date >> 9) + 1980, dos_time >> 11, (dos_time >> 5) & 0x3F,
              (dos_time & 0x1F) * 2);
}
