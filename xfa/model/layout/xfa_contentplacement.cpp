#include "xfa/model/layout/xfa_contentplacement.h"

#include <algorithm>
#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/layout/cxfa_layoutcontainerinfo.h"
#include "xfa/model/layout/cxfa_layoutcontext.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_layoutitemops.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/layout/cxfa_layoutrunner.h"

namespace {

constexpr KL_FLOAT kPlacementTolerance = 0.1f;

bool LineFlow(const CXFA_LayoutFrame& frame) {
  return frame.layout == XFA_GetFlowIds().lr_tb || frame.layout == XFA_GetFlowIds().rl_tb;
}

// The break target type for a `before`, `after` or `targetType` value, or 0
// when the value asks for no break here.
KL_UINT32 BreakType(CXFA_Node* node, KL_UINT32 attribute) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  KL_UINT32 value = 0;
  if (!node->GetEnumAttribute(attribute, value, true, true)) return 0;
  if (value == ids.content_area_value) return ids.content_area;
  if (value == ids.page_area_value) return ids.page_area;
  return 0;
}

CKL_WideString Text(CXFA_Node* node, const char16_t* attribute) {
  CKL_WideString value;
  node->GetAttribute(attribute, value, false, true);
  return value;
}

bool StartNew(CXFA_Node* node) {
  CKL_WideString value;
  node->GetAttribute(u"startNew", value, true, true);
  return value == CKL_WideStringView(u"1");
}

// Where content starts in its frame, wrapping a line flow that is full.
void ContentPosition(CXFA_LayoutFrame& frame, CXFA_Node* node, KL_FLOAT width, KL_FLOAT& x,
                     KL_FLOAT& y) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  if (frame.layout == ids.position) {
    x = y = 0;
    XFA_GivenMeasure(node, ids.attr_x, x);
    XFA_GivenMeasure(node, ids.attr_y, y);
    x += frame.left_inset;
    y += frame.top_inset - frame.consumed;
    return;
  }
  if (LineFlow(frame) && frame.fixed_width &&
      width + frame.line_width > frame.available_width + kPlacementTolerance) {
    frame.cursor_x = frame.left_inset;
    frame.cursor_y += frame.line_height;
    frame.line_width = frame.line_height = 0;
  }
  x = frame.cursor_x;
  y = frame.cursor_y;
}

KL_INT32 IndexInBlock(const CXFA_ContentAreaBlock* block, const CXFA_LayoutItem* item) {
  for (KL_INT32 i = block->used - 1; i >= 0; --i)
    if (block->items[static_cast<size_t>(i)] == item) return i;
  return -1;
}

void ReportRemoved(CXFA_LayoutProcessor* processor, CXFA_LayoutItem* item) {
  if (IXFA_FormDocNotify* notify = XFA_LayoutNotify(processor))
    notify->OnLayoutItemEvent(processor, item, 1, 0);
}

}  // namespace

