// Read mode of the main frame.
#include "app/core/frame/cmainframe.h"

void CMainFrame::EnterReadMode() { read_mode_ = 1; }
void CMainFrame::LeaveReadMode() { read_mode_ = 0; }
void CMainFrame::UpdateReadModeButton() {}
void CMainFrame::EnableReadModeButton(int enable) { (void)enable; }
int CMainFrame::IsReadModeButtonEnabled() const { return 0; }
