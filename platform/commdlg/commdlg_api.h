// The common dialogs' records, flags and error codes with Win32's names,
// values and 64-bit layouts, and the per-thread error every dialog reports
// through.
#ifndef PLATFORM_COMMDLG_COMMDLG_API_H_
#define PLATFORM_COMMDLG_COMMDLG_API_H_

#include <cstddef>

#include "platform/system/win_types.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
static_assert(sizeof(OPENFILENAMEW) == 152 && offsetof(OPENFILENAMEW, Flags) == 96);
// The older record, accepted as well: it ends before pvReserved.
inline constexpr DWORD OPENFILENAME_SIZE_VERSION_400W = offsetof(OPENFILENAMEW, pvReserved);

// OPENFILENAMEW::Flags.
inline constexpr DWORD OFN_READONLY = 0x00000001, OFN_OVERWRITEPROMPT = 0x00000002,
                       OFN_HIDEREADONLY = 0x00000004, OFN_NOCHANGEDIR = 0x00000008,
                       OFN_SHOWHELP = 0x00000010, OFN_ENABLEHOOK = 0x00000020,
                       OFN_ENABLETEMPLATE = 0x00000040, OFN_ENABLETEMPLATEHANDLE = 0x00000080,
                       OFN_NOVALIDATE = 0x00000100, OFN_ALLOWMULTISELECT = 0x00000200,
                       OFN_EXTENSIONDIFFERENT = 0x00000400, OFN_PATHMUSTEXIST = 0x00000800,
                       OFN_FILEMUSTEXIST = 0x00001000, OFN_CREATEPROMPT = 0x00002000,
                       OFN_SHAREAWARE = 0x00004000, OFN_NOREADONLYRETURN = 0x00008000,
                       OFN_NOTESTFILECREATE = 0x00010000, OFN_NONETWORKBUTTON = 0x00020000,
                       OFN_NOLONGNAMES = 0x00040000, OFN_EXPLORER = 0x00080000,
                       OFN_NODEREFERENCELINKS = 0x00100000, OFN_LONGNAMES = 0x00200000,
                       OFN_ENABLEINCLUDENOTIFY = 0x00400000, OFN_ENABLESIZING = 0x00800000,
                       OFN_DONTADDTORECENT = 0x02000000, OFN_FORCESHOWHIDDEN = 0x10000000;

// CommDlgExtendedError codes.
inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF, CDERR_GENERALCODES = 0x0000,
                       CDERR_STRUCTSIZE = 0x0001, CDERR_INITIALIZATION = 0x0002,
                       CDERR_NOTEMPLATE = 0x0003, CDERR_NOHINSTANCE = 0x0004,
                       CDERR_LOADSTRFAILURE = 0x0005, CDERR_FINDRESFAILURE = 0x0006,
                       CDERR_LOADRESFAILURE = 0x0007, CDERR_LOCKRESFAILURE = 0x0008,
                       CDERR_MEMALLOCFAILURE = 0x0009, CDERR_MEMLOCKFAILURE = 0x000A,
                       CDERR_NOHOOK = 0x000B, CDERR_REGISTERMSGFAIL = 0x000C,
                       PDERR_PRINTERCODES = 0x1000, CFERR_CHOOSEFONTCODES = 0x2000,
                       CFERR_NOFONTS = 0x2001, CFERR_MAXLESSTHANMIN = 0x2002,
                       FNERR_FILENAMECODES = 0x3000, FNERR_SUBCLASSFAILURE = 0x3001,
                       FNERR_INVALIDFILENAME = 0x3002, FNERR_BUFFERTOOSMALL = 0x3003,
                       FRERR_FINDREPLACECODES = 0x4000, FRERR_BUFFERLENGTHZERO = 0x4001,
                       CCERR_CHOOSECOLORCODES = 0x5000;

extern "C" {
// The calling thread's error of its last common dialog: 0 after success or
// a cancel.
DWORD CommDlgExtendedError();
}

namespace plat {
// Sets the calling thread's CommDlgExtendedError value; public so that
// dialogs built elsewhere (the print dialogs) report through the same call.
void SetCommDlgExtendedError(DWORD error);
}  // namespace plat

#endif  // PLATFORM_COMMDLG_COMMDLG_API_H_
