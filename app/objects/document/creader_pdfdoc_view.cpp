// The document operations that serve the views: page sizes, permissions,
// the document's scripts and actions, the catalog's initial view and the
// cover page of foreign portfolios.
#include "app/core/config/creader_preferences.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/application/reader_passworddialog.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageorganizer.h"
#include "app/objects/document/creader_pdfdoc.h"
#include "app/objects/document/creader_pdfopener.h"
#include "app/objects/document/ireader_pdfviewhost.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_docjsactions.h"
#include "pdf/page/cpdf_page.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"
#include "xfa/model/cxfa_docview.h"

namespace reader_pdfdoc_view_detail {

Reader_ActiveViewProc g_active_view = nullptr;

constexpr char kReaderProducer[] = "Kelst Reader - Kelst Corporation";
constexpr char kViewNewProducer[] = "Kelst OrvanePDF - Kelst Corporation";
constexpr uint32_t kCopyMask = 16;
constexpr uint32_t kPrintMask = 4;
constexpr int kCoverResource = 1164;

// PageMode and NonFullScreenPageMode values and the panels they show.
struct PanelRow {
  const char* mode;
  const char* panel;
};
constexpr PanelRow kPanels[] = {
    {"UseOutlines", "ShowHideBookmarks"},
    {"UseThumbs", "ShowHideThumbnails"},
    {"UseOC", "ShowHideOptCont"},
    {"UseAttachments", "ShowHideFileAttachment"},
};

const char* PanelOf(const CKL_ByteString& mode) {
  for (const PanelRow& row : kPanels)
    if (mode == row.mode) return row.panel;
  return nullptr;
}

// PageLayout values: the page display's layout position and whether the
// first page stands on the right.
struct LayoutRow {
  const char* name;
  int32_t position;
  bool first_page_right;
};
constexpr LayoutRow kLayouts[] = {
    {"SinglePage", IReader_PDFViewHost::kSinglePage, false},
    {"OneColumn", IReader_PDFViewHost::kOneColumn, false},
    {"TwoColumnLeft", IReader_PDFViewHost::kTwoColumn, false},
    {"TwoColumnRight", IReader_PDFViewHost::kTwoColumn, true},
    {"TwoPageLeft", IReader_PDFViewHost::kTwoPage, false},
    {"TwoPageRight", IReader_PDFViewHost::kTwoPage, true},
};

IReader_ActionHandler* ActionHandler() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetActionHandler() : nullptr;
}

// The document's current view, handed to the script runner's last
// argument, which the runner does not read.
intptr_t CurrentViewValue(CReader_Document* document) {
  return document ? reinterpret_cast<intptr_t>(document->GetCurrentView()) : 0;
}

// The cover sheet, a parsed copy of the program's one-page resource.
class CoverDocument {
 public:
  bool Load() {
    Reader_RegisterObjectResources();
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kCoverResource), u"PDF");
    if (!found) return false;
    const DWORD size = SizeofResource(module, found);
    const void* bytes = LockResource(LoadResource(module, found));
    if (!bytes || size == 0) return false;
    return parser_.OpenMemory(static_cast<const KL_BYTE*>(bytes), size, false) ==
               CPDF_Parser::kSuccess &&
           parser_.GetDocument();
  }
  CPDF_Document* Get() { return parser_.GetDocument(); }

 private:
  CPDF_Parser parser_;
};

}  // namespace reader_pdfdoc_view_detail

using namespace reader_pdfdoc_view_detail;

void Reader_SetActiveViewProc(Reader_ActiveViewProc proc) { g_active_view = proc; }
IReader_PDFViewHost* Reader_GetActivePDFView() { return g_active_view ? g_active_view() : nullptr; }

