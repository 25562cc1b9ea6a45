// The protocol hazards the window system resolves: private numbers that
// mean different things at different receivers, owned payloads, hook
// chains, 0 ms timers, sends while the UI thread waits, and destruction and
// quitting inside handlers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace win_protocol_test {

namespace {

using Names = std::vector<std::string>;

LRESULT Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

class ProtocolTest : public ::testing::Test {
 protected:
  HWND Make(const char16_t* cls, WNDPROC proc, HWND parent = nullptr) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = ui.Instance();
    wc.lpszClassName = cls;
    if (RegisterClassExW(&wc)) classes.push_back(cls);
    return CreateWindowExW(0, cls, u"", WS_POPUP, 0, 0, 10, 10, parent, nullptr, ui.Instance(),
                           nullptr);
  }
  void TearDown() override {
    for (HWND w : plat::LiveWindows()) {
      if (IsWindow(w) && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId()) {
        DestroyWindow(w);
      }
    }
    for (const char16_t* c : classes) UnregisterClassW(c, ui.Instance());
  }
  plat::test::UiSession ui;
  std::vector<const char16_t*> classes;
};

// Item 7: one number, three meanings, named by each receiver.
constexpr plat::PrivateMessage kDownloadMessages[] = {
    {0x464, "DM_DOWNLOAD_PROGRESS", plat::PayloadKind::kNone}};
constexpr plat::PrivateMessage kProxyMessages[] = {
    {0x464, "PM_PROXY_RESULT", plat::PayloadKind::kNone}};
constexpr plat::PrivateMessage kSignInMessages[] = {
    {0x464, "SM_SIGNIN_DONE", plat::PayloadKind::kNone},
    {WM_USER + 5, "SM_SIGNIN_FORM", plat::PayloadKind::kSendOnly}};

