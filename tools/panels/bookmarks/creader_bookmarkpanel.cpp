#include "tools/panels/bookmarks/creader_bookmarkpanel.h"

#include "annot/modules/creader_propertybox.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bookmarks_ids.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/resources/resource_pack.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkappearancepage.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"
#include "tools/panels/bookmarks/reader_outlineedit.h"

// --- Pack --------------------------------------------------------------------------

IReader_ResourceData* Reader_BookmarkResData() {
  static CReader_CompiledResData data(bookmarks_pack());
  return &data;
}

namespace bookmarkpanel_detail {

// The module's pack, opened for one use.
struct OpenedBookmarkPack {
  OpenedBookmarkPack() : pack(CReader_ResourcePack::Create(Reader_BookmarkResData())) {}
  ~OpenedBookmarkPack() {
    if (pack) pack->Release();
  }
  OpenedBookmarkPack(const OpenedBookmarkPack&) = delete;
  OpenedBookmarkPack& operator=(const OpenedBookmarkPack&) = delete;
  CReader_ResourcePack* pack = nullptr;
};

std::u16string Key(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
}

// "Add Bookmark" of the Edit menu: the panel's page comes up, then the
// active bookmark window adds a bookmark after its selection.
int AddBookmarkCommand(void* data) {
  auto* module = static_cast<CReader_BookmarkModule*>(data);
  CReader_BookmarkPanel* panel = module ? module->GetPanel() : nullptr;
  CReader_App* app = panel ? panel->GetApp() : nullptr;
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  if (!document) return 0;
  CReader_DocView* view = document->GetCurrentView();
  HWND window = view ? view->GetPageWindowHandle() : nullptr;
  HWND frame = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
  const int32_t command = app->GetToolCommandId(kBookmarkPanelName);
  if (frame && command) ::SendMessageW(frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
  if (auto* active = static_cast<CReader_BookmarkPanelView*>(
          panel->LookupPanelView(document->GetPDFDocument())))
    active->AddBookmark();
  return 0;
}

// Enabled for a current document that permits modifying or assembling.
int CanAddBookmark(void* data) {
  auto* module = static_cast<CReader_BookmarkModule*>(data);
  CReader_App* app = module && module->GetPanel() ? module->GetPanel()->GetApp() : nullptr;
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  return document && document->CheckPermission(8 | 1024) != 0 ? 1 : 0;
}

// "Add Bookmark" at the end of the text selection's context menu, for
// documents that permit modifying or assembling; its text shows the Edit
// menu item's shortcut, its own accelerator is the user's stored one.
void BuildSelectMenu(void* data, void* argument) {
  auto* module = static_cast<CReader_BookmarkModule*>(data);
  auto* menu = static_cast<CReader_Menu*>(argument);
  CReader_App* app = module && module->GetPanel() ? module->GetPanel()->GetApp() : nullptr;
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!menu || !ui || !CanAddBookmark(data)) return;
  CReader_CommandDesc separator;
  separator.separator = 1;
  if (CReader_MenuItem* item = ui->NewMenuItem(separator, nullptr, 1))
    if (!menu->AddItem(item, -1, 1)) delete item;
  CReader_CommandDesc desc;
  desc.name = "Add Bookmark";
  desc.caption = Reader_BookmarkString(app, kBmTextAddMenu);
  desc.tooltip = Reader_BookmarkString(app, kBmTextAddTooltip);
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(module, nullptr);
  item->SetExecuteProc(AddBookmarkCommand);
  item->SetComputeEnabledProc(CanAddBookmark);
  Reader_Accelerator shown;
  CReader_MenuBar* bar = ui->GetMenuBar();
  CReader_MenuItem* edit = bar ? bar->FindItem("Edit", false) : nullptr;
  CReader_Menu* edit_menu = edit ? edit->GetSubMenu() : nullptr;
  if (CReader_MenuItem* add = edit_menu ? edit_menu->FindItemByName("Add Bookmark") : nullptr)
    shown = add->GetAccelerator();
  uint8_t* stored = nullptr;
  uint32_t size = 0;
  CReader_SettingsStore* store = app->GetSettingsStore();
  if (store && store->ReadBinary(u"Accelerator", u"Add Bookmark", &stored, &size) && size >= 4)
    item->SetAccelerator((stored[0] & 8) != 0, (stored[0] & 4) != 0, (stored[0] & 16) != 0,
                         stored[2]);
  delete[] stored;
  item->SetTitle(desc.caption + u"\t" +
                 Reader_BookmarkAcceleratorText(shown.ctrl, shown.shift, shown.alt, shown.key));
  if (!menu->AddItem(item, -1, 1)) delete item;
}

// The bookmark module's link for a document.
CReader_DocService* MakeBookmarkLink(IReader_Document*) { return new CReader_BookmarkLink(); }

}  // namespace bookmarkpanel_detail

