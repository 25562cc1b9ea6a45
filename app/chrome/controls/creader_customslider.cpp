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
    if (background_dc_) PaintThroughBackground(draw->hdc);
  }
  if (result) *result = answer;
  return TRUE;
}

void CReader_CustomSlider::PaintThroughBackground(HDC dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int w = client.right, h = client.bottom;
  HWND parent = ::GetParent(m_hWnd);
  HDC parent_dc = parent ? ::GetDC(parent) : nullptr;
  // Black and white make the mask blits below turn its 1 bits black and its
  // 0 bits white.
  const COLORREF old_background = ::SetBkColor(dc, RGB(0, 0, 0));
  const COLORREF old_text = ::SetTextColor(dc, RGB(255, 255, 255));
  // D: what the trackbar has drawn so far.
  HDC drawing_dc = ::CreateCompatibleDC(dc);
  HBITMAP drawing = drawing_dc ? ::CreateCompatibleBitmap(dc, w, h) : nullptr;
  HGDIOBJ old_drawing = drawing ? ::SelectObject(drawing_dc, drawing) : nullptr;
  if (drawing) ::BitBlt(drawing_dc, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ::BitBlt(dc, 0, 0, w, h, background_dc_, 0, 0, SRCCOPY);
  // The mask is 1 where D is white (its background colour).
  HDC mask_dc = ::CreateCompatibleDC(dc);
  HBITMAP mask = mask_dc ? ::CreateBitmap(w, h, 1, 1, nullptr) : nullptr;
  HGDIOBJ old_mask = mask ? ::SelectObject(mask_dc, mask) : nullptr;
  if (drawing && mask) {
    ::BitBlt(mask_dc, 0, 0, w, h, drawing_dc, 0, 0, SRCCOPY);
    // Background ^ D, cleared where D is not white, ^ D: white stays white,
    // everything else shows the saved background.
    ::BitBlt(dc, 0, 0, w, h, drawing_dc, 0, 0, SRCINVERT);
    ::BitBlt(dc, 0, 0, w, h, mask_dc, 0, 0, SRCAND);
    ::BitBlt(dc, 0, 0, w, h, drawing_dc, 0, 0, SRCINVERT);
  }
  ::SetBkColor(dc, old_background);
  ::SetTextColor(dc, old_text);
  if (old_mask) ::SelectObject(mask_dc, old_mask);
  if (mask) ::DeleteObject(mask);
  if (mask_dc) ::DeleteDC(mask_dc);
  if (old_drawing) ::SelectObject(drawing_dc, old_drawing);
  if (drawing) ::DeleteObject(drawing);
  if (drawing_dc) ::DeleteDC(drawing_dc);
  if (parent_dc) ::ReleaseDC(parent, parent_dc);
}

LRESULT CReader_CustomSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return FALSE;
  if (message == WM_DESTROY) FreeBackground();
  return FwSliderCtrl::WindowProc(message, wParam, lParam);
}
