// The main frame's answers to the kit frame: module menus filling a kit
// popup and the document tabs' tooltips.
#include "shell/frame/cmainframe.h"

#include "platform/kit/kit_mdi_frame_wnd.h"

BOOL CMainFrame::OnShowPopupMenu(KitPopupMenu* popup) {
  return KitMDIFrameWnd::OnShowPopupMenu(popup);
}

BOOL CMainFrame::GetMDITabToolTip(KitMDITabWnd* group, int tab, std::u16string& text) {
  // A one-character label is no tooltip.
  return KitMDIFrameWnd::GetMDITabToolTip(group, tab, text) && text.size() >= 2;
}
