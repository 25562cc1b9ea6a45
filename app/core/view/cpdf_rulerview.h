// CPDF_RulerView: one of the two rulers along the page window of a page
// display view. It keeps what the host feeds it (orientation, unit, the page
// window, zoom and origin) and whether a guide drag is under way; for now it
// paints its face and nothing more.
#ifndef APP_CORE_VIEW_CPDF_RULERVIEW_H_
#define APP_CORE_VIEW_CPDF_RULERVIEW_H_

#include <cstdint>

#include "app/core/view/creader_wnd.h"

class CPDF_TVPreview;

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
  // Kept only when above 0.
  void SetZoom(double zoom);
  double GetZoom() const { return zoom_; }
  // Ruler pixel of the value 0 along the ruler's axis.
  void SetOrigin(int32_t origin) { origin_ = origin; }
  int32_t GetOrigin() const { return origin_; }
  // 1 while a guide is dragged out of the ruler.
  int32_t IsDragging() const { return dragging_; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;

 private:
  double zoom_ = 1.0;
  int32_t unit_ = kInches;
  int32_t origin_ = 0;
  COLORREF background_ = RGB(255, 255, 255);
  COLORREF line_color_ = RGB(0, 0, 0);
  CPDF_TVPreview* page_window_ = nullptr;
  int32_t orientation_ = kHorizontal;
  int32_t dragging_ = 0;
  int32_t feedback_drawn_ = 0;
};

#endif  // APP_CORE_VIEW_CPDF_RULERVIEW_H_
