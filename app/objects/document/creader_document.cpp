#include "app/objects/document/creader_document.h"

#include "app/objects/application/creader_navpanel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_docpanelprovider.h"
#include "app/objects/application/creader_documenthook.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_object.h"
#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_annotiterator.h"
#include "app/objects/document/creader_doclayoutprovider.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageorganizer.h"
#include "app/objects/document/creader_pdfopener.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_interform.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/document/reader_docservices.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_inputhandler.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "app/objects/tools/creader_tool.h"
#include "base/kl_file.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/interactive/cpdf_ocproperties.h"
#include "pdf/interactive/cpdf_outlinewalker.h"
#include "xfa/model/cxfa_docview.h"

namespace document_detail {

// The tools whose changes count as free-text or as markup changes in the
// owner's change flags; "Annot" counts as neither.
// Views, so that a change mark (one for each comment a delete takes) compares
// lengths before bytes and measures no literal.
constexpr CKL_ByteStringView kFreeTextTools[] = {"Typewriter", "Textbox", "Callout"};
constexpr CKL_ByteStringView kMarkupTools[] = {"Highlight", "Underline",  "Strikeout",
                                               "Squiggly",  "Replace",    "Insert Text",
                                               "Note",      "Select Text"};

template <size_t N>
bool InList(const CKL_ByteStringView& name, const CKL_ByteStringView (&list)[N]) {
  for (const CKL_ByteStringView& entry : list) {
    if (name == entry) return true;
  }
  return false;
}

IReader_AnnotCapture* AnnotRouter() {
  CReader_App* app = Reader_GetApp();
  return app ? static_cast<IReader_AnnotCapture*>(app->GetAnnotEventRouter()) : nullptr;
}

void FireAnnotSelectionChanged() {
  if (CReader_App* app = Reader_GetApp()) app->FireAnnotSelectionChanged();
}

// What the handler of a selection or capture answers to one step, 0
// without a handler.
template <typename Handler, typename Step, typename... Args>
int32_t Ask(Handler* handler, Step step, Args... args) {
  return handler ? static_cast<int32_t>((handler->*step)(args...)) : 0;
}

// The live BatchedTitleRefresh: how deep it nests and the documents that
// have had a change mark under it.
struct TitleBatches {
  struct Request {
    CReader_Document* document;
    CReader_Document::BatchedTitleRefresh::Refresh refresh;
    void* context;
    bool operator==(const Request&) const = default;
  };
  int32_t depth = 0;
  std::vector<CReader_Document*> marked;
  std::vector<Request> refreshes;
};

TitleBatches& LiveTitleBatches() {
  static TitleBatches batches;
  return batches;
}

}  // namespace document_detail

using namespace document_detail;

CPDF_Dictionary* CReader_Page::GetPageDict() const {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  return core ? core->PageDictAt(index_) : nullptr;
}

CReader_Document::CReader_Document(IReader_DocOwner* owner)
    : owner_(owner), layout_provider_(std::make_unique<CReader_DocLayoutProvider>(this)) {}

CReader_Document::~CReader_Document() {
  std::vector<CReader_Document*>& marked = LiveTitleBatches().marked;
  marked.erase(std::remove(marked.begin(), marked.end(), this), marked.end());
  std::erase_if(LiveTitleBatches().refreshes,
                [this](const TitleBatches::Request& each) { return each.document == this; });
  views_.clear();
  for (CReader_Page* page : pages_) delete page;
  pages_.clear();
  if (form_) form_->Release();
  form_ = nullptr;
  if (text_selection_) text_selection_->Release();
  // The runtime goes back to the provider that made it, while the
  // application still has that provider: a provider the application has
  // let go may be gone, and a leak is better than a call into it.
  if (script_runtime_ && script_runtime_provider_) {
    CReader_App* app = Reader_GetApp();
    if (app && app->GetScriptRuntimeProvider() == script_runtime_provider_)
      script_runtime_provider_->ReleaseRuntime(script_runtime_);
  }
  script_runtime_ = nullptr;
  delete oc_properties_;
  layout_provider_.reset();
  adapters_.clear();
  panel_objects_.clear();
  if (text_searcher_) text_searcher_->Release();
  if (bookmark_state_) bookmark_state_->Release();
  hover_handler_ = nullptr;
  hover_annot_ = nullptr;
  thumbnail_selection_ = nullptr;
  provider_adapter1_.reset();
  provider_adapter2_.reset();
  state_pairs_.clear();
  // The private data member ends last, freeing its items in attachment
  // order, when the rest of the document is gone.
}

void CReader_Document::Initialize(CPDF_Document* core) {
  core_ = core;
  delete oc_properties_;
  oc_properties_ = core ? new CPDF_OCProperties(core) : nullptr;
  file_time_stamp_ = GetFileTimeStamp();
  page_count_ = CountPages();
  selection_name_.Empty();
  selection_data_ = nullptr;
  capture_data_ = nullptr;
  capture_name_.Empty();
  aux_value_ = 0;
  leave_guard_ = 0;
  xfa_ready_ = 1;
  page_labels_plain_ = CheckPageLabels();
}

CReader_CompactDocSource* CReader_Document::GetLayoutProvider() { return layout_provider_.get(); }

void CReader_Document::Initialize(CReader_PDFOpener* opener) {
  opener_ = opener;
  if (opener) opener->SetDocumentObject(this);
  Initialize(opener ? opener->GetDocument() : nullptr);
}

IReader_App* CReader_Document::GetApp() { return Reader_GetApp(); }

int32_t CReader_Document::GetXFAKind() { return owner_ ? owner_->GetXFAKind() : -1; }

int32_t CReader_Document::DropStaticXFA() {
  if (GetXFAKind() != 2 || !core_) return 0;
  CPDF_Dictionary* root = core_->GetRoot();
  CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
  if (!form) return 0;
  form->Remove("XFA");
  owner_->SetXFAKind(0);
  return 1;
}

void* CReader_Document::GetXFADocView() { return owner_ ? owner_->GetXFADocView() : nullptr; }
void* CReader_Document::GetXFADocument() { return owner_ ? owner_->GetXFADocument() : nullptr; }
CPDF_Parser* CReader_Document::GetParser() { return owner_ ? owner_->GetParser() : nullptr; }
CPDF_FileWriter* CReader_Document::GetFileWriter() {
  return owner_ ? owner_->GetFileWriter() : nullptr;
}
CReader_DocSourceProvider* CReader_Document::GetSourceProvider() {
  return owner_ ? owner_->GetSourceProvider() : nullptr;
}
int32_t CReader_Document::IsNewDocument() { return owner_ ? owner_->IsNewDocument() : 0; }

