// Menus: HMENU objects, menu templates, popup menus with their own loop,
// the window menu bar and the system menu.
//
// Menus come from the layer's handle table; a stale or wrong-kind HMENU
// fails with ERROR_INVALID_MENU_HANDLE. One process-wide menu table, so a
// menu is usable from any thread. By-command lookups (MF_BYCOMMAND) search
// sub-menus depth first; by-position lookups count separators and pop-ups.
// Command ids are 32-bit in the menu; WM_COMMAND carries their low 16 bits.
#ifndef PLATFORM_WIN_WIN_MENU_H_
#define PLATFORM_WIN_WIN_MENU_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"
#include "platform/win/win_owner_draw.h"

// ---------------------------------------------------------------------------
// Records.

struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
};
typedef MENUITEMINFOW* LPMENUITEMINFOW;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;
static_assert(sizeof(MENUITEMINFOW) == 80);
static_assert(offsetof(MENUITEMINFOW, hSubMenu) == 24);
static_assert(offsetof(MENUITEMINFOW, dwTypeData) == 56);
static_assert(offsetof(MENUITEMINFOW, hbmpItem) == 72);
// The older record without hbmpItem, accepted as Win32 does.
inline constexpr UINT kMenuItemInfoOlderSize = offsetof(MENUITEMINFOW, hbmpItem);

struct MENUINFO {
  DWORD cbSize;
  DWORD fMask;
  DWORD dwStyle;
  UINT cyMax;
  HBRUSH hbrBack;
  DWORD dwContextHelpID;
  ULONG_PTR dwMenuData;
};
typedef MENUINFO* LPMENUINFO;
typedef const MENUINFO* LPCMENUINFO;
static_assert(sizeof(MENUINFO) == 40);
static_assert(offsetof(MENUINFO, hbrBack) == 16);
static_assert(offsetof(MENUINFO, dwMenuData) == 32);

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
typedef TPMPARAMS* LPTPMPARAMS;
static_assert(sizeof(TPMPARAMS) == 20);

struct MENUBARINFO {
  DWORD cbSize;
  RECT rcBar;
  HMENU hMenu;
  HWND hwndMenu;
  BOOL fBarFocused : 1;
  BOOL fFocused : 1;
};
typedef MENUBARINFO* PMENUBARINFO;
static_assert(sizeof(MENUBARINFO) == 48);
static_assert(offsetof(MENUBARINFO, hMenu) == 24);

// ---------------------------------------------------------------------------
// The layout of the plain look, in pixels (ours; the tests pin them).
namespace plat {
inline constexpr int kMenuBorder = 3;           // popup frame: 1-px line, 2-px padding
inline constexpr int kMenuItemHeight = 20;      // a text item
inline constexpr int kMenuSeparatorHeight = 9;  // a separator
inline constexpr int kMenuCheckColumn = 20;     // check marks, bullets, item bitmaps
inline constexpr int kMenuAccelGap = 24;        // text column to the "\t" column
inline constexpr int kMenuArrowColumn = 16;     // sub-menu arrows
inline constexpr int kMenuBarItemPadding = 7;   // each side of a menu-bar item's text
inline constexpr int kMenuScrollArrowHeight = 16;
inline constexpr char16_t kMenuClassName[] = u"#32768";
}  // namespace plat

// ---------------------------------------------------------------------------
// The calls.

extern "C" {

// Objects. Returns an owned menu; release with DestroyMenu (a menu set on a
// window goes with the window).
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// Items. `item` is a command id (MF_BYCOMMAND) or a position (MF_BYPOSITION).
// A null text with MF_STRING makes an empty text item; MF_POPUP takes the
// sub-menu handle as the id.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, LPMENUITEMINFOW info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL by_position, LPCMENUITEMINFOW info);
// Keeps the sub-menu of a pop-up entry.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Destroys the sub-menu of a pop-up entry.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
// -1 for a pop-up entry or a missing item.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The text's length without the terminator; a null buffer asks for it.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags);
// MF_* state bits; a pop-up's item count in the high byte; -1 when missing.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The previous state (MF_GRAYED | MF_DISABLED bits), -1 when missing.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The previous MF_CHECKED state, -1 when missing.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position);
UINT GetMenuDefaultItem(HMENU menu, UINT by_position, UINT flags);
BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked);
LONG GetMenuCheckMarkDimensions();
BOOL SetMenuInfo(HMENU menu, LPCMENUINFO info);
BOOL GetMenuInfo(HMENU menu, LPMENUINFO info);
BOOL SetMenuContextHelpId(HMENU menu, DWORD id);
DWORD GetMenuContextHelpId(HMENU menu);
// Screen coordinates of an item of a shown pop-up or of a window's menu
// bar (hwnd). FALSE when the menu is not shown.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, LPRECT rect);
// The position of the item under a screen point, -1 for none.
int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen);

