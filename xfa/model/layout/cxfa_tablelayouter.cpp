#include "xfa/model/layout/cxfa_tablelayouter.h"

#include <algorithm>

#include "base/ckl_widestring.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/layout/cxfa_layoutcontainerinfo.h"
#include "xfa/model/layout/cxfa_layoutcontext.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_layoutitemops.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/layout/cxfa_layoutrunner.h"
#include "xfa/model/layout/xfa_contentplacement.h"

namespace {

constexpr KL_FLOAT kTableTolerance = 0.1f;

// A length in the grid's encoding; absent is 0.
KL_INT32 Packed(bool given, KL_FLOAT points) {
  return given ? KL_PackTableMeasure(points, KL_TABLEMEASURE_FIXED) : 0;
}

KL_UINT32 LayoutOf(CXFA_Node* node) {
  KL_UINT32 layout = XFA_GetFlowIds().position;
  node->GetEnumAttribute(XFA_GetFlowIds().attr_layout, layout, true, true);
  return layout;
}

bool IsManager(CXFA_Node* node) { return static_cast<CXFA_FormNode*>(node)->IsInstanceManager(); }

// The widths a cell node asks for, raising min and max.
bool WidthRange(CXFA_LayoutProcessor* processor, CXFA_Node* node, KL_FLOAT& min, KL_FLOAT& max) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  bool found = false;
  KL_FLOAT value = 0;
  bool has_min = false, has_max = false;
  if (XFA_GivenMeasure(node, ids.attr_w, value)) {
    min = std::max(min, value);
    max = std::max(max, value);
    return true;
  }
  if (XFA_GivenMeasure(node, ids.attr_min_w, value)) {
    min = std::max(min, value);
    has_min = found = true;
  }
  if (XFA_GivenMeasure(node, ids.attr_max_w, value)) {
    max = std::max(max, value);
    has_max = found = true;
  }
  if (has_min && has_max) return true;
  if (!XFA_IsLayoutContainer(node)) {
    IXFA_FormDocNotify* notify = XFA_LayoutNotify(processor);
    const KL_FLOAT width = notify ? notify->MeasureWidget(processor, node, -1) : 0;
    if (width > 0) {
      min = std::max(min, width);
      max = std::max(max, width);
      found = true;
    }
    return found;
  }
  for (CXFA_Node* child = XFA_NextFormChild(node, nullptr); child;
       child = XFA_NextFormChild(node, child)) {
    if (IsManager(child)) continue;
    found |= WidthRange(processor, child, min, max);
  }
  return found;
}

// Moves a cell's content by its para alignment (only ever right or down).
void AlignContent(CXFA_LayoutContainerInfo* info) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  if (!info->first_child() || info->layout == ids.position) return;
  CXFA_Node* para = info->node()->GetChildByElement(0, ids.para, false);
  if (!para) return;
  KL_UINT32 h_align = ids.left, v_align = ids.top;
  para->GetEnumAttribute(ids.attr_h_align, h_align, true, true);
  para->GetEnumAttribute(ids.attr_v_align, v_align, true, true);
  if (h_align == ids.left && v_align == ids.top) return;
  KL_FLOAT left = 0, top = 0, right = 0, bottom = 0;
  bool first = true;
  for (CXFA_LayoutContainerInfo* c = info->first_child(); c; c = c->next_sibling()) {
    left = first ? c->x : std::min(left, c->x);
    top = first ? c->y : std::min(top, c->y);
    right = first ? c->x + c->width : std::max(right, c->x + c->width);
    bottom = first ? c->y + c->height : std::max(bottom, c->y + c->height);
    first = false;
  }
  KL_FLOAT dx = info->width - (right - left), dy = info->height - (bottom - top);
  dx = h_align == ids.right ? dx : h_align == ids.center ? dx / 2 : 0;
  dy = v_align == ids.bottom ? dy : v_align == ids.middle ? dy / 2 : 0;
  for (CXFA_LayoutContainerInfo* c = info->first_child(); c; c = c->next_sibling()) {
    if (dx > 0) c->x += dx;
    if (dy > 0) c->y += dy;
  }
}

