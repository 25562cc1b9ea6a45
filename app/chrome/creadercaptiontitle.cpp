#include "app/chrome/creadercaptiontitle.h"

#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CReaderCaptionTitle::kClass =
    FwRuntimeClassOf<CReaderCaptionTitle, KitControlBar>("CReaderCaptionTitle");

BOOL CReaderCaptionTitle::Create(FwWnd* frame, KitMenuBar* menu_bar, DWORD style) {
  if (!frame || !frame->m_hWnd || !FwRegisterControlBarClass()) return FALSE;
  menu_bar_ = menu_bar;
  bar_style_ = style;
  m_dwStyle = CBRS_TOP;
  return CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                  RECT{0, 0, 0, 0}, frame->m_hWnd, 0);
}

SIZE CReaderCaptionTitle::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  (void)horizontal;
  return SIZE{stretch ? 32767 : 0, GetSystemMetrics(SM_CYCAPTION)};
}

void CReaderCaptionTitle::OnPaint() {
  PAINTSTRUCT paint{};
  BeginPaint(m_hWnd, &paint);
  EndPaint(m_hWnd, &paint);
}

void CReaderCaptionTitle::OnLButtonDown(UINT flags, POINT point) {
  (void)flags;
  const HWND frame = ::GetParent(m_hWnd);
  if (!frame) return;
  // The frame's own caption handling moves it, as a press on a real
  // caption would.
  ::ClientToScreen(m_hWnd, &point);
  ReleaseCapture();
  ::SendMessageW(frame, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CReaderCaptionTitle::OnLButtonDblClk(UINT flags, POINT point) {
  (void)flags;
  (void)point;
  const HWND frame = ::GetParent(m_hWnd);
  if (frame) ::ShowWindow(frame, IsZoomed(frame) ? SW_RESTORE : SW_MAXIMIZE);
}
