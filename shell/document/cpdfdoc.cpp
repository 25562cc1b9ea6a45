#include "shell/document/cpdfdoc.h"

#include <sys/stat.h>

#include <memory>
#include <utility>

#include "annot/undo/creader_undomodule.h"
#include "app/chrome/controls/reader_path.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/kl_file.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_file.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_view.h"
#include "platform/net/urlmon_api.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "xfa/model/cxfa_docview.h"

const FwRuntimeClass CPDFDoc::kClass = FwRuntimeClassOf<CPDFDoc, KitOleServerDoc>("CPDFDoc");

namespace cpdfdoc {

CReader_UIManager* UIManager() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetUIManager() : nullptr;
}

HWND MainFrameWindow() {
  FwFrameWnd* frame = Reader_GetMainFrame();
  return frame ? frame->m_hWnd : nullptr;
}

void ShowText(const CKL_WideString& text, uint32_t style) {
  if (CReader_UIManager* ui = UIManager())
    ui->MessageBox(text, style, CKL_WideString(), nullptr, 0, MainFrameWindow());
}

// A path with a drive, or starting with a separator, names its file
// itself; any other is relative to a folder.
bool IsAbsolute(const CKL_WideString& path) {
  if (!Reader_GetPathDrive(path).IsEmpty()) return true;
  return !path.IsEmpty() && (path[0] == u'/' || path[0] == u'\\');
}

// A relative path (a file named on the command line) is made absolute
// against the current folder: it would name another file, or none, once
// the folder changes, and scripts read the stored path.
CKL_WideString FullPath(const CKL_WideString& path) {
  if (path.IsEmpty() || IsAbsolute(path) || PathIsURLW(path)) return path;
  return Reader_GetFullPath(path);
}

// Downloads url into the Internet cache for caller (the document's COM
// identity); the cache file's path, or empty when the download failed.
CKL_WideString DownloadToCache(IUnknown* caller, const CKL_WideString& url) {
  char16_t cache_file[MAX_PATH] = {};
  if (URLDownloadToCacheFileW(caller, url, cache_file, MAX_PATH, 0, nullptr) != S_OK) return {};
  return CKL_WideString(cache_file);
}

// The pending open password for the time of one open: the document
// operations object tries it, and when the open ends, whichever way, both
// copies are gone (the parser keeps what decryption needs).
class OpenPassword {
 public:
  OpenPassword(CReader_PDFDoc& operations, CKL_WideString password)
      : operations_(operations), password_(std::move(password)) {
    operations_.SetPassword(password_);
  }
  ~OpenPassword() {
    operations_.SetPassword(CKL_WideString());
    Reader_WipePassword(password_);
  }
  OpenPassword(const OpenPassword&) = delete;
  OpenPassword& operator=(const OpenPassword&) = delete;

 private:
  CReader_PDFDoc& operations_;
  CKL_WideString password_;
};

}  // namespace cpdfdoc

CPDFDoc::CPDFDoc() { EnableCompoundFile(); }

// The members end in the order the document needs: the XFA packets, the
// strings, then the document operations object, which tells the listeners
// the object-model document goes and frees it with the parser.
CPDFDoc::~CPDFDoc() = default;

BOOL CPDFDoc::OnNewDocument() { return KitOleServerDoc::OnNewDocument(); }

void CPDFDoc::ReplaceReaderDocument() {
  CReader_App* app = Reader_GetApp();
  if (CReader_Document* old = operations_.GetDocument()) {
    if (app) app->RemoveDocument(old);
  }
  operations_.SetDocumentObject(nullptr);
  operations_.SetDocumentObject(std::make_unique<CReader_Document>(&operations_));
}

void CPDFDoc::OfferToDocHandlers(const CKL_WideString& path) {
  CReader_App* app = Reader_GetApp();
  CReader_Document* document = operations_.GetDocument();
  if (!app || !document) return;
  // The first handler that accepts keeps the document: a later one would
  // hold a document it is never given back.
  for (CReader_DocSourceProvider* handler : app->GetDocSourceProviders()) {
    if (handler && handler->Claim(document, path, open_value_)) {
      SetDocHandler(handler);
      break;
    }
  }
}

void CPDFDoc::ShowNotFound(const CKL_WideString& path, uint32_t icon) {
  CKL_WideString text;
  Reader_LoadString(text, kReaderFileNotFoundString);
  cpdfdoc::ShowText(path + text, icon);
}

BOOL CPDFDoc::CheckReadable(const CKL_WideString& path) {
  // The framework's open reads the file through an archive that a PDF has
  // nothing for: opening the file for reading is all of it that matters.
  // Only a regular file can be parsed: a FIFO or a device (a terminal
  // waits for somebody to type) opens here but not for the parser, which
  // would then fail without a word.
  FwFile file;
  FwFileException error;
  if (file.Open(path, FwFile::modeRead | FwFile::shareDenyWrite, &error)) {
    struct stat info;
    CKL_ByteString opened;
    if (KL_SystemFileName(file.GetFilePath(), &opened) &&
        ::stat(static_cast<const char*>(opened), &info) == 0 && S_ISREG(info.st_mode))
      return TRUE;
    error.m_cause = FwFileException::accessDenied;
  }
  ReportSaveLoadException(path, &error, FALSE, FW_IDP_FAILED_TO_OPEN_DOC);
  return FALSE;
}

