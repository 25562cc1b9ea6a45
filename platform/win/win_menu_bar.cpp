// The menu bar of a window, its system menu, and DefWindowProcW's menu and
// context-menu defaults.
#include <algorithm>
#include <set>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_pack.h"
#include "platform/resources/resource_templates.h"
#include "platform/win/internal/menu_state.h"
#include "platform/win/internal/window_manager.h"
#include "platform/win/win_seams.h"

namespace plat {
namespace win_detail {

RECT NonClient(DWORD style, DWORD ex_style, bool menu);
HMENU MakeMenuFromTemplate(ResourceBytes bytes);

namespace menu_bar_detail {

// The layer pack's default system menu.
constexpr uint32_t kSystemMenuId = 16;

std::unordered_map<uintptr_t, HMENU>& SystemMenus() {
  static auto* map = new std::unordered_map<uintptr_t, HMENU>();
  return *map;
}

HFONT NewMenuFont() {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  return CreateFontIndirectW(&ncm.lfMenuFont);
}

// Lays the bar's items out in rows within `width`, starting at (left, top)
// of the window. Returns the rows.
int LayoutBar(HMENU menu, int left, int top, int width) {
  std::vector<std::u16string> texts;
  std::vector<bool> right;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    if (!m) return 0;
    for (const MenuItemRec& it : m->items) {
      texts.push_back(it.text);
      right.push_back((it.type & MFT_RIGHTJUSTIFY) != 0);
    }
  }
  const int row_h = GetSystemMetrics(SM_CYMENU);
  std::vector<RECT> rects;
  HDC dc = GetDC(nullptr);
  HFONT font = NewMenuFont();
  HGDIOBJ old = SelectObject(dc, font);
  int x = left, row = 0;
  for (const std::u16string& text : texts) {
    RECT r{0, 0, 0, 0};
    if (!text.empty()) {
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    }
    const int w = (r.right - r.left) + 2 * kMenuBarItemPadding;
    if (x > left && x + w > left + width) {
      ++row;
      x = left;
    }
    rects.push_back(RECT{x, top + row * row_h, x + w, top + (row + 1) * row_h});
    x += w;
  }
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  // A right-justified item and those after it in its row move to the
  // row's right end.
  for (size_t i = 0; i < rects.size(); ++i) {
    if (!right[i]) continue;
    size_t end = i;
    while (end + 1 < rects.size() && rects[end + 1].top == rects[i].top) ++end;
    const int shift = left + width - rects[end].right;
    if (shift > 0) {
      for (size_t k = i; k <= end; ++k) {
        rects[k].left += shift;
        rects[k].right += shift;
      }
    }
    break;
  }
  const int rows = texts.empty() ? 1 : row + 1;
  std::lock_guard<std::mutex> lock(LayerMutex());
  if (Menu* m = MenuLocked(menu)) {
    m->rects = rects;
    m->bar_height = rows * row_h;
  }
  return rows;
}

bool Disabled(UINT state) { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }

// Where a window's system menu drops: below its caption icon.
POINT SystemMenuPoint(HWND hwnd) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  const RECT nc = NonClient(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
                            static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), false);
  return POINT{wr.left + nc.left, wr.top + nc.top};
}

void TrackSystemMenu(HWND hwnd, POINT at, UINT flags) {
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return;
  UpdateSystemMenu(hwnd, menu);
  TrackPopupImpl(menu, flags | TPM_LEFTBUTTON | TPM_RIGHTBUTTON, at.x, at.y, hwnd, nullptr, true);
}

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

int BarItemWithMnemonic(HMENU bar, char16_t ch) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(bar);
  if (!m) return -1;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const std::u16string& t = m->items[i].text;
    for (size_t k = 0; k + 1 < t.size(); ++k) {
      if (t[k] == u'&' && t[k + 1] != u'&') {
        if (Fold(t[k + 1]) == Fold(ch)) return static_cast<int>(i);
        break;
      }
      if (t[k] == u'&') ++k;
    }
  }
  return -1;
}

int BarItemAt(HWND hwnd, HMENU bar, POINT screen) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(bar);
  if (!m) return -1;
  for (size_t i = 0; i < m->rects.size(); ++i) {
    const RECT& r = m->rects[i];
    if (screen.x >= wr.left + r.left && screen.x < wr.left + r.right &&
        screen.y >= wr.top + r.top && screen.y < wr.top + r.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Alt pressed and released with no other key between opens the menu bar.
thread_local bool t_alt_alone = false;
thread_local bool t_f10_down = false;

void SendContextMenu(HWND hwnd, LPARAM where) {
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), where);
}

}  // namespace menu_bar_detail

