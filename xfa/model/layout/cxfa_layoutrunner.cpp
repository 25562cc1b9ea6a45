#include "xfa/model/layout/cxfa_layoutrunner.h"

#include "base/ckl_widestring.h"
#include "base/ikl_pausecheck.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/layout/cxfa_layoutcontainerinfo.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/layout/cxfa_layoutitemops.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/layout/cxfa_tablelayouter.h"
#include "xfa/model/layout/xfa_contentplacement.h"
#include "xfa/model/layout/xfa_layoutwidth.h"
#include "xfa/model/schema/xfa_schema.h"

namespace {

constexpr KL_FLOAT kTolerance = 0.1f;

KL_UINT32 RunnerElement(const char16_t* name) {
  const XFA_ElementInfo* info = XFA_GetElementByName(name);
  return info ? info->element : XFA_ELEMENT_Unknown;
}
KL_UINT32 RunnerAttribute(const char16_t* name) {
  const XFA_AttributeInfo* info = XFA_GetAttributeByName(name);
  return info ? info->attribute : 0xFFFFFFFFu;
}
KL_UINT32 RunnerEnum(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

KL_UINT32 Presence(CXFA_Node* node) {
  KL_UINT32 presence = XFA_GetFlowIds().visible;
  node->GetEnumAttribute(XFA_GetFlowIds().attr_presence, presence, true, true);
  return presence;
}

bool IsLineFlow(KL_UINT32 layout) {
  return layout == XFA_GetFlowIds().lr_tb || layout == XFA_GetFlowIds().rl_tb;
}

// One zero-size (container) or measured (content) piece of a node that
// takes no space, placed at (x, y) in the frame; in measuring mode an info
// under parent_info instead.
CXFA_LayoutContainerInfo* HiddenPiece(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame,
                                      CXFA_Node* node, KL_FLOAT x, KL_FLOAT y, KL_FLOAT w,
                                      KL_FLOAT h, KL_UINT32 relevance, bool notify,
                                      CXFA_LayoutContainerInfo* parent_info) {
  if (parent_info) {
    auto* info = new CXFA_LayoutContainerInfo(node);
    info->x = x;
    info->y = y;
    info->width = w;
    info->height = h;
    info->takes_space = false;
    info->visible = false;
    info->relevance = relevance;
    parent_info->AddChild(info);
    return info;
  }
  CXFA_LayoutProcessor* processor = context.processor();
  CXFA_LayoutItem* item = XFA_GetOrCreateLayoutItem(processor, context.block(), node);
  processor->SetLayoutItem(node, item);
  const KL_FLOAT origin[2] = {frame.origin_x, frame.origin_y};
  XFA_SetLayoutItemRect(processor, item, origin, x, y, w, h,
                        notify ? XFA_LayoutNotify(processor) : nullptr, false, relevance);
  return nullptr;
}

void HiddenSubtree(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame, CXFA_Node* node,
                   KL_UINT32 parent_bits, bool notify, CXFA_LayoutContainerInfo* parent_info) {
  const KL_UINT32 relevance = XFA_NodeRelevance(node, parent_bits);
  CXFA_LayoutContainerInfo* info =
      HiddenPiece(context, frame, node, 0, 0, 0, 0, relevance, notify, parent_info);
  for (CXFA_Node* child = XFA_NextFormChild(node, nullptr); child;
       child = XFA_NextFormChild(node, child)) {
    if (static_cast<CXFA_FormNode*>(child)->IsInstanceManager()) continue;
    HiddenSubtree(context, frame, child, relevance, notify, info);
  }
}

}  // namespace

const XFA_FlowIds& XFA_GetFlowIds() {
  static const XFA_FlowIds ids = {
      RunnerElement(u"subform"),
      RunnerElement(u"subformSet"),
      RunnerElement(u"area"),
      RunnerElement(u"exclGroup"),
      RunnerElement(u"pageArea"),
      RunnerElement(u"form"),
      RunnerElement(u"field"),
      RunnerElement(u"draw"),
      RunnerElement(u"instanceManager"),
      RunnerElement(u"margin"),
      RunnerElement(u"break"),
      RunnerElement(u"breakBefore"),
      RunnerElement(u"breakAfter"),
      RunnerElement(u"para"),
      RunnerAttribute(u"presence"),
      RunnerAttribute(u"layout"),
      RunnerAttribute(u"relevant"),
      RunnerAttribute(u"anchorType"),
      RunnerAttribute(u"x"),
      RunnerAttribute(u"y"),
      RunnerAttribute(u"w"),
      RunnerAttribute(u"h"),
      RunnerAttribute(u"minW"),
      RunnerAttribute(u"maxW"),
      RunnerAttribute(u"minH"),
      RunnerAttribute(u"maxH"),
      RunnerAttribute(u"leftInset"),
      RunnerAttribute(u"rightInset"),
      RunnerAttribute(u"topInset"),
      RunnerAttribute(u"bottomInset"),
      RunnerAttribute(u"before"),
      RunnerAttribute(u"beforeTarget"),
      RunnerAttribute(u"after"),
      RunnerAttribute(u"afterTarget"),
      RunnerAttribute(u"startNew"),
      RunnerAttribute(u"targetType"),
      RunnerAttribute(u"target"),
      RunnerAttribute(u"columnWidths"),
      RunnerAttribute(u"colSpan"),
      RunnerAttribute(u"hAlign"),
      RunnerAttribute(u"vAlign"),
      RunnerEnum(u"visible"),
      RunnerEnum(u"invisible"),
      RunnerEnum(u"position"),
      RunnerEnum(u"tb"),
      RunnerEnum(u"lr-tb"),
      RunnerEnum(u"rl-tb"),
      RunnerEnum(u"row"),
      RunnerEnum(u"table"),
      RunnerEnum(u"none"),
      RunnerEnum(u"contentArea"),
      RunnerEnum(u"pageArea"),
      RunnerEnum(u"left"),
      RunnerEnum(u"top"),
      RunnerEnum(u"right"),
      RunnerEnum(u"center"),
      RunnerEnum(u"bottom"),
      RunnerEnum(u"middle"),
      RunnerElement(u"contentArea"),
  };
  return ids;
}

bool XFA_TakesSpace(CXFA_Node* node) {
  const KL_UINT32 presence = Presence(node);
  return presence == XFA_GetFlowIds().visible || presence == XFA_GetFlowIds().invisible;
}

bool XFA_IsVisiblePresence(CXFA_Node* node) { return Presence(node) == XFA_GetFlowIds().visible; }

bool XFA_IsLayoutContainer(CXFA_Node* node) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  const KL_UINT32 element = node->GetElement();
  return element == ids.subform_set || element == ids.area || element == ids.excl_group ||
         element == ids.subform || element == ids.page_area || element == ids.form;
}

