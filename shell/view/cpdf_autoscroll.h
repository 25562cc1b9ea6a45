// CPDF_AutoScroll: the controller behind the page window's automatic
// scrolling (the view command) and middle-button panning. It owns no
// window: it scrolls its page window through ScrollBy, reads the layout's
// scroll position and content size, and runs on the page window's timer 0
// every 50 ms (the window's WM_TIMER calls OnTimer). The page window makes
// it on first use and keeps it for its life, so the speeds persist between
// runs.
//
// States: off -> Start -> running -> Stop -> off; running -> Pause ->
// paused -> Resume -> running; paused -> Stop -> off. Only a running
// controller holds the timer. UI thread only.
#ifndef SHELL_VIEW_CPDF_AUTOSCROLL_H_
#define SHELL_VIEW_CPDF_AUTOSCROLL_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CPDF_TVPreview;

class CPDF_AutoScroll {
 public:
  enum State : int32_t { kOff = 0, kPaused = 1, kRunning = 2 };
  enum Direction : int32_t { kRight = 0, kLeft = 1, kDown = 2, kUp = 3 };
  static constexpr UINT kTimerPeriod = 50;

  // Borrowed: the page window outlives the controller.
  void SetPageWindow(CPDF_TVPreview* window) { window_ = window; }

  // 1 when started, 0 when already running. Clears the document's
  // selection, raises the start notice, chooses the directions from the
  // scroll position and sets the timer.
  int32_t Start();
  // 1 when it was running or paused (the stop notice is raised and the
  // timer killed), 0 when off.
  int32_t Stop();
  // 1 when a running controller was paused.
  int32_t Pause();
  // 1 when a paused controller was started again.
  int32_t Resume();
  // 1 when running: the vertical direction flips.
  int32_t Reverse();
  // 1 when the key was used (only while running: Esc stops, Up and Down
  // change the vertical speed).
  int32_t OnKeyDown(UINT key, UINT repeat, UINT flags);
  // Middle-button panning for a pointer at (x, y) of the page window's
  // client area: inside `marker` it stops; outside it scrolls towards the
  // pointer as many pixels a tick as the pointer is away.
  void TrackPoint(const KL_RECT& marker, int32_t x, int32_t y);
  // One tick; the axes moved are those allowed. Stops when nothing moved.
  void OnTimer(int32_t horizontal, int32_t vertical);
  void SetSpeed(int32_t horizontal, int32_t vertical);

  int32_t GetState() const { return state_; }
  bool IsRunning() const { return state_ == kRunning; }
  int32_t GetHorizontalSpeed() const { return speed_x_; }
  int32_t GetVerticalSpeed() const { return speed_y_; }
  int32_t GetHorizontalDirection() const { return direction_x_; }
  int32_t GetVerticalDirection() const { return direction_y_; }

 private:
  // The direction of one axis from the layout's position on it.
  int32_t ChooseDirection(bool horizontal);
  // Gives the speeds the signs of the directions.
  void ApplyDirections();
  void ChangeSpeed(bool up);
  bool StepHorizontal();
  bool StepVertical();
  void Notify(bool started);

  CPDF_TVPreview* window_ = nullptr;
  int32_t speed_x_ = 2;
  int32_t speed_y_ = 2;
  int32_t direction_x_ = kRight;
  int32_t direction_y_ = kDown;
  int32_t state_ = kOff;
};

#endif  // SHELL_VIEW_CPDF_AUTOSCROLL_H_
