#include "app/chrome/creadercaptiontitle.h"

#include <algorithm>

#include "platform/kit/kit_frame_wnd.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CReaderCaptionTitle::kClass =
    FwRuntimeClassOf<CReaderCaptionTitle, KitControlBar>("CReaderCaptionTitle");

BOOL CReaderCaptionTitle::Create(FwWnd* frame, KitMenuBar* menu_bar, UINT id) {
  if (!frame || !frame->m_hWnd || !frame->IsKindOf(&KitMDIFrameWnd::kClass) ||
      !FwRegisterControlBarClass())
    return FALSE;
  menu_bar_ = menu_bar;
  m_dwStyle = CBRS_TOP;
  return CreateEx(0, kFwControlBarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                  RECT{0, 0, 0, 0}, frame->m_hWnd, id);
}

SIZE CReaderCaptionTitle::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  (void)stretch;
  (void)horizontal;
  // A maximised frame hides its sizing border above the screen; the bar
  // grows by it so its content stays in view.
  int height = GetSystemMetrics(SM_CYCAPTION);
  const HWND frame = ::GetParent(m_hWnd);
  if (frame && IsZoomed(frame)) height += GetSystemMetrics(SM_CXFRAME) - 1;
  return SIZE{32767, std::max(height, kAppImageSize)};
}

void CReaderCaptionTitle::OnPaint() {
  PAINTSTRUCT paint{};
  BeginPaint(m_hWnd, &paint);
  EndPaint(m_hWnd, &paint);
}

void CReaderCaptionTitle::ForwardToFrame(UINT message, POINT point) {
  const HWND frame = ::GetParent(m_hWnd);
  if (!frame) return;
  ::ClientToScreen(m_hWnd, &point);
  ::SendMessageW(frame, message, HTCAPTION,
                 MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void CReaderCaptionTitle::OnLButtonDown(UINT flags, POINT point) {
  (void)flags;
  // The frame's move loop takes the pointer from here.
  ReleaseCapture();
  ForwardToFrame(WM_NCLBUTTONDOWN, point);
}

void CReaderCaptionTitle::OnLButtonUp(UINT flags, POINT point) {
  (void)flags;
  ForwardToFrame(WM_NCLBUTTONUP, point);
}

void CReaderCaptionTitle::OnLButtonDblClk(UINT flags, POINT point) {
  (void)flags;
  ForwardToFrame(WM_NCLBUTTONDBLCLK, point);
}
