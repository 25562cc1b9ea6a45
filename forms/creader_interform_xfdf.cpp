// XFDF export and import of the form (the flat dialect: one "field"
// element per field, named by its full name).
#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "forms/internal/formdata_common.h"
#include "forms/internal/formdata_formats.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/system/win_file.h"

namespace interform_xfdf_detail {

// The file-name part of the document's full path; empty when the full path
// cannot be made.
CKL_WideString FullFileName(const CKL_WideString& path) {
  if (path.IsEmpty()) return {};
  char16_t full[MAX_PATH + 1] = {};
  char16_t* file_part = nullptr;
  const DWORD length =
      GetFullPathNameW(static_cast<const char16_t*>(path), MAX_PATH, full, &file_part);
  if (length == 0 || length >= MAX_PATH || !file_part) return {};
  return CKL_WideString(file_part);
}

}  // namespace interform_xfdf_detail

int32_t CReader_InterForm::ExportFieldsToXFDF(const CKL_WideString& path,
                                              const std::vector<CPDF_Field*>& fields, bool include,
                                              bool for_submission) {
  if (!core_form_ || !document_ || document_->GetXFAKind() == 1) return 0;
  CPDF_Document* core = document_->GetPDFDocument();
  const CKL_ByteString bytes = formdata::BuildXFDF(
      *core_form_, fields, include, interform_xfdf_detail::FullFileName(GetDocumentPath()),
      core ? core->GetID1() : CKL_ByteString(), core ? core->GetID2() : CKL_ByteString(),
      for_submission);
  return formdata::WriteWholeFile(path, bytes) ? 1 : 0;
}

int32_t CReader_InterForm::ExportFormToXFDF(const CKL_WideString& path, bool for_submission) {
  return ExportFieldsToXFDF(path, {}, false, for_submission);
}

int32_t CReader_InterForm::ImportFromXFDF(const CKL_WideString& path) {
  if (!core_form_ || !document_ || document_->GetXFAKind() == 1) return 0;
  CKL_ByteString bytes;
  if (!formdata::ReadWholeFile(path, bytes) || bytes.IsEmpty()) return 0;
  return formdata::ImportXFDF(*core_form_, bytes);
}
