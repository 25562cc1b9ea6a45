// The small modal "Progress" dialog of background printing: it starts the
// runner's spooling loop on a worker thread, shows the sheets (or the
// bands of a flattened page) as the worker reports them, and closes when
// the worker says it finished. Cancel only asks the runner to stop.
#ifndef PRINT_DIALOG_CREADER_PRINTPROGRESSDIALOG_H_
#define PRINT_DIALOG_CREADER_PRINTPROGRESSDIALOG_H_

#include <atomic>
#include <cstdint>

#include "platform/framework/fw_dialog.h"
#include "print/render/creader_printrunner.h"

class FwThread;

class CReader_PrintProgressDialog : public FwDialog, public CReader_PrintProgressSink {
 public:
  static constexpr UINT kTemplateId = 18114;
  static constexpr int kProgressBar = 18200;
  static constexpr int kStatusText = 18268;
  static constexpr UINT kSheetMessage = 0x404;
  static constexpr UINT kFinishedMessage = 0x405;
  static constexpr UINT kBandMessage = 0x406;

  using WorkerEntry = int32_t (*)(CReader_PrintRunner* runner);

  // runner: borrowed, must outlive the dialog; its progress sink becomes
  // this dialog until the dialog goes. parent: borrowed, may be null.
  // entry: what the worker runs (the runner's spooling loop by default).
  CReader_PrintProgressDialog(CReader_PrintRunner* runner, FwWnd* parent,
                              WorkerEntry entry = &CReader_PrintRunner::ThreadMain);
  // Waits for the worker to end, so nothing it uses goes before it does.
  ~CReader_PrintProgressDialog() override;

  // Ends when the worker reported that it finished (IDCANCEL); -1 when the
  // template could not be made.
  INT_PTR DoModal() override;
  // Blocks until the worker thread has ended; at once when none started.
  void WaitForWorker();

  // The sink: called on the worker thread, each only posts its message.
  void OnSheetPrinted(int32_t sheet, int32_t sheet_count) override;
  void OnBandPrinted(int32_t band, int32_t band_count) override;
  void OnFinished() override;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void ShowProgress(int32_t position, int32_t count, const CKL_WideString& text);

  CReader_PrintRunner* runner_;
  FwWnd* parent_;
  WorkerEntry entry_;
  FwThread* worker_ = nullptr;  // owned (not auto-deleting)
  // The window the worker posts to, read on the worker thread.
  std::atomic<HWND> hwnd_{nullptr};
};

// "%d" of a text replaced by the numbers in turn.
CKL_WideString Print_FormatCounts(const CKL_WideString& format, const int32_t* numbers, int count);

#endif  // PRINT_DIALOG_CREADER_PRINTPROGRESSDIALOG_H_
