#include "platform/gdi/gdi_region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gdi/internal/gdi_imp.h"
#include "platform/gdi/internal/shapes.h"
#include "platform/system/win_constants.h"

using namespace plat::gdi;

namespace region_api {

HRGN Make(Region r) {
  auto o = std::make_shared<RegionObject>();
  o->rgn = std::move(r);
  return static_cast<HRGN>(AddObject(o));
}

std::shared_ptr<RegionObject> Get(HRGN h) {
  auto r = LookupGdiAs<RegionObject>(h, OBJ_REGION);
  if (!r) SetLastErrorValue(ERROR_INVALID_HANDLE);
  return r;
}

Region FromPolygons(const std::vector<Contour>& polys, bool winding) {
  std::vector<Span> spans;
  ScanPolygons(polys, winding, -kRegionRows, kRegionRows, &spans);
  return Region::FromSpans(std::move(spans));
}

// Region rectangles are limited so that a hostile count cannot make the
// rebuild run for minutes.
constexpr DWORD kMaxRects = 1u << 20;

// A device edge of a logical rectangle, from the surface's device origin:
// one far out saturates at the 32-bit range instead of wrapping.
LONG DeviceEdge(double v, LONG origin) {
  const int64_t edge = std::llround(std::clamp(v, -4.0e9, 4.0e9)) - origin;
  return static_cast<LONG>(std::clamp<int64_t>(edge, INT32_MIN, INT32_MAX));
}

// Rectangles of the logical rect in device space, for clip operations.
Region DeviceRect(const DcObject& dc, int l, int t, int r, int b) {
  PointD a = dc.ToDevice(l, t), c = dc.ToDevice(r, b);
  const LONG x0 = DeviceEdge(std::min(a.x, c.x), dc.device_origin.x);
  const LONG x1 = DeviceEdge(std::max(a.x, c.x), dc.device_origin.x);
  const LONG y0 = DeviceEdge(std::min(a.y, c.y), dc.device_origin.y);
  const LONG y1 = DeviceEdge(std::max(a.y, c.y), dc.device_origin.y);
  return Region(RECT{x0, y0, x1, y1});
}

int ApplyClip(DcObject& dc, const Region* rgn, int mode) {
  if (mode == RGN_COPY) {
    if (rgn)
      dc.st.clip = *rgn;
    else
      dc.st.clip.reset();
  } else {
    if (!rgn) return Fail<int>(ERROR_INVALID_PARAMETER, ERROR);
    if (!dc.st.clip) {
      // No clip means "everything": combine against the device area.
      Canvas c = dc.MakeCanvas();
      const int w = c.valid() ? c.width : dc.info.width, h = c.valid() ? c.height : dc.info.height;
      dc.st.clip = Region(RECT{-dc.device_origin.x, -dc.device_origin.y, w - dc.device_origin.x,
                               h - dc.device_origin.y});
    }
    dc.st.clip = Region::Combine(*dc.st.clip, *rgn, mode);
  }
  dc.ClipChanged();
  Canvas c = dc.MakeCanvas();
  return dc.EffectiveClip(c.valid() ? c : Canvas{nullptr, 0, dc.info.width, dc.info.height})
      .Complexity();
}

}  // namespace region_api

namespace plat::gdi {
int SelectClipRegionInternal(DcObject& dc, const Region* r, int mode) {
  return region_api::ApplyClip(dc, r, mode);
}
}  // namespace plat::gdi

