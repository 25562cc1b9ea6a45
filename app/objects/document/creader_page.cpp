#include "app/objects/document/creader_page.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_annotiterator.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_interform.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace page_detail {

Reader_PageTextModelFactory g_text_model_factory = nullptr;

// The widgets of an XFA page in layout order, as far as the status and kind
// filter lets them through.
constexpr int32_t kXFALayoutOrder = 2;
constexpr uint32_t kXFAWidgetFilter = 0xF10;

IReader_AnnotCapture* Router() {
  CReader_App* app = Reader_GetApp();
  return app ? static_cast<IReader_AnnotCapture*>(app->GetAnnotEventRouter()) : nullptr;
}

bool IsWidget(const CKL_ByteString& subtype) { return subtype == "Widget"; }

}  // namespace page_detail

void Reader_SetPageTextModelFactory(Reader_PageTextModelFactory factory) {
  page_detail::g_text_model_factory = factory;
}

CReader_Page::CReader_Page(CReader_Document* document, int32_t index)
    : document_(document), index_(index) {}

CReader_Page::~CReader_Page() {
  ReleaseAnnots();
  text_model_.reset();
  annot_list_.reset();
  core_page_.reset();
}

int32_t CReader_Page::IsDynamicXFA() { return document_ && document_->GetXFAKind() == 1 ? 1 : 0; }

CPDF_Page* CReader_Page::GetCorePage() {
  if (IsDynamicXFA()) return nullptr;
  if (!core_page_) LoadCorePage();
  return core_page_.get();
}

CPDF_Page* CReader_Page::LoadCorePage() {
  core_page_.reset();
  if (!document_) return nullptr;
  IReader_DocOwner* owner = document_->GetOwner();
  CReader_DocSourceProvider* provider = owner ? owner->GetSourceProvider() : nullptr;
  if (provider && !provider->CanLoadPage(document_, index_)) return nullptr;
  CPDF_Document* core = document_->GetPDFDocument();
  if (!core) return nullptr;
  if (CPDF_Dictionary* dict = core->PageDictAt(index_)) {
    core_page_ = std::make_unique<CPDF_Page>();
    core_page_->Bind(core, dict, true);
    if (auto* form = static_cast<IReader_InterForm*>(document_->GetInterForm()))
      form->LoadPageFields(dict);
  }
  // The list and the annotation objects are made once: a page whose core
  // page could not be had would otherwise make them again on every call.
  if (!annot_list_) {
    annot_list_ = std::make_unique<CPDF_AnnotList>(core_page_.get());
    LoadAnnots();
  }
  return core_page_.get();
}

int32_t CReader_Page::ParseContent() {
  if (parsed_) {
    if (document_) last_use_ = document_->NextPageUse();
    return 0;
  }
  if (!GetCorePage()) return 0;
  core_page_->ParseAll(nullptr);
  parsed_ = 1;
  if (document_) {
    last_use_ = document_->NextPageUse();
    // Paging through a long document would otherwise keep every page's
    // objects it ever showed.
    document_->BoundParsedPages(this);
  }
  return 1;
}

int32_t CReader_Page::IsShown() const {
  for (CReader_PageView* page_view : page_views_) {
    if (page_view && page_view->IsShown()) return 1;
  }
  return 0;
}

int32_t CReader_Page::CountContentObjects() const {
  return parsed_ && core_page_ ? core_page_->CountObjects() : 0;
}

int32_t CReader_Page::ReleaseContent() {
  if (!parsed_ || !core_page_ || cache_locked_ || IsShown()) return 0;
  // The text model reads the objects: it goes first.
  text_model_.reset();
  core_page_->DropCachedImages();
  if (!core_page_->ReleaseParsedObjects()) return 0;
  parsed_ = 0;
  return 1;
}

void CReader_Page::MarkChanged(const CKL_ByteString& subtype) {
  if (page_detail::IsWidget(subtype))
    widgets_changed_ = 1;
  else
    annots_changed_ = 1;
}

CReader_Annot* CReader_Page::AddAnnotFromDict(CPDF_Dictionary* dict, int32_t index) {
  if (!dict) return nullptr;
  return InsertAnnotDict(dict->GetString("Subtype"), dict, index);
}

