#include "forms/creader_baseformmodule.h"

#include <algorithm>
#include <new>

#include "annot/actions/creader_actionhandler.h"
#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "forms/creader_formcommands.h"
#include "forms/creader_formhighlight.h"
#include "forms/creader_formspreferencepage.h"
#include "forms/creader_interform.h"
#include "forms/creader_interformactionhandler.h"
#include "forms/creader_widget.h"
#include "forms/creader_widgetannothandler.h"
#include "forms/creader_xfawidgethandler.h"
#include "forms/cxfa_jsruntime.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace baseform_module {

// Field flag of text fields whose value is typed masked.
constexpr int32_t kFieldPassword = 0x2000;

CReader_BaseFormModule* FindModule(IReader_Document* document) {
  IReader_App* app = document ? document->GetApp() : nullptr;
  CReader_Module* module = app ? app->GetModuleByName(CKL_ByteString("BaseForm")) : nullptr;
  return dynamic_cast<CReader_BaseFormModule*>(module);
}

void ReleaseObject(CPDF_Object* object) {
  if (object) object->Release();
}

bool IsPasswordField(CPDF_Field* field) {
  return field && field->GetFieldType() == CPDF_Field::kTypeText &&
         (field->GetFieldFlags() & kFieldPassword) != 0;
}

// In a document whose widgets are bound to XFA fields the XFA data goes
// into the saved file too: the bound fields take the field's value as it
// stands (none while saving, the typed one afterwards).
void SyncPasswordToXFA(IReader_Document* document, CReader_InterForm* form, CPDF_Field* field) {
  if (!document || document->GetXFAKind() != 2 || !form || !field) return;
  for (KL_INT32 j = 0; j < field->CountControls(); ++j) {
    CPDF_FormControl* control = field->GetControl(j);
    CReader_Widget* widget = control ? form->GetWidget(control) : nullptr;
    if (widget && widget->GetXFANode()) widget->SyncToXFA(false);
  }
}

// Whether a widget annotation of the page has no widget object: the form
// could not resolve it to a control, so nothing regenerates its
// appearance.
bool HasUnresolvedWidget(CReader_Page* page) {
  CPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
  for (KL_INT32 i = 0; list && i < list->Count(); ++i) {
    CPDF_Annotation* core = list->GetAt(i);
    if (!core || core->GetSubtype() != "Widget") continue;
    if (!page->FindAnnotByDict(core->GetAnnotDict())) return true;
  }
  return false;
}

}  // namespace baseform_module

class CReader_BaseFormModule::AppEvents final : public CReader_AppEventHandler {};

class CReader_BaseFormModule::DocEvents final : public CReader_DocEventHandler {
 public:
  explicit DocEvents(CReader_BaseFormModule* module) : module_(module) {}
  void OnDocumentOpened(IReader_Document* document) override {
    module_->OnDocumentOpened(document);
  }
  void OnDocumentWillSave(IReader_Document* document) override {
    module_->OnDocumentWillSave(document);
  }
  void OnDocumentSaved(IReader_Document* document) override { module_->OnDocumentSaved(document); }
  void OnDocumentClosed(IReader_Document* document) override {
    module_->OnDocumentClosed(document);
  }
  // The frame event carries the application-model document as a number.
  void OnFrameCreated(intptr_t value, void* frame) override {
    auto* document = reinterpret_cast<CReader_Document*>(value);
    module_->OnFrameCreated(document, static_cast<HWND>(frame));
  }
  void OnFrameDestroyed(IReader_Document* document, HWND frame) override {
    module_->OnFrameDestroyed(document, frame);
  }

 private:
  CReader_BaseFormModule* module_;
};

CReader_BaseFormModule::CReader_BaseFormModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  handler_ = std::make_unique<CReader_WidgetAnnotHandler>(app, this);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app))
    manager->RegisterHandler(handler_.get());
  app_events_ = std::make_unique<AppEvents>();
  doc_events_ = std::make_unique<DocEvents>(this);
  if (app_) {
    app_->RegisterAppEventHandler(app_events_.get());
    app_->RegisterDocEventHandler(doc_events_.get());
  }
  highlight_ = std::make_unique<CReader_FormHighlight>(app);
  // The form actions of every document go to its interactive form.
  form_actions_ = std::make_unique<CReader_InterFormActionHandler>();
  if (auto* actions =
          app_ ? dynamic_cast<CReader_ActionHandler*>(app_->GetActionHandler()) : nullptr)
    actions->SetFormActionHandler(form_actions_.get());
  // The Forms toolbar, menu and preferences page.
  if (app_) {
    commands_ = std::make_unique<CReader_FormCommands>(app_, highlight_.get());
    preferences_ = std::make_unique<CReader_FormsPreferenceProvider>(app_, highlight_.get());
    app_->RegisterPreferencePage(preferences_.get());
  }
  // The widgets of XFA forms.
  xfa_handler_ = std::make_unique<CReader_XFAWidgetHandler>(app_, this);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app))
    manager->RegisterHandler(xfa_handler_.get());
}

