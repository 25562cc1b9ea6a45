// Rectangles and points of the two orientations the system uses, and the
// rounding helpers of coordinate work.
//
// Device space grows downwards (KL_RECT, CKL_RectF, CKL_Rect); PDF user space
// grows upwards (CKL_FloatRect). The field orders are fixed: arrays of these
// records are passed between modules as they stand. All of it is value types:
// nothing allocates and nothing fails.
#ifndef BASE_CKL_RECT_H_
#define BASE_CKL_RECT_H_

#include "base/kl_types.h"

class CKL_Matrix;

// Rounds halves away from zero: x + 0.5 for x >= 0, else x - 0.5, then
// truncation toward zero. Values outside the 32-bit range saturate; NaN
// gives 0.
inline KL_INT32 KL_Round(double x) {
  double r = x >= 0 ? x + 0.5 : x - 0.5;
  if (r >= 2147483648.0) return 2147483647;
  if (r <= -2147483649.0) return -2147483647 - 1;
  if (r != r) return 0;
  return static_cast<KL_INT32>(r);
}

// Integer rectangle in device space, y downwards. Normalised when
// left <= right and top <= bottom.
struct KL_RECT {
  KL_INT32 left = 0;
  KL_INT32 top = 0;
  KL_INT32 right = 0;
  KL_INT32 bottom = 0;

  // Swaps left/right and top/bottom where reversed.
  void Normalize();
  // The overlap of the normalised rectangles; all zeros when they are apart.
  // Rectangles sharing only an edge give a zero-width or zero-height result.
  void Intersect(const KL_RECT& other);
  // The smallest rectangle holding both normalised rectangles.
  void Union(const KL_RECT& other);
  bool IsEmpty() const { return left >= right || top >= bottom; }

  // The parts of a not covered by b (both normalised first), clipped to a,
  // in this order: the band above b (a's full width), the part left of b and
  // the part right of b (both within b's rows), the band below b. Only
  // non-empty pieces are written; returns their number (0 to 4).
  static KL_INT32 Subtract(const KL_RECT& a, const KL_RECT& b, KL_RECT pieces[4]);
};

// Float point.
struct CKL_PointF {
  KL_FLOAT x = 0;
  KL_FLOAT y = 0;
};

// Float rectangle, y downwards: right = left + width, bottom = top + height.
struct CKL_RectF {
  KL_FLOAT left = 0;
  KL_FLOAT top = 0;
  KL_FLOAT width = 0;
  KL_FLOAT height = 0;
};

// Integer form of CKL_RectF.
struct CKL_Rect {
  KL_INT32 left = 0;
  KL_INT32 top = 0;
  KL_INT32 width = 0;
  KL_INT32 height = 0;
};

// Float rectangle in PDF space, y upwards. Normalised when left <= right and
// bottom <= top. Note the field order: left, right, bottom, top.
class CKL_FloatRect {
 public:
  CKL_FloatRect() = default;
  // Arguments in field order: left, right, bottom, top.
  CKL_FloatRect(KL_FLOAT l, KL_FLOAT r, KL_FLOAT b, KL_FLOAT t)
      : left(l), right(r), bottom(b), top(t) {}
  // bottom takes the integer top and top the integer bottom, so the
  // numerically smaller vertical value becomes the bottom.
  explicit CKL_FloatRect(const KL_RECT& rect)
      : left(static_cast<KL_FLOAT>(rect.left)),
        right(static_cast<KL_FLOAT>(rect.right)),
        bottom(static_cast<KL_FLOAT>(rect.top)),
        top(static_cast<KL_FLOAT>(rect.bottom)) {}

  // Swaps left/right and bottom/top where reversed.
  void Normalize();
  // Normalises both; the overlap, or all zeros when left > right or
  // bottom > top. Rectangles sharing only an edge keep a zero-width result.
  void Intersect(const CKL_FloatRect& other);
  // Normalises both; the smallest rectangle holding them.
  void Union(const CKL_FloatRect& other);
  // On normalised copies: whether other lies inside; borders count as inside.
  bool Contains(const CKL_FloatRect& other) const;
  // On a normalised copy: left <= x <= right and bottom <= y <= top.
  bool Contains(KL_FLOAT x, KL_FLOAT y) const;
  // Grows the rectangle to include the point (no normalisation).
  void UpdateRect(KL_FLOAT x, KL_FLOAT y);
  // Replaces the rectangle by the bounding box of the images of its corners.
  void Transform(const CKL_Matrix& matrix);
  // Splits the part of this rectangle outside other into pieces written to
  // out; returns their number (0 to 4). A written piece that turned out empty
  // is an all-zero rectangle and is counted.
  int Subtract(const CKL_FloatRect& other, CKL_FloatRect out[4]) const;

  // {floor(left), floor(bottom), ceil(right), ceil(top)} as KL_RECT left, top,
  // right, bottom.
  KL_RECT GetOuterRect() const;
  // {ceil(left), ceil(bottom), floor(right), floor(top)}.
  KL_RECT GetInnerRect() const;
  // The integer rectangle of the same extent closest to this one, placed by
  // KL_MatchFloatRange on each axis of a normalised copy.
  KL_RECT GetClosestRect() const;

  KL_FLOAT left = 0;
  KL_FLOAT right = 0;
  KL_FLOAT bottom = 0;
  KL_FLOAT top = 0;
};

// False unless the ranges [a1, a2] and [b1, b2] overlap (a1 < b2 and b1 < a2;
// ranges that only touch do not); then out1 = max(a1, b1), out2 = min(a2, b2).
// The outputs are untouched on false.
bool KL_IntersectRange(KL_FLOAT a1, KL_FLOAT a2, KL_FLOAT b1, KL_FLOAT b2, KL_FLOAT& out1,
                       KL_FLOAT& out2);

// Places the float range [start, end] on whole pixels: the integer length is
// ceil(end - start) and the start is floor(start) or ceil(start), whichever
// lies closer to both ends (floor on a tie).
void KL_MatchFloatRange(KL_FLOAT start, KL_FLOAT end, KL_INT32& out_start, KL_INT32& out_end);

// The bounding box of count points; all zeros for count <= 0.
CKL_FloatRect KL_GetBoundingBox(const CKL_PointF* points, int count);

#endif  // BASE_CKL_RECT_H_
