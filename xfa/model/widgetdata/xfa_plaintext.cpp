#include "xfa/model/widgetdata/xfa_plaintext.h"

#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"

namespace xfa_plaintext {

constexpr KL_UINT32 kElementValue = 163;

CKL_WideString OwnContent(CXFA_Node* node, bool use_proto) {
  CKL_WideString text;
  if (node) node->GetContent(text, use_proto, false);
  return text;
}

// The text node of a container: its own content when it has one, else the
// content element of its value.
CXFA_Node* ValueTextNode(CXFA_Node* container) {
  if (!container) return nullptr;
  CKL_WideString own;
  if (container->GetContent(own, false, false) && !own.IsEmpty()) return container;
  CXFA_Node* value = container->GetChildByElement(0, kElementValue, false);
  return value ? value->GetFirstChild() : nullptr;
}

}  // namespace xfa_plaintext

void XFA_AppendPlainText(CXFA_Node* node, CKL_WideString& out) {
  if (!node) return;
  // Walked without recursion: a hostile tree may be deep.
  CXFA_NodeTreeWalker walker(node);
  walker.MoveToNext();  // the node itself
  for (CXFA_Node* each = walker.MoveToNext(); each; each = walker.MoveToNext()) {
    if (each->GetClassNameString() == u"br")
      out += u"\n";
    else if (!each->GetFirstChild())
      // The text runs of a form node's rich value hold their text through
      // their template prototypes.
      out += xfa_plaintext::OwnContent(each, true);
  }
}

bool XFA_GetPlainText(CXFA_WidgetData* widget_data, CKL_WideString& out, bool from_value,
                      CXFA_Node* node) {
  out = CKL_WideString();
  CXFA_Node* text = node;
  if (!text && widget_data) {
    text = from_value ? xfa_plaintext::ValueTextNode(widget_data->GetNode())
                      : widget_data->GetBoundDataNode();
  }
  if (!text) return false;
  if (text->GetFirstChild())
    XFA_AppendPlainText(text, out);
  else
    out = xfa_plaintext::OwnContent(text, true);
  return true;
}
