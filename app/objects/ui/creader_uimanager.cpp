#include "app/objects/ui/creader_uimanager.h"

#include <algorithm>

#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_tabbedtoolbar.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/look/creader_themes.h"
#include "app/chrome/reader_filemessage.h"
#include "app/chrome/reader_messagebox.h"
#include "app/core/config/creader_profstore.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_toolbartabs.h"
#include "app/objects/ui/reader_commandids.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace {

// The program's display name.
constexpr UINT kProgramNameString = 62011;
constexpr UINT kSearchingString = 63571;
constexpr uint32_t kUiManagerInformationIcon = 0x40;

// Opens the document-properties dialog in the active view.
constexpr WPARAM kDocumentPropertiesCommand = 2212;
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN;
// The toolbars shown only while their context lasts: the comment format
// and property bars.
constexpr const char* kUiManagerContextualToolbars[] = {"Format", "Property"};

// The page name while ShowDocumentProperties runs.
CKL_WideString g_properties_page;

CReader_UIManager* CurrentManager() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetUIManager() : nullptr;
}

}  // namespace

CReader_UIManager::CReader_UIManager(CReader_App* app) : app_(app) {
  Reader_SetToolbarButtonEvents(this);
}

CReader_UIManager::~CReader_UIManager() {
  if (Reader_GetToolbarButtonEvents() == this) Reader_SetToolbarButtonEvents(nullptr);
  std::vector<CReader_Toolbar*> toolbars;
  toolbars.swap(toolbars_);
  for (CReader_Toolbar* toolbar : toolbars) {
    if (toolbar->IsOwnedByManager()) delete toolbar;
  }
  themer_.reset();
  named_callbacks_.clear();
  menu_enable_overrides_.clear();
  command_filters_.clear();
  menu_items_.clear();
  tool_buttons_.clear();
  button_enable_overrides_.clear();
  frame_layouts_.reset();
}

IReader_FrameHost* CReader_UIManager::FrameHost() const {
  return app_ ? app_->GetFrameHost() : nullptr;
}

// ---- menus ----

CReader_MenuItem* CReader_UIManager::NewMenuItem(const CReader_CommandDesc& desc,
                                                 CReader_Menu* sub_menu, int32_t owned) {
  auto* item = new CReader_MenuItem;
  item->SetName(desc.name);
  item->SetTitleField(desc.caption);
  item->SetTooltip(desc.tooltip);
  if (desc.bitmap) item->SetBitmapField(desc.bitmap);
  if (desc.separator)
    item->SetCommandId(kReaderSeparatorCommand);
  else if (sub_menu)
    item->SetCommandId(kReaderSubMenuCommand);
  else
    item->SetCommandId(kReaderAllocateCommand);
  if (sub_menu) item->SetSubMenu(sub_menu, owned);
  return item;
}

void CReader_UIManager::DeleteMenuItem(CReader_MenuItem* item) { delete item; }

CReader_Menu* CReader_UIManager::NewMenu() { return new CReader_Menu; }

void CReader_UIManager::DeleteMenu(CReader_Menu* menu) { delete menu; }

void CReader_UIManager::AddMenuItemToList(CReader_MenuItem* item) {
  if (!item) return;
  if (item->GetCommandId() == kReaderAllocateCommand) item->SetCommandId(Reader_AllocCommandId());
  menu_items_.push_back(item);
}

bool CReader_UIManager::RemoveMenuItemFromList(CReader_MenuItem* item) {
  auto it = std::find(menu_items_.begin(), menu_items_.end(), item);
  if (it == menu_items_.end()) return false;
  menu_items_.erase(it);
  return true;
}

int32_t CReader_UIManager::IndexOfMenuItem(CReader_MenuItem* item) const {
  auto it = std::find(menu_items_.begin(), menu_items_.end(), item);
  return it == menu_items_.end() ? -1 : static_cast<int32_t>(it - menu_items_.begin());
}

CReader_MenuItem* CReader_UIManager::GetMenuItemAt(int32_t index) const {
  if (index < 0 || index >= GetMenuItemCount()) return nullptr;
  return menu_items_[index];
}

int32_t CReader_UIManager::GetMenuCommandByName(const CKL_ByteString& name) const {
  for (CReader_MenuItem* item : menu_items_) {
    if (item->GetName() == name) return item->GetCommandId();
  }
  return 0;
}

