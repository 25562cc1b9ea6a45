#include "markup/drawing/feedback/reader_drawingfeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/base/creader_annotdefaults.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/annots/creader_polygonannot.h"
#include "markup/drawing/annots/creader_polylineannot.h"
#include "markup/drawing/shapes/reader_shapepaths.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_paint.h"

namespace drawingfeedback_detail {

constexpr double kFeedbackPi = 3.14159265358979323846;

// The page view's window DC with the NOT-XOR mix and a pen, given back
// with the pen deleted at the end of the scope.
class XorDC {
 public:
  XorDC(CReader_PageView* page_view, HPEN pen) : hwnd_(page_view->GetWindowHandle()), pen_(pen) {
    dc_ = GetDC(hwnd_);
    if (!dc_) return;
    old_rop_ = SetROP2(dc_, R2_NOTXORPEN);
    if (pen_) old_pen_ = SelectObject(dc_, pen_);
  }
  ~XorDC() {
    if (dc_) {
      if (old_pen_) SelectObject(dc_, old_pen_);
      SetROP2(dc_, old_rop_);
      ReleaseDC(hwnd_, dc_);
    }
    if (pen_) DeleteObject(pen_);
  }
  XorDC(const XorDC&) = delete;
  XorDC& operator=(const XorDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND hwnd_;
  HPEN pen_;
  HDC dc_ = nullptr;
  HGDIOBJ old_pen_ = nullptr;
  int old_rop_ = R2_COPYPEN;
};

HPEN GeometricPen(COLORREF color) {
  LOGBRUSH brush{};
  brush.lbStyle = BS_SOLID;
  brush.lbColor = color;
  return ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 1, &brush, 0, nullptr);
}

POINT ToDevice(CReader_PageView* page_view, const CKL_PointF& p, int32_t dx = 0, int32_t dy = 0) {
  int32_t x = 0, y = 0;
  page_view->PageToDevice(p.x, p.y, &x, &y);
  return POINT{x + dx, y + dy};
}

COLORREF AnnotColor(CReader_MarkupAnnot* annot) {
  uint32_t color = 0;
  annot->GetColor(color);
  return color;
}

void DrawXorVertices(CReader_MarkupAnnot* annot, CReader_PageView* page_view, int32_t dx,
                     int32_t dy, const CKL_ArrayTemplate<CKL_PointF>* points, bool closed) {
  if (!points || points->GetSize() == 0) return;
  XorDC xor_dc(page_view, CreatePen(PS_SOLID, 1, Reader_XorColor(AnnotColor(annot))));
  if (!xor_dc.dc()) return;
  const POINT first = ToDevice(page_view, (*points)[0], dx, dy);
  MoveToEx(xor_dc.dc(), first.x, first.y, nullptr);
  for (KL_INT32 i = 1; i < points->GetSize(); ++i) {
    const POINT p = ToDevice(page_view, (*points)[i], dx, dy);
    LineTo(xor_dc.dc(), p.x, p.y);
  }
  if (closed) LineTo(xor_dc.dc(), first.x, first.y);
}

// A 7 x 7 grip around (x, y) with the DC's pen and the brush.
void Grip(HDC dc, int32_t x, int32_t y) { Rectangle(dc, x - 3, y - 3, x + 4, y + 4); }

KL_UINT32 Argb(COLORREF color) {
  return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

struct Pt {
  double x, y;
};
Pt Add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt Scale(Pt a, double k) { return {a.x * k, a.y * k}; }
Pt Turn(Pt v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A path in device pixels, stroked on a device over the DC.
class DevicePath {
 public:
  void Move(Pt p) {
    points_.push_back({static_cast<KL_FLOAT>(p.x), static_cast<KL_FLOAT>(p.y), KL_PT_MOVETO});
  }
  void Line(Pt p) {
    points_.push_back({static_cast<KL_FLOAT>(p.x), static_cast<KL_FLOAT>(p.y), KL_PT_LINETO});
  }
  void Curve(Pt a, Pt b, Pt c) {
    for (Pt p : {a, b, c})
      points_.push_back({static_cast<KL_FLOAT>(p.x), static_cast<KL_FLOAT>(p.y), KL_PT_BEZIERTO});
  }
  bool Empty() const { return points_.empty(); }
  void Stroke(CKL_RenderDevice& device, const CKL_GraphStateData& state, KL_UINT32 argb) const {
    if (points_.size() < 2) return;
    CKL_PathData path;
    if (!path.SetPointCount(static_cast<KL_INT32>(points_.size()))) return;
    for (size_t i = 0; i < points_.size(); ++i)
      path.SetPoint(static_cast<KL_INT32>(i), points_[i].x, points_[i].y, points_[i].flag);
    device.DrawPath(&path, nullptr, &state, 0, argb, KL_FILL_NONE);
  }

 private:
  std::vector<KL_PATHPOINT> points_;
};

// One ending at p; out points from the line outwards, normalised.
void EndingPath(DevicePath& path, int32_t style, int32_t border_style, Pt p, Pt out, double s,
                double d) {
  const Pt across{-out.y, out.x};
  const double k30 = kFeedbackPi / 6, k45 = kFeedbackPi / 4;
  switch (style) {
    case kReaderLineEndSquare: {
      Pt corners[4];
      for (int i = 0; i < 4; ++i)
        corners[i] = Add(p, Scale(Turn(out, k45 + i * kFeedbackPi / 2), d));
      path.Move(corners[0]);
      for (int i = 1; i < 4; ++i) path.Line(corners[i]);
      path.Line(corners[0]);
      if (border_style == 1) path.Line(corners[1]);
      break;
    }
    case kReaderLineEndCircle: {
      const double l = std::trunc(p.x - s), r = std::trunc(p.x + s);
      const double t = std::trunc(p.y - s), b = std::trunc(p.y + s);
      const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
      const double kx = rx * 0.5522848, ky = ry * 0.5522848;
      path.Move({l, cy});
      path.Curve({l, cy - ky}, {cx - kx, t}, {cx, t});
      path.Curve({cx + kx, t}, {r, cy - ky}, {r, cy});
      path.Curve({r, cy + ky}, {cx + kx, b}, {cx, b});
      path.Curve({cx - kx, b}, {l, cy + ky}, {l, cy});
      break;
    }
    case kReaderLineEndDiamond: {
      const Pt first = Add(p, Scale(out, d));
      path.Move(first);
      path.Line(Add(p, Scale(across, d)));
      path.Line(Add(p, Scale(out, -d)));
      path.Line(Add(p, Scale(across, -d)));
      path.Line(first);
      break;
    }
    case kReaderLineEndOpenArrow:
    case kReaderLineEndClosedArrow: {
      const Pt back{-out.x, -out.y};
      const Pt w1 = Add(p, Scale(Turn(back, k30), 2 * s));
      const Pt w2 = Add(p, Scale(Turn(back, -k30), 2 * s));
      if (style == kReaderLineEndOpenArrow) {
        path.Move(w1);
        path.Line(p);
        path.Line(w2);
      } else {
        path.Move(p);
        path.Line(w1);
        path.Line(w2);
        path.Line(p);
        if (border_style == 1) path.Line(w1);
      }
      break;
    }
    case kReaderLineEndButt:
      path.Move(p);
      path.Line(Add(p, Scale(across, s)));
      path.Line(Add(p, Scale(across, -s)));
      break;
    case kReaderLineEndROpenArrow:
    case kReaderLineEndRClosedArrow: {
      const Pt w1 = Add(p, Scale(Turn(out, k30), 2 * s));
      const Pt w2 = Add(p, Scale(Turn(out, -k30), 2 * s));
      if (style == kReaderLineEndROpenArrow) {
        path.Move(p);
        path.Line(w1);
        path.Move(p);
        path.Line(w2);
      } else {
        path.Move(p);
        path.Line(w1);
        path.Line(w2);
        path.Line(p);
        if (border_style == 1) path.Line(w1);
      }
      break;
    }
    case kReaderLineEndSlash: {
      const Pt slant = Turn(across, k45);
      path.Move(p);
      path.Line(Add(p, Scale(slant, s)));
      path.Line(Add(p, Scale(slant, -s)));
      break;
    }
    default:
      break;
  }
}

// The points of path text of "m" and "c" lines, in order.
std::vector<CKL_PointF> PathPoints(const CKL_ByteString& text) {
  std::vector<CKL_PointF> points;
  std::vector<double> numbers;
  const char* p = static_cast<const char*>(text);
  const char* end = p + text.GetLength();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\n')) ++p;
    if (p >= end) break;
    if (*p == 'm' || *p == 'c' || *p == 'l') {
      for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.push_back(
            CKL_PointF{static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1])});
      numbers.clear();
      ++p;
      continue;
    }
    char* after = nullptr;
    numbers.push_back(std::strtod(p, &after));
    if (after == p) break;
    p = after;
  }
  return points;
}

}  // namespace drawingfeedback_detail

