// Data binding after the merge: the groups that keep the form nodes bound
// to one data node (and the fields bound globally by one name) in step,
// the global binds and bindItems the view runs, the data a field makes for
// its value, and the unbinding of removed containers.
#ifndef XFA_MODEL_DOCUMENT_XFA_DATABINDING_H_
#define XFA_MODEL_DOCUMENT_XFA_DATABINDING_H_

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "xfa/model/dom/cxfa_datarefscope.h"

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
// The nodes of a form subtree that is going (a replaced form, removed
// instances) let go of their data nodes: the data node no longer names
// them as its form node, nor lists them in its group, so the data stays
// whole for the next merge and points at nothing freed. The data is kept.
void XFA_ReleaseDataBindings(CXFA_Node* root);

// The data nodes one dataRef binding resolved, and which template siblings
// used which key under it, so that siblings with the same ref share the
// matches. Counted: made with one reference, deleted at zero.
class CXFA_DataRefScopeImpl final : public CXFA_DataRefScope {
 public:
  CXFA_DataRefScopeImpl() = default;
  void Release() override {
    if (--references_ == 0) delete this;
  }
  void AddRef() { ++references_; }

  std::vector<CXFA_Node*> nodes;
  std::unordered_map<uint32_t, std::vector<CXFA_Node*>> keys;
  // The template node whose ref found all of nodes, in order; null when
  // nodes hold anything else.
  CXFA_Node* matched_by = nullptr;

 private:
  ~CXFA_DataRefScopeImpl() = default;
  int32_t references_ = 1;
};

// The merge's dataRef steps (instances and matches as the notify object
// hands them on). Each scope returned is the caller's to release.
CXFA_DataRefScope* XFA_BeginDataRef(CXFA_Node* instance_manager, int32_t& instances,
                                    int32_t& matches, CXFA_DataRefScope* parent_scope,
                                    int32_t parent_instance);
CXFA_DataRefScope* XFA_BindInstance(CXFA_Node* instance, CXFA_DataRefScope* scope, int32_t index);
// Borrowed: the data node the form node's dataRef bind finds (missing data
// made for plain names, "[*]" groups copied), bound to it; null when the
// node has no dataRef bind or nothing is found.
CXFA_Node* XFA_FindBoundData(CXFA_Node* form, CXFA_DataRefScope* scope, int32_t index);

#endif  // XFA_MODEL_DOCUMENT_XFA_DATABINDING_H_