TEST_F(ProtocolTest, ReusedPrivateNumberNamedPerReceiver) {
  plat::RegisterPrivateMessages(u"DownloadWnd", kDownloadMessages);
  plat::RegisterPrivateMessages(u"ProxyDlg", kProxyMessages);
  plat::RegisterPrivateMessages(u"SignInBox", kSignInMessages);
  HWND a = Make(u"DownloadWnd", Plain);
  HWND b = Make(u"ProxyDlg", Plain);
  HWND c = Make(u"SignInBox", Plain);
  HWND d = Make(u"Unnamed", Plain);
  ui.ClearTrace();
  for (HWND w : {a, b, c, d}) PostMessageW(w, 0x464, 1, 2);
  ui.RunUntilIdle();
  EXPECT_EQ(ui.TraceNames(a), (Names{"DM_DOWNLOAD_PROGRESS"}));
  EXPECT_EQ(ui.TraceNames(b), (Names{"PM_PROXY_RESULT"}));
  EXPECT_EQ(ui.TraceNames(c), (Names{"SM_SIGNIN_DONE"}));
  EXPECT_EQ(ui.TraceNames(d), (Names{"WM_USER+100"}));
#ifndef NDEBUG
  // A pointer valid only during a send cannot be posted.
  EXPECT_FALSE(PostMessageW(c, WM_USER + 5, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
#endif
  EXPECT_EQ(SendMessageW(c, WM_USER + 5, 0, 0), 0);
}

// Item 1: 1066 arrives untouched; an unknown WM_TIMER id is ignored.
std::vector<std::pair<WPARAM, LPARAM>> g_1066;
LRESULT DocFrame(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 42) g_1066.emplace_back(wp, lp);
  return DefWindowProcW(w, m, wp, lp);
}

TEST_F(ProtocolTest, DocumentFrameMessageArrivesUntouched) {
  constexpr plat::PrivateMessage kFrame[] = {
      {WM_USER + 42, "FM_TIMER_OR_HIDE_BAR", plat::PayloadKind::kNone}};
  plat::RegisterPrivateMessages(u"DocFrame", kFrame);
  g_1066.clear();
  HWND f = Make(u"DocFrame", DocFrame);
  ui.ClearTrace();
  PostMessageW(f, 1066, 0x1234, 3000);
  PostMessageW(f, WM_TIMER, 0xDEAD, 0);
  ui.RunUntilIdle();
  ASSERT_EQ(g_1066.size(), 1u);
  EXPECT_EQ(g_1066[0], (std::pair<WPARAM, LPARAM>{0x1234, 3000}));
  EXPECT_EQ(ui.TraceNames(f), (Names{"FM_TIMER_OR_HIDE_BAR", "WM_TIMER"}));
  EXPECT_EQ(ui.Trace(f).back().result, 0);
  EXPECT_TRUE(IsWindow(f));
}

// Item 3: owned payloads are freed exactly once when dropped.
std::atomic<int> g_freed{0};
void FreeInt(UINT, WPARAM, LPARAM lp) {
  ++g_freed;
  delete reinterpret_cast<int*>(lp);
}

struct PayloadThread {
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> posted{false};
};

DWORD OwnWindowAndEnd(LPVOID p) {
  auto* shared = static_cast<PayloadThread*>(p);
  HWND w =
      CreateWindowExW(0, u"Payload", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  shared->window.store(w);
  // Ends without pumping once the payload is posted (however long the
  // poster takes to run): the posted payload is dropped with the queue.
  while (!shared->posted.load()) Sleep(0);
  return 0;
}

TEST_F(ProtocolTest, OwnedPayloadFreedWhenThreadEndsFirst) {
  g_freed = 0;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = u"Payload";
  wc.style = CS_GLOBALCLASS;
  ASSERT_TRUE(RegisterClassExW(&wc));
  PayloadThread shared;
  std::atomic<HWND>& w = shared.window;
  HANDLE t = CreateThread(nullptr, 0, OwnWindowAndEnd, &shared, 0, nullptr);
  while (!w.load()) Sleep(0);
  const bool posted =
      PostMessageOwnedW(w.load(), WM_USER + 1000, 0, reinterpret_cast<LPARAM>(new int(5)), FreeInt);
  shared.posted.store(true);
  WaitForSingleObject(t, INFINITE);
  ASSERT_TRUE(posted);
  CloseHandle(t);
  EXPECT_EQ(g_freed.load(), 1);
  EXPECT_FALSE(IsWindow(w.load()));
  EXPECT_FALSE(PostMessageOwnedW(w.load(), WM_USER + 1000, 0, 0, FreeInt));
  EXPECT_EQ(g_freed.load(), 1);  // a failed post frees nothing
  UnregisterClassW(u"Payload", GetModuleHandleW(nullptr));
}

// Item 4: hook chains in both installation orders, unhooking inside a call.
std::vector<char> g_seen;
HHOOK g_filler, g_box;
LRESULT FillerHook(int code, WPARAM wp, LPARAM lp) {
  g_seen.push_back('F');
  return CallNextHookEx(g_filler, code, wp, lp);
}
LRESULT BoxHook(int code, WPARAM wp, LPARAM lp) {
  g_seen.push_back('B');
  return CallNextHookEx(g_box, code, wp, lp);
}
LRESULT SwallowingHook(int, WPARAM, LPARAM) {
  g_seen.push_back('S');
  return 0;
}
HHOOK g_self;
LRESULT UnhookSelf(int code, WPARAM wp, LPARAM lp) {
  g_seen.push_back('U');
  UnhookWindowsHookEx(g_self);
  UnhookWindowsHookEx(g_box);  // another hook of the chain
  return CallNextHookEx(g_self, code, wp, lp);
}

TEST_F(ProtocolTest, HookChainsInBothOrders) {
  const DWORD tid = GetCurrentThreadId();
  HWND w = Make(u"Hooked", Plain);
  auto pump_one = [&] {
    g_seen.clear();
    PostMessageW(w, WM_KEYDOWN, 'A', 0);
    ui.RunUntilIdle();
    return std::string(g_seen.begin(), g_seen.end());
  };
  g_filler = SetWindowsHookExW(WH_GETMESSAGE, FillerHook, nullptr, tid);
  g_box = SetWindowsHookExW(WH_GETMESSAGE, BoxHook, nullptr, tid);
  EXPECT_EQ(pump_one(), "BF");
  UnhookWindowsHookEx(g_filler);
  UnhookWindowsHookEx(g_box);
  g_box = SetWindowsHookExW(WH_GETMESSAGE, BoxHook, nullptr, tid);
  g_filler = SetWindowsHookExW(WH_GETMESSAGE, FillerHook, nullptr, tid);
  EXPECT_EQ(pump_one(), "FB");
  HHOOK swallow = SetWindowsHookExW(WH_GETMESSAGE, SwallowingHook, nullptr, tid);
  EXPECT_EQ(pump_one(), "S");  // a hook that does not pass on ends the chain
  UnhookWindowsHookEx(swallow);
  g_self = SetWindowsHookExW(WH_GETMESSAGE, UnhookSelf, nullptr, tid);
  EXPECT_EQ(pump_one(), "UF");
  EXPECT_EQ(pump_one(), "F");
  UnhookWindowsHookEx(g_filler);
  EXPECT_EQ(plat::LiveHookCount(), 0u);
}

// Item 5: a 0 ms timer never comes ahead of a posted message or a send.
TEST_F(ProtocolTest, ZeroTimerHasLowestPriorityAndOnePending) {
  HWND w = Make(u"Render", Plain);
  SetTimer(w, 9, 0, nullptr);
  ui.Clock().Advance(100);
  PostMessageW(w, WM_USER + 1, 0, 0);
  PostMessageW(w, WM_USER + 2, 0, 0);
  std::vector<UINT> order;
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(m.message);
    if (order.size() > 10) break;
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_TIMER}));
  KillTimer(w, 9);
}

