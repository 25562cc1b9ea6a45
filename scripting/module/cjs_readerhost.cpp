#include "scripting/module/cjs_readerhost.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_profstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_interform.h"
#include "app/objects/document/ireader_printjob.h"
#include "app/objects/document/reader_docstamps.h"
#include "app/objects/ui/creader_uimanager.h"
#include "js/api/cjs_globalstore.h"
#include "js/api/creader_mediaannotmodule.h"
#include "js/api/jsmodule_resources.h"
#include "scripting/module/cjs_module.h"
#include "scripting/module/cjs_moduleresdata.h"

namespace reader_host_detail {

// Where a deployment may give its own key for the global store file: 200
// hexadecimal digits.
constexpr const char16_t* kStoreKeyPolicy = u"JavaScript";
constexpr const char16_t* kStoreKeyValue = u"GlobalStoreKey";
constexpr const char16_t* kStoreKeyItem = u"GlobalStore";
constexpr const char* kStoreKeyAttribute = "Key";

IReader_InterForm* FormOf(IReader_Document* document) {
  return document ? static_cast<IReader_InterForm*>(document->GetInterForm()) : nullptr;
}

}  // namespace reader_host_detail

CJS_ReaderHost::CJS_ReaderHost(CReader_App* app, CJS_Module* module) : app_(app), module_(module) {}

CJS_ReaderHost::~CJS_ReaderHost() {
  if (pack_) pack_->Release();
}

CReader_Document* CJS_ReaderHost::Handle(IReader_Document* document) {
  return dynamic_cast<CReader_Document*>(document);
}

IReader_Document* CJS_ReaderHost::DocumentOf(CReader_Document* handle) { return handle; }

CReader_ResourcePack* CJS_ReaderHost::GetPack() {
  if (!pack_) {
    if (!pack_data_) pack_data_ = std::make_unique<CJS_ModuleResData>();
    pack_ = CReader_ResourcePack::Create(pack_data_.get());
  }
  return pack_;
}

CKL_WideString CJS_ReaderHost::LoadModuleString(uint32_t id) {
  CReader_ResourcePack* pack = GetPack();
  if (!app_ || !pack) return IJS_ScriptHost::LoadModuleString(id);
  return app_->LoadStringFrom(pack, id);
}

bool CJS_ReaderHost::IsSecureReadingMode() { return app_ && app_->IsSafeReadingMode() != 0; }

int32_t CJS_ReaderHost::MessageBox(HWND owner, const CKL_WideString& text,
                                   const CKL_WideString& caption, uint32_t flags) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return 0;
  return ui->MessageBox(text, flags, caption, nullptr, 0, owner ? owner : GetMainFrameWnd());
}

HWND CJS_ReaderHost::GetMainFrameWnd() { return app_ ? app_->GetFrameWindowHandle() : nullptr; }

int32_t CJS_ReaderHost::GetDocumentCount() { return app_ ? app_->GetDocumentCount() : 0; }

CReader_Document* CJS_ReaderHost::GetDocument(int32_t index) {
  return app_ ? Handle(app_->GetDocument(index)) : nullptr;
}

CReader_Document* CJS_ReaderHost::GetActiveDocument() {
  return app_ ? Handle(app_->GetActiveDocument()) : nullptr;
}

int32_t CJS_ReaderHost::GetFormKind(CReader_Document* document) {
  return document ? document->GetXFAKind() : 0;
}

CPDF_InteractiveForm* CJS_ReaderHost::GetCoreForm(CReader_Document* document) {
  IReader_InterForm* form = reader_host_detail::FormOf(document);
  return form ? form->GetCoreForm() : nullptr;
}

void* CJS_ReaderHost::GetPrivateData(CReader_Document* document, void* key) {
  return document ? document->GetPrivateData(key) : nullptr;
}

void CJS_ReaderHost::SetPrivateData(CReader_Document* document, void* key, void* value) {
  if (document) document->SetPrivateData(key, value, nullptr);
}

CReader_MediaAnnotModule* CJS_ReaderHost::GetMediaAnnotModule() {
  CReader_Module* module = app_ ? app_->GetModuleByName(CKL_ByteString("MediaAnnot")) : nullptr;
  return dynamic_cast<CReader_MediaAnnotModule*>(module);
}

CReader_PageView* CJS_ReaderHost::GetCurrentPageView(CReader_Document* document) {
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  return view ? view->GetCurrentPageView() : nullptr;
}

HWND CJS_ReaderHost::GetPageViewWindow(CReader_PageView* page_view) {
  return page_view ? page_view->GetWindowHandle() : nullptr;
}

void CJS_ReaderHost::ApplyDialogTexts(HWND dialog, uint32_t template_id) {
  CReader_ResourcePack* pack = GetPack();
  if (app_ && pack && dialog) app_->TranslateWindow(pack, dialog, template_id);
}

void CJS_ReaderHost::ApplyTheme(HWND window) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_DialogThemer* themer = ui ? ui->GetThemer() : nullptr;
  if (themer && window) themer->Apply(window);
}

void CJS_ReaderHost::BeginScriptDialog() {
  if (app_) app_->BeginScriptDialog();
}

void CJS_ReaderHost::EndScriptDialog() {
  if (app_) app_->EndScriptDialog();
}

