// Where the text of one laid-out text comes from: the node holding it (the
// container's own value, its bound data, its caption, or a button's
// rollover or down item), the para and font nodes that style it, and the
// values of fields that rich text embeds by reference.
#ifndef XFA_MODEL_TEXT_CXFA_TEXTPROVIDER_H_
#define XFA_MODEL_TEXT_CXFA_TEXTPROVIDER_H_

#include "base/ckl_widestring.h"

class CXFA_Document;
class CXFA_Node;
class CXFA_WidgetData;

// Source kinds.
enum XFA_TextProviderSource : int {
  XFA_TEXTPROVIDER_Text = 0,
  XFA_TEXTPROVIDER_Datasets = 1,
  XFA_TEXTPROVIDER_Caption = 2,
  XFA_TEXTPROVIDER_Rollover = 3,
  XFA_TEXTPROVIDER_Down = 4,
};

class CXFA_TextProvider {
 public:
  // Borrowed: the widget data (and the explicit text node, may be null)
  // outlive the provider.
  CXFA_TextProvider(CXFA_WidgetData* data, int source, CXFA_Node* text_node = nullptr)
      : data_(data), source_(source), text_node_(text_node) {}
  virtual ~CXFA_TextProvider() = default;
  CXFA_TextProvider(const CXFA_TextProvider&) = delete;
  CXFA_TextProvider& operator=(const CXFA_TextProvider&) = delete;

  // Borrowed: the node holding the text, or null; rich tells whether it is
  // an exData (rich text) node.
  virtual CXFA_Node* GetTextNode(bool& rich);
  // Borrowed (may be null): the para and font nodes of the text.
  virtual CXFA_Node* GetParaNode();
  virtual CXFA_Node* GetFontNode();
  // Borrowed: the XFA document of the container, or null.
  virtual CXFA_Document* GetDocument();
  // The value (formatted for display unless raw) of the field whose id is
  // reference; false when there is none or the text is not the container's
  // own. Without look_up_id nothing is looked up: true, value untouched.
  virtual bool GetEmbeddedObject(bool look_up_id, bool raw, const CKL_WideString& reference,
                                 CKL_WideString& value);

  CXFA_WidgetData* GetWidgetData() const { return data_; }
  int GetSource() const { return source_; }

 private:
  CXFA_WidgetData* data_;
  int source_;
  CXFA_Node* text_node_;
};

#endif  // XFA_MODEL_TEXT_CXFA_TEXTPROVIDER_H_