// Item 6: a worker sends 1,000 messages while the UI thread waits.
struct SendJob {
  HWND target;
  HANDLE done;
  int count;
};
std::atomic<int> g_received{0};
LRESULT Count(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 26) {
    ++g_received;
    return static_cast<LRESULT>(wp) + 1;
  }
  return DefWindowProcW(w, m, wp, lp);
}
DWORD Sender(LPVOID p) {
  auto* job = static_cast<SendJob*>(p);
  for (int i = 0; i < job->count; ++i) {
    if (SendMessageW(job->target, WM_USER + 26, static_cast<WPARAM>(i), 0) != i + 1) return 1;
  }
  SetEvent(job->done);
  return 0;
}

TEST_F(ProtocolTest, SendsDeliveredWhileTheUiThreadWaits) {
  HWND hidden = Make(u"FindTarget", Count);
  for (int variant = 0; variant < 2; ++variant) {
    g_received = 0;
    SendJob job{hidden, CreateEventW(nullptr, TRUE, FALSE, nullptr), 1000};
    HANDLE t = CreateThread(nullptr, 0, Sender, &job, 0, nullptr);
    if (variant == 0) {
      while (MsgWaitForMultipleObjects(1, &job.done, FALSE, INFINITE, QS_SENDMESSAGE) !=
             WAIT_OBJECT_0) {
      }
    } else {
      EXPECT_EQ(plat::WaitDeliveringSends(1, &job.done, FALSE, INFINITE), WAIT_OBJECT_0);
    }
    EXPECT_EQ(g_received.load(), 1000);
    WaitForSingleObject(t, INFINITE);
    DWORD code = 99;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(t);
    CloseHandle(job.done);
  }
}

