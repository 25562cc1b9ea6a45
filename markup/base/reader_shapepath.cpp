#include "markup/base/reader_shapepath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace shapepath_detail {

constexpr double kPi = 3.14159265358979323846;
constexpr double kQuarter = 1.5707964;             // pi / 2
constexpr double kQuartersPerRadian = 0.63661975;  // 2 / pi
constexpr double kKappa = 0.5522848;
constexpr double kHalfKappa = 0.2761424;
constexpr double kCurlAngle = 0.34906587;  // 20 degrees
constexpr double kFullTurn = 6.2831855;
constexpr double kMinSweep = 0.0001;
constexpr double kMaxSweep = 64 * kPi;

struct Pt {
  double x;
  double y;
};

bool FiniteRect(const CKL_FloatRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.bottom) &&
         std::isfinite(r.top);
}
bool UsableRect(const CKL_FloatRect& r) {
  return FiniteRect(r) && r.left < r.right && r.bottom < r.top;
}

// Collects path text and the box of the points written. Each segment is
// formatted into one reused scratch string and appended whole.
class PathText {
 public:
  void Move(Pt p) { Segment("# # m\n", &p, 1); }
  void Line(Pt p) { Segment("# # l\n", &p, 1); }
  void Curve(Pt c1, Pt c2, Pt p) {
    const Pt points[3] = {c1, c2, p};
    Segment("# # # # # # c\n", points, 3);
  }
  // pattern holds one '#' per coordinate, x before y.
  void Segment(const char* pattern, const Pt* points, int count) {
    scratch_.clear();
    int index = 0;
    for (const char* c = pattern; *c; ++c) {
      if (*c != '#') {
        scratch_ += *c;
        continue;
      }
      const Pt& p = points[index / 2];
      Number(index % 2 == 0 ? p.x : p.y);
      ++index;
    }
    for (int i = 0; i < count; ++i) Cover(points[i]);
    text_ += scratch_;
  }
  void Cover(Pt p) {
    float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      bad_ = true;
      return;
    }
    if (!mark_any_) {
      mark_ = CKL_FloatRect(x, x, y, y);
      mark_any_ = true;
    } else {
      mark_.UpdateRect(x, y);
    }
    if (!any_) {
      box_ = CKL_FloatRect(x, x, y, y);
      any_ = true;
      return;
    }
    box_.UpdateRect(x, y);
  }
  // A second box over the points written from now on.
  void StartMark() { mark_any_ = false; }
  bool MarkBox(CKL_FloatRect& box) const {
    if (mark_any_) box = mark_;
    return mark_any_;
  }
  bool Bad() const { return bad_; }
  bool Empty() const { return text_.empty(); }
  CKL_FloatRect Box() const { return any_ ? box_ : CKL_FloatRect(); }
  // The text into path; a text that met a non-finite number is dropped
  // whole and the zero rectangle returned.
  CKL_FloatRect Finish(CKL_ByteString& path) const {
    if (bad_) {
      path = CKL_ByteString();
      return CKL_FloatRect();
    }
    path.Load(reinterpret_cast<const uint8_t*>(text_.data()), static_cast<int>(text_.size()));
    return Box();
  }

 private:
  // "%.3f" of the float, whatever the process locale.
  void Number(double v) {
    char buffer[64];
    double value = static_cast<double>(static_cast<float>(v));
    if (!std::isfinite(value)) {
      bad_ = true;
      value = 0;
    }
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    scratch_.append(buffer, result.ptr);
  }

  std::string text_;
  std::string scratch_;
  CKL_FloatRect box_;
  CKL_FloatRect mark_;
  bool any_ = false;
  bool mark_any_ = false;
  bool bad_ = false;
};

