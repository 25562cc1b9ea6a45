#include "forms/creader_editfieldfiller.h"

#include "annot/framework/actions/creader_fieldeventdata.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_widget.h"
#include "widgets/cpwl_edit.h"

namespace editfieldfiller {

constexpr uint32_t kReturn = 13;
constexpr uint32_t kEscape = 27;

}  // namespace editfieldfiller

CReader_EditFieldFiller::CReader_EditFieldFiller(CReader_App* app, CReader_Widget* widget)
    : CReader_FieldFiller(app, widget) {}

int32_t CReader_EditFieldFiller::OnChar(CReader_Annot* annot, uint32_t character, uint32_t flags) {
  if (character == editfieldfiller::kReturn && ReturnEndsEditing()) {
    CReader_PageView* page_view = FindPageView();
    SetFocused(IsFocused() ? 0 : 1);
    InvalidateViewBBox(page_view);
    if (!IsFocused()) {
      if (!CommitValue(page_view)) return 0;
      DestroyWidget(page_view);
      return 1;
    }
    if (CPWL_Wnd* widget = GetWidget(page_view, true)) widget->SetFocus();
  } else if (character == editfieldfiller::kEscape) {
    EndEditing(FindPageView(), true);
    return 1;
  }
  return CReader_FieldFiller::OnChar(annot, character, flags);
}

// --- Edit menu -----------------------------------------------------------------

int32_t CReader_EditFieldFiller::CanSelectAll(IReader_Document* doc) {
  CPWL_Edit* edit = CommandEdit(doc);
  return edit && edit->CanSelectAll() ? 1 : 0;
}

int32_t CReader_EditFieldFiller::CanDelete(IReader_Document* doc) {
  CPWL_Edit* edit = CommandEdit(doc);
  return edit && edit->CanClear() ? 1 : 0;
}

int32_t CReader_EditFieldFiller::CanCopy(IReader_Document* doc) {
  CPWL_Edit* edit = CommandEdit(doc);
  return edit && edit->CanCopy() ? 1 : 0;
}

int32_t CReader_EditFieldFiller::CanCut(IReader_Document* doc) {
  CPWL_Edit* edit = CommandEdit(doc);
  return edit && edit->CanCut() ? 1 : 0;
}

int32_t CReader_EditFieldFiller::CanPaste(IReader_Document* doc) {
  CPWL_Edit* edit = CommandEdit(doc);
  return edit && edit->CanPaste() ? 1 : 0;
}

void CReader_EditFieldFiller::SelectAll(IReader_Document* doc) {
  if (CPWL_Edit* edit = CommandEdit(doc)) edit->SelectAll();
}

void CReader_EditFieldFiller::Delete(IReader_Document* doc) {
  if (CPWL_Edit* edit = CommandEdit(doc)) edit->Clear();
}

void CReader_EditFieldFiller::Copy(IReader_Document* doc) {
  if (CPWL_Edit* edit = CommandEdit(doc)) edit->CopyToClipboard();
}

void CReader_EditFieldFiller::Cut(IReader_Document* doc) {
  if (CPWL_Edit* edit = CommandEdit(doc)) edit->CutToClipboard();
}

void CReader_EditFieldFiller::Paste(IReader_Document* doc) {
  if (CPWL_Edit* edit = CommandEdit(doc)) edit->PasteFromClipboard();
}

void CReader_EditFieldFiller::DeselectAll(IReader_Document* doc) {
  if (CPWL_Edit* edit = CommandEdit(doc)) edit->SetSel(-1, -1);
}

// --- Trigger runs --------------------------------------------------------------

void CReader_EditFieldFiller::FillEventData(CReader_PageView* page_view, int32_t trigger,
                                            CReader_FieldEventData& data) {
  switch (trigger) {
    case kFillerTriggerFocus:
    case kFillerTriggerBlur:
      data.value = GetAnnot()->GetValue(false);
      break;
    case kFillerTriggerKeystroke:
      if (CPWL_Edit* edit = PageEdit(page_view)) {
        data.fieldFull = edit->IsFull() ? 1 : 0;
        data.value = edit->GetText();
        if (data.fieldFull) {
          data.change.Empty();
          data.changeEx.Empty();
        }
      }
      break;
    case kFillerTriggerValidate:
      if (CPWL_Edit* edit = PageEdit(page_view)) data.value = edit->GetText();
      break;
    default:
      break;
  }
}

void CReader_EditFieldFiller::ApplyEventData(CReader_PageView* page_view, int32_t trigger,
                                             CReader_FieldEventData& data) {
  if (trigger != kFillerTriggerKeystroke) return;
  CPWL_Edit* edit = PageEdit(page_view);
  if (!edit) return;
  edit->SetFocus();
  edit->SetSel(data.selStart, data.selEnd);
  edit->ReplaceSelection(data.change);
}

CPWL_Wnd* CReader_EditFieldFiller::ResetWidget(CReader_PageView* page_view, bool restore_value) {
  return RebuildWidget(page_view, restore_value);
}

int32_t CReader_EditFieldFiller::IsWidgetFull(CReader_PageView* page_view) {
  CPWL_Edit* edit = PageEdit(page_view);
  return edit && edit->IsFull() ? 1 : 0;
}
