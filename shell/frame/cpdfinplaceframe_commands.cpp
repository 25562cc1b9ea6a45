// The in-place frame's commands, keys, menus, bottom-edge status popup and
// read mode.
#include <algorithm>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/bars/creader_readmodebar.h"
#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/core/config/creader_acceltable.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/cpdfinplaceframe.h"

namespace cpdfinplaceframe_commands {

constexpr UINT kBasicToolbar = 2278;
constexpr UINT kViewToolbar = 2280;
constexpr UINT kEditToolbar = 33246;
constexpr UINT kLeftAlone = 2282;
constexpr UINT kResetToolbars = 2283;
constexpr UINT kToggleToolbars = 2288;
constexpr UINT kDockAllToolbars = 33250;
constexpr UINT kShowStatusBar = 33262;
constexpr UINT kAutoHideStatusBar = 33268;
constexpr UINT kHideStatusBar = 33269;
constexpr UINT kFirstToolbarRange = 45051;
constexpr UINT kLastToolbarRange = 45400;
constexpr UINT kHideToolbarsString = 2110;
constexpr UINT kShowToolbarsString = 2111;
// The bars menu's status-bar sub-menu, and the items an embedded run
// leaves out of it.
constexpr UINT kStatusSubMenuPosition = 9;
constexpr UINT kCustomizeCommand = 2363;
constexpr UINT kMenuBarCommand = 2257;
// The View menu's read-mode pictures.
constexpr KL_UINT32 kMenuImageOn = 1115;
constexpr KL_UINT32 kMenuImageOff = 1122;
// The clipboard commands an edit field keeps for itself.
constexpr UINT kCopyCommand = 57634;
constexpr UINT kCutCommand = 57635;
constexpr UINT kPasteCommand = 57637;
constexpr UINT kSelectAllCommand = 57642;
constexpr UINT kMinusKey = 189;
constexpr UINT kPlusKey = 187;

constexpr FwCmdEntry kEntries[] = {
    FwOnCommandRange<&CPDFInPlaceFrame::OnToolbarCommand>(kBasicToolbar, kBasicToolbar),
    FwOnCommandRange<&CPDFInPlaceFrame::OnToolbarCommand>(kViewToolbar, kViewToolbar),
    FwOnCommandRange<&CPDFInPlaceFrame::OnToolbarCommand>(kEditToolbar, kEditToolbar),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdateToolbarCommand>(kBasicToolbar),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdateToolbarCommand>(kViewToolbar),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdateToolbarCommand>(kEditToolbar),
    FwOnCommand<&CPDFInPlaceFrame::OnIgnored>(kLeftAlone),
    FwOnCommand<&CPDFInPlaceFrame::OnResetToolbars>(kResetToolbars),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdateAlwaysEnabled>(kResetToolbars),
    FwOnCommand<&CPDFInPlaceFrame::OnToggleToolbars>(kToggleToolbars),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdateToggleToolbars>(kToggleToolbars),
    FwOnCommand<&CPDFInPlaceFrame::OnDockAllToolbars>(kDockAllToolbars),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdateDockAllToolbars>(kDockAllToolbars),
    FwOnCommand<&CPDFInPlaceFrame::OnShowStatusBar>(kShowStatusBar),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdateShowStatusBar>(kShowStatusBar),
    FwOnCommand<&CPDFInPlaceFrame::OnAutoHideStatusBar>(kAutoHideStatusBar),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdateAutoHideStatusBar>(kAutoHideStatusBar),
    FwOnCommand<&CPDFInPlaceFrame::OnHideStatusBar>(kHideStatusBar),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdateHideStatusBar>(kHideStatusBar),
    FwOnCommand<&CPDFInPlaceFrame::OnPreferences>(kPreferencesCommand),
    FwOnUpdate<&CPDFInPlaceFrame::OnUpdatePreferences>(kPreferencesCommand),
    FwOnCommandRange<&CPDFInPlaceFrame::OnToolbarRange>(kFirstToolbarRange, kLastToolbarRange),
    FwOnUpdateRange<&CPDFInPlaceFrame::OnUpdateToolbarRange>(kFirstToolbarRange, kLastToolbarRange),
    FwOnCommandRange<&CPDFInPlaceFrame::OnModuleCommand>(kFirstDynamicCommand, kLastDynamicCommand),
    FwOnUpdateRange<&CPDFInPlaceFrame::OnUpdateModuleCommand>(kFirstDynamicCommand,
                                                              kLastDynamicCommand),
};

CReader_UIManager* UIManager() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetUIManager() : nullptr;
}