// Where the measured tree can be cut at or above limit: 0 for content that
// must stay whole, -1 when nothing lies across the limit.
KL_FLOAT SplitHeight(CXFA_LayoutProcessor* processor, CXFA_LayoutContainerInfo* info,
                     KL_FLOAT limit) {
  if (info->intact != XFA_GetFlowIds().none) return 0;
  KL_FLOAT result = -1;
  for (CXFA_LayoutContainerInfo* c = info->first_child(); c; c = c->next_sibling()) {
    if (!c->takes_space || limit < c->y - kTableTolerance || limit >= c->y + c->height) continue;
    KL_FLOAT split = 0;
    if (XFA_IsLayoutContainer(c->node())) {
      split = SplitHeight(processor, c, limit - c->y);
    } else if (IXFA_FormDocNotify* notify = XFA_LayoutNotify(processor)) {
      if (!c->measured) {
        notify->MeasureWidget(processor, c->node(), c->width);
        c->measured = true;
      }
      KL_FLOAT h = c->split_height;
      if (notify->FindSplitPos(processor, c->node(), h, limit - c->y, 0) == 2) h = 0;
      c->split_height += h;
      split = std::min(h, c->height);
    }
    if (split > -kTableTolerance) result = std::max(result, split + c->y);
  }
  return result;
}

// Makes the items of the measured tree's pieces that lie above limit in
// block, at the origin; what is placed leaves the tree.
void PlaceInfoTree(CXFA_LayoutProcessor* processor, CXFA_ContentAreaBlock* block,
                   CXFA_LayoutContainerInfo* info, KL_FLOAT limit, KL_FLOAT ox, KL_FLOAT oy) {
  IXFA_FormDocNotify* notify = XFA_LayoutNotify(processor);
  for (CXFA_LayoutContainerInfo* c = info->first_child(); c; c = c->next_sibling()) {
    const bool positive = c->height > 0;
    if (c->takes_space && positive && limit < c->y + kTableTolerance) {
      c->y -= limit;  // wholly in a later content area
      continue;
    }
    if (c->takes_space && !positive) continue;
    if (!c->takes_space && c->placed) continue;
    const bool crosses = c->takes_space && limit <= c->y + c->height - kTableTolerance;
    const KL_FLOAT height = crosses ? std::min(c->height, limit - c->y) : c->height;
    CXFA_LayoutItem* previous = XFA_LastLayoutPiece(processor, c->node());
    CXFA_LayoutItem* item = XFA_GetOrCreateLayoutItem(processor, block, c->node());
    if (previous)
      previous->InsertAfter(item);
    else
      processor->SetLayoutItem(c->node(), item);
    const KL_FLOAT origin[2] = {ox, oy};
    XFA_SetLayoutItemRect(processor, item, origin, c->x, c->y, c->width, height, notify, c->visible,
                          c->relevance);
    PlaceInfoTree(processor, block, c, limit - c->y, ox + c->x, oy + c->y);
    c->placed = true;
    if (crosses) {
      c->y = 0;
      c->height -= height;
    } else {
      c->height = 0;
    }
  }
}

}  // namespace

bool CXFA_TableCell::GetFixedSize(KL_INT32* width, KL_INT32* height) {
  KL_FLOAT w = 0, h = 0;
  if (!XFA_GivenMeasure(node_, XFA_GetFlowIds().attr_w, w) ||
      !XFA_GivenMeasure(node_, XFA_GetFlowIds().attr_h, h))
    return false;
  *width = Packed(true, w);
  *height = Packed(true, h);
  return true;
}

bool CXFA_TableCell::Measure(KL_FLOAT* minimum, KL_FLOAT* preferred) {
  return WidthRange(layouter_->processor(), node_, *minimum, *preferred);
}

KL_INT32 CXFA_TableCell::GetColSpan() {
  if (spans_row_) return -1;
  KL_INT32 span = 1;
  node_->GetIntegerAttribute(XFA_GetFlowIds().attr_col_span, span, true, true);
  return span;
}

