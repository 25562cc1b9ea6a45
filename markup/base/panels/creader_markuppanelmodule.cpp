#include "markup/base/panels/creader_markuppanelmodule.h"

#include <new>

#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_images.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "markup/base/panels/creader_annotlistitemdrawer.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "markup/base/panels/creader_annotlistview.h"
#include "markup/base/panels/creader_annotlistwnd.h"
#include "markuppanel_ids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace markuppanel_module {

struct ButtonSpec {
  UINT command;
  uint32_t text;
  uint32_t image;
  int x;
};

constexpr ButtonSpec kButtons[] = {
    {kAnnotListExpandAll, 21702, 21602, 8}, {kAnnotListCollapseAll, 21703, 21603, 40},
    {kAnnotListPrevious, 21705, 21605, 72}, {kAnnotListNext, 21704, 21604, 104},
    {kAnnotListSortBy, 21706, 21606, 136},  {kAnnotListShowHide, 21736, 21739, 168},
};

constexpr uint32_t kImages[] = {21601, 21602, 21603, 21604, 21605, 21606, 21737, 21739};
constexpr int kButtonSize = 16;
constexpr int kButtonTop = 8;
constexpr int kStripHeight = 30;

constexpr int32_t kSortModes[] = {kAnnotGroupPage, kAnnotGroupType, kAnnotGroupAuthor,
                                  kAnnotGroupDate, kAnnotGroupStatus};

// Every node of the tree, depth first.
template <typename Visit>
void ForEachNode(CReader_AnnotListView* view, Visit visit) {
  std::vector<CReader_AnnotListNode*> stack;
  for (int32_t g = view->GetGroupCount() - 1; g >= 0; --g) stack.push_back(view->GetGroupAt(g));
  while (!stack.empty()) {
    CReader_AnnotListNode* node = stack.back();
    stack.pop_back();
    visit(node);
    for (int32_t i = node->GetChildCount() - 1; i >= 0; --i) stack.push_back(node->GetChild(i));
  }
}

class WaitCursorScope {
 public:
  WaitCursorScope() : old_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~WaitCursorScope() { SetCursor(old_); }
  WaitCursorScope(const WaitCursorScope&) = delete;
  WaitCursorScope& operator=(const WaitCursorScope&) = delete;

 private:
  HCURSOR old_;
};

IReader_Document* DocumentOfView(void* view) {
  auto* doc_view = static_cast<CReader_DocView*>(view);
  return doc_view ? doc_view->GetDocument() : nullptr;
}

}  // namespace markuppanel_module

IReader_ResourceData* Reader_MarkupPanelResData() {
  static CReader_CompiledResData data(markuppanel_pack());
  return &data;
}

uint32_t Reader_MarkupPanelPackEntryCount() {
  CReader_CompiledResData data(markuppanel_pack());
  return data.GetDirectoryLength() / 4;
}

CReader_MarkupPanelModule* Reader_GetMarkupPanelModule(IReader_App* app) {
  return Reader_FindModuleAs<CReader_MarkupPanelModule>(app, kMarkupPanelModuleName);
}

// --- The navigation panel -------------------------------------------------

CReader_AnnotListNavPanel::CReader_AnnotListNavPanel(CReader_MarkupPanelModule* module)
    : module_(module) {}

CReader_AnnotListNavPanel::~CReader_AnnotListNavPanel() = default;

CKL_WideString CReader_AnnotListNavPanel::GetTitle() {
  return module_->LoadText(kMarkupPanelTextTitle);
}

CKL_WideString CReader_AnnotListNavPanel::GetMenuText() {
  return module_->LoadText(kMarkupPanelTextMenu);
}

CKL_WideString CReader_AnnotListNavPanel::GetTooltip() {
  return module_->LoadText(kMarkupPanelTextDescription);
}

void CReader_AnnotListNavPanel::ButtonListener::OnClick(UINT control_id) {
  module_->OnCommand(control_id);
}

