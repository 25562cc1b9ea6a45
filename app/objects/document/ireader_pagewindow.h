// IReader_PageWindow: what the page views and document views of the object
// model ask of a view's page window, the window that lays the pages out,
// paints them and keeps one region per laid-out page. The application
// core's page window implements it; tests use fakes.
//
// A region stands for one laid-out page; it is opaque here. Regions come and
// go with the layout: a region pointer is valid until the page window lays
// out again or scrolls the page out of its layout, so callers look it up
// (GetRegion) at the start of every operation.
#ifndef APP_OBJECTS_DOCUMENT_IREADER_PAGEWINDOW_H_
#define APP_OBJECTS_DOCUMENT_IREADER_PAGEWINDOW_H_

#include <cstdint>
#include <vector>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CPDF_Array;
class CPDF_Page;
class CReader_DocView;
class CReader_PageRegion;
class CReader_PageView;

// The inputs of a region's page-to-window matrix: the page's rectangle in
// client coordinates (y down) and the layout's rotation in quarter turns,
// for CPDF_Page::PageToDeviceMatrix of the region's core page.
struct CReader_RegionGeometry {
  CPDF_Page* page = nullptr;  // borrowed: valid while the region lives
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t rotation = 0;
};

class IReader_PageWindow {
 public:
  virtual ~IReader_PageWindow() = default;

  // Regions. Borrowed: null when the page is not laid out.
  virtual CReader_PageRegion* GetRegion(int32_t page_index) = 0;
  // The region of a page index, made on demand together with its page view;
  // answers that page view (borrowed: lives as long as the region), null
  // outside the document's pages.
  virtual CReader_PageView* GetRegionPageView(int32_t page_index) = 0;
  // The per-page pointer the window keeps in the region; null when unset.
  virtual void* GetRegionData(CReader_PageRegion* region) = 0;
  // False when the region's core page cannot be had (nothing is written).
  virtual bool GetRegionGeometry(CReader_PageRegion* region, CReader_RegionGeometry& out) = 0;
  // The page's rectangle in client coordinates, frame included.
  virtual KL_RECT GetRegionRect(CReader_PageRegion* region) = 0;
  // The page's layout cell in client coordinates.
  virtual KL_RECT GetRegionCell(CReader_PageRegion* region) = 0;
  // The region's highlight region (painted in the window's highlight colour).
  virtual void AddHighlightRect(CReader_PageRegion* region, const KL_RECT& rect) = 0;
  virtual void RemoveHighlightRect(CReader_PageRegion* region, const KL_RECT& rect) = 0;
  // Paints the page rectangles as highlighted on `dc` (during the window's
  // paint), and they become the region's whole highlight.
  virtual void PaintHighlightRects(CReader_PageRegion* /*region*/, HDC /*dc*/,
                                   const std::vector<CKL_FloatRect>& /*rects*/) {}
  // Adds the page rectangles to the region's highlight, painted at once
  // (`add`), or takes them out and repaints what they covered: a whole
  // selection in one step. False when the window does not do that; the
  // caller then goes rectangle by rectangle.
  virtual bool HighlightPageRects(CReader_PageRegion* /*region*/,
                                  const std::vector<CKL_FloatRect>& /*rects*/, bool /*add*/) {
    return false;
  }

  // The window.
  virtual HWND GetWindowHandle() = 0;
  virtual KL_RECT GetClientRect() = 0;
  virtual void InvalidateRect(const KL_RECT& rect, int32_t erase) = 0;
  // What InvalidateRect of each rectangle does; a window may merge them
  // into its update region at once.
  virtual void InvalidateRects(const std::vector<KL_RECT>& rects, int32_t erase) {
    for (const KL_RECT& rect : rects) InvalidateRect(rect, erase);
  }
  virtual CReader_DocView* GetDocView() = 0;
  // Borrowed: the pen input panel, or null.
  virtual void* GetPenInputPanel() = 0;
  // Non-zero while the window is busy with a drag of its own.
  virtual int32_t IsBusy() = 0;
  virtual void* GetOCContext() = 0;
  // 1 when the display-mode object is in mode 2; 0 without one.
  virtual int32_t IsDisplayModeTwo() = 0;
  virtual int32_t OnXFAPageChange(void* xfa_page, int32_t kind) = 0;
  // The accessibility mode flag: 1 when only the pages shown are the
  // document object's children, 0 when every page is.
  virtual int32_t GetAccessibilityMode() { return 0; }
  // Web links found in the page text: the link record (a
  // Reader_WebLinkRecord, owned by the window) under the client point, null
  // when there is none or link detection is off; opening one answers
  // non-zero when it was opened.
  virtual void* FindWebLinkAt(int32_t /*x*/, int32_t /*y*/) { return nullptr; }
  virtual int32_t OpenWebLink(void* /*record*/) { return 0; }
  // One step of the window's zoom levels in (1) or out (0); 0 when nothing
  // changed.
  virtual int32_t ZoomStep(int32_t /*in*/) { return 0; }
  // Ruler guide drags: starting answers 1 when a guide lies under the point
  // (the drag then runs); dropping places the guide, ends the drag and
  // repaints.
  virtual int32_t BeginGuideDrag(int32_t /*x*/, int32_t /*y*/) { return 0; }
  virtual int32_t IsDraggingGuide() { return 0; }
  virtual void MoveGuideDrag(int32_t /*x*/, int32_t /*y*/) {}
  virtual void DropGuide(int32_t /*x*/, int32_t /*y*/) {}
  virtual int32_t IsOverGuide(int32_t /*x*/, int32_t /*y*/) { return 0; }
  // 1 while the window shows a rubber-band rectangle of its own.
  virtual int32_t IsRubberBandShown() { return 0; }
  // 1 while Hand is taken only as long as the space bar is held.
  virtual int32_t IsTemporaryHand() { return 0; }

