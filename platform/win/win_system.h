// System metrics, colours and parameters: the classic 96-dpi values over the
// backend's screen.
#ifndef PLATFORM_WIN_WIN_SYSTEM_H_
#define PLATFORM_WIN_WIN_SYSTEM_H_

#include "platform/gdi/gdi_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

// The non-client metrics: sizes of the classic 96-dpi frame and the fonts
// of captions, menus, status bars and message boxes (faces the pinned font
// set maps).
struct NONCLIENTMETRICSW {
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONTW lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONTW lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONTW lfMenuFont;
  LOGFONTW lfStatusFont;
  LOGFONTW lfMessageFont;
  int iPaddedBorderWidth;
};

// Monitors: rectangles in screen coordinates.
struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;  // MONITORINFOF_PRIMARY
};
typedef MONITORINFO* LPMONITORINFO;
static_assert(sizeof(MONITORINFO) == 40);
struct MONITORINFOEXW : MONITORINFO {
  WCHAR szDevice[32];  // "\\.\DISPLAY1" ...
};
typedef MONITORINFOEXW* LPMONITORINFOEXW;
static_assert(sizeof(MONITORINFOEXW) == 104);
typedef BOOL (*MONITORENUMPROC)(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);

extern "C" {

// 0 for an unknown index, as Win32.
int GetSystemMetrics(int index);
// 0 for an unknown index.
DWORD GetSysColor(int index);
// FALSE with ERROR_INVALID_PARAMETER for an action not kept here.
BOOL SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT win_ini);

// Monitors of the backend's list. An HMONITOR names a monitor of the list
// as it stood when it was handed out; once the list changes it fails
// (FALSE with ERROR_INVALID_HANDLE). Flags: MONITOR_DEFAULTTONULL,
// MONITOR_DEFAULTTOPRIMARY, MONITOR_DEFAULTTONEAREST.
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// Takes MONITORINFO or MONITORINFOEXW by cbSize.
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);
// A null DC: every monitor meeting the clip rectangle (screen coordinates;
// null for all). A DC: the monitors its visible area meets, with
// rectangles in the DC's coordinates.
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);

}  // extern "C"

inline BOOL GetMonitorInfo(HMONITOR m, LPMONITORINFO i) { return GetMonitorInfoW(m, i); }

inline BOOL SystemParametersInfo(UINT a, UINT p, PVOID d, UINT w) {
  return SystemParametersInfoW(a, p, d, w);
}

#endif  // PLATFORM_WIN_WIN_SYSTEM_H_