CReader_Annot* CReader_Page::CreateAnnot(const CKL_ByteString& subtype, const CKL_FloatRect& rect) {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  if (!dict) return nullptr;
  dict->PutRect("Rect", rect);
  dict->PutName("Subtype", subtype);
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (core) {
    CPDF_Dictionary* page = GetPageDict();
    if (page && page->GetObjNum())
      dict->PutReference("P", core->GetObjectTable(), page->GetObjNum());
  }
  CReader_Annot* annot = InsertAnnotDict(subtype, dict, -1);
  // A dictionary that found no place is still ours (direct).
  dict->Release();
  return annot;
}

CReader_Annot* CReader_Page::InsertAnnotDict(const CKL_ByteString& subtype, CPDF_Dictionary* dict,
                                             int32_t index) {
  if (!dict) return nullptr;
  GetCorePage();
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  // A page the document does not have takes no annotation.
  if (!annot_list_ || !core || !core_page_) return nullptr;
  const int32_t count = annot_list_->Count();
  const int32_t position = index >= 0 && index <= count ? index : count;
  if (dict->GetObjNum() == 0 && core->GetObjectTable()->AddObject(dict) == 0) return nullptr;
  auto* core_annot = new CPDF_Annotation(dict);
  annot_list_->Insert(position, core_annot);
  CReader_Annot* annot = CreateAnnotObject(core_annot, position);
  MarkChanged(subtype);
  if (annot) {
    if (IReader_AnnotCapture* router = page_detail::Router()) router->OnAnnotCreated(annot);
  }
  return annot;
}

CReader_Annot* CReader_Page::CreateAnnotObject(CPDF_Annotation* core_annot, int32_t index) {
  IReader_AnnotCapture* router = page_detail::Router();
  if (!router || !core_annot) return nullptr;
  // A list may hold two entries of one dictionary (a file naming it twice
  // in "Annots", a widget added again): each object wraps its own entry,
  // so that removing one object cannot delete the entry another wraps.
  CPDF_Annotation* const outer = std::exchange(core_in_creation_, core_annot);
  CReader_Annot* annot = router->NewAnnot(core_annot->GetAnnotDict(), this);
  core_in_creation_ = outer;
  if (!annot) return nullptr;
  InsertAnnotObject(annot, index);
  if (page_detail::IsWidget(core_annot->GetSubtype()))
    SetTabIndex(annot, static_cast<int32_t>(tab_order_.size()) + 1);
  return annot;
}

void CReader_Page::AddAnnotObject(CReader_Annot* annot) {
  if (!annot) return;
  if (CPDF_Annotation* core_annot = annot->GetCoreAnnot()) {
    GetCorePage();
    if (!annot_list_ || !core_page_) return;
    annot_list_->Insert(annot_list_->Count(), core_annot);
    annots_.push_back(annot);
    IndexAnnot(annot);
    if (!page_detail::IsWidget(core_annot->GetSubtype())) {
      annots_changed_ = 1;
      return;
    }
  } else {
    // An XFA widget's object: only one that stands for a form widget.
    if (!annot->GetFormObject()) return;
    annots_.push_back(annot);
    IndexAnnot(annot);
  }
  widgets_changed_ = 1;
  SetTabIndex(annot, static_cast<int32_t>(tab_order_.size()) + 1);
}

int32_t CReader_Page::LoadAnnots() {
  if (!annot_list_) return 0;
  // Core annotations that have their object already keep it.
  std::unordered_set<CPDF_Annotation*> wrapped;
  for (CReader_Annot* annot : Annots()) wrapped.insert(annot->GetCoreAnnot());
  for (int32_t i = 0; i < annot_list_->Count(); ++i) {
    if (!wrapped.count(annot_list_->GetAt(i))) CreateAnnotObject(annot_list_->GetAt(i), i);
  }
  if (IReader_AnnotCapture* router = page_detail::Router()) NotifyLoaded(router);
  return 1;
}

void CReader_Page::NotifyLoaded(IReader_AnnotCapture* router) {
  static uint64_t passes = 0;
  const uint64_t outer = load_pass_;
  load_pass_ = ++passes;
  CReader_AnnotIterator iterator(this, 0, 0, 0);
  int32_t position = -1;
  while (CReader_Annot* annot = iterator.GetNext(&position)) router->OnAnnotLoaded(annot);
  // A pass inside ours may have changed the page: ours goes on as a new one.
  load_pass_ = outer ? ++passes : 0;
}

