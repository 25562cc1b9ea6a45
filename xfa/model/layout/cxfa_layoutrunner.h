// The layout walk proper: frames pushed for containers, content placed in
// its container's frame, containers sized from what was placed in them.
#ifndef XFA_MODEL_LAYOUT_CXFA_LAYOUTRUNNER_H_
#define XFA_MODEL_LAYOUT_CXFA_LAYOUTRUNNER_H_

#include "base/kl_types.h"
#include "xfa/model/layout/cxfa_layoutcontext.h"

class CXFA_LayoutContainerInfo;
class CXFA_LayoutProcessor;
class IKL_PauseCheck;
class IXFA_FormDocNotify;

// Ids of the elements, attributes and values the walk reads.
struct XFA_FlowIds {
  KL_UINT32 subform, subform_set, area, excl_group, page_area, form, field, draw, instance_manager;
  KL_UINT32 margin, brk, break_before, break_after, para;
  KL_UINT32 attr_presence, attr_layout, attr_relevant, attr_anchor_type, attr_x, attr_y, attr_w,
      attr_h, attr_min_w, attr_max_w, attr_min_h, attr_max_h, attr_left_inset, attr_right_inset,
      attr_top_inset, attr_bottom_inset, attr_before, attr_before_target, attr_after,
      attr_after_target, attr_start_new, attr_target_type, attr_target, attr_column_widths,
      attr_col_span, attr_h_align, attr_v_align;
  KL_UINT32 visible, invisible, position, tb, lr_tb, rl_tb, row, table, none, content_area_value,
      page_area_value, left, top, right, center, bottom, middle;
  KL_UINT32 content_area;  // the element
};
const XFA_FlowIds& XFA_GetFlowIds();

// Presence visible or invisible (absent is visible).
bool XFA_TakesSpace(CXFA_Node* node);
bool XFA_IsVisiblePresence(CXFA_Node* node);
// Subform, subform set, area, exclusion group, page area or form: the nodes
// that get frames; fields and draws are content.
bool XFA_IsLayoutContainer(CXFA_Node* node);
// The measurement in points when the node or its prototype sets it.
bool XFA_GivenMeasure(CXFA_Node* node, KL_UINT32 attribute, KL_FLOAT& points);
// The node's relevance bits under a parent with parent_bits.
KL_UINT32 XFA_NodeRelevance(CXFA_Node* node, KL_UINT32 parent_bits);
// The next form node after child among its siblings (the first child when
// child is null and parent is given).
CXFA_Node* XFA_NextFormChild(CXFA_Node* parent, CXFA_Node* child);
// The last piece of the node's item chain in this pass, or null.
CXFA_LayoutItem* XFA_LastLayoutPiece(CXFA_LayoutProcessor* processor, CXFA_Node* node);
// The notify object of the processor's document, or null.
IXFA_FormDocNotify* XFA_LayoutNotify(CXFA_LayoutProcessor* processor);

// Initialises a frame for node under parent (null for the root) and pushes
// it; answers the pushed frame, or null when memory fails.
CXFA_LayoutFrame* XFA_PushLayoutFrame(CXFA_LayoutContext& context, CXFA_LayoutFrame* parent,
                                      CXFA_Node* node);
// The frame's origin and, where not fixed, its room, for the context's
// current block; the insets are taken off the room.
void XFA_PlaceLayoutFrame(const CXFA_LayoutContext& context, CXFA_LayoutFrame& frame);
// Where the frame's container starts in its parent's coordinates.
void XFA_FramePositionInParent(const CXFA_LayoutFrame& frame, KL_FLOAT& x, KL_FLOAT& y);
// The rectangle a finished or split frame gets for a height reached
// (without the bottom inset), relative to its parent's origin.
void XFA_FrameRect(const CXFA_LayoutFrame& frame, KL_FLOAT height, KL_FLOAT& x, KL_FLOAT& y,
                   KL_FLOAT& w, KL_FLOAT& h);

// Zero-size, not visible items (or infos) for a node that takes no space
// and, for a container, every form node below it.
void XFA_LayoutHidden(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame, CXFA_Node* node,
                      bool notify);

class CXFA_LayoutRunner {
 public:
  CXFA_LayoutRunner(CXFA_LayoutContext* context, bool breaks, bool notify)
      : context_(context), breaks_(breaks), notify_(notify), start_depth_(context->Depth()) {}

  // 100 when the frames from the start depth are all finished, 50 when the
  // pause check stopped the walk between frames (call again to go on).
  KL_INT32 Run(IKL_PauseCheck* pause);

 private:
  // The next child container to push a frame for; content on the way is
  // placed, hidden children get hidden items, and breaks before containers
  // are handled.
  CXFA_Node* NextChild(CXFA_LayoutFrame& frame);
  // Sizes the frame's item from what was placed in it and moves its
  // parent's flow on.
  void Finish(CXFA_LayoutFrame& frame);

  CXFA_LayoutContext* context_;
  bool breaks_;
  bool notify_;
  KL_INT32 start_depth_;
};

#endif  // XFA_MODEL_LAYOUT_CXFA_LAYOUTRUNNER_H_
