// Win32 constants with Win32's names and values, one data list per
// vocabulary, and the Win32 macros as constexpr functions of the same names.
// Each list is expanded twice: into inline constexpr constants here and into
// a name -> value table (ConstantTable, FindWinConstant) that the resource
// compiler resolves style names through and traces print names from.
#ifndef PLATFORM_SYSTEM_WIN_CONSTANTS_H_
#define PLATFORM_SYSTEM_WIN_CONSTANTS_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/system/win_error_list.h"
#include "platform/system/win_message_list.h"
#include "platform/system/win_types.h"

// ---------------------------------------------------------------------------
// Window, class, extended and dialog styles.

#define PLAT_WINDOW_STYLES(X)        \
  X(WS_OVERLAPPED, 0x00000000)       \
  X(WS_POPUP, 0x80000000)            \
  X(WS_CHILD, 0x40000000)            \
  X(WS_MINIMIZE, 0x20000000)         \
  X(WS_VISIBLE, 0x10000000)          \
  X(WS_DISABLED, 0x08000000)         \
  X(WS_CLIPSIBLINGS, 0x04000000)     \
  X(WS_CLIPCHILDREN, 0x02000000)     \
  X(WS_MAXIMIZE, 0x01000000)         \
  X(WS_CAPTION, 0x00C00000)          \
  X(WS_BORDER, 0x00800000)           \
  X(WS_DLGFRAME, 0x00400000)         \
  X(WS_VSCROLL, 0x00200000)          \
  X(WS_HSCROLL, 0x00100000)          \
  X(WS_SYSMENU, 0x00080000)          \
  X(WS_THICKFRAME, 0x00040000)       \
  X(WS_GROUP, 0x00020000)            \
  X(WS_TABSTOP, 0x00010000)          \
  X(WS_MINIMIZEBOX, 0x00020000)      \
  X(WS_MAXIMIZEBOX, 0x00010000)      \
  X(WS_TILED, 0x00000000)            \
  X(WS_ICONIC, 0x20000000)           \
  X(WS_SIZEBOX, 0x00040000)          \
  X(WS_OVERLAPPEDWINDOW, 0x00CF0000) \
  X(WS_TILEDWINDOW, 0x00CF0000)      \
  X(WS_POPUPWINDOW, 0x80880000)      \
  X(WS_CHILDWINDOW, 0x40000000)

#define PLAT_EXTENDED_STYLES(X)         \
  X(WS_EX_DLGMODALFRAME, 0x00000001)    \
  X(WS_EX_NOPARENTNOTIFY, 0x00000004)   \
  X(WS_EX_TOPMOST, 0x00000008)          \
  X(WS_EX_ACCEPTFILES, 0x00000010)      \
  X(WS_EX_TRANSPARENT, 0x00000020)      \
  X(WS_EX_MDICHILD, 0x00000040)         \
  X(WS_EX_TOOLWINDOW, 0x00000080)       \
  X(WS_EX_WINDOWEDGE, 0x00000100)       \
  X(WS_EX_CLIENTEDGE, 0x00000200)       \
  X(WS_EX_CONTEXTHELP, 0x00000400)      \
  X(WS_EX_RIGHT, 0x00001000)            \
  X(WS_EX_LEFT, 0x00000000)             \
  X(WS_EX_RTLREADING, 0x00002000)       \
  X(WS_EX_LTRREADING, 0x00000000)       \
  X(WS_EX_LEFTSCROLLBAR, 0x00004000)    \
  X(WS_EX_RIGHTSCROLLBAR, 0x00000000)   \
  X(WS_EX_CONTROLPARENT, 0x00010000)    \
  X(WS_EX_STATICEDGE, 0x00020000)       \
  X(WS_EX_APPWINDOW, 0x00040000)        \
  X(WS_EX_OVERLAPPEDWINDOW, 0x00000300) \
  X(WS_EX_PALETTEWINDOW, 0x00000188)    \
  X(WS_EX_LAYERED, 0x00080000)          \
  X(WS_EX_NOINHERITLAYOUT, 0x00100000)  \
  X(WS_EX_LAYOUTRTL, 0x00400000)        \
  X(WS_EX_COMPOSITED, 0x02000000)       \
  X(WS_EX_NOACTIVATE, 0x08000000)

#define PLAT_CLASS_STYLES(X)    \
  X(CS_VREDRAW, 0x0001)         \
  X(CS_HREDRAW, 0x0002)         \
  X(CS_DBLCLKS, 0x0008)         \
  X(CS_OWNDC, 0x0020)           \
  X(CS_CLASSDC, 0x0040)         \
  X(CS_PARENTDC, 0x0080)        \
  X(CS_NOCLOSE, 0x0200)         \
  X(CS_SAVEBITS, 0x0800)        \
  X(CS_BYTEALIGNCLIENT, 0x1000) \
  X(CS_BYTEALIGNWINDOW, 0x2000) \
  X(CS_GLOBALCLASS, 0x4000)     \
  X(CS_DROPSHADOW, 0x00020000)

#define PLAT_DIALOG_STYLES(X) \
  X(DS_ABSALIGN, 0x0001)      \
  X(DS_SYSMODAL, 0x0002)      \
  X(DS_3DLOOK, 0x0004)        \
  X(DS_FIXEDSYS, 0x0008)      \
  X(DS_NOFAILCREATE, 0x0010)  \
  X(DS_LOCALEDIT, 0x0020)     \
  X(DS_SETFONT, 0x0040)       \
  X(DS_MODALFRAME, 0x0080)    \
  X(DS_NOIDLEMSG, 0x0100)     \
  X(DS_SETFOREGROUND, 0x0200) \
  X(DS_CONTROL, 0x0400)       \
  X(DS_CENTER, 0x0800)        \
  X(DS_CENTERMOUSE, 0x1000)   \
  X(DS_CONTEXTHELP, 0x2000)   \
  X(DS_SHELLFONT, 0x0048)

// ---------------------------------------------------------------------------
// Control styles.

#define PLAT_STATIC_STYLES(X)   \
  X(SS_LEFT, 0x0000)            \
  X(SS_CENTER, 0x0001)          \
  X(SS_RIGHT, 0x0002)           \
  X(SS_ICON, 0x0003)            \
  X(SS_BLACKRECT, 0x0004)       \
  X(SS_GRAYRECT, 0x0005)        \
  X(SS_WHITERECT, 0x0006)       \
  X(SS_BLACKFRAME, 0x0007)      \
  X(SS_GRAYFRAME, 0x0008)       \
  X(SS_WHITEFRAME, 0x0009)      \
  X(SS_USERITEM, 0x000A)        \
  X(SS_SIMPLE, 0x000B)          \
  X(SS_LEFTNOWORDWRAP, 0x000C)  \
  X(SS_OWNERDRAW, 0x000D)       \
  X(SS_BITMAP, 0x000E)          \
  X(SS_ENHMETAFILE, 0x000F)     \
  X(SS_ETCHEDHORZ, 0x0010)      \
  X(SS_ETCHEDVERT, 0x0011)      \
  X(SS_ETCHEDFRAME, 0x0012)     \
  X(SS_TYPEMASK, 0x001F)        \
  X(SS_REALSIZECONTROL, 0x0040) \
  X(SS_NOPREFIX, 0x0080)        \
  X(SS_NOTIFY, 0x0100)          \
  X(SS_CENTERIMAGE, 0x0200)     \
  X(SS_RIGHTJUST, 0x0400)       \
  X(SS_REALSIZEIMAGE, 0x0800)   \
  X(SS_SUNKEN, 0x1000)          \
  X(SS_EDITCONTROL, 0x2000)     \
  X(SS_ENDELLIPSIS, 0x4000)     \
  X(SS_PATHELLIPSIS, 0x8000)    \
  X(SS_WORDELLIPSIS, 0xC000)    \
  X(SS_ELLIPSISMASK, 0xC000)

#define PLAT_BUTTON_STYLES(X)   \
  X(BS_PUSHBUTTON, 0x0000)      \
  X(BS_DEFPUSHBUTTON, 0x0001)   \
  X(BS_CHECKBOX, 0x0002)        \
  X(BS_AUTOCHECKBOX, 0x0003)    \
  X(BS_RADIOBUTTON, 0x0004)     \
  X(BS_3STATE, 0x0005)          \
  X(BS_AUTO3STATE, 0x0006)      \
  X(BS_GROUPBOX, 0x0007)        \
  X(BS_USERBUTTON, 0x0008)      \
  X(BS_AUTORADIOBUTTON, 0x0009) \
  X(BS_PUSHBOX, 0x000A)         \
  X(BS_OWNERDRAW, 0x000B)       \
  X(BS_TYPEMASK, 0x000F)        \
  X(BS_LEFTTEXT, 0x0020)        \
  X(BS_RIGHTBUTTON, 0x0020)     \
  X(BS_TEXT, 0x0000)            \
  X(BS_ICON, 0x0040)            \
  X(BS_BITMAP, 0x0080)          \
  X(BS_LEFT, 0x0100)            \
  X(BS_RIGHT, 0x0200)           \
  X(BS_CENTER, 0x0300)          \
  X(BS_TOP, 0x0400)             \
  X(BS_BOTTOM, 0x0800)          \
  X(BS_VCENTER, 0x0C00)         \
  X(BS_PUSHLIKE, 0x1000)        \
  X(BS_MULTILINE, 0x2000)       \
  X(BS_NOTIFY, 0x4000)          \
  X(BS_FLAT, 0x8000)

#define PLAT_EDIT_STYLES(X) \
  X(ES_LEFT, 0x0000)        \
  X(ES_CENTER, 0x0001)      \
  X(ES_RIGHT, 0x0002)       \
  X(ES_MULTILINE, 0x0004)   \
  X(ES_UPPERCASE, 0x0008)   \
  X(ES_LOWERCASE, 0x0010)   \
  X(ES_PASSWORD, 0x0020)    \
  X(ES_AUTOVSCROLL, 0x0040) \
  X(ES_AUTOHSCROLL, 0x0080) \
  X(ES_NOHIDESEL, 0x0100)   \
  X(ES_OEMCONVERT, 0x0400)  \
  X(ES_READONLY, 0x0800)    \
  X(ES_WANTRETURN, 0x1000)  \
  X(ES_NUMBER, 0x2000)

#define PLAT_LISTBOX_STYLES(X)     \
  X(LBS_NOTIFY, 0x0001)            \
  X(LBS_SORT, 0x0002)              \
  X(LBS_NOREDRAW, 0x0004)          \
  X(LBS_MULTIPLESEL, 0x0008)       \
  X(LBS_OWNERDRAWFIXED, 0x0010)    \
  X(LBS_OWNERDRAWVARIABLE, 0x0020) \
  X(LBS_HASSTRINGS, 0x0040)        \
  X(LBS_USETABSTOPS, 0x0080)       \
  X(LBS_NOINTEGRALHEIGHT, 0x0100)  \
  X(LBS_MULTICOLUMN, 0x0200)       \
  X(LBS_WANTKEYBOARDINPUT, 0x0400) \
  X(LBS_EXTENDEDSEL, 0x0800)       \
  X(LBS_DISABLENOSCROLL, 0x1000)   \
  X(LBS_NODATA, 0x2000)            \
  X(LBS_NOSEL, 0x4000)             \
  X(LBS_COMBOBOX, 0x8000)          \
  X(LBS_STANDARD, 0x00A00003)

#define PLAT_COMBOBOX_STYLES(X)    \
  X(CBS_SIMPLE, 0x0001)            \
  X(CBS_DROPDOWN, 0x0002)          \
  X(CBS_DROPDOWNLIST, 0x0003)      \
  X(CBS_OWNERDRAWFIXED, 0x0010)    \
  X(CBS_OWNERDRAWVARIABLE, 0x0020) \
  X(CBS_AUTOHSCROLL, 0x0040)       \
  X(CBS_OEMCONVERT, 0x0080)        \
  X(CBS_SORT, 0x0100)              \
  X(CBS_HASSTRINGS, 0x0200)        \
  X(CBS_NOINTEGRALHEIGHT, 0x0400)  \
  X(CBS_DISABLENOSCROLL, 0x0800)   \
  X(CBS_UPPERCASE, 0x2000)         \
  X(CBS_LOWERCASE, 0x4000)

#define PLAT_SCROLLBAR_STYLES(X)         \
  X(SBS_HORZ, 0x0000)                    \
  X(SBS_VERT, 0x0001)                    \
  X(SBS_TOPALIGN, 0x0002)                \
  X(SBS_LEFTALIGN, 0x0002)               \
  X(SBS_BOTTOMALIGN, 0x0004)             \
  X(SBS_RIGHTALIGN, 0x0004)              \
  X(SBS_SIZEBOXTOPLEFTALIGN, 0x0002)     \
  X(SBS_SIZEBOXBOTTOMRIGHTALIGN, 0x0004) \
  X(SBS_SIZEBOX, 0x0008)                 \
  X(SBS_SIZEGRIP, 0x0010)

// The common controls' styles, extended styles and item states.
#define PLAT_COMMON_CONTROL_STYLES(X)    \
  X(TVS_HASBUTTONS, 0x0001)              \
  X(TVS_HASLINES, 0x0002)                \
  X(TVS_LINESATROOT, 0x0004)             \
  X(TVS_EDITLABELS, 0x0008)              \
  X(TVS_DISABLEDRAGDROP, 0x0010)         \
  X(TVS_SHOWSELALWAYS, 0x0020)           \
  X(TVS_RTLREADING, 0x0040)              \
  X(TVS_NOTOOLTIPS, 0x0080)              \
  X(TVS_CHECKBOXES, 0x0100)              \
  X(TVS_TRACKSELECT, 0x0200)             \
  X(TVS_SINGLEEXPAND, 0x0400)            \
  X(TVS_INFOTIP, 0x0800)                 \
  X(TVS_FULLROWSELECT, 0x1000)           \
  X(TVS_NOSCROLL, 0x2000)                \
  X(TVS_NONEVENHEIGHT, 0x4000)           \
  X(TVS_NOHSCROLL, 0x8000)               \
  X(TVIS_SELECTED, 0x0002)               \
  X(TVIS_CUT, 0x0004)                    \
  X(TVIS_DROPHILITED, 0x0008)            \
  X(TVIS_BOLD, 0x0010)                   \
  X(TVIS_EXPANDED, 0x0020)               \
  X(TVIS_EXPANDEDONCE, 0x0040)           \
  X(TVIS_EXPANDPARTIAL, 0x0080)          \
  X(TVIS_OVERLAYMASK, 0x0F00)            \
  X(TVIS_STATEIMAGEMASK, 0xF000)         \
  X(TVIS_USERMASK, 0xF000)               \
  X(TVE_COLLAPSE, 0x0001)                \
  X(TVE_EXPAND, 0x0002)                  \
  X(TVE_TOGGLE, 0x0003)                  \
  X(TVE_EXPANDPARTIAL, 0x4000)           \
  X(TVE_COLLAPSERESET, 0x8000)           \
  X(LVS_ICON, 0x0000)                    \
  X(LVS_REPORT, 0x0001)                  \
  X(LVS_SMALLICON, 0x0002)               \
  X(LVS_LIST, 0x0003)                    \
  X(LVS_TYPEMASK, 0x0003)                \
  X(LVS_SINGLESEL, 0x0004)               \
  X(LVS_SHOWSELALWAYS, 0x0008)           \
  X(LVS_SORTASCENDING, 0x0010)           \
  X(LVS_SORTDESCENDING, 0x0020)          \
  X(LVS_SHAREIMAGELISTS, 0x0040)         \
  X(LVS_NOLABELWRAP, 0x0080)             \
  X(LVS_AUTOARRANGE, 0x0100)             \
  X(LVS_EDITLABELS, 0x0200)              \
  X(LVS_OWNERDRAWFIXED, 0x0400)          \
  X(LVS_ALIGNTOP, 0x0000)                \
  X(LVS_ALIGNLEFT, 0x0800)               \
  X(LVS_OWNERDATA, 0x1000)               \
  X(LVS_NOSCROLL, 0x2000)                \
  X(LVS_NOCOLUMNHEADER, 0x4000)          \
  X(LVS_NOSORTHEADER, 0x8000)            \
  X(LVS_EX_GRIDLINES, 0x00000001)        \
  X(LVS_EX_SUBITEMIMAGES, 0x00000002)    \
  X(LVS_EX_CHECKBOXES, 0x00000004)       \
  X(LVS_EX_TRACKSELECT, 0x00000008)      \
  X(LVS_EX_HEADERDRAGDROP, 0x00000010)   \
  X(LVS_EX_FULLROWSELECT, 0x00000020)    \
  X(LVS_EX_ONECLICKACTIVATE, 0x00000040) \
  X(LVS_EX_TWOCLICKACTIVATE, 0x00000080) \
  X(LVS_EX_FLATSB, 0x00000100)           \
  X(LVS_EX_REGIONAL, 0x00000200)         \
  X(LVS_EX_INFOTIP, 0x00000400)          \
  X(LVS_EX_UNDERLINEHOT, 0x00000800)     \
  X(LVS_EX_UNDERLINECOLD, 0x00001000)    \
  X(LVS_EX_MULTIWORKAREAS, 0x00002000)   \
  X(LVS_EX_LABELTIP, 0x00004000)         \
  X(LVS_EX_BORDERSELECT, 0x00008000)     \
  X(LVS_EX_DOUBLEBUFFER, 0x00010000)     \
  X(LVS_EX_HIDELABELS, 0x00020000)       \
  X(LVS_EX_SINGLEROW, 0x00040000)        \
  X(LVS_EX_SNAPTOGRID, 0x00080000)       \
  X(LVS_EX_SIMPLESELECT, 0x00100000)     \
  X(TCS_SCROLLOPPOSITE, 0x0001)          \
  X(TCS_BOTTOM, 0x0002)                  \
  X(TCS_RIGHT, 0x0002)                   \
  X(TCS_MULTISELECT, 0x0004)             \
  X(TCS_FLATBUTTONS, 0x0008)             \
  X(TCS_FORCEICONLEFT, 0x0010)           \
  X(TCS_FORCELABELLEFT, 0x0020)          \
  X(TCS_HOTTRACK, 0x0040)                \
  X(TCS_VERTICAL, 0x0080)                \
  X(TCS_TABS, 0x0000)                    \
  X(TCS_BUTTONS, 0x0100)                 \
  X(TCS_SINGLELINE, 0x0000)              \
  X(TCS_MULTILINE, 0x0200)               \
  X(TCS_RIGHTJUSTIFY, 0x0000)            \
  X(TCS_FIXEDWIDTH, 0x0400)              \
  X(TCS_RAGGEDRIGHT, 0x0800)             \
  X(TCS_FOCUSONBUTTONDOWN, 0x1000)       \
  X(TCS_OWNERDRAWFIXED, 0x2000)          \
  X(TCS_TOOLTIPS, 0x4000)                \
  X(TCS_FOCUSNEVER, 0x8000)              \
  X(HDS_HORZ, 0x0000)                    \
  X(HDS_BUTTONS, 0x0002)                 \
  X(HDS_HOTTRACK, 0x0004)                \
  X(HDS_HIDDEN, 0x0008)                  \
  X(HDS_DRAGDROP, 0x0040)                \
  X(HDS_FULLDRAG, 0x0080)                \
  X(HDS_FILTERBAR, 0x0100)               \
  X(HDS_FLAT, 0x0200)                    \
  X(TBS_AUTOTICKS, 0x0001)               \
  X(TBS_VERT, 0x0002)                    \
  X(TBS_HORZ, 0x0000)                    \
  X(TBS_TOP, 0x0004)                     \
  X(TBS_BOTTOM, 0x0000)                  \
  X(TBS_LEFT, 0x0004)                    \
  X(TBS_RIGHT, 0x0000)                   \
  X(TBS_BOTH, 0x0008)                    \
  X(TBS_NOTICKS, 0x0010)                 \
  X(TBS_ENABLESELRANGE, 0x0020)          \
  X(TBS_FIXEDLENGTH, 0x0040)             \
  X(TBS_NOTHUMB, 0x0080)                 \
  X(TBS_TOOLTIPS, 0x0100)                \
  X(TBS_REVERSED, 0x0200)                \
  X(TBS_DOWNISLEFT, 0x0400)              \
  X(UDS_WRAP, 0x0001)                    \
  X(UDS_SETBUDDYINT, 0x0002)             \
  X(UDS_ALIGNRIGHT, 0x0004)              \
  X(UDS_ALIGNLEFT, 0x0008)               \
  X(UDS_AUTOBUDDY, 0x0010)               \
  X(UDS_ARROWKEYS, 0x0020)               \
  X(UDS_HORZ, 0x0040)                    \
  X(UDS_NOTHOUSANDS, 0x0080)             \
  X(UDS_HOTTRACK, 0x0100)                \
  X(PBS_SMOOTH, 0x0001)                  \
  X(PBS_VERTICAL, 0x0004)                \
  X(PBS_MARQUEE, 0x0008)                 \
  X(TTS_ALWAYSTIP, 0x0001)               \
  X(TTS_NOPREFIX, 0x0002)                \
  X(TTS_NOANIMATE, 0x0010)               \
  X(TTS_NOFADE, 0x0020)                  \
  X(TTS_BALLOON, 0x0040)                 \
  X(TTS_CLOSE, 0x0080)                   \
  X(TTF_IDISHWND, 0x0001)                \
  X(TTF_CENTERTIP, 0x0002)               \
  X(TTF_RTLREADING, 0x0004)              \
  X(TTF_SUBCLASS, 0x0010)                \
  X(TTF_TRACK, 0x0020)                   \
  X(TTF_ABSOLUTE, 0x0080)                \
  X(TTF_TRANSPARENT, 0x0100)             \
  X(TTF_PARSELINKS, 0x1000)

