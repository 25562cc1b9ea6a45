#include "app/objects/ui/creader_printsource.h"

#include "app/objects/document/creader_page.h"

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"
#include "platform/print/print_api.h"
#include "platform/system/win_kernel.h"

namespace {

// The XFA kinds a document reports.
constexpr int32_t kDynamicXFA = 1;
constexpr int32_t kStaticXFA = 2;

}  // namespace

CPDF_Document* CReader_DocumentRef::GetPDFDocument() {
  return document_ ? document_->GetPDFDocument() : nullptr;
}

// --- Print source ---------------------------------------------------------------

IReader_Document* CReader_ViewPrintSource::Document() const {
  return view_ ? view_->GetPrintDocument() : nullptr;
}

CReader_DocumentRef* CReader_ViewPrintSource::OpenDocumentRef() {
  IReader_Document* document = Document();
  return document ? new CReader_DocumentRef(document) : nullptr;
}

void CReader_ViewPrintSource::GetPrinterName(CKL_WideString& name) {
  Reader_PrintGetPrinterName(name);
}

int32_t CReader_ViewPrintSource::GetCurrentPageIndex() {
  return view_ ? view_->GetCurrentPageIndex() : 0;
}

void CReader_ViewPrintSource::GetPageRect(CKL_FloatRect* rect, int32_t page_index) {
  CKL_FloatRect r;
  if (!view_ || !view_->GetPageViewRect(page_index, &r)) r = CKL_FloatRect();
  *rect = r;
}

int32_t CReader_ViewPrintSource::HasSnapshotRegion() {
  IReader_Document* document = Document();
  if (!document) return 0;
  float l = 0, r = 0, b = 0, t = 0;
  int32_t page = 0;
  return document->GetSnapshotRegion(&l, &r, &b, &t, &page);
}

void CReader_ViewPrintSource::GetDocumentPath(CKL_WideString& path) {
  path.Empty();
  if (view_ && !view_->GetDocumentPath(path)) path.Empty();
}

int32_t CReader_ViewPrintSource::GetLayoutValueB() {
  int32_t first = 0, third = 0;
  return view_ && view_->GetLayoutValues(&first, &third) ? third : 0;
}

int32_t CReader_ViewPrintSource::GetLayoutValueA() {
  int32_t first = 0, third = 0;
  return view_ && view_->GetLayoutValues(&first, &third) ? first : 0;
}

int32_t CReader_ViewPrintSource::GetSnapshotRegion(CKL_FloatRect* rect, int32_t* page_index) {
  IReader_Document* document = Document();
  if (!document) return 0;
  float l = 0, r = 0, b = 0, t = 0;
  int32_t page = 0;
  document->GetSnapshotRegion(&l, &r, &b, &t, &page);
  if (rect) *rect = CKL_FloatRect(l, r, b, t);
  if (page_index) *page_index = page;
  return 1;
}

void* CReader_ViewPrintSource::GetPageWindowData() {
  return view_ ? view_->GetPageWindowData() : nullptr;
}

int32_t CReader_ViewPrintSource::IsStaticXFA() {
  IReader_Document* document = Document();
  return document && document->GetXFAKind() == kStaticXFA ? 1 : 0;
}

int32_t CReader_ViewPrintSource::IsDynamicXFA() {
  IReader_Document* document = Document();
  return document && document->GetXFAKind() == kDynamicXFA ? 1 : 0;
}

void* CReader_ViewPrintSource::GetXFAPage(int32_t page_index) {
  IReader_Document* document = Document();
  if (!document || document->GetXFAKind() != kDynamicXFA) return nullptr;
  CReader_Page* page = document->GetPage(page_index);
  return page ? static_cast<void*>(page->GetXFAPage()) : nullptr;
}

void* CReader_ViewPrintSource::GetXFADocView() {
  IReader_Document* document = Document();
  return document ? document->GetXFADocView() : nullptr;
}

int32_t CReader_ViewPrintSource::GetOwnedObjectCount() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetPluginOwnedObjectCount() : 0;
}

CReader_Object* CReader_ViewPrintSource::GetOwnedObject(int32_t index) {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetPluginOwnedObject(index) : nullptr;
}

