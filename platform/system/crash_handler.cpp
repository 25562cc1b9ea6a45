#include "platform/system/crash_handler.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace crash_detail {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kAltStackSize = 64 * 1024;

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_filter{nullptr};
// The thread running the filter (0: none). It stays set once the filter
// has chosen to end the process, so later faults never start a second one.
std::atomic<long> g_filter_thread{0};
std::mutex g_install_mutex;
bool g_installed = false;
struct sigaction g_previous[4];

// One row per signal code: the Win32 exception code it becomes.
struct CodeRow {
  int signal;
  int si_code;  // 0: any
  DWORD exception;
};

constexpr CodeRow kCodes[] = {
    {SIGFPE, FPE_INTDIV, EXCEPTION_INT_DIVIDE_BY_ZERO},
    {SIGFPE, FPE_INTOVF, EXCEPTION_INT_OVERFLOW},
    {SIGFPE, FPE_FLTDIV, EXCEPTION_FLT_DIVIDE_BY_ZERO},
    {SIGFPE, FPE_FLTOVF, EXCEPTION_FLT_OVERFLOW},
    {SIGFPE, FPE_FLTUND, EXCEPTION_FLT_UNDERFLOW},
    {SIGFPE, FPE_FLTRES, EXCEPTION_FLT_INEXACT_RESULT},
    {SIGFPE, FPE_FLTINV, EXCEPTION_FLT_INVALID_OPERATION},
    {SIGFPE, FPE_FLTSUB, EXCEPTION_ARRAY_BOUNDS_EXCEEDED},
    {SIGFPE, 0, EXCEPTION_FLT_INVALID_OPERATION},
    {SIGILL, ILL_PRVOPC, EXCEPTION_PRIV_INSTRUCTION},
    {SIGILL, 0, EXCEPTION_ILLEGAL_INSTRUCTION},
    {SIGBUS, 0, EXCEPTION_IN_PAGE_ERROR},
    {SIGSEGV, 0, EXCEPTION_ACCESS_VIOLATION},
};

DWORD ExceptionCodeOf(int signal, int si_code) {
  for (const CodeRow& row : kCodes) {
    if (row.signal == signal && (row.si_code == 0 || row.si_code == si_code)) return row.exception;
  }
  return EXCEPTION_ACCESS_VIOLATION;
}

int SignalIndex(int signal) {
  for (int i = 0; i < 4; ++i) {
    if (kSignals[i] == signal) return i;
  }
  return 0;
}

// The thread's stack range, read when its alternate stack was installed, so
// the handler can tell a guard-page fault without calling into the system.
thread_local ULONG_PTR t_stack_low = 0;
thread_local ULONG_PTR t_stack_high = 0;

struct AltStack {
  void* memory = nullptr;
  ~AltStack() {
    if (!memory) return;
    stack_t none{};
    none.ss_flags = SS_DISABLE;
    sigaltstack(&none, nullptr);
    munmap(memory, kAltStackSize);
  }
};

void ToContext(const ucontext_t* uc, CONTEXT* c) {
  std::memset(c, 0, sizeof(*c));
  const greg_t* g = uc->uc_mcontext.gregs;
  c->ContextFlags = 0x10000B;  // CONTEXT_AMD64 | CONTROL | INTEGER | SEGMENTS
  c->Rax = g[REG_RAX];
  c->Rcx = g[REG_RCX];
  c->Rdx = g[REG_RDX];
  c->Rbx = g[REG_RBX];
  c->Rsp = g[REG_RSP];
  c->Rbp = g[REG_RBP];
  c->Rsi = g[REG_RSI];
  c->Rdi = g[REG_RDI];
  c->R8 = g[REG_R8];
  c->R9 = g[REG_R9];
  c->R10 = g[REG_R10];
  c->R11 = g[REG_R11];
  c->R12 = g[REG_R12];
  c->R13 = g[REG_R13];
  c->R14 = g[REG_R14];
  c->R15 = g[REG_R15];
  c->Rip = g[REG_RIP];
  c->EFlags = static_cast<DWORD>(g[REG_EFL]);
  c->SegCs = static_cast<WORD>(g[REG_CSGSFS] & 0xFFFF);
  // Kernels that save the stack segment keep it in the word's top 16 bits;
  // otherwise it is the user data segment every 64-bit process runs with.
  c->SegSs = static_cast<WORD>((static_cast<uint64_t>(g[REG_CSGSFS]) >> 48) & 0xFFFF);
  if (c->SegSs == 0) c->SegSs = 0x2B;
  if (uc->uc_mcontext.fpregs) {
    std::memcpy(c->FltSave, uc->uc_mcontext.fpregs, sizeof(c->FltSave));
    c->MxCsr = uc->uc_mcontext.fpregs->mxcsr;
  }
}