std::vector<CKL_PointF> Reader_CloudPreviewCentres(const CKL_ArrayTemplate<CKL_PointF>& points,
                                                   int32_t intensity) {
  std::vector<CKL_PointF> centres;
  const KL_INT32 n = points.GetSize();
  if (n < 2) return centres;
  std::vector<CKL_PointF> v(points.GetData(), points.GetData() + n);
  for (KL_INT32 i = 1; i < n; ++i) {
    if (v[i].x == v[i - 1].x) v[i].x += 0.01f;
    if (v[i].y == v[i - 1].y) v[i].y += 0.01f;
  }
  std::vector<double> cumulative(static_cast<size_t>(n) + 1, 0);
  for (KL_INT32 i = 0; i < n; ++i) {
    const CKL_PointF& a = v[i];
    const CKL_PointF& b = v[(i + 1) % n];
    cumulative[i + 1] = cumulative[i] + std::hypot(b.x - a.x, b.y - a.y);
  }
  const double length = cumulative[n];
  if (!(length > 0) || !std::isfinite(length)) return centres;
  const int64_t count = static_cast<int64_t>(intensity == 2 ? 8 : 16) * n;
  const double spacing = length / static_cast<double>(count);
  KL_INT32 edge = 0;
  double t = 0;
  for (int64_t k = 0; k < count; ++k, t += spacing) {
    if (t > cumulative[edge + 1]) {
      if (edge == n - 1) break;
      ++edge;
    }
    const CKL_PointF& a = v[edge];
    const CKL_PointF& b = v[(edge + 1) % n];
    const double edge_length = cumulative[edge + 1] - cumulative[edge];
    double ux = 0, uy = 0;
    if (edge_length > 0) {
      ux = (b.x - a.x) / edge_length;
      uy = (b.y - a.y) / edge_length;
    }
    const double along = t - cumulative[edge];
    centres.push_back(
        CKL_PointF{static_cast<float>(a.x + ux * along), static_cast<float>(a.y + uy * along)});
  }
  return centres;
}

