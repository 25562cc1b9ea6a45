// Flat XML form data, and the XFA data and XDP routes of XFA forms.
#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "forms/internal/formdata_common.h"
#include "forms/internal/formdata_formats.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace interform_xml_detail {

// XFA kinds 1 (dynamic) and 2 (static) keep their data in the XFA form.
bool HasXFAData(CReader_Document* document) {
  const int32_t kind = document ? document->GetXFAKind() : 0;
  return kind == 1 || kind == 2;
}

}  // namespace interform_xml_detail

int32_t CReader_InterForm::ExportFieldsToXML(const CKL_WideString& path,
                                             const std::vector<CPDF_Field*>& fields, bool include,
                                             bool for_submission) {
  if (!document_) return 0;
  if (interform_xml_detail::HasXFAData(document_)) return document_->ExportXFAData(path, 0);
  if (!core_form_) return 0;
  const CKL_ByteString bytes = formdata::BuildXML(*core_form_, fields, include, for_submission);
  return formdata::WriteWholeFile(path, bytes) ? 1 : 0;
}

int32_t CReader_InterForm::ExportFormToXML(const CKL_WideString& path, bool for_submission) {
  return ExportFieldsToXML(path, {}, false, for_submission);
}

int32_t CReader_InterForm::ImportFromXML(const CKL_WideString& path) {
  if (!document_) return 0;
  if (interform_xml_detail::HasXFAData(document_)) {
    const int32_t result = document_->ImportXFAData(path, 0);
    if (result && document_->GetXFAKind() == 2) ResyncXFAFieldWidgets();
    return result;
  }
  if (!core_form_) return 0;
  CKL_ByteString bytes;
  if (!formdata::ReadWholeFile(path, bytes) || bytes.IsEmpty()) return 0;
  return formdata::ImportXML(*core_form_, bytes);
}

int32_t CReader_InterForm::ExportToXDP(const CKL_WideString& path) {
  if (!interform_xml_detail::HasXFAData(document_)) return 0;
  return document_->ExportXFAData(path, 1);
}

int32_t CReader_InterForm::ImportFromXDP(const CKL_WideString& path) {
  if (!document_) return 0;
  const int32_t result = document_->ImportXFAData(path, 1);
  if (result && document_->GetXFAKind() == 2) ResyncXFAFieldWidgets();
  return result;
}