float CReader_PDFDoc::PageSize(int32_t index, bool height) {
  float width_out = 0;
  float height_out = 0;
  if (provider_ && provider_->GetPageSize(document_object_.get(), index, &width_out, &height_out))
    return height ? height_out : width_out;
  const int32_t kind = document_object_ ? document_object_->GetXFAKind() : xfa_kind_;
  if (kind == kDynamicXFA) {
    if (!xfa_view_) return 0;
    const CKL_FloatRect rect = xfa_view_->GetPageRect(index);
    return height ? rect.top - rect.bottom : rect.right - rect.left;
  }
  const CPDF_Page* core = nullptr;
  CPDF_Page own;  // a document without document object binds its own
  if (document_object_) {
    if (CReader_Page* page = document_object_->GetPage(index)) core = page->GetCorePage();
  } else if (document_ && index >= 0 && index < document_->PageCount()) {
    if (CPDF_Dictionary* dict = document_->PageDictAt(index)) {
      own.Bind(document_, dict, false);
      core = &own;
    }
  }
  if (!core) return 0;
  float unit = 1;
  if (const CPDF_Object* value = core->GetInheritedValue("UserUnit"); value && value->IsNumber())
    unit = value->GetNumber();
  const float size = height ? core->GetPageHeight() : core->GetPageWidth();
  return (size < 0 ? 0 : size) * unit;
}

float CReader_PDFDoc::GetPageWidth(int32_t index) { return PageSize(index, false); }
float CReader_PDFDoc::GetPageHeight(int32_t index) { return PageSize(index, true); }

uint32_t CReader_PDFDoc::CanCopy() { return CheckPermission(kCopyMask); }
uint32_t CReader_PDFDoc::CanPrint() { return CheckPermission(kPrintMask); }

int32_t CReader_PDFDoc::IsEncrypted() {
  if (!document_ || !parser_) return 0;
  return parser_->GetEncryptDict() ? 1 : 0;
}

void CReader_PDFDoc::RunDocumentScripts() {
  if (!document_) return;
  CPDF_DocJSActions scripts(document_);
  const int count = scripts.CountJSActions();
  for (int i = 0; i < count; ++i) {
    CKL_WideString name;
    const CPDF_Action action = scripts.GetJSAction(i, name);
    IReader_ActionHandler* handler = ActionHandler();
    if (!handler) continue;
    CReader_Document* document = document_object_.get();
    handler->RunDocJavaScript(action, name, document, CurrentViewValue(document));
  }
}

int32_t CReader_PDFDoc::RunOpenAction(int32_t flag) {
  CPDF_Dictionary* root = document_ ? document_->GetRoot() : nullptr;
  if (!root) return 0;
  CPDF_Object* open = root->GetValue("OpenAction");
  CPDF_Dictionary* action = open ? open->AsDictionary() : nullptr;
  CPDF_Array* destination = !action && open ? open->AsArray() : nullptr;
  if (!action && !destination) return 0;
  IReader_PDFViewHost* view = Reader_GetActivePDFView();
  if (destination) {
    if (view && flag == 0) view->GoToPage(view->GetCurrentPageIndex(), destination);
    return 1;
  }
  if (view && flag == 0) view->GoToPage(view->GetCurrentPageIndex(), nullptr);
  if (IReader_ActionHandler* handler = ActionHandler()) {
    CReader_Document* document = document_object_.get();
    handler->DoAction(CPDF_Action(action), document,
                      document ? document->GetCurrentView() : nullptr, flag);
  }
  return 1;
}

int32_t CReader_PDFDoc::RunDocumentAction(int32_t trigger) {
  CPDF_Dictionary* root = document_ ? document_->GetRoot() : nullptr;
  if (!root) return 0;
  CPDF_Dictionary* additional = root->GetDict("AA");
  IReader_ActionHandler* handler = ActionHandler();
  if (!additional || !handler) return 0;
  const CPDF_Action action = CPDF_AAction(additional).GetAction(trigger);
  if (!action.GetDict()) return 0;
  CReader_Document* document = document_object_.get();
  return handler->RunDocJavaScript(action, CKL_WideString(), document, CurrentViewValue(document));
}

