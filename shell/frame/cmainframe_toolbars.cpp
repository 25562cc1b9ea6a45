// Showing and hiding the toolbars: one toolbar by its command, all of them
// at once (F8), docking every floating one, and the reset to the default
// layout.
#include <algorithm>

#include "app/chrome/creader_toolbarhost.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_view.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_toolbars {

constexpr UINT kBasicToolbar = 2278;
constexpr UINT kEditToolbar = 33246;
constexpr UINT kToggleToolbars = 2288;
constexpr UINT kHideToolbarsString = 2110;
constexpr UINT kShowToolbarsString = 2111;
constexpr UINT kResetToolbarsCommand = 2283;
// A toolbar shown floating for the first time goes this far from the MDI
// client's corner; the next one below the frames already there.
constexpr int kFirstFloatX = 5;
constexpr int kFirstFloatY = 35;
constexpr int kFloatGap = 5;

const char* ClassicToolbarName(UINT id) {
  switch (id) {
    case kBasicToolbar:
      return "Basic";
    case kEditToolbar:
      return "Edit";
    default:
      return "View";
  }
}

KitToolbar* BarOf(CReader_Toolbar* toolbar) {
  KitToolbar* bar = toolbar && toolbar->GetHost() ? toolbar->GetHost()->GetWindow() : nullptr;
  return bar && bar->m_hWnd ? bar : nullptr;
}

KitMiniFrame* FloatingFrameOf(KitToolbar* bar) {
  return bar ? dynamic_cast<KitMiniFrame*>(bar->GetParent()) : nullptr;
}

CKL_WideString LoadText(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

}  // namespace cmainframe_toolbars

// The UI manager's toolbars as a list, for the walks below.
namespace cmainframe_toolbars {
template <class F>
void ForEachToolbar(CReader_App* app, F&& f) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return;
  for (int32_t i = 0; i < ui->GetToolbarCount(); ++i)
    if (CReader_Toolbar* toolbar = ui->GetToolbar(i); toolbar && !toolbar->IsDropDown()) f(toolbar);
}
}  // namespace cmainframe_toolbars

POINT CMainFrame::FreeFloatingPlace(const KitMiniFrame* own) {
  using namespace cmainframe_toolbars;
  POINT at = new_toolbar_pos_;
  if (at.x == 0 && at.y == 0) {
    RECT client = {};
    ::GetWindowRect(m_hWndMDIClient ? m_hWndMDIClient : m_hWnd, &client);
    at = {client.left + kFirstFloatX, client.top + kFirstFloatY};
  }
  // Down past every other floating frame that covers the point.
  for (bool moved = true; moved;) {
    moved = false;
    ForEachToolbar(app_, [&](CReader_Toolbar* other) {
      KitMiniFrame* frame = FloatingFrameOf(BarOf(other));
      if (!frame || frame == own || !::IsWindowVisible(frame->m_hWnd)) return;
      RECT rect = {};
      ::GetWindowRect(frame->m_hWnd, &rect);
      if (at.x >= rect.left && at.x < rect.right && at.y >= rect.top && at.y < rect.bottom) {
        at.y += rect.bottom - rect.top + kFloatGap;
        moved = true;
      }
    });
  }
  return at;
}

