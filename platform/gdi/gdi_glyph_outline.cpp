// GetGlyphOutlineW: a glyph's metrics, bitmaps and outline records.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/internal/font_face.h"
#include "platform/gdi/internal/gdi_imp.h"

using namespace plat::gdi;

namespace glyph_outline_detail {

// Points of the records in 26.6 pixels, y up.
struct Pt {
  double x, y;
};
struct Curve {
  WORD type;
  std::vector<Pt> pts;
};
struct Polygon {
  Pt start;
  std::vector<Curve> curves;
};

FT_Fixed ToFtFixed(const FIXED& f) { return static_cast<FT_Fixed>(f.value) * 65536 + f.fract; }

FIXED ToFixed(double v26_6) {
  const long v = std::lround(v26_6 * 1024);  // 26.6 to 16.16
  FIXED f;
  f.fract = static_cast<WORD>(v & 0xFFFF);
  f.value = static_cast<short>(v >> 16);
  return f;
}

void Append(Polygon& poly, WORD type, std::initializer_list<Pt> pts, bool merge) {
  if (!merge || poly.curves.empty() || poly.curves.back().type != type)
    poly.curves.push_back(Curve{type, {}});
  poly.curves.back().pts.insert(poly.curves.back().pts.end(), pts);
}

// The outline's contours as Windows' records. Each contour starts on an
// on-curve point; its closing line back to the start stays implicit, while
// a closing arc ends on the start point. Native quadratic records keep runs
// of controls whose implied midpoints stay unstated; cubic arcs go three
// points at a time; `bezier` raises quadratic arcs to cubic ones.
std::vector<Polygon> Records(const FT_Outline& o, bool bezier) {
  std::vector<Polygon> out;
  int first = 0;
  for (int k = 0; k < o.n_contours; ++k) {
    const int last = o.contours[k];
    const int n = last - first + 1;
    const int base = first;
    first = last + 1;
    auto pt = [&](int i) {
      const FT_Vector& v = o.points[base + ((i % n) + n) % n];
      return Pt{static_cast<double>(v.x), static_cast<double>(v.y)};
    };
    auto tag = [&](int i) { return FT_CURVE_TAG(o.tags[base + ((i % n) + n) % n]); };
    if (n <= 0) continue;
    int s = 0;
    while (s < n && tag(s) != FT_CURVE_TAG_ON) ++s;
    Polygon poly;
    int i;  // next point to consume, relative to s
    if (s == n) {
      // No on-curve point: start between the last control and the first.
      s = 0;
      const Pt a = pt(n - 1), b = pt(0);
      poly.start = Pt{(a.x + b.x) / 2, (a.y + b.y) / 2};
      i = 0;
    } else {
      poly.start = pt(s);
      i = 1;
    }
    Pt cur = poly.start;
    auto point_at = [&](int rel) { return rel >= n ? poly.start : pt(s + rel); };
    auto on_at = [&](int rel) { return rel >= n || tag(s + rel) == FT_CURVE_TAG_ON; };
    while (i < n) {
      if (on_at(i)) {
        cur = point_at(i);
        Append(poly, TT_PRIM_LINE, {cur}, true);
        ++i;
      } else if (tag(s + i) == FT_CURVE_TAG_CUBIC) {
        const Pt c1 = point_at(i), c2 = point_at(i + 1), e = point_at(i + 2);
        Append(poly, TT_PRIM_CSPLINE, {c1, c2, e}, true);
        cur = e;
        i += 3;
      } else if (!bezier) {
        // A run of quadratic controls up to the next on-curve point.
        Curve c{TT_PRIM_QSPLINE, {}};
        while (!on_at(i)) c.pts.push_back(point_at(i++));
        c.pts.push_back(point_at(i));
        cur = point_at(i);
        ++i;
        poly.curves.push_back(std::move(c));
      } else {
        const Pt ctl = point_at(i);
        Pt e;
        if (on_at(i + 1)) {
          e = point_at(i + 1);
          i += 2;
        } else {
          const Pt nx = point_at(i + 1);
          e = Pt{(ctl.x + nx.x) / 2, (ctl.y + nx.y) / 2};
          i += 1;
        }
        const Pt c1{cur.x + 2.0 / 3 * (ctl.x - cur.x), cur.y + 2.0 / 3 * (ctl.y - cur.y)};
        const Pt c2{e.x + 2.0 / 3 * (ctl.x - e.x), e.y + 2.0 / 3 * (ctl.y - e.y)};
        Append(poly, TT_PRIM_CSPLINE, {c1, c2, e}, true);
        cur = e;
      }
    }
    out.push_back(std::move(poly));
  }
  return out;
}

size_t RecordBytes(const std::vector<Polygon>& polys) {
  size_t total = 0;
  for (const auto& p : polys) {
    total += sizeof(TTPOLYGONHEADER);
    for (const auto& c : p.curves) total += 4 + sizeof(POINTFX) * c.pts.size();
  }
  return total;
}

void WriteRecords(const std::vector<Polygon>& polys, uint8_t* out) {
  for (const auto& p : polys) {
    uint8_t* head = out;
    out += sizeof(TTPOLYGONHEADER);
    for (const auto& c : p.curves) {
      const WORD type = c.type, count = static_cast<WORD>(c.pts.size());
      std::memcpy(out, &type, 2);
      std::memcpy(out + 2, &count, 2);
      out += 4;
      for (const Pt& q : c.pts) {
        const POINTFX fx{ToFixed(q.x), ToFixed(q.y)};
        std::memcpy(out, &fx, sizeof fx);
        out += sizeof fx;
      }
    }
    TTPOLYGONHEADER h{};
    h.cb = static_cast<DWORD>(out - head);
    h.dwType = TT_POLYGON_TYPE;
    h.pfxStart = POINTFX{ToFixed(p.start.x), ToFixed(p.start.y)};
    std::memcpy(head, &h, sizeof h);
  }
}

// The black box of an outline: its control box on the pixel grid, at least
// one pixel each way.
void BoxMetrics(const FT_Outline& o, GLYPHMETRICS* gm) {
  FT_BBox box;
  FT_Outline_Get_CBox(&o, &box);
  if (o.n_points == 0) box = FT_BBox{0, 0, 0, 0};
  const long x0 = box.xMin >> 6, y0 = box.yMin >> 6;
  const long x1 = (box.xMax + 63) >> 6, y1 = (box.yMax + 63) >> 6;
  gm->gmBlackBoxX = static_cast<UINT>(std::max(1L, x1 - x0));
  gm->gmBlackBoxY = static_cast<UINT>(std::max(1L, y1 - y0));
  gm->gmptGlyphOrigin = POINT{static_cast<LONG>(x0), static_cast<LONG>(y1)};
}

}  // namespace glyph_outline_detail