int32_t CReader_Page::MoveAnnotToPage(CReader_Page* target, CReader_Annot* annot) {
  // Dictionaries belong to their document's file: pages of another
  // document cannot take them.
  if (!target || !annot || target == this || target->GetDocument() != document_) return 0;
  std::vector<CReader_Annot*>& annots = Annots();
  auto it = std::find(annots.begin(), annots.end(), annot);
  if (it == annots.end()) return 0;
  CPDF_Annotation* core_annot = annot->GetCoreAnnot();
  if (core_annot) {
    target->GetCorePage();
    if (!target->GetAnnotList() || !target->core_page_) return 0;
  }
  MarkChanged(annot->GetSubtype());
  annots.erase(it);
  UnindexAnnot(annot, core_annot ? core_annot->GetAnnotDict() : nullptr);
  if (core_annot && annot_list_) {
    const int32_t position = annot_list_->GetIndex(core_annot);
    if (position >= 0) annot_list_->Detach(position);
  }
  RemoveFromTabOrder(annot);
  if (focus_annot_ == annot) focus_annot_ = nullptr;
  target->AddAnnotObject(annot);
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  CPDF_Dictionary* target_page = target->GetPageDict();
  if (core && core_annot && target_page && target_page->GetObjNum()) {
    core_annot->GetAnnotDict()->PutReference("P", core->GetObjectTable(), target_page->GetObjNum());
  }
  annot->SetOwnerPage(target);
  return 1;
}

int32_t CReader_Page::RemoveAnnot(CReader_Annot* annot) {
  const auto live = annots_.begin() + static_cast<std::ptrdiff_t>(removed_front_);
  const auto it = std::find(live, annots_.end(), annot);
  if (!annot || it == annots_.end()) return 0;
  CPDF_Annotation* core_annot = annot->GetCoreAnnot();
  CPDF_Dictionary* dict = core_annot ? core_annot->GetAnnotDict() : nullptr;
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  // Taking a direct dictionary out of "Annots" would destroy it while undo
  // items still point at it.
  if (dict && !dict->GetObjNum() && core && !PDF_AddObjectInPlace(core->GetObjectTable(), dict))
    return 0;
  MarkChanged(annot->GetSubtype());
  if (it == live)
    ++removed_front_;
  else
    annots_.erase(it);
  UnindexAnnot(annot, dict);
  RemoveFromTabOrder(annot);
  if (focus_annot_ == annot) focus_annot_ = nullptr;
  if (document_) document_->ForgetAnnot(annot);
  if (IReader_AnnotCapture* router = page_detail::Router()) router->ReleaseAnnot(annot);
  if (core_annot && annot_list_) {
    const int32_t position = annot_list_->GetIndex(core_annot);
    if (position >= 0) delete annot_list_->Detach(position);
  }
  return 1;
}

CReader_Annot* CReader_Page::FindAnnotByDict(const CPDF_Dictionary* dict) {
  if (!dict) return nullptr;
  if (!by_dict_built_) {
    by_dict_built_ = true;
    for (CReader_Annot* annot : Annots()) IndexAnnot(annot);
  }
  // The one object of the dictionary is the answer whatever the order; only
  // a dictionary held by two objects needs the iterator's order (focus
  // first, then by kind).
  auto held = by_dict_.find(dict);
  if (held == by_dict_.end()) return nullptr;
  if (held->second.count < 2) return held->second.only;
  CReader_AnnotIterator iterator(this, 0, 0, 0);
  int32_t position = -1;
  while (CReader_Annot* annot = iterator.GetNext(&position)) {
    CPDF_Annotation* core_annot = annot->GetCoreAnnot();
    if (core_annot && core_annot->GetAnnotDict() == dict) return annot;
  }
  return nullptr;
}

void CReader_Page::IndexAnnot(CReader_Annot* annot) {
  CPDF_Annotation* core_annot = by_dict_built_ ? annot->GetCoreAnnot() : nullptr;
  if (!core_annot || !core_annot->GetAnnotDict()) return;
  DictHolders& holders = by_dict_[core_annot->GetAnnotDict()];
  holders.only = ++holders.count == 1 ? annot : nullptr;
}

void CReader_Page::UnindexAnnot(CReader_Annot* annot, const CPDF_Dictionary* dict) {
  auto held = by_dict_built_ && dict ? by_dict_.find(dict) : by_dict_.end();
  if (held == by_dict_.end()) return;
  DictHolders& holders = held->second;
  if (--holders.count <= 0) {
    by_dict_.erase(held);
    return;
  }
  holders.only = nullptr;
  if (holders.count > 1) return;
  // Down to one holder (a dictionary held twice is rare): find it.
  for (CReader_Annot* other : Annots()) {
    CPDF_Annotation* core_annot = other != annot ? other->GetCoreAnnot() : nullptr;
    if (core_annot && core_annot->GetAnnotDict() == dict) holders.only = other;
  }
}

