// Tab-separated text export and import of the form.
#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "forms/internal/formdata_common.h"
#include "forms/internal/formdata_formats.h"
#include "pdf/interactive/cpdf_interactiveform.h"

int32_t CReader_InterForm::ExportFieldsToText(const CKL_WideString& path,
                                              const std::vector<CPDF_Field*>& fields, bool include,
                                              bool for_submission) {
  if (!core_form_ || !document_ || document_->GetXFAKind() == 1) return 0;
  if (core_form_->CountFields() == 0) return 0;
  const CKL_ByteString bytes =
      formdata::BuildText(formdata::SelectFields(*core_form_, fields, include), for_submission);
  return formdata::WriteWholeFile(path, bytes) ? 1 : 0;
}

int32_t CReader_InterForm::ExportFormToText(const CKL_WideString& path, bool for_submission) {
  return ExportFieldsToText(path, {}, false, for_submission);
}

int32_t CReader_InterForm::ImportFromText(const CKL_WideString& path) {
  if (!core_form_ || !document_ || document_->GetXFAKind() == 1) return 0;
  CKL_ByteString bytes;
  if (!formdata::ReadWholeFile(path, bytes)) return 0;
  return formdata::ImportText(*core_form_, bytes);
}