int32_t CReader_Document::CountPages() {
  // A dynamic XFA form's pages come from its layout.
  if (GetXFAKind() == 1) {
    if (CXFA_DocView* view = owner_->GetXFADocView()) return view->CountPages();
  }
  return core_ ? core_->PageCount() : 0;
}

void CReader_Document::SetPageCount(int32_t count) {
  page_count_ = count;
  if (owner_) owner_->SetPageCounter(count);
}

CReader_Page* CReader_Document::GetPage(int32_t index) {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  if (static_cast<size_t>(index) >= pages_.size()) pages_.resize(GetPageCount(), nullptr);
  if (!pages_[index]) pages_[index] = new CReader_Page(this, index);
  return pages_[index];
}

int32_t CReader_Document::IsValidPage(CReader_Page* page) {
  if (!page) return 0;
  return std::find(pages_.begin(), pages_.end(), page) != pages_.end() ? 1 : 0;
}

int32_t CReader_Document::IsValidAnnot(CReader_Annot* annot) {
  if (!annot) return 0;
  for (CReader_Page* page : pages_) {
    if (page && page->ContainsAnnot(annot)) return 1;
  }
  return 0;
}

CReader_Page* CReader_Document::FindPageByCorePage(const CPDF_Dictionary* page) {
  if (!page) return nullptr;
  for (int32_t i = 0; i < GetPageCount(); ++i) {
    CReader_Page* candidate = GetPage(i);
    if (candidate && candidate->GetPageDict() == page) return candidate;
  }
  return nullptr;
}

void CReader_Document::RebuildPages() {
  for (size_t i = pages_.size(); i > 0; --i) DestroyPage(static_cast<int32_t>(i - 1));
  pages_.clear();
  page_count_ = CountPages();
}

void CReader_Document::DestroyPage(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= pages_.size()) return;
  delete pages_[index];
  pages_[index] = nullptr;
}

CPDF_InteractiveForm* CReader_Document::CoreForm() {
  return form_ ? form_->GetCoreForm() : nullptr;
}

void CReader_Document::PreparePageChange() {
  ClearSelection(1);
  if (text_selection_) text_selection_->Reset();
  for (CReader_DocView* view : views_) {
    if (CReader_CaretRecord* caret = view->GetCaretRecord()) *caret = CReader_CaretRecord();
  }
}

void CReader_Document::NotifyTextSelection() {
  if (text_selection_) text_selection_->OnPagesChanged();
}

int32_t CReader_Document::BeforeInsertPages(int32_t index, int32_t count) {
  if (index < 0 || index > GetPageCount()) return 0;
  if (CReader_App* app = Reader_GetApp()) app->FirePagesWillInsert(this, index, count);
  PreparePageChange();
  IReader_ViewHost* host = current_view_ ? current_view_->GetViewHost() : nullptr;
  if (IReader_PageWindow* window = host ? host->GetPageWindow() : nullptr) window->SavePosition();
  return 1;
}

int32_t CReader_Document::AfterInsertPages(int32_t index, int32_t count, int32_t keep_position) {
  if (count <= 0 || index < 0) return 0;
  SetPageCount(CountPages());
  // The page edit moved the label ranges with the pages.
  page_labels_plain_ = CheckPageLabels();
  if (static_cast<size_t>(index) <= pages_.size()) {
    pages_.insert(pages_.begin() + index, static_cast<size_t>(count), nullptr);
    for (size_t i = static_cast<size_t>(index) + count; i < pages_.size(); ++i) {
      if (pages_[i]) pages_[i]->SetIndex(static_cast<int32_t>(i));
    }
  }
  for (IReader_PageWindow* window : PageWindows()) window->InsertPagesIntoLayout(index, count);
  NotifyTextSelection();
  if (keep_position) {
    IReader_ViewHost* host = current_view_ ? current_view_->GetViewHost() : nullptr;
    if (IReader_PageWindow* window = host ? host->GetPageWindow() : nullptr) {
      window->RestorePosition();
    }
  } else {
    ShowPageInCurrentView(index);
  }
  if (CReader_App* app = Reader_GetApp()) app->FirePagesDidInsert(this, index, count);
  SetChangeMark();
  return 1;
}

int32_t CReader_Document::InsertPages(int32_t index, IReader_Document* source,
                                      const CKL_DWordArray* pages) {
  if (!source || !pages || !core_) return 0;
  if (!BeforeInsertPages(index, pages->GetSize())) return 0;
  int32_t copied = 0;
  if (GetXFAKind() == 1) {
    copied = pages->GetSize();  // the XFA layout supplies the pages
  } else {
    CReader_PageOrganizer organizer(core_, CoreForm());
    if (organizer.Init(source->GetPDFDocument(), 0)) {
      for (int32_t i = 0; i < pages->GetSize(); ++i) {
        const int32_t page = static_cast<int32_t>((*pages)[i]);
        if (!organizer.ImportPage(index + i, page)) break;
        ++copied;
      }
    }
  }
  if (copied == 0) return 0;
  AfterInsertPages(index, copied, 0);
  return 1;
}

int32_t CReader_Document::BeforeDeletePages(int32_t index, int32_t count) {
  if (CReader_App* app = Reader_GetApp()) app->FirePagesWillDelete(this, index, count);
  PreparePageChange();
  return 1;
}

int32_t CReader_Document::AfterDeletePages(int32_t index, int32_t count) {
  if (count <= 0 || index < 0) return 0;
  SetChangeMark();
  const std::vector<IReader_PageWindow*> windows = PageWindows();
  for (IReader_PageWindow* window : windows) window->RemovePagesFromLayout(index, count);
  NotifyTextSelection();
  SetPageCount(CountPages());
  page_labels_plain_ = CheckPageLabels();
  const size_t first = static_cast<size_t>(index);
  const size_t end = std::min(pages_.size(), first + static_cast<size_t>(count));
  for (size_t i = end; i < pages_.size(); ++i) {
    if (pages_[i]) pages_[i]->SetIndex(static_cast<int32_t>(i) - count);
  }
  for (size_t i = end; i > first; --i) DestroyPage(static_cast<int32_t>(i - 1));
  if (first < end) pages_.erase(pages_.begin() + first, pages_.begin() + end);
  for (CReader_DocView* view : views_) {
    IReader_ViewHost* host = view->GetViewHost();
    IReader_PageWindow* window = host ? host->GetPageWindow() : nullptr;
    if (window && window->GetCurrentPage() >= GetPageCount()) {
      host->GoToPage(std::max(GetPageCount() - 1, 0), nullptr);
    }
  }
  if (CReader_App* app = Reader_GetApp()) app->FirePagesDidDelete(this, index, count);
  return 1;
}