CReader_Annot* CReader_Page::FindAnnotByFormObject(void* object) {
  if (!object) return nullptr;
  CReader_AnnotIterator iterator(this, 0, 0, 0);
  int32_t position = -1;
  while (CReader_Annot* annot = iterator.GetNext(&position)) {
    if (annot->GetFormObject() == object) return annot;
  }
  return nullptr;
}

CReader_Annot* CReader_Page::GetFocusedWidget() {
  CReader_Annot* focus = document_ ? document_->GetFocusAnnot() : nullptr;
  if (!focus || !ContainsAnnot(focus)) return nullptr;
  return page_detail::IsWidget(focus->GetSubtype()) || !focus->GetCoreAnnot() ? focus : nullptr;
}

void CReader_Page::AddPageView(CReader_PageView* page_view) {
  if (page_view && !HasPageView(page_view)) page_views_.push_back(page_view);
}

void CReader_Page::RemovePageView(CReader_PageView* page_view) {
  auto it = std::find(page_views_.begin(), page_views_.end(), page_view);
  if (it != page_views_.end()) page_views_.erase(it);
}

CReader_PageView* CReader_Page::GetPageView(int32_t index) const {
  if (index < 0 || index >= CountPageViews()) return nullptr;
  return page_views_[index];
}

int32_t CReader_Page::HasPageView(CReader_PageView* page_view) const {
  return std::find(page_views_.begin(), page_views_.end(), page_view) != page_views_.end() ? 1 : 0;
}

CReader_PageView* CReader_Page::FindPageViewByWindow(IReader_PageWindow* window) {
  if (!window) return nullptr;
  for (CReader_PageView* page_view : page_views_) {
    if (page_view->GetPageWindow() == window) return page_view;
  }
  return nullptr;
}

CReader_PageView* CReader_Page::GetPageViewOfDocView(CReader_DocView* doc_view) {
  return doc_view ? FindPageViewByWindow(doc_view->GetPageWindow()) : nullptr;
}

int32_t CReader_Page::InvalidateAnnot(CReader_PageView* except, CReader_Annot* annot) {
  for (CReader_PageView* page_view : page_views_) {
    if (page_view != except) page_view->InvalidateAnnotRect(annot);
  }
  return CountPageViews();
}

int32_t CReader_Page::InvalidateRects(CReader_PageView* except,
                                      const std::vector<CKL_FloatRect>& rects) {
  for (CReader_PageView* page_view : page_views_) {
    if (page_view != except) page_view->InvalidatePageRects(rects);
  }
  return CountPageViews();
}

int32_t CReader_Page::AddHighlightRects(const std::vector<CKL_FloatRect>& rects, int32_t draw) {
  highlight_rects_.insert(highlight_rects_.end(), rects.begin(), rects.end());
  if (draw) {
    for (CReader_PageView* page_view : page_views_) page_view->HighlightRects(nullptr, rects, 1, 0);
  }
  return CountPageViews();
}

void CReader_Page::ClearHighlightRects() {
  for (CReader_PageView* page_view : page_views_)
    page_view->HighlightRects(nullptr, highlight_rects_, 0, 0);
  highlight_rects_.clear();
}

int32_t CReader_Page::GetHighlightRects(std::vector<CKL_FloatRect>* out) const {
  if (out) *out = highlight_rects_;
  return static_cast<int32_t>(highlight_rects_.size());
}

void CReader_Page::ReleaseRenderCache() {
  if (!cache_locked_ && core_page_) core_page_->DropCachedImages();
}

CReader_PageTextModel* CReader_Page::GetTextModel() {
  if (IsDynamicXFA()) return nullptr;
  ParseContent();
  if (!text_model_ && core_page_ && page_detail::g_text_model_factory)
    text_model_.reset(page_detail::g_text_model_factory(core_page_.get()));
  return text_model_.get();
}

CXFA_PageView* CReader_Page::GetXFAPage() {
  if (!IsDynamicXFA()) return nullptr;
  if (!xfa_page_) LoadXFAPage();
  return xfa_page_;
}

CXFA_PageView* CReader_Page::LoadXFAPage() {
  if (xfa_page_) return xfa_page_;  // its widgets have their objects
  auto* view = document_ ? static_cast<CXFA_DocView*>(document_->GetXFADocView()) : nullptr;
  xfa_page_ = view ? view->GetPageView(index_) : nullptr;
  if (!xfa_page_) return nullptr;
  xfa_page_->LoadPageView();
  LoadXFAWidgets();
  return xfa_page_;
}

