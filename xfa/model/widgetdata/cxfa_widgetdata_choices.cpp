// The choice-list and check-button operations of CXFA_WidgetData: items
// lists, selections kept in the value and the data, and check states of
// buttons alone and in exclusion groups.
#include "xfa/model/cxfa_widgetdata.h"

#include "xfa/model/cxfa_docview.h"

#include <new>

#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/pagewidgets/cxfa_comboboxwidget.h"
#include "xfa/model/pagewidgets/cxfa_listboxwidget.h"
#include "xfa/model/schema/xfa_schema.h"

namespace xfa_widgetchoices {

constexpr KL_UINT32 kElementItems = 193;
constexpr KL_UINT32 kElementText = 48;
constexpr KL_UINT32 kElementExData = 124;
constexpr KL_UINT32 kElementField = 58;
constexpr KL_UINT32 kElementExclGroup = 70;
constexpr KL_UINT32 kElementCheckButton = 7;
constexpr KL_UINT32 kAttrSave = 143;
constexpr KL_UINT32 kAttrPresence = 76;
constexpr KL_UINT32 kAttrTextEntry = 156;
constexpr KL_UINT32 kEnumMultiSelect = 107;
constexpr KL_UINT32 kEnumVisible = 32;
constexpr KL_UINT32 kEnumHidden = 104;

CKL_WideString ContentOf(CXFA_Node* node) {
  CKL_WideString text;
  if (node) node->GetContent(text, true, false);
  return text;
}

bool IsSaveList(CXFA_Node* items) {
  bool save = false;
  return items && items->GetBooleanAttribute(kAttrSave, save, true, true) && save;
}

CXFA_Node* ChildAt(CXFA_Node* parent, int32_t index) {
  if (!parent || index < 0) return nullptr;
  CXFA_Node* child = parent->GetFirstChild();
  for (; child && index > 0; --index) child = child->GetNextSibling();
  return child;
}

int32_t CountOf(CXFA_Node* parent) {
  int32_t count = 0;
  for (CXFA_Node* child = parent ? parent->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling())
    ++count;
  return count;
}

CXFA_Node* NewValueChild(CXFA_Node* data, const CKL_WideString& text) {
  auto* child = new (std::nothrow) CXFA_XMLNode(data->GetDocument(), XFA_PACKET_Data, u"value");
  if (!child) return nullptr;
  data->InsertChild(-1, child);
  child->SetContent(text, false);
  return child;
}

void RemoveAllChildren(CXFA_Node* node) {
  while (node && node->GetFirstChild()) node->RemoveChildAt(0, true);
}

std::u16string ToU16(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

// Hands each page widget of the field to tell, as a list box or as a
// drop-down list, up to the first piece that is not loaded (the pieces
// after it have no hosted widget to tell either).
template <typename Tell>
void TellChoiceWidgets(CXFA_WidgetData* data, Tell tell) {
  for (CXFA_Widget* widget = data->GetNextWidget(nullptr); widget;
       widget = data->GetNextWidget(widget)) {
    if (!widget->IsLoaded()) break;
    if (auto* list = dynamic_cast<CXFA_ListBoxWidget*>(widget))
      tell(list);
    else if (auto* combo = dynamic_cast<CXFA_ComboBoxWidget*>(widget))
      tell(combo);
  }
}

}  // namespace xfa_widgetchoices

namespace xfa_wc = xfa_widgetchoices;

bool CXFA_WidgetData::IsMultiSelect() { return GetChoiceListOpen() == xfa_wc::kEnumMultiSelect; }

void CXFA_WidgetData::GetItemsLists(CXFA_Node*& display, CXFA_Node*& save) {
  display = save = nullptr;
  if (!node_) return;
  CXFA_Node* first = node_->GetChildByElement(0, xfa_wc::kElementItems, false);
  if (!first) return;
  CXFA_Node* second = node_->GetChildByElement(1, xfa_wc::kElementItems, false);
  if (!second) {
    display = save = first;
  } else if (xfa_wc::IsSaveList(first)) {
    save = first;
    display = second;
  } else {
    display = first;
    save = second;
  }
}

int32_t CXFA_WidgetData::CountChoiceListItems() {
  CXFA_Node* first = node_ ? node_->GetChildByElement(0, xfa_wc::kElementItems, false) : nullptr;
  return xfa_wc::CountOf(first);
}

bool CXFA_WidgetData::GetChoiceListItem(CKL_WideString& text, int32_t index, int32_t form) {
  CXFA_Node* display = nullptr;
  CXFA_Node* save = nullptr;
  GetItemsLists(display, save);
  CXFA_Node* item = xfa_wc::ChildAt(form != kXFAValueRaw ? save : display, index);
  if (!item) return false;
  text = xfa_wc::ContentOf(item);
  return true;
}

void CXFA_WidgetData::GetChoiceListItems(std::vector<CKL_WideString>& items, bool save_value) {
  CXFA_Node* display = nullptr;
  CXFA_Node* save = nullptr;
  GetItemsLists(display, save);
  CXFA_Node* list = save_value ? save : display;
  for (CXFA_Node* item = list ? list->GetFirstChild() : nullptr; item;
       item = item->GetNextSibling())
    items.push_back(xfa_wc::ContentOf(item));
}

void CXFA_WidgetData::GetSelectedItemsValue(std::vector<CKL_WideString>& values) {
  SyncValue(false);
  if (!IsMultiSelect()) {
    const std::u16string& text = GetValueCache().GetText();
    values.push_back(CKL_WideString(text.c_str(), static_cast<int>(text.size())));
    return;
  }
  CXFA_Node* data = GetBoundDataNode();
  for (CXFA_Node* child = data ? data->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling())
    values.push_back(xfa_wc::ContentOf(child));
}

int32_t CXFA_WidgetData::CountSelectedItems() {
  std::vector<CKL_WideString> values;
  GetSelectedItemsValue(values);
  CXFA_Node* ui = GetUINode();
  bool text_entry = false;
  if (ui) ui->GetBooleanAttribute(xfa_wc::kAttrTextEntry, text_entry, true, true);
  if (IsListBox() || !text_entry) return static_cast<int32_t>(values.size());
  std::vector<CKL_WideString> saves;
  GetChoiceListItems(saves, true);
  int32_t count = 0;
  for (const CKL_WideString& value : values) {
    for (const CKL_WideString& save : saves) {
      if (save == value) {
        ++count;
        break;
      }
    }
  }
  return count;
}

int32_t CXFA_WidgetData::GetSelectedItem(int32_t n) {
  std::vector<CKL_WideString> values;
  GetSelectedItemsValue(values);
  if (n < 0 || n >= static_cast<int32_t>(values.size())) return -1;
  std::vector<CKL_WideString> saves;
  GetChoiceListItems(saves, true);
  for (size_t i = 0; i < saves.size(); ++i) {
    if (saves[i] == values[n]) return static_cast<int32_t>(i);
  }
  return -1;
}

void CXFA_WidgetData::GetSelectedItems(std::vector<int32_t>& indexes) {
  std::vector<CKL_WideString> values;
  GetSelectedItemsValue(values);
  std::vector<CKL_WideString> saves;
  GetChoiceListItems(saves, true);
  for (const CKL_WideString& value : values) {
    for (size_t i = 0; i < saves.size(); ++i) {
      if (saves[i] == value) {
        indexes.push_back(static_cast<int32_t>(i));
        break;
      }
    }
  }
}

bool CXFA_WidgetData::GetItemState(int32_t index) {
  std::vector<CKL_WideString> saves;
  GetChoiceListItems(saves, true);
  if (index < 0 || index >= static_cast<int32_t>(saves.size())) return false;
  std::vector<CKL_WideString> values;
  GetSelectedItemsValue(values);
  for (const CKL_WideString& value : values) {
    if (value == saves[index]) return true;
  }
  return false;
}

void CXFA_WidgetData::SetItemState(int32_t index, bool selected, bool notify) {
  CXFA_Node* data = GetBoundDataNode();
  if (!data) return;
  std::vector<CKL_WideString> saves;
  GetChoiceListItems(saves, true);
  if (index < 0 || index >= static_cast<int32_t>(saves.size())) return;
  std::vector<CKL_WideString> values;
  GetSelectedItemsValue(values);
  int32_t position = -1;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] == saves[index]) {
      position = static_cast<int32_t>(i);
      break;
    }
  }
  const CKL_WideString& save = saves[index];
  if (IsMultiSelect()) {
    if (selected && position < 0) {
      xfa_wc::NewValueChild(data, save);
      std::u16string text = value_->GetText();
      if (!text.empty()) text += u"\n";
      text += xfa_wc::ToU16(save);
      value_->SetText(text);
      node_->SetContent(CKL_WideString(text.c_str(), static_cast<int>(text.size())), true);
    } else if (!selected && position >= 0) {
      data->RemoveChildAt(position, true);
    }
  } else if (selected) {
    data->SetContent(save, true);
    value_->SetText(xfa_wc::ToU16(save));
    node_->SetContent(save, true);
  } else {
    data->SetContent(CKL_WideString(), true);
    value_->SetText(std::u16string());
  }
  if (notify)
    xfa_wc::TellChoiceWidgets(this,
                              [&](auto* widget) { widget->SetItemSelected(index, selected); });
}

