// Synchronisation wrappers: each held by one thread and waited for by
// another, time-outs on the virtual clock, a named semaphore shared by two
// threads, and a multiple wait that keeps taking sent messages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "platform/framework/fw_sync.h"
#include "platform/framework/fw_thread.h"
#include "platform/system/waitable.h"
#include "platform/testing/framework_session.h"

namespace fwsync {
namespace {

struct Job {
  std::function<int()> body;
  std::atomic<int> result{-1};
  std::atomic<bool> started{false};
  // Kept (not deleted with its thread) so that the test can wait for the
  // thread's end: the thread lets go of its framework hook after the body
  // returns, and the session counts hooks left behind.
  FwThread* thread = nullptr;
  // A failed assertion can leave the scope while the thread still runs the
  // body, which reads this job: deleting the thread object under it would
  // turn one failure into a use after free. Give it a few real seconds to
  // end, and stop the program if it does not.
  ~Job() {
    if (thread) {
      DWORD code = STILL_ACTIVE;
      for (int tries = 0; tries < 1000; ++tries) {
        if (!GetExitCodeThread(thread->m_hThread, &code) || code != STILL_ACTIVE) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (code == STILL_ACTIVE) {
        std::fprintf(stderr, "fw_sync_test: a job's thread is still running at its end\n");
        std::abort();
      }
    }
    delete thread;
  }
};

UINT RunJob(LPVOID param) {
  auto* job = static_cast<Job*>(param);
  job->started = true;
  job->result = job->body();
  return 0;
}

void Start(Job& job) {
  job.thread = FwBeginThread(&RunJob, &job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(job.thread, nullptr);
  job.thread->m_bAutoDelete = FALSE;
  job.thread->ResumeThread();
}

class FwSyncTest : public ::testing::Test {
 protected:
  // The body has returned and the thread has ended.
  bool Finished(Job& job) {
    return ui.RunUntil([&] {
      DWORD code = STILL_ACTIVE;
      return job.result.load() != -1 && GetExitCodeThread(job.thread->m_hThread, &code) &&
             code != STILL_ACTIVE;
    });
  }
  plat::test::UiSession ui;
  plat::test::TestApp app;
};

TEST_F(FwSyncTest, EachObjectHeldByAnotherThreadIsWaitedFor) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<FwSyncObject>()> make;
  } cases[] = {
      {"mutex", [] { return std::make_unique<FwMutex>(); }},
      {"semaphore", [] { return std::make_unique<FwSemaphore>(1, 1); }},
      {"auto-reset event", [] { return std::make_unique<FwEvent>(TRUE, FALSE); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto object = c.make();
    Job holder;
    std::atomic<bool> release{false};
    std::atomic<bool> locked{false};
    holder.body = [&] {
      FwSingleLock lock(object.get(), TRUE);
      if (!lock.IsLocked()) return 0;
      locked = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (auto* event = dynamic_cast<FwEvent*>(object.get())) event->SetEvent();
      return 1;
    };
    Start(holder);
    // Wait until the other thread really holds the object: a loaded machine
    // can start the thread long before it gets to the lock.
    ASSERT_TRUE(ui.RunUntil([&] { return locked.load() || holder.result.load() != -1; }));
    ASSERT_TRUE(locked.load()) << "the other thread could not take it";
    FwSingleLock mine(object.get());
    EXPECT_FALSE(mine.Lock(0)) << "held by the other thread";
    release = true;
    ASSERT_TRUE(Finished(holder));
    EXPECT_EQ(holder.result.load(), 1);
    EXPECT_TRUE(mine.Lock(0));
    EXPECT_TRUE(mine.IsLocked());
    EXPECT_TRUE(mine.Unlock());
    EXPECT_FALSE(mine.IsLocked());
  }
  // A critical section shuts the other thread out until left.
  FwCriticalSection section;
  FwSingleLock held(&section, TRUE);
  Job waiter;
  waiter.body = [&] {
    FwSingleLock lock(&section, TRUE);
    return 1;
  };
  Start(waiter);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(waiter.result.load(), -1);
  held.Unlock();
  ASSERT_TRUE(Finished(waiter));
}

TEST_F(FwSyncTest, TimeOutsRunOnTheVirtualClock) {
  FwMutex mutex(TRUE);  // owned by the test's thread
  Job waiter;
  waiter.body = [&] {
    FwSingleLock lock(&mutex);
    return lock.Lock(500) ? 1 : 0;
  };
  const size_t blocked_before = plat::BlockedLayerThreadCount();
  Start(waiter);
  // The deadline is read from the clock when the wait begins: a clock moved
  // before the waiter got there (a loaded machine can take longer than any
  // fixed nap) would put it beyond the test's last step.
  ASSERT_TRUE(ui.RunUntil(
      [&] { return waiter.started.load() && plat::BlockedLayerThreadCount() > blocked_before; }));
  ui.Advance(499);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(waiter.result.load(), -1) << "gave up before its deadline";
  ui.Advance(1);
  ASSERT_TRUE(Finished(waiter));
  EXPECT_EQ(waiter.result.load(), 0);
  EXPECT_TRUE(mutex.Unlock());
}

TEST_F(FwSyncTest, NamedSemaphoreIsSharedBetweenThreads) {
  FwSemaphore mine(0, 2, u"pagory-fw-sync-test");
  ASSERT_NE(mine.m_hObject, nullptr);
  Job waiter;
  waiter.body = [] {
    FwSemaphore same(0, 2, u"pagory-fw-sync-test");
    return same.Lock(INFINITE) ? 1 : 0;
  };
  Start(waiter);
  ASSERT_TRUE(ui.RunUntil([&] { return waiter.started.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(waiter.result.load(), -1);
  LONG previous = -1;
  EXPECT_TRUE(mine.Unlock(1, &previous));
  EXPECT_EQ(previous, 0);
  ASSERT_TRUE(Finished(waiter));
  EXPECT_EQ(waiter.result.load(), 1);
}

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) return 77;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(FwSyncTest, MultiLockWithAWakeMaskTakesSentMessages) {
  HWND window = ui.CreateTopLevel(u"waiting", &CountingProc, RECT{0, 0, 50, 50});
  FwEvent done(FALSE, TRUE);
  FwSyncObject* objects[] = {&done};
  Job sender;
  sender.body = [&] {
    const LRESULT answer = SendMessageW(window, WM_APP, 0, 0);  // needs the waiting thread
    done.SetEvent();
    return static_cast<int>(answer);
  };
  Start(sender);
  FwMultiLock lock(objects, 1);
  DWORD result = WAIT_FAILED;
  for (int rounds = 0; rounds < 100; ++rounds) {
    result = lock.Lock(INFINITE, FALSE, QS_SENDMESSAGE | QS_ALLINPUT);
    if (result != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  EXPECT_EQ(result, WAIT_OBJECT_0);
  EXPECT_TRUE(lock.IsLocked(0));
  ASSERT_TRUE(Finished(sender));
  EXPECT_EQ(sender.result.load(), 77);
  DestroyWindow(window);
}

}  // namespace
}  // namespace fwsync
