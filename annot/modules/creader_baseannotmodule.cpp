#include "annot/modules/creader_baseannotmodule.h"

#include <new>

#include "annot/actions/creader_actionhandler.h"
#include "annot/actions/creader_actionproviders.h"
#include "annot/actions/creader_actionspage.h"
#include "annot/actions/creader_dialogservice.h"
#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annotrescache.h"
#include "annot/annots/creader_annottaborder.h"
#include "annot/modules/creader_annotinputforwarders.h"
#include "annot/modules/creader_annotselectionsource.h"
#include "annot/modules/creader_annotselecttool.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/modules/creader_spellcheckholder.h"
#include "annot/modules/creader_spellcheckpage.h"
#include "annot/modules/reader_modulelookup.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "baseannot_ids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace baseannot_module_detail {

enum : uint32_t {
  kTextToolLabel = 20082,
  kTextToolDescription = 20083,
  kTextCut = 20087,
  kTextPaste = 20089,
  kTextToolMenu = 20094,
};

constexpr char kToolbarName[] = "Basic";
constexpr char kToolsMenuName[] = "Tools";
constexpr char kCommandName[] = "Annot";
constexpr char kPageMenuName[] = "Page";
constexpr char kPasteItemName[] = "PasteAnnot";
constexpr int32_t kToolsMenuPosition = 1;

// The client data of the "Annot" button and menu item; each owner frees
// its own copy.
struct ToolCommandData {
  IReader_App* app;
  CReader_Tool* tool;
};

void FreeToolCommandData(void* data) { delete static_cast<ToolCommandData*>(data); }

// The tool of the command while it is still registered (after shutdown
// began, a command left in a menu finds none).
CReader_Tool* LiveTool(const ToolCommandData* data) {
  if (!data || !data->app || !data->tool) return nullptr;
  return data->app->FindRegisteredTool(kCommandName) == data->tool ? data->tool : nullptr;
}

CReader_Menu* ToolsMenu(CReader_UIManager* ui) {
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* tools = bar ? bar->FindItem(kToolsMenuName, false) : nullptr;
  return tools ? tools->GetSubMenu() : nullptr;
}

}  // namespace baseannot_module_detail

using namespace baseannot_module_detail;

void CReader_BaseAnnotModule::PackRelease::operator()(CReader_ResourcePack* pack) const {
  pack->Release();
}

CReader_BaseAnnotModule::CReader_BaseAnnotModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), res_data_(baseannot_pack()) {
  pack_.reset(CReader_ResourcePack::Create(&res_data_));
  res_cache_ = std::make_unique<CReader_AnnotResCache>(pack_.get());
  router_ = std::make_unique<CReader_AnnotCapture>(app_, this);
  router_->SetResourcePack(pack_.get());
  if (!app_) return;
  app_->SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(router_.get()));
  doc_events_ = std::make_unique<DocEvents>(this);
  app_->RegisterDocEventHandler(doc_events_.get());
  capture_handler_ = std::make_unique<CReader_AnnotCaptureForwarder>(app_, router_.get());
  app_->RegisterCaptureHandler(capture_handler_.get());
  tool_ = std::make_unique<CReader_AnnotSelectTool>(app_, this);
  app_->RegisterTool(tool_.get());
  app_events_ = std::make_unique<AppEvents>(this);
  app_->RegisterAppEventHandler(app_events_.get());
  spelling_pages_ = std::make_unique<CReader_SpellingPageProvider>(
      app_, &res_data_, [this](uint32_t id) { return LoadText(id); });
  app_->RegisterPreferencePageListener(spelling_pages_.get());
  input_handler_ = std::make_unique<CReader_AnnotInputForwarder>(router_.get());
  app_->RegisterInputHandler(input_handler_.get());
  app_->RegisterSelectionHandler(router_.get());
  app_->RegisterInputListener(router_.get());
  page_view_events_ = std::make_unique<PageViewEvents>(this);
  app_->RegisterPageViewListener(page_view_events_.get());
  doc_change_registered_ = app_->RegisterDocChangeListener(this);
  spell_holder_ = std::make_unique<CReader_SpellCheckHolder>(app_);
  AddPropertyBoxParts();
  AddActionProviders();
  action_handler_ = new (std::nothrow) CReader_ActionHandler(app_);
  if (action_handler_) app_->SetActionHandler(action_handler_);

  if (pack_) {
    const uint32_t toolbar_id = app_->IsTabbedToolbarMode() ? kImageTabbedToolbar : kImageToolbar;
    toolbar_image_ = Reader_LoadPngPackageWhenUsed(pack_.get(), toolbar_id);
    menu_image_ = Reader_LoadPngPackageWhenUsed(pack_.get(), kImageMenu);
  }
  AddToolbarButton();
  AddMenuItem();
  if (CReader_UIManager* ui = app_->GetUIManager())
    page_menu_registered_ = ui->RegisterNamedCallback(kPageMenuName, OnPageContextMenu, this);
}

