#include "tools/panels/thumbnails/creader_thumbnailpanel.h"

#include <algorithm>

#include "annot/modules/creader_propertybox.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_pageorganizerservice.h"
#include "app/objects/document/creader_document.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/resources/resource_pack.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "thumbnails_ids.h"
#include "tools/panels/thumbnails/cqv_thumbnailview.h"
#include "tools/panels/thumbnails/creader_taborderpage.h"

// --- Pack --------------------------------------------------------------------------

IReader_ResourceData* Reader_ThumbnailResData() {
  static CReader_CompiledResData data(thumbnails_pack());
  return &data;
}

CReader_ThumbnailPack::CReader_ThumbnailPack()
    : pack(CReader_ResourcePack::Create(Reader_ThumbnailResData())) {}

CReader_ThumbnailPack::~CReader_ThumbnailPack() {
  if (pack) pack->Release();
}

CKL_WideString Reader_ThumbnailString(CReader_App* app, uint32_t id) {
  CReader_ThumbnailPack opened;
  if (!opened.pack) return {};
  if (app) return app->LoadStringFrom(opened.pack, id);
  CKL_WideString text;
  opened.pack->LoadString(text, id);
  return text;
}

// --- The page property source ---------------------------------------------------------

namespace thumbnailpanel_detail {

// "Page Properties" for the property box (kind 2): the focus page of the
// active document's active thumbnail window. The box owns the source; the
// panel is looked up at each call, so a source that outlives it answers
// nothing.
class CReader_PagePropertySource : public CReader_PropertySource {
 public:
  explicit CReader_PagePropertySource(CReader_App* app) : app_(app) {}
  IReader_Document* GetDocument() override { return app_->GetActiveDocument(); }
  int32_t CountSelected() override {
    CReader_ThumbnailPanel* panel = Panel();
    return panel && panel->FocusPageOfCurrentDocument() != -1 ? 1 : 0;
  }
  void* GetSelected(int32_t) override {
    CReader_ThumbnailPanel* panel = Panel();
    return panel ? reinterpret_cast<void*>(panel->GetCurrentObject()) : nullptr;
  }
  void GetKinds(std::vector<CKL_WideString>* kinds) override {
    if (kinds && app_->GetActiveDocument()) kinds->push_back(CKL_WideString(u"ShowHideThumbnails"));
  }
  int32_t IsAnyLocked() override { return 0; }
  int32_t CanEditKind(const CKL_WideString&) override {
    IReader_Document* doc = app_->GetActiveDocument();
    return doc && doc->CheckPermission(1024 | 8) != 0 ? 1 : 0;
  }
  CKL_WideString GetTitle(const CKL_WideString&) override {
    return Reader_ThumbnailString(app_, kThumbTextPageProperties);
  }

 private:
  CReader_ThumbnailPanel* Panel() const {
    return static_cast<CReader_ThumbnailPanel*>(app_->FindToolByName(kThumbnailPanelName));
  }
  CReader_App* app_;
};

}  // namespace thumbnailpanel_detail

// --- Panel views -----------------------------------------------------------------------

CReader_ThumbnailPanelView::CReader_ThumbnailPanelView(CPDF_Document* document, CReader_App* app)
    : document_(document), app_(app) {}

CReader_ThumbnailPanelView::~CReader_ThumbnailPanelView() {
  if (window_ && window_->m_hWnd && ::IsWindow(window_->m_hWnd)) window_->DestroyWindow();
  window_.reset();
}

bool CReader_ThumbnailPanelView::HasLiveWindow() const {
  return window_ && window_->m_hWnd && ::IsWindow(window_->m_hWnd);
}

bool CReader_ThumbnailPanelView::CreateWindowIn(HWND parent) {
  auto window = std::make_unique<CQV_ThumbnailView>(document_, this);
  if (!window->CreateIn(parent)) return false;
  window_ = std::move(window);
  parent_ = parent;
  return true;
}

int32_t CReader_ThumbnailPanelView::SyncToPage(int32_t page_index) {
  return HasLiveWindow() ? window_->SyncToPage(page_index) : 0;
}

HWND CReader_ThumbnailPanelView::GetWindow() { return HasLiveWindow() ? window_->m_hWnd : nullptr; }

int32_t CReader_ThumbnailPanelView::Refresh() {
  if (!HasLiveWindow()) return 0;
  if (rebuildPending_) {
    window_->FullRefresh();
    rebuildPending_ = false;
  }
  ::InvalidateRect(window_->m_hWnd, nullptr, FALSE);
  ::UpdateWindow(window_->m_hWnd);
  return 1;
}

void CReader_ThumbnailPanelView::SetRotation(int32_t rotation) {
  if (HasLiveWindow()) window_->SetRotation(rotation);
}

// --- Listeners ---------------------------------------------------------------------------

void CReader_ThumbnailDocListener::OnDocChanged(IReader_Document* document) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  CQV_ThumbnailView* window = core ? panel_->ActiveWindowOf(core) : nullptr;
  if (window && ::IsWindowVisible(window->m_hWnd))
    ::PostMessageW(window->m_hWnd, kThumbRelayoutMessage, 0, 0);
}