void CXFA_WidgetData::ClearAllSelections() {
  CXFA_Node* data = GetBoundDataNode();
  if (!data) return;
  if (IsMultiSelect()) xfa_wc::RemoveAllChildren(data);
  data->SetContent(CKL_WideString(), true);
  SyncValue(false);
  value_->SetText(std::u16string());
  node_->SetContent(CKL_WideString(), true);
}

void CXFA_WidgetData::InsertItemText(CXFA_Node* items, const CKL_WideString& text, int32_t index) {
  if (!items) return;
  auto* item =
      new (std::nothrow) CXFA_Node(items->GetDocument(), items->GetPacket(), xfa_wc::kElementText);
  if (!item) return;
  // A position past the end of the list adds the item at its end; the
  // list refuses a position past its end and leaves the node to its maker.
  items->InsertChild(index, item);
  if (item->GetParent() != items) items->InsertChild(-1, item);
  if (item->GetParent() != items) {
    delete item;
    return;
  }
  item->SetContent(text, false);
}

void CXFA_WidgetData::InsertItem(const CKL_WideString& label, const CKL_WideString& value,
                                 int32_t index, bool notify) {
  if (!node_) return;
  const CKL_WideString& save_text = value.IsEmpty() ? label : value;
  CXFA_Node* first = node_->GetChildByElement(0, xfa_wc::kElementItems, false);
  CXFA_Node* second = node_->GetChildByElement(1, xfa_wc::kElementItems, false);
  if (!first) {
    CXFA_Node* save = AddChildElement(xfa_wc::kElementItems);
    save->SetAttribute(u"save", u"1", true);
    InsertItemText(save, save_text, index);
    InsertItemText(AddChildElement(xfa_wc::kElementItems), label, index);
  } else if (!second) {
    first->SetAttribute(u"save", u"0", true);
    first->SetEnumAttribute(xfa_wc::kAttrPresence, XFA_ATTRIBUTETYPE_Enum, xfa_wc::kEnumVisible,
                            true);
    CXFA_Node* save = AddChildElement(xfa_wc::kElementItems);
    save->SetAttribute(u"save", u"1", true);
    save->SetEnumAttribute(xfa_wc::kAttrPresence, XFA_ATTRIBUTETYPE_Enum, xfa_wc::kEnumHidden,
                           true);
    for (CXFA_Node* item = first->GetFirstChild(); item; item = item->GetNextSibling())
      InsertItemText(save, xfa_wc::ContentOf(item), -1);
    InsertItemText(first, label, index);
    InsertItemText(save, save_text, index);
  } else {
    const bool first_saves = xfa_wc::IsSaveList(first);
    InsertItemText(first, first_saves ? save_text : label, index);
    InsertItemText(second, first_saves ? label : save_text, index);
  }
  // The host draws the widgets of a laid-out static form itself: it hears
  // of the item with its label and value (borrowed for the call).
  if (view_ && view_->IsStaticAndLaidOut())
    NotifyWidgets(kXFAWidgetEventItemAdded, reinterpret_cast<intptr_t>(&label),
                  reinterpret_cast<intptr_t>(&save_text), nullptr);
  if (notify)
    xfa_wc::TellChoiceWidgets(this, [&](auto* widget) { widget->InsertItem(label, index); });
}

