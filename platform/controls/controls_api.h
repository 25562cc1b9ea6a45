// The system control classes: "Static", "Button", "ScrollBar", "Edit",
// "ListBox", "ComboBox" and the combo box's "ComboLBox", drawn in the
// layer's plain look from system colours, with Win32's messages,
// notifications, styles, owner draw and WM_CTLCOLOR* protocol.
#ifndef PLATFORM_CONTROLS_CONTROLS_API_H_
#define PLATFORM_CONTROLS_CONTROLS_API_H_

#include <cstddef>
#include <cstdint>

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

inline constexpr UINT TVM_SETTOOLTIPS = 0x1118, TVM_GETTOOLTIPS = 0x1119,
                      TVM_SETSCROLLTIME = 0x1121, TVM_GETSCROLLTIME = 0x1122;
// The answers to TVN_SINGLEEXPAND.
inline constexpr LRESULT TVNRET_DEFAULT = 0, TVNRET_SKIPOLD = 1, TVNRET_SKIPNEW = 2;

inline constexpr int INFOTIPSIZE = 1024;
struct NMTVGETINFOTIPW {
  NMHDR hdr;
  LPWSTR pszText;  // the tip; holds the full text of a cut label on entry
  int cchTextMax;
  HTREEITEM hItem;
  LPARAM lParam;
};
typedef NMTVGETINFOTIPW* LPNMTVGETINFOTIPW;
static_assert(sizeof(NMTVGETINFOTIPW) == 56 && offsetof(NMTVGETINFOTIPW, hItem) == 40);

typedef int (*PFNTVCOMPARE)(LPARAM, LPARAM, LPARAM);
struct TVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
};
typedef TVSORTCB* LPTVSORTCB;

// ---------------------------------------------------------------------------
// Header ("SysHeader32") and list view ("SysListView32").

inline constexpr const WCHAR* WC_HEADERW = u"SysHeader32";
inline constexpr const WCHAR* WC_LISTVIEWW = u"SysListView32";

inline constexpr UINT HDI_WIDTH = 0x0001, HDI_HEIGHT = 0x0001, HDI_TEXT = 0x0002,
                      HDI_FORMAT = 0x0004, HDI_LPARAM = 0x0008, HDI_BITMAP = 0x0010,
                      HDI_IMAGE = 0x0020, HDI_DI_SETITEM = 0x0040, HDI_ORDER = 0x0080,
                      HDI_FILTER = 0x0100, HDI_STATE = 0x0200;
inline constexpr int HDF_LEFT = 0x0000, HDF_RIGHT = 0x0001, HDF_CENTER = 0x0002,
                     HDF_JUSTIFYMASK = 0x0003, HDF_RTLREADING = 0x0004, HDF_SORTDOWN = 0x0200,
                     HDF_SORTUP = 0x0400, HDF_IMAGE = 0x0800, HDF_BITMAP_ON_RIGHT = 0x1000,
                     HDF_BITMAP = 0x2000, HDF_STRING = 0x4000, HDF_OWNERDRAW = 0x8000;
inline constexpr UINT HHT_NOWHERE = 0x0001, HHT_ONHEADER = 0x0002, HHT_ONDIVIDER = 0x0004,
                      HHT_ONDIVOPEN = 0x0008, HHT_ONFILTER = 0x0010, HHT_ONFILTERBUTTON = 0x0020,
                      HHT_ABOVE = 0x0100, HHT_BELOW = 0x0200, HHT_TORIGHT = 0x0400,
                      HHT_TOLEFT = 0x0800;

struct HDITEMW {
  UINT mask;
  int cxy;
  LPWSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  int iOrder;
  UINT type;
  void* pvFilter;
  UINT state;
};
typedef HDITEMW* LPHDITEMW;
static_assert(sizeof(HDITEMW) == 72 && offsetof(HDITEMW, lParam) == 32 &&
              offsetof(HDITEMW, iOrder) == 44 && offsetof(HDITEMW, state) == 64);

