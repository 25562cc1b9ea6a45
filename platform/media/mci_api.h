// The MCI window ("MCIWndClass"): a child window that opens one clip
// through the media driver, plays it, paints its frames and tells its
// parent the mode it is in. Styles, messages, commands, modes and error
// numbers keep their Win32 values: they are protocol between modules.
#ifndef PLATFORM_MEDIA_MCI_API_H_
#define PLATFORM_MEDIA_MCI_API_H_

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

inline constexpr const char16_t* MCIWND_WINDOW_CLASS = u"MCIWndClass";

// Styles (the low word beside the window styles).
inline constexpr DWORD MCIWNDF_NOAUTOSIZEWINDOW = 0x0001;
inline constexpr DWORD MCIWNDF_NOPLAYBAR = 0x0002;
inline constexpr DWORD MCIWNDF_NOAUTOSIZEMOVIE = 0x0004;
inline constexpr DWORD MCIWNDF_NOMENU = 0x0008;
inline constexpr DWORD MCIWNDF_SHOWNAME = 0x0010;
inline constexpr DWORD MCIWNDF_SHOWPOS = 0x0020;
inline constexpr DWORD MCIWNDF_SHOWMODE = 0x0040;
inline constexpr DWORD MCIWNDF_NOTIFYMODE = 0x0100;
inline constexpr DWORD MCIWNDF_NOTIFYPOS = 0x0200;
inline constexpr DWORD MCIWNDF_NOTIFYSIZE = 0x0400;
inline constexpr DWORD MCIWNDF_NOTIFYMEDIA = 0x0800;
inline constexpr DWORD MCIWNDF_NOTIFYERROR = 0x1000;
inline constexpr DWORD MCIWNDF_NOTIFYALL = 0x1F00;
inline constexpr DWORD MCIWNDF_NOERRORDLG = 0x4000;
inline constexpr DWORD MCIWNDF_NOOPEN = 0x8000;

// Messages to the MCI window.
inline constexpr UINT MCIWNDM_GETEND = WM_USER + 105;
inline constexpr UINT MCIWNDM_SETVOLUME = WM_USER + 110;  // lParam: 1000 normal
inline constexpr UINT MCIWNDM_GETVOLUME = WM_USER + 111;
inline constexpr UINT MCIWNDM_PLAYTO = WM_USER + 123;      // lParam: the end position
inline constexpr UINT MCIWNDM_GET_SOURCE = WM_USER + 140;  // lParam: RECT*
inline constexpr UINT MCIWNDM_GET_DEST = WM_USER + 142;    // lParam: RECT*
inline constexpr UINT MCIWNDM_PUT_DEST = WM_USER + 143;    // lParam: const RECT*
inline constexpr UINT MCIWNDM_CAN_PLAY = WM_USER + 144;
inline constexpr UINT MCIWNDM_GETPOSITIONW = WM_USER + 202;
inline constexpr UINT MCIWNDM_GETMODEW = WM_USER + 206;        // answers the mode
inline constexpr UINT MCIWNDM_SETTIMEFORMATW = WM_USER + 219;  // lParam: LPCWSTR
inline constexpr UINT MCIWNDM_OPENW = WM_USER + 252;           // lParam: LPCWSTR
// Sent to the parent with MCIWNDF_NOTIFYMODE: wParam the MCI window,
// lParam the new mode.
inline constexpr UINT MCIWNDM_NOTIFYMODE = WM_USER + 200;

// Commands sent to the MCI window as messages (wParam and lParam 0).
inline constexpr UINT MCI_CLOSE = 0x0804;
inline constexpr UINT MCI_PLAY = 0x0806;
inline constexpr UINT MCI_SEEK = 0x0807;  // lParam: the position
inline constexpr UINT MCI_STOP = 0x0808;
inline constexpr UINT MCI_PAUSE = 0x0809;
inline constexpr UINT MCI_RESUME = 0x0855;

// Modes.
inline constexpr LONG MCI_MODE_NOT_READY = 524;
inline constexpr LONG MCI_MODE_STOP = 525;
inline constexpr LONG MCI_MODE_PLAY = 526;
inline constexpr LONG MCI_MODE_RECORD = 527;
inline constexpr LONG MCI_MODE_SEEK = 528;
inline constexpr LONG MCI_MODE_PAUSE = 529;
inline constexpr LONG MCI_MODE_OPEN = 530;

// Answers of the commands: 0 for success, else an MCI error.
inline constexpr LRESULT MCIERR_UNSUPPORTED_FUNCTION = 274;
inline constexpr LRESULT MCIERR_FILE_NOT_FOUND = 275;
inline constexpr LRESULT MCIERR_DEVICE_NOT_READY = 276;
inline constexpr LRESULT MCIERR_BAD_TIME_FORMAT = 293;

extern "C" {

// Makes an MCI window (registering its class on first use) with the style
// (window styles and MCIWNDF_* styles), as a child of `parent` when the
// style has WS_CHILD; `file`, when not null, is opened at once. Null when
// the window cannot be made. The window has a play bar of child windows at
// its bottom (a trackbar and a play button) unless MCIWNDF_NOPLAYBAR.
HWND MCIWndCreateW(HWND parent, HINSTANCE instance, DWORD style, LPCWSTR file);

}  // extern "C"

inline HWND MCIWndCreate(HWND p, HINSTANCE i, DWORD s, LPCWSTR f) {
  return MCIWndCreateW(p, i, s, f);
}

#endif  // PLATFORM_MEDIA_MCI_API_H_
