// Full screen of the main frame, the menu-bar toggle, the bars a document
// asks to hide, the open mode, the tray's hidden state, the zoom controls
// of the status popup and the frame's auto-hide timers.
#include <algorithm>

#include "app/chrome/bars/cautohidebar.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_fullscreen {

// "Exit Full Screen" and "Full Screen".
constexpr UINT kExitFullScreenString = 63578;
constexpr UINT kFullScreenString = 63579;
constexpr UINT kMenuBarCommand = 2257;
// Where the menu bar waits, floating, while full screen shows it in
// tabbed-toolbar mode.
constexpr int kMenuBarParking = -1024;
// The frame timers that watch the pointer for the auto-hide bars.
constexpr UINT_PTR kReadModeBarTimer = 1;
constexpr UINT_PTR kStatusPopupTimer = 3;
constexpr UINT kStatusPopupPeriod = 100;
// The status bar's zoom controls that its popup copies.
constexpr UINT kZoomControls[] = {kStatusPageNumberBox, kStatusZoomSlider, kStatusZoomPane};

CKL_WideString LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

bool IsVisible(const FwWnd& window) { return window.m_hWnd && ::IsWindowVisible(window.m_hWnd); }

void ShowBar(CMainFrame& frame, FwControlBar* bar, bool show) {
  if (bar && bar->m_hWnd) frame.ShowControlBar(bar, show ? TRUE : FALSE, FALSE);
}

bool IsFloating(const FwWnd* bar) {
  if (!bar || !bar->m_hWnd) return false;
  return FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(::GetParent(bar->m_hWnd))) !=
         nullptr;
}

void CopyElements(KitStatusBar& from_bar, KitRibbonPanelMenu* popup, bool to_popup) {
  for (UINT id : kZoomControls) {
    KitRibbonElement* in_bar = from_bar.FindElement(id);
    KitRibbonElement* in_popup = popup->FindElement(id);
    if (!in_bar || !in_popup) continue;
    if (to_popup)
      in_popup->CopyFrom(*in_bar);
    else
      in_bar->CopyFrom(*in_popup);
  }
}

}  // namespace cmainframe_fullscreen

constexpr FwCmdEntry kMainFrameModeCommands[] = {
    FwOnCommand<&CMainFrame::OnToggleMenuBar>(cmainframe_fullscreen::kMenuBarCommand),
    FwOnUpdate<&CMainFrame::OnUpdateToggleMenuBar>(cmainframe_fullscreen::kMenuBarCommand),
};
const FwCmdMap CMainFrame::kModeCommandMap{&KitMDIFrameWnd::kCommandMap, kMainFrameModeCommands};

// --- Full screen --------------------------------------------------------------------

