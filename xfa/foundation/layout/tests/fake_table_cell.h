// A table cell for tests: answers what it is given and records every call.
#ifndef XFA_FOUNDATION_LAYOUT_TESTS_FAKE_TABLE_CELL_H_
#define XFA_FOUNDATION_LAYOUT_TESTS_FAKE_TABLE_CELL_H_

#include <algorithm>
#include <vector>

#include "xfa/foundation/layout/ckl_tablelayout.h"

struct FakeTableCell final : IKL_TableCell {
  FakeTableCell(KL_FLOAT min_width, KL_FLOAT pref_width, KL_FLOAT content_height,
                KL_INT32 col_span = 1)
      : minimum(min_width), preferred(pref_width), height(content_height), col_span(col_span) {}

  bool IsHeightFlexible() override { return flexible; }
  bool GetFixedSize(KL_INT32* width, KL_INT32* height_out) override {
    *width = fixed_width;
    *height_out = fixed_height;
    return has_fixed;
  }
  bool Measure(KL_FLOAT* min_out, KL_FLOAT* pref_out) override {
    ++measured;
    *min_out = std::max(*min_out, minimum);
    *pref_out = std::max(*pref_out, preferred);
    return true;
  }
  KL_INT32 GetRowSpan() override { return row_span; }
  KL_INT32 GetColSpan() override { return col_span; }
  KL_FLOAT LayoutAt(const CKL_PointF& point, KL_FLOAT width) override {
    laid_out.push_back(CKL_RectF{point.x, point.y, width, height});
    return height;
  }
  void Place(const CKL_RectF& rect) override { placed.push_back(rect); }

  KL_FLOAT minimum;
  KL_FLOAT preferred;
  KL_FLOAT height;
  KL_INT32 col_span;
  KL_INT32 row_span = 1;
  bool flexible = true;
  bool has_fixed = false;
  KL_INT32 fixed_width = 0;
  KL_INT32 fixed_height = 0;
  int measured = 0;
  std::vector<CKL_RectF> laid_out;
  std::vector<CKL_RectF> placed;
};

// Counts the rows the solver reports.
struct RecordingSink final : IKL_TableLayoutSink {
  void BeginRow(CKL_TableRow* row) override { events.push_back({row, true}); }
  void EndRow(CKL_TableRow* row) override { events.push_back({row, false}); }
  struct Event {
    CKL_TableRow* row;
    bool begin;
  };
  std::vector<Event> events;
};

#endif  // XFA_FOUNDATION_LAYOUT_TESTS_FAKE_TABLE_CELL_H_
