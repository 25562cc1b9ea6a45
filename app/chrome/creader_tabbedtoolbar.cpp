#include "app/chrome/creader_tabbedtoolbar.h"

#include <algorithm>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/kit/kit_tab_wnd.h"

const FwRuntimeClass CReader_TabbedToolbar::kClass =
    FwRuntimeClassOf<CReader_TabbedToolbar, KitTabbedToolbar>("CReader_TabbedToolbar");

BOOL CReader_TabbedToolbar::CreateForFrame(FwWnd* frame) {
  if (!frame || !frame->m_hWnd) return FALSE;
  return Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kKitTabbedToolbarId);
}

BOOL CReader_TabbedToolbar::AddToolbarTab(KitToolbar* bar, UINT flags) {
  if (!bar || !bar->m_hWnd) return FALSE;
  const BOOL context = (flags & kReaderTabContext) != 0;
  if (!AddTab(bar, !context)) return FALSE;
  if (context) context_bars_.push_back(bar->m_hWnd);
  return TRUE;
}

void CReader_TabbedToolbar::SetCollapsed(BOOL collapsed) {
  if (collapsed_ == collapsed) return;
  collapsed_ = collapsed;
  if (auto* frame = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandle(::GetParent(m_hWnd))))
    frame->RecalcLayout();
}

void CReader_TabbedToolbar::MakeDefaultLayout() {
  KitTabWnd* tabs = GetTabWnd();
  if (!tabs) return;
  int first = -1;
  for (int i = 0; i < tabs->GetTabsNum(); ++i) {
    const HWND bar = tabs->GetTabWnd(i) ? tabs->GetTabWnd(i)->m_hWnd : nullptr;
    const bool context =
        std::find(context_bars_.begin(), context_bars_.end(), bar) != context_bars_.end();
    tabs->ShowTab(i, !context, FALSE);
    if (!context && first < 0) first = i;
  }
  if (first >= 0) tabs->SetActiveTab(first);
  tabs->RecalcLayout();
}
