#include "transitions/creader_transitionanimation.h"

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "pdf/graphics/kl_blend.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_time.h"
#include "transitions/transition_trace.h"

void CReader_TransitionTimer::Start() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  start_ = now.QuadPart;
}

double CReader_TransitionTimer::Elapsed() {
  LARGE_INTEGER now{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  if (frequency.QuadPart <= 0) return 0.0;
  return static_cast<double>(now.QuadPart - start_) / static_cast<double>(frequency.QuadPart);
}

void CReader_TransitionTimer::Sleep(int32_t milliseconds) {
  ::Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
}

CReader_TransitionAnimation::CReader_TransitionAnimation(CKL_RenderDevice* device,
                                                         const CKL_Bitmap* image)
    : device_(device), image_(image) {
  if (image) target_ = {0, 0, image->GetWidth(), image->GetHeight()};
}

void CReader_TransitionAnimation::Run(CReader_TransitionTimer& timer, float duration, float from,
                                      float to) {
  if (!(from < to)) return;
  // Written so that a duration that is not a number fails too.
  if (!(duration >= 0.001f && duration <= 6.0f)) return;
  const int32_t n = step_count_;
  // Without steps the rate below would divide by zero and the first index
  // would lie outside every animation's tables: only the final frame shows.
  if (n > 0) {
    const float d = to - from;
    const float h = d / (static_cast<float>(n) * duration);
    timer.Start();
    float p = from;
    for (;;) {
      const float m = p + h;
      if (!(m < to)) break;
      const int32_t s = KL_Round(p * static_cast<float>(n));
      if (s != last_step_) {
        if (Transitions_IsTracing()) Transitions_Trace("step " + std::to_string(s));
        DrawStep(s);
        last_step_ = s;
      }
      const float u = duration * (m - from) / d;
      const float t = static_cast<float>(timer.Elapsed());
      if (t > u) {
        p = from + t * d / duration;
      } else {
        timer.Sleep(KL_Round((u - t) * 1000.0f));
        p = m;
      }
    }
    const int32_t s = KL_Round(p * static_cast<float>(n));
    if (s != last_step_) {
      if (Transitions_IsTracing()) Transitions_Trace("step " + std::to_string(s));
      DrawStep(s);
      last_step_ = s;
    }
  }
  if (Transitions_IsTracing()) Transitions_Trace("final");
  if (!device_ || !image_) return;
  device_->SaveState();
  device_->SetClipRect(target_);
  device_->SetDIBits(image_, target_.left, target_.top, KL_BLEND_NORMAL);
  device_->RestoreState(false);
}

void CReader_TransitionAnimation::DrawClipped(const KL_RECT& clip) {
  if (!device_ || !image_) return;
  device_->SaveState();
  device_->SetClipRect(clip);
  device_->SetDIBits(image_, target_.left, target_.top, KL_BLEND_NORMAL);
  device_->RestoreState(false);
}

void CReader_TransitionAnimation::DrawClipped(const CKL_PathData& path) {
  if (!device_ || !image_) return;
  device_->SaveState();
  device_->SetClipPathFill(&path, nullptr, KL_FILL_WINDING);
  device_->SetDIBits(image_, target_.left, target_.top, KL_BLEND_NORMAL);
  device_->RestoreState(false);
}
