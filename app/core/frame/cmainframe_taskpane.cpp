// The task pane and its pages, the zoom controls of views that are not PDF
// views, the status pane 1022 and the pictures of the Help and View menus.
#include "app/core/frame/cmainframe.h"
#include "platform/framework/fw_cmd_ui.h"

void CMainFrame::OnShowTaskPane() {}
void CMainFrame::OnUpdateShowTaskPane(FwCmdUI* state) { (void)state; }
void CMainFrame::OnTaskPanePage(UINT id) { (void)id; }
void CMainFrame::OnUpdateTaskPanePage(FwCmdUI* state) { (void)state; }
void CMainFrame::OnZoomControl(UINT id) { (void)id; }
void CMainFrame::OnUpdateZoomControl(FwCmdUI* state) { (void)state; }
void CMainFrame::OnUpdateStatusPane(FwCmdUI* state) { state->SetText(u""); }
void CMainFrame::SetMenuIcons() {}
