#include "media/richmedia/creader_richmediamodule.h"

#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/application/creader_app.h"
#include "base/kl_memory.h"
#include "media/richmedia/creader_richmediaannothandler.h"
#include "media/richmedia/creader_richmedialisteners.h"
#include "media/richmedia/creader_richmediatool.h"

CReader_Module* CReader_RichMediaModule::Create(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_RichMediaModule(instance, app);
}

CReader_RichMediaModule::CReader_RichMediaModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  if (!app_) return;
  if (CKL_MemoryMgr* memory = app_->GetMemoryManager()) KL_SetDefaultMemoryMgr(memory);
  tool_.reset(new (std::nothrow) CReader_RichMediaTool(app_));
  if (tool_) app_->RegisterTool(tool_.get());
  handler_.reset(new (std::nothrow) CReader_RichMediaAnnotHandler(app_));
  if (CReader_AnnotHandlerMgr* manager = handler_ ? Reader_GetAnnotHandlerMgr(app_) : nullptr)
    manager->RegisterHandler(handler_.get());
  doc_listener_.reset(new (std::nothrow) CReader_RichMediaDocEventHandler(app_));
  if (doc_listener_) app_->RegisterDocEventHandler(doc_listener_.get());
  app_listener_.reset(new (std::nothrow) CReader_RichMediaAppEventHandler(app_));
  if (app_listener_) app_->RegisterAppEventHandler(app_listener_.get());
  page_listener_.reset(new (std::nothrow) CReader_RichMediaPageEventHandler(app_));
  if (page_listener_) app_->RegisterDocChangeListener(page_listener_.get());
  key_listener_.reset(new (std::nothrow) CReader_RichMediaKeyListener(app_));
  if (key_listener_) app_->RegisterInputListener(key_listener_.get());
}

// The handler goes first: its players close (and their folders go) while
// the rest still stands.
CReader_RichMediaModule::~CReader_RichMediaModule() { handler_.reset(); }

CReader_RichMediaModule* RichMedia_FindModule(CReader_App* app) {
  return app ? dynamic_cast<CReader_RichMediaModule*>(app->GetModuleByName("RichMedia")) : nullptr;
}