using namespace menu_bar_detail;

HMENU WindowMenuBar(HWND hwnd) {
  auto w = Get(hwnd);
  if (!w) return nullptr;
  std::lock_guard<std::mutex> lock(LayerMutex());
  if (w->style & WS_CHILD) return nullptr;
  HMENU menu = reinterpret_cast<HMENU>(w->id);
  Menu* m = MenuLocked(menu);
  if (!m) return nullptr;
  // A menu given to CreateWindowExW is attached on first use.
  if (!m->window) m->window = hwnd;
  return m->window == hwnd ? menu : nullptr;
}

int MenuBarRows(HWND hwnd, int width) {
  HMENU bar = WindowMenuBar(hwnd);
  if (!bar) return 0;
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const RECT nc = NonClient(style, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), false);
  return LayoutBar(bar, nc.left, nc.top, width - nc.left - nc.right);
}

int MenuBarHeight(HWND hwnd) {
  HMENU bar = WindowMenuBar(hwnd);
  if (!bar) return 0;
  std::lock_guard<std::mutex> lock(LayerMutex());
  Menu* m = MenuLocked(bar);
  return m ? m->bar_height : 0;
}

void DrawMenuBarAt(HWND hwnd, HDC dc, int left, int top, int width) {
  HMENU bar = WindowMenuBar(hwnd);
  if (!bar) return;
  std::vector<MenuItemRec> items;
  std::vector<RECT> rects;
  int height;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(bar);
    if (!m) return;
    items = m->items;
    rects = m->rects;
    height = m->bar_height;
  }
  RECT area{left, top, left + width, top + height};
  FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
  HFONT font = NewMenuFont();
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
    const MenuItemRec& it = items[i];
    RECT r = rects[i];
    const bool hot = (it.state & MFS_HILITE) != 0;
    if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(Disabled(it.state) ? COLOR_GRAYTEXT
                                 : hot              ? COLOR_HIGHLIGHTTEXT
                                                    : COLOR_MENUTEXT));
    DrawTextW(dc, it.text.c_str(), static_cast<int>(it.text.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  SelectObject(dc, old);
  DeleteObject(font);
}

HMENU ExistingSystemMenu(HWND hwnd) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto it = SystemMenus().find(reinterpret_cast<uintptr_t>(hwnd));
  return it == SystemMenus().end() ? nullptr : it->second;
}

void DestroyWindowMenus(HWND hwnd, UINT_PTR menu_id) {
  HMENU system = nullptr, bar = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto it = SystemMenus().find(reinterpret_cast<uintptr_t>(hwnd));
    if (it != SystemMenus().end()) {
      system = it->second;
      SystemMenus().erase(it);
    }
    Menu* m = MenuLocked(reinterpret_cast<HMENU>(menu_id));
    if (m && (m->window == hwnd || !m->window)) bar = m->handle;
  }
  if (system) DestroyMenu(system);
  if (bar) DestroyMenu(bar);
}

bool SystemCloseEnabled(HWND hwnd) {
  HMENU system = ExistingSystemMenu(hwnd);
  if (!system) return true;
  const UINT state = GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
  return state == static_cast<UINT>(-1) || !Disabled(state);
}

void UpdateSystemMenu(HWND hwnd, HMENU menu) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const bool min = style & WS_MINIMIZE, max = style & WS_MAXIMIZE;
  auto set = [menu](UINT id, bool on) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  };
  set(SC_RESTORE, min || max);
  set(SC_MOVE, !max && !min);
  set(SC_SIZE, (style & WS_THICKFRAME) && !max && !min);
  set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !min);
  set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !max);
}

