// The coverage of a small area's edges, pixel by pixel, for the smooth
// path drawing of ckl_gdiplusext.cpp (and only for it). Edges are in
// 1/256-pixel integers relative to the area's top-left corner. They are
// split into cells exactly as the general anti-aliasing rasteriser splits
// them, and each pixel gets the coverage its scanline sweep would give:
// the same alpha at the same pixels. The cells are summed in place per
// pixel instead of being listed and sorted, which is most of what a small
// drawing's pass costs there.
#ifndef PDF_DEVICES_CKL_COVERAGEGRID_H_
#define PDF_DEVICES_CKL_COVERAGEGRID_H_

#include <climits>
#include <cstdint>
#include <vector>

#include "base/kl_types.h"

class CKL_CoverageGrid {
 public:
  // The largest area, in pixels, a grid takes.
  static constexpr KL_INT32 kMaxPixels = 1 << 14;

  // Starts a pass over width x height pixels by the even-odd rule or the
  // winding rule. False (and the grid unused) when the area is empty,
  // larger than kMaxPixels or as wide as kMaxPixels. Never fails otherwise: the grid's memory is
  // kept between passes and grows to the largest area asked for; a failed
  // allocation throws std::bad_alloc, which the drawing call catches.
  bool Begin(KL_INT32 width, KL_INT32 height, bool even_odd);

  // Whether the edge's ends lie within the area, its right and bottom edges
  // included, which is all that Line takes.
  bool Holds(int x1, int y1, int x2, int y2) const { return Within(x1, y1) && Within(x2, y2); }

  // Adds an edge whose ends the area Holds.
  void Line(int x1, int y1, int x2, int y2);

  // Calls row(y, x0, covers, count) for each row y of the area whose
  // pixels x0 .. x0 + count - 1 (within the area, the first and the last of
  // them covered) hold all of its coverage, alpha 0-255 in covers, rows
  // from the top; then leaves the grid empty for the next Begin.
  template <class Row>
  void Sweep(Row&& row) {
    Flush();
    cell_x_ = cell_y_ = INT_MAX;
    const KL_INT32 top = top_;
    const KL_INT32 bottom = bottom_;
    top_ = INT_MAX;
    bottom_ = -1;
    for (KL_INT32 y = top; y <= bottom; ++y) {
      KL_INT32 x0 = 0;
      KL_INT32 count = 0;
      if (!SweepRow(y, &x0, &count)) continue;
      if (count > 0 && y < height_) row(y, x0, covers_.data() + x0, count);
    }
  }

 private:
  bool Within(int x, int y) const {
    return x >= 0 && y >= 0 && x <= (width_ << 8) && y <= (height_ << 8);
  }
  void SetCell(int x, int y) {
    if (x == cell_x_ && y == cell_y_) return;
    Flush();
    cell_x_ = x;
    cell_y_ = y;
    cell_cover_ = 0;
    cell_area_ = 0;
  }
  void Flush() {
    if (!(cell_cover_ | cell_area_)) return;
    // The cells of an edge lie between its ends, which the area holds.
    const size_t at = static_cast<size_t>(cell_y_) * stride_ + static_cast<size_t>(cell_x_);
    cover_[at] += cell_cover_;
    area_[at] += cell_area_;
    present_[static_cast<size_t>(cell_y_) * words_ + (static_cast<size_t>(cell_x_) >> 6)] |=
        std::uint64_t{1} << (cell_x_ & 63);
  }
  void HLine(int ey, int x1, int y1, int x2, int y2);
  // False when row y holds no cell.
  bool SweepRow(KL_INT32 y, KL_INT32* x0, KL_INT32* count);
  template <bool kEvenOdd>
  bool SweepRowBy(KL_INT32 y, KL_INT32* x0, KL_INT32* count);

  KL_INT32 width_ = 0;
  KL_INT32 height_ = 0;
  bool even_odd_ = false;
  // (width + 1) x (height + 1) cells: an edge may end on the right or
  // bottom edge of the area.
  size_t stride_ = 0;
  std::vector<int> cover_;
  std::vector<int> area_;
  // Per row, words_ words of bits: the cells that hold anything.
  size_t words_ = 0;
  std::vector<std::uint64_t> present_;
  std::vector<std::uint8_t> covers_;
  // The cell being added to, as the general rasteriser keeps one: a cell
  // is summed into the grid when the next edge step leaves it, and counts
  // as present only when what it gathered is not nothing.
  // The rows the edges reach (top_ > bottom_: none).
  KL_INT32 top_ = INT_MAX;
  KL_INT32 bottom_ = -1;
  int cell_x_ = INT_MAX;
  int cell_y_ = INT_MAX;
  int cell_cover_ = 0;
  int cell_area_ = 0;
};

#endif  // PDF_DEVICES_CKL_COVERAGEGRID_H_
