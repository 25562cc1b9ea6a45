// Layout of a subform whose layout is `table`: its row subforms and their
// cells go to the foundation's table grid and solver, each cell is laid out
// in measuring mode when the solver asks, and the measured tree is then
// split over content areas at row and cell-content boundaries.
#ifndef XFA_MODEL_LAYOUT_CXFA_TABLELAYOUTER_H_
#define XFA_MODEL_LAYOUT_CXFA_TABLELAYOUTER_H_

#include <memory>
#include <vector>

#include "base/kl_types.h"
#include "xfa/foundation/layout/ckl_tablelayout.h"

class CXFA_LayoutContainerInfo;
class CXFA_LayoutContext;
class CXFA_LayoutProcessor;
class CXFA_Node;
class CXFA_TableLayouter;
struct CXFA_LayoutFrame;

// One cell given to the grid; it answers the solver for its node.
class CXFA_TableCell final : public IKL_TableCell {
 public:
  CXFA_TableCell(CXFA_TableLayouter* layouter, CXFA_Node* node, bool spans_row)
      : layouter_(layouter), node_(node), spans_row_(spans_row) {}

  bool IsHeightFlexible() override { return true; }
  bool GetFixedSize(KL_INT32* width, KL_INT32* height) override;
  bool Measure(KL_FLOAT* minimum, KL_FLOAT* preferred) override;
  KL_INT32 GetRowSpan() override { return 1; }
  KL_INT32 GetColSpan() override;
  KL_FLOAT LayoutAt(const CKL_PointF& point, KL_FLOAT width) override;
  void Place(const CKL_RectF& rect) override;

  CXFA_Node* node() const { return node_; }
  CXFA_LayoutContainerInfo* info = nullptr;

 private:
  CXFA_TableLayouter* layouter_;
  CXFA_Node* node_;
  bool spans_row_;  // a table inside a table: its row's only cell
};

class CXFA_TableLayouter final : public IKL_TableLayoutSink {
 public:
  // The table's frame is the top of the context's stack. Without breaks
  // (a page area's own content) the table is placed whole where it is:
  // moving on to another content area would lay the page area out again.
  CXFA_TableLayouter(CXFA_LayoutContext& context, bool breaks)
      : context_(context), breaks_(breaks) {}
  ~CXFA_TableLayouter() override;
  CXFA_TableLayouter(const CXFA_TableLayouter&) = delete;
  CXFA_TableLayouter& operator=(const CXFA_TableLayouter&) = delete;

  // Lays the table out; with no grid or solver nothing is laid out.
  void Layout();

  void BeginRow(CKL_TableRow* row) override;
  void EndRow(CKL_TableRow* row) override;
  KL_FLOAT LayoutCell(CXFA_TableCell& cell, KL_FLOAT x, KL_FLOAT y, KL_FLOAT width);
  void FinishCell(CXFA_TableCell& cell, const CKL_RectF& rect);
  CXFA_LayoutProcessor* processor() const;

 private:
  struct Row {
    CKL_TableRow* row;
    CXFA_Node* node;
    CXFA_LayoutContainerInfo* info;
  };

  void CollectRows(CXFA_Node* node);
  void AddCells(CKL_TableRow* row, CXFA_Node* row_node);
  void Solve(CXFA_LayoutFrame& table);
  void Paginate(CXFA_LayoutFrame& table);
  // Hidden items for the siblings after node that take no space, up to the
  // first that does.
  void HiddenSiblings(CXFA_LayoutFrame& frame, CXFA_Node* node);

  CXFA_LayoutContext& context_;
  bool breaks_;
  CKL_TableGrid* grid_ = nullptr;
  CXFA_LayoutContainerInfo* info_ = nullptr;  // the table's
  bool nested_ = false;
  std::vector<Row> rows_;
  std::vector<std::unique_ptr<CXFA_TableCell>> cells_;
};

#endif  // XFA_MODEL_LAYOUT_CXFA_TABLELAYOUTER_H_