  // Layout.
  virtual int32_t GetPageCount() = 0;
  virtual int32_t GetRotation() = 0;
  virtual int32_t GetPageLayout() = 0;
  // 1 when the layout shows the pages in reverse order.
  virtual int32_t IsReverseOrder() = 0;
  virtual int32_t GetCurrentPage() = 0;
  // Marks the layout dirty and lays the pages out again.
  virtual int32_t Relayout() = 0;
  virtual int32_t HasLayout() = 0;
  virtual int32_t GetZoomMode() = 0;
  virtual double GetZoom() = 0;
  // Stored and applied at the next layout.
  virtual void SetPendingViewState(int32_t mode, float zoom, int32_t x, int32_t y) = 0;
  // 0 before the first layout; else the zoom is taken, the window repaints
  // and the frame is told.
  virtual int32_t SetZoom(int32_t kind, float factor, int32_t x, int32_t y) = 0;
  // Answers the distance actually scrolled.
  virtual POINT ScrollBy(int32_t dx, int32_t dy) = 0;
  virtual int32_t ScrollPointTo(int32_t window_x, int32_t window_y, int32_t content_x,
                                int32_t content_y) = 0;
  // Makes the page current (clamped), scrolls the page point to the middle.
  virtual void CenterPagePoint(int32_t page_index, float x, float y) = 0;
  // Makes the page current, positions the layout at the page point,
  // repaints and tells the frame.
  virtual void GoToPosition(int32_t page_index, float x, float y) = 0;
  // Kinds 0 to 3.
  virtual void SetPosition(int32_t kind) = 0;
  virtual int32_t PreviousPage() = 0;
  virtual int32_t NextPage() = 0;
  // Goes to the page through the view; `dest` (borrowed for the call) is a
  // destination array, null for the top of the page.
  virtual void GoToDestination(int32_t page_index, CPDF_Array* dest) = 0;

  // The document's page operations keep the layout's page items in step
  // (indexes in the document's pages; insertions count after the change,
  // removals before it). Position: the page and offsets shown, saved before
  // an insertion and shown again after it when the caller keeps it. The
  // bodies do nothing, for windows without a layout.
  virtual void InsertPagesIntoLayout(int32_t /*index*/, int32_t /*count*/) {}
  virtual void RemovePagesFromLayout(int32_t /*index*/, int32_t /*count*/) {}
  virtual void ReplacePagesInLayout(int32_t /*index*/, int32_t /*count*/) {}
  virtual void ReloadPageInLayout(int32_t /*index*/) {}
  virtual void SwapPagesInLayout(int32_t /*a*/, int32_t /*b*/) {}
  virtual void SavePosition() {}
  virtual void RestorePosition() {}

  // Forgets what was rendered of the page, so that its next paint renders
  // it again: for changes the window cannot see itself, such as a layer's
  // visibility in the view's optional-content context. The body does
  // nothing, for windows that render on every paint.
  virtual void ResetPageRendering(int32_t /*page_index*/) {}

  // The page indices [first, last] whose regions may lie within the client
  // rows [top, bottom): every other page lies wholly above or below them,
  // so a painter of a band need not ask for their rectangles. Empty when
  // last < first. The body answers every page.
  virtual void GetPagesNear(int32_t /*top*/, int32_t /*bottom*/, int32_t& first, int32_t& last) {
    first = 0;
    last = INT32_MAX;
  }
};

#endif  // APP_OBJECTS_DOCUMENT_IREADER_PAGEWINDOW_H_
