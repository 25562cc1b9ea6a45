// Pages that modules and plug-ins add to the tab sheets of the program's
// dialogs, through the UI manager.
#include "dialogs/ctabsheet.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/frame/cmainframe.h"

int32_t CMainFrame::AddTabSheetPage(FwWnd* sheet, const CKL_WideString& title, FwWnd* page,
                                    int32_t order) {
  auto* tabs = FwDynamicDowncast<CTabSheet>(sheet);
  // Module pages of the Preferences dialog come this way too.
  if (!tabs) return AddPreferencesDialogPage(sheet, title, page);
  return tabs->AddPage(title, page ? page->GetSafeHwnd() : nullptr, static_cast<uint32_t>(order));
}

FwWnd* CMainFrame::GetTabSheetPage(FwWnd* sheet) {
  auto* tabs = FwDynamicDowncast<CTabSheet>(sheet);
  if (!tabs) return nullptr;
  HWND page = tabs->GetPage(tabs->GetCurrentPage());
  return page ? FwWnd::FromHandle(page) : nullptr;
}

HWND CMainFrame::GetActiveView() {
  FwView* view = Reader_GetActiveView();
  return view ? view->GetSafeHwnd() : nullptr;
}

// The active tab's frame, a PDF document's or a plug-in's.
HWND CMainFrame::GetActiveChildFrame() {
  FwMDIChildWnd* child = MDIGetActive();
  return child ? child->GetSafeHwnd() : nullptr;
}

int32_t CMainFrame::GetTabSheetPageCount(FwWnd* sheet) {
  auto* tabs = FwDynamicDowncast<CTabSheet>(sheet);
  return tabs ? tabs->GetPageCount() : 0;
}

int32_t CMainFrame::SetMenuBarShown(int32_t show) {
  if (tabbed_mode_ && !KitMDIFrameWnd::IsFullScreen()) return 0;
  const int32_t changed = show ? ShowMenuBar() : HideMenuBar();
  if (changed) RecalcLayout();
  return changed;
}

bool CMainFrame::IsTabSheet(FwWnd* window) { return FwDynamicDowncast<CTabSheet>(window); }
