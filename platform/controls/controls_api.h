// The system control classes: "Static", "Button", "ScrollBar", "Edit",
// "ListBox", "ComboBox" and the combo box's "ComboLBox", drawn in the
// layer's plain look from system colours, with Win32's messages,
// notifications, styles, owner draw and WM_CTLCOLOR* protocol.
#ifndef PLATFORM_CONTROLS_CONTROLS_API_H_
#define PLATFORM_CONTROLS_CONTROLS_API_H_

#include <cstddef>

#include "platform/system/win_types.h"
#include "platform/win/win_window.h"

// EM_SETMARGINS.
inline constexpr WPARAM EC_LEFTMARGIN = 0x0001, EC_RIGHTMARGIN = 0x0002;
inline constexpr int EC_USEFONTINFO = 0xFFFF;

inline constexpr UINT LB_GETLISTBOXINFO = 0x01B2;
inline constexpr UINT CB_GETCOMBOBOXINFO = 0x0164;

struct COMBOBOXINFO {
  DWORD cbSize;
  RECT rcItem;    // the selection field or edit
  RECT rcButton;  // the drop-down button (empty for CBS_SIMPLE)
  DWORD stateButton;
  HWND hwndCombo;
  HWND hwndItem;  // the edit child, or the combo box itself for a drop-list
  HWND hwndList;
};
typedef COMBOBOXINFO* PCOMBOBOXINFO;

// ---------------------------------------------------------------------------
// What the common controls share: the notification format exchange, item
// states of custom draw, and the custom-draw records.

inline constexpr UINT NFR_ANSI = 1, NFR_UNICODE = 2, NF_QUERY = 3, NF_REQUERY = 4;

inline constexpr UINT CDIS_SELECTED = 0x0001, CDIS_GRAYED = 0x0002, CDIS_DISABLED = 0x0004,
                      CDIS_CHECKED = 0x0008, CDIS_FOCUS = 0x0010, CDIS_DEFAULT = 0x0020,
                      CDIS_HOT = 0x0040, CDIS_MARKED = 0x0080, CDIS_INDETERMINATE = 0x0100,
                      CDIS_SHOWKEYBOARDCUES = 0x0200, CDIS_NEARHOT = 0x0400,
                      CDIS_OTHERSIDEHOT = 0x0800, CDIS_DROPHILITED = 0x1000;

inline constexpr DWORD ICC_LISTVIEW_CLASSES = 0x0001, ICC_TREEVIEW_CLASSES = 0x0002,
                       ICC_BAR_CLASSES = 0x0004, ICC_TAB_CLASSES = 0x0008,
                       ICC_UPDOWN_CLASS = 0x0010, ICC_PROGRESS_CLASS = 0x0020,
                       ICC_HOTKEY_CLASS = 0x0040, ICC_ANIMATE_CLASS = 0x0080,
                       ICC_WIN95_CLASSES = 0x00FF, ICC_DATE_CLASSES = 0x0100,
                       ICC_USEREX_CLASSES = 0x0200, ICC_COOL_CLASSES = 0x0400,
                       ICC_INTERNET_CLASSES = 0x0800, ICC_PAGESCROLLER_CLASS = 0x1000,
                       ICC_NATIVEFNTCTL_CLASS = 0x2000, ICC_STANDARD_CLASSES = 0x4000,
                       ICC_LINK_CLASS = 0x8000;

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
typedef INITCOMMONCONTROLSEX* LPINITCOMMONCONTROLSEX;

// NM_CUSTOMDRAW: one record per stage; hdc is the DC the control paints
// into.
struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
};
typedef NMCUSTOMDRAW* LPNMCUSTOMDRAW;
static_assert(sizeof(NMCUSTOMDRAW) == 80 && offsetof(NMCUSTOMDRAW, hdc) == 32 &&
              offsetof(NMCUSTOMDRAW, uItemState) == 64);

struct NMTVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iLevel;
};
typedef NMTVCUSTOMDRAW* LPNMTVCUSTOMDRAW;
static_assert(sizeof(NMTVCUSTOMDRAW) == 96 && offsetof(NMTVCUSTOMDRAW, iLevel) == 88);

// ---------------------------------------------------------------------------
// Tooltips ("tooltips_class32").

inline constexpr int TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3;
inline constexpr UINT TTF_DI_SETITEM = 0x8000;
inline const LPWSTR LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(static_cast<intptr_t>(-1));