void Reader_DrawCloudPreview(HDC dc, const CKL_ArrayTemplate<CKL_PointF>& points,
                             CReader_PageView* page_view, COLORREF color, float width,
                             int32_t intensity) {
  namespace fd = drawingfeedback_detail;
  if (!dc || !page_view) return;
  const std::vector<CKL_PointF> centres = Reader_CloudPreviewCentres(points, intensity);
  const size_t count = centres.size();
  if (count < 2) return;
  double largest = 0;
  for (size_t k = 0; k < count; ++k) {
    const CKL_PointF& a = centres[k];
    const CKL_PointF& b = centres[(k + 1) % count];
    largest = std::max(largest, static_cast<double>(std::hypot(b.x - a.x, b.y - a.y)));
  }
  const double radius = 0.625 * largest;
  if (!(radius > 0)) return;
  auto angle = [](double x, double y) { return std::atan2(y, x); };
  auto half_chord = [radius](double x, double y) {
    return std::acos(std::min(1.0, std::hypot(x, y) / (2 * radius)));
  };
  CKL_GraphStateData state;
  state.line_width_ = width;
  const KL_UINT32 argb = fd::Argb(color);
  for (size_t k = 0; k < count; ++k) {
    const CKL_PointF& c = centres[k];
    const CKL_PointF& prev = centres[(k + count - 1) % count];
    const CKL_PointF& next = centres[(k + 1) % count];
    const double px = prev.x - c.x, py = prev.y - c.y, nx = next.x - c.x, ny = next.y - c.y;
    const double start = angle(px, py) + half_chord(px, py) - 0.34906587;
    double end = angle(nx, ny) - half_chord(nx, ny);
    if (end < start) end += 2 * fd::kFeedbackPi;
    CKL_ByteString text;
    const CKL_FloatRect circle(static_cast<float>(c.x - radius), static_cast<float>(c.x + radius),
                               static_cast<float>(c.y - radius), static_cast<float>(c.y + radius));
    Reader_WriteEllipseArc(text, circle, start, end, 1);
    const std::vector<CKL_PointF> arc = fd::PathPoints(text);
    if (arc.size() < 4) continue;
    fd::DevicePath path;
    auto device = [&](const CKL_PointF& p) {
      const POINT d = fd::ToDevice(page_view, p);
      return fd::Pt{static_cast<double>(d.x), static_cast<double>(d.y)};
    };
    path.Move(device(arc[0]));
    for (size_t i = 1; i + 2 < arc.size(); i += 3)
      path.Curve(device(arc[i]), device(arc[i + 1]), device(arc[i + 2]));
    // Each bump on a device of its own, as its own open path.
    CKL_WindowsDevice render(dc, false);
    path.Stroke(render, state, argb);
  }
}

