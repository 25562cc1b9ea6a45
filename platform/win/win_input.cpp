// Injected input and its retrieval: the layer's input sink, hit testing,
// routing to the capture, hover, focus or active window, double clicks,
// mouse-move coalescing, key states, WM_CHAR from key text and mouse
// tracking.
#include "platform/win/win_input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi_region.h"
#include "platform/system/clock.h"
#include "platform/system/win_time.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/internal/menu_state.h"
#include "platform/win/win_desktop.h"

namespace plat {
namespace win_detail {

RECT NonClient(DWORD style, DWORD ex_style, bool menu);
bool IsTopLevelLocked(const Window& w);
void GetMinMax(HWND hwnd, MINMAXINFO* mmi);

namespace input_detail {

constexpr UINT_PTR kHoverTimerId = 0xFFFFFFF0u;
constexpr int kHoverBox = 4;  // the default hover rectangle, in pixels
constexpr DWORD kHoverDefaultMs = 400;

struct LastKey {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::u16string text;
};
thread_local LastKey t_last_key;

bool InRect(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT ToScreenLocked(const Window& w, RECT r) {
  auto p = FindLocked(w.parent);
  const POINT o = p ? ClientOriginLocked(*p) : POINT{0, 0};
  return RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

bool InWindowRegionLocked(const Window& w, POINT screen) {
  if (!w.region) return true;
  const RECT wr = ToScreenLocked(w, w.window);
  // PtInRegion takes the handle table's (layer) lock: answered from a copy
  // of the bands kept with the record.
  for (const RECT& r : w.region_rects) {
    if (InRect(RECT{r.left + wr.left, r.top + wr.top, r.right + wr.left, r.bottom + wr.top},
               screen)) {
      return true;
    }
  }
  return false;
}

bool Skipped(const std::vector<HWND>& skip, HWND h) {
  return std::find(skip.begin(), skip.end(), h) != skip.end();
}

// The deepest visible, enabled, non-transparent window under a screen point
// within `w` (which contains it), skipping `skip`.
HWND DescendLocked(const Window& w, POINT screen, const std::vector<HWND>& skip) {
  if (!InRect(ToScreenLocked(w, w.client), screen)) return w.hwnd;
  for (HWND c : w.children) {
    auto cw = FindLocked(c);
    if (!cw || Skipped(skip, c) || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED) ||
        (cw->ex_style & WS_EX_TRANSPARENT)) {
      continue;
    }
    if (!InRect(ToScreenLocked(*cw, cw->window), screen) || !InWindowRegionLocked(*cw, screen)) {
      continue;
    }
    return DescendLocked(*cw, screen, skip);
  }
  return w.hwnd;
}

// The top-level window under the point (disabled ones included) and the
// deepest window within it.
HWND FindTargetLocked(POINT screen, const std::vector<HWND>& skip, HWND* top) {
  auto desk = FindLocked(S().desktop);
  *top = nullptr;
  if (!desk) return nullptr;
  for (HWND t : desk->children) {
    auto tw = FindLocked(t);
    if (!tw || Skipped(skip, t) || !(tw->style & WS_VISIBLE)) continue;
    if (!InRect(tw->window, screen) || !InWindowRegionLocked(*tw, screen)) continue;
    *top = t;
    if (tw->style & WS_DISABLED) return t;
    return DescendLocked(*tw, screen, skip);
  }
  return nullptr;
}

WPARAM MessageKeys(const BYTE* keys) {
  WPARAM mk = 0;
  if (keys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
  return mk;
}

UINT ButtonMessage(UINT button, bool down, bool dbl, bool non_client) {
  UINT base = button == VK_LBUTTON   ? WM_LBUTTONDOWN
              : button == VK_RBUTTON ? WM_RBUTTONDOWN
                                     : WM_MBUTTONDOWN;
  if (non_client) base = base - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
  return base + (dbl ? 2 : down ? 0 : 1);
}

void SetKeyLocked(BYTE* keys, UINT vk, bool down, bool repeat) {
  if (vk > 255) return;
  if (down && !repeat && !(keys[vk] & 0x80)) keys[vk] ^= 0x01;
  keys[vk] = static_cast<BYTE>((keys[vk] & 0x01) | (down ? 0x80 : 0));
  // The side-specific keys follow their generic key and the other way round.
  auto pair = [&](UINT generic, UINT left) {
    if (vk == generic) keys[left] = static_cast<BYTE>((keys[left] & 1) | (down ? 0x80 : 0));
    if (vk == left || vk == left + 1) {
      keys[generic] = static_cast<BYTE>((keys[generic] & 1) |
                                        (((keys[left] | keys[left + 1]) & 0x80) ? 0x80 : 0));
    }
  };
  pair(VK_SHIFT, VK_LSHIFT);
  pair(VK_CONTROL, VK_LCONTROL);
  pair(VK_MENU, VK_LMENU);
}

void Enqueue(RawInput e) {
  std::vector<std::shared_ptr<Queue>> queues;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    InputState& is = IS();
    if (e.kind == RawInput::kKey) {
      SetKeyLocked(is.async_keys, e.vk, e.down, e.repeat);
    } else if (e.kind == RawInput::kButton) {
      SetKeyLocked(is.async_keys, e.button, e.down, false);
    }
    is.events.push_back(std::move(e));
    for (auto& [tid, q] : S().queues) {
      if (q->alive) queues.push_back(q);
    }
  }
  // Every queue looks: the one whose window is the target takes it.
  const DWORD bits = e.kind == RawInput::kKey    ? QS_KEY
                     : e.kind == RawInput::kMove ? QS_MOUSEMOVE
                                                 : QS_MOUSEBUTTON;
  for (auto& q : queues) Wake(q, bits);
}

void PostLeave(HWND hwnd, bool non_client) {
  PostMessageW(hwnd, non_client ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

void HoverTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  POINT pt;
  WPARAM keys;
  bool post = false, non_client = false;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    MouseTrack& t = IS().track;
    pt = IS().cursor;
    keys = MouseKeysLocked();
    if (t.hwnd == hwnd && (t.flags & TME_HOVER)) {
      t.flags &= ~TME_HOVER;
      non_client = t.flags & TME_NONCLIENT;
      post = true;
    }
  }
  if (!post) return;
  if (non_client) {
    // The non-client hover names the area, at screen coordinates.
    PostMessageW(hwnd, WM_NCMOUSEHOVER, static_cast<WPARAM>(DefaultHitTest(hwnd, pt)),
                 MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    return;
  }
  ScreenToClient(hwnd, &pt);
  PostMessageW(hwnd, WM_MOUSEHOVER, keys,
               MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

void StartHover(HWND hwnd, DWORD ms) { SetTimer(hwnd, kHoverTimerId, ms ? ms : 1, HoverTimerProc); }

// Leave and hover bookkeeping for a pointer event retrieved by this thread.
void TrackPointer(HWND target, LRESULT hit, POINT pt) {
  HWND leave = nullptr;
  bool leave_nc = false;
  bool restart = false;
  DWORD hover_ms = 0;
  HWND tracked = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    MouseTrack& t = IS().track;
    if (!t.hwnd) return;
    auto tw = FindLocked(t.hwnd);
    if (!tw || tw->thread_id != GetCurrentThreadId()) return;
    const bool nc = t.flags & TME_NONCLIENT;
    const bool inside = target == t.hwnd && ((hit == HTCLIENT) != nc);
    if (!inside) {
      if (t.flags & TME_LEAVE) {
        leave = t.hwnd;
        leave_nc = nc;
      }
      tracked = t.hwnd;
      t = MouseTrack{};
    } else if (t.flags & TME_HOVER) {
      const int cx = kHoverBox / 2;
      if (std::abs(pt.x - t.hover_pt.x) > cx || std::abs(pt.y - t.hover_pt.y) > cx) {
        t.hover_pt = pt;
        restart = true;
        hover_ms = t.hover_ms;
        tracked = t.hwnd;
      }
    }
  }
  if (restart) StartHover(tracked, hover_ms);
  if (leave) {
    KillTimer(leave, kHoverTimerId);
    PostLeave(leave, leave_nc);
  } else if (tracked && !restart) {
    KillTimer(tracked, kHoverTimerId);
  }
}

bool MatchesFilter(HWND hwnd, HWND filter, UINT message, UINT min, UINT max) {
  if (filter == reinterpret_cast<HWND>(-1)) return false;
  if (filter && filter != hwnd && !IsChild(filter, hwnd)) return false;
  if (min == 0 && max == 0) return true;
  return message >= min && message <= max;
}

// The window with an enabled popup that a click on a disabled window brings
// forward: the owned, visible, enabled top-level window highest in z-order.
HWND EnabledPopupLocked(HWND top) {
  auto desk = FindLocked(S().desktop);
  if (!desk) return nullptr;
  for (HWND t : desk->children) {
    auto tw = FindLocked(t);
    if (!tw || tw->owner != top) continue;
    if ((tw->style & WS_VISIBLE) && !(tw->style & WS_DISABLED)) return t;
  }
  return nullptr;
}

// Finds the target of a pointer event: capture first, then the window
// under the point through WM_NCHITTEST (sent only to this thread's windows
// and only when `send`).
HWND PointerTarget(POINT pt, bool send, LRESULT* hit, HWND* disabled_top) {
  *disabled_top = nullptr;
  std::vector<HWND> skip;
  for (int guard = 0; guard < 64; ++guard) {
    HWND top, target;
    DWORD tid;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      if (IS().capture && FindLocked(IS().capture)) {
        *hit = HTCLIENT;
        return IS().capture;
      }
      target = FindTargetLocked(pt, skip, &top);
      if (!target) {
        *hit = HTNOWHERE;
        return nullptr;
      }
      auto tw = FindLocked(target);
      if (tw->style & WS_DISABLED) {
        *disabled_top = target;
        *hit = HTERROR;
        return target;
      }
      tid = tw->thread_id;
    }
    if (send && tid == GetCurrentThreadId()) {
      *hit = SendTo(target, WM_NCHITTEST, 0,
                    MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    } else {
      *hit = DefaultHitTest(target, pt);
    }
    if (*hit != HTTRANSPARENT) return target;
    skip.push_back(target);
  }
  *hit = HTNOWHERE;
  return nullptr;
}

DWORD ThreadOf(HWND hwnd) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto w = FindLocked(hwnd);
  return w ? w->thread_id : 0;
}

void WakeThread(DWORD tid, DWORD bits) {
  std::shared_ptr<Queue> q;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    q = QueueLocked(tid, false);
  }
  if (q) Wake(q, bits);
}

// Pops the head event (and, for a move, the moves right behind it).
RawInput PopHead(bool coalesce) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto& ev = IS().events;
  RawInput e = ev.front();
  ev.pop_front();
  // A button's retrieved state changes as its event leaves the queue,
  // whether or not a window gets it.
  if (e.kind == RawInput::kButton) SetKeyLocked(IS().sync_keys, e.button, e.down, false);
  if (coalesce && e.kind == RawInput::kMove) {
    while (!ev.empty() && ev.front().kind == RawInput::kMove) {
      e = ev.front();
      ev.pop_front();
    }
  }
  return e;
}

bool PointerStep(DWORD tid, const RawInput& head, HWND filter, UINT min, UINT max, bool remove,
                 MSG* out, bool* consumed) {
  *consumed = false;
  RawInput e = head;
  if (e.kind == RawInput::kMove) {
    // The last of the moves queued together is the one that counts.
    std::lock_guard<std::mutex> lock(LayerMutex());
    for (const RawInput& x : IS().events) {
      if (x.kind != RawInput::kMove) break;
      e = x;
    }
  }
  LRESULT hit = HTNOWHERE;
  HWND disabled_top = nullptr;
  HWND target = PointerTarget(e.pt, remove, &hit, &disabled_top);
  if (!target) {
    // Over no window of ours: dropped by whoever looks first.
    if (remove) {
      PopHead(true);
      TrackPointer(nullptr, HTNOWHERE, e.pt);
      *consumed = true;
    }
    return false;
  }
  const DWORD target_tid = ThreadOf(target);
  if (target_tid != tid) {
    WakeThread(target_tid, e.kind == RawInput::kMove ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
    return false;
  }
  if (disabled_top) {
    if (!remove) return false;
    PopHead(true);
    *consumed = true;
    if (e.kind == RawInput::kButton && e.down) {
      HWND popup;
      {
        std::lock_guard<std::mutex> lock(LayerMutex());
        popup = EnabledPopupLocked(disabled_top);
      }
      if (popup) {
        SetActiveWindow(popup);
        MessageBeep(0);
      }
    }
    return false;
  }
  const bool non_client = hit != HTCLIENT;
  POINT client = e.pt;
  ScreenToClient(target, &client);
  const LPARAM screen_lp = MAKELPARAM(static_cast<WORD>(e.pt.x), static_cast<WORD>(e.pt.y));
  const LPARAM client_lp = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = non_client ? screen_lp : client_lp;
  bool dbl = false;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    InputState& is = IS();
    BYTE keys[256];
    std::copy(std::begin(is.sync_keys), std::end(is.sync_keys), keys);
    if (e.kind == RawInput::kButton) SetKeyLocked(keys, e.button, e.down, false);
    wParam = non_client ? static_cast<WPARAM>(hit) : MessageKeys(keys);
    switch (e.kind) {
      case RawInput::kMove:
        message = non_client ? WM_NCMOUSEMOVE : WM_MOUSEMOVE;
        break;
      case RawInput::kButton:
        if (e.down) {
          auto tw = FindLocked(target);
          const bool dbl_class = non_client || (tw && tw->cls && (tw->cls->style & CS_DBLCLKS));
          auto& last = is.last_down;
          const int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
          const int cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
          dbl = dbl_class && last.hwnd == target && last.button == e.button &&
                last.non_client == non_client && e.time - last.time < is.double_click_ms &&
                std::abs(e.pt.x - last.pt.x) <= cx && std::abs(e.pt.y - last.pt.y) <= cy;
          if (remove) {
            if (dbl) {
              last = {};
            } else {
              last.hwnd = target;
              last.button = e.button;
              last.time = e.time;
              last.pt = e.pt;
              last.non_client = non_client;
            }
          }
        }
        message = ButtonMessage(e.button, e.down, dbl, non_client);
        break;
      case RawInput::kWheel:
        break;
      case RawInput::kKey:
        break;
    }
  }
  if (!MatchesFilter(target, filter, message, min, max)) return false;
  if (!remove) {
    *out = MSG{target, message, wParam, lParam, e.time, e.pt};
    return true;
  }
  PopHead(true);
  *consumed = true;
  bool eat = false;
  if (e.kind == RawInput::kButton && e.down) {
    HWND top = GetAncestor(target, GA_ROOT);
    // A click on a child window asks it even when its top-level window is
    // already active: that is how a view among several panes of one frame
    // learns it should become the active one.
    bool need, inactive;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      auto tw = FindLocked(top);
      inactive = IS().active != top;
      need = tw && (inactive || target != top) && !(tw->ex_style & WS_EX_NOACTIVATE);
    }
    if (need) {
      const LRESULT r =
          SendTo(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, message));
      if (inactive && (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT))
        ActivateWindow(top, WA_CLICKACTIVE);
      eat = r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT;
    }
  }
  bool captured;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    captured = IS().capture != nullptr;
  }
  SetPointerPosition(e.pt);
  if (!IsWindow(target)) return false;
  if (!captured) {
    SendTo(
        target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
        MAKELPARAM(static_cast<WORD>(hit),
                   static_cast<WORD>(eat || e.kind == RawInput::kMove ? WM_MOUSEMOVE : message)));
  }
  TrackPointer(target, hit, e.pt);
  if (eat || !IsWindow(target)) return false;
  *out = MSG{target, message, wParam, lParam, e.time, e.pt};
  return true;
}

