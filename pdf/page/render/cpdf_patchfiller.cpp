#include "pdf/page/render/cpdf_patchfiller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/graphics/ikl_devicedriver.h"

CPDF_CubicCurve1D CPDF_CubicCurve1D::FromControls(KL_FLOAT q0, KL_FLOAT q1, KL_FLOAT q2,
                                                  KL_FLOAT q3) {
  CPDF_CubicCurve1D curve;
  curve.a = -q0 + 3 * q1 - 3 * q2 + q3;
  curve.b = 3 * q0 - 6 * q1 + 3 * q2;
  curve.c = -3 * q0 + 3 * q1;
  curve.d = q0;
  return curve;
}

CPDF_CubicCurve1D CPDF_CubicCurve1D::FirstHalf() const {
  CPDF_CubicCurve1D half;
  half.a = a / 8;
  half.b = b / 4;
  half.c = c / 2;
  half.d = d;
  return half;
}

CPDF_CubicCurve1D CPDF_CubicCurve1D::SecondHalf() const {
  CPDF_CubicCurve1D half;
  half.a = a / 8;
  half.b = 3 * a / 8 + b / 4;
  half.c = 3 * a / 8 + (b + c) / 2;
  half.d = a / 8 + b / 4 + c / 2 + d;
  return half;
}

void CPDF_CubicCurve1D::GetControls(KL_FLOAT q[4]) const {
  q[0] = d;
  q[1] = d + c * 0.33333334f;
  q[2] = b * 0.33333334f - d + 2 * q[1];
  q[3] = d + a - 3 * q[1] + 3 * q[2];
}

CPDF_CubicCurve1D CPDF_CubicCurve1D::Middle(const CPDF_CubicCurve1D& p1,
                                            const CPDF_CubicCurve1D& p2,
                                            const CPDF_CubicCurve1D& q1,
                                            const CPDF_CubicCurve1D& q2) {
  CPDF_CubicCurve1D middle;
  middle.a = (q1.a + q2.a) / 2;
  middle.b = (q1.b + q2.b) / 2;
  middle.c = (q1.c + q2.c) / 2 - (p1.a / 8 + p1.b / 4 + p1.c / 2) + (p2.a / 8 + p2.b / 4) +
             (q2.d - p1.d) / 2 - (p2.a + p2.b) / 2;
  middle.d = p1.a / 8 + p1.b / 4 + p1.c / 2 + p1.d;
  return middle;
}

CPDF_CubicCurve2D CPDF_CubicCurve2D::FromPoints(const KL_FLOAT* xs, const KL_FLOAT* ys,
                                                const int index[4]) {
  return {CPDF_CubicCurve1D::FromControls(xs[index[0]], xs[index[1]], xs[index[2]], xs[index[3]]),
          CPDF_CubicCurve1D::FromControls(ys[index[0]], ys[index[1]], ys[index[2]], ys[index[3]])};
}

bool CPDF_CubicCurve2D::IsSmall() const {
  return std::fabs(x.EndDistance()) + std::fabs(y.EndDistance()) < 2;
}

CPDF_PatchFiller::CPDF_PatchFiller(CKL_RenderDevice* device, KL_INT32 alpha)
    : device_(device), alpha_(alpha) {
  if (path_.SetPointCount(13)) {
    path_.SetPoint(0, 0, 0, KL_PT_MOVETO);
    for (KL_INT32 i = 1; i < 13; ++i) path_.SetPoint(i, 0, 0, KL_PT_BEZIERTO);
  }
}

void CPDF_PatchFiller::CornerColor(KL_INT32 scale_x, KL_INT32 scale_y, KL_INT32 u, KL_INT32 v,
                                   KL_INT32 out[3]) const {
  for (int i = 0; i < 3; ++i) {
    const KL_INT64 lower =
        colors_[0][i] + static_cast<KL_INT64>(colors_[3][i] - colors_[0][i]) * u / scale_x;
    const KL_INT64 upper =
        colors_[1][i] + static_cast<KL_INT64>(colors_[2][i] - colors_[1][i]) * u / scale_x;
    out[i] = static_cast<KL_INT32>(lower + (upper - lower) * v / scale_y);
  }
}