// GDI brush styles (LOGBRUSH lbStyle).
#define PLAT_BRUSH_STYLES(X) \
  X(BS_SOLID, 0)             \
  X(BS_NULL, 1)              \
  X(BS_HOLLOW, 1)            \
  X(BS_HATCHED, 2)           \
  X(BS_PATTERN, 3)           \
  X(BS_DIBPATTERN, 5)        \
  X(BS_DIBPATTERNPT, 6)

// ---------------------------------------------------------------------------
// Control messages (UINT).

#define PLAT_CONTROL_MESSAGES(X)          \
  X(EM_GETSEL, 0x00B0)                    \
  X(EM_SETSEL, 0x00B1)                    \
  X(EM_GETRECT, 0x00B2)                   \
  X(EM_SETRECT, 0x00B3)                   \
  X(EM_SETRECTNP, 0x00B4)                 \
  X(EM_SCROLL, 0x00B5)                    \
  X(EM_LINESCROLL, 0x00B6)                \
  X(EM_SCROLLCARET, 0x00B7)               \
  X(EM_GETMODIFY, 0x00B8)                 \
  X(EM_SETMODIFY, 0x00B9)                 \
  X(EM_GETLINECOUNT, 0x00BA)              \
  X(EM_LINEINDEX, 0x00BB)                 \
  X(EM_SETHANDLE, 0x00BC)                 \
  X(EM_GETHANDLE, 0x00BD)                 \
  X(EM_GETTHUMB, 0x00BE)                  \
  X(EM_LINELENGTH, 0x00C1)                \
  X(EM_REPLACESEL, 0x00C2)                \
  X(EM_GETLINE, 0x00C4)                   \
  X(EM_LIMITTEXT, 0x00C5)                 \
  X(EM_SETLIMITTEXT, 0x00C5)              \
  X(EM_CANUNDO, 0x00C6)                   \
  X(EM_UNDO, 0x00C7)                      \
  X(EM_FMTLINES, 0x00C8)                  \
  X(EM_LINEFROMCHAR, 0x00C9)              \
  X(EM_SETTABSTOPS, 0x00CB)               \
  X(EM_SETPASSWORDCHAR, 0x00CC)           \
  X(EM_EMPTYUNDOBUFFER, 0x00CD)           \
  X(EM_GETFIRSTVISIBLELINE, 0x00CE)       \
  X(EM_SETREADONLY, 0x00CF)               \
  X(EM_SETWORDBREAKPROC, 0x00D0)          \
  X(EM_GETWORDBREAKPROC, 0x00D1)          \
  X(EM_GETPASSWORDCHAR, 0x00D2)           \
  X(EM_SETMARGINS, 0x00D3)                \
  X(EM_GETMARGINS, 0x00D4)                \
  X(EM_GETLIMITTEXT, 0x00D5)              \
  X(EM_POSFROMCHAR, 0x00D6)               \
  X(EM_CHARFROMPOS, 0x00D7)               \
  X(SBM_SETPOS, 0x00E0)                   \
  X(SBM_GETPOS, 0x00E1)                   \
  X(SBM_SETRANGE, 0x00E2)                 \
  X(SBM_GETRANGE, 0x00E3)                 \
  X(SBM_ENABLE_ARROWS, 0x00E4)            \
  X(SBM_SETRANGEREDRAW, 0x00E6)           \
  X(SBM_SETSCROLLINFO, 0x00E9)            \
  X(SBM_GETSCROLLINFO, 0x00EA)            \
  X(SBM_GETSCROLLBARINFO, 0x00EB)         \
  X(BM_GETCHECK, 0x00F0)                  \
  X(BM_SETCHECK, 0x00F1)                  \
  X(BM_GETSTATE, 0x00F2)                  \
  X(BM_SETSTATE, 0x00F3)                  \
  X(BM_SETSTYLE, 0x00F4)                  \
  X(BM_CLICK, 0x00F5)                     \
  X(BM_GETIMAGE, 0x00F6)                  \
  X(BM_SETIMAGE, 0x00F7)                  \
  X(BM_SETDONTCLICK, 0x00F8)              \
  X(CB_GETEDITSEL, 0x0140)                \
  X(CB_LIMITTEXT, 0x0141)                 \
  X(CB_SETEDITSEL, 0x0142)                \
  X(CB_ADDSTRING, 0x0143)                 \
  X(CB_DELETESTRING, 0x0144)              \
  X(CB_DIR, 0x0145)                       \
  X(CB_GETCOUNT, 0x0146)                  \
  X(CB_GETCURSEL, 0x0147)                 \
  X(CB_GETLBTEXT, 0x0148)                 \
  X(CB_GETLBTEXTLEN, 0x0149)              \
  X(CB_INSERTSTRING, 0x014A)              \
  X(CB_RESETCONTENT, 0x014B)              \
  X(CB_FINDSTRING, 0x014C)                \
  X(CB_SELECTSTRING, 0x014D)              \
  X(CB_SETCURSEL, 0x014E)                 \
  X(CB_SHOWDROPDOWN, 0x014F)              \
  X(CB_GETITEMDATA, 0x0150)               \
  X(CB_SETITEMDATA, 0x0151)               \
  X(CB_GETDROPPEDCONTROLRECT, 0x0152)     \
  X(CB_SETITEMHEIGHT, 0x0153)             \
  X(CB_GETITEMHEIGHT, 0x0154)             \
  X(CB_SETEXTENDEDUI, 0x0155)             \
  X(CB_GETEXTENDEDUI, 0x0156)             \
  X(CB_GETDROPPEDSTATE, 0x0157)           \
  X(CB_FINDSTRINGEXACT, 0x0158)           \
  X(CB_SETLOCALE, 0x0159)                 \
  X(CB_GETLOCALE, 0x015A)                 \
  X(CB_GETTOPINDEX, 0x015B)               \
  X(CB_SETTOPINDEX, 0x015C)               \
  X(CB_GETHORIZONTALEXTENT, 0x015D)       \
  X(CB_SETHORIZONTALEXTENT, 0x015E)       \
  X(CB_GETDROPPEDWIDTH, 0x015F)           \
  X(CB_SETDROPPEDWIDTH, 0x0160)           \
  X(CB_INITSTORAGE, 0x0161)               \
  X(STM_SETICON, 0x0170)                  \
  X(STM_GETICON, 0x0171)                  \
  X(STM_SETIMAGE, 0x0172)                 \
  X(STM_GETIMAGE, 0x0173)                 \
  X(LB_ADDSTRING, 0x0180)                 \
  X(LB_INSERTSTRING, 0x0181)              \
  X(LB_DELETESTRING, 0x0182)              \
  X(LB_SELITEMRANGEEX, 0x0183)            \
  X(LB_RESETCONTENT, 0x0184)              \
  X(LB_SETSEL, 0x0185)                    \
  X(LB_SETCURSEL, 0x0186)                 \
  X(LB_GETSEL, 0x0187)                    \
  X(LB_GETCURSEL, 0x0188)                 \
  X(LB_GETTEXT, 0x0189)                   \
  X(LB_GETTEXTLEN, 0x018A)                \
  X(LB_GETCOUNT, 0x018B)                  \
  X(LB_SELECTSTRING, 0x018C)              \
  X(LB_DIR, 0x018D)                       \
  X(LB_GETTOPINDEX, 0x018E)               \
  X(LB_FINDSTRING, 0x018F)                \
  X(LB_GETSELCOUNT, 0x0190)               \
  X(LB_GETSELITEMS, 0x0191)               \
  X(LB_SETTABSTOPS, 0x0192)               \
  X(LB_GETHORIZONTALEXTENT, 0x0193)       \
  X(LB_SETHORIZONTALEXTENT, 0x0194)       \
  X(LB_SETCOLUMNWIDTH, 0x0195)            \
  X(LB_ADDFILE, 0x0196)                   \
  X(LB_SETTOPINDEX, 0x0197)               \
  X(LB_GETITEMRECT, 0x0198)               \
  X(LB_GETITEMDATA, 0x0199)               \
  X(LB_SETITEMDATA, 0x019A)               \
  X(LB_SELITEMRANGE, 0x019B)              \
  X(LB_SETANCHORINDEX, 0x019C)            \
  X(LB_GETANCHORINDEX, 0x019D)            \
  X(LB_SETCARETINDEX, 0x019E)             \
  X(LB_GETCARETINDEX, 0x019F)             \
  X(LB_SETITEMHEIGHT, 0x01A0)             \
  X(LB_GETITEMHEIGHT, 0x01A1)             \
  X(LB_FINDSTRINGEXACT, 0x01A2)           \
  X(LB_SETLOCALE, 0x01A5)                 \
  X(LB_GETLOCALE, 0x01A6)                 \
  X(LB_SETCOUNT, 0x01A7)                  \
  X(LB_INITSTORAGE, 0x01A8)               \
  X(LB_ITEMFROMPOINT, 0x01A9)             \
  X(TBM_GETPOS, 0x0400)                   \
  X(TBM_GETRANGEMIN, 0x0401)              \
  X(TBM_GETRANGEMAX, 0x0402)              \
  X(TBM_GETTIC, 0x0403)                   \
  X(TBM_SETTIC, 0x0404)                   \
  X(TBM_SETPOS, 0x0405)                   \
  X(TBM_SETRANGE, 0x0406)                 \
  X(TBM_SETRANGEMIN, 0x0407)              \
  X(TBM_SETRANGEMAX, 0x0408)              \
  X(TBM_CLEARTICS, 0x0409)                \
  X(TBM_SETSEL, 0x040A)                   \
  X(TBM_SETSELSTART, 0x040B)              \
  X(TBM_SETSELEND, 0x040C)                \
  X(TBM_GETPTICS, 0x040E)                 \
  X(TBM_GETTICPOS, 0x040F)                \
  X(TBM_GETNUMTICS, 0x0410)               \
  X(TBM_GETSELSTART, 0x0411)              \
  X(TBM_GETSELEND, 0x0412)                \
  X(TBM_CLEARSEL, 0x0413)                 \
  X(TBM_SETTICFREQ, 0x0414)               \
  X(TBM_SETPAGESIZE, 0x0415)              \
  X(TBM_GETPAGESIZE, 0x0416)              \
  X(TBM_SETLINESIZE, 0x0417)              \
  X(TBM_GETLINESIZE, 0x0418)              \
  X(TBM_GETTHUMBRECT, 0x0419)             \
  X(TBM_GETCHANNELRECT, 0x041A)           \
  X(TBM_SETTHUMBLENGTH, 0x041B)           \
  X(TBM_GETTHUMBLENGTH, 0x041C)           \
  X(TBM_SETTOOLTIPS, 0x041D)              \
  X(TBM_GETTOOLTIPS, 0x041E)              \
  X(TBM_SETTIPSIDE, 0x041F)               \
  X(TBM_SETBUDDY, 0x0420)                 \
  X(TBM_GETBUDDY, 0x0421)                 \
  X(PBM_SETRANGE, 0x0401)                 \
  X(PBM_SETPOS, 0x0402)                   \
  X(PBM_DELTAPOS, 0x0403)                 \
  X(PBM_SETSTEP, 0x0404)                  \
  X(PBM_STEPIT, 0x0405)                   \
  X(PBM_SETRANGE32, 0x0406)               \
  X(PBM_GETRANGE, 0x0407)                 \
  X(PBM_GETPOS, 0x0408)                   \
  X(PBM_SETBARCOLOR, 0x0409)              \
  X(PBM_SETMARQUEE, 0x040A)               \
  X(PBM_SETBKCOLOR, 0x2001)               \
  X(TTM_ACTIVATE, 0x0401)                 \
  X(TTM_SETDELAYTIME, 0x0403)             \
  X(TTM_RELAYEVENT, 0x0407)               \
  X(TTM_GETTOOLCOUNT, 0x040D)             \
  X(TTM_WINDOWFROMPOINT, 0x0410)          \
  X(TTM_TRACKACTIVATE, 0x0411)            \
  X(TTM_TRACKPOSITION, 0x0412)            \
  X(TTM_SETTIPBKCOLOR, 0x0413)            \
  X(TTM_SETTIPTEXTCOLOR, 0x0414)          \
  X(TTM_GETDELAYTIME, 0x0415)             \
  X(TTM_GETTIPBKCOLOR, 0x0416)            \
  X(TTM_GETTIPTEXTCOLOR, 0x0417)          \
  X(TTM_SETMAXTIPWIDTH, 0x0418)           \
  X(TTM_GETMAXTIPWIDTH, 0x0419)           \
  X(TTM_SETMARGIN, 0x041A)                \
  X(TTM_GETMARGIN, 0x041B)                \
  X(TTM_POP, 0x041C)                      \
  X(TTM_UPDATE, 0x041D)                   \
  X(TTM_GETBUBBLESIZE, 0x041E)            \
  X(TTM_ADJUSTRECT, 0x041F)               \
  X(TTM_SETTITLEW, 0x0421)                \
  X(TTM_SETTITLE, 0x0421)                 \
  X(TTM_POPUP, 0x0422)                    \
  X(TTM_ADDTOOLW, 0x0432)                 \
  X(TTM_ADDTOOL, 0x0432)                  \
  X(TTM_DELTOOLW, 0x0433)                 \
  X(TTM_DELTOOL, 0x0433)                  \
  X(TTM_NEWTOOLRECTW, 0x0434)             \
  X(TTM_NEWTOOLRECT, 0x0434)              \
  X(TTM_GETTOOLINFOW, 0x0435)             \
  X(TTM_GETTOOLINFO, 0x0435)              \
  X(TTM_SETTOOLINFOW, 0x0436)             \
  X(TTM_SETTOOLINFO, 0x0436)              \
  X(TTM_HITTESTW, 0x0437)                 \
  X(TTM_HITTEST, 0x0437)                  \
  X(TTM_GETTEXTW, 0x0438)                 \
  X(TTM_GETTEXT, 0x0438)                  \
  X(TTM_UPDATETIPTEXTW, 0x0439)           \
  X(TTM_UPDATETIPTEXT, 0x0439)            \
  X(TTM_ENUMTOOLSW, 0x043A)               \
  X(TTM_ENUMTOOLS, 0x043A)                \
  X(TTM_GETCURRENTTOOLW, 0x043B)          \
  X(TTM_GETCURRENTTOOL, 0x043B)           \
  X(UDM_SETRANGE, 0x0465)                 \
  X(UDM_GETRANGE, 0x0466)                 \
  X(UDM_SETPOS, 0x0467)                   \
  X(UDM_GETPOS, 0x0468)                   \
  X(UDM_SETBUDDY, 0x0469)                 \
  X(UDM_GETBUDDY, 0x046A)                 \
  X(UDM_SETACCEL, 0x046B)                 \
  X(UDM_GETACCEL, 0x046C)                 \
  X(UDM_SETBASE, 0x046D)                  \
  X(UDM_GETBASE, 0x046E)                  \
  X(UDM_SETRANGE32, 0x046F)               \
  X(UDM_GETRANGE32, 0x0470)               \
  X(UDM_SETPOS32, 0x0471)                 \
  X(UDM_GETPOS32, 0x0472)                 \
  X(LVM_FIRST, 0x1000)                    \
  X(LVM_GETBKCOLOR, 0x1000)               \
  X(LVM_SETBKCOLOR, 0x1001)               \
  X(LVM_GETIMAGELIST, 0x1002)             \
  X(LVM_SETIMAGELIST, 0x1003)             \
  X(LVM_GETITEMCOUNT, 0x1004)             \
  X(LVM_DELETEITEM, 0x1008)               \
  X(LVM_DELETEALLITEMS, 0x1009)           \
  X(LVM_GETCALLBACKMASK, 0x100A)          \
  X(LVM_SETCALLBACKMASK, 0x100B)          \
  X(LVM_GETNEXTITEM, 0x100C)              \
  X(LVM_GETITEMRECT, 0x100E)              \
  X(LVM_SETITEMPOSITION, 0x100F)          \
  X(LVM_GETITEMPOSITION, 0x1010)          \
  X(LVM_HITTEST, 0x1012)                  \
  X(LVM_ENSUREVISIBLE, 0x1013)            \
  X(LVM_SCROLL, 0x1014)                   \
  X(LVM_REDRAWITEMS, 0x1015)              \
  X(LVM_ARRANGE, 0x1016)                  \
  X(LVM_GETEDITCONTROL, 0x1018)           \
  X(LVM_DELETECOLUMN, 0x101C)             \
  X(LVM_GETCOLUMNWIDTH, 0x101D)           \
  X(LVM_SETCOLUMNWIDTH, 0x101E)           \
  X(LVM_GETHEADER, 0x101F)                \
  X(LVM_SETTEXTCOLOR, 0x1024)             \
  X(LVM_SETTEXTBKCOLOR, 0x1026)           \
  X(LVM_GETTOPINDEX, 0x1027)              \
  X(LVM_GETCOUNTPERPAGE, 0x1028)          \
  X(LVM_UPDATE, 0x102A)                   \
  X(LVM_SETITEMSTATE, 0x102B)             \
  X(LVM_GETITEMSTATE, 0x102C)             \
  X(LVM_SETITEMCOUNT, 0x102F)             \
  X(LVM_SORTITEMS, 0x1030)                \
  X(LVM_GETSELECTEDCOUNT, 0x1032)         \
  X(LVM_SETEXTENDEDLISTVIEWSTYLE, 0x1036) \
  X(LVM_GETEXTENDEDLISTVIEWSTYLE, 0x1037) \
  X(LVM_GETSUBITEMRECT, 0x1038)           \
  X(LVM_SUBITEMHITTEST, 0x1039)           \
  X(LVM_SETCOLUMNORDERARRAY, 0x103A)      \
  X(LVM_GETCOLUMNORDERARRAY, 0x103B)      \
  X(LVM_GETSELECTIONMARK, 0x1042)         \
  X(LVM_SETSELECTIONMARK, 0x1043)         \
  X(LVM_GETITEMW, 0x104B)                 \
  X(LVM_GETITEM, 0x104B)                  \
  X(LVM_SETITEMW, 0x104C)                 \
  X(LVM_SETITEM, 0x104C)                  \
  X(LVM_INSERTITEMW, 0x104D)              \
  X(LVM_INSERTITEM, 0x104D)               \
  X(LVM_FINDITEMW, 0x1053)                \
  X(LVM_FINDITEM, 0x1053)                 \
  X(LVM_GETSTRINGWIDTHW, 0x1057)          \
  X(LVM_GETSTRINGWIDTH, 0x1057)           \
  X(LVM_GETCOLUMNW, 0x105F)               \
  X(LVM_GETCOLUMN, 0x105F)                \
  X(LVM_SETCOLUMNW, 0x1060)               \
  X(LVM_SETCOLUMN, 0x1060)                \
  X(LVM_INSERTCOLUMNW, 0x1061)            \
  X(LVM_INSERTCOLUMN, 0x1061)             \
  X(LVM_GETITEMTEXTW, 0x1073)             \
  X(LVM_GETITEMTEXT, 0x1073)              \
  X(LVM_SETITEMTEXTW, 0x1074)             \
  X(LVM_SETITEMTEXT, 0x1074)              \
  X(LVM_EDITLABELW, 0x1076)               \
  X(LVM_EDITLABEL, 0x1076)                \
  X(TV_FIRST, 0x1100)                     \
  X(TVM_DELETEITEM, 0x1101)               \
  X(TVM_EXPAND, 0x1102)                   \
  X(TVM_GETITEMRECT, 0x1104)              \
  X(TVM_GETCOUNT, 0x1105)                 \
  X(TVM_GETINDENT, 0x1106)                \
  X(TVM_SETINDENT, 0x1107)                \
  X(TVM_GETIMAGELIST, 0x1108)             \
  X(TVM_SETIMAGELIST, 0x1109)             \
  X(TVM_GETNEXTITEM, 0x110A)              \
  X(TVM_SELECTITEM, 0x110B)               \
  X(TVM_GETEDITCONTROL, 0x110F)           \
  X(TVM_GETVISIBLECOUNT, 0x1110)          \
  X(TVM_HITTEST, 0x1111)                  \
  X(TVM_CREATEDRAGIMAGE, 0x1112)          \
  X(TVM_SORTCHILDREN, 0x1113)             \
  X(TVM_ENSUREVISIBLE, 0x1114)            \
  X(TVM_SORTCHILDRENCB, 0x1115)           \
  X(TVM_ENDEDITLABELNOW, 0x1116)          \
  X(TVM_SETINSERTMARK, 0x111A)            \
  X(TVM_SETITEMHEIGHT, 0x111B)            \
  X(TVM_GETITEMHEIGHT, 0x111C)            \
  X(TVM_SETBKCOLOR, 0x111D)               \
  X(TVM_SETTEXTCOLOR, 0x111E)             \
  X(TVM_GETBKCOLOR, 0x111F)               \
  X(TVM_GETTEXTCOLOR, 0x1120)             \
  X(TVM_GETITEMSTATE, 0x1127)             \
  X(TVM_SETLINECOLOR, 0x1128)             \
  X(TVM_GETLINECOLOR, 0x1129)             \
  X(TVM_SETEXTENDEDSTYLE, 0x112C)         \
  X(TVM_GETEXTENDEDSTYLE, 0x112D)         \
  X(TVM_INSERTITEMW, 0x1132)              \
  X(TVM_INSERTITEM, 0x1132)               \
  X(TVM_GETITEMW, 0x113E)                 \
  X(TVM_GETITEM, 0x113E)                  \
  X(TVM_SETITEMW, 0x113F)                 \
  X(TVM_SETITEM, 0x113F)                  \
  X(TVM_EDITLABELW, 0x1141)               \
  X(TVM_EDITLABEL, 0x1141)                \
  X(HDM_FIRST, 0x1200)                    \
  X(HDM_GETITEMCOUNT, 0x1200)             \
  X(HDM_DELETEITEM, 0x1202)               \
  X(HDM_LAYOUT, 0x1205)                   \
  X(HDM_HITTEST, 0x1206)                  \
  X(HDM_GETITEMRECT, 0x1207)              \
  X(HDM_SETIMAGELIST, 0x1208)             \
  X(HDM_GETIMAGELIST, 0x1209)             \
  X(HDM_INSERTITEMW, 0x120A)              \
  X(HDM_INSERTITEM, 0x120A)               \
  X(HDM_GETITEMW, 0x120B)                 \
  X(HDM_GETITEM, 0x120B)                  \
  X(HDM_SETITEMW, 0x120C)                 \
  X(HDM_SETITEM, 0x120C)                  \
  X(HDM_ORDERTOINDEX, 0x120F)             \
  X(HDM_GETORDERARRAY, 0x1211)            \
  X(HDM_SETORDERARRAY, 0x1212)            \
  X(TCM_FIRST, 0x1300)                    \
  X(TCM_GETIMAGELIST, 0x1302)             \
  X(TCM_SETIMAGELIST, 0x1303)             \
  X(TCM_GETITEMCOUNT, 0x1304)             \
  X(TCM_DELETEITEM, 0x1308)               \
  X(TCM_DELETEALLITEMS, 0x1309)           \
  X(TCM_GETITEMRECT, 0x130A)              \
  X(TCM_GETCURSEL, 0x130B)                \
  X(TCM_SETCURSEL, 0x130C)                \
  X(TCM_HITTEST, 0x130D)                  \
  X(TCM_SETITEMEXTRA, 0x130E)             \
  X(TCM_ADJUSTRECT, 0x1328)               \
  X(TCM_SETITEMSIZE, 0x1329)              \
  X(TCM_REMOVEIMAGE, 0x132A)              \
  X(TCM_SETPADDING, 0x132B)               \
  X(TCM_GETROWCOUNT, 0x132C)              \
  X(TCM_GETTOOLTIPS, 0x132D)              \
  X(TCM_SETTOOLTIPS, 0x132E)              \
  X(TCM_GETCURFOCUS, 0x132F)              \
  X(TCM_SETCURFOCUS, 0x1330)              \
  X(TCM_SETMINTABWIDTH, 0x1331)           \
  X(TCM_DESELECTALL, 0x1332)              \
  X(TCM_HIGHLIGHTITEM, 0x1333)            \
  X(TCM_GETITEMW, 0x133C)                 \
  X(TCM_GETITEM, 0x133C)                  \
  X(TCM_SETITEMW, 0x133D)                 \
  X(TCM_SETITEM, 0x133D)                  \
  X(TCM_INSERTITEMW, 0x133E)              \
  X(TCM_INSERTITEM, 0x133E)

