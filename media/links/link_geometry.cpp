#include "media/links/link_geometry.h"

#include <algorithm>
#include <cmath>

#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "media/links/creader_linkannot.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"

namespace link_geometry {

// Edges whose ends are this close in x are treated as vertical, so the
// crossing test never divides by a tiny difference.
constexpr float kVerticalEpsilon = 0.0001f;

POINT ToDevice(CReader_PageView* page_view, const CKL_PointF& point) {
  int32_t x = 0;
  int32_t y = 0;
  page_view->PageToDevice(point.x, point.y, &x, &y);
  return POINT{x, y};
}

// Selects objects into a DC for one drawing and puts the old ones back.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ pen, HGDIOBJ brush)
      : dc_(dc),
        old_pen_(pen ? SelectObject(dc, pen) : nullptr),
        old_brush_(brush ? SelectObject(dc, brush) : nullptr) {}
  ~Selection() {
    if (old_brush_) SelectObject(dc_, old_brush_);
    if (old_pen_) SelectObject(dc_, old_pen_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_pen_;
  HGDIOBJ old_brush_;
};

HPEN GeometricPen(COLORREF color) {
  LOGBRUSH brush{BS_SOLID, color, 0};
  return ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &brush, 0, nullptr);
}

}  // namespace link_geometry

void Link_MakeGrips(const KL_RECT& rect, std::vector<KL_RECT>& grips) {
  const int32_t cx = (rect.left + rect.right) / 2;
  const int32_t cy = (rect.top + rect.bottom) / 2;
  const POINT centres[8] = {
      {rect.left, rect.top},     {cx, rect.top},    {rect.right, rect.top},   {rect.right, cy},
      {rect.right, rect.bottom}, {cx, rect.bottom}, {rect.left, rect.bottom}, {rect.left, cy}};
  for (const POINT& c : centres) grips.push_back(KL_RECT{c.x - 3, c.y - 3, c.x + 3, c.y + 3});
}

void Link_DrawRect(HDC dc, const KL_RECT& rect, COLORREF color, bool fill, int pen_width) {
  if (!dc) return;
  if (fill) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    return;
  }
  HPEN pen = CreatePen(PS_SOLID, pen_width, color);
  {
    link_geometry::Selection use(dc, pen, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
  DeleteObject(pen);
}

void Link_DrawXorLine(HDC dc, const POINT& from, const POINT& to) {
  if (!dc) return;
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  const int old_rop = SetROP2(dc, R2_NOT);
  {
    link_geometry::Selection use(dc, pen, GetStockObject(HOLLOW_BRUSH));
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
  }
  SetROP2(dc, old_rop);
  DeleteObject(pen);
}

void Link_DrawPolylineXor(CReader_LinkAnnot* link, CReader_PageView* page_view, int dx, int dy) {
  if (!link || !page_view) return;
  std::vector<CKL_PointF> points;
  link->GetQuadPoints(points);
  if (points.empty()) return;
  HWND window = page_view->GetWindowHandle();
  HDC dc = GetDC(window);
  if (!dc) return;
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  const int old_rop = SetROP2(dc, R2_NOTXORPEN);
  {
    link_geometry::Selection use(dc, pen, nullptr);
    const POINT first = link_geometry::ToDevice(page_view, points[0]);
    MoveToEx(dc, first.x + dx, first.y + dy, nullptr);
    for (size_t i = 1; i < points.size(); ++i) {
      const POINT p = link_geometry::ToDevice(page_view, points[i]);
      LineTo(dc, p.x + dx, p.y + dy);
    }
    LineTo(dc, first.x + dx, first.y + dy);
  }
  SetROP2(dc, old_rop);
  DeleteObject(pen);
  ReleaseDC(window, dc);
}

void Link_DrawGeometricLine(HDC dc, const POINT& from, const POINT& to, COLORREF color) {
  if (!dc) return;
  HPEN pen = link_geometry::GeometricPen(color);
  {
    link_geometry::Selection use(dc, pen, nullptr);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
  }
  DeleteObject(pen);
}

void Link_DrawQuadEdge(HDC dc, CReader_PageView* page_view, COLORREF color, const CKL_PointF& a,
                       const CKL_PointF& b, bool focus) {
  if (!dc || !page_view) return;
  const COLORREF x = color ^ 0xAAAAAA;
  const POINT pa = link_geometry::ToDevice(page_view, a);
  const POINT pb = link_geometry::ToDevice(page_view, b);
  HPEN pen = link_geometry::GeometricPen(x);
  HBRUSH brush = CreateSolidBrush(focus ? x : RGB(255, 255, 255));
  {
    link_geometry::Selection use(dc, pen, brush);
    MoveToEx(dc, pa.x, pa.y, nullptr);
    LineTo(dc, pb.x, pb.y);
    for (const POINT& p : {pa, pb}) Rectangle(dc, p.x - 3, p.y - 3, p.x + 4, p.y + 4);
  }
  DeleteObject(brush);
  DeleteObject(pen);
}

void Link_DrawQuadSelection(HDC dc, CReader_LinkAnnot* link, CReader_PageView* page_view,
                            COLORREF color, bool focus) {
  if (!link) return;
  std::vector<CKL_PointF> points;
  link->GetQuadPoints(points);
  for (size_t i = 0; i < points.size(); ++i)
    Link_DrawQuadEdge(dc, page_view, color, points[i], points[(i + 1) % points.size()], focus);
}

void Link_InvalidatePoints(CReader_PageView* page_view, const std::vector<CKL_PointF>& points) {
  if (!page_view || points.empty()) return;
  KL_RECT box{};
  for (size_t i = 0; i < points.size(); ++i) {
    const POINT p = link_geometry::ToDevice(page_view, points[i]);
    if (i == 0) {
      box = KL_RECT{p.x, p.y, p.x, p.y};
      continue;
    }
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  box = KL_RECT{box.left - 5, box.top - 5, box.right + 5, box.bottom + 5};
  if (IReader_PageWindow* window = page_view->GetPageWindow()) window->InvalidateRect(box, 1);
}

KL_RECT Link_ClampRectToView(CReader_PageView* page_view, const KL_RECT& rect) {
  if (!page_view) return rect;
  KL_RECT page{};
  page_view->GetPageRect(&page);
  KL_RECT out = rect;
  out.left = std::max(out.left, page.left);
  out.top = std::max(out.top, page.top);
  out.right = std::min(out.right, page.right);
  out.bottom = std::min(out.bottom, page.bottom);
  return out;
}

POINT Link_ClampPointToView(CReader_PageView* page_view, const POINT& point) {
  if (!page_view) return point;
  KL_RECT page{};
  page_view->GetPageRect(&page);
  POINT out = point;
  out.x = std::min(std::max(out.x, page.left), page.right);
  out.y = std::min(std::max(out.y, page.top), page.bottom);
  return out;
}

long double Link_VectorCosine(const CKL_PointF& a, const CKL_PointF& b) {
  const long double ax = a.x, ay = a.y, bx = b.x, by = b.y;
  return (ax * bx + ay * by) / (std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by));
}

bool Link_PointInRect(const CKL_PointF& point, const CKL_FloatRect& rect) {
  return rect.left <= point.x && point.x <= rect.right && rect.bottom <= point.y &&
         point.y <= rect.top;
}

bool Link_PointInPolygon(const CKL_PointF& point, const std::vector<CKL_PointF>& polygon) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  const float px = point.x;
  const float py = point.y;
  int crossings = 0;
  for (size_t j = 0; j < n; ++j) {
    const CKL_PointF& a = polygon[j];
    const CKL_PointF& b = polygon[(j + 1) % n];
    // With equal y the edge's first point is the high end.
    const bool a_high = a.y >= b.y;
    const CKL_PointF& lo = a_high ? b : a;
    const CKL_PointF& hi = a_high ? a : b;
    const float xl = lo.x, yl = lo.y, xh = hi.x, yh = hi.y;
    if (std::fabs(xl - xh) < link_geometry::kVerticalEpsilon &&
        std::fabs(yl - yh) < link_geometry::kVerticalEpsilon)
      continue;
    if (!(yl <= py && py <= yh) || py == yh) continue;
    if (px > xl && px > xh) continue;
    if (std::fabs(xl - xh) >= link_geometry::kVerticalEpsilon) {
      const double ye = yh + static_cast<double>(yl - yh) * (px - xh) / (xl - xh);
      if (xl > xh ? !(py <= ye) : !(py >= ye)) continue;
    }
    ++crossings;
  }
  return (crossings % 2) == 1;
}

