#include "media/richmedia/creader_richmediamodule.h"

#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "app/objects/application/creader_app.h"
#include "base/kl_memory.h"
#include "media/richmedia/creader_richmediaannothandler.h"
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
}

CReader_RichMediaModule::~CReader_RichMediaModule() = default;

CReader_RichMediaModule* RichMedia_FindModule(CReader_App* app) {
  return app ? dynamic_cast<CReader_RichMediaModule*>(app->GetModuleByName("RichMedia")) : nullptr;
}
