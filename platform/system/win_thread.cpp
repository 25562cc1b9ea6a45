// Threads over pthreads, with Win32's handles, suspend counts, exit codes
// and priorities.
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/system/clock.h"
#include "platform/system/crash_handler.h"
#include "platform/system/internal/sync_objects.h"

// The C library's record of the main thread's first frame.
extern "C" void* __libc_stack_end;

namespace plat {
namespace thread_detail {

ThreadState& CurrentThreadState() {
  thread_local ThreadState state;
  return state;
}

ThreadState::~ThreadState() {
  // A mutex still held when its thread ends is abandoned: the next owner's
  // wait reports WAIT_ABANDONED.
  if (owned_mutexes.empty()) return;
  std::vector<std::weak_ptr<MutexObject>> owned;
  owned.swap(owned_mutexes);
  const DWORD tid = GetCurrentThreadId();
  ChangeWaitState([&] {
    for (auto& weak : owned) {
      if (auto mutex = weak.lock()) mutex->Abandon(tid);
    }
  });
}

namespace {

bool ValidPriority(int p) {
  return p == THREAD_PRIORITY_IDLE || p == THREAD_PRIORITY_TIME_CRITICAL || (p >= -2 && p <= 2);
}

void ApplyPriority(DWORD tid, int priority) {
  // Only lowering is possible without privileges; raising is kept and
  // answered but not applied.
  int nice = 0;
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
      nice = 19;
      break;
    case THREAD_PRIORITY_LOWEST:
      nice = 10;
      break;
    case THREAD_PRIORITY_BELOW_NORMAL:
      nice = 5;
      break;
    default:
      return;
  }
  setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
}

// The thread object of a handle, or of GetCurrentThread() for a layer thread.
std::shared_ptr<ThreadObject> ThreadOf(HANDLE handle) {
  if (reinterpret_cast<intptr_t>(handle) == -2) {
    std::shared_ptr<ThreadObject> self = CurrentThreadState().self;
    if (!self) SetLastError(ERROR_INVALID_HANDLE);
    return self;
  }
  return LookupHandleAs<ThreadObject>(HandleValue(handle), HandleKind::kThread);
}

std::mutex& ExitHookMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}
std::vector<void (*)()>& ExitHooks() {
  static auto* hooks = new std::vector<void (*)()>();
  return *hooks;
}

struct Finish {
  std::shared_ptr<ThreadObject> self;
  ~Finish() {
    std::vector<void (*)()> hooks;
    {
      std::lock_guard<std::mutex> lock(ExitHookMutex());
      hooks = ExitHooks();
    }
    for (auto hook : hooks) hook();
    ThreadState& state = CurrentThreadState();
    const DWORD code = state.exit_code;
    // Mutexes the thread still holds are abandoned as it ends, before its
    // handle is signalled, so a waiter on both sees them in that order.
    std::vector<std::weak_ptr<MutexObject>> owned;
    owned.swap(state.owned_mutexes);
    const DWORD tid = GetCurrentThreadId();
    ChangeWaitState([&] {
      for (auto& weak : owned) {
        if (auto mutex = weak.lock()) mutex->Abandon(tid);
      }
      self->finished = true;
      self->exit_code = code;
      --Registry().live_layer_threads;
      Registry().blocked_layer_threads.erase(self->thread_id);
    });
  }
};

void* ThreadMain(void* arg) {
  std::shared_ptr<ThreadObject> self(std::move(*static_cast<std::shared_ptr<ThreadObject>*>(arg)));
  delete static_cast<std::shared_ptr<ThreadObject>*>(arg);
  ThreadState& state = CurrentThreadState();
  state.self = self;
  const DWORD tid = GetCurrentThreadId();
  char name[32];
  std::snprintf(name, sizeof(name), "thread %u", tid);
  state.name = name;
  InstallCrashStackForThread();
  Finish finish{self};
  {
    std::unique_lock<std::mutex> lock(WaitMutex());
    self->thread_id = tid;
    self->started = true;
    WaitCondition().notify_all();
    // A suspended thread counts as blocked for the virtual clock.
    while (self->suspend_count > 0) {
      BlockedWaiter& me = Registry().blocked_layer_threads[tid];
      me.deadline = UINT64_MAX;
      me.checked_at = Registry().generation;
      me.name = state.name;
      lock.unlock();
      WaitCondition().notify_all();
      lock.lock();
      if (self->suspend_count == 0) break;
      WaitCondition().wait(lock);
    }
    Registry().blocked_layer_threads.erase(tid);
  }
  ApplyPriority(tid, self->priority);
  state.exit_code = self->start(self->parameter);
  return nullptr;
}

// The kernel's id of a thread just made, without waiting for it to run:
// the C library learns it from the clone call, and the thread's CPU-time
// clock carries it (the kernel's encoding of a thread's clock: the
// complemented id above three bits, which read 6 for a thread's scheduled
// time). 0 when the clock is not of that form.
DWORD IdOfNewThread(pthread_t thread) {
  clockid_t clock = 0;
  if (pthread_getcpuclockid(thread, &clock) != 0 || (clock & 7) != 6) return 0;
  const auto id = static_cast<DWORD>(~(clock >> 3));
  return static_cast<int32_t>(id) > 0 ? id : 0;
}

}  // namespace
}  // namespace thread_detail

