// The common dialogs' records, flags and error codes with Win32's names,
// values and 64-bit layouts, and the per-thread error every dialog reports
// through.
#ifndef PLATFORM_COMMDLG_COMMDLG_API_H_
#define PLATFORM_COMMDLG_COMMDLG_API_H_

#include <cstddef>

#include "platform/gdi/gdi_text.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"
#include "platform/win/win_window.h"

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

// The explorer form's notifications to the hook (CDN_*) are in the shared
// notification-code list (win_constants.h), so traces name them.

// Messages a hook sends to the file dialog (its parent).
inline constexpr UINT CDM_FIRST = 0x0400 + 100;
inline constexpr UINT CDM_GETSPEC = CDM_FIRST + 0, CDM_GETFILEPATH = CDM_FIRST + 1,
                      CDM_GETFOLDERPATH = CDM_FIRST + 2, CDM_GETFOLDERIDLIST = CDM_FIRST + 3,
                      CDM_SETCONTROLTEXT = CDM_FIRST + 4, CDM_HIDECONTROL = CDM_FIRST + 5,
                      CDM_SETDEFEXT = CDM_FIRST + 6;

// Control ids of the file dialog that callers and child templates name.
inline constexpr int pshHelp = 0x040E, chx1 = 0x0410, stc2 = 0x0441, stc3 = 0x0442, stc4 = 0x0443,
                     stc32 = 0x045F, lst2 = 0x0461, cmb1 = 0x0470, cmb2 = 0x0471, cmb13 = 0x047C,
                     edt1 = 0x0480;

struct OFNOTIFYW {
  NMHDR hdr;
  OPENFILENAMEW* lpOFN;
  LPWSTR pszFile;
};

// ---------------------------------------------------------------------------
// Colour.
typedef UINT_PTR (*LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
};
static_assert(sizeof(CHOOSECOLORW) == 72 && offsetof(CHOOSECOLORW, Flags) == 40);

inline constexpr DWORD CC_RGBINIT = 0x001, CC_FULLOPEN = 0x002, CC_PREVENTFULLOPEN = 0x004,
                       CC_SHOWHELP = 0x008, CC_ENABLEHOOK = 0x010, CC_ENABLETEMPLATE = 0x020,
                       CC_ENABLETEMPLATEHANDLE = 0x040, CC_SOLIDCOLOR = 0x080, CC_ANYCOLOR = 0x100;

// Control ids of the colour dialog, which hooks and replacement templates
// name. The painted areas (basic and custom colours, the hue/saturation
// field, the luminosity bar, the current colour) are owner-drawn statics.
inline constexpr int COLOR_LUMSCROLL = 702, COLOR_HUE = 703, COLOR_SAT = 704, COLOR_LUM = 705,
                     COLOR_RED = 706, COLOR_GREEN = 707, COLOR_BLUE = 708, COLOR_CURRENT = 709,
                     COLOR_RAINBOW = 710, COLOR_ADD = 712, COLOR_SOLID = 713, COLOR_MIX = 719,
                     COLOR_BOX1 = 720, COLOR_CUSTOM1 = 721, COLOR_HUEACCEL = 723,
                     COLOR_SATACCEL = 724, COLOR_LUMACCEL = 725, COLOR_REDACCEL = 726,
                     COLOR_GREENACCEL = 727, COLOR_BLUEACCEL = 728, COLOR_SOLID_LEFT = 730,
                     COLOR_SOLID_RIGHT = 731;

extern "C" {
// The colour dialog. TRUE after OK with rgbResult (and lpCustColors, which
// must hold 16 colours) written; FALSE after Cancel (error 0) or a failure
// (CommDlgExtendedError: CDERR_STRUCTSIZE, CDERR_INITIALIZATION,
// CDERR_NOHOOK, CDERR_NOHINSTANCE, CDERR_NOTEMPLATE, CDERR_FINDRESFAILURE,
// CDERR_LOADRESFAILURE for a template in memory that does not fit its
// block, CDERR_DIALOGFAILURE).
BOOL ChooseColorW(CHOOSECOLORW* cc);
}
inline BOOL ChooseColor(CHOOSECOLORW* cc) { return ChooseColorW(cc); }

