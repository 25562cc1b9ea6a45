// The main frame's status bar: page navigation on the left, the page
// display buttons, the zoom percentage pane and the zoom slider on the
// right. It maps a view's zoom factor to the slider and the pane's text.
#ifndef APP_CHROME_CRIBBONSTATUSBAR_H_
#define APP_CHROME_CRIBBONSTATUSBAR_H_

#include <string>

#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_status_bar_pane.h"

// Element ids of the bar.
inline constexpr UINT kStatusNavigationGroup = 2403;
inline constexpr UINT kStatusPageDisplayGroup = 2402;
inline constexpr UINT kStatusZoomPane = 63578;
inline constexpr UINT kStatusZoomSlider = 63577;
inline constexpr UINT kStatusPageNumberBox = 1213;
// The bar's timer that shows the pending zoom.
inline constexpr UINT_PTR kStatusZoomTimer = 15;
inline constexpr DWORD kStatusBarStyle = 0x50008200;

// The zoom percentage pane: a fixed 85 x 18 pane whatever its text.
class CStatusBarPane : public KitStatusBarPane {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CStatusBarPane() = default;
  CStatusBarPane(UINT id, const char16_t* text, const char16_t* almost_large_text);
  SIZE GetRegularSize(HDC dc) override;
};

// The zoom slider (the class keeps this name), 100 px wide.
class CtatusBarSlider : public KitRibbonSlider {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CtatusBarSlider() = default;
  explicit CtatusBarSlider(UINT id) : KitRibbonSlider(id, 100, 0) {}
};

class CRibbonStatusBar : public KitStatusBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The bar as frame's child (id 0xE801) with its elements; each shown
  // only when elements_shown (the frame shows them while documents are
  // open). The zoom pane's drop-down is a copy of zoom_menu's first
  // pop-up (the caller keeps zoom_menu; null: no drop-down). FALSE when
  // the window cannot be made.
  BOOL CreateForFrame(FwWnd* frame, BOOL elements_shown, HMENU zoom_menu = nullptr);

  // Stores zoom (1.0 is 100 %) and starts timer 15 at 0 ms, on which the
  // slider and the pane show it.
  void ReportZoom(double zoom);
  double GetPendingZoom() const { return pending_zoom_; }
  // Moves the slider to zoom's position and writes its percentage into
  // the pane; nothing without either element.
  void UpdateZoomDisplay(double zoom, BOOL redraw);

  // Set by the frame while a French or German translation is active: the
  // zoom text then shows "," and "." swapped.
  void SetSwapDecimalSeparators(BOOL swap) { swap_separators_ = swap; }
  // The elements' labels again in the interface language.
  void TranslateLabels();

  void OnTimer(UINT_PTR id) override;
  // The kit's saved bar state is neither read nor written: whether the
  // bar shows is the frame's own setting.
  BOOL LoadState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  BOOL SaveState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  // No customisation menu: which elements show is the frame's choice.
  void OnRButtonUp(UINT flags, POINT point) override;

 private:
  double pending_zoom_ = 0;
  BOOL swap_separators_ = FALSE;
};

// The slider position (1-200) of a zoom factor, and the percentage of a
// slider position (0 beyond the range).
int Reader_ZoomToSliderPos(double zoom);
double Reader_SliderPosToPercent(int pos);
// "100%" for a whole factor, else the percentage with two decimals.
std::u16string Reader_FormatZoomPercent(double zoom);
// Exchanges "," and "." in text.
void Reader_SwapDecimalSeparators(std::u16string& text);
// The status bar's share of reporting a view's new zoom; a null bar does
// nothing.
void Reader_ReportZoomToStatusBar(CRibbonStatusBar* bar, double zoom);

#endif  // APP_CHROME_CRIBBONSTATUSBAR_H_
