// Activation, focus and capture: one active top-level window, one focus
// window and one capture window per process.
#include <algorithm>
#include <atomic>

#include "platform/win/internal/input_state.h"
#include "platform/win/internal/peer_protocol.h"
#include "platform/win/win_peers.h"

namespace plat {
namespace win_detail {

bool IsTopLevelLocked(const Window& w);

namespace focus_detail {

HWND RootLocked(HWND hwnd) {
  auto w = FindLocked(hwnd);
  while (w && (w->style & WS_CHILD)) {
    auto p = FindLocked(w->parent);
    if (!p || p->hwnd == S().desktop) break;
    w = p;
  }
  return w ? w->hwnd : nullptr;
}

bool InTreeLocked(HWND root, HWND hwnd) {
  return hwnd && (hwnd == root || IsDescendantLocked(root, hwnd));
}

// The answer for the calling thread: null unless it owns the window.
HWND ForThisThread(HWND hwnd) {
  auto w = FindLocked(hwnd);
  return w && w->thread_id == GetCurrentThreadId() ? hwnd : nullptr;
}

std::vector<HWND> ProcessTopLevelsLocked() {
  std::vector<HWND> out;
  auto desk = FindLocked(S().desktop);
  if (!desk) return out;
  for (HWND t : desk->children) {
    auto w = FindLocked(t);
    if (w && !w->destroying) out.push_back(t);
  }
  return out;
}

bool Activatable(const Window& w, HWND leaving) {
  return w.hwnd != leaving && !w.destroying && (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED) &&
         !(w.ex_style & WS_EX_NOACTIVATE) && !w.message_only && w.owner != leaving;
}

void SendActivateApp(const std::vector<HWND>& windows, BOOL active, DWORD other_thread) {
  for (HWND h : windows) {
    if (IsWindow(h)) SendMessageW(h, WM_ACTIVATEAPP, active, other_thread);
  }
}

void KillFocusOutside(HWND root) {
  HWND old = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    InputState& is = IS();
    if (is.focus && !InTreeLocked(root, is.focus)) {
      old = is.focus;
      is.focus = nullptr;
    }
  }
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, 0, 0);
}

}  // namespace focus_detail

using namespace focus_detail;

HWND NextActivationLocked(HWND leaving) {
  auto lw = FindLocked(leaving);
  if (lw && lw->owner) {
    auto ow = FindLocked(lw->owner);
    if (ow && Activatable(*ow, leaving)) return ow->hwnd;
  }
  for (HWND t : ProcessTopLevelsLocked()) {
    auto w = FindLocked(t);
    if (w && Activatable(*w, leaving)) return t;
  }
  return nullptr;
}

namespace {
std::atomic<uint64_t> g_activation_requests{0};
}  // namespace

uint64_t ActivationRequests() { return g_activation_requests.load(); }

HWND ActivateWindow(HWND hwnd, WORD how) {
  HWND old;
  bool was_app_active;
  bool old_minimized = false, new_minimized = false;
  std::vector<HWND> tops;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (hwnd) {
      hwnd = RootLocked(hwnd);
      if (!hwnd) return nullptr;
      // A hidden window is not made active: it could not show the focus.
      auto w = FindLocked(hwnd);
      if (!w || !(w->style & WS_VISIBLE) || w->destroying) {
        return IS().active && FindLocked(IS().active) ? IS().active : nullptr;
      }
    }
    InputState& is = IS();
    old = is.active && FindLocked(is.active) ? is.active : nullptr;
    if (old == hwnd) return old;
    was_app_active = is.app_active;
    if (auto ow = FindLocked(old)) old_minimized = ow->style & WS_MINIMIZE;
    if (auto nw = FindLocked(hwnd)) new_minimized = nw->style & WS_MINIMIZE;
    tops = ProcessTopLevelsLocked();
  }
  if (old) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
    if (IsWindow(old)) {
      SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old_minimized ? 1 : 0),
                   reinterpret_cast<LPARAM>(hwnd));
    }
  }
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    IS().active = hwnd;
    IS().app_active = hwnd != nullptr;
    // Every owner up the chain remembers its popup that was active last.
    auto w = FindLocked(hwnd);
    for (int guard = 0; w && w->owner && guard < 64; ++guard) {
      auto o = FindLocked(w->owner);
      if (!o) break;
      o->last_active_popup = hwnd;
      w = o;
    }
  }
  if (!hwnd) {
    KillFocusOutside(nullptr);
    if (was_app_active) SendActivateApp(tops, FALSE, 0);
    return old;
  }
  // The process learns it becomes active before the window does.
  if (!was_app_active) SendActivateApp(tops, TRUE, 0);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Counted once the display has the request: a report the display sends
  // before it is then either older than the request or older than the count.
  CurrentBackend().RequestActivate(reinterpret_cast<uintptr_t>(hwnd));
  ++g_activation_requests;
  if (!IsWindow(hwnd)) return old;
  SendMessageW(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
  if (IsWindow(hwnd)) {
    SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(how, new_minimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
  }
  // A procedure that did not move the focus into the new window leaves the
  // thread without one, never in a deactivated window.
  KillFocusOutside(hwnd);
  return old;
}

void WindowHiding(HWND hwnd, bool destroying) {
  HWND capture = nullptr, focus_to = nullptr, next = nullptr, tracked = nullptr;
  bool move_focus = false, reactivate = false;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    InputState& is = IS();
    if (InTreeLocked(hwnd, is.capture)) {
      capture = is.capture;
      is.capture = nullptr;
    }
    if (InTreeLocked(hwnd, is.track.hwnd)) {
      tracked = is.track.hwnd;
      is.track = MouseTrack{};
    }
    if (is.active == hwnd) {
      reactivate = true;
      next = NextActivationLocked(hwnd);
    }
    if (InTreeLocked(hwnd, is.focus)) {
      move_focus = true;
      auto w = FindLocked(hwnd);
      if (w && (w->style & WS_CHILD) && w->parent != S().desktop) focus_to = w->parent;
    }
  }
  (void)tracked;
  if (capture) {
    CurrentBackend().ReleasePointer();
    SendMessageW(capture, WM_CAPTURECHANGED, 0, 0);
  }
  if (reactivate) ActivateWindow(next, WA_ACTIVE);
  if (move_focus) {
    bool still;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      still = InTreeLocked(hwnd, IS().focus);
    }
    if (still) SetFocus(destroying ? nullptr : focus_to);
  }
}

}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::focus_detail;

