// The notify object a form document hands to its parser: how node, layout
// and page events, SOM lookups, data binding, value XML and widget
// measuring reach the document and its first view.
#ifndef XFA_MODEL_DOCUMENT_CXFA_FORMDOCNOTIFY_H_
#define XFA_MODEL_DOCUMENT_CXFA_FORMDOCNOTIFY_H_

#include "xfa/model/dom/ixfa_formdocnotify.h"
#include "xfa/model/layout/cxfa_layoutmeasurer.h"

class CXFA_FormDocView;
class CXFA_FormDocument;

class CXFA_FormDocNotify final : public IXFA_FormDocNotify {
 public:
  // Borrowed: the document that owns the object.
  // The measurer keeps no event log here: nothing reads it, and it would
  // grow with every layout of a long session.
  explicit CXFA_FormDocNotify(CXFA_FormDocument* document) : document_(document) {
    measurer_.record_events = false;
  }
  ~CXFA_FormDocNotify() = default;

  CXFA_FormDocument* GetDocument() const { return document_; }
  // Borrowed: the rule measurer, which also remembers the visibility and
  // relevance it was last told of each layout item.
  const CXFA_LayoutMeasurer& GetMeasurer() const { return measurer_; }
  // Whether widgets are sized by the rule measurer (w/h and whole lines)
  // instead of by their widget data's measuring of text; off by default.
  void SetMeasureByRules(bool rules) { measure_by_rules_ = rules; }
  // The layout is being released: what was remembered of its items goes.
  void OnLayoutReleased(CXFA_LayoutProcessor* layout) { measurer_.ForgetLayout(layout); }
  bool MeasuresByRules() const { return measure_by_rules_; }

  void OnPageEvent(CXFA_LayoutItem* page, KL_INT32 kind) override;
  void OnLayoutPageEvent(CXFA_LayoutPage* page, KL_INT32 kind) override;
  void OnNodeEvent(CXFA_Node* node, KL_INT32 kind, void* argument, void* value) override;
  void OnLayoutItemEvent(CXFA_LayoutProcessor* layout, CXFA_LayoutItem* item, KL_INT32 kind,
                         KL_DWORD status) override;
  CXFA_Node* ResolveNode(CXFA_Node* start, const char16_t* expression) override;
  CXFA_DataRefScope* BeginDataRef(CXFA_Node* instance_manager, KL_INT32& instances,
                                  KL_INT32& matches, CXFA_DataRefScope* parent_scope,
                                  KL_INT32 parent_instance) override;
  CXFA_DataRefScope* BindInstance(CXFA_Node* instance, CXFA_DataRefScope* scope,
                                  KL_INT32 index) override;
  bool BindByDataRef(CXFA_Node* container, CXFA_DataRefScope* scope, KL_INT32 index) override;
  void ImportValueXML(CXFA_Node* container, CKL_XMLNode* values) override;
  void ExportValueXML(CXFA_Node* container, CKL_WideTextBuf& output) override;
  KL_FLOAT MeasureWidget(CXFA_LayoutProcessor* layout, CXFA_Node* node,
                         KL_FLOAT width_limit) override;
  KL_INT32 FindSplitPos(CXFA_LayoutProcessor* layout, CXFA_Node* node, KL_FLOAT& height,
                        KL_FLOAT available, KL_DWORD flags) override;

 private:
  CXFA_FormDocView* FirstView() const;
  CXFA_FormDocView* ViewOf(CXFA_LayoutProcessor* layout) const;
  void OnNodeReady(CXFA_FormDocView* view, CXFA_Node* node);
  void OnAttributeChanged(CXFA_FormDocView* view, CXFA_Node* node, KL_UINT32 attribute,
                          void* value);

  CXFA_FormDocument* document_;
  // Records item states for every layout; measures only when asked to.
  CXFA_LayoutMeasurer measurer_;
  bool measure_by_rules_ = false;
};

#endif  // XFA_MODEL_DOCUMENT_CXFA_FORMDOCNOTIFY_H_
