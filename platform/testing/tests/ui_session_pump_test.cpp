// The session standing for a thread's main loop: its pump filter sees what
// the session dispatches, idle observers run when the queue empties, library
// messages are named in traces, and the last active popup of a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace {

constexpr UINT kPrivate = WM_APP + 5;

struct PumpLog {
  std::vector<UINT> seen;      // every message offered to the filter
  std::vector<UINT> received;  // what the window's procedure got
  UINT consume = 0;            // the filter takes this one
};
PumpLog* g_log = nullptr;

LRESULT LoggingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_log) g_log->received.push_back(msg);
  return DefWindowProcW(w, msg, wp, lp);
}

bool Contains(const std::vector<UINT>& v, UINT m) {
  for (UINT x : v) {
    if (x == m) return true;
  }
  return false;
}

TEST(SessionPump, FilterSeesWhatTheSessionDispatchesAndConsumesWhatItTakes) {
  plat::test::UiSession ui;
  PumpLog log;
  g_log = &log;
  HWND w = ui.CreateTopLevel(u"Pump", LoggingProc, {100, 100, 300, 200});
  plat::SetMessagePumpFilter([&log](MSG* m) -> BOOL {
    log.seen.push_back(m->message);
    return m->message == log.consume;
  });

  struct Case {
    const char* what;
    std::function<void()> act;
    UINT expect_seen;
  } cases[] = {
      {"posted", [&] { PostMessageW(w, kPrivate, 1, 2), ui.RunUntilIdle(); }, kPrivate},
      {"click",
       [&] {
         ui.Click(w, {10, 10});
       },
       WM_LBUTTONDOWN},
      {"key", [&] { ui.Key('A'); }, WM_KEYDOWN},
      {"timer", [&] { SetTimer(w, 3, 50, nullptr), ui.Advance(50), KillTimer(w, 3); }, WM_TIMER},
  };
  for (const Case& c : cases) {
    log.seen.clear();
    log.received.clear();
    c.act();
    EXPECT_TRUE(Contains(log.seen, c.expect_seen)) << c.what;
    // Everything the window got through the queue was offered first.
    for (UINT m : {static_cast<UINT>(WM_LBUTTONDOWN), static_cast<UINT>(WM_KEYDOWN), kPrivate}) {
      if (Contains(log.received, m)) {
        EXPECT_TRUE(Contains(log.seen, m)) << c.what;
      }
    }
  }
  // The translated character comes from a key the filter let through.
  log.received.clear();
  ui.Key('B');
  EXPECT_TRUE(Contains(log.received, WM_CHAR));

  // A consumed message is not dispatched (nor translated).
  log.consume = WM_KEYDOWN;
  log.received.clear();
  ui.Key('C');
  EXPECT_FALSE(Contains(log.received, WM_KEYDOWN));
  EXPECT_FALSE(Contains(log.received, WM_CHAR));
  EXPECT_TRUE(Contains(log.received, WM_KEYUP));

  plat::SetMessagePumpFilter(nullptr);
  g_log = nullptr;
  DestroyWindow(w);
}

TEST(SessionPump, IdleObserversRunWhenTheQueueEmptiesAndAgainAfterTheirOwnPosts) {
  plat::test::UiSession ui;
  HWND w = ui.CreateTopLevel(u"Idle", nullptr, {100, 100, 300, 200});
  std::vector<int> calls;
  int posts_left = 2;
  const int id = plat::AddIdleObserver([&] {
    calls.push_back(posts_left);
    // Work left behind: the session goes on and idles again.
    if (posts_left > 0) PostMessageW(w, kPrivate, 0, 0), --posts_left;
  });
  ui.RunUntilIdle();
  EXPECT_EQ(calls, (std::vector<int>{2, 1, 0}));
  calls.clear();
  ui.Click(w, {5, 5});
  EXPECT_EQ(calls.size(), 1u) << "input gets idle time once it is handled";
  calls.clear();
  ui.Advance(100);
  EXPECT_FALSE(calls.empty()) << "Advance runs until idle too";
  plat::RemoveIdleObserver(id);
  DestroyWindow(w);
}

