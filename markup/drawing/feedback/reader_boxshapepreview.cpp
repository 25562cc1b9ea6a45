#include "markup/drawing/feedback/reader_boxshapepreview.h"

#include <algorithm>
#include <cmath>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_dragoutline.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_matrix.h"
#include "markup/base/creader_annotdefaults.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_renderdevice.h"

namespace boxshape_preview_detail {

constexpr double kBoxPi = 3.14159265358979323846;
constexpr double kBoxQuarter = kBoxPi / 2;
constexpr double kBoxKappa = 0.5522848;
constexpr double kBoxHook = 0.34906587;  // 20 degrees
// Angles this close to a quarter point count as on it.
constexpr double kBoxAngleSlack = 1e-6;

struct BoxPt {
  double x;
  double y;
};

double BoxLength(BoxPt v) { return std::hypot(v.x, v.y); }

// The direction angle of v in (-pi, pi]; 0 for a zero vector.
double BoxDirection(BoxPt v) { return BoxLength(v) > 0 ? std::atan2(v.y, v.x) : 0; }

void AddPoint(CKL_PathData& path, float x, float y, KL_INT32 flag) {
  if (!path.AddPointCount(1)) return;
  path.SetPoint(path.GetPointCount() - 1, x, y, flag);
}

// Window points of page points, as the page view rounds them.
class WindowMapper {
 public:
  WindowMapper(CKL_PathData& path, CReader_PageView* page_view)
      : path_(path), page_view_(page_view) {}
  void Add(BoxPt p, KL_INT32 flag) {
    int32_t x = 0, y = 0;
    page_view_->PageToDevice(static_cast<float>(p.x), static_cast<float>(p.y), &x, &y);
    AddPoint(path_, static_cast<float>(x), static_cast<float>(y), flag);
  }

 private:
  CKL_PathData& path_;
  CReader_PageView* page_view_;
};

// One piece (at most a quarter turn) of the circle around c: the control
// points lie kappa of the way from each end to where the end tangents meet.
void AddCirclePiece(WindowMapper& out, BoxPt c, double radius, double a0, double a1) {
  const double half = (a1 - a0) / 2;
  const double mid = a0 + half;
  const double reach = radius / std::cos(half);
  const BoxPt p0{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)};
  const BoxPt p1{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)};
  const BoxPt q{c.x + reach * std::cos(mid), c.y + reach * std::sin(mid)};
  out.Add({p0.x + (q.x - p0.x) * kBoxKappa, p0.y + (q.y - p0.y) * kBoxKappa}, KL_PT_BEZIERTO);
  out.Add({p1.x + (q.x - p1.x) * kBoxKappa, p1.y + (q.y - p1.y) * kBoxKappa}, KL_PT_BEZIERTO);
  out.Add(p1, KL_PT_BEZIERTO);
}

// The arc from start to end (end > start) as a move-to to its start and
// pieces that end on the quarter points.
void AddCircleArc(WindowMapper& out, BoxPt c, double radius, double start, double end) {
  out.Add({c.x + radius * std::cos(start), c.y + radius * std::sin(start)}, KL_PT_MOVETO);
  double boundary = std::floor(start / kBoxQuarter) * kBoxQuarter + kBoxQuarter;
  double a0 = start;
  // A full turn and a bit has at most six pieces; the cap keeps a rounding
  // surprise from looping.
  for (int pieces = 0; pieces < 8; ++pieces) {
    const bool last = end <= boundary + kBoxAngleSlack;
    const double a1 = last ? end : boundary;
    if (a1 - a0 > kBoxAngleSlack) AddCirclePiece(out, c, radius, a0, a1);
    if (last) break;
    a0 = a1;
    boundary += kBoxQuarter;
  }
}

bool FiniteBox(const CKL_FloatRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.bottom) &&
         std::isfinite(r.top);
}

}  // namespace boxshape_preview_detail

namespace bpd = boxshape_preview_detail;

Reader_BoxShapePreviewStyle Reader_ReadBoxShapePreviewStyle(CReader_SettingsStore* store,
                                                            const CKL_WideString& section) {
  Reader_BoxShapePreviewStyle style;
  style.thickness = CReader_AnnotDefaults::GetThickness(store, section, 2);
  style.color = CReader_AnnotDefaults::GetColor(store, section, 0x0000FF);
  style.border_type = CReader_AnnotDefaults::GetBorderType(store, section, 1);
  style.intensity = std::clamp(CReader_AnnotDefaults::GetCloudyPattern(store, section, 2), 0, 2);
  CReader_AnnotDefaults::GetDashPattern(style.dash, store, section, CReader_DashPattern());
  return style;
}