void CReader_UIManager::UpdateMenuEnableOverride(CReader_MenuItem* item, int32_t (*proc)(void*)) {
  if (!item || !item->IsFromFrameMenu()) return;
  if (!proc) {
    auto& list = menu_enable_overrides_;
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    return;
  }
  menu_enable_overrides_.push_back(item);
}

CReader_MenuBar* CReader_UIManager::GetMenuBar() {
  IReader_FrameHost* host = FrameHost();
  return host ? host->GetMenuBar() : nullptr;
}

CReader_Menu* CReader_UIManager::GetStartMenu() {
  IReader_FrameHost* host = FrameHost();
  if (!host || !host->IsTabbedToolbar()) return nullptr;
  return host->GetStartMenu();
}

bool CReader_UIManager::ExecuteMenuItemByName(const CKL_ByteString& name) {
  CReader_MenuBar* bar = GetMenuBar();
  if (!bar) return false;
  CReader_MenuItem* item = bar->FindItem(name, true);
  if (!item) return false;
  IReader_FrameHost* host = FrameHost();
  HWND frame = host ? host->GetMainFrameWindow() : nullptr;
  if (!frame) return false;
  return PostMessageW(frame, WM_COMMAND, static_cast<WPARAM>(item->GetCommandId()), 0) != FALSE;
}

// ---- command routing ----

bool CReader_UIManager::ExecuteDynamicCommand(int32_t id, int* result) {
  for (CReader_MenuItem* item : menu_items_) {
    if (item->GetCommandId() != id || !item->IsVisible()) continue;
    int value = item->Execute();
    if (result) *result = value;
    return true;
  }
  for (CReader_ToolButton* button : tool_buttons_) {
    if (button->GetCommandId() != id) continue;
    button->RunExecuteProc();
    CReader_ToolbarHandler* handler = button->GetToolbarHandler();
    int value = handler ? handler->OnClick(button->GetButtonId()) : 0;
    if (result) *result = value;
    return true;
  }
  return false;
}

bool CReader_UIManager::UpdateDynamicCommand(FwCmdUI* state, FrameKind frame) {
  if (!state) return false;
  int32_t id = static_cast<int32_t>(state->m_nID);
  for (CReader_MenuItem* item : menu_items_) {
    if (item->GetCommandId() != id) continue;
    if (item->HasComputeEnabledProc()) {
      state->Enable(item->ComputeEnabled() != 0);
      if (frame == FrameKind::kMain && item->IsTitleChanged()) {
        CKL_WideString title = item->GetTitle();
        state->SetText(static_cast<const char16_t*>(title));
        item->SetTitleChanged(0);
      }
    }
    if (item->HasComputeMarkedProc()) state->SetCheck(item->ComputeMarked() != 0 ? 1 : 0);
    return true;
  }
  return false;
}

bool CReader_UIManager::UpdateEnableOverride(FwCmdUI* state) {
  if (!state) return false;
  int32_t id = static_cast<int32_t>(state->m_nID);
  for (CReader_ToolButton* button : button_enable_overrides_) {
    if (button->GetCommandId() == id && button->HasComputeEnabledProc()) {
      state->Enable(button->ComputeEnabled() != 0);
      return true;
    }
  }
  for (CReader_MenuItem* item : menu_enable_overrides_) {
    if (item->GetCommandId() == id && item->HasComputeEnabledProc()) {
      state->Enable(item->ComputeEnabled() != 0);
      return true;
    }
  }
  return false;
}

bool Reader_ExecuteDynamicCommand(int32_t id, int* result) {
  CReader_UIManager* manager = CurrentManager();
  return manager && manager->ExecuteDynamicCommand(id, result);
}

bool Reader_UpdateDynamicCommand(FwCmdUI* state, CReader_UIManager::FrameKind frame) {
  CReader_UIManager* manager = CurrentManager();
  return manager && manager->UpdateDynamicCommand(state, frame);
}

bool Reader_UpdateEnableOverride(FwCmdUI* state) {
  CReader_UIManager* manager = CurrentManager();
  return manager && manager->UpdateEnableOverride(state);
}

// ---- toolbars ----

