// Timers on plat::Clock and the per-thread hook chains.
#include <algorithm>

#include "platform/system/clock.h"
#include "platform/system/handle_table.h"
#include "platform/win/internal/window_manager.h"

namespace plat {
namespace win_detail {

constexpr UINT_PTR kFirstThreadTimerId = 0x8000;

UINT ClampPeriod(UINT ms) {
  if (ms < USER_TIMER_MINIMUM) return USER_TIMER_MINIMUM;
  if (ms > USER_TIMER_MAXIMUM) return USER_TIMER_MAXIMUM;
  return ms;
}

void KillWindowTimersLocked(HWND hwnd) {
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [hwnd](const Timer& x) { return x.hwnd == hwnd; }),
          t.end());
}

bool TakeTimerLocked(DWORD thread_id, HWND filter, UINT min, UINT max, bool remove, MSG* msg) {
  if (!(min == 0 && max == 0) && (WM_TIMER < min || WM_TIMER > max)) return false;
  const uint64_t now = CurrentClock().MonotonicMs();
  Timer* best = nullptr;
  for (Timer& t : S().timers) {
    if (t.thread_id != thread_id || t.due > now) continue;
    if (filter == reinterpret_cast<HWND>(-1)
            ? t.hwnd != nullptr
            : (filter && t.hwnd != filter && !IsDescendantLocked(filter, t.hwnd))) {
      continue;
    }
    if (!best || t.due < best->due) best = &t;
  }
  if (!best) return false;
  *msg = MSG{best->hwnd,
             WM_TIMER,
             best->id,
             reinterpret_cast<LPARAM>(best->proc),
             static_cast<DWORD>(now),
             PointerPosition()};
  if (remove) best->due = now + best->period;
  return true;
}

uint64_t NextTimerDueLocked(DWORD thread_id) {
  uint64_t due = UINT64_MAX;
  for (const Timer& t : S().timers) {
    if (t.thread_id == thread_id) due = std::min(due, t.due);
  }
  return due;
}

bool IsTimerProcLocked(DWORD thread_id, HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  for (const Timer& t : S().timers) {
    if (t.thread_id == thread_id && t.hwnd == hwnd && t.id == id && t.proc == proc) return true;
  }
  return false;
}

// The chains a thread is walking: each call walks a snapshot of the chain
// taken when it started, so unhooking inside a hook is safe.
struct HookWalk {
  std::vector<std::shared_ptr<Hook>> chain;
  size_t index;
};
thread_local std::vector<HookWalk> t_walks;
void TouchHookWalks() { t_walks.reserve(2); }

LRESULT CallFrom(size_t walk_index, size_t start, int code, WPARAM wParam, LPARAM lParam,
                 bool* any) {
  for (size_t i = start; i < t_walks[walk_index].chain.size(); ++i) {
    std::shared_ptr<Hook> hook = t_walks[walk_index].chain[i];
    bool alive;
    {
      std::lock_guard<std::mutex> lock(LayerMutex());
      alive = hook->alive;
    }
    if (!alive) continue;
    if (any) *any = true;
    t_walks[walk_index].index = i;
    return hook->proc(code, wParam, lParam);
  }
  return 0;
}

LRESULT CallHooks(int type, int code, WPARAM wParam, LPARAM lParam, bool* any) {
  *any = false;
  HookWalk walk;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    const DWORD tid = GetCurrentThreadId();
    for (auto& h : S().hooks) {
      if (h->alive && h->type == type && h->thread_id == tid) walk.chain.push_back(h);
    }
  }
  if (walk.chain.empty()) return 0;
  walk.index = 0;
  t_walks.push_back(std::move(walk));
  const size_t me = t_walks.size() - 1;
  const LRESULT r = CallFrom(me, 0, code, wParam, lParam, any);
  t_walks.pop_back();
  return r;
}

void RemoveThreadHooksLocked(DWORD thread_id) {
  auto& hooks = S().hooks;
  for (auto& h : hooks) {
    if (h->thread_id == thread_id && h->alive) {
      h->alive = false;
      DeferRelease(reinterpret_cast<uintptr_t>(h->handle), HandleKind::kHook);
    }
  }
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(),
                             [thread_id](const auto& h) { return h->thread_id == thread_id; }),
              hooks.end());
}

}  // namespace win_detail
}  // namespace plat

using namespace plat;
using namespace plat::win_detail;

