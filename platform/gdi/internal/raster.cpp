#include "platform/gdi/internal/raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/gdi/internal/pixel_loops.h"
#include "platform/gdi/surface.h"

namespace plat::gdi {

uint32_t Canvas::Get(int x, int y) const {
  const uint8_t* row = Row(y);
  switch (bpp) {
    case 32:
      return reinterpret_cast<const uint32_t*>(row)[x];
    case 24: {
      const uint8_t* p = row + x * 3;
      return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0x00FFFFFFu : 0u;
  }
  return 0;
}

void Canvas::Put(int x, int y, uint32_t v) const {
  uint8_t* row = Row(y);
  switch (bpp) {
    case 32:
      reinterpret_cast<uint32_t*>(row)[x] = v;
      break;
    case 24: {
      uint8_t* p = row + x * 3;
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16);
      break;
    }
    case 1: {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      if (v & 0x00FFFFFF)
        row[x >> 3] |= bit;
      else
        row[x >> 3] &= static_cast<uint8_t>(~bit);
      break;
    }
  }
}

namespace raster_detail {
int ColorDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) {
    const int k = static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF);
    d += k * k;
  }
  return d;
}
}  // namespace raster_detail

uint32_t Canvas::FromColor(COLORREF c) const {
  const uint32_t p = PixelOf(c);
  if (bpp != 1) return p;
  // Exact matches first, so that a palette of two equal colours still maps
  // white to 1 as the default monochrome palette does.
  if (p == (palette[0] & 0xFFFFFF) && p != (palette[1] & 0xFFFFFF)) return 0;
  if (p == (palette[1] & 0xFFFFFF)) return 0x00FFFFFF;
  return raster_detail::ColorDistance(p, palette[1]) < raster_detail::ColorDistance(p, palette[0])
             ? 0x00FFFFFFu
             : 0u;
}

COLORREF Canvas::ToColor(uint32_t v) const {
  if (bpp == 1) return ColorOf(palette[(v & 0xFFFFFF) ? 1 : 0]);
  return ColorOf(v);
}

void Canvas::Damage(int x0, int y0, int x1, int y1) const {
  if (damage) damage->AddDamage(RECT{x0, y0, x1, y1});
}

uint32_t Rop2(int code, uint32_t p, uint32_t d) {
  uint32_t r;
  switch (code) {
    case R2_COPYPEN:
      r = p;
      break;
    case R2_XORPEN:
      r = p ^ d;
      break;
    case R2_NOT:
      r = ~d;
      break;
    case R2_NOTXORPEN:
      r = ~(p ^ d);
      break;
    default: {
      const unsigned t = static_cast<unsigned>(code - 1) & 15;
      r = 0;
      if (t & 1) r |= ~p & ~d;
      if (t & 2) r |= ~p & d;
      if (t & 4) r |= p & ~d;
      if (t & 8) r |= p & d;
    }
  }
  return r & 0x00FFFFFF;
}

