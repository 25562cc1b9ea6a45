#include "xfa/model/text/cxfa_textprovider.h"

#include <vector>

#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_textprovider {

KL_UINT32 ElementId(const char16_t* name) { return XFA_GetElementByName(name)->element; }

bool IsExData(const CXFA_Node* node) { return node && node->GetElement() == ElementId(u"exData"); }

// The first child of the value child of node: the value's content.
CXFA_Node* ValueContent(CXFA_Node* node) {
  CXFA_Node* value = node ? node->GetChildByElement(0, ElementId(u"value"), false) : nullptr;
  return value ? value->GetFirstChild() : nullptr;
}

bool HasName(CXFA_Node* node, const char16_t* name) {
  CKL_WideString value;
  return node->GetAttribute(u"name", value, false, true) && value == name;
}

// The page of the widget data's first page widget, or -1 without one.
int32_t FirstWidgetPage(CXFA_WidgetData* data) {
  CXFA_Widget* widget = data ? data->GetNextWidget(nullptr) : nullptr;
  CXFA_PageView* page = widget ? widget->GetPageView() : nullptr;
  return page ? page->GetPageIndex() : -1;
}

// The page of an entry of the id map: its own first widget's, else that of
// the nearest earlier sibling with one, else 0.
int32_t EntryPage(CXFA_WidgetData* data) {
  int32_t page = FirstWidgetPage(data);
  CXFA_Node* node = data->GetNode();
  CXFA_Node* parent = node->GetParent();
  if (page < 0 && parent) {
    std::vector<CXFA_Node*> before;
    for (CXFA_Node* sibling = parent->GetFirstChild(); sibling && sibling != node;
         sibling = sibling->GetNextSibling())
      before.push_back(sibling);
    for (auto it = before.rbegin(); page < 0 && it != before.rend(); ++it)
      page = FirstWidgetPage(CXFA_WidgetData::FromNode(*it));
  }
  return page < 0 ? 0 : page;
}

}  // namespace xfa_textprovider

namespace xfa_tp = xfa_textprovider;

CXFA_Node* CXFA_TextProvider::GetTextNode(bool& rich) {
  rich = false;
  if (text_node_) {
    rich = xfa_tp::IsExData(text_node_);
    return text_node_;
  }
  CXFA_Node* container = data_ ? data_->GetNode() : nullptr;
  if (!container) return nullptr;
  switch (source_) {
    case XFA_TEXTPROVIDER_Text: {
      CKL_WideString own;
      if (container->GetContent(own, false, false)) return container;
      CXFA_Node* content = xfa_tp::ValueContent(container);
      rich = xfa_tp::IsExData(content);
      return content;
    }
    case XFA_TEXTPROVIDER_Datasets: {
      CXFA_Node* bound = data_->GetBoundDataNode();
      rich = bound && bound->GetFirstChild();
      return bound;
    }
    case XFA_TEXTPROVIDER_Caption: {
      CXFA_Node* content = xfa_tp::ValueContent(data_->GetCaption(false));
      rich = xfa_tp::IsExData(content);
      return content;
    }
    case XFA_TEXTPROVIDER_Rollover:
    case XFA_TEXTPROVIDER_Down: {
      const char16_t* name = source_ == XFA_TEXTPROVIDER_Rollover ? u"rollover" : u"down";
      const KL_UINT32 items = xfa_tp::ElementId(u"items");
      // A button may carry several items lists; any of them may hold it.
      for (CXFA_Node* list = container->GetFirstChild(); list; list = list->GetNextSibling()) {
        if (list->GetElement() != items) continue;
        for (CXFA_Node* item = list->GetFirstChild(); item; item = item->GetNextSibling())
          if (xfa_tp::HasName(item, name)) return item;
      }
      return nullptr;
    }
    default:
      return nullptr;
  }
}

CXFA_Node* CXFA_TextProvider::GetParaNode() {
  if (!data_) return nullptr;
  if (source_ == XFA_TEXTPROVIDER_Text) return data_->GetPara(false);
  CXFA_Node* caption = data_->GetCaption(true);
  return caption ? caption->GetChildByElement(0, xfa_tp::ElementId(u"para"), false) : nullptr;
}

CXFA_Node* CXFA_TextProvider::GetFontNode() {
  if (!data_) return nullptr;
  if (source_ != XFA_TEXTPROVIDER_Text) {
    CXFA_Node* caption = data_->GetCaption(true);
    if (CXFA_Node* font =
            caption ? caption->GetChildByElement(0, xfa_tp::ElementId(u"font"), false) : nullptr)
      return font;
  }
  return data_->GetFont();
}

CXFA_Document* CXFA_TextProvider::GetDocument() {
  CXFA_Node* node = data_ ? data_->GetNode() : nullptr;
  return node ? node->GetDocument() : nullptr;
}

bool CXFA_TextProvider::GetEmbeddedObject(bool look_up_id, bool raw,
                                          const CKL_WideString& reference, CKL_WideString& value) {
  if (source_ != XFA_TEXTPROVIDER_Text || !data_) return false;
  if (!look_up_id) return true;
  auto* view = dynamic_cast<CXFA_FormDocView*>(data_->GetDocView());
  const std::vector<CXFA_WidgetData*>* entries = view ? view->FindById(reference) : nullptr;
  if (!entries || entries->empty()) return false;
  int32_t page = xfa_tp::FirstWidgetPage(data_);
  if (page < 0) page = 0;
  CXFA_WidgetData* found = nullptr;
  for (CXFA_WidgetData* entry : *entries) {
    CKL_WideString id;
    // Hashes may collide: the id itself must match.
    if (!entry || !entry->GetNode()->GetAttribute(u"id", id, true, true) || id != reference)
      continue;
    if (xfa_tp::EntryPage(entry) == page) {
      found = entry;
      break;
    }
  }
  if (!found) found = entries->back();
  if (!found) return false;
  found->GetFormattedValue(value, raw ? kXFAValueRaw : kXFAValueDisplay);
  return true;
}
