#include "app/core/view/creader_pagetipwnd.h"

#include <string>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

const FwRuntimeClass CReader_PageTipWnd::kClass =
    FwRuntimeClassOf<CReader_PageTipWnd, FwWnd>("CReader_PageTipWnd");

BOOL CReader_PageTipWnd::CreateTip(FwWnd* owner, CReader_Document* document) {
  document_ = document;
  const RECT rect = {0, 0, kWidth, kHeight};
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, u"PageTip", WS_POPUP | WS_BORDER, rect,
                  owner ? owner->m_hWnd : nullptr, 0);
}

void CReader_PageTipWnd::SetTipRect(const RECT& screen) {
  if (m_hWnd)
    SetWindowPos(m_hWnd, nullptr, screen.left, screen.top, kWidth, kHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReader_PageTipWnd::ShowTip(BOOL show) {
  if (m_hWnd) ShowWindow(m_hWnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CReader_PageTipWnd::SetPageIndex(int32_t index) {
  if (index == page_index_) return;
  page_index_ = index;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CReader_PageTipWnd::OnEraseBkgnd(HDC dc) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}

void CReader_PageTipWnd::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const std::string number = std::to_string(static_cast<int64_t>(page_index_) + 1);
  const std::u16string text(number.begin(), number.end());
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EndPaint(m_hWnd, &paint);
}
