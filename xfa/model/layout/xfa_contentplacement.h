// Content placed in its container's frame, split over content areas where
// it is allowed to, and the move of the whole open layout to the next
// content area (asked for by overflow and by break elements).
#ifndef XFA_MODEL_LAYOUT_XFA_CONTENTPLACEMENT_H_
#define XFA_MODEL_LAYOUT_XFA_CONTENTPLACEMENT_H_

#include "base/ckl_stringview.h"
#include "base/kl_types.h"

class CXFA_LayoutContainerInfo;
class CXFA_LayoutContext;
class CXFA_Node;
struct CXFA_LayoutFrame;

// Places a field or draw in frame. Answers the info made for it when the
// frame measures (a table), else null.
CXFA_LayoutContainerInfo* XFA_PlaceContentItem(CXFA_LayoutContext& context, bool breaks,
                                               bool notify, CXFA_LayoutFrame& frame,
                                               CXFA_Node* node, KL_FLOAT width_limit);

// Breaks asked for before a container child of frame: its break elements
// (not on the first break call of the context), else an overflow of the
// frame itself.
void XFA_HandleBreakBefore(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame, CXFA_Node* child);
// Breaks asked for after finished, a container just finished in frame.
void XFA_HandleBreakAfter(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame,
                          CXFA_Node* finished);

// Moves the layout on to the next content area for a break asked for by
// frame (the top of the stack) at height y in it; type is the contentArea
// or pageArea element. Open containers are split, the outermost container
// that must stay intact moves whole. False when nothing moved (the request
// was dropped, the target is the current block, or no block is left).
bool XFA_BreakToNextContentArea(CXFA_LayoutContext& context, CXFA_LayoutFrame& frame, KL_FLOAT y,
                                KL_UINT32 type, CKL_WideStringView name, bool force,
                                bool check_top);

// A pass makes at most this many pages (a backstop against breaks and
// occurrences that never end).
inline constexpr KL_INT32 kXFAMaxLayoutPages = 10000;

#endif  // XFA_MODEL_LAYOUT_XFA_CONTENTPLACEMENT_H_