int CMainFrame::EnterFullScreen() {
  namespace fs = cmainframe_fullscreen;
  if (embedded_ || (app_ && app_->IsEmbedded())) return 0;
  const CReader_Preferences& prefs = Reader_GetPreferences();
  full_screen_ = 1;
  Reader_GetRuntimeState().bFullScreen = 1;
  if (KitPopupMenu* popup = KitPopupMenu::GetActiveMenu()) popup->CloseMenu();
  ::LockWindowUpdate(m_hWnd);

  GetMDIClientArea().ShowStrips(prefs.bFulScreenShowTabBar && AreMDITabs());

  const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_THICKFRAME));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  SetCommandGuard(1);
  EnableReadModeButton(0);

  if (!prefs.bFulScreenShowStatusBar)
    fs::ShowBar(*this, &status_bar_, false);
  else if (!fs::IsVisible(status_bar_) && !(prefs.bAutoHideStauts && status_bar_wanted_))
    fs::ShowBar(*this, &status_bar_, true);

  if (KitDockingPane* pane = FindTaskPane(); pane && fs::IsVisible(*pane)) {
    ShowControlBar(pane, FALSE, FALSE);
    task_pane_hidden_ = 1;
  }
  fs::ShowBar(*this, &caption_bar_, false);

  if (app_) app_->FireEnterFullScreen();
  SetCommandGuard(0);

  if (menu_bar_ && menu_bar_->m_hWnd) {
    if (prefs.bFulScreenShowMenuBar) {
      if (tabbed_mode_ && !fs::IsFloating(menu_bar_))
        if (KitDockManager* docks = GetDockManager()) {
          RECT parked{};
          ::GetWindowRect(menu_bar_->m_hWnd, &parked);
          ::OffsetRect(&parked, fs::kMenuBarParking - parked.left,
                       fs::kMenuBarParking - parked.top);
          docks->FloatBar(menu_bar_, parked);
        }
      fs::ShowBar(*this, menu_bar_, true);
    } else {
      fs::ShowBar(*this, menu_bar_, false);
    }
  }

  if (tabbed_mode_) {
    fs::ShowBar(*this, &tabbed_toolbar_, false);
    if (HideFrameBars(true, mode_hidden_bars_)) navigation_hidden_ = 1;
  } else if (HideFrameBars(false, mode_hidden_bars_)) {
    panes_hidden_ = 1;
  }

  // The bars above are the frame's to show or hide; the kit's full screen
  // takes care of the others and restores them.
  KitFullScreenManager& manager = GetFullScreenManager();
  if (!full_screen_bars_kept_) {
    for (FwWnd* bar : {static_cast<FwWnd*>(menu_bar_), static_cast<FwWnd*>(&status_bar_),
                       static_cast<FwWnd*>(&caption_bar_), static_cast<FwWnd*>(&tabbed_toolbar_)})
      if (bar && bar->m_hWnd) manager.KeepBar(static_cast<UINT>(::GetDlgCtrlID(bar->m_hWnd)));
    full_screen_bars_kept_ = true;
  }
  manager.EnableToolbar(prefs.bFulScreenShowExitBtn ? TRUE : FALSE);
  ShowFullScreen();

  if (read_mode_ && read_mode_bar_) read_mode_bar_->Close();
  UpdateActiveFramePresentation();
  ::LockWindowUpdate(nullptr);

  if (prefs.bFulScreenShowExitBtn) {
    if (KitToolbar* bar = manager.GetToolbar(); bar && bar->m_hWnd) {
      if (KitToolbarButton* button = bar->GetButton(0))
        button->m_strText = static_cast<const char16_t*>(fs::LoadText(fs::kExitFullScreenString));
      bar->SetWindowText(fs::LoadText(fs::kFullScreenString));
      manager.PlaceToolbar();
      bar->ShowWindow(SW_SHOWNA);
      ::RedrawWindow(::GetParent(bar->m_hWnd), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
  }
  if (prefs.bFulScreenShowMenuBar && menu_bar_ && menu_bar_->m_hWnd)
    ::RedrawWindow(::GetParent(menu_bar_->m_hWnd), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ALLCHILDREN);

  if (app_)
    if (CReader_Tool* hand = app_->GetHandTool()) Reader_SetCurrentTool(hand, 0);
  return 1;
}

int CMainFrame::LeaveFullScreen() {
  namespace fs = cmainframe_fullscreen;
  const CReader_Preferences& prefs = Reader_GetPreferences();
  Reader_GetRuntimeState().bFullScreen = 0;
  ::LockWindowUpdate(m_hWnd);

  // The bars the frame hid itself, shown again below after the kit's
  // restore: the kit saved them as hidden, and its restore hides them.
  std::vector<HWND> frame_bars;
  if (tabbed_mode_) {
    fs::ShowBar(*this, &tabbed_toolbar_, true);
    if (navigation_hidden_) {
      frame_bars = mode_hidden_bars_;
      ShowFrameBars(mode_hidden_bars_);
      navigation_hidden_ = 0;
    }
  } else {
    frame_bars = mode_hidden_bars_;
    ShowFrameBars(mode_hidden_bars_);
    panes_hidden_ = 0;
  }

  if (menu_bar_ && menu_bar_->m_hWnd) {
    if (menu_bar_wanted_ && !tabbed_mode_) {
      fs::ShowBar(*this, menu_bar_, true);
    } else if (fs::IsVisible(*menu_bar_)) {
      if (fs::IsFloating(menu_bar_)) DockControlBar(menu_bar_);
      fs::ShowBar(*this, menu_bar_, false);
    }
  }
  fs::ShowBar(*this, &status_bar_, status_bar_wanted_ && !prefs.bAutoHideStauts);

  if (app_) app_->FireExitFullScreen();

  if (task_pane_hidden_) {
    if (KitDockingPane* pane = FindTaskPane()) ShowControlBar(pane, TRUE, FALSE);
    task_pane_hidden_ = 0;
  }
  if (!prefs.bFulScreenShowTabBar) GetMDIClientArea().ShowStrips(TRUE);
  fs::ShowBar(*this, &caption_bar_, true);

  // The kit puts back the style it found, which entering had already
  // taken the sizing frame from.
  RestoreFullScreen();
  ShowFrameBars(frame_bars);
  const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  if (!(style & WS_THICKFRAME)) {
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, style | WS_THICKFRAME);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  full_screen_ = 0;
  if (read_mode_) EnterReadMode();
  UpdateActiveFramePresentation();
  EnableReadModeButton(1);
  ::LockWindowUpdate(nullptr);

  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  ::PostMessageW(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  return 1;
}

void CMainFrame::EnterFullScreen(intptr_t) {
  if (KitMDIFrameWnd::IsFullScreen()) return;
  if (auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView())) {
    if (!view->IsFullScreenActive()) view->OnFullScreen();
    return;
  }
  EnterFullScreen();
}

void CMainFrame::LeaveFullScreenThroughView() {
  auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  if (view && view->IsFullScreenActive()) {
    view->OnFullScreen();
    return;
  }
  if (full_screen_ || KitMDIFrameWnd::IsFullScreen()) LeaveFullScreen();
}

void CMainFrame::UpdateActiveFramePresentation() {
  if (auto* frame = FwDynamicDowncast<CPDFChildFrame>(MDIGetActive())) frame->OnFullScreenLayout();
}

bool CMainFrame::HideFrameBars(bool panes_only, std::vector<HWND>& hidden) {
  bool any = false;
  const KitDockingPane* task_pane = FindTaskPane();
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    auto* bar = dynamic_cast<FwControlBar*>(FwWnd::FromHandlePermanent(child));
    if (!bar || bar == static_cast<FwControlBar*>(menu_bar_) || bar == &status_bar_ ||
        bar == &caption_bar_ || bar == &tabbed_toolbar_ || bar == task_pane ||
        ::GetDlgCtrlID(child) == static_cast<int>(kKitFullScreenToolbarId))
      continue;
    if (panes_only && dynamic_cast<KitToolbar*>(bar)) continue;
    ShowControlBar(bar, FALSE, FALSE);
    if (std::find(hidden.begin(), hidden.end(), child) == hidden.end()) hidden.push_back(child);
    any = true;
  }
  return any;
}