Pt Rotate(Pt v, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Pt TurnAbout(Pt p, Pt centre, double angle) {
  Pt v = Rotate({p.x - centre.x, p.y - centre.y}, angle);
  return {centre.x + v.x, centre.y + v.y};
}

Pt Add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt Sub(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt Scale(Pt a, double k) { return {a.x * k, a.y * k}; }
double Length(Pt v) { return std::hypot(v.x, v.y); }

// acos of the unit x component, negated below the x axis; 0 for a zero
// vector.
double Direction(Pt v) {
  double length = Length(v);
  if (!(length > 0)) return 0;
  double angle = std::acos(std::clamp(v.x / length, -1.0, 1.0));
  return v.y < 0 ? -angle : angle;
}

// The unit direction of an ending; a direction too short to have one is
// taken as (1, 0).
Pt UnitDirection(const CKL_PointF& v) {
  double length = std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
  if (!(length >= 0.0001)) return {1, 0};
  return {v.x / length, v.y / length};
}

Pt ToPt(const CKL_PointF& p) { return {p.x, p.y}; }

bool FinitePoint(const CKL_PointF& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The point where the lines p0 + t*d0 and p1 + s*d1 meet; false when they
// are parallel.
bool IntersectLines(Pt p0, Pt d0, Pt p1, Pt d1, Pt& out) {
  double det = d0.x * d1.y - d0.y * d1.x;
  if (std::fabs(det) < 1e-12 * (Length(d0) * Length(d1))) return false;
  if (det == 0) return false;
  Pt w = Sub(p1, p0);
  double t = (w.x * d1.y - w.y * d1.x) / det;
  out = Add(p0, Scale(d0, t));
  return true;
}

// The ellipse (centre c, radii rx, ry) from a0 to a1, cut at the quarter
// points strictly between them. The start point joins the box, and starts
// the path with a move when with_move is set. Appends nothing for a sweep of
// 0.0001 or less.
void AppendArc(PathText& out, Pt c, double rx, double ry, double a0, double a1, bool with_move) {
  if (!(std::fabs(a1 - a0) > kMinSweep)) return;
  auto at = [&](double a) { return Pt{c.x + rx * std::cos(a), c.y + ry * std::sin(a)}; };
  auto tangent = [&](double a) { return Pt{-rx * std::sin(a), ry * std::cos(a)}; };
  Pt start = at(a0);
  if (with_move)
    out.Move(start);
  else
    out.Cover(start);
  bool upwards = a1 > a0;
  double k = std::floor(a0 * kQuartersPerRadian) + (upwards ? 1 : 0);
  double from = a0;
  while (true) {
    double cut = k * kQuarter;
    // A downward walk that starts on a quarter point does not cut there.
    bool between = upwards ? (cut > from && cut < a1) : (cut < from && cut > a1);
    if (!upwards && cut >= from) {
      k -= 1;
      continue;
    }
    double to = between ? cut : a1;
    Pt p0 = at(from), p3 = at(to);
    Pt t;
    Pt c1 = p0, c2 = p3;
    if (IntersectLines(p0, tangent(from), p3, tangent(to), t)) {
      c1 = Add(p0, Scale(Sub(t, p0), kKappa));
      c2 = Add(p3, Scale(Sub(t, p3), kKappa));
    }
    out.Curve(c1, c2, p3);
    if (!between) break;
    from = to;
    k += upwards ? 1 : -1;
  }
}

CKL_FloatRect Polyline(const char* pattern, const Pt* points, int count, CKL_ByteString& path) {
  PathText out;
  out.Segment(pattern, points, count);
  return out.Finish(path);
}

constexpr char kTwoPoints[] = "# # m\n# # l\n";
constexpr char kThreePoints[] = "# # m\n# # l\n# # l\n";
constexpr char kFourPoints[] = "# # m\n# # l\n# # l\n# # l\n";

CKL_FloatRect Refuse(CKL_ByteString& path) {
  path = CKL_ByteString();
  return CKL_FloatRect();
}

CKL_FloatRect Arrow(const CKL_PointF& p, const CKL_PointF& v, float size, bool reversed,
                    bool closed, CKL_ByteString& path) {
  if (!FinitePoint(p) || !FinitePoint(v) || !std::isfinite(size)) return Refuse(path);
  Pt u = UnitDirection(v);
  Pt base = reversed ? Scale(Rotate(u, kPi), size) : Scale(u, size);
  Pt tip = ToPt(p);
  Pt wing1 = Add(tip, Rotate(base, 0.5235988));
  Pt wing2 = Add(tip, Rotate(base, -0.5235988));
  const Pt points[4] = {wing1, tip, wing2, wing1};
  return closed ? Polyline(kFourPoints, points, 4, path) : Polyline(kThreePoints, points, 3, path);
}

CKL_FloatRect Bar(const CKL_PointF& p, const CKL_PointF& v, float size, double turn1, double turn2,
                  CKL_ByteString& path) {
  if (!FinitePoint(p) || !FinitePoint(v) || !std::isfinite(size)) return Refuse(path);
  Pt base = Scale(UnitDirection(v), size / 2.0);
  const Pt points[2] = {Add(ToPt(p), Rotate(base, turn1)), Add(ToPt(p), Rotate(base, turn2))};
  return Polyline(kTwoPoints, points, 2, path);
}

CKL_FloatRect Square(const CKL_PointF& p, const CKL_PointF& v, float size, double extra_turn,
                     CKL_ByteString& path) {
  if (!FinitePoint(p) || !FinitePoint(v) || !std::isfinite(size)) return Refuse(path);
  double theta = Direction(UnitDirection(v));
  float half = size / 2;
  CKL_FloatRect square(p.x - half, p.x + half, p.y - half, p.y + half);
  return Reader_GetRotatedRectPath(square, theta + extra_turn, path);
}

}  // namespace shapepath_detail

using namespace shapepath_detail;

CKL_FloatRect Reader_GetSquareEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                         CKL_ByteString& path) {
  return Square(p, v, size, 0, path);
}

CKL_FloatRect Reader_GetDiamondEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                          CKL_ByteString& path) {
  return Square(p, v, size, 0.7853982, path);
}

