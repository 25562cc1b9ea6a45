// The wait machinery: one lock for every waitable state, a condition per
// blocked wait on the system clock, the deadlines on plat::Clock, and the
// virtual clock's rules for owner-thread waits.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/system/clock.h"
#include "platform/system/internal/thread_state.h"
#include "platform/system/waitable.h"

namespace plat {
namespace thread_detail {

std::mutex& WaitMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}

std::condition_variable& WaitCondition() {
  static std::condition_variable* condition = new std::condition_variable();
  return *condition;
}

WaitRegistry& Registry() {
  static WaitRegistry* registry = new WaitRegistry();
  return *registry;
}

namespace {

// The waits on the system clock that a change wakes are gathered under the
// wait lock and notified after it, so that a woken thread finds the lock
// free. (Not a thread-local buffer: changes run from thread-local
// destructors too.)
void NotifyWoken(const std::vector<std::shared_ptr<WaitSlot>>& woken) {
  for (const auto& slot : woken) slot->wake.notify_one();
}

}  // namespace

void NotifyClockMoved() {
  std::vector<std::shared_ptr<WaitSlot>> woken;
  {
    std::lock_guard<std::mutex> lock(WaitMutex());
    ++Registry().generation;
    woken = Registry().slots;
  }
  NotifyWoken(woken);
  WaitCondition().notify_all();
}

}  // namespace thread_detail

namespace wait_detail {

using namespace thread_detail;

constexpr auto kRealTimeGuard = std::chrono::seconds(60);

// Satisfies the wait when it can: returns the result, or 0xFFFFFFFF.
DWORD TryAcquire(std::span<Waitable* const> objects, bool wait_all, DWORD tid) {
  if (!wait_all) {
    for (size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->IsSignalled(tid)) {
        const bool abandoned = objects[i]->Acquire(tid);
        return static_cast<DWORD>((abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i);
      }
    }
    return 0xFFFFFFFF;
  }
  for (Waitable* object : objects) {
    if (!object->IsSignalled(tid)) return 0xFFFFFFFF;
  }
  DWORD result = WAIT_OBJECT_0;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->Acquire(tid) && result == WAIT_OBJECT_0) {
      result = static_cast<DWORD>(WAIT_ABANDONED_0 + i);
    }
  }
  return result;
}

[[noreturn]] void ReportHang(DWORD tid) {
  std::fprintf(stderr,
               "plat: a wait on thread %u has been blocked for 60 s of real time under the "
               "virtual clock; blocked layer threads:\n",
               tid);
  for (const auto& [id, waiter] : Registry().blocked_layer_threads) {
    std::fprintf(stderr, "  %s (thread %u)\n", waiter.name.c_str(), id);
  }
  std::fflush(stderr);
  std::abort();
}

// Whether every layer thread is blocked, has looked at the current state,
// and none is due to wake; *earliest gets the earliest of their deadlines.
bool LayerThreadsQuiet(DWORD self, uint64_t now, uint64_t* earliest) {
  WaitRegistry& r = Registry();
  int blocked = 0;
  *earliest = UINT64_MAX;
  for (const auto& [id, waiter] : r.blocked_layer_threads) {
    if (id == self) continue;
    if (waiter.checked_at != r.generation || waiter.deadline <= now) return false;
    if (waiter.deadline < *earliest) *earliest = waiter.deadline;
    ++blocked;
  }
  const bool self_counted = r.blocked_layer_threads.count(self) != 0;
  return blocked + (self_counted ? 1 : 0) >= r.live_layer_threads;
}

}  // namespace wait_detail

size_t BlockedLayerThreadCount() {
  std::lock_guard<std::mutex> lock(thread_detail::WaitMutex());
  return thread_detail::Registry().blocked_layer_threads.size();
}

void ChangeWaitState(const std::function<void()>& change) {
  using namespace thread_detail;
  std::vector<std::shared_ptr<WaitSlot>> woken;
  {
    std::lock_guard<std::mutex> lock(WaitMutex());
    change();
    WaitRegistry& registry = Registry();
    ++registry.generation;
    for (const auto& slot : registry.slots) {
      if (slot->MaySucceed()) woken.push_back(slot);
    }
  }
  NotifyWoken(woken);
  // Costs no system call while no wait blocks on it.
  WaitCondition().notify_all();
}

void UseWaitState(const std::function<void()>& use) {
  std::lock_guard<std::mutex> lock(thread_detail::WaitMutex());
  use();
}

namespace wait_detail {
std::atomic<BeforeBlockHook>& TheBeforeBlockHook() {
  static std::atomic<BeforeBlockHook> hook{nullptr};
  return hook;
}
}  // namespace wait_detail

