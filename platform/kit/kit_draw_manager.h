// Drawing helpers over a device context that the looks use: gradient fills,
// shadows, 3-D frames, highlighting, greying and mirroring of what a
// rectangle shows, and alpha fills. All colour arithmetic is integer with
// the rounding stated at each function, so results are the same on every
// run and machine. Rectangles are in the DC's logical coordinates; the DC's
// clip region is honoured.
#ifndef PLATFORM_KIT_KIT_DRAW_MANAGER_H_
#define PLATFORM_KIT_KIT_DRAW_MANAGER_H_

#include "platform/gdi/gdi_types.h"

class KitDrawManager {
 public:
  // Borrowed: the DC must outlive the manager.
  explicit KitDrawManager(HDC dc) : dc_(dc) {}

  // A two-colour gradient. horizontal = false: the colour changes from top
  // to bottom, `start` on the top row and `end` on the bottom row;
  // horizontal = true: from left to right, `start` on the left column and
  // `end` on the right column. Over an extent of n pixels, the first
  // n * start_flat / 100 pixels are `start`, the last n * end_flat / 100 are
  // `end` (percentages clamped to 0..100, products truncated, the end part
  // shrunk when both overlap), and the m pixels between ramp linearly: pixel
  // i (0 .. m - 1) has each channel (s * (m - 1 - i) + e * i + (m - 1) / 2)
  // / (m - 1), that is rounded half up, and `start` when m is 1. Two equal
  // colours are a plain fill.
  void FillGradient(const RECT& rect, COLORREF start, COLORREF end, bool horizontal = true,
                    int start_flat = 0, int end_flat = 0);
  // A gradient along a direction at `angle` degrees, clockwise on the
  // screen from the x axis (0: `start` on the left, `end` on the right;
  // 90: `start` on the top, `end` on the bottom; 45: from the top-left to
  // the bottom-right corner). Each pixel centre is projected on the
  // direction (cosine and sine in 1/16384 steps, rounded); the projections
  // of the rectangle's four corner pixel centres give the range [p0, p1],
  // and a pixel with projection p gets each channel
  // (s * (p1 - p) + e * (p - p0) + (p1 - p0) / 2) / (p1 - p0). Angles are
  // taken modulo 360.
  void FillGradient2(const RECT& rect, COLORREF start, COLORREF end, int angle);

  // The soft shadow of an object occupying `rect`, cast `depth` pixels to
  // the right (to the left when right is false) and below: the shadow area
  // is the object's rectangle moved by depth across and down, less the
  // object. A shadow pixel lying e pixels inside the shadow area's outer
  // edge (0 .. depth - 1, the nearest of its edges) keeps
  // outer - (outer - inner) * (e + 1) / depth percent of each channel of
  // what was there (truncated), each channel rounded: (c * keep + 50) / 100.
  // So pixels deep in the shadow keep `inner` percent. Depth 0 draws
  // nothing.
  void DrawShadow(const RECT& rect, int depth, int inner = 50, int outer = 100, bool right = true);
  // A one-pixel frame: the top row (less its last pixel) and the left
  // column (less its last pixel) in top_left, the right column and the
  // bottom row in bottom_right.
  void Draw3dRect(const RECT& rect, COLORREF top_left, COLORREF bottom_right);
  // A solid fill.
  void FillSolid(const RECT& rect, COLORREF color);

  // Lightens what the rectangle shows: each channel c becomes
  // c + ((255 - c) * percent + 50) / 100 (percent clamped to 0..100).
  // Pixels of the transparent colour (-1: none) are left alone.
  void HighlightRect(const RECT& rect, int percent, COLORREF transparent = kNoColor);
  // Greys what the rectangle shows: the grey g = (77 r + 150 g + 29 b +
  // 128) / 256 is lightened by percent as HighlightRect does and becomes
  // all three channels. Pixels of the transparent colour are left alone.
  void GrayRect(const RECT& rect, int percent = 0, COLORREF transparent = kNoColor);
  // Mirrors what the rectangle shows: left to right when horizontal is
  // true, top to bottom otherwise.
  void MirrorRect(const RECT& rect, bool horizontal = true);

  // `color` over the rectangle at a constant opacity (0..255): each
  // channel becomes (color * alpha + dst * (255 - alpha) + 127) / 255,
  // through the layer's AlphaBlend.
  void FillAlpha(const RECT& rect, COLORREF color, BYTE alpha);
  // A premultiplied 32-bit source (a DC with a DIB section selected)
  // composited over the rectangle, stretched by nearest pixels, at a
  // constant opacity, through the layer's AlphaBlend.
  BOOL DrawAlpha(const RECT& rect, HDC source, const RECT& source_rect, BYTE alpha = 255);

  // The channel mix of FillAlpha, for callers that blend themselves.
  static COLORREF Blend(COLORREF color, COLORREF under, BYTE alpha);

  // A COLORREF with any bit of its high byte set is no colour.
  static constexpr COLORREF kNoColor = 0xFFFFFFFFu;
  static constexpr bool IsColor(COLORREF c) { return (c & 0xFF000000u) == 0; }

 private:
  HDC dc_;
};

#endif  // PLATFORM_KIT_KIT_DRAW_MANAGER_H_