std::array<CKL_PointF, 13> Reader_EllipseWindowPoints(const KL_RECT& rect) {
  const float l = static_cast<float>(rect.left), t = static_cast<float>(rect.top);
  const float r = static_cast<float>(rect.right), b = static_cast<float>(rect.bottom);
  const float cx = static_cast<float>(rect.left + (rect.right - rect.left) / 2);
  const float cy = static_cast<float>(rect.top + (rect.bottom - rect.top) / 2);
  const float k = static_cast<float>(bpd::kBoxKappa);
  return {CKL_PointF{l, cy},
          {l, cy - k * (cy - t)},
          {cx - k * (cx - l), t},
          {cx, t},
          {cx + k * (r - cx), t},
          {r, cy - k * (cy - t)},
          {r, cy},
          {r, cy + k * (b - cy)},
          {cx + k * (r - cx), b},
          {cx, b},
          {cx - k * (cx - l), b},
          {l, cy + k * (b - cy)},
          {l, cy}};
}

void Reader_AppendPlainBoxPath(CKL_PathData& path, bool ellipse, const KL_RECT& rect,
                               const POINT& start, const POINT& end) {
  if (!ellipse) {
    path.AppendRect(static_cast<KL_FLOAT>(start.x), static_cast<KL_FLOAT>(start.y),
                    static_cast<KL_FLOAT>(end.x), static_cast<KL_FLOAT>(end.y));
    return;
  }
  const std::array<CKL_PointF, 13> points = Reader_EllipseWindowPoints(rect);
  for (size_t i = 0; i < points.size(); ++i)
    bpd::AddPoint(path, points[i].x, points[i].y, i == 0 ? KL_PT_MOVETO : KL_PT_BEZIERTO);
}

std::vector<CKL_PointF> Reader_BoxCloudCentres(bool ellipse, const CKL_FloatRect& rect,
                                               int32_t intensity) {
  const int n = intensity == 2 ? 8 : 16;
  std::vector<CKL_PointF> centres;
  const double l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  if (ellipse) {
    const double cx = (l + r) / 2, cy = (b + t) / 2, rx = (r - l) / 2, ry = (t - b) / 2;
    for (int i = 0; i < n; ++i) {
      const double angle = 2 * bpd::kBoxPi * i / n;
      centres.push_back(CKL_PointF{static_cast<float>(cx + rx * std::cos(angle)),
                                   static_cast<float>(cy + ry * std::sin(angle))});
    }
    return centres;
  }
  const double width = r - l, height = t - b;
  const double d = 2 * (width + height) / n;
  for (int j = 0; j < n / 2; ++j) {
    const double s = j * d;
    centres.push_back(s <= width
                          ? CKL_PointF{static_cast<float>(l + s), static_cast<float>(b)}
                          : CKL_PointF{static_cast<float>(r), static_cast<float>(b + s - width)});
  }
  for (int j = 0; j < n / 2; ++j) {
    const double s = j * d;
    centres.push_back(s <= width
                          ? CKL_PointF{static_cast<float>(r - s), static_cast<float>(t)}
                          : CKL_PointF{static_cast<float>(l), static_cast<float>(t - (s - width))});
  }
  return centres;
}

