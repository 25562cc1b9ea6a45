// The form notify: value, selection and check-state changes, resets and
// imports as the core form reports them.
#include "forms/creader_interform.h"

KL_INT32 CReader_InterForm::BeforeValueChange(CPDF_Field* /*field*/, CKL_WideString& /*value*/) {
  return 0;
}
KL_INT32 CReader_InterForm::AfterValueChange(CPDF_Field* /*field*/) { return 0; }
KL_INT32 CReader_InterForm::BeforeSelectionChange(CPDF_Field* /*field*/,
                                                  CKL_WideString& /*value*/) {
  return 0;
}
KL_INT32 CReader_InterForm::AfterSelectionChange(CPDF_Field* /*field*/) { return 0; }
KL_INT32 CReader_InterForm::AfterCheckedStatusChange(CPDF_Field* /*field*/,
                                                     const std::vector<KL_BYTE>& /*previous*/) {
  return 0;
}
KL_INT32 CReader_InterForm::BeforeFormReset(CPDF_InteractiveForm* /*form*/) { return 0; }
KL_INT32 CReader_InterForm::AfterFormReset(CPDF_InteractiveForm* /*form*/) { return 0; }
KL_INT32 CReader_InterForm::BeforeFormImportData(CPDF_InteractiveForm* /*form*/) { return 0; }
KL_INT32 CReader_InterForm::AfterFormImportData(CPDF_InteractiveForm* /*form*/) { return 0; }
