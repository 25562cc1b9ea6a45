#include "markup/types/textmarkup/reader_textmarkupgeometry.h"

#include <algorithm>
#include <cmath>

#include "pdf/document/cpdf_array.h"

namespace textmarkupgeometry_detail {

constexpr double kTurnTolerance = 0.7753981947898865;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kThreeQuarterTurn = 4.71238911151886;

// acos and asin answer NaN outside [-1, 1]; rounding or an odd matrix must
// not make a caret vanish.
double ClampUnit(double value) { return std::clamp(value, -1.0, 1.0); }

double TruncInt(float value) { return std::trunc(static_cast<double>(value)); }

}  // namespace textmarkupgeometry_detail

using namespace textmarkupgeometry_detail;

bool Reader_TextMarkupInRange(double value, double centre, double tolerance) {
  return centre - tolerance <= value && value <= centre + tolerance;
}

float Reader_TextMarkupTruncate(float value, int32_t n) {
  const double scale = std::pow(10.0, n);
  return static_cast<float>(std::trunc(value * scale) / scale);
}

void Reader_QuadsToQuadPoints(CKL_FloatRect& rect, const float* quads, int32_t count,
                              CPDF_Array* array) {
  if (!quads) return;
  for (int32_t i = 0; i < count; ++i) {
    const float* q = quads + 8 * i;
    if (array) {
      // x1 y4 x2 y3 x4 y1 x3 y2 of the points (x1, y1) ... (x4, y4).
      for (int index : {0, 7, 2, 5, 6, 1, 4, 3}) array->AppendNumber(q[index]);
    }
    for (int p = 0; p < 4; ++p) {
      rect.left = std::min(rect.left, q[2 * p]);
      rect.right = std::max(rect.right, q[2 * p]);
      rect.bottom = std::min(rect.bottom, q[2 * p + 1]);
      rect.top = std::max(rect.top, q[2 * p + 1]);
    }
  }
}

CKL_Matrix Reader_CaretOrientationFromText(const CKL_Matrix& text_matrix, float font_size,
                                           bool vertical) {
  double a = text_matrix.a, b = text_matrix.b, c = text_matrix.c, d = text_matrix.d;
  const bool large = std::fabs(a) > 1 || std::fabs(b) > 1 || std::fabs(c) > 1 || std::fabs(d) > 1;
  if (large && std::isfinite(font_size) && font_size != 0) {
    a /= font_size;
    b /= font_size;
    c /= font_size;
    d /= font_size;
  }
  a = ClampUnit(a);
  b = ClampUnit(b);
  c = ClampUnit(c);
  d = ClampUnit(d);
  if (vertical) {
    const double t = kThreeQuarterTurn;
    const double ta = std::cos(std::acos(a) + t);
    const double tb = std::sin(std::asin(b) + t);
    const double tc = -std::sin(std::asin(-c) + t);
    const double td = std::cos(std::acos(d) + t);
    a = ta;
    b = tb;
    c = tc;
    d = td;
  }
  auto cut = [](double v) { return Reader_TextMarkupTruncate(static_cast<float>(v), 4); };
  return CKL_Matrix(cut(a), cut(b), cut(c), cut(d), 0, 0);
}

CKL_Matrix Reader_CaretOrientationFromQuad(const float q[8]) {
  const float x1 = q[0], y1 = q[1], x2 = q[2], y2 = q[3], x3 = q[4], y3 = q[5], x4 = q[6],
              y4 = q[7];
  if (x1 < x2 && y2 < y3) return CKL_Matrix(1, 0, 0, 1, 0, 0);
  if (x4 < x1 && y1 < y2) return CKL_Matrix(0, 1, -1, 0, 0, 0);
  if (x3 < x4 && y4 < y1) return CKL_Matrix(-1, 0, 0, -1, 0, 0);
  if (x2 < x3 && y3 < y4) return CKL_Matrix(0, -1, 1, 0, 0, 0);
  return CKL_Matrix();
}

CaretTurn Reader_CaretTurn(const CKL_Matrix& m, int32_t page_rotate, int32_t view_step) {
  const double sb = std::asin(ClampUnit(m.b));
  const double sc = std::asin(ClampUnit(m.c));
  if (Reader_TextMarkupInRange(sb, -kHalfPi, kTurnTolerance) &&
      Reader_TextMarkupInRange(sc, kHalfPi, kTurnTolerance))
    return CaretTurn::kTurnedMinus90;
  if (Reader_TextMarkupInRange(sb, kHalfPi, kTurnTolerance) &&
      Reader_TextMarkupInRange(sc, -kHalfPi, kTurnTolerance))
    return CaretTurn::kTurnedPlus90;
  if (static_cast<int64_t>(page_rotate) + 90 * static_cast<int64_t>(view_step) == 180)
    return CaretTurn::kUpsideDown;
  return CaretTurn::kUpright;
}

CReader_CaretPlacement Reader_PlaceCaret(const CKL_FloatRect& box_in, CaretTurn turn) {
  CKL_FloatRect box = box_in;
  if (box.left > box.right) std::swap(box.left, box.right);
  if (box.bottom > box.top) std::swap(box.bottom, box.top);
  const double l = box.left, r = box.right, b = box.bottom, t = box.top;
  const double h = std::fabs(TruncInt(box.top) - TruncInt(box.bottom));
  const double n = std::max(std::fabs(TruncInt(box.right) - TruncInt(box.left)), h);
  double left = 0, right = 0, bottom = 0, top = 0, margin = 0;
  switch (turn) {
    case CaretTurn::kTurnedPlus90:
    case CaretTurn::kTurnedMinus90:
      if (turn == CaretTurn::kTurnedPlus90) {
        left = l + 0.625 * n;
        right = r + 0.375 * n;
      } else {
        left = l - 0.375 * n;
        right = r - 0.625 * n;
      }
      bottom = b - 0.255 * n;
      top = b + 0.255 * n;
      break;
    case CaretTurn::kUpright:
    case CaretTurn::kUpsideDown:
      left = l < r ? l : r - 0.275 * h;
      right = r + 0.275 * h;
      if (turn == CaretTurn::kUpright) {
        top = t - 0.625 * h;
        bottom = top - 0.825 * h;
      } else {
        bottom = b + 0.625 * h;
        top = bottom + 0.825 * h;
      }
      break;
  }
  CReader_CaretPlacement placement;
  placement.rect = CKL_FloatRect(static_cast<float>(left), static_cast<float>(right),
                                 static_cast<float>(bottom), static_cast<float>(top));
  // The margin is measured on the stored (single-precision) rectangle, as
  // a reader of "Rect" and "RD" sees them.
  const CKL_FloatRect& stored = placement.rect;
  if (turn == CaretTurn::kTurnedPlus90 || turn == CaretTurn::kTurnedMinus90)
    margin = std::floor(1000.0 * (stored.top - stored.bottom)) / 6000;
  else
    margin = std::floor(1000.0 * (stored.right - stored.left)) * 0.0002;
  placement.margin = static_cast<float>(margin);
  return placement;
}

CKL_FloatRect Reader_ReplaceCaretBox(const float q[8]) {
  return CKL_FloatRect(q[6], q[0], q[1], q[7]);
}
