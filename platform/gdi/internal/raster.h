// The integer rasteriser: pixel access over the drawable formats (1, 24 and
// 32 bits), the ROP2 and ROP3 mixes, span filling through a clip region, a
// non-anti-aliased polygon scan converter sampling at integer points (left
// and top edges in, right and bottom out) and cosmetic lines.
#ifndef PLATFORM_GDI_INTERNAL_RASTER_H_
#define PLATFORM_GDI_INTERNAL_RASTER_H_

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/internal/region.h"

namespace plat {
class Surface;
}

namespace plat::gdi {

// Pixel values inside the rasteriser are 0xAARRGGBB as 32-bit pixels hold
// them. On a 1-bit canvas a pixel reads as 0 (index 0) or 0x00FFFFFF
// (index 1), so bitwise mixes work on bits.
struct Canvas {
  uint8_t* row0 = nullptr;  // the top row
  ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  int bpp = 0;
  uint32_t palette[2] = {0, 0x00FFFFFF};  // 1 bit: the colours of index 0 and 1
  Surface* damage = nullptr;

  bool valid() const { return row0 != nullptr; }
  bool drawable() const { return row0 && (bpp == 1 || bpp == 24 || bpp == 32); }
  uint8_t* Row(int y) const { return row0 + y * stride; }
  uint32_t Get(int x, int y) const;
  void Put(int x, int y, uint32_t v) const;
  // A colour in the canvas's value space (1 bit: the nearer palette colour).
  uint32_t FromColor(COLORREF c) const;
  // The colour a value shows.
  COLORREF ToColor(uint32_t v) const;
  void Damage(int x0, int y0, int x1, int y1) const;
};

inline uint32_t PixelOf(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorOf(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

uint32_t Rop2(int code, uint32_t pen, uint32_t dst);
uint32_t Rop3(uint8_t table, uint32_t pat, uint32_t src, uint32_t dst);

// What fills a span: a solid value or a pattern aligned to an origin in
// canvas coordinates. Pattern cells with mask 0 are left alone (the
// background of a transparent hatch).
struct Paint {
  bool pattern = false;
  uint32_t value = 0;
  int pw = 0, ph = 0;
  int org_x = 0, org_y = 0;
  std::vector<uint32_t> cells;
  std::vector<uint8_t> mask;
  bool At(int x, int y, uint32_t* v) const;
  // The pattern's row for canvas row y and its column for canvas column x
  // (each in [0, ph) and [0, pw)).
  int RowOf(int y) const;
  int ColumnOf(int x) const;
};

// row[x] = cell & bits for x in [a, b), the cells of a pattern paint (no
// mask) for canvas row y: the pattern's row copied a period at a time.
void CopyPatternRow(const Paint& paint, int y, int a, int b, uint32_t* row, uint32_t bits);

// On (the default): solid fills and straight copies on 24-bit canvases take
// whole rows at a time. Tests turn it off to have the pixel-at-a-time forms
// the row forms must match byte for byte.
bool WholeRows24();
void SetWholeRows24(bool on);

// Fills [x0, x1) of row y with the paint through the ROP2 code, within the
// clip. Writes 0 into the fourth byte.
void FillSpan(const Canvas& c, const Region& clip, int y, int x0, int x1, const Paint& paint,
              int rop2);
void FillRegion(const Canvas& c, const Region& clip, const Region& area, const Paint& paint,
                int rop2);
// FillRegion of a region of one rectangle, without making the region: the
// window system's edges and bars fill dozens of small boxes per paint.
void FillBox(const Canvas& c, const Region& clip, const RECT& box, const Paint& paint, int rop2);

struct PointD {
  double x, y;
};
using Contour = std::vector<PointD>;

// Spans of the polygons' interior by the fill rule, rows in [y_min, y_max).
// Pixel (x, y) is inside when its sample point (x + sample, y + sample) is:
// fills sample at pixel centres (0.5), so integer vertices are pixel
// corners and right and bottom edges stay out; strokes, whose outlines are
// built around pixel coordinates as cosmetic lines use them, sample at 0.
inline constexpr double kFillSample = 0.5;
inline constexpr double kStrokeSample = 0.0;
void ScanPolygons(const std::vector<Contour>& polys, bool winding, int y_min, int y_max,
                  std::vector<Span>* out, double sample = kFillSample);

// Rows [-kRegionRows, kRegionRows) are what a polygon region keeps: more
// than the tallest surface a device context draws on (a 1 GiB page), so
// nothing drawable is lost, and few enough that a polygon reaching the
// integer limits costs milliseconds, not gigabytes.
inline constexpr int kRegionRows = 1 << 18;

// A cosmetic line from (x0, y0) to (x1, y1), end point excluded: one pixel
// per step of the major axis, the minor coordinate rounded with ties toward
// the smaller value. `pixel(x, y, on)` receives each pixel with its style
// bit; `*phase` counts style steps and runs on across calls.
struct LineStyle {
  std::vector<int> dashes;  // on, off, on ... in pixels; empty = solid
  int phase = 0;
  bool On() const;
};
void CosmeticLine(int x0, int y0, int x1, int y1, LineStyle* style,
                  const std::function<void(int, int, bool)>& pixel);

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_RASTER_H_
