// A push button that draws itself flat: a plain face, a sunken edge only
// while pressed, its caption centred, embossed when disabled. A button with
// a check-box style becomes a toggle that stays sunken while on. A dialog
// keeps it as a member and subclasses a button of its template with it.
// UI thread only.
#ifndef APP_CHROME_CONTROLS_CREADER_FLATBUTTON_H_
#define APP_CHROME_CONTROLS_CREADER_FLATBUTTON_H_

#include <cstdint>

#include "platform/framework/fw_controls.h"

class CReader_FlatButton : public FwButton {
 public:
  CReader_FlatButton();

  void DrawItem(DRAWITEMSTRUCT* item) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The BS_* type the control had before it was subclassed (31 before).
  uint32_t GetFlatButtonType() const { return type_; }
  int32_t IsCheckBoxMode() const { return check_box_; }
  int32_t IsToggledOn() const { return toggled_; }

 protected:
  void PreSubclassWindow() override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  COLORREF face_;
  COLORREF text_;
  uint32_t type_ = 31;
  int32_t check_box_ = 0;
  int32_t toggled_ = 0;
  int32_t pressed_ = 0;
  int32_t focused_ = 0;
  int32_t disabled_ = 0;
};

#endif  // APP_CHROME_CONTROLS_CREADER_FLATBUTTON_H_
