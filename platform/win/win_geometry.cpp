// Rectangles, coordinate mapping, SetWindowPos, ShowWindow and the window
// scroll bars' state.
#include <algorithm>

#include "platform/win/internal/input_state.h"
#include "platform/win/internal/menu_state.h"
#include "platform/win/internal/monitor_state.h"
#include "platform/win/internal/paint_state.h"
#include "platform/win/internal/peer_protocol.h"
#include "platform/win/win_peers.h"
#include "platform/win/win_scrollbar.h"

namespace plat {
namespace win_detail {

// The non-client thickness of a style, as the default WM_NCCALCSIZE and
// AdjustWindowRectEx compute it.
RECT NonClient(DWORD style, DWORD ex_style, bool menu) {
  RECT nc{0, 0, 0, 0};
  int frame = 0;
  if (style & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  if (ex_style & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
  if (ex_style & WS_EX_STATICEDGE) frame += GetSystemMetrics(SM_CXBORDER);
  nc.left = nc.right = nc.top = nc.bottom = frame;
  if ((style & WS_CAPTION) == WS_CAPTION) nc.top += GetSystemMetrics(SM_CYCAPTION);
  if (menu) nc.top += GetSystemMetrics(SM_CYMENU);
  return nc;
}

void DefaultNcCalc(HWND hwnd, RECT* r) {
  auto w = Get(hwnd);
  if (!w) return;
  DWORD style, ex;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    style = w->style;
    ex = w->ex_style;
  }
  if (style & WS_MINIMIZE) {
    r->right = r->left;
    r->bottom = r->top;
    return;
  }
  const RECT nc = NonClient(style, ex, false);
  // The menu bar takes as many rows as its items need at this width.
  const int rows = (style & WS_CHILD) ? 0 : MenuBarRows(hwnd, r->right - r->left);
  r->left += nc.left;
  r->top += nc.top + rows * GetSystemMetrics(SM_CYMENU);
  r->right -= nc.right;
  r->bottom -= nc.bottom;
  if (style & WS_VSCROLL) r->right -= GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) r->bottom -= GetSystemMetrics(SM_CYHSCROLL);
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
}

void GetMinMax(HWND hwnd, MINMAXINFO* mmi) {
  *mmi = MINMAXINFO{};
  // A maximised window fills the work area of its nearest monitor, its
  // frame just outside.
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  {
    auto w = Get(hwnd);
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (w && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) wr = w->restore;
  }
  const RECT work = MonitorForRect(wr).work;
  const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
  mmi->ptMaxSize = POINT{work.right - work.left + 2 * fx, work.bottom - work.top + 2 * fy};
  mmi->ptMaxPosition = POINT{work.left - fx, work.top - fy};
  mmi->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendTo(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(mmi));
}

bool IsTopLevelLocked(const Window& w) { return !(w.style & WS_CHILD) && !w.message_only; }

void ScrollClamp(ScrollState& s) {
  const int64_t page = s.page;
  const int top =
      static_cast<int>(std::max<int64_t>(s.min, s.max - std::max<int64_t>(page - 1, 0)));
  s.pos = std::clamp(s.pos, s.min, top);
  s.track = std::clamp(s.track, s.min, top);
}

}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;

extern "C" {

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  return ReadWindow<BOOL>(hwnd, FALSE, [rect](const Window& w) {
    if (!rect) return FALSE;
    RECT r = w.window;
    if (w.parent) {
      if (const Window* p = PeekLocked(w.parent)) {
        const POINT o = ClientOriginLocked(*p);
        r.left += o.x;
        r.right += o.x;
        r.top += o.y;
        r.bottom += o.y;
      }
    }
    *rect = r;
    return TRUE;
  });
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  return ReadWindow<BOOL>(hwnd, FALSE, [rect](const Window& w) {
    if (!rect) return FALSE;
    *rect = RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
    return TRUE;
  });
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT nc = NonClient(style, ex_style, menu);
  rect->left -= nc.left;
  rect->top -= nc.top;
  rect->right += nc.right;
  rect->bottom += nc.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  auto w = Get(hwnd);
  if (!w || !point) return FALSE;
  std::lock_guard<std::mutex> lock(LayerMutex());
  const POINT o = ClientOriginLocked(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  auto w = Get(hwnd);
  if (!w || !point) return FALSE;
  std::lock_guard<std::mutex> lock(LayerMutex());
  const POINT o = ClientOriginLocked(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from && !ClientToScreen(from, &a)) return 0;
  if (to && !ClientToScreen(to, &b)) return 0;
  const int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  if (IsRemoteWindow(hwnd)) {
    return peer::RemoteRequest(hwnd, peer::kPosition,
                               static_cast<int64_t>(reinterpret_cast<intptr_t>(insert_after)), x, y,
                               cx, cy, flags);
  }
  auto w = Get(hwnd);
  if (!w) return FALSE;
  if (w->thread_id != GetCurrentThreadId()) {
    // Another thread's window: its own thread carries the change out.
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  WINDOWPOS pos{hwnd, insert_after, x, y, cx, cy, flags};
  RECT old_screen{};
  bool was_visible;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    // What GetWindowRect and IsWindowVisible answer, in the same look.
    old_screen = w->window;
    if (const Window* p = w->parent ? PeekLocked(w->parent) : nullptr) {
      const POINT o = ClientOriginLocked(*p);
      old_screen = RECT{old_screen.left + o.x, old_screen.top + o.y, old_screen.right + o.x,
                        old_screen.bottom + o.y};
    }
    was_visible = ShownOnDesktopLocked(*w);
    if (flags & SWP_NOMOVE) {
      pos.x = w->window.left;
      pos.y = w->window.top;
    }
    if (flags & SWP_NOSIZE) {
      pos.cx = w->window.right - w->window.left;
      pos.cy = w->window.bottom - w->window.top;
    }
    const bool visible = w->style & WS_VISIBLE;
    if ((flags & SWP_SHOWWINDOW) && visible) pos.flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !visible) pos.flags &= ~SWP_HIDEWINDOW;
  }
  if (!(pos.flags & SWP_NOSENDCHANGING)) {
    SendTo(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!StillLive(*w)) return FALSE;
  }
  // The pixels a child window can take along: those visible before.
  const UINT still = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  // Only a window shown before has pixels to take along (and nothing to
  // repaint otherwise): a hidden one, or one inside a hidden window, skips
  // the look.
  HRGN old_visible =
      (pos.flags & still) == still || !was_visible ? nullptr : PaintVisibleBefore(hwnd, pos.flags);
  // Under the lock: the window's place among its siblings and its
  // visibility, as the flags ask.
  uintptr_t above = 0;
  bool restacked = false;
  auto restack_locked = [&] {
    if (!(pos.flags & SWP_NOZORDER)) {
      auto p = FindLocked(w->parent);
      if (p) {
        auto& sib = p->children;
        sib.erase(std::remove(sib.begin(), sib.end(), hwnd), sib.end());
        HWND after = pos.hwndInsertAfter;
        if (after == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
        if (after == HWND_NOTOPMOST) w->ex_style &= ~WS_EX_TOPMOST;
        const bool topmost = IsTopLevelLocked(*w) && (w->ex_style & WS_EX_TOPMOST);
        auto first_non_topmost = [&] {
          auto it = sib.begin();
          while (it != sib.end()) {
            auto c = FindLocked(*it);
            if (!c || !(c->ex_style & WS_EX_TOPMOST)) break;
            ++it;
          }
          return it;
        };
        std::vector<HWND>::iterator at;
        if (after == HWND_BOTTOM) {
          at = sib.end();
        } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
          at = topmost || !IsTopLevelLocked(*w) ? sib.begin() : first_non_topmost();
        } else {
          at = std::find(sib.begin(), sib.end(), after);
          at = at == sib.end() ? sib.begin() : at + 1;
        }
        if (!topmost && IsTopLevelLocked(*w) && at < first_non_topmost()) at = first_non_topmost();
        at = sib.insert(at, hwnd);
        // Owned windows stay above their owner.
        if (IsTopLevelLocked(*w) && !(pos.flags & SWP_NOOWNERZORDER)) {
          std::vector<HWND> owned;
          for (HWND s : sib) {
            auto c = FindLocked(s);
            if (c && c->owner == hwnd) owned.push_back(s);
          }
          for (HWND o : owned) sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
          auto me = std::find(sib.begin(), sib.end(), hwnd);
          sib.insert(me, owned.begin(), owned.end());
        }
        auto me = std::find(sib.begin(), sib.end(), hwnd);
        above = me == sib.begin() ? 0 : reinterpret_cast<uintptr_t>(*(me - 1));
        restacked = true;
      }
    }
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  };
  RECT old_window, old_client, new_window, new_client;
  bool top_level, moved, sized;
  const bool frame_changed = pos.flags & SWP_FRAMECHANGED;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    old_window = w->window;
    old_client = w->client;
    top_level = IsTopLevelLocked(*w) && w->native;
    new_window = RECT{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    moved = new_window.left != old_window.left || new_window.top != old_window.top;
    sized = (new_window.right - new_window.left) != (old_window.right - old_window.left) ||
            (new_window.bottom - new_window.top) != (old_window.bottom - old_window.top);
    new_client = RECT{new_window.left + (old_client.left - old_window.left),
                      new_window.top + (old_client.top - old_window.top),
                      new_window.right - (old_window.right - old_client.right),
                      new_window.bottom - (old_window.bottom - old_client.bottom)};
    w->window = new_window;
    w->client = new_client;
    if (!sized && !frame_changed) restack_locked();
  }
  if (sized || frame_changed) {
    NCCALCSIZE_PARAMS params{{new_window, old_window, old_client}, &pos};
    SendTo(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if (!StillLive(*w)) return FALSE;
    new_client = params.rgrc[0];
    std::lock_guard<std::mutex> lock(LayerMutex());
    w->client = new_client;
    restack_locked();
  }
  if (top_level) {
    Backend& backend = CurrentBackend();
    if (moved || sized) {
      backend.MoveNative(reinterpret_cast<uintptr_t>(hwnd), new_window);
    }
    if (restacked) backend.RestackNative(reinterpret_cast<uintptr_t>(hwnd), above);
    if (pos.flags & SWP_SHOWWINDOW) backend.ShowNative(reinterpret_cast<uintptr_t>(hwnd), true);
    if (pos.flags & SWP_HIDEWINDOW) backend.ShowNative(reinterpret_cast<uintptr_t>(hwnd), false);
  }
  if (new_client.left == old_client.left && new_client.top == old_client.top) {
    pos.flags |= SWP_NOCLIENTMOVE;
  }
  if (new_client.right - new_client.left == old_client.right - old_client.left &&
      new_client.bottom - new_client.top == old_client.bottom - old_client.top) {
    pos.flags |= SWP_NOCLIENTSIZE;
  }
  pos.x = new_window.left;
  pos.y = new_window.top;
  pos.cx = new_window.right - new_window.left;
  pos.cy = new_window.bottom - new_window.top;
  if (pos.flags & SWP_HIDEWINDOW) WindowHiding(hwnd, false);
  PaintAfterPosChange(hwnd, old_screen, was_visible, pos.flags, old_visible);
  SendTo(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  bool activate = false;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (auto x = FindLocked(hwnd)) {
      activate = !(pos.flags & SWP_NOACTIVATE) && IsTopLevelLocked(*x) && !x->destroying &&
                 (x->style & WS_VISIBLE) && !(x->ex_style & WS_EX_NOACTIVATE) &&
                 IS().active != hwnd;
    }
  }
  if (activate) ActivateWindow(hwnd, WA_ACTIVE);
  return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
  if (IsRemoteWindow(hwnd)) return peer::RemoteRequest(hwnd, peer::kShow, command);
  auto w = Get(hwnd);
  if (!w) return FALSE;
  bool was_visible, minimized, maximized;
  RECT window;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    was_visible = w->style & WS_VISIBLE;
    minimized = w->style & WS_MINIMIZE;
    maximized = w->style & WS_MAXIMIZE;
    window = w->window;
  }
  UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
  bool show = true;
  enum { kKeep, kMin, kMax, kRestore } state = kKeep;
  switch (command) {
    case SW_HIDE:
      show = false;
      flags |= SWP_HIDEWINDOW;
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      state = kMin;
      break;
    case SW_SHOWMAXIMIZED:
      state = kMax;
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      if (minimized || maximized) state = kRestore;
      break;
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  if (show) flags |= SWP_SHOWWINDOW;
  if (command != SW_SHOW && command != SW_SHOWNORMAL && command != SW_SHOWMAXIMIZED &&
      command != SW_RESTORE) {
    flags |= SWP_NOACTIVATE;
  }
  if (show != was_visible) {
    SendTo(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!StillLive(*w)) return was_visible;
  }
  int x = 0, y = 0, cx = 0, cy = 0;
  if (state != kKeep) {
    RECT target = window;
    DWORD add = 0, remove = WS_MINIMIZE | WS_MAXIMIZE;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      if (!minimized && !maximized) w->restore = window;
    }
    if (state == kMin) {
      add = WS_MINIMIZE;
      target = RECT{-32000, -32000, -32000 + GetSystemMetrics(SM_CXMINIMIZED),
                    -32000 + GetSystemMetrics(SM_CYMINIMIZED)};
    } else if (state == kMax) {
      add = WS_MAXIMIZE;
      MINMAXINFO mmi;
      GetMinMax(hwnd, &mmi);
      target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                    mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
    } else {
      std::lock_guard<std::mutex> lock(LayerMutex());
      target = w->restore;
    }
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      w->style = (w->style & ~remove) | add;
    }
    flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    flags |= SWP_FRAMECHANGED;
    x = target.left;
    y = target.top;
    cx = target.right - target.left;
    cy = target.bottom - target.top;
  }
  SetWindowPos(hwnd, nullptr, x, y, cx, cy, flags);
  return was_visible;
}