struct TTTOOLINFOW {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;     // the window holding the tool
  UINT_PTR uId;  // the tool's id, or its window with TTF_IDISHWND
  RECT rect;     // in hwnd's client coordinates
  HINSTANCE hinst;
  LPWSTR lpszText;  // text, LPSTR_TEXTCALLBACKW, or a string id with hinst
  LPARAM lParam;
  void* lpReserved;
};
typedef TTTOOLINFOW TOOLINFOW;
typedef TTTOOLINFOW* LPTOOLINFOW;
static_assert(sizeof(TTTOOLINFOW) == 72 && offsetof(TTTOOLINFOW, lParam) == 56);
// The older, smaller records the messages also accept.
inline constexpr UINT TTTOOLINFOW_V1_SIZE = 56, TTTOOLINFOW_V2_SIZE = 64;

struct NMTTDISPINFOW {
  NMHDR hdr;
  LPWSTR lpszText;
  WCHAR szText[80];
  HINSTANCE hinst;
  int uFlags;
  LPARAM lParam;
};
typedef NMTTDISPINFOW* LPNMTTDISPINFOW;
typedef NMTTDISPINFOW TOOLTIPTEXTW;
static_assert(sizeof(NMTTDISPINFOW) == 216 && offsetof(NMTTDISPINFOW, hinst) == 192);

// TTM_HITTESTW: pt in hwnd's client coordinates; ti (cbSize set by the
// caller) receives the tool found there.
struct TTHITTESTINFOW {
  HWND hwnd;
  POINT pt;
  TTTOOLINFOW ti;
};
typedef TTHITTESTINFOW* LPTTHITTESTINFOW;
typedef TTHITTESTINFOW TTHITTESTINFO;
static_assert(sizeof(TTHITTESTINFOW) == 88 && offsetof(TTHITTESTINFOW, ti) == 16);

// ---------------------------------------------------------------------------
// Tab control ("SysTabControl32").

inline constexpr UINT TCIF_TEXT = 0x0001, TCIF_IMAGE = 0x0002, TCIF_RTLREADING = 0x0004,
                      TCIF_PARAM = 0x0008, TCIF_STATE = 0x0010;
inline constexpr DWORD TCIS_BUTTONPRESSED = 0x0001, TCIS_HIGHLIGHTED = 0x0002;
inline constexpr UINT TCHT_NOWHERE = 0x0001, TCHT_ONITEMICON = 0x0002, TCHT_ONITEMLABEL = 0x0004,
                      TCHT_ONITEM = 0x0006;

struct TCITEMW {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
typedef TCITEMW* LPTCITEMW;
typedef TCITEMW TC_ITEMW;
static_assert(sizeof(TCITEMW) == 40 && offsetof(TCITEMW, pszText) == 16 &&
              offsetof(TCITEMW, lParam) == 32);

struct TCHITTESTINFO {
  POINT pt;
  UINT flags;
};
typedef TCHITTESTINFO* LPTCHITTESTINFO;
static_assert(sizeof(TCHITTESTINFO) == 12);

#pragma pack(push, 1)
struct NMTCKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
#pragma pack(pop)
static_assert(sizeof(NMTCKEYDOWN) == 30);

// NM_TOOLTIPSCREATED: a control made its own tooltip (TCS_TOOLTIPS).
struct NMTOOLTIPSCREATED {
  NMHDR hdr;
  HWND hwndToolTips;
};
typedef NMTOOLTIPSCREATED* LPNMTOOLTIPSCREATED;
static_assert(sizeof(NMTOOLTIPSCREATED) == 32);

// ---------------------------------------------------------------------------
// Trackbar ("msctls_trackbar32").

inline constexpr UINT TBM_SETPOSNOTIFY = 0x0422;
// NM_CUSTOMDRAW item specs, painted in the order channel, tics, thumb.
inline constexpr DWORD_PTR TBCD_TICS = 0x0001, TBCD_THUMB = 0x0002, TBCD_CHANNEL = 0x0003;

// ---------------------------------------------------------------------------
// Up-down ("msctls_updown32").

inline constexpr int UD_MAXVAL = 0x7FFF, UD_MINVAL = -UD_MAXVAL;

struct UDACCEL {
  UINT nSec;  // seconds held before this step applies
  UINT nInc;
};
typedef UDACCEL* LPUDACCEL;
static_assert(sizeof(UDACCEL) == 8);

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
typedef NMUPDOWN* LPNMUPDOWN;
typedef NMUPDOWN NM_UPDOWN;
static_assert(sizeof(NMUPDOWN) == 32 && offsetof(NMUPDOWN, iPos) == 24);

// ---------------------------------------------------------------------------
// Progress bar ("msctls_progress32").

struct PBRANGE {
  int iLow;
  int iHigh;
};
typedef PBRANGE* PPBRANGE;
static_assert(sizeof(PBRANGE) == 8);

// ---------------------------------------------------------------------------
// Tree view ("SysTreeView32").

struct PlatTreeItem;
typedef PlatTreeItem* HTREEITEM;

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD));

