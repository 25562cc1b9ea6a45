// The owner-drawn radio button of the bookstore account dialogs: white,
// the skin's "LoginDlg" radio pictures while the skinned look is current,
// and grey right-aligned text. Its owner keeps the checked state.
#ifndef DIALOGS_CREADER_SKINRADIOBUTTON_H_
#define DIALOGS_CREADER_SKINRADIOBUTTON_H_

#include "platform/framework/fw_controls.h"

class CReader_SkinRadioButton : public FwButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr COLORREF kTextColor = RGB(112, 112, 112);

  // Shown at the next repaint.
  void SetChecked(bool checked) { checked_ = checked; }
  bool IsChecked() const { return checked_; }

  void DrawItem(DRAWITEMSTRUCT* item) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool checked_ = false;
};

#endif  // DIALOGS_CREADER_SKINRADIOBUTTON_H_
