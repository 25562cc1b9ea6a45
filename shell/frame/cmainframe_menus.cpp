// The main frame's menus: trimming the menus and default toolbars to this
// edition, the task-pane items, and the bar, page and document-tab context
// menus.
#include "shell/frame/cmainframe.h"

#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_view.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/kit/kit_workspace.h"
#include "platform/system/win_module.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"

namespace cmainframe_menus {

// An item to delete: found by text in the pop-up reached through `path`
// (pop-up texts from the top; empty: the menu itself).
struct MenuCut {
  std::initializer_list<const char16_t*> path;
  const char16_t* item;
};

// The main menu's captions and, cut for cut, its item names.
const MenuCut kCaptionCuts[] = {
    {{u"&Tools"}, u"&Modify Content..."},
    {{u"&Tools"}, u"&Change Skin..."},
    {{u"&Tools"}, u"Change &Toolbar Mode..."},
    {{u"&Tools"}, u"Prefere&nces..."},
    {{u"&File", u"Create PD&F"}, u"F&rom File..."},
    {{u"&File"}, u"Create PD&F"},
    {{u"&File"}, u"&Open..."},
    {{u"&File"}, u"Save &As..."},
    {{u"&File"}, u"&Print..."},
    {{u"&File"}, u"&Email..."},
    {{u"&File"}, u"E&xit"},
    {{u"&View"}, u"&Status Bar"},
    {{}, u"&Help"},
};
const MenuCut kNameCuts[] = {
    {{u"Tools"}, u"ModifyContentWithEditor"},
    {{u"Tools"}, u"CustomSkin"},
    {{u"Tools"}, u"ChangeToolbarMode"},
    {{u"Tools"}, u"GeneralPrefs"},
    {{u"File", u"NewDocument"}, u"NewDocFromFile"},
    {{u"File"}, u"NewDocument"},
    {{u"File"}, u"Open"},
    {{u"File"}, u"SaveAs"},
    {{u"File"}, u"Print"},
    {{u"File"}, u"AcroSendMail:SendMail"},
    {{u"File"}, u"Quit"},
    {{u"View"}, u"ShowHideStatusBar"},
    {{}, u"Help"},
};

void Cut(HMENU menu, const MenuCut& cut) {
  for (const char16_t* popup : cut.path) {
    const int at = menu ? CMainFrame::FindMenuItemByText(menu, popup) : -1;
    menu = at >= 0 ? GetSubMenu(menu, at) : nullptr;
  }
  const int at = menu ? CMainFrame::FindMenuItemByText(menu, cut.item) : -1;
  if (at >= 0) DeleteMenu(menu, static_cast<UINT>(at), MF_BYPOSITION);
}

// What the edition removes from or hides on the default toolbars; a
// command of 0 names the button by `name` instead.
enum class ButtonEdit { kRemove, kHide, kShow };
struct ButtonRule {
  const char* toolbar;
  int32_t command;
  const char* name;
  ButtonEdit edit;
};
const ButtonRule kButtonRules[] = {
    {"Basic", 33275, nullptr, ButtonEdit::kRemove},
    {"Basic", 57601, nullptr, ButtonEdit::kRemove},
    {"Basic", 2264, nullptr, ButtonEdit::kRemove},
    {"Basic", 57607, nullptr, ButtonEdit::kRemove},
    {"Basic", 57603, nullptr, ButtonEdit::kHide},
    {"Basic", 2229, nullptr, ButtonEdit::kHide},
    {"Basic", 0, "SnapShot", ButtonEdit::kHide},
    {"Edit", 0, "RectLink", ButtonEdit::kHide},
    {"Edit", 0, "QuadLink", ButtonEdit::kHide},
    {"Drawing", 0, "Measure Separator", ButtonEdit::kHide},
    {"Drawing", 0, "Distance Tool", ButtonEdit::kHide},
    {"Drawing", 0, "Perimeter Tool", ButtonEdit::kHide},
    {"Drawing", 0, "Area Tool", ButtonEdit::kHide},
    {"Drawing", 0, "Cloudy Tool", ButtonEdit::kHide},
    {"Drawing", 0, "Polygon Tool", ButtonEdit::kHide},
    {"Drawing", 0, "PolyLine Tool", ButtonEdit::kHide},
    {"View", 0, "Loupe Tool", ButtonEdit::kHide},
    {"View", 0, "Magnifier Tool", ButtonEdit::kHide},
    {"View", 2227, nullptr, ButtonEdit::kShow},
    {"View", 2228, nullptr, ButtonEdit::kShow},
    {"View", 2222, nullptr, ButtonEdit::kHide},
    {"Comments", 0, "File Attachment", ButtonEdit::kHide},
    {"Comments", 0, "Typewriter", ButtonEdit::kHide},
};

// A Windows menu resource with its first pop-up, destroyed on scope exit.
class LoadedMenu {
 public:
  explicit LoadedMenu(UINT id)
      : id_(id), menu_(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id))) {}
  ~LoadedMenu() {
    if (menu_) DestroyMenu(menu_);
  }
  LoadedMenu(const LoadedMenu&) = delete;
  LoadedMenu& operator=(const LoadedMenu&) = delete;
  HMENU Popup() const { return menu_ ? GetSubMenu(menu_, 0) : nullptr; }
  void Translate() const {
    if (menu_) Reader_TranslateMenu(GetModuleHandleW(nullptr), menu_, MAKEINTRESOURCEW(id_));
  }
  void DeleteText(const char16_t* text) const {
    if (HMENU popup = Popup()) {
      const int at = CMainFrame::FindMenuItemByText(popup, text);
      if (at >= 0) DeleteMenu(popup, static_cast<UINT>(at), MF_BYPOSITION);
    }
  }

 private:
  UINT id_;
  HMENU menu_;
};

