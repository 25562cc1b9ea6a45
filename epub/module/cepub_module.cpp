#include "epub/module/cepub_module.h"

#include "app/core/config/creader_session.h"
#include "app/objects/application/creader_app.h"
#include "base/kl_memory.h"
#include "epub/module/cepub_bookopener.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_filehandler.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/module/cepub_preferences.h"

int32_t CEPUB_AppEventHandler::QueryReopenFile(void* entry) {
  return module_->GetOpener()->Restore(static_cast<const CReader_SessionEntry*>(entry));
}

// The program names a plug-in tab by its view window.
int32_t CEPUB_AppEventHandler::QuerySessionEntry(IReader_Document* view, void* entry) {
  return module_->GetOpener()->Record(reinterpret_cast<HWND>(view),
                                      static_cast<CReader_SessionEntry*>(entry));
}

void CEPUB_AppEventHandler::OnEnterFullScreen() { module_->GetService()->EnterFullScreen(); }
void CEPUB_AppEventHandler::OnExitFullScreen() { module_->GetService()->ExitFullScreen(); }

CReader_Module* CEPUB_Module::Create(HINSTANCE, CReader_App* app) {
  return app ? new CEPUB_Module(app) : nullptr;
}

CEPUB_Module::CEPUB_Module(CReader_App* app) : app_(app) {
  KL_SetDefaultMemoryMgr(app_->GetMemoryManager());
  listener_ = std::make_unique<CEPUB_AppEventHandler>(this);
  books_ = std::make_unique<CEPUB_DocManager>();
  service_ = std::make_unique<CEPUB_ModuleService>(app_, books_.get());
  preferences_ = std::make_unique<CEPUB_Preferences>(app_);
  EPUB_SetPreferences(preferences_.get());
  opener_ =
      std::make_unique<CEPUB_BookOpener>(app_, books_.get(), service_.get(), preferences_.get());
  fileHandler_ = std::make_unique<CEPUB_FileHandler>(opener_.get(), CKL_WideString(u"ePub Files"),
                                                     CKL_WideString(u"TXT Files"));
  app_->RegisterAppEventHandler(listener_.get());
  app_->RegisterFileTypeHandler(fileHandler_.get());
  app_->SetEPUBModule(service_.get());
  preferences_->ReadHistory();
}

CEPUB_Module::~CEPUB_Module() {
  app_->UnregisterFileTypeHandler(fileHandler_.get());
  app_->UnregisterAppEventHandler(listener_.get());
  if (app_->GetEPUBModule() == service_.get()) app_->SetEPUBModule(nullptr);
  // The panels hold page handles of the books: they go first.
  service_->UnregisterAllPanels();
  books_->Destroy();
  service_->SetBooks(nullptr);
  if (EPUB_GetPreferences() == preferences_.get()) EPUB_SetPreferences(nullptr);
}