int32_t CReader_Document::DeletePages(int32_t index, int32_t count) {
  // Plug-ins hand their ranges through unchecked: a range outside the pages
  // changes nothing and tells nobody.
  if (!core_ || index < 0 || count <= 0 || count > GetPageCount() - index) return 0;
  BeforeDeletePages(index, count);
  int32_t deleted = 0;
  {
    CReader_PageOrganizer organizer(core_, CoreForm());
    for (int32_t i = index + count - 1; i >= index; --i) {
      if (!organizer.DeletePage(i)) break;
      ++deleted;
    }
  }
  if (deleted == 0) return 0;
  // The loop deletes from the end: what was deleted is the tail of the range.
  AfterDeletePages(index + count - deleted, deleted);
  return 1;
}

int32_t CReader_Document::ReplacePages(int32_t index, IReader_Document* source,
                                       const CKL_DWordArray* pages) {
  if (CReader_App* app = Reader_GetApp()) app->FirePagesWillReplace(this, index, source, pages);
  if (!source || !pages || !core_) return 0;
  PreparePageChange();
  int32_t replaced = 0;
  {
    CReader_PageOrganizer organizer(core_, CoreForm());
    if (organizer.Init(source->GetPDFDocument(), 0)) {
      for (int32_t i = 0; i < pages->GetSize(); ++i) {
        if (organizer.ReplacePage(index + i, static_cast<int32_t>((*pages)[i]))) ++replaced;
      }
    }
  }
  if (replaced > 0) {
    page_labels_plain_ = CheckPageLabels();
    SetChangeMark();
  }
  for (int32_t i = 0; i < pages->GetSize(); ++i) DestroyPage(index + i);
  const std::vector<IReader_PageWindow*> windows = PageWindows();
  for (IReader_PageWindow* window : windows) window->ReplacePagesInLayout(index, pages->GetSize());
  for (IReader_PageWindow* window : windows) RepaintWindow(window);
  NotifyTextSelection();
  if (CReader_App* app = Reader_GetApp()) app->FirePagesDidReplace(this, index, source, pages);
  return 1;
}

int32_t CReader_Document::ExchangePages(int32_t a, int32_t b) {
  if (CReader_App* app = Reader_GetApp()) app->FirePagesWillExchange(this, a, b);
  const int32_t count = GetPageCount();
  if (!core_ || a < 0 || a >= count || b < 0 || b >= count) return 0;
  PreparePageChange();
  int32_t swapped = 0;
  {
    CReader_PageOrganizer organizer(core_, CoreForm());
    swapped = organizer.SwapPages(a, b);
  }
  if (!swapped) return 0;
  SetChangeMark();
  if (pages_.size() < static_cast<size_t>(count)) pages_.resize(count, nullptr);
  std::swap(pages_[a], pages_[b]);
  if (pages_[a]) pages_[a]->SetIndex(a);
  if (pages_[b]) pages_[b]->SetIndex(b);
  for (IReader_PageWindow* window : PageWindows()) window->SwapPagesInLayout(a, b);
  NotifyTextSelection();
  ShowPageInCurrentView(a);
  if (CReader_App* app = Reader_GetApp()) app->FirePagesDidExchange(this, a, b);
  return 1;
}

int32_t CReader_Document::ChangePage(int32_t index, const CKL_FloatRect* media,
                                     const CKL_FloatRect* crop, int32_t quarter_turns) {
  if (!core_ || index < 0 || index >= GetPageCount()) return 0;
  PreparePageChange();
  if (CReader_App* app = Reader_GetApp()) app->FirePageWillChange(this, index, 1);
  CPDF_Dictionary* page = core_->PageDictAt(index);
  bool ok = page != nullptr;
  {
    CReader_PageOrganizer organizer(core_, CoreForm());
    if (ok && media) {
      ok = organizer.SetMediaBox(index, media->left, media->bottom, media->right, media->top) ==
           page;
    }
    if (ok && crop) {
      ok = organizer.SetCropBox(index, crop->left, crop->bottom, crop->right, crop->top) == page;
    }
    if (ok && quarter_turns >= 0) ok = organizer.SetRotation(index, quarter_turns) == page;
  }
  if (!ok) return 0;
  ReloadPageSilently(index);
  return 1;
}

int32_t CReader_Document::ReloadPageSilently(int32_t index) {
  if (index < 0 || index >= GetPageCount()) return 0;
  SetChangeMark();
  // The page object goes first: the layouts read pages through the page
  // objects and take the new one when they reload.
  DestroyPage(index);
  for (IReader_PageWindow* window : PageWindows()) window->ReloadPageInLayout(index);
  NotifyTextSelection();
  ShowPageInCurrentView(index);
  return 1;
}

int32_t CReader_Document::SetPageRotation(int32_t index, int32_t quarter_turns) {
  CReader_App* app = Reader_GetApp();
  if (app) app->FirePageWillRotate(this, index, quarter_turns);
  const int32_t result = ChangePage(index, nullptr, nullptr, quarter_turns);
  if (app) app->FirePageDidRotate(this, index, quarter_turns);
  return result;
}

int32_t CReader_Document::SetPageBoxes(int32_t index, const CKL_FloatRect* media,
                                       const CKL_FloatRect* crop) {
  CReader_App* app = Reader_GetApp();
  if (app) app->FirePageBoxesWillChange(this, index, media, crop);
  const int32_t result = ChangePage(index, media, crop, -1);
  if (app) app->FirePageBoxesDidChange(this, index, media, crop);
  return result;
}

int32_t CReader_Document::ReloadPage(int32_t index) {
  CReader_App* app = Reader_GetApp();
  if (app) app->FirePageBoxesWillChange(this, index, nullptr, nullptr);
  if (index < 0 || index >= GetPageCount()) return 0;
  PreparePageChange();
  // The page object goes first: the layouts read pages through the page
  // objects and take the new one when they reload.
  DestroyPage(index);
  for (IReader_PageWindow* window : PageWindows()) window->ReloadPageInLayout(index);
  NotifyTextSelection();
  ShowPageInCurrentView(index);
  SetChangeMark();
  if (app) app->FirePageBoxesDidChange(this, index, nullptr, nullptr);
  return 1;
}

