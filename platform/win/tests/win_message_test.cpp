// Queue order, cross-thread sends, timers on the virtual clock, hooks,
// owned payloads and nested loops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/system/clock.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_seams.h"

namespace {

LRESULT Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Plain;
    wc.hInstance = ui.Instance();
    wc.lpszClassName = u"QueueTestWindow";
    RegisterClassExW(&wc);
    hwnd = CreateWindowExW(0, u"QueueTestWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           ui.Instance(), nullptr);
    ASSERT_TRUE(hwnd);
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    UnregisterClassW(u"QueueTestWindow", ui.Instance());
  }
  std::vector<UINT> Drain(UINT flags = PM_REMOVE) {
    std::vector<UINT> out;
    MSG m;
    while (out.size() < 100 && PeekMessageW(&m, nullptr, 0, 0, flags)) out.push_back(m.message);
    return out;
  }
  plat::test::UiSession ui;
  HWND hwnd = nullptr;
};

TEST_F(QueueTest, PostedFifoThenQuitThenTimers) {
  SetTimer(hwnd, 1, 10, nullptr);
  ui.Clock().Advance(20);
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  PostQuitMessage(3);
  PostMessageW(hwnd, WM_USER + 2, 0, 0);
  MSG m;
  // WM_QUIT is seen through a range filter that excludes it only when no
  // posted message matches.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 5, WM_USER + 5, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(Drain(), (std::vector<UINT>{WM_USER + 1, WM_QUIT, WM_TIMER}));
  EXPECT_TRUE(Drain().empty());  // the timer's next tick is a period away
  PostQuitMessage(4);
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.wParam, 4u);
  KillTimer(hwnd, 1);
}

TEST_F(QueueTest, ThreadPostsQuotaAndInvalidThreads) {
  EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  for (int i = 0; i < 10'000; ++i) ASSERT_TRUE(PostMessageW(hwnd, WM_USER, 0, 0));
  EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  ui.RunUntilIdle();
}

DWORD WINAPI_Sender(LPVOID p) {
  auto* args = static_cast<std::pair<HWND, std::atomic<LRESULT>*>*>(p);
  args->second->store(SendMessageW(args->first, WM_USER + 7, 1, 2));
  return 0;
}

LRESULT Answer(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 7) return 42;
  return DefWindowProcW(w, m, wp, lp);
}

TEST_F(QueueTest, CrossThreadSendDeliveredInsidePeekBeforePosted) {
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Answer));
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  ui.ClearTrace();
  std::atomic<LRESULT> result{-1};
  std::pair<HWND, std::atomic<LRESULT>*> args{hwnd, &result};
  HANDLE t = CreateThread(nullptr, 0, WINAPI_Sender, &args, 0, nullptr);
  // Wait (in real time) until the send is queued, then take one message.
  for (int i = 0; i < 5000 && !(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE); ++i) {
    Sleep(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);  // the send was delivered inside the call
  EXPECT_EQ(ui.TraceNames(hwnd), (std::vector<std::string>{"WM_USER+7"}));
  ASSERT_TRUE(ui.RunUntil([&] { return result.load() != -1; }));
  EXPECT_EQ(result.load(), 42);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
}

LRESULT SlowAnswer(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 7) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wp));
    return 42;
  }
  return DefWindowProcW(w, m, wp, lp);
}

// A send is stalled while the receiver leaves it untaken; a receiver that
// took it and is still answering is busy, however long the answer takes.
TEST_F(QueueTest, ASendIsStalledOnlyWhileTheReceiverLeavesItUntaken) {
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SlowAnswer));
  std::mutex mutex;
  std::vector<std::tuple<DWORD, DWORD, UINT>> stalls;
  plat::SetSendStallHandler(
      [&](DWORD sender, DWORD receiver, UINT message) {
        std::lock_guard<std::mutex> lock(mutex);
        stalls.emplace_back(sender, receiver, message);
      },
      std::chrono::milliseconds(40));
  auto send = [&](WPARAM answer_ms, bool pump) {
    std::atomic<DWORD> sender{0};
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] {
      sender = GetCurrentThreadId();
      result = SendMessageW(hwnd, WM_USER + 7, answer_ms, 0);
    });
    // Not pumping: the thread sleeps where it would block in a wait that
    // delivers no sent message.
    if (!pump) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(ui.RunUntil([&] { return result.load() != -1; }));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    return sender.load();
  };
  send(200, true);
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(stalls.empty()) << "a long answer was reported";
  }
  const DWORD sender = send(0, false);
  {
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(stalls.size(), 1u);
    EXPECT_EQ(stalls[0], std::make_tuple(sender, GetCurrentThreadId(), UINT{WM_USER + 7}));
  }
  plat::SetSendStallHandler(nullptr);
}

