#include "markup/drawing/shapes/reader_shapepaths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"

namespace shapepaths_detail {

constexpr double kPi = 3.14159265358979323846;
constexpr double kQuarter = kPi / 2;
constexpr double kKappa = 0.5522848;
constexpr double kHookAngle = 0.34906587;  // 20 degrees
// Angles this close to a quarter point count as on it, so that an arc
// ending on a quarter point is not followed by a sliver of a piece.
constexpr double kAngleSlack = 1e-6;

struct Point {
  double x;
  double y;
};

bool Finite(double v) { return std::isfinite(v); }
bool FiniteRect(const CKL_FloatRect& r) {
  return Finite(r.left) && Finite(r.right) && Finite(r.bottom) && Finite(r.top);
}
bool EmptyRect(const CKL_FloatRect& r) { return r.left >= r.right || r.bottom >= r.top; }

// Collects path lines and the box of the points written, as floats.
class PathWriter {
 public:
  void Move(Point p) { Op(p, "m"); }
  void Line(Point p) { Op(p, "l"); }
  void Curve(Point c1, Point c2, Point p) {
    Number(c1.x);
    Number(c1.y);
    Number(c2.x);
    Number(c2.y);
    Number(p.x);
    Number(p.y);
    text_ += "c\n";
    Cover(c1);
    Cover(c2);
    Cover(p);
  }
  void Cover(Point p) {
    float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    if (!any_) {
      box_ = CKL_FloatRect(x, x, y, y);
      any_ = true;
      return;
    }
    box_.left = std::min(box_.left, x);
    box_.right = std::max(box_.right, x);
    box_.bottom = std::min(box_.bottom, y);
    box_.top = std::max(box_.top, y);
  }
  void Append(const PathWriter& other) { text_ += other.text_; }
  CKL_FloatRect Box() const { return any_ ? box_ : CKL_FloatRect(); }
  bool Empty() const { return text_.empty(); }
  CKL_FloatRect Finish(CKL_ByteString& path) const {
    path.Load(reinterpret_cast<const uint8_t*>(text_.data()), static_cast<int>(text_.size()));
    return Box();
  }

 private:
  void Op(Point p, const char* op) {
    Number(p.x);
    Number(p.y);
    text_ += op;
    text_ += '\n';
    Cover(p);
  }
  // "%.3f" of the float widened to double, independent of the locale.
  void Number(double v) {
    char buffer[64];
    double value = static_cast<double>(static_cast<float>(v));
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    text_.append(buffer, result.ptr);
    text_ += ' ';
  }