// A receiver thread that ends releases its senders with 0.
DWORD OwnAndLeave(LPVOID p) {
  auto* out = static_cast<std::atomic<HWND>*>(p);
  out->store(
      CreateWindowExW(0, u"Leaver", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // never pumps
  return 0;
}

TEST_F(ProtocolTest, SendToAThreadThatEndsReturnsZero) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Count;
  wc.lpszClassName = u"Leaver";
  wc.style = CS_GLOBALCLASS;
  ASSERT_TRUE(RegisterClassExW(&wc));
  std::atomic<HWND> w{nullptr};
  HANDLE t = CreateThread(nullptr, 0, OwnAndLeave, &w, 0, nullptr);
  while (!w.load()) Sleep(0);
  g_received = 0;
  EXPECT_EQ(SendMessageW(w.load(), WM_USER + 26, 5, 0), 0);
  EXPECT_EQ(g_received.load(), 0);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  UnregisterClassW(u"Leaver", GetModuleHandleW(nullptr));
}

// Item 8: a window that destroys itself inside its handler.
std::vector<BOOL> g_after;
LRESULT SelfDestroy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 8) {
    DestroyWindow(w);
    g_after.push_back(IsWindow(w));
    g_after.push_back(PostMessageW(w, WM_USER, 0, 0));
    return 1;
  }
  return DefWindowProcW(w, m, wp, lp);
}

LRESULT QuitHandler(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 9) PostQuitMessage(3);
  return DefWindowProcW(w, m, wp, lp);
}

TEST_F(ProtocolTest, DestructionAndQuitInsideHandlers) {
  g_after.clear();
  HWND w = Make(u"SelfDestroy", SelfDestroy);
  EXPECT_EQ(SendMessageW(w, WM_USER + 8, 0, 0), 1);
  EXPECT_EQ(g_after, (std::vector<BOOL>{FALSE, FALSE}));
  EXPECT_FALSE(IsWindow(w));

  // PostQuitMessage in a handler inside a nested loop ends the nested loop,
  // then the outer one.
  HWND q = Make(u"Quitter", QuitHandler);
  PostMessageW(q, WM_USER + 9, 0, 0);
  plat::NestedLoopParams p;
  p.window = q;
  EXPECT_EQ(plat::RunNestedLoop(p).how, plat::NestedLoopEnd::kQuit);
  MSG m;
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.wParam, 3u);
}

// The loop primitive ends from a worker, on its window's destruction, and
// calls WH_MSGFILTER with its code.
DWORD EndFromWorker(LPVOID p) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  plat::EndNestedLoop(static_cast<HWND>(p), 77);
  return 0;
}
std::vector<int> g_filter_codes;
LRESULT FilterHook(int code, WPARAM, LPARAM) {
  g_filter_codes.push_back(code);
  return 0;
}

TEST_F(ProtocolTest, NestedLoopEndsFromWorkerAndOnDestruction) {
  HWND owner = ui.CreateTopLevel(u"owner", nullptr, {0, 0, 100, 100});
  HWND dialog = Make(u"WaitDialog", Plain);
  HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, FilterHook, nullptr, GetCurrentThreadId());
  g_filter_codes.clear();
  PostMessageW(dialog, WM_USER, 0, 0);
  HANDLE t = CreateThread(nullptr, 0, EndFromWorker, dialog, 0, nullptr);
  plat::NestedLoopParams p;
  p.window = dialog;
  p.owner = owner;
  p.filter_code = MSGF_DIALOGBOX;
  ui.ClearTrace();
  auto r = plat::RunNestedLoop(p);
  EXPECT_EQ(r.how, plat::NestedLoopEnd::kEnded);
  EXPECT_EQ(r.result, 77);
  // The owner lost the focus as it was disabled for the loop, was told it
  // idles, and was enabled again.
  std::vector<std::pair<std::string, WPARAM>> seen;
  for (const auto& e : ui.Trace(owner)) {
    if (e.kind != plat::DeliveryEvent::kPost) seen.emplace_back(e.name, e.wParam);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, WPARAM>>{{"WM_KILLFOCUS", 0},
                                                               {"WM_ENABLE", FALSE},
                                                               {"WM_ENTERIDLE", MSGF_DIALOGBOX},
                                                               {"WM_ENABLE", TRUE}}));
  EXPECT_TRUE(IsWindowEnabled(owner));
  ASSERT_FALSE(g_filter_codes.empty());
  EXPECT_EQ(g_filter_codes[0], MSGF_DIALOGBOX);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  UnhookWindowsHookEx(hook);

  plat::test::WindowMatch match;
  match.class_name = u"WaitDialog";
  ui.OnModal(match, [](plat::test::UiSession&, HWND w) { DestroyWindow(w); });
  EXPECT_EQ(plat::RunNestedLoop(p).how, plat::NestedLoopEnd::kWindowDestroyed);
}

