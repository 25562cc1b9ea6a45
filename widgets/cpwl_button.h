// The button widgets of form fields: a pressed state for every button and
// a checked state for check boxes and radio buttons. They draw only the
// window's background and border; the field's appearance does the rest.
#ifndef WIDGETS_CPWL_BUTTON_H_
#define WIDGETS_CPWL_BUTTON_H_

#include "widgets/cpwl_wnd.h"

class CPWL_Button : public CPWL_Wnd {
 public:
  CPWL_Button() = default;
  ~CPWL_Button() override = default;

  CKL_ByteString GetClassName() const override { return "CPWL_Button"; }
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnLButtonUp(const CKL_PointF& point) override;
  void OnCreate(CPWL_CreateParam& param) override;

  bool IsPressed() const { return pressed_ != 0; }

 protected:
  KL_INT32 pressed_ = 0;
};

class CPWL_PushButton : public CPWL_Button {
 public:
  CPWL_PushButton() = default;
  ~CPWL_PushButton() override = default;

  CKL_ByteString GetClassName() const override { return "CPWL_PushButton"; }
  // The window less the border.
  CKL_FloatRect GetFocusRect() const override;
};

class CPWL_CheckBox : public CPWL_Button {
 public:
  CPWL_CheckBox() = default;
  ~CPWL_CheckBox() override = default;

  CKL_ByteString GetClassName() const override { return "CPWL_CheckBox"; }
  // Any character toggles, read-only or not.
  bool OnChar(KL_WORD character) override;
  // Toggles unless read-only; neither routes nor presses nor captures.
  bool OnLButtonUp(const CKL_PointF& point) override;

  void SetCheck(bool checked) { checked_ = checked ? 1 : 0; }
  bool IsChecked() const { return checked_ != 0; }

 private:
  KL_INT32 checked_ = 0;
};

class CPWL_RadioButton : public CPWL_Button {
 public:
  CPWL_RadioButton() = default;
  ~CPWL_RadioButton() override = default;

  CKL_ByteString GetClassName() const override { return "CPWL_RadioButton"; }
  // A radio button only ever checks itself; its group unchecks it.
  bool OnChar(KL_WORD character) override;
  bool OnLButtonUp(const CKL_PointF& point) override;

  void SetCheck(bool checked) { checked_ = checked ? 1 : 0; }
  bool IsChecked() const { return checked_ != 0; }

 private:
  KL_INT32 checked_ = 0;
};

#endif  // WIDGETS_CPWL_BUTTON_H_
