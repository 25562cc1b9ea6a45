#include "shell/document/ckelstmultidoctemplate.h"

#include "shell/document/cpdfchildframe.h"

#include <algorithm>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_fontmapper.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_doc_manager.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_view.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/settings/reg_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"

const FwRuntimeClass CKelstMultiDocTemplate::kClass =
    FwRuntimeClassOf<CKelstMultiDocTemplate, FwMultiDocTemplate>("CKelstMultiDocTemplate");
const FwRuntimeClass CKelstOleTemplateServer::kClass =
    FwRuntimeClassOf<CKelstOleTemplateServer, FwOleTemplateServer>("CKelstOleTemplateServer");

namespace ckelstmultidoctemplate {

constexpr uint32_t kErrorIcon = MB_ICONERROR;

void PrefetchInstalledFaces() {
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  CKL_FontMgr* fonts = module ? module->GetFontMgr() : nullptr;
  if (CKL_FontMapper* mapper = fonts ? fonts->GetMapper() : nullptr) mapper->PrefetchFontList();
}

// The wait cursor for the time an open runs.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace ckelstmultidoctemplate

CKelstMultiDocTemplate::~CKelstMultiDocTemplate() = default;

void CKelstMultiDocTemplate::ReportCreateFailure() {
  CKL_WideString text;
  Reader_LoadString(text, kReaderFailedToCreateDocString);
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (ui) {
    ui->MessageBox(text, ckelstmultidoctemplate::kErrorIcon, CKL_WideString(), nullptr, 0, nullptr);
  } else {
    FwMessageBox(text, MB_OK | ckelstmultidoctemplate::kErrorIcon);
  }
}

FwFrameWnd* CKelstMultiDocTemplate::MakeDocumentAndFrame(FwDocument*& doc, int32_t value) {
  doc = CreateNewDocument();
  if (!doc) {
    ReportCreateFailure();
    return nullptr;
  }
  // The frame's making may already ask the document for it.
  if (auto* pdf = FwDynamicDowncast<CPDFDoc>(doc)) pdf->SetOpenValue(value);
  // A frame that fails half made must not take the document with it: it is
  // deleted here, once.
  const BOOL auto_delete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;
  FwFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = auto_delete;
  if (!frame) {
    ReportCreateFailure();
    delete doc;
    doc = nullptr;
    return nullptr;
  }
  return frame;
}

void CKelstMultiDocTemplate::Abandon(FwFrameWnd* frame, FwDocument* doc) {
  // The frame's last view going closes an auto-deleting document; one the
  // frame did not take along is still ours to delete.
  frame->DestroyWindow();
  if (std::find(documents_.begin(), documents_.end(), doc) != documents_.end()) delete doc;
}

// A document's open value starts at 0.
FwDocument* CKelstMultiDocTemplate::OpenDocumentFile(LPCWSTR path, BOOL make_visible) {
  return OpenDocumentFileWithValue(path, make_visible, 0);
}

FwDocument* CKelstMultiDocTemplate::OpenDocumentFileWithValue(LPCWSTR path, BOOL make_visible,
                                                              int32_t value) {
  // The first page's fonts ask for the installed faces: their list is read
  // beside the frame's set-up instead of at that page's parse.
  if (path) ckelstmultidoctemplate::PrefetchInstalledFaces();
  FwDocument* doc = nullptr;
  FwFrameWnd* frame = MakeDocumentAndFrame(doc, value);
  if (!frame) return nullptr;
  if (path) {
    ckelstmultidoctemplate::WaitCursor wait;
    if (!doc->OnOpenDocument(path)) {
      Abandon(frame, doc);
      return nullptr;
    }
    doc->SetPathName(path, make_visible);
  } else {
    SetDefaultTitle(doc);
    if (!make_visible) doc->m_bEmbedded = TRUE;
    if (!doc->OnNewDocument()) {
      Abandon(frame, doc);
      return nullptr;
    }
    ++m_nUntitledCount;
  }
  InitialUpdateFrame(frame, doc, make_visible);
  return doc;
}

HWND CKelstMultiDocTemplate::FinishPluginDocument(FwDocument* doc, FwFrameWnd* frame, LPCWSTR path,
                                                  BOOL make_visible) {
  if (auto* main = FwDynamicDowncast<KitMDIFrameWnd>(Reader_GetMainFrame())) {
    main->GetMDIClientArea().Layout();
    RedrawWindow(main->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  if (path) doc->SetPathName(path, make_visible);
  frame->InitialUpdateFrame(doc, make_visible);
  FwView* view = frame->GetActiveView();
  return view ? view->m_hWnd : frame->m_hWnd;
}

HWND CKelstMultiDocTemplate::OpenPluginDocument(LPCWSTR title, BOOL make_visible,
                                                const CReader_PluginCloseInfo* close_info) {
  FwDocument* doc = nullptr;
  FwFrameWnd* frame = MakeDocumentAndFrame(doc, 0);
  if (!frame) return nullptr;
  if (auto* tab = dynamic_cast<IReader_PluginTabFrame*>(frame)) tab->SetPluginCloseInfo(close_info);
  doc->SetTitle(title);
  return FinishPluginDocument(doc, frame, nullptr, make_visible);
}

HWND CKelstMultiDocTemplate::OpenPluginDocumentWithPath(LPCWSTR title, LPCWSTR path,
                                                        BOOL make_visible,
                                                        CReader_PluginWndHandler* handler) {
  FwDocument* doc = nullptr;
  FwFrameWnd* frame = MakeDocumentAndFrame(doc, 0);
  if (!frame) return nullptr;
  if (auto* tab = dynamic_cast<IReader_PluginTabFrame*>(frame)) tab->SetPluginWndHandler(handler);
  doc->SetTitle(title);
  const HWND answer = FinishPluginDocument(doc, frame, path, make_visible);
  if (auto* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame()); main && path)
    main->NotifyRecentFileList(1, CKL_WideString(path));
  return answer;
}

FwDocument* CKelstMultiDocTemplate::OpenFromSource(std::unique_ptr<CPDF_Document> core,
                                                   LPCWSTR path) {
  FwDocument* doc = nullptr;
  FwFrameWnd* frame = MakeDocumentAndFrame(doc, 0);
  if (!frame) return nullptr;
  ckelstmultidoctemplate::WaitCursor wait;
  auto* pdf = FwDynamicDowncast<CPDFDoc>(doc);
  const CKL_WideString name = path ? CKL_WideString(path) : CKL_WideString();
  if (!pdf || !pdf->AttachNewDocument(std::move(core), name)) {
    Abandon(frame, doc);
    return nullptr;
  }
  doc->SetPathName(name, FALSE);
  InitialUpdateFrame(frame, doc, TRUE);
  return doc;
}

BOOL CKelstOleTemplateServer::UpdateServerRegistry(OLE_APPTYPE app_type,
                                                   const LPCWSTR* registration,
                                                   const LPCWSTR* overwrite) {
  app_type_ = app_type;
  FwDocTemplate* doc_template = GetDocTemplate();
  if (!doc_template) return FALSE;
  CKL_WideString type_id, long_name, short_name, filter_name, filter_ext;
  doc_template->GetDocString(type_id, FwDocTemplate::regFileTypeId);
  if (type_id.IsEmpty()) return FALSE;
  doc_template->GetDocString(long_name, FwDocTemplate::regFileTypeName);
  if (long_name.IsEmpty()) long_name = type_id;
  doc_template->GetDocString(short_name, FwDocTemplate::fileNewName);
  if (short_name.IsEmpty()) short_name = long_name;
  doc_template->GetDocString(filter_name, FwDocTemplate::filterName);
  doc_template->GetDocString(filter_ext, FwDocTemplate::filterExt);

  int icon_index = 0;
  FwApp* app = FwGetApp();
  if (app && app->m_pDocManager) {
    KL_POSITION position = app->m_pDocManager->GetFirstDocTemplatePosition();
    for (int index = 1; position; ++index) {
      if (app->m_pDocManager->GetNextDocTemplate(position) == doc_template) {
        icon_index = index;
        break;
      }
    }
  }
  if (!FwOleRegisterServerClass(GetClassID(), type_id, short_name, long_name, app_type,
                                registration, overwrite, icon_index,
                                filter_name.IsEmpty() ? nullptr : static_cast<LPCWSTR>(filter_name),
                                filter_ext.IsEmpty() ? nullptr : static_cast<LPCWSTR>(filter_ext)))
    return FALSE;

  // Containers must not be offered an edit verb the server cannot serve,
  // and the local server starts the bare program.
  const CKL_WideString class_key = CKL_WideString(u"CLSID\\") + FwClsidString(GetClassID());
  RegDeleteTreeW(HKEY_CLASSES_ROOT, class_key + u"\\Verb\\0");
  char16_t program[4096] = {};
  const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<LPWSTR>(program), 4096);
  const CKL_WideString program_path(program, static_cast<int>(length));
  const DWORD bytes = static_cast<DWORD>((program_path.GetLength() + 1) * sizeof(char16_t));
  return RegSetValueW(HKEY_CLASSES_ROOT, class_key + u"\\LocalServer32", REG_SZ, program_path,
                      bytes) == ERROR_SUCCESS;
}

CReader_DocTemplates::CReader_DocTemplates() = default;
CReader_DocTemplates::~CReader_DocTemplates() = default;

void CReader_DocTemplates::Create(FwApp* app) {
  Reader_RegisterDocumentWindowClasses();
  // The templates name the in-place frame by its class name, registered
  // with the document windows' classes above.
  auto pdf = std::make_unique<CKelstMultiDocTemplate>(kReaderPDFTemplateId, &CPDFDoc::kClass,
                                                      &CPDFChildFrame::kClass, &CPDFView::kClass);
  pdf->SetServerInfo(kReaderEmbeddingResourceId, kReaderInPlaceResourceId,
                     FwRuntimeClass::FromName("CPDFInPlaceFrame"));
  pdf_ = pdf.release();
  if (app) app->AddDocTemplate(pdf_);
  fdf_ = std::make_unique<CKelstMultiDocTemplate>(kReaderFDFTemplateId, &CPDFDoc::kClass,
                                                  &CPDFChildFrame::kClass, &CPDFView::kClass);
  fdf_->SetServerInfo(kReaderEmbeddingResourceId, kReaderInPlaceResourceId,
                      FwRuntimeClass::FromName("CPDFInPlaceFrame"));
  pdf_server_.ConnectTemplate(kReaderPDFServerClsid, pdf_, TRUE);
  fdf_server_.ConnectTemplate(kReaderFDFServerClsid, fdf_.get(), TRUE);
}

namespace ckelstmultidoctemplate {
CReader_DocTemplates* g_templates = nullptr;
}

void Reader_SetDocTemplates(CReader_DocTemplates* templates) {
  ckelstmultidoctemplate::g_templates = templates;
}

CReader_DocTemplates* Reader_GetDocTemplates() { return ckelstmultidoctemplate::g_templates; }

namespace ckelstmultidoctemplate {

// A new document window of the PDF template, filled by fill; the window is
// closed again when fill fails.
template <typename Fill>
IReader_Document* NewPDFDocumentWindow(Fill fill) {
  CKelstMultiDocTemplate* pdf_template = Reader_GetPDFDocTemplate();
  auto* doc =
      pdf_template ? FwDynamicDowncast<CPDFDoc>(pdf_template->OpenDocumentFile(nullptr)) : nullptr;
  if (!doc) return nullptr;
  if (!fill(doc)) {
    doc->OnCloseDocument();
    return nullptr;
  }
  doc->UpdateAllViews(nullptr);
  KL_POSITION position = doc->GetFirstViewPosition();
  if (FwView* view = position ? doc->GetNextView(position) : nullptr) {
    if (FwFrameWnd* frame = FwGetParentFrame(view->m_hWnd)) frame->ActivateFrame();
  }
  return doc->GetReaderDocument();
}

}  // namespace ckelstmultidoctemplate

IReader_Document* Reader_CreateNewPDFDocument() {
  return ckelstmultidoctemplate::NewPDFDocumentWindow(
      [](CPDFDoc* doc) { return doc->NewUntitled() != FALSE; });
}

IReader_Document* Reader_OpenPDFDocumentFromCore(std::unique_ptr<CPDF_Document> core,
                                                 const CKL_WideString& title) {
  if (!core) return nullptr;
  return ckelstmultidoctemplate::NewPDFDocumentWindow(
      [&](CPDFDoc* doc) { return doc->AttachNewDocument(std::move(core), title) != FALSE; });
}

CKelstMultiDocTemplate* Reader_GetPDFDocTemplate() {
  return ckelstmultidoctemplate::g_templates ? ckelstmultidoctemplate::g_templates->GetPDFTemplate()
                                             : nullptr;
}