// Templates: standard and MENUEX. A template that does not parse fails with
// ERROR_INVALID_PARAMETER and leaves no menu behind.
HMENU LoadMenuW(HINSTANCE module, LPCWSTR name);
HMENU LoadMenuIndirectW(const void* menu_template);

// Popup menus. The owner must be a window of the calling thread. With
// TPM_RETURNCMD the chosen command is returned (0 when dismissed);
// otherwise WM_COMMAND is posted to the owner and the answer is 1 for a
// choice, 0 otherwise. A second menu while one is open on the thread needs
// TPM_RECURSE (else ERROR_POPUP_ALREADY_ACTIVE).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved_rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
// Ends every menu loop of the calling thread.
BOOL EndMenu();

// The menu bar and the system menu.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
BOOL GetMenuBarInfo(HWND hwnd, LONG object, LONG item, PMENUBARINFO info);
// revert FALSE: the window's own copy of the default system menu, made on
// first use; TRUE drops the copy and answers null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

}  // extern "C"

inline BOOL AppendMenu(HMENU m, UINT f, UINT_PTR id, LPCWSTR t) { return AppendMenuW(m, f, id, t); }
inline BOOL InsertMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCWSTR t) {
  return InsertMenuW(m, p, f, id, t);
}
inline BOOL ModifyMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCWSTR t) {
  return ModifyMenuW(m, p, f, id, t);
}
inline BOOL InsertMenuItem(HMENU m, UINT i, BOOL b, LPCMENUITEMINFOW mi) {
  return InsertMenuItemW(m, i, b, mi);
}
inline BOOL GetMenuItemInfo(HMENU m, UINT i, BOOL b, LPMENUITEMINFOW mi) {
  return GetMenuItemInfoW(m, i, b, mi);
}
inline BOOL SetMenuItemInfo(HMENU m, UINT i, BOOL b, LPCMENUITEMINFOW mi) {
  return SetMenuItemInfoW(m, i, b, mi);
}
inline int GetMenuString(HMENU m, UINT i, LPWSTR b, int n, UINT f) {
  return GetMenuStringW(m, i, b, n, f);
}
inline HMENU LoadMenu(HINSTANCE m, LPCWSTR n) { return LoadMenuW(m, n); }
inline HMENU LoadMenuIndirect(const void* t) { return LoadMenuIndirectW(t); }

namespace plat {

// How a menu loop presents itself to the test session (and how the kit's
// own popup menus can present themselves to the same answers).
struct PresentedItem {
  std::u16string text;
  UINT id = 0;
  UINT type = 0;   // MFT_*
  UINT state = 0;  // MFS_*
  bool popup = false;
};
struct PresentedMenu {
  HMENU menu = nullptr;
  HWND window = nullptr;  // the "#32768" window; the owner for a menu bar
  bool menu_bar = false;
  int highlight = -1;
  std::vector<PresentedItem> items;
};
class MenuPresenter {
 public:
  virtual ~MenuPresenter() = default;
  // The open menus, from the top pop-up or menu bar down.
  virtual std::vector<PresentedMenu> OpenMenus() = 0;
  // Opens the sub-menu of an item of open menu `level` as a user would
  // (closing deeper menus first; WM_INITMENUPOPUP and WM_MENUSELECT go to
  // the owner). False for an item that has no enabled sub-menu.
  virtual bool OpenSubMenu(int level, int index) = 0;
  // Chooses an item of open menu `level` as a click would. False for a
  // separator, a pop-up or a greyed item.
  virtual bool Choose(int level, int index) = 0;
  // Closes the innermost menu, as Esc does (the loop ends with the last).
  virtual void CancelOne() = 0;
};
// The innermost menu loop of the calling thread, or null. Borrowed: valid
// while that loop runs.
MenuPresenter* ActiveMenuPresenter();
// A menu loop registers its presenter for its run.
void PushMenuPresenter(MenuPresenter* presenter);
void PopMenuPresenter(MenuPresenter* presenter);

// A menu's whole item tree as it stands, for the test session's record.
struct MenuTreeItem {
  PresentedItem item;
  std::vector<MenuTreeItem> children;
};
std::vector<MenuTreeItem> ReadMenuTree(HMENU menu);
// Called on the loop's thread when a menu loop ends, with its top menu's
// tree (empty function: off).
void SetMenuShownObserver(std::function<void(const std::vector<MenuTreeItem>&)> observer);

// For menu loops of other libraries (the kit's popup menus): tells the
// observer above that a loop showing menu ended, as the layer's loops do.
void ReportMenuShown(HMENU menu);
// Registers the "#32768" class of menu windows once. Such a loop makes its
// nested loop's window of this class (hidden, with no user data), so that
// the session's menu answers find it as they find the layer's. FALSE when
// the class cannot be registered.
bool EnsureMenuWindowClass();

}  // namespace plat

#endif  // PLATFORM_WIN_WIN_MENU_H_