void SetBeforeBlockHook(BeforeBlockHook hook) { wait_detail::TheBeforeBlockHook().store(hook); }

void RunBeforeBlockHook() {
  if (BeforeBlockHook hook = wait_detail::TheBeforeBlockHook().load()) hook();
}

DWORD WaitForWaitables(std::span<Waitable* const> objects, bool wait_all, DWORD timeout_ms) {
  using namespace wait_detail;
  const DWORD tid = GetCurrentThreadId();
  if (timeout_ms != 0) {
    // A wait satisfied at once never blocks, so it need not present what
    // has been drawn: a half-built window would reach the screen just
    // before its finished picture.
    {
      std::lock_guard<std::mutex> lock(WaitMutex());
      const DWORD result = TryAcquire(objects, wait_all, tid);
      if (result != 0xFFFFFFFF) return result;
    }
    RunBeforeBlockHook();
  }
  Clock& clock = CurrentClock();
  auto* virtual_clock = dynamic_cast<VirtualClock*>(&clock);
  const bool owner = virtual_clock && tid == ClockOwnerThread();
  ThreadState& state = CurrentThreadState();
  const bool layer_thread = state.self != nullptr;
  const uint64_t start = clock.MonotonicMs();
  const uint64_t deadline = timeout_ms == INFINITE ? UINT64_MAX : start + timeout_ms;
  const auto real_start = std::chrono::steady_clock::now();

  bool polled = false;
  for (Waitable* object : objects) polled = polled || object->IsPolled();
  // Polling backs off from 1 ms to 50 ms.
  int poll_ms = 1;
  auto next_poll = [&poll_ms] {
    const int wait = poll_ms;
    poll_ms = poll_ms * 2 > 50 ? 50 : poll_ms * 2;
    return std::chrono::milliseconds(wait);
  };

  std::unique_lock<std::mutex> lock(WaitMutex());
  WaitRegistry& registry = Registry();
  // Destroyed with the wait lock held.
  struct Unregister {
    WaitRegistry& r;
    DWORD tid;
    bool active = false;
    std::shared_ptr<WaitSlot> slot;
    void DropSlot() {
      if (!slot) return;
      r.slots.erase(std::find(r.slots.begin(), r.slots.end(), slot));
      slot.reset();
    }
    ~Unregister() {
      DropSlot();
      if (active) r.blocked_layer_threads.erase(tid);
    }
  } unregister{registry, tid, false, nullptr};

  for (;;) {
    const DWORD result = TryAcquire(objects, wait_all, tid);
    if (result != 0xFFFFFFFF) {
      unregister.DropSlot();
      if (unregister.active) {
        registry.blocked_layer_threads.erase(tid);
        unregister.active = false;
        ++registry.generation;
        lock.unlock();
        WaitCondition().notify_all();
      }
      return result;
    }
    const uint64_t now = clock.MonotonicMs();
    if (now >= deadline) return WAIT_TIMEOUT;

    if (!virtual_clock) {
      if (!unregister.slot) {
        auto slot = std::make_shared<WaitSlot>();
        slot->objects = objects;
        slot->wait_all = wait_all;
        slot->polled = polled;
        slot->thread_id = tid;
        registry.slots.push_back(slot);
        unregister.slot = std::move(slot);
      }
      // The system clock's monotonic count is the steady clock's.
      auto wait = deadline == UINT64_MAX ? std::chrono::milliseconds(INT32_MAX)
                                         : std::chrono::milliseconds(deadline - now);
      if (polled) wait = std::min(wait, next_poll());
      unregister.slot->wake.wait_for(lock, wait);
      continue;
    }

    if (layer_thread) {
      BlockedWaiter& me = registry.blocked_layer_threads[tid];
      const bool changed =
          !unregister.active || me.checked_at != registry.generation || me.deadline != deadline;
      me.deadline = deadline;
      me.checked_at = registry.generation;
      if (me.name.empty()) me.name = state.name;
      unregister.active = true;
      if (changed) {
        // The owner may be waiting for this thread to block or to look.
        lock.unlock();
        WaitCondition().notify_all();
        lock.lock();
        continue;
      }
    }
    if (owner && deadline != UINT64_MAX) {
      uint64_t earliest;
      if (LayerThreadsQuiet(tid, now, &earliest)) {
        const uint64_t target = earliest < deadline ? earliest : deadline;
        lock.unlock();
        virtual_clock->Advance(target - now);
        lock.lock();
        continue;
      }
    }
    if (WaitCondition().wait_for(lock, polled ? next_poll() : std::chrono::milliseconds(100)) ==
            std::cv_status::timeout &&
        std::chrono::steady_clock::now() - real_start > kRealTimeGuard) {
      ReportHang(tid);
    }
  }
}

}  // namespace plat
