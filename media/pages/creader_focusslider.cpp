#include "media/pages/creader_focusslider.h"

#include "app/objects/application/creader_app.h"
#include "platform/win/win.h"

void CReader_FocusSlider::OnSetFocus(FwWnd* old) {
  FwSliderCtrl::OnSetFocus(old);
  Tell(kGainedFocus);
}

void CReader_FocusSlider::OnKillFocus(FwWnd* next) {
  FwSliderCtrl::OnKillFocus(next);
  Tell(kLostFocus);
}

void CReader_FocusSlider::Tell(UINT message) {
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (!document || !m_hWnd) return;
  if (HWND parent = ::GetParent(m_hWnd))
    ::SendMessageW(parent, message, reinterpret_cast<WPARAM>(document), 0);
}