COLORREF Reader_XorColor(COLORREF color) { return color ^ 0xAAAAAA; }

void Reader_DrawXorRect(CReader_PageView* page_view, const RECT& rect, COLORREF color) {
  using drawingfeedback_detail::XorDC;
  if (!page_view || rect.left >= rect.right || rect.top >= rect.bottom) return;
  XorDC xor_dc(page_view, CreatePen(PS_SOLID, 1, Reader_XorColor(color)));
  if (xor_dc.dc()) Rectangle(xor_dc.dc(), rect.left, rect.top, rect.right, rect.bottom);
}

void Reader_DrawXorEllipse(CReader_PageView* page_view, const RECT& rect, COLORREF color) {
  using drawingfeedback_detail::XorDC;
  if (!page_view || rect.left >= rect.right || rect.top >= rect.bottom) return;
  XorDC xor_dc(page_view, CreatePen(PS_SOLID, 1, Reader_XorColor(color)));
  if (xor_dc.dc()) Ellipse(xor_dc.dc(), rect.left, rect.top, rect.right, rect.bottom);
}

void Reader_DrawXorLine(CReader_PageView* page_view, const CKL_PointF& a, const CKL_PointF& b,
                        COLORREF color) {
  namespace fd = drawingfeedback_detail;
  if (!page_view) return;
  fd::XorDC xor_dc(page_view, fd::GeometricPen(Reader_XorColor(color)));
  if (!xor_dc.dc()) return;
  const POINT from = fd::ToDevice(page_view, a), to = fd::ToDevice(page_view, b);
  MoveToEx(xor_dc.dc(), from.x, from.y, nullptr);
  LineTo(xor_dc.dc(), to.x, to.y);
}

void Reader_DrawXorPolygon(CReader_MarkupAnnot* annot, CReader_PageView* page_view, int32_t dx,
                           int32_t dy) {
  auto* polygon = dynamic_cast<CReader_PolygonAnnot*>(annot);
  if (!polygon || !page_view) return;
  drawingfeedback_detail::DrawXorVertices(annot, page_view, dx, dy, polygon->GetVertices(), true);
}