// The menu model of a context menu: items titled by the translated menu and
// named by the untranslated one.
std::unique_ptr<CReader_Menu> BuildMenu(const LoadedMenu& translated,
                                        const LoadedMenu& untranslated) {
  if (!translated.Popup()) return nullptr;
  auto menu = std::make_unique<CReader_Menu>();
  menu->LoadFromMenu(translated.Popup(), untranslated.Popup());
  return menu;
}

void RemoveByName(CReader_Menu* menu, const char* name) {
  if (CReader_MenuItem* item = menu->FindItemByName(CKL_ByteString(name), false))
    menu->RemoveItem(item);
}

CReader_UIManager* UIManager() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetUIManager() : nullptr;
}

}  // namespace cmainframe_menus

int CMainFrame::FindMenuItemByText(HMENU menu, const char16_t* text) {
  if (!menu || !text || !*text) return -1;
  const std::u16string wanted(text);
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char16_t buffer[256] = {};
    const int length = GetMenuStringW(menu, static_cast<UINT>(i), buffer,
                                      static_cast<int>(std::size(buffer)), MF_BYPOSITION);
    if (length > 0 && wanted == buffer) return i;
  }
  return -1;
}

int CMainFrame::FindMenuButtonIndex(CPDF_ReaderMenuBar* bar, CReader_MenuItem* item) {
  KitToolbarMenuButton* button = item ? item->GetKitButton() : nullptr;
  if (!bar || !button) return -1;
  for (int i = 0; i < bar->GetCount(); ++i)
    if (bar->GetButton(i) == button) return i;
  return -1;
}

void CMainFrame::SetMenuItemText(CReader_MenuItem* item, const CKL_WideString& title,
                                 const CKL_WideString* tooltip) {
  if (!item) return;
  // SetTitle tells the shown menu, which the next update pass redraws.
  item->SetTitle(title);
  if (tooltip) item->SetTooltip(*tooltip);
}

void CMainFrame::TrimMainMenus(HMENU captions, HMENU names) {
  for (const cmainframe_menus::MenuCut& cut : cmainframe_menus::kCaptionCuts)
    cmainframe_menus::Cut(captions, cut);
  for (const cmainframe_menus::MenuCut& cut : cmainframe_menus::kNameCuts)
    cmainframe_menus::Cut(names, cut);
}

