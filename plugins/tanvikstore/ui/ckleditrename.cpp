#include "plugins/tanvikstore/ui/ckleditrename.h"

#include "platform/win/win_input.h"

CKLEditRename::~CKLEditRename() {
  if (m_hWnd) DestroyWindow();
}

BOOL CKLEditRename::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    ReleaseCapture();
    if (owner_) owner_->EndRename();
  } else if (msg->message == WM_LBUTTONDBLCLK || msg->message == WM_RBUTTONDOWN) {
    return TRUE;
  }
  return FwEdit::PreTranslateMessage(msg);
}

void CKLEditRename::OnLButtonDown(UINT flags, POINT point) {
  FwEdit::OnLButtonDown(flags, point);
  RECT client{};
  GetClientRect(&client);
  if (PtInRect(&client, point)) {
    SetFocus();
    SetCapture();
    return;
  }
  ReleaseCapture();
  if (owner_) owner_->EndRename();
}