void Reader_DrawXorPolyline(CReader_MarkupAnnot* annot, CReader_PageView* page_view, int32_t dx,
                            int32_t dy) {
  auto* polyline = dynamic_cast<CReader_PolyLineAnnot*>(annot);
  if (!polyline || !page_view) return;
  drawingfeedback_detail::DrawXorVertices(annot, page_view, dx, dy, polyline->GetVertices(), false);
}

void Reader_DrawXorInk(CReader_MarkupAnnot* annot, CReader_PageView* page_view, int32_t dx,
                       int32_t dy) {
  namespace fd = drawingfeedback_detail;
  auto* ink = dynamic_cast<CReader_InkAnnot*>(annot);
  if (!ink || !page_view) return;
  Reader_InkList* list = ink->GetInkList();
  if (!list) return;
  {
    fd::XorDC xor_dc(page_view, CreatePen(PS_SOLID, 1, fd::AnnotColor(annot)));
    for (KL_INT32 s = 0; xor_dc.dc() && s < list->GetSize(); ++s) {
      const Reader_InkStroke& stroke = *(*list)[s];
      if (stroke.GetSize() == 0) continue;
      std::vector<POINT> points;
      for (KL_INT32 i = 0; i < stroke.GetSize(); ++i)
        points.push_back(fd::ToDevice(page_view, stroke[i], dx, dy));
      Polyline(xor_dc.dc(), points.data(), static_cast<int>(points.size()));
    }
  }
  ink->FreeInkList(&list);
}

