#include "bookstore/creader_dlgupdatedownload.h"

#include <cmath>
#include <mutex>

#include "app/chrome/bars/reader_downloadstop.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_thread.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace dlg_update_download {

// The worker's thread owns the listener it runs with, so the shared state
// lives as long as the worker.
UINT RunDownload(LPVOID param) {
  std::unique_ptr<CReader_StatusBarDownloadListener> listener(
      static_cast<CReader_StatusBarDownloadListener*>(param));
  return Reader_DownloadInstallerThread(listener.get());
}

}  // namespace dlg_update_download

CReader_DlgUpdateDownload::CReader_DlgUpdateDownload(FwWnd* parent)
    : CReader_StoreDialog(kTemplateId, parent),
      state_(std::make_shared<CReader_StatusDownloadState>()) {}

CReader_DlgUpdateDownload::~CReader_DlgUpdateDownload() { StopWorker(); }

int CReader_DlgUpdateDownload::Percent(int64_t received, int64_t expected) {
  if (expected == 0) return 0;
  return static_cast<int>(
      std::llround(static_cast<double>(received) * 100.0 / static_cast<double>(expected)));
}

CKL_WideString CReader_DlgUpdateDownload::ProgressText(int64_t received, int64_t expected) {
  CKL_WideString text;
  text.Format(u"正在下载 (%.2f MB/ %.2f MB)", static_cast<double>(received) / 1048576.0,
              static_cast<double>(expected) / 1048576.0);
  return text;
}

void CReader_DlgUpdateDownload::SetDownloadInfo(const CKL_WideString& url, int32_t size,
                                                const CKL_WideString& name) {
  CReader_StatusBarDownloadListener(state_).SetDownloadInfo(url, size, name);
}
void CReader_DlgUpdateDownload::OnProgress(int32_t bytes) {
  CReader_StatusBarDownloadListener(state_).OnProgress(bytes);
}
void CReader_DlgUpdateDownload::OnFinished(BOOL ok, const CKL_WideString& message) {
  CReader_StatusBarDownloadListener(state_).OnFinished(ok, message);
}
CKL_WideString CReader_DlgUpdateDownload::GetUrl() {
  return CReader_StatusBarDownloadListener(state_).GetUrl();
}
int32_t CReader_DlgUpdateDownload::GetSize() {
  return CReader_StatusBarDownloadListener(state_).GetSize();
}
CKL_WideString CReader_DlgUpdateDownload::GetName() {
  return CReader_StatusBarDownloadListener(state_).GetName();
}

BOOL CReader_DlgUpdateDownload::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (!font_) font_ = MakeFont(21, FW_BOLD);
  ResizeWithoutMoving(460, 300);
  AttachButton(install_, kInstall, 67, 212, 153, 38, u"LoginDlg\\tv_ok.png",
               u"LoginDlg\\tv_ok_hot.png", u"LoginDlg\\tv_but_disable.png");
  install_.SetCaption(u"安装", font_);
  AttachButton(cancel_, kCancel, 240, 212, 153, 38, u"LoginDlg\\tv_cancel.png",
               u"LoginDlg\\tv_cancel_hot.png", u"LoginDlg\\tv_but_disable.png");
  cancel_.SetCaption(u"取消", font_);
  AttachButton(close_, kClose, 431, 15, 14, 14, u"LoginDlg\\tv_Login_close.png",
               u"LoginDlg\\tv_Login_close_hot.png");
  PlaceControl(kProgress, 100, 165, 260, 25);
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->post_to = m_hWnd;
    state_->stop = std::make_shared<CReader_DownloadStop>();
  }
  auto* copy = new CReader_StatusBarDownloadListener(state_);
  FwThread* thread = FwBeginThread(dlg_update_download::RunDownload, copy, THREAD_PRIORITY_HIGHEST,
                                   0, CREATE_SUSPENDED);
  if (!thread) {
    delete copy;
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->post_to = nullptr;
    return TRUE;
  }
  thread->m_bAutoDelete = FALSE;
  worker_.reset(thread);
  thread->ResumeThread();
  ::EnableWindow(::GetDlgItem(m_hWnd, kInstall), FALSE);
  HWND progress = ::GetDlgItem(m_hWnd, kProgress);
  ::SendMessageW(progress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  ::SendMessageW(progress, PBM_SETPOS, static_cast<WPARAM>(Percent(received_, GetSize())), 0);
  return TRUE;
}

