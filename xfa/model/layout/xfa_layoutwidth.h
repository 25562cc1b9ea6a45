// The width a node asks for in a line, used to decide where an lr-tb or
// rl-tb flow wraps.
#ifndef XFA_MODEL_LAYOUT_XFA_LAYOUTWIDTH_H_
#define XFA_MODEL_LAYOUT_XFA_LAYOUTWIDTH_H_

#include "base/kl_types.h"

class CXFA_LayoutProcessor;
class CXFA_Node;
class IXFA_FormDocNotify;

// The node's `w` when set; a subform, subform set or exclusion group from its
// children by its layout (a line flow breaks its lines at its own maxW, so
// without one every child is a line); a field or draw as the notify object
// measures it without a limit (0 without one); anything else 0.
KL_FLOAT XFA_MeasuredLayoutWidth(CXFA_LayoutProcessor* layout, IXFA_FormDocNotify* notify,
                                 CXFA_Node* node);

#endif  // XFA_MODEL_LAYOUT_XFA_LAYOUTWIDTH_H_