KL_FLOAT CXFA_TableCell::LayoutAt(const CKL_PointF& point, KL_FLOAT width) {
  return layouter_->LayoutCell(*this, point.x, point.y, width);
}

void CXFA_TableCell::Place(const CKL_RectF& rect) { layouter_->FinishCell(*this, rect); }

CXFA_LayoutProcessor* CXFA_TableLayouter::processor() const { return context_.processor(); }

CXFA_TableLayouter::~CXFA_TableLayouter() {
  if (grid_) grid_->Release();
}

void CXFA_TableLayouter::Layout() {
  CXFA_LayoutFrame& table = *context_.Top();
  grid_ = KL_CreateTableGrid();
  if (!grid_) return;
  if (table.info) {
    nested_ = true;
  } else {
    table.info = new CXFA_LayoutContainerInfo(table.node);
    table.info->visible = table.visible;
    table.info->relevance = table.relevance;
    table.info->left_inset = table.left_inset;
    table.info->right_inset = table.right_inset;
    table.info->top_inset = table.top_inset;
    table.info->bottom_inset = table.bottom_inset;
    table.info->layout = table.layout;
    table.info->intact = table.intact;
  }
  info_ = table.info;
  CollectRows(table.node);
  grid_->Normalize(true);
  Solve(table);
  CXFA_LayoutFrame& top = *context_.Top();  // the same frame, read back
  if (nested_) {
    top.cursor_y = info_->height;
    top.extent = info_->width;
  } else {
    Paginate(top);
  }
  rows_.clear();
  cells_.clear();
  grid_->Release();
  grid_ = nullptr;
  if (!nested_) {
    delete top.info;
    top.info = nullptr;
  }
}

void CXFA_TableLayouter::CollectRows(CXFA_Node* node) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  for (CXFA_Node* child = XFA_NextFormChild(node, nullptr); child;) {
    CXFA_Node* next = XFA_NextFormChild(node, child);
    if (IsManager(child) || !XFA_TakesSpace(child)) {
      child = next;
      continue;
    }
    if (child->GetElement() == ids.subform_set) {
      CollectRows(child);
    } else if (child->GetElement() == ids.subform && LayoutOf(child) == ids.row) {
      CKL_TableRow* row = grid_->AddRow();
      if (!row) return;
      rows_.push_back({row, child, nullptr});
      AddCells(row, child);
    } else if (child->GetElement() == ids.subform && LayoutOf(child) == ids.table) {
      // A table directly in a table becomes the only cell of a row made for
      // it, spanning every column.
      CXFA_Document* document = child->GetDocument();
      CXFA_NodeFactory* factory = document ? document->GetFactory() : nullptr;
      CXFA_Node* wrapper = factory ? factory->CreateFormNode(child->GetPrototype()) : nullptr;
      CKL_TableRow* row = wrapper ? grid_->AddRow() : nullptr;
      if (!row) {
        delete wrapper;
        return;
      }
      wrapper->SetAttribute(u"layout", u"row", false);
      wrapper->SetAttribute(u"colSpan", u"-1", false);
      wrapper->SetFlag(XFA_NODEFLAG_Initialized, true, false);
      node->InsertChildBefore(wrapper, child);
      node->RemoveChild(child, false);
      wrapper->InsertChild(-1, child);
      rows_.push_back({row, wrapper, nullptr});
      AddCells(row, wrapper);
    }
    child = next;
  }
}

void CXFA_TableLayouter::AddCells(CKL_TableRow* row, CXFA_Node* row_node) {
  KL_INT32 row_span = 1;
  row_node->GetIntegerAttribute(XFA_GetFlowIds().attr_col_span, row_span, true, true);
  for (CXFA_Node* c = XFA_NextFormChild(row_node, nullptr); c; c = XFA_NextFormChild(row_node, c)) {
    if (IsManager(c) || !XFA_TakesSpace(c)) continue;
    // A row made for a nested table spans the whole width.
    const bool spans = row_span == -1 && LayoutOf(c) == XFA_GetFlowIds().table;
    cells_.push_back(std::make_unique<CXFA_TableCell>(this, c, spans));
    if (row->AddCell(cells_.back().get()) < 0) cells_.pop_back();
  }
}

