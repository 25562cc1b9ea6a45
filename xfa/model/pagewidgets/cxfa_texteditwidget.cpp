#include "xfa/model/pagewidgets/cxfa_texteditwidget.h"

#include <new>
#include <string>

#include "base/ckl_widestring.h"
#include "xfa/formcalc/picture/cxfa_fixeddecimal.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/layout/cxfa_layoutitem.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/xfa/cxfa_ywledit.h"

namespace xfa_texteditwidget {

uint32_t EnumOf(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

constexpr uint32_t kReadOnly = 0x1;
constexpr uint32_t kMultiLine = 0x6;
constexpr uint32_t kAutoHScroll = 0x10;
constexpr uint32_t kVScroll = 0x20;
constexpr uint32_t kNumber = 0x80;
constexpr uint32_t kPassword = 0x100;
constexpr uint32_t kComb = 0x4000;
constexpr uint32_t kUITextEdit = 135;

}  // namespace xfa_texteditwidget

namespace xtew = xfa_texteditwidget;

CXFA_YWLEdit* CXFA_TextEditWidget::GetEdit() { return static_cast<CXFA_YWLEdit*>(hosted_); }

CKL_WideString CXFA_TextEditWidget::FormattedValue(int32_t form) {
  CKL_WideString text;
  if (widget_data_) widget_data_->GetFormattedValue(text, form);
  return text;
}

int32_t CXFA_TextEditWidget::LoadWidget() {
  if (!widget_data_) return 0;
  if (hosted_) return CXFA_FieldWidget::LoadWidget();
  auto* edit = new (std::nothrow) CXFA_YWLEdit();
  if (!edit) return 0;
  hosted_ = edit;
  edit->Initialize();
  SetHostedWidget(edit);
  edit->SetOwner(this);
  edit->LockUpdate();
  edit->SetText(FormattedValue(kXFAValueDisplay));
  UpdateWidgetProperty();
  edit->UnlockUpdate();
  return CXFA_FieldWidget::LoadWidget();
}

uint32_t CXFA_TextEditWidget::AlignmentStyles() {
  CXFA_Node* para = widget_data_ ? widget_data_->GetPara(false) : nullptr;
  if (!para) return 0;
  CXFA_ParaData data(para);
  uint32_t styles = 0;
  const uint32_t h = data.GetHAlign();
  if (h == xtew::EnumOf(u"center"))
    styles |= YWL_EDIT_HALIGN_CENTER;
  else if (h == xtew::EnumOf(u"right"))
    styles |= YWL_EDIT_HALIGN_RIGHT;
  else if (h == xtew::EnumOf(u"justify"))
    styles |= YWL_EDIT_JUSTIFIED;
  const uint32_t v = data.GetVAlign();
  if (v == xtew::EnumOf(u"middle"))
    styles |= YWL_EDIT_VALIGN_CENTER;
  else if (v == xtew::EnumOf(u"bottom"))
    styles |= YWL_EDIT_VALIGN_BOTTOM;
  return styles;
}

void CXFA_TextEditWidget::UpdateWidgetProperty() {
  CXFA_YWLEdit* edit = GetEdit();
  if (!edit || !widget_data_) return;
  const uint32_t off = xtew::EnumOf(u"off");
  uint32_t styles = 0;
  uint32_t widget_styles = 0;
  if (!widget_data_->IsMultiLine()) {
    if (widget_data_->GetHorizontalScrollPolicy() != off) styles = xtew::kAutoHScroll;
  } else {
    styles = xtew::kMultiLine;
    if (widget_data_->GetVerticalScrollPolicy() != off) {
      styles |= xtew::kVScroll;
      widget_styles |= YWL_STYLE_VSCROLL;
    }
  }
  if (!IsOpen()) styles |= 0x3;
  const int32_t cells = widget_data_->GetNumberOfCells();
  const int32_t max = widget_data_->GetMaxChars();
  int32_t limit = max;
  if (cells > 0) {
    limit = cells;
    styles |= xtew::kComb;
  } else if (cells == 0) {
    // A comb without a cell count holds maxChars cells, one at least.
    limit = max > 0 ? max : 1;
    styles |= xtew::kComb;
  }
  edit->SetLimit(limit);
  styles |= AlignmentStyles();
  edit->ModifyStyles(widget_styles, 0xFFFFFFFFu);
  edit->ModifyStylesEx(styles, 0xFFFFFFFFu);
}

void CXFA_NumericEditWidget::UpdateWidgetProperty() {
  CXFA_YWLEdit* edit = GetEdit();
  if (!edit || !widget_data_) return;
  uint32_t styles = xtew::kNumber;
  if (widget_data_->GetHorizontalScrollPolicy() != xtew::EnumOf(u"off"))
    styles |= xtew::kAutoHScroll;
  const int32_t cells = widget_data_->GetNumberOfCells();
  if (cells > 0) {
    edit->SetLimit(cells);
    styles |= xtew::kComb;
  }
  styles |= AlignmentStyles();
  if (!IsOpen()) styles |= xtew::kReadOnly;
  edit->ModifyStylesEx(styles, 0xFFFFFFFFu);
}

bool CXFA_NumericEditWidget::OnValidate(CYWL_Widget*, const CKL_WideString& text) {
  if (!widget_data_) return false;
  std::u16string picture;
  if (widget_data_->GetPictureContent(picture, kXFAValueEdit) && !picture.empty()) return true;
  // The text holds fewer digits than it has characters, so places beyond
  // that accept exactly what that many accept: a form's huge counts must not
  // build a picture of their size at every keystroke.
  const int32_t most = text.GetLength() + 1;
  const auto places = [most](int32_t count) { return count > most ? most : count; };
  XFA_BuildNumericPicture(picture, places(widget_data_->GetLeadDigits()),
                          places(widget_data_->GetFracDigits()), true);
  return XFA_MatchNumericPicture(
      std::u16string(static_cast<const char16_t*>(text), text.GetLength()), picture,
      widget_data_->GetLocale());
}

void CXFA_PasswordEditWidget::UpdateWidgetProperty() {
  CXFA_YWLEdit* edit = GetEdit();
  if (!edit || !widget_data_) return;
  CKL_WideString alias;
  widget_data_->GetPasswordChar(alias);
  if (alias.IsEmpty()) alias = CKL_WideString(u"*");
  edit->SetAliasChar(alias[0]);
  uint32_t styles = xtew::kPassword;
  if (widget_data_->GetHorizontalScrollPolicy() != xtew::EnumOf(u"off"))
    styles |= xtew::kAutoHScroll;
  if (!IsOpen()) styles |= xtew::kReadOnly;
  styles |= AlignmentStyles();
  edit->ModifyStylesEx(styles, 0xFFFFFFFFu);
}

int32_t CXFA_TextEditWidget::PerformLayout() {
  CXFA_FieldWidget::PerformLayout();
  RefreshEarlierPiecesHeight();
  return 1;
}

bool CXFA_TextEditWidget::ShowsCaptionOnThisPiece(uint32_t placement) {
  // A text field split over pages shows a caption above it on its first
  // piece and one below it on its last.
  if (!widget_data_ || widget_data_->GetUIType() != xtew::kUITextEdit || !layout_item_) return true;
  if (placement == xtew::EnumOf(u"top")) return layout_item_->previous == nullptr;
  if (placement == xtew::EnumOf(u"bottom")) return layout_item_->next == nullptr;
  return true;
}

void CXFA_TextEditWidget::RefreshEarlierPiecesHeight() {
  CXFA_YWLEdit* edit = GetEdit();
  if (!edit || !widget_data_) return;
  // The text shown on the field's earlier pieces scrolls out of this one.
  float height = 0;
  for (CXFA_Widget* w = widget_data_->GetNextWidget(nullptr); w && w != this;
       w = widget_data_->GetNextWidget(w))
    height += static_cast<CXFA_FieldWidget*>(w)->GetUIRect().height;
  edit->SetScrollOffset(height);
}

void CXFA_TextEditWidget::UpdateWidgetRect() {
  if (!hosted_) return;
  CKL_RectF rect = ui_rect_;
  if (rect.width < 1) rect.width = 1;
  hosted_->SetWidgetRect(rect);
}

int32_t CXFA_TextEditWidget::UpdateFromData() {
  CXFA_YWLEdit* edit = GetEdit();
  if (!edit) return 0;
  edit->SetText(FormattedValue(IsFocused() ? kXFAValueEdit : kXFAValueDisplay));
  edit->Update();
  return 1;
}

int32_t CXFA_TextEditWidget::OnLButtonDown(uint32_t flags, float x, float y) {
  // Read-only text may still be selected: no access test.
  if (!hosted_ || !PtInActiveRect(x, y)) return 0;
  if (!IsFocused()) {
    status_ |= kXFAWidgetStatusFocused;
    UpdateFromData();
    InvalidateWidget(nullptr);
  }
  button_down_ = 1;
  SendMouse(flags, x, y, YWL_MOUSE_LBUTTONDOWN);
  RaiseEvent(9);
  return 1;
}

int32_t CXFA_TextEditWidget::OnRButtonDown(uint32_t flags, float x, float y) {
  if (!hosted_ || !IsOpen() || !PtInActiveRect(x, y)) return 0;
  if (!IsFocused()) {
    status_ |= kXFAWidgetStatusFocused;
    UpdateFromData();
    InvalidateWidget(nullptr);
  }
  button_down_ = 1;
  SendMouse(flags, x, y, YWL_MOUSE_RBUTTONDOWN);
  return 1;
}

int32_t CXFA_TextEditWidget::OnRButtonUp(uint32_t flags, float x, float y) {
  if (!CXFA_FieldWidget::OnRButtonUp(flags, x, y)) return 0;
  CXFA_FormDocument* document = GetDocument();
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr)
    host->PopupMenu(this, CKL_PointF{x, y});
  return 1;
}