int32_t CReader_Document::CopyPagesTo(const CKL_DWordArray* pages, IReader_Document* target) {
  if (!target || !pages || !core_) return 0;
  PreparePageChange();
  CReader_App* app = Reader_GetApp();
  if (app) app->FirePagesWillCopy(this, pages, target);
  int32_t result = 0;
  {
    CReader_PageOrganizer organizer(core_, CoreForm());
    if (organizer.Init(target->GetPDFDocument(), 1)) {
      result = 1;
      for (int32_t i = 0; i < pages->GetSize(); ++i) {
        if (!organizer.ExportPage(static_cast<int32_t>((*pages)[i]))) result = 0;
      }
    }
  }
  if (app) app->FirePagesDidCopy(this, pages, target);
  return result;
}

// Change mark and modified state.

void CReader_Document::SetChangeMark() {
  ++change_count_;
  CReader_Tool* tool = Reader_GetCurrentToolPointer();
  if (owner_ && tool) {
    const CKL_ByteString name = tool->GetName();
    const CKL_ByteStringView view(name);
    if (InList(view, kFreeTextTools)) {
      owner_->SetChangeFlag(IReader_DocOwner::kFreeTextChanged);
    } else if (InList(view, kMarkupTools)) {
      owner_->SetChangeFlag(IReader_DocOwner::kMarkupChanged);
    } else if (view != CKL_ByteStringView("Annot")) {
      owner_->SetChangeFlag(IReader_DocOwner::kOtherChanged);
    }
  }
  if (owner_) {
    if (owner_->IsEmbedded()) {
      owner_->SetModifiedFlag();
      owner_->UpdateContainerItems();
    } else if (LiveTitleBatches().depth == 0 || title_batch_ == TitleBatch::kNotRefreshed) {
      if (LiveTitleBatches().depth > 0) {
        std::vector<CReader_Document*>& marked = LiveTitleBatches().marked;
        if (std::find(marked.begin(), marked.end(), this) == marked.end()) marked.push_back(this);
        title_batch_ = TitleBatch::kRefreshed;
      }
      owner_->RefreshFrameTitles();
    } else {
      title_batch_ = TitleBatch::kRefreshWaits;
    }
  }
  if (CReader_App* app = Reader_GetApp()) app->FireDocChanged(this);
}

CReader_Document::BatchedTitleRefresh::BatchedTitleRefresh() { ++LiveTitleBatches().depth; }

CReader_Document::BatchedTitleRefresh::~BatchedTitleRefresh() {
  TitleBatches& batches = LiveTitleBatches();
  if (--batches.depth > 0) return;
  // One document at a time, each out of the list before its refresh: a
  // refresh may start another batch or end another document.
  while (!batches.marked.empty()) {
    CReader_Document* document = batches.marked.front();
    batches.marked.erase(batches.marked.begin());
    const bool waits = document->title_batch_ == TitleBatch::kRefreshWaits;
    document->title_batch_ = TitleBatch::kNotRefreshed;
    if (waits && document->owner_) document->owner_->RefreshFrameTitles();
  }
  // One request at a time, each out of the list before it runs: a refresh
  // may ask for another, which then runs at once, or end a document, whose
  // requests are then dropped.
  while (!batches.refreshes.empty()) {
    const TitleBatches::Request request = batches.refreshes.front();
    batches.refreshes.erase(batches.refreshes.begin());
    request.refresh(request.context, request.document);
  }
}

void CReader_Document::BatchedTitleRefresh::RefreshWhenDone(CReader_Document* document,
                                                            Refresh refresh, void* context) {
  if (!document || !refresh) return;
  TitleBatches& batches = LiveTitleBatches();
  if (batches.depth == 0) {
    refresh(context, document);
    return;
  }
  const TitleBatches::Request request{document, refresh, context};
  if (std::find(batches.refreshes.begin(), batches.refreshes.end(), request) ==
      batches.refreshes.end())
    batches.refreshes.push_back(request);
}

bool CReader_Document::BatchedTitleRefresh::Live() { return LiveTitleBatches().depth > 0; }

void CReader_Document::BatchedTitleRefresh::CancelRefreshes(const void* context) {
  std::erase_if(LiveTitleBatches().refreshes,
                [context](const TitleBatches::Request& each) { return each.context == context; });
}

int32_t CReader_Document::HasAnnotChanges() {
  for (CReader_Page* page : pages_) {
    if (page && page->AnnotsChanged()) return 1;
  }
  return 0;
}

int32_t CReader_Document::HasFormFieldChanges() {
  for (CReader_Page* page : pages_) {
    if (page && page->WidgetsChanged()) return 1;
  }
  return 0;
}

CReader_FormState* CReader_Document::GetFormState() {
  return form_ ? form_->GetFormState() : nullptr;
}

int32_t CReader_Document::IsFormModified() {
  CReader_FormState* state = GetFormState();
  return state ? state->IsFormModified() : 0;
}

int32_t CReader_Document::IsModified() {
  return HasAnnotChanges() || IsFormModified() || HasFormFieldChanges() || change_count_ > 0;
}

void CReader_Document::ClearModified() {
  change_count_ = 0;
  if (CReader_FormState* state = GetFormState()) state->ClearModified();
  for (CReader_Page* page : pages_) {
    if (page) page->ClearChanges();
  }
  if (core_) core_->GetObjectTable()->ResetModified();
  if (owner_) {
    owner_->ClearChangeFlags();
    owner_->RefreshFrameTitles();
  }
  // The titles now show no change: the next mark shows it at once.
  title_batch_ = TitleBatch::kNotRefreshed;
}

// Saving.

void CReader_Document::PrepareForSave() {
  for (int32_t i = 0; i < GetPageCount(); ++i) {
    if (CReader_Page* page = GetPage(i)) MoveAnnotsToFront(page);
  }
}

void CReader_Document::MoveAnnotsToFront(CReader_Page* page) {
  CReader_AnnotIterator iterator(page, 0, 1, 0);
  int32_t position = -1;
  std::vector<CPDF_Annotation*> walk;
  std::vector<bool> widget;
  while (CReader_Annot* annot = iterator.GetNext(&position)) {
    CPDF_Annotation* core = annot->GetCoreAnnot();
    if (!core) break;
    walk.push_back(core);
    widget.push_back(annot->GetKind() == kReaderAnnotKindWidget);
  }
  // The walk gives widgets in tab order, and each move to the front turns
  // the walk round: a run of widgets is moved last to first, so the saved
  // "Annots" keeps the form's order instead of reversing it at every save.
  for (size_t run = 0; run < walk.size();) {
    size_t end = run + 1;
    if (widget[run]) {
      while (end < walk.size() && widget[end]) ++end;
      std::reverse(walk.begin() + static_cast<std::ptrdiff_t>(run),
                   walk.begin() + static_cast<std::ptrdiff_t>(end));
    }
    run = end;
  }
  for (CPDF_Annotation* core : walk) {
    // The list moves the annotation's element of "Annots" with it.
    CPDF_AnnotList* list = core->GetList();
    const KL_INT32 at = list ? list->GetIndex(core) : -1;
    if (at > 0) list->MoveToFirst(at);
  }
}

