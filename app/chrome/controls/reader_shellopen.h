// Opening a file or web address with the user's chosen program.
#ifndef APP_CHROME_CONTROLS_READER_SHELLOPEN_H_
#define APP_CHROME_CONTROLS_READER_SHELLOPEN_H_

#include <cstdint>

#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

// The shell's "open" of target (owner may be null); when that fails, or
// with force_browser, the open command of the web-page class (".htm"),
// cut before its "%1", with a blank and the target appended. Returns a
// shell instance value: above 32 is success (42 for a started browser),
// 32 or below an error code (the shell's, 0 when the browser could not be
// started, SE_ERR_NOASSOC with force_browser and no registered browser).
intptr_t Reader_ShellOpen(HWND owner, const char16_t* target, int show_command,
                          BOOL force_browser = FALSE);

#endif  // APP_CHROME_CONTROLS_READER_SHELLOPEN_H_