int32_t CXFA_TextEditWidget::OnSetFocus(CXFA_Widget* previous) {
  const bool was_focused = IsFocused();
  CXFA_Widget::OnSetFocus(previous);
  status_ |= kXFAWidgetStatusFocused;
  if (!was_focused) {
    UpdateFromData();
    InvalidateWidget(nullptr);
  }
  if (hosted_) {
    CYWL_MsgSetFocus message;
    message.dest = hosted_;
    SendToWidget(&message);
  }
  RaiseEvent(XFA_EVENT_Enter);
  return 1;
}

int32_t CXFA_TextEditWidget::OnKillFocus(CXFA_Widget* next) {
  if (hosted_) {
    CYWL_MsgSetFocus message;
    message.source = hosted_;
    SendToWidget(&message);
  }
  status_ &= ~0xFF00u;
  RefreshEarlierPiecesHeight();
  CommitData();
  UpdateFromData();
  RaiseEvent(XFA_EVENT_Exit);
  if (IsAutoSized())
    if (CXFA_DocView* view = doc_view_ ? doc_view_ : widget_data_->GetDocView())
      view->MarkLayoutIncomplete();
  InvalidateWidget(nullptr);
  CXFA_Widget::OnKillFocus(next);
  return 1;
}

int32_t CXFA_TextEditWidget::CommitWidgetValue() {
  CXFA_YWLEdit* edit = GetEdit();
  if (!edit || !widget_data_) return 0;
  CKL_WideString text;
  edit->GetText(text);
  if (!widget_data_->SetValueText(text, kXFAValueEdit, -1)) return 0;
  // The field's pieces on other pages show the committed value too.
  widget_data_->InvalidateOtherWidgets(this);
  return 1;
}

