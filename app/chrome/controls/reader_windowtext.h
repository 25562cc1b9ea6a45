// A window's text as the chrome's controls read it.
#ifndef APP_CHROME_CONTROLS_READER_WINDOWTEXT_H_
#define APP_CHROME_CONTROLS_READER_WINDOWTEXT_H_

#include <string>

#include "platform/system/win_fwd.h"

// The window's whole text, as far as the window gave it; empty for a null
// window or one without text. Never fails.
std::u16string Reader_WindowText(HWND hwnd);

#endif  // APP_CHROME_CONTROLS_READER_WINDOWTEXT_H_