bool CXFA_WidgetData::DeleteItem(int32_t index, bool notify) {
  if (!node_ || !node_->GetChildByElement(0, xfa_wc::kElementItems, false)) return false;
  if (index >= CountChoiceListItems() || index < -1) return false;
  if (index == -1) {
    if (CXFA_Node* data = GetBoundDataNode()) {
      xfa_wc::RemoveAllChildren(data);
      data->SetContent(CKL_WideString(), true);
    }
  } else {
    SetItemState(index, false, false);
  }
  for (int32_t i = 0;; ++i) {
    CXFA_Node* items = node_->GetChildByElement(i, xfa_wc::kElementItems, false);
    if (!items) break;
    if (index == -1) {
      xfa_wc::RemoveAllChildren(items);
    } else if (index < xfa_wc::CountOf(items)) {
      items->RemoveChildAt(index, true);
    }
  }
  if (view_ && view_->IsStaticAndLaidOut())
    NotifyWidgets(kXFAWidgetEventItemRemoved, index, 0, nullptr);
  if (notify) xfa_wc::TellChoiceWidgets(this, [&](auto* widget) { widget->DeleteItem(index); });
  return true;
}

void CXFA_WidgetData::GetBoundItem(const CKL_WideString& display_text, CKL_WideString& out) {
  CXFA_Node* display = nullptr;
  CXFA_Node* save = nullptr;
  GetItemsLists(display, save);
  if (!display) return;
  if (display == save) {
    out = display_text;
    return;
  }
  int32_t index = 0;
  for (CXFA_Node* item = display->GetFirstChild(); item; item = item->GetNextSibling(), ++index) {
    if (xfa_wc::ContentOf(item) == display_text) {
      if (CXFA_Node* saved = xfa_wc::ChildAt(save, index)) out = xfa_wc::ContentOf(saved);
      return;
    }
  }
}

