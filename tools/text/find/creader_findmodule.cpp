#include "tools/text/find/creader_findmodule.h"

#include <new>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "find_ids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"
#include "tools/text/find/creader_findcontroller.h"
#include "tools/text/find/creader_searchpane.h"

namespace findmodule {

enum : uint32_t {
  kImageFilter = 15118,
  kImageFilterLarge = 15119,
  kImageNext = 15120,
  kImageNextLarge = 15121,
  kImageNextMenu = 15122,
  kImagePrevMenu = 15123,
  kImagePrev = 15124,
  kImagePrevLarge = 15125,
  kImageSearchMenu = 15126,
  kImageSearch = 15127,
  kImageSearchLarge = 15128,
  kOptionsMenu = 10425,
  kItemWholeWords = 10427,
  kItemMatchCase = 10430,
  kItemBookmarks = 32773,
  kItemComments = 32774,
  kItemPane = 10433,
  kTextFindTitle = 15001,
  kTextFindHelp = 15002,
  kTextPrevTitle = 15003,
  kTextPrevHelp = 15004,
  kTextNextTitle = 15005,
  kTextNextHelp = 15006,
  kTextSearchTitle = 15007,
  kTextSearchHelp = 15008,
  kTextToolbarTitle = 15009,
  kTextToolbarCaption = 15010,
  kTextSearchLabel = 15011,
  kTextEditLabel = 15012,
  kTextPrevLabel = 15013,
  kTextNextLabel = 15014,
  kTextFilterLabel = 15015,
  kTextFilterTooltip = 15016,
  kTextClosePane = 15017,
  kTextPaneMenu = 15018,
  kTextPaneTooltip = 15019,
};

constexpr char kToolsMenu[] = "Tools";
constexpr char kZoomItem[] = "ZoomTool";
constexpr char kBasicToolbar[] = "Basic";
constexpr char kSeparatorName[] = "Full Search Separator";
constexpr uint32_t kTopDocking = 0x2000;
constexpr int32_t kEditWidth = 110;

struct MenuItemText {
  const char* name;
  int32_t offset;
  uint32_t title;
  uint32_t help;
};
constexpr MenuItemText kMenuItems[] = {
    {"Find", 2, kTextFindTitle, kTextFindHelp},
    {"FindPrev", 3, kTextPrevTitle, kTextPrevHelp},
    {"FindNext", 4, kTextNextTitle, kTextNextHelp},
    {"FindSearch", 5, kTextSearchTitle, kTextSearchHelp},
};

struct ButtonText {
  const char* name;
  uint32_t label;
  uint32_t tooltip;
};
constexpr ButtonText kButtons[] = {
    {"Full Search", kTextSearchLabel, kTextSearchHelp},
    {"Find Edit", kTextEditLabel, kTextFindHelp},
    {"Find Prev", kTextPrevLabel, kTextPrevHelp},
    {"Find Next", kTextNextLabel, kTextNextHelp},
    {"Filter", kTextFilterLabel, kTextFilterTooltip},
};

CReader_Menu* ToolsMenuOf(CReader_UIManager* ui) {
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* tools = bar ? bar->FindItem(kToolsMenu, false) : nullptr;
  return tools ? tools->GetSubMenu() : nullptr;
}

CReader_FindModule* ModuleOf(void* data) { return static_cast<CReader_FindModule*>(data); }

}  // namespace findmodule

// ---- the factory and the module's life ----

CReader_Module* Reader_CreateFindModule(HINSTANCE instance, CReader_App* app) {
  auto* module = new (std::nothrow) CReader_FindModule(instance, app);
  if (module) module->Init();
  return module;
}

CReader_FindModule::CReader_FindModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), res_data_(find_pack()) {}

void CReader_FindModule::Init() {
  if (!app_) return;
  app_listener_ = std::make_unique<CReader_FindAppListener>(this);
  doc_listener_ = std::make_unique<CReader_FindDocListener>(app_);
  pane_hook_ = std::make_unique<CReader_FindPaneHook>(app_);
  app_->SetValueSlotE(reinterpret_cast<intptr_t>(pane_hook_.get()));
  app_->RegisterAppEventHandler(app_listener_.get());
  app_->RegisterDocEventHandler(doc_listener_.get());
  pack_ = CReader_ResourcePack::Create(&res_data_);
  AddMenuItems();
  BuildToolbar();
  if (!controller_) {
    controller_ = std::make_unique<CReader_FindController>(app_, pack_);
    controller_->CreateMessageWindow(app_->GetFrameWindowHandle());
    controller_->LoadOptions(app_->GetSettingsStore());
  }
  app_listener_->SetController(controller_.get());
  doc_listener_->SetController(controller_.get());
  pane_page_ = std::make_unique<CReader_FindPanePage>(app_, this);
  if (CReader_UIManager* ui = app_->GetUIManager()) ui->RegisterPanel(pane_page_.get());
}

