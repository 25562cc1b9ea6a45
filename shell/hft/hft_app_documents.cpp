// Category 26: the reader's open documents. Plug-ins open, find, close and
// save them, announce page edits they made in the core document so that
// the views follow, print, and reach the document's selection, focus and
// private data. Every entry answers 0, null or nothing for a null document.
#include <algorithm>
#include <map>
#include <new>

#include "app/hft/hft_cipheradapters.h"
#include "app/hft/hft_table_app.h"
#include "app/hft/internal/hft_objects.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_printjob.h"
#include "app/objects/document/reader_docservices.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_filewriter.h"
#include "shell/hft/internal/hft_app_support.h"

namespace hft_docs {

using namespace hft_app_support;
using hft_objects::ToHandle;

CReader_Document* Doc(HFT_ReaderDocument document) {
  return reinterpret_cast<CReader_Document*>(document);
}

HFT_ReaderDocument ToDoc(IReader_Document* document) {
  return ToHandle<HFT_ReaderDocument>(static_cast<CReader_Document*>(document));
}

// The keys of the private data of 26/41 and of the cipher adapter of 26/5
// in the document's own private data: their addresses only.
char g_private_values_key;
char g_write_cipher_key;

using PrivateValues = std::map<CKL_ByteString, int32_t>;

void FreePrivateValues(void* data) { delete static_cast<PrivateValues*>(data); }

void FreeWriteCipher(void* data) {
  hft_objects::Delete(static_cast<CReader_PluginObjectCipher*>(data));
}

// The texts 26/32 and 26/39 hand out: valid until the next such call.
CKL_ByteString& SelectionName() {
  static CKL_ByteString name;
  return name;
}

CKL_ByteString& FocusName() {
  static CKL_ByteString name;
  return name;
}

int32_t PageInRange(CReader_Document* document, int32_t page) {
  return page >= 0 && page < document->GetPageCount();
}

int32_t BeginChangePage(CReader_Document* document, int32_t page) {
  if (!document || !PageInRange(document, page)) return 0;
  document->SetChangeMark();
  document->RepaintViews(nullptr);
  if (CReader_App* app = App()) app->FirePageWillChange(document, page, 0);
  return 1;
}

int32_t EndChangePage(CReader_Document* document, int32_t page) {
  if (!document || !PageInRange(document, page) || !Frame()) return 0;
  // A new page object in place of the old one, reloaded in every view.
  document->ReloadPageSilently(page);
  if (CReader_App* app = App()) app->FirePageDidChange(document, page, 0);
  return 1;
}

void PrintDocument(HFT_ReaderDocument document) {
  CReader_Document* doc = Doc(document);
  if (doc && doc->GetCurrentView()) doc->ExecutePrint();
}

}  // namespace hft_docs

HFT_ReaderDocument HFT_ReaderDocument_Open(const char16_t* path, const char* password) {
  CReader_App* app = hft_app_support::App();
  if (!app || !path) return nullptr;
  // The opening code tries the pending password before asking the user. It
  // is for this open alone: forgotten once the open is over, whether a
  // document took it or not.
  IReader_AppHost* host = hft_app_support::AppHost();
  if (host)
    host->SetPendingOpenPassword(password ? CKL_WideString::FromLocal(password) : CKL_WideString());
  IReader_Document* document = app->OpenDocument(CKL_WideString(path), 1, 1, CKL_WideString());
  if (host) host->SetPendingOpenPassword(CKL_WideString());
  return hft_docs::ToDoc(document);
}

HFT_ReaderDocument HFT_ReaderDocument_FindByPath(int32_t value, const char* path) {
  CReader_App* app = hft_app_support::App();
  if (!app || value == 0 || !path) return nullptr;
  const CKL_WideString wanted = CKL_WideString::FromLocal(path);
  if (wanted.IsEmpty()) return nullptr;
  for (int32_t i = 0; i < app->GetDocumentCount(); ++i) {
    IReader_Document* document = app->GetDocument(i);
    if (!document) continue;
    CKL_WideString file;
    document->GetFilePath(file, 1);
    if (file == wanted) return hft_docs::ToDoc(document);
  }
  return nullptr;
}

