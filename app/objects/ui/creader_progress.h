// The progress window object modules get from the UI manager's
// CreateProgress: text, range, position and cancel over the chrome's
// progress window, with a pump that keeps the window answering while the
// work runs on the user-interface thread.
#ifndef APP_OBJECTS_UI_CREADER_PROGRESS_H_
#define APP_OBJECTS_UI_CREADER_PROGRESS_H_

#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_ProgressWnd;

// Base bodies do nothing and answer 0.
class CReader_Progress {
 public:
  virtual ~CReader_Progress() = default;
  virtual void SetText(const CKL_WideString& /*text*/) {}
  virtual void SetRange(int32_t /*minimum*/, int32_t /*maximum*/) {}
  virtual void SetPos(int32_t /*position*/) {}
  virtual void PumpMessages() {}
  virtual int32_t IsCancelled() { return 0; }
  virtual void StepIt() {}
  // Deletes the object.
  virtual void Release() { delete this; }
};

class CReader_WindowProgress : public CReader_Progress {
 public:
  // Takes the window (made and made modal by the caller).
  explicit CReader_WindowProgress(std::unique_ptr<CReader_ProgressWnd> window);
  ~CReader_WindowProgress() override;

  void SetText(const CKL_WideString& text) override;
  // Also sets the step to 1.
  void SetRange(int32_t minimum, int32_t maximum) override;
  // The title becomes "<title> [<percent>%]" when the percentage changes:
  // the nearest integer, halves up, 0 for an empty range.
  void SetPos(int32_t position) override;
  // Handles waiting messages until the queue is empty or the user
  // cancelled: timer messages are dropped, Escape or a release over Cancel
  // cancels.
  void PumpMessages() override;
  int32_t IsCancelled() override;
  void StepIt() override;

  CReader_ProgressWnd* GetWindow() const { return window_.get(); }

 private:
  std::unique_ptr<CReader_ProgressWnd> window_;
};

// The nearest integer percentage of position in minimum..maximum, halves
// up; 0 when the range is empty.
int32_t Reader_ProgressPercent(int32_t minimum, int32_t maximum, int32_t position);

#endif  // APP_OBJECTS_UI_CREADER_PROGRESS_H_