CReader_FindModule::~CReader_FindModule() {
  if (app_) {
    if (controller_) controller_->SaveOptions(app_->GetSettingsStore());
    if (app_listener_) app_->UnregisterAppEventHandler(app_listener_.get());
    if (doc_listener_) app_->UnregisterDocEventHandler(doc_listener_.get());
    if (app_->GetValueSlotE() == reinterpret_cast<intptr_t>(pane_hook_.get()))
      app_->SetValueSlotE(0);
  }
  if (drop_downs_.toolbar && drop_downs_.toolbar->GetHandler() == &drop_downs_)
    drop_downs_.toolbar->SetHandler(nullptr);
  controller_.reset();
  app_listener_.reset();
  doc_listener_.reset();
  pane_page_.reset();
  pane_hook_.reset();
  images_.clear();
  if (pack_) pack_->Release();
}

CKL_WideString CReader_FindModule::LoadText(uint32_t id) const {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

CKL_DIBSource* CReader_FindModule::Image(uint32_t id) {
  if (!app_ || !pack_) return nullptr;
  images_.emplace_back(Reader_LoadPngPackageWhenUsed(pack_, id));
  return images_.back().get();
}

CReader_Toolbar* CReader_FindModule::GetToolbar() const { return toolbar_; }

// ---- menu items and toolbar ----

void CReader_FindModule::AddMenuItems() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* tools = findmodule::ToolsMenuOf(ui);
  const int32_t zoom = tools ? tools->IndexOfItemByName(findmodule::kZoomItem) : -1;
  if (zoom < 0) return;
  struct Extra {
    uint32_t image;
    int32_t ctrl, shift;
    int32_t key;
    Reader_MenuItemProc execute, enabled, marked;
  };
  const Extra extras[] = {
      {0, 1, 0, 'F', OnFind, DocumentTest, IsToolbarActive},
      {findmodule::kImagePrevMenu, 0, 1, VK_F3, OnFindPrevious, FindStepTest, AlwaysZero},
      {findmodule::kImageNextMenu, 0, 0, VK_F3, OnFindNext, FindStepTest, AlwaysZero},
      {findmodule::kImageSearchMenu, 1, 1, 'F', OnTogglePane, AlwaysOne, PaneShownTest},
  };
  for (size_t i = 0; i < 4; ++i) {
    CReader_CommandDesc desc;
    desc.name = findmodule::kMenuItems[i].name;
    desc.caption = LoadText(findmodule::kMenuItems[i].title);
    desc.tooltip = LoadText(findmodule::kMenuItems[i].help);
    if (extras[i].image) desc.bitmap = Image(extras[i].image);
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) continue;
    item->SetClientData(this, nullptr);
    item->SetAccelerator(extras[i].ctrl, extras[i].shift, 0, extras[i].key);
    item->SetExecuteProc(extras[i].execute);
    item->SetComputeEnabledProc(extras[i].enabled);
    item->SetComputeMarkedProc(extras[i].marked);
    int32_t index = zoom + findmodule::kMenuItems[i].offset;
    if (index > tools->GetItemCount()) index = tools->GetItemCount();
    if (!tools->AddItem(item, index, 1)) delete item;
  }
}