CReader_BaseAnnotModule::~CReader_BaseAnnotModule() {
  if (app_) {
    CReader_UIManager* ui = app_->GetUIManager();
    if (ui && page_menu_registered_) ui->UnregisterNamedCallback(kPageMenuName, OnPageContextMenu);
    if (doc_change_registered_) app_->UnregisterDocChangeListener(this);
    if (action_handler_) {
      if (app_->GetActionHandler() == action_handler_) app_->SetActionHandler(nullptr);
      action_handler_->Release();
      action_handler_ = nullptr;
    }
    app_->UnregisterPageViewListener(page_view_events_.get());
    app_->UnregisterInputListener(router_.get());
    app_->UnregisterSelectionHandler(router_.get());
    app_->UnregisterInputHandler(input_handler_.get());
    app_->UnregisterAppEventHandler(app_events_.get());
    // The application has no way to forget a tool: shutdown empties its
    // tool list before modules go; what remains is the current-tool
    // pointer.
    if (Reader_GetCurrentToolPointer() == tool_.get()) Reader_SetCurrentToolPointer(nullptr);
    app_->UnregisterCaptureHandler(capture_handler_.get());
    app_->UnregisterDocEventHandler(doc_events_.get());
    if (app_->GetAnnotEventRouter() == static_cast<IReader_AnnotCapture*>(router_.get()))
      app_->SetAnnotEventRouter(nullptr);
  }
  tool_.reset();
  actions_page_.reset();
  annot_actions_.reset();
  bookmark_actions_.reset();
  page_actions_.reset();
  toolbar_image_.reset();
  menu_image_.reset();
  capture_handler_.reset();
  input_handler_.reset();
  router_.reset();
  page_view_events_.reset();
  doc_events_.reset();
  app_events_.reset();
  spelling_pages_.reset();
  spell_holder_.reset();
  res_cache_.reset();
  pack_.reset();
}

void CReader_BaseAnnotModule::AddPropertyBoxParts() {
  CReader_PropertyBox* box = Reader_GetPropertyBox(app_);
  if (!box) return;
  auto texts = [this](uint32_t id) { return LoadText(id); };
  auto* source = new CReader_AnnotSelectionSource(app_, router_.get(), texts);
  box->AddSource(0, 1, source, new CReader_AnnotLockProperty(app_, router_.get(), source, texts));
  actions_page_ = std::make_unique<CReader_ActionsPage>(app_, pack_.get());
  box->AddPage(actions_page_.get());
}

void CReader_BaseAnnotModule::AddActionProviders() {
  if (!actions_page_) return;
  // Undo items keep these texts and may outlive the module: they find it by
  // name each time.
  auto texts = [app = app_](uint32_t id) {
    auto* module = Reader_FindModuleAs<CReader_BaseAnnotModule>(app, "BaseAnnot");
    return module ? module->LoadText(id) : CKL_WideString();
  };
  annot_actions_ = std::make_unique<CReader_AnnotActionProvider>(app_, texts);
  bookmark_actions_ = std::make_unique<CReader_BookmarkActionProvider>(app_, texts);
  page_actions_ = std::make_unique<CReader_PageActionProvider>(app_, texts);
  SetActionProvider(0, annot_actions_.get());
  SetActionProvider(1, bookmark_actions_.get());
  SetActionProvider(2, page_actions_.get());
}

void CReader_BaseAnnotModule::RefreshShownPropertyBox() {
  CReader_PropertyBox* box = Reader_GetPropertyBox(app_);
  if (box && box->IsVisible()) box->Update(box->GetCurrentKind());
}

void CReader_BaseAnnotModule::UpdatePropertyBox() {
  // Before its first update the box has no kind to show (and no window to
  // make for it).
  CReader_PropertyBox* box = Reader_GetPropertyBox(app_);
  if (box && box->GetCurrentKind() >= 0) box->Update(box->GetCurrentKind());
}