int32_t CXFA_WidgetData::GetCheckState() {
  CXFA_WidgetData* group = GetExclGroup();
  CKL_WideString text;
  (group ? group : this)->GetFormattedValue(text, kXFAValueRaw);
  CXFA_Node* items = node_ ? node_->GetChildByElement(0, xfa_wc::kElementItems, false) : nullptr;
  int32_t index = 0;
  for (CXFA_Node* item = items ? items->GetFirstChild() : nullptr; item;
       item = item->GetNextSibling(), ++index) {
    if (xfa_wc::ContentOf(item) == text) return index;
  }
  return 1;
}

void CXFA_WidgetData::SetCheckState(int32_t state, bool /*notify*/) {
  if (!node_) return;
  CXFA_Node* items = node_->GetChildByElement(0, xfa_wc::kElementItems, false);
  if (IsInExclGroup()) {
    CKL_WideString text;
    if (state != 1 && items) text = xfa_wc::ContentOf(items->GetFirstChild());
    CXFA_Node* group_node = node_->GetParent();
    if (CXFA_WidgetData* group = GetExclGroup()) group->SetValueText(text, kXFAValueRaw, -1);
    for (CXFA_Node* child = group_node->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (child->GetElement() != xfa_wc::kElementField) continue;
      child->SetContent(child == node_ ? text : CKL_WideString(), true);
    }
    return;
  }
  if (!items) return;
  CKL_WideString text;
  if (state >= 0) {
    if (CXFA_Node* item = xfa_wc::ChildAt(items, state)) text = xfa_wc::ContentOf(item);
  }
  SetValueText(text, kXFAValueRaw, -1);
}

void CXFA_WidgetData::SetExclGroupMembers(const CKL_WideString& value) {
  if (!node_ || node_->GetElement() != xfa_wc::kElementExclGroup) return;
  for (CXFA_Node* child = node_->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (child->GetElement() != xfa_wc::kElementField) continue;
    CXFA_Node* items = child->GetChildByElement(0, xfa_wc::kElementItems, false);
    const CKL_WideString on = xfa_wc::ContentOf(items ? items->GetFirstChild() : nullptr);
    child->SetContent(!value.IsEmpty() && on == value ? value : CKL_WideString(), true);
  }
}

bool CXFA_WidgetData::GetNamedCaption(const char16_t* name, CKL_WideString& caption,
                                      bool& is_rich) {
  CXFA_Node* items = node_ ? node_->GetChildByElement(0, xfa_wc::kElementItems, false) : nullptr;
  for (CXFA_Node* item = items ? items->GetFirstChild() : nullptr; item;
       item = item->GetNextSibling()) {
    CKL_WideString item_name;
    item->GetAttribute(u"name", item_name, false, true);
    if (!(item_name == name)) continue;
    caption = xfa_wc::ContentOf(item);
    is_rich = item->GetElement() == xfa_wc::kElementExData;
    return !caption.IsEmpty();
  }
  return false;
}

bool CXFA_WidgetData::GetRolloverCaption(CKL_WideString& caption, bool& is_rich) {
  return GetNamedCaption(u"rollover", caption, is_rich);
}

bool CXFA_WidgetData::GetDownCaption(CKL_WideString& caption, bool& is_rich) {
  return GetNamedCaption(u"down", caption, is_rich);
}