bool XFA_GivenMeasure(CXFA_Node* node, KL_UINT32 attribute, KL_FLOAT& points) {
  CXFA_Measurement measure;
  return node && node->GetMeasureAttribute(attribute, measure, false, true) &&
         measure.ToUnit(XFA_UNIT_Pt, points);
}

KL_UINT32 XFA_NodeRelevance(CXFA_Node* node, KL_UINT32 parent_bits) {
  CKL_WideString relevant;
  node->GetAttribute(u"relevant", relevant, false, true);
  return XFA_LayoutRelevance(relevant, parent_bits);
}

CXFA_Node* XFA_NextFormChild(CXFA_Node* parent, CXFA_Node* child) {
  CXFA_Node* next = child ? child->GetNextSibling() : parent->GetFirstChild();
  while (next && next->GetKind() != XFA_NODEKIND_Form) next = next->GetNextSibling();
  return next;
}

CXFA_LayoutItem* XFA_LastLayoutPiece(CXFA_LayoutProcessor* processor, CXFA_Node* node) {
  CXFA_LayoutItem* item = processor ? processor->GetLayoutItem(node) : nullptr;
  while (item && item->next) item = item->next;
  return item;
}

IXFA_FormDocNotify* XFA_LayoutNotify(CXFA_LayoutProcessor* processor) {
  return processor && processor->GetDocument() ? processor->GetDocument()->GetNotify() : nullptr;
}

