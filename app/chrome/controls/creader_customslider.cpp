#include "app/chrome/controls/creader_customslider.h"

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"

CReader_CustomSlider::~CReader_CustomSlider() { FreeBackground(); }

void CReader_CustomSlider::FreeBackground() {
  if (background_dc_) {
    ::SelectObject(background_dc_, old_bitmap_);
    ::DeleteDC(background_dc_);
  }
  if (background_) ::DeleteObject(background_);
  background_dc_ = nullptr;
  background_ = nullptr;
  old_bitmap_ = nullptr;
}

void CReader_CustomSlider::TakeBackground() {
  HWND parent = ::GetParent(m_hWnd);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (!parent || client.right <= 0 || client.bottom <= 0) return;
  POINT origin{0, 0};
  ::MapWindowPoints(m_hWnd, parent, &origin, 1);
  HDC parent_dc = ::GetDC(parent);
  if (!parent_dc) return;
  background_dc_ = ::CreateCompatibleDC(parent_dc);
  background_ =
      background_dc_ ? ::CreateCompatibleBitmap(parent_dc, client.right, client.bottom) : nullptr;
  if (background_) {
    old_bitmap_ = ::SelectObject(background_dc_, background_);
    ::BitBlt(background_dc_, 0, 0, client.right, client.bottom, parent_dc, origin.x, origin.y,
             SRCCOPY);
  } else if (background_dc_) {
    ::DeleteDC(background_dc_);
    background_dc_ = nullptr;
  }
  ::ReleaseDC(parent, parent_dc);
}

BOOL CReader_CustomSlider::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT* result) {
  if (message != WM_NOTIFY) return FwSliderCtrl::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->code != static_cast<UINT>(NM_CUSTOMDRAW))
    return FwSliderCtrl::OnChildNotify(message, wParam, lParam, result);
  auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
  LRESULT answer = CDRF_DODEFAULT;
  if (draw->dwDrawStage == CDDS_PREPAINT) {
    answer = CDRF_NOTIFYITEMDRAW;
  } else if (draw->dwDrawStage == CDDS_ITEMPREPAINT && draw->dwItemSpec == TBCD_CHANNEL) {
    if (!background_dc_) TakeBackground();
    if (background_dc_) {
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      ::BitBlt(draw->hdc, 0, 0, client.right, client.bottom, background_dc_, 0, 0, SRCCOPY);
    }
  }
  if (result) *result = answer;
  return TRUE;
}

LRESULT CReader_CustomSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return FALSE;
  if (message == WM_DESTROY) FreeBackground();
  return FwSliderCtrl::WindowProc(message, wParam, lParam);
}
