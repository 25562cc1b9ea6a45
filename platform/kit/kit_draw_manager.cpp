#include "platform/kit/kit_draw_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"

namespace kit_draw_detail {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

uint32_t Pixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// One channel k (0 blue, 1 green, 2 red) of a BGRA pixel or of a COLORREF.
int PixelChannel(uint32_t p, int k) { return (p >> (8 * k)) & 0xFF; }
int ColorChannel(COLORREF c, int k) {
  return k == 0 ? GetBValue(c) : k == 1 ? GetGValue(c) : GetRValue(c);
}

// Rounded half up: (s * (n - i) + e * i + n / 2) / n for i in 0..n.
uint32_t Mix(COLORREF s, COLORREF e, int64_t i, int64_t n) {
  uint32_t out = 0;
  for (int k = 0; k < 3; ++k) {
    const int64_t v = (ColorChannel(s, k) * (n - i) + ColorChannel(e, k) * i + n / 2) / n;
    out |= static_cast<uint32_t>(v) << (8 * k);
  }
  return out;
}

// A top-down 32-bit DIB section in a memory DC, the source of the fills'
// blits (32-bit sources copy whole spans).
class PixelSource {
 public:
  PixelSource(HDC dc, int width, int height) {
    BITMAPINFO bi = plat::TopDown32BitmapInfo(width, height);
    mem_ = CreateCompatibleDC(dc);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(mem_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!mem_ || !bitmap_ || !bits) return;
    old_ = SelectObject(mem_, bitmap_);
    bits_ = static_cast<uint32_t*>(bits);
  }
  ~PixelSource() {
    if (old_) SelectObject(mem_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (mem_) DeleteDC(mem_);
  }
  PixelSource(const PixelSource&) = delete;
  PixelSource& operator=(const PixelSource&) = delete;

  HDC dc() const { return mem_; }
  uint32_t* bits() const { return bits_; }

 private:
  HDC mem_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

// What a rectangle of the DC shows, as 32-bit pixels to change and put
// back (through the DC, so its clip holds).
class PixelBox {
 public:
  PixelBox(HDC dc, const RECT& rect) : dc_(dc), rect_(rect) {
    if (Width(rect) <= 0 || Height(rect) <= 0) return;
    BITMAPINFO bi = plat::TopDown32BitmapInfo(Width(rect), Height(rect));
    mem_ = CreateCompatibleDC(dc);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(mem_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!mem_ || !bitmap_ || !bits) return;
    old_ = SelectObject(mem_, bitmap_);
    // (No GdiFlush: drawing is immediate, and a flush would put every
    // window's damage on the screen in the middle of a paint.)
    BitBlt(mem_, 0, 0, Width(rect), Height(rect), dc, rect.left, rect.top, SRCCOPY);
    bits_ = static_cast<uint32_t*>(bits);
  }
  ~PixelBox() {
    if (bits_) BitBlt(dc_, rect_.left, rect_.top, Width(rect_), Height(rect_), mem_, 0, 0, SRCCOPY);
    if (old_) SelectObject(mem_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (mem_) DeleteDC(mem_);
  }
  PixelBox(const PixelBox&) = delete;
  PixelBox& operator=(const PixelBox&) = delete;

  bool valid() const { return bits_ != nullptr; }
  int width() const { return Width(rect_); }
  int height() const { return Height(rect_); }
  uint32_t* Row(int y) { return bits_ + static_cast<size_t>(y) * width(); }

 private:
  HDC dc_;
  RECT rect_;
  HDC mem_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

int Lighten(int c, int percent) { return c + ((255 - c) * percent + 50) / 100; }

bool IsTransparent(uint32_t p, COLORREF transparent) {
  return KitDrawManager::IsColor(transparent) && (p & 0x00FFFFFF) == Pixel(transparent);
}

}  // namespace kit_draw_detail

using namespace kit_draw_detail;

void KitDrawManager::FillSolid(const RECT& rect, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc_, &rect, brush);
  DeleteObject(brush);
}

void KitDrawManager::FillGradient(const RECT& rect, COLORREF start, COLORREF end, bool horizontal,
                                  int start_flat, int end_flat) {
  const int w = Width(rect), h = Height(rect);
  if (w <= 0 || h <= 0) return;
  if ((start & 0x00FFFFFF) == (end & 0x00FFFFFF)) {
    FillSolid(rect, start);
    return;
  }
  const int n = horizontal ? w : h;
  const int64_t flat_start = static_cast<int64_t>(n) * std::clamp(start_flat, 0, 100) / 100;
  const int64_t flat_end = std::min<int64_t>(
      static_cast<int64_t>(n) * std::clamp(end_flat, 0, 100) / 100, n - flat_start);
  const int64_t m = n - flat_start - flat_end;
  std::vector<uint32_t> ramp(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    uint32_t v;
    if (i < flat_start)
      v = Pixel(start);
    else if (i >= n - flat_end)
      v = Pixel(end);
    else if (m == 1)
      v = Pixel(start);
    else
      v = Mix(start, end, i - flat_start, m - 1);
    ramp[static_cast<size_t>(i)] = v;
  }
  if (horizontal) {
    // The ramp repeated down a band of rows, the band copied down the
    // rectangle: each copy clips once, so few copies are cheaper than one
    // a row.
    constexpr int kBand = 32;
    const int band_height = std::min(h, kBand);
    PixelSource band(dc_, w, band_height);
    if (!band.bits()) return;
    for (int y = 0; y < band_height; ++y)
      std::copy(ramp.begin(), ramp.end(), band.bits() + static_cast<size_t>(y) * w);
    for (int y = rect.top; y < rect.bottom; y += band_height)
      BitBlt(dc_, rect.left, y, w, std::min(band_height, rect.bottom - y), band.dc(), 0, 0,
             SRCCOPY);
    return;
  }
  // Rows of one colour are solid fills, a run of equal rows at a time.
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && ramp[j] == ramp[i]) ++j;
    const uint32_t v = ramp[i];
    FillSolid(RECT{rect.left, rect.top + i, rect.right, rect.top + j},
              RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    i = j;
  }
}

void KitDrawManager::FillGradient2(const RECT& rect, COLORREF start, COLORREF end, int angle) {
  const int w = Width(rect), h = Height(rect);
  if (w <= 0 || h <= 0) return;
  if ((start & 0x00FFFFFF) == (end & 0x00FFFFFF)) {
    FillSolid(rect, start);
    return;
  }
  angle %= 360;
  if (angle < 0) angle += 360;
  const double radians = angle * 3.14159265358979323846 / 180.0;
  const int64_t c = std::lround(std::cos(radians) * 16384.0);
  const int64_t s = std::lround(std::sin(radians) * 16384.0);
  // Pixel centres in half pixels: (2x + 1, 2y + 1).
  auto project = [&](int64_t x, int64_t y) { return c * (2 * x + 1) + s * (2 * y + 1); };
  const int64_t corners[4] = {project(0, 0), project(w - 1, 0), project(0, h - 1),
                              project(w - 1, h - 1)};
  const int64_t p0 = *std::min_element(corners, corners + 4);
  const int64_t p1 = *std::max_element(corners, corners + 4);
  if (p1 == p0) {
    FillSolid(rect, start);
    return;
  }
  // Along a row the projection grows by 2c a pixel, so each channel's
  // quotient of the formula steps by a fixed quotient and remainder: the
  // same exact result as dividing at every pixel. Rows go out in bands
  // through one small bitmap.
  constexpr int kBand = 32;
  const int band_height = std::min(h, kBand);
  PixelSource band(dc_, w, band_height);
  if (!band.bits()) return;
  const int64_t n = p1 - p0;
  auto floor_div = [](int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  };
  for (int top = 0; top < h; top += band_height) {
    const int rows = std::min(band_height, h - top);
    for (int y = top; y < top + rows; ++y) {
      uint32_t* row = band.bits() + static_cast<size_t>(y - top) * w;
      std::fill(row, row + w, 0u);
      const int64_t t0 = project(0, y) - p0;
      for (int k = 0; k < 3; ++k) {
        const int64_t sc = ColorChannel(start, k), d = ColorChannel(end, k) - sc;
        const int64_t num = sc * n + d * t0 + n / 2;
        int64_t q = num / n, r = num % n;
        const int64_t step = d * 2 * c;
        const int64_t q_step = floor_div(step, n), r_step = step - q_step * n;
        for (int x = 0; x < w; ++x) {
          row[x] |= static_cast<uint32_t>(q) << (8 * k);
          q += q_step;
          r += r_step;
          if (r >= n) {
            r -= n;
            ++q;
          }
        }
      }
    }
    BitBlt(dc_, rect.left, rect.top + top, w, rows, band.dc(), 0, 0, SRCCOPY);
  }
}

void KitDrawManager::DrawShadow(const RECT& rect, int depth, int inner, int outer, bool right) {
  if (depth <= 0 || Width(rect) <= 0 || Height(rect) <= 0) return;
  inner = std::clamp(inner, 0, 100);
  outer = std::clamp(outer, 0, 100);
  const int dx = right ? depth : -depth;
  const RECT shadow{rect.left + dx, rect.top + depth, rect.right + dx, rect.bottom + depth};
  const RECT box{std::min(rect.left, shadow.left), rect.top, std::max(rect.right, shadow.right),
                 shadow.bottom};
  PixelBox pixels(dc_, box);
  if (!pixels.valid()) return;
  for (int y = shadow.top; y < shadow.bottom; ++y) {
    uint32_t* row = pixels.Row(y - box.top);
    for (int x = shadow.left; x < shadow.right; ++x) {
      if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) continue;
      const int e = std::min({x - shadow.left, shadow.right - 1 - x, y - shadow.top,
                              shadow.bottom - 1 - y, depth - 1});
      const int keep = outer - (outer - inner) * (e + 1) / depth;
      uint32_t& p = row[x - box.left];
      uint32_t out = p & 0xFF000000u;
      for (int k = 0; k < 3; ++k)
        out |= static_cast<uint32_t>((PixelChannel(p, k) * keep + 50) / 100) << (8 * k);
      p = out;
    }
  }
}

void KitDrawManager::Draw3dRect(const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  if (Width(r) <= 0 || Height(r) <= 0) return;
  FillSolid(RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
  FillSolid(RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  FillSolid(RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
  FillSolid(RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
}

void KitDrawManager::HighlightRect(const RECT& rect, int percent, COLORREF transparent) {
  percent = std::clamp(percent, 0, 100);
  PixelBox pixels(dc_, rect);
  if (!pixels.valid()) return;
  for (int y = 0; y < pixels.height(); ++y) {
    uint32_t* row = pixels.Row(y);
    for (int x = 0; x < pixels.width(); ++x) {
      if (IsTransparent(row[x], transparent)) continue;
      uint32_t out = row[x] & 0xFF000000u;
      for (int k = 0; k < 3; ++k)
        out |= static_cast<uint32_t>(Lighten(PixelChannel(row[x], k), percent)) << (8 * k);
      row[x] = out;
    }
  }
}

void KitDrawManager::GrayRect(const RECT& rect, int percent, COLORREF transparent) {
  percent = std::clamp(percent, 0, 100);
  PixelBox pixels(dc_, rect);
  if (!pixels.valid()) return;
  for (int y = 0; y < pixels.height(); ++y) {
    uint32_t* row = pixels.Row(y);
    for (int x = 0; x < pixels.width(); ++x) {
      const uint32_t p = row[x];
      if (IsTransparent(p, transparent)) continue;
      const int grey = Lighten(
          (77 * PixelChannel(p, 2) + 150 * PixelChannel(p, 1) + 29 * PixelChannel(p, 0) + 128) /
              256,
          percent);
      row[x] = (p & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
    }
  }
}

void KitDrawManager::MirrorRect(const RECT& rect, bool horizontal) {
  PixelBox pixels(dc_, rect);
  if (!pixels.valid()) return;
  if (horizontal) {
    for (int y = 0; y < pixels.height(); ++y)
      std::reverse(pixels.Row(y), pixels.Row(y) + pixels.width());
  } else {
    for (int top = 0, bottom = pixels.height() - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels.Row(top), pixels.Row(top) + pixels.width(), pixels.Row(bottom));
  }
}

void KitDrawManager::FillAlpha(const RECT& rect, COLORREF color, BYTE alpha) {
  if (Width(rect) <= 0 || Height(rect) <= 0) return;
  BITMAPINFO bi = plat::TopDown32BitmapInfo(1, 1);
  HDC mem = CreateCompatibleDC(dc_);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (mem && bitmap && bits) {
    *static_cast<uint32_t*>(bits) = Pixel(color);
    HGDIOBJ old = SelectObject(mem, bitmap);
    AlphaBlend(dc_, rect.left, rect.top, Width(rect), Height(rect), mem, 0, 0, 1, 1,
               BLENDFUNCTION{AC_SRC_OVER, 0, alpha, 0});
    SelectObject(mem, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (mem) DeleteDC(mem);
}

BOOL KitDrawManager::DrawAlpha(const RECT& rect, HDC source, const RECT& source_rect, BYTE alpha) {
  return AlphaBlend(dc_, rect.left, rect.top, Width(rect), Height(rect), source, source_rect.left,
                    source_rect.top, Width(source_rect), Height(source_rect),
                    BLENDFUNCTION{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA});
}

COLORREF KitDrawManager::Blend(COLORREF color, COLORREF under, BYTE alpha) {
  auto mix = [&](int c, int u) { return (c * alpha + u * (255 - alpha) + 127) / 255; };
  return RGB(mix(GetRValue(color), GetRValue(under)), mix(GetGValue(color), GetGValue(under)),
             mix(GetBValue(color), GetBValue(under)));
}