UINT CReader_AnnotListNavPanel::ViewControlId() const { return kAnnotListContainerId; }

CReader_NavPanelView* CReader_AnnotListNavPanel::CreatePanelView(CPDF_Document* document,
                                                                 HWND page_window) {
  CReader_AnnotListModel* model = module_->GetModel();
  if (!document || model->FindView(document)) return nullptr;
  if (!drawer_) {
    drawer_ =
        std::make_unique<CReader_AnnotListItemDrawer>(module_->GetApp(), model, module_->GetFont());
  }
  if (!listener_) listener_ = std::make_unique<ButtonListener>(module_);
  auto loader = std::make_unique<CReader_AnnotListLoader>(model, document);
  auto view = std::make_unique<CReader_AnnotListView>(module_->GetApp(), document);
  // The loader joins the view with the model's maps, after the windows
  // exist: a paint during creation must not build a list nobody finds.
  view->SetItemDrawer(drawer_.get());
  view->SetBitmaps(&bitmaps_);
  if (!view->Create(page_window)) return nullptr;
  view->SetMode(kAnnotGroupPage);
  CReader_AnnotListView* made = view.get();
  model->AddView(std::move(view), std::move(loader));
  module_->AddButtons(made);
  for (int32_t i = 0; i < made->GetButtonCount(); ++i)
    made->GetButtonAt(i)->SetListener(listener_.get());
  made->SetToolStripRect(0, 0, 0, markuppanel_module::kStripHeight);
  return made;
}

bool CReader_AnnotListNavPanel::WouldMakeViewOf(CPDF_Document* document) {
  return document && !module_->GetModel()->FindView(document) && !HasDeferredViewOf(document);
}

CReader_NavPanelView* CReader_AnnotListNavPanel::FindPanelView(CPDF_Document* document, HWND) {
  // The model keeps one view per document, whichever page it was made for.
  MakeDeferredViews(document);
  return document ? module_->GetModel()->FindView(document) : nullptr;
}

void CReader_AnnotListNavPanel::RemovePanelView(CPDF_Document* document, HWND page_window) {
  DropDeferredView(document, page_window);
  // Only the view made for that window goes: a frame that closes tells the
  // panels of its own windows, and the document's view elsewhere stays.
  CReader_AnnotListView* view = document ? module_->GetModel()->FindView(document) : nullptr;
  if (view && view->GetParentWindow() == page_window) module_->GetModel()->RemoveView(document);
}

void CReader_AnnotListNavPanel::ActivatePanelView(CPDF_Document* document, HWND) {
  CReader_AnnotListView* view = document ? module_->GetModel()->FindView(document) : nullptr;
  HWND window = view ? view->GetWindow() : nullptr;
  // A panel behind another tab is built when its list is first painted.
  if (window && ::IsWindowVisible(window)) view->Refresh();
}

CReader_NavPanelView* CReader_AnnotListNavPanel::LookupPanelView(CPDF_Document* document) {
  MakeDeferredViews(document);
  return document ? module_->GetModel()->FindView(document) : nullptr;
}

CKL_Bitmap* CReader_AnnotListNavPanel::GetLargeIcon() {
  return dynamic_cast<CKL_Bitmap*>(module_->GetImage(kMarkupPanelLargeIcon));
}

CKL_Bitmap* CReader_AnnotListNavPanel::GetSmallIcon() {
  return dynamic_cast<CKL_Bitmap*>(module_->GetImage(kMarkupPanelSmallIcon));
}

void CReader_AnnotListNavPanel::SetItemDrawer(std::unique_ptr<CReader_AnnotListItemDrawer> drawer) {
  drawer_ = std::move(drawer);
  for (CReader_AnnotListView* view : module_->GetModel()->GetViews())
    view->SetItemDrawer(drawer_.get());
}

// --- Listeners ----------------------------------------------------------

void CReader_MarkupPanelAppListener::OnUILanguageChanged() { module_->OnLanguageChanged(); }

