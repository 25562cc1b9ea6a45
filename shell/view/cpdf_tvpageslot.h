// CPDF_TVPageSlot: the page window's record of one page of its document.
// It ties the engine's page to the object model's page view (the "region"
// the page view forwards its geometry to), tracks whether the page is
// shown, runs the page's open, close, visible and invisible actions, and
// draws the page's selection highlight and annotations.
#ifndef SHELL_VIEW_CPDF_TVPAGESLOT_H_
#define SHELL_VIEW_CPDF_TVPAGESLOT_H_

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CPDF_TVPreview;
class CReader_Page;
class CReader_PageView;

// The object model sees a slot only as this opaque region.
class CReader_PageRegion {};

class CPDF_TVPageSlot : public CReader_PageRegion {
 public:
  // Highlight colour and its constant alpha.
  static constexpr COLORREF kHighlightColor = 0x00A06400;  // RGB(0, 100, 160)
  static constexpr uint8_t kHighlightAlpha = 0x4F;

  // Borrowed: the window and the page outlive the slot. Makes the page
  // view and registers it with the page and the window's document view.
  CPDF_TVPageSlot(CPDF_TVPreview* window, CReader_Page* page);
  // Sends the invisible notice of a shown page, then unregisters and
  // deletes the page view.
  ~CPDF_TVPageSlot();
  CPDF_TVPageSlot(const CPDF_TVPageSlot&) = delete;
  CPDF_TVPageSlot& operator=(const CPDF_TVPageSlot&) = delete;

  int32_t GetPageIndex() const { return page_index_; }
  void SetPageIndex(int32_t index) { page_index_ = index; }
  // Borrowed: lives as long as the slot.
  CReader_PageView* GetPageView() const { return page_view_; }
  CReader_Page* GetPage() const { return page_; }
  CPDF_TVPreview* GetWindow() const { return window_; }

  // Window coordinates from the engine's layout; empty without a page.
  KL_RECT GetFrameRect();
  // Mode 0: the page's cell; mode 1: the page's rectangle.
  KL_RECT GetPageRect(int32_t mode);
  // The shown part of the page in page space (left, right, bottom, top);
  // empty when nothing is shown.
  CKL_FloatRect GetVisiblePageRect();
  // Appends the numbers of the current view's destination to `numbers`,
  // stores its type in `type` (1 XYZ ... 8 FitBV) and answers the new
  // count.
  int32_t GetCurrentDestination(int32_t* type, std::vector<float>* numbers);

  // Stores the engine's visibility; answers `visible` when set, else the
  // page's answer to being hidden (null when it was not shown).
  void* SetVisible(void* visible);
  bool IsVisible() const { return visible_ != nullptr; }
  // Prepares, loads and runs "PV"/"PI" and the page-view events when the
  // visibility changed since the last update.
  void UpdateVisibility();
  // The page's "C" and "O" actions and the page-view events.
  void OnPageClose();
  void OnPageOpen();

  // Edges included. `use_frame` 0 tests the cell (mode 0) instead.
  bool HitTest(int32_t x, int32_t y, bool use_frame);
  // False without a core page (nothing written).
  bool GetPageMatrix(CKL_Matrix& matrix);
  // The page's rectangle (mode 1) when GetPageMatrix can make a matrix of
  // it, so a caller that builds the matrix itself asks for the layout once;
  // false, with `rect` unchanged, when it cannot.
  bool GetMatrixRect(KL_RECT* rect);
  // Conversions; outputs unchanged without a page matrix. Device results
  // are made integers by adding 0.5 and truncating.
  void DeviceToPagePoint(int32_t x, int32_t y, float* out_x, float* out_y);
  void DeviceToPageRect(const KL_RECT& rect, CKL_FloatRect* out);
  void PageToDevicePoint(float x, float y, int32_t* out_x, int32_t* out_y);
  void PageToDeviceRect(const CKL_FloatRect& rect, KL_RECT* out);
  void ClientToScreen(int32_t x, int32_t y, int32_t* out_x, int32_t* out_y);
  void ScreenToClient(int32_t x, int32_t y, int32_t* out_x, int32_t* out_y);
  // The box of the character at a window point; false without a text
  // model or a character there.
  bool GetCharBoxAt(int32_t x, int32_t y, CKL_FloatRect* out);

  // Blends the page's selection rectangles that are not blended yet.
  void DrawSelection(HDC dc);
  // `draw` 1 adds the page-space rectangles to the highlight and blends the
  // new part once (`replace` 1: the old highlight is dropped first); 0
  // invalidates them and takes them out of the highlight.
  void UpdateHighlight(HDC dc, const std::vector<CKL_FloatRect>& rects, int32_t draw,
                       int32_t replace);
  // UpdateHighlight with `draw` 1 and `replace` 0, then the rectangles are
  // invalidated without erasing: a whole selection in one step.
  void AddHighlight(HDC dc, const std::vector<CKL_FloatRect>& rects);
  // The page's annotations: through the annotation handler manager when
  // the application has one, else the printable ones with appearances.
  // A page of a dynamic XFA form has widgets only, drawn by their handler
  // through the XFA page's own matrix.
  void DrawAnnotations(HDC dc);

 private:
  bool IsDynamicXFA();
  void DrawXFAWidgets(HDC dc);
  // `viewing_tool_only`: only while no authoring tool is current.
  void RunPageAction(const char* trigger, bool viewing_tool_only, bool skip_js_with_host_text);
  // Returns an owned region of the page-space rectangles in device space;
  // release with DeleteObject.
  HRGN DeviceRegion(const std::vector<CKL_FloatRect>& rects);
  // UpdateHighlight over a device region, which it may change.
  void UpdateHighlightRegion(HDC dc, HRGN added, int32_t draw, int32_t replace);

  struct RegionRelease {
    void operator()(HRGN region) const;
  };

  int32_t page_index_ = 0;
  CPDF_TVPreview* window_;
  CReader_PageView* page_view_ = nullptr;  // owned
  void* visible_ = nullptr;
  void* visible_before_ = nullptr;
  // The window area already blended with the highlight colour; null while
  // nothing is. Kept as a region, so growing a selection costs one combine.
  std::unique_ptr<std::remove_pointer_t<HRGN>, RegionRelease> highlight_;
  CReader_Page* page_;
};

#endif  // SHELL_VIEW_CPDF_TVPAGESLOT_H_
