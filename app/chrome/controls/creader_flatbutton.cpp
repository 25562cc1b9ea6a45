#include "app/chrome/controls/creader_flatbutton.h"

#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace flatbutton {

void FillColour(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// A one-pixel frame: top and left in one colour, right and bottom in the
// other.
void Edge3d(HDC dc, const RECT& r, COLORREF top_left, COLORREF bottom_right) {
  const int cx = r.right - r.left, cy = r.bottom - r.top;
  if (cx <= 0 || cy <= 0) return;
  FillColour(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_left);
  FillColour(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_left);
  FillColour(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
  FillColour(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
}

}  // namespace flatbutton

CReader_FlatButton::CReader_FlatButton()
    : face_(GetSysColor(COLOR_BTNFACE)), text_(GetSysColor(COLOR_BTNTEXT)) {}

void CReader_FlatButton::PreSubclassWindow() {
  FwButton::PreSubclassWindow();
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
  type_ = style & 0x1F;
  if (style & 0x2) check_box_ = 1;
  if (type_ == BS_DEFPUSHBUTTON) type_ = 0;
  ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

LRESULT CReader_FlatButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A quick second click is a second click, not a double click.
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return FwButton::DefWindowProc(message, wParam, lParam);
}

BOOL CReader_FlatButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    ::SetFocus(m_hWnd);
    if (check_box_) {
      toggled_ = toggled_ ? 0 : 1;
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    return FALSE;  // the parent hears the click too
  }
  return FwButton::OnChildNotify(message, wParam, lParam, result);
}

void CReader_FlatButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  HDC dc = item->hDC;
  const RECT r = item->rcItem;
  const UINT state = item->itemState;
  pressed_ = (state & ODS_SELECTED) || (check_box_ && toggled_) ? 1 : 0;
  focused_ = (state & ODS_FOCUS) ? 1 : 0;
  disabled_ = (state & ODS_DISABLED) ? 1 : 0;
  const int old_mode = SetBkMode(dc, TRANSPARENT);

  flatbutton::FillColour(dc, r, face_);
  if (pressed_) {
    flatbutton::Edge3d(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  }

  const int length = ::GetWindowTextLengthW(m_hWnd);
  if (length > 0) {
    std::vector<char16_t> caption(static_cast<size_t>(length) + 1, u'\0');
    const int got = ::GetWindowTextW(m_hWnd, caption.data(), length + 1);
    RECT area = r;
    area.left += 3;
    if (pressed_ && !check_box_) OffsetRect(&area, 1, 1);
    RECT measured = area;
    DrawTextW(dc, caption.data(), got, &measured, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    const int w = measured.right - measured.left, h = measured.bottom - measured.top;
    RECT text_rect{area.left + (area.right - area.left - w) / 2,
                   area.top + (area.bottom - area.top - h) / 2, 0, 0};
    text_rect.right = text_rect.left + w;
    text_rect.bottom = text_rect.top + h;
    if (disabled_) {
      RECT light = text_rect;
      OffsetRect(&light, 1, 1);
      const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextW(dc, caption.data(), got, &light, DT_WORDBREAK | DT_CENTER);
      SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
      DrawTextW(dc, caption.data(), got, &text_rect, DT_WORDBREAK | DT_CENTER);
      SetTextColor(dc, old);
    } else {
      const COLORREF old = SetTextColor(dc, text_);
      const COLORREF old_bk = SetBkColor(dc, face_);
      DrawTextW(dc, caption.data(), got, &text_rect, DT_WORDBREAK | DT_CENTER);
      SetBkColor(dc, old_bk);
      SetTextColor(dc, old);
    }
  }
  SetBkMode(dc, old_mode);
}