void CReader_ThumbnailAnnotListener::Reload(IReader_Document* doc) {
  CPDF_Document* core = doc ? doc->GetPDFDocument() : nullptr;
  CQV_ThumbnailView* active = core ? panel_->ActiveWindowOf(core) : nullptr;
  // Every frame showing the document has its pages changed, not only the
  // active one. A reload hands its window's selection to the document, so
  // the active window goes last and keeps it.
  for (int32_t i = 0; core && i < panel_->CountPanelViews(); ++i) {
    CReader_ThumbnailPanelView* view = panel_->GetPanelView(i);
    if (view->GetDocument() == core && view->HasLiveWindow() && view->GetView() != active)
      view->GetView()->Reload();
  }
  if (active) active->Reload();
}

// --- Selection handler ------------------------------------------------------------------

CQV_ThumbnailView* CReader_ThumbnailSelectionHandler::WindowOf(IReader_Document* doc) const {
  CPDF_Document* core = doc ? doc->GetPDFDocument() : nullptr;
  return core ? panel_->ActiveWindowOf(core) : nullptr;
}

void CReader_ThumbnailSelectionHandler::SelectAll(IReader_Document* doc, void*) {
  if (CQV_ThumbnailView* window = WindowOf(doc)) window->SelectAll();
}

int32_t CReader_ThumbnailSelectionHandler::CanDelete(IReader_Document* doc, void*) {
  if (!app_ || !app_->GetPageOrganizer() || !doc || doc->GetPageCount() < 2) return 0;
  return doc->CheckPermission(8) != 0 || doc->CheckPermission(1024) != 0 ? 1 : 0;
}

void CReader_ThumbnailSelectionHandler::OnDeselect(IReader_Document* doc, void*, int32_t) {
  if (CQV_ThumbnailView* window = WindowOf(doc)) window->ClearSelection();
}

void CReader_ThumbnailSelectionHandler::DeselectAll(IReader_Document* doc, void*) {
  if (CQV_ThumbnailView* window = WindowOf(doc)) window->ClearSelection();
}

// --- The panel -------------------------------------------------------------------------------

CReader_ThumbnailPanel::CReader_ThumbnailPanel() = default;

CReader_ThumbnailPanel::~CReader_ThumbnailPanel() {
  largeIcon_.reset();
  smallIcon_.reset();
  if (tabOrderPage_ && tabOrderPage_->m_hWnd && ::IsWindow(tabOrderPage_->m_hWnd))
    tabOrderPage_->DestroyWindow();
  tabOrderPage_.reset();
  if (app_ && selectionHandler_) app_->UnregisterSelectionHandler(selectionHandler_.get());
  selectionHandler_.reset();
  if (app_ && appListener_) app_->UnregisterAppEventHandler(appListener_.get());
  appListener_.reset();
  DropAllDeferredViews();
  panelViews_.clear();
  activeViews_.RemoveAll();
}

void CReader_ThumbnailPanel::Init(IReader_App* app) {
  app_ = static_cast<CReader_App*>(app);
  if (!app_) return;
  if (!largeIcon_) {
    // Decoded meanwhile by the picture worker, for the tab a document's
    // panels show.
    CReader_ThumbnailPack opened;
    Reader_DecodePackPngsAhead(opened.pack, {kThumbLargeIcon});
  }
  appListener_ = std::make_unique<CReader_ThumbnailAppListener>();
  app_->RegisterAppEventHandler(appListener_.get());
  selectionHandler_ = std::make_unique<CReader_ThumbnailSelectionHandler>(app_, this);
  app_->RegisterSelectionHandler(selectionHandler_.get());
  // Without the "PropertyBox" module there are no page properties; the
  // panel works otherwise.
  CReader_PropertyBox* box = Reader_GetPropertyBox(app_);
  if (!box) return;
  box->AddSource(kPagePropertyKind, 0, new thumbnailpanel_detail::CReader_PagePropertySource(app_),
                 nullptr);
  tabOrderPage_ = std::make_unique<CReader_TabOrderPage>(app_);
  box->AddPage(tabOrderPage_.get());
}

CKL_WideString CReader_ThumbnailPanel::GetTitle() {
  return Reader_ThumbnailString(app_, kThumbTextPages);
}

CKL_WideString CReader_ThumbnailPanel::GetMenuText() {
  return Reader_ThumbnailString(app_, kThumbTextMenu);
}

CKL_WideString CReader_ThumbnailPanel::GetTooltip() {
  return Reader_ThumbnailString(app_, kThumbTextTooltip);
}

UINT CReader_ThumbnailPanel::ViewControlId() const { return static_cast<UINT>(kThumbWindowId); }