void Link_PixelsToPoints(float width, float height, float scale, float* out_width,
                         float* out_height) {
  HDC screen = GetDC(nullptr);
  int dpi_x = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  int dpi_y = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  if (dpi_x <= 0) dpi_x = 96;
  if (dpi_y <= 0) dpi_y = 96;
  if (out_width) *out_width = width / static_cast<float>(dpi_x) / scale;
  if (out_height) *out_height = height / static_cast<float>(dpi_y) / scale;
}

CKL_FloatRect Link_DeflateRect(const CKL_FloatRect& rect, float dx, float dy) {
  CKL_FloatRect out(rect.left + dx, rect.right - dx, rect.bottom + dy, rect.top - dy);
  out.Normalize();
  return out;
}

void Link_DrawColorButton(const DRAWITEMSTRUCT& item, const COLORREF* color, HBITMAP empty_picture,
                          bool shift_inactive) {
  constexpr int kSwatch = 19;
  HDC dc = item.hDC;
  RECT frame = item.rcItem;
  const bool inactive = (item.itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  UINT state = DFCS_BUTTONPUSH;
  if (inactive)
    state |= DFCS_INACTIVE;
  else if (pushed)
    state |= DFCS_PUSHED;
  ::DrawFrameControl(dc, &frame, DFC_BUTTON, state);
  const int cx = ::GetSystemMetrics(SM_CXEDGE);
  const int cy = ::GetSystemMetrics(SM_CYEDGE);
  const int shift = pushed || (shift_inactive && inactive) ? 1 : 0;
  if (color) {
    RECT swatch{cx + shift, cy + shift, cx + shift + kSwatch, cy + shift + kSwatch};
    HBRUSH brush = ::CreateSolidBrush(*color);
    ::FillRect(dc, &swatch, brush);
    ::DeleteObject(brush);
  } else if (empty_picture) {
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, empty_picture);
    BITMAP info{};
    ::GetObjectW(empty_picture, sizeof(info), &info);
    const int size = shift ? kSwatch - 1 : kSwatch;
    ::TransparentBlt(dc, cx + shift, cy + shift, size, size, memory, 0, 0, info.bmWidth,
                     info.bmHeight, 0xFFFFFF);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
  }
  if (item.itemState & ODS_FOCUS) {
    RECT focus = frame;
    ::InflateRect(&focus, -cx - 1, -cy - 1);
    ::DrawFocusRect(dc, &focus);
  }
}