HFT_ReaderDocument HFT_ReaderDocument_FindByPDFDocument(HFT_PDFDocument document) {
  CReader_App* app = hft_app_support::App();
  if (!app || !document) return nullptr;
  return hft_docs::ToDoc(
      app->FindDocumentByCoreDocument(reinterpret_cast<CPDF_Document*>(document)));
}

KL_BOOL HFT_ReaderDocument_Close(HFT_ReaderDocument document, int32_t value) {
  CReader_App* app = hft_app_support::App();
  if (!app || !document || !app->IsDocumentOpen(hft_docs::Doc(document))) return 0;
  // Posted: the windows close once the message loop runs, so a plug-in may
  // close from inside a message handler.
  return app->PostToDocumentFrames(hft_docs::Doc(document), value, 1) ? 1 : 0;
}

HFT_PDFDocument HFT_ReaderDocument_GetPDFDocument(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? reinterpret_cast<HFT_PDFDocument>(doc->GetPDFDocument()) : nullptr;
}

void HFT_ReaderDocument_SetWriteEncryption(HFT_ReaderDocument document,
                                           HFT_PDFDictionary encryptDict,
                                           const HFT_ObjectCipherRecord* cipher, void* context,
                                           int32_t value) {
  CReader_Document* doc = hft_docs::Doc(document);
  CPDF_FileWriter* writer = doc ? doc->GetFileWriter() : nullptr;
  if (!writer) return;
  if (!encryptDict || !cipher) {
    writer->UseEncryption(nullptr, nullptr, false);
    doc->SetPrivateData(&hft_docs::g_write_cipher_key, nullptr, nullptr);
    return;
  }
  auto* adapter = hft_objects::New<CReader_PluginObjectCipher>(cipher, context);
  if (!adapter) return;
  writer->UseEncryption(reinterpret_cast<CPDF_Dictionary*>(encryptDict), adapter, value != 0);
  // The writer borrows the adapter: the document keeps it (freeing the one
  // it replaces) until it closes.
  doc->SetPrivateData(&hft_docs::g_write_cipher_key, adapter, hft_docs::FreeWriteCipher);
}

int32_t HFT_ReaderDocument_ClearSaveCallback(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc) return 0;
  // The callback the document keeps for its container is the one a save
  // reports to.
  return doc->UpdateContainer(nullptr, nullptr);
}

void HFT_ReaderDocument_SaveAs(HFT_ReaderDocument document) {
  if (CReader_Document* doc = hft_docs::Doc(document)) doc->ExecuteSaveAs();
}

void HFT_ReaderDocument_SetModified(HFT_ReaderDocument document) {
  if (CReader_Document* doc = hft_docs::Doc(document)) doc->SetChangeMark();
}

KL_BOOL HFT_ReaderDocument_IsModified(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc && doc->IsModified() ? 1 : 0;
}

void HFT_ReaderDocument_ClearModified(HFT_ReaderDocument document) {
  if (CReader_Document* doc = hft_docs::Doc(document)) doc->ClearModified();
}

KL_BOOL HFT_ReaderDocument_BeginInsertPages(HFT_ReaderDocument document, int32_t index,
                                            int32_t count) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc || !doc->BeforeInsertPages(index, count)) return 0;
  doc->SetChangeMark();
  doc->RepaintViews(nullptr);
  return 1;
}

KL_BOOL HFT_ReaderDocument_EndInsertPages(HFT_ReaderDocument document, int32_t index,
                                          int32_t count) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc || count <= 0 || index < 0 || !hft_app_support::Frame()) return 0;
  // The plug-in's count holds only as far as the pages go: a larger one
  // would give the page list and every layout entries for pages that do
  // not exist (gigabytes for a count near 2^31).
  count = std::min(count, doc->CountPages() - index);
  if (count <= 0) return 0;
  // Each view stays on the page it showed.
  return doc->AfterInsertPages(index, count, 1) ? 1 : 0;
}