bool DefMenuMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  // Every message a window leaves to the default passes here; the style and
  // the walk up to the top-level window are read only by the few that use
  // them.
  auto style = [hwnd] { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); };
  auto root = [hwnd] { return GetAncestor(hwnd, GA_ROOT); };
  switch (message) {
    case WM_NCLBUTTONDOWN:
      if (wParam == HTMENU || wParam == HTSYSMENU) {
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | wParam, lParam);
        return true;
      }
      if (wParam == HTCLOSE && !SystemCloseEnabled(hwnd)) return true;
      return false;
    case WM_NCLBUTTONUP:
      // A greyed Close item makes the close box inert.
      return wParam == HTCLOSE && !SystemCloseEnabled(hwnd);
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &pt);
      SendContextMenu(hwnd, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
      return true;
    }
    case WM_NCRBUTTONUP:
      SendContextMenu(hwnd, lParam);
      return true;
    case WM_CONTEXTMENU: {
      const DWORD window_style = style();
      if (window_style & WS_CHILD) {
        HWND parent = GetParent(hwnd);
        if (parent) *result = SendMessageW(parent, WM_CONTEXTMENU, wParam, lParam);
        return true;
      }
      if (lParam == -1) return true;
      const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const LRESULT hit = DefaultHitTest(hwnd, pt);
      if ((hit == HTCAPTION || hit == HTSYSMENU) && (window_style & WS_SYSMENU)) {
        TrackSystemMenu(hwnd, pt, 0);
      }
      return true;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_MENU) {
        if (!(lParam & (1 << 30))) t_alt_alone = true;
        return message == WM_SYSKEYDOWN;
      }
      t_alt_alone = false;
      if (wParam == VK_APPS || (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))) {
        SendContextMenu(hwnd, -1);
        return true;
      }
      if (wParam == VK_F10) {
        t_f10_down = true;
        return true;
      }
      if (message == WM_SYSKEYDOWN && wParam == VK_F4 && (lParam & (1 << 29))) {
        // Alt+F4 closes only while the system menu's Close item is enabled.
        const HWND top = root();
        if (SystemCloseEnabled(top)) SendMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
      }
      return false;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if ((wParam == VK_MENU && t_alt_alone) || (wParam == VK_F10 && t_f10_down)) {
        t_alt_alone = false;
        t_f10_down = false;
        SendMessageW(root(), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
      }
      return false;
    case WM_SYSCHAR:
      t_alt_alone = false;
      if (wParam == u'\r' || wParam == 0x1B) return true;
      SendMessageW(root(), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return true;
    case WM_SYSCOMMAND: {
      const UINT command = static_cast<UINT>(wParam & 0xFFF0);
      if (command == SC_MOUSEMENU) {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if ((wParam & 0x0F) == HTSYSMENU) {
          if (style() & WS_SYSMENU) TrackSystemMenu(hwnd, SystemMenuPoint(hwnd), 0);
          return true;
        }
        HMENU bar = WindowMenuBar(hwnd);
        const int item = bar ? BarItemAt(hwnd, bar, pt) : -1;
        if (item >= 0) TrackMenuBar(hwnd, bar, false, item, true, pt, true);
        return true;
      }
      if (command == SC_KEYMENU) {
        HMENU bar = WindowMenuBar(hwnd);
        const char16_t ch = static_cast<char16_t>(lParam);
        if (ch == u' ') {
          if (style() & WS_SYSMENU) TrackSystemMenu(hwnd, SystemMenuPoint(hwnd), 0);
          return true;
        }
        // Alt or F10 alone only enters menu mode: without a bar to
        // highlight nothing shows, and the system menu waits for Alt+Space.
        if (!bar) {
          if (ch != 0) MessageBeep(0);
          return true;
        }
        if (ch == 0) {
          TrackMenuBar(hwnd, bar, false, 0, false, POINT{}, false);
          return true;
        }
        const int item = BarItemWithMnemonic(bar, ch);
        if (item < 0) {
          MessageBeep(0);
          return true;
        }
        TrackMenuBar(hwnd, bar, false, item, true, POINT{}, false);
        return true;
      }
      return false;
    }
    case WM_CANCELMODE:
      EndMenu();
      return false;
  }
  return false;
}

}  // namespace win_detail

void ForgetMenuKeyPresses() {
  win_detail::menu_bar_detail::t_alt_alone = false;
  win_detail::menu_bar_detail::t_f10_down = false;
}

}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::menu_bar_detail;

