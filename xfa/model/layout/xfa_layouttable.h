// The layout of a processor's pages as plain text, one line per page, block
// and item, for the probe and for tests that pin layouts.
#ifndef XFA_MODEL_LAYOUT_XFA_LAYOUTTABLE_H_
#define XFA_MODEL_LAYOUT_XFA_LAYOUTTABLE_H_

#include <string>

#include "base/kl_types.h"

class CXFA_LayoutItem;
class CXFA_LayoutMeasurer;
class CXFA_LayoutProcessor;
class CXFA_Node;

// "pages N", then per page "page I: W H", per block "block J: X Y W H NAME"
// and per item "item PATH piece K/C: X Y W H visible V relevance R", the
// item's coordinates relative to its block, two decimals. Visibility and
// relevance are those the measurer was last told.
std::string XFA_DescribeLayout(CXFA_LayoutProcessor* processor,
                               const CXFA_LayoutMeasurer& measurer);

// The node and its parents below the form packet as "name[i]" joined by
// dots (i counts earlier siblings of that name; "#class" for unnamed ones).
std::string XFA_LayoutNodePath(CXFA_Node* node);

#endif  // XFA_MODEL_LAYOUT_XFA_LAYOUTTABLE_H_