int32_t CReader_Document::CanModifyAnnots() {
  return core_ && (core_->PermissionBits() & 0x20) ? 1 : 0;
}

void CReader_Document::RefreshPermissions() {
  if (core_) SetPermissions(core_->PermissionBits());
}

void CReader_Document::SetPermissions(uint32_t bits) {
  if (!owner_) return;
  owner_->SetPermissions(bits);
  if (CReader_App* app = Reader_GetApp()) app->FireDocPermissionsChanged(this);
}

uint32_t CReader_Document::GetPermissions() { return owner_ ? owner_->GetPermissions() : 0; }

uint32_t CReader_Document::CheckPermission(uint32_t mask) {
  return owner_ ? owner_->CheckPermission(mask) : 0;
}

int32_t CReader_Document::CanSaveSigned() {
  CPDF_Dictionary* root = core_ ? core_->GetRoot() : nullptr;
  CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
  if (!form || !form->HasKey("SigFlags") || form->GetInteger("SigFlags") != 3) return 1;
  return CheckPermission(8) ? 1 : 0;
}

void CReader_Document::SetLevelBusy(int32_t level, int32_t busy) {
  for (auto& entry : work_levels_) {
    if (entry.first == level) {
      entry.second = busy ? 1 : 0;
      return;
    }
  }
  work_levels_.emplace_back(level, busy ? 1 : 0);
}

int32_t CReader_Document::IsLevelBusy(int32_t level) const {
  for (const auto& entry : work_levels_)
    if (entry.first == level) return entry.second;
  return 0;
}

int32_t CReader_Document::IsLevelClear(int32_t level) const {
  for (const auto& entry : work_levels_)
    if (entry.first < level && entry.second) return 0;
  return 1;
}

int32_t CReader_Document::CheckPageLabels() {
  CPDF_Dictionary* root = core_ ? core_->GetRoot() : nullptr;
  CPDF_Dictionary* labels = root ? root->GetDict("PageLabels") : nullptr;
  CPDF_Array* nums = labels ? labels->GetArray("Nums") : nullptr;
  if (!nums) return 1;
  for (int32_t i = 0; i + 1 < nums->GetCount(); i += 2) {
    const int32_t start = nums->GetInteger(i);
    CPDF_Dictionary* range = nums->GetDict(i + 1);
    if (!range || range->GetString("S") != "D") return 0;
    if (!range->GetString("P").IsEmpty()) return 0;
    if (range->HasKey("St")) {
      if (range->GetInteger("St") != start + 1) return 0;
    } else if (start != 0) {
      return 0;
    }
  }
  return 1;
}

// Files, saving, views.

CKL_WideString& CReader_Document::GetFilePath(CKL_WideString& out, int32_t flag) {
  out = owner_ ? owner_->GetPath(flag) : CKL_WideString();
  return out;
}