CReader_Toolbar* CReader_UIManager::CreateToolbar(const CKL_ByteString& name,
                                                  const CKL_WideString& title,
                                                  CReader_ToolbarHandler* handler, int32_t owned) {
  for (CReader_Toolbar* toolbar : toolbars_) {
    if (toolbar->GetName() == name) return nullptr;
  }
  auto* toolbar = new CReader_Toolbar;
  toolbar->SetCommandId(kReaderFirstToolbarCommand + GetToolbarCount());
  toolbars_.push_back(toolbar);
  toolbar->SetName(name);
  toolbar->SetTitle(title);
  toolbar->SetHandler(handler);
  toolbar->SetOwnedByManager(owned);
  for (const char* contextual : kUiManagerContextualToolbars)
    if (name == CKL_ByteString(contextual)) toolbar->SetContextual(1);
  if (handler) handler->OnAttach(toolbar);
  return toolbar;
}

CReader_Toolbar* CReader_UIManager::CreateDropDownToolbar(const CKL_ByteString& name,
                                                          const CKL_WideString& title) {
  CReader_Toolbar* toolbar = CreateToolbar(name, title, nullptr, 1);
  if (toolbar) toolbar->MakeDropDown();
  return toolbar;
}

CReader_Toolbar* CReader_UIManager::FindToolbar(const CKL_ByteString& name, FwWnd* create_in) {
  for (CReader_Toolbar* toolbar : toolbars_) {
    if (toolbar->GetName().EqualNoCase(name)) return toolbar;
  }
  if (!create_in) return nullptr;
  CReader_Toolbar* toolbar = CreateToolbar(name, CKL_WideString(u" "), nullptr, 1);
  IReader_FrameHost* host = FrameHost();
  if (!toolbar || !host) return toolbar;
  HWND frame = host->GetInPlaceFrameWindow();
  if (!frame) frame = host->GetMainFrameWindow();
  const bool tabbed = host->IsTabbedToolbar() != 0;
  toolbar->SetKitStyle(kReaderFoundToolbarKitStyle);
  toolbar->MakeWindow(FwWnd::FromHandlePermanent(frame), tabbed ? SIZE{40, 40} : SIZE{31, 31},
                      tabbed ? SIZE{32, 32} : SIZE{24, 24});
  return toolbar;
}

CReader_ToolbarHandler* CReader_UIManager::GetToolbarHandlerByName(const CKL_ByteString& name) {
  CReader_Toolbar* toolbar = FindToolbar(name, nullptr);
  return toolbar ? toolbar->GetHandler() : nullptr;
}

CReader_ToolbarTabs* CReader_UIManager::GetTabbedToolbar() {
  IReader_FrameHost* host = FrameHost();
  if (!host || !host->IsTabbedToolbar()) return nullptr;
  if (!tabs_) tabs_ = std::make_unique<CReader_ToolbarTabs>(this);
  return tabs_.get();
}

void CReader_UIManager::DockToolbar(CReader_Toolbar* toolbar) {
  IReader_FrameHost* host = FrameHost();
  if (!toolbar || !host) return;
  KitToolbar* bar = toolbar->GetHost()->GetWindow();
  if (!bar || !bar->m_hWnd) return;
  // Embedded, the container's frame would take it; there is none here.
  FwWnd* frame = FwWnd::FromHandlePermanent(host->GetMainFrameWindow());
  bar->EnableDocking(CBRS_ALIGN_ANY);
  if (auto* kit_frame = dynamic_cast<KitFrameWnd*>(frame))
    kit_frame->DockControlBar(bar);
  else if (auto* mdi_frame = dynamic_cast<KitMDIFrameWnd*>(frame))
    mdi_frame->DockControlBar(bar);
}

CReader_Toolbar* CReader_UIManager::FindToolbarById(int32_t command_id) const {
  for (CReader_Toolbar* toolbar : toolbars_) {
    if (toolbar->GetCommandId() == command_id) return toolbar;
  }
  return nullptr;
}