// ---------------------------------------------------------------------------
// Notification codes: WM_COMMAND codes of the standard controls (EN_, BN_,
// STN_, LBN_, CBN_) and WM_NOTIFY codes of the common controls (negative
// numbers as UINT, as Win32 writes them: 0U - 2U).

#define PLAT_NOTIFICATION_CODES(X)   \
  X(EN_SETFOCUS, 0x0100)             \
  X(EN_KILLFOCUS, 0x0200)            \
  X(EN_CHANGE, 0x0300)               \
  X(EN_UPDATE, 0x0400)               \
  X(EN_ERRSPACE, 0x0500)             \
  X(EN_MAXTEXT, 0x0501)              \
  X(EN_HSCROLL, 0x0601)              \
  X(EN_VSCROLL, 0x0602)              \
  X(BN_CLICKED, 0)                   \
  X(BN_PAINT, 1)                     \
  X(BN_HILITE, 2)                    \
  X(BN_PUSHED, 2)                    \
  X(BN_UNHILITE, 3)                  \
  X(BN_UNPUSHED, 3)                  \
  X(BN_DISABLE, 4)                   \
  X(BN_DOUBLECLICKED, 5)             \
  X(BN_DBLCLK, 5)                    \
  X(BN_SETFOCUS, 6)                  \
  X(BN_KILLFOCUS, 7)                 \
  X(STN_CLICKED, 0)                  \
  X(STN_DBLCLK, 1)                   \
  X(STN_ENABLE, 2)                   \
  X(STN_DISABLE, 3)                  \
  X(LBN_ERRSPACE, 0U - 2U)           \
  X(LBN_SELCHANGE, 1)                \
  X(LBN_DBLCLK, 2)                   \
  X(LBN_SELCANCEL, 3)                \
  X(LBN_SETFOCUS, 4)                 \
  X(LBN_KILLFOCUS, 5)                \
  X(CBN_ERRSPACE, 0U - 1U)           \
  X(CBN_SELCHANGE, 1)                \
  X(CBN_DBLCLK, 2)                   \
  X(CBN_SETFOCUS, 3)                 \
  X(CBN_KILLFOCUS, 4)                \
  X(CBN_EDITCHANGE, 5)               \
  X(CBN_EDITUPDATE, 6)               \
  X(CBN_DROPDOWN, 7)                 \
  X(CBN_CLOSEUP, 8)                  \
  X(CBN_SELENDOK, 9)                 \
  X(CBN_SELENDCANCEL, 10)            \
  X(NM_FIRST, 0U)                    \
  X(NM_OUTOFMEMORY, 0U - 1U)         \
  X(NM_CLICK, 0U - 2U)               \
  X(NM_DBLCLK, 0U - 3U)              \
  X(NM_RETURN, 0U - 4U)              \
  X(NM_RCLICK, 0U - 5U)              \
  X(NM_RDBLCLK, 0U - 6U)             \
  X(NM_SETFOCUS, 0U - 7U)            \
  X(NM_KILLFOCUS, 0U - 8U)           \
  X(NM_CUSTOMDRAW, 0U - 12U)         \
  X(NM_HOVER, 0U - 13U)              \
  X(NM_NCHITTEST, 0U - 14U)          \
  X(NM_KEYDOWN, 0U - 15U)            \
  X(NM_RELEASEDCAPTURE, 0U - 16U)    \
  X(NM_SETCURSOR, 0U - 17U)          \
  X(NM_CHAR, 0U - 18U)               \
  X(NM_TOOLTIPSCREATED, 0U - 19U)    \
  X(LVN_FIRST, 0U - 100U)            \
  X(LVN_ITEMCHANGING, 0U - 100U)     \
  X(LVN_ITEMCHANGED, 0U - 101U)      \
  X(LVN_INSERTITEM, 0U - 102U)       \
  X(LVN_DELETEITEM, 0U - 103U)       \
  X(LVN_DELETEALLITEMS, 0U - 104U)   \
  X(LVN_COLUMNCLICK, 0U - 108U)      \
  X(LVN_BEGINDRAG, 0U - 109U)        \
  X(LVN_BEGINRDRAG, 0U - 111U)       \
  X(LVN_ODCACHEHINT, 0U - 113U)      \
  X(LVN_ITEMACTIVATE, 0U - 114U)     \
  X(LVN_HOTTRACK, 0U - 121U)         \
  X(LVN_KEYDOWN, 0U - 155U)          \
  X(LVN_GETINFOTIPW, 0U - 158U)      \
  X(LVN_GETINFOTIP, 0U - 158U)       \
  X(LVN_BEGINLABELEDITW, 0U - 175U)  \
  X(LVN_BEGINLABELEDIT, 0U - 175U)   \
  X(LVN_ENDLABELEDITW, 0U - 176U)    \
  X(LVN_ENDLABELEDIT, 0U - 176U)     \
  X(LVN_GETDISPINFOW, 0U - 177U)     \
  X(LVN_GETDISPINFO, 0U - 177U)      \
  X(LVN_SETDISPINFOW, 0U - 178U)     \
  X(LVN_SETDISPINFO, 0U - 178U)      \
  X(HDN_FIRST, 0U - 300U)            \
  X(HDN_BEGINDRAG, 0U - 310U)        \
  X(HDN_ENDDRAG, 0U - 311U)          \
  X(HDN_ITEMCHANGINGW, 0U - 320U)    \
  X(HDN_ITEMCHANGING, 0U - 320U)     \
  X(HDN_ITEMCHANGEDW, 0U - 321U)     \
  X(HDN_ITEMCHANGED, 0U - 321U)      \
  X(HDN_ITEMCLICKW, 0U - 322U)       \
  X(HDN_ITEMCLICK, 0U - 322U)        \
  X(HDN_ITEMDBLCLICKW, 0U - 323U)    \
  X(HDN_ITEMDBLCLICK, 0U - 323U)     \
  X(HDN_DIVIDERDBLCLICKW, 0U - 325U) \
  X(HDN_DIVIDERDBLCLICK, 0U - 325U)  \
  X(HDN_BEGINTRACKW, 0U - 326U)      \
  X(HDN_BEGINTRACK, 0U - 326U)       \
  X(HDN_ENDTRACKW, 0U - 327U)        \
  X(HDN_ENDTRACK, 0U - 327U)         \
  X(HDN_TRACKW, 0U - 328U)           \
  X(HDN_TRACK, 0U - 328U)            \
  X(HDN_GETDISPINFOW, 0U - 329U)     \
  X(HDN_GETDISPINFO, 0U - 329U)      \
  X(TVN_FIRST, 0U - 400U)            \
  X(TVN_KEYDOWN, 0U - 412U)          \
  X(TVN_GETINFOTIPW, 0U - 414U)      \
  X(TVN_GETINFOTIP, 0U - 414U)       \
  X(TVN_SINGLEEXPAND, 0U - 415U)     \
  X(TVN_SELCHANGINGW, 0U - 450U)     \
  X(TVN_SELCHANGING, 0U - 450U)      \
  X(TVN_SELCHANGEDW, 0U - 451U)      \
  X(TVN_SELCHANGED, 0U - 451U)       \
  X(TVN_GETDISPINFOW, 0U - 452U)     \
  X(TVN_GETDISPINFO, 0U - 452U)      \
  X(TVN_SETDISPINFOW, 0U - 453U)     \
  X(TVN_SETDISPINFO, 0U - 453U)      \
  X(TVN_ITEMEXPANDINGW, 0U - 454U)   \
  X(TVN_ITEMEXPANDING, 0U - 454U)    \
  X(TVN_ITEMEXPANDEDW, 0U - 455U)    \
  X(TVN_ITEMEXPANDED, 0U - 455U)     \
  X(TVN_BEGINDRAGW, 0U - 456U)       \
  X(TVN_BEGINDRAG, 0U - 456U)        \
  X(TVN_BEGINRDRAGW, 0U - 457U)      \
  X(TVN_BEGINRDRAG, 0U - 457U)       \
  X(TVN_DELETEITEMW, 0U - 458U)      \
  X(TVN_DELETEITEM, 0U - 458U)       \
  X(TVN_BEGINLABELEDITW, 0U - 459U)  \
  X(TVN_BEGINLABELEDIT, 0U - 459U)   \
  X(TVN_ENDLABELEDITW, 0U - 460U)    \
  X(TVN_ENDLABELEDIT, 0U - 460U)     \
  X(TTN_FIRST, 0U - 520U)            \
  X(TTN_SHOW, 0U - 521U)             \
  X(TTN_POP, 0U - 522U)              \
  X(TTN_LINKCLICK, 0U - 523U)        \
  X(TTN_GETDISPINFOW, 0U - 530U)     \
  X(TTN_GETDISPINFO, 0U - 530U)      \
  X(TTN_NEEDTEXTW, 0U - 530U)        \
  X(TTN_NEEDTEXT, 0U - 530U)         \
  X(TCN_FIRST, 0U - 550U)            \
  X(TCN_KEYDOWN, 0U - 550U)          \
  X(TCN_SELCHANGE, 0U - 551U)        \
  X(TCN_SELCHANGING, 0U - 552U)      \
  X(CDN_INITDONE, 0U - 601U)         \
  X(CDN_FIRST, 0U - 601U)            \
  X(CDN_SELCHANGE, 0U - 602U)        \
  X(CDN_FOLDERCHANGE, 0U - 603U)     \
  X(CDN_SHAREVIOLATION, 0U - 604U)   \
  X(CDN_HELP, 0U - 605U)             \
  X(CDN_FILEOK, 0U - 606U)           \
  X(CDN_TYPECHANGE, 0U - 607U)       \
  X(CDN_INCLUDEITEM, 0U - 608U)      \
  X(UDN_FIRST, 0U - 721U)            \
  X(UDN_DELTAPOS, 0U - 722U)