CKL_ByteString CReader_Document::GetFileTimeStamp() {
  CKL_WideString path;
  GetFilePath(path, 1);
  if (path.IsEmpty()) return CKL_ByteString();
  struct stat info {};
  CKL_ByteString name;
  if (!KL_SystemFileName(path, &name) || stat(static_cast<const char*>(name), &info) != 0)
    return CKL_ByteString();
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  char text[64];
  std::snprintf(text, sizeof(text), "%d-%02d-%02d,%02d:%02d,%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return CKL_ByteString(text);
}

void CReader_Document::CloseFileIfPath(CKL_WideString path) {
  CKL_WideString own;
  if (owner_ && !path.IsEmpty() && path == GetFilePath(own, 1)) owner_->CloseFileStream();
}

void CReader_Document::ReopenFileIfPath(CKL_WideString path) {
  CKL_WideString own;
  if (owner_ && !path.IsEmpty() && path == GetFilePath(own, 1)) owner_->ReopenFileStream();
}

int32_t CReader_Document::SaveAs(const CKL_WideString& path, intptr_t a, intptr_t b, intptr_t c) {
  return owner_ ? owner_->SaveAs(path, 1, a, b, c) : 0;
}

int32_t CReader_Document::Save(SaveDoneProc callback, void* user_data) {
  return owner_ ? owner_->Save(callback, user_data) : 0;
}

void CReader_Document::ShowPrintSetup() {
  if (owner_) owner_->ShowPrintSetup();
}

CKL_WideString& CReader_Document::GetPassword(CKL_WideString& out) {
  CPDF_Parser* parser = GetParser();
  if (!parser) {
    out.Empty();
    return out;
  }
  const CKL_ByteString password = parser->Password();
  out = CKL_WideString::FromLocal(static_cast<const char*>(password), password.GetLength());
  return out;
}

void CReader_Document::SetSnapshotRegion(int32_t flag, float left, float right, float bottom,
                                         float top, int32_t page_index) {
  snapshot_ = {flag, left, right, bottom, top, page_index};
}

// Services made on first request.

CJS_ScriptRuntime* CReader_Document::GetScriptRuntime() {
  if (script_runtime_) return script_runtime_;
  CReader_App* app = Reader_GetApp();
  IReader_AppHost* host = app ? app->GetAppHost() : nullptr;
  if (!host || !host->IsScriptingEnabled()) return nullptr;
  CReader_ScriptRuntimeProvider* provider = app->GetScriptRuntimeProvider();
  if (provider) script_runtime_ = provider->CreateRuntime(app, 0, 0);
  if (script_runtime_) script_runtime_provider_ = provider;
  return script_runtime_;
}

void* CReader_Document::GetTextSelection() {
  if (!text_selection_) text_selection_ = Reader_CreateTextSelection(this);
  return text_selection_;
}

void* CReader_Document::GetTextSearcher() {
  if (!text_searcher_) text_searcher_ = Reader_CreateTextSearcher(this);
  return text_searcher_;
}

void* CReader_Document::GetBookmarkState() {
  if (!bookmark_state_) bookmark_state_ = Reader_CreateBookmarkState(this);
  return bookmark_state_;
}

CPDF_OutlineWalker* CReader_Document::GetOutlineWalker() {
  if (!outline_walker_ && core_) outline_walker_ = std::make_unique<CPDF_OutlineWalker>(core_);
  return outline_walker_.get();
}

void* CReader_Document::CreatePrintJob() {
  return current_view_ ? Reader_CreatePrintJob(this) : nullptr;
}

int32_t CReader_Document::ReleaseObject(void* object) {
  if (!object) return 0;
  static_cast<CReader_DocService*>(object)->Release();
  return 1;
}

// The forms module sets the form once, when the document opens; the
// document releases it when it ends.
void CReader_Document::SetInterForm(void* form) { form_ = static_cast<IReader_InterForm*>(form); }

// Private data.

void CReader_Document::SetPrivateData(void* key, void* data, FreeProc free) {
  if (!key) return;
  private_data_.SetPrivateData(key, data, free);
}

void* CReader_Document::GetPrivateData(void* key) { return private_data_.GetPrivateData(key); }

// Document-level selection and capture.

CReader_SelectionHandler* CReader_Document::SelectionHandler() {
  CReader_App* app = Reader_GetApp();
  if (!app || selection_name_.IsEmpty()) return nullptr;
  return app->FindSelectionHandler(selection_name_);
}

CReader_SelectionHandler* CReader_Document::ToolSelectionHandler() {
  CReader_Tool* tool = Reader_GetCurrentToolPointer();
  return tool ? tool->GetSelectionHandler() : nullptr;
}

CReader_CaptureHandler* CReader_Document::CaptureHandler() {
  CReader_App* app = Reader_GetApp();
  if (!app || !capture_data_) return nullptr;
  return app->FindCaptureHandler(capture_name_);
}

int32_t CReader_Document::SetSelection(CKL_ByteString handler, void* data) {
  if (handler == selection_name_ && data == selection_data_) return 0;
  CReader_App* app = Reader_GetApp();
  // The new handler is looked up before the old one hears anything: an
  // unknown name leaves the old selection, and its handler, as they were.
  CReader_SelectionHandler* next = app ? app->FindSelectionHandler(handler) : nullptr;
  if (!next) return 0;
  if (CReader_SelectionHandler* current = SelectionHandler()) {
    current->OnDeselect(this, selection_data_, 1);
  }
  next->OnSelect(this, data);
  selection_name_ = handler;
  selection_data_ = data;
  return 1;
}

void CReader_Document::ClearSelection(int32_t notify) {
  if (selection_name_.IsEmpty()) return;
  if (CReader_SelectionHandler* handler = SelectionHandler()) {
    handler->OnDeselect(this, selection_data_, notify);
  }
  for (IReader_PageWindow* window : PageWindows()) RepaintWindow(window);
  selection_name_.Empty();
  selection_data_ = nullptr;
}

void* CReader_Document::ChangeSelectionDataEx(void* data, intptr_t value) {
  CReader_SelectionHandler* handler = SelectionHandler();
  if (!handler || data != selection_data_) return nullptr;
  void* mapped = handler->ChangeSelectionDataEx(this, data, value);
  if (mapped) selection_data_ = mapped;
  return mapped;
}

void* CReader_Document::ChangeSelectionData(void* data, intptr_t value) {
  CReader_SelectionHandler* handler = SelectionHandler();
  if (!handler || data != selection_data_) return nullptr;
  void* mapped = handler->ChangeSelectionData(this, data, value);
  if (mapped) selection_data_ = mapped;
  return mapped;
}

CKL_ByteString& CReader_Document::GetSelectionName(CKL_ByteString& out) {
  out = selection_name_;
  return out;
}

int32_t CReader_Document::NotifySelection() {
  CReader_SelectionHandler* handler = SelectionHandler();
  if (!handler) return 0;
  handler->NotifySelection(this, selection_data_);
  return 1;
}

int32_t CReader_Document::DeleteSelection() {
  CReader_SelectionHandler* handler = SelectionHandler();
  if (!handler || !handler->CanDelete(this, selection_data_)) return 0;
  handler->DeleteSelection(this, selection_data_);
  return 1;
}

int32_t CReader_Document::CopySelection() {
  CReader_SelectionHandler* handler = SelectionHandler();
  if (!handler || !handler->CanCopy(this, selection_data_)) return 0;
  handler->CopySelection(this, selection_data_);
  return 1;
}

int32_t CReader_Document::SelectAll() {
  CReader_SelectionHandler* handler = SelectionHandler();
  void* data = selection_data_;
  if (!handler) {
    handler = ToolSelectionHandler();
    data = nullptr;
  }
  if (!handler) return 0;
  handler->SelectAll(this, data);
  return 1;
}

int32_t CReader_Document::CanSelectAll() {
  if (CReader_SelectionHandler* handler = SelectionHandler()) {
    return handler->CanSelectAll(this, selection_data_);
  }
  CReader_SelectionHandler* tool = ToolSelectionHandler();
  return tool ? tool->CanSelectAll(this, nullptr) : 0;
}

int32_t CReader_Document::DeselectAll() {
  CReader_SelectionHandler* handler = SelectionHandler();
  void* data = selection_data_;
  if (!handler) {
    handler = ToolSelectionHandler();
    data = nullptr;
  }
  if (!handler) return 0;
  handler->DeselectAll(this, data);
  return 1;
}

int32_t CReader_Document::CanDeselectAll() {
  if (CReader_SelectionHandler* handler = SelectionHandler()) {
    return handler->CanDeselectAll(this, selection_data_);
  }
  CReader_SelectionHandler* tool = ToolSelectionHandler();
  return tool ? tool->CanDeselectAll(this, nullptr) : 0;
}

int32_t CReader_Document::Cut() {
  CReader_SelectionHandler* handler = SelectionHandler();
  if (!handler) return 0;
  handler->Cut(this, selection_data_);
  return 1;
}

int32_t CReader_Document::CanCut() {
  return document_detail::Ask(SelectionHandler(), &CReader_SelectionHandler::CanCut, this,
                              selection_data_);
}

int32_t CReader_Document::CanCopy() {
  return document_detail::Ask(SelectionHandler(), &CReader_SelectionHandler::CanCopy, this,
                              selection_data_);
}

int32_t CReader_Document::CanDelete() {
  return document_detail::Ask(SelectionHandler(), &CReader_SelectionHandler::CanDelete, this,
                              selection_data_);
}

int32_t CReader_Document::CanPaste() {
  CReader_SelectionHandler* handler = SelectionHandler();
  if (handler && !handler->SharesPaste(this)) return handler->CanPaste(this);
  CReader_App* app = Reader_GetApp();
  if (!app) return 0;
  for (int32_t i = 0; i < app->GetSelectionHandlerCount(); ++i) {
    CReader_SelectionHandler* candidate = app->GetSelectionHandlerAt(i);
    if (candidate && candidate->CanPaste(this)) return 1;
  }
  return 0;
}

int32_t CReader_Document::Paste() {
  CReader_SelectionHandler* handler = SelectionHandler();
  if (handler && !handler->SharesPaste(this)) {
    if (!handler->CanPaste(this)) return 0;
    handler->Paste(this);
    return 1;
  }
  CReader_App* app = Reader_GetApp();
  if (!app) return 0;
  int32_t pasted = 0;
  for (int32_t i = 0; i < app->GetSelectionHandlerCount(); ++i) {
    CReader_SelectionHandler* candidate = app->GetSelectionHandlerAt(i);
    if (candidate && candidate->CanPaste(this)) {
      candidate->Paste(this);
      pasted = 1;
    }
  }
  return pasted;
}

int32_t CReader_Document::OnKeyDown(uint32_t key, uint32_t flags) {
  return document_detail::Ask(SelectionHandler(), &CReader_SelectionHandler::KeyDown, this,
                              selection_data_, key, flags);
}

int32_t CReader_Document::OnKeyUp(uint32_t key, uint32_t flags) {
  return document_detail::Ask(SelectionHandler(), &CReader_SelectionHandler::KeyUp, this,
                              selection_data_, key, flags);
}

int32_t CReader_Document::OnChar(uint32_t ch, uint32_t flags) {
  return document_detail::Ask(SelectionHandler(), &CReader_SelectionHandler::Char, this,
                              selection_data_, ch, flags);
}

int32_t CReader_Document::OnMouseWheel(CReader_PageView* view, int32_t delta, const POINT* point) {
  return document_detail::Ask(SelectionHandler(), &CReader_SelectionHandler::MouseWheel, view,
                              selection_data_, delta, point);
}

int32_t CReader_Document::SetCapture(CKL_ByteString handler, void* data) {
  CReader_App* app = Reader_GetApp();
  // As with the selection: an unknown name leaves the capture as it was,
  // its handler not told.
  CReader_CaptureHandler* next = app ? app->FindCaptureHandler(handler) : nullptr;
  if (!next) return 0;
  if (CReader_CaptureHandler* current = CaptureHandler()) {
    current->OnCaptureReleased(this, capture_data_);
  }
  next->OnCaptureSet(this, data);
  capture_name_ = handler;
  capture_data_ = data;
  return 1;
}

CKL_ByteString& CReader_Document::GetCaptureName(CKL_ByteString& out) {
  out = capture_name_;
  return out;
}

void CReader_Document::ReleaseCapture() {
  if (CReader_CaptureHandler* handler = CaptureHandler()) {
    handler->OnCaptureReleased(this, capture_data_);
  }
  capture_data_ = nullptr;
  capture_name_.Empty();
}

int32_t CReader_Document::OnLButtonDown(CReader_PageView* view, uint32_t flags,
                                        const POINT* point) {
  return document_detail::Ask(CaptureHandler(), &CReader_CaptureHandler::OnLButtonDown, view,
                              capture_data_, flags, point);
}

int32_t CReader_Document::OnLButtonUp(CReader_PageView* view, uint32_t flags, const POINT* point) {
  return document_detail::Ask(CaptureHandler(), &CReader_CaptureHandler::OnLButtonUp, view,
                              capture_data_, flags, point);
}

int32_t CReader_Document::OnLButtonDblClk(CReader_PageView* view, uint32_t flags,
                                          const POINT* point) {
  return document_detail::Ask(CaptureHandler(), &CReader_CaptureHandler::OnLButtonDblClk, view,
                              capture_data_, flags, point);
}

int32_t CReader_Document::OnMouseMove(CReader_PageView* view, uint32_t flags, const POINT* point) {
  return document_detail::Ask(CaptureHandler(), &CReader_CaptureHandler::OnMouseMove, view,
                              capture_data_, flags, point);
}

int32_t CReader_Document::OnRButtonDown(CReader_PageView* view, uint32_t flags,
                                        const POINT* point) {
  return document_detail::Ask(CaptureHandler(), &CReader_CaptureHandler::OnRButtonDown, view,
                              capture_data_, flags, point);
}

int32_t CReader_Document::OnRButtonUp(CReader_PageView* view, uint32_t flags, const POINT* point) {
  return document_detail::Ask(CaptureHandler(), &CReader_CaptureHandler::OnRButtonUp, view,
                              capture_data_, flags, point);
}

int32_t CReader_Document::OnRButtonDblClk(CReader_PageView* view, uint32_t flags,
                                          const POINT* point) {
  return document_detail::Ask(CaptureHandler(), &CReader_CaptureHandler::OnRButtonDblClk, view,
                              capture_data_, flags, point);
}

void CReader_Document::AddAdapter(CReader_Object* adapter) {
  if (adapter) adapters_.emplace_back(adapter);
}

CReader_Object* CReader_Document::GetAdapter(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= adapters_.size()) return nullptr;
  return adapters_[index].get();
}

