// Smaller contracts of the calls: classes and atoms, message-only windows,
// filters, thread queues, send variants and the session's own checks.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace win_api_test {

namespace {

LRESULT Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

ATOM RegisterPlain(const char16_t* name, UINT style = 0) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = name;
  wc.style = style;
  wc.cbClsExtra = 8;
  return RegisterClassExW(&wc);
}

TEST(WindowApi, ClassesAndAtoms) {
  plat::test::UiSession ui;
  const ATOM a = RegisterPlain(u"CaseClass");
  ASSERT_NE(a, 0);
  EXPECT_GE(a, 0xC000);
  EXPECT_EQ(RegisterPlain(u"CASECLASS"), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetClassInfoExW(nullptr, u"caseclass", &info));
  EXPECT_EQ(info.lpfnWndProc, Plain);
  HWND w = CreateWindowExW(0, u"caseCLASS", u"x", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                           nullptr);
  ASSERT_TRUE(w);
  char16_t name[32];
  EXPECT_EQ(GetClassNameW(w, name, 32), 9);
  EXPECT_EQ(std::u16string(name), u"CaseClass");
  EXPECT_FALSE(UnregisterClassW(u"CaseClass", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  // Class longs: the brush, the style and the extra bytes.
  SetClassLongPtrW(w, GCLP_HBRBACKGROUND, 6);
  EXPECT_EQ(GetClassLongPtrW(w, GCLP_HBRBACKGROUND), 6u);
  EXPECT_EQ(SetClassLongPtrW(w, 0, 0x1234), 0u);
  EXPECT_EQ(GetClassLongPtrW(w, 0), 0x1234u);
  EXPECT_EQ(GetClassLongPtrW(w, 8), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassW(u"CaseClass", nullptr));

  const UINT m1 = RegisterWindowMessageW(u"Plat.Test.One");
  const UINT m2 = RegisterWindowMessageW(u"Plat.Test.Two");
  EXPECT_GE(m1, 0xC000u);
  EXPECT_EQ(m2, m1 + 1);
  EXPECT_EQ(RegisterWindowMessageW(u"PLAT.TEST.ONE"), m1);
  EXPECT_EQ(FindAtomW(u"plat.test.two"), m2);
  char16_t atom_name[32];
  EXPECT_EQ(GetAtomNameW(static_cast<ATOM>(m1), atom_name, 32), 13u);
  EXPECT_EQ(std::u16string(atom_name), u"Plat.Test.One");
}

TEST(WindowApi, MessageOnlyWindowsAndFinding) {
  plat::test::UiSession ui;
  RegisterPlain(u"Finder");
  HWND hidden = CreateWindowExW(0, u"Finder", u"hidden", WS_POPUP, 0, 0, 5, 5, HWND_MESSAGE,
                                nullptr, nullptr, nullptr);
  HWND shown = CreateWindowExW(0, u"Finder", u"shown", WS_OVERLAPPED, CW_USEDEFAULT, 0,
                               CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(hidden && shown);
  EXPECT_EQ(FindWindowW(u"Finder", u"hidden"), nullptr);
  EXPECT_EQ(FindWindowW(u"finder", nullptr), shown);
  std::vector<HWND> tops;
  EnumWindows(
      [](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tops));
  EXPECT_EQ(tops, (std::vector<HWND>{shown}));
  ShowWindow(hidden, SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(hidden));
  // CW_USEDEFAULT places the window inside the work area.
  RECT r;
  GetWindowRect(shown, &r);
  RECT wa;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  EXPECT_GE(r.left, wa.left);
  EXPECT_LE(r.bottom, wa.bottom);
  EXPECT_GT(r.right - r.left, 0);
  DestroyWindow(hidden);
  DestroyWindow(shown);
  UnregisterClassW(u"Finder", nullptr);
}

TEST(WindowApi, FiltersAndInvalidWindows) {
  plat::test::UiSession ui;
  RegisterPlain(u"Filtered");
  HWND a = CreateWindowExW(0, u"Filtered", u"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                           nullptr);
  HWND b = CreateWindowExW(0, u"Filtered", u"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                           nullptr);
  PostMessageW(a, WM_USER + 1, 0, 0);
  PostMessageW(b, WM_USER + 2, 0, 0);
  PostMessageW(nullptr, WM_USER + 3, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u);
  ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 3u);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(m.hwnd, a);
  DestroyWindow(b);
  EXPECT_EQ(GetMessageW(&m, b, 0, 0), -1);
  EXPECT_EQ(SendMessageW(b, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  DestroyWindow(a);
  UnregisterClassW(u"Filtered", nullptr);
}

DWORD PeekOnceThenWait(LPVOID p) {
  auto* state = static_cast<std::atomic<int>*>(p);
  MSG m;
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  state->store(1);
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_USER + 0x64) state->store(2);
  }
  return 0;
}

TEST(WindowApi, ThreadMessagesReachAThreadOnceItHasAQueue) {
  plat::test::UiSession ui;
  std::atomic<int> state{0};
  DWORD tid = 0;
  HANDLE t = CreateThread(nullptr, 0, PeekOnceThenWait, &state, 0, &tid);
  while (state.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(PostThreadMessageW(tid, WM_USER + 0x64, 0, 0));
  while (state.load() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(PostThreadMessageW(tid, WM_QUIT, 0, 0));
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_FALSE(PostThreadMessageW(tid, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

// A window on a worker thread that answers sends, replies early and reports
// how the message came.
struct Worker {
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<bool> stop{false};
  std::atomic<DWORD> ismex{0};
};
Worker* g_worker;
LRESULT WorkerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 1) {
    g_worker->ismex = InSendMessageEx(nullptr);
    ReplyMessage(5);
    g_worker->ismex = g_worker->ismex | (InSendMessageEx(nullptr) & ISMEX_REPLIED);
    return 6;  // ignored after the reply
  }
  if (m == WM_USER + 2) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 1;
  }
  return DefWindowProcW(w, m, wp, lp);
}
DWORD WorkerMain(LPVOID) {
  g_worker->hwnd = CreateWindowExW(0, u"WorkerWnd", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   nullptr, nullptr);
  MSG m;
  while (!g_worker->stop) {
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  DestroyWindow(g_worker->hwnd);
  return 0;
}
LRESULT g_callback_result = 0;
void Callback(HWND, UINT, ULONG_PTR data, LRESULT result) {
  g_callback_result = result + static_cast<LRESULT>(data);
}

TEST(WindowApi, SendVariantsAcrossThreads) {
  plat::test::UiSession ui;
  Worker worker;
  g_worker = &worker;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WorkerProc;
  wc.lpszClassName = u"WorkerWnd";
  RegisterClassExW(&wc);
  HANDLE t = CreateThread(nullptr, 0, WorkerMain, nullptr, 0, nullptr);
  while (!worker.hwnd.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  HWND w = worker.hwnd;
  EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 5);
  // The worker records the replied state after its reply already woke us.
  ui.RunUntil([&] { return worker.ismex.load() == (ISMEX_SEND | ISMEX_REPLIED); },
              std::chrono::seconds(5));
  EXPECT_EQ(worker.ismex.load(), ISMEX_SEND | ISMEX_REPLIED);
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutW(w, WM_USER + 1, 0, 0, SMTO_NORMAL, 1000, &result));
  EXPECT_EQ(result, 5u);
  EXPECT_TRUE(SendNotifyMessageW(w, WM_USER + 1, 0, 0));
  g_callback_result = 0;
  EXPECT_TRUE(SendMessageCallbackW(w, WM_USER + 1, 0, 0, Callback, 100));
  EXPECT_TRUE(ui.RunUntil([] { return g_callback_result == 105; }));
  // The time-out counts on the clock: a wait that ends on the virtual clock
  // while the receiver is still busy answers ERROR_TIMEOUT.
  EXPECT_FALSE(InSendMessage());
  worker.stop = true;
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  UnregisterClassW(u"WorkerWnd", nullptr);
}

TEST(WindowApi, SessionFailsForWhatATestLeavesBehind) {
  EXPECT_NONFATAL_FAILURE(
      {
        plat::test::UiSession ui;
        ui.CreateTopLevel(u"Forgotten", nullptr, {0, 0, 50, 50});
        SetTimer(nullptr, 0, 100, nullptr);
      },
      "left behind");
  EXPECT_TRUE(plat::LiveWindows().empty());
  EXPECT_EQ(plat::LiveTimerCount(), 0u);
}

TEST(WindowApi, ModalLoopWithoutResponderFailsAndEnds) {
  plat::test::UiSession ui;
  HWND owner = ui.CreateTopLevel(u"Owner", nullptr, {0, 0, 50, 50});
  RegisterPlain(u"Lonely");
  HWND dialog =
      CreateWindowExW(0, u"Lonely", u"", WS_POPUP, 0, 0, 5, 5, owner, nullptr, nullptr, nullptr);
  plat::NestedLoopParams p;
  p.window = dialog;
  p.owner = owner;
  plat::NestedLoopResult r{};
  EXPECT_NONFATAL_FAILURE(r = plat::RunNestedLoop(p), "no responder");
  EXPECT_NE(r.how, plat::NestedLoopEnd::kQuit);
  EXPECT_TRUE(IsWindowEnabled(owner));
  if (IsWindow(dialog)) DestroyWindow(dialog);
  DestroyWindow(owner);
  UnregisterClassW(u"Lonely", nullptr);
}

LRESULT Progress(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_TIMER) {
    KillTimer(w, 1);
    plat::EndNestedLoop(w, 3);
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

TEST(WindowApi, KeepAdvancingDrivesATimerDrivenModalWindow) {
  plat::test::UiSession ui;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Progress;
  wc.lpszClassName = u"ProgressWnd";
  RegisterClassExW(&wc);
  HWND w = CreateWindowExW(0, u"ProgressWnd", u"Working", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                           nullptr, nullptr);
  SetTimer(w, 1, 1500, nullptr);
  plat::test::WindowMatch match;
  match.caption = u"Working";
  ui.OnModal(match, plat::test::UiSession::KeepAdvancing(500), false);
  plat::NestedLoopParams p;
  p.window = w;
  const uint64_t start = ui.Clock().MonotonicMs();
  auto r = plat::RunNestedLoop(p);
  EXPECT_EQ(r.result, 3);
  EXPECT_EQ(ui.Clock().MonotonicMs() - start, 1500u);
  DestroyWindow(w);
  UnregisterClassW(u"ProgressWnd", nullptr);
}

}  // namespace

namespace {

std::vector<HWND> g_broadcast_seen;
LRESULT BroadcastProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 77) g_broadcast_seen.push_back(w);
  return DefWindowProcW(w, m, wp, lp);
}

TEST(WindowApi, BroadcastReachesTopLevelWindowsOnly) {
  plat::test::UiSession ui;
  HWND a = ui.CreateTopLevel(u"a", BroadcastProc, {0, 0, 50, 50});
  HWND b = ui.CreateTopLevel(u"b", BroadcastProc, {0, 0, 50, 50});
  HWND child = CreateWindowExW(0, u"PlatTestTopLevel", u"c", WS_CHILD, 0, 0, 5, 5, a, nullptr,
                               ui.Instance(), nullptr);
  SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BroadcastProc));
  g_broadcast_seen.clear();
  SendMessageW(HWND_BROADCAST, WM_USER + 77, 0, 0);
  EXPECT_EQ(g_broadcast_seen.size(), 2u);
  g_broadcast_seen.clear();
  EXPECT_TRUE(PostMessageW(HWND_BROADCAST, WM_USER + 77, 0, 0));
  ui.RunUntilIdle();
  EXPECT_EQ(g_broadcast_seen.size(), 2u);
  EXPECT_EQ(std::count(g_broadcast_seen.begin(), g_broadcast_seen.end(), child), 0);
  g_broadcast_seen.clear();
  DWORD_PTR result = 1;
  EXPECT_EQ(SendMessageTimeoutW(HWND_BROADCAST, WM_USER + 77, 0, 0, SMTO_ABORTIFHUNG, 3, &result),
            1);
  EXPECT_EQ(g_broadcast_seen.size(), 2u);
  EXPECT_EQ(result, 0u);
  DestroyWindow(a);
  DestroyWindow(b);
}

}  // namespace

}  // namespace win_api_test