void CReader_MarkupPanelDocListener::OnViewAnimationStarted(void* view) {
  module_->GetModel()->BeginViewAnimation(markuppanel_module::DocumentOfView(view));
}

void CReader_MarkupPanelDocListener::OnViewAnimationStopped(void* view) {
  module_->GetModel()->EndViewAnimation(markuppanel_module::DocumentOfView(view));
}

namespace markuppanel_module {
CPDF_Document* KeyOf(IReader_Document* doc) { return doc ? doc->GetPDFDocument() : nullptr; }
}  // namespace markuppanel_module

void CReader_MarkupPanelAnnotListener::OnPagesWillInsert(IReader_Document* doc, int32_t index,
                                                         int32_t count) {
  if (auto key = markuppanel_module::KeyOf(doc))
    module_->GetModel()->OnPagesInserted(key, index, count, false);
}

void CReader_MarkupPanelAnnotListener::OnPagesDidInsert(IReader_Document* doc, int32_t index,
                                                        int32_t count) {
  if (auto key = markuppanel_module::KeyOf(doc))
    module_->GetModel()->OnPagesInserted(key, index, count, true);
}

void CReader_MarkupPanelAnnotListener::OnPagesWillDelete(IReader_Document* doc, int32_t index,
                                                         int32_t count) {
  if (auto key = markuppanel_module::KeyOf(doc))
    module_->GetModel()->OnPagesDeleted(key, index, count, false);
}

void CReader_MarkupPanelAnnotListener::OnPagesDidDelete(IReader_Document* doc, int32_t index,
                                                        int32_t count) {
  if (auto key = markuppanel_module::KeyOf(doc))
    module_->GetModel()->OnPagesDeleted(key, index, count, true);
}

void CReader_MarkupPanelAnnotListener::OnPagesWillReplace(IReader_Document* doc, int32_t index,
                                                          IReader_Document*,
                                                          const CKL_DWordArray* pages) {
  if (auto key = markuppanel_module::KeyOf(doc))
    module_->GetModel()->OnPagesChanged(key, index, pages ? pages->GetSize() : 0, false);
}

void CReader_MarkupPanelAnnotListener::OnPagesDidReplace(IReader_Document* doc, int32_t index,
                                                         IReader_Document*,
                                                         const CKL_DWordArray* pages) {
  if (auto key = markuppanel_module::KeyOf(doc))
    module_->GetModel()->OnPagesChanged(key, index, pages ? pages->GetSize() : 0, true);
}

void CReader_MarkupPanelAnnotListener::OnPagesWillExchange(IReader_Document* doc, int32_t a,
                                                           int32_t b) {
  if (auto key = markuppanel_module::KeyOf(doc))
    module_->GetModel()->OnPagesExchanged(key, a, b, false);
}

void CReader_MarkupPanelAnnotListener::OnPagesDidExchange(IReader_Document* doc, int32_t a,
                                                          int32_t b) {
  if (auto key = markuppanel_module::KeyOf(doc))
    module_->GetModel()->OnPagesExchanged(key, a, b, true);
}

// --- The module ---------------------------------------------------------

CReader_Module* CReader_MarkupPanelModule::Create(HINSTANCE, CReader_App* app) {
  return new (std::nothrow) CReader_MarkupPanelModule(app);
}