namespace bmpd = bookmarkpanel_detail;

CKL_WideString Reader_BookmarkAcceleratorText(int32_t ctrl, int32_t shift, int32_t alt,
                                              int32_t key) {
  CKL_WideString text;
  if (ctrl) text += u"Ctrl";
  if (shift) text += ctrl ? u"+Shift" : u"Shift";
  if (alt) text += ctrl || shift ? u"+Alt" : u"Alt";
  if (ctrl || shift || alt) text += u"+";
  if (key) text += static_cast<char16_t>(key);
  return text;
}

CKL_WideString Reader_BookmarkString(CReader_App* app, uint32_t id) {
  bmpd::OpenedBookmarkPack opened;
  if (!opened.pack) return {};
  if (app) return app->LoadStringFrom(opened.pack, id);
  CKL_WideString text;
  opened.pack->LoadString(text, id);
  return text;
}

// --- Panel views ---------------------------------------------------------------------

CReader_BookmarkPanelView::CReader_BookmarkPanelView(CReader_BookmarkPanel* panel,
                                                     CPDF_Document* document)
    : panel_(panel), document_(document) {}

CReader_BookmarkPanelView::~CReader_BookmarkPanelView() {
  DestroyWindow();
  window_.reset();
}

CBMTreeView* CReader_BookmarkPanelView::GetView() const {
  return window_ && window_->m_hWnd && ::IsWindow(window_->m_hWnd) ? window_.get() : nullptr;
}

CReader_BookmarkTreeCtrl* CReader_BookmarkPanelView::GetTree() const {
  CBMTreeView* view = GetView();
  return view ? view->GetTree() : nullptr;
}

bool CReader_BookmarkPanelView::Create(CPDF_Document* document, HWND page_window) {
  document_ = document;
  pageWindow_ = page_window;
  auto window = std::make_unique<CBMTreeView>(this);
  if (!window->CreateIn(page_window)) return false;
  window_ = std::move(window);
  return true;
}

void CReader_BookmarkPanelView::DestroyWindow() {
  if (window_ && window_->m_hWnd && ::IsWindow(window_->m_hWnd)) window_->DestroyWindow();
}

int32_t CReader_BookmarkPanelView::AddBookmark() {
  CBMTreeView* view = GetView();
  return view && view->AddBookmark() ? 1 : 0;
}

int32_t CReader_BookmarkPanelView::SyncToPageRecord(CReader_SyncToPageRecord record) {
  CReader_BookmarkTreeCtrl* tree = GetTree();
  const int32_t result = tree ? tree->MarkCurrentForPageRecord(record) : 0;
  record.list.reset();
  return result;
}

int32_t CReader_BookmarkPanelView::SyncToPage(int32_t page_index) {
  CReader_BookmarkTreeCtrl* tree = GetTree();
  return tree ? tree->SyncCurrentToPage(page_index) : 0;
}

HWND CReader_BookmarkPanelView::GetWindow() {
  CBMTreeView* view = GetView();
  return view ? view->m_hWnd : nullptr;
}

int32_t CReader_BookmarkPanelView::Refresh() {
  CBMTreeView* view = GetView();
  if (!view) return 0;
  if (!loaded_) {
    view->LoadImages();
    loaded_ = true;
  }
  ::ShowWindow(view->m_hWnd, SW_SHOW);
  return view->Reload(0);
}