namespace patch_filler {

KL_INT32 Difference(const KL_INT32 p[3], const KL_INT32 q[3]) {
  KL_INT32 most = 0;
  for (int i = 0; i < 3; ++i) {
    const KL_INT32 d = std::abs(p[i] - q[i]);
    if (d > most) most = d;
  }
  return most;
}

bool MeetsDevice(const CKL_RenderDevice& device, const CPDF_CubicCurve2D& c1,
                 const CPDF_CubicCurve2D& c2, const CPDF_CubicCurve2D& d1,
                 const CPDF_CubicCurve2D& d2) {
  KL_FLOAT left = 0, right = 0, top = 0, bottom = 0;
  bool first = true;
  for (const CPDF_CubicCurve2D* curve : {&c1, &c2, &d1, &d2}) {
    KL_FLOAT xs[4], ys[4];
    curve->x.GetControls(xs);
    curve->y.GetControls(ys);
    for (int i = 0; i < 4; ++i) {
      if (first) {
        left = right = xs[i];
        top = bottom = ys[i];
        first = false;
      }
      left = std::min(left, xs[i]);
      right = std::max(right, xs[i]);
      top = std::min(top, ys[i]);
      bottom = std::max(bottom, ys[i]);
    }
  }
  return right >= 0 && bottom >= 0 && left <= device.GetWidth() && top <= device.GetHeight();
}

}  // namespace patch_filler

void CPDF_PatchFiller::DrawPiece(KL_INT32 scale_x, KL_INT32 scale_y, KL_INT32 left, KL_INT32 bottom,
                                 KL_INT32 depth_x, KL_INT32 depth_y, const CPDF_CubicCurve2D& c1,
                                 const CPDF_CubicCurve2D& c2, const CPDF_CubicCurve2D& d1,
                                 const CPDF_CubicCurve2D& d2) {
  // A piece lies inside the hull of its control points: pieces wholly off
  // the device are neither halved nor filled.
  if (device_ && !patch_filler::MeetsDevice(*device_, c1, c2, d1, d2)) return;
  const bool small = c1.IsSmall() && c2.IsSmall() && d1.IsSmall() && d2.IsSmall();
  KL_INT32 k0[3];
  CornerColor(scale_x, scale_y, left, bottom, k0);
  if (small) {
    Fill(k0, c1, c2, d1, d2);
    return;
  }
  KL_INT32 k1[3], k2[3], k3[3];
  CornerColor(scale_x, scale_y, left, bottom + 1, k1);
  CornerColor(scale_x, scale_y, left + 1, bottom + 1, k2);
  CornerColor(scale_x, scale_y, left + 1, bottom, k3);
  const bool bottom_even = patch_filler::Difference(k3, k0) < 4;
  const bool left_even = patch_filler::Difference(k1, k0) < 4;
  const bool top_even = patch_filler::Difference(k1, k2) < 4;
  const bool right_even = patch_filler::Difference(k2, k3) < 4;
  if (bottom_even && left_even && top_even && right_even) {
    Fill(k0, c1, c2, d1, d2);
    return;
  }
  const bool split_v = bottom_even && top_even;
  const bool split_u = !split_v && left_even && right_even;
  // A guard only: no piece with finite corners and colours in 0..255
  // reaches it.
  if ((!split_u && depth_y >= kMaxHalvings) || (!split_v && depth_x >= kMaxHalvings)) {
    Fill(k0, c1, c2, d1, d2);
    return;
  }
  if (split_v) {
    const CPDF_CubicCurve2D m1 = CPDF_CubicCurve2D::Middle(d1, d2, c1, c2);
    const CPDF_CubicCurve2D d1a = d1.FirstHalf(), d1b = d1.SecondHalf();
    const CPDF_CubicCurve2D d2a = d2.FirstHalf(), d2b = d2.SecondHalf();
    DrawPiece(scale_x, 2 * scale_y, left, 2 * bottom, depth_x, depth_y + 1, c1, m1, d1a, d2a);
    DrawPiece(scale_x, 2 * scale_y, left, 2 * bottom + 1, depth_x, depth_y + 1, m1, c2, d1b, d2b);
    return;
  }
  if (split_u) {
    const CPDF_CubicCurve2D m2 = CPDF_CubicCurve2D::Middle(c1, c2, d1, d2);
    const CPDF_CubicCurve2D c1a = c1.FirstHalf(), c1b = c1.SecondHalf();
    const CPDF_CubicCurve2D c2a = c2.FirstHalf(), c2b = c2.SecondHalf();
    DrawPiece(2 * scale_x, scale_y, 2 * left, bottom, depth_x + 1, depth_y, c1a, c2a, d1, m2);
    DrawPiece(2 * scale_x, scale_y, 2 * left + 1, bottom, depth_x + 1, depth_y, c1b, c2b, m2, d2);
    return;
  }
  const CPDF_CubicCurve2D m1 = CPDF_CubicCurve2D::Middle(d1, d2, c1, c2);
  const CPDF_CubicCurve2D m2 = CPDF_CubicCurve2D::Middle(c1, c2, d1, d2);
  const KL_INT32 sx = 2 * scale_x, sy = 2 * scale_y, l = 2 * left, b = 2 * bottom;
  const KL_INT32 dx = depth_x + 1, dy = depth_y + 1;
  DrawPiece(sx, sy, l, b, dx, dy, c1.FirstHalf(), m1.FirstHalf(), d1.FirstHalf(), m2.FirstHalf());
  DrawPiece(sx, sy, l, b + 1, dx, dy, m1.FirstHalf(), c2.FirstHalf(), d1.SecondHalf(),
            m2.SecondHalf());
  DrawPiece(sx, sy, l + 1, b, dx, dy, c1.SecondHalf(), m1.SecondHalf(), m2.FirstHalf(),
            d2.FirstHalf());
  DrawPiece(sx, sy, l + 1, b + 1, dx, dy, m1.SecondHalf(), c2.SecondHalf(), m2.SecondHalf(),
            d2.SecondHalf());
}

