// Read mode of the main frame and its button.
#include "app/chrome/bars/cautohidebar.h"
#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_readmode {

// The View menu item's pictures: on and off.
constexpr KL_UINT32 kMenuImageOn = 1115;
constexpr KL_UINT32 kMenuImageOff = 1122;
// The status popup's watch while read mode keeps the status bar hidden.
constexpr UINT_PTR kStatusPopupTimer = 3;
constexpr UINT kStatusPopupPeriod = 100;

}  // namespace cmainframe_readmode

void CMainFrame::EnterReadMode() {
  namespace rm = cmainframe_readmode;
  const CReader_Preferences& prefs = Reader_GetPreferences();
  read_mode_ = 1;
  UpdateReadModeButton();
  if (app_) app_->FireEnterReadMode();

  if (prefs.bAutoHideStauts)
    ::SetTimer(m_hWnd, rm::kStatusPopupTimer, rm::kStatusPopupPeriod, nullptr);
  else if (status_bar_.m_hWnd)
    ShowControlBar(&status_bar_, FALSE, FALSE);

  if (KitDockingPane* pane = FindTaskPane(); pane && pane->m_hWnd && pane->IsWindowVisible()) {
    ShowControlBar(pane, FALSE, FALSE);
    task_pane_hidden_ = 1;
  }
  UpdateActiveFramePresentation();

  if (tabbed_mode_) {
    if (HideFrameBars(true, mode_hidden_bars_)) navigation_hidden_ = 1;
    if (tabbed_toolbar_.m_hWnd && !tabbed_toolbar_.IsCollapsed()) {
      tabbed_toolbar_.ToggleCollapsed();
      tabbed_toolbar_collapsed_ = 1;
    }
  } else if (HideFrameBars(false, mode_hidden_bars_)) {
    panes_hidden_ = 1;
  }

  if (!read_mode_bar_) {
    auto bar = std::make_unique<CReader_ReadModeBar>();
    const KitRibbonElement* zoom_box = nullptr;
    if (CAutoHideBar* popup = GetStatusPopup(); popup && popup->IsWindowVisible())
      zoom_box = popup->FindElement(kStatusPageNumberBox);
    else if (status_bar_.m_hWnd)
      zoom_box = status_bar_.FindElement(kStatusPageNumberBox);
    if (bar->Build(this, zoom_box, false)) read_mode_bar_ = std::move(bar);
  } else {
    read_mode_bar_->Show(true);
  }

  RefreshActiveViewBoxes();
  GetMDIClientArea().ShowStrips(FALSE);
  if (prefs.bMultiInstance) RecalcLayout();
}

void CMainFrame::LeaveReadMode() {
  const CReader_Preferences& prefs = Reader_GetPreferences();
  read_mode_ = 0;
  UpdateReadModeButton();
  ::LockWindowUpdate(m_hWnd);
  if (app_) app_->FireExitReadMode();

  if (!prefs.bAutoHideStauts && status_bar_wanted_ && status_bar_.m_hWnd)
    ShowControlBar(&status_bar_, TRUE, FALSE);

  if (task_pane_hidden_) {
    if (KitDockingPane* pane = FindTaskPane()) ShowControlBar(pane, TRUE, FALSE);
    task_pane_hidden_ = 0;
  }
  if (!tabbed_mode_) {
    ShowFrameBars(mode_hidden_bars_);
    panes_hidden_ = 0;
  } else {
    if (tabbed_toolbar_collapsed_ && tabbed_toolbar_.m_hWnd && tabbed_toolbar_.IsCollapsed())
      tabbed_toolbar_.ToggleCollapsed();
    tabbed_toolbar_collapsed_ = 0;
    if (navigation_hidden_) ShowFrameBars(mode_hidden_bars_);
    navigation_hidden_ = 0;
  }

  if (read_mode_bar_) read_mode_bar_->Close();
  UpdateActiveFramePresentation();

  GetMDIClientArea().ShowStrips(TRUE);
  RefreshActiveViewBoxes();
  ::LockWindowUpdate(nullptr);
}

void CMainFrame::UpdateReadModeButton() {
  namespace rm = cmainframe_readmode;
  // In tabbed-toolbar mode the tab strip carries its own button.
  if (!tabbed_mode_ && read_mode_button_ && read_mode_button_->m_hWnd) {
    read_mode_button_->SetImageById(read_mode_ ? read_mode_button_->GetAlternateImageId()
                                               : read_mode_button_->GetNormalImageId());
    CKL_WideString tip;
    Reader_LoadString(tip, read_mode_ ? kReadModeExitTooltipString : kReadModeTooltipString);
    read_mode_button_->SetTooltip(tip);
  }
  CReader_MenuItem* item = menu_model_ ? menu_model_->FindItem("ReadMode", true) : nullptr;
  if (!item) return;
  std::unique_ptr<CKL_Bitmap> image =
      Reader_LoadPackImage(read_mode_ ? rm::kMenuImageOn : rm::kMenuImageOff);
  if (!image) return;
  if (item->GetImageIndex() >= 0 && item->ReplaceImage(image.get())) return;
  // The item borrows its picture: the frame keeps the one it shows.
  if (item->SetBitmap(image.get())) read_mode_menu_image_ = std::move(image);
}

void CMainFrame::EnableReadModeButton(int enable) {
  if (enable && KitMDIFrameWnd::IsFullScreen()) return;
  read_mode_button_enabled_ = enable ? 1 : 0;
  if (read_mode_button_ && read_mode_button_->m_hWnd)
    ::EnableWindow(read_mode_button_->m_hWnd, enable ? TRUE : FALSE);
}

int CMainFrame::IsReadModeButtonEnabled() const { return read_mode_button_enabled_; }
