#include "app/chrome/docking/cslider.h"

#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/creader_docklayout.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CSlider, KitSlider);

namespace cslider {

bool ParentIsRightToLeft(HWND hwnd) {
  HWND parent = hwnd ? ::GetParent(hwnd) : nullptr;
  return parent && (::GetWindowLongPtrW(parent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

}  // namespace cslider

void CSlider::Move(POINT offset) {
  // Only a move by hand marks the area as sized by the user; groups size
  // themselves through their splitter too, when they collapse or expand.
  CReader_PanelAreaSizes& sizes = CReader_DockLayout::SharedSizes();
  if (IsHorizontal()) {
    if (IsTracking()) sizes.bottomSplitterMoved = 1;
  } else {
    if (IsTracking()) sizes.leftSplitterMoved = 1;
    // The frame mirrors window coordinates, so the pointer's offset runs
    // the other way.
    if (cslider::ParentIsRightToLeft(m_hWnd)) offset.x = -offset.x;
  }
  KitSlider::Move(offset);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CSlider::OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) {
  if (KitPopupMenu::GetActiveMenu()) return TRUE;
  if (hit_test != HTCLIENT) return KitSlider::OnSetCursor(wnd, hit_test, message);
  const UINT id = IsHorizontal() ? kReaderCursorSplitUpDown : kReaderCursorSplitAcross;
  HCURSOR cursor = ::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  if (!cursor) return KitSlider::OnSetCursor(wnd, hit_test, message);
  ::SetCursor(cursor);
  return TRUE;
}

void CSlider::OnLButtonUp(UINT flags, POINT point) {
  KitSlider::OnLButtonUp(flags, point);
  if (m_hWnd) ::PostMessageW(m_hWnd, WM_PAINT, 0, 0);
}