int32_t CXFA_TextEditWidget::IsValueChanged() {
  CXFA_YWLEdit* edit = GetEdit();
  if (!edit) return 0;
  CKL_WideString text;
  edit->GetText(text);
  return text == FormattedValue(kXFAValueEdit) ? 0 : 1;
}

// The edit menu.

int32_t CXFA_TextEditWidget::CanUndo() { return GetEdit() && GetEdit()->CanUndo() ? 1 : 0; }
int32_t CXFA_TextEditWidget::CanRedo() { return GetEdit() && GetEdit()->CanRedo() ? 1 : 0; }
int32_t CXFA_TextEditWidget::Undo() { return GetEdit() ? GetEdit()->Undo() : 0; }
int32_t CXFA_TextEditWidget::Redo() { return GetEdit() ? GetEdit()->Redo() : 0; }
int32_t CXFA_TextEditWidget::CanCopy() {
  return GetEdit() && GetEdit()->CountSelRanges() > 0 ? 1 : 0;
}
int32_t CXFA_TextEditWidget::CanCut() {
  return GetEdit() && IsOpen() && GetEdit()->CanCut() ? 1 : 0;
}
int32_t CXFA_TextEditWidget::CanPaste() { return GetEdit() && IsOpen() ? 1 : 0; }
int32_t CXFA_TextEditWidget::CanSelectAll() {
  return GetEdit() && GetEdit()->GetTextLength() > 0 ? 1 : 0;
}
int32_t CXFA_TextEditWidget::Copy(CKL_WideString& text) {
  return GetEdit() ? GetEdit()->CopySelection(text, true) : 0;
}
int32_t CXFA_TextEditWidget::Cut(CKL_WideString& text) {
  return GetEdit() && IsOpen() ? GetEdit()->CopySelection(text, false) : 0;
}
int32_t CXFA_TextEditWidget::Paste(const CKL_WideString& text) {
  return GetEdit() && IsOpen() ? GetEdit()->Paste(text) : 0;
}
int32_t CXFA_TextEditWidget::SelectAll() { return GetEdit() ? GetEdit()->SelectAll() : 0; }
int32_t CXFA_TextEditWidget::Delete() {
  return GetEdit() && IsOpen() ? GetEdit()->DeleteSelection() : 0;
}
int32_t CXFA_TextEditWidget::DeSelect() {
  if (CXFA_YWLEdit* edit = GetEdit()) edit->ClearSelections();
  return 1;
}

