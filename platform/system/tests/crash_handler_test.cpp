#include "platform/system/crash_handler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/system/win_kernel.h"

#if defined(__SANITIZE_ADDRESS__)
#define PLAT_UNDER_SANITIZER 1
#else
#define PLAT_UNDER_SANITIZER 0
#endif

namespace {

// What the filter saw, sent to the parent through a pipe.
struct Report {
  DWORD code;
  DWORD parameters;
  ULONG_PTR information[3];
  ULONG_PTR address;
  ULONG_PTR rip;
};

int g_pipe = -1;
LONG g_answer = EXCEPTION_EXECUTE_HANDLER;
int g_skip_bytes = 0;
bool g_fault_in_filter = false;
int g_filter_sleep_ms = 0;

LONG Filter(EXCEPTION_POINTERS* pointers) {
  Report r{};
  r.code = pointers->ExceptionRecord->ExceptionCode;
  r.parameters = pointers->ExceptionRecord->NumberParameters;
  for (int i = 0; i < 3; ++i) r.information[i] = pointers->ExceptionRecord->ExceptionInformation[i];
  r.address = reinterpret_cast<ULONG_PTR>(pointers->ExceptionRecord->ExceptionAddress);
  r.rip = pointers->ContextRecord->Rip;
  [[maybe_unused]] ssize_t n = write(g_pipe, &r, sizeof(r));
  if (g_fault_in_filter) *static_cast<volatile int*>(nullptr) = 1;
  if (g_filter_sleep_ms) {
    // A slow filter, which tells when it has finished.
    usleep(static_cast<useconds_t>(g_filter_sleep_ms) * 1000);
    r.code = 0xD0E;
    n = write(g_pipe, &r, sizeof(r));
  }
  pointers->ContextRecord->Rip += g_skip_bytes;
  return g_answer;
}

__attribute__((noinline)) void NullWrite() { *static_cast<volatile int*>(nullptr) = 1; }
__attribute__((noinline)) int UnmappedRead() {
  return *reinterpret_cast<volatile int*>(static_cast<uintptr_t>(0x10008));
}
volatile int g_zero = 0;
__attribute__((noinline)) int DivideByZero() { return 10 / g_zero; }
__attribute__((noinline)) void Trap() { __builtin_trap(); }
__attribute__((noinline)) int Recurse(int depth) {
  volatile char pad[256];
  pad[0] = static_cast<char>(depth);
  if (g_zero == 12345) return 0;  // never: keeps the compiler from calling it endless
  return Recurse(depth + 1) + pad[0];
}
void RecurseForever() { Recurse(0); }
__attribute__((noinline)) void TouchReserved() {
  void* p = VirtualAlloc(nullptr, 65536, MEM_RESERVE, PAGE_NOACCESS);
  *static_cast<volatile int*>(p) = 1;
}
// A read of a mapped file's page beyond the file's end.
__attribute__((noinline)) void ReadPastMappedFile() {
  char path[] = "/tmp/plat-crash-XXXXXX";
  const int fd = mkstemp(path);
  unlink(path);
  [[maybe_unused]] int ignored = ftruncate(fd, 8192);
  auto* p = static_cast<volatile char*>(mmap(nullptr, 8192, PROT_READ, MAP_SHARED, fd, 0));
  ignored = ftruncate(fd, 0);
  (void)p[4096];
}
// A six-byte store through rax (c7 00 01 00 00 00) that the filter steps over.
__attribute__((noinline)) void SkippableNullWrite() {
  asm volatile("movl $1, (%%rax)" ::"a"(nullptr) : "memory");
}

struct Outcome {
  bool signalled;
  int signal;
  int exit_code;
  bool reported;
  Report report;
};

Outcome RunChild(void (*body)(), LONG answer, int skip_bytes = 0, bool fault_in_filter = false) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    g_pipe = fds[1];
    g_answer = answer;
    g_skip_bytes = skip_bytes;
    g_fault_in_filter = fault_in_filter;
    SetUnhandledExceptionFilter(Filter);
    body();
    _exit(0);
  }
  close(fds[1]);
  Outcome o{};
  int status = 0;
  waitpid(pid, &status, 0);
  o.signalled = WIFSIGNALED(status);
  o.signal = o.signalled ? WTERMSIG(status) : 0;
  o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.reported = read(fds[0], &o.report, sizeof(o.report)) == sizeof(o.report);
  close(fds[0]);
  return o;
}

bool Inside(ULONG_PTR rip, void (*function)()) {
  const auto start = reinterpret_cast<ULONG_PTR>(function);
  return rip >= start && rip < start + 512;
}

