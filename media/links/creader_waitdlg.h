// CReader_WaitDlg: the modal "Please wait ..." dialog (template 22038 of
// the link pack) with its animated icon, shown while a job runs on a
// worker thread. The dialog closes only when the job has ended (result 1),
// or at once with 2 when the worker cannot start; Enter and Esc do
// nothing. It stays up at least 500 ms after the job returns.
#ifndef MEDIA_LINKS_CREADER_WAITDLG_H_
#define MEDIA_LINKS_CREADER_WAITDLG_H_

#include <atomic>
#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class FwThread;

// A job run on the wait dialog's worker thread. It must not touch windows
// of the interface thread; its data is the caller's, left alone by the
// interface thread until the dialog has ended.
class CReader_WaitJob {
 public:
  virtual ~CReader_WaitJob() = default;
  virtual void Run(void* data) = 0;
};

class CReader_WaitDlg : public FwDialog {
 public:
  enum : uint32_t {
    kTemplateId = 22038,
    kIconLabel = 22040,
    kFrameLabel = 22039,
    kMessageLabel = 22041,
    kTimerId = 100,
    kTimerPeriod = 250,
    kFrameCount = 8,
    // Sent by the worker once the job and its pause are over.
    kJobDoneMessage = WM_USER + 0x4C1,
  };
  static constexpr int kIconSize = 49;
  static constexpr int kWrapWidth = 800;
  static constexpr int kTextMargin = 24;
  static constexpr DWORD kPauseAfterJob = 500;

  // Borrowed: parent, job (may be null: nothing runs and the dialog waits
  // for its owner), data and app outlive the dialog.
  CReader_WaitDlg(FwWnd* parent, CReader_WaitJob* job, void* data, CReader_App* app);
  ~CReader_WaitDlg() override;

  void SetMessage(const CKL_WideString& text) { message_ = text; }
  // 1 when the job has finished, 2 when its thread could not start, -1
  // without the template.
  INT_PTR DoModal() override;

  // The frame the icon shows now (0-7).
  int32_t GetFrame() const { return frame_; }

  // Tests: the next worker fails to start.
  static void FailNextThreadStartForTesting();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) override;
  void OnDestroy() override;

 private:
  static UINT WorkerMain(LPVOID param);
  void FitMessage();
  void ShowFrame(int32_t frame);
  void StartWorker();

  FwWnd* parent_;
  CReader_WaitJob* job_;
  void* data_;
  CReader_App* app_;
  CKL_WideString message_;
  uint32_t counter_ = 0;
  int32_t frame_ = 0;
  HICON icons_[kFrameCount] = {};
  std::vector<uint8_t> template_;
  // The worker, kept (not auto-deleting) so the dialog can wait for it
  // before its job and data go.
  FwThread* thread_ = nullptr;
  // The window the worker tells when it is done.
  std::atomic<HWND> notify_{nullptr};
};

#endif  // MEDIA_LINKS_CREADER_WAITDLG_H_