// Scroll request codes (WM_HSCROLL / WM_VSCROLL low word) and bars, the
// trackbar's scroll codes, and SCROLLINFO masks.
#define PLAT_SCROLL_CODES(X)     \
  X(SB_LINEUP, 0)                \
  X(SB_LINELEFT, 0)              \
  X(SB_LINEDOWN, 1)              \
  X(SB_LINERIGHT, 1)             \
  X(SB_PAGEUP, 2)                \
  X(SB_PAGELEFT, 2)              \
  X(SB_PAGEDOWN, 3)              \
  X(SB_PAGERIGHT, 3)             \
  X(SB_THUMBPOSITION, 4)         \
  X(SB_THUMBTRACK, 5)            \
  X(SB_TOP, 6)                   \
  X(SB_LEFT, 6)                  \
  X(SB_BOTTOM, 7)                \
  X(SB_RIGHT, 7)                 \
  X(SB_ENDSCROLL, 8)             \
  X(SB_HORZ, 0)                  \
  X(SB_VERT, 1)                  \
  X(SB_CTL, 2)                   \
  X(SB_BOTH, 3)                  \
  X(TB_LINEUP, 0)                \
  X(TB_LINEDOWN, 1)              \
  X(TB_PAGEUP, 2)                \
  X(TB_PAGEDOWN, 3)              \
  X(TB_THUMBPOSITION, 4)         \
  X(TB_THUMBTRACK, 5)            \
  X(TB_TOP, 6)                   \
  X(TB_BOTTOM, 7)                \
  X(TB_ENDTRACK, 8)              \
  X(SIF_RANGE, 0x0001)           \
  X(SIF_PAGE, 0x0002)            \
  X(SIF_POS, 0x0004)             \
  X(SIF_DISABLENOSCROLL, 0x0008) \
  X(SIF_TRACKPOS, 0x0010)        \
  X(SIF_ALL, 0x0017)             \
  X(ESB_ENABLE_BOTH, 0x0000)     \
  X(ESB_DISABLE_BOTH, 0x0003)    \
  X(ESB_DISABLE_LTUP, 0x0001)    \
  X(ESB_DISABLE_RTDN, 0x0002)     \
  X(ESB_DISABLE_LEFT, 0x0001)     \
  X(ESB_DISABLE_UP, 0x0001)       \
  X(ESB_DISABLE_RIGHT, 0x0002)    \
  X(ESB_DISABLE_DOWN, 0x0002)

// Dialog and message-box command ids, and control states and results.
#define PLAT_COMMAND_IDS(X) \
  X(IDOK, 1)                \
  X(IDCANCEL, 2)            \
  X(IDABORT, 3)             \
  X(IDRETRY, 4)             \
  X(IDIGNORE, 5)            \
  X(IDYES, 6)               \
  X(IDNO, 7)                \
  X(IDCLOSE, 8)             \
  X(IDHELP, 9)              \
  X(IDTRYAGAIN, 10)         \
  X(IDCONTINUE, 11)         \
  X(IDTIMEOUT, 32000)       \
  X(BST_UNCHECKED, 0)       \
  X(BST_CHECKED, 1)         \
  X(BST_INDETERMINATE, 2)   \
  X(BST_PUSHED, 4)          \
  X(BST_FOCUS, 8)           \
  X(LB_OKAY, 0)             \
  X(LB_ERR, -1)             \
  X(LB_ERRSPACE, -2)        \
  X(CB_OKAY, 0)             \
  X(CB_ERR, -1)             \
  X(CB_ERRSPACE, -2)

// ShowWindow commands, ScrollWindowEx flags and SetWindowPos flags.
#define PLAT_SHOW_WINDOW(X)    \
  X(SW_HIDE, 0)                \
  X(SW_SHOWNORMAL, 1)          \
  X(SW_NORMAL, 1)              \
  X(SW_SHOWMINIMIZED, 2)       \
  X(SW_SHOWMAXIMIZED, 3)       \
  X(SW_MAXIMIZE, 3)            \
  X(SW_SHOWNOACTIVATE, 4)      \
  X(SW_SHOW, 5)                \
  X(SW_MINIMIZE, 6)            \
  X(SW_SHOWMINNOACTIVE, 7)     \
  X(SW_SHOWNA, 8)              \
  X(SW_RESTORE, 9)             \
  X(SW_SHOWDEFAULT, 10)        \
  X(SW_FORCEMINIMIZE, 11)      \
  X(SW_SCROLLCHILDREN, 0x0001) \
  X(SW_INVALIDATE, 0x0002)     \
  X(SW_ERASE, 0x0004)          \
  X(SW_SMOOTHSCROLL, 0x0010)

#define PLAT_SET_WINDOW_POS(X)  \
  X(SWP_NOSIZE, 0x0001)         \
  X(SWP_NOMOVE, 0x0002)         \
  X(SWP_NOZORDER, 0x0004)       \
  X(SWP_NOREDRAW, 0x0008)       \
  X(SWP_NOACTIVATE, 0x0010)     \
  X(SWP_FRAMECHANGED, 0x0020)   \
  X(SWP_DRAWFRAME, 0x0020)      \
  X(SWP_SHOWWINDOW, 0x0040)     \
  X(SWP_HIDEWINDOW, 0x0080)     \
  X(SWP_NOCOPYBITS, 0x0100)     \
  X(SWP_NOOWNERZORDER, 0x0200)  \
  X(SWP_NOREPOSITION, 0x0200)   \
  X(SWP_NOSENDCHANGING, 0x0400) \
  X(SWP_DEFERERASE, 0x2000)     \
  X(SWP_ASYNCWINDOWPOS, 0x4000)

#define PLAT_MESSAGE_BOX(X)              \
  X(MB_OK, 0x00000000)                   \
  X(MB_OKCANCEL, 0x00000001)             \
  X(MB_ABORTRETRYIGNORE, 0x00000002)     \
  X(MB_YESNOCANCEL, 0x00000003)          \
  X(MB_YESNO, 0x00000004)                \
  X(MB_RETRYCANCEL, 0x00000005)          \
  X(MB_CANCELTRYCONTINUE, 0x00000006)    \
  X(MB_ICONHAND, 0x00000010)             \
  X(MB_ICONERROR, 0x00000010)            \
  X(MB_ICONSTOP, 0x00000010)             \
  X(MB_ICONQUESTION, 0x00000020)         \
  X(MB_ICONEXCLAMATION, 0x00000030)      \
  X(MB_ICONWARNING, 0x00000030)          \
  X(MB_ICONASTERISK, 0x00000040)         \
  X(MB_ICONINFORMATION, 0x00000040)      \
  X(MB_USERICON, 0x00000080)             \
  X(MB_DEFBUTTON1, 0x00000000)           \
  X(MB_DEFBUTTON2, 0x00000100)           \
  X(MB_DEFBUTTON3, 0x00000200)           \
  X(MB_DEFBUTTON4, 0x00000300)           \
  X(MB_APPLMODAL, 0x00000000)            \
  X(MB_SYSTEMMODAL, 0x00001000)          \
  X(MB_TASKMODAL, 0x00002000)            \
  X(MB_HELP, 0x00004000)                 \
  X(MB_NOFOCUS, 0x00008000)              \
  X(MB_SETFOREGROUND, 0x00010000)        \
  X(MB_DEFAULT_DESKTOP_ONLY, 0x00020000) \
  X(MB_TOPMOST, 0x00040000)              \
  X(MB_RIGHT, 0x00080000)                \
  X(MB_RTLREADING, 0x00100000)           \
  X(MB_SERVICE_NOTIFICATION, 0x00200000) \
  X(MB_TYPEMASK, 0x0000000F)             \
  X(MB_ICONMASK, 0x000000F0)             \
  X(MB_DEFMASK, 0x00000F00)              \
  X(MB_MODEMASK, 0x00003000)             \
  X(MB_MISCMASK, 0x0000C000)

#define PLAT_VIRTUAL_KEYS(X)                                                                                           \
  X(VK_LBUTTON, 0x01)                                                                                                  \
  X(VK_RBUTTON, 0x02)                                                                                                  \
  X(VK_CANCEL, 0x03)                                                                                                   \
  X(VK_MBUTTON, 0x04)                                                                                                  \
  X(VK_XBUTTON1, 0x05) X(VK_XBUTTON2, 0x06) X(VK_BACK, 0x08) X(VK_TAB, 0x09) X(VK_CLEAR, 0x0C) X(                      \
      VK_RETURN, 0x0D) X(VK_SHIFT, 0x10) X(VK_CONTROL, 0x11) X(VK_MENU, 0x12) X(VK_PAUSE, 0x13)                        \
      X(VK_CAPITAL, 0x14) X(VK_KANA, 0x15) X(VK_HANGUL, 0x15) X(VK_JUNJA, 0x17) X(                                     \
          VK_FINAL, 0x18) X(VK_HANJA, 0x19) X(VK_KANJI, 0x19) X(VK_ESCAPE, 0x1B)                                       \
          X(VK_CONVERT, 0x1C) X(VK_NONCONVERT, 0x1D) X(VK_ACCEPT, 0x1E) X(VK_MODECHANGE, 0x1F) X(                      \
              VK_SPACE, 0x20) X(VK_PRIOR, 0x21) X(VK_NEXT, 0x22) X(VK_END, 0x23) X(VK_HOME, 0x24)                      \
              X(VK_LEFT, 0x25) X(VK_UP, 0x26) X(VK_RIGHT, 0x27) X(VK_DOWN, 0x28) X(                                    \
                  VK_SELECT, 0x29) X(VK_PRINT,                                                                         \
                                     0x2A) X(VK_EXECUTE,                                                               \
                                             0x2B) X(VK_SNAPSHOT, 0x2C)                                                \
                  X(VK_INSERT, 0x2D) X(VK_DELETE, 0x2E) X(VK_HELP, 0x2F) X(VK_LWIN, 0x5B) X(VK_RWIN, 0x5C) X(          \
                      VK_APPS, 0x5D) X(VK_SLEEP,                                                                       \
                                       0x5F) X(VK_NUMPAD0,                                                             \
                                               0x60) X(VK_NUMPAD1,                                                     \
                                                       0x61) X(VK_NUMPAD2,                                             \
                                                               0x62) X(VK_NUMPAD3,                                     \
                                                                       0x63) X(VK_NUMPAD4,                             \
                                                                               0x64) X(VK_NUMPAD5,                     \
                                                                                       0x65) X(VK_NUMPAD6,             \
                                                                                               0x66) X(VK_NUMPAD7,     \
                                                                                                       0x67)           \
                      X(VK_NUMPAD8,                                                                                    \
                        0x68) X(VK_NUMPAD9, 0x69)                                                                      \
                          X(VK_MULTIPLY, 0x6A) X(VK_ADD, 0x6B) X(VK_SEPARATOR, 0x6C) X(                                \
                              VK_SUBTRACT, 0x6D) X(VK_DECIMAL, 0x6E)                                                   \
                              X(VK_DIVIDE, 0x6F) X(VK_F1, 0x70) X(VK_F2, 0x71) X(VK_F3, 0x72) X(                       \
                                  VK_F4, 0x73) X(VK_F5, 0x74)                                                          \
                                  X(VK_F6, 0x75) X(VK_F7, 0x76) X(VK_F8, 0x77) X(                                      \
                                      VK_F9, 0x78) X(VK_F10,                                                           \
                                                     0x79) X(VK_F11,                                                   \
                                                             0x7A) X(VK_F12,                                           \
                                                                     0x7B) X(VK_F13,                                   \
                                                                             0x7C) X(VK_F14,                           \
                                                                                     0x7D) X(VK_F15,                   \
                                                                                             0x7E) X(VK_F16,           \
                                                                                                     0x7F) X(VK_F17,   \
                                                                                                             0x80)     \
                                      X(VK_F18,                                                                        \
                                        0x81) X(VK_F19, 0x82)                                                          \
                                          X(VK_F20,                                                                    \
                                            0x83) X(VK_F21, 0x84)                                                      \
                                              X(VK_F22,                                                                \
                                                0x85) X(VK_F23, 0x86)                                                  \
                                                  X(VK_F24,                                                            \
                                                    0x87) X(VK_NUMLOCK, 0x90)                                          \
                                                      X(VK_SCROLL, 0x91) X(VK_LSHIFT, 0xA0) X(                         \
                                                          VK_RSHIFT, 0xA1) X(VK_LCONTROL, 0xA2)                        \
                                                          X(VK_RCONTROL, 0xA3) X(VK_LMENU, 0xA4) X(VK_RMENU, 0xA5) X(  \
                                                              VK_BROWSER_BACK, 0xA6) X(VK_BROWSER_FORWARD,             \
                                                                                       0xA7) X(VK_VOLUME_MUTE,         \
                                                                                               0xAD) X(VK_VOLUME_DOWN, \
                                                                                                       0xAE)           \
                                                              X(VK_VOLUME_UP, 0xAF) X(                                 \
                                                                  VK_OEM_1,                                            \
                                                                  0xBA) X(VK_OEM_PLUS, 0xBB)                           \
                                                                  X(VK_OEM_COMMA, 0xBC) X(                             \
                                                                      VK_OEM_MINUS,                                    \
                                                                      0xBD) X(VK_OEM_PERIOD, 0xBE)                     \
                                                                      X(VK_OEM_2, 0xBF) X(                             \
                                                                          VK_OEM_3,                                    \
                                                                          0xC0) X(VK_OEM_4, 0xDB)                      \
                                                                          X(VK_OEM_5, 0xDC) X(                         \
                                                                              VK_OEM_6,                                \
                                                                              0xDD) X(VK_OEM_7, 0xDE)                  \
                                                                              X(VK_OEM_8, 0xDF) X(                     \
                                                                                  VK_OEM_102,                          \
                                                                                  0xE2) X(VK_PROCESSKEY, 0xE5)         \
                                                                                  X(VK_PACKET, 0xE7) X(                \
                                                                                      VK_ATTN,                         \
                                                                                      0xF6) X(VK_PLAY, 0xFA)           \
                                                                                      X(VK_ZOOM, 0xFB) X(              \
                                                                                          VK_NONAME,                   \
                                                                                          0xFC)                        \
                                                                                          X(VK_PA1,                    \
                                                                                            0xFD)                      \
                                                                                              X(VK_OEM_CLEAR,          \
                                                                                                0xFE)

