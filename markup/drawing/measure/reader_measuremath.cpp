#include "markup/drawing/measure/reader_measuremath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/objects/application/ireader_app.h"
#include "markup/drawing/shapes/reader_drawinggeometry.h"
#include "markup/drawing/shapes/reader_shapepaths.h"

namespace reader_measuremath_detail {

constexpr long double kDegreesPerRadian = 57.29582574928754L;
constexpr double kOctantsPerRadian = 1.2732405722063898;
constexpr double kRadiansPerOctant = 0.7853975;

bool SameCoordinate(float u, float v) { return std::fabs(u - v) < 0.001f; }

CKL_WideString Localized(IReader_App* app, CKL_WideString text) {
  if (app) app->LocalizeDecimalSeparator(text, 0);
  return text;
}

double ShownValue(double value) { return value < kReader_MeasureEpsilon ? 0 : value; }

// Toward zero into 62 bits (a "not a number" counts as 0): differences
// of two such values fit in 64 bits.
int64_t Truncated(float value) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  if (std::isnan(value)) return 0;
  return static_cast<int64_t>(std::clamp(static_cast<double>(value), -kLimit, kLimit));
}

// The differences are taken in long double, whose 64-bit mantissa holds
// any difference of two 62-bit coordinates exactly.
long double Angle(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3) {
  auto distance = [](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    return std::hypot(static_cast<long double>(bx) - static_cast<long double>(ax),
                      static_cast<long double>(by) - static_cast<long double>(ay));
  };
  const long double r1 = distance(x2, y2, x3, y3);
  const long double r2 = distance(x2, y2, x1, y1);
  if (std::fabs(r1 * r2) <= 0.01L) return 0;
  const long double r3 = distance(x1, y1, x3, y3);
  long double cosine = (r1 * r1 + r2 * r2 - r3 * r3) / (2 * r1 * r2);
  // Rounding can push collinear points just past +-1, where acos has no value.
  cosine = std::clamp(cosine, -1.0L, 1.0L);
  const long double angle = std::acos(cosine) * kDegreesPerRadian;
  return angle < 0.5L ? 0 : angle;
}

}  // namespace reader_measuremath_detail

long double Reader_MeasureAngle(int x1, int y1, int x2, int y2, int x3, int y3) {
  return reader_measuremath_detail::Angle(x1, y1, x2, y2, x3, y3);
}

long double Reader_MeasurePageAngle(const CKL_PointF& first, const CKL_PointF& middle,
                                    const CKL_PointF& third) {
  using reader_measuremath_detail::Truncated;
  return reader_measuremath_detail::Angle(Truncated(first.x), Truncated(first.y),
                                          Truncated(middle.x), Truncated(middle.y),
                                          Truncated(third.x), Truncated(third.y));
}

long double Reader_PolygonAreaOf(const CKL_PointF* points, int count) {
  using reader_measuremath_detail::Truncated;
  if (!points || count <= 0) return 0;
  // Taken from the first vertex, which leaves the sum as it is: the
  // products stay small on a page far from the origin, and no product of
  // two differences overflows 128 bits.
  const int64_t x0 = Truncated(points[0].x), y0 = Truncated(points[0].y);
  long double sum = 0;
  for (int i = 0; i < count; ++i) {
    const CKL_PointF& p = points[i];
    const CKL_PointF& q = points[(i + 1) % count];
    const __int128 xi = Truncated(p.x) - x0, yi = Truncated(p.y) - y0;
    const __int128 xj = Truncated(q.x) - x0, yj = Truncated(q.y) - y0;
    sum += static_cast<long double>(xi * yj - yi * xj) / 2;
  }
  return std::fabs(sum);
}

long double Reader_PolygonArea(const CKL_ArrayTemplate<CKL_PointF>& points) {
  return Reader_PolygonAreaOf(points.GetData(), points.GetSize());
}

float Reader_MeasurePageUnitFactor(int index) {
  switch (index) {
    case 0:
      return 72;
    case 2:
      return 25.4f;
    case 3:
      return 2.54f;
    case 4:
      return 5.9f;  // picas count 5.9 per inch here
    default:
      return 1;
  }
}

double Reader_MeasureConvertLength(double length, const CReader_MeasureScale& scale) {
  if (std::fabs(scale.a) < kReader_MeasureEpsilon) return 0;
  return length * scale.b * scale.factor / (static_cast<double>(scale.a) * 72);
}

double Reader_MeasureConvertArea(double area, const CReader_MeasureScale& scale) {
  if (std::fabs(scale.a) < kReader_MeasureEpsilon) return 0;
  const double a = scale.a, b = scale.b, factor = scale.factor;
  return area * b * b * factor * factor / (a * a * 5184);
}