CReader_Toolbar* NamedToolbar(const char* name) {
  CReader_UIManager* ui = UIManager();
  return ui ? ui->FindToolbar(CKL_ByteString(name), nullptr) : nullptr;
}

KitToolbar* BarOf(CReader_Toolbar* toolbar) {
  KitToolbar* bar = toolbar && toolbar->GetHost() ? toolbar->GetHost()->GetWindow() : nullptr;
  return bar && bar->m_hWnd ? bar : nullptr;
}

const char* ClassicName(UINT id) {
  switch (id) {
    case kBasicToolbar:
      return "Basic";
    case kEditToolbar:
      return "Edit";
    default:
      return "View";
  }
}

CKL_WideString Text(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

bool IsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

bool IsFullScreen() { return Reader_GetRuntimeState().bFullScreen != 0; }

CPDFView* ViewOf(const CPDFInPlaceFrame* frame) {
  return FwDynamicDowncast<CPDFView>(frame->FindPDFView());
}

}  // namespace cpdfinplaceframe_commands

const FwCmdMap CPDFInPlaceFrame::kCommandMap{&KitOleDocIPFrameWnd::kCommandMap,
                                             cpdfinplaceframe_commands::kEntries};

bool CPDFInPlaceFrame::IsDefaultShown(HWND bar) const {
  return std::find(default_shown_.begin(), default_shown_.end(), bar) != default_shown_.end();
}

// --- Toolbars ------------------------------------------------------------------

void CPDFInPlaceFrame::ToggleToolbar(CReader_Toolbar* toolbar, bool relayout) {
  KitToolbar* bar = cpdfinplaceframe_commands::BarOf(toolbar);
  if (!bar) return;
  if (read_mode_) {
    LeaveReadMode();
    if (bar->IsWindowVisible()) return;
  }
  const bool shown = bar->IsWindowVisible() != FALSE;
  bar->ShowControlBar(shown ? FALSE : TRUE, FALSE, FALSE);
  if (KitMiniFrame* floating = dynamic_cast<KitMiniFrame*>(bar->GetParent()))
    ::ShowWindow(floating->m_hWnd, shown ? SW_HIDE : SW_SHOWNA);
  // What the user hides stays out of the next layout.
  if (shown)
    std::erase(default_shown_, bar->m_hWnd);
  else if (!IsDefaultShown(bar->m_hWnd))
    default_shown_.push_back(bar->m_hWnd);
  if (relayout) RecalcContainer();
}

void CPDFInPlaceFrame::OnToolbarCommand(UINT id) {
  using namespace cpdfinplaceframe_commands;
  ToggleToolbar(NamedToolbar(ClassicName(id)), id != kEditToolbar);
}

void CPDFInPlaceFrame::OnUpdateToolbarCommand(FwCmdUI* state) {
  using namespace cpdfinplaceframe_commands;
  KitToolbar* bar = BarOf(NamedToolbar(ClassicName(state->m_nID)));
  state->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
}

void CPDFInPlaceFrame::OnUpdateAlwaysEnabled(FwCmdUI* state) { state->Enable(TRUE); }

void CPDFInPlaceFrame::OnResetToolbars() {
  using namespace cpdfinplaceframe_commands;
  if (read_mode_ || !container_ || !container_->m_hWnd) return;
  ::LockWindowUpdate(container_->m_hWnd);
  if (toolbar_manager_) toolbar_manager_->ResetDefaultButtons();
  if (CReader_Toolbar* basic = NamedToolbar("Basic"))
    for (int32_t id : {57601, 2219, 57603}) basic->HideButtonById(id, 1);
  for (KitToolbar* bar : ToolbarWindows())
    if (bar->IsWindowVisible()) bar->AdjustLayout();
  LayoutToolbars(true);
  RecalcContainer();
  ::LockWindowUpdate(nullptr);
}

