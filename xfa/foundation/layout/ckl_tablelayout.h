// The table solver: works out column widths from the cells' minimum and
// preferred widths and the table's width bounds, then lays the rows out top
// to bottom, asking every cell for its height at its width and telling each
// cell its final rectangle. One solver serves one layout.
#ifndef XFA_FOUNDATION_LAYOUT_CKL_TABLELAYOUT_H_
#define XFA_FOUNDATION_LAYOUT_CKL_TABLELAYOUT_H_

#include <vector>

#include "base/kl_types.h"
#include "xfa/foundation/layout/ckl_tablegrid.h"

// Implemented by the caller: told when each row's layout starts and ends.
class IKL_TableLayoutSink {
 public:
  virtual ~IKL_TableLayoutSink() = default;
  virtual void BeginRow(CKL_TableRow* row) = 0;
  virtual void EndRow(CKL_TableRow* row) = 0;
};

struct CKL_TableSize {
  KL_FLOAT width = 0;
  KL_FLOAT height = 0;
};

class CKL_TableLayout {
 public:
  CKL_TableLayout(const CKL_TableLayout&) = delete;
  CKL_TableLayout& operator=(const CKL_TableLayout&) = delete;

  void Release() { delete this; }
  // The bounds are packed measures (a fixed width is passed as both
  // minimum and maximum); the heights are accepted and not used. The flags
  // select other placement orders; set flags are treated as clear. The sink
  // may be null. An empty grid gives {0, 0} and asks no cell.
  void Layout(CKL_TableSize* size, CKL_TableGrid* grid, KL_INT32 min_width, KL_INT32 min_height,
              KL_INT32 max_width, KL_INT32 max_height, bool flag_a, bool flag_b,
              IKL_TableLayoutSink* sink);

 private:
  friend CKL_TableLayout* KL_CreateTableLayout(void* reserved);
  CKL_TableLayout() = default;
  ~CKL_TableLayout() = default;

  struct SpanRecord {
    KL_INT32 start_row;
    KL_INT32 column;
    KL_INT32 row_span;
    KL_INT32 col_span;
    KL_FLOAT width;
    KL_FLOAT bottom;
  };

  KL_FLOAT SolveColumns();
  void MeasureCell(IKL_TableCell* cell, KL_FLOAT* minimum, KL_FLOAT* preferred) const;
  void ResolveSpan(KL_INT32 column, IKL_TableCell* cell, KL_INT32 span);
  void Distribute(KL_FLOAT width, bool from_preferred);
  KL_FLOAT LayoutRows(KL_FLOAT table_width);
  KL_FLOAT EntryWidth(KL_INT32 column, KL_INT32 span, KL_FLOAT table_width) const;
  void PlaceEntry(CKL_TableRow* row, KL_INT32 index, KL_FLOAT bottom);

  CKL_TableGrid* grid_ = nullptr;
  IKL_TableLayoutSink* sink_ = nullptr;
  KL_INT32 row_count_ = 0;
  KL_INT32 column_count_ = 0;
  // Per column: the kind it was given, its minimum (own) width and its
  // preferred width, kept as floats so that distributed widths add up.
  std::vector<KL_INT32> kinds_;
  std::vector<KL_INT32> given_;
  std::vector<KL_FLOAT> minimum_;
  std::vector<KL_FLOAT> preferred_;
  std::vector<SpanRecord> spans_;
  KL_INT32 auto_count_ = 0;
  KL_FLOAT auto_preferred_total_ = 0;
  KL_FLOAT auto_minimum_total_ = 0;
  KL_FLOAT preferred_total_ = 0;
  KL_FLOAT minimum_total_ = 0;
  KL_FLOAT max_bound_ = 0;
  KL_FLOAT min_bound_ = 0;
};

// The argument must be null; a non-null one gives no solver.
CKL_TableLayout* KL_CreateTableLayout(void* reserved);

#endif  // XFA_FOUNDATION_LAYOUT_CKL_TABLELAYOUT_H_
