// The MDI client, DefFrameProcW, DefMDIChildProcW and the MDI accelerators,
// written over the public window calls (and one look into the window table
// that checks all children at once): the client is an ordinary window
// class whose record lives in a table keyed by its handle.
#include "platform/win/win_mdi.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/gdi_image.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/internal/window_manager.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace plat {
namespace {

// Children listed in the window menu.
constexpr int kMaxListed = 9;

struct MdiClient {
  HMENU window_menu = nullptr;
  UINT first_id = 0;
  std::vector<HWND> children;  // creation order; ids follow it
  HWND active = nullptr;
  int listed = 0;  // items this client appended to the window menu
};

struct ClientTable {
  std::mutex mutex;
  std::map<HWND, std::shared_ptr<MdiClient>> clients;
};

ClientTable& Clients() {
  static ClientTable* table = new ClientTable;
  return *table;
}

std::shared_ptr<MdiClient> StateOf(HWND client) {
  if (!client) return nullptr;
  ClientTable& t = Clients();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.clients.find(client);
  return it == t.clients.end() ? nullptr : it->second;
}

HWND FrameOf(HWND client) { return GetParent(client); }

bool FrameIsActive(HWND client) {
  const HWND root = GetAncestor(client, GA_ROOT);
  return root && GetActiveWindow() == root;
}

void Renumber(MdiClient& c) {
  for (size_t i = 0; i < c.children.size(); ++i) {
    SetWindowLongPtrW(c.children[i], GWLP_ID, static_cast<LONG_PTR>(c.first_id + i));
  }
}

// Drops children that died or moved elsewhere without telling the client.
void Prune(HWND client, MdiClient& c) {
  // Routing asks for the active child for every command of an update pass:
  // the usual answer, nothing gone, is one look under the window lock.
  if (win_detail::AllChildrenOf(client, c.children.data(), c.children.size()) &&
      (!c.active || std::find(c.children.begin(), c.children.end(), c.active) != c.children.end() ||
       win_detail::AllChildrenOf(client, &c.active, 1)))
    return;
  const size_t before = c.children.size();
  std::erase_if(c.children, [&](HWND h) { return !IsWindow(h) || GetParent(h) != client; });
  if (c.active && (!IsWindow(c.active) || GetParent(c.active) != client)) c.active = nullptr;
  if (c.children.size() != before) Renumber(c);
}

// The client's MDI children top to bottom. Other windows may live in the
// client too (a tab strip): they are never activated, cycled or arranged.
std::vector<HWND> ZOrder(HWND client, const MdiClient& c, bool visible_only) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (std::find(c.children.begin(), c.children.end(), h) == c.children.end()) continue;
    if (!visible_only || IsWindowVisible(h)) out.push_back(h);
  }
  return out;
}

void RefreshMenu(MdiClient& c) {
  HMENU menu = c.window_menu;
  if (!menu) return;
  if (c.listed > 0) {
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
      const UINT id = GetMenuItemID(menu, i);
      if (id >= c.first_id && id < c.first_id + c.children.size() + kMaxListed) {
        DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
      }
    }
    const int last = GetMenuItemCount(menu) - 1;
    if (last >= 0 && GetMenuItemID(menu, last) == 0) DeleteMenu(menu, last, MF_BYPOSITION);
    c.listed = 0;
  }
  int shown = 0;
  for (size_t i = 0; i < c.children.size() && shown < kMaxListed; ++i) {
    const HWND child = c.children[i];
    if (!IsWindowVisible(child)) continue;
    if (shown == 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    char16_t title[256] = {};
    GetWindowTextW(child, title, 256);
    std::u16string text = u"&";
    text += static_cast<char16_t>(u'1' + shown);
    text += u' ';
    text += title;
    AppendMenuW(menu, MF_STRING | (child == c.active ? MF_CHECKED : MF_UNCHECKED), c.first_id + i,
                text.c_str());
    ++shown;
  }
  c.listed = shown > 0 ? shown + 1 : 0;
}

// Makes child (or nobody) the active child: the losing child hears
// WM_NCACTIVATE and WM_MDIACTIVATE first, then the gaining one; both carry
// the two handles. A maximised active child passes its state on.
void Activate(HWND client, MdiClient& c, HWND child) {
  Prune(client, c);
  if (child == c.active) return;
  const HWND old = c.active;
  if (old && child && IsZoomed(old)) {
    ShowWindow(child, SW_SHOWMAXIMIZED);
    ShowWindow(old, SW_RESTORE);
  }
  c.active = child;
  if (old && IsWindow(old)) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old),
                 reinterpret_cast<LPARAM>(child));
  }
  if (child) {
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const bool frame_active = FrameIsActive(client);
    SendMessageW(child, WM_NCACTIVATE, frame_active ? TRUE : FALSE, 0);
    SendMessageW(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old),
                 reinterpret_cast<LPARAM>(child));
    const HWND focus = GetFocus();
    if (frame_active && c.active == child && focus != child && !IsChild(child, focus)) {
      SetFocus(child);
    }
  }
  RefreshMenu(c);
}

