// Starting and ending framework threads.
//
// The exit path of a thread never reads its FwThread object unless the
// copy of the auto-delete flag taken at start says the thread owns it: an
// owner may delete an object without auto-delete as soon as the thread's
// last message arrives, before the thread has finished returning.
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_thread.h"
#include "platform/framework/internal/fw_thread_state.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"

namespace {

// What the exit path needs, copied on the thread as it starts.
struct ExitRecord {
  bool framework_thread = false;
  bool auto_delete = false;
  FwThread* owned = nullptr;  // set only when auto_delete
  int idle_observer = 0;
  HHOOK filter_hook = nullptr;
};
thread_local ExitRecord t_exit;

}  // namespace

struct FwThreadStarter {
  static DWORD Entry(LPVOID param) {
    auto* thread = static_cast<FwThread*>(param);
    FwThreadState& ts = FwCurrentThreadState();
    ts.modules.push_back(thread->start_module_);
    thread->Install();
    t_exit.framework_thread = true;
    t_exit.auto_delete = thread->m_bAutoDelete != FALSE;
    t_exit.owned = t_exit.auto_delete ? thread : nullptr;
    t_exit.idle_observer = thread->idle_observer_;
    t_exit.filter_hook = thread->filter_hook_;

    DWORD code = 0;
    if (thread->m_pfnThreadProc) {
      code = thread->m_pfnThreadProc(thread->m_pThreadParams);
    } else if (thread->InitInstance()) {
      code = static_cast<DWORD>(thread->Run());
    } else {
      code = static_cast<DWORD>(thread->ExitInstance());
    }
    Finish();
    return code;
  }

  // Drops the thread's framework state; the object only when owned.
  static void Finish() {
    ExitRecord record = t_exit;
    t_exit = ExitRecord{};
    FwThreadState& ts = FwCurrentThreadState();
    ts.thread = nullptr;
    plat::RemoveIdleObserver(record.idle_observer);
    plat::SetMessagePumpFilter(nullptr);
    if (record.filter_hook) UnhookWindowsHookEx(record.filter_hook);
    if (record.owned) record.owned->filter_hook_ = nullptr;
    FwDeleteTempObjects();
    ts.modules.clear();
    delete record.owned;
  }

  static FwThread* Start(FwThread* thread, int priority, UINT stack_size, DWORD flags) {
    thread->start_module_ = FwGetModuleState();
    DWORD id = 0;
    HANDLE handle = CreateThread(nullptr, stack_size, &Entry, thread, CREATE_SUSPENDED, &id);
    if (!handle) {
      delete thread;
      return nullptr;
    }
    thread->m_hThread = handle;
    thread->m_nThreadID = id;
    ::SetThreadPriority(handle, priority);  // best effort
    if (!(flags & CREATE_SUSPENDED)) ::ResumeThread(handle);
    return thread;
  }
};

FwThread* FwBeginThread(FwThreadProc proc, LPVOID param, int priority, UINT stack_size,
                        DWORD flags) {
  if (!proc) return nullptr;
  auto* thread = new FwThread(FwThread::kWorker);
  thread->m_pfnThreadProc = proc;
  thread->m_pThreadParams = param;
  return FwThreadStarter::Start(thread, priority, stack_size, flags);
}

FwThread* FwBeginThread(const FwRuntimeClass* thread_class, int priority, UINT stack_size,
                        DWORD flags) {
  if (!thread_class) return nullptr;
  FwObject* object = thread_class->CreateObject();
  auto* thread = FwDynamicDowncast<FwThread>(object);
  if (!thread) {
    delete object;
    return nullptr;
  }
  return FwThreadStarter::Start(thread, priority, stack_size, flags);
}

void FwEndThread(UINT exit_code) {
  if (!t_exit.framework_thread) return;
  FwThreadStarter::Finish();
  ExitThread(exit_code);
}

DWORD FwThread::ResumeThread() { return m_hThread ? ::ResumeThread(m_hThread) : DWORD(-1); }

BOOL FwThread::SetThreadPriority(int priority) {
  return m_hThread ? ::SetThreadPriority(m_hThread, priority) : FALSE;
}

int FwThread::GetThreadPriority() {
  return m_hThread ? ::GetThreadPriority(m_hThread) : THREAD_PRIORITY_ERROR_RETURN;
}
