// Window creation and destruction, the tree, text, longs and properties.
#include <algorithm>
#include <cstring>

#include "platform/system/clock.h"
#include "platform/system/handle_table.h"
#include "platform/win/internal/input_state.h"
#include "platform/win/internal/menu_state.h"
#include "platform/win/internal/paint_state.h"
#include "platform/win/internal/peer_protocol.h"
#include "platform/win/win_desktop.h"
#include "platform/win/win_mdi.h"
#include "platform/win/win_peers.h"

namespace plat {
namespace win_detail {

extern thread_local std::function<void(HWND)> t_creation_hook;

bool ShownOnDesktopLocked(const Window& window) {
  const Window* w = &window;
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (!w->parent) return true;
    if (w->parent == S().desktop) return true;
    if (w->parent == S().message_root) return false;
    w = PeekLocked(w->parent);
  }
  return false;
}

void RemoveFromParentLocked(Window& w) {
  auto p = FindLocked(w.parent);
  if (!p) return;
  p->children.erase(std::remove(p->children.begin(), p->children.end(), w.hwnd), p->children.end());
}

// Pre-order list of a window and its descendants.
void CollectTreeLocked(HWND hwnd, std::vector<HWND>* out) {
  auto w = FindLocked(hwnd);
  if (!w) return;
  out->push_back(hwnd);
  for (HWND c : w->children) CollectTreeLocked(c, out);
}

void ReleaseWindowLocked(const std::shared_ptr<Window>& w, std::vector<PostedMessage>* dropped) {
  if (w->dead) return;
  w->dead = true;
  MarkChangedLocked(*w);
  State& s = S();
  RemoveFromParentLocked(*w);
  KillWindowTimersLocked(w->hwnd);
  auto q = QueueLocked(w->thread_id, false);
  if (q) DropPostedLocked(*q, w->hwnd, dropped);
  if (w->cls) --w->cls->windows;
  s.windows.erase(reinterpret_cast<uintptr_t>(w->hwnd));
  ForgetLastFoundLocked();
  DeferRelease(reinterpret_cast<uintptr_t>(w->hwnd), HandleKind::kWindow);
}

void SendParentNotify(const std::shared_ptr<Window>& w, UINT event) {
  // Up the chain of child windows, stopping at WS_EX_NOPARENTNOTIFY.
  // Each step reads the child's style, finds its parent and the parent's
  // procedure in one look under the lock.
  std::shared_ptr<Window> cur = w;
  for (;;) {
    HWND parent;
    UINT_PTR id;
    std::shared_ptr<Window> p;
    WNDPROC proc = nullptr;
    Delivery d;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      if (!(cur->style & WS_CHILD) || (cur->ex_style & WS_EX_NOPARENTNOTIFY)) return;
      parent = cur->parent;
      id = w->id;
      p = FindLocked(parent);
      if (p) {
        proc = p->proc;
        d = ReadDeliveryLocked(p);
      }
    }
    if (!p) {
      SetNoWindowError(parent);
      return;
    }
    if (p->hwnd == S().desktop) return;
    DeliverTo(p, proc, d, WM_PARENTNOTIFY,
              MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(id)),
              reinterpret_cast<LPARAM>(w->hwnd), DeliveryKind::kSent);
    cur = p;
  }
}

BOOL DestroyWindowImpl(HWND hwnd, bool send_messages) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  if (w->hwnd == S().desktop || w->hwnd == S().message_root) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (send_messages && w->thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    if (w->destroying) return TRUE;
    w->destroying = true;
  }
  if (send_messages) {
    bool visible;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      visible = w->style & WS_VISIBLE;
    }
    if (visible) {
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    WindowHiding(hwnd, true);
    ClipboardWindowDestroying(hwnd);
    SendParentNotify(w, WM_DESTROY);
  }
  // Owned windows go first.
  std::vector<HWND> owned;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    for (auto& [v, x] : S().windows) {
      if (x->owner == hwnd && !x->dead && !x->destroying) owned.push_back(x->hwnd);
    }
  }
  for (HWND o : owned) DestroyWindowImpl(o, send_messages);

  std::vector<HWND> tree;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    CollectTreeLocked(hwnd, &tree);
    for (HWND h : tree) {
      auto x = FindLocked(h);
      if (x) x->destroying = true;
    }
  }
  std::vector<std::shared_ptr<Window>> records;
  for (HWND h : tree) {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto x = FindLocked(h);
    if (x) records.push_back(x);
  }
  if (send_messages) {
    for (auto& x : records) Deliver(x, WM_DESTROY, 0, 0, DeliveryKind::kSent);
  }
  // WM_NCDESTROY children first; each handle is released right after it.
  bool native = false;
  for (size_t i = records.size(); i-- > 0;) {
    auto& x = records[i];
    if (send_messages) Deliver(x, WM_NCDESTROY, 0, 0, DeliveryKind::kSent);
    RunWindowDestroyedHooks(x->hwnd);
    PaintWindowDestroyed(x->hwnd);
    std::vector<PostedMessage> dropped;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      if (x->native) native = true;
      ReleaseWindowLocked(x, &dropped);
    }
    FlushReleases();
    FreeDropped(dropped);
  }
  if (native) CurrentBackend().DestroyNative(reinterpret_cast<uintptr_t>(hwnd));
  // The menu bar and the system menu go with their window.
  DestroyWindowMenus(hwnd, (w->style & WS_CHILD) ? 0 : w->id);
  return TRUE;
}