namespace {

// The record sizes callers may pass: the whole record, or the older one
// without nTrackPos.
bool ScrollInfoSizeOk(const SCROLLINFO* info) {
  return info->cbSize == sizeof(SCROLLINFO) ||
         info->cbSize == sizeof(SCROLLINFO) - sizeof(info->nTrackPos);
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (info && !ScrollInfoSizeOk(info)) {
    if (Get(hwnd)) SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A scroll-bar control keeps its own state: the call reaches it as a
  // message, so subclasses see it as they would on Win32.
  if (bar == SB_CTL && Get(hwnd)) {
    return static_cast<int>(
        SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  }
  return plat::SetScrollState(hwnd, bar, info, redraw);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (info && (!ScrollInfoSizeOk(info) ||
               !(info->fMask & (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)))) {
    if (Get(hwnd)) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (bar == SB_CTL && Get(hwnd)) {
    return static_cast<BOOL>(
        SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  }
  return plat::GetScrollState(hwnd, bar, info);
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL && Get(hwnd))
    return static_cast<int>(SendMessageW(hwnd, SBM_SETPOS, pos, redraw));
  SCROLLINFO old{sizeof old, SIF_POS, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &old)) return 0;
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL && Get(hwnd)) return static_cast<int>(SendMessageW(hwnd, SBM_GETPOS, 0, 0));
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  if (bar == SB_CTL && Get(hwnd)) {
    SendMessageW(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, min, max);
    return TRUE;
  }
  SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
  if (!Get(hwnd)) return FALSE;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
  if (bar == SB_CTL && Get(hwnd)) {
    int lo = 0, hi = 0;
    SendMessageW(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    if (min) *min = lo;
    if (max) *max = hi;
    return TRUE;
  }
  SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &si)) return FALSE;
  if (min) *min = si.nMin;
  if (max) *max = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  DWORD bits = bar == SB_HORZ   ? WS_HSCROLL
               : bar == SB_VERT ? WS_VSCROLL
               : bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL)
                                : 0;
  if (!bits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool changed;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    const DWORD old = w->style;
    w->style = show ? (w->style | bits) : (w->style & ~bits);
    changed = old != w->style;
  }
  if (changed) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return TRUE;
}

}  // extern "C"
