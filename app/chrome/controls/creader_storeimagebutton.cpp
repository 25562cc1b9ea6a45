#include "app/chrome/controls/creader_storeimagebutton.h"

#include "app/chrome/creader_styles.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace bookstore {

namespace store_image_button {

constexpr COLORREF kFace = RGB(255, 255, 255);
constexpr COLORREF kCaption = 0x666666;
constexpr int kCorner = 5;

}  // namespace store_image_button

void CReader_ImageButton::SetImages(const CKL_WideString& normal, const CKL_WideString& hot,
                                    const CKL_WideString& disabled) {
  normal_ = normal;
  hot_ = hot.IsEmpty() ? normal : hot;
  disabled_ = disabled;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CReader_ImageButton::SetCaption(const CKL_WideString& caption, HFONT font) {
  caption_ = caption;
  if (font) font_ = font;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

const CKL_WideString& CReader_ImageButton::ChosenImage() const {
  // Show-hot wins over the disabled picture; a disabled button without a
  // disabled picture keeps its normal one.
  if (!m_bShowHot && m_hWnd && !::IsWindowEnabled(m_hWnd) && !disabled_.IsEmpty()) return disabled_;
  return (pushed_ || m_bShowHot) ? hot_ : normal_;
}

void CReader_ImageButton::PreSubclassWindow() {
  KitButton::PreSubclassWindow();
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

LRESULT CReader_ImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (message) {
    case WM_LBUTTONDOWN:
      OnButtonDown(wParam, lParam, &result);
      return result;
    case WM_LBUTTONUP:
      OnButtonUp(wParam, lParam, &result);
      return result;
    default:
      // Straight to the plain window: none of the kit button's own mouse
      // handling runs, so hovering repaints nothing.
      return FwWnd::WindowProc(message, wParam, lParam);
  }
}

void CReader_ImageButton::OnButtonDown(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  pushed_ = clicked_inside_ = highlighted_ = true;
  if (!captured_) {
    ::SetCapture(m_hWnd);
    captured_ = true;
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::UpdateWindow(m_hWnd);
  *result = FwWnd::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

void CReader_ImageButton::OnButtonUp(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The store dialogs configure no automatic check or radio behaviour, so
  // the three marks only decide the face.
  pushed_ = clicked_inside_ = highlighted_ = false;
  HWND self = m_hWnd;
  ::RedrawWindow(self, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // The standard button sends BN_CLICKED when released over it; the
  // dialog may end (and destroy this window) inside that call.
  *result = FwWnd::WindowProc(WM_LBUTTONUP, wParam, lParam);
  if (!::IsWindow(self)) return;
  if (captured_) {
    captured_ = false;
    if (::GetCapture() == self) ::ReleaseCapture();
  }
  if (FwToolTipCtrl* tip = GetToolTipCtrl(); tip && tip->m_hWnd) {
    tip->SendMessage(TTM_POP, 0, 0);
    tip->UpdateTipText(GetTooltip().c_str(), this);
  }
}

void CReader_ImageButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  HDC dc = item->hDC;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  HBRUSH white = ::CreateSolidBrush(store_image_button::kFace);
  ::FillRect(dc, &client, white);
  ::DeleteObject(white);
  if (auto* skin = FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance())) {
    // Setting a region repaints; once per size keeps painting from
    // asking for itself again.
    if (client.right != region_size_.cx || client.bottom != region_size_.cy) {
      region_size_ = SIZE{client.right, client.bottom};
      CReaderStyle::SetRoundCornerRegion(m_hWnd, store_image_button::kCorner,
                                         store_image_button::kCorner, store_image_button::kCorner,
                                         store_image_button::kCorner);
    }
    const CKL_WideString& name = ChosenImage();
    if (!name.IsEmpty()) skin->DrawLoginDlgImage(dc, client, static_cast<const char16_t*>(name));
  }
  if (caption_.IsEmpty()) return;
  HGDIOBJ old_font = font_ ? ::SelectObject(dc, font_) : nullptr;
  const int mode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF colour = ::SetTextColor(dc, store_image_button::kCaption);
  RECT text = client;
  ::DrawTextW(dc, static_cast<const char16_t*>(caption_), caption_.GetLength(), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SetTextColor(dc, colour);
  ::SetBkMode(dc, mode);
  if (old_font) ::SelectObject(dc, old_font);
}

}  // namespace bookstore