extern "C" {

HRGN CreateRectRgn(int l, int t, int r, int b) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  return region_api::Make(Region(RECT{l, t, r, b}));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
  if (!r) return Fail<HRGN>(ERROR_INVALID_PARAMETER, nullptr);
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  RECT n{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  return region_api::Make(region_api::FromPolygons(
      {RoundRectPolygon(n.left, n.top, n.right - 1, n.bottom - 1, std::abs(w), std::abs(h))},
      false));
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  RECT n{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  return region_api::Make(
      region_api::FromPolygons({EllipsePolygon(n.left, n.top, n.right - 1, n.bottom - 1)}, false));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
  if (!r) return Fail<HRGN>(ERROR_INVALID_PARAMETER, nullptr);
  return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polygons, int mode) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (!pts || !counts || polygons <= 0 || (mode != ALTERNATE && mode != WINDING))
    return Fail<HRGN>(ERROR_INVALID_PARAMETER, nullptr);
  for (int i = 0; i < polygons; ++i)
    if (counts[i] < 0) return Fail<HRGN>(ERROR_INVALID_PARAMETER, nullptr);
  return WithoutThrowing<HRGN>(nullptr, [&] {
    std::vector<Contour> polys;
    size_t k = 0;
    for (int i = 0; i < polygons; ++i) {
      Contour p;
      for (int j = 0; j < counts[i]; ++j, ++k)
        p.push_back(PointD{double(pts[k].x), double(pts[k].y)});
      polys.push_back(std::move(p));
    }
    return region_api::Make(region_api::FromPolygons(polys, mode == WINDING));
  });
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) {
  return CreatePolyPolygonRgn(pts, &count, 1, mode);
}

int CombineRgn(HRGN dest, HRGN s1, HRGN s2, int mode) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  // The three found together; the second source counts only where the
  // mode uses it.
  std::shared_ptr<RegionObject> found[3];
  LookupGdisAs<RegionObject>({dest, s1, s2}, OBJ_REGION, found);
  auto &d = found[0], &a = found[1], &b = found[2];
  if (!d || !a) return Fail<int>(ERROR_INVALID_HANDLE, ERROR);
  if (mode == RGN_COPY) {
    d->rgn = a->rgn;
    return d->rgn.Complexity();
  }
  if (mode < RGN_AND || mode > RGN_DIFF) return Fail<int>(ERROR_INVALID_PARAMETER, ERROR);
  if (!b) return Fail<int>(ERROR_INVALID_HANDLE, ERROR);
  // Uniting into itself a rectangle it holds changes nothing: no copy.
  if (d == a && mode == RGN_OR && b->rgn.rects().size() == 1 && a->rgn.Covers(b->rgn.rects()[0]))
    return d->rgn.Complexity();
  return WithoutThrowing<int>(ERROR, [&] {
    d->rgn = Region::Combine(a->rgn, b->rgn, mode);
    return d->rgn.Complexity();
  });
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto o = region_api::Get(h);
  if (!o) return FALSE;
  o->rgn.SetRect(RECT{l, t, r, b});
  return TRUE;
}

int OffsetRgn(HRGN h, int dx, int dy) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto o = region_api::Get(h);
  if (!o) return ERROR;
  o->rgn.Offset(dx, dy);
  return o->rgn.Complexity();
}

BOOL PtInRegion(HRGN h, int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto o = region_api::Get(h);
  return o && o->rgn.Contains(x, y);
}

BOOL RectInRegion(HRGN h, const RECT* r) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto o = region_api::Get(h);
  if (!o || !r) return FALSE;
  RECT n{std::min(r->left, r->right), std::min(r->top, r->bottom), std::max(r->left, r->right),
         std::max(r->top, r->bottom)};
  return o->rgn.Intersects(n);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto x = region_api::Get(a), y = region_api::Get(b);
  if (!x || !y) return ERROR;
  return x->rgn == y->rgn;
}

int GetRgnBox(HRGN h, LPRECT r) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto o = region_api::Get(h);
  if (!o || !r) return ERROR;
  *r = o->rgn.Bounds();
  return o->rgn.Complexity();
}

DWORD GetRegionData(HRGN h, DWORD size, LPRGNDATA data) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto o = region_api::Get(h);
  if (!o) return 0;
  const std::span<const RECT> rects = o->rgn.rects();
  const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  if (!data) return needed;
  if (size < needed) return Fail<DWORD>(ERROR_MORE_DATA, 0);
  // Written bytewise: callers' buffers need not be aligned.
  const RGNDATAHEADER hdr{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                          static_cast<DWORD>(rects.size() * sizeof(RECT)), o->rgn.Bounds()};
  std::memcpy(data, &hdr, sizeof hdr);
  if (!rects.empty())
    std::memcpy(reinterpret_cast<uint8_t*>(data) + sizeof hdr, rects.data(),
                rects.size() * sizeof(RECT));
  return needed;
}

