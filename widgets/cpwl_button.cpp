#include "widgets/cpwl_button.h"

#include "widgets/cpwl_systemhandle.h"
#include "widgets/pwl_appstream.h"

void CPWL_Button::OnCreate(CPWL_CreateParam& param) { param.cursor_kind = PWL_CURSOR_HAND; }

bool CPWL_Button::OnLButtonDown(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonDown(point);
  pressed_ = 1;
  SetCapture();
  return true;
}

bool CPWL_Button::OnLButtonUp(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonUp(point);
  ReleaseCapture();
  pressed_ = 0;
  return true;
}

CKL_FloatRect CPWL_PushButton::GetFocusRect() const {
  return PWL_DeflateRect(GetWindowRect(), static_cast<KL_FLOAT>(GetBorderWidth()));
}

bool CPWL_CheckBox::OnChar(KL_WORD) {
  checked_ = !checked_;
  return true;
}

bool CPWL_CheckBox::OnLButtonUp(const CKL_PointF&) {
  if (IsReadOnly()) return false;
  checked_ = !checked_;
  return true;
}

bool CPWL_RadioButton::OnChar(KL_WORD) {
  checked_ = 1;
  return true;
}

bool CPWL_RadioButton::OnLButtonUp(const CKL_PointF&) {
  if (IsReadOnly()) return false;
  checked_ = 1;
  return true;
}
