// What the program's kit buttons (menu buttons and combo boxes) ask of the
// button objects behind them. The object model's UI manager implements it
// and installs itself while it lives; without one the buttons do nothing
// beyond the kit's own handling.
#ifndef APP_CHROME_TOOLBARS_IREADER_TOOLBARBUTTONEVENTS_H_
#define APP_CHROME_TOOLBARS_IREADER_TOOLBARBUTTONEVENTS_H_

#include <string>

#include "platform/system/win_types.h"

class KitToolbar;

class IReader_ToolbarButtonEvents {
 public:
  // The drop-down part of the button of command on bar was pressed;
  // screen is the button's rectangle in screen coordinates. False when no
  // button object has the command, or when it has neither a toolbar
  // handler nor a drop-down callback; true when one was called, and when
  // bar is none of the object model's toolbars (nothing is called then).
  virtual bool OnToolbarDropDown(KitToolbar* bar, UINT command, const RECT& screen) = 0;
  // The text of the combo box of command on bar changed to text: the
  // button object's text-changed callback hears it. False when bar is none
  // of the object model's toolbars.
  virtual bool OnToolbarTextChanged(KitToolbar* bar, UINT command, const std::u16string& text) = 0;

 protected:
  ~IReader_ToolbarButtonEvents() = default;
};

// Borrowed: the installer keeps it alive until it installs null.
void Reader_SetToolbarButtonEvents(IReader_ToolbarButtonEvents* events);
IReader_ToolbarButtonEvents* Reader_GetToolbarButtonEvents();

#endif  // APP_CHROME_TOOLBARS_IREADER_TOOLBARBUTTONEVENTS_H_