void XFA_PlaceLayoutFrame(const CXFA_LayoutContext& context, CXFA_LayoutFrame& frame) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  if (const CXFA_LayoutFrame* parent = frame.parent) {
    KL_FLOAT x = 0, y = 0;
    XFA_FramePositionInParent(frame, x, y);
    frame.origin_x = parent->origin_x + x;
    frame.origin_y = parent->origin_y + y;
  } else {
    frame.origin_x = frame.origin_y = 0;
  }
  CXFA_Node* node = frame.node;
  KL_FLOAT size = 0;
  if (!frame.fixed_width) {
    frame.available_width = context.width - frame.origin_x;
    if (XFA_GivenMeasure(node, ids.attr_min_w, size) && size > frame.available_width)
      frame.available_width = size;
    frame.available_width -= frame.right_inset;
  }
  if (!frame.fixed_height) {
    frame.available_height = context.height - frame.origin_y;
    if (XFA_GivenMeasure(node, ids.attr_min_h, size) && size > frame.available_height)
      frame.available_height = size;
    frame.available_height -= frame.bottom_inset;
  }
}

void XFA_FramePositionInParent(const CXFA_LayoutFrame& frame, KL_FLOAT& x, KL_FLOAT& y) {
  const CXFA_LayoutFrame* parent = frame.parent;
  x = y = 0;
  if (!parent) return;
  if (parent->layout == XFA_GetFlowIds().position) {
    XFA_GivenMeasure(frame.node, XFA_GetFlowIds().attr_x, x);
    XFA_GivenMeasure(frame.node, XFA_GetFlowIds().attr_y, y);
    x += parent->left_inset;
    y += parent->top_inset - parent->consumed;
  } else {
    x = parent->cursor_x;
    y = parent->cursor_y;
  }
}

void XFA_FrameRect(const CXFA_LayoutFrame& frame, KL_FLOAT height, KL_FLOAT& x, KL_FLOAT& y,
                   KL_FLOAT& w, KL_FLOAT& h) {
  if (frame.parent) {
    XFA_FramePositionInParent(frame, x, y);
    w = frame.fixed_width ? frame.available_width : frame.extent;
    h = height + (IsLineFlow(frame.layout) ? frame.line_height : 0);
  } else {
    x = y = 0;
    w = frame.available_width;
    h = frame.available_height;
  }
  w += frame.right_inset;
  h += frame.bottom_inset;
}

CXFA_LayoutFrame* XFA_PushLayoutFrame(CXFA_LayoutContext& context, CXFA_LayoutFrame* parent,
                                      CXFA_Node* node) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  CXFA_LayoutFrame frame;
  frame.parent = parent;
  frame.node = node;
  frame.next_child = XFA_NextFormChild(node, nullptr);
  frame.presence = Presence(node);
  node->GetEnumAttribute(ids.attr_layout, frame.layout, true, true);
  frame.intact = node->GetIntact();
  frame.breakable = frame.intact == ids.none && (!parent || parent->breakable);
  frame.visible = frame.presence == ids.visible && (!parent || parent->visible);
  frame.relevance = XFA_NodeRelevance(node, parent ? parent->relevance : kXFARelevantBoth);

  KL_FLOAT size = 0;
  if (XFA_GivenMeasure(node, ids.attr_w, size) || XFA_GivenMeasure(node, ids.attr_max_w, size)) {
    frame.fixed_width = true;
    frame.available_width = size;
  }
  if (XFA_GivenMeasure(node, ids.attr_h, size) || XFA_GivenMeasure(node, ids.attr_max_h, size)) {
    frame.fixed_height = true;
    frame.available_height = size;
  }
  if (CXFA_Node* margin = node->GetChildByElement(0, ids.margin, false)) {
    XFA_GivenMeasure(margin, ids.attr_left_inset, frame.left_inset);
    XFA_GivenMeasure(margin, ids.attr_right_inset, frame.right_inset);
    XFA_GivenMeasure(margin, ids.attr_top_inset, frame.top_inset);
    XFA_GivenMeasure(margin, ids.attr_bottom_inset, frame.bottom_inset);
  }
  if (frame.fixed_width) frame.available_width -= frame.right_inset;
  if (frame.fixed_height) frame.available_height -= frame.bottom_inset;
  XFA_PlaceLayoutFrame(context, frame);
  frame.cursor_x = frame.left_inset;
  frame.cursor_y = frame.top_inset;

  if (parent && parent->info) {
    auto* info = new CXFA_LayoutContainerInfo(node);
    info->takes_space = XFA_TakesSpace(node);
    info->visible = frame.presence == ids.visible;
    info->relevance = frame.relevance;
    info->left_inset = frame.left_inset;
    info->right_inset = frame.right_inset;
    info->top_inset = frame.top_inset;
    info->bottom_inset = frame.bottom_inset;
    info->layout = frame.layout;
    info->intact = frame.intact;
    parent->info->AddChild(info);
    frame.info = info;
  } else {
    CXFA_LayoutProcessor* processor = context.processor();
    frame.item = XFA_GetOrCreateLayoutItem(processor, context.block(), node);
    processor->SetLayoutItem(node, frame.item);
  }
  if (context.PushFrame(frame) < 0) return nullptr;
  return context.Top();
}

