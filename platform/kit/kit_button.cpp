#include "platform/kit/kit_button.h"

#include <string>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"

const FwRuntimeClass KitButton::kClass = FwRuntimeClassOf<KitButton, FwButton>("KitButton");

BOOL KitButton::Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent, UINT id) {
  return FwButton::Create(text, (style & ~0xFu) | BS_OWNERDRAW, rect, parent, id);
}

void KitButton::SetChecked(BOOL on) {
  if (checked_ == (on != FALSE)) return;
  checked_ = on != FALSE;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL KitButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    if (m_bCheckButton) SetChecked(!checked_);
    if (m_bRadioButton) SetChecked(TRUE);
  }
  return FwButton::OnChildNotify(message, wParam, lParam, result);
}

void KitButton::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item) return;
  HDC dc = item->hDC;
  RECT client = item->rcItem;
  OnFillBackground(dc, client);
  OnDrawBorder(dc, client, item->itemState);
  OnDraw(dc, client, item->itemState);
  if ((item->itemState & ODS_FOCUS) && m_nFlatStyle != BUTTONSTYLE_NOBORDERS)
    OnDrawFocusRect(dc, client);
}

void KitButton::OnFillBackground(HDC dc, const RECT& client) {
  HWND parent = ::GetParent(m_hWnd);
  if (m_bTransparent && parent) {
    // The parent paints its background into our DC at our offset.
    POINT origin{0, 0};
    MapWindowPoints(m_hWnd, parent, &origin, 1);
    POINT old{};
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
    return;
  }
  FillRect(dc, &client, GetSysColorBrush(checked_ ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
}

void KitButton::OnDrawBorder(HDC dc, RECT& client, UINT state) {
  if (m_nFlatStyle == BUTTONSTYLE_NOBORDERS) return;
  const bool down = (state & ODS_SELECTED) || checked_;
  FrameRect(dc, &client, GetSysColorBrush(down ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
  InflateRect(&client, -1, -1);
}

void KitButton::OnDraw(HDC dc, const RECT& client, UINT state) {
  const int length = ::GetWindowTextLengthW(m_hWnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::GetWindowTextW(m_hWnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor((state & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  RECT r = client;
  if (state & ODS_SELECTED) OffsetRect(&r, 1, 1);
  DrawTextW(dc, text.c_str(), length, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (old_font) SelectObject(dc, old_font);
}

void KitButton::OnDrawFocusRect(HDC dc, const RECT& client) {
  RECT r = client;
  InflateRect(&r, -2, -2);
  DrawFocusRect(dc, &r);
}