void CPDF_PatchFiller::Fill(const KL_INT32 color[3], const CPDF_CubicCurve2D& c1,
                            const CPDF_CubicCurve2D& c2, const CPDF_CubicCurve2D& d1,
                            const CPDF_CubicCurve2D& d2) {
  ++fill_count_;
  if (!device_ || path_.GetPointCount() != 13) return;
  KL_FLOAT xs[4], ys[4];
  // C1 forward, D2 forward, C2 backward, D1 backward: one closed outline.
  c1.x.GetControls(xs);
  c1.y.GetControls(ys);
  for (int i = 0; i < 4; ++i)
    path_.SetPoint(i, xs[i], ys[i], i == 0 ? KL_PT_MOVETO : KL_PT_BEZIERTO);
  d2.x.GetControls(xs);
  d2.y.GetControls(ys);
  for (int i = 1; i < 4; ++i) path_.SetPoint(3 + i, xs[i], ys[i], KL_PT_BEZIERTO);
  c2.x.GetControls(xs);
  c2.y.GetControls(ys);
  for (int i = 1; i < 4; ++i) path_.SetPoint(6 + i, xs[3 - i], ys[3 - i], KL_PT_BEZIERTO);
  d1.x.GetControls(xs);
  d1.y.GetControls(ys);
  for (int i = 1; i < 4; ++i) path_.SetPoint(9 + i, xs[3 - i], ys[3 - i], KL_PT_BEZIERTO);
  const KL_UINT32 argb =
      static_cast<KL_UINT32>(alpha_ & 0xFF) << 24 | static_cast<KL_UINT32>(color[0] & 0xFF) << 16 |
      static_cast<KL_UINT32>(color[1] & 0xFF) << 8 | static_cast<KL_UINT32>(color[2] & 0xFF);
  device_->DrawPath(&path_, nullptr, nullptr, argb, 0, KL_FILL_WINDING | KL_FILL_FULLCOVER);
}
