// Many threads sending to each other's windows, handlers sending on and
// posting, while two threads end early: every send returns, nothing
// deadlocks, and each delivery is counted once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/system/win_kernel.h"
#include "platform/win/win.h"

namespace {

constexpr int kThreads = 16;
constexpr int kWindowsPerThread = 2;
constexpr int kSendsTotal = 100'000;
constexpr int kMaxDepth = 3;  // four levels of sends

struct Shared {
  HWND windows[kThreads * kWindowsPerThread] = {};
  std::atomic<int> received[kThreads * kWindowsPerThread] = {};
  std::atomic<long> answered{0};
  std::atomic<long> delivered{0};
  std::atomic<int> ready{0};
  std::atomic<int> finished{0};
  std::atomic<int> progress[kThreads] = {};
};
Shared* g_shared;
thread_local std::mt19937* t_random;

int IndexOf(HWND w) {
  for (int i = 0; i < kThreads * kWindowsPerThread; ++i) {
    if (g_shared->windows[i] == w) return i;
  }
  return -1;
}

HWND RandomOther(int self_thread) {
  std::uniform_int_distribution<int> pick(0, kThreads * kWindowsPerThread - 1);
  for (;;) {
    const int i = pick(*t_random);
    if (i / kWindowsPerThread != self_thread) return g_shared->windows[i];
  }
}

thread_local int t_index;

LRESULT StressProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 1) {
    const int i = IndexOf(w);
    if (i >= 0) ++g_shared->received[i];
    ++g_shared->delivered;
    if (static_cast<int>(wp) < kMaxDepth) {
      if (SendMessageW(RandomOther(t_index), WM_USER + 1, wp + 1, 0) == 7) ++g_shared->answered;
    }
    PostMessageW(RandomOther(t_index), WM_USER + 2, 0, 0);
    return 7;
  }
  return DefWindowProcW(w, m, wp, lp);
}

void Pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

DWORD StressThread(LPVOID p) {
  t_index = static_cast<int>(reinterpret_cast<intptr_t>(p));
  std::mt19937 random(static_cast<unsigned>(t_index) * 7919u + 1);
  t_random = &random;
  for (int k = 0; k < kWindowsPerThread; ++k) {
    g_shared->windows[t_index * kWindowsPerThread + k] = CreateWindowExW(
        0, u"StressWnd", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }
  ++g_shared->ready;
  while (g_shared->ready.load() < kThreads) Pump();
  const bool ends_early = t_index < 2;
  const int quota = kSendsTotal / kThreads / (ends_early ? 10 : 1);
  for (int k = 0; k < quota; ++k) {
    if (SendMessageW(RandomOther(t_index), WM_USER + 1, 0, 0) == 7) ++g_shared->answered;
    g_shared->progress[t_index] = k;
    Pump();
  }
  ++g_shared->finished;
  if (ends_early) return 0;  // its windows die with it
  while (g_shared->finished.load() < kThreads) {
    Pump();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  Pump();
  for (int k = 0; k < kWindowsPerThread; ++k) {
    DestroyWindow(g_shared->windows[t_index * kWindowsPerThread + k]);
  }
  return 0;
}

TEST(WindowStress, SixteenThreadsSendingToEachOther) {
  Shared shared;
  g_shared = &shared;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = StressProc;
  wc.lpszClassName = u"StressWnd";
  wc.style = CS_GLOBALCLASS;
  ASSERT_TRUE(RegisterClassExW(&wc));

  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
  // A deadlock shows as deliveries that stop; a loaded machine only makes
  // them slower, so the watchdog looks at progress, not at the total time.
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    long last = -1;
    while (!done_cv.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
      const long now = shared.delivered.load();
      if (now != last) {
        last = now;
        continue;
      }
      std::fprintf(stderr, "window stress: no delivery for 60 s; sends done per thread:\n");
      for (int i = 0; i < kThreads; ++i) {
        std::fprintf(stderr, "  thread %d: %d\n", i, shared.progress[i].load());
      }
      std::abort();
    }
  });
  std::vector<HANDLE> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(CreateThread(nullptr, 0, StressThread,
                                   reinterpret_cast<LPVOID>(static_cast<intptr_t>(i)), 0, nullptr));
  }
  for (HANDLE t : threads) {
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  done_cv.notify_all();
  watchdog.join();

  long received = 0;
  for (auto& r : shared.received) received += r.load();
  EXPECT_EQ(received, shared.delivered.load());
  EXPECT_EQ(shared.answered.load(), shared.delivered.load());
  EXPECT_GT(shared.delivered.load(), kSendsTotal / 2);
  EXPECT_TRUE(UnregisterClassW(u"StressWnd", nullptr));
}

}  // namespace
