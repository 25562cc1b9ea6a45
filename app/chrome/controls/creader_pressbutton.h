// A kit button that follows its own left press: the press takes the
// capture and shows the button pressed; a release inside the button after
// a press is its click. Every release shows the button raised again, lets
// the capture go and puts its tooltip back, unless the click took the
// button's window away.
#ifndef APP_CHROME_CONTROLS_CREADER_PRESSBUTTON_H_
#define APP_CHROME_CONTROLS_CREADER_PRESSBUTTON_H_

#include "platform/kit/kit_button.h"

class CReader_PressButton : public KitButton {
 public:
  BOOL IsPressed() const { return pressed_; }
  BOOL IsHighlighted() const { return highlighted_; }

  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;

 protected:
  // What the click does; false when it destroyed the window `self`, after
  // which neither the window nor this object may be touched.
  virtual bool OnClick(HWND self) = 0;
  // Shows the press: at the next paint, unless a button paints it at once.
  virtual void ShowPress();

  BOOL pressed_ = FALSE;
  BOOL highlighted_ = FALSE;
};

#endif  // APP_CHROME_CONTROLS_CREADER_PRESSBUTTON_H_