CReader_MarkupPanelModule::CReader_MarkupPanelModule(CReader_App* app)
    : app_(app), model_(std::make_unique<CReader_AnnotListModel>(app)) {
  font_ = CreateFontW(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
  pack_ = CReader_ResourcePack::Create(Reader_MarkupPanelResData());
  model_->FillTypeNames(pack_);
  if (pack_ && app_) {
    // The panel's own icons are handed out as bitmaps, made when first
    // asked for (the large one from the picture worker's decode); the
    // buttons' pictures are decoded when a button is first drawn.
    Reader_DecodePackPngsAhead(pack_, {kMarkupPanelLargeIcon});
    for (uint32_t id : markuppanel_module::kImages) {
      if (IsIcon(id)) continue;
      images_[id] = Reader_LoadPngPackageWhenUsed(pack_, id);
      if (!images_[id]) images_.erase(id);
    }
    nav_panel_ = std::make_unique<CReader_AnnotListNavPanel>(this);
    app_->RegisterToolWithCommand(nav_panel_.get());
  }
  app_listener_ = std::make_unique<CReader_MarkupPanelAppListener>(this);
  doc_listener_ = std::make_unique<CReader_MarkupPanelDocListener>(this);
  annot_listener_ = std::make_unique<CReader_MarkupPanelAnnotListener>(this);
  if (app_) {
    app_->RegisterAppEventHandler(app_listener_.get());
    app_->RegisterDocEventHandler(doc_listener_.get());
    app_->RegisterDocChangeListener(annot_listener_.get());
  }
}

CReader_MarkupPanelModule::~CReader_MarkupPanelModule() {
  // The views hold buttons and windows that use the font and images.
  model_.reset();
  nav_panel_.reset();
  images_.clear();
  if (pack_) pack_->Release();
  if (font_) DeleteObject(font_);
}

CReader_AnnotListPanel* CReader_MarkupPanelModule::GetAnnotListPanel() { return model_.get(); }

CKL_DIBSource* CReader_MarkupPanelModule::GetImage(uint32_t id) const {
  auto it = images_.find(id);
  if (it == images_.end() && IsIcon(id) && app_ && pack_) {
    std::unique_ptr<CKL_DIBSource> icon(app_->LoadPackImage(pack_, id));
    if (!icon) return nullptr;
    it = images_.emplace(id, std::move(icon)).first;
  }
  return it == images_.end() ? nullptr : it->second.get();
}

CKL_WideString CReader_MarkupPanelModule::LoadText(uint32_t id) const {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

void CReader_MarkupPanelModule::AddButtons(CReader_AnnotListView* view) {
  using namespace markuppanel_module;
  for (const ButtonSpec& spec : kButtons) {
    CReader_AnnotListButton* button = view->AddButton(spec.command);
    if (!button) continue;
    // Set up out of sight: a shown button paints itself at once on each
    // change of its text, font and state, and is then painted once shown.
    ::ShowWindow(button->m_hWnd, SW_HIDE);
    ::MoveWindow(button->m_hWnd, spec.x, kButtonTop, kButtonSize, kButtonSize, FALSE);
    const CKL_WideString text = LoadText(spec.text);
    button->SetWindowText(static_cast<const char16_t*>(text));
    if (CKL_DIBSource* image = GetImage(spec.image)) button->SetImage(image);
    if (font_) button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
    button->ShowText(0);
    button->EnableWindow(FALSE);
    ::ShowWindow(button->m_hWnd, SW_SHOWNA);
  }
}

void CReader_MarkupPanelModule::SetButtonTexts(CReader_AnnotListView* view) {
  for (const auto& spec : markuppanel_module::kButtons) {
    if (CReader_AnnotListButton* button = view->GetButton(spec.command)) {
      const CKL_WideString text = LoadText(spec.text);
      button->SetWindowText(static_cast<const char16_t*>(text));
    }
  }
}

void CReader_MarkupPanelModule::OnLanguageChanged() {
  model_->FillTypeNames(pack_);
  for (CReader_AnnotListView* view : model_->GetViews()) {
    SetButtonTexts(view);
    model_->Regroup(view->GetDocumentKey(), view->GetMode());
  }
  // The navigation panel reads its title, menu text and description afresh
  // on every call.
  model_->Refresh(nullptr);
}

uint32_t CReader_MarkupPanelModule::TrackMenu(CReader_AnnotListView* view, HMENU menu,
                                              UINT button_id) {
  HMENU popup = GetSubMenu(menu, 0);
  CReader_AnnotListButton* button = view->GetButton(button_id);
  if (!popup || !button || !app_) return 0;
  RECT rect{};
  ::GetWindowRect(button->m_hWnd, &rect);
  return app_->TrackPopupMenu(popup, rect.left, rect.bottom + 1, 1, nullptr, 0);
}

void CReader_MarkupPanelModule::ShowSortMenu(CReader_AnnotListView* view) {
  if (!pack_) return;
  HMENU menu = pack_->LoadMenu(kMarkupPanelSortMenu);
  if (!menu) return;
  app_->TranslateMenu(pack_, menu, kMarkupPanelSortMenu);
  CheckMenuItem(menu, static_cast<UINT>(view->GetMode()), MF_BYCOMMAND | MF_CHECKED);
  const uint32_t chosen = TrackMenu(view, menu, kAnnotListSortBy);
  DestroyMenu(menu);
  bool known = false;
  for (int32_t mode : markuppanel_module::kSortModes) known |= static_cast<int32_t>(chosen) == mode;
  if (!known || static_cast<int32_t>(chosen) == view->GetMode()) return;
  CPDF_Document* key = view->GetDocumentKey();
  model_->Regroup(key, static_cast<int32_t>(chosen));
  model_->ClearSelection(key);
  view->SetScrollPos(0);
  view->SetMode(static_cast<int32_t>(chosen));
  view->Relayout();
}

void CReader_MarkupPanelModule::ShowShowHideMenu(CReader_AnnotListView* view) {
  if (!pack_) return;
  HMENU menu = pack_->LoadMenu(kMarkupPanelShowHideMenu);
  if (!menu) return;
  if (view->AllItemsVisible())
    EnableMenuItem(menu, kMarkupPanelShowAll, MF_BYCOMMAND | MF_GRAYED);
  else if (view->AllItemsHidden())
    EnableMenuItem(menu, kMarkupPanelHideAll, MF_BYCOMMAND | MF_GRAYED);
  app_->TranslateMenu(pack_, menu, kMarkupPanelShowHideMenu);
  const uint32_t chosen = TrackMenu(view, menu, kAnnotListShowHide);
  DestroyMenu(menu);
  if (chosen != kMarkupPanelHideAll && chosen != kMarkupPanelShowAll) return;
  CReader_CommentShowHideHandler* handler = model_->GetShowHideHandler();
  if (handler) handler->ShowAllComments(app_->GetActiveDocument(), chosen == kMarkupPanelShowAll);
  view->Relayout();
}

void CReader_MarkupPanelModule::OnCommand(UINT id) {
  using namespace markuppanel_module;
  CReader_AnnotListView* view = model_->FindView(nullptr);
  if (!view) return;
  CPDF_Document* key = view->GetDocumentKey();
  switch (id) {
    case kAnnotListExpandAll: {
      WaitCursorScope wait;
      ForEachNode(view, [](CReader_AnnotListNode* node) { node->expanded = 1; });
      view->Relayout();
      break;
    }
    case kAnnotListCollapseAll:
      ForEachNode(view, [](CReader_AnnotListNode* node) { node->expanded = 0; });
      view->SetSelected(nullptr);
      view->SetScrollPos(0);
      view->Relayout();
      model_->UpdateButtons(view);
      break;
    case kAnnotListNext:
    case kAnnotListPrevious: {
      CReader_AnnotListNode* selected = view->GetSelected();
      if (!selected) break;
      CReader_AnnotListNode* item =
          id == kAnnotListNext ? model_->NextItem(selected) : model_->PreviousItem(selected);
      if (!item || !item->GetRecord()) break;
      IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
      if (active) model_->GoToAnnot(active->GetCurrentView(), item->GetRecord());
      model_->SelectNode(item);
      view->Relayout();
      break;
    }
    case kAnnotListSortBy:
      ShowSortMenu(view);
      break;
    case kAnnotListShowHide:
      ShowShowHideMenu(view);
      break;
    default:
      return;
  }
  // The view may have gone while a menu was open.
  if (CReader_AnnotListView* still = model_->FindView(key)) {
    if (CReader_AnnotListWnd* list = still->GetListWnd()) ::SetFocus(list->m_hWnd);
  }
}