CXFA_LayoutContainerInfo* XFA_PlaceContentItem(CXFA_LayoutContext& context, bool breaks,
                                               bool notify, CXFA_LayoutFrame& frame,
                                               CXFA_Node* node, KL_FLOAT width_limit) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  CXFA_LayoutProcessor* processor = context.processor();
  IXFA_FormDocNotify* measurer = XFA_LayoutNotify(processor);
  IXFA_FormDocNotify* listener = notify ? measurer : nullptr;
  const bool positioned = frame.layout == ids.position;
  const KL_FLOAT width = measurer ? measurer->MeasureWidget(processor, node, width_limit) : 0;
  KL_FLOAT x = 0, y = 0;
  ContentPosition(frame, node, width, x, y);
  const bool splittable = breaks && frame.layout == ids.tb && !frame.fixed_height;
  const KL_DWORD keep_flags = frame.breakable ? 0 : 2;
  const bool visible = frame.visible && XFA_IsVisiblePresence(node);
  const KL_UINT32 relevance = XFA_NodeRelevance(node, frame.relevance);
  KL_FLOAT done = 0;
  KL_INT32 attempts = 0;
  bool no_limit = false;  // the rest is placed where it is
  CXFA_LayoutItem* previous = nullptr;
  CXFA_LayoutContainerInfo* info = nullptr;
  auto restart = [&]() {
    previous = XFA_LastLayoutPiece(processor, node);
    if (positioned) {
      ContentPosition(frame, node, width, x, y);
    } else {
      x = frame.cursor_x;
      y = frame.cursor_y;
    }
  };
  for (;;) {
    const KL_FLOAT limit = splittable && !no_limit ? frame.available_height - y : -1;
    KL_FLOAT h = done;
    KL_INT32 result = measurer ? measurer->FindSplitPos(processor, node, h, limit, keep_flags) : 1;
    if (!measurer) h = 0;
    // A split that places (next to) nothing, or a piece taller than the room
    // it was cut for (margins alone in a tiny area), would split again on
    // every content area: it counts as content that does not fit.
    if (result == 0 && (h < kPlacementTolerance || (limit >= 0 && h > limit + kPlacementTolerance)))
      result = 2;
    if (result == 0 && !breaks) result = 1;
    if (result == 2) {
      if (++attempts >= 2 || !breaks || context.stopped) {
        // Placed whole where it is, overflowing.
        h = done;
        if (measurer) measurer->FindSplitPos(processor, node, h, -1, keep_flags);
        result = 1;
      } else {
        if (!XFA_BreakToNextContentArea(context, frame, frame.cursor_y, ids.content_area,
                                        CKL_WideStringView(), true, true))
          attempts = 2;  // nowhere to go: the next round places it
        restart();
        if (attempts >= 2) no_limit = true;
        continue;
      }
    }
    done += h;
    if (!splittable && breaks && !context.stopped &&
        h + frame.origin_y + y > context.height + kPlacementTolerance && frame.parent &&
        (context.Depth() > 2 || frame.origin_y != frame.parent->top_inset)) {
      if (XFA_BreakToNextContentArea(context, frame, frame.cursor_y, ids.content_area,
                                     CKL_WideStringView(), true, true))
        restart();
    }
    CXFA_LayoutItem* item = nullptr;
    if (!frame.info) {
      item = XFA_GetOrCreateLayoutItem(processor, context.block(), node);
      if (previous)
        previous->InsertAfter(item);
      else
        processor->SetLayoutItem(node, item);
    }
    KL_FLOAT px = x, py = y;
    if (positioned && (!item || item->GetCount() <= 1)) {
      CKL_WideString anchor;
      node->GetAttribute(u"anchorType", anchor, false, true);
      KL_FLOAT dx = 0, dy = 0;
      XFA_AnchorOffset(anchor, width, h, &dx, &dy);
      px -= dx;
      py -= dy;
    }
    if (frame.info) {
      info = new CXFA_LayoutContainerInfo(node);
      info->x = px;
      info->y = py;
      info->width = width;
      info->height = h;
      info->takes_space = true;
      info->visible = XFA_IsVisiblePresence(node);
      info->relevance = relevance;
      info->intact = node->GetIntact();
      frame.info->AddChild(info);
    } else {
      const KL_FLOAT origin[2] = {frame.origin_x, frame.origin_y};
      XFA_SetLayoutItemRect(processor, item, origin, px, py, width, h, listener, visible,
                            relevance);
    }
    XFA_UpdateLayoutFlow(frame, px, py, width, h);
    if (result == 1) return info;
    // A piece was split off; the rest goes on in the next content area.
    if (!XFA_BreakToNextContentArea(context, frame, y + h, ids.content_area, CKL_WideStringView(),
                                    true, false))
      no_limit = true;
    restart();
  }
}

void XFA_HandleBreakBefore(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame, CXFA_Node* child) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  // A break before the first container of a run would leave an empty page.
  if (context.breaks_seen++ > 0) {
    if (CXFA_Node* brk = child->GetChildByElement(0, ids.brk, false)) {
      if (KL_UINT32 type = BreakType(brk, ids.attr_before))
        XFA_BreakToNextContentArea(context, frame, frame.cursor_y, type, Text(brk, u"beforeTarget"),
                                   StartNew(brk), true);
    }
    if (CXFA_Node* before = child->GetChildByElement(0, ids.break_before, false)) {
      if (KL_UINT32 type = BreakType(before, ids.attr_target_type)) {
        XFA_BreakToNextContentArea(context, frame, frame.cursor_y, type, Text(before, u"target"),
                                   StartNew(before), true);
        return;
      }
    }
  }
  if (frame.intact == ids.none &&
      frame.cursor_y + frame.origin_y > context.height + kPlacementTolerance)
    XFA_BreakToNextContentArea(context, frame, frame.cursor_y, ids.content_area,
                               CKL_WideStringView(), true, false);
}

void XFA_HandleBreakAfter(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame,
                          CXFA_Node* finished) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  if (context.breaks_seen++ == 0) return;
  if (CXFA_Node* brk = finished->GetChildByElement(0, ids.brk, false)) {
    if (KL_UINT32 type = BreakType(brk, ids.attr_after))
      XFA_BreakToNextContentArea(context, frame, frame.cursor_y, type, Text(brk, u"afterTarget"),
                                 StartNew(brk), true);
  }
  if (CXFA_Node* after = finished->GetChildByElement(0, ids.break_after, false)) {
    if (KL_UINT32 type = BreakType(after, ids.attr_target_type))
      XFA_BreakToNextContentArea(context, frame, frame.cursor_y, type, Text(after, u"target"),
                                 StartNew(after), true);
  }
}

