// Monitors over the backend's list, window placement and ShowWindowAsync.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gdi/gdi_region.h"
#include "platform/win/internal/monitor_state.h"
#include "platform/win/internal/window_manager.h"

namespace plat {
namespace win_detail {
namespace monitor_detail {

// The list as last handed out, with a handle per monitor. When the
// backend's list changes the old handles are released, so they fail.
struct MonitorTable {
  std::mutex mutex;
  std::vector<MonitorDesc> list;
  std::vector<uintptr_t> handles;
};

MonitorTable& Table() {
  static MonitorTable* t = new MonitorTable();
  return *t;
}

struct MonitorObject : HandleObject {};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameList(const std::vector<MonitorDesc>& a, const std::vector<MonitorDesc>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameRect(a[i].rect, b[i].rect) || !SameRect(a[i].work, b[i].work) ||
        a[i].primary != b[i].primary) {
      return false;
    }
  }
  return true;
}

long long Area(const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  return static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Squared distance from a rectangle to a monitor (0 when they meet).
long long Distance(const RECT& r, const RECT& m) {
  const long long dx = r.right <= m.left   ? m.left - r.right + 1
                       : r.left >= m.right ? r.left - m.right + 1
                                           : 0;
  const long long dy = r.bottom <= m.top   ? m.top - r.bottom + 1
                       : r.top >= m.bottom ? r.top - m.bottom + 1
                                           : 0;
  return dx * dx + dy * dy;
}

}  // namespace monitor_detail

using namespace monitor_detail;

std::vector<MonitorDesc> CurrentMonitors(std::vector<uintptr_t>* handles) {
  std::vector<MonitorDesc> now = CurrentBackend().Monitors();
  if (now.empty()) {
    const ScreenInfo s = CurrentBackend().Screen();
    now.push_back(MonitorDesc{RECT{0, 0, s.width, s.height}, s.work_area, true});
  }
  // Exactly one primary monitor: the first marked one, else the first.
  bool seen = false;
  for (auto& m : now) {
    if (m.primary && !seen) {
      seen = true;
    } else {
      m.primary = false;
    }
  }
  if (!seen) now[0].primary = true;
  MonitorTable& t = Table();
  std::vector<uintptr_t> released;
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    if (!SameList(now, t.list) || t.handles.size() != now.size()) {
      released = t.handles;
      t.handles.clear();
      for (size_t i = 0; i < now.size(); ++i) {
        t.handles.push_back(
            AllocateHandle(HandleKind::kMonitor, std::make_shared<MonitorObject>()));
      }
      t.list = now;
    }
    if (handles) *handles = t.handles;
  }
  for (uintptr_t h : released) ReleaseHandle(h, HandleKind::kMonitor);
  return now;
}

