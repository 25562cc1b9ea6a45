#include "xfa/model/pagewidgets/cxfa_listboxwidget.h"

#include <new>
#include <vector>

#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/widgets/xfa/cxfa_ywllistbox.h"

namespace xfa_listboxwidget {

uint32_t EnumOf(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

}  // namespace xfa_listboxwidget

namespace xlbw = xfa_listboxwidget;

CXFA_YWLListBox* CXFA_ListBoxWidget::GetList() const {
  return static_cast<CXFA_YWLListBox*>(hosted_);
}

int32_t CXFA_ListBoxWidget::LoadWidget() {
  if (!widget_data_) return 0;
  if (hosted_) return CXFA_FieldWidget::LoadWidget();
  auto* list = new (std::nothrow) CXFA_YWLListBox();
  if (!list) return 0;
  hosted_ = list;
  list->Initialize();
  SetHostedWidget(list);
  list->SetOwner(this);
  list->LockUpdate();
  std::vector<CKL_WideString> items;
  widget_data_->GetChoiceListItems(items, false);
  for (const CKL_WideString& item : items) list->AddString(item, false);
  uint32_t styles = 0;
  if (widget_data_->GetChoiceListOpen() == xlbw::EnumOf(u"multiSelect"))
    styles |= YWL_LISTBOX_MULTISELECT;
  if (CXFA_Node* para = widget_data_->GetPara(false)) {
    const uint32_t h = CXFA_ParaData(para).GetHAlign();
    if (h == xlbw::EnumOf(u"right"))
      styles |= YWL_LISTBOX_ALIGN_RIGHT;
    else if (h == xlbw::EnumOf(u"center"))
      styles |= YWL_LISTBOX_ALIGN_CENTER;
  }
  list->ModifyStylesEx(styles, 0);
  std::vector<int32_t> selected;
  widget_data_->GetSelectedItems(selected);
  for (int32_t index : selected) list->SetSelItem(index, true);
  list->UnlockUpdate();
  return CXFA_FieldWidget::LoadWidget();
}

int32_t CXFA_ListBoxWidget::UpdateFromData() {
  CXFA_YWLListBox* list = GetList();
  if (!list || !widget_data_) return 0;
  list->SetSelItem(-1, false);
  std::vector<int32_t> selected;
  widget_data_->GetSelectedItems(selected);
  for (int32_t index : selected) list->SetSelItem(index, true);
  list->Update();
  return 1;
}

int32_t CXFA_ListBoxWidget::CommitWidgetValue() {
  CXFA_YWLListBox* list = GetList();
  if (!list || !widget_data_) return 0;
  const int32_t count = list->CountSelItems();
  widget_data_->ClearAllSelections();
  for (int32_t i = 0; i < count; ++i) widget_data_->SetItemState(list->GetSelIndex(i), true, false);
  return 1;
}

int32_t CXFA_ListBoxWidget::IsValueChanged() {
  CXFA_YWLListBox* list = GetList();
  if (!list || !widget_data_) return 0;
  std::vector<int32_t> selected;
  widget_data_->GetSelectedItems(selected);
  if (static_cast<int32_t>(selected.size()) != list->CountSelItems()) return 1;
  for (size_t i = 0; i < selected.size(); ++i)
    if (selected[i] != list->GetSelIndex(static_cast<int32_t>(i))) return 1;
  return 0;
}

int32_t CXFA_ListBoxWidget::OnKillFocus(CXFA_Widget* next) {
  CommitData();
  CXFA_FieldWidget::OnKillFocus(next);
  return 1;
}

void CXFA_ListBoxWidget::OnSelectChanged(CYWL_Widget*, const std::vector<KL_INT32>& selected) {
  if (!widget_data_) return;
  CXFA_EventParam param;
  param.type = XFA_EVENT_Change;
  param.target = widget_data_;
  widget_data_->GetFormattedValue(param.previous_text, kXFAValueRaw);
  if (widget_data_->GetChoiceListCommitOn() == xlbw::EnumOf(u"select")) {
    CXFA_FormDocument* document = GetDocument();
    if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
      host->SetFocusWidget(document, nullptr);
  }
  if (!selected.empty() && GetList()) GetList()->GetItemText(selected[0], param.new_text);
  widget_data_->ProcessEvent(XFA_GetEventActivity(XFA_EVENT_Change), &param);
}

void CXFA_ListBoxWidget::GetUIMargin(CXFA_YWLMargin& out) {
  out = CXFA_YWLMargin();
  if (!widget_data_) return;
  CKL_RectF insets;
  widget_data_->GetUIMarginRect(insets);
  out = {insets.left, insets.top, insets.width, insets.height};
}

void CXFA_ListBoxWidget::SetItemSelected(int32_t index, bool selected) {
  CXFA_YWLListBox* list = GetList();
  if (!list) return;
  list->SetSelItem(index, selected);
  list->Update();
  InvalidateWidget(nullptr);
}

void CXFA_ListBoxWidget::InsertItem(const CKL_WideString& text, int32_t /*index*/) {
  CXFA_YWLListBox* list = GetList();
  if (!list) return;
  list->AddString(text, false);
  list->Update();
  InvalidateWidget(nullptr);
}

void CXFA_ListBoxWidget::DeleteItem(int32_t index) {
  CXFA_YWLListBox* list = GetList();
  if (!list) return;
  if (index == -1)
    list->DeleteAll();
  else
    list->DeleteItem(index);
  list->Update();
  InvalidateWidget(nullptr);
}