void CXFA_TableLayouter::Solve(CXFA_LayoutFrame& table) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  CKL_TableLayout* solver = KL_CreateTableLayout(nullptr);
  if (!solver) return;
  CXFA_Node* node = table.node;
  const KL_FLOAT across = table.left_inset + table.right_inset;
  const KL_FLOAT down = table.top_inset + table.bottom_inset;
  KL_FLOAT value = 0;
  KL_INT32 min_w = 0, max_w = 0, min_h = 0, max_h = 0;
  if (XFA_GivenMeasure(node, ids.attr_w, value)) {
    min_w = max_w = Packed(true, value - across);
  } else {
    if (XFA_GivenMeasure(node, ids.attr_min_w, value)) min_w = Packed(true, value - across);
    if (XFA_GivenMeasure(node, ids.attr_max_w, value)) max_w = Packed(true, value - across);
  }
  if (XFA_GivenMeasure(node, ids.attr_h, value)) {
    min_h = max_h = Packed(true, value - down);
  } else {
    if (XFA_GivenMeasure(node, ids.attr_min_h, value)) min_h = Packed(true, value - down);
    if (XFA_GivenMeasure(node, ids.attr_max_h, value)) max_h = Packed(true, value - down);
  }
  // Extra widths are ignored; missing ones are left to the solver.
  CKL_WideString widths;
  node->GetAttribute(u"columnWidths", widths, false, true);
  std::u16string_view rest = CKL_WideStringView(widths).AsStdView();
  for (KL_INT32 column = 0; column < grid_->CountColumns() && !rest.empty();) {
    const size_t start = rest.find_first_not_of(u' ');
    if (start == std::u16string_view::npos) break;
    rest = rest.substr(start);
    const size_t end = rest.find(u' ');
    const std::u16string_view word = rest.substr(0, end);
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end);
    CXFA_Measurement measure;
    measure.Parse(CKL_WideStringView(word));
    KL_FLOAT points = 0;
    if (measure.ToUnit(XFA_UNIT_Pt, points))
      grid_->GetColumn(column)->SetWidth(Packed(true, points));
    ++column;
  }
  CKL_TableSize size;
  solver->Layout(&size, grid_, min_w, min_h, max_w, max_h, false, false, this);
  solver->Release();
  info_->width += table.left_inset;
}

void CXFA_TableLayouter::HiddenSiblings(CXFA_LayoutFrame& frame, CXFA_Node* node) {
  for (CXFA_Node* next = XFA_NextFormChild(node->GetParent(), node); next;
       next = XFA_NextFormChild(node->GetParent(), next)) {
    if (IsManager(next)) continue;
    if (XFA_TakesSpace(next)) break;
    XFA_LayoutHidden(context_, frame, next, false);
  }
}

void CXFA_TableLayouter::BeginRow(CKL_TableRow* row) {
  auto entry =
      std::find_if(rows_.rbegin(), rows_.rend(), [row](const Row& r) { return r.row == row; });
  if (entry == rows_.rend()) return;
  CXFA_LayoutFrame* table = context_.Top();
  CXFA_LayoutFrame* frame = XFA_PushLayoutFrame(context_, table, entry->node);
  if (!frame) return;
  entry->info = frame->info;
  // Hidden cells before the first visible one still get their items first.
  for (CXFA_Node* c = XFA_NextFormChild(entry->node, nullptr); c;
       c = XFA_NextFormChild(entry->node, c)) {
    if (IsManager(c)) continue;
    if (XFA_TakesSpace(c)) break;
    XFA_LayoutHidden(context_, *frame, c, false);
  }
}

void CXFA_TableLayouter::EndRow(CKL_TableRow* row) {
  auto entry =
      std::find_if(rows_.rbegin(), rows_.rend(), [row](const Row& r) { return r.row == row; });
  if (entry == rows_.rend() || !entry->info) return;
  CXFA_LayoutContainerInfo* info = entry->info;
  info_->width = std::max(info_->width, info->x + info->width);
  info_->height = std::max(info_->height, info->y + info->height);
  if (context_.Top()->info == info) context_.PopFrame();
}

