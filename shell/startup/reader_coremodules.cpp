// Start and end of the PDF core's modules, and the add-on-missing handler.
#include "shell/startup/reader_coremodules.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "markup/drawing/annots/reader_drawinglooks.h"
#include "markup/types/appearance/reader_typelooks.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "platform/win/win_paint.h"
#include "shell/startup/creaderwinapp.h"

namespace reader_coremodules {

// The active document's page window, or null.
HWND ActivePageWindow() {
  CReader_App* app = Reader_GetApp();
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  return view ? view->GetPageWindowHandle() : nullptr;
}

}  // namespace reader_coremodules

CReader_CoreModules::~CReader_CoreModules() { CKL_CodecModules::Delete(codecs_); }

bool CReader_CoreModules::Start() {
  if (!codecs_) codecs_ = CKL_CodecModules::New();
  if (!codecs_) return false;
  if (!KL_GetGraphicsModule()) {
    if (!KL_InitGraphicsEngine()) return false;
    made_engine_ = true;
    KL_SetGraphicsCodecModules(codecs_);
    // The devices need the running engine, so they start here rather than
    // before the application.
    KL_InitWindowsDevices();
  }
  if (!CPDF_ModuleRegistry::Instance()) {
    if (!CPDF_ModuleRegistry::CreateInstance()) return false;
    made_registry_ = true;
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->SetCodecModules(codecs_);
    if (CKL_GraphicsModule* engine = KL_GetGraphicsModule())
      if (CKL_FontMgr* fonts = engine->GetFontMgr()) fonts->GetFTLibrary();
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->InitRenderModule(new CPDF_PageRenderModule);
  }
  // Annotations without appearance streams are drawn by their type, the
  // looks made by the modules that write those of new annotations.
  Reader_InstallTypeLooks();
  Reader_InstallDrawingLooks();
  return true;
}

void CReader_CoreModules::Stop() {
  Reader_RemoveDrawingLooks();
  Reader_RemoveTypeLooks();
  if (made_registry_) CPDF_ModuleRegistry::DestroyInstance();
  if (made_engine_) KL_DestroyGraphicsEngine();
  made_registry_ = made_engine_ = false;
}

void Reader_PrepareChineseFontGlobals() {
  if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance()) registry->GetFontGlobals();
}

void Reader_InstallAddOnMissingHandler() {
  if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance())
    registry->SetAddOnMissingHandler(&Reader_OnAddOnMissing);
}

KL_INT32 Reader_OnAddOnMissing(const CKL_ByteString& name) {
  CReaderWinApp* program = Reader_GetWinApp();
  if (program) program->BeginPendingWork();
  if (CReader_App* app = Reader_GetApp()) {
    const Reader_AddOnCompletion completion = &Reader_OnAddOnObtained;
    app->ReportMissingAddOn(name, 0, reinterpret_cast<intptr_t>(completion));
  }
  if (program) program->EndPendingWork();
  if (HWND window = reader_coremodules::ActivePageWindow()) InvalidateRect(window, nullptr, TRUE);
  return 0;
}

void Reader_OnAddOnObtained(const char16_t* name) {
  if (!name) return;
  PDF_NotifyAddOnAvailable(CPDF_ModuleRegistry::Instance(),
                           CKL_ByteString::FromUnicode(CKL_WideString(name)));
  if (HWND window = reader_coremodules::ActivePageWindow()) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
}
