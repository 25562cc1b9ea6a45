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

class FwThread : public FwCmdTarget {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwThread();
  ~FwThread() override;
  FwThread(const FwThread&) = delete;
  FwThread& operator=(const FwThread&) = delete;

  FwWnd* m_pMainWnd = nullptr;  // borrowed
  HANDLE m_hThread = nullptr;   // null for the thread that made the object
  DWORD m_nThreadID = 0;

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
  void RunIdle();

  int idle_observer_ = 0;
  HHOOK filter_hook_ = nullptr;
  LONG idle_count_ = 0;
  bool idle_done_ = false;
  POINT last_mouse_{-1, -1};
  UINT last_mouse_message_ = 0;
};

// The calling thread's framework thread object, or null. Borrowed.
FwThread* FwGetThread();

// Deletes the calling thread's temporary window objects (idle count 1
// does it).
void FwDeleteTempObjects();

#endif  // PLATFORM_FRAMEWORK_FW_THREAD_H_