void CReader_BookmarkPanelView::Resize(int32_t width, int32_t height) {
  if (CBMTreeView* view = GetView()) ::MoveWindow(view->m_hWnd, 0, 0, width, height, TRUE);
}

void CReader_BookmarkPanelView::SyncAfterReload(const CReader_SyncToPageRecord& record,
                                                bool by_page) {
  CBMTreeView* view = GetView();
  if (!view) return;
  view->Reload(0);
  if (by_page)
    view->GetTree()->SyncCurrentToPage(record.pageIndex);
  else
    view->GetTree()->MarkCurrentForPageRecord(record);
}

void CReader_BookmarkPanelView::RefreshDict(CPDF_Dictionary* dict) {
  if (CBMTreeView* view = GetView()) view->OnOutlineChanged(dict);
}

void CReader_BookmarkPanelView::RefreshAll() {
  if (CBMTreeView* view = GetView()) view->OnOutlineChanged(nullptr);
}

int32_t CReader_BookmarkPanelView::DeleteSelected() {
  CBMTreeView* view = GetView();
  return view ? view->DeleteItem(nullptr, nullptr) : 0;
}

CPDF_Dictionary* CReader_BookmarkPanelView::GetSelectedDict() const {
  CReader_BookmarkTreeCtrl* tree = GetTree();
  return tree ? tree->GetItemDict(tree->GetSelectedItem()) : nullptr;
}

bool CReader_BookmarkPanelView::IsDictShown(const CPDF_Dictionary* dict) const {
  CReader_BookmarkTreeCtrl* tree = GetTree();
  return tree && tree->HasItemForDict(dict);
}

int32_t CReader_BookmarkPanelView::OnCommand(int32_t command_id, intptr_t argument) {
  CBMTreeView* view = GetView();
  return view ? view->OnBookmarkCommand(command_id, argument) : 0;
}

// --- The edit handler ---------------------------------------------------------------------

CReader_BookmarkPanelView* CReader_BookmarkEditHandler::ViewOf(IReader_Document* doc) const {
  CPDF_Document* core = doc ? doc->GetPDFDocument() : nullptr;
  return core ? static_cast<CReader_BookmarkPanelView*>(panel_->LookupPanelView(core)) : nullptr;
}

bool CReader_BookmarkEditHandler::HasBoundCaret(IReader_Document* doc) const {
  CReader_BookmarkPanelView* view = ViewOf(doc);
  CReader_BookmarkTreeCtrl* tree = view ? view->GetTree() : nullptr;
  if (!tree) return false;
  HTREEITEM caret = tree->GetSelectedItem();
  if (!caret) return false;
  const UINT state = tree->GetItemState(caret, TVIS_SELECTED | TVIS_DROPHILITED);
  return (state & (TVIS_SELECTED | TVIS_DROPHILITED)) != 0 && tree->GetItemDict(caret);
}

int32_t CReader_BookmarkEditHandler::EndPendingEdit(IReader_Document* doc, void*) {
  CReader_BookmarkPanelView* view = ViewOf(doc);
  CReader_BookmarkTreeCtrl* tree = view ? view->GetTree() : nullptr;
  if (!tree || !tree->m_hWnd || !tree->GetEditControl()) return 0;
  ::SendMessageW(tree->m_hWnd, TVM_ENDEDITLABELNOW, FALSE, 0);
  return 1;
}

int32_t CReader_BookmarkEditHandler::CanDelete(IReader_Document* doc, void*) {
  return HasBoundCaret(doc) ? 1 : 0;
}

void CReader_BookmarkEditHandler::DeleteSelection(IReader_Document* doc, void*) {
  if (CReader_BookmarkPanelView* view = ViewOf(doc)) view->DeleteSelected();
}

int32_t CReader_BookmarkEditHandler::CanCut(IReader_Document* doc, void*) {
  return HasBoundCaret(doc) ? 1 : 0;
}

void CReader_BookmarkEditHandler::Cut(IReader_Document* doc, void*) {
  CReader_BookmarkPanelView* view = ViewOf(doc);
  if (CBMTreeView* window = view ? view->GetView() : nullptr) window->CutItem();
}

