// The framework's loops: Run and its exit code, idle counts and what
// restarts them, no framework idle inside the layer's menu and message-box
// loops, the idle update of bars, temporary objects, and the modal loop
// under the test session.
#include <gtest/gtest.h>

#include <thread>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_wnd.h"
#include "platform/framework/internal/fw_thread_state.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace {

class FwLoopTest : public ::testing::Test {
 protected:
  FwLoopTest() { plat::RegisterSystemControls(); }
  // A main window of the application, shown and idle.
  HWND MakeMain() {
    main.CreateEx(0, nullptr, u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400},
                  nullptr, 0);
    app.m_pMainWnd = &main;
    ui.RunUntilIdle();
    app.idle_counts.clear();
    return main.m_hWnd;
  }
  plat::test::UiSession ui;
  plat::test::TestApp app;
  FwWnd main;
};

TEST_F(FwLoopTest, RunEndsOnQuitWithItsExitCode) {
  HWND w = MakeMain();
  PostMessageW(w, WM_APP, 0, 0);
  PostQuitMessage(7);
  EXPECT_EQ(app.Run(), 7);
  EXPECT_EQ(app.m_nExitCode, 7);
  main.DestroyWindow();
}

class EntryApp : public FwApp {
 public:
  EntryApp() : FwApp(u"Entry") {}
  BOOL InitInstance() override {
    if (!start) return FALSE;
    PostQuitMessage(4);
    return TRUE;
  }
  int ExitInstance() override { return start ? FwApp::ExitInstance() : 9; }
  bool start = true;
};

TEST(FwAppMain, RunsTheApplicationAndKeepsTheCommandLine) {
  plat::test::UiSession ui;
  EntryApp app;
  // A name in bytes that are not UTF-8 keeps them (carried), as a file
  // name must to name its file again.
  char arg0[] = "kelstreader", arg1[] = "/tmp/a b.pdf", arg2[] = "/p", arg3[] = "/tmp/caf\xe9.pdf";
  char* argv[] = {arg0, arg1, arg2, arg3};
  EXPECT_EQ(FwAppMain(4, argv), 4) << "Run's exit code";
  EXPECT_EQ(app.m_lpCmdLine, u"\"/tmp/a b.pdf\" /p /tmp/caf\xDCE9.pdf");
  ASSERT_EQ(app.m_arguments.GetSize(), 3);
  EXPECT_EQ(app.m_arguments[0], u"/tmp/a b.pdf");
  EXPECT_EQ(app.m_arguments[2], u"/tmp/caf\xDCE9.pdf");
  EXPECT_EQ(app.m_hInstance, GetModuleHandleW(nullptr));
  app.start = false;
  EXPECT_EQ(FwAppMain(1, argv), 9) << "InitInstance refusing ends with ExitInstance";
}

// A framework thread object destroyed after its thread's own records (as a
// static application is at exit) leaves them alone.
TEST(FwThreadLifetime, AnObjectOutlivingItsThreadsStateEndsQuietly) {
  std::thread([] {
    thread_local std::unique_ptr<FwThread> late;  // made first, destroyed last
    late = std::make_unique<FwThread>();
    EXPECT_EQ(FwGetThread(), late.get());
  }).join();
  std::thread([] {
    FwThread ordinary;  // the usual order: gone before the thread's records
    EXPECT_EQ(FwGetThread(), &ordinary);
  }).join();
}

TEST_F(FwLoopTest, IdleCountsRestartOnlyAfterUserMessages) {
  HWND w = MakeMain();
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<LONG> counts;
  } cases[] = {
      {"a click",
       [&] {
         ui.Click(w, {10, 10});
       },
       {0, 1}},
      {"a key", [&] { ui.Key('K'); }, {0, 1}},
      {"a posted message", [&] { PostMessageW(w, WM_APP, 0, 0), ui.RunUntilIdle(); }, {0, 1}},
      {"a repaint", [&] { InvalidateRect(w, nullptr, TRUE), ui.RunUntilIdle(); }, {}},
      {"a move to the same point",
       [&] {
         ui.MoveTo(w, {10, 10});
       },
       {}},
      {"a move elsewhere",
       [&] {
         ui.MoveTo(w, {30, 30});
       },
       {0, 1}},
  };
  for (const Case& c : cases) {
    app.idle_counts.clear();
    c.act();
    EXPECT_EQ(app.idle_counts, c.counts) << c.what;
  }
  // A blinking caret sends its timer for ten seconds without restarting
  // the count.
  SetFocus(w);
  ui.RunUntilIdle();
  CreateCaret(w, nullptr, 2, 12);
  ShowCaret(w);
  ui.RunUntilIdle();
  app.idle_counts.clear();
  ui.Advance(10'000);
  EXPECT_TRUE(app.idle_counts.empty());
  DestroyCaret();
  main.DestroyWindow();
}

// Opens a popup menu or a message box from a key handler, so idle time is
// due while the layer's loop runs.
class LoopOpener : public FwWnd {
 public:
  void OnKeyDown(UINT vk, UINT, UINT) override {
    if (vk == 'M') {
      HMENU menu = CreatePopupMenu();
      AppendMenuW(menu, MF_STRING, 901, u"Item");
      TrackPopupMenu(menu, TPM_RETURNCMD, 200, 200, 0, m_hWnd, nullptr);
      DestroyMenu(menu);
    } else if (vk == 'B') {
      MessageBoxW(m_hWnd, u"Waiting", u"Box", MB_OK);
    }
  }
};