// The child that takes over from one going away: the next visible one
// below it in z-order, else the one above.
HWND Successor(HWND client, const MdiClient& c, HWND leaving) {
  for (HWND h : ZOrder(client, c, true)) {
    if (h != leaving && IsWindowEnabled(h)) return h;
  }
  return nullptr;
}

void ChildGone(HWND client, HWND child) {
  auto c = StateOf(client);
  if (!c) return;
  auto it = std::find(c->children.begin(), c->children.end(), child);
  if (it == c->children.end()) return;
  if (c->active == child) {
    const HWND next = Successor(client, *c, child);
    if (next) {
      Activate(client, *c, next);
    } else {
      c->active = nullptr;
    }
  }
  std::erase(c->children, child);
  Renumber(*c);
  RefreshMenu(*c);
}

RECT ClientArea(HWND client) {
  RECT r{};
  GetClientRect(client, &r);
  return r;
}

std::vector<HWND> Arrangeable(HWND client, const MdiClient& c, bool skip_disabled) {
  std::vector<HWND> out;
  for (HWND h : ZOrder(client, c, true)) {
    if (IsIconic(h) || (skip_disabled && !IsWindowEnabled(h))) continue;
    out.push_back(h);
  }
  return out;
}

void RestoreMaximised(HWND client, MdiClient& c) {
  if (c.active && IsZoomed(c.active)) ShowWindow(c.active, SW_RESTORE);
}