int32_t CReader_BookmarkEditHandler::CanPaste(IReader_Document* doc) {
  CReader_BookmarkPanelView* view = ViewOf(doc);
  CReader_BookmarkTreeCtrl* tree = view ? view->GetTree() : nullptr;
  if (!tree || !tree->GetCutItem()) return 0;
  HTREEITEM caret = tree->GetSelectedItem();
  if (!caret || caret == tree->GetCutItem() || tree->IsDescendant(tree->GetCutItem(), caret))
    return 0;
  return 1;
}

void CReader_BookmarkEditHandler::Paste(IReader_Document* doc) {
  CReader_BookmarkPanelView* view = ViewOf(doc);
  if (CBMTreeView* window = view ? view->GetView() : nullptr) window->Paste(0);
}

// --- The link -----------------------------------------------------------------------------

void CReader_BookmarkLink::SelectOrdered(int32_t index) {
  if (!treeCtrl_) return;
  treeCtrl_->RefreshOrderedList();
  const std::vector<CPDF_Dictionary*>& list = treeCtrl_->GetOrderedList();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  treeCtrl_->ExpandToBookmark(list[static_cast<size_t>(index)], list[static_cast<size_t>(index)]);
}

void CReader_BookmarkLink::ClearSelectionIfHighlighted() {
  if (!treeCtrl_) return;
  HTREEITEM caret = treeCtrl_->GetSelectedItem();
  if (!caret || !treeCtrl_->GetItemDict(caret)) return;
  if (treeCtrl_->GetItemState(caret, TVIS_SELECTED | TVIS_DROPHILITED) &
      (TVIS_SELECTED | TVIS_DROPHILITED))
    treeCtrl_->SelectItem(nullptr);
}

// --- The panel ------------------------------------------------------------------------------

CReader_BookmarkPanel::CReader_BookmarkPanel(CReader_App* app) : app_(app) {}

CReader_BookmarkPanel::~CReader_BookmarkPanel() {
  DestroyAllViews();
  appearancePage_.reset();
  bookmarkTrees_.clear();
  if (app_ && editHandler_) app_->UnregisterSelectionHandler(editHandler_.get());
  editHandler_.reset();
}

void CReader_BookmarkPanel::Init(IReader_App* app) {
  if (app) app_ = static_cast<CReader_App*>(app);
  if (app_ && !largeIcon_) {
    // Decoded meanwhile by the picture worker, for the tab a document's
    // panels show.
    bmpd::OpenedBookmarkPack opened;
    Reader_DecodePackPngsAhead(opened.pack, {kBmLargeIcon});
  }
  if (!editHandler_ && app_) {
    editHandler_ = std::make_unique<CReader_BookmarkEditHandler>(app_, this);
    app_->RegisterSelectionHandler(editHandler_.get());
  }
  // Without the "PropertyBox" module there is no Appearance page; the
  // panel works otherwise.
  CReader_PropertyBox* box = app_ && !appearancePage_ ? Reader_GetPropertyBox(app_) : nullptr;
  if (!box) return;
  propertySource_ = new CReader_BookmarkPropertySource(this, app_);
  box->AddSource(kBookmarkPropertyKind, 0, propertySource_, nullptr);
  appearancePage_ = std::make_unique<CReader_BookmarkAppearancePage>(this, app_);
  box->AddPage(appearancePage_.get());
}

CKL_WideString CReader_BookmarkPanel::GetTitle() {
  return Reader_BookmarkString(app_, kBmTextTitle);
}

CKL_WideString CReader_BookmarkPanel::GetMenuText() {
  return Reader_BookmarkString(app_, kBmTextMenu);
}

CKL_WideString CReader_BookmarkPanel::GetTooltip() {
  return Reader_BookmarkString(app_, kBmTextTooltip);
}

UINT CReader_BookmarkPanel::ViewControlId() const { return kBookmarkWindowId; }

