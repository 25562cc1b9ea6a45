#include "dialogs/creader_imagebutton.h"

#include "app/chrome/creader_styles.h"
#include "dialogs/reader_editmenu.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"

namespace dialogs {

void CReader_ImageButton::SetImages(const CKL_WideString& normal, const CKL_WideString& hover,
                                    const CKL_WideString& pressed) {
  normal_ = normal;
  hover_ = hover.IsEmpty() ? normal : hover;
  pressed_ = pressed.IsEmpty() ? normal : pressed;
  if (m_hWnd) Invalidate();
}

const CKL_WideString& CReader_ImageButton::CurrentImage(bool pressed) const {
  if (pressed) return pressed_;
  return hovering_ ? hover_ : normal_;
}

void CReader_ImageButton::PreSubclassWindow() {
  const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
  ::SetWindowLongW(m_hWnd, GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
  FwButton::PreSubclassWindow();
}

void CReader_ImageButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item) return;
  HDC dc = item->hDC;
  RECT rect = item->rcItem;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  if (auto* skin = FwDynamicDowncast<CReaderStyle>(KitVisualManager::GetInstance())) {
    if (!CurrentImage(pressed).IsEmpty() &&
        skin->DrawLoginDlgImage(dc, rect, static_cast<const char16_t*>(CurrentImage(pressed))))
      return;
  }
  ::DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  const CKL_WideString text = Reader_GetEditWindowText(m_hWnd);
  const int mode = ::SetBkMode(dc, TRANSPARENT);
  ::DrawTextW(dc, static_cast<const char16_t*>(text), text.GetLength(), &rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SetBkMode(dc, mode);
}

LRESULT CReader_ImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE && !hovering_) {
    hovering_ = true;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&track);
    Invalidate(FALSE);
  } else if (message == WM_MOUSELEAVE) {
    hovering_ = false;
    Invalidate(FALSE);
  }
  return FwButton::WindowProc(message, wParam, lParam);
}

}  // namespace dialogs
