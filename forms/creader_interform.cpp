// The form object's record, its maps and the direct operations on widgets.
#include "forms/creader_interform.h"

#include "app/objects/document/creader_document.h"
#include "pdf/interactive/cpdf_interactiveform.h"

CReader_InterForm::CReader_InterForm(CReader_Document* document, IReader_FormsService* service,
                                     CReader_FormResetListener* listener)
    : document_(document), forms_service_(service), reset_listener_(listener) {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (core) {
    core_form_ = std::make_unique<CPDF_InteractiveForm>(core, false);
    core_form_->SetFormNotify(this);
  }
}

CReader_InterForm::~CReader_InterForm() {
  if (core_form_) core_form_->SetFormNotify(nullptr);
  core_form_.reset();
  widget_map_.RemoveAll();
  xfa_widget_map_.RemoveAll();
  suppressed_.RemoveAll();
}

void CReader_InterForm::Release() { delete this; }

int32_t CReader_InterForm::SendTextToInputTarget(const CKL_WideString& /*text*/) { return 0; }
int32_t CReader_InterForm::IsHighlightOn() { return 0; }
uint32_t CReader_InterForm::GetHighlightColor() { return 0; }
void CReader_InterForm::LoadPageFields(CPDF_Dictionary* /*page*/) {}

CReader_Widget* CReader_InterForm::GetWidget(CPDF_FormControl* control) {
  return static_cast<CReader_Widget*>(widget_map_.GetValueAt(control));
}
int32_t CReader_InterForm::FindPageIndexOfAnnot(const CPDF_Dictionary* /*annot*/) { return -1; }
void CReader_InterForm::GetWidgetsOfField(const CKL_WideString& /*full_name*/,
                                          std::vector<CReader_Widget*>& /*widgets*/) {}
void CReader_InterForm::AppendWidgetsOfField(CPDF_Field* /*field*/,
                                             std::vector<CReader_Widget*>& /*widgets*/) {}
void CReader_InterForm::SetWidget(CPDF_FormControl* control, CReader_Widget* widget) {
  widget_map_.SetAt(control, widget);
}
bool CReader_InterForm::RemoveWidget(CPDF_FormControl* control) {
  return widget_map_.RemoveKey(control);
}
int32_t CReader_InterForm::RenameControlField(CPDF_FormControl*& /*control*/,
                                              const CKL_WideString& /*new_name*/) {
  return 0;
}
CPDF_Stream* CReader_InterForm::ImportButtonIcon(const CKL_WideString& /*path*/) { return nullptr; }
void CReader_InterForm::UpdateFieldViews(CPDF_Field* /*field*/) {}
bool CReader_InterForm::IsSuppressed(CPDF_Field* field) const {
  void* value = nullptr;
  return suppressed_.Lookup(field, value);
}