extern "C" {

BOOL SetMenu(HWND hwnd, HMENU menu) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (w->style & WS_CHILD) {
      SetLastError(ERROR_CHILD_WINDOW_MENU);
      return FALSE;
    }
    Menu* m = MenuLocked(menu);
    if (menu && !m) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    // The old menu stays alive, attached to nothing; the new one goes with
    // the window.
    if (Menu* old = MenuLocked(reinterpret_cast<HMENU>(w->id))) {
      if (old->window == hwnd) old->window = nullptr;
    }
    w->id = reinterpret_cast<UINT_PTR>(menu);
    if (m) m->window = hwnd;
  }
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  if (!Get(hwnd)) return nullptr;
  return WindowMenuBar(hwnd);
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!Get(hwnd)) return FALSE;
  return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL GetMenuBarInfo(HWND hwnd, LONG object, LONG item, PMENUBARINFO info) {
  if (!Get(hwnd)) return FALSE;
  if (!info || info->cbSize != sizeof(MENUBARINFO) || item < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HMENU menu = nullptr;
  HWND shown = nullptr;
  if (object == OBJID_MENU) {
    menu = WindowMenuBar(hwnd);
  } else if (object == OBJID_SYSMENU) {
    menu = ExistingSystemMenu(hwnd);
  } else if (object == OBJID_CLIENT) {
    // A "#32768" window: the menu it shows.
    std::lock_guard<std::mutex> lock(LayerMutex());
    for (auto& [v, m] : MenuTable()) {
      if (m->shown == hwnd) menu = m->handle;
    }
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!menu) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  std::vector<RECT> rects;
  bool focused = false, bar_focused = false;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    Menu* m = MenuLocked(menu);
    if (!m) return FALSE;
    rects = m->rects;
    shown = m->shown;
    for (const MenuItemRec& it : m->items) bar_focused = bar_focused || (it.state & MFS_HILITE);
    if (item > 0 && static_cast<size_t>(item) <= m->items.size()) {
      focused = (m->items[static_cast<size_t>(item - 1)].state & MFS_HILITE) != 0;
    }
  }
  if (static_cast<size_t>(item) > rects.size() && object != OBJID_SYSMENU) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT wr;
  GetWindowRect(object == OBJID_CLIENT ? hwnd : hwnd, &wr);
  RECT r{};
  if (object == OBJID_SYSMENU) {
    const int box = GetSystemMetrics(SM_CXSIZE);
    const POINT p = SystemMenuPoint(hwnd);
    const int cap = GetSystemMetrics(SM_CYCAPTION);
    r = RECT{p.x, p.y - cap, p.x + box, p.y};
  } else if (item == 0) {
    for (const RECT& x : rects) {
      r = (r.right == r.left) ? x
                              : RECT{std::min(r.left, x.left), std::min(r.top, x.top),
                                     std::max(r.right, x.right), std::max(r.bottom, x.bottom)};
    }
    if (object == OBJID_MENU) {
      const RECT nc = NonClient(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
                                static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), false);
      r.left = nc.left;
      r.right = (wr.right - wr.left) - nc.right;
    }
    r = RECT{wr.left + r.left, wr.top + r.top, wr.left + r.right, wr.top + r.bottom};
  } else {
    const RECT& x = rects[static_cast<size_t>(item - 1)];
    r = RECT{wr.left + x.left, wr.top + x.top, wr.left + x.right, wr.top + x.bottom};
  }
  info->rcBar = r;
  info->hMenu = menu;
  info->hwndMenu = shown;
  info->fBarFocused = bar_focused;
  info->fFocused = focused;
  return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!Get(hwnd)) return nullptr;
  if (revert) {
    HMENU copy = nullptr;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      auto it = SystemMenus().find(reinterpret_cast<uintptr_t>(hwnd));
      if (it != SystemMenus().end()) {
        copy = it->second;
        SystemMenus().erase(it);
      }
    }
    if (copy) DestroyMenu(copy);
    return nullptr;
  }
  if (HMENU existing = ExistingSystemMenu(hwnd)) return existing;
  const auto* bytes = LayerResources().Unpack(kSystemMenuId, 4);
  HMENU menu = bytes ? MakeMenuFromTemplate(*bytes) : CreatePopupMenu();
  if (!menu) return nullptr;
  HMENU theirs = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto [it, added] = SystemMenus().emplace(reinterpret_cast<uintptr_t>(hwnd), menu);
    if (added) {
      if (Menu* m = MenuLocked(menu)) {
        m->popup = true;
        m->system = true;
        m->window = hwnd;
      }
    } else {
      theirs = it->second;  // another thread made the copy first
    }
  }
  if (theirs) {
    DestroyMenu(menu);
    return theirs;
  }
  return menu;
}

}  // extern "C"
