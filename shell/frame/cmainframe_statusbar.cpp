// The status bar's document elements of the main frame: shown while a
// document tab is open, with a one-shot refresh of the zoom controls after
// the last tab has gone.
#include <array>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/bars/creader_readmodebar.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/win/win.h"
#include "shell/frame/cmainframe.h"

namespace {

constexpr std::array<UINT, 4> kDocumentElements = {kStatusPageDisplayGroup, kStatusZoomPane,
                                                   kStatusZoomSlider, kStatusNavigationGroup};

}  // namespace

int CMainFrame::CountDocumentTabs() const {
  int count = 0;
  if (!m_hWndMDIClient) return 0;
  for (HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT))
    if (FwDynamicDowncast<FwMDIChildWnd>(FwWnd::FromHandlePermanent(child))) ++count;
  return count;
}

void CMainFrame::UpdateStatusBarElements(int start_timer) {
  const int shown = CountDocumentTabs() > 0 ? 1 : 0;
  if (shown == document_elements_shown_) return;
  document_elements_shown_ = shown;
  if (!shown && start_timer && m_hWnd)
    ::SetTimer(m_hWnd, kStatusRefreshTimer, kStatusRefreshDelay, nullptr);
  if (!status_bar_.m_hWnd) return;
  for (UINT id : kDocumentElements)
    if (KitRibbonElement* element = status_bar_.FindElement(id)) element->SetVisible(shown);
  status_bar_.RecalcLayout();
  ::RedrawWindow(status_bar_.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  OnAutoHideTimer(id);
  if (id == kStatusRefreshTimer) {
    ::KillTimer(m_hWnd, kStatusRefreshTimer);
    // The zoom controls show what the bar holds now that no view drives
    // them.
    if (status_bar_.m_hWnd) status_bar_.UpdateZoomDisplay(status_bar_.GetPendingZoom(), TRUE);
  }
  KitMDIFrameWnd::OnTimer(id);
}

HWND CMainFrame::GetPageComboBox() {
  // In read mode the box the user sees and types into is the read-mode
  // bar's; leaving the mode refreshes the status bar's.
  KitRibbonElement* element = nullptr;
  if (read_mode_ && read_mode_bar_)
    if (CAutoHideBar* bar = read_mode_bar_->GetBar())
      element = bar->FindElement(kStatusPageNumberBox);
  if (!element) element = FindStatusBarElement(kStatusPageNumberBox);
  auto* box = FwDynamicDowncast<KitRibbonComboBox>(element);
  return box ? box->GetHwnd() : nullptr;
}