extern "C" {

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto w = FindLocked(hwnd);
    if (w && (w->style & WS_CHILD)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  return ActivateWindow(hwnd, WA_ACTIVE);
}

HWND GetLastActivePopup(HWND hwnd) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto w = FindLocked(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto p = FindLocked(w->last_active_popup);
  if (!p || p->destroying || !(p->style & WS_VISIBLE) || (p->style & WS_DISABLED)) return hwnd;
  // Still owned by it (an owner can change with SetWindowLongPtrW).
  auto o = p;
  for (int guard = 0; o && o->owner && guard < 64; ++guard) {
    if (o->owner == hwnd) return p->hwnd;
    o = FindLocked(o->owner);
  }
  return hwnd;
}

HWND GetActiveWindow() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return ForThisThread(IS().active);
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (IsRemoteWindow(hwnd)) return peer::RemoteRequest(hwnd, peer::kForeground);
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HWND root;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    root = RootLocked(hwnd);
  }
  ActivateWindow(root, WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return FindLocked(IS().active) ? IS().active : nullptr;
}

BOOL BringWindowToTop(HWND hwnd) {
  if (IsRemoteWindow(hwnd)) return peer::RemoteRequest(hwnd, peer::kToTop);
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND SetFocus(HWND hwnd) {
  if (!hwnd) {
    HWND old;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      old = IS().focus;
      IS().focus = nullptr;
    }
    if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  HWND root;
  bool activate;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto w = FindLocked(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // A window inside a disabled one is disabled too.
    for (auto x = w; x && x->hwnd != S().desktop; x = FindLocked(x->parent)) {
      if (x->style & WS_DISABLED) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
      if (!(x->style & WS_CHILD)) break;
    }
    root = RootLocked(hwnd);
    activate = IS().active != root;
  }
  if (activate) ActivateWindow(root, WA_ACTIVE);
  if (!IsWindow(hwnd)) return nullptr;
  HWND old;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    old = IS().focus;
    if (old == hwnd) return old;
    IS().focus = hwnd;
  }
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  bool still;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    still = IS().focus == hwnd;
  }
  if (still && IsWindow(hwnd)) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old && IsWindow(old) ? old : nullptr;
}

HWND GetFocus() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return ForThisThread(IS().focus);
}

HWND SetCapture(HWND hwnd) {
  HWND old;
  HWND root;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (!FindLocked(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    old = FindLocked(IS().capture) ? IS().capture : nullptr;
    IS().capture = hwnd;
    root = RootLocked(hwnd);
  }
  CurrentBackend().GrabPointer(reinterpret_cast<uintptr_t>(root));
  if (old && old != hwnd) {
    SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    old = FindLocked(IS().capture) ? IS().capture : nullptr;
    IS().capture = nullptr;
  }
  if (old) {
    CurrentBackend().ReleasePointer();
    SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return ForThisThread(IS().capture);
}

BOOL AttachThreadInput(DWORD attach, DWORD attach_to, BOOL) {
  if (attach == attach_to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto a = QueueLocked(attach, false);
  auto b = QueueLocked(attach_to, false);
  if (!a || !b || !a->alive || !b->alive) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