void CReader_UIManager::DecodeShownToolbarPicturesAhead() const {
  std::vector<const CKL_DIBSource*> pictures;
  for (CReader_Toolbar* toolbar : toolbars_) {
    KitToolbar* bar = toolbar ? toolbar->GetBarWnd() : nullptr;
    if (!bar || !bar->m_hWnd || !(::GetWindowLongW(bar->m_hWnd, GWL_STYLE) & WS_VISIBLE)) continue;
    for (int32_t i = 0; i < toolbar->GetButtonCount(); ++i) {
      const CReader_ToolButton* button = toolbar->GetButton(i);
      const KitToolbarButton* kit = button ? button->GetKitButton() : nullptr;
      if (!kit || !kit->m_bVisible) continue;
      if (const CKL_DIBSource* face = button->GetFacePicture()) pictures.push_back(face);
    }
  }
  CReader_PngPicture::DecodeAhead(pictures);
}

int32_t CReader_UIManager::FindToolbarIdByName(const CKL_ByteString& name) const {
  for (CReader_Toolbar* toolbar : toolbars_) {
    if (toolbar->GetName() == name) return toolbar->GetCommandId();
  }
  return 0;
}

void CReader_UIManager::DestroyToolbar(CReader_Toolbar* toolbar) {
  auto it = std::find(toolbars_.begin(), toolbars_.end(), toolbar);
  if (it == toolbars_.end()) return;
  toolbars_.erase(it);
  delete toolbar;
}

void CReader_UIManager::AddToolButton(CReader_ToolButton* button, int32_t owned) {
  if (!button) return;
  button->SetOwnedByToolbar(owned);
  tool_buttons_.push_back(button);
}

bool CReader_UIManager::RemoveToolButtonFromList(CReader_ToolButton* button) {
  auto it = std::find(tool_buttons_.begin(), tool_buttons_.end(), button);
  if (it == tool_buttons_.end()) return false;
  tool_buttons_.erase(it);
  return true;
}

CReader_ToolButton* CReader_UIManager::FindButtonByCommand(int32_t command_id) const {
  for (CReader_ToolButton* button : tool_buttons_) {
    if (button->GetCommandId() == command_id) return button;
  }
  return nullptr;
}

CReader_ToolButton* CReader_UIManager::FindButtonOutsideFavorite(int32_t command_id) const {
  for (CReader_ToolButton* button : tool_buttons_) {
    CReader_Toolbar* toolbar = button->GetToolbar();
    if (toolbar && toolbar->GetName() == kReaderFavoriteToolbar) continue;
    if (button->GetCommandId() == command_id) return button;
  }
  return nullptr;
}

void CReader_UIManager::UpdateButtonEnableOverride(CReader_ToolButton* button, int (*proc)(void*)) {
  if (!button || !button->IsResourceId()) return;
  if (!proc) {
    auto& list = button_enable_overrides_;
    list.erase(std::remove(list.begin(), list.end(), button), list.end());
    return;
  }
  button_enable_overrides_.push_back(button);
}

CReader_Toolbar* CReader_UIManager::FindToolbarByKitWindow(HWND window) const {
  if (!window) return nullptr;
  for (CReader_Toolbar* toolbar : toolbars_) {
    if (toolbar->GetBarHandle() == window) return toolbar;
  }
  return nullptr;
}

CReader_Toolbar* CReader_UIManager::FindToolbarByWindowAndCommand(HWND window,
                                                                  int32_t command_id) const {
  CReader_Toolbar* toolbar = FindToolbarByKitWindow(window);
  return toolbar && toolbar->FindButtonByCommand(command_id) ? toolbar : nullptr;
}

CReader_ToolButton* CReader_UIManager::FindButton(int32_t command_id, HWND window) const {
  CReader_Toolbar* toolbar = FindToolbarByKitWindow(window);
  return toolbar ? toolbar->FindButtonByCommand(command_id) : nullptr;
}

bool CReader_UIManager::OnToolbarDropDown(KitToolbar* bar, UINT command, const RECT& screen) {
  const auto id = static_cast<int32_t>(command);
  CReader_Toolbar* toolbar = bar && bar->m_hWnd ? FindToolbarByKitWindow(bar->m_hWnd) : nullptr;
  if (!toolbar) return FindButtonByCommand(id) != nullptr;
  CReader_ToolButton* button = toolbar->FindButtonByCommand(id);
  if (!button) return false;
  if (CReader_ToolbarHandler* handler = button->GetToolbarHandler()) {
    handler->OnDropDown(button->GetButtonId(), button->GetButtonId(), screen.left, screen.top,
                        screen.right, screen.bottom);
    return true;
  }
  if (!button->HasDropDownProc()) return false;
  button->RunDropDownProc(screen);
  return true;
}