CKL_FloatRect Reader_GetCircleEndingPath(const CKL_PointF& p, const CKL_PointF& /*v*/, float size,
                                         CKL_ByteString& path) {
  if (!FinitePoint(p) || !std::isfinite(size)) return Refuse(path);
  CKL_FloatRect circle(p.x - size, p.x + size, p.y - size, p.y + size);
  return Reader_GetEllipsePath(circle, 0, path);
}

CKL_FloatRect Reader_GetOpenArrowEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                            CKL_ByteString& path) {
  return Arrow(p, v, size, true, false, path);
}

CKL_FloatRect Reader_GetClosedArrowEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                              CKL_ByteString& path) {
  return Arrow(p, v, size, true, true, path);
}

CKL_FloatRect Reader_GetROpenArrowEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                             CKL_ByteString& path) {
  return Arrow(p, v, size, false, false, path);
}

CKL_FloatRect Reader_GetRClosedArrowEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                               CKL_ByteString& path) {
  return Arrow(p, v, size, false, true, path);
}

CKL_FloatRect Reader_GetButtEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                       CKL_ByteString& path) {
  return Bar(p, v, size, 1.5707964, -1.5707964, path);
}

CKL_FloatRect Reader_GetSlashEndingPath(const CKL_PointF& p, const CKL_PointF& v, float size,
                                        CKL_ByteString& path) {
  return Bar(p, v, size, 1.0471976, -2.0943952, path);
}

CKL_FloatRect Reader_GetLineEndingPath(const CKL_PointF& p, const CKL_PointF& v, int code,
                                       int width, CKL_ByteString& path) {
  path = CKL_ByteString();
  if (!FinitePoint(p)) return CKL_FloatRect();
  const CKL_FloatRect at_point(p.x, p.x, p.y, p.y);
  float size = 6.0f * static_cast<float>(width);
  CKL_FloatRect bounds;
  switch (code) {
    case 1:
      bounds = Reader_GetSquareEndingPath(p, v, size, path);
      break;
    case 2:
      bounds = Reader_GetCircleEndingPath(p, v, 3.0f * static_cast<float>(width), path);
      break;
    case 3:
      bounds = Reader_GetDiamondEndingPath(p, v, size, path);
      break;
    case 4:
      bounds = Reader_GetOpenArrowEndingPath(p, v, size, path);
      break;
    case 5:
      bounds = Reader_GetClosedArrowEndingPath(p, v, size, path);
      break;
    case 6:
      bounds = Reader_GetButtEndingPath(p, v, size, path);
      break;
    case 7:
      bounds = Reader_GetROpenArrowEndingPath(p, v, size, path);
      break;
    case 8:
      bounds = Reader_GetRClosedArrowEndingPath(p, v, size, path);
      break;
    case 9:
      bounds = Reader_GetSlashEndingPath(p, v, size, path);
      break;
    default:
      return at_point;
  }
  // A refused ending (its zero rectangle) or an inverted box reserves only
  // the end point itself.
  bool zero = bounds.left == 0 && bounds.right == 0 && bounds.bottom == 0 && bounds.top == 0;
  if (path.IsEmpty() || zero || bounds.left > bounds.right || bounds.bottom > bounds.top)
    return at_point;
  return bounds;
}

CKL_FloatRect Reader_GetRotatedRectPath(const CKL_FloatRect& rect, double angle,
                                        CKL_ByteString& path) {
  if (!UsableRect(rect) || !std::isfinite(angle)) return Refuse(path);
  Pt centre{(rect.left + static_cast<double>(rect.right)) / 2,
            (rect.bottom + static_cast<double>(rect.top)) / 2};
  const Pt corners[5] = {{rect.left, rect.top},
                         {rect.left, rect.bottom},
                         {rect.right, rect.bottom},
                         {rect.right, rect.top},
                         {rect.left, rect.top}};
  PathText out;
  out.Move(TurnAbout(corners[0], centre, angle));
  for (int i = 1; i < 5; ++i) out.Line(TurnAbout(corners[i], centre, angle));
  return out.Finish(path);
}