CReader_BaseFormModule::~CReader_BaseFormModule() {
  xfa_handler_.reset();
  auto* actions = app_ ? dynamic_cast<CReader_ActionHandler*>(app_->GetActionHandler()) : nullptr;
  if (actions && actions->GetFormActionHandler() == form_actions_.get())
    actions->SetFormActionHandler(nullptr);
  if (app_ && preferences_) app_->UnregisterPreferencePage(preferences_.get());
  preferences_.reset();
  commands_.reset();
  if (app_) {
    app_->UnregisterDocEventHandler(doc_events_.get());
    app_->UnregisterAppEventHandler(app_events_.get());
  }
  highlight_.reset();
  DeleteXFARuntimes();
}

void CReader_BaseFormModule::SetOverrideHandler(IReader_FormOverrideHandler* handler) {
  handler_->SetOverrideHandler(handler);
}

void CReader_BaseFormModule::EnterOverrideMode(intptr_t value) {
  handler_->EnterOverrideMode(value);
}

void CReader_BaseFormModule::LeaveOverrideMode(intptr_t value) {
  handler_->LeaveOverrideMode(value);
}

void CReader_BaseFormModule::SetFormFiller(IReader_FormFillerEvents* filler) {
  handler_->SetFormFiller(filler);
}

void CReader_BaseFormModule::SetDesignHandler(IReader_FormDesignHandler* handler) {
  handler_->SetDesignHandler(handler);
}

void CReader_BaseFormModule::SetSignatureHandler(CReader_AnnotHandler* handler) {
  handler_->SetSignatureHandler(handler);
}

int32_t CReader_BaseFormModule::IsHighlightOn() { return highlight_->GetHighlight() ? 1 : 0; }

int32_t CReader_BaseFormModule::SetHighlightOn(int32_t flag) {
  highlight_->SetHighlight(flag != 0);
  highlight_->RepaintDocuments();
  return highlight_->SyncHighlightButtons();
}

void CReader_BaseFormModule::SetHighlightColor(uint32_t color) {
  highlight_->SetHighlightColor(color);
}

uint32_t CReader_BaseFormModule::GetHighlightColor() { return highlight_->GetHighlightColor(); }

uint32_t CReader_BaseFormModule::GetRequiredColor() { return highlight_->GetRequiredColor(); }

void CReader_BaseFormModule::OnDocumentOpened(IReader_Document* document) {
  auto* reader_document = dynamic_cast<CReader_Document*>(document);
  if (!reader_document || !reader_document->GetPDFDocument()) return;
  // A document keeps the first form it was given.
  if (!reader_document->GetInterForm()) {
    auto* form = new (std::nothrow) CReader_InterForm(reader_document, this, reset_listener_);
    if (!form) return;
    reader_document->SetInterForm(static_cast<IReader_InterForm*>(form));
  }
  MakeXFARuntime(document);
  CReader_InterForm* form = Reader_GetDocumentInterForm(document);
  CPDF_InteractiveForm* core_form = form ? form->GetCoreForm() : nullptr;
  if (core_form && core_form->NeedAppearances() && !document->GetPrivateData(this)) {
    auto* list = new (std::nothrow) CReader_WidgetList();
    if (list) document->SetPrivateData(this, list, Reader_FreeWidgetList);
  }
}

void CReader_BaseFormModule::OnDocumentWillSave(IReader_Document* document) {
  // A save that failed after its will-save step never sent the saved
  // step: the values it took out go back before anything else.
  RestorePasswordValues(document);
  CReader_InterForm* form = Reader_GetDocumentInterForm(document);
  CPDF_InteractiveForm* core_form = form ? form->GetCoreForm() : nullptr;
  if (core_form && core_form->NeedAppearances()) {
    bool missing = false;
    const int32_t page_count = document->GetPageCount();
    for (int32_t i = 0; i < page_count; ++i) {
      CReader_Page* page = document->GetPage(i);
      if (page) page->GetCorePage();
      if (baseform_module::HasUnresolvedWidget(page)) missing = true;
    }
    CReader_WidgetList* list = Reader_GetRegeneratedWidgetList(document);
    const KL_INT32 field_count = core_form->CountFields();
    for (KL_INT32 i = 0; i < field_count; ++i) {
      CPDF_Field* field = core_form->GetField(i);
      if (!field) continue;
      for (KL_INT32 j = 0; j < field->CountControls(); ++j) {
        CPDF_FormControl* control = field->GetControl(j);
        CReader_Widget* widget = control ? form->GetWidget(control) : nullptr;
        if (!widget) {
          missing = true;
          continue;
        }
        if (!list || std::find(list->begin(), list->end(), widget) == list->end())
          widget->ResetAppearance(nullptr, false);
      }
    }
    if (list) list->clear();
    if (!missing) core_form->SetNeedAppearances(false);
  }
  HidePasswordValues(document);
}