void AddThreadExitHook(void (*hook)()) {
  std::lock_guard<std::mutex> lock(thread_detail::ExitHookMutex());
  thread_detail::ExitHooks().push_back(hook);
}

namespace thread_detail {

// The main thread's stack as the C library reports it (the size limit down
// from the page above the program's first frame, less what the arguments
// and environment take above it), found without the library's scan of the
// process's whole mapping list, which costs half a millisecond at start:
// the stack mapping's end is found by asking for the residency of the pages
// above the first frame until one is not mapped. False when the limit is
// not a plain number or the end is not found close by; the caller then
// asks the library.
bool MainThreadStackBounds(ULONG_PTR* low, ULONG_PTR* high) {
  if (syscall(SYS_gettid) != getpid()) return false;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > (rlim_t{1} << 32))
    return false;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first_frame = reinterpret_cast<uintptr_t>(__libc_stack_end);
  const uintptr_t top = (first_frame & ~(page - 1)) + page;
  uintptr_t end = top;
  unsigned char resident = 0;
  constexpr int kMostPages = 1024;
  int pages = 0;
  while (mincore(reinterpret_cast<void*>(end), page, &resident) == 0) {
    if (++pages > kMostPages) return false;
    end += page;
  }
  if (errno != ENOMEM) return false;
  const uintptr_t above = end - top;
  if (above >= limit.rlim_cur) return false;
  const uintptr_t size = (limit.rlim_cur - above) & ~(page - 1);
  if (size > top) return false;
  *low = top - size;
  *high = top;
  return true;
}

}  // namespace thread_detail

bool GetThreadStackBounds(ULONG_PTR* low, ULONG_PTR* high) {
  if (thread_detail::MainThreadStackBounds(low, high)) return true;
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
  void* address = nullptr;
  size_t size = 0;
  const bool ok = pthread_attr_getstack(&attr, &address, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!ok) return false;
  *low = reinterpret_cast<ULONG_PTR>(address);
  *high = *low + size;
  return true;
}

void SetThreadName(const char* name) {
  thread_detail::ThreadState& state = thread_detail::CurrentThreadState();
  std::lock_guard<std::mutex> lock(thread_detail::WaitMutex());
  state.name = name ? name : "";
  auto it = thread_detail::Registry().blocked_layer_threads.find(GetCurrentThreadId());
  if (it != thread_detail::Registry().blocked_layer_threads.end()) it->second.name = state.name;
}

}  // namespace plat

// Fetched on the thread's first call (no thread has id 0). Plain data in
// the initial-exec model: many calls in every message reach it, and the
// library is loaded with the program; four bytes fit the static block even
// should it be loaded late.
namespace {
[[gnu::tls_model("initial-exec")]] constinit thread_local DWORD t_thread_id = 0;
}  // namespace

using namespace plat::thread_detail;