#define PLAT_SYSTEM_METRICS(X)                                                                     \
  X(SM_CXSCREEN, 0)                                                                                \
  X(SM_CYSCREEN, 1)                                                                                \
  X(SM_CXVSCROLL, 2)                                                                               \
  X(SM_CYHSCROLL, 3)                                                                               \
  X(SM_CYCAPTION, 4) X(SM_CXBORDER, 5) X(SM_CYBORDER, 6) X(SM_CXDLGFRAME, 7) X(                    \
      SM_CXFIXEDFRAME, 7) X(SM_CYDLGFRAME, 8) X(SM_CYFIXEDFRAME, 8) X(SM_CYVTHUMB, 9)              \
      X(SM_CXHTHUMB, 10) X(SM_CXICON, 11) X(SM_CYICON, 12) X(SM_CXCURSOR, 13) X(                   \
          SM_CYCURSOR, 14) X(SM_CYMENU, 15) X(SM_CXFULLSCREEN, 16) X(SM_CYFULLSCREEN,              \
                                                                     17) X(SM_CYKANJIWINDOW, 18)   \
          X(SM_MOUSEPRESENT, 19) X(SM_CYVSCROLL, 20) X(SM_CXHSCROLL, 21) X(SM_DEBUG, 22) X(        \
              SM_SWAPBUTTON, 23) X(SM_CXMIN, 28) X(SM_CYMIN, 29) X(SM_CXSIZE, 30) X(SM_CYSIZE, 31) \
              X(SM_CXFRAME, 32) X(SM_CXSIZEFRAME, 32) X(SM_CYFRAME, 33) X(SM_CYSIZEFRAME, 33) X(   \
                  SM_CXMINTRACK, 34) X(SM_CYMINTRACK, 35) X(SM_CXDOUBLECLK, 36)                    \
                  X(SM_CYDOUBLECLK, 37) X(SM_CXICONSPACING, 38) X(SM_CYICONSPACING, 39) X(         \
                      SM_MENUDROPALIGNMENT,                                                        \
                      40) X(SM_PENWINDOWS, 41)                                                     \
                      X(SM_DBCSENABLED, 42) X(SM_CMOUSEBUTTONS, 43) X(SM_SECURE, 44) X(            \
                          SM_CXEDGE, 45) X(SM_CYEDGE, 46)                                          \
                          X(SM_CXMINSPACING, 47) X(SM_CYMINSPACING, 48) X(SM_CXSMICON, 49) X(      \
                              SM_CYSMICON, 50) X(SM_CYSMCAPTION, 51)                               \
                              X(SM_CXSMSIZE, 52) X(SM_CYSMSIZE, 53) X(SM_CXMENUSIZE, 54) X(        \
                                  SM_CYMENUSIZE, 55) X(SM_ARRANGE,                                 \
                                                       56) X(SM_CXMINIMIZED, 57)                   \
                                  X(SM_CYMINIMIZED, 58) X(SM_CXMAXTRACK, 59) X(                    \
                                      SM_CYMAXTRACK, 60) X(SM_CXMAXIMIZED,                         \
                                                           61) X(SM_CYMAXIMIZED, 62)               \
                                      X(SM_NETWORK, 63) X(SM_CLEANBOOT, 67) X(SM_CXDRAG, 68) X(    \
                                          SM_CYDRAG, 69) X(SM_SHOWSOUNDS,                          \
                                                           70) X(SM_CXMENUCHECK, 71)               \
                                          X(SM_CYMENUCHECK, 72) X(SM_SLOWMACHINE, 73) X(           \
                                              SM_MIDEASTENABLED, 74) X(SM_MOUSEWHEELPRESENT, 75)   \
                                              X(SM_XVIRTUALSCREEN, 76) X(                          \
                                                  SM_YVIRTUALSCREEN, 77) X(SM_CXVIRTUALSCREEN, 78) \
                                                  X(SM_CYVIRTUALSCREEN, 79) X(SM_CMONITORS, 80) X( \
                                                      SM_SAMEDISPLAYFORMAT,                        \
                                                      81) X(SM_IMMENABLED, 82)                     \
                                                      X(SM_CXFOCUSBORDER,                          \
                                                        83) X(SM_CYFOCUSBORDER, 84)                \
                                                          X(SM_TABLETPC, 86) X(SM_MEDIACENTER, 87) \
                                                              X(SM_STARTER, 88) X(SM_SERVERR2, 89) \
                                                                  X(SM_REMOTESESSION, 0x1000)

#define PLAT_SYSTEM_COLORS(X)                                                                      \
  X(COLOR_SCROLLBAR, 0)                                                                            \
  X(COLOR_BACKGROUND, 1)                                                                           \
  X(COLOR_DESKTOP, 1)                                                                              \
  X(COLOR_ACTIVECAPTION, 2)                                                                        \
  X(COLOR_INACTIVECAPTION, 3) X(COLOR_MENU, 4) X(COLOR_WINDOW, 5) X(COLOR_WINDOWFRAME, 6)          \
      X(COLOR_MENUTEXT, 7) X(COLOR_WINDOWTEXT, 8) X(COLOR_CAPTIONTEXT, 9)                          \
          X(COLOR_ACTIVEBORDER, 10) X(COLOR_INACTIVEBORDER, 11) X(COLOR_APPWORKSPACE, 12)          \
              X(COLOR_HIGHLIGHT, 13) X(COLOR_HIGHLIGHTTEXT, 14) X(COLOR_BTNFACE, 15)               \
                  X(COLOR_3DFACE, 15) X(COLOR_BTNSHADOW, 16) X(COLOR_3DSHADOW, 16)                 \
                      X(COLOR_GRAYTEXT, 17) X(COLOR_BTNTEXT, 18) X(COLOR_INACTIVECAPTIONTEXT, 19)  \
                          X(COLOR_BTNHIGHLIGHT, 20) X(COLOR_BTNHILIGHT, 20)                        \
                              X(COLOR_3DHIGHLIGHT, 20) X(COLOR_3DHILIGHT, 20)                      \
                                  X(COLOR_3DDKSHADOW, 21) X(COLOR_3DLIGHT, 22)                     \
                                      X(COLOR_INFOTEXT, 23) X(COLOR_INFOBK, 24)                    \
                                          X(COLOR_HOTLIGHT, 26) X(COLOR_GRADIENTACTIVECAPTION, 27) \
                                              X(COLOR_GRADIENTINACTIVECAPTION, 28)                 \
                                                  X(COLOR_MENUHILIGHT, 29) X(COLOR_MENUBAR, 30)

#define PLAT_HIT_TEST(X)                                                                    \
  X(HTERROR, -2)                                                                            \
  X(HTTRANSPARENT, -1)                                                                      \
  X(HTNOWHERE, 0)                                                                           \
  X(HTCLIENT, 1)                                                                            \
  X(HTCAPTION, 2) X(HTSYSMENU, 3) X(HTGROWBOX, 4) X(HTSIZE, 4) X(HTMENU, 5) X(HTHSCROLL, 6) \
      X(HTVSCROLL, 7) X(HTMINBUTTON, 8) X(HTREDUCE, 8) X(HTMAXBUTTON, 9) X(HTZOOM, 9)       \
          X(HTLEFT, 10) X(HTRIGHT, 11) X(HTTOP, 12) X(HTTOPLEFT, 13) X(HTTOPRIGHT, 14)      \
              X(HTBOTTOM, 15) X(HTBOTTOMLEFT, 16) X(HTBOTTOMRIGHT, 17) X(HTBORDER, 18)      \
                  X(HTOBJECT, 19) X(HTCLOSE, 20) X(HTHELP, 21)

#define PLAT_SYS_COMMANDS(X)                                                                   \
  X(SC_SIZE, 0xF000)                                                                           \
  X(SC_SEPARATOR, 0xF00F)                                                                      \
  X(SC_MOVE, 0xF010)                                                                           \
  X(SC_MINIMIZE, 0xF020)                                                                       \
  X(SC_ICON, 0xF020) X(SC_MAXIMIZE, 0xF030) X(SC_ZOOM, 0xF030) X(SC_NEXTWINDOW, 0xF040)        \
      X(SC_PREVWINDOW, 0xF050) X(SC_CLOSE, 0xF060) X(SC_VSCROLL, 0xF070) X(SC_HSCROLL, 0xF080) \
          X(SC_MOUSEMENU, 0xF090) X(SC_KEYMENU, 0xF100) X(SC_ARRANGE, 0xF110)                  \
              X(SC_RESTORE, 0xF120) X(SC_TASKLIST, 0xF130) X(SC_SCREENSAVE, 0xF140)            \
                  X(SC_HOTKEY, 0xF150) X(SC_DEFAULT, 0xF160) X(SC_MONITORPOWER, 0xF170)        \
                      X(SC_CONTEXTHELP, 0xF180)

// Get/SetWindowLong(Ptr), Get/SetClassLong(Ptr) and dialog window offsets.
#define PLAT_WINDOW_LONG(X)                                                                   \
  X(GWL_WNDPROC, -4)                                                                          \
  X(GWL_HINSTANCE, -6)                                                                        \
  X(GWL_HWNDPARENT, -8)                                                                       \
  X(GWL_ID, -12)                                                                              \
  X(GWL_STYLE, -16) X(GWL_EXSTYLE, -20) X(GWL_USERDATA, -21) X(GWLP_WNDPROC, -4)              \
      X(GWLP_HINSTANCE, -6) X(GWLP_HWNDPARENT, -8) X(GWLP_ID, -12) X(GWLP_USERDATA, -21)      \
          X(GCL_MENUNAME, -8) X(GCL_HBRBACKGROUND, -10) X(GCL_HCURSOR, -12) X(GCL_HICON, -14) \
              X(GCL_HMODULE, -16) X(GCL_CBWNDEXTRA, -18) X(GCL_CBCLSEXTRA, -20)               \
                  X(GCL_WNDPROC, -24) X(GCL_STYLE, -26) X(GCL_HICONSM, -34) X(GCW_ATOM, -32)  \
                      X(GCLP_MENUNAME, -8) X(GCLP_HBRBACKGROUND, -10) X(GCLP_HCURSOR, -12)    \
                          X(GCLP_HICON, -14) X(GCLP_HMODULE, -16) X(GCLP_WNDPROC, -24)        \
                              X(GCLP_HICONSM, -34) X(DWLP_MSGRESULT, 0) X(DWLP_DLGPROC, 8)    \
                                  X(DWLP_USER, 16)

#define PLAT_DIALOG_CODES(X)                                                              \
  X(DLGC_WANTARROWS, 0x0001)                                                              \
  X(DLGC_WANTTAB, 0x0002)                                                                 \
  X(DLGC_WANTALLKEYS, 0x0004)                                                             \
  X(DLGC_WANTMESSAGE, 0x0004)                                                             \
  X(DLGC_HASSETSEL, 0x0008) X(DLGC_DEFPUSHBUTTON, 0x0010) X(DLGC_UNDEFPUSHBUTTON, 0x0020) \
      X(DLGC_RADIOBUTTON, 0x0040) X(DLGC_WANTCHARS, 0x0080) X(DLGC_STATIC, 0x0100)        \
          X(DLGC_BUTTON, 0x2000) X(DLGWINDOWEXTRA, 30) X(DM_GETDEFID, 0x0400)               \
              X(DM_SETDEFID, 0x0401) X(DM_REPOSITION, 0x0402) X(DC_HASDEFID, 0x534B)          \
                  X(HELPINFO_WINDOW, 1) X(HELPINFO_MENUITEM, 2)

#define PLAT_REDRAW_FLAGS(X)                                                      \
  X(RDW_INVALIDATE, 0x0001)                                                       \
  X(RDW_INTERNALPAINT, 0x0002)                                                    \
  X(RDW_ERASE, 0x0004)                                                            \
  X(RDW_VALIDATE, 0x0008)                                                         \
  X(RDW_NOINTERNALPAINT, 0x0010) X(RDW_NOERASE, 0x0020) X(RDW_NOCHILDREN, 0x0040) \
      X(RDW_ALLCHILDREN, 0x0080) X(RDW_UPDATENOW, 0x0100) X(RDW_ERASENOW, 0x0200) \
          X(RDW_FRAME, 0x0400) X(RDW_NOFRAME, 0x0800)

#define PLAT_MENU_FLAGS(X)                                                                         \
  X(MF_INSERT, 0x0000)                                                                             \
  X(MF_CHANGE, 0x0080)                                                                             \
  X(MF_APPEND, 0x0100)                                                                             \
  X(MF_DELETE, 0x0200)                                                                             \
  X(MF_REMOVE, 0x1000) X(MF_BYCOMMAND, 0x0000) X(MF_BYPOSITION, 0x0400) X(MF_SEPARATOR, 0x0800) X( \
      MF_ENABLED, 0x0000) X(MF_GRAYED, 0x0001) X(MF_DISABLED, 0x0002) X(MF_UNCHECKED, 0x0000)      \
      X(MF_CHECKED, 0x0008) X(MF_USECHECKBITMAPS, 0x0200) X(MF_STRING, 0x0000) X(                  \
          MF_BITMAP, 0x0004) X(MF_OWNERDRAW, 0x0100) X(MF_POPUP, 0x0010)                           \
          X(MF_MENUBARBREAK, 0x0020) X(MF_MENUBREAK, 0x0040) X(MF_UNHILITE, 0x0000) X(             \
              MF_HILITE, 0x0080) X(MF_DEFAULT, 0x1000) X(MF_SYSMENU, 0x2000) X(MF_HELP, 0x4000)    \
              X(MF_RIGHTJUSTIFY, 0x4000) X(MF_MOUSESELECT, 0x8000) X(MF_END, 0x0080) X(            \
                  MFT_STRING, 0x0000) X(MFT_BITMAP, 0x0004) X(MFT_MENUBARBREAK, 0x0020)            \
                  X(MFT_MENUBREAK, 0x0040) X(MFT_OWNERDRAW, 0x0100) X(MFT_RADIOCHECK, 0x0200) X(   \
                      MFT_SEPARATOR, 0x0800) X(MFT_RIGHTORDER,                                     \
                                               0x2000) X(MFT_RIGHTJUSTIFY, 0x4000)                 \
                      X(MFS_GRAYED, 0x0003) X(MFS_DISABLED, 0x0003) X(MFS_CHECKED, 0x0008) X(      \
                          MFS_HILITE, 0x0080) X(MFS_ENABLED, 0x0000)                               \
                          X(MFS_UNCHECKED, 0x0000) X(MFS_UNHILITE, 0x0000) X(MFS_DEFAULT, 0x1000)  \
                              X(MIIM_STATE, 0x0001) X(MIIM_ID, 0x0002) X(MIIM_SUBMENU, 0x0004) X(  \
                                  MIIM_CHECKMARKS,                                                 \
                                  0x0008) X(MIIM_TYPE, 0x0010) X(MIIM_DATA, 0x0020)                \
                                  X(MIIM_STRING, 0x0040) X(MIIM_BITMAP, 0x0080) X(                 \
                                      MIIM_FTYPE, 0x0100) X(TPM_LEFTBUTTON, 0x0000)                \
                                      X(TPM_RIGHTBUTTON, 0x0002) X(TPM_LEFTALIGN, 0x0000) X(       \
                                          TPM_CENTERALIGN, 0x0004)                                 \
                                          X(TPM_RIGHTALIGN, 0x0008) X(TPM_TOPALIGN, 0x0000) X(     \
                                              TPM_VCENTERALIGN,                                    \
                                              0x0010) X(TPM_BOTTOMALIGN, 0x0020)                   \
                                              X(TPM_HORIZONTAL, 0x0000) X(TPM_VERTICAL, 0x0040)    \
                                                  X(TPM_NONOTIFY, 0x0080)                          \
                                                      X(TPM_RETURNCMD, 0x0100)                     \
                                                          X(TPM_RECURSE, 0x0001) X(                \
                                                              TPM_HORPOSANIMATION, 0x0400)         \
                                                              X(TPM_HORNEGANIMATION, 0x0800) X(    \
                                                                  TPM_VERPOSANIMATION, 0x1000)     \
                                                                  X(TPM_VERNEGANIMATION, 0x2000)   \
                                                                      X(TPM_NOANIMATION, 0x4000)   \
                                                                          X(TPM_LAYOUTRTL, 0x8000) \
  X(MNC_IGNORE, 0) X(MNC_CLOSE, 1) X(MNC_EXECUTE, 2) X(MNC_SELECT, 3)                   \
  X(MIM_MAXHEIGHT, 0x00000001) X(MIM_BACKGROUND, 0x00000002) X(MIM_HELPID, 0x00000004)  \
  X(MIM_MENUDATA, 0x00000008) X(MIM_STYLE, 0x00000010)                                  \
  X(MIM_APPLYTOSUBMENUS, 0x80000000) X(MNS_NOCHECK, 0x80000000)                         \
  X(MNS_MODELESS, 0x40000000) X(MNS_DRAGDROP, 0x20000000) X(MNS_AUTODISMISS, 0x10000000) \
  X(MNS_NOTIFYBYPOS, 0x08000000) X(MNS_CHECKORBMP, 0x04000000)                          \
  X(GMDI_USEDISABLED, 0x0001) X(GMDI_GOINTOPOPUPS, 0x0002)                              \
  X(FVIRTKEY, 0x01) X(FNOINVERT, 0x02) X(FSHIFT, 0x04) X(FCONTROL, 0x08) X(FALT, 0x10)  \
  X(MONITOR_DEFAULTTONULL, 0) X(MONITOR_DEFAULTTOPRIMARY, 1)                            \
  X(MONITOR_DEFAULTTONEAREST, 2) X(MONITORINFOF_PRIMARY, 1)                             \
  X(WPF_SETMINPOSITION, 0x0001) X(WPF_RESTORETOMAXIMIZED, 0x0002)                       \
  X(WPF_ASYNCWINDOWPLACEMENT, 0x0004)