bool CReader_UIManager::OnToolbarTextChanged(KitToolbar* bar, UINT command,
                                             const std::u16string& text) {
  CReader_Toolbar* toolbar = bar && bar->m_hWnd ? FindToolbarByKitWindow(bar->m_hWnd) : nullptr;
  if (!toolbar) return false;
  CReader_ToolButton* button = toolbar->FindButtonByCommand(static_cast<int32_t>(command));
  if (button && button->HasTextChangedProc()) button->RunTextChangedProc(text.c_str());
  return true;
}

void CReader_UIManager::ShowToolbar(CReader_Toolbar* toolbar, int32_t show) {
  IReader_FrameHost* host = FrameHost();
  if (!toolbar || !host || !toolbar->IsFrameManaged()) return;
  KitToolbar* bar = toolbar->GetBarWnd();
  if (!bar || !bar->m_hWnd) return;
  KitTabbedToolbar* tabbed = host->IsTabbedToolbar() ? host->GetTabbedToolbar() : nullptr;
  if (host->IsTabbedToolbar()) {
    if (tabbed) {
      // A contextual toolbar steps off its tab while it is hidden and takes
      // it back when it comes again.
      auto* reader_tabbed =
          toolbar->IsContextual() ? dynamic_cast<CReader_TabbedToolbar*>(tabbed) : nullptr;
      // Shown, the tab window decides whether the bar's window shows (only
      // the active tab's does); hidden, the bar leaves it and hides.
      int tab = tabbed->FindTab(bar->m_hWnd);
      if (show) {
        if (tab < 0)
          tabbed->AddTab(bar, TRUE, FALSE, TRUE);
        else
          tabbed->ShowTab(bar->m_hWnd, TRUE);
        if (reader_tabbed) reader_tabbed->OnToolbarShown(bar->m_hWnd, toolbar->GetName());
      } else {
        if (reader_tabbed && tab >= 0) {
          reader_tabbed->OnToolbarHidden(bar->m_hWnd, toolbar->GetName());
          tab = tabbed->FindTab(bar->m_hWnd);
        }
        if (tab >= 0 && tabbed->GetTabWnd()) tabbed->GetTabWnd()->RemoveTab(tab, TRUE, TRUE);
        bar->ShowWindow(SW_HIDE);
      }
      tabbed->AdjustLayout();
    }
  } else {
    const bool embedded = app_ && app_->IsEmbedded();
    if (!bar->m_bPlaced && !embedded) host->PlaceFloatingToolbar(bar);
    if (host->IsFullScreen()) toolbar->MoveFloatingBarNear(host->GetMainFrameWindow());
    bar->ShowControlBar(show ? TRUE : FALSE, FALSE, FALSE);
    if (HWND parent = GetParent(bar->m_hWnd)) RedrawWindow(parent, nullptr, nullptr, kRedrawNow);
  }
  if (tabbed && tabbed->GetTabWnd() && tabbed->GetTabWnd()->m_hWnd)
    RedrawWindow(tabbed->GetTabWnd()->m_hWnd, nullptr, nullptr, kRedrawNow);
}

void CReader_UIManager::ActivateToolbarTab(CReader_Toolbar* toolbar) {
  IReader_FrameHost* host = FrameHost();
  if (!toolbar || !host || !host->IsTabbedToolbar()) return;
  HWND bar = toolbar->GetBarHandle();
  KitTabbedToolbar* tabbed = host->GetTabbedToolbar();
  if (!bar || !tabbed || !tabbed->GetTabWnd()) return;
  // The tab window hides the bars of the other tabs: a shown toolbar is
  // one whose tab shows.
  int tab = tabbed->FindTab(bar);
  if (tab >= 0 && tabbed->GetTabWnd()->IsTabVisible(tab)) tabbed->GetTabWnd()->SetActiveTab(tab);
}

// ---- docking layouts, views and preferences ----