void Reader_DrawLineHandles(HDC dc, CReader_PageView* page_view, COLORREF color,
                            const CKL_PointF& a, const CKL_PointF& b, bool filled) {
  namespace fd = drawingfeedback_detail;
  if (!dc || !page_view) return;
  const COLORREF flipped = Reader_XorColor(color);
  HPEN pen = fd::GeometricPen(flipped);
  HBRUSH brush = CreateSolidBrush(filled ? flipped : 0xFFFFFF);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  const POINT from = fd::ToDevice(page_view, a), to = fd::ToDevice(page_view, b);
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  fd::Grip(dc, from.x, from.y);
  fd::Grip(dc, to.x, to.y);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void Reader_DrawRectHandles(HDC dc, COLORREF color, int32_t left, int32_t top, int32_t right,
                            int32_t bottom, bool filled) {
  namespace fd = drawingfeedback_detail;
  if (!dc) return;
  const COLORREF flipped = Reader_XorColor(color);
  HPEN pen = fd::GeometricPen(flipped);
  HBRUSH brush = CreateSolidBrush(filled ? flipped : 0xFFFFFF);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  MoveToEx(dc, left, top, nullptr);
  LineTo(dc, left, bottom);
  LineTo(dc, right, bottom);
  LineTo(dc, right, top);
  LineTo(dc, left, top);
  HGDIOBJ old_brush = SelectObject(dc, brush);
  const int32_t mx = (left + right) / 2, my = (top + bottom) / 2;
  const POINT grips[8] = {{left, top}, {left, bottom}, {right, bottom}, {right, top},
                          {mx, top},   {left, my},     {mx, bottom},    {right, my}};
  for (const POINT& g : grips) fd::Grip(dc, g.x, g.y);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void Reader_DrawLinePreview(CReader_SettingsStore* settings, HDC dc, int32_t border_style,
                            int32_t start_style, int32_t end_style, float thickness, COLORREF color,
                            float x1, float y1, float x2, float y2, CReader_PageView* page_view,
                            const CKL_WideString& section) {
  namespace fd = drawingfeedback_detail;
  if (!dc || !page_view) return;
  const bool line = border_style == 1 || border_style == 2;
  const bool endings = start_style != kReaderLineEndNone || end_style != kReaderLineEndNone;
  if (!line && !endings) return;
  const double zoom = page_view->GetZoom();
  CKL_GraphStateData state;
  if (border_style == 2 && settings) {
    CReader_DashPattern pattern;
    Reader_ParseDashPattern(
        settings->ReadString(static_cast<const char16_t*>(section), u"DashPattern", u""), pattern);
    const uint32_t pairs = std::min<uint32_t>(pattern.GetCount(), 2);
    if (pairs > 0 && state.SetDashCount(static_cast<KL_INT32>(pairs * 2))) {
      for (uint32_t i = 0; i < pairs; ++i) {
        state.dash_array_[2 * i] = static_cast<KL_FLOAT>(pattern.GetPair(i).dash * zoom + 2);
        state.dash_array_[2 * i + 1] = static_cast<KL_FLOAT>(pattern.GetPair(i).gap * zoom + 1);
      }
    }
  }
  state.line_width_ = static_cast<KL_FLOAT>(zoom * 1.33333 * thickness);
  if (line) {
    CKL_WindowsDevice device(dc, false);
    fd::DevicePath path;
    path.Move({x1, y1});
    path.Line({x2, y2});
    path.Stroke(device, state, fd::Argb(color));
  }
  if (endings) {
    Reader_DrawLineEndPreview(dc, state, border_style, start_style, end_style, thickness, color, x1,
                              y1, x2, y2, page_view);
  }
}

void Reader_DrawLineEndPreview(HDC dc, const CKL_GraphStateData& state, int32_t border_style,
                               int32_t start_style, int32_t end_style, float thickness,
                               COLORREF color, float x1, float y1, float x2, float y2,
                               CReader_PageView* page_view) {
  namespace fd = drawingfeedback_detail;
  if (!dc || !page_view) return;
  const double zoom = page_view->GetZoom();
  const double s = (2.0 * thickness + 10) * zoom;
  const double d = s * std::sqrt(2.0) - 2 * zoom;
  double ux = x1 - x2, uy = y1 - y2;
  const double length = std::hypot(ux, uy);
  if (length > 0.0001) {
    ux /= length;
    uy /= length;
  } else {
    ux = -1;
    uy = 0;
  }
  CKL_GraphStateData copy(state);
  CKL_WindowsDevice device(dc, false);
  fd::DevicePath start, end;
  fd::EndingPath(start, start_style, border_style, {x1, y1}, {ux, uy}, s, d);
  fd::EndingPath(end, end_style, border_style, {x2, y2}, {-ux, -uy}, s, d);
  start.Stroke(device, copy, fd::Argb(color));
  end.Stroke(device, copy, fd::Argb(color));
}

void Reader_DeviceToPagePoints(CReader_PageView* page_view, const CKL_ArrayTemplate<POINT>& device,
                               CKL_ArrayTemplate<CKL_PointF>& out) {
  (void)out.SetSize(0, -1);
  if (!page_view) return;
  for (KL_INT32 i = 0; i < device.GetSize(); ++i) {
    CKL_PointF p{0, 0};
    page_view->DeviceToPage(device[i].x, device[i].y, &p.x, &p.y);
    out.Add(p);
  }
}

void Reader_InvalidateDeviceRect(CReader_PageView* page_view, const RECT& rect) {
  if (!page_view) return;
  const RECT grown{rect.left - 5, rect.top - 5, rect.right + 5, rect.bottom + 5};
  if (HWND hwnd = page_view->GetWindowHandle()) InvalidateRect(hwnd, &grown, TRUE);
}

void Reader_InvalidatePointsRect(CReader_PageView* page_view,
                                 const CKL_ArrayTemplate<CKL_PointF>& points) {
  if (!page_view || points.GetSize() == 0) return;
  RECT box{};
  for (KL_INT32 i = 0; i < points.GetSize(); ++i) {
    const POINT p = drawingfeedback_detail::ToDevice(page_view, points[i]);
    if (i == 0) {
      box = RECT{p.x, p.y, p.x, p.y};
    } else {
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
  }
  // Grown by 5 on each side: a point covers 11 x 11 pixels.
  Reader_InvalidateDeviceRect(page_view, RECT{box.left, box.top, box.right + 1, box.bottom + 1});
}