// HDM_LAYOUT: prc is the rectangle the header may take (its top is moved
// below the header); pwpos receives the header's place.
struct HDLAYOUT {
  RECT* prc;
  WINDOWPOS* pwpos;
};
typedef HDLAYOUT* LPHDLAYOUT;
static_assert(sizeof(HDLAYOUT) == 16);

struct HDHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
};
typedef HDHITTESTINFO* LPHDHITTESTINFO;
static_assert(sizeof(HDHITTESTINFO) == 16);

struct NMHEADERW {
  NMHDR hdr;
  int iItem;
  int iButton;  // 0 left, 1 right, 2 middle
  HDITEMW* pitem;
};
typedef NMHEADERW* LPNMHEADERW;
static_assert(sizeof(NMHEADERW) == 40 && offsetof(NMHEADERW, pitem) == 32);

inline constexpr UINT LVIF_TEXT = 0x0001, LVIF_IMAGE = 0x0002, LVIF_PARAM = 0x0004,
                      LVIF_STATE = 0x0008, LVIF_INDENT = 0x0010, LVIF_GROUPID = 0x0100,
                      LVIF_COLUMNS = 0x0200, LVIF_NORECOMPUTE = 0x0800, LVIF_DI_SETITEM = 0x1000;
inline constexpr UINT LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002, LVIS_CUT = 0x0004,
                      LVIS_DROPHILITED = 0x0008, LVIS_GLOW = 0x0010, LVIS_ACTIVATING = 0x0020,
                      LVIS_OVERLAYMASK = 0x0F00, LVIS_STATEIMAGEMASK = 0xF000;
inline constexpr UINT LVNI_ALL = 0x0000, LVNI_FOCUSED = 0x0001, LVNI_SELECTED = 0x0002,
                      LVNI_CUT = 0x0004, LVNI_DROPHILITED = 0x0008, LVNI_ABOVE = 0x0100,
                      LVNI_BELOW = 0x0200, LVNI_TOLEFT = 0x0400, LVNI_TORIGHT = 0x0800;
inline constexpr UINT LVCF_FMT = 0x0001, LVCF_WIDTH = 0x0002, LVCF_TEXT = 0x0004,
                      LVCF_SUBITEM = 0x0008, LVCF_IMAGE = 0x0010, LVCF_ORDER = 0x0020,
                      LVCF_MINWIDTH = 0x0040;
inline constexpr int LVCFMT_LEFT = 0x0000, LVCFMT_RIGHT = 0x0001, LVCFMT_CENTER = 0x0002,
                     LVCFMT_JUSTIFYMASK = 0x0003, LVCFMT_IMAGE = 0x0800,
                     LVCFMT_BITMAP_ON_RIGHT = 0x1000, LVCFMT_COL_HAS_IMAGES = 0x8000;
inline constexpr int LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2;
inline constexpr WPARAM LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
inline constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3;
// LVHT_ABOVE shares its value with LVHT_ONITEMSTATEICON, as in Win32; a
// point above the rows has no item (iItem -1).
inline constexpr UINT LVHT_NOWHERE = 0x0001, LVHT_ONITEMICON = 0x0002, LVHT_ONITEMLABEL = 0x0004,
                      LVHT_ONITEMSTATEICON = 0x0008, LVHT_ONITEM = 0x000E, LVHT_ABOVE = 0x0008,
                      LVHT_BELOW = 0x0010, LVHT_TORIGHT = 0x0020, LVHT_TOLEFT = 0x0040;
inline constexpr UINT LVFI_PARAM = 0x0001, LVFI_STRING = 0x0002, LVFI_SUBSTRING = 0x0004,
                      LVFI_PARTIAL = 0x0008, LVFI_WRAP = 0x0020, LVFI_NEARESTXY = 0x0040;
inline constexpr UINT LVM_GETTEXTCOLOR = 0x1023, LVM_GETTEXTBKCOLOR = 0x1025,
                      LVM_SORTITEMSEX = 0x1051;

struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
  int iGroupId;
  UINT cColumns;
  UINT* puColumns;
  int* piColFmt;
  int iGroup;
};
typedef LVITEMW* LPLVITEMW;
static_assert(sizeof(LVITEMW) == 88 && offsetof(LVITEMW, pszText) == 24 &&
              offsetof(LVITEMW, lParam) == 40 && offsetof(LVITEMW, iGroup) == 80);

struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
  int cxMin;
  int cxDefault;
  int cxIdeal;
};
typedef LVCOLUMNW* LPLVCOLUMNW;
static_assert(sizeof(LVCOLUMNW) == 56 && offsetof(LVCOLUMNW, pszText) == 16 &&
              offsetof(LVCOLUMNW, iOrder) == 36);

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
typedef NMLISTVIEW* LPNMLISTVIEW;
static_assert(sizeof(NMLISTVIEW) == 64 && offsetof(NMLISTVIEW, ptAction) == 44 &&
              offsetof(NMLISTVIEW, lParam) == 56);

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;  // LVKF_ALT, LVKF_CONTROL, LVKF_SHIFT
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;
static_assert(sizeof(NMITEMACTIVATE) == 72 && offsetof(NMITEMACTIVATE, uKeyFlags) == 64);
inline constexpr UINT LVKF_ALT = 0x0001, LVKF_CONTROL = 0x0002, LVKF_SHIFT = 0x0004;

struct NMLVDISPINFOW {
  NMHDR hdr;
  LVITEMW item;
};
typedef NMLVDISPINFOW* LPNMLVDISPINFOW;
static_assert(sizeof(NMLVDISPINFOW) == 112);

#pragma pack(push, 1)
struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
#pragma pack(pop)
typedef NMLVKEYDOWN* LPNMLVKEYDOWN;
static_assert(sizeof(NMLVKEYDOWN) == 30);

struct NMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iSubItem;
  DWORD dwItemType;
  COLORREF clrFace;
  int iIconEffect;
  int iIconPhase;
  int iPartId;
  int iStateId;
  RECT rcText;
  UINT uAlign;
};
typedef NMLVCUSTOMDRAW* LPNMLVCUSTOMDRAW;
static_assert(sizeof(NMLVCUSTOMDRAW) == 136 && offsetof(NMLVCUSTOMDRAW, iSubItem) == 88);

struct NMLVGETINFOTIPW {
  NMHDR hdr;
  DWORD dwFlags;
  LPWSTR pszText;
  int cchTextMax;
  int iItem;
  int iSubItem;
  LPARAM lParam;
};
typedef NMLVGETINFOTIPW* LPNMLVGETINFOTIPW;
// dwFlags: the label is shown whole, so pszText starts empty.
inline constexpr DWORD LVGIT_UNFOLDED = 0x0001;
static_assert(sizeof(NMLVGETINFOTIPW) == 64);

struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
  int iGroup;
};
typedef LVHITTESTINFO* LPLVHITTESTINFO;
static_assert(sizeof(LVHITTESTINFO) == 24);

struct LVFINDINFOW {
  UINT flags;
  LPCWSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
};
typedef LVFINDINFOW* LPLVFINDINFOW;
static_assert(sizeof(LVFINDINFOW) == 40 && offsetof(LVFINDINFOW, pt) == 24);

typedef int (*PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

// The header's divider cursor in the layer's own resources ("user32.dll").
inline constexpr int kPlatHeaderSplitCursor = 30100;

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

// A number standing for what a "ListBox", or a "ComboBox"'s list, holds
// now: its count and each item's text and data as the list's own
// procedure answers them. It changes with every add, insert, delete,
// reset, LB_SETITEMDATA and style change, and comes from one counter of
// the process, so a stamp seen again is the same list holding the same
// items, even where a window was destroyed and its handle reused. A
// subclass that answers the list messages itself is not seen. Lets a
// caller that filled a list skip reading it back to learn it is
// unchanged. 0 (no stamp) for any other window and for a window of
// another thread. Never fails.
uint64_t ListContentStamp(HWND box);

}  // namespace plat

#endif  // PLATFORM_CONTROLS_CONTROLS_API_H_
