#include "print/dialog/creader_printprogressdialog.h"

#include <string>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_thread.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "print/dialog/reader_printchoices.h"
#include "print/job/reader_printstrings.h"
#include "printing_ids.h"

namespace creader_printprogressdialog {

struct WorkerStart {
  CReader_PrintProgressDialog::WorkerEntry entry;
  CReader_PrintRunner* runner;
};

UINT RunWorker(LPVOID param) {
  const WorkerStart* start = static_cast<const WorkerStart*>(param);
  const UINT result = static_cast<UINT>(start->entry(start->runner));
  delete start;
  return result;
}

int32_t Percent(int32_t part, int32_t whole) {
  if (whole <= 0) return 0;
  return static_cast<int32_t>(static_cast<double>(part) / whole * 100);
}

}  // namespace creader_printprogressdialog

CKL_WideString Print_FormatCounts(const CKL_WideString& format, const int32_t* numbers, int count) {
  CKL_WideString text;
  int used = 0;
  const int length = format.GetLength();
  for (int i = 0; i < length; ++i) {
    if (format[i] == u'%' && i + 1 < length && format[i + 1] == u'd' && used < count) {
      for (char c : std::to_string(numbers[used++])) text += static_cast<char16_t>(c);
      ++i;
      continue;
    }
    text += format[i];
  }
  return text;
}

CReader_PrintProgressDialog::CReader_PrintProgressDialog(CReader_PrintRunner* runner, FwWnd* parent,
                                                         WorkerEntry entry)
    : runner_(runner), parent_(parent), entry_(entry) {
  if (runner_) runner_->SetProgressSink(this);
}

CReader_PrintProgressDialog::~CReader_PrintProgressDialog() {
  WaitForWorker();
  if (runner_) runner_->SetProgressSink(nullptr);
}

void CReader_PrintProgressDialog::WaitForWorker() {
  if (!worker_) return;
  if (worker_->m_hThread) WaitForSingleObject(worker_->m_hThread, INFINITE);
  delete worker_;
  worker_ = nullptr;
}

INT_PTR CReader_PrintProgressDialog::DoModal() {
  CReader_CompiledResData data(printing_pack());
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  if (!pack) return -1;
  INT_PTR result = -1;
  if (const DLGTEMPLATE* bound = pack->InitModalDialog(this, kTemplateId, parent_)) {
    result = FwDialog::DoModal();
    pack->FreeResource(const_cast<DLGTEMPLATE*>(bound));
  }
  pack->Release();
  return result;
}

BOOL CReader_PrintProgressDialog::OnInitDialog() {
  FwDialog::OnInitDialog();
  hwnd_.store(GetSafeHwnd());
  if (!runner_ || worker_) return TRUE;
  // Suspended so the thread object stays ours: the owner waits for the
  // worker before the runner and the document it prints can go.
  auto* start = new creader_printprogressdialog::WorkerStart{entry_, runner_};
  worker_ = FwBeginThread(&creader_printprogressdialog::RunWorker, start, THREAD_PRIORITY_NORMAL, 0,
                          CREATE_SUSPENDED);
  if (!worker_) {
    delete start;
    EndDialog(IDCANCEL);
    return TRUE;
  }
  worker_->m_bAutoDelete = FALSE;
  worker_->ResumeThread();
  return TRUE;
}

void CReader_PrintProgressDialog::OnCancel() {
  if (runner_) runner_->Cancel();
}

void CReader_PrintProgressDialog::OnSheetPrinted(int32_t sheet, int32_t sheet_count) {
  PostMessageW(hwnd_.load(), kSheetMessage, static_cast<WPARAM>(sheet), sheet_count);
}

void CReader_PrintProgressDialog::OnBandPrinted(int32_t band, int32_t band_count) {
  PostMessageW(hwnd_.load(), kBandMessage, static_cast<WPARAM>(band), band_count);
}

void CReader_PrintProgressDialog::OnFinished() {
  PostMessageW(hwnd_.load(), kFinishedMessage, 0, 0);
}

void CReader_PrintProgressDialog::ShowProgress(int32_t position, int32_t count,
                                               const CKL_WideString& text) {
  SendDlgItemMessageW(GetSafeHwnd(), kProgressBar, PBM_SETRANGE32, 0, count);
  SendDlgItemMessageW(GetSafeHwnd(), kProgressBar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  SetDlgItemTextW(GetSafeHwnd(), kStatusText, text);
}

BOOL CReader_PrintProgressDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                                           LRESULT* result) {
  using creader_printprogressdialog::Percent;
  const int32_t part = static_cast<int32_t>(wParam);
  const int32_t whole = static_cast<int32_t>(lParam);
  switch (message) {
    case kSheetMessage: {
      const int32_t numbers[] = {part + 1, whole, Percent(part + 1, whole)};
      CKL_WideString text =
          Print_FormatCounts(Print_LoadString(print_ids::kProgressText, false), numbers, 3);
      text += u"%";
      ShowProgress(part + 1, whole, text);
      if (result) *result = 0;
      return TRUE;
    }
    case kBandMessage: {
      const int32_t numbers[] = {Percent(part, whole)};
      CKL_WideString text = Print_FormatCounts(u"Flattening : %d", numbers, 1);
      text += u"%";
      ShowProgress(part, whole, text);
      if (result) *result = 0;
      return TRUE;
    }
    case kFinishedMessage:
      EndDialog(IDCANCEL);
      if (result) *result = 0;
      return TRUE;
    default:
      return FwDialog::OnWndMsg(message, wParam, lParam, result);
  }
}