void CMainFrame::PlaceNewFloatingToolbar(KitToolbar* bar) {
  using namespace cmainframe_toolbars;
  KitMiniFrame* own = FloatingFrameOf(bar);
  if (!own) return;
  const POINT at = FreeFloatingPlace(own);
  ::SetWindowPos(own->m_hWnd, nullptr, at.x, at.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  new_toolbar_pos_ = at;
}

void CMainFrame::PlaceFloatingToolbar(KitToolbar* bar) {
  using namespace cmainframe_toolbars;
  KitDockManager* docks = GetDockManager();
  if (!bar || !bar->m_hWnd || !docks) return;
  KitMiniFrame* own = FloatingFrameOf(bar);
  const POINT at = FreeFloatingPlace(own);
  // The floating frame takes the bar's own length on one row.
  const SIZE size = bar->CalcFixedLayout(FALSE, TRUE);
  RECT frame_rect{at.x, at.y, at.x + size.cx, at.y + size.cy};
  if (own) {
    RECT outer{}, inner{};
    ::GetWindowRect(own->m_hWnd, &outer);
    ::GetClientRect(own->m_hWnd, &inner);
    frame_rect.right += (outer.right - outer.left) - inner.right;
    frame_rect.bottom += (outer.bottom - outer.top) - inner.bottom;
  }
  KitMiniFrame* floating = docks->FloatBar(bar, frame_rect);
  if (floating && !own) {
    // A new frame: its border and caption come on top of the bar's size.
    RECT outer{}, inner{};
    ::GetWindowRect(floating->m_hWnd, &outer);
    ::GetClientRect(floating->m_hWnd, &inner);
    ::SetWindowPos(floating->m_hWnd, nullptr, 0, 0,
                   size.cx + (outer.right - outer.left) - inner.right,
                   size.cy + (outer.bottom - outer.top) - inner.bottom,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (floating) ::ShowWindow(floating->m_hWnd, SW_SHOWNA);
  bar->m_bPlaced = TRUE;
  if (new_toolbar_pos_.x == 0 && new_toolbar_pos_.y == 0) new_toolbar_pos_ = at;
}

void CMainFrame::ToggleToolbar(CReader_Toolbar* toolbar, bool basic, bool range) {
  using namespace cmainframe_toolbars;
  KitToolbar* bar = BarOf(toolbar);
  if (!bar) return;
  if (read_mode_ && !full_screen_) {
    LeaveReadMode();
    if (bar->IsWindowVisible()) return;
  }
  if (tabbed_mode_) {
    // Context toolbars come and go with their context, not by command.
    if (range && toolbar->GetName() == "Format") return;
    if (tabbed_toolbar_.m_hWnd && tabbed_toolbar_.FindTabByBar(bar->m_hWnd) >= 0) {
      const bool shown = bar->IsWindowVisible() != FALSE;
      tabbed_toolbar_.ShowToolbarTab(bar->m_hWnd, shown ? FALSE : TRUE);
      RecalcLayout();
    }
    return;
  }
  const auto shown_before = std::find(shown_toolbars_.begin(), shown_toolbars_.end(), bar->m_hWnd);
  if (bar->IsWindowVisible() ||
      (FloatingFrameOf(bar) && ::IsWindowVisible(FloatingFrameOf(bar)->m_hWnd) &&
       bar->IsWindowVisible())) {
    bar->ShowControlBar(FALSE, FALSE, FALSE);
  } else {
    if (!basic && shown_before == shown_toolbars_.end() && FloatingFrameOf(bar))
      PlaceNewFloatingToolbar(bar);
    bar->ShowControlBar(TRUE, FALSE, FALSE);
    if (KitMiniFrame* frame = FloatingFrameOf(bar)) ::ShowWindow(frame->m_hWnd, SW_SHOWNA);
  }
  if (shown_before == shown_toolbars_.end()) shown_toolbars_.push_back(bar->m_hWnd);
  if (range) RecalcLayout();
}

void CMainFrame::OnClassicToolbar(UINT id) {
  using namespace cmainframe_toolbars;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  ToggleToolbar(ui->FindToolbar(ClassicToolbarName(id), nullptr), id == kBasicToolbar, false);
}

void CMainFrame::OnUpdateClassicToolbar(FwCmdUI* state) {
  using namespace cmainframe_toolbars;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  KitToolbar* bar =
      ui ? BarOf(ui->FindToolbar(ClassicToolbarName(state->m_nID), nullptr)) : nullptr;
  if (full_screen_) {
    state->Enable(FALSE);
    return;
  }
  state->Enable(TRUE);
  state->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnToolbarRange(UINT id) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (CReader_Toolbar* toolbar = ui ? ui->FindToolbarById(static_cast<int32_t>(id)) : nullptr)
    ToggleToolbar(toolbar, false, true);
}

void CMainFrame::OnUpdateToolbarRange(FwCmdUI* state) {
  using namespace cmainframe_toolbars;
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_Toolbar* toolbar = ui ? ui->FindToolbarById(static_cast<int32_t>(state->m_nID)) : nullptr;
  if (!toolbar) {
    state->Enable(FALSE);
    state->SetCheck(0);
    return;
  }
  if (full_screen_) {
    state->Enable(FALSE);
    return;
  }
  KitToolbar* bar = BarOf(toolbar);
  state->Enable(TRUE);
  state->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::ResetToolbars() {
  using namespace cmainframe_toolbars;
  if (read_mode_) return;
  ::LockWindowUpdate(m_hWnd);
  toolbars_hidden_ = 0;
  hidden_toolbars_.clear();
  if (toolbar_manager_) toolbar_manager_->ResetDefaultButtons();
  if (app_) app_->FireResetToolbars();
  KitDockManager* docks = GetDockManager();
  ForEachToolbar(app_, [&](CReader_Toolbar* toolbar) {
    KitToolbar* bar = BarOf(toolbar);
    if (!bar) return;
    // The buttons shown again bring their separators back.
    toolbar->UpdateSeparators();
    if (!tabbed_mode_ && docks) docks->DockToolbar(bar, CBRS_ALIGN_TOP);
  });
  if (menu_bar_ && menu_bar_->m_hWnd) {
    menu_bar_->m_bExclusiveRow = FALSE;
    if (!tabbed_mode_) DockControlBar(menu_bar_);
    if (toolbar_manager_) toolbar_manager_->LayoutToolbars(this, TRUE);
    menu_bar_->m_bExclusiveRow = Reader_GetPreferences().bMenuExclusiveRow ? TRUE : FALSE;
  }
  RecalcLayout();
  ::LockWindowUpdate(nullptr);
}

void CMainFrame::OnResetToolbars() { ResetToolbars(); }

void CMainFrame::OnUpdateResetToolbars(FwCmdUI* state) {
  state->Enable(CountDocumentTabs() > 0 && !tabbed_mode_ && !full_screen_ ? TRUE : FALSE);
}

void CMainFrame::OnToggleAllToolbars() {
  using namespace cmainframe_toolbars;
  if (read_mode_ && !full_screen_) {
    LeaveReadMode();
    return;
  }
  if (embedded_) {
    if (FwView* view = Reader_GetActiveView()) {
      ::SendMessageW(view->m_hWnd, WM_COMMAND, kToggleToolbars, 0);
      return;
    }
  }
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (tabbed_mode_) {
    if (!tabbed_toolbar_.m_hWnd) return;
    tabbed_toolbar_.ToggleCollapsed();
    if (KitToolbar* favorite =
            ui ? BarOf(ui->FindToolbar(kReaderFavoriteToolbar, nullptr)) : nullptr)
      favorite->ShowControlBar(FALSE, FALSE, FALSE);
    if (tabbed_toolbar_.IsCollapsed()) {
      for (const char* name : {"Format", "Property"}) {
        CReader_Toolbar* toolbar = ui ? ui->FindToolbar(name, nullptr) : nullptr;
        if (KitToolbar* bar = BarOf(toolbar); bar && !bar->IsWindowVisible()) {
          toolbar->Show(1, 0);
          hidden_toolbars_.push_back(bar->m_hWnd);
        }
      }
      RecalcLayout();
    } else {
      for (HWND bar : hidden_toolbars_)
        if (auto* kit = dynamic_cast<KitToolbar*>(FwWnd::FromHandlePermanent(bar)))
          kit->ShowControlBar(TRUE, FALSE, FALSE);
      hidden_toolbars_.clear();
      RecalcLayout();
    }
    return;
  }
  if (toolbar_manager_->AreToolbarsShown()) {
    toolbar_manager_->RememberVisibleToolbars();
    toolbar_manager_->ShowAllToolbars(this, 0);
    toolbars_hidden_ = 1;
    RecalcLayout();
    return;
  }
  // Nothing remembered: the toolbars come back in their default places.
  if (!toolbar_manager_->RestoreVisibleToolbars()) ResetToolbars();
  toolbars_hidden_ = 0;
  RecalcLayout();
}

void CMainFrame::OnUpdateToggleAllToolbars(FwCmdUI* state) {
  using namespace cmainframe_toolbars;
  if (full_screen_ || CountDocumentTabs() == 0) {
    state->Enable(FALSE);
    return;
  }
  state->Enable(TRUE);
  bool hide_text = false;
  if (tabbed_mode_) {
    hide_text = !tabbed_toolbar_.IsCollapsed();
  } else {
    ForEachToolbar(app_, [&](CReader_Toolbar* toolbar) {
      if (KitToolbar* bar = BarOf(toolbar); bar && bar->IsWindowVisible()) hide_text = true;
    });
  }
  state->SetText(LoadText(hide_text ? kHideToolbarsString : kShowToolbarsString) + u"\tF8");
}

void CMainFrame::OnDockAllToolbars() {
  using namespace cmainframe_toolbars;
  if (tabbed_mode_ || read_mode_) return;
  KitDockManager* docks = GetDockManager();
  if (!docks) return;
  ForEachToolbar(app_, [&](CReader_Toolbar* toolbar) {
    KitToolbar* bar = BarOf(toolbar);
    if (FloatingFrameOf(bar)) docks->DockToolbar(bar, bar->m_dwRecentAlignment);
  });
  RecalcLayout();
}

void CMainFrame::OnUpdateDockAllToolbars(FwCmdUI* state) {
  using namespace cmainframe_toolbars;
  bool floating = false;
  if (!tabbed_mode_)
    ForEachToolbar(app_, [&](CReader_Toolbar* toolbar) {
      if (FloatingFrameOf(BarOf(toolbar))) floating = true;
    });
  state->Enable(floating ? TRUE : FALSE);
}

void CMainFrame::RunToolbarButton(CReader_ToolButton* button) {
  if (tabbed_mode_ && toolbar_manager_ && button) toolbar_manager_->AddRecentFavorite(button);
}

void CMainFrame::ForgetToolbarButton(CReader_Toolbar* toolbar, CReader_ToolButton* button) {
  if (toolbar_manager_) toolbar_manager_->OnButtonRemoved(toolbar, button);
}
