// The crash report: the process-wide unhandled-exception filter that writes
// the fault, the machine state, the stack and the relevant modules to
// "CRASHLOG.TXT" in the log's folder, then starts the program again to show
// the crash report dialog and record a crashed plug-in.
//
// The filter runs inside a signal handler on the faulting thread. Whatever
// the report needs besides the fault is gathered when it is installed; at
// the fault it only formats into a fixed buffer and uses system calls that
// are safe there (write, process_vm_readv, sysinfo, open/read, vfork/execve,
// waitpid).
#ifndef SHELL_STARTUP_CREADER_CRASHREPORT_H_
#define SHELL_STARTUP_CREADER_CRASHREPORT_H_

#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/crash_handler.h"
#include "platform/system/win_time.h"

// The report's file name, in the log's folder.
inline constexpr char16_t kReaderCrashLogName[] = u"CRASHLOG.TXT";
// The private switch of the run that shows the dialog after a crash:
// "-crashreport REPORT MODULE".
inline constexpr char16_t kReaderCrashReportSwitch[] = u"-crashreport";

// Installs Reader_UnhandledExceptionFilter and keeps the previous filter.
// helper is the program started after a report, with "-crashreport", the
// report's path and the faulting module's path; null: the running program
// file itself; empty: none is started. With slow_values_later the user's
// name and the decoder's version are read only by
// Reader_CompleteCrashHandler; a report before it names no user.
void Reader_InstallCrashHandler(const char* helper = nullptr, bool slow_values_later = false);
// Reads what Reader_InstallCrashHandler left for later; again: read anew.
void Reader_CompleteCrashHandler();
// Reinstalls the filter that was there before.
void Reader_RestoreCrashHandler();

// Writes the report. Returns 1 (the process ends) after the helper has
// finished, 0 when a debugger is attached (it gets the fault), or the
// previous filter's answer (0 without one) when the report file cannot be
// created. A fault while another thread writes its report waits for the
// process to end.
LONG Reader_UnhandledExceptionFilter(EXCEPTION_POINTERS* pointers);

// "an Access Violation" ... for a Win32 exception code; "an Unknown
// exception type" for others. Never fails; a static text.
const char16_t* Reader_GetExceptionName(DWORD code);

// The version's name ("Windows XP" ...) and "major.minor.build" of the
// running system's version record; kind is the row's number (0 for
// "unknown Windows version").
void Reader_GetWindowsVersionName(CKL_WideString& name, int& kind, CKL_WideString& version);
// The same for a given record (platform id, major, minor, build number).
void Reader_GetWindowsVersionNameOf(DWORD platform, DWORD major, DWORD minor, DWORD build,
                                    CKL_WideString& name, int& kind, CKL_WideString& version);

// A UTC file time as local "month/day/year hh:mm:ss" through the DOS date
// and time (seconds in steps of two). text stays empty when a conversion
// fails (before 1980 or after 2107).
void Reader_FormatDosTime(const FILETIME& time, CKL_WideString& text);

// The run of "-crashreport REPORT MODULE": shows the crash report dialog
// naming the report's folder and records MODULE as a crashed add-in when
// its file name ends with "ypi". False (nothing done) for any other
// command line.
bool Reader_RunCrashReportSwitch(const std::vector<std::u16string>& arguments);

#endif  // SHELL_STARTUP_CREADER_CRASHREPORT_H_
