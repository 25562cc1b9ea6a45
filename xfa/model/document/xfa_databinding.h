// Data binding after the merge: the groups that keep the form nodes bound
// to one data node (and the fields bound globally by one name) in step,
// the global binds and bindItems the view runs, the data a field makes for
// its value, and the unbinding of removed containers.
#ifndef XFA_MODEL_DOCUMENT_XFA_DATABINDING_H_
#define XFA_MODEL_DOCUMENT_XFA_DATABINDING_H_

#include <cstdint>
#include <vector>

class CXFA_Node;
class CXFA_WidgetData;

// The node or one of its ancestors was unlinked from its tree.
bool XFA_IsNodeRemoved(CXFA_Node* node);

// The members of a binding group: the data node first, then the form nodes
// bound to it (or, for a global group, the widget data of its fields).
struct XFA_BindingGroup {
  std::vector<void*> members;
  int32_t references = 0;
};
// Borrowed: the node's binding group ("XFAD") or global group ("XFAG"),
// null without one.
XFA_BindingGroup* XFA_GetBindingGroup(CXFA_Node* node);
XFA_BindingGroup* XFA_GetGlobalGroup(CXFA_Node* node);

// Binds the form node to the data node through the data node's group
// (made when missing) and, unless the form node is a subform, gives its
// widget data (may be null) the data's value.
void XFA_BindToDataNode(CXFA_Node* data, CXFA_Node* form, CXFA_WidgetData* widget_data);
// The widget's raw value goes to the other members of its group; false
// when it has none. A password value reaches no data node.
bool XFA_PropagateToBoundGroup(CXFA_WidgetData* widget_data);
bool XFA_PropagateToGlobalGroup(CXFA_WidgetData* widget_data);
// The widget's current value written into its (new) data node.
void XFA_PushValueToNewData(CXFA_WidgetData* widget_data);
// Global binds (bind nodes whose match is global; other entries are
// skipped) and bindItems, in queue order.
void XFA_RunGlobalBinds(const std::vector<CXFA_Node*>& binds);
void XFA_RunBindItems(const std::vector<CXFA_Node*>& bind_items);
// The removed container's data node leaves the data (with a parent group
// it leaves empty, unless that is the data root or a packet); a subform's
// container children are unbound as well.
void XFA_UnbindContainer(CXFA_Node* container);

#endif  // XFA_MODEL_DOCUMENT_XFA_DATABINDING_H_
