// A framework thread: its main window, its message loop with idle time and
// the pre-translation walk.
//
// Each framework thread installs the calling thread's pump filter (idle
// bookkeeping, then PreTranslateMessage) and one idle observer, so both run
// in Run and in any loop that stands for the thread's main loop (the test
// session's). Idle runs OnIdle(0), OnIdle(1) ... until it answers FALSE or
// a message waits, and only when no layer loop (a menu, a message box) is
// nested inside the framework's own loops; after FALSE it waits for a
// message that IsIdleMessage accepts before counting again from 0.
#ifndef PLATFORM_FRAMEWORK_FW_THREAD_H_
#define PLATFORM_FRAMEWORK_FW_THREAD_H_

#include "platform/framework/fw_cmd_target.h"
#include "platform/win/win_message.h"

class FwWnd;
class FwModuleState;
struct FwRuntimeClass;

using FwThreadProc = UINT (*)(LPVOID param);

class FwThread : public FwCmdTarget {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwThread();
  // A worker's object: made on the caller's thread, it attaches to
  // nothing there.
  enum WorkerTag { kWorker };
  explicit FwThread(WorkerTag) {}
  ~FwThread() override;
  FwThread(const FwThread&) = delete;
  FwThread& operator=(const FwThread&) = delete;

  FwWnd* m_pMainWnd = nullptr;  // borrowed
  HANDLE m_hThread = nullptr;   // null for the thread that made the object
  DWORD m_nThreadID = 0;

  // Threads started by FwBeginThread. The object owns m_hThread (closed
  // when it is deleted; the thread runs on). With m_bAutoDelete (the
  // default) the thread deletes the object when it ends; the thread reads
  // the flag once as it starts, so change it before resuming a thread
  // started with CREATE_SUSPENDED.
  BOOL m_bAutoDelete = TRUE;
  FwThreadProc m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;
  DWORD ResumeThread();
  BOOL SetThreadPriority(int priority);
  int GetThreadPriority();

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  // GetMessageW until WM_QUIT; each message through the pump filter, then
  // translated and dispatched. Answers ExitInstance's result.
  virtual int Run();
  virtual BOOL OnIdle(LONG count);
  virtual BOOL IsIdleMessage(MSG* msg);
  // The walk from the message's window up to the main window (see the
  // source); TRUE when a window took the message.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // WH_MSGFILTER of the layer's modal loops: the framework's own modal
  // loops are pre-translated, the rest answer FALSE.
  virtual BOOL ProcessMessageFilter(int code, MSG* msg);
  FwWnd* GetMainWnd() const { return m_pMainWnd; }

  // The pump step: idle bookkeeping and PreTranslateMessage. TRUE when the
  // message was handled.
  BOOL PumpFilter(MSG* msg);

  // The exit code of the last WM_QUIT Run saw.
  int m_nExitCode = 0;

 private:
  friend class FwWnd;
  friend struct FwThreadStarter;
  void RunIdle();
  void Install();
  void Uninstall();
  FwModuleState* start_module_ = nullptr;

  int idle_observer_ = 0;
  HHOOK filter_hook_ = nullptr;
  LONG idle_count_ = 0;
  bool idle_done_ = false;
  POINT last_mouse_{-1, -1};
  UINT last_mouse_message_ = 0;
};

// The calling thread's framework thread object, or null. Borrowed.
FwThread* FwGetThread();

// Starts a worker running proc(param), or (second form) an interface
// thread of a class derived from FwThread: InitInstance, Run when it
// answered TRUE, then ExitInstance, whose result is the exit code. The
// new thread runs with the caller's module state. Null when the thread
// cannot start. Borrowed when auto-deleting.
FwThread* FwBeginThread(FwThreadProc proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                        UINT stack_size = 0, DWORD flags = 0);
FwThread* FwBeginThread(const FwRuntimeClass* thread_class, int priority = THREAD_PRIORITY_NORMAL,
                        UINT stack_size = 0, DWORD flags = 0);
// Ends the calling framework thread with the exit code (its object deleted
// when it auto-deletes). Does nothing on a thread the framework did not
// start.
void FwEndThread(UINT exit_code);

// Deletes the calling thread's temporary window objects (idle count 1
// does it).
void FwDeleteTempObjects();

#endif  // PLATFORM_FRAMEWORK_FW_THREAD_H_