HRGN ExtCreateRegion(const XFORM* xf, DWORD size, const RGNDATA* data) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (!data || size < sizeof(RGNDATAHEADER)) return Fail<HRGN>(ERROR_INVALID_PARAMETER, nullptr);
  RGNDATAHEADER hdr;
  std::memcpy(&hdr, data, sizeof hdr);
  if (hdr.dwSize < sizeof(RGNDATAHEADER) || hdr.iType != RDH_RECTANGLES ||
      hdr.nCount > region_api::kMaxRects || hdr.dwSize > size ||
      (size - hdr.dwSize) / sizeof(RECT) < hdr.nCount)
    return Fail<HRGN>(ERROR_INVALID_PARAMETER, nullptr);
  if (xf && (xf->eM12 != 0 || xf->eM21 != 0)) return Fail<HRGN>(ERROR_INVALID_PARAMETER, nullptr);
  return WithoutThrowing<HRGN>(nullptr, [&] {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data) + hdr.dwSize;
    std::vector<RECT> rects(hdr.nCount);
    if (hdr.nCount) std::memcpy(rects.data(), bytes, hdr.nCount * sizeof(RECT));
    std::vector<RECT> mapped;
    mapped.reserve(rects.size());
    for (RECT r : rects) {
      if (xf) {
        auto map = [](double v, double s, double d) {
          const double m = v * s + d;
          return static_cast<LONG>(std::lround(std::clamp(m, -1e9, 1e9)));
        };
        RECT m{map(r.left, xf->eM11, xf->eDx), map(r.top, xf->eM22, xf->eDy),
               map(r.right, xf->eM11, xf->eDx), map(r.bottom, xf->eM22, xf->eDy)};
        r = RECT{std::min(m.left, m.right), std::min(m.top, m.bottom), std::max(m.left, m.right),
                 std::max(m.top, m.bottom)};
      }
      if (r.left < r.right && r.top < r.bottom) mapped.push_back(r);
    }
    Region out = Region::FromRects(mapped);
    return region_api::Make(std::move(out));
  });
}

int SelectClipRgn(HDC h, HRGN rgn) { return ExtSelectClipRgn(h, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC h, HRGN rgn, int mode) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return ERROR;
  if (mode < RGN_AND || mode > RGN_COPY) return Fail<int>(ERROR_INVALID_PARAMETER, ERROR);
  std::shared_ptr<RegionObject> r;
  if (rgn) {
    r = region_api::Get(rgn);
    if (!r) return ERROR;
  }
  return region_api::ApplyClip(*dc, r ? &r->rgn : nullptr, mode);
}

int IntersectClipRect(HDC h, int l, int t, int r, int b) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return ERROR;
  Region rect = region_api::DeviceRect(*dc, l, t, r, b);
  return region_api::ApplyClip(*dc, &rect, RGN_AND);
}

int ExcludeClipRect(HDC h, int l, int t, int r, int b) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return ERROR;
  Region rect = region_api::DeviceRect(*dc, l, t, r, b);
  return region_api::ApplyClip(*dc, &rect, RGN_DIFF);
}

int OffsetClipRgn(HDC h, int dx, int dy) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return ERROR;
  if (dc->st.clip) {
    const double sx = dc->ScaleX(), sy = dc->ScaleY();
    dc->st.clip->Offset(static_cast<int>(std::lround(dx * sx)),
                        static_cast<int>(std::lround(dy * sy)));
    dc->ClipChanged();
  }
  Canvas c = dc->MakeCanvas();
  return dc->EffectiveClip(c).Complexity();
}

int GetClipBox(HDC h, LPRECT out) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || !out) return ERROR;
  Canvas c = dc->MakeCanvas();
  if (!c.valid()) {
    c.width = dc->info.width;
    c.height = dc->info.height;
  }
  const Region& r = dc->EffectiveClip(c);
  const RECT b = r.Bounds();
  // Origins far out give a box past the 32-bit range: it saturates.
  const auto fit = [](int64_t v) {
    return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  if (dc->st.map_mode == MM_TEXT && dc->st.graphics_mode != GM_ADVANCED) {
    // Logical units are device units moved by whole units: the box is the
    // same sums ToLogical makes, without the rounding of whole numbers.
    const int64_t ox = int64_t{dc->st.window_org.x} - dc->st.viewport_org.x;
    const int64_t oy = int64_t{dc->st.window_org.y} - dc->st.viewport_org.y;
    const int64_t x0 = int64_t{b.left} - dc->device_origin.x + ox,
                  x1 = int64_t{b.right} - dc->device_origin.x + ox;
    const int64_t y0 = int64_t{b.top} - dc->device_origin.y + oy,
                  y1 = int64_t{b.bottom} - dc->device_origin.y + oy;
    *out = RECT{fit(std::min(x0, x1)), fit(std::min(y0, y1)), fit(std::max(x0, x1)),
                fit(std::max(y0, y1))};
    return r.Complexity();
  }
  PointD a = dc->ToLogical(b.left - dc->device_origin.x, b.top - dc->device_origin.y);
  PointD z = dc->ToLogical(b.right - dc->device_origin.x, b.bottom - dc->device_origin.y);
  *out = RECT{fit(std::llround(std::min(a.x, z.x))), fit(std::llround(std::min(a.y, z.y))),
              fit(std::llround(std::max(a.x, z.x))), fit(std::llround(std::max(a.y, z.y)))};
  return r.Complexity();
}