// What the edit reports.

void CXFA_TextEditWidget::OnTextChanged(CYWL_Widget*, const CKL_WideString& text) {
  CXFA_YWLEdit* edit = GetEdit();
  if (!widget_data_ || !edit) return;
  CXFA_EventParam param;
  param.type = XFA_EVENT_Change;
  param.target = widget_data_;
  param.change = text;
  edit->GetText(param.new_text);
  if (edit->CountSelRanges() > 0) {
    int32_t start = 0;
    const int32_t count = edit->GetSelRange(0, start);
    param.sel_start = start;
    param.sel_end = start + count;
  }
  widget_data_->ProcessEvent(XFA_GetEventActivity(XFA_EVENT_Change), &param);
}

void CXFA_TextEditWidget::OnTextFull(CYWL_Widget*) { RaiseEvent(XFA_EVENT_Full); }

void CXFA_TextEditWidget::OnAddDoRecord(CYWL_Widget*) {
  CXFA_FormDocument* document = GetDocument();
  if (IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr) host->AddDoRecord(this);
}

bool CXFA_TextEditWidget::GetBorder(CXFA_YWLBorderData& out, CYWL_Widget*) {
  CXFA_Node* ui_border = widget_data_ ? widget_data_->GetUIBorder(false) : nullptr;
  if (!ui_border) return false;
  const CXFA_StrokeData edge = CXFA_BorderData(ui_border).GetEdge(0);
  if (!edge.GetNode()) return false;
  out.color = edge.GetColor();
  out.thickness = edge.GetThickness();
  return true;
}

void CXFA_TextEditWidget::GetUIMargin(CXFA_YWLMargin& out) {
  out = CXFA_YWLMargin();
  if (!widget_data_) return;
  CKL_RectF insets;
  widget_data_->GetUIMarginRect(insets);
  out = {insets.left, insets.top, insets.width, insets.height};
}