CReader_DockLayout* CReader_UIManager::NewFrameLayout(HWND frame) {
  constexpr size_t kLayoutBuckets = 10000;
  if (!frame_layouts_) {
    frame_layouts_ = std::make_unique<std::unordered_map<HWND, CReader_DockLayout*>>();
    frame_layouts_->rehash(kLayoutBuckets);
  }
  auto* layout = new CReader_DockLayout(frame);
  (*frame_layouts_)[frame] = layout;
  return layout;
}

void CReader_UIManager::DeleteFrameLayout(CReader_DockLayout* layout) {
  if (!layout) return;
  // The frame stays a key, but no longer answers the freed layout.
  if (frame_layouts_) {
    for (auto& entry : *frame_layouts_) {
      if (entry.second == layout) entry.second = nullptr;
    }
  }
  delete layout;
}

CReader_DockLayout* CReader_UIManager::GetFrameLayout(HWND frame) const {
  if (!frame_layouts_) return nullptr;
  auto it = frame_layouts_->find(frame);
  return it == frame_layouts_->end() ? nullptr : it->second;
}

void CReader_UIManager::ShowDockBar(const CKL_ByteString& bar_name, int32_t show) {
  IReader_FrameHost* host = FrameHost();
  if (!host || !host->GetActiveView()) return;
  CReader_DockLayout* layout = GetFrameLayout(host->GetActiveViewFrame());
  if (layout) layout->ShowBar(static_cast<const char*>(bar_name), show != 0);
}

void CReader_UIManager::ShowFileMessage(const CKL_WideString& text) {
  IReader_FrameHost* host = FrameHost();
  Reader_ShowFileMessage(host ? host->GetMainFrameWindow() : nullptr, text);
}

int32_t CReader_UIManager::AddPreferencePage(FwWnd* tab_sheet, const CKL_WideString& title,
                                             FwWnd* page, int32_t order) {
  IReader_FrameHost* host = FrameHost();
  return host && tab_sheet ? host->AddTabSheetPage(tab_sheet, title, page, order) : 0;
}

void CReader_UIManager::ShowDocumentProperties(const CKL_WideString& page_name) {
  IReader_FrameHost* host = FrameHost();
  HWND view = host ? host->GetActiveView() : nullptr;
  if (!view) return;
  CKL_WideString previous = g_properties_page;
  g_properties_page = page_name;
  SendMessageW(view, WM_COMMAND, kDocumentPropertiesCommand, 0);
  g_properties_page = previous;
}

CKL_WideString Reader_GetDocumentPropertiesPage() { return g_properties_page; }

FwWnd* CReader_UIManager::GetTabSheetPage(FwWnd* window) {
  IReader_FrameHost* host = FrameHost();
  return host && window ? host->GetTabSheetPage(window) : nullptr;
}

int32_t CReader_UIManager::AddPreferencesDialogPage(FwWnd* dialog, const CKL_WideString& name,
                                                    FwWnd* page) {
  IReader_FrameHost* host = FrameHost();
  return host && dialog ? host->AddPreferencesDialogPage(dialog, name, page) : 0;
}

void CReader_UIManager::ShowPreferences(const CKL_WideString& page_name) {
  IReader_FrameHost* host = FrameHost();
  if (!host) return;
  HWND parent = host->GetInPlaceFrameWindow();
  if (!parent) parent = host->GetMainFrameWindow();
  host->RunPreferences(parent, page_name);
}

void CReader_UIManager::ShowChildFrameViews(HWND child_frame, int32_t show) {
  IReader_FrameHost* host = FrameHost();
  if (!host || !child_frame || !host->IsDocumentChildFrame(child_frame)) return;
  if (HWND views = host->GetChildFrameViewContainer(child_frame))
    ShowWindow(views, show ? SW_SHOW : SW_HIDE);
}

void CReader_UIManager::ShowChildFrameBars(HWND child_frame, int32_t show) {
  IReader_FrameHost* host = FrameHost();
  if (!host || !child_frame || !host->IsDocumentChildFrame(child_frame)) return;
  if (CReader_DockLayout* layout = GetFrameLayout(child_frame)) layout->ShowBars(show != 0);
}

HWND CReader_UIManager::GetActiveChildFrameWindow() {
  IReader_FrameHost* host = FrameHost();
  return host ? host->GetActiveChildFrame() : nullptr;
}

// ---- themer, panels, callbacks, filters ----