BOOL CPDFDoc::OnOpenDocument(LPCWSTR path) {
  // The pending password is for this open only: taken before anything can
  // end it, so a file that is missing or fails does not pass it on to the
  // next document the user opens.
  const cpdfdoc::OpenPassword password(operations_, std::move(Reader_GetRuntimeState().csPassword));
  CReader_App* app = Reader_GetApp();
  if (IsEmbedded() && app && app->GetFrameWindowHandle2() && path &&
      app->OpenWithHandler(CKL_WideString(path)) == 1)
    return TRUE;

  ReplaceReaderDocument();
  if (path) OfferToDocHandlers(CKL_WideString(path));
  CReader_Document* document = operations_.GetDocument();
  if (app) app->FireDocumentCreated(document);

  // A document kept in a container's storage opens from the PDF bytes its
  // embedding block carries.
  if (HasStorage() && !path) {
    if (app) app->SetEmbeddedItemOpen(1);
    if (!LoadFromStorage() || !operations_.GetMemoryData() || !operations_.Open(nullptr, 0))
      return FALSE;
    FinishOpen();
    return TRUE;
  }

  CKL_WideString target = cpdfdoc::FullPath(path ? CKL_WideString(path) : CKL_WideString());
  if (target.IsEmpty()) return FALSE;

  if (Reader_GetMainFrame() &&
      Reader_GetPathExtension(target).CompareNoCase(static_cast<const char16_t*>(u".fdf")) == 0 &&
      !Reader_IsPDFContent(target)) {
    if (!PathFileExistsW(target)) {
      ShowNotFound(target, MB_ICONINFORMATION);
      return FALSE;
    }
    if (!CheckReadable(target)) return FALSE;
    form_data_path_ = target;
    target = GetFDFTargetPath(form_data_path_);
    if (PathIsURLW(target)) {
      const CKL_WideString cache = cpdfdoc::DownloadToCache(GetControllingUnknown(), target);
      if (cache.IsEmpty()) {
        ShowNotFound(target, MB_ICONINFORMATION);
        return FALSE;
      }
      target = cache;
    }
  }

  operations_.SetFilePath(target);
  if (!PathFileExistsW(target)) {
    ShowNotFound(target, 0);
    return FALSE;
  }
  if (!CheckReadable(target)) return FALSE;

  if (!operations_.Open(target, 0)) {
    // The handler lets go of the document once: the close that follows a
    // failed open does not tell it again.
    if (CReader_DocSourceProvider* handler = operations_.GetSourceProvider()) {
      handler->OnDocumentClose(document);
      operations_.SetProviderOnly(nullptr);
    }
    return FALSE;
  }
  FinishOpen();
  return TRUE;
}

void CPDFDoc::FinishOpen() {
  CReader_App* app = Reader_GetApp();
  CReader_Document* document = operations_.GetDocument();
  operations_.HandOverToDocumentObject();
  if (app) {
    app->AddDocument(document);
    app->FireDocumentOpened(document);
  }
  if (operations_.IsForeignPortfolio()) operations_.InsertPortfolioCover();
  LayOutXFA();
  if (auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView())) view->StopAutoScroll();
}

void CPDFDoc::LayOutXFA() {
  CXFA_DocView* view = operations_.GetXFADocView();
  if (!view) return;
  CReader_Document* document = operations_.GetDocument();
  if (document) document->SetXFAReady(0);
  view->StartLayout(0);
  view->DoLayout(0);
  view->FinishLayout();
  if (document) document->SetXFAReady(1);
  if (operations_.GetXFAKind() == CReader_PDFDoc::kDynamicXFA && document)
    document->SetPageCount(view->CountPages());
}

CKL_WideString CPDFDoc::GetFDFTargetPath(const CKL_WideString& fdf_path) {
  CKL_WideString target;
  {
    CKL_ByteString name;
    if (!KL_SystemFileName(fdf_path, &name)) return CKL_WideString();
    std::unique_ptr<CFDF_Document> fdf = CFDF_Document::ParseFile(name);
    if (!fdf) return CKL_WideString();
    target = fdf->GetTargetPath();
  }
  if (target.IsEmpty()) {
    return PromptForTarget(Reader_GetPathTitle(fdf_path) + u".pdf");
  }
  if (PathIsURLW(target)) return target;
  if (!cpdfdoc::IsAbsolute(target)) {
    const CKL_WideString base = IsEmbedded() ? moniker_name_ : fdf_path;
    target = Reader_GetPathFolder(base) + target;
  }
  return target;
}

