#include "forms/creader_fieldundoitems.h"

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "forms/creader_fieldfiller.h"
#include "forms/creader_fillerresourcedata.h"
#include "forms/creader_formfiller.h"
#include "forms/creader_widget.h"
#include "forms/reader_formattext.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "widgets/cpwl_edit.h"

CKL_WideString Reader_ShortFieldName(const CKL_WideString& name) {
  constexpr int kLongest = 10;
  constexpr int kTail = 9;
  const int length = name.GetLength();
  if (length <= kLongest) return name;
  CKL_WideString shortened = name.Left(1);
  shortened += u"...";
  shortened += name.Right(kTail);
  return shortened;
}

void CReader_InputUndoItem::Undo() {
  if (edit_) edit_->Undo();
}

void CReader_InputUndoItem::Redo() {
  if (edit_) edit_->Redo();
}

CKL_WideString CReader_InputUndoItem::GetCaption() {
  return caption_.IsEmpty() ? CKL_WideString(u"Input") : caption_;
}

CReader_Widget* CReader_FieldUndoItem::FindWidget() const {
  if (!page_ || !annot_dict_) return nullptr;
  return dynamic_cast<CReader_Widget*>(page_->FindAnnotByDict(annot_dict_));
}

CKL_WideString CReader_FieldUndoItem::GetCaption() {
  CReader_Widget* widget = FindWidget();
  CPDF_Field* field = widget ? widget->GetFormField() : nullptr;
  if (!field) return CKL_WideString();
  CKL_WideString pattern = Reader_LoadFillerString(app_, kFillerTextChangeValue);
  if (pattern.IsEmpty()) pattern = u"Change '%s' Value";
  return Reader_FormatText(pattern, Reader_ShortFieldName(field->GetFullName()));
}

void CReader_FieldUndoItem::Undo() { Replay(true); }

void CReader_FieldUndoItem::Redo() { Replay(false); }

void CReader_FieldUndoItem::Replay(bool undo) {
  CReader_Widget* widget = FindWidget();
  if (!widget) return;
  Apply(widget, undo);
  // The change may have run scripts that closed the document's page; the
  // page is asked again rather than trusted.
  widget = FindWidget();
  if (CReader_Document* document = page_->GetDocument()) document->SetChangeMark();
  if (!undo || !widget) return;
  if (CReader_FormFiller* filler = Reader_GetFormFiller(app_)) {
    if (CReader_FieldFiller* field_filler = filler->GetFiller(widget, false))
      field_filler->DestroyAllWidgets();
  }
}

void CReader_ValueUndoItem::Apply(CReader_Widget* widget, bool undo) {
  widget->SetValue(undo ? old_value_ : new_value_, true);
}

void CReader_ChoiceUndoItem::Apply(CReader_Widget* widget, bool undo) {
  if (typed_) {
    widget->SetValue(undo ? old_value_ : new_value_, true);
    return;
  }
  widget->SetOptionSelection(undo ? old_index_ : new_index_, true, true);
}

void CReader_ListUndoItem::Apply(CReader_Widget* widget, bool undo) {
  CPDF_Field* field = widget->GetFormField();
  if (!field) return;
  const std::vector<int32_t>& selection = undo ? old_selection_ : new_selection_;
  field->SetTopVisibleIndex(undo ? old_top_index_ : new_top_index_);
  if (selection.empty()) {
    field->ClearSelection(true);
    return;
  }
  field->ClearSelection(false);
  for (size_t i = 0; i < selection.size(); ++i)
    field->SetItemSelection(selection[i], true, i + 1 == selection.size());
}

void CReader_CheckUndoItem::Apply(CReader_Widget* widget, bool undo) {
  if (!undo) {
    widget->SetCheck(new_checked_ != 0, true);
    return;
  }
  if (old_checked_) {
    widget->SetCheck(true, true);
    return;
  }
  CPDF_Field* field = widget->GetFormField();
  if (!field) return;
  CPDF_InteractiveForm* form = field->GetForm();
  CPDF_FormControl* previous =
      form && previous_checked_ ? form->GetControlByDict(previous_checked_) : nullptr;
  if (previous) {
    field->CheckControl(field->GetControlIndex(previous), true, true);
    return;
  }
  for (KL_INT32 i = 0; i < field->CountControls(); ++i) field->CheckControl(i, false, true);
}