int NearestMonitor(const std::vector<MonitorDesc>& list, const RECT& r, DWORD flags) {
  long long best_area = 0;
  int best = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const long long a = Area(Intersect(r, list[i].rect));
    if (a > best_area) {
      best_area = a;
      best = static_cast<int>(i);
    }
  }
  if (best >= 0) return best;
  // A point or an empty rectangle inside a monitor.
  for (size_t i = 0; i < list.size(); ++i) {
    const RECT& m = list[i].rect;
    if (r.left >= m.left && r.left < m.right && r.top >= m.top && r.top < m.bottom) {
      return static_cast<int>(i);
    }
  }
  if (flags == MONITOR_DEFAULTTONULL) return -1;
  if (flags == MONITOR_DEFAULTTOPRIMARY) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].primary) return static_cast<int>(i);
    }
    return 0;
  }
  long long best_d = LLONG_MAX;
  for (size_t i = 0; i < list.size(); ++i) {
    const long long d = Distance(r, list[i].rect);
    if (d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

MonitorDesc MonitorForRect(const RECT& r) {
  const std::vector<MonitorDesc> list = CurrentMonitors(nullptr);
  return list[static_cast<size_t>(NearestMonitor(list, r, MONITOR_DEFAULTTONEAREST))];
}

MonitorDesc PrimaryMonitor() {
  for (const MonitorDesc& m : CurrentMonitors(nullptr)) {
    if (m.primary) return m;
  }
  return CurrentMonitors(nullptr)[0];
}

RECT VirtualScreen() {
  const std::vector<MonitorDesc> list = CurrentMonitors(nullptr);
  RECT r = list[0].rect;
  for (const MonitorDesc& m : list) {
    r.left = std::min(r.left, m.rect.left);
    r.top = std::min(r.top, m.rect.top);
    r.right = std::max(r.right, m.rect.right);
    r.bottom = std::max(r.bottom, m.rect.bottom);
  }
  return r;
}

int MonitorCount() { return static_cast<int>(CurrentMonitors(nullptr).size()); }

namespace monitor_detail {

HMONITOR Pick(const RECT& r, DWORD flags) {
  std::vector<uintptr_t> handles;
  const std::vector<MonitorDesc> list = CurrentMonitors(&handles);
  const int i = NearestMonitor(list, r, flags);
  if (i < 0 || static_cast<size_t>(i) >= handles.size()) return nullptr;
  return reinterpret_cast<HMONITOR>(handles[static_cast<size_t>(i)]);
}

// A live handle's monitor, or false.
bool Describe(HMONITOR monitor, MonitorDesc* out, int* index) {
  std::vector<uintptr_t> handles;
  const std::vector<MonitorDesc> list = CurrentMonitors(&handles);
  for (size_t i = 0; i < handles.size(); ++i) {
    if (handles[i] == reinterpret_cast<uintptr_t>(monitor)) {
      *out = list[i];
      *index = static_cast<int>(i);
      return true;
    }
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

// Workspace coordinates: relative to the work area of the primary monitor.
POINT WorkspaceOffset(HWND hwnd) {
  if (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) return POINT{0, 0};
  const RECT work = PrimaryMonitor().work;
  return POINT{work.left, work.top};
}

RECT Offset(RECT r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}

// The layer's message that carries a ShowWindowAsync command to the
// window's thread (a sent notification, run inside that thread's next
// retrieval); DefWindowProcW carries it out.
constexpr UINT kShowAsyncMessage = 0x0399;

}  // namespace monitor_detail

bool DefShowAsync(HWND hwnd, UINT message, WPARAM wParam) {
  if (message != monitor_detail::kShowAsyncMessage) return false;
  ShowWindow(hwnd, static_cast<int>(wParam));
  return true;
}

}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;
using namespace plat::win_detail::monitor_detail;

extern "C" {

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  return Pick(RECT{point.x, point.y, point.x, point.y}, flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Pick(*rect, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return nullptr;
  // A minimised window counts where it will be restored.
  if (IsIconic(hwnd)) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (GetWindowPlacement(hwnd, &wp)) {
      const POINT o = WorkspaceOffset(hwnd);
      r = Offset(wp.rcNormalPosition, o.x, o.y);
    }
  }
  return Pick(r, flags);
}

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
  if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MonitorDesc m;
  int index = 0;
  if (!Describe(monitor, &m, &index)) return FALSE;
  info->rcMonitor = m.rect;
  info->rcWork = m.work;
  info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXW)) {
    auto* ex = static_cast<MONITORINFOEXW*>(info);
    const std::u16string name = u"\\\\.\\DISPLAY" + [index] {
      std::u16string n;
      for (char c : std::to_string(index + 1)) n += static_cast<char16_t>(c);
      return n;
    }();
    std::memset(ex->szDevice, 0, sizeof ex->szDevice);
    std::copy(name.begin(), name.end(), ex->szDevice);
  }
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<uintptr_t> handles;
  const std::vector<MonitorDesc> list = CurrentMonitors(&handles);
  // The area to enumerate, in screen coordinates, and the DC's origin.
  POINT origin{0, 0};
  RECT area = VirtualScreen();
  if (dc) {
    RECT box;
    if (GetClipBox(dc, &box) == ERROR) return FALSE;
    HWND w = WindowFromDC(dc);
    if (w) ClientToScreen(w, &origin);
    area = Offset(box, origin.x, origin.y);
  }
  if (clip) area = Intersect(area, Offset(*clip, origin.x, origin.y));
  for (size_t i = 0; i < list.size() && i < handles.size(); ++i) {
    RECT hit = Intersect(area, list[i].rect);
    if (Area(hit) == 0) continue;
    // Without a DC the callback gets the monitor's rectangle (clipped to
    // the rectangle given); with one, the part in the DC's coordinates.
    RECT r = dc ? Offset(hit, -origin.x, -origin.y) : (clip ? hit : list[i].rect);
    if (!proc(reinterpret_cast<HMONITOR>(handles[i]), dc, &r, data)) return TRUE;
  }
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  if (!wp || wp->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT normal;
  DWORD style;
  RECT window;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    style = w->style;
    window = w->window;
    normal = (style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->restore : w->window;
  }
  const POINT o = WorkspaceOffset(hwnd);
  wp->flags = 0;
  wp->showCmd = (style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                        : SW_SHOWNORMAL;
  wp->ptMinPosition = (style & WS_MINIMIZE) ? POINT{window.left, window.top} : POINT{-1, -1};
  wp->ptMaxPosition = (style & WS_MAXIMIZE) ? POINT{window.left, window.top} : POINT{-1, -1};
  wp->rcNormalPosition = Offset(normal, -o.x, -o.y);
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  if (!wp || wp->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const POINT o = WorkspaceOffset(hwnd);
  RECT normal = Offset(wp->rcNormalPosition, o.x, o.y);
  // A rectangle that lies off every monitor comes back into the work area
  // of the nearest one, shifted first and shrunk only when too big.
  if (!Pick(normal, MONITOR_DEFAULTTONULL)) {
    const RECT work = MonitorForRect(normal).work;
    const int width = std::min(normal.right - normal.left, work.right - work.left);
    const int height = std::min(normal.bottom - normal.top, work.bottom - work.top);
    const int x = std::clamp(normal.left, work.left, work.right - width);
    const int y = std::clamp(normal.top, work.top, work.bottom - height);
    normal = RECT{x, y, x + width, y + height};
  }
  DWORD style;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    style = w->style;
  }
  if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    std::lock_guard<std::mutex> lock(LayerMutex());
    w->restore = normal;
  } else {
    SetWindowPos(hwnd, nullptr, normal.left, normal.top, normal.right - normal.left,
                 normal.bottom - normal.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  int command = static_cast<int>(wp->showCmd);
  if (command == SW_MINIMIZE && !(style & WS_VISIBLE)) command = SW_SHOWMINNOACTIVE;
  ShowWindow(hwnd, command);
  // The restored rectangle is the one given, whatever state the window
  // came from.
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    style = w->style;
    if (style & (WS_MINIMIZE | WS_MAXIMIZE)) w->restore = normal;
  }
  return TRUE;
}

BOOL ShowWindowAsync(HWND hwnd, int command) {
  auto w = Get(hwnd);
  if (!w) return FALSE;
  DWORD thread;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    thread = w->thread_id;
  }
  if (thread == GetCurrentThreadId()) return ShowWindow(hwnd, command);
  if (command < SW_HIDE || command > SW_FORCEMINIMIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return SendNotifyMessageW(hwnd, kShowAsyncMessage, static_cast<WPARAM>(command), 0);
}

}  // extern "C"
