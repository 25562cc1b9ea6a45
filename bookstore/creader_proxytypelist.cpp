#include "bookstore/creader_proxytypelist.h"

#include "app/chrome/creader_styles.h"
#include "bookstore/creader_dlgproxysettings.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

CReader_ProxyTypeList::CReader_ProxyTypeList(CReader_ProxyTypeButton* owner, HFONT font,
                                             FwWnd* parent)
    : CReader_StoreDialog(kTemplateId, parent), owner_(owner), font_(font) {}

RECT CReader_ProxyTypeList::RowRect(int row, int width) {
  return RECT{5, kRowHeight * row, width - 5, kRowHeight * row + kRowHeight};
}

RECT CReader_ProxyTypeList::HighlightRect(int row, int width) {
  RECT rect = RowRect(row, width);
  rect.top += 1;
  rect.bottom -= 1;
  ::OffsetRect(&rect, 0, row == 0 ? 1 : -1);
  return rect;
}

BOOL CReader_ProxyTypeList::OnInitDialog() {
  CReader_StoreDialog::OnInitDialog();
  if (owner_)
    ::SetWindowPos(m_hWnd, nullptr, position_.x, position_.y, kWidth,
                   kRowHeight * owner_->GetItemCount(), SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetCapture(m_hWnd);
  return TRUE;
}

int CReader_ProxyTypeList::HitTest(POINT client) const {
  RECT whole{};
  ::GetClientRect(m_hWnd, &whole);
  if (::PtInRect(&whole, client)) {
    for (int row = 0; owner_ && row < owner_->GetItemCount(); ++row) {
      const RECT rect = RowRect(row, whole.right);
      if (::PtInRect(&rect, client)) return row;
    }
    return kInsideNoRow;
  }
  if (owner_ && owner_->m_hWnd) {
    POINT screen = client;
    ::ClientToScreen(m_hWnd, &screen);
    RECT button{};
    ::GetWindowRect(owner_->m_hWnd, &button);
    if (::PtInRect(&button, screen)) return kOverOwner;
  }
  return -1;
}

void CReader_ProxyTypeList::OnCancel() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  EndDialog(kClosed);
}

BOOL CReader_ProxyTypeList::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_MOUSEMOVE: {
      const int hit = HitTest(point);
      // Off the rows the last hot row stays lit.
      if (owner_ && hit >= 0 && hit < owner_->GetItemCount() && hit != hot_) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        const RECT old = RowRect(hot_, client.right), now = RowRect(hit, client.right);
        hot_ = hit;
        if (old.bottom > 0) ::InvalidateRect(m_hWnd, &old, TRUE);
        ::InvalidateRect(m_hWnd, &now, TRUE);
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (HitTest(point) < 0) {
        OnCancel();
        *result = 0;
        return TRUE;
      }
      break;
    case WM_LBUTTONUP: {
      const int hit = HitTest(point);
      if (hit < 0) {
        OnCancel();
        *result = 0;
        return TRUE;
      }
      if (owner_ && hit < owner_->GetItemCount()) {
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        EndDialog(IDOK);
        if (hit != owner_->GetSelection() && owner_->GetOwnerDialog()) {
          owner_->SetSelection(hit);
          owner_->GetOwnerDialog()->OnTypeChanged();
        }
        *result = 0;
        return TRUE;
      }
      break;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) OnCancel();
      break;
    case WM_KILLFOCUS:
      OnCancel();
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_CONTROL || wParam == VK_MENU || wParam == VK_ESCAPE) {
        OnCancel();
        *result = 0;
        return TRUE;
      }
      break;
    default:
      break;
  }
  return CReader_StoreDialog::OnWndMsg(message, wParam, lParam, result);
}

void CReader_ProxyTypeList::DrawImages(HDC dc, CReaderStyle& style, const RECT& client) {
  if (!owner_) return;
  style.DrawLoginDlgImage(dc, client, u"LoginDlg\\tv_ProxySet_ListBg.png");
  if (hot_ >= 0)
    style.DrawLoginDlgImage(dc, HighlightRect(hot_, client.right),
                            u"LoginDlg\\tv_ProxySet_ListHighlighted.png");
}

void CReader_ProxyTypeList::DrawTexts(HDC dc, const RECT& client) {
  for (int row = 0; owner_ && row < owner_->GetItemCount(); ++row)
    DrawStoreText(dc, font_, row == hot_ ? 0xFFFFFF : bookstore::kStoreTextColor,
                  owner_->GetItemText(row), RowRect(row, client.right),
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}