KL_BOOL HFT_ReaderDocument_BeginDeletePages(HFT_ReaderDocument document, int32_t index,
                                            int32_t count) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc) return 0;
  doc->BeforeDeletePages(index, count);
  doc->SetChangeMark();
  doc->RepaintViews(nullptr);
  return 1;
}

KL_BOOL HFT_ReaderDocument_EndDeletePages(HFT_ReaderDocument document, int32_t index,
                                          int32_t count) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc || count <= 0 || !hft_app_support::Frame()) return 0;
  // Only pages the document still counts can have been deleted.
  if (index < 0 || index >= doc->GetPageCount()) return 0;
  count = std::min(count, doc->GetPageCount() - index);
  return doc->AfterDeletePages(index, count) ? 1 : 0;
}

KL_BOOL HFT_ReaderDocument_BeginChangePage(HFT_ReaderDocument document, int32_t page) {
  return hft_docs::BeginChangePage(hft_docs::Doc(document), page);
}

KL_BOOL HFT_ReaderDocument_EndChangePage(HFT_ReaderDocument document, int32_t page) {
  return hft_docs::EndChangePage(hft_docs::Doc(document), page);
}

KL_BOOL HFT_ReaderDocument_BeginChangePage2(HFT_ReaderDocument document, int32_t page) {
  return hft_docs::BeginChangePage(hft_docs::Doc(document), page);
}

KL_BOOL HFT_ReaderDocument_EndChangePage2(HFT_ReaderDocument document, int32_t page) {
  return hft_docs::EndChangePage(hft_docs::Doc(document), page);
}

void HFT_ReaderDocument_Print(HFT_ReaderDocument document) { hft_docs::PrintDocument(document); }

void HFT_ReaderDocument_PrintPages(HFT_ReaderDocument, int32_t first, int32_t last) {
  CReader_App* app = hft_app_support::App();
  IReader_Document* active = app ? app->GetActiveDocument() : nullptr;
  if (!active || !active->GetCurrentView()) return;
  CReader_DocService* service = Reader_CreatePrintJob(active);
  auto* job = dynamic_cast<IReader_PrintJob*>(service);
  if (!job) {
    if (service) service->Release();
    return;
  }
  // Mode 0 with the default printer: no printer name is set.
  job->SetPrintRange(0, first, last);
  job->Print();
  job->Release();
}

void HFT_ReaderDocument_ShowPrintSetup(HFT_ReaderDocument document) {
  if (CReader_Document* doc = hft_docs::Doc(document)) doc->ShowPrintSetup();
}

int32_t HFT_ReaderDocument_GetViewCount(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->GetViewCount() : 0;
}

HFT_DocView HFT_ReaderDocument_GetView(HFT_ReaderDocument document, int32_t index) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? hft_objects::ToHandle<HFT_DocView>(doc->GetView(index)) : nullptr;
}

int32_t HFT_ReaderDocument_GetValue(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? static_cast<int32_t>(doc->GetStoredValue()) : 0;
}

int32_t HFT_ReaderDocument_GetViewMode(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->GetAuxFlag() : 0;
}

void HFT_ReaderDocument_SetViewMode(HFT_ReaderDocument document, int32_t value) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc) return;
  doc->SetAuxFlag(value);
  if (CReader_App* app = hft_app_support::App()) app->FireViewMessage(doc, value);
}

void HFT_ReaderDocument_GetPath(HFT_ReaderDocument document, HFT_WideString* out) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc || !out || !*out) return;
  doc->GetFilePath(hft_objects::WideOut(out), 1);
}

int32_t HFT_ReaderDocument_SetSelection(HFT_ReaderDocument document, void* object,
                                        const char* handlerName, int32_t value) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc) return 0;
  // The document deselects the previous selection through its handler; an
  // unknown handler name leaves it as it was.
  return doc->SetSelection(CKL_ByteString(handlerName ? handlerName : ""), object);
}

int32_t HFT_ReaderDocument_SelectionOperation1(HFT_ReaderDocument document, void* object,
                                               int32_t value) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc || !object || doc->GetSelectionData() != object) return 0;
  return doc->ChangeSelectionDataEx(object, value) ? 1 : 0;
}

