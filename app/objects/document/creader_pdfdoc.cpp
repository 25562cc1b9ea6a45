#include "app/objects/document/creader_pdfdoc.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include "app/objects/document/reader_docstamps.h"

#include "app/core/config/reader_language.h"
#include "app/core/log/reader_log.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/reader_passworddialog.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_mfcfilestream.h"
#include "app/objects/document/creader_pdfopener.h"
#include "app/objects/document/creader_providerfileread.h"
#include "app/objects/document/ireader_xfadochost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "platform/system/win_kernel.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"

// The host through which the XFA engine reaches this document.
struct CReader_PDFDoc::XFAHost {
  CXFA_FormDoc* form = nullptr;
  CReader_Document* document = nullptr;
};

namespace reader_pdfdoc_detail {

constexpr char kNewProducer[] = "Kelst OrvanePDF - Kelst Corporation";
constexpr uint32_t kPdfDocInformationIcon = 0x40;

// The live objects, for the application's document-action dispatch. The
// user-interface thread is the only one that makes, ends or looks them up.
std::vector<CReader_PDFDoc*>& LiveObjects() {
  static std::vector<CReader_PDFDoc*> objects;
  return objects;
}

CXFA_App* XFAApp() {
  CReader_App* app = Reader_GetApp();
  return app ? static_cast<CXFA_App*>(app->GetXFAApp()) : nullptr;
}

// "Untitled", else the first "Untitled%d" that no open document's path
// equals, ignoring case.
CKL_WideString UntitledName() {
  CReader_App* app = Reader_GetApp();
  CKL_WideString candidate(u"Untitled");
  for (int32_t counter = 1;; ++counter) {
    bool taken = false;
    const int32_t count = app ? app->GetDocumentCount() : 0;
    for (int32_t i = 0; i < count && !taken; ++i) {
      IReader_Document* document = app->GetDocument(i);
      if (!document) continue;
      CKL_WideString path;
      document->GetFilePath(path, 1);
      taken = path.CompareNoCase(static_cast<const char16_t*>(candidate)) == 0;
    }
    if (!taken) return candidate;
    candidate.Format(u"Untitled%d", counter);
  }
}

CPDF_Array* MakeBox(float width, float height) {
  CPDF_Array* box = CPDF_Array::Create();
  if (!box) return nullptr;
  box->AppendNumber(0);
  box->AppendNumber(0);
  box->AppendNumber(width);
  box->AppendNumber(height);
  return box;
}

}  // namespace reader_pdfdoc_detail

using namespace reader_pdfdoc_detail;

CReader_PDFDoc::CReader_PDFDoc() { LiveObjects().push_back(this); }

CReader_PDFDoc::~CReader_PDFDoc() {
  auto& live = LiveObjects();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());

  CloseXFA();
  if (document_object_) {
    if (CReader_App* app = Reader_GetApp()) {
      app->FireDocumentClosed(document_object_.get());
      app->RemoveDocument(document_object_.get());
    }
    document_object_.reset();
  }
  DropParsedState();
  // Streams of a document parsed from memory point into these bytes: they
  // go only once the parser closed the document.
  memory_data_.reset();
  memory_size_ = 0;
  xfa_doc_host_.reset();
  xfa_host_.reset();
  skip_will_close_ = 0;
}

void CReader_PDFDoc::CloseXFA() {
  // The document's forms let go of the form before it closes.
  if (document_object_ && xfa_form_) document_object_->SetXFAFormDocument(nullptr);
  if (xfa_form_) {
    // A form goes back to the engine that made it; when the program's
    // engine is another one by now, the form is left rather than handed
    // to an engine that does not know it.
    CXFA_App* xfa = XFAApp();
    CXFA_DocHandler* handler = xfa ? xfa->GetDocHandler() : nullptr;
    if (handler && handler == xfa_handler_) {
      handler->CloseDoc(xfa_form_);
      handler->ReleaseDoc(xfa_form_);
    }
  }
  xfa_form_ = nullptr;
  xfa_handler_ = nullptr;
  xfa_view_ = nullptr;
}

void CReader_PDFDoc::DropParsedState() {
  // A writer given new encryption added its Encrypt dictionary to the
  // document's object table: it must let go of it while the table lives.
  if (writer_) {
    writer_->DropEncryption();
    writer_.reset();
  }
  opener_.reset();
  parser_ = nullptr;
  if (stream_) stream_->Close();
  stream_.reset();
  owned_document_.reset();
  document_ = nullptr;
  provider_reader_.reset();
}

void CReader_PDFDoc::SetMemorySource(std::unique_ptr<uint8_t[]> data, uint32_t size) {
  memory_data_ = std::move(data);
  memory_size_ = memory_data_ ? size : 0;
}

void CReader_PDFDoc::SetDocumentObject(std::unique_ptr<CReader_Document> document) {
  document_object_ = std::move(document);
}

void CReader_PDFDoc::HandOverToDocumentObject() {
  if (!document_object_ || !opener_) return;
  document_object_->Initialize(opener_.get());
}