void CPDFInPlaceFrame::OnToggleToolbars() {
  if (read_mode_) {
    LeaveReadMode();
    return;
  }
  if (!toolbars_hidden_) {
    hidden_toolbars_.clear();
    for (KitToolbar* bar : ToolbarWindows())
      if (bar->IsWindowVisible()) {
        bar->ShowControlBar(FALSE, FALSE, FALSE);
        hidden_toolbars_.push_back(bar->m_hWnd);
      }
    toolbars_hidden_ = 1;
  } else {
    toolbars_hidden_ = 0;
    if (hidden_toolbars_.empty()) {
      LayoutToolbars(true);
    } else {
      for (HWND window : hidden_toolbars_)
        if (auto* bar = dynamic_cast<KitToolbar*>(FwWnd::FromHandlePermanent(window)))
          bar->ShowControlBar(TRUE, FALSE, FALSE);
      hidden_toolbars_.clear();
    }
  }
  RecalcContainer();
  RecalcLayout();
}

void CPDFInPlaceFrame::OnUpdateToggleToolbars(FwCmdUI* state) {
  using namespace cpdfinplaceframe_commands;
  bool shown = false;
  for (KitToolbar* bar : ToolbarWindows()) shown = shown || bar->IsWindowVisible();
  CKL_WideString text = Text(shown ? kHideToolbarsString : kShowToolbarsString);
  text += u"\tF8";
  state->SetText(text);
}

void CPDFInPlaceFrame::OnDockAllToolbars() {
  if (read_mode_ || !container_) return;
  for (KitToolbar* bar : ToolbarWindows())
    if (dynamic_cast<KitMiniFrame*>(bar->GetParent())) {
      KitMiniFrame* floating = dynamic_cast<KitMiniFrame*>(bar->GetParent());
      ::SetParent(bar->m_hWnd, container_->m_hWnd);
      container_->DockControlBar(bar, kKitDockBarTop);
      if (floating->m_hWnd) ::ShowWindow(floating->m_hWnd, SW_HIDE);
    }
  RecalcContainer();
}

void CPDFInPlaceFrame::OnUpdateDockAllToolbars(FwCmdUI* state) {
  bool floating = false;
  for (KitToolbar* bar : ToolbarWindows())
    floating =
        floating || (bar->IsWindowVisible() && dynamic_cast<KitMiniFrame*>(bar->GetParent()));
  state->Enable(floating ? TRUE : FALSE);
}

void CPDFInPlaceFrame::OnToolbarRange(UINT id) {
  CReader_UIManager* ui = cpdfinplaceframe_commands::UIManager();
  if (CReader_Toolbar* toolbar = ui ? ui->FindToolbarById(static_cast<int32_t>(id)) : nullptr)
    ToggleToolbar(toolbar, true);
}

void CPDFInPlaceFrame::OnUpdateToolbarRange(FwCmdUI* state) {
  CReader_UIManager* ui = cpdfinplaceframe_commands::UIManager();
  CReader_Toolbar* toolbar = ui ? ui->FindToolbarById(static_cast<int32_t>(state->m_nID)) : nullptr;
  KitToolbar* bar = cpdfinplaceframe_commands::BarOf(toolbar);
  if (!toolbar) {
    state->SetCheck(0);
    state->Enable(FALSE);
    return;
  }
  state->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
}

void CPDFInPlaceFrame::OnModuleCommand(UINT id) {
  int result = 0;
  if (Reader_ExecuteDynamicCommand(static_cast<int32_t>(id), &result)) return;
  CReader_UIManager* ui = cpdfinplaceframe_commands::UIManager();
  if (CReader_ToolButton* button = ui ? ui->FindButtonByCommand(static_cast<int32_t>(id)) : nullptr)
    button->Execute();
}

void CPDFInPlaceFrame::OnUpdateModuleCommand(FwCmdUI* state) {
  CReader_App* app = Reader_GetApp();
  if (CPDFView::GetViewMode() == 1 && app && app->GetActiveDocument()) {
    state->SetCheck(0);
    state->Enable(FALSE);
    return;
  }
  if (Reader_UpdateDynamicCommand(state, CReader_UIManager::FrameKind::kInPlace)) return;
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_ToolButton* button =
      ui ? ui->FindButtonByCommand(static_cast<int32_t>(state->m_nID)) : nullptr;
  if (!button) return;
  if (button->HasComputeEnabledProc()) state->Enable(button->ComputeEnabled() != 0);
  if (button->HasComputeMarkedProc()) state->SetCheck(button->ComputeMarked() != 0 ? 1 : 0);
}