void CReader_FindModule::BuildToolbar() {
  CReader_UIManager* ui = app_->GetUIManager();
  HWND frame = app_->GetFrameWindowHandle();
  if (!ui || !frame) return;
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  CReader_Toolbar* toolbar = nullptr;
  if (tabbed) {
    toolbar = ui->FindToolbar(findmodule::kBasicToolbar, nullptr);
    if (!toolbar) return;
    CReader_ToolButtonDesc separator;
    separator.name = findmodule::kSeparatorName;
    separator.separator = 1;
    toolbar->AddButton(&separator, -1);
  } else {
    toolbar = ui->FindToolbar(kToolbarName, FwWnd::FromHandle(frame));
    if (!toolbar)
      toolbar =
          ui->CreateToolbar(kToolbarName, LoadText(findmodule::kTextToolbarTitle), nullptr, 1);
    if (!toolbar) return;
    toolbar->SetTitle(LoadText(findmodule::kTextToolbarTitle));
    toolbar->SetDisplayTitle(LoadText(findmodule::kTextToolbarCaption));
  }
  toolbar_ = toolbar;
  if (!toolbar->GetHandler()) {
    drop_downs_.toolbar = toolbar;
    toolbar->SetHandler(&drop_downs_);
  }
  struct Extra {
    uint32_t small, large;
    Reader_ToolButtonProc execute, enabled, marked;
  };
  const Extra extras[] = {
      {findmodule::kImageSearch, findmodule::kImageSearchLarge, OnTogglePane, AlwaysOne,
       PaneShownTest},
      {findmodule::kImageSearch, findmodule::kImageSearchLarge, OnEditEnter, EditBoxTest,
       AlwaysZero},
      {findmodule::kImagePrev, findmodule::kImagePrevLarge, OnFindPrevious, FindStepTest,
       AlwaysZero},
      {findmodule::kImageNext, findmodule::kImageNextLarge, OnFindNext, FindStepTest, AlwaysZero},
      {findmodule::kImageFilter, findmodule::kImageFilterLarge, nullptr, OptionsTest, AlwaysZero},
  };
  for (size_t i = 0; i < 5; ++i) {
    CReader_ToolButtonDesc desc;
    desc.name = findmodule::kButtons[i].name;
    if (tabbed)
      desc.large_icon = Image(extras[i].large);
    else
      desc.normal_icon = Image(extras[i].small);
    CReader_ToolButton* button = toolbar->AddButton(&desc, -1);
    if (!button) continue;
    button->SetClientData(this, nullptr);
    button->SetLabel(LoadText(findmodule::kButtons[i].label));
    button->SetTooltip(LoadText(findmodule::kButtons[i].tooltip));
    if (extras[i].execute) button->SetExecuteProc(extras[i].execute);
    button->SetComputeEnabledProc(extras[i].enabled);
    button->SetComputeMarkedProc(extras[i].marked);
    if (i == 1) button->MakeEditBox(findmodule::kEditWidth);
    if (i == 4) {
      button->SetDropDownProc(OnFilterDropDown);
      button->MakeMenuButton(0);
    }
  }
  if (!tabbed) {
    toolbar->SetKitStyle(findmodule::kTopDocking);
    ui->DockToolbar(toolbar);
    toolbar->Show(1, 0);
  }
}

void CReader_FindModule::DropDowns::OnDropDown(int32_t button_id, int32_t /*same_id*/, int32_t left,
                                               int32_t top, int32_t right, int32_t bottom) {
  CReader_ToolButton* button = toolbar ? toolbar->FindButtonById(button_id) : nullptr;
  if (button) button->RunDropDownProc(RECT{left, top, right, bottom});
}

void CReader_FindModule::ApplyTexts() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (CReader_MenuBar* bar = ui->GetMenuBar()) {
    for (const findmodule::MenuItemText& text : findmodule::kMenuItems) {
      if (CReader_MenuItem* item = bar->FindItem(text.name, true)) {
        item->SetTitle(LoadText(text.title));
        item->SetTooltip(LoadText(text.help));
      }
    }
  }
  CReader_Toolbar* toolbar = app_->IsTabbedToolbarMode()
                                 ? ui->FindToolbar(findmodule::kBasicToolbar, nullptr)
                                 : ui->FindToolbar(kToolbarName, nullptr);
  if (!toolbar) return;
  if (!app_->IsTabbedToolbarMode()) {
    toolbar->SetTitle(LoadText(findmodule::kTextToolbarTitle));
    toolbar->SetDisplayTitle(LoadText(findmodule::kTextToolbarCaption));
  }
  for (const findmodule::ButtonText& text : findmodule::kButtons) {
    if (CReader_ToolButton* button = toolbar->FindButtonByName(text.name)) {
      button->SetLabel(LoadText(text.label));
      button->SetTooltip(LoadText(text.tooltip));
    }
  }
}

void CReader_FindModule::TogglePane() {
  if (!controller_) return;
  if (controller_->pane_mode != 0 || !controller_->pane_shown) {
    controller_->pane_mode = 0;
    controller_->ShowPane();
  } else {
    controller_->HidePane();
    controller_->pane_shown = 0;
  }
}

