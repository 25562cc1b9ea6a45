#include "print/dialog/reader_printtiles.h"

#include <cmath>
#include <limits>

namespace reader_printtiles {

int32_t Truncate(double value) {
  if (!(value > std::numeric_limits<int32_t>::min())) return value > 0 ? INT32_MAX : 0;
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// Tiles along one axis: ceiling(length / stretch), one when the stretch
// holds nothing (dividing by it would crash or give a negative count).
int32_t TilesAlong(int64_t length, int64_t stretch) {
  if (stretch <= 0 || length <= 0) return 1;
  const int64_t tiles = (length + stretch - 1) / stretch;
  if (tiles > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return tiles < 1 ? 1 : static_cast<int32_t>(tiles);
}

struct Axis {
  int64_t length, paper, offset, overlap, margin;
};

int32_t Tiles(const Axis& a, bool with_overlap) {
  if (with_overlap) {
    return TilesAlong(a.length - a.overlap, a.paper - 2 * a.offset - a.margin - a.overlap);
  }
  return TilesAlong(a.length, a.paper - 2 * a.offset - a.margin);
}

}  // namespace reader_printtiles

CReader_PrintTileGrid Print_ComputeTileGrid(const CReader_PrintTileInput& in) {
  using reader_printtiles::Axis;
  using reader_printtiles::Tiles;
  using reader_printtiles::Truncate;
  CReader_PrintTileGrid grid;
  int32_t w = Truncate(in.pageWidth * in.layoutScale);
  int32_t h = Truncate(in.pageHeight * in.layoutScale);
  if (in.largePagesOnly && in.paperWidth >= in.pageWidth && in.paperHeight >= in.pageHeight) {
    w = in.pageWidth;
    h = in.pageHeight;
    grid.tileScaled = false;
  }
  const bool overlap = in.overlapX < w && in.overlapY < h;
  grid.columns = Tiles(Axis{w, in.paperWidth, in.offsetX, in.overlapX, in.marginX}, overlap);
  grid.rows = Tiles(Axis{h, in.paperHeight, in.offsetY, in.overlapY, in.marginY}, overlap);

  if (in.autoRotate) {
    int32_t tw = Truncate(in.pageWidth * in.layoutScale);
    int32_t th = Truncate(in.pageHeight * in.layoutScale);
    if (in.largePagesOnly && in.paperHeight >= in.pageWidth && in.paperWidth >= in.pageHeight) {
      tw = in.pageWidth;
      th = in.pageHeight;
    }
    const bool turned_overlap = in.overlapX < tw && in.overlapY < th;
    const int32_t columns =
        Tiles(Axis{tw, in.paperHeight, in.offsetX, in.overlapX, in.marginX}, turned_overlap);
    const int32_t rows =
        Tiles(Axis{th, in.paperWidth, in.offsetY, in.overlapY, in.marginY}, turned_overlap);
    if (int64_t{columns} * rows < int64_t{grid.columns} * grid.rows) {
      grid.columns = columns;
      grid.rows = rows;
      grid.turned = true;
    }
  }
  return grid;
}
