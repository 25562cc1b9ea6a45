#include "epub/module/cepub_module.h"

#include "app/core/config/creader_session.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/kl_memory.h"
#include "epub/module/cepub_bookopener.h"
#include "epub/module/cepub_commandfilter.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_filehandler.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/module/cepub_panelsmenu.h"
#include "epub/module/cepub_panemanager.h"
#include "epub/module/cepub_preferences.h"
#include "epub/module/cepub_statusbarhandler.h"
#include "epub/module/epub_resources.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"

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

const std::array<uint32_t, 14> CEPUB_Module::kIconIds = {
    kEpubImageFullScreen, kEpubImageZoomIn,   kEpubImageZoomOut,          kEpubImageSinglePage,
    kEpubImageContinuous, kEpubImageFacing,   kEpubImageContinuousFacing, kEpubImageActualSize,
    kEpubImageFitPage,    kEpubImageFitWidth, kEpubImageRotateCw,         kEpubImageRotateCcw,
    kEpubImagePages,      kEpubImageBookmarks};

CKL_DIBSource* CEPUB_Module::GetIcon(uint32_t id) const {
  for (size_t i = 0; i < kIconIds.size(); ++i)
    if (kIconIds[i] == id) return icons_[i].get();
  return nullptr;
}

CReader_Module* CEPUB_Module::Create(HINSTANCE, CReader_App* app) {
  return app ? new CEPUB_Module(app) : nullptr;
}

CEPUB_Module::CEPUB_Module(CReader_App* app) : app_(app) {
  KL_SetDefaultMemoryMgr(app_->GetMemoryManager());
  for (size_t i = 0; i < kIconIds.size(); ++i) icons_[i].reset(EPUB_LoadImage(app_, kIconIds[i]));
  CReader_UIManager* ui = app_->GetUIManager();
  listener_ = std::make_unique<CEPUB_AppEventHandler>(this);
  books_ = std::make_unique<CEPUB_DocManager>();
  service_ = std::make_unique<CEPUB_ModuleService>(app_, books_.get());
  preferences_ = std::make_unique<CEPUB_Preferences>(app_);
  EPUB_SetPreferences(preferences_.get());
  opener_ =
      std::make_unique<CEPUB_BookOpener>(app_, books_.get(), service_.get(), preferences_.get());
  fileHandler_ =
      std::make_unique<CEPUB_FileHandler>(opener_.get(), EPUB_LoadString(app_, kEpubTextEpubFilter),
                                          EPUB_LoadString(app_, kEpubTextTextFilter));
  app_->RegisterAppEventHandler(listener_.get());
  app_->RegisterFileTypeHandler(fileHandler_.get());
  statusBar_ = std::make_unique<CEPUB_StatusBarHandler>(app_);
  opener_->SetStatusHandler(statusBar_.get());
  filter_ = std::make_unique<CEPUB_CommandFilter>(app_);
  if (ui) ui->AddCommandFilter(filter_.get());
  paneCallback_ = std::make_unique<CEPUB_PaneCallback>(app_);
  panes_ = std::make_unique<CEPUB_PaneManager>(app_, paneCallback_.get());
  service_->SetPanes(panes_.get());
  opener_->SetShowPane(
      [](void* context, HWND frame) { static_cast<CEPUB_PaneManager*>(context)->ShowPane(frame); },
      panes_.get());
  app_->SetEPUBModule(service_.get());
  preferences_->ReadHistory();
  CReader_MenuItem* top = nullptr;
  bool placed = false;
  panelsMenu_ = EPUB_BuildPanelsMenu(this, &top, &placed);
  if (!placed) unplacedTop_ = top;
  paneCallback_->SetPanelsMenu(panelsMenu_);
}

CEPUB_Module::~CEPUB_Module() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr;
  if (status && status->GetHandler() == statusBar_.get()) status->SetHandler(nullptr);
  if (ui) ui->RemoveCommandFilter(filter_.get());
  app_->UnregisterFileTypeHandler(fileHandler_.get());
  app_->UnregisterAppEventHandler(listener_.get());
  if (app_->GetEPUBModule() == service_.get()) app_->SetEPUBModule(nullptr);
  // The panels hold page handles of the books: they go first.
  service_->UnregisterAllPanels();
  books_->Destroy();
  service_->SetBooks(nullptr);
  panes_->DestroyAll();
  service_->SetPanes(nullptr);
  paneCallback_->SetPanelsMenu(nullptr);
  if (unplacedTop_ && ui) ui->DeleteMenuItem(unplacedTop_);
  if (EPUB_GetPreferences() == preferences_.get()) EPUB_SetPreferences(nullptr);
}
