#include <algorithm>
#include <cstdlib>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/tools/creader_builtintools.h"
#include "app/objects/tools/reader_toolcursors.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace marqueezoom {

constexpr int32_t kZoomInCursor = 134;
constexpr int32_t kZoomOutCursor = 135;
constexpr int32_t kLimitCursor = 136;
// A movement below this many pixels in both directions is a click.
constexpr int32_t kClickSlop = 10;

// Where the page point lands after a zoom: the page view gives it back in
// window space and the view scrolls it to the middle of the client area.
void CentrePagePoint(CReader_PageView* pv, CReader_DocView* view, float x, float y) {
  IReader_PageWindow* window = pv->GetPageWindow();
  if (!window) return;
  int32_t px = 0, py = 0;
  pv->PageToDevice(x, y, &px, &py);
  const KL_RECT client = window->GetClientRect();
  const int32_t mid_x = (client.right - client.left) / 2;
  const int32_t mid_y = (client.bottom - client.top) / 2;
  POINT moved;
  view->ScrollBy(moved, px - mid_x, py - mid_y);
}

}  // namespace marqueezoom

CKL_ByteString CReader_MarqueeZoomTool::GetName() { return "Marquee Zoom"; }

void CReader_MarqueeZoomTool::ShowCursor(int32_t id) {
  cursor_ = id;
  Reader_ShowToolCursor(id);
}

void CReader_MarqueeZoomTool::UpdateCursor(double zoom) {
  at_limit_ = at_maximum_ = at_minimum_ = 0;
  if (zoom >= kMaxZoom) {
    if (zoom_in_) {
      at_limit_ = at_maximum_ = 1;
      ShowCursor(marqueezoom::kLimitCursor);
    } else {
      ShowCursor(marqueezoom::kZoomOutCursor);
    }
  } else if (zoom > kMinZoom) {
    ShowCursor(zoom_in_ ? marqueezoom::kZoomInCursor : marqueezoom::kZoomOutCursor);
  } else if (zoom_in_) {
    ShowCursor(marqueezoom::kZoomInCursor);
  } else {
    at_limit_ = at_minimum_ = 1;
    ShowCursor(marqueezoom::kLimitCursor);
  }
}

int32_t CReader_MarqueeZoomTool::OnKeyDown(uint32_t key, uint32_t) {
  if (key != VK_CONTROL) return 0;
  CReader_App* app = Reader_GetApp();
  IReader_FrameHost* frame = app ? app->GetFrameHost() : nullptr;
  if (HWND active = frame ? frame->GetActiveViewWindow() : nullptr) {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    RECT rect{};
    GetWindowRect(active, &rect);
    if (!PtInRect(&rect, cursor)) return 0;
  }
  zoom_in_ = 0;
  ShowCursor(at_minimum_ ? marqueezoom::kLimitCursor : marqueezoom::kZoomOutCursor);
  return 1;
}

int32_t CReader_MarqueeZoomTool::OnKeyUp(uint32_t key, uint32_t) {
  if (key != VK_CONTROL) return 0;
  zoom_in_ = 1;
  ShowCursor(at_maximum_ ? marqueezoom::kLimitCursor : marqueezoom::kZoomInCursor);
  return 1;
}

int32_t CReader_MarqueeZoomTool::OnLButtonDown(CReader_PageView*, uint32_t, const POINT* point) {
  dragging_ = 1;
  drag_start_ = drag_end_ = *point;
  return 0;
}

int32_t CReader_MarqueeZoomTool::OnLButtonUp(CReader_PageView* pv, uint32_t, const POINT* point) {
  return pv ? ZoomStep(pv, *point) : 0;
}

int32_t CReader_MarqueeZoomTool::OnLButtonDblClk(CReader_PageView* pv, uint32_t,
                                                 const POINT* point) {
  return pv ? ZoomStep(pv, *point) : 0;
}

void CReader_MarqueeZoomTool::DrawBand(CReader_PageView* pv, const POINT& corner) {
  HWND hwnd = pv->GetWindowHandle();
  HDC dc = hwnd ? GetDC(hwnd) : nullptr;
  if (!dc) return;
  HPEN pen = CreatePen(PS_DOT, 1, RGB(127, 127, 127));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  const int old_rop = SetROP2(dc, R2_XORPEN);
  MoveToEx(dc, drag_start_.x, drag_start_.y, nullptr);
  LineTo(dc, corner.x, drag_start_.y);
  LineTo(dc, corner.x, corner.y);
  LineTo(dc, drag_start_.x, corner.y);
  LineTo(dc, drag_start_.x, drag_start_.y);
  SetROP2(dc, old_rop);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  ReleaseDC(hwnd, dc);
}

int32_t CReader_MarqueeZoomTool::OnMouseMove(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!pv) return 0;
  UpdateCursor(pv->GetZoom());
  if (!dragging_ || at_limit_) return 0;
  // XOR twice restores the pixels: once over the old band, once for the new.
  DrawBand(pv, drag_end_);
  DrawBand(pv, *point);
  drag_end_ = *point;
  return 1;
}

int32_t CReader_MarqueeZoomTool::ZoomStep(CReader_PageView* pv, const POINT& point) {
  dragging_ = 0;
  CReader_DocView* view = pv->GetDocView();
  if (!view) return 1;
  const double zoom = pv->GetZoom();
  UpdateCursor(zoom);
  IReader_PageWindow* window = pv->GetPageWindow();
  const int32_t page_index = pv->GetPageIndex();

  if (std::abs(drag_start_.x - point.x) < marqueezoom::kClickSlop &&
      std::abs(drag_start_.y - point.y) < marqueezoom::kClickSlop) {
    if (page_index == -1) {
      if (window) window->ZoomStep(zoom_in_);
      return 1;
    }
    if (at_limit_ || !window) return 1;
    float x = 0, y = 0;
    pv->DeviceToPage(point.x, point.y, &x, &y);
    window->ZoomStep(zoom_in_);
    if (zoom_in_ ? zoom < kMaxZoom : zoom > kMinZoom) marqueezoom::CentrePagePoint(pv, view, x, y);
    UpdateCursor(pv->GetZoom());
    return 1;
  }

  // A drag: the band as last drawn, not the button-up point.
  int32_t left = std::max(std::min(drag_start_.x, drag_end_.x), 0);
  int32_t top = std::max(std::min(drag_start_.y, drag_end_.y), 0);
  const int32_t right = std::max(drag_start_.x, drag_end_.x);
  const int32_t bottom = std::max(drag_start_.y, drag_end_.y);
  if (right <= left || bottom <= top || !window) return 1;
  const KL_RECT client = window->GetClientRect();
  const float ratio =
      std::min(static_cast<float>(client.right - client.left) / static_cast<float>(right - left),
               static_cast<float>(client.bottom - client.top) / static_cast<float>(bottom - top));
  const double target =
      zoom_in_ ? std::min(zoom * ratio, kMaxZoom) : std::max(zoom / ratio, kMinZoom);
  if (page_index == -1) {
    view->SetZoom(1, static_cast<float>(target), 0, 0);
    return 1;
  }
  float x = 0, y = 0;
  pv->DeviceToPage((left + right) / 2, (top + bottom) / 2, &x, &y);
  view->SetZoom(1, static_cast<float>(target), 0, 0);
  marqueezoom::CentrePagePoint(pv, view, x, y);
  UpdateCursor(pv->GetZoom());
  return 1;
}