void CMainFrame::RemoveBuiltInEmailButton() {
  // The edition mails through a plug-in whose own "Email" button takes the
  // built-in one's place: it must be gone before the modules add theirs.
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_Toolbar* basic = ui ? ui->FindToolbar(CKL_ByteString("Basic"), nullptr) : nullptr;
  if (CReader_ToolButton* email = basic ? basic->FindButtonById(2289) : nullptr)
    basic->RemoveButton(email);
}

void CMainFrame::TrimDefaultToolbars() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (CReader_Toolbar* edit = ui->FindToolbar(CKL_ByteString("Edit"), nullptr)) {
    if (edit->GetButtonCount() > 0) edit->RemoveButtonAt(0);
  }
  using cmainframe_menus::ButtonEdit;
  for (const cmainframe_menus::ButtonRule& rule : cmainframe_menus::kButtonRules) {
    CReader_Toolbar* toolbar = ui->FindToolbar(CKL_ByteString(rule.toolbar), nullptr);
    if (!toolbar) continue;
    CReader_ToolButton* button = rule.command
                                     ? toolbar->FindButtonById(rule.command)
                                     : toolbar->FindButtonByName(CKL_ByteString(rule.name));
    if (!button) continue;
    if (rule.edit == ButtonEdit::kRemove)
      toolbar->RemoveButton(button);
    else
      button->SetButtonVisible(rule.edit == ButtonEdit::kShow);
  }
  ApplyEmailToolbarPolicy();
  // The groups that lost their buttons lose their separators too.
  for (const char* name : {"Basic", "View", "Edit"})
    if (CReader_Toolbar* toolbar = ui->FindToolbar(CKL_ByteString(name), nullptr))
      toolbar->UpdateSeparators();
}

std::vector<CReader_MenuItem*> CMainFrame::FindTaskPaneItems() const {
  std::vector<CReader_MenuItem*> items;
  const CKL_ByteString task_panes("TaskPanes");
  if (CReader_Menu* view = menu_model_->GetSubMenuByName(CKL_ByteString("View"), false)) {
    if (CReader_MenuItem* item = view->FindItemByName(task_panes, false)) items.push_back(item);
  }
  if (tabbed_mode_ && start_menu_) {
    CReader_MenuItem* setting = start_menu_->FindItemByName(CKL_ByteString("ViewSetting"), true);
    CReader_Menu* sub = setting ? setting->GetSubMenu() : nullptr;
    if (CReader_MenuItem* item = sub ? sub->FindItemByName(task_panes, false) : nullptr)
      items.push_back(item);
  }
  return items;
}

void CMainFrame::AddTaskPaneMenuItems(int refresh_titles) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui || !menu_model_) return;
  std::vector<CReader_Menu*> menus;
  for (CReader_MenuItem* item : FindTaskPaneItems())
    if (item->GetSubMenu()) menus.push_back(item->GetSubMenu());
  for (int32_t i = 0; CReader_TaskPageProvider* page = ui->GetPanelAt(i); ++i) {
    const int32_t command = ui->GetPanelIdAt(i);
    CKL_WideString title = page->GetTitle();
    if (title.IsEmpty())
      title = CKL_WideString::FromLocal(static_cast<const char*>(page->GetName()));
    const CKL_WideString tooltip = page->GetTooltip();
    for (CReader_Menu* menu : menus) {
      if (CReader_MenuItem* item = menu->FindItemByCommand(command, false)) {
        if (refresh_titles) SetMenuItemText(item, title, tooltip.IsEmpty() ? nullptr : &tooltip);
        continue;
      }
      auto* item = new CReader_MenuItem;
      item->SetName(page->GetName());
      item->SetCommandId(command);
      item->SetTitleField(title);
      item->SetTooltip(tooltip);
      if (!menu->InsertItem(item, 0, 1)) delete item;
    }
  }
}

void CMainFrame::ShowTaskPaneMenuItems() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui || !menu_model_) return;
  // One page needs no choice of pages: the item goes.
  if (ui->GetPanelAt(1)) {
    AddTaskPaneMenuItems(0);
    return;
  }
  for (CReader_MenuItem* item : FindTaskPaneItems()) item->SetVisible(0);
}

