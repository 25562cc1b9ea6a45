// The form object's record, its maps and the direct operations on widgets.
#include "forms/creader_interform.h"

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "forms/creader_widget.h"
#include "forms/ireader_formsservice.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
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
  // The core form tells nobody while it ends.
  if (core_form_) core_form_->SetFormNotify(nullptr);
  core_form_.reset();
  widget_map_.RemoveAll();
  xfa_widget_map_.RemoveAll();
  suppressed_.RemoveAll();
}

void CReader_InterForm::Release() { delete this; }

// No input target is registered with the annotation handler manager of this
// program: the text goes nowhere.
int32_t CReader_InterForm::SendTextToInputTarget(const CKL_WideString& /*text*/) { return 0; }

int32_t CReader_InterForm::IsHighlightOn() {
  return forms_service_ ? forms_service_->IsHighlightOn() : 0;
}

uint32_t CReader_InterForm::GetHighlightColor() {
  return forms_service_ ? forms_service_->GetHighlightColor() : 0;
}

void CReader_InterForm::LoadPageFields(CPDF_Dictionary* page) {
  if (!core_form_ || !page) return;
  core_form_->FixPageFields(page);
  if (core_form_->GetFormDict()) return;
  // A file without form dictionary whose pages carry widgets: the catalog
  // gets one listing the fields the core form now knows.
  CPDF_Document* core = document_->GetPDFDocument();
  CPDF_Dictionary* root = core ? core->GetRoot() : nullptr;
  if (!root) return;
  CPDF_Dictionary* acro = root->GetDict("AcroForm");
  if (!acro) {
    acro = CPDF_Dictionary::Create();
    if (!acro) return;
    root->Put("AcroForm", acro);
  }
  if (acro->GetArray("Fields")) return;
  CPDF_Array* fields = CPDF_Array::Create();
  if (!fields) return;
  CPDF_IndirectObjectTable* table = core->GetObjectTable();
  const int32_t count = core_form_->CountFields();
  for (int32_t i = 0; i < count; ++i) {
    CPDF_Field* field = core_form_->GetField(i);
    CPDF_Dictionary* dict = field ? field->GetFieldDict() : nullptr;
    if (!dict) continue;
    // A widget written inline in the page's "Annots" moves into the table,
    // its slot left a reference: owned by both, it was freed twice.
    const KL_UINT32 objnum = PDF_AddObjectInPlace(table, dict);
    if (objnum) fields->AppendReference(table, objnum);
  }
  acro->Put("Fields", fields);
}

// Widgets.

CReader_Widget* CReader_InterForm::GetWidget(CPDF_FormControl* control) {
  if (!control) return nullptr;
  void* found = nullptr;
  if (widget_map_.Lookup(control, found)) return static_cast<CReader_Widget*>(found);
  CPDF_Dictionary* dict = control->GetWidget();
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (!dict || !core) return nullptr;

  // The page "P" names, when it is one of the document's.
  CReader_Page* named = nullptr;
  if (CPDF_Dictionary* page_dict = dict->GetDict("P")) {
    const int32_t index = page_dict->GetObjNum() ? core->IndexOfPage(page_dict->GetObjNum()) : -1;
    if (index >= 0) named = document_->GetPage(index);
    if (named && !named->GetCorePage()) named = nullptr;
  }
  CReader_Page* page = named && PageListsAnnot(named, dict) ? named : nullptr;
  if (!page) {
    // No "P", a wrong one, or its page cannot be had: the pages' "Annots"
    // decide, from the first page on.
    const int32_t index = FindPageIndexOfAnnot(dict);
    if (index >= 0) page = document_->GetPage(index);
    if (page && !page->GetCorePage()) page = nullptr;
  }
  // A widget no page lists yet joins the page it names.
  if (!page) page = named;
  if (!page) return nullptr;

  CReader_Annot* annot = page->FindAnnotByDict(dict);
  if (!annot) annot = page->AddAnnotFromDict(dict, -1);
  // Only the widget handler's objects are widgets; another handler's
  // object over the dictionary is not one.
  CReader_Widget* widget = annot && annot->GetKind() == kReaderAnnotKindWidget
                               ? dynamic_cast<CReader_Widget*>(annot)
                               : nullptr;
  if (!widget) return nullptr;
  widget_map_.SetAt(control, widget);
  return widget;
}

bool CReader_InterForm::PageListsAnnot(CReader_Page* page, const CPDF_Dictionary* annot) {
  CPDF_Dictionary* page_dict = page ? page->GetPageDict() : nullptr;
  CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
  for (int32_t j = 0; annots && j < annots->GetCount(); ++j) {
    if (annots->GetDict(j) == annot) return true;
  }
  return false;
}

int32_t CReader_InterForm::FindPageIndexOfAnnot(const CPDF_Dictionary* annot) {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (!core || !annot) return -1;
  const int32_t pages = core->PageCount();
  for (int32_t i = 0; i < pages; ++i) {
    CPDF_Dictionary* page = core->PageDictAt(i);
    CPDF_Array* annots = page ? page->GetArray("Annots") : nullptr;
    if (!annots) continue;
    for (int32_t j = 0; j < annots->GetCount(); ++j) {
      if (annots->GetDict(j) == annot) return i;
    }
  }
  return -1;
}

void CReader_InterForm::GetWidgetsOfField(const CKL_WideString& full_name,
                                          std::vector<CReader_Widget*>& widgets) {
  if (!core_form_) return;
  const int32_t count = core_form_->CountFields(full_name);
  for (int32_t i = 0; i < count; ++i)
    AppendWidgetsOfField(core_form_->GetField(i, full_name), widgets);
}

void CReader_InterForm::AppendWidgetsOfField(CPDF_Field* field,
                                             std::vector<CReader_Widget*>& widgets) {
  if (!field) return;
  for (int32_t i = 0; i < field->CountControls(); ++i) {
    if (CReader_Widget* widget = GetWidget(field->GetControl(i))) widgets.push_back(widget);
  }
}

void CReader_InterForm::SetWidget(CPDF_FormControl* control, CReader_Widget* widget) {
  widget_map_.SetAt(control, widget);
}

bool CReader_InterForm::RemoveWidget(CPDF_FormControl* control) {
  return widget_map_.RemoveKey(control);
}

int32_t CReader_InterForm::RenameControlField(CPDF_FormControl*& control,
                                              const CKL_WideString& new_name) {
  if (!core_form_ || !control) return 0;
  CPDF_FormControl* old_control = control;
  const bool renamed = core_form_->RenameControl(control, new_name);
  if (control != old_control) {
    // The core form made a new control object for the dictionary.
    void* widget = nullptr;
    if (widget_map_.Lookup(old_control, widget)) {
      widget_map_.RemoveKey(old_control);
      if (control) widget_map_.SetAt(control, widget);
    }
  }
  return renamed ? 1 : 0;
}

void CReader_InterForm::UpdateFieldViews(CPDF_Field* field) {
  std::vector<CReader_Widget*> widgets;
  AppendWidgetsOfField(field, widgets);
  for (CReader_Widget* widget : widgets) {
    if (CReader_Page* page = widget->GetOwnerPage()) page->InvalidateAnnot(nullptr, widget);
  }
}

bool CReader_InterForm::IsSuppressed(CPDF_Field* field) const {
  void* value = nullptr;
  return suppressed_.Lookup(field, value);
}
