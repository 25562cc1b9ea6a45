#include "xfa/model/pagewidgets/cxfa_comboboxwidget.h"

#include <new>
#include <vector>

#include "base/ckl_matrix.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/widgets/xfa/cxfa_ywlcombobox.h"

namespace xfa_comboboxwidget {

uint32_t EnumOf(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

constexpr int32_t kEventPreOpen = 20;
constexpr int32_t kEventPostOpen = 14;

}  // namespace xfa_comboboxwidget

namespace xcbw = xfa_comboboxwidget;

CXFA_YWLComboBox* CXFA_ComboBoxWidget::GetCombo() const {
  return static_cast<CXFA_YWLComboBox*>(hosted_);
}

CXFA_YWLEdit* CXFA_ComboBoxWidget::EditPart() const {
  return hosted_ ? GetCombo()->GetEditPart() : nullptr;
}

bool CXFA_ComboBoxWidget::TextEntry() {
  return widget_data_ && widget_data_->IsChoiceListAllowTextEntry();
}

CKL_WideString CXFA_ComboBoxWidget::RawValue() {
  CKL_WideString text;
  if (widget_data_) widget_data_->GetFormattedValue(text, kXFAValueRaw);
  return text;
}

int32_t CXFA_ComboBoxWidget::LoadWidget() {
  if (!widget_data_) return 0;
  if (hosted_) return CXFA_FieldWidget::LoadWidget();
  auto* combo = new (std::nothrow) CXFA_YWLComboBox();
  if (!combo) return 0;
  hosted_ = combo;
  combo->Initialize();
  SetHostedWidget(combo);
  combo->SetOwner(this);
  if (CXFA_YWLEdit* edit = combo->GetEditPart()) edit->SetOwner(this);
  combo->LockUpdate();
  std::vector<CKL_WideString> items;
  widget_data_->GetChoiceListItems(items, false);
  for (const CKL_WideString& item : items) combo->AddString(item);
  std::vector<int32_t> selected;
  widget_data_->GetSelectedItems(selected);
  if (selected.empty())
    combo->SetEditText(RawValue());
  else
    combo->SetCurSel(selected[0]);
  UpdateWidgetProperty();
  combo->UnlockUpdate();
  return CXFA_FieldWidget::LoadWidget();
}

void CXFA_ComboBoxWidget::UpdateWidgetProperty() {
  CXFA_YWLComboBox* combo = GetCombo();
  if (!combo || !widget_data_) return;
  uint32_t styles = IsOpen() ? 0 : YWL_XFACOMBO_NOBUTTON;
  if (TextEntry()) styles |= YWL_COMBOBOX_EDITABLE;
  if (CXFA_Node* para = widget_data_->GetPara(false)) {
    CXFA_ParaData data(para);
    const uint32_t h = data.GetHAlign();
    if (h == xcbw::EnumOf(u"right"))
      styles |= 0x208;
    else if (h == xcbw::EnumOf(u"center"))
      styles |= 0x104;
    else if (h == xcbw::EnumOf(u"justify"))
      styles |= 0x10;
    const uint32_t v = data.GetVAlign();
    if (v == xcbw::EnumOf(u"bottom"))
      styles |= 0x80;
    else if (v == xcbw::EnumOf(u"middle"))
      styles |= 0x40;
  }
  combo->ModifyStylesEx(styles, 0xFFFFFFFFu);
  if (CXFA_YWLEdit* edit = combo->GetEditPart()) {
    // The edit part carries the combo box's editability: without text
    // entry it stays read-only, as the combo box's own styles made it.
    uint32_t edit_styles = IsOpen() && TextEntry() ? 0 : YWL_EDIT_READONLY;
    if (widget_data_->GetHorizontalScrollPolicy() != xcbw::EnumOf(u"off"))
      edit_styles |= YWL_EDIT_AUTOHSCROLL;
    edit->ModifyStylesEx(edit_styles, 0xFFFFFFFFu);
  }
}

int32_t CXFA_ComboBoxWidget::UpdateFromData() {
  CXFA_YWLComboBox* combo = GetCombo();
  if (!combo || !widget_data_) return 0;
  std::vector<int32_t> selected;
  widget_data_->GetSelectedItems(selected);
  if (selected.empty()) {
    combo->SetCurSel(-1);
    combo->SetEditText(RawValue());
  } else {
    combo->SetCurSel(selected[0]);
  }
  combo->Update();
  return 1;
}

int32_t CXFA_ComboBoxWidget::IsValueChanged() {
  CXFA_YWLComboBox* combo = GetCombo();
  if (!combo || !widget_data_) return 0;
  CKL_WideString text;
  combo->GetEditText(text);
  const int32_t current = combo->GetCurSel();
  CKL_WideString display;
  // A typed text equal to the current item's display text means that
  // item: its save value is what the field keeps.
  if (current >= 0 && widget_data_->GetChoiceListItem(display, current, kXFAValueRaw) &&
      display == text)
    widget_data_->GetChoiceListItem(text, current, kXFAValueDisplay);
  if (text == RawValue()) return 0;
  pending_text_ = text;
  return 1;
}

int32_t CXFA_ComboBoxWidget::CommitWidgetValue() {
  if (!widget_data_) return 0;
  return widget_data_->SetValueText(pending_text_, kXFAValueRaw, -1) ? 1 : 0;
}

int32_t CXFA_ComboBoxWidget::OnKillFocus(CXFA_Widget* next) {
  CommitData();
  CXFA_FieldWidget::OnKillFocus(next);
  return 1;
}

int32_t CXFA_ComboBoxWidget::GetBBox(CKL_RectF& rect, uint32_t status, int32_t focus_only) {
  if (focus_only) return 0;
  return CXFA_FieldWidget::GetBBox(rect, status, focus_only);
}

int32_t CXFA_ComboBoxWidget::PtInActiveRect(float x, float y) {
  CXFA_YWLComboBox* combo = GetCombo();
  if (!combo) return 0;
  CKL_RectF box;
  combo->GetBBox(box);
  return YWL_RectContains(box, x, y) ? 1 : 0;
}

int32_t CXFA_ComboBoxWidget::OnRButtonUp(uint32_t flags, float x, float y) {
  if (!CXFA_FieldWidget::OnRButtonUp(flags, x, y)) return 0;
  CXFA_FormDocument* document = GetDocument();
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
    host->PopupMenu(this, CKL_PointF{x, y});
  return 1;
}

int32_t CXFA_ComboBoxWidget::OpenDropDown() {
  CXFA_YWLComboBox* combo = GetCombo();
  if (!combo) return 0;
  combo->ShowDropDown(true);
  return 1;
}

// The edit menu, on the edit part.

int32_t CXFA_ComboBoxWidget::CanUndo() {
  return TextEntry() && EditPart() && EditPart()->CanUndo() ? 1 : 0;
}
int32_t CXFA_ComboBoxWidget::CanRedo() {
  return TextEntry() && EditPart() && EditPart()->CanRedo() ? 1 : 0;
}
int32_t CXFA_ComboBoxWidget::Undo() { return TextEntry() && EditPart() ? EditPart()->Undo() : 0; }
int32_t CXFA_ComboBoxWidget::Redo() { return TextEntry() && EditPart() ? EditPart()->Redo() : 0; }
int32_t CXFA_ComboBoxWidget::CanCopy() {
  return EditPart() && EditPart()->CountSelRanges() > 0 ? 1 : 0;
}
int32_t CXFA_ComboBoxWidget::CanCut() {
  return IsOpen() && TextEntry() && EditPart() && EditPart()->CanCut() ? 1 : 0;
}
int32_t CXFA_ComboBoxWidget::CanPaste() { return TextEntry() && IsOpen() ? 1 : 0; }
int32_t CXFA_ComboBoxWidget::CanSelectAll() {
  return EditPart() && EditPart()->GetTextLength() > 0 ? 1 : 0;
}
int32_t CXFA_ComboBoxWidget::Copy(CKL_WideString& text) {
  return EditPart() ? EditPart()->CopySelection(text, true) : 0;
}
int32_t CXFA_ComboBoxWidget::Cut(CKL_WideString& text) {
  return TextEntry() && EditPart() ? EditPart()->CopySelection(text, false) : 0;
}
int32_t CXFA_ComboBoxWidget::Paste(const CKL_WideString& text) {
  return TextEntry() && EditPart() ? EditPart()->Paste(text) : 0;
}
int32_t CXFA_ComboBoxWidget::SelectAll() { return EditPart() ? EditPart()->SelectAll() : 0; }
int32_t CXFA_ComboBoxWidget::Delete() { return EditPart() ? EditPart()->DeleteSelection() : 0; }
int32_t CXFA_ComboBoxWidget::DeSelect() {
  if (CXFA_YWLEdit* edit = EditPart()) edit->ClearSelections();
  return 1;
}

// Item notifications.

void CXFA_ComboBoxWidget::SetItemSelected(int32_t index, bool selected) {
  CXFA_YWLComboBox* combo = GetCombo();
  if (!combo) return;
  combo->SetCurSel(selected ? index : -1);
  combo->Update();
  InvalidateWidget(nullptr);
}

void CXFA_ComboBoxWidget::InsertItem(const CKL_WideString& text, int32_t /*index*/) {
  CXFA_YWLComboBox* combo = GetCombo();
  if (!combo) return;
  combo->AddString(text);
  combo->Update();
  InvalidateWidget(nullptr);
}

void CXFA_ComboBoxWidget::DeleteItem(int32_t index) {
  CXFA_YWLComboBox* combo = GetCombo();
  if (!combo) return;
  if (index == -1)
    combo->DeleteAll();
  else
    combo->DeleteItem(index);
  combo->Update();
  InvalidateWidget(nullptr);
}

// What the combo box reports.

KL_INT32 CXFA_ComboBoxWidget::GetPopupPos(CYWL_Widget*, KL_FLOAT min_height, KL_FLOAT max_height,
                                          const CKL_RectF& anchor, CKL_RectF& popup) {
  CKL_Matrix matrix;
  GetRotateMatrix(matrix);
  CKL_RectF mapped = anchor;
  matrix.TransformRect(mapped);
  CXFA_FormDocument* document = GetDocument();
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
    host->GetPopupPos(this, min_height, max_height, mapped, popup);
  return 1;
}

void CXFA_ComboBoxWidget::OnPreOpen(CYWL_Widget*) { RaiseEvent(xcbw::kEventPreOpen); }

void CXFA_ComboBoxWidget::OnPostOpen(CYWL_Widget*) { RaiseEvent(xcbw::kEventPostOpen); }

void CXFA_ComboBoxWidget::DropFocus() {
  CXFA_FormDocument* document = GetDocument();
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
    host->SetFocusWidget(document, nullptr);
}

void CXFA_ComboBoxWidget::RaiseChange(const CKL_WideString& change) {
  if (!widget_data_) return;
  CXFA_EventParam param;
  param.type = XFA_EVENT_Change;
  param.target = widget_data_;
  param.previous_text = RawValue();
  param.change = change;
  if (CXFA_YWLComboBox* combo = GetCombo()) combo->GetEditText(param.new_text);
  widget_data_->ProcessEvent(XFA_GetEventActivity(XFA_EVENT_Change), &param);
}

void CXFA_ComboBoxWidget::OnSelectChanged(CYWL_Widget*, const std::vector<KL_INT32>&) {
  if (!widget_data_) return;
  CKL_WideString previous = RawValue();
  if (widget_data_->GetChoiceListCommitOn() == xcbw::EnumOf(u"select")) DropFocus();
  CXFA_EventParam param;
  param.type = XFA_EVENT_Change;
  param.target = widget_data_;
  param.previous_text = previous;
  if (CXFA_YWLComboBox* combo = GetCombo()) combo->GetEditText(param.new_text);
  widget_data_->ProcessEvent(XFA_GetEventActivity(XFA_EVENT_Change), &param);
}

void CXFA_ComboBoxWidget::OnTextChanged(CYWL_Widget*, const CKL_WideString& text) {
  RaiseChange(text);
}

void CXFA_ComboBoxWidget::OnAddDoRecord(CYWL_Widget*) {
  CXFA_FormDocument* document = GetDocument();
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr) host->AddDoRecord(this);
}

void CXFA_ComboBoxWidget::GetUIMargin(CXFA_YWLMargin& out) {
  out = CXFA_YWLMargin();
  if (!widget_data_) return;
  CKL_RectF insets;
  widget_data_->GetUIMarginRect(insets);
  out = {insets.left, insets.top, insets.width, insets.height};
}
