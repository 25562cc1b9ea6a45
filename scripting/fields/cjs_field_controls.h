// Shared steps of the widget properties: the field types, and the walk over
// the controls of a name that changes each control where it differs and
// publishes the change once per field (or once for the indexed control).
#ifndef SCRIPTING_FIELDS_CJS_FIELD_CONTROLS_H_
#define SCRIPTING_FIELDS_CJS_FIELD_CONTROLS_H_

#include <initializer_list>
#include <vector>

#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "scripting/fields/cjs_field.h"

namespace cjs_fieldcontrols {

constexpr int32_t kPushButton = 1;
constexpr int32_t kCheckBox = 2;
constexpr int32_t kRadioButton = 3;
constexpr int32_t kComboBox = 4;
constexpr int32_t kListBox = 5;
constexpr int32_t kText = 6;
constexpr int32_t kSignature = 7;

// An empty list accepts every type.
inline bool TypeAccepted(const CPDF_Field* field, std::initializer_list<int32_t> types) {
  if (types.size() == 0) return true;
  const int32_t type = field->GetFieldType();
  for (int32_t accepted : types) {
    if (type == accepted) return true;
  }
  return false;
}

// Calls change(control) for every control of the fields of the name (or
// the control at a non-negative widget index); change answers whether it
// changed the control. Fields of other types are left alone.
template <typename Change>
void ChangeControls(CReader_Document* document, const CKL_WideString& name, int32_t widget_index,
                    std::initializer_list<int32_t> types, bool reset_appearance, Change change) {
  std::vector<CPDF_Field*> fields;
  CJS_FieldImpl::GetFieldList(document, name, fields);
  for (CPDF_Field* field : fields) {
    if (!TypeAccepted(field, types)) continue;
    if (widget_index < 0) {
      bool changed = false;
      for (int32_t i = 0; i < field->CountControls(); ++i) {
        if (CPDF_FormControl* control = field->GetControl(i)) changed |= change(control);
      }
      if (changed) JSApi_UpdateFormField(document, field, true, reset_appearance, true, false);
    } else if (widget_index < field->CountControls()) {
      CPDF_FormControl* control = field->GetControl(widget_index);
      if (control && change(control))
        JSApi_UpdateFormControl(document, control, true, reset_appearance, true);
    }
  }
}

// The first field of the object's name when it is of an accepted type;
// null otherwise. The getting half of most properties starts here.
inline CPDF_Field* ReadField(const CJS_FieldImpl& impl, std::initializer_list<int32_t> types) {
  std::vector<CPDF_Field*> fields;
  impl.GetFieldList(impl.GetFieldName(), fields);
  if (fields.empty() || !TypeAccepted(fields[0], types)) return nullptr;
  return fields[0];
}

// The selected control of that field; null when there is none.
inline CPDF_FormControl* ReadControl(const CJS_FieldImpl& impl,
                                     std::initializer_list<int32_t> types) {
  CPDF_Field* field = ReadField(impl, types);
  return field ? impl.GetSelectedControl(field) : nullptr;
}

}  // namespace cjs_fieldcontrols

#endif  // SCRIPTING_FIELDS_CJS_FIELD_CONTROLS_H_