void CMainFrame::ShowBarContextMenu(int x, int y) {
  using cmainframe_menus::LoadedMenu;
  if (IsReadMode()) return;
  LoadedMenu translated(kBarsMenuId);
  LoadedMenu untranslated(kBarsMenuId);
  translated.DeleteText(u"Stat&usBar");
  untranslated.DeleteText(u"Stat&usBar");
  translated.Translate();
  std::unique_ptr<CReader_Menu> menu = cmainframe_menus::BuildMenu(translated, untranslated);
  if (!menu) return;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (tabbed_mode_) {
    for (const char* name : {"&Basic", "&View", "&Edit"})
      cmainframe_menus::RemoveByName(menu.get(), name);
    // The separator that followed them now leads the menu.
    if (menu->GetItemCount() > 0 && menu->GetItem(0)->IsSeparator())
      menu->RemoveItem(menu->GetItem(0));
    for (const char* name : {"&Reset Toolbars", "Doc&k All Toolbars"})
      cmainframe_menus::RemoveByName(menu.get(), name);
    CReader_Toolbar* favorite = ui ? ui->FindToolbar(CKL_ByteString("Favorite"), nullptr) : nullptr;
    if (favorite) {
      CKL_WideString format;
      Reader_LoadString(format, kShowToolbarFormatString);
      CKL_WideString title;
      title.Format(static_cast<const char16_t*>(format),
                   static_cast<const char16_t*>(favorite->GetTitle()));
      auto* item = new CReader_MenuItem;
      item->SetName(favorite->GetName());
      item->SetCommandId(ui->FindToolbarIdByName(favorite->GetName()));
      item->SetTitleField(title);
      if (!menu->InsertItem(item, 0, 1)) delete item;
    }
  }
  if (ui) ui->FireNamedCallback(menu.get(), CKL_ByteString("Toolbar"));
  if (tabbed_mode_) cmainframe_menus::RemoveByName(menu.get(), "Me&nuBar");
  UINT toolbar_command = 0;
  RunChosenItem(TrackBarMenu(menu.get(), this, x, y, !tabbed_mode_, &toolbar_command));
  if (toolbar_command && m_hWnd) SendMessageW(m_hWnd, WM_COMMAND, toolbar_command, 0);
}

CReader_MenuItem* CMainFrame::TrackBarMenu(CReader_Menu* menu, FwWnd* window, int32_t x, int32_t y,
                                           bool toolbars, UINT* command) {
  if (command) *command = 0;
  KitToolbarMenuButton* entries = menu ? menu->GetKitMenuButton() : nullptr;
  CReader_App* app = Reader_GetApp();
  if (!entries || !app) return nullptr;
  // After the modules' additions: they place their items by the menu's
  // own positions, which the toolbar entries would shift.
  if (toolbars)
    Reader_InsertToolbarMenuItems(Reader_GetToolbarModel(), entries, kViewToolbarCommand, FALSE);
  HMENU shown = entries->CreateMenu();
  if (!shown) return nullptr;
  // The popup's owner may be a hidden window that no command update
  // reaches, so the frame's handlers give their entries' checks and states
  // here; entries without a handler keep the states their menu gave them.
  if (window) FwUpdateMenuCmdUI(window, shown, FALSE);
  const uint32_t chosen = app->TrackPopupMenu(shown, x, y, 1, window ? window->m_hWnd : nullptr, 0);
  DestroyMenu(shown);
  if (!chosen) return nullptr;
  if (CReader_MenuItem* item = menu->FindItemByCommand(static_cast<int32_t>(chosen), true))
    return item;
  if (command) *command = chosen;
  return nullptr;
}

void CMainFrame::RunChosenItem(CReader_MenuItem* item) {
  if (!item || item->IsSeparator()) return;
  // Items of the frame's own commands answer the frame's update pass, the
  // others their modules' procedures.
  if (item->HasComputeEnabledProc() && !item->ComputeEnabled()) return;
  if (item->HasExecuteProc()) {
    item->Execute();
    return;
  }
  if (m_hWnd) SendMessageW(m_hWnd, WM_COMMAND, static_cast<WPARAM>(item->GetCommandId()), 0);
}

