// The main frame's menus: trimming to this edition, the bar, page and
// document-tab context menus, status and tooltip texts, and keys turned
// into frame commands.
#include "app/core/frame/cmainframe.h"

#include "platform/win/win_menu.h"

int CMainFrame::FindMenuItemByText(HMENU menu, const char16_t* text) {
  (void)menu;
  (void)text;
  return -1;
}

int CMainFrame::FindMenuButtonIndex(CPDF_ReaderMenuBar* bar, CReader_MenuItem* item) {
  (void)bar;
  (void)item;
  return -1;
}

void CMainFrame::SetMenuItemText(CReader_MenuItem*, const CKL_WideString&, const CKL_WideString*) {}
void CMainFrame::TrimMainMenus(HMENU, HMENU) {}
void CMainFrame::TrimDefaultToolbars() {}
void CMainFrame::AddTaskPaneMenuItems(int) {}
void CMainFrame::ShowBarContextMenu(int, int) {}
void CMainFrame::ShowPageContextMenu(POINT, UINT) {}
void CMainFrame::OnContextMenu(FwWnd* wnd, POINT screen) {
  KitMDIFrameWnd::OnContextMenu(wnd, screen);
}
void CMainFrame::GetMessageString(UINT id, CKL_WideString& text) const {
  KitMDIFrameWnd::GetMessageString(id, text);
}
INT_PTR CMainFrame::OnToolHitTest(POINT point, TTTOOLINFOW* ti) const {
  return KitMDIFrameWnd::OnToolHitTest(point, ti);
}
BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return KitMDIFrameWnd::OnNotify(wParam, lParam, result);
}
BOOL CMainFrame::PreTranslateMessage(MSG* msg) { return KitMDIFrameWnd::PreTranslateMessage(msg); }
BOOL CMainFrame::TranslateKey(const MSG*, UINT) { return FALSE; }
