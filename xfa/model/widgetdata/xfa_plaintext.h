// The plain text of rich content: the text runs of a rich-text tree with a
// line feed for each "br", or the content of a plain node.
#ifndef XFA_MODEL_WIDGETDATA_XFA_PLAINTEXT_H_
#define XFA_MODEL_WIDGETDATA_XFA_PLAINTEXT_H_

#include "base/ckl_widestring.h"

class CXFA_Node;
class CXFA_WidgetData;

// Appends the text below the node, depth first: each "br" element a line
// feed, each node without children its own content. The node's own
// content is not read.
void XFA_AppendPlainText(CXFA_Node* node, CKL_WideString& out);

// The plain text of a container's text: of the given node when there is
// one; else, with from_value, of the container's own content or its
// template value's content element; else of its bound data node (made
// when missing). A node with children (rich text or an exData tree) gives
// the text of its tree, any other its content. False (out emptied) when
// there is no such node.
bool XFA_GetPlainText(CXFA_WidgetData* widget_data, CKL_WideString& out, bool from_value,
                      CXFA_Node* node);

#endif  // XFA_MODEL_WIDGETDATA_XFA_PLAINTEXT_H_