bool WheelStep(DWORD tid, const RawInput& e, HWND filter, UINT min, UINT max, bool remove, MSG* out,
               bool* consumed) {
  *consumed = false;
  HWND target;
  WPARAM keys;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    target = IS().focus && FindLocked(IS().focus) ? IS().focus : IS().active;
    if (target && !FindLocked(target)) target = nullptr;
    keys = MessageKeys(IS().sync_keys);
  }
  if (!target) {
    if (remove) PopHead(false);
    *consumed = remove;
    return false;
  }
  const DWORD ttid = ThreadOf(target);
  if (ttid != tid) {
    WakeThread(ttid, QS_MOUSEBUTTON);
    return false;
  }
  const UINT message = e.horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
  if (!MatchesFilter(target, filter, message, min, max)) return false;
  if (remove) {
    PopHead(false);
    *consumed = true;
  }
  *out = MSG{target,
             message,
             MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<short>(e.wheel))),
             MAKELPARAM(static_cast<WORD>(e.pt.x), static_cast<WORD>(e.pt.y)),
             e.time,
             e.pt};
  return true;
}

bool KeyStep(DWORD tid, const RawInput& e, HWND filter, UINT min, UINT max, bool remove, MSG* out,
             bool* consumed) {
  *consumed = false;
  HWND target;
  bool sys;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    InputState& is = IS();
    HWND focus = is.focus && FindLocked(is.focus) ? is.focus : nullptr;
    target = focus ? focus : (is.active && FindLocked(is.active) ? is.active : nullptr);
    const bool alt = (is.sync_keys[VK_MENU] & 0x80) || (e.vk == VK_MENU && e.down);
    const bool ctrl = is.sync_keys[VK_CONTROL] & 0x80;
    sys = !focus || e.vk == VK_F10 || e.vk == VK_MENU || (alt && !ctrl);
  }
  if (!target) {
    if (remove) {
      PopHead(false);
      std::lock_guard<std::mutex> lock(LayerMutex());
      SetKeyLocked(IS().sync_keys, e.vk, e.down, e.repeat);
    }
    *consumed = remove;
    return false;
  }
  const DWORD ttid = ThreadOf(target);
  if (ttid != tid) {
    WakeThread(ttid, QS_KEY);
    return false;
  }
  const UINT message =
      sys ? (e.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (e.down ? WM_KEYDOWN : WM_KEYUP);
  if (!MatchesFilter(target, filter, message, min, max)) return false;
  bool alt_context;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    alt_context = (IS().sync_keys[VK_MENU] & 0x80) || (e.vk == VK_MENU && e.down);
  }
  DWORD flags = 1 | ((e.scan & 0xFF) << 16);
  if (e.extended) flags |= 1u << 24;
  if (alt_context) flags |= 1u << 29;
  if (e.repeat || !e.down) flags |= 1u << 30;
  if (!e.down) flags |= 1u << 31;
  const LPARAM lParam = static_cast<LPARAM>(flags);
  if (remove) {
    PopHead(false);
    *consumed = true;
    std::lock_guard<std::mutex> lock(LayerMutex());
    SetKeyLocked(IS().sync_keys, e.vk, e.down, e.repeat);
    t_last_key = LastKey{target, message, e.vk, lParam, e.text};
  }
  POINT pt;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    pt = IS().cursor;
  }
  *out = MSG{target, message, e.vk, lParam, e.time, pt};
  return true;
}