void CReader_FindModule::RunOptionsMenu(int32_t left, int32_t bottom) {
  if (!controller_ || !pack_) return;
  HMENU loaded = pack_->LoadMenu(static_cast<UINT>(findmodule::kOptionsMenu));
  if (!loaded) return;
  app_->TranslateMenu(pack_, loaded, findmodule::kOptionsMenu);
  HMENU popup = GetSubMenu(loaded, 0);
  if (!popup) {
    DestroyMenu(loaded);
    return;
  }
  CReader_FindController& c = *controller_;
  const struct {
    UINT id;
    bool on;
  } checks[] = {{findmodule::kItemWholeWords, c.whole_words},
                {findmodule::kItemMatchCase, c.match_case},
                {findmodule::kItemBookmarks, c.include_bookmarks},
                {findmodule::kItemComments, c.include_comments}};
  for (const auto& check : checks)
    CheckMenuItem(popup, check.id, MF_BYCOMMAND | (check.on ? MF_CHECKED : MF_UNCHECKED));
  if (c.IsPaneVisible()) {
    const CKL_WideString close = LoadText(findmodule::kTextClosePane);
    ModifyMenuW(popup, findmodule::kItemPane, MF_BYCOMMAND | MF_STRING, findmodule::kItemPane,
                static_cast<const char16_t*>(close));
  }
  const uint32_t chosen = app_->TrackPopupMenu(popup, left, bottom, 1, c.GetMessageWindow(), 0);
  DestroyMenu(loaded);
  switch (chosen) {
    case findmodule::kItemWholeWords:
      c.whole_words = !c.whole_words;
      break;
    case findmodule::kItemMatchCase:
      c.match_case = !c.match_case;
      break;
    case findmodule::kItemBookmarks:
      c.include_bookmarks = !c.include_bookmarks;
      break;
    case findmodule::kItemComments:
      c.include_comments = !c.include_comments;
      break;
    case findmodule::kItemPane:
      if (c.IsPaneVisible()) {
        c.HidePane();
        c.pane_shown = 0;
      } else {
        c.ShowPane();
      }
      break;
    default:
      break;
  }
}

// ---- commands and their tests ----

int CReader_FindModule::OnFind(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  CReader_UIManager* ui = self && self->app_ ? self->app_->GetUIManager() : nullptr;
  CReader_Toolbar* toolbar = self ? self->GetToolbar() : nullptr;
  if (!ui || !toolbar) return 0;
  if (!self->app_->IsTabbedToolbarMode()) ui->ShowToolbar(toolbar, 1);
  if (CReader_ToolButton* edit = toolbar->FindButtonByName(kEditButton)) edit->FocusEditControl();
  return 0;
}

int CReader_FindModule::OnFindNext(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  if (self && self->controller_) self->controller_->FindNext();
  return 0;
}

int CReader_FindModule::OnFindPrevious(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  if (self && self->controller_) self->controller_->FindPrevious();
  return 0;
}

int CReader_FindModule::OnEditEnter(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  if (!self || !self->controller_) return 0;
  // Enter may come before the toolbar refreshed: the box's text counts.
  EditBoxTest(data);
  if (FindStepTest(data)) self->controller_->FindNext();
  return 0;
}

int CReader_FindModule::OnTogglePane(void* data) {
  if (CReader_FindModule* self = findmodule::ModuleOf(data)) self->TogglePane();
  return 0;
}

int CReader_FindModule::OnFilterDropDown(void* data, int32_t left, int32_t /*top*/,
                                         int32_t /*right*/, int32_t bottom) {
  if (CReader_FindModule* self = findmodule::ModuleOf(data)) self->RunOptionsMenu(left, bottom);
  return 0;
}

int CReader_FindModule::DocumentTest(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  if (!self || !self->controller_ || !self->app_) return 0;
  IReader_Document* document = self->app_->GetActiveDocument();
  // Every document is allowed: nothing makes access handlers.
  return document && document->GetXFAKind() != 1 ? 1 : 0;
}

int CReader_FindModule::FindStepTest(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  if (!self || !self->controller_ || !self->app_) return 0;
  if (!self->app_->GetActiveDocument() || !DocumentTest(data)) return 0;
  const CReader_FindController& c = *self->controller_;
  return !c.GetFindText().IsEmpty() && c.GetState() != CReader_FindController::kRunning ? 1 : 0;
}

int CReader_FindModule::EditBoxTest(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  if (!self || !self->app_) return 0;
  if (self->app_->GetActiveDocument() && !DocumentTest(data)) return 0;
  CReader_Toolbar* toolbar = self->GetToolbar();
  CReader_ToolButton* edit = toolbar ? toolbar->FindButtonByName(kEditButton) : nullptr;
  if (edit && self->controller_) self->controller_->SetFindText(edit->GetEditText());
  return self->controller_ ? 1 : 0;
}