// Thread-timer ids are unique across threads; an ended thread's timers die.
DWORD TimerThread(LPVOID p) {
  auto* id = static_cast<std::atomic<UINT_PTR>*>(p);
  id->store(SetTimer(nullptr, 0, 10, nullptr));
  return 0;
}

TEST_F(ProtocolTest, ThreadTimerIdsAcrossThreads) {
  const UINT_PTR mine = SetTimer(nullptr, 0, 10, nullptr);
  std::atomic<UINT_PTR> theirs{0};
  HANDLE t = CreateThread(nullptr, 0, TimerThread, &theirs, 0, nullptr);
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_EQ(mine, 0x8000u);
  EXPECT_EQ(theirs.load(), 0x8001u);
  EXPECT_EQ(plat::LiveTimerCount(), 1u);  // the ended thread's timer is gone
  KillTimer(nullptr, mine);
}

TEST_F(ProtocolTest, ScrollInfoClamping) {
  HWND w = Make(u"Scroller", Plain);
  MoveWindow(w, 0, 0, 200, 200, FALSE);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 500, 0};
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 91);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 91);
  EXPECT_EQ(SetScrollPos(w, SB_VERT, -5, TRUE), 91);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
  RECT before, after;
  GetClientRect(w, &before);
  ShowScrollBar(w, SB_VERT, TRUE);
  GetClientRect(w, &after);
  EXPECT_EQ(before.right - after.right, GetSystemMetrics(SM_CXVSCROLL));
}

// The answers scroll-bar callers rely on: the masks select the fields, the
// track position is the position outside a drag, and a missing bar, an
// empty mask or a wrong record size fail.
TEST_F(ProtocolTest, ScrollInfoMasksFailuresAndTrackPosition) {
  HWND w = Make(u"Scroller", Plain);
  SCROLLINFO probe{sizeof probe, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(w, SB_VERT, &probe));  // no bar yet

  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 10, 110, 20, 40, 0};
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, FALSE), 40);
  const struct {
    UINT mask;
    UINT size;
    BOOL ok;
    SCROLLINFO want;  // fields outside the mask keep -7
  } kCases[] = {
      {SIF_ALL, sizeof(SCROLLINFO), TRUE, {0, 0, 10, 110, 20, 40, 40}},
      {SIF_RANGE, sizeof(SCROLLINFO), TRUE, {0, 0, 10, 110, UINT(-7), -7, -7}},
      {SIF_PAGE, sizeof(SCROLLINFO), TRUE, {0, 0, -7, -7, 20, -7, -7}},
      {SIF_POS, sizeof(SCROLLINFO), TRUE, {0, 0, -7, -7, UINT(-7), 40, -7}},
      {SIF_TRACKPOS, sizeof(SCROLLINFO), TRUE, {0, 0, -7, -7, UINT(-7), -7, 40}},
      {0, sizeof(SCROLLINFO), FALSE, {0, 0, -7, -7, UINT(-7), -7, -7}},
      {SIF_DISABLENOSCROLL, sizeof(SCROLLINFO), FALSE, {0, 0, -7, -7, UINT(-7), -7, -7}},
      {SIF_ALL, sizeof(SCROLLINFO) + 4, FALSE, {0, 0, -7, -7, UINT(-7), -7, -7}},
      {SIF_ALL, 0, FALSE, {0, 0, -7, -7, UINT(-7), -7, -7}},
      // The older record without nTrackPos.
      {SIF_ALL, sizeof(SCROLLINFO) - sizeof(int), TRUE, {0, 0, 10, 110, 20, 40, -7}},
  };
  for (const auto& c : kCases) {
    SCROLLINFO got{c.size, c.mask, -7, -7, UINT(-7), -7, -7};
    EXPECT_EQ(GetScrollInfo(w, SB_VERT, &got), c.ok) << c.mask << " " << c.size;
    EXPECT_EQ(std::vector<int>({got.nMin, got.nMax, int(got.nPage), got.nPos, got.nTrackPos}),
              std::vector<int>(
                  {c.want.nMin, c.want.nMax, int(c.want.nPage), c.want.nPos, c.want.nTrackPos}))
        << c.mask << " " << c.size;
  }
  EXPECT_FALSE(GetScrollInfo(w, SB_HORZ, &probe));
  EXPECT_FALSE(GetScrollInfo(w, SB_BOTH, &probe));
  SCROLLINFO bad{sizeof bad + 1, SIF_POS, 0, 0, 0, 5, 0};
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &bad, FALSE), 0);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 40);

  // A window whose style shows the bar has the default values.
  HWND styled = Make(u"Styled", Plain);
  SetWindowLongPtrW(styled, GWL_STYLE, GetWindowLongPtrW(styled, GWL_STYLE) | WS_HSCROLL);
  SCROLLINFO h{sizeof h, SIF_ALL, -7, -7, UINT(-7), -7, -7};
  EXPECT_TRUE(GetScrollInfo(styled, SB_HORZ, &h));
  EXPECT_EQ(h.nMax, 100);
  EXPECT_EQ(h.nTrackPos, 0);
}