void CReader_BaseAnnotModule::DocEvents::OnAnnotSelectionChanged() {
  CReader_PropertyBox* box = Reader_GetPropertyBox(module_->app_);
  if (box && box->IsVisible()) box->Update(0);
}

CKL_WideString CReader_BaseAnnotModule::LoadText(uint32_t id) {
  return app_ && pack_ ? app_->LoadStringFrom(pack_.get(), id) : CKL_WideString();
}

void CReader_BaseAnnotModule::AddToolbarButton() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar(kToolbarName, nullptr) : nullptr;
  if (!toolbar || !tool_) return;
  CReader_ToolButtonDesc desc;
  desc.name = kCommandName;
  if (app_->IsTabbedToolbarMode())
    desc.large_icon = toolbar_image_.get();
  else
    desc.normal_icon = toolbar_image_.get();
  desc.small_icon = menu_image_.get();
  CReader_ToolButton* button = toolbar->AddButton(&desc, -1);
  if (!button) return;
  button->SetClientData(new ToolCommandData{app_, tool_.get()}, FreeToolCommandData);
  button->SetExecuteProc(OnSelectTool);
  button->SetComputeEnabledProc(CanSelectTool);
  button->SetComputeMarkedProc(IsToolCurrent);
  button->SetLabel(LoadText(kTextToolLabel));
  button->SetTooltip(LoadText(kTextToolDescription));
}

void CReader_BaseAnnotModule::AddMenuItem() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* tools = ToolsMenu(ui);
  if (!tools || !tool_) return;
  CReader_CommandDesc desc;
  desc.name = kCommandName;
  desc.caption = LoadText(kTextToolMenu);
  desc.tooltip = LoadText(kTextToolDescription);
  desc.bitmap = menu_image_.get();
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(new ToolCommandData{app_, tool_.get()}, FreeToolCommandData);
  item->SetExecuteProc(OnSelectTool);
  item->SetComputeEnabledProc(CanSelectTool);
  item->SetComputeMarkedProc(IsToolCurrent);
  if (!tools->AddItem(item, kToolsMenuPosition, 1)) delete item;
}

void CReader_BaseAnnotModule::ResetTexts() {
  if (actions_page_ && actions_page_->GetWindow()) actions_page_->ReloadTexts();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (CReader_Toolbar* toolbar = ui->FindToolbar(kToolbarName, nullptr)) {
    if (CReader_ToolButton* button = toolbar->FindButtonByName(kCommandName)) {
      button->SetLabel(LoadText(kTextToolLabel));
      button->SetTooltip(LoadText(kTextToolDescription));
    }
  }
  if (CReader_Menu* tools = ToolsMenu(ui)) {
    if (CReader_MenuItem* item = tools->FindItemByName(kCommandName)) {
      item->SetTitle(LoadText(kTextToolMenu));
      item->SetTooltip(LoadText(kTextToolDescription));
    }
  }
}

int CReader_BaseAnnotModule::OnSelectTool(void* data) {
  auto* command = static_cast<ToolCommandData*>(data);
  if (CReader_Tool* tool = LiveTool(command)) command->app->SetCurrentTool(tool, 0, 1);
  return 0;
}

int CReader_BaseAnnotModule::CanSelectTool(void* data) {
  auto* command = static_cast<ToolCommandData*>(data);
  return command ? CReader_AnnotSelectTool::IsUsable(command->app) : 0;
}

int CReader_BaseAnnotModule::IsToolCurrent(void* data) {
  auto* command = static_cast<ToolCommandData*>(data);
  return command && command->app && command->tool && command->app->GetCurrentTool() == command->tool
             ? 1
             : 0;
}

void CReader_BaseAnnotModule::OnPageContextMenu(void* module, void* menu_argument) {
  auto* self = static_cast<CReader_BaseAnnotModule*>(module);
  auto* menu = static_cast<CReader_Menu*>(menu_argument);
  CReader_UIManager* ui = self && self->app_ ? self->app_->GetUIManager() : nullptr;
  if (!ui || !menu) return;
  // The entry reads like the Edit menu's own Paste, whatever language that
  // menu speaks.
  CKL_WideString caption;
  if (CReader_MenuBar* bar = ui->GetMenuBar()) {
    CReader_MenuItem* edit = bar->FindItem("Edit", false);
    CReader_Menu* edit_menu = edit ? edit->GetSubMenu() : nullptr;
    if (CReader_MenuItem* paste = edit_menu ? edit_menu->FindItemByName("Paste") : nullptr)
      caption = paste->GetTitle();
  }
  if (caption.IsEmpty()) caption = self->LoadText(kTextPaste);
  // The menu opens where the mouse is while it is built.
  GetCursorPos(&self->menu_point_);
  CReader_CommandDesc desc;
  desc.name = kPasteItemName;
  desc.caption = caption;
  desc.tooltip = caption;
  if (CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1)) {
    item->SetClientData(self, nullptr);
    item->SetExecuteProc(OnPasteAnnot);
    item->SetComputeEnabledProc(CanPasteAnnot);
    if (!menu->AddItem(item, 0, 1)) delete item;
  }
  CReader_CommandDesc separator;
  separator.separator = 1;
  if (CReader_MenuItem* item = ui->NewMenuItem(separator, nullptr, 1)) {
    if (!menu->AddItem(item, 1, 1)) delete item;
  }
}