int CMainFrame::ShowPageContextMenu(POINT point, UINT flags) {
  using cmainframe_menus::LoadedMenu;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui) ui->SetContextMenuPoint(point, flags);
  // A full screen without its menu bar shows no menus either.
  if (KitMDIFrameWnd::IsFullScreen() && !IsMenuBarShown()) return 0;
  // Once an in-place frame was made the run stays embedded.
  const bool embedded = (app_ && app_->IsEmbedded()) || Reader_GetRuntimeState().bInPlace;
  const UINT id = embedded ? kEmbeddedPageMenuId : kPageMenuId;
  LoadedMenu translated(id);
  LoadedMenu untranslated(id);
  if (embedded) {
    for (const LoadedMenu* menu : {&translated, &untranslated})
      if (HMENU popup = menu->Popup()) DeleteMenu(popup, kPreferencesCommand, MF_BYCOMMAND);
  }
  translated.Translate();
  std::unique_ptr<CReader_Menu> menu = cmainframe_menus::BuildMenu(translated, untranslated);
  if (!menu) return 1;
  if (IsMenuBarShown()) cmainframe_menus::RemoveByName(menu.get(), "Show &Menu Bar");
  if (embedded && toolbars_hidden_) cmainframe_menus::RemoveByName(menu.get(), "Show Tool&Bars");
  if (ui) ui->FireNamedCallback(menu.get(), CKL_ByteString("Page"));
  RunChosenItem(menu->TrackPopup(this, point.x, point.y));
  return 1;
}

void CMainFrame::ShowDocumentTabMenu(POINT screen) {
  HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTabMenuId));
  if (!menu) return;
  // Printing tabs belongs to the print piece's frame; this edition has
  // only the close commands.
  if (HMENU popup = GetSubMenu(menu, 0)) {
    for (UINT position : {7u, 6u, 5u}) DeleteMenu(popup, position, MF_BYPOSITION);
    Reader_TranslateMenu(GetModuleHandleW(nullptr), menu, MAKEINTRESOURCEW(kTabMenuId));
    KitContextMenuManager fallback;
    KitWorkspace* workspace = KitWorkspace::GetInstance();
    KitContextMenuManager* manager = workspace && workspace->GetContextMenuManager()
                                         ? workspace->GetContextMenuManager()
                                         : &fallback;
    manager->ShowPopupMenu(popup, screen.x, screen.y, m_hWnd);
  }
  DestroyMenu(menu);
}

void CMainFrame::OnContextMenu(FwWnd* wnd, POINT screen) {
  // The document area: its client window and the tab strips on it.
  if (wnd && m_hWndMDIClient &&
      (wnd->m_hWnd == m_hWndMDIClient || FwDynamicDowncast<KitMDITabWnd>(wnd))) {
    ShowDocumentTabMenu(screen);
    return;
  }
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  if (screen.y - window.top <= GetSystemMetrics(SM_CYCAPTION)) {
    DefWindowProcW(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd ? wnd->m_hWnd : nullptr),
                   MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    return;
  }
  if (FwView* view = Reader_GetActiveView(); view && view->m_hWnd) {
    RECT client{};
    ::GetClientRect(view->m_hWnd, &client);
    MapWindowPoints(view->m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (PtInRect(&client, screen)) return;
  }
  ShowBarContextMenu(screen.x, screen.y);
}

int CMainFrame::ShowMenuBarItemAt(const char* name, POINT screen) {
  CReader_MenuItem* item =
      menu_model_ ? menu_model_->FindItem(CKL_ByteString(name), false) : nullptr;
  CReader_Menu* menu = item ? item->GetSubMenu() : nullptr;
  if (!menu) return 0;
  RunChosenItem(menu->TrackPopup(this, screen.x, screen.y));
  return 1;
}

int CMainFrame::ShowStartMenuAt(POINT screen) {
  if (!start_menu_) return 0;
  RunChosenItem(start_menu_->TrackPopup(this, screen.x, screen.y));
  return 1;
}