void CReader_DlgUpdateDownload::StopWorker() {
  if (!worker_) return;
  std::shared_ptr<CReader_DownloadStop> stop;
  {
    // From here the worker posts nothing, whenever it ends.
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->post_to = nullptr;
    stop = state_->stop;
  }
  ::PostThreadMessageW(worker_->m_nThreadID, kReaderDownloadStopMessage, 0, 0);
  // The worker may be blocked in a network call, waiting for a server that
  // has fallen silent: closing its request ends that call at once.
  if (stop) stop->Stop();
  HANDLE handle = worker_->m_hThread;
  if (handle) plat::WaitDeliveringSends(1, &handle, FALSE, INFINITE);
  worker_.reset();
}

void CReader_DlgUpdateDownload::EndWith(int result) {
  StopWorker();
  EndDialog(result);
}

void CReader_DlgUpdateDownload::OnOK() { EndWith(IDOK); }

void CReader_DlgUpdateDownload::OnCancel() { EndWith(IDCANCEL); }

BOOL CReader_DlgUpdateDownload::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kClose) {
    OnCancel();
    return TRUE;
  }
  return CReader_StoreDialog::OnCommand(wParam, lParam);
}

BOOL CReader_DlgUpdateDownload::OnMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                          LRESULT* result) {
  if (message != kStatusDownloadProgress && message != kStatusDownloadDone)
    return CReader_StoreDialog::OnMessage(message, wParam, lParam, result);
  *result = 0;
  if (!worker_ || !m_hWnd || !::IsWindow(m_hWnd)) return TRUE;
  HWND progress = ::GetDlgItem(m_hWnd, kProgress);
  if (message == kStatusDownloadProgress) {
    received_ += static_cast<int32_t>(wParam);
    ::SendMessageW(progress, PBM_SETPOS, static_cast<WPARAM>(Percent(received_, GetSize())), 0);
    ::InvalidateRect(m_hWnd, &kTextRect, TRUE);
    return TRUE;
  }
  // The worker has reported its end: it stops on its own.
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->post_to = nullptr;
  }
  worker_.reset();
  if (wParam != 0) {
    CKL_WideString failure;
    {
      std::lock_guard<std::mutex> hold(state_->lock);
      failure = state_->failure;
    }
    EndDialog(IDCANCEL);
    if (CReader_App* app = Reader_GetApp(); app && app->GetUIManager())
      app->GetUIManager()->MessageBox(failure, MB_OK, u"", nullptr, 0, nullptr);
    return TRUE;
  }
  ::EnableWindow(::GetDlgItem(m_hWnd, kInstall), TRUE);
  ::SendMessageW(progress, PBM_SETPOS, 100, 0);
  received_ = GetSize();
  ::InvalidateRect(m_hWnd, &kTextRect, TRUE);
  return TRUE;
}

void CReader_DlgUpdateDownload::DrawTexts(HDC dc, const RECT& client) {
  (void)client;
  HGDIOBJ old_font = ::SelectObject(dc, font_);
  const int mode = ::SetBkMode(dc, TRANSPARENT);
  const CKL_WideString name = GetName();
  RECT name_rect = kNameRect;
  ::DrawTextW(dc, static_cast<const char16_t*>(name), name.GetLength(), &name_rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  const CKL_WideString text = ProgressText(received_, GetSize());
  RECT text_rect = kTextRect;
  ::DrawTextW(dc, static_cast<const char16_t*>(text), text.GetLength(), &text_rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  ::SetBkMode(dc, mode);
  ::SelectObject(dc, old_font);
}
