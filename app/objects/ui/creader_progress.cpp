#include "app/objects/ui/creader_progress.h"

#include <string>

#include "app/chrome/creader_progresswnd.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

int32_t Reader_ProgressPercent(int32_t minimum, int32_t maximum, int32_t position) {
  if (maximum <= minimum) return 0;
  const int64_t span = static_cast<int64_t>(maximum) - minimum;
  const int64_t scaled = (static_cast<int64_t>(position) - minimum) * 100;
  // Floor of scaled / span + 1/2, for negative values too.
  const int64_t twice = 2 * scaled + span;
  const int64_t denominator = 2 * span;
  int64_t q = twice / denominator;
  if (twice % denominator != 0 && twice < 0) --q;
  return static_cast<int32_t>(q);
}

CReader_WindowProgress::CReader_WindowProgress(std::unique_ptr<CReader_ProgressWnd> window)
    : window_(std::move(window)) {}

CReader_WindowProgress::~CReader_WindowProgress() = default;

void CReader_WindowProgress::SetText(const CKL_WideString& text) {
  if (window_) window_->SetText(text);
}

void CReader_WindowProgress::SetRange(int32_t minimum, int32_t maximum) {
  if (window_) window_->SetRange(minimum, maximum, 1);
}

void CReader_WindowProgress::SetPos(int32_t position) {
  if (window_) window_->SetPos(position);
}

void CReader_WindowProgress::PumpMessages() {
  if (window_) window_->PeekAndPump(TRUE);
}

int32_t CReader_WindowProgress::IsCancelled() { return window_ && window_->IsCancelled() ? 1 : 0; }

void CReader_WindowProgress::StepIt() {
  if (window_) window_->StepIt();
}
