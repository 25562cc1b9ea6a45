// The router's drag outline: kept per page view and painted over the page
// window after each paint.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"

namespace annotoutline {

// Room for the border's half width and its square caps.
constexpr KL_INT32 kBoxGrowth = 2;

// A top-down 32-bit DIB section selected into a memory DC, released with
// the object.
class MemorySurface {
 public:
  MemorySurface(HDC reference, int32_t width, int32_t height) {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    section_ = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (!section_ || !bits_) return;
    dc_ = CreateCompatibleDC(reference);
    if (dc_) old_ = SelectObject(dc_, section_);
  }
  ~MemorySurface() {
    if (dc_) {
      SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (section_) DeleteObject(section_);
  }
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;

  bool IsValid() const { return dc_ && bits_; }
  HDC dc() const { return dc_; }
  KL_BYTE* bits() const { return static_cast<KL_BYTE*>(bits_); }

 private:
  HBITMAP section_ = nullptr;
  void* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Whether the view lists the page view. Compares pointers only: a page
// view its window dropped without telling the router is never touched.
bool ViewShows(CReader_DocView* view, CReader_PageView* page_view) {
  if (!view || !page_view) return false;
  const std::vector<CReader_PageView*>& listed = view->GetPageViews();
  return std::find(listed.begin(), listed.end(), page_view) != listed.end();
}

}  // namespace annotoutline

void CReader_AnnotCapture::SetDragRect(CReader_PageView* page_view, const KL_RECT& rect) {
  outline_.AddRect(page_view, rect);
}

void CReader_AnnotCapture::AddDragPoint(CReader_PageView* page_view, const POINT& point,
                                        int32_t flag, int32_t selector) {
  outline_.AddPoint(page_view, point, flag, selector);
}

void CReader_AnnotCapture::ClearDragOutline() { outline_.Clear(); }

void CReader_AnnotCapture::ForgetView(CReader_DocView* view) {
  if (annotoutline::ViewShows(view, outline_.GetPageView())) outline_.Clear();
}

void CReader_AnnotCapture::PaintDragOutline(CReader_DocView* view, HDC dc) {
  CReader_PageView* page_view = outline_.GetPageView();
  if (!dc || outline_.IsEmpty() || !annotoutline::ViewShows(view, page_view)) return;
  IReader_PageWindow* window = page_view->GetPageWindow();
  if (!window) return;
  const KL_RECT client = window->GetClientRect();
  const int32_t width = client.right - client.left;
  const int32_t height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;

  const CKL_FloatRect bounds = outline_.GetBorderPath().GetBoundingBox();
  // The path's float box has bottom < top; in the window that is top first.
  KL_RECT box{static_cast<KL_INT32>(std::floor(bounds.left)) - annotoutline::kBoxGrowth,
              static_cast<KL_INT32>(std::floor(bounds.bottom)) - annotoutline::kBoxGrowth,
              static_cast<KL_INT32>(std::ceil(bounds.right)) + annotoutline::kBoxGrowth,
              static_cast<KL_INT32>(std::ceil(bounds.top)) + annotoutline::kBoxGrowth};
  box.Intersect(KL_RECT{0, 0, width, height});
  if (box.IsEmpty()) return;

  annotoutline::MemorySurface surface(dc, width, height);
  if (!surface.IsValid()) return;
  const int32_t box_width = box.right - box.left;
  const int32_t box_height = box.bottom - box.top;
  BitBlt(surface.dc(), box.left, box.top, box_width, box_height, dc, box.left, box.top, SRCCOPY);

  CKL_Bitmap bitmap;
  if (!bitmap.Create(width, height, KL_DIB_Rgb32, surface.bits(), width * 4)) return;
  CKL_BitmapDevice device;
  if (!device.Attach(&bitmap, 0, false, nullptr, false)) return;
  device.SetClipRect(box);
  device.DrawPath(&outline_.GetFillPath(), nullptr, nullptr, kDragOutlineFillColor, 0,
                  KL_FILL_WINDING);
  CKL_GraphStateData stroke;
  stroke.line_width_ = kDragOutlineBorderWidth;
  stroke.line_cap_ = CKL_GraphStateData::LineCapSquare;
  device.DrawPath(&outline_.GetBorderPath(), nullptr, &stroke, 0, kDragOutlineBorderColor, 0);

  BitBlt(dc, box.left, box.top, box_width, box_height, surface.dc(), box.left, box.top, SRCCOPY);
}