LRESULT CreateChild(HWND client, MdiClient& c, const MDICREATESTRUCTW* mcs) {
  if (!mcs || !mcs->szClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Prune(client, c);
  DWORD style = mcs->style;
  if (!(GetWindowLongPtrW(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES)) {
    style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  }
  style = (style | WS_CHILD | WS_CLIPSIBLINGS) & ~WS_POPUP;
  const bool visible = style & WS_VISIBLE;
  const RECT area = ClientArea(client);
  const int step = MdiCascadeStep();
  const int n = static_cast<int>(c.children.size());
  int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
  if (x == CW_USEDEFAULT) {
    const int slots = std::max(1, (area.bottom - area.top) / 2 / std::max(step, 1));
    x = y = (n % slots) * step;
  }
  if (cx == CW_USEDEFAULT) {
    cx = (area.right - area.left) * 3 / 4;
    cy = (area.bottom - area.top) * 3 / 4;
  }
  const UINT id = c.first_id + static_cast<UINT>(n);
  HWND child = CreateWindowExW(
      WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE),
      x, y, cx, cy, client, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
      static_cast<HINSTANCE>(mcs->hOwner), const_cast<MDICREATESTRUCTW*>(mcs));
  if (!child) return 0;
  auto state = StateOf(client);
  if (!state) return reinterpret_cast<LRESULT>(child);
  state->children.push_back(child);
  Renumber(*state);
  if (visible) {
    const bool maximise = (style & WS_MAXIMIZE) || (state->active && IsZoomed(state->active));
    ShowWindow(child, maximise                ? SW_SHOWMAXIMIZED
                      : (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE
                                              : SW_SHOWNOACTIVATE);
    if (IsWindow(child)) Activate(client, *state, child);
  } else {
    RefreshMenu(*state);
  }
  return IsWindow(child) ? reinterpret_cast<LRESULT>(child) : 0;
}

LRESULT Next(HWND client, MdiClient& c, HWND from, bool previous) {
  Prune(client, c);
  const HWND current = from ? from : c.active;
  std::vector<HWND> order;
  for (HWND h : ZOrder(client, c, true)) {
    if (IsWindowEnabled(h)) order.push_back(h);
  }
  if (order.size() < 2 || !current) return 0;
  auto at = std::find(order.begin(), order.end(), current);
  if (at == order.end()) return 0;
  HWND target;
  if (previous) {
    target = order.back() == current ? order[order.size() - 2] : order.back();
  } else {
    target = std::next(at) == order.end() ? order.front() : *std::next(at);
  }
  Activate(client, c, target);
  if (!previous && IsWindow(current)) {
    SetWindowPos(current, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return 0;
}

LRESULT MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto state = std::make_shared<MdiClient>();
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    if (cs && cs->lpCreateParams) {
      auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
      state->window_menu = static_cast<HMENU>(ccs->hWindowMenu);
      state->first_id = ccs->idFirstChild;
    }
    ClientTable& t = Clients();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.clients[hwnd] = std::move(state);
  } else if (message == WM_NCDESTROY) {
    ClientTable& t = Clients();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.clients.erase(hwnd);
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  auto c = StateOf(hwnd);
  if (!c) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_MDICREATE:
      return CreateChild(hwnd, *c, reinterpret_cast<const MDICREATESTRUCTW*>(lParam));
    case WM_MDIDESTROY: {
      const HWND child = reinterpret_cast<HWND>(wParam);
      if (std::find(c->children.begin(), c->children.end(), child) == c->children.end()) return 0;
      if (c->active == child) {
        if (const HWND next = Successor(hwnd, *c, child)) Activate(hwnd, *c, next);
      }
      DestroyWindow(child);
      ChildGone(hwnd, child);
      return 0;
    }
    case WM_MDIACTIVATE: {
      const HWND child = reinterpret_cast<HWND>(wParam);
      if (GetParent(child) == hwnd) Activate(hwnd, *c, child);
      return 0;
    }
    case WM_MDIGETACTIVE:
      Prune(hwnd, *c);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = c->active && IsZoomed(c->active);
      return reinterpret_cast<LRESULT>(c->active);
    case WM_MDINEXT:
      return Next(hwnd, *c, reinterpret_cast<HWND>(wParam), lParam != 0);
    case WM_MDIMAXIMIZE: {
      const HWND child = reinterpret_cast<HWND>(wParam);
      if (GetParent(child) == hwnd) ShowWindow(child, SW_SHOWMAXIMIZED);
      return 0;
    }
    case WM_MDIRESTORE: {
      const HWND child = reinterpret_cast<HWND>(wParam);
      if (GetParent(child) == hwnd) ShowWindow(child, SW_RESTORE);
      return 0;
    }
    case WM_MDITILE: {
      RestoreMaximised(hwnd, *c);
      const auto list = Arrangeable(hwnd, *c, wParam & MDITILE_SKIPDISABLED);
      const RECT area = ClientArea(hwnd);
      const int n = static_cast<int>(list.size());
      for (int i = 0; i < n; ++i) {
        const RECT r = MdiTileRect(area, i, n, static_cast<UINT>(wParam));
        SetWindowPos(list[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return n > 0;
    }
    case WM_MDICASCADE: {
      RestoreMaximised(hwnd, *c);
      auto list = Arrangeable(hwnd, *c, wParam & MDITILE_SKIPDISABLED);
      std::reverse(list.begin(), list.end());  // the bottom window at the origin
      const RECT area = ClientArea(hwnd);
      const int n = static_cast<int>(list.size());
      for (int i = 0; i < n; ++i) {
        const RECT r = MdiCascadeRect(area, i, n);
        SetWindowPos(list[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return n > 0;
    }
    case WM_MDIICONARRANGE: {
      const RECT area = ClientArea(hwnd);
      const int w = GetSystemMetrics(SM_CXMINIMIZED), h = GetSystemMetrics(SM_CYMINIMIZED);
      int i = 0;
      for (HWND child : ZOrder(hwnd, *c, true)) {
        if (!IsIconic(child)) continue;
        SetWindowPos(child, nullptr, area.left + i * w, area.bottom - h, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        ++i;
      }
      return 0;
    }
    case WM_MDISETMENU: {
      const HWND frame = FrameOf(hwnd);
      const HMENU old = GetMenu(frame);
      if (lParam && reinterpret_cast<HMENU>(lParam) != c->window_menu) {
        const std::vector<HWND> keep = c->children;
        c->children.clear();
        RefreshMenu(*c);  // takes this client's list out of the old menu
        c->children = keep;
        c->window_menu = reinterpret_cast<HMENU>(lParam);
      }
      if (wParam) SetMenu(frame, reinterpret_cast<HMENU>(wParam));
      RefreshMenu(*c);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU:
      Prune(hwnd, *c);
      RefreshMenu(*c);
      return reinterpret_cast<LRESULT>(GetMenu(FrameOf(hwnd)));
    case WM_SIZE:
      if (c->active && IsZoomed(c->active)) ShowWindow(c->active, SW_SHOWMAXIMIZED);
      break;
    case WM_SETFOCUS:
      if (c->active && !IsIconic(c->active)) SetFocus(c->active);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int MdiCascadeStep() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME); }

RECT MdiCascadeRect(const RECT& client, int index, int count) {
  const int step = MdiCascadeStep();
  const int cw = client.right - client.left, ch = client.bottom - client.top;
  const int shift = std::max(count - 1, 0) * step;
  const int w = std::max(cw - shift, cw / 2), h = std::max(ch - shift, ch / 2);
  const int off = index * step;
  return RECT{client.left + off, client.top + off, client.left + off + w, client.top + off + h};
}

RECT MdiTileRect(const RECT& client, int index, int count, UINT how) {
  if (count <= 0) return client;
  const int lines = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(count))));
  const int base = count / lines, extra = count % lines;
  // Lines before `lines - extra` hold base windows, the rest base + 1.
  int line = 0, first = 0;
  for (; line < lines; ++line) {
    const int in_line = base + (line >= lines - extra ? 1 : 0);
    if (index < first + in_line) break;
    first += in_line;
  }
  const int in_line = base + (line >= lines - extra ? 1 : 0);
  const int slot = index - first;
  const bool rows = how & MDITILE_HORIZONTAL;
  const int cw = client.right - client.left, ch = client.bottom - client.top;
  // Along the lines, then across.
  const int across = rows ? ch : cw, along = rows ? cw : ch;
  const int a0 = across * line / lines, a1 = across * (line + 1) / lines;
  const int b0 = along * slot / in_line, b1 = along * (slot + 1) / in_line;
  return rows ? RECT{client.left + b0, client.top + a0, client.left + b1, client.top + a1}
              : RECT{client.left + a0, client.top + b0, client.left + a1, client.top + b1};
}

void EnsureMdiClientClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = MdiClientProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = u"MDIClient";
    RegisterClassExW(&wc);
  });
}

}  // namespace plat

using plat::StateOf;

extern "C" {

LRESULT DefFrameProcW(HWND hwnd, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  auto c = StateOf(client);
  if (c) {
    switch (message) {
      case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
          RECT r{};
          GetClientRect(hwnd, &r);
          MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
        }
        break;
      case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        plat::Prune(client, *c);
        if (id >= c->first_id && id < c->first_id + c->children.size()) {
          const HWND child = c->children[id - c->first_id];
          if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
          plat::Activate(client, *c, child);
          return 0;
        }
        if (id >= 0xF000 && c->active && IsZoomed(c->active)) {
          return SendMessageW(c->active, WM_SYSCOMMAND, wParam, lParam);
        }
        break;
      }
      case WM_SETFOCUS:
        SetFocus(c->active && !IsIconic(c->active) ? c->active : client);
        return 0;
      case WM_NCACTIVATE:
        if (c->active) SendMessageW(c->active, WM_NCACTIVATE, wParam, lParam);
        break;
      case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) {
          return SendMessageW(client, WM_MDINEXT, 0, (wParam & 0xFFF0) == SC_PREVWINDOW);
        }
        break;
      default:
        break;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT DefMDIChildProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = GetParent(hwnd);
  auto c = StateOf(client);
  if (!c) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CHILDACTIVATE:
      plat::Activate(client, *c, hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
    case WM_SETFOCUS:
      if (c->active != hwnd) plat::Activate(client, *c, hwnd);
      break;
    case WM_GETMINMAXINFO: {
      RECT r{};
      GetClientRect(client, &r);
      AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
      mmi->ptMaxPosition = POINT{r.left, r.top};
      mmi->ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
      mmi->ptMaxTrackSize.x = std::max(mmi->ptMaxTrackSize.x, mmi->ptMaxSize.x);
      mmi->ptMaxTrackSize.y = std::max(mmi->ptMaxTrackSize.y, mmi->ptMaxSize.y);
      return 0;
    }
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          return SendMessageW(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd),
                              (wParam & 0xFFF0) == SC_PREVWINDOW);
        case SC_MAXIMIZE:
          return SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0);
        case SC_RESTORE:
          return SendMessageW(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd), 0);
        default:
          break;
      }
      break;
    case WM_CLOSE:
      return SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
    case WM_DESTROY:
      plat::ChildGone(client, hwnd);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

BOOL TranslateMDISysAccel(HWND client, MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
  auto c = StateOf(client);
  if (!c) return FALSE;
  plat::Prune(client, *c);
  if (!c->active || !IsWindowEnabled(c->active)) return FALSE;
  UINT command = 0;
  if (msg->wParam == VK_F4) {
    command = SC_CLOSE;
  } else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB) {
    command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
  } else {
    return FALSE;
  }
  SendMessageW(c->active, WM_SYSCOMMAND, command, 0);
  return TRUE;
}

HWND CreateMDIWindowW(LPCWSTR class_name, LPCWSTR title, DWORD style, int x, int y, int width,
                      int height, HWND client, HINSTANCE instance, LPARAM param) {
  MDICREATESTRUCTW mcs{class_name, title, instance, x, y, width, height, style, param};
  return reinterpret_cast<HWND>(
      SendMessageW(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

}  // extern "C"
