#include "media/links/creader_waitdlg.h"

#include <algorithm>

#include "app/chrome/creader_resourcepack.h"
#include "media/links/link_strings.h"
#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"

namespace wait_dlg {

// The icon groups of the animation, frame 0 first.
constexpr uint32_t kFrameIcons[CReader_WaitDlg::kFrameCount] = {22001, 22002, 22003, 22004,
                                                                22005, 22006, 22007, 22000};

std::atomic<bool> g_fail_next_start{false};

RECT WindowRectIn(HWND parent, HWND child) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  ::ScreenToClient(parent, &corners[0]);
  ::ScreenToClient(parent, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace wait_dlg

CReader_WaitDlg::CReader_WaitDlg(FwWnd* parent, CReader_WaitJob* job, void* data, CReader_App* app)
    : parent_(parent), job_(job), data_(data), app_(app) {
  Link_BindDialog(*this, template_, kTemplateId, parent);
}

CReader_WaitDlg::~CReader_WaitDlg() {
  if (!thread_) return;
  // A worker that was resumed has finished its job before the dialog could
  // end; wait for its last steps so nothing it reads goes first.
  if (thread_->m_hThread) ::WaitForSingleObject(thread_->m_hThread, INFINITE);
  delete thread_;
}

void CReader_WaitDlg::FailNextThreadStartForTesting() { wait_dlg::g_fail_next_start = true; }

INT_PTR CReader_WaitDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

BOOL CReader_WaitDlg::OnInitDialog() {
  if (!FwDialog::OnInitDialog()) return FALSE;
  Link_TranslateDialog(app_, m_hWnd, kTemplateId);
  if (HWND icon = ::GetDlgItem(m_hWnd, kIconLabel))
    ::SetWindowPos(icon, nullptr, 0, 0, kIconSize, kIconSize,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  {
    CReader_LinkPackScope scope;
    for (int32_t i = 0; i < static_cast<int32_t>(kFrameCount); ++i)
      icons_[i] = scope.pack() ? scope.pack()->LoadIcon(wait_dlg::kFrameIcons[i]) : nullptr;
  }
  ShowFrame(0);
  if (!message_.IsEmpty()) FitMessage();
  SetDlgItemText(kMessageLabel, static_cast<const char16_t*>(message_));
  ::SetTimer(m_hWnd, kTimerId, kTimerPeriod, nullptr);
  StartWorker();
  return TRUE;
}

void CReader_WaitDlg::StartWorker() {
  if (!job_) return;
  FwThread* thread = nullptr;
  if (!wait_dlg::g_fail_next_start.exchange(false))
    thread = FwBeginThread(&CReader_WaitDlg::WorkerMain, this, THREAD_PRIORITY_NORMAL, 0,
                           CREATE_SUSPENDED);
  if (!thread) {
    EndDialog(2);
    return;
  }
  thread->m_bAutoDelete = FALSE;
  thread_ = thread;
  notify_ = m_hWnd;
  if (!::PostThreadMessageW(thread->m_nThreadID, WM_USER, 0, 0)) ::Sleep(200);
  thread->ResumeThread();
}

UINT CReader_WaitDlg::WorkerMain(LPVOID param) {
  auto* dialog = static_cast<CReader_WaitDlg*>(param);
  if (!dialog) return static_cast<UINT>(-1);
  if (dialog->job_) dialog->job_->Run(dialog->data_);
  ::Sleep(kPauseAfterJob);
  // The dialog ends its own loop when it reads this; a window already gone
  // simply drops it.
  if (HWND window = dialog->notify_.load()) ::PostMessageW(window, kJobDoneMessage, 0, 0);
  return 0;
}

void CReader_WaitDlg::FitMessage() {
  HWND label = ::GetDlgItem(m_hWnd, kMessageLabel);
  HWND frame = ::GetDlgItem(m_hWnd, kFrameLabel);
  HWND icon = ::GetDlgItem(m_hWnd, kIconLabel);
  if (!label || !frame) return;
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  HGDIOBJ old =
      ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
  const char16_t* text = static_cast<const char16_t*>(message_);
  RECT measured{0, 0, 0, 0};
  ::DrawTextW(dc, text, message_.GetLength(), &measured,
              DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  if (measured.right - measured.left > kWrapWidth) {
    measured = RECT{0, 0, kWrapWidth, 0};
    ::DrawTextW(dc, text, message_.GetLength(), &measured,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
  }
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  const int text_w = measured.right - measured.left;
  const int text_h = measured.bottom - measured.top;

  RECT box = wait_dlg::WindowRectIn(m_hWnd, frame);
  const int grow_w = std::max(0, text_w + kTextMargin - (box.right - box.left));
  const int grow_h = std::max(0, text_h + kTextMargin - (box.bottom - box.top));
  box.right += grow_w;
  box.bottom += grow_h;
  const int left = box.left + ((box.right - box.left) - text_w) / 2;
  const int top = box.top + ((box.bottom - box.top) - text_h) / 2;
  ::SetWindowPos(label, nullptr, left, top, text_w, text_h, SWP_NOZORDER | SWP_NOACTIVATE);
  if (grow_w == 0 && grow_h == 0) return;
  ::SetWindowPos(frame, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (grow_h > 0 && icon) {
    const RECT at = wait_dlg::WindowRectIn(m_hWnd, icon);
    ::SetWindowPos(icon, nullptr, at.left, at.top + grow_h / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int width = window.right - window.left + grow_w;
  const int height = window.bottom - window.top + grow_h;
  RECT work{0, 0, 0, 0};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + ((work.right - work.left) - width) / 2;
  const int y = work.top + ((work.bottom - work.top) - height) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReader_WaitDlg::ShowFrame(int32_t frame) {
  frame_ = frame;
  if (HICON icon = icons_[frame])
    SendDlgItemMessage(kIconLabel, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

BOOL CReader_WaitDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kJobDoneMessage) {
    if (IsModalRun()) EndDialog(1);
    *result = 0;
    return TRUE;
  }
  return FwDialog::OnMessage(message, wParam, lParam, result);
}

BOOL CReader_WaitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Enter and Esc do not close it: only the job's end does.
  const UINT id = LOWORD(wParam);
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_WaitDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    FwDialog::OnTimer(id);
    return;
  }
  ShowFrame(static_cast<int32_t>(counter_ % kFrameCount));
  ++counter_;
}

BOOL CReader_WaitDlg::OnSetCursor(FwWnd* /*wnd*/, UINT /*hit_test*/, UINT /*message*/) {
  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  return TRUE;
}

void CReader_WaitDlg::OnDestroy() {
  notify_ = nullptr;
  ::KillTimer(m_hWnd, kTimerId);
  for (HICON& icon : icons_) {
    if (icon) ::DestroyIcon(icon);
    icon = nullptr;
  }
  FwDialog::OnDestroy();
}