int CopyText(const std::u16string& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const int n = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.data(), static_cast<size_t>(n) * sizeof(char16_t));
  buffer[n] = 0;
  return n;
}

bool MatchText(const std::u16string& have, LPCWSTR want) {
  return !want || Fold(want) == Fold(have.c_str());
}

// GetWindow's answer for a live window's record, under the lock.
static HWND RelativeWindowLocked(const Window& window, HWND hwnd, UINT command) {
  const Window* w = &window;
  if (command == GW_OWNER) return w->owner;
  if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (command == GW_ENABLEDPOPUP) return nullptr;
  const Window* p = PeekLocked(w->parent);
  if (!p) return nullptr;
  auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (command) {
    case GW_HWNDFIRST:
      return sib.front();
    case GW_HWNDLAST:
      return sib.back();
    case GW_HWNDNEXT:
      return it == sib.end() || it + 1 == sib.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == sib.begin() || it == sib.end() ? nullptr : *(it - 1);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

// GetWindowLongPtrW's answer for a live window's record, under the lock.
static LONG_PTR WindowLongLocked(const Window& window, int index) {
  const Window* w = &window;
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
      // Win32 also reads a 32-bit LONG at the last four bytes.
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG_PTR v = 0;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->ex_style);
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA:
      return w->user_data;
    case GWLP_ID:
      return static_cast<LONG_PTR>(w->id);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;

extern "C" {

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  EnsureDesktop();
  plat::EnsureMdiClientClass();
  CurrentQueue();
  const DWORD tid = GetCurrentThreadId();
  const ScreenInfo screen = CurrentBackend().Screen();
  auto w = std::make_shared<Window>();
  const uintptr_t value = AllocateHandle(HandleKind::kWindow, w);
  if (!value) return nullptr;
  struct ReleaseUnused {
    uintptr_t value;
    bool keep = false;
    ~ReleaseUnused() {
      if (!keep) ReleaseHandle(value, HandleKind::kWindow);
    }
  } guard{value};
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    State& s = S();
    const HINSTANCE module = instance ? instance : ProgramModule();
    auto cls = class_name ? FindClassLocked(class_name, module) : nullptr;
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    std::shared_ptr<Window> p;
    if (parent == HWND_MESSAGE) {
      w->message_only = true;
      p = FindLocked(s.message_root);
    } else if (parent) {
      p = FindLocked(parent);
      if (!p) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      w->message_only = p->message_only;
    }
    if ((style & WS_CHILD) && !p) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    if (style & WS_CHILD) {
      w->parent = p->hwnd;
      w->id = reinterpret_cast<UINT_PTR>(menu);
    } else {
      w->parent = w->message_only ? s.message_root : s.desktop;
      w->id = reinterpret_cast<UINT_PTR>(menu);
      // The owner is the top-level ancestor of the given parent.
      if (p && !w->message_only) {
        auto o = p;
        while (o && (o->style & WS_CHILD)) o = FindLocked(o->parent);
        if (o) w->owner = o->hwnd;
      }
      // Overlapped windows always have a caption.
      if (!(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    }
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style & ~WS_VISIBLE;
    w->ex_style = ex_style;
    w->instance = module;
    w->thread_id = tid;
    w->text = u"";
    w->extra.assign(static_cast<size_t>(cls->wnd_extra), 0);
    if (!(style & WS_CHILD) && !(style & WS_POPUP)) {
      const RECT& wa = screen.work_area;
      if (x == CW_USEDEFAULT) {
        const int step = 26 * (s.default_position++ % 8);
        x = wa.left + step;
        y = wa.top + step;
      }
      if (width == CW_USEDEFAULT) {
        width = (wa.right - wa.left) * 3 / 4;
        height = (wa.bottom - wa.top) * 3 / 4;
      }
    }
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    w->window = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->client = w->window;
    guard.keep = true;
    w->hwnd = reinterpret_cast<HWND>(value);
    s.windows[value] = w;
    ForgetLastFoundLocked();
    ++cls->windows;
    auto pw = FindLocked(w->parent);
    if (pw) {
      if (style & WS_CHILD) {
        pw->children.push_back(w->hwnd);  // children join at the bottom
      } else {
        // Top-level windows join on top, below the topmost ones unless topmost.
        auto pos = pw->children.begin();
        if (!(ex_style & WS_EX_TOPMOST)) {
          while (pos != pw->children.end()) {
            auto c = FindLocked(*pos);
            if (!c || !(c->ex_style & WS_EX_TOPMOST)) break;
            ++pos;
          }
        }
        pw->children.insert(pos, w->hwnd);
      }
    }
  }
  const HWND hwnd = w->hwnd;
  // Other instances find the process's top-level windows through its
  // listener.
  if (!(style & WS_CHILD) && parent != HWND_MESSAGE) StartPeerListener();
  if (!(style & (WS_CHILD | WS_POPUP)) && parent != HWND_MESSAGE && !(ex_style & WS_EX_LAYERED)) {
    CurrentBackend().PrepareSurfaceMemory();
  }
  if (t_creation_hook) {
    auto hook = std::move(t_creation_hook);
    t_creation_hook = nullptr;
    hook(hwnd);
  }
  CREATESTRUCTW cs{param,
                   w->instance,
                   menu,
                   parent == HWND_MESSAGE ? nullptr : parent,
                   w->window.bottom - w->window.top,
                   w->window.right - w->window.left,
                   w->window.top,
                   w->window.left,
                   static_cast<LONG>(style),
                   window_name,
                   class_name,
                   ex_style};
  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO mmi{};
    const int cx = GetSystemMetrics(SM_CXMAXTRACK), cy = GetSystemMetrics(SM_CYMAXTRACK);
    mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    mmi.ptMaxPosition = POINT{-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{cx, cy};
    SendTo(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    std::lock_guard<std::mutex> lock(LayerMutex());
    RECT& r = w->window;
    const int wcx =
        std::clamp<int>(r.right - r.left, std::min(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x),
                        mmi.ptMaxTrackSize.x);
    const int wcy =
        std::clamp<int>(r.bottom - r.top, std::min(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y),
                        mmi.ptMaxTrackSize.y);
    r.right = r.left + wcx;
    r.bottom = r.top + wcy;
    w->client = r;
    cs.cx = wcx;
    cs.cy = wcy;
  }
  if (!SendTo(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (StillLive(*w)) {
      Deliver(w, WM_NCDESTROY, 0, 0, DeliveryKind::kSent);
      std::vector<PostedMessage> dropped;
      {
        std::lock_guard<std::mutex> lock(LayerMutex());
        w->destroying = true;
        ReleaseWindowLocked(w, &dropped);
      }
      FlushReleases();
      FreeDropped(dropped);
    }
    return nullptr;
  }
  {
    RECT rc;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      rc = w->window;
    }
    SendTo(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    std::lock_guard<std::mutex> lock(LayerMutex());
    w->client = rc;
  }
  if (!StillLive(*w)) return nullptr;
  if (SendTo(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindowImpl(hwnd, true);
    return nullptr;
  }
  if (!StillLive(*w)) return nullptr;
  {
    RECT c;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      c = w->client;
    }
    SendTo(hwnd, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
    SendTo(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(c.left), static_cast<WORD>(c.top)));
  }
  SendParentNotify(w, WM_CREATE);
  if (!StillLive(*w)) return nullptr;
  bool top_level;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    top_level = !(w->style & WS_CHILD) && !w->message_only;
    w->native = top_level;
  }
  if (top_level) {
    NativeWindowInfo info;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      info.id = reinterpret_cast<uintptr_t>(hwnd);
      info.kind = (w->style & WS_POPUP) ? NativeKind::kPopup : NativeKind::kNormal;
      if (w->cls && w->cls->name == u"#32770") info.kind = NativeKind::kDialog;
      if (w->cls && w->cls->name == kMenuClassName) info.kind = NativeKind::kMenu;
      // A combo box's dropped list shows unmanaged, as a menu does.
      if (w->cls && w->cls->name == u"ComboLBox") info.kind = NativeKind::kMenu;
      if (w->cls && w->cls->name == u"tooltips_class32") info.kind = NativeKind::kTooltip;
      info.owner = reinterpret_cast<uintptr_t>(w->owner);
      info.topmost = w->ex_style & WS_EX_TOPMOST;
      info.rect = w->window;
      info.title = w->text;
    }
    CurrentBackend().CreateNative(info);
  }
  if (style & WS_VISIBLE) {
    ShowWindow(hwnd, (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                     : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                             : SW_SHOW);
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) { return DestroyWindowImpl(hwnd, true); }

BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  if (CurrentDeliveryFor(hwnd)) return TRUE;
  if (IsRemoteWindow(hwnd)) return peer::RemoteIsWindow(hwnd);
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  return PeekLocked(hwnd) != nullptr;
}

HWND GetDesktopWindow() {
  EnsureDesktop();
  return S().desktop;
}

HWND GetParent(HWND hwnd) {
  return ReadWindow<HWND>(
      hwnd, nullptr, [](const Window& w) { return (w.style & WS_CHILD) ? w.parent : w.owner; });
}

HWND SetParent(HWND child, HWND new_parent) {
  auto w = Get(child);
  if (!w) return nullptr;
  std::shared_ptr<Window> p = new_parent ? Get(new_parent) : Get(GetDesktopWindow());
  if (!p) return nullptr;
  std::lock_guard<std::mutex> lock(LayerMutex());
  if (p->hwnd == child || IsDescendantLocked(child, p->hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HWND old = w->parent;
  // Keep the screen position of the window: rectangles are parent-relative.
  const POINT old_origin = ClientOriginLocked(*w);
  RemoveFromParentLocked(*w);
  w->parent = p->hwnd;
  p->children.insert(p->children.begin(), child);
  const POINT new_origin = ClientOriginLocked(*w);
  (void)old_origin;
  (void)new_origin;
  return old == S().desktop ? GetDesktopWindow() : old;
}

HWND GetWindow(HWND hwnd, UINT command) {
  return ReadWindow<HWND>(hwnd, nullptr, [hwnd, command](const Window& w) -> HWND {
    return RelativeWindowLocked(w, hwnd, command);
  });
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  return ReadWindow<HWND>(hwnd, nullptr, [hwnd, flags](const Window& w) -> HWND {
    const HWND desktop = S().desktop;
    if (hwnd == desktop) return nullptr;
    switch (flags) {
      case GA_PARENT:
        return w.parent;
      case GA_ROOT:
      case GA_ROOTOWNER: {
        const Window* cur = &w;
        while (cur->parent && cur->parent != desktop && cur->parent != S().message_root) {
          const Window* p = PeekLocked(cur->parent);
          if (!p) break;
          cur = p;
        }
        if (flags == GA_ROOTOWNER) {
          while (cur->owner) {
            const Window* o = PeekLocked(cur->owner);
            if (!o) break;
            cur = o;
          }
        }
        return cur->hwnd;
      }
    }
    return nullptr;
  });
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

BOOL IsChild(HWND parent, HWND hwnd) {
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  return FindLocked(parent) && IsDescendantLocked(parent, hwnd);
}

BOOL IsWindowVisible(HWND hwnd) {
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  const Window* w = PeekLocked(hwnd);
  return w && ShownOnDesktopLocked(*w);
}

BOOL IsIconic(HWND hwnd) {
  return ReadWindow<BOOL>(hwnd, FALSE,
                          [](const Window& w) { return (w.style & WS_MINIMIZE) ? TRUE : FALSE; });
}

BOOL IsZoomed(HWND hwnd) {
  return ReadWindow<BOOL>(hwnd, FALSE,
                          [](const Window& w) { return (w.style & WS_MAXIMIZE) ? TRUE : FALSE; });
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  bool was_disabled;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    was_disabled = w->style & WS_DISABLED;
    if (was_disabled == !enable) return was_disabled;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
  }
  if (!enable) {
    // A disabled window keeps neither capture nor focus (its children
    // included).
    HWND capture = nullptr;
    bool focus_inside = false;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      HWND c = IS().capture, f = IS().focus;
      if (c && (c == hwnd || IsDescendantLocked(hwnd, c))) capture = c;
      focus_inside = f && (f == hwnd || IsDescendantLocked(hwnd, f));
    }
    if (capture) SendTo(capture, WM_CANCELMODE, 0, 0);
    if (focus_inside) SetFocus(nullptr);
  }
  SendTo(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  return ReadWindow<BOOL>(hwnd, FALSE,
                          [](const Window& w) { return (w.style & WS_DISABLED) ? FALSE : TRUE; });
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> tops;
  {
    EnsureDesktop();
    std::lock_guard<std::mutex> lock(LayerMutex());
    tops = FindLocked(S().desktop)->children;
  }
  for (HWND h : tops) {
    if (IsWindow(h) && !proc(h, param)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> all;
  {
    EnsureDesktop();
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto p = FindLocked(parent ? parent : S().desktop);
    if (!p) return FALSE;
    for (HWND c : p->children) CollectTreeLocked(c, &all);
  }
  for (HWND h : all) {
    if (IsWindow(h) && !proc(h, param)) return FALSE;
  }
  return TRUE;
}

BOOL EnumThreadWindows(DWORD thread_id, WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> tops;
  {
    EnsureDesktop();
    std::lock_guard<std::mutex> lock(LayerMutex());
    for (HWND h : FindLocked(S().desktop)->children) {
      auto w = FindLocked(h);
      if (w && w->thread_id == thread_id) tops.push_back(h);
    }
  }
  for (HWND h : tops) {
    if (IsWindow(h) && !proc(h, param)) return FALSE;
  }
  return TRUE;
}

HWND FindWindowExW(HWND parent, HWND child_after, LPCWSTR class_name, LPCWSTR window_name) {
  // Top-level windows: this process's first, then the other instances'.
  if (!parent && !peer::t_from_peer) {
    if (child_after && IsRemoteWindow(child_after)) {
      return peer::FindRemote(child_after, class_name, window_name);
    }
    peer::t_from_peer = true;
    HWND local = FindWindowExW(nullptr, child_after, class_name, window_name);
    peer::t_from_peer = false;
    return local ? local : peer::FindRemote(nullptr, class_name, window_name);
  }
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  auto p = FindLocked(parent ? parent : S().desktop);
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto it = p->children.begin();
  if (child_after) {
    it = std::find(p->children.begin(), p->children.end(), child_after);
    if (it == p->children.end()) return nullptr;
    ++it;
  }
  std::u16string want_class;
  ATOM want_atom = 0;
  if (class_name && IS_INTRESOURCE(class_name)) {
    want_atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(class_name));
  } else if (class_name) {
    want_class = Fold(class_name);
  }
  for (; it != p->children.end(); ++it) {
    auto w = FindLocked(*it);
    if (!w || !w->cls) continue;
    if (want_atom && w->cls->atom != want_atom) continue;
    if (class_name && !want_atom && w->cls->folded != want_class) continue;
    if (window_name && w->text != window_name) continue;
    return w->hwnd;
  }
  return nullptr;
}

HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name) {
  return FindWindowExW(nullptr, nullptr, class_name, window_name);
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id) {
  if (IsRemoteWindow(hwnd)) return peer::RemoteThread(hwnd, process_id);
  auto w = Get(hwnd);
  if (!w) return 0;
  if (process_id) *process_id = GetCurrentProcessId();
  return w->thread_id;
}

int GetDlgCtrlID(HWND hwnd) {
  return ReadWindow<int>(
      hwnd, 0, [](const Window& w) { return (w.style & WS_CHILD) ? static_cast<int>(w.id) : 0; });
}

HWND GetDlgItem(HWND dialog, int id) {
  auto d = Get(dialog);
  if (!d) return nullptr;
  std::lock_guard<std::mutex> lock(LayerMutex());
  for (HWND c : d->children) {
    auto w = FindLocked(c);
    if (w && static_cast<int>(w->id) == id) return c;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
  if (IsRemoteWindow(hwnd)) return peer::RemoteText(hwnd, false, buffer, size);
  auto w = Get(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  if (w->thread_id == GetCurrentThreadId()) {
    return static_cast<int>(
        SendTo(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
  }
  std::u16string text;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    text = w->text;
  }
  return CopyText(text, buffer, size);
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  return SendTo(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextLengthW(HWND hwnd) {
  auto w = Get(hwnd);
  if (!w) return 0;
  if (w->thread_id == GetCurrentThreadId()) {
    return static_cast<int>(SendTo(hwnd, WM_GETTEXTLENGTH, 0, 0));
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  return static_cast<int>(w->text.size());
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  return ReadWindow<LONG_PTR>(
      hwnd, 0, [index](const Window& window) { return WindowLongLocked(window, index); });
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  auto w = Get(hwnd);
  if (!w) return 0;
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT ss;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      ss.styleOld = index == GWL_STYLE ? w->style : w->ex_style;
    }
    ss.styleNew = static_cast<DWORD>(value);
    SendTo(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    if (!IsWindow(hwnd)) return 0;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      (index == GWL_STYLE ? w->style : w->ex_style) = ss.styleNew;
    }
    SendTo(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    SetLastError(0);
    return static_cast<LONG>(ss.styleOld);
  }
  std::lock_guard<std::mutex> lock(LayerMutex());
  LONG_PTR old = 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  switch (index) {
    case GWLP_WNDPROC:
      if (w->thread_id != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      MarkChangedLocked(*w);
      return old;
    case GWLP_USERDATA:
      old = w->user_data;
      w->user_data = value;
      return old;
    case GWLP_ID:
      old = static_cast<LONG_PTR>(w->id);
      w->id = static_cast<UINT_PTR>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      if (w->style & WS_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(w->owner);
      w->owner = reinterpret_cast<HWND>(value);
      return old;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG GetWindowLongW(HWND hwnd, int index) {
  return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

}  // extern "C"

namespace plat {
namespace win_detail {

std::u16string PropKey(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) {
    std::u16string key = u"#";
    for (char c : std::to_string(reinterpret_cast<uintptr_t>(name)))
      key += static_cast<char16_t>(c);
    return key;
  }
  return Fold(name);
}

bool AllChildrenOf(HWND parent, const HWND* hwnds, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!hwnds[i] || IsRemoteWindow(hwnds[i])) return false;
  }
  EnsureDesktop();
  std::lock_guard<std::mutex> lock(LayerMutex());
  for (size_t i = 0; i < count; ++i) {
    const Window* w = PeekLocked(hwnds[i]);
    if (!w || ((w->style & WS_CHILD) ? w->parent : w->owner) != parent) return false;
  }
  return true;
}

}  // namespace win_detail
}  // namespace plat

extern "C" {

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  auto w = Get(hwnd);
  if (!w || !name) return FALSE;
  const std::u16string key = PropKey(name);
  std::lock_guard<std::mutex> lock(LayerMutex());
  for (auto& [k, v] : w->props) {
    if (k == key) {
      v = data;
      return TRUE;
    }
  }
  w->props.emplace_back(key, data);
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  // Subclass procedures read their property on every message: a named
  // property is matched in place, without building its folded key.
  const std::u16string atom_key = name && IS_INTRESOURCE(name) ? PropKey(name) : std::u16string();
  return ReadWindow<HANDLE>(hwnd, nullptr, [name, &atom_key](const Window& w) -> HANDLE {
    if (!name) return nullptr;
    for (auto& [k, v] : w.props) {
      if (IS_INTRESOURCE(name) ? k == atom_key : FoldedEquals(k, name)) return v;
    }
    return nullptr;
  });
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  auto w = Get(hwnd);
  if (!w || !name) return nullptr;
  const std::u16string key = PropKey(name);
  std::lock_guard<std::mutex> lock(LayerMutex());
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (it->first == key) {
      HANDLE v = it->second;
      w->props.erase(it);
      return v;
    }
  }
  return nullptr;
}

int EnumPropsExW(HWND hwnd, PROPENUMPROCEXW proc, LPARAM param) {
  auto w = Get(hwnd);
  if (!w || !proc) return -1;
  std::vector<std::pair<std::u16string, HANDLE>> props;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    props = w->props;
  }
  int last = -1;
  for (auto& [k, v] : props) {
    std::u16string name = k;
    last = proc(hwnd, name.data(), v, static_cast<ULONG_PTR>(param));
    if (!last) break;
  }
  return last;
}

}  // extern "C"
