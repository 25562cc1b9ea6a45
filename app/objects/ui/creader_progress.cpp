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
  if (!window_) return;
  window_->SetRange(minimum, maximum);
  window_->SetStep(1);
}

void CReader_WindowProgress::SetPos(int32_t position) {
  if (!window_ || !window_->GetSafeHwnd()) return;
  window_->SetPos(position);
  const int32_t percent =
      Reader_ProgressPercent(window_->GetMinimum(), window_->GetMaximum(), position);
  if (percent == window_->GetShownPercent()) return;
  window_->SetShownPercent(percent);
  std::u16string title(static_cast<const char16_t*>(window_->GetTitle()),
                       window_->GetTitle().GetLength());
  for (char c : " [" + std::to_string(percent) + "%]") title += static_cast<char16_t>(c);
  SetWindowTextW(window_->GetSafeHwnd(), title.c_str());
}

void CReader_WindowProgress::PumpMessages() {
  if (!window_ || !window_->GetSafeHwnd()) return;
  if (window_->IsModal()) SetFocus(window_->GetSafeHwnd());
  MSG msg;
  while (!window_->IsCancelled() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_TIMER) continue;
    if (msg.message == WM_CHAR && msg.wParam == VK_ESCAPE) {
      window_->SetCancelled(true);
      break;
    }
    if (window_->IsModal() && msg.message == WM_LBUTTONUP &&
        msg.hwnd == window_->GetCancelButton()) {
      window_->SetCancelled(true);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

int32_t CReader_WindowProgress::IsCancelled() { return window_ && window_->IsCancelled() ? 1 : 0; }

void CReader_WindowProgress::StepIt() {
  if (window_) window_->StepIt();
}