// ---------------------------------------------------------------------------
// Font.
typedef UINT_PTR (*LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONTW {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LOGFONTW* lpLogFont;
  INT iPointSize;
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  HINSTANCE hInstance;
  LPWSTR lpszStyle;
  WORD nFontType;
  WORD ___MISSING_ALIGNMENT__;
  INT nSizeMin;
  INT nSizeMax;
};
static_assert(sizeof(CHOOSEFONTW) == 104 && offsetof(CHOOSEFONTW, nFontType) == 88);

// The CF_* flags are in the layer's shared vocabulary (win_constants.h).

// CHOOSEFONTW::nFontType.
inline constexpr WORD BOLD_FONTTYPE = 0x0100, ITALIC_FONTTYPE = 0x0200, REGULAR_FONTTYPE = 0x0400,
                      SCREEN_FONTTYPE = 0x2000, PRINTER_FONTTYPE = 0x4000,
                      SIMULATED_FONTTYPE = 0x8000;

// Control ids of the font dialog besides the shared ones above: the face,
// style, size, colour and script combo boxes (cmb1-cmb5), strike-out and
// underline (chx1, chx2), the effects and sample groups, the labels, the
// sample area (stc5) and Apply (psh3).
inline constexpr int psh3 = 0x0402, chx2 = 0x0411, grp1 = 0x0430, grp2 = 0x0431, stc1 = 0x0440,
                     stc5 = 0x0444, stc6 = 0x0445, stc7 = 0x0446, cmb3 = 0x0472, cmb4 = 0x0473,
                     cmb5 = 0x0474;

// What a hook sends the font dialog: the LOGFONTW it would return now,
// written to lParam.
inline constexpr UINT WM_CHOOSEFONT_GETLOGFONT = 0x0400 + 1;

extern "C" {
// The font dialog. TRUE after OK with *lpLogFont, iPointSize (tenths of a
// point), rgbColors, nFontType and, with CF_USESTYLE, lpszStyle written;
// FALSE after Cancel (error 0) or a failure: CFERR_MAXLESSTHANMIN,
// CFERR_NOFONTS and the CDERR_* codes of ChooseColorW.
BOOL ChooseFontW(CHOOSEFONTW* cf);
}
inline BOOL ChooseFont(CHOOSEFONTW* cf) { return ChooseFontW(cf); }

// ---------------------------------------------------------------------------
// Find and replace.
typedef UINT_PTR (*LPFRHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct FINDREPLACEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  DWORD Flags;
  LPWSTR lpstrFindWhat;
  LPWSTR lpstrReplaceWith;
  WORD wFindWhatLen;
  WORD wReplaceWithLen;
  LPARAM lCustData;
  LPFRHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
};
static_assert(sizeof(FINDREPLACEW) == 80 && offsetof(FINDREPLACEW, wFindWhatLen) == 48);

inline constexpr DWORD FR_DOWN = 0x00001, FR_WHOLEWORD = 0x00002, FR_MATCHCASE = 0x00004,
                       FR_FINDNEXT = 0x00008, FR_REPLACE = 0x00010, FR_REPLACEALL = 0x00020,
                       FR_DIALOGTERM = 0x00040, FR_SHOWHELP = 0x00080, FR_ENABLEHOOK = 0x00100,
                       FR_ENABLETEMPLATE = 0x00200, FR_NOUPDOWN = 0x00400, FR_NOMATCHCASE = 0x00800,
                       FR_NOWHOLEWORD = 0x01000, FR_ENABLETEMPLATEHANDLE = 0x02000,
                       FR_HIDEUPDOWN = 0x04000, FR_HIDEMATCHCASE = 0x08000,
                       FR_HIDEWHOLEWORD = 0x10000;

// The message the find dialogs register and send to their owner.
inline constexpr char16_t FINDMSGSTRINGW[] = u"commdlg_FindReplace";
// The message their Help button sends to the owner.
inline constexpr char16_t HELPMSGSTRINGW[] = u"commdlg_help";

extern "C" {
// Modeless find and replace dialogs owned by hwndOwner. They return the
// dialog's window, shown, or null with CommDlgExtendedError set. The record
// and its buffers are borrowed: they must live until the owner receives the
// registered message with FR_DIALOGTERM, after which the window is gone.
// The owner's message loop passes messages through IsDialogMessageW.
HWND FindTextW(FINDREPLACEW* record);
HWND ReplaceTextW(FINDREPLACEW* record);
}
inline HWND FindText(FINDREPLACEW* r) { return FindTextW(r); }
inline HWND ReplaceText(FINDREPLACEW* r) { return ReplaceTextW(r); }

// ---------------------------------------------------------------------------
// Folder browser.
typedef int (*BFFCALLBACK)(HWND, UINT, LPARAM, LPARAM);

struct BROWSEINFOW {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;
  LPWSTR pszDisplayName;
  LPCWSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
static_assert(sizeof(BROWSEINFOW) == 64 && offsetof(BROWSEINFOW, lpfn) == 40);

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001, BIF_DONTGOBELOWDOMAIN = 0x0002,
                      BIF_STATUSTEXT = 0x0004, BIF_RETURNFSANCESTORS = 0x0008, BIF_EDITBOX = 0x0010,
                      BIF_VALIDATE = 0x0020, BIF_NEWDIALOGSTYLE = 0x0040,
                      BIF_USENEWUI = BIF_EDITBOX | BIF_NEWDIALOGSTYLE,
                      BIF_BROWSEINCLUDEURLS = 0x0080, BIF_UAHINT = 0x0100,
                      BIF_NONEWFOLDERBUTTON = 0x0200, BIF_NOTRANSLATETARGETS = 0x0400,
                      BIF_BROWSEFORCOMPUTER = 0x1000, BIF_BROWSEFORPRINTER = 0x2000,
                      BIF_BROWSEINCLUDEFILES = 0x4000, BIF_SHAREABLE = 0x8000;

// Callback messages (to lpfn) and messages to the browser window.
inline constexpr UINT BFFM_INITIALIZED = 1, BFFM_SELCHANGED = 2, BFFM_VALIDATEFAILEDA = 3,
                      BFFM_VALIDATEFAILEDW = 4, BFFM_IUNKNOWN = 5;
inline constexpr UINT BFFM_SETSTATUSTEXTA = 0x0400 + 100, BFFM_ENABLEOK = 0x0400 + 101,
                      BFFM_SETSELECTIONA = 0x0400 + 102, BFFM_SETSELECTIONW = 0x0400 + 103,
                      BFFM_SETSTATUSTEXTW = 0x0400 + 104, BFFM_SETOKTEXT = 0x0400 + 105,
                      BFFM_SETEXPANDED = 0x0400 + 106;

extern "C" {
// The folder browser, modal over hwndOwner. Returns an owned id list of the
// chosen item (release with CoTaskMemFree or ILFree), or null on Cancel and
// on a record it cannot use.
PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info);
}
inline PIDLIST_ABSOLUTE SHBrowseForFolder(BROWSEINFOW* i) { return SHBrowseForFolderW(i); }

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

// The open and save dialogs: TRUE with the chosen names in the record,
// FALSE on Cancel (CommDlgExtendedError 0) or failure.
BOOL GetOpenFileNameW(OPENFILENAMEW* ofn);
BOOL GetSaveFileNameW(OPENFILENAMEW* ofn);
}

namespace plat {
// Sets the calling thread's CommDlgExtendedError value; public so that
// dialogs built elsewhere (the print dialogs) report through the same call.
void SetCommDlgExtendedError(DWORD error);
}  // namespace plat

#endif  // PLATFORM_COMMDLG_COMMDLG_API_H_