bool XFA_BreakToNextContentArea(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame, KL_FLOAT y,
                                KL_UINT32 type, CKL_WideStringView name, bool force,
                                bool check_top) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  CXFA_LayoutProcessor* processor = context.processor();
  if (context.stopped || !processor) return false;
  KL_INT32 top = context.Depth() - 1;
  while (top >= 0 && context.FrameAt(top) != &frame) --top;
  if (top < 0) return false;
  // K: the outermost frame that must stay intact moves whole; the frames
  // outside it are split.
  KL_INT32 k = top + 1;
  for (KL_INT32 j = 1; j <= top; ++j) {
    if (context.FrameAt(j)->intact != ids.none) {
      k = j;
      break;
    }
  }
  if (k == 1 && k <= top && (!check_top || context.FrameAt(1)->origin_y < kPlacementTolerance))
    return false;  // already at the top: moving it would repeat forever
  if (processor->CountPages() >= kXFAMaxLayoutPages) {
    processor->SetPageCapReached();
    context.stopped = true;
    return false;
  }
  CXFA_ContentAreaBlock* old_block = context.block();
  CXFA_ContentAreaBlock* new_block =
      processor->AdvancePage(frame.node, type, name, force, old_block);
  if (!new_block) {
    context.stopped = true;
    return false;
  }
  if (new_block == old_block) return false;
  IXFA_FormDocNotify* notify = XFA_LayoutNotify(processor);

  // The moved frames' items, and all placed after them, are taken back.
  std::vector<CXFA_LayoutItem*> taken;
  KL_FLOAT reached = y, k_origin_x = 0, k_origin_y = 0;
  if (k <= top) {
    CXFA_LayoutFrame* moved = context.FrameAt(k);
    k_origin_x = moved->origin_x;
    k_origin_y = moved->origin_y;
    KL_FLOAT kx = 0;
    XFA_FramePositionInParent(*moved, kx, reached);
    const KL_INT32 index = IndexInBlock(old_block, moved->item);
    if (index >= 0) {
      auto first = old_block->items.begin() + index;
      auto last = old_block->items.begin() + old_block->used;
      taken.assign(first, last);
      old_block->items.erase(first, last);
      old_block->used = index;
    }
  }
  // The frames outside close their pieces at the height reached.
  for (KL_INT32 j = k - 1; j >= 0; --j) {
    CXFA_LayoutFrame& split = *context.FrameAt(j);
    KL_FLOAT x = 0, py = 0, w = 0, h = 0;
    XFA_FrameRect(split, reached, x, py, w, h);
    if (split.layout == ids.position && j >= 2) split.consumed += reached;
    reached = py + h;  // the piece's bottom in the frame outside
    // The frame outside is at least as wide as this piece, though the frame
    // has not finished there.
    if (split.parent) split.parent->extent = std::max(split.parent->extent, x + w);
    CXFA_LayoutItem* item = split.item;
    if (!item) continue;  // a measured frame (a table's own frame keeps its item)
    if (w > kPlacementTolerance && h > kPlacementTolerance) {
      const KL_FLOAT origin[2] = {split.parent ? split.parent->origin_x : 0,
                                  split.parent ? split.parent->origin_y : 0};
      XFA_SetLayoutItemRect(processor, item, origin, x, py, w, h, notify, split.visible,
                            split.relevance);
      continue;
    }
    // An empty piece is dropped; the next one follows the piece before.
    ReportRemoved(processor, item);
    const KL_INT32 index = IndexInBlock(old_block, item);
    if (index >= 0) {
      old_block->items.erase(old_block->items.begin() + index);
      --old_block->used;
    }
    split.item = item->previous;
    if (processor->GetLayoutItem(split.node) == item) processor->SetLayoutItem(split.node, nullptr);
    item->Detach();
    delete item;
  }

  context.SetBlock(new_block);
  for (KL_INT32 j = 0; j <= top; ++j) {
    CXFA_LayoutFrame& f = *context.FrameAt(j);
    XFA_PlaceLayoutFrame(context, f);
    if (j >= k || (f.info && !f.item)) continue;
    f.cursor_y = f.top_inset;
    if (!LineFlow(f)) {
      f.line_width = 0;
      f.cursor_x = f.left_inset;
    }
    CXFA_LayoutItem* piece = XFA_GetOrCreateLayoutItem(processor, new_block, f.node);
    if (f.item)
      f.item->InsertAfter(piece);
    else
      processor->SetLayoutItem(f.node, piece);
    f.item = piece;
  }
  if (k <= top) {
    const KL_FLOAT dx = context.FrameAt(k)->origin_x - k_origin_x;
    const KL_FLOAT dy = context.FrameAt(k)->origin_y - k_origin_y;
    for (CXFA_LayoutItem* old : taken) {
      CXFA_LayoutItem* piece = XFA_GetOrCreateLayoutItem(processor, new_block, old->node);
      old->InsertAfter(piece);
      if (!old->previous) processor->SetLayoutItem(old->node, piece);
      bool own = false;
      for (KL_INT32 j = k; j <= top; ++j) {
        if (context.FrameAt(j)->item != old) continue;
        context.FrameAt(j)->item = piece;  // sized when its frame finishes
        own = true;
      }
      if (own) continue;
      XFA_SetLayoutItemRect(processor, piece, nullptr, old->x + dx, old->y + dy, old->width,
                            old->height, notify, false, 0);  // state 0: as the piece before
    }
    for (CXFA_LayoutItem* old : taken) {
      ReportRemoved(processor, old);
      old->Detach();
      delete old;
    }
  }
  return true;
}