int32_t CReader_ViewPrintSource::GetActiveXFAType() {
  CReader_App* app = Reader_GetApp();
  IReader_Document* active = app ? app->GetActiveDocument() : nullptr;
  if (!active) return 0;
  const int32_t kind = active->GetXFAKind();
  return kind == kDynamicXFA || kind == kStaticXFA ? kind : 0;
}

// --- Print glue -------------------------------------------------------------------

int32_t Reader_PrintTranslateWindow(HWND window, CReader_ResourcePack* pack, uint32_t id) {
  CReader_App* app = Reader_GetApp();
  return app ? app->TranslateWindow(pack, window, id) : 0;
}

CKL_WideString& Reader_PrintLoadString(CKL_WideString& out, CReader_ResourcePack* pack,
                                       uint32_t id) {
  CReader_App* app = Reader_GetApp();
  out = app ? app->LoadStringFrom(pack, id) : CKL_WideString();
  return out;
}

int32_t Reader_PrintGetSetting(const char16_t* section, const char16_t* entry,
                               int32_t default_value) {
  CReader_App* app = Reader_GetApp();
  CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr;
  if (!store) return default_value;
  return static_cast<int32_t>(store->ReadInt(section, entry, static_cast<uint32_t>(default_value)));
}

CKL_WideString& Reader_PrintGetSettingString(CKL_WideString& out, const char16_t* section,
                                             const char16_t* entry, const char16_t* default_value) {
  CReader_App* app = Reader_GetApp();
  CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr;
  out = store ? store->ReadString(section, entry, default_value) : CKL_WideString(default_value);
  return out;
}

int32_t Reader_PrintGetUnit() {
  CReader_App* app = Reader_GetApp();
  IReader_AppHost* host = app ? app->GetAppHost() : nullptr;
  return host ? host->GetMeasurementUnits() : 0;
}

CKL_WideString& Reader_PrintGetUnitName(CKL_WideString& out, int32_t code) {
  CReader_App* app = Reader_GetApp();
  out = app ? app->GetMessageText(code) : CKL_WideString();
  return out;
}

void Reader_PrintLocalizeNumber(CKL_WideString& text, int32_t flag) {
  if (CReader_App* app = Reader_GetApp()) app->LocalizeDecimalSeparator(text, flag);
}

CKL_WideString& Reader_PrintGetPrinterName(CKL_WideString& out) {
  out.Empty();
  FwApp* app = FwGetApp();
  if (!app || !app->m_hDevNames) return out;
  const SIZE_T size = GlobalSize(app->m_hDevNames);
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(app->m_hDevNames));
  if (!names) return out;
  // The offset comes with the block; read only inside it.
  const SIZE_T units = size / sizeof(char16_t);
  const auto* text = reinterpret_cast<const char16_t*>(names);
  if (size >= sizeof(DEVNAMES) && names->wDeviceOffset < units) {
    SIZE_T end = names->wDeviceOffset;
    while (end < units && text[end]) ++end;
    out = CKL_WideString(text + names->wDeviceOffset, static_cast<int>(end - names->wDeviceOffset));
  }
  GlobalUnlock(app->m_hDevNames);
  return out;
}

DEVMODEW* Reader_PrintLockDevMode() {
  FwApp* app = FwGetApp();
  if (!app || !app->m_hDevMode) return nullptr;
  return static_cast<DEVMODEW*>(GlobalLock(app->m_hDevMode));
}

void Reader_PrintSelectPrinter(HGLOBAL dev_names, HGLOBAL dev_mode) {
  if (FwApp* app = FwGetApp()) app->SelectPrinter(dev_names, dev_mode, TRUE);
}

int32_t Reader_PrintGetPreference() {
  CReader_App* app = Reader_GetApp();
  IReader_AppHost* host = app ? app->GetAppHost() : nullptr;
  return host ? host->GetKeepZoomOnGoTo() : 0;
}

void Reader_PrintApplyTheme(HWND window) {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(window);
}

int32_t Reader_PrintRemoveTheme(HWND window) {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui && ui->GetThemer() ? ui->GetThemer()->Remove(window) : 0;
}

int32_t Reader_PrintMessageBox(const CKL_WideString& text, uint32_t style,
                               const CKL_WideString& caption) {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui ? ui->MessageBox(text, style, caption, nullptr, 0, nullptr) : 0;
}