void FromContext(const CONTEXT* c, ucontext_t* uc) {
  greg_t* g = uc->uc_mcontext.gregs;
  g[REG_RAX] = static_cast<greg_t>(c->Rax);
  g[REG_RCX] = static_cast<greg_t>(c->Rcx);
  g[REG_RDX] = static_cast<greg_t>(c->Rdx);
  g[REG_RBX] = static_cast<greg_t>(c->Rbx);
  g[REG_RSP] = static_cast<greg_t>(c->Rsp);
  g[REG_RBP] = static_cast<greg_t>(c->Rbp);
  g[REG_RSI] = static_cast<greg_t>(c->Rsi);
  g[REG_RDI] = static_cast<greg_t>(c->Rdi);
  g[REG_R8] = static_cast<greg_t>(c->R8);
  g[REG_R9] = static_cast<greg_t>(c->R9);
  g[REG_R10] = static_cast<greg_t>(c->R10);
  g[REG_R11] = static_cast<greg_t>(c->R11);
  g[REG_R12] = static_cast<greg_t>(c->R12);
  g[REG_R13] = static_cast<greg_t>(c->R13);
  g[REG_R14] = static_cast<greg_t>(c->R14);
  g[REG_R15] = static_cast<greg_t>(c->R15);
  g[REG_RIP] = static_cast<greg_t>(c->Rip);
  g[REG_EFL] = static_cast<greg_t>(c->EFlags);
}

void DefaultAction(int signal) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(signal, &dfl, nullptr);
  // Returning re-runs the faulting instruction under the default action;
  // a signal sent by a process would not recur, so it is raised again.
}

void PassOn(int signal, siginfo_t* info, void* uc) {
  const struct sigaction& previous = g_previous[SignalIndex(signal)];
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction) {
      previous.sa_sigaction(signal, info, uc);
      return;
    }
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  DefaultAction(signal);
  if (info->si_code <= 0) raise(signal);
}

void Handler(int signal, siginfo_t* info, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  LPTOP_LEVEL_EXCEPTION_FILTER filter = g_filter.load();
  const long self = syscall(SYS_gettid);
  for (long owner = 0; filter && !g_filter_thread.compare_exchange_strong(owner, self); owner = 0) {
    if (owner == self) {
      filter = nullptr;  // a fault inside the filter itself
      break;
    }
    // Another thread is reporting its fault: this one waits, so the process
    // ends once, with the first report whole.
    const timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  if (!filter) {
    // No filter, or a fault inside the filter: the default action, at once.
    DefaultAction(signal);
    if (info->si_code <= 0) raise(signal);
    return;
  }
  EXCEPTION_RECORD record{};
  CONTEXT ctx;
  ToContext(uc, &ctx);
  record.ExceptionCode = ExceptionCodeOf(signal, info->si_code);
  record.ExceptionAddress = reinterpret_cast<PVOID>(ctx.Rip);
  const auto address = reinterpret_cast<ULONG_PTR>(info->si_addr);
  if (signal == SIGSEGV || signal == SIGBUS) {
    const greg_t error = uc->uc_mcontext.gregs[REG_ERR];
    // Page-fault error bits: 2 = write, 16 = instruction fetch.
    const ULONG_PTR access = (error & 16) ? 8 : ((error & 2) ? 1 : 0);
    const ULONG_PTR page = static_cast<ULONG_PTR>(sysconf(_SC_PAGESIZE));
    if (signal == SIGSEGV && t_stack_low && address < t_stack_low &&
        address + 16 * page >= t_stack_low) {
      record.ExceptionCode = EXCEPTION_STACK_OVERFLOW;
      record.NumberParameters = 2;
      record.ExceptionInformation[0] = access;
      record.ExceptionInformation[1] = address;
    } else {
      record.NumberParameters = signal == SIGBUS ? 3 : 2;
      record.ExceptionInformation[0] = access;
      record.ExceptionInformation[1] = address;
      record.ExceptionInformation[2] = 0xC000009C;  // STATUS_DEVICE_DATA_ERROR
    }
  }
  EXCEPTION_POINTERS pointers{&record, &ctx};
  const LONG answer = filter(&pointers);
  if (answer == EXCEPTION_CONTINUE_EXECUTION) {
    FromContext(&ctx, uc);
    g_filter_thread.store(0);
    return;
  }
  if (answer == static_cast<LONG>(EXCEPTION_CONTINUE_SEARCH)) {
    g_filter_thread.store(0);
    PassOn(signal, info, context);
    return;
  }
  DefaultAction(signal);
  if (info->si_code <= 0) raise(signal);
}

}  // namespace crash_detail

void InstallCrashStackForThread() {
  thread_local crash_detail::AltStack alt;
  if (alt.memory) return;
  void* memory = mmap(nullptr, crash_detail::kAltStackSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = crash_detail::kAltStackSize;
  if (sigaltstack(&stack, nullptr) != 0) {
    munmap(memory, crash_detail::kAltStackSize);
    return;
  }
  alt.memory = memory;
  GetThreadStackBounds(&crash_detail::t_stack_low, &crash_detail::t_stack_high);
}

}  // namespace plat

extern "C" LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(
    LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  using namespace plat::crash_detail;
  std::lock_guard<std::mutex> lock(g_install_mutex);
  LPTOP_LEVEL_EXCEPTION_FILTER previous = g_filter.exchange(filter);
  if (filter && !g_installed) {
    plat::InstallCrashStackForThread();
    struct sigaction action {};
    action.sa_sigaction = Handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &action, &g_previous[i]);
    g_installed = true;
  } else if (!filter && g_installed) {
    for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
  }
  return previous;
}
