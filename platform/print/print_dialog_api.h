// The print dialogs: PrintDlgW's print and print-setup forms and its
// default-printer answer, with Win32's record, flags and error codes. The
// printer properties dialog is DocumentPropertiesW with DM_IN_PROMPT
// (print_api.h). Failures report through CommDlgExtendedError.
#ifndef PLATFORM_PRINT_PRINT_DIALOG_API_H_
#define PLATFORM_PRINT_PRINT_DIALOG_API_H_

#include <cstddef>

#include "platform/print/print_api.h"
#include "platform/system/win_types.h"

typedef UINT_PTR (*LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLGW {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;   // movable block of a DEVMODEW, or null
  HGLOBAL hDevNames;  // movable block of a DEVNAMES, or null
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  LPPRINTHOOKPROC lpfnPrintHook;
  LPSETUPHOOKPROC lpfnSetupHook;
  LPCWSTR lpPrintTemplateName;
  LPCWSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};
typedef PRINTDLGW* LPPRINTDLGW;
static_assert(sizeof(PRINTDLGW) == 120 && offsetof(PRINTDLGW, Flags) == 40 &&
              offsetof(PRINTDLGW, nCopies) == 52 && offsetof(PRINTDLGW, hInstance) == 56);

inline constexpr DWORD PD_ALLPAGES = 0x00000000, PD_SELECTION = 0x00000001,
                       PD_PAGENUMS = 0x00000002, PD_NOSELECTION = 0x00000004,
                       PD_NOPAGENUMS = 0x00000008, PD_COLLATE = 0x00000010,
                       PD_PRINTTOFILE = 0x00000020, PD_PRINTSETUP = 0x00000040,
                       PD_NOWARNING = 0x00000080, PD_RETURNDC = 0x00000100,
                       PD_RETURNIC = 0x00000200, PD_RETURNDEFAULT = 0x00000400,
                       PD_SHOWHELP = 0x00000800, PD_ENABLEPRINTHOOK = 0x00001000,
                       PD_ENABLESETUPHOOK = 0x00002000, PD_ENABLEPRINTTEMPLATE = 0x00004000,
                       PD_ENABLESETUPTEMPLATE = 0x00008000,
                       PD_ENABLEPRINTTEMPLATEHANDLE = 0x00010000,
                       PD_ENABLESETUPTEMPLATEHANDLE = 0x00020000, PD_USEDEVMODECOPIES = 0x00040000,
                       PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000,
                       PD_DISABLEPRINTTOFILE = 0x00080000, PD_HIDEPRINTTOFILE = 0x00100000,
                       PD_NONETWORKBUTTON = 0x00200000, PD_CURRENTPAGE = 0x00400000,
                       PD_NOCURRENTPAGE = 0x00800000;

inline constexpr DWORD PDERR_SETUPFAILURE = 0x1001, PDERR_PARSEFAILURE = 0x1002,
                       PDERR_RETDEFFAILURE = 0x1003, PDERR_LOADDRVFAILURE = 0x1004,
                       PDERR_GETDEVMODEFAIL = 0x1005, PDERR_INITFAILURE = 0x1006,
                       PDERR_NODEVICES = 0x1007, PDERR_NODEFAULTPRN = 0x1008,
                       PDERR_DNDMMISMATCH = 0x1009, PDERR_CREATEICFAILURE = 0x100A,
                       PDERR_PRINTERNOTFOUND = 0x100B, PDERR_DEFAULTDIFFERENT = 0x100C;

extern "C" {

// TRUE when the user pressed OK (or PD_RETURNDEFAULT found the default);
// FALSE on Cancel (CommDlgExtendedError 0) or failure (its code). The
// caller's hDevMode and hDevNames blocks are updated in place, reallocated
// when their size changes, or made when null; the caller frees them.
// Hooks and custom templates are not offered: CDERR_DIALOGFAILURE.
BOOL PrintDlgW(LPPRINTDLGW pd);

}  // extern "C"

#endif  // PLATFORM_PRINT_PRINT_DIALOG_API_H_
