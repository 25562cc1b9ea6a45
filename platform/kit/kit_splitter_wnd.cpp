#include "platform/kit/kit_splitter_wnd.h"

#include "platform/framework/fw_gdi.h"
#include "platform/kit/kit_scroll_bar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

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

void KitSplitterWnd::OnDrawSplitter(FwDC* dc, DrawKind kind, const RECT& rect) {
  if (!dc) return FwSplitterWnd::OnDrawSplitter(dc, kind, rect);
  KitVisualManager* look = KitVisualManager::GetInstance();
  const HDC hdc = dc->GetSafeHdc();
  switch (kind) {
    case kSplitBox:
      look->OnDrawSplitterBox(hdc, this, rect);
      break;
    case kBorder:
      look->OnDrawSplitterBorder(hdc, this, rect);
      break;
    default:
      look->OnFillSplitterBackground(hdc, this, rect);
      break;
  }
}

void KitSplitterWnd::OnPaint() {
  FwSplitterWnd::OnPaint();
  // The border round the panes and the look's last pass over the whole
  // window come after the bars.
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  FwClientDC dc(this);
  OnDrawSplitter(&dc, kBorder, client);
  KitVisualManager::GetInstance()->OnDrawSplitterExtra(dc.GetSafeHdc(), this, client);
}