// The layer's sink: pointer button masks become single transitions.
class InputSinkImpl : public InputSink {
 public:
  void Pointer(POINT screen, UINT buttons, int wheel_delta, bool horizontal_wheel,
               DWORD time) override {
    UINT old_buttons;
    POINT old_pt;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      InputState& is = IS();
      old_buttons = 0;
      if (is.async_keys[VK_LBUTTON] & 0x80) old_buttons |= MK_LBUTTON;
      if (is.async_keys[VK_RBUTTON] & 0x80) old_buttons |= MK_RBUTTON;
      if (is.async_keys[VK_MBUTTON] & 0x80) old_buttons |= MK_MBUTTON;
      old_pt = is.cursor;
      if (is.cursor_clipped) {
        screen.x = std::clamp<LONG>(screen.x, is.cursor_clip.left, is.cursor_clip.right - 1);
        screen.y = std::clamp<LONG>(screen.y, is.cursor_clip.top, is.cursor_clip.bottom - 1);
      }
      is.cursor = screen;
    }
    if (!time) time = GetTickCount();
    if (screen.x != old_pt.x || screen.y != old_pt.y) {
      RawInput m;
      m.kind = RawInput::kMove;
      m.pt = screen;
      m.time = time;
      Enqueue(m);
    }
    static constexpr struct {
      UINT mk, vk;
    } kButtons[] = {{MK_LBUTTON, VK_LBUTTON}, {MK_RBUTTON, VK_RBUTTON}, {MK_MBUTTON, VK_MBUTTON}};
    for (const auto& b : kButtons) {
      if ((buttons & b.mk) == (old_buttons & b.mk)) continue;
      RawInput e;
      e.kind = RawInput::kButton;
      e.pt = screen;
      e.time = time;
      e.button = b.vk;
      e.down = buttons & b.mk;
      Enqueue(e);
    }
    if (wheel_delta) {
      RawInput e;
      e.kind = RawInput::kWheel;
      e.pt = screen;
      e.time = time;
      e.wheel = wheel_delta;
      e.horizontal = horizontal_wheel;
      Enqueue(e);
    }
  }
  void Key(UINT vk, UINT scan_code, bool extended, bool down, bool repeat,
           const std::u16string& text, DWORD time) override {
    RawInput e;
    e.kind = RawInput::kKey;
    e.vk = vk;
    e.scan = scan_code;
    e.extended = extended;
    e.down = down;
    e.repeat = repeat;
    e.text = text;
    e.time = time ? time : GetTickCount();
    Enqueue(e);
  }
  // Focus, close, exposure, configure and state changes act on the
  // window's own thread (a display backend pushes them from its reader
  // thread, which must never wait for a window procedure).
  void Focus(uintptr_t id, bool in, uint64_t stamp) override {
    const HWND hwnd = reinterpret_cast<HWND>(id);
    RunOnWindowThread(hwnd, [hwnd, in, stamp] {
      // The program activated a window after the display reported this
      // change: the report is out of date, and following it would undo the
      // program's choice (a message box fell behind its owner this way).
      if (ActivationRequests() != stamp) return;
      if (in) {
        if (GetActiveWindow() != hwnd) SetActiveWindow(hwnd);
      } else if (GetActiveWindow() == hwnd) {
        ActivateWindow(nullptr, WA_INACTIVE);
      }
    });
  }
  uint64_t FocusStamp() override { return ActivationRequests(); }
  void CloseRequest(uintptr_t id) override {
    PostMessageW(reinterpret_cast<HWND>(id), WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  void Exposure(uintptr_t id, const RECT& rect) override {
    const HWND hwnd = reinterpret_cast<HWND>(id);
    RunOnWindowThread(hwnd, [hwnd, rect] {
      RedrawWindow(hwnd, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    });
  }
  void Configure(uintptr_t id, const RECT& rect) override {
    const HWND hwnd = reinterpret_cast<HWND>(id);
    RunOnWindowThread(hwnd, [hwnd, rect] {
      RECT now{};
      if (!GetWindowRect(hwnd, &now)) return;
      if (now.left == rect.left && now.top == rect.top && now.right == rect.right &&
          now.bottom == rect.bottom) {
        return;  // the echo of a move the layer made itself
      }
      // Another client may size the window to anything the server takes
      // (32767 square): no larger than the window lets a user size it, or
      // its surface alone would take gigabytes. A size cut here goes back
      // to the display as the layer's own.
      MINMAXINFO mmi;
      win_detail::GetMinMax(hwnd, &mmi);
      const int cx = std::min<int>(rect.right - rect.left, mmi.ptMaxTrackSize.x);
      const int cy = std::min<int>(rect.bottom - rect.top, mmi.ptMaxTrackSize.y);
      SetWindowPos(hwnd, nullptr, rect.left, rect.top, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    });
  }
  void WindowState(uintptr_t id, UINT command) override {
    const HWND hwnd = reinterpret_cast<HWND>(id);
    RunOnWindowThread(hwnd, [hwnd, command] {
      if (!IsWindow(hwnd)) return;
      const bool iconic = IsIconic(hwnd), zoomed = IsZoomed(hwnd);
      // A state the window is already in is the echo of the layer's own request.
      if ((command == SC_MINIMIZE && iconic) || (command == SC_MAXIMIZE && zoomed && !iconic) ||
          (command == SC_RESTORE && !iconic && !zoomed)) {
        return;
      }
      SendMessageW(hwnd, WM_SYSCOMMAND, command, 0);
    });
  }
  void Drop(uintptr_t, POINT screen, const std::vector<std::u16string>& files,
            const std::u16string& text) override {
    DeliverDrop(screen, files, text);
  }
  void Composition(const std::u16string& preedit, const std::u16string& commit) override;
  void ClipboardOwnerChanged() override { ClipboardTakenByOther(); }
  void TrayClick(uintptr_t id, UINT uid, UINT mouse_message, POINT screen) override {
    DeliverTrayClick(reinterpret_cast<HWND>(id), uid, mouse_message, screen);
  }
};

void InputSinkImpl::Composition(const std::u16string& preedit, const std::u16string& commit) {
  PostComposition(preedit, commit);
}

}  // namespace input_detail

using namespace input_detail;

InputState& IS() {
  static InputState* state = new InputState();
  return *state;
}

WPARAM MouseKeysLocked() { return MessageKeys(IS().sync_keys); }

thread_local bool t_consumed = false;

bool TakeInputConsumed() {
  const bool was = t_consumed;
  t_consumed = false;
  return was;
}

bool InputStep(DWORD tid, HWND filter, UINT min, UINT max, bool remove, MSG* msg) {
  for (int guard = 0; guard < 100'000; ++guard) {
    RawInput head;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      if (IS().events.empty()) return false;
      head = IS().events.front();
    }
    bool consumed = false;
    bool got = false;
    switch (head.kind) {
      case RawInput::kMove:
      case RawInput::kButton:
        got = PointerStep(tid, head, filter, min, max, remove, msg, &consumed);
        break;
      case RawInput::kWheel:
        got = WheelStep(tid, head, filter, min, max, remove, msg, &consumed);
        break;
      case RawInput::kKey:
        got = KeyStep(tid, head, filter, min, max, remove, msg, &consumed);
        break;
    }
    if (got) return true;
    if (consumed) t_consumed = true;
    // An event eaten or dropped lets the next one through; one for another
    // thread or outside the filter waits at the head.
    if (!consumed) return false;
  }
  return false;
}

BOOL TranslateKey(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const LastKey& k = t_last_key;
  if (k.hwnd != msg->hwnd || k.message != msg->message || k.wParam != msg->wParam ||
      k.lParam != msg->lParam || k.text.empty()) {
    return FALSE;
  }
  const UINT ch = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  for (char16_t unit : k.text) PostMessageW(msg->hwnd, ch, unit, msg->lParam);
  t_last_key.text.clear();
  return TRUE;
}

}  // namespace win_detail

