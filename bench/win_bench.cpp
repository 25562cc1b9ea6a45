// The window system's queues next to a plain std::queue of the same message
// record under a std::mutex and std::condition_variable: same-thread post,
// get and dispatch; cross-thread post throughput to a pumping consumer; and
// cross-thread SendMessageW round trips against a request/reply pair.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>

#include "platform/win/win.h"

namespace {

constexpr int kBatch = 1000;

LRESULT Counting(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 1) return static_cast<LRESULT>(wp) + 1;
  return DefWindowProcW(w, m, wp, lp);
}

HWND MakeWindow() {
  static bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Counting;
    wc.lpszClassName = u"BenchWindow";
    wc.style = CS_GLOBALCLASS;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, u"BenchWindow", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                         nullptr);
}

// A queue of MSG records under a mutex and a condition.
struct PlainQueue {
  std::mutex mutex;
  std::condition_variable cv;
  std::queue<MSG> items;
  void Push(const MSG& m) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      items.push(m);
    }
    cv.notify_one();
  }
  MSG Pop() {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [this] { return !items.empty(); });
    MSG m = items.front();
    items.pop();
    return m;
  }
};

void BM_WinPostGetDispatch(benchmark::State& state) {
  HWND w = MakeWindow();
  MSG m;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) PostMessageW(w, WM_USER + 1, i, 0);
    for (int i = 0; i < kBatch; ++i) {
      GetMessageW(&m, nullptr, 0, 0);
      benchmark::DoNotOptimize(DispatchMessageW(&m));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  DestroyWindow(w);
}
BENCHMARK(BM_WinPostGetDispatch);

void BM_PlainQueuePushPop(benchmark::State& state) {
  PlainQueue q;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      q.Push(MSG{nullptr, WM_USER + 1, static_cast<WPARAM>(i), 0, 0, {}});
    for (int i = 0; i < kBatch; ++i) {
      MSG m = q.Pop();
      benchmark::DoNotOptimize(Counting(m.hwnd, WM_NULL, m.wParam, m.lParam));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PlainQueuePushPop);

void BM_WinCrossThreadPost(benchmark::State& state) {
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> stop{false};
  std::atomic<long> received{0};
  std::thread consumer([&] {
    window = MakeWindow();
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
      DispatchMessageW(&m);
      ++received;
    }
    DestroyWindow(window);
  });
  while (!window.load()) std::this_thread::yield();
  long sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      while (!PostMessageW(window, WM_USER + 1, i, 0)) std::this_thread::yield();
    }
    sent += kBatch;
    while (received.load() < sent) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  PostMessageW(window, WM_QUIT, 0, 0);
  stop = true;
  consumer.join();
}
BENCHMARK(BM_WinCrossThreadPost)->UseRealTime();

void BM_PlainQueueCrossThread(benchmark::State& state) {
  PlainQueue q;
  std::atomic<long> received{0};
  std::thread consumer([&] {
    for (;;) {
      MSG m = q.Pop();
      if (m.message == WM_QUIT) return;
      benchmark::DoNotOptimize(Counting(nullptr, WM_NULL, m.wParam, 0));
      ++received;
    }
  });
  long sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      q.Push(MSG{nullptr, WM_USER + 1, static_cast<WPARAM>(i), 0, 0, {}});
    sent += kBatch;
    while (received.load() < sent) std::this_thread::yield();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  q.Push(MSG{nullptr, WM_QUIT, 0, 0, 0, {}});
  consumer.join();
}
BENCHMARK(BM_PlainQueueCrossThread)->UseRealTime();

void BM_WinCrossThreadSend(benchmark::State& state) {
  std::atomic<HWND> window{nullptr};
  std::thread receiver([&] {
    window = MakeWindow();
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    DestroyWindow(window);
  });
  while (!window.load()) std::this_thread::yield();
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(window, WM_USER + 1, 1, 0));
  state.SetItemsProcessed(state.iterations());
  PostMessageW(window, WM_QUIT, 0, 0);
  receiver.join();
}
BENCHMARK(BM_WinCrossThreadSend)->UseRealTime();

void BM_PlainRequestReply(benchmark::State& state) {
  PlainQueue requests, replies;
  std::thread receiver([&] {
    for (;;) {
      MSG m = requests.Pop();
      if (m.message == WM_QUIT) return;
      m.lParam = Counting(nullptr, WM_USER + 1, m.wParam, 0);
      replies.Push(m);
    }
  });
  for (auto _ : state) {
    requests.Push(MSG{nullptr, WM_USER + 1, 1, 0, 0, {}});
    benchmark::DoNotOptimize(replies.Pop().lParam);
  }
  state.SetItemsProcessed(state.iterations());
  requests.Push(MSG{nullptr, WM_QUIT, 0, 0, 0, {}});
  receiver.join();
}
BENCHMARK(BM_PlainRequestReply)->UseRealTime();

}  // namespace
