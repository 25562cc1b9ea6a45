// The menu table: menu records and their items, guarded by the layer's
// lock (plat::LayerMutex), shared by the menu calls, the menu loop, the
// menu bar and the accelerators.
#ifndef PLATFORM_WIN_INTERNAL_MENU_STATE_H_
#define PLATFORM_WIN_INTERNAL_MENU_STATE_H_

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/system/handle_table.h"
#include "platform/win/win_menu.h"

namespace plat {
namespace win_detail {

struct MenuItemRec {
  UINT type = MFT_STRING;  // MFT_*
  UINT state = 0;          // MFS_*
  UINT id = 0;
  HMENU submenu = nullptr;
  HBITMAP checked = nullptr;
  HBITMAP unchecked = nullptr;
  ULONG_PTR data = 0;
  std::u16string text;
  HBITMAP bitmap = nullptr;  // MIIM_BITMAP, or the picture of an MFT_BITMAP item
  // Owner-draw size, asked once with WM_MEASUREITEM.
  bool measured = false;
  UINT od_width = 0;
  UINT od_height = 0;
};

struct Menu : HandleObject {
  HMENU handle = nullptr;
  bool popup = false;  // made by CreatePopupMenu or as a template's pop-up
  std::vector<MenuItemRec> items;
  DWORD style = 0;
  UINT max_height = 0;
  HBRUSH background = nullptr;
  DWORD help_id = 0;
  ULONG_PTR data = 0;
  HWND window = nullptr;  // the window whose menu bar or system menu it is
  bool system = false;
  // While shown: the "#32768" window and the item rectangles in its client
  // coordinates (a menu bar: window coordinates of its window).
  HWND shown = nullptr;
  std::vector<RECT> rects;
  int bar_height = 0;  // a menu bar: the height of its rows at the last layout
};

// The live menus by handle value. Callers hold LayerMutex().
std::unordered_map<uintptr_t, std::shared_ptr<Menu>>& MenuTable();
// Under the lock: a live menu, or null (no error set).
Menu* MenuLocked(HMENU menu);
// Takes the lock: the menu or null with ERROR_INVALID_MENU_HANDLE.
std::shared_ptr<Menu> GetMenuRecord(HMENU menu);

// An item found by command (depth first through sub-menus) or position.
struct ItemRef {
  Menu* menu = nullptr;
  size_t index = 0;
  MenuItemRec& item() const { return menu->items[index]; }
};
bool FindItemLocked(Menu* menu, UINT item, bool by_position, ItemRef* out);

// The window system's menu pieces for other files.
// The menu bar of a window (its id when top-level and a live menu), or null.
HMENU WindowMenuBar(HWND hwnd);
// Rows the menu bar of a window takes at a window width (0 without one).
int MenuBarRows(HWND hwnd, int width);
// Draws the menu bar into a window DC at the given top, within the width.
void DrawMenuBarAt(HWND hwnd, HDC dc, int left, int top, int width);
// A window's own system menu, or null when it has none yet.
HMENU ExistingSystemMenu(HWND hwnd);
// Destroys the menus a window owns (its menu bar and system menu).
void DestroyWindowMenus(HWND hwnd, UINT_PTR menu_id);
// Whether the close command of the window's system menu is enabled.
bool SystemCloseEnabled(HWND hwnd);
// DefWindowProcW's menu messages: true when it took the message.
bool DefMenuMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Brings the window's system menu items in line with its state.
void UpdateSystemMenu(HWND hwnd, HMENU menu);
// Runs the menu-bar loop of a window (SC_MOUSEMENU / SC_KEYMENU).
void TrackMenuBar(HWND hwnd, HMENU bar, bool system, int start_item, bool open, POINT at,
                  bool by_mouse);
// The height of a window's menu bar at its last layout (0 without one).
int MenuBarHeight(HWND hwnd);
// The popup loop of TrackPopupMenuEx (system: the commands arrive as
// WM_SYSCOMMAND).
BOOL TrackPopupImpl(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude,
                    bool system);

}  // namespace win_detail
}  // namespace plat

#endif  // PLATFORM_WIN_INTERNAL_MENU_STATE_H_
