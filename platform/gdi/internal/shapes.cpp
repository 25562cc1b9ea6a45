#include "platform/gdi/internal/shapes.h"

#include <algorithm>
#include <cmath>

namespace plat::gdi {

namespace shapes_detail {
int SegmentsFor(double rx, double ry, double sweep) {
  const double r = std::max(std::fabs(rx), std::fabs(ry));
  // About one segment per 1.5 pixels of arc, bounded.
  const double n = std::ceil(r * std::fabs(sweep) / 1.5);
  return static_cast<int>(std::clamp(n, 8.0, 4096.0));
}
}  // namespace shapes_detail

Contour EllipsePolygon(double l, double t, double r, double b) {
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  const int n = shapes_detail::SegmentsFor(rx, ry, 2 * M_PI);
  Contour p;
  p.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    p.push_back(PointD{cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return p;
}

Contour RoundRectPolygon(double l, double t, double r, double b, double w, double h) {
  double rx = std::min(w / 2, (r - l) / 2), ry = std::min(h / 2, (b - t) / 2);
  if (rx <= 0 || ry <= 0) return Contour{{l, t}, {r, t}, {r, b}, {l, b}};
  const int n = shapes_detail::SegmentsFor(rx, ry, M_PI / 2);
  Contour p;
  const struct {
    double cx, cy, a0;
  } corners[4] = {{r - rx, t + ry, -M_PI / 2},
                  {r - rx, b - ry, 0},
                  {l + rx, b - ry, M_PI / 2},
                  {l + rx, t + ry, M_PI}};
  for (const auto& c : corners)
    for (int i = 0; i <= n; ++i) {
      const double a = c.a0 + (M_PI / 2) * i / n;
      p.push_back(PointD{c.cx + rx * std::cos(a), c.cy + ry * std::sin(a)});
    }
  return p;
}

Contour ArcPolygon(double l, double t, double r, double b, double xs, double ys, double xe,
                   double ye, bool clockwise) {
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  // Screen angles: y grows downwards, so "counterclockwise" decreases the
  // parametric angle of (cos a, sin a).
  double a0 = std::atan2((ys - cy) * (rx ? rx : 1), (xs - cx) * (ry ? ry : 1));
  double a1 = std::atan2((ye - cy) * (rx ? rx : 1), (xe - cx) * (ry ? ry : 1));
  double sweep;
  if (clockwise) {
    sweep = a1 - a0;
    if (sweep <= 0) sweep += 2 * M_PI;
  } else {
    sweep = a1 - a0;
    if (sweep >= 0) sweep -= 2 * M_PI;
  }
  const int n = shapes_detail::SegmentsFor(rx, ry, sweep);
  Contour p;
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + sweep * i / n;
    p.push_back(PointD{cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return p;
}

void FlattenBezier(PointD p0, PointD c1, PointD c2, PointD p3, Contour* out) {
  const double len = std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                     std::hypot(p3.x - c2.x, p3.y - c2.y);
  const int n = std::isfinite(len)
                    ? static_cast<int>(std::clamp(std::ceil(std::sqrt(len) * 2), 1.0, 1024.0))
                    : 1;
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out->push_back(PointD{a * p0.x + b * c1.x + c * c2.x + d * p3.x,
                          a * p0.y + b * c1.y + c * c2.y + d * p3.y});
  }
}

}  // namespace plat::gdi