inline constexpr UINT TVIF_TEXT = 0x0001, TVIF_IMAGE = 0x0002, TVIF_PARAM = 0x0004,
                      TVIF_STATE = 0x0008, TVIF_HANDLE = 0x0010, TVIF_SELECTEDIMAGE = 0x0020,
                      TVIF_CHILDREN = 0x0040, TVIF_INTEGRAL = 0x0080, TVIF_DI_SETITEM = 0x1000;
inline constexpr UINT TVGN_ROOT = 0x0000, TVGN_NEXT = 0x0001, TVGN_PREVIOUS = 0x0002,
                      TVGN_PARENT = 0x0003, TVGN_CHILD = 0x0004, TVGN_FIRSTVISIBLE = 0x0005,
                      TVGN_NEXTVISIBLE = 0x0006, TVGN_PREVIOUSVISIBLE = 0x0007,
                      TVGN_DROPHILITE = 0x0008, TVGN_CARET = 0x0009, TVGN_LASTVISIBLE = 0x000A;
inline constexpr UINT TVC_UNKNOWN = 0x0000, TVC_BYMOUSE = 0x0001, TVC_BYKEYBOARD = 0x0002;
inline constexpr WPARAM TVSIL_NORMAL = 0, TVSIL_STATE = 2;
inline constexpr int I_CHILDRENCALLBACK = -1, I_IMAGECALLBACK = -1;

struct TVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};
typedef TVITEMW* LPTVITEMW;
static_assert(sizeof(TVITEMW) == 56 && offsetof(TVITEMW, lParam) == 48);

struct TVITEMEXW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
  int iIntegral;
  UINT uStateEx;
  HWND hwnd;
  int iExpandedImage;
  int iReserved;
};
typedef TVITEMEXW* LPTVITEMEXW;
static_assert(sizeof(TVITEMEXW) == 80);

struct TVINSERTSTRUCTW {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  union {
    TVITEMEXW itemex;
    TVITEMW item;
  };
};
typedef TVINSERTSTRUCTW* LPTVINSERTSTRUCTW;
static_assert(sizeof(TVINSERTSTRUCTW) == 96);

struct NMTREEVIEWW {
  NMHDR hdr;
  UINT action;
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
};
typedef NMTREEVIEWW* LPNMTREEVIEWW;
static_assert(sizeof(NMTREEVIEWW) == 152 && offsetof(NMTREEVIEWW, itemNew) == 88);

struct NMTVDISPINFOW {
  NMHDR hdr;
  TVITEMW item;
};
typedef NMTVDISPINFOW* LPNMTVDISPINFOW;
static_assert(sizeof(NMTVDISPINFOW) == 80);

inline constexpr UINT TVHT_NOWHERE = 0x0001, TVHT_ONITEMICON = 0x0002, TVHT_ONITEMLABEL = 0x0004,
                      TVHT_ONITEMINDENT = 0x0008, TVHT_ONITEMBUTTON = 0x0010,
                      TVHT_ONITEMRIGHT = 0x0020, TVHT_ONITEMSTATEICON = 0x0040,
                      TVHT_ONITEM = 0x0046, TVHT_ABOVE = 0x0100, TVHT_BELOW = 0x0200,
                      TVHT_TORIGHT = 0x0400, TVHT_TOLEFT = 0x0800;

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};
typedef TVHITTESTINFO* LPTVHITTESTINFO;
static_assert(sizeof(TVHITTESTINFO) == 24);

#pragma pack(push, 1)
struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
#pragma pack(pop)
static_assert(sizeof(NMTVKEYDOWN) == 30);

typedef int (*PFNTVCOMPARE)(LPARAM, LPARAM, LPARAM);
struct TVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
};
typedef TVSORTCB* LPTVSORTCB;

extern "C" {
BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info);
// Every class is registered by plat::RegisterSystemControls; these answer
// TRUE and register nothing more.
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
}

namespace plat {

// Registers every class of the controls library as global classes, once
// per process; later calls do nothing. The program calls it at start-up.
// Never fails.
void RegisterSystemControls();

}  // namespace plat

#endif  // PLATFORM_CONTROLS_CONTROLS_API_H_