// An idle observer that asks the queue's status marks a message another
// thread posted as seen; the nested loop must still wake for it (it used to
// block for good).
TEST(SessionPump, NestedLoopWakesForAPostSeenByAnIdleObserver) {
  plat::test::UiSession ui;
  HWND w = ui.CreateTopLevel(u"Loop", nullptr, {100, 100, 300, 200});
  ui.OnModal(
      {.class_name = u"", .caption = u"Loop", .text = u"", .owner = nullptr, .predicate = nullptr},
      [](plat::test::UiSession&, HWND) {});
  bool posted = false;
  const int id = plat::AddIdleObserver([&] {
    if (posted || plat::NestedLoopDepth() == 0) return;
    posted = true;
    std::thread([w] { PostMessageW(w, WM_APP + 7, 0, 0); }).join();
    (void)GetQueueStatus(QS_ALLINPUT);
  });
  plat::NestedLoopParams params;
  params.window = w;
  params.pre_dispatch = [w](MSG* m) {
    if (m->message == WM_APP + 7) plat::EndNestedLoop(w, 11);
    return false;
  };
  EXPECT_EQ(plat::RunNestedLoop(params).result, 11);
  EXPECT_TRUE(posted);
  plat::RemoveIdleObserver(id);
  DestroyWindow(w);
}

TEST(SessionPump, TraceNamesLibraryMessagesAfterTheClassTable) {
  plat::test::UiSession ui;
  static constexpr plat::PrivateMessage kLibrary[] = {
      {0x0370, "WM_LIBRARY_PING", plat::PayloadKind::kNone},
      {WM_APP + 9, "WM_LIBRARY_APP", plat::PayloadKind::kNone},
  };
  plat::RegisterLibraryMessages(kLibrary);
  plat::RegisterLibraryMessages(kLibrary);  // once is enough
  HWND w = ui.CreateTopLevel(u"Named", nullptr, {100, 100, 300, 200});
  ui.ClearTrace();
  SendMessageW(w, 0x0370, 0, 0);
  PostMessageW(w, WM_APP + 9, 0, 0);
  ui.RunUntilIdle();
  const std::vector<std::string> names = ui.TraceNames(w);
  EXPECT_NE(std::find(names.begin(), names.end(), "WM_LIBRARY_PING"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "WM_LIBRARY_APP"), names.end());
  DestroyWindow(w);
}

TEST(SessionPump, TraceRecordingOffKeepsNothingUntilItIsOnAgain) {
  plat::test::UiSession ui;
  HWND w = ui.CreateTopLevel(u"Quiet", nullptr, {100, 100, 300, 200});
  ui.SetTraceRecording(false);
  EXPECT_TRUE(ui.Trace(w).empty()) << "what was recorded goes";
  SendMessageW(w, WM_APP + 3, 0, 0);
  PostMessageW(w, WM_APP + 4, 0, 0);
  ui.RunUntilIdle();
  EXPECT_TRUE(ui.Trace(w).empty());
  ui.SetTraceRecording(true);
  SendMessageW(w, WM_APP + 5, 0, 0);
  const std::vector<plat::test::TraceEntry> trace = ui.Trace(w);
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].message, static_cast<UINT>(WM_APP + 5));
  DestroyWindow(w);
}

TEST(LastActivePopup, FollowsTheOwnedPopupActiveLast) {
  plat::test::UiSession ui;
  HWND main = ui.CreateTopLevel(u"Main", nullptr, {100, 100, 500, 400});
  EXPECT_EQ(GetLastActivePopup(main), main) << "no popup yet";
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"LastActivePopupTest";
  RegisterClassExW(&wc);
  auto popup = [&](const char16_t* title) {
    return CreateWindowExW(0, u"LastActivePopupTest", title, WS_POPUP | WS_VISIBLE | WS_CAPTION,
                           150, 150, 100, 80, main, nullptr, nullptr, nullptr);
  };
  HWND a = popup(u"A");
  HWND b = popup(u"B");
  ASSERT_TRUE(a && b);
  SetActiveWindow(a);
  EXPECT_EQ(GetLastActivePopup(main), a);
  SetActiveWindow(b);
  EXPECT_EQ(GetLastActivePopup(main), b);
  // Activating the owner keeps the record: the popup is still the one to
  // show a message box over.
  SetActiveWindow(main);
  EXPECT_EQ(GetLastActivePopup(main), b);
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetLastActivePopup(main), main) << "a hidden popup is not answered";
  DestroyWindow(b);
  SetActiveWindow(a);
  EXPECT_EQ(GetLastActivePopup(main), a);
  DestroyWindow(a);
  EXPECT_EQ(GetLastActivePopup(main), main) << "a destroyed popup falls back to the window";
  EXPECT_EQ(GetLastActivePopup(nullptr), nullptr);
  EXPECT_TRUE(GetProcAddress(GetModuleHandleW(u"user32.dll"), "GetLastActivePopup"));
  DestroyWindow(main);
}

}  // namespace
