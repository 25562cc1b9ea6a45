#include "xfa/widgets/graphics/ckl_pathgenerator.h"

#include <cmath>

namespace path_generator {

constexpr KL_FLOAT kTwoPi = 6.2831855f;
constexpr KL_FLOAT kHalfPi = 1.5707964f;
// A last arc piece shorter than this joins the piece before it.
constexpr KL_FLOAT kShortestPiece = 0.01f;

}  // namespace path_generator

void CKL_PathGenerator::Create() { data_ = std::make_unique<CKL_PathData>(); }

void CKL_PathGenerator::Free() { data_.reset(); }

bool CKL_PathGenerator::Add(KL_FLOAT x, KL_FLOAT y, KL_INT32 flag) {
  if (!data_) return false;
  const KL_INT32 count = data_->GetPointCount();
  if (!data_->AddPointCount(1)) return false;
  data_->SetPoint(count, x, y, flag);
  return true;
}

bool CKL_PathGenerator::MoveTo(KL_FLOAT x, KL_FLOAT y) { return Add(x, y, KL_PT_MOVETO); }

bool CKL_PathGenerator::LineTo(KL_FLOAT x, KL_FLOAT y) { return Add(x, y, KL_PT_LINETO); }

bool CKL_PathGenerator::BezierTo(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_FLOAT x3,
                                 KL_FLOAT y3) {
  if (!data_) return false;
  const KL_INT32 count = data_->GetPointCount();
  if (!data_->AddPointCount(3)) return false;
  data_->SetPoint(count, x1, y1, KL_PT_BEZIERTO);
  data_->SetPoint(count + 1, x2, y2, KL_PT_BEZIERTO);
  data_->SetPoint(count + 2, x3, y3, KL_PT_BEZIERTO);
  return true;
}

bool CKL_PathGenerator::CloseFigure() {
  if (!data_) return false;
  const KL_INT32 count = data_->GetPointCount();
  if (count == 0) return true;
  KL_PATHPOINT& last = data_->GetPoints()[count - 1];
  last.flag |= KL_PT_CLOSEFIGURE;
  return true;
}

bool CKL_PathGenerator::AddLine(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2) {
  if (!data_) return false;
  const KL_INT32 count = data_->GetPointCount();
  if (!data_->AddPointCount(2)) return false;
  data_->SetPoint(count, x1, y1, KL_PT_MOVETO);
  data_->SetPoint(count + 1, x2, y2, KL_PT_LINETO);
  return true;
}

bool CKL_PathGenerator::AddBezier(KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2, KL_FLOAT y2, KL_FLOAT x3,
                                  KL_FLOAT y3, KL_FLOAT x4, KL_FLOAT y4) {
  if (!data_) return false;
  const KL_INT32 count = data_->GetPointCount();
  if (!data_->AddPointCount(4)) return false;
  data_->SetPoint(count, x1, y1, KL_PT_MOVETO);
  data_->SetPoint(count + 1, x2, y2, KL_PT_BEZIERTO);
  data_->SetPoint(count + 2, x3, y3, KL_PT_BEZIERTO);
  data_->SetPoint(count + 3, x4, y4, KL_PT_BEZIERTO);
  return true;
}

bool CKL_PathGenerator::AddRectangle(KL_FLOAT left, KL_FLOAT top, KL_FLOAT right, KL_FLOAT bottom) {
  // The path data's own rectangle takes its corners y-upwards: our top is
  // its bottom.
  return data_ && data_->AppendRect(left, top, right, bottom);
}

bool CKL_PathGenerator::AddEllipse(KL_FLOAT cx, KL_FLOAT cy, KL_FLOAT rx, KL_FLOAT ry) {
  return AddArc(cx, cy, rx, ry, 0, path_generator::kTwoPi);
}

bool CKL_PathGenerator::ArcTo(KL_FLOAT cx, KL_FLOAT cy, KL_FLOAT rx, KL_FLOAT ry, KL_FLOAT start,
                              KL_FLOAT sweep) {
  if (!data_) return false;
  const double half = sweep / 2.0;
  const double mid = start + half;
  const double cos_h = std::cos(half);
  const double px = (4 - cos_h) / 3;
  const double py = (1 - cos_h) * (3 - cos_h) / (3 * std::sin(half));
  const double cos_m = std::cos(mid);
  const double sin_m = std::sin(mid);
  // The control points (px, -py) and (px, py) of the arc centred on angle 0,
  // turned to mid.
  const double x1 = px * cos_m + py * sin_m;
  const double y1 = px * sin_m - py * cos_m;
  const double x2 = px * cos_m - py * sin_m;
  const double y2 = px * sin_m + py * cos_m;
  const double end = static_cast<double>(start) + sweep;
  return BezierTo(static_cast<KL_FLOAT>(cx + rx * x1), static_cast<KL_FLOAT>(cy + ry * y1),
                  static_cast<KL_FLOAT>(cx + rx * x2), static_cast<KL_FLOAT>(cy + ry * y2),
                  static_cast<KL_FLOAT>(cx + rx * std::cos(end)),
                  static_cast<KL_FLOAT>(cy + ry * std::sin(end)));
}

bool CKL_PathGenerator::AddArc(KL_FLOAT cx, KL_FLOAT cy, KL_FLOAT rx, KL_FLOAT ry, KL_FLOAT start,
                               KL_FLOAT sweep) {
  using path_generator::kHalfPi;
  using path_generator::kShortestPiece;
  using path_generator::kTwoPi;
  if (!data_) return false;
  if (sweep == 0 || std::isnan(sweep)) return true;
  // A start that is not finite, or so large that subtracting a turn no
  // longer changes it, would never come into range.
  if (!std::isfinite(start)) return true;
  if (std::fabs(start) > 1e4f) start = std::fmod(start, kTwoPi);
  while (start > kTwoPi) start -= kTwoPi;
  while (start < 0) start += kTwoPi;
  if (sweep >= kTwoPi) sweep = kTwoPi;
  if (sweep < -kTwoPi) sweep = -kTwoPi;
  if (!MoveTo(static_cast<KL_FLOAT>(cx + rx * std::cos(start)),
              static_cast<KL_FLOAT>(cy + ry * std::sin(start))))
    return false;
  KL_FLOAT total = 0;
  KL_FLOAT angle = start;
  for (bool last = false; !last;) {
    KL_FLOAT piece;
    if (sweep > 0) {
      last = total + kHalfPi >= sweep - kShortestPiece;
      piece = last ? sweep - total : kHalfPi;
    } else {
      last = total - kHalfPi <= sweep + kShortestPiece;
      piece = last ? sweep - total : -kHalfPi;
    }
    if (!ArcTo(cx, cy, rx, ry, angle, piece)) return false;
    angle += piece;
    total += piece;
  }
  return true;
}

bool CKL_PathGenerator::AddPie(KL_FLOAT cx, KL_FLOAT cy, KL_FLOAT rx, KL_FLOAT ry, KL_FLOAT start,
                               KL_FLOAT sweep) {
  if (!data_) return false;
  if (sweep == 0) {
    return MoveTo(cx, cy) && LineTo(static_cast<KL_FLOAT>(cx + rx * std::cos(start)),
                                    static_cast<KL_FLOAT>(cy + ry * std::sin(start)));
  }
  return AddArc(cx, cy, rx, ry, start, sweep) && Add(cx, cy, KL_PT_LINETO | KL_PT_CLOSEFIGURE);
}

bool CKL_PathGenerator::AddPathData(const CKL_PathData* other) {
  if (!data_) return false;
  return !other || data_->Append(other, nullptr);
}