CKL_WideString& CReader_PDFDoc::GetPath(CKL_WideString& out, int32_t /*flag*/) {
  out = path_;
  return out;
}

void CReader_PDFDoc::SetSourceProvider(CReader_DocSourceProvider* provider) {
  provider_ = provider;
}

int32_t CReader_PDFDoc::ReportCorrupted(int32_t quiet) {
  Reader_RegisterObjectResources();
  CKL_WideString text;
  Reader_LoadString(text, CReader_PDFOpener::kCorruptedString);
  Reader_Log(u"%s", static_cast<const char16_t*>(text));
  if (!quiet) {
    CReader_App* app = Reader_GetApp();
    if (CReader_UIManager* ui = app ? app->GetUIManager() : nullptr)
      ui->MessageBox(text, kPdfDocInformationIcon, CKL_WideString(), nullptr, 0, nullptr);
  }
  return 0;
}

int32_t CReader_PDFDoc::Open(const char16_t* path, int32_t quiet) {
  // Opening again replaces everything the last open made.
  CloseXFA();
  DropParsedState();
  xfa_kind_ = detected_xfa_kind_ = kNoXFA;
  page_count_ = 0;
  opener_ = std::make_unique<CReader_PDFOpener>();
  parser_ = opener_->GetParser();
  int32_t opened = 0;
  if (provider_) {
    provider_reader_ =
        std::make_unique<CReader_ProviderFileRead>(provider_, document_object_.get());
    opener_->SetSourceProvider(provider_);
    opened = opener_->OpenReader(provider_reader_.get(), CKL_WideString(), 0, quiet);
  } else if (!path && memory_data_) {
    opened = opener_->OpenMemory(memory_data_.get(), memory_size_, password_, 0, quiet);
  } else {
    auto stream = std::make_unique<CReader_MFCFileStream>();
    if (!stream->Open(CKL_WideString(path ? path : u""),
                      CReader_MFCFileStream::kTypeBinary | CReader_MFCFileStream::kShareDenyWrite))
      return 0;
    stream_ = std::move(stream);
    opened = opener_->OpenReader(stream_.get(), password_, 0, quiet);
  }
  if (!opened) return 0;
  document_ = opener_->GetDocument();

  if (DetectXFA()) {
    detected_xfa_kind_ = xfa_kind_;
    // Without an XFA engine the form's PDF pages and AcroForm are all the
    // program can show: open it as a plain PDF.
    if (!XFAApp()) xfa_kind_ = kNoXFA;
  }
  if (xfa_kind_ != kNoXFA) {
    if (!LoadXFA(quiet)) return 0;
  } else {
    const int32_t count = document_->PageCount();
    page_count_ = count;
    if (document_object_) document_object_->SetPageCount(count);
    if (page_count_ < 1 && !document_->PageDictAt(0)) return ReportCorrupted(quiet);
  }
  writer_ = std::make_unique<CPDF_FileWriter>(document_);
  return 1;
}

int32_t CReader_PDFDoc::LoadXFA(int32_t quiet) {
  xfa_host_ = std::make_unique<XFAHost>();
  if (document_object_) {
    CXFA_App* xfa = XFAApp();
    CReader_App* app = Reader_GetApp();
    IReader_AppHost* app_host = app ? app->GetAppHost() : nullptr;
    xfa_doc_host_.reset(app_host ? app_host->CreateXFADocHost(document_object_.get()) : nullptr);
    void* host = xfa_doc_host_
                     ? static_cast<void*>(static_cast<IXFA_FormDocHost*>(xfa_doc_host_.get()))
                     : static_cast<void*>(xfa_host_.get());
    CXFA_FormDoc* form = xfa->CreateDoc(host, document_);
    // No form from the packets (an empty or broken XFA entry) is a form
    // that does not load.
    if (!form) return ReportCorrupted(quiet);
    xfa_host_->form = form;
    xfa_host_->document = document_object_.get();
    if (xfa_doc_host_) xfa_doc_host_->SetXFADoc(form);
    CXFA_DocHandler* handler = xfa->GetDocHandler();
    if (!handler) return 0;
    handler->StartLoad(form);
    if (handler->DoLoad(form, nullptr) != CXFA_DocHandler::kLoaded) {
      handler->CloseDoc(form);
      handler->ReleaseDoc(form);
      xfa_host_->form = nullptr;
      if (xfa_doc_host_) xfa_doc_host_->SetXFADoc(nullptr);
      return ReportCorrupted(quiet);
    }
    xfa_form_ = form;
    xfa_handler_ = handler;
    handler->FinishLoad(form);
    xfa_kind_ = handler->IsStaticForm(form) ? kStaticXFA : kDynamicXFA;
    xfa_view_ = handler->CreateDocView(form, 0);
    // The forms of the document (its widgets' bindings, the XFA widget
    // handler, the script runtime) reach the form through the document;
    // the view names the form document behind the engine's handle.
    document_object_->SetXFAFormDocument(xfa_view_ ? xfa_view_->GetDocument() : nullptr);
  }
  const int32_t count = document_->PageCount();
  page_count_ = count;
  if (document_object_) document_object_->SetPageCount(count);
  return 1;
}