// --- Status bar ----------------------------------------------------------------

void CPDFInPlaceFrame::RefreshStatusControls() {
  if (CPDFView* view = cpdfinplaceframe_commands::ViewOf(this); view && view->m_hWnd) {
    view->UpdateToolbarBoxes();
    ::SendMessageW(view->m_hWnd, kViewMsgCurrentPage,
                   static_cast<WPARAM>(view->GetCurrentPageIndex()), 0);
  }
}

void CPDFInPlaceFrame::OnShowStatusBar() {
  if (read_mode_) {
    LeaveReadMode();
    if (status_bar_ && status_bar_->IsWindowVisible()) return;
  }
  HideStatusPopup();
  if (status_bar_ && status_bar_->m_hWnd && !status_bar_->IsWindowVisible()) {
    status_bar_->ShowControlBar(TRUE, FALSE, FALSE);
    status_bar_shown_ = 1;
    RecalcContainer();
  }
  Reader_GetPreferences().bAutoHideStauts = 0;
  RefreshStatusControls();
}

void CPDFInPlaceFrame::OnUpdateShowStatusBar(FwCmdUI* state) {
  state->SetCheck(status_bar_ && status_bar_->m_hWnd && status_bar_->IsWindowVisible() ? 1 : 0);
}

void CPDFInPlaceFrame::OnAutoHideStatusBar() {
  if (read_mode_) {
    LeaveReadMode();
    if (Reader_GetPreferences().bAutoHideStauts) return;
  }
  Reader_GetPreferences().bAutoHideStauts = 1;
  if (status_bar_ && status_bar_->m_hWnd && status_bar_->IsWindowVisible()) {
    status_bar_->ShowControlBar(FALSE, FALSE, FALSE);
    RecalcContainer();
  }
  status_bar_shown_ = 1;
  RefreshStatusControls();
}

void CPDFInPlaceFrame::OnUpdateAutoHideStatusBar(FwCmdUI* state) {
  const bool on = !read_mode_ && Reader_GetPreferences().bAutoHideStauts && status_bar_shown_;
  state->SetCheck(on ? 1 : 0);
}

void CPDFInPlaceFrame::OnHideStatusBar() {
  if (status_bar_ && status_bar_->m_hWnd) status_bar_->ShowControlBar(FALSE, FALSE, FALSE);
  HideStatusPopup();
  status_bar_shown_ = 0;
  RecalcContainer();
}

void CPDFInPlaceFrame::OnUpdateHideStatusBar(FwCmdUI* state) {
  state->SetCheck(!status_bar_shown_ || read_mode_ ? 1 : 0);
}

// The preferences dialog comes with the dialogs; until then the command
// opens nothing, as the main frame's does.
void CPDFInPlaceFrame::OnPreferences() {
  if (CMainFrame* main = MainFrame()) main->OnPreferences();
}

void CPDFInPlaceFrame::OnUpdatePreferences(FwCmdUI* state) {
  state->Enable(cpdfinplaceframe_commands::IsFullScreen() ? FALSE : TRUE);
}

void CPDFInPlaceFrame::ShowStatusPopup() {
  const CReader_Preferences& prefs = Reader_GetPreferences();
  if (KitPopupMenu::GetActiveMenu() || !prefs.bAutoHideStauts || !status_bar_shown_) return;
  if (cpdfinplaceframe_commands::IsFullScreen() && !prefs.bFulScreenShowStatusBar) return;
  if (!status_bar_ || !status_bar_->m_hWnd || !container_ || !container_->m_hWnd) return;
  if (CAutoHideBar* popup = GetStatusPopup(); popup && status_popup_visible_ && popup->IsShowing())
    return;
  if (!GetStatusPopup()) {
    status_bar_->RecalcLayout();
    auto* made = new CAutoHideBar(status_bar_);
    RECT client{};
    ::GetClientRect(container_->m_hWnd, &client);
    POINT origin{client.left, client.bottom};
    ::ClientToScreen(container_->m_hWnd, &origin);
    if (!made->Create(container_, origin.x, origin.y) || !made->m_hWnd) {
      if (!made->m_hWnd) delete made;
      return;
    }
    status_popup_ = made;
    status_popup_window_ = made->m_hWnd;
  }
  PlaceStatusPopup();
}

