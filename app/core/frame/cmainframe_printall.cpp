// Printing every document tab in turn.
#include "app/core/frame/cmainframe.h"

void CMainFrame::OnPrintAllTabs() {}
