// Category 1: the base library's matrix arithmetic on matrices and
// rectangles passed by value. Rectangles cross as left, bottom, right, top;
// the host keeps them as left, right, bottom, top.
#include "app/hft/hft_table_matrix.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"

namespace hft_matrix {

CKL_Matrix Host(const HFT_Matrix& m) { return CKL_Matrix(m.a, m.b, m.c, m.d, m.e, m.f); }
HFT_Matrix Plugin(const CKL_Matrix& m) { return HFT_Matrix{m.a, m.b, m.c, m.d, m.e, m.f}; }
CKL_FloatRect HostRect(const HFT_FloatRect& r) {
  return CKL_FloatRect(r.left, r.right, r.bottom, r.top);
}
HFT_FloatRect PluginRect(const CKL_FloatRect& r) {
  return HFT_FloatRect{r.left, r.bottom, r.right, r.top};
}

}  // namespace hft_matrix

using hft_matrix::Host;
using hft_matrix::Plugin;

KL_BOOL HFT_Matrix_IsScaled(HFT_Matrix matrix) { return Host(matrix).IsScaled() ? 1 : 0; }
KL_BOOL HFT_Matrix_Is90Rotated(HFT_Matrix matrix) { return Host(matrix).Is90Rotated() ? 1 : 0; }
HFT_Matrix HFT_Matrix_GetReverse(HFT_Matrix matrix) {
  // SetReverse leaves the identity in place for a singular matrix.
  CKL_Matrix inverse;
  inverse.SetReverse(Host(matrix));
  return Plugin(inverse);
}
void HFT_Matrix_TransformPoint(HFT_Matrix matrix, float x, float y, float* outX, float* outY) {
  Host(matrix).TransformPoint(x, y);
  if (outX) *outX = x;
  if (outY) *outY = y;
}
HFT_FloatRect HFT_Matrix_TransformRect(HFT_Matrix matrix, HFT_FloatRect rect) {
  CKL_FloatRect r = hft_matrix::HostRect(rect);
  Host(matrix).TransformRect(r.left, r.right, r.top, r.bottom);
  return hft_matrix::PluginRect(r);
}
HFT_Matrix HFT_Matrix_Concat(HFT_Matrix m1, HFT_Matrix m2) {
  CKL_Matrix m = Host(m1);
  m.Concat(Host(m2));
  return Plugin(m);
}
HFT_Matrix HFT_Matrix_Translate(HFT_Matrix matrix, float x, float y) {
  matrix.e += x;
  matrix.f += y;
  return matrix;
}
HFT_Matrix HFT_Matrix_TranslateInt(HFT_Matrix matrix, int32_t x, int32_t y) {
  return HFT_Matrix_Translate(matrix, static_cast<float>(x), static_cast<float>(y));
}
HFT_Matrix HFT_Matrix_Scale(HFT_Matrix matrix, float sx, float sy) {
  CKL_Matrix m = Host(matrix);
  m.Scale(sx, sy);
  return Plugin(m);
}
HFT_Matrix HFT_Matrix_ConcatInverse(HFT_Matrix m1, HFT_Matrix m2) {
  CKL_Matrix m = Host(m1);
  m.ConcatInverse(Host(m2));
  return Plugin(m);
}
HFT_Matrix HFT_Matrix_MatchRect(HFT_FloatRect dest, HFT_FloatRect src) {
  CKL_Matrix m;
  m.MatchRect(hft_matrix::HostRect(dest), hft_matrix::HostRect(src));
  return Plugin(m);
}
HFT_FloatRect HFT_Matrix_GetUnitRect(HFT_Matrix matrix) {
  return hft_matrix::PluginRect(Host(matrix).GetUnitRect());
}
float HFT_Matrix_GetUnitArea(HFT_Matrix matrix) {
  // |a*d - b*c|, exact in double for float products. The base library's
  // Heron formula over float sides, whose values the printer driver's 1-bit
  // resampling depends on, gives a degenerate image an area of about 0.006.
  const double det =
      static_cast<double>(matrix.a) * matrix.d - static_cast<double>(matrix.b) * matrix.c;
  return static_cast<float>(det < 0 ? -det : det);
}
float HFT_Matrix_GetXUnit(HFT_Matrix matrix) { return Host(matrix).GetXUnit(); }
float HFT_Matrix_GetYUnit(HFT_Matrix matrix) { return Host(matrix).GetYUnit(); }
float HFT_Matrix_TransformDistance(HFT_Matrix matrix, float distance) {
  return Host(matrix).TransformDistance(distance);
}
