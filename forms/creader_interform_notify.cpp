// The form notify: value, selection and check-state changes, resets and
// imports as the core form reports them. Every change marks the form state.
#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "pdf/interactive/cpdf_field.h"

namespace interform_notify {

bool TakesTextValue(const CPDF_Field* field) {
  const KL_INT32 type = field ? field->GetFieldType() : CPDF_Field::kTypeUnknown;
  return type == CPDF_Field::kTypeText || type == CPDF_Field::kTypeComboBox;
}

}  // namespace interform_notify

KL_INT32 CReader_InterForm::BeforeValueChange(CPDF_Field* field, CKL_WideString& value) {
  if (!interform_notify::TakesTextValue(field)) return 0;
  return CheckValueChange(field, value, true);
}

KL_INT32 CReader_InterForm::AfterValueChange(CPDF_Field* field) {
  if (!interform_notify::TakesTextValue(field)) return 0;
  state_.SetModified();
  MarkFieldWidgetsChanged(field, 0);
  RunCalculations(field);
  bool formatted = false;
  const CKL_WideString text = GetFormattedValue(field, 0, formatted);
  ResetFieldAppearances(field, formatted ? &text : nullptr, true);
  UpdateFieldViews(field);
  return 0;
}

KL_INT32 CReader_InterForm::BeforeSelectionChange(CPDF_Field* field, CKL_WideString& value) {
  if (!field || field->GetFieldType() != CPDF_Field::kTypeListBox) return 0;
  // The core form keeps the option it chose: a rewritten value is not taken.
  return CheckValueChange(field, value, false);
}

KL_INT32 CReader_InterForm::AfterSelectionChange(CPDF_Field* field) {
  if (!field || field->GetFieldType() != CPDF_Field::kTypeListBox) return 0;
  state_.SetModified();
  MarkFieldWidgetsChanged(field, 0);
  RunCalculations(field);
  ResetFieldAppearances(field, nullptr, true);
  UpdateFieldViews(field);
  return 0;
}

KL_INT32 CReader_InterForm::AfterCheckedStatusChange(CPDF_Field* field,
                                                     const std::vector<KL_BYTE>& /*previous*/) {
  if (!field) return 0;
  const KL_INT32 type = field->GetFieldType();
  if (type != CPDF_Field::kTypeCheckBox && type != CPDF_Field::kTypeRadioButton) return 0;
  state_.SetModified();
  MarkFieldWidgetsChanged(field, 0);
  RunCalculations(field);
  UpdateFieldViews(field);
  return 0;
}

KL_INT32 CReader_InterForm::BeforeFormReset(CPDF_InteractiveForm* /*form*/) {
  ++busy_count_;
  if (document_ && document_->GetXFAKind() == 2) RefreshXFAFieldWidgets();
  if (reset_listener_) reset_listener_->OnBeforeReset(this);
  return 0;
}

KL_INT32 CReader_InterForm::AfterFormReset(CPDF_InteractiveForm* /*form*/) {
  --busy_count_;
  state_.SetModified();
  RunCalculations(nullptr);
  if (reset_listener_) reset_listener_->OnAfterReset(this);
  return 0;
}

KL_INT32 CReader_InterForm::BeforeFormImportData(CPDF_InteractiveForm* /*form*/) {
  ++busy_count_;
  return 0;
}

KL_INT32 CReader_InterForm::AfterFormImportData(CPDF_InteractiveForm* /*form*/) {
  --busy_count_;
  state_.SetModified();
  RunCalculations(nullptr);
  return 0;
}
