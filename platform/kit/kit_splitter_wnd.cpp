#include "platform/kit/kit_splitter_wnd.h"

#include "platform/kit/kit_scroll_bar.h"

const FwRuntimeClass KitSplitterWnd::kClass =
    FwRuntimeClassOf<KitSplitterWnd, FwSplitterWnd>("KitSplitterWnd");

KitScrollBar* KitSplitterWnd::CreateKitScrollBar(DWORD style, UINT id) {
  if (!m_hWnd) return nullptr;
  auto* bar = new KitScrollBar;
  bar->m_bAutoDelete = TRUE;
  if (!bar->Create(style | kKitSplitterScrollBarStyles, RECT{0, 0, 0, 0}, this, id)) {
    delete bar;
    return nullptr;
  }
  return bar;
}

BOOL KitSplitterWnd::CreateScrollBarCtrl(DWORD style, UINT id) {
  return CreateKitScrollBar(style, id) != nullptr;
}
