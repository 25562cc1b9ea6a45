// The main frame as the receiver of a second start's command line and of
// the updater's notices, and the deferred opening of handed-over files.
#include "app/core/config/creader_runtimestate.h"
#include "app/objects/application/creader_app.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_peers.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/reader_handover.h"
#include "shell/startup/creader_switchparser.h"
#include "shell/startup/creaderwinapp.h"

BOOL CMainFrame::OnCopyData(FwWnd* from, COPYDATASTRUCT* data) {
  const CKL_WideString text =
      data ? Reader_CopyDataText(data->lpData, data->cbData) : CKL_WideString();
  if (Reader_IsUpdaterNotice(text)) {
    OnUpdaterNotice(text);
    return KitMDIFrameWnd::OnCopyData(from, data);
  }

  // A copy that started without the application class (tests, harnesses)
  // still takes the files; it just has no parser to keep the switches in.
  CReader_SwitchParser own_parser;
  CReaderWinApp* win_app = Reader_GetWinApp();
  CReader_SwitchParser& parser = win_app ? win_app->GetCommandLine().GetSwitchParser() : own_parser;
  ParseHandOverText(text, parser);
  if (parser.HasSwitch(u"pwd"))
    Reader_GetRuntimeState().csPassword = parser.GetValue(u"pwd", 0, CKL_WideString());
  BringToFront();
  // A second start in another folder names its files from there.
  std::u16string sender_folder;
  if (data) plat::CopyDataSenderFolder(data, &sender_folder);
  // Every file is queued, also while a modal dialog disables the frame:
  // timer 2 waits for the dialog to go, so no file of the hand-over is lost.
  const int count = parser.GetValueCount(u"file");
  for (int i = 0; i < count; ++i) {
    CKL_WideString path;
    if (parser.GetValueAt(u"file", i, path) && !path.IsEmpty())
      QueueFileOpen(Reader_HandOverPath(path, sender_folder));
  }
  if (app_) app_->FireStartupDone();
  return KitMDIFrameWnd::OnCopyData(from, data);
}

void CMainFrame::OnUpdaterNotice(const CKL_WideString& text) {
  if (!app_) return;
  for (const CKL_WideString& name : Reader_UpdaterNoticeNames(text)) {
    const Reader_AddOnRecord* record = app_->FindAddOn(CKL_ByteString::FromUnicode(name));
    if (!record || !record->installed) continue;
    // Other add-ons are only of use to an open document.
    if (record->name != "Eastern Asian Language Support" && !Reader_GetActiveView()) continue;
    const Reader_AddOnRecord call = *record;  // the callback may register add-ons
    call.installed(call.value, static_cast<const char*>(call.name));
  }
}

void CMainFrame::ParseHandOverText(const CKL_WideString& text, CReader_SwitchParser& parser) {
  Reader_ParseHandOverText(text, parser);
}

void CMainFrame::BringToFront() {
  if (!m_hWnd) return;
  const DWORD own_thread = GetCurrentThreadId();
  HWND foreground = ::GetForegroundWindow();
  const DWORD foreground_thread =
      foreground ? GetWindowThreadProcessId(foreground, nullptr) : own_thread;
  const bool attach = foreground_thread != own_thread;
  if (attach) AttachThreadInput(own_thread, foreground_thread, TRUE);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetForegroundWindow(m_hWnd);
  if (attach) AttachThreadInput(own_thread, foreground_thread, FALSE);
  if (::IsIconic(m_hWnd)) ::ShowWindow(m_hWnd, SW_RESTORE);
  ::SetActiveWindow(m_hWnd);
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::UpdateWindow(m_hWnd);
}

void CMainFrame::QueueFileOpen(const CKL_WideString& path) {
  if (path.IsEmpty()) return;
  pending_files_.push_back(path);
  if (pending_timer_running_ || !m_hWnd) return;
  if (::SetTimer(m_hWnd, kPendingOpenTimer, kPendingOpenPeriodMs, nullptr))
    pending_timer_running_ = 1;
}

void CMainFrame::OnPendingOpenTimer() {
  if (!::IsWindowEnabled(m_hWnd)) return;
  ::KillTimer(m_hWnd, kPendingOpenTimer);
  // Opening may run modal loops that deliver another hand-over: those
  // files join the list and get a timer run of their own.
  std::vector<CKL_WideString> files;
  files.swap(pending_files_);
  pending_timer_running_ = 0;
  for (const CKL_WideString& path : files) {
    FwDocument* document = nullptr;
    OpenFile(path, &document, 1, 1, 0);
  }
}