uint32_t Rop3(uint8_t t, uint32_t p, uint32_t s, uint32_t d) {
  switch (t) {
    case 0xCC:
      return s;
    case 0xEE:
      return s | d;
    case 0x88:
      return s & d;
    case 0x66:
      return s ^ d;
    case 0x44:
      return s & ~d;
    case 0x33:
      return ~s;
    case 0x11:
      return ~(s | d);
    case 0xC0:
      return p & s;
    case 0xBB:
      return ~s | d;
    case 0xF0:
      return p;
    case 0xFB:
      return p | ~s | d;
    case 0x5A:
      return p ^ d;
    case 0x55:
      return ~d;
    case 0x00:
      return 0;
    case 0xFF:
      return 0xFFFFFFFF;
    case 0xAA:
      return d;
  }
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((t >> i) & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

int Paint::RowOf(int y) const {
  const int py = (y - org_y) % ph;
  return py < 0 ? py + ph : py;
}

int Paint::ColumnOf(int x) const {
  const int px = (x - org_x) % pw;
  return px < 0 ? px + pw : px;
}

void CopyPatternRow(const Paint& paint, int y, int a, int b, uint32_t* row, uint32_t bits) {
  const uint32_t* cells = paint.cells.data() + static_cast<size_t>(paint.RowOf(y)) * paint.pw;
  int px = paint.ColumnOf(a);
  for (int x = a; x < b;) {
    const int n = std::min(b - x, paint.pw - px);
    uint32_t* out = row + x;
    if (bits == 0xFFFFFFFFu) {
      std::memcpy(out, cells + px, static_cast<size_t>(n) * sizeof(uint32_t));
    } else {
      CopyPixelsMasked(out, cells + px, static_cast<size_t>(n), bits);
    }
    x += n;
    px = 0;
  }
}

bool Paint::At(int x, int y, uint32_t* v) const {
  if (!pattern) {
    *v = value;
    return true;
  }
  int px = (x - org_x) % pw, py = (y - org_y) % ph;
  if (px < 0) px += pw;
  if (py < 0) py += ph;
  const size_t i = static_cast<size_t>(py) * pw + px;
  if (!mask.empty() && !mask[i]) return false;
  *v = cells[i];
  return true;
}

namespace raster_detail {
std::atomic<bool> whole_rows_24{true};
}  // namespace raster_detail

bool WholeRows24() { return raster_detail::whole_rows_24.load(std::memory_order_relaxed); }
void SetWholeRows24(bool on) { raster_detail::whole_rows_24.store(on, std::memory_order_relaxed); }

void FillSpan(const Canvas& c, const Region& clip, int y, int x0, int x1, const Paint& paint,
              int rop2) {
  if (y < 0 || y >= c.height || rop2 == R2_NOP) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, c.width);
  if (x0 >= x1) return;
  clip.ForEachInRow(y, x0, x1, [&](int a, int b) {
    if (c.bpp == 32 && !paint.pattern) {
      uint32_t* row = reinterpret_cast<uint32_t*>(c.Row(y));
      if (rop2 == R2_COPYPEN) {
        FillPixels(row + a, static_cast<size_t>(b - a), paint.value & 0x00FFFFFF);
      } else {
        // Bitwise with the pen fixed: each bit's answer for 1 and for 0.
        MixPixels(row + a, static_cast<size_t>(b - a), Rop2(rop2, paint.value, 0xFFFFFFFFu),
                  Rop2(rop2, paint.value, 0));
      }
    } else if (c.bpp == 32 && paint.pw > 0 && paint.ph > 0 && paint.mask.empty() &&
               rop2 == R2_COPYPEN) {
      // A pattern copied: its row a period at a time.
      CopyPatternRow(paint, y, a, b, reinterpret_cast<uint32_t*>(c.Row(y)), 0x00FFFFFF);
    } else if (c.bpp == 32 && paint.pw > 0 && paint.ph > 0) {
      // A pattern on a 32-bit canvas: the pattern's row for y, walked
      // column by column with its wrap, instead of two divisions a pixel.
      uint32_t* row = reinterpret_cast<uint32_t*>(c.Row(y));
      int py = (y - paint.org_y) % paint.ph, px = (a - paint.org_x) % paint.pw;
      if (py < 0) py += paint.ph;
      if (px < 0) px += paint.pw;
      const size_t start = static_cast<size_t>(py) * paint.pw;
      const uint32_t* cells = paint.cells.data() + start;
      const uint8_t* mask = paint.mask.empty() ? nullptr : paint.mask.data() + start;
      for (int x = a; x < b; ++x) {
        if (!mask || mask[px]) row[x] = Rop2(rop2, cells[px], row[x]);
        if (++px == paint.pw) px = 0;
      }
    } else {
      for (int x = a; x < b; ++x) {
        uint32_t v;
        if (paint.At(x, y, &v)) c.Put(x, y, Rop2(rop2, v, c.Get(x, y)));
      }
    }
    c.Damage(a, y, b, y + 1);
  });
}

namespace raster_detail {
// The rectangles of an area (banded or not: they must not overlap).
void FillRects(const Canvas& c, const Region& clip, const RECT* rects, size_t count,
               const Paint& paint, int rop2) {
  const uint32_t ones = Rop2(rop2, paint.value, 0xFFFFFFFFu), zeros = Rop2(rop2, paint.value, 0);
  // A solid paint on 32-bit pixels, or one that does not read the
  // destination on 24-bit pixels when whole rows are on: each piece of the
  // area inside a clip rectangle whole rows at once. The clip's rectangles
  // run by top and never overlap, so every pixel is met once, as the row
  // walk meets it; a window clipping its children has a clip of many
  // rectangles.
  const bool rows24 = c.bpp == 24 && ones == zeros && WholeRows24();
  if ((c.bpp == 32 || rows24) && !paint.pattern && rop2 != R2_NOP) {
    const std::span<const RECT> clip_rects = clip.rects();
    for (size_t i = 0; i < count; ++i) {
      const RECT& r = rects[i];
      const int top = std::max<LONG>(r.top, 0), bottom = std::min<LONG>(r.bottom, c.height);
      if (top >= bottom) continue;
      // The bands above the rectangle are passed over at once: under the
      // update region of a Select All (thousands of boxes) each small box
      // filled read every band above it.
      const RECT* first =
          std::partition_point(clip_rects.data(), clip_rects.data() + clip_rects.size(),
                               [top](const RECT& k) { return k.bottom <= top; });
      for (const RECT& k : clip_rects.subspan(static_cast<size_t>(first - clip_rects.data()))) {
        if (k.top >= bottom) break;
        if (k.bottom <= top) continue;
        const int x0 = std::max<LONG>({r.left, k.left, 0}),
                  x1 = std::min<LONG>({r.right, k.right, c.width});
        const int y0 = std::max<LONG>(top, k.top), y1 = std::min<LONG>(bottom, k.bottom);
        if (x0 >= x1 || y0 >= y1) continue;
        if (rows24) {
          FillPixelRows24(c.Row(y0) + static_cast<ptrdiff_t>(x0) * 3, c.stride,
                          static_cast<size_t>(x1 - x0), y1 - y0, ones);
        } else if (ones == zeros) {
          // The result does not read the destination: one row, copied.
          FillPixelRows(c.Row(y0) + static_cast<ptrdiff_t>(x0) * 4, c.stride,
                        static_cast<size_t>(x1 - x0), y1 - y0, ones);
        } else {
          for (int y = y0; y < y1; ++y)
            MixPixels(reinterpret_cast<uint32_t*>(c.Row(y)) + x0, static_cast<size_t>(x1 - x0),
                      ones, zeros);
        }
        c.Damage(x0, y0, x1, y1);
      }
    }
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const RECT& r = rects[i];
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, c.height); ++y)
      FillSpan(c, clip, y, r.left, r.right, paint, rop2);
  }
}
}  // namespace raster_detail

