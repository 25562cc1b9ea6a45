// How the DOM, the merge and the layout reach the form document: node,
// layout and page events, SOM resolution, the data-binding decisions of the
// merge, value XML and widget measuring. The form document implements it;
// the model's tests use fakes.
#ifndef XFA_MODEL_DOM_IXFA_FORMDOCNOTIFY_H_
#define XFA_MODEL_DOM_IXFA_FORMDOCNOTIFY_H_

#include "base/kl_types.h"

class CKL_WideTextBuf;
class CKL_XMLNode;
class CXFA_DataRefScope;
class CXFA_LayoutItem;
class CXFA_LayoutPage;
class CXFA_LayoutProcessor;
class CXFA_Node;

// Node event kinds.
constexpr KL_INT32 XFA_NODEEVENT_Ready = 0;
constexpr KL_INT32 XFA_NODEEVENT_AttributeChanging = 1;
constexpr KL_INT32 XFA_NODEEVENT_AttributeChanged = 2;
constexpr KL_INT32 XFA_NODEEVENT_ChildInserted = 3;
constexpr KL_INT32 XFA_NODEEVENT_ChildRemoved = 4;

class IXFA_FormDocNotify {
 public:
  // kind 0 added, 1 removed.
  virtual void OnPageEvent(CXFA_LayoutItem* page, KL_INT32 kind) = 0;
  // argument is the attribute id (events 1 and 2) or the child (3 and 4);
  // value points to the new text for texts and content, else carries the
  // 32-bit value itself.
  virtual void OnNodeEvent(CXFA_Node* node, KL_INT32 kind, void* argument, void* value) = 0;
  // A layout page, kind 0 added, 1 removed. Listeners that keep no pages
  // need not override it.
  virtual void OnLayoutPageEvent(CXFA_LayoutPage* page, KL_INT32 kind) {
    (void)page;
    (void)kind;
  }
  // kind 0 added, 1 removed, 2 changed, 3 status changed.
  virtual void OnLayoutItemEvent(CXFA_LayoutProcessor* layout, CXFA_LayoutItem* item, KL_INT32 kind,
                                 KL_DWORD status) = 0;
  // The first node the SOM expression finds from start, or null.
  virtual CXFA_Node* ResolveNode(CXFA_Node* start, const char16_t* expression) = 0;
  // The caller releases the scope.
  virtual CXFA_DataRefScope* BeginDataRef(CXFA_Node* instance_manager, KL_INT32& instances,
                                          KL_INT32& matches, CXFA_DataRefScope* parent_scope,
                                          KL_INT32 parent_instance) = 0;
  virtual CXFA_DataRefScope* BindInstance(CXFA_Node* instance, CXFA_DataRefScope* scope,
                                          KL_INT32 index) = 0;
  virtual bool BindByDataRef(CXFA_Node* container, CXFA_DataRefScope* scope, KL_INT32 index) = 0;
  virtual void ImportValueXML(CXFA_Node* container, CKL_XMLNode* values) = 0;
  virtual void ExportValueXML(CXFA_Node* container, CKL_WideTextBuf& output) = 0;
  // width_limit -1 is automatic; 0 without widget data.
  virtual KL_FLOAT MeasureWidget(CXFA_LayoutProcessor* layout, CXFA_Node* node,
                                 KL_FLOAT width_limit) = 0;
  // 1 fits, 2 cannot split; 1 without widget data.
  virtual KL_INT32 FindSplitPos(CXFA_LayoutProcessor* layout, CXFA_Node* node, KL_FLOAT& height,
                                KL_FLOAT available, KL_DWORD flags) = 0;

 protected:
  ~IXFA_FormDocNotify() = default;
};

#endif  // XFA_MODEL_DOM_IXFA_FORMDOCNOTIFY_H_
