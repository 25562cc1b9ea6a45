// A layout listener that measures by fixed rules instead of widget data, so
// that layouts can be computed by hand: a field or draw is as wide as its w
// (else minW, else 0, lowered to a positive maxW) and as high as its h (else
// minH, else 0); text fields split by whole lines. It resolves "#id" and
// dotted container names and records page and item events.
#ifndef XFA_MODEL_LAYOUT_CXFA_LAYOUTMEASURER_H_
#define XFA_MODEL_LAYOUT_CXFA_LAYOUTMEASURER_H_

#include <string>
#include <unordered_map>
#include <vector>

#include "xfa/model/dom/ixfa_formdocnotify.h"

class CXFA_LayoutMeasurer final : public IXFA_FormDocNotify {
 public:
  void OnPageEvent(CXFA_LayoutItem*, KL_INT32) override {}
  void OnLayoutPageEvent(CXFA_LayoutPage* page, KL_INT32 kind) override;
  void OnNodeEvent(CXFA_Node*, KL_INT32, void*, void*) override {}
  void OnLayoutItemEvent(CXFA_LayoutProcessor* layout, CXFA_LayoutItem* item, KL_INT32 kind,
                         KL_DWORD status) override;
  CXFA_Node* ResolveNode(CXFA_Node* start, const char16_t* expression) override;
  CXFA_DataRefScope* BeginDataRef(CXFA_Node*, KL_INT32&, KL_INT32&, CXFA_DataRefScope*,
                                  KL_INT32) override {
    return nullptr;
  }
  CXFA_DataRefScope* BindInstance(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override {
    return nullptr;
  }
  bool BindByDataRef(CXFA_Node*, CXFA_DataRefScope*, KL_INT32) override { return false; }
  void ImportValueXML(CXFA_Node*, CKL_XMLNode*) override {}
  void ExportValueXML(CXFA_Node*, CKL_WideTextBuf&) override {}
  // The width by the rules above; the limit is not used.
  KL_FLOAT MeasureWidget(CXFA_LayoutProcessor* layout, CXFA_Node* node,
                         KL_FLOAT width_limit) override;
  // 1 the rest fits (or no split asked), 0 split at height, 2 cannot split.
  KL_INT32 FindSplitPos(CXFA_LayoutProcessor* layout, CXFA_Node* node, KL_FLOAT& height,
                        KL_FLOAT available, KL_DWORD flags) override;

  static KL_FLOAT Width(CXFA_Node* node);
  // The node's height as the split requests have grown it.
  KL_FLOAT Height(CXFA_Node* node);
  // The para lineHeight, else 1.2 times the font size, else 10.
  static KL_FLOAT LineHeight(CXFA_Node* node);

  // The state an item was last reported with (relevance bits, bit 0 when
  // visible); 0 means "as the piece before".
  KL_DWORD StateOf(const CXFA_LayoutItem* item) const;

  // The layout's items are gone (it was released): their states go too,
  // so a later item at the same address starts without one, and so do the
  // split heights.
  void ForgetLayout(const CXFA_LayoutProcessor* layout);

  // "page added", "page removed", "item NAME K" in order, while
  // record_events is set.
  std::vector<std::string> events;
  bool record_events = true;

 private:
  std::unordered_map<const CXFA_Node*, KL_FLOAT> heights_;
  struct ItemState {
    const CXFA_LayoutProcessor* layout;
    KL_DWORD state;
  };
  std::unordered_map<const CXFA_LayoutItem*, ItemState> states_;
};

#endif  // XFA_MODEL_LAYOUT_CXFA_LAYOUTMEASURER_H_