int32_t HFT_ReaderDocument_SelectionOperation2(HFT_ReaderDocument document, void* object,
                                               int32_t value) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc || !object || doc->GetSelectionData() != object) return 0;
  return doc->ChangeSelectionData(object, value) ? 1 : 0;
}

void* HFT_ReaderDocument_GetSelection(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->GetSelectionData() : nullptr;
}

const char* HFT_ReaderDocument_GetSelectionHandler(HFT_ReaderDocument document) {
  CKL_ByteString& name = hft_docs::SelectionName();
  name = CKL_ByteString();
  if (CReader_Document* doc = hft_docs::Doc(document)) doc->GetSelectionName(name);
  return static_cast<const char*>(name);
}

int32_t HFT_ReaderDocument_ClearSelection(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc) return 0;
  doc->ClearSelection(1);
  return 1;
}

int32_t HFT_ReaderDocument_Deselect(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc) return 0;
  doc->ClearSelection(1);
  doc->SetChangeMark();
  return 1;
}

int32_t HFT_ReaderDocument_SelectionOperation3(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->NotifySelection() : 0;
}

int32_t HFT_ReaderDocument_SelectionOperation4(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->CopySelection() : 0;
}

int32_t HFT_ReaderDocument_SetFocus(HFT_ReaderDocument document, void* object,
                                    const char* handlerName, int32_t) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc) return 0;
  return doc->SetCapture(CKL_ByteString(handlerName ? handlerName : ""), object);
}

void* HFT_ReaderDocument_GetFocus(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->GetCaptureData() : nullptr;
}

const char* HFT_ReaderDocument_GetFocusHandler(HFT_ReaderDocument document) {
  CKL_ByteString& name = hft_docs::FocusName();
  name = CKL_ByteString();
  if (CReader_Document* doc = hft_docs::Doc(document)) doc->GetCaptureName(name);
  return static_cast<const char*>(name);
}

int32_t HFT_ReaderDocument_ClearFocus(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc) return 0;
  doc->ReleaseCapture();
  return 1;
}

void HFT_ReaderDocument_SetPrivateData(HFT_ReaderDocument document, const char* key,
                                       int32_t value) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc || !key) return;
  auto* values =
      static_cast<hft_docs::PrivateValues*>(doc->GetPrivateData(&hft_docs::g_private_values_key));
  if (!values) {
    values = new (std::nothrow) hft_docs::PrivateValues;
    if (!values) return;
    doc->SetPrivateData(&hft_docs::g_private_values_key, values, hft_docs::FreePrivateValues);
  }
  (*values)[CKL_ByteString(key)] = value;
}

int32_t HFT_ReaderDocument_GetFileValue(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc && doc->GetOwner() ? static_cast<int32_t>(doc->GetPermissions()) : 0;
}

void* HFT_ReaderDocument_GetFileWriter(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->GetFileWriter() : nullptr;
}

void HFT_ReaderDocument_Print2(HFT_ReaderDocument document) { hft_docs::PrintDocument(document); }

HFT_TextSelection HFT_ReaderDocument_GetTextSelection(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? static_cast<HFT_TextSelection>(doc->GetTextSelection()) : nullptr;
}

int32_t HFT_ReaderDocument_GetKind(HFT_ReaderDocument document) { return document ? 2 : 0; }

int32_t HFT_ReaderDocument_SaveTo(HFT_ReaderDocument document, const char16_t* path, int32_t value,
                                  void* handle) {
  CReader_Document* doc = hft_docs::Doc(document);
  if (!doc || !path) return 0;
  return doc->SaveAs(CKL_WideString(path), value, reinterpret_cast<intptr_t>(handle), 0);
}

int32_t HFT_ReaderDocument_Operation1(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->CallDocumentHook1() : 0;
}

int32_t HFT_ReaderDocument_Operation2(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->CallDocumentHook2() : 0;
}

int32_t HFT_ReaderDocument_Operation3(HFT_ReaderDocument document) {
  CReader_Document* doc = hft_docs::Doc(document);
  return doc ? doc->CallDocumentHook3() : 0;
}