CKL_WideString CPDFDoc::PromptForTarget(const CKL_WideString& initial_name) {
  auto* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  if (!main) return CKL_WideString();
  FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                      main);
  if (main->PromptOpenFileName(dialog, initial_name, 1, 0, 0) != IDOK) return CKL_WideString();
  return dialog.GetPathName();
}

BOOL CPDFDoc::NewUntitled() {
  if (!operations_.CreateNew()) return FALSE;
  CKL_WideString name(kReaderUntitledName);
  CReader_App* app = Reader_GetApp();
  for (int32_t counter = 1;; ++counter) {
    bool taken = false;
    for (int32_t i = app ? app->GetDocumentCount() - 1 : -1; i >= 0 && !taken; --i) {
      IReader_Document* other = app->GetDocument(i);
      if (!other) continue;
      CKL_WideString path;
      other->GetFilePath(path, 1);
      taken = path.CompareNoCase(static_cast<const char16_t*>(name)) == 0;
    }
    if (!taken) break;
    name.Format(u"Untitled%d.pdf", counter);
  }
  return AttachNewDocument(operations_.ReleaseCreatedDocument(), name);
}

BOOL CPDFDoc::AttachNewDocument(std::unique_ptr<CPDF_Document> core, const CKL_WideString& path) {
  CReader_App* app = Reader_GetApp();
  ReplaceReaderDocument();
  CReader_Document* document = operations_.GetDocument();
  if (app) app->FireDocumentCreated(document);
  operations_.SetFilePath(path);
  if (!operations_.AttachDocument(std::move(core))) return FALSE;
  operations_.HandOverToDocumentObject();
  if (app) {
    app->AddDocument(document);
    app->FireDocumentOpened(document);
  }
  m_bEmbedded = FALSE;
  if (document) document->SetChangeMark();
  SetTitle(nullptr);
  return TRUE;
}

void CPDFDoc::SetTitle(LPCWSTR title) {
  if (IsEmbedded()) {
    KitOleServerDoc::SetTitle(title);
    return;
  }
  CKL_WideString path;
  operations_.CReader_PDFDoc::GetPath(path, 1);
  // A name's bytes that are not UTF-8 show as replacement characters.
  KitOleServerDoc::SetTitle(KL_DisplayFileName(Reader_GetPathFileName(path)));
}

void CPDFDoc::OnCloseDocument() {
  if (CReader_Document* document = operations_.GetDocument()) {
    if (CReader_App* app = Reader_GetApp()) app->FireDocumentWillClose(document);
    if (CReader_DocSourceProvider* handler = operations_.GetSourceProvider())
      handler->OnDocumentClose(document);
  }
  KitOleServerDoc::OnCloseDocument();
}

void CPDFDoc::OnFinalRelease() {
  final_release_ = true;
  OnCloseDocument();
}

CKL_WideString& CPDFDoc::GetDocPath(CKL_WideString& out, int32_t flag) {
  if (flag == 0 && !GetPathName().IsEmpty()) {
    out = GetPathName();
    return out;
  }
  return operations_.CReader_PDFDoc::GetPath(out, flag);
}

void CPDFDoc::SetDocHandler(CReader_DocSourceProvider* handler) {
  operations_.SetProviderOnly(handler);
  CReader_Document* document = operations_.GetDocument();
  if (!document) return;
  // Rebuilding destroys every page object, which undo items keep pointers
  // to.
  CReader_App* app = Reader_GetApp();
  if (CReader_UndoManager* undo = app ? Reader_GetUndoManager(app) : nullptr)
    undo->DropHistory(document);
  document->RebuildPages();
}

void CPDFDoc::ImportFormDataInViews() {
  KL_POSITION position = GetFirstViewPosition();
  while (position) {
    if (auto* view = FwDynamicDowncast<CPDFView>(GetNextView(position)))
      view->ImportOpenParameterFDF();
  }
}

const std::vector<uint8_t>* CPDFDoc::GetXFAPacket(uint32_t key) const {
  auto found = xfa_packets_.find(key);
  return found == xfa_packets_.end() ? nullptr : &found->second;
}

void CPDFDoc::SetXFAPacket(uint32_t key, std::vector<uint8_t> bytes) {
  xfa_packets_[key] = std::move(bytes);
}

CKL_WideString& CPDFDoc::Operations::GetPath(CKL_WideString& out, int32_t flag) {
  return doc_->GetDocPath(out, flag);
}

CKL_WideString CPDFDoc::Operations::GetPath(int32_t flag) {
  CKL_WideString out;
  return doc_->GetDocPath(out, flag);
}

void CPDFDoc::Operations::SetSourceProvider(CReader_DocSourceProvider* provider) {
  doc_->SetDocHandler(provider);
}

int32_t CPDFDoc::Operations::IsEmbedded() { return doc_->IsEmbedded() ? 1 : 0; }

void CPDFDoc::Operations::SetModifiedFlag() { doc_->SetModifiedFlag(TRUE); }

void CPDFDoc::Operations::UpdateContainerItems() { doc_->UpdateAllItems(nullptr); }

void CPDFDoc::Operations::RefreshFrameTitles() { doc_->UpdateFrameCounts(); }