void CMainFrame::ShowFrameBars(std::vector<HWND>& hidden) {
  for (HWND bar : hidden)
    if (::IsWindow(bar))
      if (auto* window = dynamic_cast<FwControlBar*>(FwWnd::FromHandlePermanent(bar))) {
        // A kit bar that floats shows itself; the others are the frame's.
        if (auto* kit_bar = dynamic_cast<KitControlBar*>(window))
          kit_bar->ShowControlBar(TRUE, FALSE, FALSE);
        else
          ShowControlBar(window, TRUE, FALSE);
      }
  hidden.clear();
}

KitDockingPane* CMainFrame::FindTaskPane() const {
  KitDockManager* docks = GetDockManager();
  if (!docks) return nullptr;
  for (KitDockingPane* pane : docks->Panes())
    if (FwDynamicDowncast<CTaskPane>(pane)) return pane;
  return nullptr;
}

void CMainFrame::RefreshActiveViewBoxes() {
  auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  if (!view || !view->m_hWnd) return;
  view->UpdateToolbarBoxes();
  ::SendMessageW(view->m_hWnd, kViewMsgCurrentPage,
                 static_cast<WPARAM>(view->GetCurrentPageIndex()), 0);
}

// --- The menu bar, a document's hidden bars and the open mode -----------------------------

void CMainFrame::OnToggleMenuBar() {
  if (tabbed_mode_ && !KitMDIFrameWnd::IsFullScreen()) return;
  if (IsMenuBarShown())
    HideMenuBar();
  else
    ShowMenuBar();
  RecalcLayout();
}

void CMainFrame::OnUpdateToggleMenuBar(FwCmdUI* state) {
  if (IsFirstTabActive()) {
    state->Enable(FALSE);
    return;
  }
  state->Enable(TRUE);
  state->SetCheck(IsMenuBarShown() ? 1 : 0);
}

void CMainFrame::HideWindowUI() {
  HideWindowUI(FwDynamicDowncast<CPDFView>(Reader_GetActiveView()));
}

