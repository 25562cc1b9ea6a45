#include "base/ckl_rect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/ckl_matrix.h"

namespace rect_detail {

// floor/ceil results of input-derived coordinates may lie outside the 32-bit
// range, where a plain conversion is undefined.
KL_INT32 SaturateToInt(double v) {
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  if (v != v) return 0;
  return static_cast<KL_INT32>(v);
}

}  // namespace rect_detail

void KL_RECT::Normalize() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

void KL_RECT::Intersect(const KL_RECT& other) {
  KL_RECT a = *this;
  KL_RECT b = other;
  a.Normalize();
  b.Normalize();
  left = std::max(a.left, b.left);
  top = std::max(a.top, b.top);
  right = std::min(a.right, b.right);
  bottom = std::min(a.bottom, b.bottom);
  if (right < left || bottom < top) *this = KL_RECT();
}

KL_INT32 KL_RECT::Subtract(const KL_RECT& a_in, const KL_RECT& b_in, KL_RECT pieces[4]) {
  KL_RECT a = a_in;
  KL_RECT b = b_in;
  a.Normalize();
  b.Normalize();
  // The rows of a that b spans.
  const KL_INT32 mid_top = std::clamp(b.top, a.top, a.bottom);
  const KL_INT32 mid_bottom = std::clamp(b.bottom, a.top, a.bottom);
  const KL_RECT candidates[4] = {
      {a.left, a.top, a.right, mid_top},
      {a.left, mid_top, std::clamp(b.left, a.left, a.right), mid_bottom},
      {std::clamp(b.right, a.left, a.right), mid_top, a.right, mid_bottom},
      {a.left, mid_bottom, a.right, a.bottom},
  };
  KL_INT32 count = 0;
  for (const KL_RECT& piece : candidates) {
    if (!piece.IsEmpty()) pieces[count++] = piece;
  }
  return count;
}

void KL_RECT::Union(const KL_RECT& other) {
  KL_RECT a = *this;
  KL_RECT b = other;
  a.Normalize();
  b.Normalize();
  left = std::min(a.left, b.left);
  top = std::min(a.top, b.top);
  right = std::max(a.right, b.right);
  bottom = std::max(a.bottom, b.bottom);
}

void CKL_FloatRect::Normalize() {
  if (left > right) std::swap(left, right);
  if (bottom > top) std::swap(bottom, top);
}

void CKL_FloatRect::Intersect(const CKL_FloatRect& other) {
  CKL_FloatRect b = other;
  Normalize();
  b.Normalize();
  left = std::max(left, b.left);
  right = std::min(right, b.right);
  bottom = std::max(bottom, b.bottom);
  top = std::min(top, b.top);
  if (left > right || bottom > top) *this = CKL_FloatRect();
}

void CKL_FloatRect::Union(const CKL_FloatRect& other) {
  CKL_FloatRect b = other;
  Normalize();
  b.Normalize();
  left = std::min(left, b.left);
  right = std::max(right, b.right);
  bottom = std::min(bottom, b.bottom);
  top = std::max(top, b.top);
}

bool CKL_FloatRect::Contains(const CKL_FloatRect& other) const {
  CKL_FloatRect a = *this;
  CKL_FloatRect b = other;
  a.Normalize();
  b.Normalize();
  return b.left >= a.left && b.right <= a.right && b.bottom >= a.bottom && b.top <= a.top;
}

bool CKL_FloatRect::Contains(KL_FLOAT x, KL_FLOAT y) const {
  CKL_FloatRect a = *this;
  a.Normalize();
  return x >= a.left && x <= a.right && y >= a.bottom && y <= a.top;
}

void CKL_FloatRect::UpdateRect(KL_FLOAT x, KL_FLOAT y) {
  left = std::min(left, x);
  right = std::max(right, x);
  bottom = std::min(bottom, y);
  top = std::max(top, y);
}

void CKL_FloatRect::Transform(const CKL_Matrix& matrix) {
  matrix.TransformRect(left, right, top, bottom);
}

int CKL_FloatRect::Subtract(const CKL_FloatRect& other, CKL_FloatRect out[4]) const {
  CKL_FloatRect a = *this;
  CKL_FloatRect b = other;
  a.Normalize();
  b.Normalize();
  int count = 0;
  if (a.left < b.left) out[count++] = CKL_FloatRect(a.left, b.left, a.bottom, a.top);
  if (b.left < a.right && b.top < a.top)
    out[count++] = CKL_FloatRect(b.left, a.right, b.top, a.top);
  if (b.top > a.bottom && b.right < a.right)
    out[count++] = CKL_FloatRect(b.right, a.right, a.bottom, b.top);
  if (b.bottom > a.bottom) out[count++] = CKL_FloatRect(b.left, b.right, a.bottom, b.bottom);
  for (int i = 0; i < count; ++i) out[i].Intersect(a);
  return count;
}

KL_RECT CKL_FloatRect::GetOuterRect() const {
  using rect_detail::SaturateToInt;
  return KL_RECT{SaturateToInt(std::floor(left)), SaturateToInt(std::floor(bottom)),
                 SaturateToInt(std::ceil(right)), SaturateToInt(std::ceil(top))};
}

KL_RECT CKL_FloatRect::GetInnerRect() const {
  using rect_detail::SaturateToInt;
  return KL_RECT{SaturateToInt(std::ceil(left)), SaturateToInt(std::ceil(bottom)),
                 SaturateToInt(std::floor(right)), SaturateToInt(std::floor(top))};
}

KL_RECT CKL_FloatRect::GetClosestRect() const {
  CKL_FloatRect a = *this;
  a.Normalize();
  KL_RECT result;
  KL_MatchFloatRange(a.left, a.right, result.left, result.right);
  KL_MatchFloatRange(a.bottom, a.top, result.top, result.bottom);
  return result;
}

bool KL_IntersectRange(KL_FLOAT a1, KL_FLOAT a2, KL_FLOAT b1, KL_FLOAT b2, KL_FLOAT& out1,
                       KL_FLOAT& out2) {
  if (!(a1 < b2 && b1 < a2)) return false;
  out1 = std::max(a1, b1);
  out2 = std::min(a2, b2);
  return true;
}

void KL_MatchFloatRange(KL_FLOAT start, KL_FLOAT end, KL_INT32& out_start, KL_INT32& out_end) {
  using rect_detail::SaturateToInt;
  const KL_INT32 length = SaturateToInt(std::ceil(end - start));
  const KL_INT32 floor_start = SaturateToInt(std::floor(start));
  const KL_INT32 ceil_start = SaturateToInt(std::ceil(start));
  auto error = [&](KL_INT32 s) {
    const KL_FLOAT fs = static_cast<KL_FLOAT>(s);
    return std::fabs(end - fs - static_cast<KL_FLOAT>(length)) + std::fabs(start - fs);
  };
  const KL_INT32 chosen = error(ceil_start) < error(floor_start) ? ceil_start : floor_start;
  out_start = chosen;
  out_end = SaturateToInt(static_cast<double>(chosen) + length);
}

CKL_FloatRect KL_GetBoundingBox(const CKL_PointF* points, int count) {
  if (!points || count <= 0) return CKL_FloatRect();
  CKL_FloatRect box(points[0].x, points[0].x, points[0].y, points[0].y);
  for (int i = 1; i < count; ++i) box.UpdateRect(points[i].x, points[i].y);
  return box;
}
