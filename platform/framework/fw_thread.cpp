#include "platform/framework/fw_thread.h"

#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_wnd.h"
#include "platform/framework/internal/fw_frame_list.h"
#include "platform/framework/internal/fw_thread_state.h"
#include "platform/framework/internal/fw_tooltips.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

const FwRuntimeClass FwThread::kClass = FwRuntimeClassOf<FwThread, FwCmdTarget>("FwThread");

namespace {

LRESULT FwMessageFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  FwThread* thread = FwGetThread();
  if (code >= 0 && thread && thread->ProcessMessageFilter(code, reinterpret_cast<MSG*>(lParam))) {
    return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

FwThread* FwGetThread() { return FwCurrentThreadState().thread; }

FwThread::FwThread() {
  m_nThreadID = GetCurrentThreadId();
  FwThreadState& ts = FwCurrentThreadState();
  plat::RegisterLibraryMessages(FwFrameworkMessages());
  // The thread's first framework object drives its loop; a plug-in's
  // application constructed later on the same thread is reached through
  // the program's filters instead.
  if (ts.thread) return;
  Install();
}

void FwThread::Install() {
  FwCurrentThreadState().thread = this;
  m_nThreadID = GetCurrentThreadId();
  idle_observer_ = plat::AddIdleObserver([this] { RunIdle(); });
  plat::SetMessagePumpFilter([this](MSG* msg) { return PumpFilter(msg); });
  filter_hook_ = SetWindowsHookExW(WH_MSGFILTER, &FwMessageFilterHook, nullptr, m_nThreadID);
}

void FwThread::Uninstall() {
  FwThreadState& ts = FwCurrentThreadState();
  if (ts.thread != this) return;
  ts.thread = nullptr;
  plat::RemoveIdleObserver(idle_observer_);
  plat::SetMessagePumpFilter(nullptr);
  if (filter_hook_) UnhookWindowsHookEx(filter_hook_);
  filter_hook_ = nullptr;
}

FwThread::~FwThread() {
  // The thread runs on (or has ended); it never reads a deleted object.
  if (m_hThread) CloseHandle(m_hThread);
  // Destroyed after its thread's records (a static application at exit):
  // the per-thread observers and filter are gone with them; only the hook,
  // held in the process's table, is ours to remove.
  if (FwThreadStateGone()) {
    if (filter_hook_) UnhookWindowsHookEx(filter_hook_);
    return;
  }
  FwThreadState& ts = FwCurrentThreadState();
  if (ts.thread != this) return;
  ts.thread = nullptr;
  plat::RemoveIdleObserver(idle_observer_);
  plat::SetMessagePumpFilter(nullptr);
  if (filter_hook_) UnhookWindowsHookEx(filter_hook_);
  FwDeleteTempObjects();
}

int FwThread::ExitInstance() { return m_nExitCode; }

int FwThread::Run() {
  MSG msg;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      m_nExitCode = static_cast<int>(msg.wParam);
      return ExitInstance();
    }
    if (got == -1) continue;
    if (plat::RunMessagePumpFilter(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

BOOL FwThread::PumpFilter(MSG* msg) {
  if (!msg) return FALSE;
  if (IsIdleMessage(msg)) {
    idle_count_ = 0;
    idle_done_ = false;
  }
  FwFilterToolTipMessage(msg);
  return PreTranslateMessage(msg);
}

BOOL FwThread::IsIdleMessage(MSG* msg) {
  switch (msg->message) {
    case WM_PAINT:
      return FALSE;
    case WM_TIMER:
      return msg->wParam != plat::kCaretBlinkTimerId;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      // A move to where the pointer already was (a repaint under it, a
      // capture change) is not the user doing something.
      const bool same = msg->message == last_mouse_message_ && msg->pt.x == last_mouse_.x &&
                        msg->pt.y == last_mouse_.y;
      last_mouse_ = msg->pt;
      last_mouse_message_ = msg->message;
      return !same;
    }
    default:
      return TRUE;
  }
}

void FwThread::RunIdle() {
  FwThreadState& ts = FwCurrentThreadState();
  // A layer loop (a menu, a message box) nested inside ours gets no
  // framework idle time.
  if (plat::NestedLoopDepth() != ts.modal_depth) return;
  if (idle_done_) return;
  if (!ts.modal_loops.empty()) {
    FwThreadState::ModalLoop& loop = ts.modal_loops.back();
    if ((loop.flags & FW_MLF_SHOWONIDLE) && !loop.shown) {
      loop.shown = true;
      ShowWindow(loop.window, SW_SHOWNORMAL);
      UpdateWindow(loop.window);
    }
    if (!(loop.flags & FW_MLF_NOKICKIDLE) && IsWindow(loop.window)) {
      SendMessageW(loop.window, WM_KICKIDLE, MSGF_DIALOGBOX, idle_count_);
    }
  }
  for (;;) {
    if (GetQueueStatus(QS_ALLINPUT) != 0) return;
    if (!OnIdle(idle_count_++)) {
      idle_done_ = true;
      return;
    }
  }
}

BOOL FwThread::OnIdle(LONG count) {
  if (count <= 0) {
    if (m_pMainWnd && m_pMainWnd->m_hWnd && IsWindow(m_pMainWnd->m_hWnd)) {
      SendMessageW(m_pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    }
    FwIdleUpdateOtherFrames(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
    return TRUE;
  }
  if (count == 1) FwDeleteTempObjects();
  return FALSE;
}

BOOL FwThread::PreTranslateMessage(MSG* msg) {
  if (!msg || msg->message == WM_QUIT || !msg->hwnd) return FALSE;
  HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
  // Up through parents (never owners) to the top-level window, or to the
  // main window when the message is inside it.
  HWND top = nullptr;
  for (HWND h = msg->hwnd; h;) {
    if (FwWnd* w = FwWnd::FromHandlePermanent(h)) {
      if (w->PreTranslateMessage(msg)) return TRUE;
    }
    if (h == main) return FALSE;
    top = h;
    h = (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) ? GetAncestor(h, GA_PARENT) : nullptr;
  }
  // A modeless or floating window: the main window is asked last.
  if (main && top != main && IsWindow(main)) {
    if (FwWnd* w = FwWnd::FromHandlePermanent(main)) return w->PreTranslateMessage(msg);
  }
  return FALSE;
}

BOOL FwThread::ProcessMessageFilter(int code, MSG* msg) {
  if (code != MSGF_FW_MODAL || !msg) return FALSE;
  if (IsIdleMessage(msg)) {
    idle_count_ = 0;
    idle_done_ = false;
  }
  return PreTranslateMessage(msg);
}

// ---------------------------------------------------------------------------
// The framework's modal loop.

int FwWnd::RunModalLoop(DWORD flags) {
  if (!m_hWnd || in_modal_) return -1;
  FwThreadState& ts = FwCurrentThreadState();
  in_modal_ = true;
  modal_result_ = -1;
  plat::NestedLoopParams params;
  params.window = m_hWnd;
  params.owner = GetWindow(m_hWnd, GW_OWNER);
  if (!params.owner && (GetStyle() & WS_CHILD)) params.owner = ::GetParent(m_hWnd);
  params.filter_code = MSGF_FW_MODAL;
  params.disable_owner = true;
  const bool visible = IsWindowVisible();
  ts.modal_loops.push_back({m_hWnd, flags, visible});
  ++ts.modal_depth;
  // The layer counts this loop when it starts; until then our depth is one
  // ahead, which only matters to idle time.
  const plat::NestedLoopResult r = plat::RunNestedLoop(params);
  --ts.modal_depth;
  ts.modal_loops.pop_back();
  in_modal_ = false;
  if (r.how != plat::NestedLoopEnd::kEnded) return -1;
  return static_cast<int>(r.result);
}

void FwWnd::EndModalRun(int result) {
  modal_result_ = result;
  if (m_hWnd) plat::EndNestedLoop(m_hWnd, result);
}