KL_FLOAT CXFA_TableLayouter::LayoutCell(CXFA_TableCell& cell, KL_FLOAT x, KL_FLOAT y,
                                        KL_FLOAT width) {
  CXFA_LayoutFrame& row = *context_.Top();
  if (!row.info || !row.parent) return 0;
  row.cursor_x = x + row.parent->cursor_x + row.left_inset;
  row.cursor_y = y + row.parent->cursor_y + row.top_inset;
  if (XFA_IsLayoutContainer(cell.node())) {
    CXFA_LayoutFrame* frame = XFA_PushLayoutFrame(context_, &row, cell.node());
    if (frame) {
      cell.info = frame->info;
      CXFA_LayoutRunner(&context_, false, false).Run(nullptr);
    }
  } else {
    cell.info = XFA_PlaceContentItem(context_, false, false, row, cell.node(), width);
  }
  HiddenSiblings(*context_.Top(), cell.node());
  return (cell.info ? cell.info->height : 0) + row.top_inset;
}

void CXFA_TableLayouter::FinishCell(CXFA_TableCell& cell, const CKL_RectF& rect) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  CXFA_LayoutFrame& row = *context_.Top();
  CXFA_LayoutContainerInfo* row_info = row.info;
  CXFA_LayoutContainerInfo* info = cell.info;
  if (!row_info || !info) return;
  row_info->width = std::max(row_info->width, rect.left + rect.width);
  row_info->height = std::max(row_info->height, rect.height);
  row_info->y = std::max(row_info->y, info_->top_inset + rect.top);
  const KL_FLOAT h = rect.height - row_info->top_inset;
  CXFA_Node* node = cell.node();
  const KL_UINT32 element = node->GetElement();
  if ((element == ids.field || element == ids.draw) && h > info->height + kTableTolerance) {
    CXFA_LayoutProcessor* processor = context_.processor();
    if (IXFA_FormDocNotify* notify = XFA_LayoutNotify(processor)) {
      notify->MeasureWidget(processor, node, rect.width);
      KL_FLOAT height = 0;
      notify->FindSplitPos(processor, node, height, h, 1);
    }
  }
  info->y = row_info->top_inset;
  info->width = rect.width;
  info->height = h;
  if (element == ids.subform || element == ids.excl_group) AlignContent(info);
}

void CXFA_TableLayouter::Paginate(CXFA_LayoutFrame& table) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  CXFA_LayoutProcessor* processor = context_.processor();
  CXFA_LayoutContainerInfo* info = table.info;
  auto place = [&](KL_FLOAT limit) {
    PlaceInfoTree(processor, context_.block(), info, limit, table.origin_x, table.origin_y);
  };
  auto finish = [&]() {
    table.cursor_y = info->height;
    table.extent = info->width;
  };
  const CXFA_LayoutFrame* d1 = context_.Depth() > 1 ? context_.FrameAt(1) : nullptr;
  if (d1 && d1->layout == ids.position && d1->fixed_height &&
      d1->available_height + kTableTolerance > context_.height) {
    finish();
    place(info->height);
    return;
  }
  if (info->height <= 0) return;
  int failures = 0;
  while (breaks_ && table.available_height <= info->height - kTableTolerance && !context_.stopped) {
    KL_FLOAT split = SplitHeight(processor, info, table.available_height);
    if (split < kTableTolerance) {
      if (++failures >= 2) break;  // placed whole below
      split = 0;
    }
    if (!table.fixed_width) table.extent = info->width;
    CXFA_ContentAreaBlock* old_block = context_.block();
    const KL_FLOAT ox = table.origin_x, oy = table.origin_y;
    XFA_BreakToNextContentArea(context_, table, table.available_height, ids.content_area,
                               CKL_WideStringView(), true, false);
    // What lies above the cut stays in the content area just left.
    PlaceInfoTree(processor, old_block, info, split, ox, oy);
    table.cursor_y = info->height;
    table.extent = info->width;
    info->y = 0;
    info->height -= split;
    if (info->height <= 0) return;
  }
  finish();
  place(info->height);
}
