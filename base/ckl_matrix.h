// The 2-D affine matrix of every coordinate transformation.
//
// (a, b, c, d, e, f) maps (x, y) to (a*x + c*y + e, b*x + d*y + f). Products
// follow the row-vector convention: P x Q applies P first, then Q.
// Concatenating Q means this = this x Q; with prepend set, this = Q x this.
// Value type: nothing allocates and nothing fails.
#ifndef BASE_CKL_MATRIX_H_
#define BASE_CKL_MATRIX_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_Matrix {
 public:
  // The identity (1, 0, 0, 1, 0, 0).
  CKL_Matrix() = default;
  CKL_Matrix(KL_FLOAT a1, KL_FLOAT b1, KL_FLOAT c1, KL_FLOAT d1, KL_FLOAT e1, KL_FLOAT f1)
      : a(a1), b(b1), c(c1), d(d1), e(e1), f(f1) {}

  void Set(KL_FLOAT a1, KL_FLOAT b1, KL_FLOAT c1, KL_FLOAT d1, KL_FLOAT e1, KL_FLOAT f1);
  void Copy(const CKL_Matrix& other) { *this = other; }

  // this = inverse of other. When the determinant of other is exactly 0 this
  // matrix is left unchanged; a tiny nonzero determinant gives a huge inverse
  // (use IsInvertible to reject near-singular matrices).
  void SetReverse(const CKL_Matrix& other);

  void Concat(const CKL_Matrix& other, bool prepend = false);
  void Concat(KL_FLOAT a1, KL_FLOAT b1, KL_FLOAT c1, KL_FLOAT d1, KL_FLOAT e1, KL_FLOAT f1,
              bool prepend = false);
  // Concatenates the inverse of other; a singular other concatenates the
  // identity, leaving this matrix unchanged.
  void ConcatInverse(const CKL_Matrix& other, bool prepend = false);

  // abs(a*d - b*c) >= 0.0001.
  bool IsInvertible() const;
  // abs(b) > 1000 * abs(a) and abs(c) > 1000 * abs(d).
  bool Is90Rotated() const;
  // abs(a) > 1000 * abs(b) and abs(d) > 1000 * abs(c).
  bool IsScaled() const;

  void Translate(KL_FLOAT x, KL_FLOAT y, bool prepend = false);
  void Scale(KL_FLOAT sx, KL_FLOAT sy, bool prepend = false);
  // Angle in radians; concatenates (cos, sin, -sin, cos, 0, 0).
  void Rotate(KL_FLOAT angle, bool prepend = false);
  // Translate(x, y), Rotate(angle), Translate(-x, -y), each with prepend. With
  // prepend this rotates about (x, y) before the old mapping; without it the
  // rotation is about (-x, -y) after it.
  void RotateAt(KL_FLOAT angle, KL_FLOAT x, KL_FLOAT y, bool prepend = false);
  // Concatenates (1, tan(alpha), tan(beta), 1, 0, 0).
  void Shear(KL_FLOAT alpha, KL_FLOAT beta, bool prepend = false);

  // Sets the scale-and-translate matrix mapping src onto dest. An axis whose
  // source extent is below 0.001 gets scale 1.
  void MatchRect(const CKL_FloatRect& dest, const CKL_FloatRect& src);

  // Lengths of the images of the unit vectors (a, b) and (c, d).
  KL_FLOAT GetXUnit() const;
  KL_FLOAT GetYUnit() const;
  // The image of the origin and of the unit vectors: (e, f, a, b, c, d).
  void GetUnitParallelogram(KL_FLOAT out[6]) const;
  // Bounding box of the image of the unit square.
  CKL_RectF GetUnitRectF() const;
  CKL_FloatRect GetUnitRect() const;
  // Area of the image of the unit square.
  KL_FLOAT GetUnitArea() const;

  // In place. The integer forms round each result with KL_Round.
  void TransformPoint(KL_FLOAT& x, KL_FLOAT& y) const;
  void TransformPoint(KL_INT32& x, KL_INT32& y) const;
  void TransformPoints(CKL_PointF* points, int count) const;
  // Without the translation.
  void TransformVector(KL_FLOAT& x, KL_FLOAT& y) const;
  void TransformVector(KL_INT32& x, KL_INT32& y) const;
  // v[0..1] is a point, v[2..3] and v[4..5] are vectors.
  void TransformParallelogram(KL_FLOAT v[6]) const;
  void TransformParallelogram(KL_INT32 v[6]) const;

  // Length of (dx*a, dx*b).
  KL_FLOAT TransformXDistance(KL_FLOAT dx) const;
  KL_INT32 TransformXDistance(KL_INT32 dx) const;
  // Length of (dy*c, dy*d).
  KL_FLOAT TransformYDistance(KL_FLOAT dy) const;
  KL_INT32 TransformYDistance(KL_INT32 dy) const;
  // Length of the transformed vector (dx, dy).
  KL_FLOAT TransformDistance(KL_FLOAT dx, KL_FLOAT dy) const;
  KL_INT32 TransformDistance(KL_INT32 dx, KL_INT32 dy) const;
  // distance * (GetXUnit() + GetYUnit()) / 2.
  KL_FLOAT TransformDistance(KL_FLOAT distance) const;

  // Maps the corners (left, top), (left, bottom), (right, top) and
  // (right, bottom); left and right become the minimum and maximum x, top the
  // maximum y and bottom the minimum y (the y-upwards convention).
  void TransformRect(KL_FLOAT& left, KL_FLOAT& right, KL_FLOAT& top, KL_FLOAT& bottom) const;
  // Maps a y-downwards rectangle to the bounding box of its image in the same
  // form.
  void TransformRect(CKL_RectF& rect) const;
  // The same over float corners, each field rounded with KL_Round.
  void TransformRect(CKL_Rect& rect) const;
  // r is a CKL_RectF (left, top, width, height) followed by an x distance and
  // a y distance: the rectangle as TransformRect, the distances as
  // TransformXDistance and TransformYDistance.
  void TransformRectAndSize(KL_FLOAT r[6]) const;
  // Integer form: a CKL_Rect and two distances, each result rounded.
  void TransformRectAndSize(KL_INT32 r[6]) const;

  KL_FLOAT a = 1;
  KL_FLOAT b = 0;
  KL_FLOAT c = 0;
  KL_FLOAT d = 1;
  KL_FLOAT e = 0;
  KL_FLOAT f = 0;
};

// out = first x second (first applied first). out may be either input.
void KL_ConcatMatrix(CKL_Matrix& out, const CKL_Matrix& first, const CKL_Matrix& second);

#endif  // BASE_CKL_MATRIX_H_
