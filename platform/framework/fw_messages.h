// The framework's private messages (0x0360-0x037F), which any framework
// window may receive, and the filter code of its modal loops. The numbers
// are the framework's own; they are registered with the window system so
// traces name them.
#ifndef PLATFORM_FRAMEWORK_FW_MESSAGES_H_
#define PLATFORM_FRAMEWORK_FW_MESSAGES_H_

#include <span>

#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

inline constexpr UINT WM_SIZEPARENT = 0x0360;        // lParam: layout record, during the send
inline constexpr UINT WM_SETMESSAGESTRING = 0x0361;  // wParam: string id or lParam: text
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0362;   // wParam: disable items without handlers
inline constexpr UINT WM_INITIALUPDATE = 0x0363;
inline constexpr UINT WM_KICKIDLE = 0x0364;  // lParam: idle count
inline constexpr UINT WM_RECALCPARENT = 0x0365;
inline constexpr UINT WM_FLOATSTATUS = 0x0366;
inline constexpr UINT WM_SIZECHILD = 0x0367;
inline constexpr UINT WM_DISABLEMODAL = 0x0368;
inline constexpr UINT WM_QUERYCENTERWND = 0x0369;
inline constexpr UINT WM_ACTIVATETOPLEVEL = 0x036A;

// The WH_MSGFILTER code of the framework's modal loops.
inline constexpr int MSGF_FW_MODAL = MSGF_USER + 0x0100;

// The table above with names and payload kinds. Borrowed: static.
std::span<const plat::PrivateMessage> FwFrameworkMessages();

#endif  // PLATFORM_FRAMEWORK_FW_MESSAGES_H_
