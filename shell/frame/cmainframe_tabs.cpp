// The document tabs' commands: closing the active tab, all, the others, the
// ones left or right of it, printing the active one, the framework's Close
// and New Window. Tab 0 is kept only while it holds the plug-in tab (the
// bookshelf); a document in tab 0 is closed like any other.
#include <algorithm>
#include <vector>

#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_ids.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/document/creader_pluginchildframe.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_tabs {

// The index of the active tab among tabs, or -1.
int ActiveIndex(const CMainFrame& frame, const std::vector<HWND>& tabs) {
  FwFrameWnd* active = const_cast<CMainFrame&>(frame).GetActiveFrame();
  if (!active || active == &frame) return -1;
  const auto at = std::find(tabs.begin(), tabs.end(), active->m_hWnd);
  return at == tabs.end() ? -1 : static_cast<int>(at - tabs.begin());
}

// The document of a PDF tab's frame when it allows printing.
bool AllowsPrinting(HWND tab) {
  auto* frame = FwDynamicDowncast<CPDFChildFrame>(FwWnd::FromHandlePermanent(tab));
  if (!frame) return false;
  auto* document = FwDynamicDowncast<CPDFDoc>(frame->GetActiveDocument());
  return document && document->GetPDFDoc().CanPrint() != 0;
}

}  // namespace cmainframe_tabs

bool CMainFrame::IsFirstTabActive() const {
  const std::vector<HWND> tabs = TabFrames();
  return !tabs.empty() && cmainframe_tabs::ActiveIndex(*this, tabs) == 0 && IsFirstTabPluginTab();
}

void CMainFrame::CloseTabRange(const std::vector<HWND>& tabs, size_t first, size_t last) {
  for (size_t i = std::min(last, tabs.size()); i-- > first;) {
    if (IsWindow(tabs[i])) SendMessageW(tabs[i], WM_CLOSE, 0, 0);
  }
}

namespace cmainframe_tabs {

// Brings tab index of the tab bar into view.
void ShowTab(CMainFrame& frame, HWND tab_frame) {
  KitMDIClientArea& area = frame.GetMDIClientArea();
  int tab = -1;
  const int group = area.FindChild(tab_frame, &tab);
  if (group >= 0 && tab >= 0)
    if (KitMDITabWnd* strip = area.GetGroup(group)) strip->EnsureTabVisible(tab);
}

}  // namespace cmainframe_tabs

void CMainFrame::OnUpdateFromFile(FwCmdUI* state) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  const bool new_enough = GetVersionExW(&version) && version.dwMajorVersion > 4;
  state->Enable(CPDFView::GetViewMode() != 1 && new_enough);
}

void CMainFrame::OnFileClose() {
  if (FwMDIChildWnd* child = MDIGetActive()) PostMessageW(child->m_hWnd, WM_CLOSE, 0, 0);
}

void CMainFrame::OnUpdateFileClose(FwCmdUI* state) {
  state->Enable(!(Reader_GetActiveInPlaceFrame() && !MDIGetActive()));
}

void CMainFrame::OnNewWindow() {
  if (!embedded_) FwMDIFrameWnd::OnWindowNew();
}

void CMainFrame::OnCloseTab() {
  const std::vector<HWND> tabs = TabFrames();
  const int active = cmainframe_tabs::ActiveIndex(*this, tabs);
  if (active < 0 || (active == 0 && IsFirstTabPluginTab())) return;
  SendMessageW(tabs[active], WM_CLOSE, 0, 0);
}

void CMainFrame::OnUpdateCloseTab(FwCmdUI* state) {
  const std::vector<HWND> tabs = TabFrames();
  const int active = cmainframe_tabs::ActiveIndex(*this, tabs);
  state->Enable(active > 0 || (active == 0 && !IsFirstTabPluginTab()));
}

void CMainFrame::OnCloseAllTabs() { CloseAllDocuments(0); }

void CMainFrame::OnCloseOtherTabs() {
  const std::vector<HWND> tabs = TabFrames();
  const int active = cmainframe_tabs::ActiveIndex(*this, tabs);
  if (active < 0) return;
  const size_t kept = IsFirstTabPluginTab() ? 1 : 0;
  for (size_t i = tabs.size(); i-- > kept;) {
    if (i != static_cast<size_t>(active) && IsWindow(tabs[i]))
      SendMessageW(tabs[i], WM_CLOSE, 0, 0);
  }
}

void CMainFrame::OnUpdateCloseOtherTabs(FwCmdUI* state) {
  const std::vector<HWND> tabs = TabFrames();
  const int active = cmainframe_tabs::ActiveIndex(*this, tabs);
  const size_t count = tabs.size();
  if (IsFirstTabPluginTab())
    state->Enable(active >= 0 && (count > 2 || (count == 2 && active == 0)));
  else
    state->Enable(active >= 0 && count >= 2);
}

void CMainFrame::OnCloseLeftTabs() {
  const std::vector<HWND> tabs = TabFrames();
  const int active = cmainframe_tabs::ActiveIndex(*this, tabs);
  const size_t first = IsFirstTabPluginTab() ? 1 : 0;
  if (active < 0 || static_cast<size_t>(active) <= first) return;
  CloseTabRange(tabs, first, static_cast<size_t>(active));
  const HWND leftmost = IsWindow(tabs.front()) ? tabs.front() : tabs[active];
  cmainframe_tabs::ShowTab(*this, leftmost);
}

void CMainFrame::OnUpdateCloseLeftTabs(FwCmdUI* state) {
  const std::vector<HWND> tabs = TabFrames();
  const int active = cmainframe_tabs::ActiveIndex(*this, tabs);
  state->Enable(active >= (IsFirstTabPluginTab() ? 2 : 1));
}

void CMainFrame::OnCloseRightTabs() {
  const std::vector<HWND> tabs = TabFrames();
  const int active = cmainframe_tabs::ActiveIndex(*this, tabs);
  if (active < 0) return;
  CloseTabRange(tabs, static_cast<size_t>(active) + 1, tabs.size());
  if (active >= 1 && IsWindow(tabs[active])) cmainframe_tabs::ShowTab(*this, tabs[active]);
}

void CMainFrame::OnUpdateCloseRightTabs(FwCmdUI* state) {
  const std::vector<HWND> tabs = TabFrames();
  const int active = cmainframe_tabs::ActiveIndex(*this, tabs);
  state->Enable(active >= 0 && static_cast<size_t>(active) + 1 < tabs.size());
}

void CMainFrame::OnPrintCurrentTab() {
  if (FwView* view = Reader_GetActiveView())
    SendMessageW(view->m_hWnd, WM_COMMAND, ID_FILE_PRINT, 0);
}

void CMainFrame::OnUpdatePrintCurrentTab(FwCmdUI* state) {
  FwFrameWnd* active = GetActiveFrame();
  state->Enable(active && active != this && cmainframe_tabs::AllowsPrinting(active->m_hWnd));
}

void CMainFrame::OnUpdatePrintAllTabs(FwCmdUI* state) {
  const std::vector<HWND> tabs = TabFrames();
  const bool plugin_tab = std::any_of(tabs.begin(), tabs.end(), [](HWND tab) {
    return FwDynamicDowncast<CReader_PluginChildFrame>(FwWnd::FromHandlePermanent(tab)) != nullptr;
  });
  state->Enable(tabs.size() >= 2 && !plugin_tab);
}