using namespace win_detail;

InputSink& LayerInputSink() {
  static input_detail::InputSinkImpl* sink = new input_detail::InputSinkImpl();
  return *sink;
}

LRESULT DefaultHitTest(HWND hwnd, POINT pt) {
  RECT wr{}, cr{};
  DWORD style = 0, ex = 0;
  bool in_region = true;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto w = FindLocked(hwnd);
    if (!w) return HTNOWHERE;
    wr = ToScreenLocked(*w, w->window);
    cr = ToScreenLocked(*w, w->client);
    style = w->style;
    ex = w->ex_style;
    in_region = InWindowRegionLocked(*w, pt);
  }
  if (!InRect(wr, pt) || !in_region) return HTNOWHERE;
  if (InRect(cr, pt)) return HTCLIENT;
  if (style & WS_MINIMIZE) return HTCAPTION;
  const RECT nc = NonClient(style, ex, false);
  // Inside the frame, which is as thick on every side.
  const RECT inner{wr.left + nc.left, wr.top + nc.left, wr.right - nc.right, wr.bottom - nc.bottom};
  if ((style & WS_THICKFRAME) && !(style & WS_MAXIMIZE)) {
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int corner = GetSystemMetrics(SM_CXSIZE) + frame;
    const bool left = pt.x < wr.left + frame, right = pt.x >= wr.right - frame;
    const bool top = pt.y < wr.top + frame, bottom = pt.y >= wr.bottom - frame;
    if (left || right || top || bottom) {
      const bool near_left = pt.x < wr.left + corner, near_right = pt.x >= wr.right - corner;
      const bool near_top = pt.y < wr.top + corner, near_bottom = pt.y >= wr.bottom - corner;
      if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
      if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
      if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
      if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
      if (left) return HTLEFT;
      if (right) return HTRIGHT;
      if (top) return HTTOP;
      return HTBOTTOM;
    }
  }
  if ((style & WS_CAPTION) == WS_CAPTION) {
    const int cap = GetSystemMetrics(SM_CYCAPTION);
    const int box = GetSystemMetrics(SM_CXSIZE);
    const int cap_top = wr.top + (nc.top - cap);
    if (pt.y >= cap_top && pt.y < cap_top + cap && pt.x >= inner.left && pt.x < inner.right) {
      int right = inner.right;
      if (style & WS_SYSMENU) {
        if (pt.x < inner.left + box) return HTSYSMENU;
        if (pt.x >= right - box) return HTCLOSE;
        right -= box;
        if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
          if (pt.x >= right - box) return HTMAXBUTTON;
          right -= box;
          if (pt.x >= right - box) return HTMINBUTTON;
        }
      }
      return HTCAPTION;
    }
  }
  if (!(style & WS_CHILD)) {
    const int bar = MenuBarHeight(hwnd);
    if (bar > 0 && pt.y >= wr.top + nc.top && pt.y < wr.top + nc.top + bar && pt.x >= inner.left &&
        pt.x < inner.right) {
      return HTMENU;
    }
  }
  const bool vs = style & WS_VSCROLL, hs = style & WS_HSCROLL;
  const int sx = GetSystemMetrics(SM_CXVSCROLL), sy = GetSystemMetrics(SM_CYHSCROLL);
  const bool in_vs = vs && pt.x >= cr.right && pt.x < cr.right + sx;
  const bool in_hs = hs && pt.y >= cr.bottom && pt.y < cr.bottom + sy;
  if (in_vs && in_hs) return (style & WS_THICKFRAME) ? HTSIZE : HTBORDER;
  if (in_vs && pt.y >= cr.top && pt.y < cr.bottom) return HTVSCROLL;
  if (in_hs && pt.x >= cr.left && pt.x < cr.right) return HTHSCROLL;
  if (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) return HTBORDER;
  return HTNOWHERE;
}

}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::input_detail;