COLORREF CReader_DialogThemer::GetBackgroundColor(HWND window) {
  return window ? Reader_GetThemeBackColor(window) : 0;
}

int32_t CReader_DialogThemer::ApplyTheme(HWND window) { return Reader_ApplyWindowTheme(window); }

int32_t CReader_DialogThemer::Remove(HWND window) {
  CKL_SubClassWnd* hook = window ? CKL_SubClassWnd::FindFirstHook(window) : nullptr;
  for (; hook; hook = hook->GetNextHook()) {
    if (hook->IsKindOf(&CReader_WndTheme::kClass) || hook->IsKindOf(&CReader_DialogTheme::kClass) ||
        hook->IsKindOf(&CReader_TabCtrlTheme::kClass))
      break;
  }
  if (!hook) return 0;
  hook->HookWindow(static_cast<HWND>(nullptr));
  delete hook;
  return 1;
}

CReader_DialogThemer* CReader_UIManager::GetThemer() {
  if (!themer_) themer_ = std::make_unique<CReader_DialogThemer>();
  return themer_.get();
}

int32_t CReader_UIManager::RegisterPanel(CReader_TaskPageProvider* panel) {
  panels_.push_back({panel, kReaderFirstPanelCommand + static_cast<int32_t>(panels_.size())});
  return 1;
}

int32_t CReader_UIManager::ShowPanelPage(const CKL_ByteString& name, int32_t show) {
  IReader_FrameHost* host = FrameHost();
  if (!host) return 0;
  if (!show) {
    if (host->GetTaskPanePage().IsEmpty() || !(host->GetTaskPanePage() == name)) return 0;
    host->HideTaskPane();
    return 1;
  }
  host->ShowTaskPanePage(name);
  return 0;
}

int32_t CReader_UIManager::GetPanelIdAt(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(panels_.size())) return -1;
  return panels_[index].command_id;
}

CReader_TaskPageProvider* CReader_UIManager::GetPanelAt(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(panels_.size())) return nullptr;
  return panels_[index].panel;
}

CReader_TaskPageProvider* CReader_UIManager::FindPanelById(int32_t id) const {
  for (const PanelRegistration& record : panels_) {
    if (record.command_id == id) return record.panel;
  }
  return nullptr;
}

int32_t CReader_UIManager::FindPanelIdByName(const CKL_ByteString& name) const {
  for (const PanelRegistration& record : panels_) {
    if (record.panel && record.panel->GetName() == name) return record.command_id;
  }
  return 0;
}

void CReader_UIManager::ReleasePanels() {
  while (!panels_.empty()) {
    CReader_TaskPageProvider* panel = panels_.back().panel;
    panels_.pop_back();
    if (panel) panel->Release();
  }
}

int32_t CReader_UIManager::RegisterNamedCallback(const CKL_ByteString& name,
                                                 Reader_NamedCallbackProc proc, void* data) {
  named_callbacks_.push_back({name, proc, data});
  return 1;
}

int32_t CReader_UIManager::UnregisterNamedCallback(const CKL_ByteString& name,
                                                   Reader_NamedCallbackProc proc) {
  for (size_t i = named_callbacks_.size(); i-- > 0;) {
    if (named_callbacks_[i].name == name && named_callbacks_[i].proc == proc) {
      named_callbacks_.erase(named_callbacks_.begin() + static_cast<ptrdiff_t>(i));
      break;
    }
  }
  return 1;
}

void CReader_UIManager::FireNamedCallback(void* argument, const CKL_ByteString& name) {
  // By index, re-reading the size: a procedure may register or unregister.
  for (size_t i = named_callbacks_.size(); i-- > 0;) {
    if (i >= named_callbacks_.size()) continue;
    NamedCallback record = named_callbacks_[i];
    if (record.name == name && record.proc) record.proc(record.data, argument);
  }
}

void CReader_UIManager::GetSizePair(int32_t* first, int32_t* second) {
  if (first) *first = size_pair_[0];
  if (second) *second = size_pair_[1];
}

void CReader_UIManager::RecalcFrameLayout() {
  if (IReader_FrameHost* host = FrameHost()) host->RecalcLayout();
}

intptr_t CReader_UIManager::GetTabBarExtra() {
  IReader_FrameHost* host = FrameHost();
  return host ? host->GetTabBarExtraItem() : 0;
}

