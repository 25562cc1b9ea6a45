// Framework threads: workers started suspended or running at each
// priority, objects that delete themselves or are deleted by their owner
// on the worker's last message, FwEndThread's exit code, and an interface
// thread with its own window, loop and idle time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_thread.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/framework_session.h"

namespace fwthread {
namespace {

constexpr UINT kLastMessage = WM_USER + 37;

std::atomic<int> g_live{0};

UINT CountRun(LPVOID param) {
  static_cast<std::atomic<int>*>(param)->fetch_add(1);
  return 5;
}

UINT EndsEarly(LPVOID) {
  FwEndThread(42);
  return 1;  // not reached
}

// Posts its own object to the owner's window as its last act.
struct Owner {
  HWND window;
  FwThread* thread = nullptr;
};
UINT PostLast(LPVOID param) {
  auto* owner = static_cast<Owner*>(param);
  PostMessageW(owner->window, kLastMessage, 0, reinterpret_cast<LPARAM>(owner->thread));
  return 0;
}

std::atomic<int> g_deleted_on_message{0};
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kLastMessage) {
    delete reinterpret_cast<FwThread*>(lParam);
    ++g_deleted_on_message;
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

DWORD WaitExit(plat::test::UiSession& ui, HANDLE handle) {
  DWORD code = STILL_ACTIVE;
  EXPECT_TRUE(ui.RunUntil([&] {
    GetExitCodeThread(handle, &code);
    return code != STILL_ACTIVE;
  }));
  return code;
}

// Refuses to start: ExitInstance's result is the exit code.
class CountedThread : public FwThread {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  CountedThread() { ++g_live; }
  ~CountedThread() override { --g_live; }
  BOOL InitInstance() override { return FALSE; }
  int ExitInstance() override { return 7; }
};
const FwRuntimeClass CountedThread::kClass =
    FwRuntimeClassOf<CountedThread, FwThread>("CountedThread");

// Its own frame window, loop and idle; ends when the window goes.
class WindowThread : public FwThread {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  WindowThread() { ++g_live; }
  ~WindowThread() override { --g_live; }
  BOOL InitInstance() override {
    auto* frame = new FwFrameWnd;
    if (!frame->Create(nullptr, u"Thread window", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100})) {
      return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    window = frame->m_hWnd;
    same_thread_object = FwGetThread() == this;
    return TRUE;
  }
  BOOL OnIdle(LONG count) override {
    ++idles;
    return FwThread::OnIdle(count);
  }
  int ExitInstance() override { return 9; }
  static std::atomic<HWND> window;
  static std::atomic<int> idles;
  static std::atomic<bool> same_thread_object;
};
const FwRuntimeClass WindowThread::kClass =
    FwRuntimeClassOf<WindowThread, FwThread>("WindowThread");
std::atomic<HWND> WindowThread::window{nullptr};
std::atomic<int> WindowThread::idles{0};
std::atomic<bool> WindowThread::same_thread_object{false};

class FwThreadTest : public ::testing::Test {
 protected:
  plat::test::UiSession ui;
  plat::test::TestApp app;
};

TEST_F(FwThreadTest, WorkersAtEachPriorityRunOnlyWhenResumed) {
  for (int priority : {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                       THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST}) {
    std::atomic<int> runs{0};
    FwThread* worker = FwBeginThread(&CountRun, &runs, priority, 0, CREATE_SUSPENDED);
    ASSERT_NE(worker, nullptr);
    worker->m_bAutoDelete = FALSE;
    EXPECT_EQ(worker->GetThreadPriority(), priority);
    EXPECT_NE(worker->m_nThreadID, GetCurrentThreadId());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runs.load(), 0) << "ran while suspended";
    worker->ResumeThread();
    EXPECT_EQ(WaitExit(ui, worker->m_hThread), 5u);
    EXPECT_EQ(runs.load(), 1);
    delete worker;
  }
  EXPECT_EQ(FwBeginThread(static_cast<FwThreadProc>(nullptr), nullptr), nullptr);
  EXPECT_EQ(FwGetThread(), &app);
}

TEST_F(FwThreadTest, AutoDeletingObjectsGoWithTheirThread) {
  g_live = 0;
  FwThread* thread =
      FwBeginThread(&CountedThread::kClass, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(g_live.load(), 1);
  thread->ResumeThread();
  // Its handle went with it: the count shows the object gone.
  ASSERT_TRUE(ui.RunUntil([] { return g_live.load() == 0; }));
}

// The owner deletes the object on the worker's last message, possibly
// while the thread is still returning: the exit path must not touch it.
TEST_F(FwThreadTest, OwnerDeletesOnTheLastMessageManyTimes) {
  HWND window = ui.CreateTopLevel(u"owner", &OwnerProc, RECT{0, 0, 50, 50});
  g_deleted_on_message = 0;
  constexpr int kRounds = 1000;
  for (int i = 0; i < kRounds; ++i) {
    Owner owner{window};
    FwThread* worker =
        FwBeginThread(&PostLast, &owner, THREAD_PRIORITY_HIGHEST, 0, CREATE_SUSPENDED);
    ASSERT_NE(worker, nullptr);
    worker->m_bAutoDelete = FALSE;
    owner.thread = worker;
    worker->ResumeThread();
    ASSERT_TRUE(ui.RunUntil([&] { return g_deleted_on_message.load() == i + 1; }));
  }
  EXPECT_EQ(g_deleted_on_message.load(), kRounds);
  DestroyWindow(window);
}

TEST_F(FwThreadTest, EndThreadSetsTheExitCode) {
  FwThread* worker =
      FwBeginThread(&EndsEarly, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(worker, nullptr);
  worker->m_bAutoDelete = FALSE;
  worker->ResumeThread();
  EXPECT_EQ(WaitExit(ui, worker->m_hThread), 42u);
  delete worker;
  FwEndThread(1);  // not a framework-started thread: nothing happens
  EXPECT_EQ(FwGetThread(), &app);
}

TEST_F(FwThreadTest, InterfaceThreadRunsItsWindowUntilItIsDestroyed) {
  g_live = 0;
  WindowThread::window = nullptr;
  WindowThread::idles = 0;
  FwThread* thread =
      FwBeginThread(&WindowThread::kClass, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  ASSERT_TRUE(ui.RunUntil([] { return WindowThread::window.load() != nullptr; }));
  EXPECT_TRUE(WindowThread::same_thread_object.load());
  ASSERT_TRUE(ui.RunUntil([] { return WindowThread::idles.load() > 0; }));
  PostMessageW(WindowThread::window.load(), WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitExit(ui, thread->m_hThread), 9u);
  EXPECT_FALSE(IsWindow(WindowThread::window.load()));
  delete thread;
  EXPECT_EQ(g_live.load(), 0);
}

}  // namespace
}  // namespace fwthread
