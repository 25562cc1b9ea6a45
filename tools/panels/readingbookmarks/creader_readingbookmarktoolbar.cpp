#include "tools/panels/readingbookmarks/creader_readingbookmarktoolbar.h"

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "tools/panels/readingbookmarks/creader_flaticonbutton.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"
#include "tools/panels/readingbookmarks/ctvbm_view.h"

CReader_ReadingBookmarkToolbar::CReader_ReadingBookmarkToolbar(CTVBM_DataView* list,
                                                               CReader_App* app)
    : list_(list), app_(app) {}

CReader_ReadingBookmarkToolbar::~CReader_ReadingBookmarkToolbar() {
  if (button_ && button_->m_hWnd && ::IsWindow(button_->m_hWnd)) button_->DestroyWindow();
  button_.reset();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CReader_ReadingBookmarkToolbar::CreateIn(FwWnd* parent) {
  const RECT rect{0, 0, 2, 2};
  if (!parent || !CreateEx(0, nullptr, u"书签工具条", WS_CHILD | WS_CLIPCHILDREN, rect,
                           parent->m_hWnd, kTVBMToolbarId))
    return FALSE;
  // The platform's theme stands in for the skin's toolbar colour.
  const COLORREF back = ::GetSysColor(COLOR_BTNFACE);
  auto button = std::make_unique<CReader_FlatIconButton>();
  const RECT button_rect{3, 3, 23, 23};
  if (!button->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, button_rect, this,
                      kTVBMDeleteCommand))
    return FALSE;
  button->SetIcons(Reader_LoadReadingBookmarkIcon(app_, kRbmDeleteDisabledIcon), nullptr);
  button->SetTooltipText(u"点击删除当前目录");
  button->SetBackgroundNormal(back, FALSE);
  button->SetBackgroundHover(back, FALSE);
  ::EnableWindow(button->m_hWnd, FALSE);
  button_ = std::move(button);
  return TRUE;
}

void CReader_ReadingBookmarkToolbar::EnableDelete(bool enable) {
  if (!button_ || !button_->m_hWnd) return;
  const bool enabled = ::IsWindowEnabled(button_->m_hWnd) != FALSE;
  if (enabled != enable)
    button_->SetIcons(Reader_LoadReadingBookmarkIcon(
                          app_, enable ? kRbmDeleteEnabledIcon : kRbmDeleteDisabledIcon),
                      nullptr);
  ::EnableWindow(button_->m_hWnd, enable ? TRUE : FALSE);
}

void CReader_ReadingBookmarkToolbar::PlaceButton() {
  if (!button_ || !button_->m_hWnd) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  ::SetWindowPos(button_->m_hWnd, nullptr, client.left + 5, client.top + 3, 20, 20,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

BOOL CReader_ReadingBookmarkToolbar::OnEraseBkgnd(HDC dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}

void CReader_ReadingBookmarkToolbar::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  PlaceButton();
}

void CReader_ReadingBookmarkToolbar::OnShowWindow(BOOL show, UINT status) {
  FwWnd::OnShowWindow(show, status);
  PlaceButton();
}

BOOL CReader_ReadingBookmarkToolbar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kTVBMDeleteCommand && HIWORD(wParam) == BN_CLICKED) {
    if (list_) list_->DeleteSelected();
    return TRUE;
  }
  return FwWnd::OnCommand(wParam, lParam);
}
