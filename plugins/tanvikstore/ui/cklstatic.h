// A label that paints its own text on a solid background and forwards its
// clicks to an owner window: category names and the notice of an empty
// purchased-books page.
#ifndef PLUGINS_TANVIKSTORE_UI_CKLSTATIC_H_
#define PLUGINS_TANVIKSTORE_UI_CKLSTATIC_H_

#include <string>

#include "platform/framework/fw_controls.h"

class CKLStatic : public FwStatic {
 public:
  CKLStatic() = default;
  ~CKLStatic() override;

  void SetBackground(COLORREF colour, bool opaque);
  void SetDefaultFont();
  // The owner gets WM_LBUTTONDOWN (0, 0) and WM_LBUTTONDBLCLK (parameter, 0).
  void SetOwner(HWND owner, int parameter);
  void DisableHandCursor() { no_hand_cursor_ = true; }
  void SetTextColor(COLORREF colour);
  void SetText(const std::u16string& text, UINT format);
  void SetText(const std::u16string& text);
  const std::u16string& Text() const { return text_; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;

 private:
  HFONT font_ = nullptr;
  UINT format_ = 0x8004;  // DT_END_ELLIPSIS | DT_VCENTER
  HWND owner_ = nullptr;
  int owner_parameter_ = 0;
  bool no_hand_cursor_ = false;
  bool opaque_ = false;
  std::u16string text_;
  COLORREF text_colour_ = 0;
  COLORREF background_ = 0;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CKLSTATIC_H_