  std::string text_;
  CKL_FloatRect box_;
  bool any_ = false;
};

Point Rotate(Point v, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Point TurnAbout(Point p, Point centre, double angle) {
  Point v = Rotate({p.x - centre.x, p.y - centre.y}, angle);
  return {centre.x + v.x, centre.y + v.y};
}

double Length(Point v) { return std::hypot(v.x, v.y); }

// The direction angle of v in (-pi, pi]; 0 for a zero vector.
double Direction(Point v) {
  double length = Length(v);
  if (!(length > 0)) return 0;
  double angle = std::acos(std::clamp(v.x / length, -1.0, 1.0));
  return v.y < 0 ? -angle : angle;
}

// One piece of an elliptical arc, centred at the origin, from a0 to a1 (at
// most a quarter apart, not equal).
void WritePiece(PathWriter& out, Point centre, double rx, double ry, double a0, double a1) {
  Point p0{rx * std::cos(a0), ry * std::sin(a0)};
  Point p1{rx * std::cos(a1), ry * std::sin(a1)};
  // The tangents x*p.x*ry^2 + y*p.y*rx^2 = rx^2*ry^2 at both ends meet in q.
  double a1x = p0.x * ry * ry, b1 = p0.y * rx * rx;
  double a2x = p1.x * ry * ry, b2 = p1.y * rx * rx;
  double c = rx * rx * ry * ry;
  double det = a1x * b2 - a2x * b1;
  if (det == 0 || !Finite(det)) return;
  Point q{c * (b2 - b1) / det, c * (a1x - a2x) / det};
  // The share of the way to q that keeps the curve on the ellipse: the
  // usual 0.5522848 for a quarter, more for a shorter piece (a fixed share
  // there bulges the curve inwards by up to a hundredth of the radius).
  const double half = std::fabs(a1 - a0) / 2;
  const double share = std::fabs(half - kQuarter / 2) < 1e-9
                           ? kKappa
                           : 4.0 / 3.0 * std::cos(half) / (1 + std::cos(half));
  Point c1{p0.x + (q.x - p0.x) * share, p0.y + (q.y - p0.y) * share};
  Point c2{p1.x + (q.x - p1.x) * share, p1.y + (q.y - p1.y) * share};
  out.Curve({centre.x + c1.x, centre.y + c1.y}, {centre.x + c2.x, centre.y + c2.y},
            {centre.x + p1.x, centre.y + p1.y});
}

bool WriteArc(PathWriter& out, const CKL_FloatRect& rect, double start, double end, bool move_to) {
  if (!FiniteRect(rect) || !Finite(start) || !Finite(end) || EmptyRect(rect)) return false;
  double sweep = std::fabs(end - start);
  if (sweep <= 0.0001) return false;
  Point centre{(static_cast<double>(rect.left) + rect.right) / 2,
               (static_cast<double>(rect.bottom) + rect.top) / 2};
  double rx = (static_cast<double>(rect.right) - rect.left) / 2;
  double ry = (static_cast<double>(rect.top) - rect.bottom) / 2;
  if (!Finite(rx) || !Finite(ry)) return false;
  Point p0{centre.x + rx * std::cos(start), centre.y + ry * std::sin(start)};
  if (move_to) {
    out.Move(p0);
  } else {
    out.Cover(p0);
  }
  const double s = end >= start ? 1 : -1;
  double b = std::floor(start / kQuarter) * kQuarter + (s > 0 ? kQuarter : 0);
  // Every piece but a skipped empty one takes a quarter or the rest.
  const double budget = std::ceil(sweep / kQuarter) + 2;
  double a0 = start;
  for (double pieces = 0; pieces < budget; ++pieces) {
    bool last = s > 0 ? end <= b + kAngleSlack : end >= b - kAngleSlack;
    double a1 = last ? end : b;
    if (std::fabs(a1 - a0) > kAngleSlack) WritePiece(out, centre, rx, ry, a0, a1);
    if (last) break;
    a0 = a1;
    b += s * kQuarter;
  }
  return true;
}

bool FinitePoint(const CKL_PointF& p) { return Finite(p.x) && Finite(p.y); }

// The centres' bumps: a big arc on each centre's circle and the hook on the
// next one. Centres that coincide with their predecessor are dropped first.
bool WriteBumps(PathWriter& out, std::vector<Point> centres, int& count) {
  std::vector<Point> distinct;
  for (const Point& c : centres) {
    if (!Finite(c.x) || !Finite(c.y)) return false;
    if (!distinct.empty() && distinct.back().x == c.x && distinct.back().y == c.y) continue;
    distinct.push_back(c);
  }
  while (distinct.size() > 1 && distinct.front().x == distinct.back().x &&
         distinct.front().y == distinct.back().y) {
    distinct.pop_back();
  }
  if (distinct.size() < 2) return false;
  const size_t n = distinct.size();
  double largest = 0;
  for (size_t k = 0; k < n; ++k) {
    const Point& a = distinct[k];
    const Point& b = distinct[(k + 1) % n];
    largest = std::max(largest, Length({b.x - a.x, b.y - a.y}));
  }
  const double radius = 0.625 * largest;
  if (!(radius > 0) || !Finite(radius)) return false;
  auto alpha = [radius](Point v) {
    return std::acos(std::clamp(Length(v) / (2 * radius), -1.0, 1.0));
  };
  for (size_t k = 0; k < n; ++k) {
    const Point& ck = distinct[k];
    const Point& cp = distinct[(k + n - 1) % n];
    const Point& cn = distinct[(k + 1) % n];
    Point vp{cp.x - ck.x, cp.y - ck.y};
    Point vn{cn.x - ck.x, cn.y - ck.y};
    double from = Direction(vp) + alpha(vp) - kHookAngle;
    double to = Direction(vn) - alpha(vn);
    if (to < from) to += 2 * kPi;
    CKL_FloatRect circle(static_cast<float>(ck.x - radius), static_cast<float>(ck.x + radius),
                         static_cast<float>(ck.y - radius), static_cast<float>(ck.y + radius));
    PathWriter big;
    if (WriteArc(big, circle, from, to, k == 0)) {
      out.Append(big);
      CKL_FloatRect box = big.Box();
      out.Cover({box.left, box.bottom});
      out.Cover({box.right, box.top});
    }
    Point back{-vn.x, -vn.y};
    double hook = Direction(back) + alpha(back);
    CKL_FloatRect next(static_cast<float>(cn.x - radius), static_cast<float>(cn.x + radius),
                       static_cast<float>(cn.y - radius), static_cast<float>(cn.y + radius));
    PathWriter small;
    if (WriteArc(small, next, hook, hook - kHookAngle, false)) out.Append(small);
  }
  count = static_cast<int>(n);
  return true;
}

CKL_FloatRect Refuse(CKL_ByteString& path, int* count = nullptr) {
  path.Empty();
  if (count) *count = 0;
  return CKL_FloatRect();
}

// The cloud's box starts as the given box and takes in every big arc's.
CKL_FloatRect CloudResult(CKL_ByteString& path, const PathWriter& bumps,
                          const CKL_FloatRect& start) {
  CKL_FloatRect box = start;
  CKL_FloatRect arcs = bumps.Box();
  bumps.Finish(path);
  box.Union(arcs);
  return box;
}

// Turns and writes three points as m, l, l.
CKL_FloatRect WriteWings(CKL_ByteString& path, const CKL_PointF& point, const CKL_PointF& direction,
                         float size, double scale, double angle_left, double angle_right) {
  path.Empty();
  if (!FinitePoint(point) || !FinitePoint(direction) || !Finite(size)) return CKL_FloatRect();
  CKL_PointF u = direction;
  if (std::hypot(u.x, u.y) < 0.0001) u = {1, 0};
  Reader_NormalizeVector(u);
  Point p{point.x, point.y};
  Point arm{u.x * size * scale, u.y * size * scale};
  Point left = Rotate(arm, angle_left);
  Point right = Rotate(arm, angle_right);
  PathWriter out;
  out.Move({p.x + left.x, p.y + left.y});
  out.Line(p);
  out.Line({p.x + right.x, p.y + right.y});
  return out.Finish(path);
}

CKL_FloatRect WriteTwoPoints(CKL_ByteString& path, const CKL_PointF& point,
                             const CKL_PointF& direction, float size, double angle_a,
                             double angle_b) {
  path.Empty();
  if (!FinitePoint(point) || !FinitePoint(direction) || !Finite(size)) return CKL_FloatRect();
  CKL_PointF u = direction;
  if (std::hypot(u.x, u.y) < 0.0001) u = {1, 0};
  Reader_NormalizeVector(u);
  Point arm{u.x * size / 2.0, u.y * size / 2.0};
  Point a = Rotate(arm, angle_a);
  Point b = Rotate(arm, angle_b);
  PathWriter out;
  out.Move({point.x + a.x, point.y + a.y});
  out.Line({point.x + b.x, point.y + b.y});
  return out.Finish(path);
}

CKL_FloatRect WriteTurnedSquare(CKL_ByteString& path, const CKL_PointF& point,
                                const CKL_PointF& direction, float size, double extra) {
  path.Empty();
  if (!FinitePoint(point) || !FinitePoint(direction) || !Finite(size)) return CKL_FloatRect();
  double angle =
      std::hypot(direction.x, direction.y) < 0.0001 ? 0 : Direction({direction.x, direction.y});
  CKL_FloatRect square(point.x - size / 2, point.x + size / 2, point.y - size / 2,
                       point.y + size / 2);
  return Reader_WriteRotatedRect(path, square, angle + extra);
}

}  // namespace shapepaths_detail

using namespace shapepaths_detail;

void Reader_RotateVector(CKL_PointF& out, const CKL_PointF& v, double angle) {
  Point r = Rotate({v.x, v.y}, angle);
  out = {static_cast<KL_FLOAT>(r.x), static_cast<KL_FLOAT>(r.y)};
}

void Reader_NormalizeVector(CKL_PointF& v) {
  double length = std::hypot(v.x, v.y);
  if (!(length > 0) || !Finite(length)) return;
  v.x = static_cast<KL_FLOAT>(v.x / length);
  v.y = static_cast<KL_FLOAT>(v.y / length);
}

float Reader_VectorCosine(const CKL_PointF& a, const CKL_PointF& b) {
  double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
  if (!(la > 0) || !(lb > 0)) return 1;
  double c = (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) / (la * lb);
  if (!Finite(c)) return 1;
  return static_cast<float>(std::clamp(c, -1.0, 1.0));
}

CKL_FloatRect Reader_WriteEllipseArc(CKL_ByteString& path, const CKL_FloatRect& rect, double start,
                                     double end, int write_move_to) {
  path.Empty();
  PathWriter out;
  if (!WriteArc(out, rect, start, end, write_move_to != 0)) return CKL_FloatRect();
  return out.Finish(path);
}

CKL_FloatRect Reader_WriteEllipse(CKL_ByteString& path, const CKL_FloatRect& rect,
                                  double rotation) {
  path.Empty();
  if (!FiniteRect(rect) || !Finite(rotation) || EmptyRect(rect)) return CKL_FloatRect();
  const double l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  const double cx = (l + r) / 2, cy = (b + t) / 2;
  const double kx = 0.2761424 * (r - l), ky = 0.2761424 * (t - b);
  if (!Finite(kx) || !Finite(ky)) return CKL_FloatRect();
  const Point pts[13] = {{l, cy},      {l, cy + ky}, {cx - kx, t}, {cx, t},      {cx + kx, t},
                         {r, cy + ky}, {r, cy},      {r, cy - ky}, {cx + kx, b}, {cx, b},
                         {cx - kx, b}, {l, cy - ky}, {l, cy}};
  Point turned[13];
  for (int i = 0; i < 13; ++i) turned[i] = TurnAbout(pts[i], {cx, cy}, rotation);
  PathWriter out;
  out.Move(turned[0]);
  for (int i = 1; i < 13; i += 3) out.Curve(turned[i], turned[i + 1], turned[i + 2]);
  return out.Finish(path);
}

CKL_FloatRect Reader_WriteRotatedRect(CKL_ByteString& path, const CKL_FloatRect& rect,
                                      double rotation) {
  path.Empty();
  if (!FiniteRect(rect) || !Finite(rotation) || EmptyRect(rect)) return CKL_FloatRect();
  const double l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  const Point centre{(l + r) / 2, (b + t) / 2};
  const Point corners[5] = {{l, t}, {l, b}, {r, b}, {r, t}, {l, t}};
  PathWriter out;
  out.Move(TurnAbout(corners[0], centre, rotation));
  for (int i = 1; i < 5; ++i) out.Line(TurnAbout(corners[i], centre, rotation));
  return out.Finish(path);
}

CKL_FloatRect Reader_WriteCloudyEllipse(CKL_ByteString& path, const CKL_FloatRect& rect, int& count,
                                        double rotation) {
  if (count < 2 || !FiniteRect(rect) || !Finite(rotation) || EmptyRect(rect)) {
    return Refuse(path, &count);
  }
  const double cx = (static_cast<double>(rect.left) + rect.right) / 2;
  const double cy = (static_cast<double>(rect.bottom) + rect.top) / 2;
  const double rx = (static_cast<double>(rect.right) - rect.left) / 2;
  const double ry = (static_cast<double>(rect.top) - rect.bottom) / 2;
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  std::vector<Point> centres;
  for (int i = 0; i < count; ++i) {
    double theta = i * 2 * kPi / count;
    double ex = rx * std::cos(theta), ey = ry * std::sin(theta);
    centres.push_back({cx + ex * cr - ey * sr, cy + ex * sr + ey * cr});
  }
  PathWriter bumps;
  if (!WriteBumps(bumps, centres, count)) return Refuse(path, &count);
  return CloudResult(path, bumps, rect);
}

CKL_FloatRect Reader_WriteCloudyRect(CKL_ByteString& path, const CKL_FloatRect& rect, int& count,
                                     double rotation) {
  if (count < 2 || !FiniteRect(rect) || !Finite(rotation) || EmptyRect(rect)) {
    return Refuse(path, &count);
  }
  const double l = rect.left, r = rect.right, b = rect.bottom, t = rect.top;
  const double width = r - l, height = t - b;
  const double d = 2 * (width + height) / count;
  const Point centre{(l + r) / 2, (b + t) / 2};
  const int half = count / 2;
  std::vector<Point> centres;
  for (int j = 0; j < half; ++j) {
    double s = j * d;
    Point p = s <= width ? Point{l + s, b} : Point{r, b + s - width};
    centres.push_back(TurnAbout(p, centre, rotation));
  }
  for (int j = 0; j < half; ++j) {
    double s = j * d;
    Point p = s <= width ? Point{r - s, t} : Point{l, t - (s - width)};
    centres.push_back(TurnAbout(p, centre, rotation));
  }
  PathWriter bumps;
  if (!WriteBumps(bumps, centres, count)) return Refuse(path, &count);
  return CloudResult(path, bumps, rect);
}

CKL_FloatRect Reader_WriteCloudyPolygon(CKL_ByteString& path,
                                        const CKL_ArrayTemplate<CKL_PointF>& given, int& count) {
  const KL_INT32 n = given.GetSize();
  if (count < 2 || n < 2) return Refuse(path, &count);
  // The bumps bulge to the right of the way round, outwards for an outline
  // drawn counter-clockwise; a clockwise one is walked the other way round
  // from the same first point, or its cloud would bulge inwards.
  double twice_area = 0;
  for (KL_INT32 i = 0; i < n; ++i) {
    const CKL_PointF& a = given[i];
    const CKL_PointF& b = given[(i + 1) % n];
    twice_area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  CKL_ArrayTemplate<CKL_PointF> reversed;
  if (twice_area < 0) {
    if (!reversed.Add(given[0])) return Refuse(path, &count);
    for (KL_INT32 i = n - 1; i > 0; --i)
      if (!reversed.Add(given[i])) return Refuse(path, &count);
  }
  const CKL_ArrayTemplate<CKL_PointF>& points = twice_area < 0 ? reversed : given;
  CKL_FloatRect box(points[0].x, points[0].x, points[0].y, points[0].y);
  std::vector<double> lengths(n);
  double perimeter = 0;
  for (KL_INT32 i = 0; i < n; ++i) {
    const CKL_PointF& a = points[i];
    const CKL_PointF& b = points[(i + 1) % n];
    if (!FinitePoint(a)) return Refuse(path, &count);
    box.left = std::min(box.left, a.x);
    box.right = std::max(box.right, a.x);
    box.bottom = std::min(box.bottom, a.y);
    box.top = std::max(box.top, a.y);
    lengths[i] = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
    perimeter += lengths[i];
  }
  if (!(perimeter > 0) || !Finite(perimeter)) return Refuse(path, &count);
  const double d = perimeter / count;
  std::vector<Point> centres;
  KL_INT32 edge = 0;
  double at_edge = 0;  // the outline's length up to the current edge's start
  for (int i = 0; i < count; ++i) {
    double t = i * d;
    // At most one edge further per centre.
    if (t > at_edge + lengths[edge] && edge + 1 < n) {
      at_edge += lengths[edge];
      ++edge;
    }
    const CKL_PointF& a = points[edge];
    const CKL_PointF& b = points[(edge + 1) % n];
    Point start{a.x, a.y};
    if (lengths[edge] > 0) {
      double f = (t - at_edge) / lengths[edge];
      start = {a.x + (static_cast<double>(b.x) - a.x) * f,
               a.y + (static_cast<double>(b.y) - a.y) * f};
    }
    centres.push_back(start);
  }
  PathWriter bumps;
  if (!WriteBumps(bumps, centres, count)) return Refuse(path, &count);
  return CloudResult(path, bumps, box);
}

CKL_FloatRect Reader_WriteLineEndCircle(CKL_ByteString& path, const CKL_PointF& point,
                                        float radius) {
  path.Empty();
  if (!FinitePoint(point) || !Finite(radius)) return CKL_FloatRect();
  return Reader_WriteEllipse(
      path, CKL_FloatRect(point.x - radius, point.x + radius, point.y - radius, point.y + radius),
      0);
}

CKL_FloatRect Reader_WriteLineEndSquare(CKL_ByteString& path, const CKL_PointF& point,
                                        const CKL_PointF& direction, float size) {
  return WriteTurnedSquare(path, point, direction, size, 0);
}

CKL_FloatRect Reader_WriteLineEndDiamond(CKL_ByteString& path, const CKL_PointF& point,
                                         const CKL_PointF& direction, float size) {
  return WriteTurnedSquare(path, point, direction, size, kPi / 4);
}

CKL_FloatRect Reader_WriteLineEndButt(CKL_ByteString& path, const CKL_PointF& point,
                                      const CKL_PointF& direction, float size) {
  return WriteTwoPoints(path, point, direction, size, kPi / 2, -kPi / 2);
}

CKL_FloatRect Reader_WriteLineEndSlash(CKL_ByteString& path, const CKL_PointF& point,
                                       const CKL_PointF& direction, float size) {
  return WriteTwoPoints(path, point, direction, size, kPi / 3, -2 * kPi / 3);
}

CKL_FloatRect Reader_WriteLineEndClosedArrow(CKL_ByteString& path, const CKL_PointF& point,
                                             const CKL_PointF& direction, float size) {
  return WriteWings(path, point, direction, size, -1, kPi / 6, -kPi / 6);
}

CKL_FloatRect Reader_WriteLineEndOpenArrow(CKL_ByteString& path, const CKL_PointF& point,
                                           const CKL_PointF& direction, float size) {
  return WriteWings(path, point, direction, size, -1, kPi / 6, -kPi / 6);
}

CKL_FloatRect Reader_WriteLineEndRClosedArrow(CKL_ByteString& path, const CKL_PointF& point,
                                              const CKL_PointF& direction, float size) {
  return WriteWings(path, point, direction, size, 1, kPi / 6, -kPi / 6);
}

CKL_FloatRect Reader_WriteLineEndROpenArrow(CKL_ByteString& path, const CKL_PointF& point,
                                            const CKL_PointF& direction, float size) {
  return WriteWings(path, point, direction, size, 1, kPi / 6, -kPi / 6);
}

void Reader_SetAppearanceExtGState(float opacity, CPDF_Dictionary* annot) {
  CPDF_Dictionary* ap = annot ? annot->GetDict("AP") : nullptr;
  CPDF_Stream* normal = ap ? ap->GetStream("N") : nullptr;
  CPDF_Dictionary* dict = normal ? normal->GetDict() : nullptr;
  if (!dict) return;
  CPDF_Dictionary* resources = dict->GetDict("Resources");
  if (!resources) {
    resources = CPDF_Dictionary::Create();
    if (!resources) return;
    dict->Put("Resources", resources);
    resources = dict->GetDict("Resources");
    if (!resources) return;
  }
  CPDF_Dictionary* state = CPDF_Dictionary::Create();
  CPDF_Dictionary* states = CPDF_Dictionary::Create();
  if (!state || !states) {
    if (state) state->Release();
    if (states) states->Release();
    return;
  }
  state->PutName("Type", "ExtGState");
  state->PutNumber("CA", opacity);
  state->PutNumber("ca", opacity);
  state->PutBoolean("AIS", false);
  states->Put("KELST", state);
  resources->Put("ExtGState", states);
}