CReader_NavPanelView* CReader_BookmarkPanel::CreatePanelView(CPDF_Document* document,
                                                             HWND page_window) {
  if (!document || !page_window) return nullptr;
  if (!bookmarkTrees_.count(document)) {
    modifiedDocs_[document] = 0;
    bookmarkTrees_[document] = std::make_unique<CPDF_BookmarkTree>(document);
  }
  auto view = std::make_unique<CReader_BookmarkPanelView>(this, document);
  if (!view->Create(document, page_window)) return nullptr;
  panelViews_.push_back(std::move(view));
  return panelViews_.back().get();
}

CReader_NavPanelView* CReader_BookmarkPanel::FindPanelView(CPDF_Document* document,
                                                           HWND page_window) {
  MakeDeferredView(document, page_window);
  for (const auto& view : panelViews_)
    if (view->GetDocument() == document && view->GetParentWindow() == page_window)
      return view.get();
  return nullptr;
}

void CReader_BookmarkPanel::RemovePanelView(CPDF_Document* document, HWND page_window) {
  DropDeferredView(document, page_window);
  for (auto it = panelViews_.begin(); it != panelViews_.end(); ++it) {
    if ((*it)->GetDocument() != document || (*it)->GetParentWindow() != page_window) continue;
    std::unique_ptr<CReader_BookmarkPanelView> removed = std::move(*it);
    panelViews_.erase(it);
    auto active = activeViews_.find(document);
    if (active != activeViews_.end() && active->second == removed.get()) activeViews_.erase(active);
    return;
  }
}

void CReader_BookmarkPanel::ActivatePanelView(CPDF_Document* document, HWND page_window) {
  auto* view = static_cast<CReader_BookmarkPanelView*>(FindPanelView(document, page_window));
  activeViews_[document] = view;
  // A window activated the first time reads the outline.
  if (view && !view->IsLoaded()) view->Refresh();
}

CReader_NavPanelView* CReader_BookmarkPanel::LookupPanelView(CPDF_Document* document) {
  MakeDeferredViews(document);
  auto it = activeViews_.find(document);
  return it != activeViews_.end() ? it->second : nullptr;
}

CReader_BookmarkPanelView* CReader_BookmarkPanel::ActiveViewOfCurrentDocument() {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  return core ? static_cast<CReader_BookmarkPanelView*>(LookupPanelView(core)) : nullptr;
}

intptr_t CReader_BookmarkPanel::GetCurrentObject() {
  CReader_BookmarkPanelView* view = ActiveViewOfCurrentDocument();
  return reinterpret_cast<intptr_t>(view ? view->GetSelectedDict() : nullptr);
}

CKL_Bitmap* CReader_BookmarkPanel::GetLargeIcon() {
  if (!largeIcon_ && app_) {
    bmpd::OpenedBookmarkPack opened;
    if (opened.pack) largeIcon_.reset(app_->LoadPackImage(opened.pack, kBmLargeIcon));
  }
  return largeIcon_.get();
}

CKL_Bitmap* CReader_BookmarkPanel::GetSmallIcon() {
  if (!smallIcon_ && app_) {
    bmpd::OpenedBookmarkPack opened;
    if (opened.pack) smallIcon_.reset(app_->LoadPackImage(opened.pack, kBmSmallIcon));
  }
  return smallIcon_.get();
}

void CReader_BookmarkPanel::DestroyAllViews() {
  DropAllDeferredViews();
  activeViews_.clear();
  panelViews_.clear();
}

bool CReader_BookmarkPanel::IsBookmarkShown(const CPDF_Dictionary* dict) {
  CReader_BookmarkPanelView* view = dict ? ActiveViewOfCurrentDocument() : nullptr;
  return view && view->IsDictShown(dict);
}