int CReader_BaseAnnotModule::OnPasteAnnot(void* module) {
  auto* self = static_cast<CReader_BaseAnnotModule*>(module);
  IReader_Document* document = self && self->app_ ? self->app_->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  HWND window = view ? view->GetPageWindowHandle() : nullptr;
  if (!window || !self->router_) return 0;
  POINT point = self->menu_point_;
  ScreenToClient(window, &point);
  CReader_PageView* page_view = view->GetPageViewAtPoint(point.x, point.y);
  if (!page_view) return 0;
  float x = 0, y = 0;
  page_view->DeviceToPage(point.x, point.y, &x, &y);
  self->router_->PasteAt(page_view, x, y);
  return 0;
}

int CReader_BaseAnnotModule::CanPasteAnnot(void* module) {
  auto* self = static_cast<CReader_BaseAnnotModule*>(module);
  IReader_Document* document = self && self->app_ ? self->app_->GetActiveDocument() : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_PageView* page_view = view ? view->GetCurrentPageView() : nullptr;
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  if (!page || !self->router_) return 0;
  return self->router_->CanPasteOnPage(document, page);
}

void CReader_BaseAnnotModule::AppEvents::OnActivateApp(int32_t active) {
  if (active) return;
  if (module_->router_) module_->router_->FinishPendingOperations();
  if (module_->tool_) module_->tool_->FinishRubberBand();
}

void CReader_BaseAnnotModule::DocEvents::OnAfterPagePaint(CReader_DocView* view, HDC dc) {
  if (module_->router_) module_->router_->PaintDragOutline(view, dc);
}

bool CReader_BaseAnnotModule::DocEvents::DrawsOnPagePaint(CReader_DocView* /*view*/) {
  return module_->router_ && !module_->router_->GetDragOutline().IsEmpty();
}

void CReader_BaseAnnotModule::DocEvents::OnViewDestroyed(CReader_DocView* view) {
  if (CReader_DialogService* service = CReader_GlobalWnd::FromApp(module_->app_))
    service->OnViewDestroyed(view);
  if (module_->router_) module_->router_->ForgetView(view);
}

void CReader_BaseAnnotModule::PageViewEvents::OnPageViewOpened(CReader_PageView* page_view) {
  if (module_->router_) module_->router_->OnPageViewOpened(page_view);
}

void CReader_BaseAnnotModule::PageViewEvents::OnPageViewClosing(CReader_PageView* page_view) {
  if (module_->router_) module_->router_->OnPageViewClosing(page_view);
}

void CReader_BaseAnnotModule::PageViewEvents::OnPageBecameVisible(CReader_PageView* page_view) {
  if (module_->router_) module_->router_->OnPageBecameVisible(page_view);
}

void CReader_BaseAnnotModule::PageViewEvents::OnPageBecameInvisible(CReader_PageView* page_view) {
  if (module_->router_) module_->router_->OnPageBecameInvisible(page_view);
}

// The handler manager: most operations belong to the router.

void CReader_BaseAnnotModule::RegisterHandler(CReader_AnnotHandler* handler) {
  if (router_ && handler) router_->RegisterHandler(handler);
}

void CReader_BaseAnnotModule::SetActionProvider(int32_t position,
                                                CReader_ActionProvider* provider) {
  if (actions_page_) actions_page_->SetActionProvider(position, provider);
}

void CReader_BaseAnnotModule::SetAnnotGroupProvider(CReader_AnnotGroupProvider* provider) {
  if (router_) router_->SetGroupProvider(provider);
}