#define PLAT_SYSTEM_PARAMETERS(X)                                                                 \
  X(SPI_GETBEEP, 0x0001)                                                                          \
  X(SPI_SETBEEP, 0x0002)                                                                          \
  X(SPI_GETMOUSE, 0x0003)                                                                         \
  X(SPI_GETBORDER, 0x0005)                                                                        \
  X(SPI_GETKEYBOARDSPEED, 0x000A) X(SPI_ICONHORIZONTALSPACING, 0x000D) X(                         \
      SPI_GETSCREENSAVETIMEOUT, 0x000E) X(SPI_GETKEYBOARDDELAY, 0x0016)                           \
      X(SPI_ICONVERTICALSPACING, 0x0018) X(SPI_GETICONTITLEWRAP, 0x0019) X(                       \
          SPI_GETMENUDROPALIGNMENT, 0x001B) X(SPI_GETICONTITLELOGFONT,                            \
                                              0x001F) X(SPI_SETDOUBLECLICKTIME,                   \
                                                        0x0020) X(SPI_GETDRAGFULLWINDOWS, 0x0026) \
          X(SPI_GETNONCLIENTMETRICS, 0x0029) X(SPI_SETNONCLIENTMETRICS, 0x002A) X(                \
              SPI_SETWORKAREA, 0x002F) X(SPI_GETWORKAREA, 0x0030) X(SPI_GETHIGHCONTRAST, 0x0042)  \
              X(SPI_GETKEYBOARDPREF, 0x0044) X(SPI_GETSCREENREADER, 0x0046) X(                    \
                  SPI_GETANIMATION, 0x0048) X(SPI_GETFONTSMOOTHING, 0x004A)                       \
                  X(SPI_GETMOUSEHOVERWIDTH, 0x0062) X(SPI_GETMOUSEHOVERHEIGHT, 0x0064) X(         \
                      SPI_GETMOUSEHOVERTIME, 0x0066) X(SPI_GETWHEELSCROLLLINES, 0x0068)           \
                      X(SPI_GETMENUSHOWDELAY, 0x006A) X(SPI_GETWHEELSCROLLCHARS, 0x006C) X(       \
                          SPI_GETSHOWIMEUI, 0x006E) X(SPI_GETMOUSESPEED, 0x0070)                  \
                          X(SPI_GETSCREENSAVERRUNNING, 0x0072) X(SPI_GETDESKWALLPAPER, 0x0073) X( \
                              SPI_GETMENUANIMATION, 0x1002) X(SPI_GETCOMBOBOXANIMATION, 0x1004)   \
                              X(SPI_GETLISTBOXSMOOTHSCROLLING, 0x1006) X(                         \
                                  SPI_GETGRADIENTCAPTIONS, 0x1008) X(SPI_GETKEYBOARDCUES, 0x100A) \
                                  X(SPI_GETMENUUNDERLINES, 0x100A) X(SPI_GETHOTTRACKING, 0x100E)  \
                                      X(SPI_GETMENUFADE, 0x1012) X(SPI_GETSELECTIONFADE, 0x1014)  \
                                          X(SPI_GETTOOLTIPANIMATION, 0x1016)                      \
                                              X(SPI_GETTOOLTIPFADE, 0x1018)                       \
                                                  X(SPI_GETCURSORSHADOW, 0x101A)                  \
                                                      X(SPI_GETFLATMENU, 0x1022) X(               \
                                                          SPI_GETDROPSHADOW, 0x1024)              \
                                                          X(SPI_GETCLEARTYPE, 0x1048) X(          \
                                                              SPI_GETFONTSMOOTHINGTYPE, 0x200A)   \
                                                              X(SPI_GETFOCUSBORDERWIDTH, 0x200E)  \
                                                                  X(SPIF_UPDATEINIFILE, 0x0001)   \
                                                                      X(SPIF_SENDCHANGE, 0x0002)

// Clipboard formats, and the ChooseFontW flags that share the CF_ prefix.
#define PLAT_CLIPBOARD_FORMATS(X)                                                                \
  X(CF_TEXT, 1)                                                                                  \
  X(CF_BITMAP, 2)                                                                                \
  X(CF_METAFILEPICT, 3)                                                                          \
  X(CF_SYLK, 4)                                                                                  \
  X(CF_DIF, 5) X(CF_TIFF, 6) X(CF_OEMTEXT, 7) X(CF_DIB, 8) X(CF_PALETTE, 9) X(CF_PENDATA, 10)    \
      X(CF_RIFF, 11) X(CF_WAVE, 12) X(CF_UNICODETEXT, 13) X(CF_ENHMETAFILE, 14) X(CF_HDROP, 15)  \
          X(CF_LOCALE, 16) X(CF_DIBV5, 17) X(CF_OWNERDISPLAY, 0x0080) X(CF_DSPTEXT, 0x0081)      \
              X(CF_DSPBITMAP, 0x0082) X(CF_DSPMETAFILEPICT, 0x0083) X(CF_DSPENHMETAFILE, 0x008E) \
                  X(CF_PRIVATEFIRST, 0x0200) X(CF_PRIVATELAST, 0x02FF) X(CF_GDIOBJFIRST, 0x0300) \
                      X(CF_GDIOBJLAST, 0x03FF)

#define PLAT_CHOOSE_FONT_FLAGS(X)                                                                  \
  X(CF_SCREENFONTS, 0x00000001)                                                                    \
  X(CF_PRINTERFONTS, 0x00000002)                                                                   \
  X(CF_BOTH, 0x00000003)                                                                           \
  X(CF_SHOWHELP, 0x00000004)                                                                       \
  X(CF_ENABLEHOOK, 0x00000008) X(CF_ENABLETEMPLATE, 0x00000010)                                    \
      X(CF_ENABLETEMPLATEHANDLE, 0x00000020) X(CF_INITTOLOGFONTSTRUCT, 0x00000040) X(              \
          CF_USESTYLE, 0x00000080) X(CF_EFFECTS, 0x00000100) X(CF_APPLY, 0x00000200)               \
          X(CF_ANSIONLY, 0x00000400) X(CF_SCRIPTSONLY, 0x00000400) X(CF_NOVECTORFONTS, 0x00000800) \
              X(CF_NOOEMFONTS, 0x00000800) X(CF_NOSIMULATIONS, 0x00001000)                         \
                  X(CF_LIMITSIZE, 0x00002000) X(CF_FIXEDPITCHONLY, 0x00004000)                     \
                      X(CF_WYSIWYG, 0x00008000) X(CF_FORCEFONTEXIST, 0x00010000)                   \
                          X(CF_SCALABLEONLY, 0x00020000) X(CF_TTONLY, 0x00040000)                  \
                              X(CF_NOFACESEL, 0x00080000) X(CF_NOSTYLESEL, 0x00100000)             \
                                  X(CF_NOSIZESEL, 0x00200000) X(CF_SELECTSCRIPT, 0x00400000)       \
                                      X(CF_NOSCRIPTSEL, 0x00800000) X(CF_NOVERTFONTS, 0x01000000)

// Resource type numbers (RT_TOOLBAR and RT_DLGINIT are the framework's).
#define PLAT_RESOURCE_TYPES(X)                                                            \
  X(RT_CURSOR, 1)                                                                         \
  X(RT_BITMAP, 2)                                                                         \
  X(RT_ICON, 3)                                                                           \
  X(RT_MENU, 4)                                                                           \
  X(RT_DIALOG, 5) X(RT_STRING, 6) X(RT_FONTDIR, 7) X(RT_FONT, 8) X(RT_ACCELERATOR, 9)     \
      X(RT_RCDATA, 10) X(RT_MESSAGETABLE, 11) X(RT_GROUP_CURSOR, 12) X(RT_GROUP_ICON, 14) \
          X(RT_VERSION, 16) X(RT_DLGINCLUDE, 17) X(RT_PLUGPLAY, 19) X(RT_VXD, 20)         \
              X(RT_ANICURSOR, 21) X(RT_ANIICON, 22) X(RT_HTML, 23) X(RT_MANIFEST, 24)     \
                  X(RT_DLGINIT, 240) X(RT_TOOLBAR, 241)

// Registry value types, key options, dispositions, RegGetValue filters and
// access rights (with the standard and object rights they are built from).
#define PLAT_REGISTRY(X)                                                                           \
  X(REG_NONE, 0)                                                                                   \
  X(REG_SZ, 1)                                                                                     \
  X(REG_EXPAND_SZ, 2)                                                                              \
  X(REG_BINARY, 3)                                                                                 \
  X(REG_DWORD, 4) X(REG_DWORD_LITTLE_ENDIAN, 4) X(REG_DWORD_BIG_ENDIAN, 5) X(REG_LINK, 6) X(       \
      REG_MULTI_SZ, 7) X(REG_RESOURCE_LIST, 8) X(REG_FULL_RESOURCE_DESCRIPTOR, 9)                  \
      X(REG_RESOURCE_REQUIREMENTS_LIST, 10) X(REG_QWORD, 11) X(REG_QWORD_LITTLE_ENDIAN, 11) X(     \
          REG_OPTION_RESERVED, 0) X(REG_OPTION_NON_VOLATILE, 0) X(REG_OPTION_VOLATILE, 1)          \
          X(REG_OPTION_CREATE_LINK, 2) X(REG_OPTION_BACKUP_RESTORE, 4) X(                          \
              REG_OPTION_OPEN_LINK, 8) X(REG_CREATED_NEW_KEY, 1) X(REG_OPENED_EXISTING_KEY, 2)     \
              X(RRF_RT_REG_NONE, 0x00000001) X(RRF_RT_REG_SZ, 0x00000002) X(                       \
                  RRF_RT_REG_EXPAND_SZ, 0x00000004) X(RRF_RT_REG_BINARY, 0x00000008)               \
                  X(RRF_RT_REG_DWORD, 0x00000010) X(RRF_RT_REG_MULTI_SZ, 0x00000020) X(            \
                      RRF_RT_REG_QWORD, 0x00000040) X(RRF_RT_DWORD, 0x00000018)                    \
                      X(RRF_RT_QWORD, 0x00000048) X(RRF_RT_ANY, 0x0000FFFF) X(                     \
                          RRF_NOEXPAND,                                                            \
                          0x10000000) X(RRF_ZEROONFAILURE, 0x20000000) X(KEY_QUERY_VALUE, 0x0001)  \
                          X(KEY_SET_VALUE, 0x0002) X(KEY_CREATE_SUB_KEY, 0x0004)                   \
                              X(KEY_ENUMERATE_SUB_KEYS, 0x0008) X(KEY_NOTIFY, 0x0010) X(           \
                                  KEY_CREATE_LINK, 0x0020) X(KEY_WOW64_64KEY, 0x0100)              \
                                  X(KEY_WOW64_32KEY, 0x0200) X(KEY_READ, 0x00020019) X(            \
                                      KEY_WRITE, 0x00020006) X(KEY_EXECUTE, 0x00020019)            \
                                      X(KEY_ALL_ACCESS, 0x000F003F) X(DELETE, 0x00010000) X(       \
                                          READ_CONTROL,                                            \
                                          0x00020000) X(WRITE_DAC, 0x00040000)                     \
                                          X(WRITE_OWNER, 0x00080000) X(SYNCHRONIZE, 0x00100000) X( \
                                              STANDARD_RIGHTS_REQUIRED,                            \
                                              0x000F0000) X(STANDARD_RIGHTS_READ, 0x00020000)      \
                                              X(STANDARD_RIGHTS_ALL, 0x001F0000) X(GENERIC_READ,   \
                                                                                   0x80000000)     \
                                                  X(GENERIC_WRITE, 0x40000000) X(                  \
                                                      GENERIC_EXECUTE, 0x20000000) X(GENERIC_ALL,  \
                                                                                     0x10000000)   \
                                                      X(MUTEX_ALL_ACCESS, 0x001F0001) X(           \
                                                          MUTEX_MODIFY_STATE,                      \
                                                          0x0001) X(EVENT_ALL_ACCESS, 0x001F0003)  \
                                                          X(EVENT_MODIFY_STATE, 0x0002) X(         \
                                                              SEMAPHORE_ALL_ACCESS, 0x001F0003)    \
                                                              X(SEMAPHORE_MODIFY_STATE, 0x0002)    \
                                                                  X(THREAD_ALL_ACCESS, 0x001FFFFF) \
                                                                      X(PROCESS_ALL_ACCESS,        \
                                                                        0x001FFFFF)

// The predefined registry roots, as 32-bit values (HKEY_* below are these,
// sign-extended into a handle).
#define PLAT_REGISTRY_ROOTS(X)                                            \
  X(HKEY_CLASSES_ROOT, 0x80000000)                                        \
  X(HKEY_CURRENT_USER, 0x80000001)                                        \
  X(HKEY_LOCAL_MACHINE, 0x80000002)                                       \
  X(HKEY_USERS, 0x80000003)                                               \
  X(HKEY_PERFORMANCE_DATA, 0x80000004) X(HKEY_CURRENT_CONFIG, 0x80000005) \
      X(HKEY_DYN_DATA, 0x80000006)

// Wait results and thread/module kernel values.
#define PLAT_KERNEL_VALUES(X)                                                                      \
  X(WAIT_OBJECT_0, 0x00000000)                                                                     \
  X(WAIT_ABANDONED, 0x00000080)                                                                    \
  X(WAIT_ABANDONED_0, 0x00000080)                                                                  \
  X(WAIT_IO_COMPLETION, 0x000000C0)                                                                \
  X(WAIT_TIMEOUT, 0x00000102) X(WAIT_FAILED, 0xFFFFFFFF) X(STILL_ACTIVE, 259)                      \
      X(MAXIMUM_WAIT_OBJECTS, 64) X(CREATE_SUSPENDED, 0x00000004)                                  \
          X(STACK_SIZE_PARAM_IS_A_RESERVATION, 0x00010000) X(DLL_PROCESS_DETACH, 0) X(             \
              DLL_PROCESS_ATTACH, 1) X(DLL_THREAD_ATTACH, 2) X(DLL_THREAD_DETACH, 3)               \
              X(LOAD_LIBRARY_AS_DATAFILE, 0x00000002) X(LOAD_WITH_ALTERED_SEARCH_PATH, 0x00000008) \
                  X(GET_MODULE_HANDLE_EX_FLAG_PIN, 0x00000001)                                     \
                      X(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, 0x00000002)                  \
                          X(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, 0x00000004)                    \
                              X(PROCESSOR_ARCHITECTURE_INTEL, 0)                                   \
                                  X(PROCESSOR_ARCHITECTURE_AMD64, 9) X(PROCESSOR_INTEL_386, 386)   \
                                      X(PROCESSOR_AMD_X8664, 8664) X(VER_PLATFORM_WIN32_NT, 2)     \
                                          X(VER_NT_WORKSTATION, 1) X(EXCEPTION_CONTINUE_SEARCH, 0) \
                                              X(EXCEPTION_EXECUTE_HANDLER, 1)                      \
                                                  X(EXCEPTION_NONCONTINUABLE, 1)                   \
                                                      X(EXCEPTION_MAXIMUM_PARAMETERS, 15)

#define PLAT_THREAD_PRIORITIES(X)                                  \
  X(THREAD_PRIORITY_IDLE, -15)                                     \
  X(THREAD_PRIORITY_LOWEST, -2)                                    \
  X(THREAD_PRIORITY_BELOW_NORMAL, -1)                              \
  X(THREAD_PRIORITY_NORMAL, 0)                                     \
  X(THREAD_PRIORITY_ABOVE_NORMAL, 1) X(THREAD_PRIORITY_HIGHEST, 2) \
      X(THREAD_PRIORITY_TIME_CRITICAL, 15)

// Exception codes (DWORD, Win32's NTSTATUS values).
#define PLAT_EXCEPTION_CODES(X)                                                                    \
  X(EXCEPTION_GUARD_PAGE, 0x80000001)                                                              \
  X(EXCEPTION_DATATYPE_MISALIGNMENT, 0x80000002)                                                   \
  X(EXCEPTION_BREAKPOINT, 0x80000003)                                                              \
  X(EXCEPTION_SINGLE_STEP, 0x80000004)                                                             \
  X(EXCEPTION_ACCESS_VIOLATION, 0xC0000005) X(EXCEPTION_IN_PAGE_ERROR, 0xC0000006) X(              \
      EXCEPTION_ILLEGAL_INSTRUCTION, 0xC000001D) X(EXCEPTION_ARRAY_BOUNDS_EXCEEDED, 0xC000008C)    \
      X(EXCEPTION_FLT_DENORMAL_OPERAND, 0xC000008D) X(EXCEPTION_FLT_DIVIDE_BY_ZERO, 0xC000008E) X( \
          EXCEPTION_FLT_INEXACT_RESULT, 0xC000008F) X(EXCEPTION_FLT_INVALID_OPERATION, 0xC0000090) \
          X(EXCEPTION_FLT_OVERFLOW, 0xC0000091) X(EXCEPTION_FLT_STACK_CHECK, 0xC0000092)           \
              X(EXCEPTION_FLT_UNDERFLOW, 0xC0000093) X(EXCEPTION_INT_DIVIDE_BY_ZERO, 0xC0000094)   \
                  X(EXCEPTION_INT_OVERFLOW, 0xC0000095) X(EXCEPTION_PRIV_INSTRUCTION, 0xC0000096)  \
                      X(EXCEPTION_STACK_OVERFLOW, 0xC00000FD)

