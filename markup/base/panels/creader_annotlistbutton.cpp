#include "markup/base/panels/creader_annotlistbutton.h"

#include "platform/win/win.h"

LRESULT CReader_AnnotListButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP && listener_) {
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT client{};
    GetClientRect(&client);
    // A press that ends outside the button is no click.
    if (PtInRect(&client, point)) listener_->OnClick(static_cast<UINT>(GetDlgCtrlID()));
  }
  return CReader_ImageButton::WindowProc(message, wParam, lParam);
}