void CPDFInPlaceFrame::PlaceStatusPopup() {
  CAutoHideBar* popup = GetStatusPopup();
  if (!popup || !container_ || !container_->m_hWnd) return;
  RECT own{};
  ::GetWindowRect(popup->m_hWnd, &own);
  const SIZE size{own.right - own.left, own.bottom - own.top};
  RECT client{};
  ::GetClientRect(container_->m_hWnd, &client);
  const int width = client.right - client.left;
  if (width < size.cx) {
    if (popup->IsWindowVisible()) popup->ShowWindow(SW_HIDE);
    status_popup_visible_ = 0;
    return;
  }
  int top = client.bottom - ::GetSystemMetrics(SM_CXFRAME) - size.cy;
  if (FwFrameWnd* child = Reader_GetActiveChildFrame();
      child && (::GetWindowLongW(child->m_hWnd, GWL_STYLE) & WS_HSCROLL))
    top -= ::GetSystemMetrics(SM_CYHSCROLL);
  POINT place{client.left + (width - size.cx) / 2, top};
  ::ClientToScreen(container_->m_hWnd, &place);
  ::SetWindowPos(popup->m_hWnd, nullptr, place.x, place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  popup->ShowBar();
  status_popup_visible_ = 1;
}

void CPDFInPlaceFrame::HideStatusPopup() {
  if (CAutoHideBar* popup = GetStatusPopup(); popup && popup->IsWindowVisible()) popup->StartHide();
  status_popup_visible_ = 0;
}

void CPDFInPlaceFrame::PlaceReadModeBar() {
  CAutoHideBar* bar = read_mode_bar_ ? read_mode_bar_->GetBar() : nullptr;
  if (!bar || !bar->m_hWnd || !container_ || !container_->m_hWnd) return;
  RECT own{};
  ::GetWindowRect(bar->m_hWnd, &own);
  RECT client{};
  ::GetClientRect(container_->m_hWnd, &client);
  const int width = client.right - client.left;
  if (width < own.right - own.left || ::IsIconic(m_hWnd)) {
    bar->ShowWindow(SW_HIDE);
    return;
  }
  POINT place{client.left + (width - (own.right - own.left)) / 2,
              client.bottom - kReadModeBarOffset};
  ::ClientToScreen(container_->m_hWnd, &place);
  ::SetWindowPos(bar->m_hWnd, nullptr, place.x, place.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPDFInPlaceFrame::TrackBottomEdge(POINT screen) {
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int band = read_mode_ ? kInPlaceReadModeBand : kInPlaceStatusBand;
  const bool inside = screen.x >= window.left && screen.x < window.right &&
                      screen.y >= window.bottom - band &&
                      screen.y < window.bottom + kInPlaceBandBelow;
  if (inside) {
    if (read_mode_) {
      if (read_mode_bar_) read_mode_bar_->Show(true);
    } else {
      ShowStatusPopup();
    }
    ::SetTimer(m_hWnd, kInPlacePointerTimer, kInPlacePointerPeriod, nullptr);
  } else {
    if (read_mode_) {
      if (read_mode_bar_) read_mode_bar_->Show(false);
    } else {
      HideStatusPopup();
    }
    ::KillTimer(m_hWnd, kInPlacePointerTimer);
  }
}

void CPDFInPlaceFrame::OnTimer(UINT_PTR id) {
  if (id != kInPlacePointerTimer) {
    KitOleDocIPFrameWnd::OnTimer(id);
    return;
  }
  POINT cursor{};
  ::GetCursorPos(&cursor);
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  if (::PtInRect(&window, cursor)) return;
  if (read_mode_bar_ && read_mode_bar_->GetBar() && read_mode_bar_->GetBar()->IsWindowVisible())
    read_mode_bar_->Show(false);
  HideStatusPopup();
  ::KillTimer(m_hWnd, kInPlacePointerTimer);
}

void CPDFInPlaceFrame::OnSize(UINT type, int cx, int cy) {
  KitOleDocIPFrameWnd::OnSize(type, cx, cy);
  if (CAutoHideBar* popup = GetStatusPopup(); popup && popup->IsWindowVisible()) PlaceStatusPopup();
  if (read_mode_) PlaceReadModeBar();
}

// --- Keys ----------------------------------------------------------------------

BOOL CPDFInPlaceFrame::TranslateKey(const MSG* msg) {
  using namespace cpdfinplaceframe_commands;
  if (!accelerators_) return FALSE;
  const UINT key = static_cast<UINT>(msg->wParam);
  const bool ctrl = IsDown(VK_CONTROL);
  uint8_t flags = kAccelVirtualKey;
  if (ctrl) flags |= kAccelControl;
  if (IsDown(VK_SHIFT)) flags |= kAccelShift;
  if (IsDown(VK_MENU)) flags |= kAccelAlt;
  CReader_AccelTable& table = accelerators_->Current();
  uint16_t command = table.FindCommand(CReader_AccelEntry{flags, static_cast<uint16_t>(key)});
  if (!command && ctrl) {
    if (key == kMinusKey)
      command = table.FindCommand(CReader_AccelEntry{flags, VK_SUBTRACT});
    else if (key == kPlusKey)
      command = table.FindCommand(CReader_AccelEntry{flags, VK_ADD});
  }
  if (!command) return FALSE;
  if (command == kCopyCommand || command == kCutCommand || command == kPasteCommand ||
      command == kSelectAllCommand) {
    CPDFView* view = ViewOf(this);
    const bool for_view = view && msg->hwnd &&
                          (msg->hwnd == view->m_hWnd || msg->hwnd == view->GetPageWindowHandle());
    if (!for_view) return FALSE;
  }
  if (accelerators_->IsNavigationCommand(command)) return FALSE;
  if (FwIsCommandEnabled(this, command)) ::PostMessageW(m_hWnd, WM_COMMAND, command, 0);
  return TRUE;
}

BOOL CPDFInPlaceFrame::PreTranslateMessage(MSG* msg) {
  CReader_App* app = Reader_GetApp();
  CReader_App::InputHook* hook = app ? app->GetInputHook() : nullptr;
  const bool tool_takes_input = hook && hook->IsBusy();
  CPDFView* view = cpdfinplaceframe_commands::ViewOf(this);
  const HWND page = view ? view->GetPageWindowHandle() : nullptr;
  switch (msg->message) {
    case WM_MOUSEWHEEL:
      if (::GetForegroundWindow() == m_hWnd) {
        const POINT screen{static_cast<short>(LOWORD(msg->lParam)),
                           static_cast<short>(HIWORD(msg->lParam))};
        if (HWND target = ::WindowFromPoint(screen)) {
          ::SendMessageW(target, WM_MOUSEWHEEL, msg->wParam, msg->lParam);
          return TRUE;
        }
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!KitPopupMenu::GetActiveMenu() && !tool_takes_input &&
          !(page && ::GetCapture() == page) && TranslateKey(msg))
        return TRUE;
      if (msg->wParam == VK_ESCAPE && read_mode_) {
        LeaveReadMode();
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
      TrackBottomEdge(msg->pt);
      break;
    default:
      break;
  }
  const bool popup_open = KitPopupMenu::GetActiveMenu() != nullptr;
  if (KitOleDocIPFrameWnd::PreTranslateMessage(msg)) return TRUE;
  if (!popup_open) return FALSE;
  switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return tool_takes_input && msg->hwnd != page;
    default:
      return FALSE;
  }
}

// --- Read mode -----------------------------------------------------------------

namespace cpdfinplaceframe_commands {
void SetReadModeMenuImage(bool on) {
  CMainFrame* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame());
  CReader_MenuBar* bar = main ? main->GetMenuBar() : nullptr;
  CReader_MenuItem* item = bar ? bar->FindItem("ReadMode", true) : nullptr;
  if (!item) return;
  if (std::unique_ptr<CKL_Bitmap> image = Reader_LoadPackImage(on ? kMenuImageOn : kMenuImageOff))
    if (item->GetImageIndex() >= 0) item->ReplaceImage(image.get());
}
}  // namespace cpdfinplaceframe_commands

void CPDFInPlaceFrame::EnterReadMode() {
  using namespace cpdfinplaceframe_commands;
  if (read_mode_) return;
  read_mode_ = 1;
  ::LockWindowUpdate(m_hWnd);
  if (read_mode_button_.m_hWnd) read_mode_button_.SetTooltip(Text(kReadModeExitTooltipString));
  SetReadModeMenuImage(true);
  if (CReader_App* app = Reader_GetApp()) app->FireEnterReadMode();
  if (Reader_GetPreferences().bAutoHideStauts)
    HideStatusPopup();
  else if (status_bar_ && status_bar_->m_hWnd && status_bar_->IsWindowVisible())
    status_bar_->ShowControlBar(FALSE, FALSE, FALSE);
  bar_hidden_by_read_mode_ = 0;
  read_mode_hidden_bar_ = nullptr;
  if (side_panel_ && side_panel_->m_hWnd && side_panel_->IsWindowVisible()) {
    side_panel_->ShowControlBar(FALSE, FALSE, FALSE);
    read_mode_hidden_bar_ = side_panel_->m_hWnd;
    bar_hidden_by_read_mode_ = 1;
  }
  read_mode_hidden_panes_.clear();
  if (dock_layout_)
    for (int i = 0; i < dock_layout_->GetBarCount(); ++i)
      if (KitDockingPane* pane = dock_layout_->GetBarAt(i); pane && pane->IsWindowVisible()) {
        pane->ShowControlBar(FALSE, FALSE, FALSE);
        read_mode_hidden_panes_.push_back(pane->m_hWnd);
      }
  read_mode_hidden_toolbars_.clear();
  for (KitToolbar* bar : ToolbarWindows())
    if (bar->IsWindowVisible()) {
      bar->ShowControlBar(FALSE, FALSE, FALSE);
      read_mode_hidden_toolbars_.push_back(bar->m_hWnd);
    }
  RecalcContainer();
  if (!read_mode_bar_) {
    auto bar = std::make_unique<CReader_ReadModeBar>();
    const KitRibbonElement* zoom_box =
        status_bar_ ? status_bar_->FindElement(kStatusPageNumberBox) : nullptr;
    // Made hidden: the bottom band shows it.
    if (bar->Build(container_ ? static_cast<FwWnd*>(container_) : this, zoom_box, true)) {
      bar->Close();
      read_mode_bar_ = std::move(bar);
    }
  }
  ::LockWindowUpdate(nullptr);
  if (CPDFView* view = ViewOf(this); view && view->m_hWnd)
    ::PostMessageW(view->m_hWnd, kViewMsgCurrentPage,
                   static_cast<WPARAM>(view->GetCurrentPageIndex()), 0);
}

void CPDFInPlaceFrame::LeaveReadMode() {
  using namespace cpdfinplaceframe_commands;
  if (!read_mode_) return;
  read_mode_ = 0;
  ::LockWindowUpdate(m_hWnd);
  if (read_mode_button_.m_hWnd) read_mode_button_.SetTooltip(Text(kReadModeTooltipString));
  SetReadModeMenuImage(false);
  if (CReader_App* app = Reader_GetApp()) app->FireExitReadMode();
  if (!Reader_GetPreferences().bAutoHideStauts && status_bar_shown_ && status_bar_ &&
      status_bar_->m_hWnd)
    status_bar_->ShowControlBar(TRUE, FALSE, FALSE);
  for (HWND window : read_mode_hidden_panes_)
    if (auto* pane = dynamic_cast<KitControlBar*>(FwWnd::FromHandlePermanent(window)))
      pane->ShowControlBar(TRUE, FALSE, FALSE);
  read_mode_hidden_panes_.clear();
  if (bar_hidden_by_read_mode_ && read_mode_hidden_bar_)
    if (auto* bar = dynamic_cast<KitControlBar*>(FwWnd::FromHandlePermanent(read_mode_hidden_bar_)))
      bar->ShowControlBar(TRUE, FALSE, FALSE);
  bar_hidden_by_read_mode_ = 0;
  read_mode_hidden_bar_ = nullptr;
  if (!toolbars_hidden_)
    for (HWND window : read_mode_hidden_toolbars_)
      if (auto* bar = dynamic_cast<KitControlBar*>(FwWnd::FromHandlePermanent(window)))
        bar->ShowControlBar(TRUE, FALSE, FALSE);
  read_mode_hidden_toolbars_.clear();
  RecalcContainer();
  if (read_mode_bar_) read_mode_bar_->Close();
  if (CPDFView* view = ViewOf(this); view && view->m_hWnd)
    ::PostMessageW(view->m_hWnd, kViewMsgCurrentPage,
                   static_cast<WPARAM>(view->GetCurrentPageIndex()), 0);
  ::LockWindowUpdate(nullptr);
}

void CPDFInPlaceFrame::OnActivate(UINT state, FwWnd* other, BOOL minimized) {
  KitOleDocIPFrameWnd::OnActivate(state, other, minimized);
  RecalcContainer();
  // The command toggles: a frame already in read mode stays in it.
  if (state != WA_INACTIVE && !read_mode_ && Reader_GetPreferences().bReadmodeInBrowser)
    if (CPDFView* view = cpdfinplaceframe_commands::ViewOf(this); view && view->m_hWnd)
      ::PostMessageW(view->m_hWnd, WM_COMMAND, kReadModeCommand, 0);
}

// --- Menus ---------------------------------------------------------------------

void CPDFInPlaceFrame::OnContextMenu(FwWnd*, POINT screen) {
  using namespace cpdfinplaceframe_commands;
  if (CPDFView* view = ViewOf(this); view && view->m_hWnd) {
    RECT client{};
    ::GetClientRect(view->m_hWnd, &client);
    POINT top{0, client.top};
    ::ClientToScreen(view->m_hWnd, &top);
    // The view shows its own menu.
    if (screen.y >= top.y) return;
  }
  HMENU translated = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kBarsMenuId));
  HMENU untranslated = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kBarsMenuId));
  if (!translated || !untranslated) {
    if (translated) DestroyMenu(translated);
    if (untranslated) DestroyMenu(untranslated);
    return;
  }
  for (HMENU menu : {translated, untranslated})
    if (HMENU popup = GetSubMenu(menu, 0)) DeleteMenu(popup, kStatusSubMenuPosition, MF_BYPOSITION);
  Reader_TranslateMenu(GetModuleHandleW(nullptr), translated, MAKEINTRESOURCEW(kBarsMenuId));
  for (HMENU menu : {translated, untranslated})
    if (HMENU popup = GetSubMenu(menu, 0))
      for (UINT id : {kCustomizeCommand, kMenuBarCommand}) DeleteMenu(popup, id, MF_BYCOMMAND);
  auto menu = std::make_unique<CReader_Menu>();
  if (HMENU popup = GetSubMenu(translated, 0))
    menu->LoadFromMenu(popup, GetSubMenu(untranslated, 0));
  DestroyMenu(translated);
  DestroyMenu(untranslated);

  CReader_UIManager* ui = UIManager();
  if (ui) ui->FireNamedCallback(menu.get(), CKL_ByteString("Toolbar"));
  UINT toolbar_command = 0;
  CReader_MenuItem* chosen =
      CMainFrame::TrackBarMenu(menu.get(), this, screen.x, screen.y, true, &toolbar_command);
  if (toolbar_command) ::SendMessageW(m_hWnd, WM_COMMAND, toolbar_command, 0);
  if (!chosen || chosen->IsSeparator()) return;
  if (chosen->HasComputeEnabledProc() && !chosen->ComputeEnabled()) return;
  if (chosen->HasExecuteProc()) {
    chosen->Execute();
    return;
  }
  ::SendMessageW(m_hWnd, WM_COMMAND, static_cast<WPARAM>(chosen->GetCommandId()), 0);
}

int CPDFInPlaceFrame::ShowPageContextMenu(POINT point, UINT flags) {
  CMainFrame* main = MainFrame();
  return main ? main->ShowPageContextMenu(point, flags) : 0;
}