extern "C" DWORD GetGlyphOutlineW(HDC h, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD size,
                                  LPVOID buffer, const MAT2* matrix) {
  using namespace glyph_outline_detail;
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc || !gm || !matrix) return Fail<DWORD>(ERROR_INVALID_PARAMETER, GDI_ERROR);
  auto f = RealiseFont(*dc);
  if (!f) return GDI_ERROR;
  const UINT kind = format & ~(GGO_GLYPH_INDEX | GGO_UNHINTED);
  if (kind > GGO_GRAY8_BITMAP) return Fail<DWORD>(ERROR_INVALID_PARAMETER, GDI_ERROR);
  FT_Face face = f->face;
  uint32_t glyph = ch;
  if (!(format & GGO_GLYPH_INDEX)) {
    glyph = FT_Get_Char_Index(face, ch);
    if (!glyph) return GDI_ERROR;
  } else if (glyph >= static_cast<uint32_t>(face->num_glyphs)) {
    return GDI_ERROR;
  }
  const bool mono = kind == GGO_BITMAP;
  int32_t load = (format & GGO_UNHINTED) ? FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT;
  if (!(format & GGO_UNHINTED)) load |= mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
  if (!f->LoadOutline(face, glyph, load, false)) return GDI_ERROR;
  FT_GlyphSlot slot = face->glyph;
  FT_Matrix m{ToFtFixed(matrix->eM11), ToFtFixed(matrix->eM21), ToFtFixed(matrix->eM12),
              ToFtFixed(matrix->eM22)};
  const bool identity = m.xx == 0x10000 && m.yy == 0x10000 && m.xy == 0 && m.yx == 0;
  if (!identity) FT_Outline_Transform(&slot->outline, &m);
  FT_Vector advance{slot->advance.x + f->bold_px * 64, 0};
  if (!identity) FT_Vector_Transform(&advance, &m);
  GLYPHMETRICS metrics{};
  BoxMetrics(slot->outline, &metrics);
  metrics.gmCellIncX = static_cast<short>((advance.x + 32) >> 6);
  metrics.gmCellIncY = static_cast<short>((advance.y + 32) >> 6);

  DWORD needed = 0;
  std::vector<uint8_t> data;
  if (kind == GGO_METRICS) {
    *gm = metrics;
    return 1;
  }
  if (kind == GGO_NATIVE || kind == GGO_BEZIER) {
    const auto polys = Records(slot->outline, kind == GGO_BEZIER);
    needed = static_cast<DWORD>(RecordBytes(polys));
    data.resize(needed);
    WriteRecords(polys, data.data());
  } else if (slot->outline.n_points > 0) {
    if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
      return GDI_ERROR;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width && bm.rows) {
      metrics.gmBlackBoxX = bm.width;
      metrics.gmBlackBoxY = bm.rows;
      metrics.gmptGlyphOrigin = POINT{slot->bitmap_left, slot->bitmap_top};
      const unsigned levels = kind == GGO_GRAY2_BITMAP ? 4 : kind == GGO_GRAY4_BITMAP ? 16 : 64;
      const size_t pitch = mono ? ((bm.width + 31) / 32) * 4 : (bm.width + 3) & ~3u;
      data.assign(pitch * bm.rows, 0);
      for (unsigned y = 0; y < bm.rows; ++y) {
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        uint8_t* dst = data.data() + y * pitch;
        if (mono) {
          std::memcpy(dst, src, (bm.width + 7) / 8);
        } else {
          for (unsigned x = 0; x < bm.width; ++x)
            dst[x] = static_cast<uint8_t>((src[x] * levels + 127) / 255);
        }
      }
      needed = static_cast<DWORD>(data.size());
    }
  }
  *gm = metrics;
  if (!buffer || !size) return needed;
  if (size < needed) return Fail<DWORD>(ERROR_INSUFFICIENT_BUFFER, GDI_ERROR);
  if (needed) std::memcpy(buffer, data.data(), needed);
  return needed;
}