int CReader_FindModule::OptionsTest(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  if (!self || !self->controller_ || !self->app_) return 0;
  if (!self->app_->GetActiveDocument()) return 1;
  return DocumentTest(data);
}

int CReader_FindModule::PaneShownTest(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  if (!self || !self->controller_) return 0;
  CReader_FindController& c = *self->controller_;
  if (!c.IsPaneVisible() && c.pane_shown) c.pane_shown = 0;
  return c.pane_mode == 0 && c.pane_shown ? 1 : 0;
}

int CReader_FindModule::IsToolbarActive(void* data) {
  CReader_FindModule* self = findmodule::ModuleOf(data);
  CReader_Toolbar* toolbar = self ? self->GetToolbar() : nullptr;
  HWND bar = toolbar ? toolbar->GetBarHandle() : nullptr;
  return bar && GetActiveWindow() == bar ? 1 : 0;
}

// ---- listeners, page and hook ----

void CReader_FindAppListener::OnUILanguageChanged() {
  module_->ApplyTexts();
  CReader_App* app = module_->GetApp();
  HWND pane = controller_ ? controller_->GetPaneWindow() : nullptr;
  if (app && pane) app->TranslateWindow(module_->GetPack(), pane, CReader_SearchPane::kDialogId);
}

void CReader_FindDocListener::OnDocumentOpened(IReader_Document* document) {
  if (controller_) controller_->OnDocumentLoaded(document);
  if (CReader_SearchPane* pane = controller_ ? controller_->GetPane() : nullptr)
    pane->OnDocumentLoaded(document);
}

void CReader_FindDocListener::OnDocumentWillClose(IReader_Document* document) {
  if (controller_) controller_->OnDocumentClosing(document);
  if (CReader_SearchPane* pane = controller_ ? controller_->GetPane() : nullptr)
    pane->OnDocumentClosing(document);
}

void CReader_FindDocListener::OnDocumentClosed(IReader_Document* document) {
  if (controller_) controller_->OnDocumentDestroyed(document);
  if (CReader_SearchPane* pane = controller_ ? controller_->GetPane() : nullptr)
    pane->OnDocumentDestroyed(document);
}

void CReader_FindDocListener::OnDocumentSaved(IReader_Document* document) {
  if (CReader_SearchPane* pane = controller_ ? controller_->GetPane() : nullptr)
    pane->OnDocumentSaved(document);
}

void CReader_FindDocListener::OnDocumentWillSave(IReader_Document* document) {
  // A save may replace the document's objects under the pass: the pass
  // starts again after it.
  if (controller_ && document == controller_->GetSearchedDocument())
    controller_->OnDocumentClosing(document);
}

void CReader_FindDocListener::OnDocChanged(IReader_Document* document) {
  if (controller_) controller_->OnDocumentModified(document);
  if (CReader_SearchPane* pane = controller_ ? controller_->GetPane() : nullptr)
    pane->OnDocumentModified(document);
}

CKL_WideString CReader_FindPanePage::GetCaption() {
  return module_->LoadText(findmodule::kTextSearchLabel);
}

CKL_WideString CReader_FindPanePage::GetTitle() {
  return module_->LoadText(findmodule::kTextPaneMenu);
}

CKL_WideString CReader_FindPanePage::GetTooltip() {
  return module_->LoadText(findmodule::kTextPaneTooltip);
}

HWND CReader_FindPanePage::GetWindow() {
  CReader_FindController* controller = module_->GetController();
  return controller ? controller->GetPaneWindow() : nullptr;
}

void CReader_FindPanePage::Prepare(HWND /*parent*/) {
  CReader_FindController* controller = module_->GetController();
  if (!controller || controller->GetPaneWindow()) return;
  controller->pane_shown = 1;
  controller->pane_mode = 0;
  controller->ShowPane();
}

int32_t CReader_FindPaneHook::HidePaneIfShown() {
  auto* module =
      app_ ? dynamic_cast<CReader_FindModule*>(app_->GetModuleByName(CReader_FindModule::kName))
           : nullptr;
  CReader_FindController* controller = module ? module->GetController() : nullptr;
  if (!controller) return 0;
  if (controller->pane_mode == 0 && controller->pane_shown) {
    controller->HidePane();
    controller->pane_shown = 0;
  }
  return 1;
}