// Code pages and conversion flags.
#define PLAT_CODE_PAGES(X)                                                                \
  X(CP_ACP, 0)                                                                            \
  X(CP_OEMCP, 1)                                                                          \
  X(CP_MACCP, 2)                                                                          \
  X(CP_THREAD_ACP, 3)                                                                     \
  X(CP_SYMBOL, 42) X(CP_UTF7, 65000) X(CP_UTF8, 65001) X(MB_PRECOMPOSED, 0x0001)          \
      X(MB_COMPOSITE, 0x0002) X(MB_USEGLYPHCHARS, 0x0004) X(MB_ERR_INVALID_CHARS, 0x0008) \
          X(WC_DISCARDNS, 0x0010) X(WC_SEPCHARS, 0x0020) X(WC_DEFAULTCHAR, 0x0040)        \
              X(WC_ERR_INVALID_CHARS, 0x0080) X(WC_COMPOSITECHECK, 0x0200)                \
                  X(WC_NO_BEST_FIT_CHARS, 0x0400) X(MAX_LEADBYTES, 12) X(MAX_DEFAULTCHAR, 2)

// Virtual and global memory.
#define PLAT_MEMORY_FLAGS(X)                                                                       \
  X(MEM_COMMIT, 0x00001000)                                                                        \
  X(MEM_RESERVE, 0x00002000)                                                                       \
  X(MEM_DECOMMIT, 0x00004000)                                                                      \
  X(MEM_RELEASE, 0x00008000)                                                                       \
  X(MEM_FREE, 0x00010000) X(MEM_PRIVATE, 0x00020000) X(MEM_MAPPED, 0x00040000)                     \
      X(MEM_RESET, 0x00080000) X(MEM_TOP_DOWN, 0x00100000) X(MEM_IMAGE, 0x01000000)                \
          X(PAGE_NOACCESS, 0x01) X(PAGE_READONLY, 0x02) X(PAGE_READWRITE, 0x04) X(                 \
              PAGE_WRITECOPY, 0x08) X(PAGE_EXECUTE, 0x10) X(PAGE_EXECUTE_READ, 0x20)               \
              X(PAGE_EXECUTE_READWRITE, 0x40) X(PAGE_EXECUTE_WRITECOPY, 0x80) X(PAGE_GUARD, 0x100) \
                  X(PAGE_NOCACHE, 0x200) X(GMEM_FIXED, 0x0000) X(GMEM_MOVEABLE, 0x0002)            \
                      X(GMEM_NOCOMPACT, 0x0010) X(GMEM_NODISCARD, 0x0020) X(GMEM_ZEROINIT, 0x0040) \
                          X(GMEM_MODIFY, 0x0080) X(GMEM_DISCARDABLE, 0x0100) X(GMEM_SHARE, 0x2000) \
                              X(GMEM_DDESHARE, 0x2000) X(GMEM_DISCARDED, 0x4000)                   \
                                  X(GMEM_INVALID_HANDLE, 0x8000) X(GMEM_LOCKCOUNT, 0x00FF)         \
                                      X(GHND, 0x0042) X(GPTR, 0x0040) X(LMEM_FIXED, 0x0000)        \
                                          X(LMEM_MOVEABLE, 0x0002) X(LMEM_ZEROINIT, 0x0040)        \
                                              X(LHND, 0x0042) X(LPTR, 0x0040)

#define PLAT_FORMAT_MESSAGE(X)                  \
  X(FORMAT_MESSAGE_ALLOCATE_BUFFER, 0x00000100) \
  X(FORMAT_MESSAGE_IGNORE_INSERTS, 0x00000200)  \
  X(FORMAT_MESSAGE_FROM_STRING, 0x00000400)     \
  X(FORMAT_MESSAGE_FROM_HMODULE, 0x00000800)    \
  X(FORMAT_MESSAGE_FROM_SYSTEM, 0x00001000)     \
  X(FORMAT_MESSAGE_ARGUMENT_ARRAY, 0x00002000)  \
  X(FORMAT_MESSAGE_MAX_WIDTH_MASK, 0x000000FF)  \
  X(TIME_ZONE_ID_UNKNOWN, 0)                    \
  X(TIME_ZONE_ID_STANDARD, 1) X(TIME_ZONE_ID_DAYLIGHT, 2) X(TIME_ZONE_ID_INVALID, 0xFFFFFFFF)

// Locale identifiers and GetLocaleInfoW types.
#define PLAT_LOCALE(X)                                                                             \
  X(LOCALE_NEUTRAL, 0x0000)                                                                        \
  X(LOCALE_INVARIANT, 0x007F)                                                                      \
  X(LOCALE_USER_DEFAULT, 0x0400)                                                                   \
  X(LOCALE_SYSTEM_DEFAULT, 0x0800)                                                                 \
  X(LOCALE_ILANGUAGE, 0x0001) X(LOCALE_SLANGUAGE, 0x0002) X(LOCALE_SNATIVELANGNAME, 0x0004)        \
      X(LOCALE_SCOUNTRY, 0x0006) X(LOCALE_IDEFAULTCODEPAGE, 0x000B) X(LOCALE_SLIST, 0x000C)        \
          X(LOCALE_IMEASURE, 0x000D) X(LOCALE_SDECIMAL, 0x000E) X(LOCALE_STHOUSAND, 0x000F)        \
              X(LOCALE_SCURRENCY, 0x0014) X(LOCALE_SINTLSYMBOL, 0x0015) X(LOCALE_SDATE, 0x001D)    \
                  X(LOCALE_STIME, 0x001E) X(LOCALE_SSHORTDATE, 0x001F) X(LOCALE_SLONGDATE, 0x0020) \
                      X(LOCALE_IDATE, 0x0021) X(LOCALE_SISO639LANGNAME, 0x0059)                    \
                          X(LOCALE_SISO3166CTRYNAME, 0x005A) X(LOCALE_SNAME, 0x005C)               \
                              X(LOCALE_SENGLANGUAGE, 0x1001) X(LOCALE_SENGCOUNTRY, 0x1002)         \
                                  X(LOCALE_STIMEFORMAT, 0x1003)                                    \
                                      X(LOCALE_IDEFAULTANSICODEPAGE, 0x1004)                       \
                                          X(LOCALE_RETURN_NUMBER, 0x20000000)                      \
                                              X(LOCALE_NOUSEROVERRIDE, 0x80000000)

// Miscellaneous window-manager values: activation states, size types, mouse
// key states, control-colour types, owner-draw and custom-draw codes.
#define PLAT_WINDOW_VALUES(X)                                                                      \
  X(WA_INACTIVE, 0)                                                                                \
  X(WA_ACTIVE, 1)                                                                                  \
  X(WA_CLICKACTIVE, 2)                                                                             \
  X(SIZE_RESTORED, 0)                                                                              \
  X(SIZE_MINIMIZED, 1) X(SIZE_MAXIMIZED, 2) X(SIZE_MAXSHOW, 3) X(SIZE_MAXHIDE, 4) X(               \
      MK_LBUTTON, 0x0001) X(MK_RBUTTON, 0x0002) X(MK_SHIFT, 0x0004) X(MK_CONTROL, 0x0008)          \
      X(MK_MBUTTON, 0x0010) X(MK_XBUTTON1, 0x0020) X(MK_XBUTTON2, 0x0040) X(WHEEL_DELTA, 120) X(   \
          CTLCOLOR_MSGBOX, 0) X(CTLCOLOR_EDIT, 1) X(CTLCOLOR_LISTBOX, 2) X(CTLCOLOR_BTN, 3)        \
          X(CTLCOLOR_DLG, 4) X(CTLCOLOR_SCROLLBAR, 5) X(CTLCOLOR_STATIC, 6) X(ODT_MENU, 1) X(      \
              ODT_LISTBOX, 2) X(ODT_COMBOBOX, 3) X(ODT_BUTTON, 4) X(ODT_STATIC, 5)                 \
              X(ODT_HEADER, 100) X(ODT_TAB, 101) X(ODT_LISTVIEW, 102) X(ODA_DRAWENTIRE, 0x0001) X( \
                  ODA_SELECT, 0x0002) X(ODA_FOCUS, 0x0004) X(ODS_SELECTED, 0x0001)                 \
                  X(ODS_GRAYED, 0x0002) X(ODS_DISABLED, 0x0004) X(ODS_CHECKED, 0x0008) X(          \
                      ODS_FOCUS, 0x0010)                                                           \
                      X(ODS_DEFAULT, 0x0020) X(ODS_HOTLIGHT, 0x0040) X(ODS_INACTIVE, 0x0080) X(    \
                          ODS_NOACCEL, 0x0100)                                                     \
                          X(ODS_NOFOCUSRECT, 0x0200) X(ODS_COMBOBOXEDIT, 0x1000) X(                \
                              CDDS_PREPAINT, 0x00000001) X(CDDS_POSTPAINT, 0x00000002)             \
                              X(CDDS_PREERASE, 0x00000003) X(CDDS_POSTERASE, 0x00000004) X(        \
                                  CDDS_ITEM, 0x00010000) X(CDDS_ITEMPREPAINT, 0x00010001)          \
                                  X(CDDS_ITEMPOSTPAINT, 0x00010002) X(CDDS_SUBITEM, 0x00020000)    \
                                      X(CDRF_DODEFAULT, 0x00000000) X(CDRF_NEWFONT, 0x00000002)    \
                                          X(CDRF_SKIPDEFAULT, 0x00000004)                          \
                                              X(CDRF_NOTIFYPOSTPAINT, 0x00000010)                  \
                                                  X(CDRF_NOTIFYITEMDRAW, 0x00000020)               \
                                                      X(CDRF_NOTIFYSUBITEMDRAW, 0x00000020)        \
                                                          X(CDRF_NOTIFYPOSTERASE, 0x00000040)

// What the controls and their drawing use: UI-state actions and flags,
// accessibility object ids and states, DrawState kinds and states, the
// system bitmap of the size grip and the sizing edge of a size box.
#define PLAT_CONTROL_VALUES(X)           \
  X(UIS_SET, 1)                          \
  X(UIS_CLEAR, 2)                        \
  X(UIS_INITIALIZE, 3)                   \
  X(UISF_HIDEFOCUS, 0x1)                 \
  X(UISF_HIDEACCEL, 0x2)                 \
  X(UISF_ACTIVE, 0x4)                    \
  X(OBJID_WINDOW, 0)                     \
  X(OBJID_SYSMENU, -1)                   \
  X(OBJID_MENU, -3)                      \
  X(OBJID_CLIENT, -4)                    \
  X(OBJID_VSCROLL, -5)                   \
  X(OBJID_HSCROLL, -6)                   \
  X(OBJID_TITLEBAR, -2)                  \
  X(OBJID_SIZEGRIP, -7)                  \
  X(OBJID_CARET, -8)                     \
  X(OBJID_CURSOR, -9)                    \
  X(OBJID_ALERT, -10)                    \
  X(OBJID_SOUND, -11)                    \
  X(STATE_SYSTEM_UNAVAILABLE, 0x00000001) \
  X(STATE_SYSTEM_PRESSED, 0x00000008)    \
  X(STATE_SYSTEM_INVISIBLE, 0x00008000)  \
  X(STATE_SYSTEM_OFFSCREEN, 0x00010000)  \
  X(DST_COMPLEX, 0x0000)                 \
  X(DST_TEXT, 0x0001)                    \
  X(DST_PREFIXTEXT, 0x0002)              \
  X(DST_ICON, 0x0003)                    \
  X(DST_BITMAP, 0x0004)                  \
  X(DSS_NORMAL, 0x0000)                  \
  X(DSS_UNION, 0x0010)                   \
  X(DSS_DISABLED, 0x0020)                \
  X(DSS_MONO, 0x0080)                    \
  X(DSS_HIDEPREFIX, 0x0200)              \
  X(DSS_PREFIXONLY, 0x0400)              \
  X(DSS_RIGHT, 0x8000)                   \
  X(OBM_SIZE, 32766)                     \
  X(WMSZ_BOTTOMRIGHT, 8)

// Accessibility events (NotifyWinEvent), named in traces.
#define PLAT_ACCESSIBILITY_EVENTS(X)        \
  X(EVENT_SYSTEM_SOUND, 0x0001)             \
  X(EVENT_SYSTEM_ALERT, 0x0002)             \
  X(EVENT_SYSTEM_FOREGROUND, 0x0003)        \
  X(EVENT_SYSTEM_MENUSTART, 0x0004)         \
  X(EVENT_SYSTEM_MENUEND, 0x0005)           \
  X(EVENT_SYSTEM_MENUPOPUPSTART, 0x0006)    \
  X(EVENT_SYSTEM_MENUPOPUPEND, 0x0007)      \
  X(EVENT_SYSTEM_CAPTURESTART, 0x0008)      \
  X(EVENT_SYSTEM_CAPTUREEND, 0x0009)        \
  X(EVENT_SYSTEM_MOVESIZESTART, 0x000A)     \
  X(EVENT_SYSTEM_MOVESIZEEND, 0x000B)       \
  X(EVENT_SYSTEM_CONTEXTHELPSTART, 0x000C)  \
  X(EVENT_SYSTEM_CONTEXTHELPEND, 0x000D)    \
  X(EVENT_SYSTEM_DRAGDROPSTART, 0x000E)     \
  X(EVENT_SYSTEM_DRAGDROPEND, 0x000F)       \
  X(EVENT_SYSTEM_DIALOGSTART, 0x0010)       \
  X(EVENT_SYSTEM_DIALOGEND, 0x0011)         \
  X(EVENT_SYSTEM_SCROLLINGSTART, 0x0012)    \
  X(EVENT_SYSTEM_SCROLLINGEND, 0x0013)      \
  X(EVENT_SYSTEM_SWITCHSTART, 0x0014)       \
  X(EVENT_SYSTEM_SWITCHEND, 0x0015)         \
  X(EVENT_SYSTEM_MINIMIZESTART, 0x0016)     \
  X(EVENT_SYSTEM_MINIMIZEEND, 0x0017)       \
  X(EVENT_OBJECT_CREATE, 0x8000)            \
  X(EVENT_OBJECT_DESTROY, 0x8001)           \
  X(EVENT_OBJECT_SHOW, 0x8002)              \
  X(EVENT_OBJECT_HIDE, 0x8003)              \
  X(EVENT_OBJECT_REORDER, 0x8004)           \
  X(EVENT_OBJECT_FOCUS, 0x8005)             \
  X(EVENT_OBJECT_SELECTION, 0x8006)         \
  X(EVENT_OBJECT_SELECTIONADD, 0x8007)      \
  X(EVENT_OBJECT_SELECTIONREMOVE, 0x8008)   \
  X(EVENT_OBJECT_SELECTIONWITHIN, 0x8009)   \
  X(EVENT_OBJECT_STATECHANGE, 0x800A)       \
  X(EVENT_OBJECT_LOCATIONCHANGE, 0x800B)    \
  X(EVENT_OBJECT_NAMECHANGE, 0x800C)        \
  X(EVENT_OBJECT_DESCRIPTIONCHANGE, 0x800D) \
  X(EVENT_OBJECT_VALUECHANGE, 0x800E)       \
  X(EVENT_OBJECT_PARENTCHANGE, 0x800F)      \
  X(EVENT_OBJECT_HELPCHANGE, 0x8010)        \
  X(EVENT_OBJECT_DEFACTIONCHANGE, 0x8011)   \
  X(EVENT_OBJECT_ACCELERATORCHANGE, 0x8012)

// Alternative names of window messages; the name table gives the first name.
#define PLAT_WINDOW_MESSAGE_ALIASES(X) \
  X(WM_WININICHANGE, 0x001A)           \
  X(WM_KEYFIRST, 0x0100)               \
  X(WM_KEYLAST, 0x0109) X(WM_IME_KEYLAST, 0x010F) X(WM_MOUSEFIRST, 0x0200) X(WM_MOUSELAST, 0x020E)

// Files, processes and volumes.
#define PLAT_FILE_VALUES(X)                 \
  X(FILE_ATTRIBUTE_READONLY, 0x00000001)    \
  X(FILE_ATTRIBUTE_HIDDEN, 0x00000002)      \
  X(FILE_ATTRIBUTE_SYSTEM, 0x00000004)      \
  X(FILE_ATTRIBUTE_DIRECTORY, 0x00000010)   \
  X(FILE_ATTRIBUTE_ARCHIVE, 0x00000020)     \
  X(FILE_ATTRIBUTE_NORMAL, 0x00000080)      \
  X(FILE_ATTRIBUTE_TEMPORARY, 0x00000100)   \
  X(INVALID_FILE_ATTRIBUTES, 0xFFFFFFFF)    \
  X(INVALID_FILE_SIZE, 0xFFFFFFFF)          \
  X(FILE_SHARE_READ, 0x00000001)            \
  X(FILE_SHARE_WRITE, 0x00000002)           \
  X(FILE_SHARE_DELETE, 0x00000004)          \
  X(CREATE_NEW, 1)                          \
  X(CREATE_ALWAYS, 2)                       \
  X(OPEN_EXISTING, 3)                       \
  X(OPEN_ALWAYS, 4)                         \
  X(TRUNCATE_EXISTING, 5)                   \
  X(FILE_FLAG_WRITE_THROUGH, 0x80000000)    \
  X(FILE_FLAG_OVERLAPPED, 0x40000000)       \
  X(FILE_FLAG_NO_BUFFERING, 0x20000000)     \
  X(FILE_FLAG_RANDOM_ACCESS, 0x10000000)    \
  X(FILE_FLAG_SEQUENTIAL_SCAN, 0x08000000)  \
  X(FILE_FLAG_DELETE_ON_CLOSE, 0x04000000)  \
  X(FILE_FLAG_BACKUP_SEMANTICS, 0x02000000) \
  X(FILE_BEGIN, 0)                          \
  X(FILE_CURRENT, 1)                        \
  X(FILE_END, 2)                            \
  X(MOVEFILE_REPLACE_EXISTING, 0x00000001)  \
  X(MOVEFILE_COPY_ALLOWED, 0x00000002)      \
  X(MOVEFILE_WRITE_THROUGH, 0x00000008)     \
  X(COPY_FILE_FAIL_IF_EXISTS, 0x00000001)   \
  X(COPY_FILE_RESTARTABLE, 0x00000002)      \
  X(PROGRESS_CONTINUE, 0)                   \
  X(PROGRESS_CANCEL, 1)                     \
  X(PROGRESS_STOP, 2)                       \
  X(PROGRESS_QUIET, 3)                      \
  X(CALLBACK_CHUNK_FINISHED, 0)             \
  X(CALLBACK_STREAM_SWITCH, 1)              \
  X(DRIVE_UNKNOWN, 0)                       \
  X(DRIVE_NO_ROOT_DIR, 1)                   \
  X(DRIVE_REMOVABLE, 2)                     \
  X(DRIVE_FIXED, 3)                         \
  X(DRIVE_REMOTE, 4)                        \
  X(DRIVE_CDROM, 5)                         \
  X(DRIVE_RAMDISK, 6)                       \
  X(DETACHED_PROCESS, 0x00000008)           \
  X(CREATE_NEW_CONSOLE, 0x00000010)         \
  X(NORMAL_PRIORITY_CLASS, 0x00000020)      \
  X(CREATE_UNICODE_ENVIRONMENT, 0x00000400) \
  X(CREATE_NO_WINDOW, 0x08000000)           \
  X(STARTF_USESHOWWINDOW, 0x00000001)

