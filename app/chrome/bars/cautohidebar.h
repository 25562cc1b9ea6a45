// A borderless, semi-transparent row of kit ribbon elements that fades in
// and out over the bottom of the document area: the status bar of full
// screen and the read-mode toolbar. It never acts as the open popup menu
// of the kit, ignores keys and the wheel, and stays when the application
// is deactivated.
//
// Fading runs on timer 1 through the window's layered opacity only: while
// showing, the opacity climbs by 20 from 50 and stops above 220; a hide
// waits the hide delay, then the opacity falls by 20 and the window hides
// once it went below 50 (the next fade-in starts at 50 again).
#ifndef APP_CHROME_BARS_CAUTOHIDEBAR_H_
#define APP_CHROME_BARS_CAUTOHIDEBAR_H_

#include "platform/kit/kit_ribbon_panel_menu.h"

inline constexpr UINT_PTR kAutoHideBarTimer = 1;
inline constexpr int kAutoHideBarAlphaStep = 20;
inline constexpr int kAutoHideBarAlphaLow = 50;
inline constexpr int kAutoHideBarAlphaHigh = 220;

class CAutoHideBar : public KitRibbonPanelMenu {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CAutoHideBar() = default;
  // Copies of bar's visible elements (the full-screen status bar).
  explicit CAutoHideBar(KitStatusBar* bar) : KitRibbonPanelMenu(bar) {}

  // The kit's popup creation at (x, y) (screen), then hidden, layered and
  // no longer the kit's active popup menu. The object deletes itself with
  // its window; on FALSE no window was made and it is the caller's.
  BOOL Create(FwWnd* owner, int x, int y, HMENU menu = nullptr, BOOL locked = FALSE,
              BOOL own_message = FALSE) override;

  // Places the bar's top-left corner at screen (kept inside the work area
  // of that point's monitor).
  void MoveTo(POINT screen);
  // Fades in (timer 1 at the fade-in interval) without activating.
  void ShowBar();
  // Waits the hide delay, then fades out and hides. While another kit
  // popup menu is open the bar stays as it is.
  void StartHide();

  int GetFadeAlpha() const { return alpha_step_; }
  void SetFadeAlpha(int alpha) { alpha_step_ = alpha; }
  int IsShowing() const { return showing_; }
  int GetHideDelay() const { return hide_delay_; }
  void SetHideDelay(int ms) { hide_delay_ = ms; }
  int GetCountdown() const { return countdown_; }
  int GetFadeInInterval() const { return fade_in_interval_; }
  int GetFadeOutInterval() const { return fade_out_interval_; }
  void SetIntervals(int fade_in_ms, int fade_out_ms) {
    fade_in_interval_ = fade_in_ms;
    fade_out_interval_ = fade_out_ms;
  }

  BOOL ClosesOnAppDeactivate() const override { return FALSE; }
  void OnTimer(UINT_PTR id) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;

 private:
  void ApplyAlpha();

  int alpha_step_ = kAutoHideBarAlphaLow;  // opacity of the next fade step
  int showing_ = 1;
  int hide_delay_ = 0;
  int countdown_ = 0;
  int fade_in_interval_ = 20;
  int fade_out_interval_ = 20;
};

#endif  // APP_CHROME_BARS_CAUTOHIDEBAR_H_