CReader_Annot* CReader_Page::CreateXFAWidgetAnnot(CXFA_Widget* widget) {
  IReader_AnnotCapture* router = page_detail::Router();
  if (!router || !widget) return nullptr;
  CReader_Annot* annot = router->NewXFAAnnot(widget, this);
  if (annot) annots_.push_back(annot);
  return annot;
}

int32_t CReader_Page::LoadXFAWidgets() {
  if (!xfa_page_) return 0;
  CXFA_WidgetIterator* widgets =
      xfa_page_->CreateWidgetIterator(page_detail::kXFALayoutOrder, page_detail::kXFAWidgetFilter);
  if (!widgets) return 0;
  while (CXFA_Widget* widget = widgets->MoveToNext()) CreateXFAWidgetAnnot(widget);
  widgets->Release();
  if (IReader_AnnotCapture* router = page_detail::Router()) NotifyLoaded(router);
  return 1;
}

int32_t CReader_Page::AddNewXFAWidgets() {
  if (!xfa_page_) return 0;
  std::unordered_set<void*> known;
  for (CReader_Annot* annot : Annots()) known.insert(annot->GetFormObject());
  CXFA_WidgetIterator* widgets =
      xfa_page_->CreateWidgetIterator(page_detail::kXFALayoutOrder, page_detail::kXFAWidgetFilter);
  if (!widgets) return 0;
  int32_t made = 0;
  while (CXFA_Widget* widget = widgets->MoveToNext()) {
    if (!known.count(widget) && CreateXFAWidgetAnnot(widget)) ++made;
  }
  widgets->Release();
  return made;
}

void CReader_Page::ReleaseAnnots() {
  if (IsDynamicXFA() || annot_list_) {
    std::vector<CReader_Annot*> order;
    CReader_AnnotIterator iterator(this, 0, 0, 0);
    int32_t position = -1;
    while (CReader_Annot* annot = iterator.GetNext(&position)) order.push_back(annot);
    IReader_AnnotCapture* router = page_detail::Router();
    for (CReader_Annot* annot : order) {
      // The selection, focus, hover and capture would otherwise keep a
      // pointer to the released object.
      if (document_) document_->ForgetAnnot(annot);
      if (router) router->ReleaseAnnot(annot);
    }
  }
  annots_.clear();
  removed_front_ = 0;
  by_dict_.clear();
  by_dict_built_ = false;
  tab_order_.clear();
  lowest_tab_index_ = highest_tab_index_ = 0;
  focus_annot_ = nullptr;
  annot_list_.reset();
}

CReader_Annot* CReader_Page::GetAnnot(int32_t index) const {
  if (index < 0 || index >= CountAnnots()) return nullptr;
  return annots_[removed_front_ + static_cast<size_t>(index)];
}

int32_t CReader_Page::ContainsAnnot(CReader_Annot* annot) const {
  if (!annot) return 0;
  const auto live = annots_.begin() + static_cast<std::ptrdiff_t>(removed_front_);
  return std::find(live, annots_.end(), annot) != annots_.end() ? 1 : 0;
}

void CReader_Page::InsertAnnotObject(CReader_Annot* annot, int32_t index) {
  if (index < 0 || index >= CountAnnots()) {
    annots_.push_back(annot);
  } else {
    std::vector<CReader_Annot*>& annots = Annots();
    annots.insert(annots.begin() + index, annot);
  }
  IndexAnnot(annot);
}

const std::vector<CReader_Annot*>& CReader_Page::GetAnnotObjects() const { return Annots(); }

std::vector<CReader_Annot*>& CReader_Page::Annots() const {
  if (removed_front_) {
    annots_.erase(annots_.begin(), annots_.begin() + static_cast<std::ptrdiff_t>(removed_front_));
    removed_front_ = 0;
  }
  return annots_;
}

CReader_Annot* CReader_Page::GetFocusAnnot() const {
  if (!focus_annot_ || !document_ || document_->GetFocusAnnot() != focus_annot_) return nullptr;
  return focus_annot_;
}

int32_t CReader_Page::SetFocusAnnot(CReader_Annot* annot) {
  int32_t result = document_ ? document_->SetFocusAnnot(annot) : 0;
  focus_annot_ = annot;
  return result;
}