int32_t CReader_PDFDoc::ApplyInitialView(IReader_PDFViewHost* view, int32_t skip_page_mode) {
  CPDF_Dictionary* root = document_ ? document_->GetRoot() : nullptr;
  if (!view || !root) return 0;
  int32_t result = 0;
  CPDF_Dictionary* preferences = root->GetDict("ViewerPreferences");
  if (preferences) {
    if (Reader_GetPreferences().AllowHideControls) {
      if (preferences->GetBoolean("HideToolbar")) {
        view->SetDocHidesToolbar(1);
        view->HideMainFrameToolbars();
      }
      if (preferences->GetBoolean("HideMenubar")) {
        view->SetDocHidesMenuBar(1);
        view->HideMainFrameMenuBar();
      }
    }
    if (preferences->GetBoolean("CenterWindow")) view->CenterMainFrame();
    if (preferences->GetBoolean("DisplayDocTitle")) display_doc_title_ = 1;
    result = 1;
  }
  if (skip_page_mode) return result;

  const CKL_ByteString mode = root->GetStringDefault("PageMode", "UseNone");
  view->SetDocHidesToolbar(0);
  if (mode == "FullScreen") {
    if (preferences) {
      const CKL_ByteString other =
          preferences->GetStringDefault("NonFullScreenPageMode", "UseNone");
      if (const char* panel = PanelOf(other)) ShowNavigationPanel(view, panel);
    }
    CReader_App* app = Reader_GetApp();
    if (!app || !app->IsEmbedded()) {
      view->SetFullScreenRequested();
      view->PostCommand(kFullScreenCommand);
    }
  } else if (const char* panel = PanelOf(mode)) {
    ShowNavigationPanel(view, panel);
  }
  result = 1;

  const CKL_ByteString layout = root->GetString("PageLayout");
  if (layout.IsEmpty()) return result;
  for (const LayoutRow& row : kLayouts) {
    if (layout == row.name) {
      view->SetLayoutPosition(row.position, row.first_page_right);
      break;
    }
  }
  return 1;
}

void CReader_PDFDoc::ShowNavigationPanel(IReader_PDFViewHost* view, const CKL_ByteString& name) {
  if (view) view->ShowNavigationPanel(name);
}

int32_t CReader_PDFDoc::IsForeignPortfolio() {
  CPDF_Dictionary* root = document_ ? document_->GetRoot() : nullptr;
  if (!root || !root->GetDict("Collection")) return 0;
  CPDF_Dictionary* info = document_->GetInfo();
  if (!info) return 1;
  const CKL_ByteString producer = info->GetString("Producer");
  return producer.EqualNoCase(kReaderProducer) || producer.EqualNoCase(kViewNewProducer) ? 0 : 1;
}

void CReader_PDFDoc::InsertPortfolioCover() {
  CReader_Document* document = document_object_.get();
  if (!document || !document_) return;
  CoverDocument cover;
  if (!cover.Load()) return;
  if (!document->BeforeInsertPages(1, 1)) return;
  int32_t copied = 0;
  if (GetXFAKind() == kDynamicXFA) {
    copied = 1;  // the XFA layout supplies the pages
  } else {
    CReader_PageOrganizer organizer(document_, nullptr);
    if (organizer.Init(cover.Get(), 0) && organizer.ImportPage(1, 0)) copied = 1;
  }
  if (copied == 0) return;
  document->AfterInsertPages(1, copied, 0);
  page_count_ = document->CountPages();

  if (!document->BeforeDeletePages(0, 1)) return;
  CReader_PageOrganizer organizer(document_, nullptr);
  if (!organizer.DeletePage(0)) return;
  document->AfterDeletePages(0, 1);
  page_count_ = document->CountPages();
  if (CPDF_Dictionary* info = document_->GetInfo()) info->PutString("Producer", kReaderProducer);
}