uint32_t CJS_ReaderHost::TrackPopupMenu(HMENU menu, int32_t x, int32_t y) {
  HWND owner = GetMainFrameWnd();
  if (!app_ || !owner) return 0;
  return app_->TrackPopupMenu(menu, x, y, 1, owner, 0);
}

void CJS_ReaderHost::ExecuteMenuItem(const CKL_ByteString& name) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui) ui->ExecuteMenuItemByName(name);
}

void CJS_ReaderHost::LaunchURL(const CKL_WideString& url) {
  // The application asks its security question and keeps the safe-reading
  // rule; there is no other road to the desktop from a script.
  if (app_) app_->OpenURL(url);
}

void CJS_ReaderHost::SendMail(const CKL_WideString& to, const CKL_WideString& cc,
                              const CKL_WideString& bcc, const CKL_WideString& subject,
                              const CKL_WideString& message, int32_t /*show_ui*/) {
  // The composer is always shown: no script sends mail behind the user's
  // back.
  if (app_) app_->MailDocument(CKL_WideString(), to, cc, bcc, subject, message, 1);
}

CReader_Document* CJS_ReaderHost::NewDocument() {
  return app_ ? Handle(app_->CreateNewDocument()) : nullptr;
}

CReader_Document* CJS_ReaderHost::OpenCoreDocument(std::unique_ptr<CPDF_Document> core,
                                                   const CKL_WideString& title) {
  return app_ ? Handle(app_->OpenCoreDocument(std::move(core), title)) : nullptr;
}

CReader_Document* CJS_ReaderHost::OpenDocument(const CKL_WideString& path, int32_t flags,
                                               int32_t show, const CKL_WideString& password) {
  return app_ ? Handle(app_->OpenDocument(path, flags, show, password)) : nullptr;
}

CKL_WideString CJS_ReaderHost::GetDocumentFilePath(CReader_Document* document) {
  CKL_WideString path;
  if (document) document->GetFilePath(path, 0);
  return path;
}

void CJS_ReaderHost::ShowConsole() {
  if (module_) module_->ShowConsole();
}

void CJS_ReaderHost::HideConsole() {
  if (module_) module_->HideConsole();
}

void CJS_ReaderHost::ClearConsole() {
  if (module_) module_->ClearConsole();
}

void CJS_ReaderHost::ConsolePrintln(const CKL_WideString& text) {
  if (module_) module_->ConsolePrintln(text);
}

std::string CJS_ReaderHost::GetUserDataFolder() {
  if (!app_) return {};
  const CKL_ByteString folder = app_->GetAppDataFolder().UTF8Encode();
  return std::string(static_cast<const char*>(folder), folder.GetLength());
}

std::vector<uint8_t> CJS_ReaderHost::GetGlobalStoreKey() {
  using namespace reader_host_detail;
  CReader_ProfStore* deployment = app_ ? app_->GetDeploymentStore() : nullptr;
  CKL_WideString text;
  if (deployment && deployment->GetString(kStoreKeyPolicy, kStoreKeyValue, kStoreKeyPolicy,
                                          kStoreKeyItem, kStoreKeyAttribute, &text)) {
    const CKL_ByteString hex = text.UTF8Encode();
    std::vector<uint8_t> key;
    if (CJS_GlobalStore::ParseKey(std::string_view(static_cast<const char*>(hex), hex.GetLength()),
                                  key))
      return key;
  }
  return IJS_ScriptHost::GetGlobalStoreKey();
}

CJS_GlobalStore* CJS_ReaderHost::AddRefGlobalStore() {
  return module_ ? module_->AddRefGlobalStore() : nullptr;
}

void CJS_ReaderHost::ReleaseGlobalStore() {
  if (module_) module_->ReleaseGlobalStore();
}

bool CJS_ReaderHost::IsFullScreen() { return app_ && app_->IsMainFrameFullScreen() != 0; }

CKL_WideString CJS_ReaderHost::GetLoginName() { return Reader_LoginName(); }

void CJS_ReaderHost::SetFullScreen(bool on) {
  if (!app_) return;
  if (on)
    app_->EnterFullScreen(0);
  else
    app_->ExitFullScreen();
}

int32_t CJS_ReaderHost::GetPageCount(CReader_Document* document) {
  return document ? document->GetPageCount() : 0;
}

int32_t CJS_ReaderHost::GetCurrentPageIndex(CReader_Document* document) {
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_PageView* page_view = view ? view->GetCurrentPageView() : nullptr;
  return page_view ? page_view->GetPageIndex() : -1;
}

void CJS_ReaderHost::GoToPage(CReader_Document* document, int32_t index) {
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  if (!view || index < 0 || index >= document->GetPageCount()) return;
  if (CReader_PageView* page_view = view->GetPageView(index)) page_view->GoToPage();
}

bool CJS_ReaderHost::GetPrinterNames(CReader_Document* document,
                                     std::vector<CKL_WideString>& names) {
  auto* service = static_cast<CReader_DocService*>(document ? document->CreatePrintJob() : nullptr);
  auto* job = dynamic_cast<IReader_PrintJob*>(service);
  if (!job) {
    if (service) service->Release();
    return false;
  }
  job->GetPrinterNames(names);
  job->Release();
  return true;
}

void CJS_ReaderHost::SetCalculateEnabled(CReader_Document* document, bool enabled) {
  if (IReader_InterForm* form = reader_host_detail::FormOf(document))
    form->EnableCalculation(enabled ? 1 : 0);
}
