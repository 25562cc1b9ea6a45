// The field scripts the form runs: keystroke and validate through the
// action handler, calculate and format through the document's script
// runtime; and the appearances that follow a value change.
#include "annot/framework/actions/creader_fieldeventdata.h"
#include "forms/creader_interform.h"

void CReader_InterForm::RunFieldAction(CPDF_Field* /*field*/, int32_t /*trigger*/,
                                       CReader_FieldEventData& /*record*/) {}
KL_INT32 CReader_InterForm::CheckValueChange(CPDF_Field* /*field*/, CKL_WideString& /*value*/,
                                             bool /*take_rewrite*/) {
  return 0;
}
void CReader_InterForm::RunCalculations(CPDF_Field* /*source*/) {}
CKL_WideString CReader_InterForm::GetFormattedValue(CPDF_Field* /*field*/, int32_t /*commit_key*/,
                                                    bool& formatted) {
  formatted = false;
  return CKL_WideString();
}
void CReader_InterForm::ResetFieldAppearances(CPDF_Field* /*field*/, const CKL_WideString* /*text*/,
                                              bool /*value_changed*/) {}
void CReader_InterForm::MarkFieldWidgetsChanged(CPDF_Field* /*field*/, int32_t /*flag*/) {}
