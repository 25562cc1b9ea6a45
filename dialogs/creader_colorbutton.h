// The colour-button control of the preferences pages: a push button that
// shows a colour and tells its parent when it is clicked (WM_COMMAND with
// BN_CLICKED), as a button does. Templates name its window class
// "ColorButton"; the colour is 0x00BBGGRR.
#ifndef DIALOGS_CREADER_COLORBUTTON_H_
#define DIALOGS_CREADER_COLORBUTTON_H_

#include <cstdint>

#include "platform/system/win_types.h"

class CReader_ColorButton {
 public:
  static constexpr const char16_t* kClassName = u"ColorButton";

  // Registers the window class (once per process); templates that hold
  // colour buttons need it before their dialog is made. Never fails twice.
  static bool RegisterWindowClass();

  CReader_ColorButton() = default;
  CReader_ColorButton(const CReader_ColorButton&) = delete;
  CReader_ColorButton& operator=(const CReader_ColorButton&) = delete;

  // Makes the button as a child of parent with the control id and rectangle
  // (parent client coordinates).
  bool Create(HWND parent, int32_t id, const RECT& rect);
  // Takes over the control id of a dialog made from a template.
  bool Attach(HWND dialog, int32_t id);
  HWND GetHandle() const { return window_; }

  // Shows the colour; repaint redraws the button at once.
  void SetColor(uint32_t color, bool repaint = true);
  uint32_t GetColor() const;
  void Enable(bool enable);

 private:
  HWND window_ = nullptr;
};

#endif  // DIALOGS_CREADER_COLORBUTTON_H_