int32_t CReader_BookmarkPanel::OnCommand(CPDF_Document* document, int32_t command_id,
                                         intptr_t argument) {
  auto* view = static_cast<CReader_BookmarkPanelView*>(LookupPanelView(document));
  if (!view) return 0;
  const auto others = [&](auto&& each) {
    // Copied: a rebuild can reach code that edits the list.
    std::vector<CReader_BookmarkPanelView*> views;
    for (const auto& v : panelViews_) views.push_back(v.get());
    for (CReader_BookmarkPanelView* v : views)
      if (HasPanelView(v)) each(v);
  };
  switch (command_id) {
    case kBmCmdCut:
    case kBmCmdSetDestination:
    case kBmCmdRename:
    case kBmCmdProperties:
    case kBmCmdGoTo:
    case kBmCmdUseAsDefault:
      view->OnCommand(command_id, argument);
      return 1;
    case kBmCmdPasteAfter:
    case kBmCmdPasteUnder:
      // The move the paste makes shows itself in the document's other views.
      view->OnCommand(command_id, argument);
      return 1;
    case kBmCmdDelete:
      view->DeleteSelected();
      return 1;
    case kBmCmdAdd:
      if (CBMTreeView* window = view->GetView()) window->AddBookmark();
      return 1;
    case kBmCmdPropertiesChanged:
    case kBmCmdRenameFinished:
      others([&](CReader_BookmarkPanelView* v) {
        v->RefreshDict(reinterpret_cast<CPDF_Dictionary*>(argument));
      });
      return 1;
    case kBmCmdShowCurrent: {
      IReader_Document* current = app_ ? app_->GetActiveDocument() : nullptr;
      CReader_DocView* doc_view = current ? current->GetCurrentView() : nullptr;
      CReader_PageView* page_view = doc_view ? doc_view->GetCurrentPageView() : nullptr;
      CReader_BookmarkTreeCtrl* tree = view->GetTree();
      if (!page_view || !tree || !bookmarkTrees_.count(document)) return 0;
      tree->RefreshOrderedList();
      CPDF_Dictionary* dict = tree->FindBookmarkForPage(document, page_view->GetPageIndex());
      if (dict) tree->ExpandToBookmark(dict, dict);
      return 0;
    }
    default:
      return 0;
  }
}

int32_t CReader_BookmarkPanel::CommandIdForText(const CKL_WideString& text) const {
  auto it = commandIds_.find(bmpd::Key(text));
  return it != commandIds_.end() ? it->second : 0;
}

void CReader_BookmarkPanel::RegisterCommandText(const CKL_WideString& text, int32_t command_id) {
  commandIds_[bmpd::Key(text)] = command_id;
}

CKL_WideString CReader_BookmarkPanel::TextForCommandId(int32_t command_id) const {
  for (const auto& [text, id] : commandIds_)
    if (id == command_id) return CKL_WideString(text.data(), static_cast<int>(text.size()));
  return {};
}

bool CReader_BookmarkPanel::MoveOutlineItem(CPDF_Document* document, CPDF_Dictionary* item,
                                            CPDF_Dictionary* new_parent,
                                            CPDF_Dictionary* new_previous,
                                            CReader_BookmarkPanelView* origin) {
  if (!Reader_MoveOutlineItem(document, item, new_parent, new_previous)) return false;
  RefreshOtherViews(document, origin, nullptr);
  return true;
}

void CReader_BookmarkPanel::RefreshOtherViews(CPDF_Document* document,
                                              CReader_BookmarkPanelView* origin,
                                              CPDF_Dictionary* dict) {
  // Copied: a rebuild can reach code that edits the list.
  std::vector<CReader_BookmarkPanelView*> views;
  for (const auto& view : panelViews_)
    if (view.get() != origin && view->GetDocument() == document) views.push_back(view.get());
  for (CReader_BookmarkPanelView* view : views) {
    if (!HasPanelView(view)) continue;
    if (dict)
      view->RefreshDict(dict);
    else
      view->RefreshAll();
  }
}

bool CReader_BookmarkPanel::HasPanelView(const CReader_BookmarkPanelView* view) const {
  if (!view) return false;
  for (const auto& v : panelViews_)
    if (v.get() == view) return true;
  return false;
}

void CReader_BookmarkPanel::MarkDocumentModified(CPDF_Document* document, int32_t value) {
  modifiedDocs_[document] = value;
  IReader_Document* current = app_ ? app_->GetActiveDocument() : nullptr;
  if (current) current->SetChangeMark();
}