extern "C" {

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::lock_guard<std::mutex> lock(LayerMutex());
  const BYTE k = IS().sync_keys[vk];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::lock_guard<std::mutex> lock(LayerMutex());
  return static_cast<SHORT>((IS().async_keys[vk] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(PBYTE state) {
  if (!state) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  std::copy(std::begin(IS().sync_keys), std::end(IS().sync_keys), state);
  return TRUE;
}

BOOL SetKeyboardState(const BYTE* state) {
  if (!state) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  std::copy(state, state + 256, IS().sync_keys);
  return TRUE;
}

int ToUnicodeEx(UINT vk, UINT /*scan_code*/, const BYTE* state, LPWSTR buffer, int size,
                UINT /*flags*/, HKL /*layout*/) {
  if (!state || vk > 255) return 0;
  const auto down = [state](UINT key) { return (state[key] & 0x80) != 0; };
  const bool shift = down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT);
  const bool ctrl = down(VK_CONTROL) || down(VK_LCONTROL) || down(VK_RCONTROL);
  const bool alt = down(VK_MENU) || down(VK_LMENU) || down(VK_RMENU);
  const bool caps = (state[VK_CAPITAL] & 1) != 0;
  char16_t ch = 0;
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl && !alt)
      ch = static_cast<char16_t>(vk - 'A' + 1);
    else
      ch = static_cast<char16_t>(shift != caps ? vk : vk + 32);
  } else if (vk >= '0' && vk <= '9') {
    static constexpr char16_t kShifted[] = u")!@#$%^&*(";
    if (!ctrl) ch = shift ? kShifted[vk - '0'] : static_cast<char16_t>(vk);
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    if (!ctrl) ch = static_cast<char16_t>('0' + (vk - VK_NUMPAD0));
  } else {
    // Unshifted and shifted characters of the punctuation keys.
    struct Punct {
      UINT vk;
      char16_t plain, shifted;
    };
    static constexpr Punct kPunct[] = {
        {VK_OEM_1, u';', u':'},     {VK_OEM_PLUS, u'=', u'+'},   {VK_OEM_COMMA, u',', u'<'},
        {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'}, {VK_OEM_2, u'/', u'?'},
        {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},      {VK_OEM_5, u'\\', u'|'},
        {VK_OEM_6, u']', u'}'},     {VK_OEM_7, u'\'', u'"'},     {VK_OEM_102, u'\\', u'|'},
        {VK_MULTIPLY, u'*', u'*'},  {VK_ADD, u'+', u'+'},        {VK_SUBTRACT, u'-', u'-'},
        {VK_DECIMAL, u'.', u'.'},   {VK_DIVIDE, u'/', u'/'},     {VK_SPACE, u' ', u' '},
        {VK_RETURN, u'\r', u'\r'},  {VK_BACK, u'\b', u'\b'},     {VK_TAB, u'\t', u'\t'},
        {VK_ESCAPE, 0x1b, 0x1b},
    };
    for (const Punct& p : kPunct) {
      if (p.vk != vk) continue;
      const bool text_key = p.plain >= 0x20;
      if (!(ctrl && text_key)) ch = shift ? p.shifted : p.plain;
      break;
    }
  }
  if (!ch) return 0;
  if (buffer && size > 0) buffer[0] = ch;
  return buffer && size > 0 ? 1 : 0;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  *point = IS().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  UINT buttons = 0;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    const BYTE* k = IS().async_keys;
    if (k[VK_LBUTTON] & 0x80) buttons |= MK_LBUTTON;
    if (k[VK_RBUTTON] & 0x80) buttons |= MK_RBUTTON;
    if (k[VK_MBUTTON] & 0x80) buttons |= MK_MBUTTON;
  }
  CurrentBackend().WarpPointer(POINT{x, y});
  // The warp moves the pointer as a move event would.
  LayerInputSink().Pointer(POINT{x, y}, buttons, 0, false, 0);
  return TRUE;
}

