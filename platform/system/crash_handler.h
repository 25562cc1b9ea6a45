// SetUnhandledExceptionFilter over POSIX signals. SIGSEGV, SIGBUS, SIGFPE and
// SIGILL are caught on an alternate stack (the installing thread's and every
// layer thread's) and handed to the filter as Win32 exceptions with an
// x86-64 CONTEXT. The filter's answer:
//  - EXCEPTION_EXECUTE_HANDLER ends the process at once by the signal's
//    default action, so the parent sees what killed it;
//  - EXCEPTION_CONTINUE_SEARCH hands the signal to the handler installed
//    before ours (a sanitiser's) or to the default action;
//  - EXCEPTION_CONTINUE_EXECUTION resumes with the context's registers.
// A second fault on the thread running the filter ends the process by the
// default action; a fault on another thread waits until the filter has
// answered, and never runs the filter once it chose to end the process.
#ifndef PLATFORM_SYSTEM_CRASH_HANDLER_H_
#define PLATFORM_SYSTEM_CRASH_HANDLER_H_

#include "platform/system/win_types.h"

struct EXCEPTION_RECORD {
  DWORD ExceptionCode;
  DWORD ExceptionFlags;
  EXCEPTION_RECORD* ExceptionRecord;
  PVOID ExceptionAddress;
  DWORD NumberParameters;
  ULONG_PTR ExceptionInformation[15];
};
typedef EXCEPTION_RECORD* PEXCEPTION_RECORD;

// The x86-64 register record, with Win32's field names and order for the
// integer part; the floating-point state is the fxsave image.
struct alignas(16) CONTEXT {
  DWORD64 P1Home, P2Home, P3Home, P4Home, P5Home, P6Home;
  DWORD ContextFlags;
  DWORD MxCsr;
  WORD SegCs, SegDs, SegEs, SegFs, SegGs, SegSs;
  DWORD EFlags;
  DWORD64 Dr0, Dr1, Dr2, Dr3, Dr6, Dr7;
  DWORD64 Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
  DWORD64 R8, R9, R10, R11, R12, R13, R14, R15;
  DWORD64 Rip;
  BYTE FltSave[512];
};
typedef CONTEXT* PCONTEXT;

struct EXCEPTION_POINTERS {
  PEXCEPTION_RECORD ExceptionRecord;
  PCONTEXT ContextRecord;
};
typedef EXCEPTION_POINTERS* PEXCEPTION_POINTERS;

typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* pointers);

extern "C" {

// Installs the filter and returns the previous one. The first filter
// installs the signal handlers; null removes them and restores the handlers
// that were there before.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

}  // extern "C"

namespace plat {

// Gives the calling thread the alternate signal stack the crash handler runs
// on (64 KiB, freed when the thread ends). Layer threads get it at creation.
void InstallCrashStackForThread();

}  // namespace plat

#endif  // PLATFORM_SYSTEM_CRASH_HANDLER_H_
