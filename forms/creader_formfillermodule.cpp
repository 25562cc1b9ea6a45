#include "forms/creader_formfillermodule.h"

#include <new>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "forms/creader_formfiller.h"
#include "forms/ireader_formsservice.h"

CReader_FormFillerModule::CReader_FormFillerModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), filler_(std::make_unique<CReader_FormFiller>(app)) {
  if (!app_) return;
  if (IReader_FormsService* forms = Reader_GetBaseFormModule(app_))
    forms->SetFormFiller(filler_.get());
  app_->RegisterPageViewListener(filler_.get());
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_)) undo->AddListener(filler_.get());
  app_->RegisterSelectionHandler(filler_.get());
}

CReader_FormFillerModule::~CReader_FormFillerModule() {
  if (app_) {
    app_->UnregisterSelectionHandler(filler_.get());
    app_->UnregisterPageViewListener(filler_.get());
  }
}

CReader_Module* Reader_CreateFormFillerModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_FormFillerModule(instance, app);
}

CReader_FormFiller* Reader_GetFormFiller(IReader_App* app) {
  CReader_Module* module = app ? app->GetModuleByName(CKL_ByteString("FormFiller")) : nullptr;
  auto* filler_module = dynamic_cast<CReader_FormFillerModule*>(module);
  return filler_module ? filler_module->GetFormFiller() : nullptr;
}