CReader_NavPanelView* CReader_ThumbnailPanel::CreatePanelView(CPDF_Document* document,
                                                              HWND parent_window) {
  currentDocument_ = document;
  auto view = std::make_unique<CReader_ThumbnailPanelView>(document, app_);
  if (!view->HasLiveWindow() && document && parent_window) {
    if (!view->CreateWindowIn(parent_window)) return nullptr;
  }
  if (!view->HasLiveWindow()) return nullptr;
  panelViews_.push_back(std::move(view));
  return panelViews_.back().get();
}

CReader_NavPanelView* CReader_ThumbnailPanel::FindPanelView(CPDF_Document* document,
                                                            HWND parent_window) {
  MakeDeferredView(document, parent_window);
  for (const auto& view : panelViews_)
    if (view->GetDocument() == document && view->GetParentWindow() == parent_window)
      return view.get();
  return nullptr;
}

void CReader_ThumbnailPanel::RemovePanelView(CPDF_Document* document, HWND parent_window) {
  DropDeferredView(document, parent_window);
  for (auto it = panelViews_.begin(); it != panelViews_.end(); ++it) {
    if ((*it)->GetDocument() != document || (*it)->GetParentWindow() != parent_window) continue;
    std::unique_ptr<CReader_ThumbnailPanelView> removed = std::move(*it);
    panelViews_.erase(it);
    removed.reset();
    break;
  }
  // Also when another view of the document stays: it is looked up again
  // once it is activated.
  activeViews_.RemoveKey(document);
}

void CReader_ThumbnailPanel::ActivatePanelView(CPDF_Document* document, HWND parent_window) {
  auto* view = static_cast<CReader_ThumbnailPanelView*>(FindPanelView(document, parent_window));
  activeViews_.SetAt(document, view);
  currentDocument_ = document;
  // The document reads the selection of the active window; a window
  // activated the first time lays its pages out.
  if (view && view->GetView()) {
    view->GetView()->PublishSelection();
    view->Refresh();
  }
}

CReader_NavPanelView* CReader_ThumbnailPanel::LookupPanelView(CPDF_Document* document) {
  MakeDeferredViews(document);
  void* view = nullptr;
  return activeViews_.Lookup(document, view) ? static_cast<CReader_NavPanelView*>(view) : nullptr;
}

CQV_ThumbnailView* CReader_ThumbnailPanel::ActiveWindowOf(CPDF_Document* document) {
  auto* view = static_cast<CReader_ThumbnailPanelView*>(LookupPanelView(document));
  return view && view->HasLiveWindow() ? view->GetView() : nullptr;
}

CPDF_Document* CReader_ThumbnailPanel::CurrentDocument() {
  // The current document is the one whose view was made or activated
  // last: the active document's view, when it is still to be made, has its
  // say first.
  IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
  MakeDeferredViews(active ? active->GetPDFDocument() : nullptr);
  return currentDocument_;
}

intptr_t CReader_ThumbnailPanel::GetCurrentObject() {
  if (!CurrentDocument()) return 0;
  CQV_ThumbnailView* window = ActiveWindowOf(currentDocument_);
  if (!window || window->GetFocusPage() < 0) return 0;
  return reinterpret_cast<intptr_t>(currentDocument_->PageDictAt(window->GetFocusPage()));
}

int32_t CReader_ThumbnailPanel::FocusPageOfCurrentDocument() {
  CQV_ThumbnailView* window = CurrentDocument() ? ActiveWindowOf(currentDocument_) : nullptr;
  return window ? window->GetFocusPage() : -1;
}

CKL_Bitmap* CReader_ThumbnailPanel::GetLargeIcon() {
  if (!largeIcon_ && app_) {
    CReader_ThumbnailPack opened;
    if (opened.pack) largeIcon_.reset(app_->LoadPackImage(opened.pack, kThumbLargeIcon));
  }
  return largeIcon_.get();
}

CKL_Bitmap* CReader_ThumbnailPanel::GetSmallIcon() {
  if (!smallIcon_ && app_) {
    CReader_ThumbnailPack opened;
    if (opened.pack) smallIcon_.reset(app_->LoadPackImage(opened.pack, kThumbSmallIcon));
  }
  return smallIcon_.get();
}

// --- The module --------------------------------------------------------------------------------

CReader_ThumbnailModule::CReader_ThumbnailModule(CReader_App* app)
    : app_(app),
      panel_(std::make_unique<CReader_ThumbnailPanel>()),
      docListener_(std::make_unique<CReader_ThumbnailDocListener>(app, panel_.get())),
      annotListener_(std::make_unique<CReader_ThumbnailAnnotListener>(app, panel_.get())) {
  if (!app_) return;
  app_->RegisterToolWithCommand(panel_.get());
  app_->RegisterDocEventHandler(docListener_.get());
  app_->RegisterDocChangeListener(annotListener_.get());
}

CReader_ThumbnailModule::~CReader_ThumbnailModule() {
  if (app_) {
    app_->UnregisterDocEventHandler(docListener_.get());
    app_->UnregisterDocChangeListener(annotListener_.get());
  }
  panel_.reset();
}

CReader_Module* Reader_CreateThumbnailModule(HINSTANCE, CReader_App* app) {
  return new CReader_ThumbnailModule(app);
}