CReader_Annot* CReader_Page::FindAnnot(CReader_Annot* after, const CKL_ByteString& subtype,
                                       bool forward) {
  CReader_AnnotIterator iterator(this, 0, 0, 0);
  bool passed = after == nullptr;
  int32_t position = -1;
  while (CReader_Annot* annot =
             forward ? iterator.GetNext(&position) : iterator.GetPrev(&position)) {
    if (!passed) {
      passed = annot == after;
      continue;
    }
    if (subtype.IsEmpty() || annot->GetSubtype() == subtype) return annot;
  }
  return nullptr;
}

CReader_Annot* CReader_Page::FindFirstAnnot(const CKL_ByteString& subtype) {
  return FindAnnot(nullptr, subtype, true);
}

CReader_Annot* CReader_Page::FindLastAnnot(const CKL_ByteString& subtype) {
  return FindAnnot(nullptr, subtype, false);
}

CReader_Annot* CReader_Page::FindNextAnnot(CReader_Annot* annot, const CKL_ByteString& subtype) {
  return annot ? FindAnnot(annot, subtype, true) : nullptr;
}

CReader_Annot* CReader_Page::FindPrevAnnot(CReader_Annot* annot, const CKL_ByteString& subtype) {
  return annot ? FindAnnot(annot, subtype, false) : nullptr;
}

int32_t CReader_Page::GetTabIndex(CReader_Annot* annot) const {
  return annot ? annot->GetOrderIndex() : -1;
}

void CReader_Page::InsertInTabOrder(CReader_Annot* widget, int32_t index) {
  auto at = tab_order_.end();
  if (index < lowest_tab_index_) {
    at = tab_order_.begin();
  } else if (index <= highest_tab_index_) {
    at = std::find_if(tab_order_.begin(), tab_order_.end(),
                      [index](CReader_Annot* w) { return w->GetOrderIndex() > index; });
  }
  tab_order_.insert(at, widget);
}

// Zero stands for "none", so a zero seen first is replaced by the next value.
void CReader_Page::RecomputeTabRange() {
  lowest_tab_index_ = highest_tab_index_ = 0;
  for (CReader_Annot* widget : tab_order_) {
    const int32_t index = widget->GetOrderIndex();
    if (lowest_tab_index_ == 0 || index < lowest_tab_index_) lowest_tab_index_ = index;
    if (highest_tab_index_ == 0 || index > highest_tab_index_) highest_tab_index_ = index;
  }
}

int32_t CReader_Page::SetTabIndex(CReader_Annot* widget, int32_t index) {
  if (!widget) return -1;
  const int32_t count = static_cast<int32_t>(tab_order_.size());
  if (index > count) index = count + 1;

  auto find_position = [this](auto pred) -> int32_t {
    auto it = std::find_if(tab_order_.begin(), tab_order_.end(), pred);
    return it == tab_order_.end() ? -1 : static_cast<int32_t>(it - tab_order_.begin());
  };
  const int32_t current = find_position([widget](CReader_Annot* w) { return w == widget; });
  const int32_t old_index = widget->GetOrderIndex();
  if (current >= 0 && old_index == index) return index;

  const int32_t other = find_position(
      [widget, index](CReader_Annot* w) { return w != widget && w->GetOrderIndex() == index; });
  if (other >= 0) tab_order_[other]->SetOrderIndex(current >= 0 ? old_index : count + 1);
  widget->SetOrderIndex(index);

  if (current >= 0 && other >= 0) {
    std::swap(tab_order_[current], tab_order_[other]);
  } else if (current >= 0) {
    tab_order_.erase(tab_order_.begin() + current);
    RecomputeTabRange();
    InsertInTabOrder(widget, index);
  } else if (other >= 0) {
    CReader_Annot* displaced = tab_order_[other];
    tab_order_[other] = widget;
    tab_order_.push_back(displaced);
  } else {
    InsertInTabOrder(widget, index);
  }

  if (index < lowest_tab_index_ || lowest_tab_index_ == 0) lowest_tab_index_ = index;
  if (index > highest_tab_index_ || highest_tab_index_ == 0) highest_tab_index_ = index;
  return widget->GetOrderIndex();
}

void CReader_Page::RemoveFromTabOrder(CReader_Annot* widget) {
  auto it = std::find(tab_order_.begin(), tab_order_.end(), widget);
  if (it == tab_order_.end()) return;
  tab_order_.erase(it);
  const int32_t removed = widget->GetOrderIndex();
  for (CReader_Annot* w : tab_order_) {
    if (w->GetOrderIndex() > removed) w->SetOrderIndex(w->GetOrderIndex() - 1);
  }
  RecomputeTabRange();
}