int GetClipRgn(HDC h, HRGN rgn) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  auto r = region_api::Get(rgn);
  if (!dc || !r) return -1;
  if (!dc->st.clip) return 0;
  r->rgn = *dc->st.clip;
  return 1;
}

BOOL PtVisible(HDC h, int x, int y) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return -1;
  Canvas c = dc->MakeCanvas();
  PointD d = dc->ToDevice(x, y);
  return dc->EffectiveClip(c).Contains(static_cast<int>(std::floor(d.x)),
                                       static_cast<int>(std::floor(d.y)));
}

BOOL RectVisible(HDC h, const RECT* r) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || !r) return FALSE;
  Canvas c = dc->MakeCanvas();
  Region d = region_api::DeviceRect(*dc, r->left, r->top, r->right, r->bottom);
  d.Offset(dc->device_origin.x, dc->device_origin.y);
  return d.empty() ? FALSE : dc->EffectiveClip(c).Intersects(d.rects()[0]);
}

BOOL FillRgn(HDC h, HRGN rgn, HBRUSH brush) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  auto r = region_api::Get(rgn);
  auto b = LookupGdiAs<BrushObject>(brush, OBJ_BRUSH);
  if (!dc || !r || !b) return FALSE;
  Canvas c = dc->MakeCanvas();
  if (!c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  auto paint = BrushPaint(*dc, c, *b);
  if (!paint) return TRUE;
  Region area = r->rgn;
  area.Offset(dc->device_origin.x, dc->device_origin.y);
  FillRegion(c, dc->EffectiveClip(c), area, *paint, dc->st.rop2);
  return TRUE;
}

BOOL PaintRgn(HDC h, HRGN rgn) {
  std::shared_ptr<GdiObject> brush;
  {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    auto dc = LookupDc(h);
    if (!dc) return FALSE;
    brush = dc->st.brush;
  }
  return FillRgn(h, rgn, plat::HandleFromTableValue<HBRUSH>(brush->handle));
}

BOOL InvertRgn(HDC h, HRGN rgn) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  auto r = region_api::Get(rgn);
  if (!dc || !r) return FALSE;
  Canvas c = dc->MakeCanvas();
  if (!c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  Region area = r->rgn;
  area.Offset(dc->device_origin.x, dc->device_origin.y);
  FillRegion(c, dc->EffectiveClip(c), area, Paint{}, R2_NOT);
  return TRUE;
}

BOOL FrameRgn(HDC h, HRGN rgn, HBRUSH brush, int w, int ht) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  auto r = region_api::Get(rgn);
  auto b = LookupGdiAs<BrushObject>(brush, OBJ_BRUSH);
  if (!dc || !r || !b || w < 0 || ht < 0) return FALSE;
  Canvas c = dc->MakeCanvas();
  if (!c.drawable()) return Fail<BOOL>(ERROR_NOT_SUPPORTED, FALSE);
  auto paint = BrushPaint(*dc, c, *b);
  if (!paint) return TRUE;
  // The frame is the region minus the region shrunk by the widths: the
  // intersection of the region moved by +-w and +-h.
  Region inner = r->rgn;
  for (int dy = -ht; dy <= ht; dy += ht ? ht : 1) {
    for (int dx = -w; dx <= w; dx += w ? w : 1) {
      Region moved = r->rgn;
      moved.Offset(dx, dy);
      inner = Region::Combine(inner, moved, RGN_AND);
      if (!w) break;
    }
    if (!ht) break;
  }
  Region frame = Region::Combine(r->rgn, inner, RGN_DIFF);
  frame.Offset(dc->device_origin.x, dc->device_origin.y);
  FillRegion(c, dc->EffectiveClip(c), frame, *paint, dc->st.rop2);
  return TRUE;
}

}  // extern "C"