void CMainFrame::HideWindowUI(CPDFView* view) {
  if (!m_hWnd || !view) return;
  bool hid = false;
  // The user's wish for the menu bar stays: the restore shows it again.
  if (view->AsksToHideMenuBar() && menu_bar_ && menu_bar_->m_hWnd &&
      ::IsWindowVisible(menu_bar_->m_hWnd)) {
    ShowControlBar(menu_bar_, FALSE, FALSE);
    if (std::find(ui_hidden_bars_.begin(), ui_hidden_bars_.end(), menu_bar_->m_hWnd) ==
        ui_hidden_bars_.end())
      ui_hidden_bars_.push_back(menu_bar_->m_hWnd);
    hid = true;
  }
  if (view->AsksToHideToolbars()) {
    if (tabbed_mode_) {
      if (tabbed_toolbar_.m_hWnd && !tabbed_toolbar_.IsCollapsed()) {
        tabbed_toolbar_.ToggleCollapsed();
        window_ui_collapsed_ = 1;
      }
      if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
        for (const char* name : {"Format", "Property"})
          if (CReader_Toolbar* toolbar = ui->FindToolbar(name, nullptr))
            ui->ShowToolbar(toolbar, 0);
    } else {
      HideFrameBars(false, ui_hidden_bars_);
    }
    hid = true;
  }
  if (!hid) return;
  window_ui_hidden_ = 1;
  RecalcLayout();
}

void CMainFrame::RestoreWindowUI() {
  if (!m_hWnd || !window_ui_hidden_) return;
  if (tabbed_mode_ && window_ui_collapsed_ && tabbed_toolbar_.m_hWnd &&
      tabbed_toolbar_.IsCollapsed())
    tabbed_toolbar_.ToggleCollapsed();
  window_ui_collapsed_ = 0;
  ShowFrameBars(ui_hidden_bars_);
  window_ui_hidden_ = 0;
  RecalcLayout();
}

void CMainFrame::ApplyOpenMode() {
  const int mode = Reader_GetPreferences().nOpenFileMode;
  if (mode == 2) {
    if (full_screen_) return;
    if (auto* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
        view && !view->IsFullScreenActive())
      view->OnFullScreen();
  } else if (mode == 1) {
    if (!read_mode_ && !KitMDIFrameWnd::IsFullScreen()) EnterReadMode();
  }
}

void CMainFrame::SetTrayHiddenState(int hidden) {
  if (hidden) {
    if (HideFrameBars(true, tray_hidden_bars_)) tray_hid_navigation_ = 1;
  } else if (tray_hid_navigation_) {
    ShowFrameBars(tray_hidden_bars_);
    tray_hid_navigation_ = 0;
  }
}

// --- The status popup and the pointer timers --------------------------------------------

CAutoHideBar* CMainFrame::GetStatusPopup() const {
  return status_popup_window_ && ::IsWindow(status_popup_window_) ? status_popup_ : nullptr;
}

void CMainFrame::CopyZoomControlsToStatusBar() {
  CAutoHideBar* popup = GetStatusPopup();
  if (!popup || !status_bar_.m_hWnd) return;
  cmainframe_fullscreen::CopyElements(status_bar_, popup, false);
  status_bar_.RecalcLayout();
  ::InvalidateRect(status_bar_.m_hWnd, nullptr, TRUE);
}

void CMainFrame::CopyZoomControlsToPopup() {
  CAutoHideBar* popup = GetStatusPopup();
  if (!popup || !status_bar_.m_hWnd) return;
  cmainframe_fullscreen::CopyElements(status_bar_, popup, true);
  popup->RecalcLayout();
  ::InvalidateRect(popup->m_hWnd, nullptr, TRUE);
}

void CMainFrame::OnAutoHideTimer(UINT_PTR id) {
  namespace fs = cmainframe_fullscreen;
  if (id != fs::kReadModeBarTimer && id != fs::kStatusPopupTimer) return;
  POINT pointer{};
  ::GetCursorPos(&pointer);
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  if (::PtInRect(&window, pointer)) return;
  CAutoHideBar* read_bar = read_mode_bar_ ? read_mode_bar_->GetBar() : nullptr;
  if (read_mode_ && read_bar && read_bar->IsWindowVisible()) {
    read_mode_bar_->Show(false);
  } else if (CAutoHideBar* popup = GetStatusPopup(); popup && popup->IsWindowVisible()) {
    popup->StartHide();
  }
  ::KillTimer(m_hWnd, fs::kStatusPopupTimer);
}
