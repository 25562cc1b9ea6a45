#include "app/core/view/creader_pagetipwnd.h"

#include <string>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"

const FwRuntimeClass CReader_PageTipWnd::kClass =
    FwRuntimeClassOf<CReader_PageTipWnd, FwWnd>("CReader_PageTipWnd");

CReader_PageTipWnd::~CReader_PageTipWnd() {
  if (m_hWnd) DestroyWindow();
}

BOOL CReader_PageTipWnd::CreateTip(FwWnd* owner) {
  owner_ = owner;
  RECT rect{0, 0, kWidth, kHeight};
  return CreateEx(WS_EX_TOOLWINDOW, nullptr, u"", WS_POPUP | WS_BORDER, rect,
                  owner ? owner->GetSafeHwnd() : nullptr, 0);
}

void CReader_PageTipWnd::ShowAt(const RECT& client_rect) {
  if (!m_hWnd) return;
  POINT origin{client_rect.left, client_rect.top};
  if (owner_ && owner_->GetSafeHwnd()) owner_->ClientToScreen(&origin);
  ::SetWindowPos(m_hWnd, HWND_TOP, origin.x, origin.y, client_rect.right - client_rect.left,
                 client_rect.bottom - client_rect.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CReader_PageTipWnd::Hide() {
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CReader_PageTipWnd::SetPage(int32_t page_index) {
  if (page_index == page_index_) return;
  page_index_ = page_index;
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

bool CReader_PageTipWnd::IsShown() const { return m_hWnd && IsWindowVisible(); }

void CReader_PageTipWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  GetClientRect(&client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_3DFACE));
  if (page_index_ >= 0) {
    std::u16string text;
    for (char c : std::to_string(page_index_ + 1)) text.push_back(static_cast<char16_t>(c));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  ::EndPaint(m_hWnd, &ps);
}