void CReader_Document::AddPanelObject(std::unique_ptr<CReader_DocPanelProvider> panel) {
  if (panel) panel_objects_.push_back(std::move(panel));
}

CReader_DocPanelProvider* CReader_Document::GetPanelObject(int32_t index) const {
  return index >= 0 && index < GetPanelObjectCount()
             ? panel_objects_[static_cast<size_t>(index)].get()
             : nullptr;
}

CReader_ProviderSizeAdapter* CReader_Document::GetProviderAdapter1() {
  if (!provider_adapter1_) provider_adapter1_ = std::make_unique<CReader_ProviderSizeAdapter>(this);
  return provider_adapter1_.get();
}

CReader_ProviderRenderAdapter* CReader_Document::GetProviderAdapter2() {
  if (!provider_adapter2_) {
    provider_adapter2_ = std::make_unique<CReader_ProviderRenderAdapter>(this);
  }
  return provider_adapter2_.get();
}

// Annotation selection and focus.

void CReader_Document::AddToSelection(CReader_Annot* annot) {
  if (!annot || annot->IsSelected()) return;
  annot->SetSelected(1);
  selected_annots_.push_back(annot);
  if (IReader_AnnotCapture* router = AnnotRouter()) router->OnAnnotSelected(annot);
  FireAnnotSelectionChanged();
}

void CReader_Document::RemoveFromSelection(CReader_Annot* annot) {
  if (!annot || !annot->IsSelected()) return;
  annot->SetSelected(0);
  auto at = std::find(selected_annots_.begin(), selected_annots_.end(), annot);
  if (at != selected_annots_.end()) selected_annots_.erase(at);
  if (IReader_AnnotCapture* router = AnnotRouter()) router->OnAnnotDeselected(annot);
  FireAnnotSelectionChanged();
}

void CReader_Document::ClearAnnotSelection() {
  // The array is taken first: a deselect notification may select again.
  std::deque<CReader_Annot*> selected;
  selected.swap(selected_annots_);
  IReader_AnnotCapture* router = AnnotRouter();
  for (CReader_Annot* annot : selected) {
    annot->SetSelected(0);
    if (router) router->OnAnnotDeselected(annot);
  }
  FireAnnotSelectionChanged();
}