float Reader_MeasureConversionFactor(const CReader_MeasureScale& scale) {
  if (std::fabs(scale.a) < kReader_MeasureEpsilon) return 0;
  return static_cast<float>(scale.b * scale.factor / scale.a * 0.013888889);
}

float Reader_MeasureLeadingNumber(const CKL_WideString& text) {
  const char16_t* s = static_cast<const char16_t*>(text);
  const int length = text.GetLength();
  int i = 0;
  double sign = 1;
  if (i < length && (s[i] == u'+' || s[i] == u'-')) sign = s[i++] == u'-' ? -1 : 1;
  double value = 0;
  bool digits = false;
  for (; i < length && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    value = value * 10 + (s[i] - u'0');
    digits = true;
  }
  if (i < length && s[i] == u'.') {
    double scale = 0.1;
    for (++i; i < length && s[i] >= u'0' && s[i] <= u'9'; ++i, scale /= 10) {
      value += (s[i] - u'0') * scale;
      digits = true;
    }
  }
  return digits ? static_cast<float>(sign * value) : 0;
}

CKL_WideString Reader_MeasureLengthText(IReader_App* app, double value,
                                        const CKL_WideString& unit) {
  CKL_WideString text;
  text.Format(u"%.2f %s", reader_measuremath_detail::ShownValue(value),
              static_cast<const char16_t*>(unit));
  return reader_measuremath_detail::Localized(app, text);
}

CKL_WideString Reader_MeasureAreaText(IReader_App* app, double value, const CKL_WideString& sq,
                                      const CKL_WideString& unit) {
  CKL_WideString text;
  text.Format(u"%.2f %s %s", reader_measuremath_detail::ShownValue(value),
              static_cast<const char16_t*>(sq), static_cast<const char16_t*>(unit));
  return reader_measuremath_detail::Localized(app, text);
}

CKL_WideString Reader_MeasureAngleText(IReader_App* app, long double angle) {
  const long double magnitude = std::fabs(angle);
  if (magnitude < kReader_MeasureEpsilon) return CKL_WideString(u"0");
  CKL_WideString text;
  text.Format(u"%.2f", static_cast<double>(magnitude));
  return reader_measuremath_detail::Localized(app, text);
}

POINT Reader_MeasureSnapTo45(const POINT& base, const POINT& point) {
  const CKL_PointF v{static_cast<float>(point.x - base.x), static_cast<float>(point.y - base.y)};
  const double length = std::hypot(v.x, v.y);
  if (length <= 1) return point;
  double theta = std::acos(Reader_VectorCosine(v, CKL_PointF{1, 0}));
  if (v.y < 0) theta = -theta;
  const double k = std::floor(theta * reader_measuremath_detail::kOctantsPerRadian + 0.5);
  const double angle = k * reader_measuremath_detail::kRadiansPerOctant;
  POINT out;
  out.x = base.x + static_cast<LONG>(std::trunc(length * std::cos(angle)));
  out.y = base.y + static_cast<LONG>(std::trunc(length * std::sin(angle)));
  return out;
}

bool Reader_MeasureWindowSegmentCrosses(const POINT* points, int count, const POINT& p,
                                        bool closing) {
  if (!points || count < 4) return false;
  const POINT& from = points[count - 1];
  const double dx = p.x - from.x, dy = p.y - from.y;
  if (std::hypot(dx, dy) <= 1) return false;
  for (int i = closing ? 1 : 0; i <= count - 4; ++i) {
    if (Reader_SegmentsIntersect(points[i], points[i + 1], from, p)) return true;
  }
  return false;
}

bool Reader_IsDegenerateThirdVertexOf(const CKL_ArrayTemplate<CKL_PointF>& points,
                                      const CKL_PointF& p) {
  using reader_measuremath_detail::SameCoordinate;
  if (points.GetSize() != 3) return false;
  const CKL_PointF& first = points.GetAt(0);
  bool same_x = false, same_y = false;
  for (int i = 1; i <= 2; ++i) {
    const CKL_PointF& q = points.GetAt(i);
    if (SameCoordinate(q.x, p.x) && SameCoordinate(q.y, p.y)) continue;
    same_x = same_x || SameCoordinate(q.x, first.x);
    same_y = same_y || SameCoordinate(q.y, first.y);
    if ((same_x && SameCoordinate(p.x, first.x)) || (same_y && SameCoordinate(p.y, first.y)))
      return true;
  }
  return false;
}

bool Reader_MeasureNearFirstVertex(const CKL_PointF& first, const CKL_PointF& p) {
  const int dx = static_cast<int>(first.x - p.x);
  const int dy = static_cast<int>(first.y - p.y);
  return std::abs(dx) <= 6 && std::abs(dy) <= 6;
}