// A range over the whole int range used to overflow when the page was cut
// to it, leaving a page of 0.
TEST_F(ProtocolTest, ScrollInfoWholeIntRange) {
  HWND w = Make(u"Scroller", Plain);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, INT_MIN, INT_MAX, 1000, 5, 0};
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, FALSE), 5);
  SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
  EXPECT_EQ(got.nMin, INT_MIN);
  EXPECT_EQ(got.nMax, INT_MAX);
  EXPECT_EQ(got.nPage, 1000u);
  EXPECT_EQ(got.nPos, 5);
  SCROLLINFO page{sizeof page, SIF_PAGE | SIF_POS, 0, 0, 0xFFFFFFFFu, INT_MAX, 0};
  SetScrollInfo(w, SB_VERT, &page, FALSE);
  ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
  EXPECT_EQ(got.nPage, 0xFFFFFFFFu);
  EXPECT_EQ(got.nPos, INT_MIN + 1);  // the last page starts there
  // A later range smaller than the page keeps the page (as the scroll-bar
  // control's model has it); the position goes to the minimum.
  SCROLLINFO range{sizeof range, SIF_RANGE, 0, 9, 0, 0, 0};
  SetScrollInfo(w, SB_VERT, &range, FALSE);
  ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
  EXPECT_EQ(got.nPos, 0);
}

}  // namespace

namespace {

// Item 6 with a plain wait: the session names both threads and ends the
// program instead of hanging (checked in a child process).
DWORD SendOnce(LPVOID p) {
  auto* job = static_cast<SendJob*>(p);
  SendMessageW(job->target, WM_USER + 26, 0, 0);
  SetEvent(job->done);
  return 0;
}

void PlainWaitBody() {
  plat::test::UiSession ui;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Count;
  wc.lpszClassName = u"PlainWaitTarget";
  RegisterClassExW(&wc);
  HWND hidden = CreateWindowExW(0, u"PlainWaitTarget", u"", WS_POPUP, 0, 0, 1, 1, HWND_MESSAGE,
                                nullptr, nullptr, nullptr);
  SendJob job{hidden, CreateEventW(nullptr, TRUE, FALSE, nullptr), 1};
  CreateThread(nullptr, 0, SendOnce, &job, 0, nullptr);
  WaitForSingleObject(job.done, INFINITE);
}

TEST(ProtocolDeathTest, PlainWaitOnTheUiThreadFailsAfterFiveSeconds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(PlainWaitBody(), "from thread [0-9]+ has waited 5 s for thread [0-9]+");
}

}  // namespace

}  // namespace win_protocol_test