void XFA_LayoutHidden(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame, CXFA_Node* node,
                      bool notify) {
  if (XFA_IsLayoutContainer(node)) {
    HiddenSubtree(context, frame, node, frame.relevance, notify, frame.info);
    return;
  }
  CXFA_LayoutProcessor* processor = context.processor();
  IXFA_FormDocNotify* measurer = XFA_LayoutNotify(processor);
  KL_FLOAT x = 0, y = 0, w = 0, h = 0;
  XFA_GivenMeasure(node, XFA_GetFlowIds().attr_x, x);
  XFA_GivenMeasure(node, XFA_GetFlowIds().attr_y, y);
  if (measurer) {
    w = measurer->MeasureWidget(processor, node, -1);
    measurer->FindSplitPos(processor, node, h, -1, 0);
  }
  HiddenPiece(context, frame, node, x, y, w, h, XFA_NodeRelevance(node, frame.relevance), notify,
              frame.info);
}

KL_INT32 CXFA_LayoutRunner::Run(IKL_PauseCheck* pause) {
  CXFA_LayoutContext& context = *context_;
  while (context.Depth() >= start_depth_) {
    while (context.Depth() >= start_depth_) {
      CXFA_LayoutFrame* top = context.Top();
      CXFA_Node* child = NextChild(*top);
      if (!child) break;
      if (!XFA_PushLayoutFrame(context, top, child)) context.stopped = true;
    }
    while (context.Depth() >= start_depth_) {
      CXFA_LayoutFrame* top = context.Top();
      CXFA_Node* finished = top->node;
      Finish(*top);
      context.PopFrame();
      if (context.Depth() < start_depth_) break;
      // The break after a container is the parent's: the finished container
      // keeps its pieces where they are and the parent continues elsewhere.
      if (breaks_) XFA_HandleBreakAfter(context, *context.Top(), finished);
      if (context.Top()->next_child && !context.stopped) break;
    }
    if (pause && context.Depth() >= start_depth_ && pause->ShouldPause()) return 50;
  }
  return 100;
}

