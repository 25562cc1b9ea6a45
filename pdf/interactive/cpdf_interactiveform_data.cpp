// Form-wide operations: reset, required fields, NeedAppearances and the
// calculation order ("CO").
#include <algorithm>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"
#include "pdf/interactive/pdf_formdata.h"

namespace interactiveform_data_detail {

bool Listed(const std::vector<CPDF_Field*>& fields, const CPDF_Field* field) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// The "CO" array of the form dictionary, or null.
CPDF_Array* CalculationOrder(const CPDF_Dictionary* form_dict) {
  return form_dict ? form_dict->GetArray("CO") : nullptr;
}

}  // namespace interactiveform_data_detail

bool CPDF_InteractiveForm::ResetFields(const std::vector<CPDF_Field*>& fields, bool include,
                                       bool notify) {
  IPDF_FormNotify* notifier = notify ? notify_ : nullptr;
  if (notifier && notifier->BeforeFormReset(this) < 0) return false;
  for (KL_INT32 i = 0;; ++i) {
    CPDF_Field* field = GetField(i);
    if (!field) break;
    if (interactiveform_data_detail::Listed(fields, field) != include) continue;
    field->ResetField(notify);
  }
  if (notifier) notifier->AfterFormReset(this);
  return true;
}

bool CPDF_InteractiveForm::ResetForm(bool notify) { return ResetFields({}, false, notify); }

CPDF_Field* CPDF_InteractiveForm::CheckRequiredFields(const std::vector<CPDF_Field*>* fields,
                                                      bool include) const {
  for (KL_INT32 i = 0;; ++i) {
    CPDF_Field* field = GetField(i);
    if (!field) break;
    const KL_INT32 type = field->GetType();
    if (type == CPDF_Field::kPushButton || type == CPDF_Field::kCheckBox ||
        type == CPDF_Field::kListBox) {
      continue;
    }
    const KL_INT32 flags = field->GetFieldFlags();
    if (flags & CPDF_Field::kFlagNoExport) continue;
    const bool listed = !fields || interactiveform_data_detail::Listed(*fields, field);
    if (listed != include) continue;
    if ((flags & CPDF_Field::kFlagRequired) &&
        PDF_IsEmptyFieldValue(field->GetFieldDict()->GetValue("V")))
      return field;
  }
  return nullptr;
}

bool CPDF_InteractiveForm::NeedAppearances() const {
  const CPDF_Object* value = form_dict_ ? form_dict_->GetValue("NeedAppearances") : nullptr;
  return value && value->GetType() == CPDF_Object::kBoolean && value->GetInteger() != 0;
}

void CPDF_InteractiveForm::SetNeedAppearances(bool need) {
  InitFormDict();
  if (!form_dict_) return;
  form_dict_->PutBoolean("NeedAppearances", need);
  generate_ap_ = need;
}

KL_INT32 CPDF_InteractiveForm::CountFieldsInCalculationOrder() const {
  const CPDF_Array* order = interactiveform_data_detail::CalculationOrder(form_dict_);
  return order ? order->GetCount() : 0;
}

CPDF_Field* CPDF_InteractiveForm::GetFieldInCalculationOrder(KL_INT32 index) const {
  const CPDF_Array* order = interactiveform_data_detail::CalculationOrder(form_dict_);
  if (!order || index < 0) return nullptr;
  const CPDF_Object* element = order->GetValue(index);
  const CPDF_Dictionary* dict = element ? element->AsDictionary() : nullptr;
  return dict ? GetFieldByDict(dict) : nullptr;
}

KL_INT32 CPDF_InteractiveForm::FindFieldInCalculationOrder(const CPDF_Field* field) const {
  const CPDF_Array* order = interactiveform_data_detail::CalculationOrder(form_dict_);
  if (!order || !field) return -1;
  for (KL_INT32 i = 0; i < order->GetCount(); ++i) {
    const CPDF_Object* element = order->GetValue(i);
    if (element && element->AsDictionary() == field->GetFieldDict()) return i;
  }
  return -1;
}

KL_INT32 CPDF_InteractiveForm::InsertFieldInCalculationOrder(const CPDF_Field* field,
                                                             KL_INT32 index) {
  if (!field) return -1;
  const KL_INT32 found = FindFieldInCalculationOrder(field);
  if (found >= 0) return found;
  modified_ = true;
  InitFormDict();
  if (!form_dict_) return -1;
  CPDF_Array* order = form_dict_->GetArray("CO");
  if (!order) {
    order = CPDF_Array::Create();
    if (!order) return -1;
    form_dict_->Put("CO", order);
    order = form_dict_->GetArray("CO");
    if (!order) return -1;
  }
  CPDF_Dictionary* dict = field->GetFieldDict();
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  // A field written inline in its holder is moved into the table, its slot
  // left a reference; owned by both, it would be freed twice.
  if (dict->GetObjNum() == 0 && PDF_AddObjectInPlace(table, dict) == 0) return -1;
  if (index < 0 || index >= order->GetCount()) {
    if (!order->Append(dict, table)) return -1;
    return order->GetCount() - 1;
  }
  return order->InsertAt(index, dict, table) ? index : -1;
}

KL_INT32 CPDF_InteractiveForm::MoveFieldInCalculationOrder(const CPDF_Field* field,
                                                           KL_INT32 index) {
  const KL_INT32 old_index = FindFieldInCalculationOrder(field);
  if (old_index < 0) return -1;
  if (index == old_index) return old_index;
  CPDF_Array* order = form_dict_->GetArray("CO");
  order->RemoveAt(old_index);
  if (old_index < index) --index;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  if (index < 0 || index >= order->GetCount()) {
    order->Append(field->GetFieldDict(), table);
    index = order->GetCount() - 1;
  } else {
    order->InsertAt(index, field->GetFieldDict(), table);
  }
  modified_ = true;
  return index;
}

void CPDF_InteractiveForm::RemoveFieldFromCalculationOrder(const CPDF_Field* field) {
  const KL_INT32 index = FindFieldInCalculationOrder(field);
  if (index < 0) return;
  form_dict_->GetArray("CO")->RemoveAt(index);
  modified_ = true;
}