bool Reader_AppendCloudyBoxPath(CKL_PathData& path, bool ellipse, CReader_PageView* page_view,
                                const KL_RECT& rect, int32_t intensity) {
  if (!page_view) return false;
  CKL_FloatRect page(0, 0, 0, 0);
  page_view->DeviceRectToPage(rect.left, rect.top, rect.right, rect.bottom, &page);
  page.Normalize();
  if (!bpd::FiniteBox(page) || !(page.left < page.right) || !(page.bottom < page.top)) return false;
  const std::vector<CKL_PointF> centres = Reader_BoxCloudCentres(ellipse, page, intensity);
  const size_t n = centres.size();
  double largest = 0;
  for (size_t k = 0; k < n; ++k) {
    const CKL_PointF& a = centres[k];
    const CKL_PointF& b = centres[(k + 1) % n];
    largest = std::max(
        largest, bpd::BoxLength({static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y}));
  }
  const double radius = 0.625 * largest;
  if (!(radius > 0) || !std::isfinite(radius)) return false;
  auto alpha = [radius](bpd::BoxPt v) {
    return std::acos(std::clamp(bpd::BoxLength(v) / (2 * radius), -1.0, 1.0));
  };
  bpd::WindowMapper out(path, page_view);
  for (size_t k = 0; k < n; ++k) {
    const bpd::BoxPt c{centres[k].x, centres[k].y};
    const CKL_PointF& p = centres[(k + n - 1) % n];
    const CKL_PointF& q = centres[(k + 1) % n];
    const bpd::BoxPt to_prev{p.x - c.x, p.y - c.y};
    const bpd::BoxPt to_next{q.x - c.x, q.y - c.y};
    const double start = bpd::BoxDirection(to_prev) + alpha(to_prev) - bpd::kBoxHook;
    double end = bpd::BoxDirection(to_next) - alpha(to_next);
    if (end < start) end += 2 * bpd::kBoxPi;
    bpd::AddCircleArc(out, c, radius, start, end);
  }
  return true;
}

void Reader_BoxShapePreviewState(const Reader_BoxShapePreviewStyle& style, double zoom,
                                 CKL_GraphStateData& state) {
  state.line_width_ = static_cast<KL_FLOAT>(zoom * 1.33333 * style.thickness);
  if (style.border_type != 2) return;
  const uint32_t pairs = std::min<uint32_t>(style.dash.GetCount(), 2);
  if (pairs == 0 || !state.SetDashCount(static_cast<KL_INT32>(pairs * 2))) return;
  for (uint32_t i = 0; i < pairs; ++i) {
    state.dash_array_[2 * i] = static_cast<KL_FLOAT>(style.dash.GetPair(i).dash * zoom + 2);
    state.dash_array_[2 * i + 1] = static_cast<KL_FLOAT>(style.dash.GetPair(i).gap * zoom + 1);
  }
}

bool Reader_DrawBoxShapePreview(CKL_RenderDevice& device, CReader_PageView* page_view, bool ellipse,
                                const KL_RECT& rect, const POINT& start, const POINT& end,
                                const Reader_BoxShapePreviewStyle& style) {
  if (!page_view) return false;
  CKL_PathData path;
  switch (style.border_type) {
    case 1:
    case 2:
      Reader_AppendPlainBoxPath(path, ellipse, rect, start, end);
      break;
    case 6:
      if (!Reader_AppendCloudyBoxPath(path, ellipse, page_view, rect, style.intensity))
        return false;
      break;
    default:
      return false;
  }
  if (path.GetPointCount() == 0) return false;
  CKL_GraphStateData state;
  Reader_BoxShapePreviewState(style, page_view->GetZoom(), state);
  const CKL_Matrix identity;
  const KL_UINT32 stroke = 0xFF000000u | ((style.color & 0xFF) << 16) | (style.color & 0xFF00) |
                           ((style.color >> 16) & 0xFF);
  return device.DrawPath(&path, &identity, &state, 0, stroke, 0);
}

void Reader_AddBoxShapeFeedback(CReader_AnnotHandlerMgr* manager, CReader_PageView* page_view,
                                bool ellipse, const KL_RECT& rect) {
  if (!manager || !page_view) return;
  auto add = [&](float x, float y, int32_t flag) {
    manager->AddDragPoint(page_view, POINT{static_cast<LONG>(x), static_cast<LONG>(y)}, flag,
                          kDragOutlineBorderPath);
  };
  if (ellipse) {
    const std::array<CKL_PointF, 13> points = Reader_EllipseWindowPoints(rect);
    for (size_t i = 0; i < points.size(); ++i)
      add(points[i].x, points[i].y, i == 0 ? KL_PT_MOVETO : KL_PT_BEZIERTO);
    return;
  }
  const float l = static_cast<float>(rect.left), t = static_cast<float>(rect.top);
  const float r = static_cast<float>(rect.right), b = static_cast<float>(rect.bottom);
  add(l, t, KL_PT_MOVETO);
  add(r, t, KL_PT_LINETO);
  add(r, b, KL_PT_LINETO);
  add(l, b, KL_PT_LINETO);
  add(l, t, KL_PT_LINETO);
}
