#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/system/clock.h"
#include "platform/system/waitable.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"

namespace win_sync_test {

namespace {

struct Closer {
  HANDLE h;
  ~Closer() {
    if (h) CloseHandle(h);
  }
};

std::atomic<int> g_runs{0};

DWORD CountingThread(LPVOID parameter) {
  ++g_runs;
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

DWORD WaitOnEvent(LPVOID parameter) {
  return WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE) == WAIT_OBJECT_0 ? 7 : 8;
}

DWORD ExitingThread(LPVOID) { ExitThread(55); }

TEST(Threads, SuspendCountsExitCodesAndSignalling) {
  g_runs = 0;
  DWORD tid = 0;
  Closer t{CreateThread(nullptr, 0, CountingThread, reinterpret_cast<LPVOID>(42), CREATE_SUSPENDED,
                        &tid)};
  ASSERT_NE(t.h, nullptr);
  EXPECT_NE(tid, 0u);
  EXPECT_EQ(GetThreadId(t.h), tid);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(g_runs.load(), 0);  // nothing runs before it is resumed
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(t.h, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(t.h, 0), WAIT_TIMEOUT);

  struct Step {
    const char* what;
    DWORD (*call)(HANDLE);
    DWORD result;
  };
  const Step steps[] = {
      {"suspend again", SuspendThread, 1},
      {"resume to one", ResumeThread, 2},
      {"resume to zero", ResumeThread, 1},
  };
  for (const Step& s : steps) EXPECT_EQ(s.call(t.h), s.result) << s.what;
  EXPECT_EQ(WaitForSingleObject(t.h, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(g_runs.load(), 1);
  ASSERT_TRUE(GetExitCodeThread(t.h, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(ResumeThread(t.h), 0u);
  EXPECT_EQ(SuspendThread(t.h), static_cast<DWORD>(-1));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);

  Closer exiting{CreateThread(nullptr, 1 << 20, ExitingThread, nullptr, 0, nullptr)};
  EXPECT_EQ(WaitForSingleObject(exiting.h, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(exiting.h, &code));
  EXPECT_EQ(code, 55u);
}

struct SelfReport {
  HANDLE go;
  std::atomic<DWORD> id{0};
  std::atomic<int> nice{-100};
};

DWORD ReportSelf(LPVOID parameter) {
  auto* report = static_cast<SelfReport*>(parameter);
  if (report->go) WaitForSingleObject(report->go, INFINITE);
  report->id = GetCurrentThreadId();
  errno = 0;
  report->nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  return 0;
}

// The id CreateThread gives (and GetThreadId and SetThreadPriority use at
// once, before the thread may have run) is the thread's own, for threads
// made suspended, held at their start and free to end at once.
TEST(Threads, TheIdGivenAtCreationIsTheThreadsOwn) {
  struct Case {
    const char* what;
    DWORD flags;
    bool held;
  };
  const Case cases[] = {{"suspended", CREATE_SUSPENDED, false},
                        {"held by an event", 0, true},
                        {"free to end", 0, false}};
  errno = 0;
  const int own_nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  for (const Case& c : cases) {
    Closer go{c.held ? CreateEventW(nullptr, TRUE, FALSE, nullptr) : nullptr};
    SelfReport report;
    report.go = go.h;
    DWORD tid = 0;
    Closer t{CreateThread(nullptr, 0, ReportSelf, &report, c.flags, &tid)};
    ASSERT_NE(t.h, nullptr) << c.what;
    EXPECT_EQ(GetThreadId(t.h), tid) << c.what;
    // Lowering a thread that has not run yet must reach that thread, not
    // the caller.
    EXPECT_TRUE(SetThreadPriority(t.h, THREAD_PRIORITY_LOWEST)) << c.what;
    if (c.flags & CREATE_SUSPENDED) ResumeThread(t.h);
    if (go.h) SetEvent(go.h);
    ASSERT_EQ(WaitForSingleObject(t.h, INFINITE), WAIT_OBJECT_0) << c.what;
    EXPECT_NE(tid, 0u) << c.what;
    EXPECT_EQ(report.id.load(), tid) << c.what;
    // One free to end may have ended before it was lowered.
    if (c.held || (c.flags & CREATE_SUSPENDED)) EXPECT_EQ(report.nice.load(), 10) << c.what;
    errno = 0;
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))), own_nice)
        << c.what;
  }
}

TEST(Threads, RunOnAfterTheirHandleIsClosedAndKeepPriorities) {
  Closer go{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HANDLE worker = CreateThread(nullptr, 0, WaitOnEvent, go.h, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(worker, nullptr);
  struct Case {
    int priority;
    BOOL ok;
  };
  const Case cases[] = {{THREAD_PRIORITY_HIGHEST, TRUE},
                        {THREAD_PRIORITY_IDLE, TRUE},
                        {THREAD_PRIORITY_TIME_CRITICAL, TRUE},
                        {3, FALSE},
                        {-3, FALSE},
                        {THREAD_PRIORITY_BELOW_NORMAL, TRUE}};
  for (const Case& c : cases) {
    const int before = GetThreadPriority(worker);
    EXPECT_EQ(SetThreadPriority(worker, c.priority), c.ok) << c.priority;
    EXPECT_EQ(GetThreadPriority(worker), c.ok ? c.priority : before) << c.priority;
  }
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  ResumeThread(worker);
  const DWORD id = GetThreadId(worker);
  EXPECT_TRUE(CloseHandle(worker));
  SetEvent(go.h);
  // The thread ends by itself; its handle is gone, so only its id is left.
  EXPECT_NE(id, 0u);
  ULONG_PTR low = 0, high = 0;
  ASSERT_TRUE(plat::GetThreadStackBounds(&low, &high));
  const auto here = reinterpret_cast<ULONG_PTR>(&low);
  EXPECT_TRUE(here >= low && here < high);
}

struct Shared {
  HANDLE semaphore, event, mutex;
  std::atomic<int> in_semaphore{0}, in_mutex{0}, event_tokens{0}, violations{0};
  int rounds;
};

DWORD Hammer(LPVOID parameter) {
  auto* s = static_cast<Shared*>(parameter);
  for (int i = 0; i < s->rounds; ++i) {
    switch (i % 3) {
      case 0: {
        const HANDLE any[] = {s->semaphore, s->mutex};
        const DWORD r = WaitForMultipleObjects(2, any, FALSE, INFINITE);
        if (r == WAIT_OBJECT_0) {
          if (++s->in_semaphore > 3) ++s->violations;
          --s->in_semaphore;
          ReleaseSemaphore(s->semaphore, 1, nullptr);
        } else if (r == WAIT_OBJECT_0 + 1) {
          if (++s->in_mutex != 1) ++s->violations;
          --s->in_mutex;
          ReleaseMutex(s->mutex);
        } else {
          ++s->violations;
        }
        break;
      }
      case 1: {
        const HANDLE all[] = {s->event, s->mutex};
        if (WaitForMultipleObjects(2, all, TRUE, INFINITE) != WAIT_OBJECT_0) ++s->violations;
        if (++s->in_mutex != 1) ++s->violations;
        if (++s->event_tokens != 1) ++s->violations;
        --s->event_tokens;
        --s->in_mutex;
        SetEvent(s->event);
        ReleaseMutex(s->mutex);
        break;
      }
      default:
        if (WaitForSingleObject(s->event, INFINITE) != WAIT_OBJECT_0) ++s->violations;
        if (++s->event_tokens != 1) ++s->violations;
        --s->event_tokens;
        SetEvent(s->event);
        break;
    }
  }
  return 0;
}

// The stack bounds the crash handler tells an overflow by are the C
// library's own, on the main thread (found without the library's scan of
// the mapping list) and on any other.
TEST(Threads, StackBoundsAreTheLibrarysOnTheMainThreadAndOthers) {
  auto library_bounds = [](ULONG_PTR* low, ULONG_PTR* high) {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
    void* address = nullptr;
    size_t size = 0;
    const bool ok = pthread_attr_getstack(&attr, &address, &size) == 0;
    pthread_attr_destroy(&attr);
    *low = reinterpret_cast<ULONG_PTR>(address);
    *high = *low + size;
    return ok;
  };
  ASSERT_EQ(syscall(SYS_gettid), getpid()) << "tests run on the main thread";
  for (int pass = 0; pass < 2; ++pass) {
    ULONG_PTR low = 0, high = 0, want_low = 0, want_high = 0;
    bool ok = false, want = false;
    auto measure = [&] {
      ok = plat::GetThreadStackBounds(&low, &high);
      want = library_bounds(&want_low, &want_high);
    };
    if (pass == 0)
      measure();
    else
      std::thread(measure).join();
    ASSERT_TRUE(ok && want) << pass;
    EXPECT_EQ(low, want_low) << pass;
    EXPECT_EQ(high, want_high) << pass;
  }
}

TEST(Waits, MixedObjectsFromEightThreadsKeepTheirInvariants) {
  Shared s;
  s.semaphore = CreateSemaphoreW(nullptr, 3, 3, nullptr);
  s.event = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  s.mutex = CreateMutexW(nullptr, FALSE, nullptr);
  s.rounds = 12'500;
  HANDLE threads[8];
  for (HANDLE& t : threads) t = CreateThread(nullptr, 0, Hammer, &s, 0, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(8, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(s.violations.load(), 0);
  LONG previous = -1;
  EXPECT_FALSE(ReleaseSemaphore(s.semaphore, 1, &previous));  // already at its maximum
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
  for (HANDLE t : threads) CloseHandle(t);
  CloseHandle(s.semaphore);
  CloseHandle(s.event);
  CloseHandle(s.mutex);
}

DWORD TakeMutexAndEnd(LPVOID parameter) {
  return WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
}

TEST(Waits, MutexOwnershipAbandonmentAndErrors) {
  Closer mutex{CreateMutexW(nullptr, FALSE, nullptr)};
  Closer t{CreateThread(nullptr, 0, TakeMutexAndEnd, mutex.h, 0, nullptr)};
  WaitForSingleObject(t.h, INFINITE);
  EXPECT_EQ(WaitForSingleObject(mutex.h, INFINITE), WAIT_ABANDONED);
  EXPECT_EQ(WaitForSingleObject(mutex.h, 0), WAIT_OBJECT_0);  // recursive
  EXPECT_TRUE(ReleaseMutex(mutex.h));
  EXPECT_TRUE(ReleaseMutex(mutex.h));
  EXPECT_FALSE(ReleaseMutex(mutex.h));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

  Closer event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  const HANDLE pair[] = {event.h, event.h};
  EXPECT_EQ(WaitForMultipleObjects(2, pair, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WaitForMultipleObjects(0, pair, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Wait-any: the lowest signalled index wins.
  Closer a{CreateEventW(nullptr, TRUE, TRUE, nullptr)};
  Closer b{CreateEventW(nullptr, TRUE, TRUE, nullptr)};
  const HANDLE two[] = {event.h, b.h, a.h};
  EXPECT_EQ(WaitForMultipleObjects(3, two, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, two, TRUE, 0), WAIT_TIMEOUT);
  ResetEvent(b.h);
  EXPECT_EQ(WaitForMultipleObjects(3, two, FALSE, 10), WAIT_OBJECT_0 + 2);
}

TEST(Waits, CriticalSectionsSlotsAndInterlocked) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  bool other_entered = true;
  std::thread([&] { other_entered = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(other_entered);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);

  const DWORD slot = TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  EXPECT_EQ(TlsGetValue(slot), nullptr);
  int value = 0;
  EXPECT_TRUE(TlsSetValue(slot, &value));
  void* seen = &value;
  std::thread([&] { seen = TlsGetValue(slot); }).join();
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(TlsGetValue(slot), &value);
  EXPECT_TRUE(TlsFree(slot));
  EXPECT_FALSE(TlsFree(slot));

  volatile LONG counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&counter);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
  EXPECT_EQ(InterlockedCompareExchange(&counter, 5, 40000), 40000);
  EXPECT_EQ(InterlockedExchange(&counter, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&counter, 1), 9);
  EXPECT_EQ(InterlockedDecrement(&counter), 9);
}

// Installs a virtual clock owned by the test thread.
class VirtualClockScope {
 public:
  VirtualClockScope() { plat::SetClock(&clock_); }
  ~VirtualClockScope() { plat::SetClock(nullptr); }
  plat::VirtualClock& clock() { return clock_; }

 private:
  plat::VirtualClock clock_;
};

void WaitUntilBlocked(size_t count) {
  while (plat::BlockedLayerThreadCount() < count) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

DWORD TimedWait(LPVOID parameter) {
  return WaitForSingleObject(static_cast<HANDLE>(parameter), 5000);
}

TEST(VirtualClockWaits, AWorkerTimesOutExactlyAtItsDeadline) {
  VirtualClockScope scope;
  Closer event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  Closer worker{CreateThread(nullptr, 0, TimedWait, event.h, 0, nullptr)};
  WaitUntilBlocked(1);
  scope.clock().Advance(4999);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  DWORD code = 0;
  GetExitCodeThread(worker.h, &code);
  EXPECT_EQ(code, STILL_ACTIVE);
  scope.clock().Advance(1);
  EXPECT_EQ(WaitForSingleObject(worker.h, INFINITE), WAIT_OBJECT_0);
  GetExitCodeThread(worker.h, &code);
  EXPECT_EQ(code, WAIT_TIMEOUT);
}

DWORD SleepThenSet(LPVOID parameter) {
  Sleep(100);
  SetEvent(static_cast<HANDLE>(parameter));
  return 0;
}

TEST(VirtualClockWaits, OwnerSleepsAndWaitsMoveTheClockDeterministically) {
  for (int round = 0; round < 100; ++round) {
    VirtualClockScope scope;
    const ULONGLONG start = GetTickCount64();
    Sleep(250);
    ASSERT_EQ(GetTickCount64(), start + 250);
    Closer event{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    Closer worker{CreateThread(nullptr, 0, SleepThenSet, event.h, 0, nullptr)};
    ASSERT_EQ(WaitForSingleObject(event.h, 5000), WAIT_OBJECT_0) << round;
    ASSERT_EQ(GetTickCount64(), start + 350) << round;
    ASSERT_EQ(WaitForSingleObject(worker.h, INFINITE), WAIT_OBJECT_0);
    // Nothing signals it now: the owner's wait runs the clock to its deadline.
    ASSERT_EQ(WaitForSingleObject(event.h, 1000), WAIT_TIMEOUT);
    ASSERT_EQ(GetTickCount64(), start + 1350);
  }
}

}  // namespace

}  // namespace win_sync_test