extern "C" {

DWORD GetCurrentThreadId() {
  if (t_thread_id == 0) t_thread_id = static_cast<DWORD>(syscall(SYS_gettid));
  return t_thread_id;
}

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)); }

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stack_size, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD thread_id) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto self = std::make_shared<ThreadObject>();
  self->start = start;
  self->parameter = parameter;
  self->suspend_count = (flags & CREATE_SUSPENDED) ? 1 : 0;
  const uintptr_t handle = plat::AllocateHandle(plat::HandleKind::kThread, self);
  if (!handle) return nullptr;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  size_t default_size = 0;
  pthread_attr_getstacksize(&attr, &default_size);
  if (stack_size > default_size)
    pthread_attr_setstacksize(&attr, (stack_size + 4095) & ~size_t{4095});
  {
    std::lock_guard<std::mutex> lock(WaitMutex());
    ++Registry().live_layer_threads;
  }
  pthread_t pthread;
  auto* boot = new std::shared_ptr<ThreadObject>(self);
  const int error = pthread_create(&pthread, &attr, ThreadMain, boot);
  pthread_attr_destroy(&attr);
  if (error != 0) {
    delete boot;
    {
      std::lock_guard<std::mutex> lock(WaitMutex());
      --Registry().live_layer_threads;
    }
    plat::ReleaseHandle(handle, plat::HandleKind::kThread);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  {
    // The caller goes on while the new thread is still to be scheduled,
    // which on a busy machine takes milliseconds; made joinable, its record
    // stays readable until it is detached here, even if it has ended
    // already. Without the id from the clock it is known once the thread
    // runs (a suspended thread still starts and waits before calling its
    // procedure).
    const DWORD id = IdOfNewThread(pthread);
    pthread_detach(pthread);
    std::unique_lock<std::mutex> lock(WaitMutex());
    if (id && !self->started) self->thread_id = id;
    if (!id) WaitCondition().wait(lock, [&] { return self->started; });
  }
  if (thread_id) *thread_id = self->thread_id;
  return reinterpret_cast<HANDLE>(handle);
}

DWORD ResumeThread(HANDLE thread) {
  std::shared_ptr<ThreadObject> self = ThreadOf(thread);
  if (!self) return static_cast<DWORD>(-1);
  DWORD previous = 0;
  plat::ChangeWaitState([&] {
    previous = self->suspend_count;
    if (self->suspend_count > 0) --self->suspend_count;
  });
  return previous;
}

DWORD SuspendThread(HANDLE thread) {
  std::shared_ptr<ThreadObject> self = ThreadOf(thread);
  if (!self) return static_cast<DWORD>(-1);
  DWORD previous = static_cast<DWORD>(-1);
  plat::ChangeWaitState([&] {
    if (self->suspend_count > 0 && !self->finished) previous = self->suspend_count++;
  });
  // Stopping a running thread at an arbitrary point is not offered here.
  if (previous == static_cast<DWORD>(-1)) SetLastError(ERROR_NOT_SUPPORTED);
  return previous;
}

void ExitThread(DWORD exit_code) {
  CurrentThreadState().exit_code = exit_code;
  pthread_exit(nullptr);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code) {
  std::shared_ptr<ThreadObject> self = ThreadOf(thread);
  if (!self || !exit_code) {
    if (self) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(WaitMutex());
  *exit_code = self->exit_code;
  return TRUE;
}

DWORD GetThreadId(HANDLE thread) {
  if (reinterpret_cast<intptr_t>(thread) == -2) return GetCurrentThreadId();
  std::shared_ptr<ThreadObject> self = ThreadOf(thread);
  if (!self) return 0;
  std::lock_guard<std::mutex> lock(WaitMutex());
  return self->thread_id;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (!ValidPriority(priority)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (reinterpret_cast<intptr_t>(thread) == -2 && !CurrentThreadState().self) {
    CurrentThreadState().priority = priority;
    ApplyPriority(GetCurrentThreadId(), priority);
    return TRUE;
  }
  std::shared_ptr<ThreadObject> self = ThreadOf(thread);
  if (!self) return FALSE;
  DWORD tid;
  bool started;
  {
    std::lock_guard<std::mutex> lock(WaitMutex());
    self->priority = priority;
    tid = self->thread_id;
    started = self->suspend_count == 0 && !self->finished;
  }
  if (started) ApplyPriority(tid, priority);
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  if (reinterpret_cast<intptr_t>(thread) == -2 && !CurrentThreadState().self) {
    return CurrentThreadState().priority;
  }
  std::shared_ptr<ThreadObject> self = ThreadOf(thread);
  if (!self) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> lock(WaitMutex());
  return self->priority;
}

}  // extern "C"