// Shell folders, file information, launching and the notification area.
#define PLAT_SHELL_VALUES(X)                 \
  X(CSIDL_DESKTOP, 0x0000)                   \
  X(CSIDL_PERSONAL, 0x0005)                  \
  X(CSIDL_MYDOCUMENTS, 0x0005)               \
  X(CSIDL_MYMUSIC, 0x000D)                   \
  X(CSIDL_MYVIDEO, 0x000E)                   \
  X(CSIDL_DESKTOPDIRECTORY, 0x0010)          \
  X(CSIDL_DRIVES, 0x0011)                    \
  X(CSIDL_FONTS, 0x0014)                     \
  X(CSIDL_TEMPLATES, 0x0015)                 \
  X(CSIDL_APPDATA, 0x001A)                   \
  X(CSIDL_LOCAL_APPDATA, 0x001C)             \
  X(CSIDL_INTERNET_CACHE, 0x0020)            \
  X(CSIDL_WINDOWS, 0x0024)                   \
  X(CSIDL_SYSTEM, 0x0025)                    \
  X(CSIDL_MYPICTURES, 0x0027)                \
  X(CSIDL_PROFILE, 0x0028)                   \
  X(CSIDL_FLAG_CREATE, 0x8000)               \
  X(SHGFP_TYPE_CURRENT, 0)                   \
  X(SHGFP_TYPE_DEFAULT, 1)                   \
  X(SHGFI_LARGEICON, 0x00000000)             \
  X(SHGFI_SMALLICON, 0x00000001)             \
  X(SHGFI_OPENICON, 0x00000002)              \
  X(SHGFI_SHELLICONSIZE, 0x00000004)         \
  X(SHGFI_PIDL, 0x00000008)                  \
  X(SHGFI_USEFILEATTRIBUTES, 0x00000010)     \
  X(SHGFI_ICON, 0x00000100)                  \
  X(SHGFI_DISPLAYNAME, 0x00000200)           \
  X(SHGFI_TYPENAME, 0x00000400)              \
  X(SHGFI_ATTRIBUTES, 0x00000800)            \
  X(SHGFI_ICONLOCATION, 0x00001000)          \
  X(SHGFI_EXETYPE, 0x00002000)               \
  X(SHGFI_SYSICONINDEX, 0x00004000)          \
  X(SHGFI_LINKOVERLAY, 0x00008000)           \
  X(SHGFI_SELECTED, 0x00010000)              \
  X(SFGAO_LINK, 0x00010000)                  \
  X(SFGAO_READONLY, 0x00040000)              \
  X(SFGAO_HIDDEN, 0x00080000)                \
  X(SFGAO_FOLDER, 0x20000000)                \
  X(SFGAO_FILESYSTEM, 0x40000000)            \
  X(SE_ERR_FNF, 2)                           \
  X(SE_ERR_PNF, 3)                           \
  X(SE_ERR_ACCESSDENIED, 5)                  \
  X(SE_ERR_OOM, 8)                           \
  X(SE_ERR_SHARE, 26)                        \
  X(SE_ERR_ASSOCINCOMPLETE, 27)              \
  X(SE_ERR_DDETIMEOUT, 28)                   \
  X(SE_ERR_DDEFAIL, 29)                      \
  X(SE_ERR_DDEBUSY, 30)                      \
  X(SE_ERR_NOASSOC, 31)                      \
  X(SE_ERR_DLLNOTFOUND, 32)                  \
  X(SEE_MASK_DEFAULT, 0x00000000)            \
  X(SEE_MASK_INVOKEIDLIST, 0x0000000C)       \
  X(SEE_MASK_NOCLOSEPROCESS, 0x00000040)     \
  X(SEE_MASK_NOASYNC, 0x00000100)            \
  X(SEE_MASK_FLAG_NO_UI, 0x00000400)         \
  X(NIM_ADD, 0x00000000)                     \
  X(NIM_MODIFY, 0x00000001)                  \
  X(NIM_DELETE, 0x00000002)                  \
  X(NIM_SETFOCUS, 0x00000003)                \
  X(NIM_SETVERSION, 0x00000004)              \
  X(NIF_MESSAGE, 0x00000001)                 \
  X(NIF_ICON, 0x00000002)                    \
  X(NIF_TIP, 0x00000004)                     \
  X(NIF_STATE, 0x00000008)                   \
  X(NIF_INFO, 0x00000010)                    \
  X(NOTIFYICON_VERSION, 3)                   \
  X(NOTIFYICON_VERSION_4, 4)                 \
  X(SHCNE_ASSOCCHANGED, 0x08000000)          \
  X(SHCNF_IDLIST, 0x0000)

// ---------------------------------------------------------------------------
// The constants.

#define PLAT_DEFINE_UINT(name, value) inline constexpr UINT name = value;
#define PLAT_DEFINE_DWORD(name, value) inline constexpr DWORD name = value;
#define PLAT_DEFINE_INT(name, value) inline constexpr int name = value;
#define PLAT_DEFINE_ERROR(name, value, text) inline constexpr DWORD name = value;

PLAT_WINDOW_MESSAGES(PLAT_DEFINE_UINT)
PLAT_WINDOW_MESSAGE_ALIASES(PLAT_DEFINE_UINT)
PLAT_CONTROL_MESSAGES(PLAT_DEFINE_UINT)
PLAT_NOTIFICATION_CODES(PLAT_DEFINE_UINT)
PLAT_WINDOW_STYLES(PLAT_DEFINE_DWORD)
PLAT_EXTENDED_STYLES(PLAT_DEFINE_DWORD)
PLAT_CLASS_STYLES(PLAT_DEFINE_UINT)
PLAT_DIALOG_STYLES(PLAT_DEFINE_DWORD)
PLAT_STATIC_STYLES(PLAT_DEFINE_DWORD)
PLAT_BUTTON_STYLES(PLAT_DEFINE_DWORD)
PLAT_EDIT_STYLES(PLAT_DEFINE_DWORD)
PLAT_LISTBOX_STYLES(PLAT_DEFINE_DWORD)
PLAT_COMBOBOX_STYLES(PLAT_DEFINE_DWORD)
PLAT_SCROLLBAR_STYLES(PLAT_DEFINE_DWORD)
PLAT_COMMON_CONTROL_STYLES(PLAT_DEFINE_DWORD)
PLAT_BRUSH_STYLES(PLAT_DEFINE_UINT)
PLAT_SCROLL_CODES(PLAT_DEFINE_INT)
PLAT_COMMAND_IDS(PLAT_DEFINE_INT)
PLAT_SHOW_WINDOW(PLAT_DEFINE_INT)
PLAT_SET_WINDOW_POS(PLAT_DEFINE_UINT)
PLAT_MESSAGE_BOX(PLAT_DEFINE_UINT)
PLAT_VIRTUAL_KEYS(PLAT_DEFINE_INT)
PLAT_SYSTEM_METRICS(PLAT_DEFINE_INT)
PLAT_SYSTEM_COLORS(PLAT_DEFINE_INT)
PLAT_HIT_TEST(PLAT_DEFINE_INT)
PLAT_SYS_COMMANDS(PLAT_DEFINE_UINT)
PLAT_WINDOW_LONG(PLAT_DEFINE_INT)
PLAT_DIALOG_CODES(PLAT_DEFINE_UINT)
PLAT_REDRAW_FLAGS(PLAT_DEFINE_UINT)
PLAT_MENU_FLAGS(PLAT_DEFINE_UINT)
PLAT_SYSTEM_PARAMETERS(PLAT_DEFINE_UINT)
PLAT_CLIPBOARD_FORMATS(PLAT_DEFINE_UINT)
PLAT_CHOOSE_FONT_FLAGS(PLAT_DEFINE_DWORD)
PLAT_REGISTRY(PLAT_DEFINE_DWORD)
PLAT_KERNEL_VALUES(PLAT_DEFINE_DWORD)
PLAT_THREAD_PRIORITIES(PLAT_DEFINE_INT)
PLAT_EXCEPTION_CODES(PLAT_DEFINE_DWORD)
PLAT_CODE_PAGES(PLAT_DEFINE_UINT)
PLAT_MEMORY_FLAGS(PLAT_DEFINE_UINT)
PLAT_FORMAT_MESSAGE(PLAT_DEFINE_DWORD)
PLAT_LOCALE(PLAT_DEFINE_DWORD)
PLAT_WINDOW_VALUES(PLAT_DEFINE_INT)
PLAT_CONTROL_VALUES(PLAT_DEFINE_INT)
PLAT_ACCESSIBILITY_EVENTS(PLAT_DEFINE_DWORD)
PLAT_FILE_VALUES(PLAT_DEFINE_DWORD)
PLAT_SHELL_VALUES(PLAT_DEFINE_DWORD)
PLAT_ERROR_CODES(PLAT_DEFINE_ERROR)

#undef PLAT_DEFINE_UINT
#undef PLAT_DEFINE_DWORD
#undef PLAT_DEFINE_INT
#undef PLAT_DEFINE_ERROR

// HRESULT values.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);
inline constexpr HRESULT CO_E_OBJNOTREG = static_cast<HRESULT>(0x800401FB);
inline constexpr HRESULT CO_E_OBJNOTCONNECTED = static_cast<HRESULT>(0x800401FD);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
inline constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
inline constexpr HRESULT DISP_E_UNKNOWNLCID = static_cast<HRESULT>(0x8002000C);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000D);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000F);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
inline constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009);
inline constexpr HRESULT STG_E_SEEKERROR = static_cast<HRESULT>(0x80030019);
inline constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202);
inline constexpr HRESULT CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A01E1);
inline constexpr int FACILITY_WIN32 = 7;
// A filter's answer that resumes the faulting thread (the other two answers
// are in the kernel values).
inline constexpr LONG EXCEPTION_CONTINUE_EXECUTION = -1;

// ---------------------------------------------------------------------------
// The Win32 macros as functions of the same names.

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | hi << 8); }
constexpr LONG MAKELONG(WORD lo, WORD hi) {
  return static_cast<LONG>(static_cast<DWORD>(lo) | static_cast<DWORD>(hi) << 16);
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
  return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) {
  return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(lo, hi)));
}
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(lp)); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(lp)); }
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return static_cast<SHORT>(HIWORD(wp)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wp) { return LOWORD(wp); }
constexpr POINTS MAKEPOINTS(LPARAM lp) {
  return POINTS{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
}

// MAKEINTRESOURCE's result: an integer resource id that converts to the
// string-pointer form the resource calls take (the id in the low word of a
// null-based pointer), so RT_RCDATA and MAKEINTRESOURCE(129) are constants.
struct PlatIntResource {
  WORD id;
  operator LPCWSTR() const { return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(id)); }
  operator LPWSTR() const { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id)); }
};
constexpr PlatIntResource MAKEINTRESOURCEW(WORD id) { return PlatIntResource{id}; }
constexpr PlatIntResource MAKEINTRESOURCE(WORD id) { return PlatIntResource{id}; }
constexpr PlatIntResource MAKEINTATOM(WORD atom) { return PlatIntResource{atom}; }
// True when the name is an integer id rather than a string.
inline bool IS_INTRESOURCE(const void* name) {
  return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}
constexpr bool IS_INTRESOURCE(PlatIntResource) { return true; }

// The system icons (ids of LoadIconW with a null module).
inline constexpr PlatIntResource IDI_APPLICATION = MAKEINTRESOURCEW(32512);
inline constexpr PlatIntResource IDI_HAND = MAKEINTRESOURCEW(32513);
inline constexpr PlatIntResource IDI_QUESTION = MAKEINTRESOURCEW(32514);
inline constexpr PlatIntResource IDI_EXCLAMATION = MAKEINTRESOURCEW(32515);
inline constexpr PlatIntResource IDI_ASTERISK = MAKEINTRESOURCEW(32516);
inline constexpr PlatIntResource IDI_WINLOGO = MAKEINTRESOURCEW(32517);
inline constexpr PlatIntResource IDI_WARNING = IDI_EXCLAMATION;
inline constexpr PlatIntResource IDI_ERROR = IDI_HAND;
inline constexpr PlatIntResource IDI_INFORMATION = IDI_ASTERISK;

#define PLAT_DEFINE_RESOURCE_TYPE(name, value) inline constexpr PlatIntResource name{value};
PLAT_RESOURCE_TYPES(PLAT_DEFINE_RESOURCE_TYPE)
#undef PLAT_DEFINE_RESOURCE_TYPE

constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  return static_cast<HRESULT>(error) <= 0
             ? static_cast<HRESULT>(error)
             : static_cast<HRESULT>((error & 0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000);
}
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr WORD HRESULT_CODE(HRESULT hr) { return static_cast<WORD>(hr & 0xFFFF); }
constexpr WORD HRESULT_FACILITY(HRESULT hr) { return static_cast<WORD>((hr >> 16) & 0x1FFF); }

constexpr LANGID MAKELANGID(WORD primary, WORD sub) {
  return static_cast<LANGID>(sub << 10 | primary);
}
constexpr WORD PRIMARYLANGID(LANGID lang) { return static_cast<WORD>(lang & 0x3FF); }
constexpr WORD SUBLANGID(LANGID lang) { return static_cast<WORD>(lang >> 10); }
constexpr LCID MAKELCID(LANGID lang, WORD sort) {
  return static_cast<LCID>(static_cast<DWORD>(sort) << 16 | lang);
}
constexpr LANGID LANGIDFROMLCID(LCID lcid) { return static_cast<LANGID>(lcid); }

// Handle values fixed by Win32. The registry roots are 32-bit values
// sign-extended into a handle; the window placement values and the process
// and thread pseudo-handles are small negative numbers.
#define PLAT_DEFINE_ROOT(name, value) \
  inline const HKEY name =            \
      reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(static_cast<DWORD>(value))));
PLAT_REGISTRY_ROOTS(PLAT_DEFINE_ROOT)
#undef PLAT_DEFINE_ROOT
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
inline const HWND HWND_DESKTOP = nullptr;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<LONG_PTR>(1));
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-2));
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-3));
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0xFFFF));

// ---------------------------------------------------------------------------
// Name tables.

namespace plat {

// One row of a vocabulary table: the Win32 name and its value, widened to 64
// bits (UINT and DWORD values stay positive; int values keep their sign).
struct WinConstant {
  const char* name;
  int64_t value;
};

enum class WinVocabulary {
  kWindowMessages,
  kControlMessages,
  kNotificationCodes,
  kWindowStyles,
  kExtendedStyles,
  kClassStyles,
  kDialogStyles,
  kStaticStyles,
  kButtonStyles,
  kEditStyles,
  kListBoxStyles,
  kComboBoxStyles,
  kScrollBarStyles,
  kCommonControlStyles,
  kBrushStyles,
  kScrollCodes,
  kCommandIds,
  kShowWindow,
  kSetWindowPos,
  kMessageBox,
  kVirtualKeys,
  kSystemMetrics,
  kSystemColors,
  kHitTest,
  kSysCommands,
  kWindowLong,
  kDialogCodes,
  kRedrawFlags,
  kMenuFlags,
  kSystemParameters,
  kClipboardFormats,
  kChooseFontFlags,
  kResourceTypes,
  kRegistry,
  kRegistryRoots,
  kKernelValues,
  kThreadPriorities,
  kExceptionCodes,
  kErrorCodes,
  kCodePages,
  kMemoryFlags,
  kFormatMessage,
  kLocale,
  kWindowValues,
  kFileValues,
  kShellValues,
  kCount,
};

// The table of one vocabulary, in declaration order. Borrowed: static.
std::span<const WinConstant> ConstantTable(WinVocabulary vocabulary);

// Finds a name in every table (exact, case-sensitive). Returns false and
// leaves *value alone when no table has it.
bool FindWinConstant(std::string_view name, int64_t* value);

}  // namespace plat

#endif  // PLATFORM_SYSTEM_WIN_CONSTANTS_H_