TEST_F(FwLoopTest, NoFrameworkIdleWhileAMenuOrMessageBoxLoopWaits) {
  LoopOpener opener;
  opener.CreateEx(0, nullptr, u"Opener", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400},
                  nullptr, 0);
  app.m_pMainWnd = &opener;
  ui.RunUntilIdle();
  std::vector<int> depths;
  app.on_idle = [&](LONG) {
    depths.push_back(plat::NestedLoopDepth());
    return FALSE;
  };
  ui.AnswerMenuCancel();
  ui.Key('M');
  plat::test::WindowMatch box;
  box.text = u"Waiting";
  plat::test::AnswerMessageBox(ui, box, IDOK);
  ui.Key('B');
  ASSERT_FALSE(depths.empty()) << "idle ran after each loop";
  for (int d : depths) EXPECT_EQ(d, 0);
  app.on_idle = nullptr;
  opener.DestroyWindow();
}

class Bar : public FwWnd {
 public:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    if (message != WM_IDLEUPDATECMDUI) return FALSE;
    updates.push_back(wParam);
    *result = 0;
    return TRUE;
  }
  std::vector<WPARAM> updates;
};

TEST_F(FwLoopTest, IdleUpdatesBarsAndDeletesTemporaryObjects) {
  HWND w = MakeMain();
  Bar bar;
  bar.Create(nullptr, u"Bar", WS_VISIBLE, {0, 0, 200, 20}, &main, 0xE800);
  HWND plain =
      CreateWindowExW(0, u"Static", u"", WS_CHILD, 0, 30, 10, 10, w, nullptr, nullptr, nullptr);
  ui.Click(w, {100, 100});
  EXPECT_EQ(bar.updates, std::vector<WPARAM>{TRUE});

  FwWnd* temp = FwWnd::FromHandle(plain);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, plain);
  EXPECT_EQ(FwWnd::FromHandle(plain), temp) << "one temporary object per handle until idle";
  EXPECT_EQ(FwWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(FwWnd::FromHandle(bar.m_hWnd), &bar);
  EXPECT_EQ(FwCurrentThreadState().temporaries.size(), 1u);
  PostMessageW(w, WM_APP, 0, 0);
  ui.RunUntilIdle();
  EXPECT_TRUE(FwCurrentThreadState().temporaries.empty());

  // The framework's messages are named in traces.
  ui.ClearTrace();
  bar.SendMessage(WM_INITIALUPDATE);
  ui.Click(w, {100, 100});
  const std::vector<std::string> names = ui.TraceNames(bar.m_hWnd);
  for (const char* m : {"WM_INITIALUPDATE", "WM_IDLEUPDATECMDUI"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), m), names.end()) << m;
  }
  main.DestroyWindow();
}

// A window run modally: records what its loop pre-translates and its
// WM_KICKIDLE, and ends on a private message.
class ModalWindow : public FwWnd {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) keys.push_back(static_cast<UINT>(msg->wParam));
    return msg->message == WM_KEYDOWN && msg->wParam == 'Z';  // eaten
  }
  void OnKeyDown(UINT vk, UINT, UINT) override { dispatched.push_back(vk); }
  BOOL OnMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
    if (message == WM_KICKIDLE) {
      ++kicks;
      *result = 0;
      return TRUE;
    }
    if (message == WM_APP + 2) {
      EndModalLoop(6);
      return TRUE;
    }
    return FALSE;
  }
  std::vector<UINT> keys, dispatched;
  int kicks = 0;
};

TEST_F(FwLoopTest, ModalLoopUnderTheSession) {
  HWND owner = MakeMain();
  auto make_modal = [&](ModalWindow& m) {
    m.CreateEx(0, nullptr, u"Modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, {150, 150, 350, 300},
               owner, 0);
    SetFocus(m.m_hWnd);
  };
  plat::test::WindowMatch match;
  match.class_name = FwDefaultWindowClass();
  match.caption = u"Modal";

  // Answered by the session: the owner is disabled, keys are pre-translated
  // before dispatch, idle kicks the window, EndModalLoop ends it.
  {
    ModalWindow m;
    make_modal(m);
    bool owner_disabled = false;
    ui.OnModal(match, [&](plat::test::UiSession& s, HWND w) {
      EXPECT_EQ(w, m.m_hWnd);
      owner_disabled = !IsWindowEnabled(owner);
      s.Key('A');
      s.Key('Z');
      m.EndModalLoop(5);
    });
    EXPECT_EQ(m.RunModalLoop(), 5);
    EXPECT_TRUE(owner_disabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(m.keys, (std::vector<UINT>{'A', 'Z'}));
    EXPECT_EQ(m.dispatched, std::vector<UINT>{'A'});
    EXPECT_GT(m.kicks, 0);
    m.DestroyWindow();
  }
  // Ended by a message a worker posts.
  {
    ModalWindow m;
    make_modal(m);
    std::thread worker;
    ui.OnModal(match, [&](plat::test::UiSession&, HWND w) {
      worker = std::thread([w] { PostMessageW(w, WM_APP + 2, 0, 0); });
    });
    EXPECT_EQ(m.RunModalLoop(), 6);
    worker.join();
    m.DestroyWindow();
  }
  // Ended by WM_QUIT, which the outer loop then sees.
  {
    ModalWindow m;
    make_modal(m);
    ui.OnModal(match, [](plat::test::UiSession&, HWND) { PostQuitMessage(3); });
    EXPECT_EQ(m.RunModalLoop(), -1);
    m.DestroyWindow();
    EXPECT_EQ(app.Run(), 3);
  }
  main.DestroyWindow();
}

}  // namespace
