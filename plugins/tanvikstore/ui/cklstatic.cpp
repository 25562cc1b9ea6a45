#include "plugins/tanvikstore/ui/cklstatic.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/ui/store_buffer.h"

CKLStatic::~CKLStatic() {
  if (m_hWnd) DestroyWindow();
}

void CKLStatic::SetBackground(COLORREF colour, bool opaque) {
  background_ = colour;
  opaque_ = opaque;
}

void CKLStatic::SetDefaultFont() { font_ = Store_GetFont(20, false, false); }

void CKLStatic::SetOwner(HWND owner, int parameter) {
  owner_ = owner;
  owner_parameter_ = parameter;
}

void CKLStatic::SetTextColor(COLORREF colour) {
  text_colour_ = colour;
  if (m_hWnd) Invalidate(FALSE);
}

void CKLStatic::SetText(const std::u16string& text, UINT format) {
  format_ = format;
  SetText(text);
}

void CKLStatic::SetText(const std::u16string& text) {
  text_ = text;
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CKLStatic::OnEraseBkgnd(HDC) { return TRUE; }

void CKLStatic::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  Store_FillSolid(dc, client, background_);
  const COLORREF old_background = SetBkColor(dc, background_);
  const int old_mode = opaque_ ? GetBkMode(dc) : SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = font_ ? SelectObject(dc, font_) : nullptr;
  const COLORREF old_colour = ::SetTextColor(dc, text_colour_);
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &client, format_);
  ::SetTextColor(dc, old_colour);
  if (old_font) SelectObject(dc, old_font);
  SetBkMode(dc, old_mode);
  SetBkColor(dc, old_background);
  EndPaint(m_hWnd, &ps);
}

void CKLStatic::OnMouseMove(UINT flags, POINT point) {
  RECT client{};
  GetClientRect(&client);
  if (!no_hand_cursor_ && PtInRect(&client, point)) {
    HCURSOR hand = Store_GetItemCursor();
    if (hand && GetCursor() != hand) ::SetCursor(hand);
  }
  FwStatic::OnMouseMove(flags, point);
}

void CKLStatic::OnLButtonDown(UINT, POINT) {
  if (owner_) SendMessageW(owner_, WM_LBUTTONDOWN, 0, 0);
}

void CKLStatic::OnLButtonDblClk(UINT, POINT) {
  if (owner_) SendMessageW(owner_, WM_LBUTTONDBLCLK, static_cast<WPARAM>(owner_parameter_), 0);
}