int32_t CReader_UIManager::ShowTabBarExtra(int32_t count) {
  // The companion window's place at the right end of the bar.
  constexpr int kCompanionWidth = 160;
  constexpr int kCompanionHeight = 25;
  IReader_FrameHost* host = FrameHost();
  if (count < 0 || !host) return 0;
  HWND bar = host->GetDocumentTabBar();
  if (!bar) return 0;
  HWND companion = host->GetTabBarCompanion();
  intptr_t extra = host->GetTabBarExtraItem();
  if (count == 0) {
    host->SetTabBarExtraArea(0);
    if (companion) ShowWindow(companion, SW_HIDE);
    host->RemoveTabBarItem(extra);
  } else {
    host->SetTabBarExtraArea(count);
    if (companion) {
      RECT client{};
      GetClientRect(bar, &client);
      SetWindowPos(companion, nullptr, client.right - kCompanionWidth, 0, kCompanionWidth,
                   kCompanionHeight, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (!host->TabBarHasItem(extra)) host->AddTabBarItem(extra);
  }
  PostMessageW(bar, WM_SIZE, SIZE_RESTORED, 0);
  return 1;
}

int32_t CReader_UIManager::AddCommandFilter(CReader_CommandFilter* filter) {
  command_filters_.push_back(filter);
  return 1;
}

int32_t CReader_UIManager::RemoveCommandFilter(CReader_CommandFilter* filter) {
  auto it = std::find(command_filters_.rbegin(), command_filters_.rend(), filter);
  if (it != command_filters_.rend()) command_filters_.erase(std::next(it).base());
  return 1;
}

bool CReader_UIManager::QueryCommandFilters(const CKL_ByteString& name, int32_t id, int32_t code,
                                            void* extra) {
  for (CReader_CommandFilter* filter : command_filters_) {
    if (filter && filter->Filter(name, id, code, extra) != 0) return true;
  }
  return false;
}

// ---- message boxes ----

int32_t CReader_UIManager::MessageBox(const CKL_WideString& text, uint32_t style,
                                      const CKL_WideString& caption, Reader_MessageBoxCheck* check,
                                      int32_t extended, HWND owner) {
  CKL_WideString program_name;
  Reader_LoadString(program_name, kProgramNameString);
  if ((style & 0xF) > 5 || check || extended) {
    CKL_WideString title = caption;
    if (title.IsEmpty()) {
      CKL_WideString configured;
      CReader_ProfStore* store = app_ ? app_->GetDeploymentStore() : nullptr;
      if (store &&
          store->GetString(nullptr, nullptr, u"Preferences", u"MainFrameName", "Title",
                           &configured) &&
          !configured.IsEmpty())
        title = configured;
      else
        title = program_name;
    }
    if (!owner) {
      IReader_FrameHost* host = FrameHost();
      if (host && host->IsInPlaceDocFrame())
        owner = host->GetInPlaceFrameWindow();
      else
        owner = Reader_MessageBoxOwnerFromActive(host ? host->GetMainFrameWindow() : nullptr);
    }
    return Reader_KitMessageBox(owner, text, title, style, check);
  }
  return Reader_OwnMessageBox(owner, text, style);
}

int32_t CReader_UIManager::ShowSearchingMessage() {
  CKL_WideString text;
  Reader_LoadString(text, kSearchingString);
  MessageBox(text, kUiManagerInformationIcon, CKL_WideString(), nullptr, 0, nullptr);
  return 1;
}

// ---- installation ----

void Reader_InstallUIManager() {
  Reader_UIManagerHooks hooks;
  hooks.create = [](CReader_App* app) -> CReader_UIManager* { return new CReader_UIManager(app); };
  hooks.release_panels = [](CReader_UIManager* manager) { manager->ReleasePanels(); };
  hooks.destroy = [](CReader_UIManager* manager) { delete manager; };
  hooks.query = [](CReader_UIManager* manager, intptr_t value) -> intptr_t {
    const auto* name = reinterpret_cast<const CKL_ByteString*>(value);
    return name && manager->ExecuteMenuItemByName(*name) ? 1 : 0;
  };
  Reader_SetUIManagerHooks(hooks);
}
