// Opening a file or web address with the user's chosen program.
#ifndef APP_CHROME_CONTROLS_READER_SHELLOPEN_H_
#define APP_CHROME_CONTROLS_READER_SHELLOPEN_H_

#include <cstdint>

#include "platform/system/win_fwd.h"

// The shell's "open" of target (owner may be null). Returns the shell's
// instance value: above 32 is success, 32 or below the shell's error code.
intptr_t Reader_ShellOpen(HWND owner, const char16_t* target, int show_command);

#endif  // APP_CHROME_CONTROLS_READER_SHELLOPEN_H_
