#include "markup/drawing/tools/reader_erasetrail.h"

#include <algorithm>
#include <cmath>

namespace erasetrail_detail {

// Half the side of the square around a trail point whose ink is erased,
// and the radius of the circle whose crossing cuts a segment.
constexpr double kEraseReach = 10.0;
constexpr double kCutRadius = 3.0;
// Page units per cell side, and the most cells along either side: a trail
// spread wider gets wider cells.
constexpr double kCellSide = 10.0;
constexpr double kMostCellsPerSide = 256.0;
// Coordinates beyond this (no drag over a page gives them) stay outside
// the cells, where the cell arithmetic could lose them.
constexpr double kCellLimit = 1e7;

// The discriminant of the line through p and q against the circle of
// radius 3 around e, in doubles so that no value is ever converted to an
// integer; above 0 means two crossings, and the caller cuts at d >= 1
// (the discriminant truncated to an integer is above 0).
double Discriminant(const CKL_PointF& p, const CKL_PointF& q, const CKL_PointF& e) {
  const double x1 = p.x, y1 = p.y, x2 = q.x, y2 = q.y, ex = e.x, ey = e.y;
  const double r2 = kCutRadius * kCutRadius;
  if (x1 != x2 && y1 != y2) {
    const double k = (y1 - y2) / (x1 - x2);
    const double c = (x1 * y2 - x2 * y1) / (x1 - x2);
    const double b = 2 * (k * c - ex - ey * k);
    return b * b - 4 * (k * k + 1) * (c * c + ex * ex - 2 * c * ey + ey * ey - r2);
  }
  if (x1 != x2) return 8 * ey * y1 - 4 * y1 * y1 - 4 * ey * ey + 4 * r2;
  if (y1 != y2) return 4 * ey * ey - 4 * (ey * ey + x1 * x1 - 2 * x1 * ex + ex * ex - r2);
  return 0;
}

bool StrictlyBetween(double v, double a, double b) { return (a < v && v < b) || (b < v && v < a); }

bool InCells(const CKL_PointF& e) {
  return std::isfinite(e.x) && std::isfinite(e.y) && std::fabs(e.x) <= kCellLimit &&
         std::fabs(e.y) <= kCellLimit;
}

// The cell of `value` along a side starting at `start`, clamped to the
// side; monotonic in value, so a range of values maps onto a range of
// cells.
int32_t CellOf(double value, double start, double side, int32_t count) {
  const double cell = std::floor((value - start) / side);
  return static_cast<int32_t>(std::clamp(cell, 0.0, static_cast<double>(count - 1)));
}

}  // namespace erasetrail_detail

namespace etrd = erasetrail_detail;

Reader_EraseTrail::Reader_EraseTrail(const std::vector<CKL_PointF>& trail) {
  double right = 0, top = 0;
  bool any = false;
  for (const CKL_PointF& e : trail) {
    if (!etrd::InCells(e)) {
      loose_.push_back(e);
      continue;
    }
    if (!any) {
      left_ = right = e.x;
      bottom_ = top = e.y;
      any = true;
    }
    left_ = std::min<double>(left_, e.x);
    right = std::max<double>(right, e.x);
    bottom_ = std::min<double>(bottom_, e.y);
    top = std::max<double>(top, e.y);
  }
  if (!any) return;
  side_ = std::max({etrd::kCellSide, (right - left_) / etrd::kMostCellsPerSide,
                    (top - bottom_) / etrd::kMostCellsPerSide});
  columns_ = static_cast<int32_t>(std::floor((right - left_) / side_)) + 1;
  rows_ = static_cast<int32_t>(std::floor((top - bottom_) / side_)) + 1;
  const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  std::vector<uint32_t> cell_of;
  cell_of.reserve(trail.size());
  starts_.assign(cells + 1, 0);
  for (const CKL_PointF& e : trail) {
    if (!etrd::InCells(e)) continue;
    const uint32_t cell =
        static_cast<uint32_t>(etrd::CellOf(e.y, bottom_, side_, rows_) * columns_ +
                              etrd::CellOf(e.x, left_, side_, columns_));
    cell_of.push_back(cell);
    ++starts_[cell + 1];
  }
  for (size_t i = 0; i < cells; ++i) starts_[i + 1] += starts_[i];
  std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
  points_.resize(cell_of.size());
  size_t k = 0;
  for (const CKL_PointF& e : trail) {
    if (!etrd::InCells(e)) continue;
    points_[next[cell_of[k++]]++] = e;
  }
}