extern "C" {

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  const DWORD tid = GetCurrentThreadId();
  std::shared_ptr<Queue> q = CurrentQueue();
  UINT_PTR result = 0;
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    State& s = S();
    const uint64_t now = CurrentClock().MonotonicMs();
    const UINT period = ClampPeriod(elapse_ms);
    if (hwnd) {
      auto w = FindLocked(hwnd);
      if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      if (w->thread_id != tid) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
      }
    } else if (id) {
      // A thread timer is replaced only by its own thread's id.
      auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
        return !t.hwnd && t.id == id && t.thread_id == tid;
      });
      if (it == s.timers.end()) id = 0;
    }
    if (!hwnd && !id) {
      id = kFirstThreadTimerId;
      for (;;) {
        auto it = std::find_if(s.timers.begin(), s.timers.end(),
                               [&](const Timer& t) { return !t.hwnd && t.id == id; });
        if (it == s.timers.end()) break;
        if (++id > 0xFFFF) {
          SetLastError(ERROR_NO_SYSTEM_RESOURCES);
          return 0;
        }
      }
    }
    auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
      return t.hwnd == hwnd && t.id == id && (hwnd || t.thread_id == tid);
    });
    Timer t{hwnd, id, tid, period, now + period, proc};
    if (it != s.timers.end()) {
      *it = t;
    } else {
      s.timers.push_back(t);
    }
    result = hwnd ? (id ? id : 1) : id;
  }
  Wake(q, QS_TIMER);
  return result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  const DWORD tid = GetCurrentThreadId();
  std::lock_guard<std::mutex> lock(LayerMutex());
  State& s = S();
  if (hwnd) {
    auto w = FindLocked(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->thread_id != tid) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
    return t.hwnd == hwnd && t.id == id && (hwnd || t.thread_id == tid);
  });
  if (it == s.timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  s.timers.erase(it);
  return TRUE;
}

HHOOK SetWindowsHookExW(int id, HOOKPROC proc, HINSTANCE module, DWORD thread_id) {
  if (id != WH_GETMESSAGE && id != WH_MSGFILTER) {
    SetLastError(id < WH_MSGFILTER || id > WH_MOUSE_LL ? ERROR_INVALID_HOOK_FILTER
                                                       : ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (thread_id == 0) {
    SetLastError(module ? ERROR_INVALID_HOOK_FILTER : ERROR_HOOK_NEEDS_HMOD);
    return nullptr;
  }
  EnsureDesktop();
  auto hook = std::make_shared<Hook>();
  hook->type = id;
  hook->proc = proc;
  hook->thread_id = thread_id;
  const uintptr_t value = AllocateHandle(HandleKind::kHook, std::make_shared<HookObject>());
  if (!value) return nullptr;
  hook->handle = reinterpret_cast<HHOOK>(value);
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    // Only threads known to the window system can be hooked.
    if (thread_id == GetCurrentThreadId() || QueueLocked(thread_id, false)) {
      S().hooks.insert(S().hooks.begin(), hook);
      return hook->handle;
    }
  }
  ReleaseHandle(value, HandleKind::kHook);
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

BOOL UnhookWindowsHookEx(HHOOK handle) {
  {
    std::lock_guard<std::mutex> lock(LayerMutex());
    auto& hooks = S().hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(),
                           [handle](const auto& h) { return h->handle == handle; });
    if (it == hooks.end()) {
      SetLastError(ERROR_INVALID_HOOK_HANDLE);
      return FALSE;
    }
    (*it)->alive = false;
    hooks.erase(it);
  }
  ReleaseHandle(reinterpret_cast<uintptr_t>(handle), HandleKind::kHook);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK handle, int code, WPARAM wParam, LPARAM lParam) {
  // The innermost walk that holds this hook passes on to the hooks after it.
  for (size_t w = t_walks.size(); w-- > 0;) {
    auto& chain = t_walks[w].chain;
    for (size_t i = 0; i < chain.size(); ++i) {
      if (chain[i]->handle == handle) return CallFrom(w, i + 1, code, wParam, lParam, nullptr);
    }
  }
  return 0;
}

BOOL CallMsgFilterW(LPMSG msg, int code) {
  if (!msg) return FALSE;
  bool any = false;
  const LRESULT r = CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg), &any);
  return any && r != 0;
}

}  // extern "C"