void FillRegion(const Canvas& c, const Region& clip, const Region& area, const Paint& paint,
                int rop2) {
  raster_detail::FillRects(c, clip, area.rects().data(), area.rects().size(), paint, rop2);
}

void FillBox(const Canvas& c, const Region& clip, const RECT& box, const Paint& paint, int rop2) {
  // Turned round as a region of it would be; an empty box fills nothing.
  const RECT n{std::min(box.left, box.right), std::min(box.top, box.bottom),
               std::max(box.left, box.right), std::max(box.top, box.bottom)};
  if (n.left < n.right && n.top < n.bottom) raster_detail::FillRects(c, clip, &n, 1, paint, rop2);
}

namespace raster_detail {
struct Edge {
  double x0, y0, x1, y1;
  int dir;
};
}  // namespace raster_detail

void ScanPolygons(const std::vector<Contour>& polys, bool winding, int y_min, int y_max,
                  std::vector<Span>* out, double sample) {
  using raster_detail::Edge;
  std::vector<Edge> edges;
  double top = 1e300, bottom = -1e300;
  for (const Contour& poly : polys) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
      const PointD a = poly[i], b = poly[(i + 1) % n];
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        continue;
      if (a.y == b.y) continue;
      if (a.y < b.y)
        edges.push_back(Edge{a.x, a.y, b.x, b.y, 1});
      else
        edges.push_back(Edge{b.x, b.y, a.x, a.y, -1});
      top = std::min(top, std::min(a.y, b.y));
      bottom = std::max(bottom, std::max(a.y, b.y));
    }
  }
  if (edges.empty()) return;
  // Rows whose sample point y lies in [edge.y0, edge.y1).
  const int first = static_cast<int>(std::max<double>(std::ceil(top - sample), y_min));
  const int last = static_cast<int>(std::min<double>(std::ceil(bottom - sample), y_max));
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<std::pair<double, int>> xs;
  std::vector<const Edge*> active;
  size_t next = 0;
  for (int y = first; y < last; ++y) {
    const double sy = y + sample;
    while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
    active.erase(
        std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->y1 <= sy; }),
        active.end());
    xs.clear();
    for (const Edge* e : active) {
      if (e->y0 > sy) continue;
      const double x = e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
      xs.emplace_back(x, e->dir);
    }
    std::sort(xs.begin(), xs.end());
    int wind = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      wind += winding ? xs[i].second : 1;
      const bool inside = winding ? wind != 0 : (wind & 1) != 0;
      if (!inside) continue;
      const double a = std::ceil(xs[i].first - sample), b = std::ceil(xs[i + 1].first - sample);
      if (a < b) {
        const double lo = std::max(a, -1e9), hi = std::min(b, 1e9);
        out->push_back(Span{y, static_cast<int>(lo), static_cast<int>(hi)});
      }
    }
  }
}

bool LineStyle::On() const {
  if (dashes.empty()) return true;
  int total = 0;
  for (int d : dashes) total += d;
  if (total <= 0) return true;
  int p = phase % total;
  for (size_t i = 0; i < dashes.size(); ++i) {
    if (p < dashes[i]) return (i & 1) == 0;
    p -= dashes[i];
  }
  return true;
}

void CosmeticLine(int x0, int y0, int x1, int y1, LineStyle* style,
                  const std::function<void(int, int, bool)>& pixel) {
  const int64_t dx = static_cast<int64_t>(x1) - x0, dy = static_cast<int64_t>(y1) - y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int64_t steps = std::max(adx, ady);
  if (steps == 0) return;
  // Bound the work for absurd coordinates; callers clip long lines first.
  for (int64_t i = 0; i < steps; ++i) {
    int64_t x, y;
    if (adx >= ady) {
      x = x0 + (dx > 0 ? i : -i);
      // y0 + i*dy/adx rounded, ties toward the smaller value.
      const int64_t num = 2 * i * dy - adx;
      const int64_t q = num >= 0 ? (num + 2 * adx - 1) / (2 * adx) : -((-num) / (2 * adx));
      y = y0 + q;
    } else {
      y = y0 + (dy > 0 ? i : -i);
      const int64_t num = 2 * i * dx - ady;
      const int64_t q = num >= 0 ? (num + 2 * ady - 1) / (2 * ady) : -((-num) / (2 * ady));
      x = x0 + q;
    }
    pixel(static_cast<int>(x), static_cast<int>(y), style ? style->On() : true);
    if (style) ++style->phase;
  }
}

}  // namespace plat::gdi
