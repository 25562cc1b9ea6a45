// The window system's umbrella header: the Win32 types, constants and
// message names of the system library and this library's calls.
#ifndef PLATFORM_WIN_WIN_H_
#define PLATFORM_WIN_WIN_H_

#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_message_names.h"
#include "platform/system/win_types.h"
#include "platform/win/backend.h"
#include "platform/win/win_accessibility.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"
#include "platform/win/win_mdi.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_seams.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

#endif  // PLATFORM_WIN_WIN_H_
