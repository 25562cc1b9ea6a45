// The XFA form of an open document as the forms of the reader reach it:
// its widgets, its widget handler, its nodes by name, and the resets and
// refreshes around value changes. The XFA model implements it.
#ifndef XFA_MODEL_CXFA_FORMDOCUMENT_H_
#define XFA_MODEL_CXFA_FORMDOCUMENT_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CXFA_Node;
class CXFA_PageView;
class CXFA_Widget;
class CXFA_WidgetHandler;
class CXFA_WidgetIterator;

// Filters of CreatePageWidgetIterator.
enum : uint32_t {
  kXFAWidgetFilterVisible = 0x1,
  kXFAWidgetFilterFields = 0x111,
};

class CXFA_FormDocument {
 public:
  virtual ~CXFA_FormDocument() = default;
  // Borrowed: the form's widgets in order; null at the end.
  virtual CXFA_Widget* GetFirstWidget() { return nullptr; }
  virtual CXFA_Widget* GetNextWidget(CXFA_Widget* /*widget*/) { return nullptr; }
  // Borrowed: the handler that runs the fields' events, null when none.
  virtual CXFA_WidgetHandler* GetWidgetHandler() { return nullptr; }
  // Borrowed: the field or group node of that name, null when none.
  virtual CXFA_Node* GetNodeByName(const CKL_WideString& /*name*/) { return nullptr; }
  // Mode 2: the node's SOM expression without its leading
  // "xfa[0].form[0].".
  virtual CKL_WideString GetNodeName(CXFA_Node* /*node*/, int32_t /*mode*/) { return {}; }
  // Borrowed: the exclusion group the node belongs to, null when none.
  virtual CXFA_Node* GetExclusionGroup(CXFA_Node* /*node*/) { return nullptr; }
  // Owned by the caller: the widgets of the page that pass the filter.
  virtual CXFA_WidgetIterator* CreatePageWidgetIterator(CXFA_PageView* /*page*/,
                                                        uint32_t /*filter*/) {
    return nullptr;
  }
  // The node takes its default value again.
  virtual void ResetNode(CXFA_Node* /*node*/) {}
  // Brings the layout and the widgets up to date after scripts ran.
  virtual void Refresh() {}
  // A form reset: ResetData (0 for the whole form), then FinishReset.
  virtual void ResetData(int32_t /*flag*/) {}
  virtual void FinishReset() {}
};

#endif  // XFA_MODEL_CXFA_FORMDOCUMENT_H_
