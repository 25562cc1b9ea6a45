#include "shell/view/cpdf_autoscroll.h"

#include <cstdlib>

#include "app/core/layout/creader_compactdocview.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "platform/win/win_message.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/cpdf_tvpreviewowner.h"

namespace {

constexpr UINT kKeyEscape = 27;
constexpr UINT kKeyUp = 38;
constexpr UINT kKeyDown = 40;

// Page display modes of the layout.
constexpr int32_t kSinglePage = 0;
constexpr int32_t kContinuous = 1;
constexpr int32_t kFacing = 2;
constexpr int32_t kContinuousFacing = 3;

// The signed distance of `v` from [low, high) measured to the nearer edge;
// 0 inside.
int32_t DistanceOutside(int32_t v, int32_t low, int32_t high) {
  if (v >= low && v <= high) return 0;
  const int32_t to_low = v - low;
  const int32_t to_high = v - high;
  return std::abs(to_low) < std::abs(to_high) ? to_low : to_high;
}

}  // namespace

void CPDF_AutoScroll::Notify(bool started) {
  if (!window_) return;
  CReader_DocView* view = window_->GetDocView();
  CReader_App* app = Reader_GetApp();
  if (!app) return;
  if (started) {
    app->FireViewAnimationStarted(view);
  } else {
    app->FireViewAnimationStopped(view);
  }
}

int32_t CPDF_AutoScroll::Start() {
  if (state_ == kRunning) return 0;
  if (window_) {
    if (CReader_DocView* view = window_->GetDocView()) {
      if (CReader_Document* document = view->GetDocument()) document->ClearSelection(1);
    }
  }
  Notify(true);
  direction_x_ = ChooseDirection(true);
  direction_y_ = ChooseDirection(false);
  ApplyDirections();
  if (window_ && window_->GetSafeHwnd()) {
    SetTimer(window_->GetSafeHwnd(), CPDF_TVPreview::kTimerAutoScroll, kTimerPeriod, nullptr);
  }
  state_ = kRunning;
  return 1;
}

int32_t CPDF_AutoScroll::Stop() {
  if (state_ == kOff) return 0;
  Notify(false);
  if (window_ && window_->GetSafeHwnd()) {
    KillTimer(window_->GetSafeHwnd(), CPDF_TVPreview::kTimerAutoScroll);
  }
  state_ = kOff;
  return 1;
}

int32_t CPDF_AutoScroll::Pause() {
  if (state_ != kRunning) return 0;
  Stop();
  state_ = kPaused;
  return 1;
}

int32_t CPDF_AutoScroll::Resume() {
  if (state_ != kPaused) return 0;
  Start();
  return 1;
}

int32_t CPDF_AutoScroll::Reverse() {
  if (state_ != kRunning) return 0;
  direction_y_ = direction_y_ == kDown ? kUp : kDown;
  ApplyDirections();
  return 1;
}

int32_t CPDF_AutoScroll::OnKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/) {
  if (state_ != kRunning) return 0;
  switch (key) {
    case kKeyEscape:
      Stop();
      return 1;
    case kKeyUp:
      ChangeSpeed(true);
      return 1;
    case kKeyDown:
      ChangeSpeed(false);
      return 1;
    default:
      return 0;
  }
}

void CPDF_AutoScroll::ChangeSpeed(bool up) {
  // Up always means faster upwards, Down faster downwards; the sign flips
  // from 1 to -1 (and back) without stopping at 0.
  if (direction_y_ == kDown) {
    if (!up) {
      ++speed_y_;
    } else if (speed_y_ == 1) {
      direction_y_ = kUp;
      speed_y_ = -1;
    } else {
      --speed_y_;
    }
  } else {
    if (up) {
      --speed_y_;
    } else if (speed_y_ == -1) {
      direction_y_ = kDown;
      speed_y_ = 1;
    } else {
      ++speed_y_;
    }
  }
}

void CPDF_AutoScroll::TrackPoint(const KL_RECT& marker, int32_t x, int32_t y) {
  if (x >= marker.left && x < marker.right && y >= marker.top && y < marker.bottom) {
    Stop();
    return;
  }
  const int32_t dx = DistanceOutside(x, marker.left, marker.right);
  const int32_t dy = DistanceOutside(y, marker.top, marker.bottom);
  if (dx != 0) direction_x_ = dx < 0 ? kLeft : kRight;
  if (dy != 0) direction_y_ = dy < 0 ? kUp : kDown;
  SetSpeed(dx, dy);
  ApplyDirections();
  Start();
}

void CPDF_AutoScroll::OnTimer(int32_t horizontal, int32_t vertical) {
  if (!window_) return;
  CReader_CompactDocView* engine = window_->GetEngine();
  if (!engine) return;
  // Scrolling a single page (or facing pair) at a time would stop at its
  // bottom: documents of two pages or more switch to the continuous form.
  // A split frame keeps single page in every pane, so nothing is switched
  // there (switching would only move back to the page top at every tick).
  CPDF_TVPreviewOwner* owner = window_->GetOwner();
  if (window_->GetPageCount() >= 2 && !(owner && owner->IsSplit())) {
    const int32_t mode = engine->GetPageDisplayMode();
    const int32_t to = mode == kSinglePage ? kContinuous
                       : mode == kFacing   ? kContinuousFacing
                                           : mode;
    if (to != mode) {
      window_->SetPosition(to);
      window_->SetPageAndScroll(window_->GetCurrentPageIndex(), 0);
    }
  }
  const bool moved_x = horizontal && StepHorizontal();
  const bool moved_y = vertical && StepVertical();
  if (!moved_x && !moved_y) Stop();
}

void CPDF_AutoScroll::SetSpeed(int32_t horizontal, int32_t vertical) {
  speed_x_ = horizontal;
  speed_y_ = vertical;
}

int32_t CPDF_AutoScroll::ChooseDirection(bool horizontal) {
  const int32_t current = horizontal ? direction_x_ : direction_y_;
  if (!window_ || !window_->GetEngine()) return current;
  CReader_CompactDocView* engine = window_->GetEngine();
  const KL_RECT client = window_->GetClientRect();
  const int32_t position = horizontal ? engine->GetScrollX() : engine->GetScrollY();
  const int32_t extent = horizontal ? engine->GetContentWidth() : engine->GetContentHeight();
  const int32_t visible = horizontal ? client.right - client.left : client.bottom - client.top;
  if (std::abs(position) >= extent - visible) return horizontal ? kLeft : kUp;
  if (position != 0) return current;
  return horizontal ? kRight : kDown;
}

void CPDF_AutoScroll::ApplyDirections() {
  speed_x_ = direction_x_ == kRight ? std::abs(speed_x_) : -std::abs(speed_x_);
  speed_y_ = direction_y_ == kDown ? std::abs(speed_y_) : -std::abs(speed_y_);
}

bool CPDF_AutoScroll::StepHorizontal() {
  CReader_CompactDocView* engine = window_->GetEngine();
  const int32_t before = engine->GetScrollX();
  window_->ScrollBy(speed_x_, 0);
  return engine->GetScrollX() != before;
}

bool CPDF_AutoScroll::StepVertical() {
  // A pointer on the marker's bottom edge leaves the speed at 0; the view
  // still creeps down rather than sitting on a running timer.
  if (speed_y_ == 0) speed_y_ = 2;
  CReader_CompactDocView* engine = window_->GetEngine();
  const int32_t before = engine->GetScrollY();
  window_->ScrollBy(0, speed_y_);
  return engine->GetScrollY() != before;
}
