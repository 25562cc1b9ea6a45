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