Reader_EraseTrail::Cells Reader_EraseTrail::Columns(double low, double high) const {
  if (columns_ == 0 || !(low <= high)) return {};
  if ((high - left_) / side_ < 0 || std::floor((low - left_) / side_) > columns_ - 1) return {};
  return {etrd::CellOf(low, left_, side_, columns_), etrd::CellOf(high, left_, side_, columns_)};
}

Reader_EraseTrail::Cells Reader_EraseTrail::Rows(double low, double high) const {
  if (rows_ == 0 || !(low <= high)) return {};
  if ((high - bottom_) / side_ < 0 || std::floor((low - bottom_) / side_) > rows_ - 1) return {};
  return {etrd::CellOf(low, bottom_, side_, rows_), etrd::CellOf(high, bottom_, side_, rows_)};
}

template <typename Test>
bool Reader_EraseTrail::AnyIn(Cells columns, Cells rows, const Test& test) const {
  if (columns.last < columns.first) return false;
  for (int32_t row = rows.first; row <= rows.last; ++row) {
    // The cells of one row are one run of points.
    const uint32_t from = starts_[static_cast<size_t>(row) * columns_ + columns.first];
    const uint32_t to = starts_[static_cast<size_t>(row) * columns_ + columns.last + 1];
    for (uint32_t i = from; i < to; ++i) {
      if (test(points_[i])) return true;
    }
  }
  return false;
}

bool Reader_EraseTrail::ErasesPoint(const CKL_PointF& p) const {
  auto near = [&p](const CKL_PointF& e) {
    return std::fabs(static_cast<double>(e.x) - p.x) < etrd::kEraseReach &&
           std::fabs(static_cast<double>(e.y) - p.y) < etrd::kEraseReach;
  };
  if (std::any_of(loose_.begin(), loose_.end(), near)) return true;
  // The cells searched reach a little further than the test, so that no
  // rounding of the bounds loses a point the test takes.
  const double reach = etrd::kEraseReach + 0.5;
  return AnyIn(Columns(p.x - reach, p.x + reach), Rows(p.y - reach, p.y + reach), near);
}

bool Reader_EraseTrail::CutsSegment(const CKL_PointF& p, const CKL_PointF& q) const {
  const double x1 = p.x, y1 = p.y, x2 = q.x, y2 = q.y;
  // No point lies strictly between equal (or not comparable) ends.
  if (!(x1 < x2 || x2 < x1)) return false;
  auto cuts = [&p, &q](const CKL_PointF& e) {
    return etrd::Discriminant(p, q, e) >= 1 && etrd::StrictlyBetween(e.x, p.x, q.x);
  };
  if (std::any_of(loose_.begin(), loose_.end(), cuts)) return true;
  const double low = std::min(x1, x2), high = std::max(x1, x2);
  const Cells columns = Columns(low, high);
  const Cells every_row{0, rows_ - 1};
  if (!std::isfinite(y1) || !std::isfinite(y2) || !std::isfinite(low) || !std::isfinite(high))
    return AnyIn(columns, every_row, cuts);
  // A point the line passes within 3 units of lies within 3 * sqrt(1 +
  // k^2) of it vertically; half a unit more covers the rounding of the
  // discriminant and of the bounds.
  const double slope = (y2 - y1) / (x2 - x1);
  const double reach = (etrd::kCutRadius + 0.5) * std::sqrt(1 + slope * slope);
  for (int32_t column = columns.first; column <= columns.last; ++column) {
    const double from = std::max(low, left_ + column * side_);
    const double to = std::min(high, left_ + (column + 1) * side_);
    const double y_from = y1 + slope * (from - x1), y_to = y1 + slope * (to - x1);
    const double bottom = std::min(y_from, y_to) - reach, top = std::max(y_from, y_to) + reach;
    const Cells rows = std::isnan(bottom) || std::isnan(top) ? every_row : Rows(bottom, top);
    if (AnyIn(Cells{column, column}, rows, cuts)) return true;
  }
  return false;
}