UINT GetDoubleClickTime() {
  std::lock_guard<std::mutex> lock(LayerMutex());
  return IS().double_click_ms;
}

BOOL SetDoubleClickTime(UINT ms) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  IS().double_click_ms = ms ? ms : 500;
  return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize < sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (track->dwFlags & TME_QUERY) {
    std::lock_guard<std::mutex> lock(LayerMutex());
    const MouseTrack& t = IS().track;
    track->dwFlags = t.hwnd ? t.flags : 0;
    track->hwndTrack = t.hwnd;
    track->dwHoverTime = t.hwnd ? t.hover_ms : 0;
    return TRUE;
  }
  HWND hwnd = track->hwndTrack;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const DWORD kinds = track->dwFlags & (TME_HOVER | TME_LEAVE);
  if (track->dwFlags & TME_CANCEL) {
    bool kill = false;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      MouseTrack& t = IS().track;
      if (t.hwnd == hwnd) {
        t.flags &= ~kinds;
        kill = !(t.flags & TME_HOVER);
        if (!(t.flags & (TME_HOVER | TME_LEAVE))) t = MouseTrack{};
      }
    }
    if (kill) KillTimer(hwnd, kHoverTimerId);
    return TRUE;
  }
  // The pointer must be over the window (client or non-client as asked),
  // otherwise a leave is posted at once.
  POINT pt;
  GetCursorPos(&pt);
  const LRESULT hit = DefaultHitTest(hwnd, pt);
  const bool nc = track->dwFlags & TME_NONCLIENT;
  const bool inside = WindowFromPoint(pt) == hwnd && ((hit == HTCLIENT) != nc);
  if (!inside) {
    if (track->dwFlags & TME_LEAVE) PostLeave(hwnd, nc);
    return TRUE;
  }
  DWORD hover = track->dwHoverTime == HOVER_DEFAULT ? kHoverDefaultMs : track->dwHoverTime;
  if (hover == 0) hover = kHoverDefaultMs;
  HWND previous = nullptr;
  bool prev_leave = false, prev_nc = false;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    MouseTrack& t = IS().track;
    if (t.hwnd && t.hwnd != hwnd) {
      previous = t.hwnd;
      prev_leave = t.flags & TME_LEAVE;
      prev_nc = t.flags & TME_NONCLIENT;
      t = MouseTrack{};
    }
    t.hwnd = hwnd;
    t.flags = (t.flags & (TME_HOVER | TME_LEAVE)) | kinds | (nc ? TME_NONCLIENT : 0);
    if (kinds & TME_HOVER) {
      t.hover_ms = hover;
      t.hover_pt = pt;
    }
  }
  if (previous) {
    KillTimer(previous, kHoverTimerId);
    if (prev_leave) PostLeave(previous, prev_nc);
  }
  if (kinds & TME_HOVER) StartHover(hwnd, hover);
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  HWND top;
  HWND h = FindTargetLocked(point, {}, &top);
  return h;
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto p = FindLocked(parent);
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!InRect(client, point) && parent != S().desktop) return nullptr;
  const POINT origin = ClientOriginLocked(*p);
  const POINT screen{point.x + origin.x, point.y + origin.y};
  for (HWND c : p->children) {
    auto cw = FindLocked(c);
    if (!cw) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(cw->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (cw->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (cw->ex_style & WS_EX_TRANSPARENT)) continue;
    if (InRect(ToScreenLocked(*cw, cw->window), screen) && InWindowRegionLocked(*cw, screen)) {
      return c;
    }
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

HWND RealChildWindowFromPoint(HWND parent, POINT point) {
  // Static group boxes are transparent to it in Win32; without them it is
  // the visible child under the point.
  HWND c = ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE);
  if (!c || c == parent) return c;
  POINT screen = point;
  ClientToScreen(parent, &screen);
  const LRESULT hit = DefaultHitTest(c, screen);
  return hit == HTTRANSPARENT ? parent : c;
}

BOOL MessageBeep(UINT type) {
  CurrentBackend().Beep(type);
  return TRUE;
}

BOOL Beep(DWORD frequency, DWORD) {
  CurrentBackend().Beep(0x10000u | (frequency & 0xFFFF));
  return TRUE;
}

}  // extern "C"