int32_t CReader_BookmarkPanel::IsDocumentModified(CPDF_Document* document) const {
  auto it = modifiedDocs_.find(document);
  return it != modifiedDocs_.end() ? it->second : 0;
}

CPDF_Dictionary* CReader_BookmarkPanel::GetOutlinesRoot(CPDF_Document* document) const {
  return Reader_OutlineRoot(document);
}

CPDF_Dictionary* CReader_BookmarkPanel::FirstChild(CPDF_Document* document,
                                                   CPDF_Dictionary* item) const {
  auto it = bookmarkTrees_.find(document);
  return it != bookmarkTrees_.end() ? it->second->GetFirstChild(CPDF_Bookmark(item)).GetDict()
                                    : nullptr;
}

CPDF_Dictionary* CReader_BookmarkPanel::NextSibling(CPDF_Document* document,
                                                    CPDF_Dictionary* item) const {
  auto it = bookmarkTrees_.find(document);
  return it != bookmarkTrees_.end() ? it->second->GetNextSibling(CPDF_Bookmark(item)).GetDict()
                                    : nullptr;
}

// --- The module -------------------------------------------------------------------------------

CReader_BookmarkModule::CReader_BookmarkModule(CReader_App* app)
    : app_(app), panel_(std::make_unique<CReader_BookmarkPanel>(app)) {
  if (!app_) return;
  app_->RegisterToolWithCommand(panel_.get());
  AddEditMenuItem();
  Reader_SetBookmarkStateFactory(bmpd::MakeBookmarkLink);
  if (CReader_UIManager* ui = app_->GetUIManager())
    ui->RegisterNamedCallback("Select", bmpd::BuildSelectMenu, this);
  static constexpr struct {
    uint32_t text;
    int32_t command;
  } kCommands[] = {
      {kBmTextAdd, kBmCmdAdd},
      {kBmTextGoTo, kBmCmdGoTo},
      {kBmTextCut, kBmCmdCut},
      {kBmTextPasteUnder, kBmCmdPasteUnder},
      {kBmTextPasteAfter, kBmCmdPasteAfter},
      {kBmTextUseAsDefault, kBmCmdUseAsDefault},
      {kBmTextProperties, kBmCmdProperties},
      {kBmTextPropertiesChanged, kBmCmdPropertiesChanged},
      {kBmTextDelete, kBmCmdDelete},
      {kBmTextRename, kBmCmdRename},
      {kBmTextRenameDone, kBmCmdRenameFinished},
      {kBmTextSetDest, kBmCmdSetDestination},
  };
  for (const auto& entry : kCommands)
    panel_->RegisterCommandText(Reader_BookmarkString(app_, entry.text), entry.command);
}

void CReader_BookmarkModule::AddEditMenuItem() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* edit = bar ? bar->FindItem("Edit", false) : nullptr;
  CReader_Menu* menu = edit ? edit->GetSubMenu() : nullptr;
  if (!menu) return;
  CReader_CommandDesc separator;
  separator.separator = 1;
  if (CReader_MenuItem* item = ui->NewMenuItem(separator, nullptr, 1))
    if (!menu->AddItem(item, -1, 1)) delete item;
  CReader_CommandDesc desc;
  desc.name = "Add Bookmark";
  desc.caption = Reader_BookmarkString(app_, kBmTextAddMenu);
  desc.tooltip = Reader_BookmarkString(app_, kBmTextAddTooltip);
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(this, nullptr);
  item->SetExecuteProc(bmpd::AddBookmarkCommand);
  item->SetComputeEnabledProc(bmpd::CanAddBookmark);
  item->SetAccelerator(1, 0, 0, 'B');
  if (!menu->AddItem(item, -1, 1)) delete item;
}

CReader_BookmarkModule::~CReader_BookmarkModule() {
  if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
    ui->UnregisterNamedCallback("Select", bmpd::BuildSelectMenu);
  Reader_SetBookmarkStateFactory(nullptr);
  panel_.reset();
}

CReader_Module* Reader_CreateBookmarkModule(HINSTANCE, CReader_App* app) {
  return new CReader_BookmarkModule(app);
}