CReader_AnnotGroupProvider* CReader_BaseAnnotModule::GetAnnotGroupProvider() {
  return router_ ? router_->GetGroupProvider() : nullptr;
}

int32_t CReader_BaseAnnotModule::ShowContextMenu(CReader_PageView* page_view, const POINT& point) {
  return router_ ? router_->ShowContextMenu(page_view, point) : 0;
}

CReader_AnnotTabOrder* CReader_BaseAnnotModule::NewTabOrder(CReader_Page* page,
                                                            const CKL_ByteString& subtype,
                                                            const CKL_ByteString& kind) {
  return page ? new (std::nothrow) CReader_AnnotTabOrder(page, subtype, kind) : nullptr;
}

CReader_PropertyBox* CReader_BaseAnnotModule::GetPropertyBox() {
  return Reader_GetPropertyBox(app_);
}

CReader_DialogService* CReader_BaseAnnotModule::GetGlobalWnd() {
  return CReader_GlobalWnd::FromApp(app_);
}

HCURSOR CReader_BaseAnnotModule::GetCursor(int32_t index) {
  return res_cache_ ? res_cache_->GetCursor(index) : nullptr;
}

HBITMAP CReader_BaseAnnotModule::GetBitmap(int32_t index) {
  return res_cache_ ? res_cache_->GetBitmap(index) : nullptr;
}

void CReader_BaseAnnotModule::SelectAnnotsInRect(CReader_PageView* page_view, const KL_RECT& rect) {
  if (router_) router_->SelectAnnotsInRect(page_view, rect);
}

void CReader_BaseAnnotModule::SelectAnnot(IReader_Document* document, CReader_Annot* annot) {
  if (router_) router_->SelectAnnot(document, annot);
}

int32_t CReader_BaseAnnotModule::CanHandleSelection(IReader_Document* document) {
  return router_ ? router_->CanHandleSelection(document) : 0;
}

int32_t CReader_BaseAnnotModule::CanSelectAnnot(CReader_Annot* annot) {
  return router_ ? router_->CanSelectAnnot(annot) : 0;
}

void CReader_BaseAnnotModule::DeleteSelection(IReader_Document* document) {
  if (router_ && CanHandleSelection(document)) router_->DeleteAnnotSelection(document);
}

int32_t CReader_BaseAnnotModule::RemoveAnnot(CReader_Annot* annot) {
  if (!router_ || !annot || !CanSelectAnnot(annot)) return 0;
  CReader_AnnotHandler* handler = router_->GetHandler(annot);
  if (!handler) return 0;
  handler->OnWillDelete(annot);
  handler->DeleteAnnot(annot);
  return 1;
}

void CReader_BaseAnnotModule::SetDragRect(CReader_PageView* page_view, const KL_RECT& rect) {
  if (router_) router_->SetDragRect(page_view, rect);
}

void CReader_BaseAnnotModule::AddDragPoint(CReader_PageView* page_view, const POINT& point,
                                           int32_t point_flag, int32_t selector) {
  if (router_) router_->AddDragPoint(page_view, point, point_flag, selector);
}

void CReader_BaseAnnotModule::ClearDragOutline() {
  if (router_) router_->ClearDragOutline();
}

void CReader_BaseAnnotModule::AddOperationListener(CReader_AnnotOperationListener* listener) {
  if (router_ && listener) router_->AddOperationListener(listener);
}

CReader_SpellChecker* CReader_BaseAnnotModule::GetSpellChecker() {
  return spell_holder_ ? spell_holder_->GetSpellChecker() : nullptr;
}

CKL_WideString CReader_BaseAnnotModule::GetEditCommandText(IReader_Document* document,
                                                           int32_t command) {
  if (command == 0 || command == 1) {
    CReader_UndoManager* undo = Reader_GetUndoManager(app_);
    if (!undo) return {};
    return command == 0 ? undo->GetUndoMenuText(document) : undo->GetRedoMenuText(document);
  }
  // Cut, Copy, Paste, Delete and Select All follow each other in the pack.
  if (command >= 2 && command <= 6) return LoadText(kTextCut + static_cast<uint32_t>(command - 2));
  return {};
}

CReader_Module* Reader_CreateBaseAnnotModule(HINSTANCE instance, CReader_App* app) {
  return new CReader_BaseAnnotModule(instance, app);
}

CReader_AnnotHandlerMgr* Reader_GetAnnotHandlerMgr(IReader_App* app) {
  return Reader_FindModuleAs<CReader_BaseAnnotModule>(app, "BaseAnnot");
}