CKL_FloatRect Reader_GetEllipsePath(const CKL_FloatRect& rect, double angle, CKL_ByteString& path) {
  if (!UsableRect(rect) || !std::isfinite(angle)) return Refuse(path);
  double l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  double cx = (l + r) / 2, cy = (b + t) / 2;
  double kx = kHalfKappa * (r - l), ky = kHalfKappa * (t - b);
  const Pt points[13] = {{l, cy},      {l, cy + ky}, {cx - kx, t}, {cx, t},      {cx + kx, t},
                         {r, cy + ky}, {r, cy},      {r, cy - ky}, {cx + kx, b}, {cx, b},
                         {cx - kx, b}, {l, cy - ky}, {l, cy}};
  Pt centre{cx, cy};
  PathText out;
  out.Move(TurnAbout(points[0], centre, angle));
  for (int i = 1; i < 13; i += 3)
    out.Curve(TurnAbout(points[i], centre, angle), TurnAbout(points[i + 1], centre, angle),
              TurnAbout(points[i + 2], centre, angle));
  return out.Finish(path);
}

CKL_FloatRect Reader_GetArcPath(const CKL_FloatRect& rect, double start, double end, bool with_move,
                                CKL_ByteString& path) {
  if (!UsableRect(rect) || !std::isfinite(start) || !std::isfinite(end)) return Refuse(path);
  double sweep = std::fabs(end - start);
  if (!(sweep > kMinSweep) || sweep > kMaxSweep) return Refuse(path);
  double l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  PathText out;
  AppendArc(out, {(l + r) / 2, (b + t) / 2}, (r - l) / 2, (t - b) / 2, start, end, with_move);
  return out.Finish(path);
}

void Reader_GetCloudRectPoints(const CKL_FloatRect& rect, int n, double angle,
                               CKL_ArrayTemplate<CKL_PointF>& points) {
  points.RemoveAll();
  if (!UsableRect(rect) || !std::isfinite(angle) || n < 2 || n > kReaderMaxCloudBumps) return;
  double l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  double width = r - l, height = t - b;
  double step = 2 * (width + height) / n;
  Pt centre{(l + r) / 2, (b + t) / 2};
  auto add = [&](Pt p) {
    Pt turned = TurnAbout(p, centre, angle);
    points.Add(CKL_PointF{static_cast<float>(turned.x), static_cast<float>(turned.y)});
  };
  for (int i = 0; i < n / 2; ++i) {
    double d = i * step;
    add(d <= width ? Pt{l + d, b} : Pt{r, b + d - width});
  }
  for (int i = 0; i < n / 2; ++i) {
    double d = i * step;
    add(d <= width ? Pt{r - d, t} : Pt{l, t - (d - width)});
  }
}

CKL_FloatRect Reader_GetCloudRectPath(const CKL_FloatRect& rect, int n, double angle,
                                      CKL_ByteString& path) {
  path = CKL_ByteString();
  CKL_ArrayTemplate<CKL_PointF> points;
  Reader_GetCloudRectPoints(rect, n, angle, points);
  int count = points.GetSize();
  if (count < 2) return rect;
  auto point = [&](int i) { return ToPt(points[(i % count + count) % count]); };
  double largest = 0;
  for (int i = 0; i < count; ++i) largest = std::max(largest, Length(Sub(point(i + 1), point(i))));
  double radius = 0.625 * largest;
  if (!(radius > 0) || !std::isfinite(radius)) return rect;

  PathText out;
  CKL_FloatRect bounds = rect;
  for (int i = 0; i < count; ++i) {
    Pt a = point(i - 1), c = point(i), b = point(i + 1);
    double ca = Length(Sub(a, c)), cb = Length(Sub(b, c));
    double from = Direction(Sub(a, c)) + std::acos(std::min(1.0, ca / (2 * radius))) - kCurlAngle;
    double to = Direction(Sub(b, c)) - std::acos(std::min(1.0, cb / (2 * radius)));
    if (to < from) to += kFullTurn;
    out.StartMark();
    AppendArc(out, c, radius, radius, from, to, i == 0);
    // The path must start with a move even when the first bump is too
    // short to draw.
    if (i == 0 && out.Empty())
      out.Move({c.x + radius * std::cos(from), c.y + radius * std::sin(from)});
    CKL_FloatRect arc_box;
    if (out.MarkBox(arc_box)) bounds.Union(arc_box);
    double beta = Direction(Sub(c, b));
    double curl = beta + std::acos(std::min(1.0, cb / (2 * radius)));
    AppendArc(out, b, radius, radius, curl, curl - kCurlAngle, false);
  }
  if (out.Bad()) {
    Refuse(path);
    return rect;
  }
  out.Finish(path);
  return bounds;
}
