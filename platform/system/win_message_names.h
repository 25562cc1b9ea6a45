// Window message numbers to names, for traces and failure messages.
#ifndef PLATFORM_SYSTEM_WIN_MESSAGE_NAMES_H_
#define PLATFORM_SYSTEM_WIN_MESSAGE_NAMES_H_

#include <string>

#include "platform/system/win_types.h"

namespace plat {

// The Win32 name of a system window message ("WM_CREATE"), or null for a
// number that is not one. Borrowed: static.
const char* MessageName(UINT message);

// A readable name for any message number: the Win32 name, "WM_USER+42" for
// the private range 0x0400-0x7FFF, "WM_APP+3" for 0x8000-0xBFFF, and
// "0xC012" (four or more hex digits) for registered and unknown numbers.
std::string DescribeMessage(UINT message);

}  // namespace plat

#endif  // PLATFORM_SYSTEM_WIN_MESSAGE_NAMES_H_