TEST_F(QueueTest, TimersUnderTheVirtualClock) {
  std::vector<UINT_PTR> ticks;
  static std::vector<UINT_PTR>* sink;
  sink = &ticks;
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) {
                      if (m == WM_TIMER) sink->push_back(wp);
                      return DefWindowProcW(w, m, wp, lp);
                    }));
  SetTimer(hwnd, 5, 1000, nullptr);
  ui.Advance(999);
  EXPECT_TRUE(ticks.empty());
  ui.Advance(1);
  EXPECT_EQ(ticks, (std::vector<UINT_PTR>{5}));
  // Ten periods unretrieved give one WM_TIMER.
  ui.Clock().Advance(10'000);
  ui.RunUntilIdle();
  EXPECT_EQ(ticks.size(), 2u);
  KillTimer(hwnd, 5);
  ticks.clear();
  SetTimer(hwnd, 6, 0, nullptr);  // 0 ms ticks every 10 ms
  ui.Advance(100);
  EXPECT_EQ(ticks.size(), 10u);
  KillTimer(hwnd, 6);
  // Thread timers get ids from 0x8000.
  const UINT_PTR a = SetTimer(nullptr, 0, 50, nullptr);
  const UINT_PTR b = SetTimer(nullptr, 0, 50, nullptr);
  EXPECT_EQ(a, 0x8000u);
  EXPECT_EQ(b, 0x8001u);
  KillTimer(nullptr, a);
  KillTimer(nullptr, b);
  // A destroyed window's timer never fires.
  SetTimer(hwnd, 7, 10, nullptr);
  DestroyWindow(hwnd);
  EXPECT_EQ(plat::LiveTimerCount(), 0u);
}

int g_proc_calls = 0;
void CountingTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_proc_calls; }