CReader_Annot* CReader_Document::GetSelectedAnnot(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= selected_annots_.size()) return nullptr;
  return selected_annots_[index];
}

int32_t CReader_Document::SetFocusAnnot(CReader_Annot* annot) {
  if (focus_lock_) return 0;
  if (annot && annot == focus_annot_) return 1;
  CReader_Annot* old = focus_annot_;
  if (old && !KillFocusAnnot(0)) return 0;
  IReader_AnnotCapture* router = AnnotRouter();
  if (router && !router->CanChangeFocus(annot, old)) return 0;
  if (!annot) return 0;
  focus_annot_ = annot;
  if (!router || router->SetFocus(annot)) return 1;
  focus_annot_ = nullptr;
  return 0;
}

int32_t CReader_Document::KillFocus() {
  // Text being typed into a free text annotation or a bookmark title
  // belongs to the document's selection, not to its focus annotation; a
  // save that left it pending would write what was there before the typing.
  if (CReader_SelectionHandler* handler = SelectionHandler())
    handler->EndPendingEdit(this, selection_data_);
  return KillFocusAnnot(1);
}

int32_t CReader_Document::KillFocusAnnot(int32_t ask) {
  IReader_AnnotCapture* router = AnnotRouter();
  CReader_Annot* annot = focus_annot_;
  if (!annot || !router) return 0;
  if (ask && !router->CanChangeFocus(nullptr, annot)) return 0;
  focus_annot_ = nullptr;
  if (router->KillFocus(annot)) return 1;
  focus_annot_ = annot;
  return 0;
}

void CReader_Document::ForgetAnnot(CReader_Annot* annot) {
  if (!annot) return;
  // AddToSelection takes an annotation once, so the first is the only one.
  const auto at = std::find(selected_annots_.begin(), selected_annots_.end(), annot);
  if (at != selected_annots_.end()) selected_annots_.erase(at);
  if (focus_annot_ == annot) focus_annot_ = nullptr;
  if (hover_annot_ == annot) ClearHoverAnnot();
  if (capture_data_ == annot) ReleaseCapture();
}

// Hover and hot page view.

void CReader_Document::SetHotItem(CReader_PageView* page_view) {
  if (page_view == hot_page_view_) return;
  ReleaseHotItem();
  hot_page_view_ = page_view;
}

void CReader_Document::ReleaseHotItem() {
  if (!hot_page_view_) return;
  if (CReader_Tool* tool = Reader_GetCurrentToolPointer()) tool->OnPageViewLeave(hot_page_view_);
  hot_page_view_ = nullptr;
}

void CReader_Document::SetHoverAnnot(CReader_PageView* page_view, CReader_Annot* annot) {
  if (annot == hover_annot_ && hover_handler_) return;
  ClearHoverAnnot();
  CReader_Tool* tool = Reader_GetCurrentToolPointer();
  CReader_InputHandler* handler = tool ? tool->GetInputHandler() : nullptr;
  if (!handler) return;
  hover_handler_ = handler;
  hover_annot_ = annot;
  hover_page_view_ = page_view;
  handler->OnMouseEnter(page_view, annot);
}

void CReader_Document::ClearHoverAnnot() {
  if (leave_guard_ || !hover_handler_) return;
  leave_guard_ = 1;
  CReader_InputHandler* handler = hover_handler_;
  CReader_Annot* annot = hover_annot_;
  CReader_PageView* page_view = hover_page_view_;
  hover_handler_ = nullptr;
  hover_annot_ = nullptr;
  hover_page_view_ = nullptr;
  handler->OnMouseLeave(page_view, annot);
  leave_guard_ = 0;
}

// Small stored state.

int32_t CReader_Document::SetThumbnailSelection(const CKL_DWordArray* list) {
  thumbnail_selection_ = list;
  return 1;
}

int32_t CReader_Document::GetThumbnailSelection(CKL_DWordArray* out) {
  CReader_App* app = Reader_GetApp();
  if (!out) return 0;
  // The selection is the thumbnail panel's: without that panel, or while
  // no thumbnail window of this document is active, there is none. The
  // lookup comes first: it makes a window not made yet, which publishes
  // its selection.
  CReader_NavPanel* panel = app ? app->FindToolByName("ShowHideThumbnails") : nullptr;
  if (!panel || !panel->LookupPanelView(core_)) return 0;
  if (!thumbnail_selection_ || thumbnail_selection_->GetSize() == 0) return 0;
  std::vector<KL_DWORD> sorted;
  for (int32_t i = 0; i < thumbnail_selection_->GetSize(); ++i) {
    sorted.push_back((*thumbnail_selection_)[i]);
  }
  std::sort(sorted.begin(), sorted.end());
  out->RemoveAll();
  for (KL_DWORD index : sorted) out->Add(index);
  return 1;
}

void CReader_Document::SetStateValue(int32_t kind, intptr_t value) {
  for (auto& pair : state_pairs_) {
    if (pair.first == kind) {
      pair.second = value;
      return;
    }
  }
  state_pairs_.emplace_back(kind, value);
}

intptr_t CReader_Document::GetStateValue(int32_t kind) {
  for (const auto& pair : state_pairs_) {
    if (pair.first == kind) return pair.second;
  }
  return 0;
}

int32_t CReader_Document::AreStatesClearBelow(int32_t kind) {
  for (const auto& pair : state_pairs_) {
    if (pair.first < kind && pair.second != 0) return 0;
  }
  return 1;
}

int32_t CReader_Document::CallDocumentHook1() {
  CReader_App* app = Reader_GetApp();
  CReader_DocumentHook* hook = app ? app->GetDocumentHook() : nullptr;
  return hook ? hook->Hook1(this) : 0;
}

int32_t CReader_Document::CallDocumentHook2() {
  CReader_App* app = Reader_GetApp();
  CReader_DocumentHook* hook = app ? app->GetDocumentHook() : nullptr;
  return hook ? hook->Hook2(this) : 0;
}

int32_t CReader_Document::CallDocumentHook3() {
  CReader_App* app = Reader_GetApp();
  CReader_DocumentHook* hook = app ? app->GetDocumentHook() : nullptr;
  return hook ? hook->Hook3(this) : 0;
}

int32_t CReader_Document::CallDocumentHook4() {
  CReader_App* app = Reader_GetApp();
  CReader_DocumentHook* hook = app ? app->GetDocumentHook() : nullptr;
  return hook ? hook->Hook4(this) : 0;
}
