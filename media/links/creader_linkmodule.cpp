#include "media/links/creader_linkmodule.h"

#include <new>

#include "annot/framework/annots/creader_annothandlermgr.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/document/ireader_document.h"
#include "base/kl_memory.h"
#include "media/links/creader_linkannothandler.h"
#include "media/links/creader_rectlinktool.h"

namespace link_module {

// Permission to modify the contents.
constexpr uint32_t kPermissionModify = 8;
// The document mode in which link tools are never offered (a dynamic XFA
// form, whose pages are not PDF pages).
constexpr int32_t kDynamicXFAMode = 1;

CReader_LinkModule* Find(CReader_App* app) {
  return app ? dynamic_cast<CReader_LinkModule*>(app->GetModuleByName("LinkAnnot")) : nullptr;
}

}  // namespace link_module

// A deactivated view is where the Quadrilateral Link Tool abandons a
// half-drawn polygon; nothing to abandon until that tool exists.
class CReader_LinkModule::DocEvents final : public CReader_DocEventHandler {
 public:
  explicit DocEvents(CReader_App* app) : app_(app) {}
  void OnDocumentDeactivated(IReader_Document* /*document*/) override {}

 private:
  CReader_App* app_;
};

class CReader_LinkModule::AppEvents final : public CReader_AppEventHandler {
 public:
  explicit AppEvents(CReader_App* app) : app_(app) {}
  void OnUILanguageChanged() override {
    if (CReader_LinkModule* module = link_module::Find(app_)) module->RefreshTexts();
  }

 private:
  CReader_App* app_;
};

CReader_Module* CReader_LinkModule::Create(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_LinkModule(instance, app);
}

CReader_LinkModule::CReader_LinkModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  if (!app_) return;
  if (CKL_MemoryMgr* memory = app_->GetMemoryManager()) KL_SetDefaultMemoryMgr(memory);
  handler_ = std::make_unique<CReader_LinkAnnotHandler>(app_);
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
    manager->RegisterHandler(handler_.get());
  doc_events_ = std::make_unique<DocEvents>(app_);
  app_->RegisterDocEventHandler(doc_events_.get());
  app_events_ = std::make_unique<AppEvents>(app_);
  app_->RegisterAppEventHandler(app_events_.get());
  rect_tool_.reset(new (std::nothrow) CReader_RectLinkTool(app_));
  if (rect_tool_) app_->RegisterTool(rect_tool_.get());
}

// Nothing is unregistered: the module ends only while the application
// shuts down, after its event handlers and the handler manager stop
// calling.
CReader_LinkModule::~CReader_LinkModule() = default;

void CReader_LinkModule::RefreshTexts() {}

CReader_Module* CReader_BasePanelModule::Create(HINSTANCE /*instance*/, CReader_App* /*app*/) {
  return new (std::nothrow) CReader_BasePanelModule();
}

void Reader_SelectLinkTool(void* command) {
  auto* link = static_cast<CReader_LinkToolCommand*>(command);
  if (link && link->app && link->tool) link->app->SetCurrentTool(link->tool, 0, 0);
}

int32_t Reader_CanUseLinkTool(void* command) {
  auto* link = static_cast<CReader_LinkToolCommand*>(command);
  IReader_Document* document = link && link->app ? link->app->GetActiveDocument() : nullptr;
  if (!document || document->GetXFAKind() == link_module::kDynamicXFAMode) return 0;
  return document->CheckPermission(link_module::kPermissionModify) ? 1 : 0;
}

int32_t Reader_IsLinkToolCurrent(void* command) {
  auto* link = static_cast<CReader_LinkToolCommand*>(command);
  return link && link->app && link->tool && link->app->GetCurrentTool() == link->tool ? 1 : 0;
}

void Reader_FreeLinkToolCommand(void* command) {
  delete static_cast<CReader_LinkToolCommand*>(command);
}