TEST_F(QueueTest, TimerProcRunsThroughDispatchAndSettleStops) {
  g_proc_calls = 0;
  const UINT_PTR id = SetTimer(nullptr, 0, 800, CountingTimerProc);
  ui.Advance(800);
  EXPECT_EQ(g_proc_calls, 1);
  KillTimer(nullptr, id);
  // A posted WM_TIMER with a foreign procedure is not called.
  PostMessageW(nullptr, WM_TIMER, 1, reinterpret_cast<LPARAM>(CountingTimerProc));
  ui.RunUntilIdle();
  EXPECT_EQ(g_proc_calls, 1);
  SetTimer(hwnd, 1, 20'000, nullptr);
  const uint64_t before = ui.Clock().MonotonicMs();
  ui.Settle(10'000);
  EXPECT_EQ(ui.Clock().MonotonicMs(), before);
  KillTimer(hwnd, 1);
}

std::vector<int> g_hook_calls;
HHOOK g_h1, g_h2;
bool g_pass_on = true;
LRESULT Hook1(int code, WPARAM wp, LPARAM lp) {
  g_hook_calls.push_back(1);
  return CallNextHookEx(g_h1, code, wp, lp);
}
LRESULT Hook2(int code, WPARAM wp, LPARAM lp) {
  g_hook_calls.push_back(2);
  auto* m = reinterpret_cast<MSG*>(lp);
  if (m->message == WM_USER + 3) m->wParam = 99;
  if (g_pass_on) return CallNextHookEx(g_h2, code, wp, lp);
  return 0;
}

TEST_F(QueueTest, GetMessageHooksNewestFirstAndRewrite) {
  const DWORD tid = GetCurrentThreadId();
  g_h1 = SetWindowsHookExW(WH_GETMESSAGE, Hook1, nullptr, tid);
  g_h2 = SetWindowsHookExW(WH_GETMESSAGE, Hook2, nullptr, tid);
  ASSERT_TRUE(g_h1 && g_h2);
  EXPECT_FALSE(SetWindowsHookExW(WH_CBT, Hook1, nullptr, tid));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_FILTER);
  EXPECT_FALSE(SetWindowsHookExW(WH_GETMESSAGE, Hook1, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_HOOK_NEEDS_HMOD);
  PostMessageW(hwnd, WM_USER + 3, 1, 0);
  g_hook_calls.clear();
  g_pass_on = true;
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 99u);
  EXPECT_EQ(g_hook_calls, (std::vector<int>{2, 1, 2, 1}));
  g_hook_calls.clear();
  g_pass_on = false;
  PostMessageW(hwnd, WM_USER + 4, 1, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(g_hook_calls, (std::vector<int>{2}));
  EXPECT_TRUE(UnhookWindowsHookEx(g_h1));
  EXPECT_TRUE(UnhookWindowsHookEx(g_h2));
  EXPECT_FALSE(UnhookWindowsHookEx(g_h2));
}

int g_freed = 0;
void FreePayload(UINT, WPARAM, LPARAM lp) {
  ++g_freed;
  delete reinterpret_cast<int*>(lp);
}

TEST_F(QueueTest, OwnedPayloadsFreedOnlyWhenDropped) {
  g_freed = 0;
  int* delivered = new int(1);
  ASSERT_TRUE(
      PostMessageOwnedW(hwnd, WM_USER + 1000, 0, reinterpret_cast<LPARAM>(delivered), FreePayload));
  ui.RunUntilIdle();
  EXPECT_EQ(g_freed, 0);
  delete delivered;  // the receiver owns it after delivery
  ASSERT_TRUE(PostMessageOwnedW(hwnd, WM_USER + 1000, 0, reinterpret_cast<LPARAM>(new int(2)),
                                FreePayload));
  DestroyWindow(hwnd);
  EXPECT_EQ(g_freed, 1);
}

LRESULT QuitInside(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 9) PostQuitMessage(7);
  return DefWindowProcW(w, m, wp, lp);
}

TEST_F(QueueTest, NestedLoopEndsOnQuitAndPostsItAgain) {
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(QuitInside));
  HWND owner = ui.CreateTopLevel(u"owner", nullptr, {0, 0, 200, 200});
  PostMessageW(hwnd, WM_USER + 9, 0, 0);
  plat::NestedLoopParams p;
  p.window = hwnd;
  p.owner = owner;
  auto r = plat::RunNestedLoop(p);
  EXPECT_EQ(r.how, plat::NestedLoopEnd::kQuit);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG m;
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.wParam, 7u);
  // A responder closes the loop's window when the loop would block.
  plat::test::WindowMatch match;
  match.class_name = u"QueueTestWindow";
  ui.OnModal(match, plat::test::UiSession::Close());
  r = plat::RunNestedLoop(p);
  EXPECT_EQ(r.how, plat::NestedLoopEnd::kEnded);
  auto owner_trace = ui.TraceNames(owner);
  EXPECT_NE(std::find(owner_trace.begin(), owner_trace.end(), "WM_ENTERIDLE"), owner_trace.end());
  DestroyWindow(owner);
}

}  // namespace

namespace {

int g_ticks_with_quit = 0;
void TickWithQuit(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks_with_quit; }

TEST(SessionLoop, PendingQuitDoesNotStopTimersAndIsKept) {
  plat::test::UiSession ui;
  g_ticks_with_quit = 0;
  PostQuitMessage(6);
  const UINT_PTR id = SetTimer(nullptr, 0, 100, TickWithQuit);
  ui.Advance(300);
  EXPECT_EQ(g_ticks_with_quit, 3);
  KillTimer(nullptr, id);
  MSG m;
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.wParam, 6u);
}

}  // namespace

namespace {

int g_replaced_ticks = 0;
void CountReplaced(HWND, UINT, UINT_PTR, DWORD) { ++g_replaced_ticks; }

TEST(SessionLoop, ReplacingATimerRestartsItsPeriod) {
  plat::test::UiSession ui;
  g_replaced_ticks = 0;
  const UINT_PTR id = SetTimer(nullptr, 0, 100, CountReplaced);
  ui.Advance(90);
  EXPECT_EQ(SetTimer(nullptr, id, 100, CountReplaced), id);  // same id, period restarts
  ui.Advance(90);
  EXPECT_EQ(g_replaced_ticks, 0);
  ui.Advance(10);
  EXPECT_EQ(g_replaced_ticks, 1);
  KillTimer(nullptr, id);
}

}  // namespace
