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

extern "C" {

// 0 for an unknown index, as Win32.
int GetSystemMetrics(int index);
// 0 for an unknown index.
DWORD GetSysColor(int index);
// FALSE with ERROR_INVALID_PARAMETER for an action not kept here.
BOOL SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT win_ini);

}  // extern "C"

inline BOOL SystemParametersInfo(UINT a, UINT p, PVOID d, UINT w) {
  return SystemParametersInfoW(a, p, d, w);
}

#endif  // PLATFORM_WIN_WIN_SYSTEM_H_
