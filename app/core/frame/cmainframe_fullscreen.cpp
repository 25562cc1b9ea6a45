// Full screen of the main frame.
#include "app/chrome/bars/cautohidebar.h"
#include "app/core/frame/cmainframe.h"

int CMainFrame::EnterFullScreen() { return embedded_ ? 0 : 1; }

int CMainFrame::LeaveFullScreen() {
  KitMDIFrameWnd::RestoreFullScreen();
  return 1;
}

CAutoHideBar* CMainFrame::GetStatusPopup() const {
  return status_popup_window_ && ::IsWindow(status_popup_window_) ? status_popup_ : nullptr;
}

void CMainFrame::OnToggleMenuBar() {}
void CMainFrame::OnUpdateToggleMenuBar(FwCmdUI* state) { (void)state; }
void CMainFrame::HideWindowUI() {}
void CMainFrame::RestoreWindowUI() {}
void CMainFrame::ApplyOpenMode() {}
void CMainFrame::SetTrayHiddenState(int hidden) { (void)hidden; }
void CMainFrame::CopyZoomControlsToStatusBar() {}
void CMainFrame::CopyZoomControlsToPopup() {}
void CMainFrame::OnAutoHideTimer(UINT_PTR id) { (void)id; }
void CMainFrame::SetActiveFramePresentation(int state) { (void)state; }
