// Reader_EraseTrail: the rubber's trail in page space, sorted into square
// cells, answering the two erase passes' questions about one stroke point
// or one segment. Each question looks only at the trail points of the
// cells that can hold an answer, so a stroke of many points and a long
// trail cost about their sum, not their product; the answers are those
// of asking every trail point in turn.
#ifndef MARKUP_DRAWING_TOOLS_READER_ERASETRAIL_H_
#define MARKUP_DRAWING_TOOLS_READER_ERASETRAIL_H_

#include <cstdint>
#include <vector>

#include "base/ckl_rect.h"

class Reader_EraseTrail {
 public:
  explicit Reader_EraseTrail(const std::vector<CKL_PointF>& trail);

  // The first pass: some trail point lies less than 10 page units from
  // `p` in x and in y.
  bool ErasesPoint(const CKL_PointF& p) const;
  // The second pass: some trail point lies strictly between the ends of
  // the segment p-q in x, and the segment's line meets the circle of
  // radius 3 around it (the discriminant of the meeting, truncated to an
  // integer, is above 0).
  bool CutsSegment(const CKL_PointF& p, const CKL_PointF& q) const;

 private:
  struct Cells {
    int32_t first = 0;  // first column (or row) of the range
    int32_t last = -1;  // last one; below first when the range is empty
  };
  // The columns (rows) whose points may have a coordinate in [low, high].
  Cells Columns(double low, double high) const;
  Cells Rows(double low, double high) const;
  // Whether some point of the cells of `columns` x `rows`, or one outside
  // the cells, satisfies the pass's test.
  template <typename Test>
  bool AnyIn(Cells columns, Cells rows, const Test& test) const;

  // Points of finite coordinates of moderate size, by cell (row-major),
  // with the start of each cell's run; the others, which no page point
  // of a drag gives, are asked one by one.
  std::vector<CKL_PointF> points_;
  std::vector<uint32_t> starts_;
  std::vector<CKL_PointF> loose_;
  double left_ = 0, bottom_ = 0, side_ = 1;
  int32_t columns_ = 0, rows_ = 0;
};

#endif  // MARKUP_DRAWING_TOOLS_READER_ERASETRAIL_H_