void CReader_BaseFormModule::OnDocumentSaved(IReader_Document* document) {
  RestorePasswordValues(document);
}

void CReader_BaseFormModule::OnDocumentClosed(IReader_Document* document) {
  hidden_values_.erase(document);
  ClearXFARuntime(document);
}

void CReader_BaseFormModule::OnFrameCreated(IReader_Document* document, HWND frame) {
  if (document) highlight_->AddMessageBar(document, frame);
}

void CReader_BaseFormModule::OnFrameDestroyed(IReader_Document* document, HWND frame) {
  if (document) highlight_->RemoveMessageBar(document, frame);
}

// ISO 32000 asks readers never to store a password field's value; its
// appearance shows only mask characters, so the file loses nothing.
void CReader_BaseFormModule::HidePasswordValues(IReader_Document* document) {
  CReader_InterForm* form = Reader_GetDocumentInterForm(document);
  CPDF_InteractiveForm* core_form = form ? form->GetCoreForm() : nullptr;
  if (!core_form) return;
  std::vector<HiddenValue> hidden;
  const KL_INT32 field_count = core_form->CountFields();
  for (KL_INT32 i = 0; i < field_count; ++i) {
    CPDF_Field* field = core_form->GetField(i);
    CPDF_Dictionary* dict = field ? field->GetFieldDict() : nullptr;
    if (!dict || !baseform_module::IsPasswordField(field) || !dict->HasKey("V")) continue;
    CPDF_Object* value = dict->GetValue("V");
    CPDF_Object* copy = value ? value->Clone(true) : nullptr;
    dict->Remove("V");
    if (copy) hidden.push_back({dict, {copy, baseform_module::ReleaseObject}});
    baseform_module::SyncPasswordToXFA(document, form, field);
  }
  if (!hidden.empty()) hidden_values_[document] = std::move(hidden);
}

void CReader_BaseFormModule::RestorePasswordValues(IReader_Document* document) {
  auto it = hidden_values_.find(document);
  if (it == hidden_values_.end()) return;
  std::vector<HiddenValue> hidden = std::move(it->second);
  hidden_values_.erase(it);
  // The fields were taken from the form of this document, which lives as
  // long as the document.
  for (HiddenValue& entry : hidden) entry.field->Put("V", entry.value.release());
  CReader_InterForm* form = Reader_GetDocumentInterForm(document);
  CPDF_InteractiveForm* core_form = form ? form->GetCoreForm() : nullptr;
  const KL_INT32 field_count = core_form ? core_form->CountFields() : 0;
  for (KL_INT32 i = 0; i < field_count; ++i) {
    CPDF_Field* field = core_form->GetField(i);
    if (baseform_module::IsPasswordField(field))
      baseform_module::SyncPasswordToXFA(document, form, field);
  }
}

CReader_Module* Reader_CreateBaseFormModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_BaseFormModule(instance, app);
}

IReader_FormsService* Reader_GetBaseFormModule(IReader_App* app) {
  CReader_Module* module = app ? app->GetModuleByName(CKL_ByteString("BaseForm")) : nullptr;
  return dynamic_cast<CReader_BaseFormModule*>(module);
}

CReader_InterForm* Reader_GetDocumentInterForm(IReader_Document* document) {
  auto* form = document ? static_cast<IReader_InterForm*>(document->GetInterForm()) : nullptr;
  return dynamic_cast<CReader_InterForm*>(form);
}

CReader_WidgetList* Reader_GetRegeneratedWidgetList(IReader_Document* document) {
  CReader_BaseFormModule* module = baseform_module::FindModule(document);
  return module ? static_cast<CReader_WidgetList*>(document->GetPrivateData(module)) : nullptr;
}

void Reader_FreeWidgetList(void* list) { delete static_cast<CReader_WidgetList*>(list); }

void Reader_ForgetRegeneratedWidget(IReader_Document* document, CReader_Widget* widget) {
  CReader_WidgetList* list = Reader_GetRegeneratedWidgetList(document);
  if (list) list->erase(std::remove(list->begin(), list->end(), widget), list->end());
}
