#include "app/chrome/controls/creader_pressbutton.h"

#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

void CReader_PressButton::ShowPress() { ::InvalidateRect(m_hWnd, nullptr, FALSE); }

void CReader_PressButton::OnLButtonDown(UINT, POINT) {
  pressed_ = TRUE;
  highlighted_ = TRUE;
  ::SendMessageW(m_hWnd, BM_SETSTATE, TRUE, 0);
  ::SetCapture(m_hWnd);
  ShowPress();
}

void CReader_PressButton::OnLButtonUp(UINT, POINT point) {
  const BOOL was_pressed = pressed_;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const BOOL inside = ::PtInRect(&client, point);
  pressed_ = FALSE;
  highlighted_ = inside;
  ::SendMessageW(m_hWnd, BM_SETSTATE, FALSE, 0);
  if (was_pressed && inside && !OnClick(m_hWnd)) return;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  SetTooltip(GetTooltip().c_str());
}