int32_t CReader_PDFDoc::DetectXFA() {
  CPDF_Dictionary* root = document_ ? document_->GetRoot() : nullptr;
  if (!root) return 0;
  CPDF_Dictionary* form = root->GetDict("AcroForm");
  if (!form || !form->HasKey("XFA")) return 0;
  xfa_kind_ = root->GetBoolean("NeedsRendering", 0) ? kDynamicXFA : kStaticXFA;
  return 1;
}

int32_t CReader_PDFDoc::AttachDocument(std::unique_ptr<CPDF_Document> document) {
  if (!document) return 0;
  CloseXFA();
  DropParsedState();
  opener_ = std::make_unique<CReader_PDFOpener>();
  parser_ = opener_->GetParser();
  opener_->SetDocument(document.get());
  owned_document_ = std::move(document);
  owns_document_ = 1;
  new_document_ = 1;
  document_ = owned_document_.get();
  page_count_ = document_->PageCount();
  writer_ = std::make_unique<CPDF_FileWriter>(document_);
  if (page_count_ >= 1 || document_->PageDictAt(0)) return 1;
  return ReportCorrupted(0);
}

int32_t CReader_PDFDoc::CreateNew() {
  std::unique_ptr<CPDF_Document> made = CPDF_Document::ConstructNew();
  if (!made || !made->InitEmpty()) return 0;
  CPDF_Document* document = made.get();
  CPDF_Dictionary* info = document->GetInfo();
  CPDF_Dictionary* root = document->GetRoot();
  CPDF_Dictionary* pages = root ? root->GetDict("Pages") : nullptr;
  if (!info || !root || !pages) return 0;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();

  info->PutString("Producer", kNewProducer);
  if (CPDF_String* author = CPDF_String::CreateFromWide(Reader_LoginName()))
    info->Put("Author", author);
  info->PutString("Title", UntitledName().UTF8Encode());
  const CKL_ByteString date = Reader_LocalPDFDate();
  info->PutString("CreationDate", date);
  info->PutString("ModDate", date);
  root->PutName("Type", "Catalog");
  pages->PutName("Type", "Pages");
  CPDF_Array* kids = CPDF_Array::Create();
  if (!kids) return 0;
  if (table->AddObject(kids) == 0) {
    kids->Release();
    return 0;
  }
  pages->Put("Kids", kids, table);
  pages->PutInteger("Count", 0);
  document->RebuildPageList();

  CPDF_Dictionary* page = document->InsertNewPage(0);
  if (!page) return 0;
  CPDF_Array* media = MakeBox(612, 792);
  CPDF_Array* crop = MakeBox(612, 792);
  CPDF_Dictionary* resources = CPDF_Dictionary::Create();
  if (media) page->Put("MediaBox", media);
  if (crop) page->Put("CropBox", crop);
  if (resources) page->Put("Resources", resources);
  if (!media || !crop || !resources) return 0;

  CloseXFA();
  DropParsedState();
  owned_document_ = std::move(made);
  document_ = document;
  page_count_ = document_->PageCount();
  return 1;
}

std::unique_ptr<CPDF_Document> CReader_PDFDoc::ReleaseCreatedDocument() {
  if (!owned_document_ || opener_) return nullptr;
  document_ = nullptr;
  page_count_ = 0;
  return std::move(owned_document_);
}

uint32_t CReader_PDFDoc::GetPermissions() { return opener_ ? opener_->GetPermissions() : ~0u; }

void CReader_PDFDoc::SetPermissions(uint32_t bits) {
  if (opener_) opener_->SetPermissions(bits);
}

uint32_t CReader_PDFDoc::CheckPermission(uint32_t mask) {
  // A document made here has no wrapper and nothing restricts it.
  return opener_ ? opener_->CheckPermission(mask) : mask;
}

void CReader_PDFDoc::CloseFileStream() {
  if (stream_ && stream_->IsOpen()) stream_->Close();
}

void CReader_PDFDoc::ReopenFileStream() {
  if (stream_ && !stream_->IsOpen()) stream_->Reopen();
}

CReader_PDFDoc* CReader_PDFDoc::FromDocument(IReader_Document* document) {
  if (!document) return nullptr;
  for (CReader_PDFDoc* object : LiveObjects())
    if (object->document_object_.get() == document) return object;
  return nullptr;
}

void CReader_PDFDoc::InstallDocumentActions() {
  CReader_App* app = Reader_GetApp();
  if (!app) return;
  app->SetDocumentActionHook([](IReader_Document* document, int32_t kind) {
    CReader_PDFDoc* object = FromDocument(document);
    if (!object) return;
    if (kind == 16 && object->skip_will_close_) return;
    object->RunDocumentAction(kind);
  });
}
