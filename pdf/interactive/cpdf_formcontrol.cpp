#include "pdf/interactive/cpdf_formcontrol.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_field.h"

CPDF_FormControl::CPDF_FormControl(CPDF_Field* field, CPDF_Dictionary* widget)
    : form_(field ? field->GetForm() : nullptr), field_(field), widget_(widget) {}

CKL_FloatRect CPDF_FormControl::GetRect() const {
  return widget_ ? widget_->GetRect("Rect") : CKL_FloatRect();
}