CXFA_Node* CXFA_LayoutRunner::NextChild(CXFA_LayoutFrame& frame) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  CXFA_LayoutContext& context = *context_;
  if (context.stopped) return nullptr;
  if (frame.layout == ids.table) {
    frame.next_child = nullptr;
    CXFA_TableLayouter(context, breaks_).Layout();
    return nullptr;
  }
  while (CXFA_Node* child = frame.next_child) {
    if (context.stopped) return nullptr;
    frame.next_child = XFA_NextFormChild(frame.node, child);
    if (static_cast<CXFA_FormNode*>(child)->IsInstanceManager()) continue;
    const bool container = XFA_IsLayoutContainer(child);
    const bool space = XFA_TakesSpace(child);
    if (breaks_ && container && space) XFA_HandleBreakBefore(context, frame, child);
    if (!space) {
      XFA_LayoutHidden(context, frame, child, notify_);
    } else if (container) {
      if (IsLineFlow(frame.layout) && frame.fixed_width) {
        KL_FLOAT width = 0;
        if (!XFA_GivenMeasure(child, ids.attr_w, width))
          width = XFA_MeasuredLayoutWidth(context.processor(),
                                          XFA_LayoutNotify(context.processor()), child);
        if (width + frame.line_width > frame.available_width + kTolerance) {
          frame.cursor_x = frame.left_inset;
          frame.cursor_y += frame.line_height;
          frame.line_width = frame.line_height = 0;
        }
      }
      return child;
    } else {
      XFA_PlaceContentItem(context, breaks_, notify_, frame, child, -1);
    }
    child->SetFlag(XFA_NODEFLAG_NeedsLayout, false, false);
  }
  return nullptr;
}

void CXFA_LayoutRunner::Finish(CXFA_LayoutFrame& frame) {
  const XFA_FlowIds& ids = XFA_GetFlowIds();
  CXFA_LayoutContext& context = *context_;
  CXFA_LayoutProcessor* processor = context.processor();
  if (XFA_TakesSpace(frame.node)) {
    auto height = [&frame]() {
      return frame.fixed_height ? frame.available_height - frame.consumed : frame.cursor_y;
    };
    KL_FLOAT h = height();
    if (breaks_ && frame.layout != ids.table && context.Depth() > 2 &&
        h + frame.bottom_inset + frame.origin_y > context.height + kTolerance) {
      XFA_BreakToNextContentArea(context, frame,
                                 context.height - frame.origin_y - frame.bottom_inset,
                                 ids.content_area, CKL_WideStringView(), true, false);
      h = height();
    }
    KL_FLOAT x = 0, y = 0, w = 0;
    XFA_FrameRect(frame, h, x, y, w, h);
    CXFA_LayoutFrame* parent = frame.parent;
    if (parent && parent->layout == ids.position &&
        (frame.info || !frame.item || frame.item->GetCount() <= 1)) {
      CKL_WideString anchor;
      frame.node->GetAttribute(u"anchorType", anchor, false, true);
      KL_FLOAT dx = 0, dy = 0;
      XFA_AnchorOffset(anchor, w, h, &dx, &dy);
      x -= dx;
      y -= dy;
      if ((dx != 0 || dy != 0) && !frame.info && frame.item && frame.item->GetCount() == 1) {
        // What was placed inside moves with the container.
        CXFA_ContentAreaBlock* block = context.block();
        IXFA_FormDocNotify* listener = notify_ ? XFA_LayoutNotify(processor) : nullptr;
        bool after = false;
        for (KL_INT32 i = 0; i < block->used; ++i) {
          CXFA_LayoutItem* item = block->items[static_cast<size_t>(i)];
          if (item == frame.item) {
            after = true;
            continue;
          }
          if (!after) continue;
          item->x -= dx;
          item->y -= dy;
          if (listener) listener->OnLayoutItemEvent(processor, item, 2, 0);
        }
      }
    }
    if (frame.info) {
      frame.info->x = x;
      frame.info->y = y;
      frame.info->width = w;
      frame.info->height = h;
    } else if (frame.item) {
      const KL_FLOAT origin[2] = {parent ? parent->origin_x : 0, parent ? parent->origin_y : 0};
      XFA_SetLayoutItemRect(processor, frame.item, origin, x, y, w, h,
                            notify_ ? XFA_LayoutNotify(processor) : nullptr, frame.visible,
                            frame.relevance);
    }
    if (parent) XFA_UpdateLayoutFlow(*parent, x, y, w, h);
  }
  frame.node->SetFlag(XFA_NODEFLAG_NeedsLayout, false, false);
}