TEST(CrashHandler, FaultsReachTheFilterWithWin32Codes) {
  if (PLAT_UNDER_SANITIZER) GTEST_SKIP() << "the sanitiser owns the fault signals in this build";
  struct Case {
    const char* what;
    void (*body)();
    void (*function)();
    int signal;
    DWORD code;
    ULONG_PTR access;   // ExceptionInformation[0], or ~0 for none
    ULONG_PTR address;  // ExceptionInformation[1], or ~0 to skip
  };
  const Case cases[] = {
      {"null write", NullWrite, NullWrite, SIGSEGV, 0xC0000005, 1, 0},
      {"unmapped read", [] { UnmappedRead(); }, reinterpret_cast<void (*)()>(UnmappedRead), SIGSEGV,
       0xC0000005, 0, 0x10008},
      {"divide by zero", [] { DivideByZero(); }, reinterpret_cast<void (*)()>(DivideByZero), SIGFPE,
       0xC0000094, ~ULONG_PTR{0}, ~ULONG_PTR{0}},
      {"trap", Trap, Trap, SIGILL, 0xC000001D, ~ULONG_PTR{0}, ~ULONG_PTR{0}},
      {"reserved page", TouchReserved, TouchReserved, SIGSEGV, 0xC0000005, 1, ~ULONG_PTR{0}},
      {"mapped file", ReadPastMappedFile, ReadPastMappedFile, SIGBUS, 0xC0000006, ~ULONG_PTR{0},
       ~ULONG_PTR{0}},
      {"stack overflow", RecurseForever, reinterpret_cast<void (*)()>(Recurse), SIGSEGV, 0xC00000FD,
       ~ULONG_PTR{0}, ~ULONG_PTR{0}},
  };
  for (const Case& c : cases) {
    const Outcome o = RunChild(c.body, EXCEPTION_EXECUTE_HANDLER);
    ASSERT_TRUE(o.reported) << c.what;
    EXPECT_TRUE(o.signalled) << c.what;
    EXPECT_EQ(o.signal, c.signal) << c.what;
    EXPECT_EQ(o.report.code, c.code) << c.what;
    EXPECT_EQ(o.report.address, o.report.rip) << c.what;
    EXPECT_TRUE(Inside(o.report.rip, c.function)) << c.what;
    if (c.access != ~ULONG_PTR{0}) {
      EXPECT_EQ(o.report.parameters, 2u) << c.what;
      EXPECT_EQ(o.report.information[0], c.access) << c.what;
    }
    if (c.address != ~ULONG_PTR{0}) {
      EXPECT_EQ(o.report.information[1], c.address) << c.what;
    }
  }
}

TEST(CrashHandler, ContinueExecutionAndFaultsInsideTheFilter) {
  if (PLAT_UNDER_SANITIZER) GTEST_SKIP() << "the sanitiser owns the fault signals in this build";
  const Outcome resumed = RunChild(SkippableNullWrite, -1, 6);
  EXPECT_TRUE(resumed.reported);
  EXPECT_FALSE(resumed.signalled);
  EXPECT_EQ(resumed.exit_code, 0);

  const auto start = std::chrono::steady_clock::now();
  const Outcome nested = RunChild(NullWrite, EXCEPTION_EXECUTE_HANDLER, 0, true);
  EXPECT_TRUE(nested.signalled);
  EXPECT_EQ(nested.signal, SIGSEGV);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

  // Continue-search with no earlier handler: the default action.
  const Outcome passed = RunChild(Trap, EXCEPTION_CONTINUE_SEARCH);
  EXPECT_TRUE(passed.signalled);
  EXPECT_EQ(passed.signal, SIGILL);
}

TEST(CrashHandler, AFaultOnAnotherThreadWaitsForTheFilterAndEndsWithIt) {
  if (PLAT_UNDER_SANITIZER) GTEST_SKIP() << "the sanitiser owns the fault signals in this build";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    g_pipe = fds[1];
    g_answer = EXCEPTION_EXECUTE_HANDLER;
    g_filter_sleep_ms = 300;
    SetUnhandledExceptionFilter(Filter);
    std::thread second([] {
      plat::InstallCrashStackForThread();
      usleep(50 * 1000);  // inside the first fault's filter
      UnmappedRead();
    });
    SkippableNullWrite();
    second.join();
    _exit(0);
  }
  close(fds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  Report reports[3] = {};
  ssize_t total = 0;
  for (ssize_t n; (n = read(fds[0], reinterpret_cast<char*>(reports) + total,
                            sizeof(reports) - static_cast<size_t>(total))) > 0;)
    total += n;
  close(fds[0]);
  // The filter ran once, for the first fault, and finished: the waiting
  // thread neither cut it short nor reached it before the process ended.
  ASSERT_EQ(total, static_cast<ssize_t>(2 * sizeof(Report)));
  EXPECT_EQ(reports[0].information[0], 1u);
  EXPECT_EQ(reports[0].information[1], 0u);
  EXPECT_EQ(reports[1].code, 0xD0Eu);
}

TEST(CrashHandler, ReturnsThePreviousFilterAndRestores) {
  struct sigaction before {
  }, installed{}, after{};
  sigaction(SIGSEGV, nullptr, &before);
  EXPECT_EQ(SetUnhandledExceptionFilter(Filter), nullptr);
  sigaction(SIGSEGV, nullptr, &installed);
  EXPECT_NE(installed.sa_sigaction, before.sa_sigaction);
  EXPECT_EQ(SetUnhandledExceptionFilter(nullptr), Filter);
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);  // the default, or a sanitiser's
}

}  // namespace
