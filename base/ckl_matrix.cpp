#include "base/ckl_matrix.h"

#include <algorithm>
#include <cmath>

namespace matrix_detail {

// Products of two floats are exact in double, so the determinant is zero
// exactly when the matrix is singular, and tiny determinants do not vanish.
double Determinant(const CKL_Matrix& m) {
  return static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
}

// Length of (x, y), with the exact shortcuts for axis-aligned vectors.
KL_FLOAT VectorLength(KL_FLOAT x, KL_FLOAT y) {
  if (x == 0) return std::fabs(y);
  if (y == 0) return std::fabs(x);
  return static_cast<KL_FLOAT>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

}  // namespace matrix_detail

void CKL_Matrix::Set(KL_FLOAT a1, KL_FLOAT b1, KL_FLOAT c1, KL_FLOAT d1, KL_FLOAT e1, KL_FLOAT f1) {
  a = a1;
  b = b1;
  c = c1;
  d = d1;
  e = e1;
  f = f1;
}

void CKL_Matrix::SetReverse(const CKL_Matrix& m) {
  const double det = matrix_detail::Determinant(m);
  if (det == 0.0) return;
  const double a0 = m.a, b0 = m.b, c0 = m.c, d0 = m.d, e0 = m.e, f0 = m.f;
  a = static_cast<KL_FLOAT>(d0 / det);
  b = static_cast<KL_FLOAT>(-b0 / det);
  c = static_cast<KL_FLOAT>(-c0 / det);
  d = static_cast<KL_FLOAT>(a0 / det);
  e = static_cast<KL_FLOAT>((c0 * f0 - d0 * e0) / det);
  f = static_cast<KL_FLOAT>(-(a0 * f0 - b0 * e0) / det);
}

void KL_ConcatMatrix(CKL_Matrix& out, const CKL_Matrix& p, const CKL_Matrix& q) {
  out = CKL_Matrix(p.a * q.a + p.b * q.c, p.a * q.b + p.b * q.d, p.c * q.a + p.d * q.c,
                   p.c * q.b + p.d * q.d, p.e * q.a + p.f * q.c + q.e, p.e * q.b + p.f * q.d + q.f);
}

void CKL_Matrix::Concat(const CKL_Matrix& other, bool prepend) {
  if (prepend)
    KL_ConcatMatrix(*this, other, *this);
  else
    KL_ConcatMatrix(*this, *this, other);
}

void CKL_Matrix::Concat(KL_FLOAT a1, KL_FLOAT b1, KL_FLOAT c1, KL_FLOAT d1, KL_FLOAT e1,
                        KL_FLOAT f1, bool prepend) {
  Concat(CKL_Matrix(a1, b1, c1, d1, e1, f1), prepend);
}

void CKL_Matrix::ConcatInverse(const CKL_Matrix& other, bool prepend) {
  CKL_Matrix inverse;
  inverse.SetReverse(other);
  Concat(inverse, prepend);
}

bool CKL_Matrix::IsInvertible() const {
  return std::fabs(matrix_detail::Determinant(*this)) >= 0.0001;
}

bool CKL_Matrix::Is90Rotated() const {
  return std::fabs(b) > 1000 * std::fabs(a) && std::fabs(c) > 1000 * std::fabs(d);
}

bool CKL_Matrix::IsScaled() const {
  return std::fabs(a) > 1000 * std::fabs(b) && std::fabs(d) > 1000 * std::fabs(c);
}

void CKL_Matrix::Translate(KL_FLOAT x, KL_FLOAT y, bool prepend) {
  if (prepend) {
    e += x * a + y * c;
    f += x * b + y * d;
  } else {
    e += x;
    f += y;
  }
}

void CKL_Matrix::Scale(KL_FLOAT sx, KL_FLOAT sy, bool prepend) {
  a *= sx;
  d *= sy;
  if (prepend) {
    b *= sx;
    c *= sy;
  } else {
    b *= sy;
    c *= sx;
    e *= sx;
    f *= sy;
  }
}

void CKL_Matrix::Rotate(KL_FLOAT angle, bool prepend) {
  const KL_FLOAT cosine = std::cos(angle);
  const KL_FLOAT sine = std::sin(angle);
  Concat(CKL_Matrix(cosine, sine, -sine, cosine, 0, 0), prepend);
}

void CKL_Matrix::RotateAt(KL_FLOAT angle, KL_FLOAT x, KL_FLOAT y, bool prepend) {
  Translate(x, y, prepend);
  Rotate(angle, prepend);
  Translate(-x, -y, prepend);
}

void CKL_Matrix::Shear(KL_FLOAT alpha, KL_FLOAT beta, bool prepend) {
  Concat(CKL_Matrix(1, std::tan(alpha), std::tan(beta), 1, 0, 0), prepend);
}

void CKL_Matrix::MatchRect(const CKL_FloatRect& dest, const CKL_FloatRect& src) {
  const KL_FLOAT src_width = src.left - src.right;
  const KL_FLOAT src_height = src.bottom - src.top;
  a = std::fabs(src_width) < 0.001f ? 1 : (dest.left - dest.right) / src_width;
  d = std::fabs(src_height) < 0.001f ? 1 : (dest.bottom - dest.top) / src_height;
  b = 0;
  c = 0;
  e = dest.left - a * src.left;
  f = dest.bottom - d * src.bottom;
}

KL_FLOAT CKL_Matrix::GetXUnit() const { return matrix_detail::VectorLength(a, b); }

KL_FLOAT CKL_Matrix::GetYUnit() const { return matrix_detail::VectorLength(c, d); }

void CKL_Matrix::GetUnitParallelogram(KL_FLOAT out[6]) const {
  out[0] = e;
  out[1] = f;
  out[2] = a;
  out[3] = b;
  out[4] = c;
  out[5] = d;
}

CKL_RectF CKL_Matrix::GetUnitRectF() const {
  CKL_RectF rect{0, 0, 1, 1};
  TransformRect(rect);
  return rect;
}

CKL_FloatRect CKL_Matrix::GetUnitRect() const {
  CKL_FloatRect rect(0, 1, 0, 1);
  rect.Transform(*this);
  return rect;
}

KL_FLOAT CKL_Matrix::GetUnitArea() const {
  const double side1 = matrix_detail::VectorLength(a, b);
  const double side2 = matrix_detail::VectorLength(c, d);
  const double side3 = matrix_detail::VectorLength(a + c, b + d);
  const double s = (side1 + side2 + side3) / 2;
  // A degenerate parallelogram can leave the product a hair below zero.
  const double product = s * (s - side1) * (s - side2) * (s - side3);
  return static_cast<KL_FLOAT>(2 * std::sqrt(std::max(product, 0.0)));
}

void CKL_Matrix::TransformPoint(KL_FLOAT& x, KL_FLOAT& y) const {
  const KL_FLOAT x0 = x;
  x = a * x0 + c * y + e;
  y = b * x0 + d * y + f;
}

void CKL_Matrix::TransformPoint(KL_INT32& x, KL_INT32& y) const {
  KL_FLOAT fx = static_cast<KL_FLOAT>(x);
  KL_FLOAT fy = static_cast<KL_FLOAT>(y);
  TransformPoint(fx, fy);
  x = KL_Round(fx);
  y = KL_Round(fy);
}

void CKL_Matrix::TransformPoints(CKL_PointF* points, int count) const {
  for (int i = 0; i < count; ++i) TransformPoint(points[i].x, points[i].y);
}

void CKL_Matrix::TransformVector(KL_FLOAT& x, KL_FLOAT& y) const {
  const KL_FLOAT x0 = x;
  x = a * x0 + c * y;
  y = b * x0 + d * y;
}

void CKL_Matrix::TransformVector(KL_INT32& x, KL_INT32& y) const {
  KL_FLOAT fx = static_cast<KL_FLOAT>(x);
  KL_FLOAT fy = static_cast<KL_FLOAT>(y);
  TransformVector(fx, fy);
  x = KL_Round(fx);
  y = KL_Round(fy);
}

void CKL_Matrix::TransformParallelogram(KL_FLOAT v[6]) const {
  TransformPoint(v[0], v[1]);
  TransformVector(v[2], v[3]);
  TransformVector(v[4], v[5]);
}

void CKL_Matrix::TransformParallelogram(KL_INT32 v[6]) const {
  TransformPoint(v[0], v[1]);
  TransformVector(v[2], v[3]);
  TransformVector(v[4], v[5]);
}

KL_FLOAT CKL_Matrix::TransformXDistance(KL_FLOAT dx) const {
  return matrix_detail::VectorLength(dx * a, dx * b);
}

KL_INT32 CKL_Matrix::TransformXDistance(KL_INT32 dx) const {
  return KL_Round(TransformXDistance(static_cast<KL_FLOAT>(dx)));
}

KL_FLOAT CKL_Matrix::TransformYDistance(KL_FLOAT dy) const {
  return matrix_detail::VectorLength(dy * c, dy * d);
}

KL_INT32 CKL_Matrix::TransformYDistance(KL_INT32 dy) const {
  return KL_Round(TransformYDistance(static_cast<KL_FLOAT>(dy)));
}

KL_FLOAT CKL_Matrix::TransformDistance(KL_FLOAT dx, KL_FLOAT dy) const {
  return matrix_detail::VectorLength(a * dx + c * dy, b * dx + d * dy);
}

KL_INT32 CKL_Matrix::TransformDistance(KL_INT32 dx, KL_INT32 dy) const {
  return KL_Round(TransformDistance(static_cast<KL_FLOAT>(dx), static_cast<KL_FLOAT>(dy)));
}

KL_FLOAT CKL_Matrix::TransformDistance(KL_FLOAT distance) const {
  return distance * (GetXUnit() + GetYUnit()) / 2;
}

void CKL_Matrix::TransformRect(KL_FLOAT& left, KL_FLOAT& right, KL_FLOAT& top,
                               KL_FLOAT& bottom) const {
  KL_FLOAT xs[4] = {left, left, right, right};
  KL_FLOAT ys[4] = {top, bottom, top, bottom};
  for (int i = 0; i < 4; ++i) TransformPoint(xs[i], ys[i]);
  left = std::min({xs[0], xs[1], xs[2], xs[3]});
  right = std::max({xs[0], xs[1], xs[2], xs[3]});
  top = std::max({ys[0], ys[1], ys[2], ys[3]});
  bottom = std::min({ys[0], ys[1], ys[2], ys[3]});
}

void CKL_Matrix::TransformRect(CKL_RectF& rect) const {
  KL_FLOAT left = rect.left;
  KL_FLOAT right = rect.left + rect.width;
  KL_FLOAT max_y = rect.top;
  KL_FLOAT min_y = rect.top + rect.height;
  TransformRect(left, right, max_y, min_y);
  rect.left = left;
  rect.top = min_y;
  rect.width = right - left;
  rect.height = max_y - min_y;
}

void CKL_Matrix::TransformRect(CKL_Rect& rect) const {
  CKL_RectF r{static_cast<KL_FLOAT>(rect.left), static_cast<KL_FLOAT>(rect.top),
              static_cast<KL_FLOAT>(rect.width), static_cast<KL_FLOAT>(rect.height)};
  TransformRect(r);
  rect.left = KL_Round(r.left);
  rect.top = KL_Round(r.top);
  rect.width = KL_Round(r.width);
  rect.height = KL_Round(r.height);
}

void CKL_Matrix::TransformRectAndSize(KL_FLOAT r[6]) const {
  CKL_RectF rect{r[0], r[1], r[2], r[3]};
  TransformRect(rect);
  r[0] = rect.left;
  r[1] = rect.top;
  r[2] = rect.width;
  r[3] = rect.height;
  r[4] = TransformXDistance(r[4]);
  r[5] = TransformYDistance(r[5]);
}

void CKL_Matrix::TransformRectAndSize(KL_INT32 r[6]) const {
  CKL_Rect rect{r[0], r[1], r[2], r[3]};
  TransformRect(rect);
  r[0] = rect.left;
  r[1] = rect.top;
  r[2] = rect.width;
  r[3] = rect.height;
  r[4] = TransformXDistance(r[4]);
  r[5] = TransformYDistance(r[5]);
}
