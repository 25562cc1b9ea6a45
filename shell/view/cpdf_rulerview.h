// CPDF_RulerView: one of the two rulers along the page window of a page
// display view. It draws a scale of distances from the current page's
// top-left corner in one of five units at the page window's zoom, and turns
// mouse input into guides: a drag from the ruler onto the page drops a guide
// where the button is released, a double click drops one across the ruler,
// and a right click opens the host's ruler menu.
//
// The host (CPDF_DisplayPageView) places the rulers so that a horizontal
// ruler's x is a page-window x and a vertical ruler's y a page-window y, and
// feeds them the page's origin and the zoom after every paint of the page
// window; the rulers keep no other state of the view.
#ifndef SHELL_VIEW_CPDF_RULERVIEW_H_
#define SHELL_VIEW_CPDF_RULERVIEW_H_

#include <cstdint>
#include <string>

#include "app/chrome/views/creader_wnd.h"

class CPDF_DisplayPageView;
class CPDF_TVPreview;

// The minor step of a scale: `step` in the ruler's unit, `half` minor steps
// between a label tick and the medium tick after it (a label every 2 x half
// steps), and `points`, the step in points at the zoom (-1 for an unknown
// unit).
struct CPDF_RulerStep {
  double step = 0;
  int32_t half = 0;
  double points = -1;
};

// The first tick at or after the ruler's start: its ruler pixel and its
// index in minor steps from the origin (negative before the origin).
struct CPDF_RulerFirstTick {
  int32_t position = 0;
  int64_t index = 0;
};

class CPDF_RulerView : public CReader_Wnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  enum Orientation : int32_t { kHorizontal = 1, kVertical = 2 };
  // Units: the command ids of the ruler menu.
  enum Unit : int32_t {
    kPoints = 2347,
    kPicas = 2348,
    kMillimeters = 2349,
    kCentimeters = 2350,
    kInches = 2351,
  };
  static constexpr COLORREF kFeedbackColor = RGB(255, 105, 55);
  // Minor ticks closer than this (device pixels) would run into one band,
  // and spacings above the second bound would overflow pixel arithmetic:
  // such a scale is not drawn.
  static constexpr double kMinTickSpacing = 1.0;
  static constexpr double kMaxTickSpacing = 1 << 30;

  CPDF_RulerView() = default;
  ~CPDF_RulerView() override = default;

  void SetOrientation(int32_t orientation) { orientation_ = orientation; }
  int32_t GetOrientation() const { return orientation_; }
  // Returns the previous unit; the caller repaints.
  int32_t SetUnit(int32_t unit);
  int32_t GetUnit() const { return unit_; }
  // Borrowed: the page window outlives the ruler.
  void SetPageWindow(CPDF_TVPreview* page_window) { page_window_ = page_window; }
  CPDF_TVPreview* GetPageWindow() const { return page_window_; }
  // Kept only when above 0 and finite.
  void SetZoom(double zoom);
  double GetZoom() const { return zoom_; }
  // Ruler pixel of the value 0 along the ruler's axis.
  void SetOrigin(int32_t origin) { origin_ = origin; }
  int32_t GetOrigin() const { return origin_; }
  COLORREF GetBackgroundColor() const { return background_; }
  COLORREF GetLineColor() const { return line_color_; }
  // 1 once the mouse moved with the left button held on this ruler.
  int32_t IsDragging() const { return dragging_; }
  // 1 while a guide line of this ruler is drawn on the page window.
  int32_t IsFeedbackDrawn() const { return feedback_drawn_; }

  // The scale's minor step for a zoom and unit.
  static CPDF_RulerStep ComputeTickStep(double zoom, int32_t unit);
  // Device pixels between minor ticks: the step in points at dpi.
  static double TickSpacing(const CPDF_RulerStep& step, int32_t dpi);
  // The first tick for an origin and a tick spacing (pixels); false when
  // the spacing is outside kMinTickSpacing..kMaxTickSpacing or not a number.
  static bool FindFirstTick(int32_t origin, double spacing, CPDF_RulerFirstTick* first);

  // Calls visit(position, index, kind) for each tick from the first one
  // while its position stays below end, spacing pixels apart. half > 0.
  enum TickKind : int32_t { kLabelTick, kMediumTick, kShortTick };
  template <typename Visit>
  static void WalkTicks(int32_t half, double spacing, const CPDF_RulerFirstTick& first, int32_t end,
                        Visit&& visit) {
    const int64_t labels = 2 * static_cast<int64_t>(half);
    int64_t index = first.index;
    int64_t phase = ((index % labels) + labels) % labels;
    const double start = first.position;
    for (double offset = 0; end - start > offset; offset += spacing) {
      visit(static_cast<int32_t>(start + offset), index,
            phase == 0 ? kLabelTick : (phase == half ? kMediumTick : kShortTick));
      ++index;
      if (++phase == labels) phase = 0;
    }
  }
  // The label of the tick at index: its distance from the origin without
  // sign, as "%g".
  static std::u16string FormatLabel(int64_t index, double step);

  // Draws the scale into dc over rect (the client area).
  void DrawHorizontal(HDC dc, const RECT& rect);
  void DrawVertical(HDC dc, const RECT& rect);
  // The XOR guide line on the page window for a ruler point.
  void DrawGuideFeedback(int32_t x, int32_t y);

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;

 private:
  // The step and the first tick for the ruler's axis on dc; false when
  // there is no scale to draw.
  bool PrepareScale(HDC dc, int32_t dpi_index, CPDF_RulerStep* step, double* spacing,
                    CPDF_RulerFirstTick* first) const;
  // A ruler point in page-window coordinates.
  POINT ToPageWindow(POINT point) const;
  CPDF_DisplayPageView* GetHost() const;
  void ClearDrag();

  double zoom_ = 1.0;
  int32_t unit_ = kInches;
  int32_t origin_ = 0;
  COLORREF background_ = RGB(255, 255, 255);
  COLORREF line_color_ = RGB(0, 0, 0);
  CPDF_TVPreview* page_window_ = nullptr;
  int32_t orientation_ = kHorizontal;
  // The drag block, cleared together on every left-button release.
  int32_t dragging_ = 0;
  int32_t feedback_drawn_ = 0;
  int32_t button_down_ = 0;
  int32_t last_x_ = 0;
  int32_t last_y_ = 0;
};

#endif  // SHELL_VIEW_CPDF_RULERVIEW_H_
