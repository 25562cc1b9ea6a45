#include "markup/drawing/shapes/reader_drawinggeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "markup/drawing/shapes/reader_shapepaths.h"
#include "platform/gdi/gdi_dc.h"

namespace drawinggeometry_detail {

// Cross products in 64 bits: window coordinates near the int range must
// not overflow.
int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; }

int Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// An information context of the display: the screen's window DC would
// compose the whole screen on every call, and appearances ask for the
// resolution once per change of every annotation.
void ScreenResolution(int* x, int* y) {
  HDC screen = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  *x = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  *y = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) DeleteDC(screen);
  if (*x <= 0) *x = 96;
  if (*y <= 0) *y = 96;
}

int TruncateToInt(double v) {
  if (!(v == v)) return 0;
  v = std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  return static_cast<int>(v);
}

}  // namespace drawinggeometry_detail

using namespace drawinggeometry_detail;

float Reader_SegmentCross(int x1, int y1, int x2, int y2, int x0, int y0) {
  return static_cast<float>(
      Cross(int64_t{x1} - x0, int64_t{y1} - y0, int64_t{x2} - x0, int64_t{y2} - y0));
}

int Reader_SegmentsIntersect(const POINT& p1, const POINT& p2, const POINT& q1, const POINT& q2) {
  if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
      std::max(p1.y, p2.y) < std::min(q1.y, q2.y) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y)) {
    return 0;
  }
  const int64_t dpx = int64_t{p2.x} - p1.x, dpy = int64_t{p2.y} - p1.y;
  const int64_t dqx = int64_t{q2.x} - q1.x, dqy = int64_t{q2.y} - q1.y;
  // ((Q1 - P1) x (P2 - P1)) . ((P2 - P1) x (Q2 - P1)) >= 0, and the same
  // with the segments swapped; the signs are enough.
  int a = Sign(Cross(int64_t{q1.x} - p1.x, int64_t{q1.y} - p1.y, dpx, dpy));
  int b = Sign(Cross(dpx, dpy, int64_t{q2.x} - p1.x, int64_t{q2.y} - p1.y));
  int c = Sign(Cross(int64_t{p2.x} - q1.x, int64_t{p2.y} - q1.y, dqx, dqy));
  int d = Sign(Cross(int64_t{p1.x} - q1.x, int64_t{p1.y} - q1.y, dqx, dqy));
  // The second test reads ((Q2 - Q1) x (P2 - Q1)) . ((P1 - Q1) x (Q2 - Q1)).
  c = -c;
  return a * b >= 0 && c * d >= 0 ? 1 : 0;
}

int Reader_ClipSegmentToRect(const POINT& inner, const POINT& outer, const RECT& rect, POINT* out) {
  if (!out || rect.left >= rect.right || rect.top >= rect.bottom) return 0;
  const POINT corners[4] = {{rect.left, rect.top},
                            {rect.right, rect.top},
                            {rect.right, rect.bottom},
                            {rect.left, rect.bottom}};
  const double px = inner.x, py = inner.y, qx = outer.x, qy = outer.y;
  for (int edge = 0; edge < 4; ++edge) {
    const POINT& a = corners[edge];
    const POINT& b = corners[(edge + 1) % 4];
    if (!Reader_SegmentsIntersect(inner, outer, a, b)) continue;
    POINT result;
    if (edge % 2 == 0) {  // top or bottom: y is the edge's
      result.y = a.y;
      if (qy == py) {
        result.x = std::clamp(outer.x, rect.left, rect.right);
      } else {
        result.x = TruncateToInt((a.y - py) * (qx - px) / (qy - py) + px + 0.5);
      }
    } else {  // right or left: x is the edge's
      result.x = a.x;
      if (qx == px) {
        result.y = std::clamp(outer.y, rect.top, rect.bottom);
      } else {
        result.y = TruncateToInt((a.x - px) * (qy - py) / (qx - px) + py + 0.5);
      }
    }
    *out = result;
    return 1;
  }
  return 0;
}

bool Reader_PointInRect(float x, float y, const CKL_FloatRect& rect) {
  return rect.left <= x && x <= rect.right && rect.bottom <= y && y <= rect.top;
}

bool Reader_PointInEllipse(float x, float y, const CKL_FloatRect& rect) {
  if (!Reader_PointInRect(x, y, rect)) return false;
  const double cx = (static_cast<double>(rect.left) + rect.right) / 2;
  const double cy = (static_cast<double>(rect.bottom) + rect.top) / 2;
  const double rx = (static_cast<double>(rect.right) - rect.left) / 2;
  if (!(rx > 0)) return false;
  const double f = 1 - (x - cx) * (x - cx) / (rx * rx);
  if (f < 0) return false;
  const double h = std::sqrt(f) * (static_cast<double>(rect.top) - rect.bottom) / 2;
  return cy - h <= y && y <= cy + h;
}

float Reader_DistanceToLine(float px, float py, float x1, float y1, float x2, float y2) {
  if (std::hypot(x1 - x2, y1 - y2) <= 0.0001f) return std::hypot(px - x1, py - y1);
  if (std::fabs(x1 - x2) <= 0.0001f) return std::fabs(px - x1);
  const double k = (static_cast<double>(y1) - y2) / (static_cast<double>(x1) - x2);
  const double b = (static_cast<double>(y2) * x1 - static_cast<double>(y1) * x2) /
                   (static_cast<double>(x1) - x2);
  return static_cast<float>(std::fabs(k * px - py + b) / std::sqrt(k * k + 1));
}

void Reader_PixelSizeToPageUnits(float px, float py, float* x, float* y, float scale) {
  int dpi_x, dpi_y;
  ScreenResolution(&dpi_x, &dpi_y);
  if (x) *x = px / dpi_x / scale;
  if (y) *y = py / dpi_y / scale;
}

void Reader_PixelsToPageUnits(float pixels, float* value, float scale) {
  int dpi_x, dpi_y;
  ScreenResolution(&dpi_x, &dpi_y);
  if (value) *value = pixels / std::max(dpi_x, dpi_y) / scale * 0.5f;
}

CKL_FloatRect Reader_DeflateRect(const CKL_FloatRect& rect, float dx, float dy) {
  CKL_FloatRect out(rect.left + dx, rect.right - dx, rect.bottom + dy, rect.top - dy);
  out.Normalize();
  return out;
}

CKL_FloatRect Reader_DeflateRectSides(const CKL_FloatRect& rect, float left, float bottom,
                                      float right, float top) {
  CKL_FloatRect out(rect.left + left, rect.right - right, rect.bottom + bottom, rect.top - top);
  out.Normalize();
  return out;
}

CKL_FloatRect Reader_RotatedRectBounds(const CKL_FloatRect& rect, double angle) {
  const float cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  CKL_FloatRect box(cx, cx, cy, cy);
  const CKL_PointF corners[4] = {{rect.left, rect.top},
                                 {rect.left, rect.bottom},
                                 {rect.right, rect.bottom},
                                 {rect.right, rect.top}};
  for (const CKL_PointF& corner : corners) {
    CKL_PointF turned;
    Reader_RotateVector(turned, {corner.x - cx, corner.y - cy}, angle);
    float x = cx + turned.x, y = cy + turned.y;
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.bottom = std::min(box.bottom, y);
    box.top = std::max(box.top, y);
  }
  return box;
}
