#include "app/chrome/creader_tabbedtoolbar.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CReader_TabbedToolbar::kClass =
    FwRuntimeClassOf<CReader_TabbedToolbar, KitTabbedToolbar>("CReader_TabbedToolbar");

BOOL CReader_TabbedToolbar::CreateForFrame(FwWnd* frame) {
  if (!frame || !frame->m_hWnd) return FALSE;
  return Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kKitTabbedToolbarId);
}

int CReader_TabbedToolbar::AddToolbarTab(KitToolbar* bar, BOOL visible, BOOL make_active,
                                         BOOL detachable) {
  return AddTab(bar, visible, make_active, detachable) ? 1 : 0;
}

void CReader_TabbedToolbar::ToggleCollapsed() {
  collapsed_ = !collapsed_;
  if (auto* frame = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandle(::GetParent(m_hWnd))))
    frame->RecalcLayout();
}

namespace creader_tabbedtoolbar {

std::u16string WindowText(HWND hwnd) {
  char16_t buffer[256] = {};
  if (hwnd) GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

}  // namespace creader_tabbedtoolbar

void CReader_TabbedToolbar::ApplyDefaultTabOrder() {
  static const char16_t* const kOrder[] = {u"Basic", u"View",  u"Convert",  u"Comments", u"Drawing",
                                           u"Edit",  u"Forms", u"Organize", u"Protect"};
  KitTabWnd* tabs = GetTabWnd();
  if (!tabs) return;
  // Each name has its own slot; a slot beyond the tabs is the end.
  for (int slot = 0; slot < static_cast<int>(std::size(kOrder)); ++slot) {
    for (int tab = 0; tab < tabs->GetTabsNum(); ++tab) {
      if (creader_tabbedtoolbar::WindowText(tabs->GetTabHwnd(tab)) != kOrder[slot]) continue;
      tabs->MoveTab(tab, std::min(slot, tabs->GetTabsNum() - 1));
      break;
    }
  }
}
