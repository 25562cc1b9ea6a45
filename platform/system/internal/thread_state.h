// Shared between the wait machinery, the threads and the synchronisation
// objects: the wait lock, the layer threads' records and each thread's
// layer state.
#ifndef PLATFORM_SYSTEM_INTERNAL_THREAD_STATE_H_
#define PLATFORM_SYSTEM_INTERNAL_THREAD_STATE_H_

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/system/waitable.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace thread_detail {

class MutexObject;

// A thread the layer created.
class ThreadObject : public Waitable {
 public:
  bool IsSignalled(DWORD) override { return finished; }
  bool Acquire(DWORD) override { return false; }

  // Guarded by the wait lock.
  bool finished = false;
  bool started = false;
  DWORD exit_code = STILL_ACTIVE;
  DWORD thread_id = 0;
  DWORD suspend_count = 0;
  int priority = 0;
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
};

// The layer's view of the calling thread.
struct ThreadState {
  ~ThreadState();
  std::shared_ptr<ThreadObject> self;  // set for layer threads
  int priority = 0;                    // for threads the layer did not create
  DWORD exit_code = 0;
  std::string name;
  std::vector<std::weak_ptr<MutexObject>> owned_mutexes;
  std::vector<void*> tls_values;
};

ThreadState& CurrentThreadState();

// The wait lock and its condition, notified on every state change. Waits
// on the system clock block on their own WaitSlot instead; the condition
// serves the virtual clock's waits and the threads' start and suspension.
std::mutex& WaitMutex();
std::condition_variable& WaitCondition();

// A wait blocked on the system clock. A state change wakes it only when it
// may now be satisfied, so a change wakes the threads it concerns and not
// every thread that waits. Guarded by the wait lock.
struct WaitSlot {
  std::span<Waitable* const> objects;
  bool wait_all = false;
  // Its objects' state lives outside this process: every change wakes it.
  bool polled = false;
  DWORD thread_id = 0;
  std::condition_variable wake;

  // Whether TryAcquire could succeed now (IsSignalled of objects that are
  // not polled only reads their state).
  bool MaySucceed() const {
    if (polled) return true;
    if (objects.empty()) return false;
    for (Waitable* object : objects) {
      const bool signalled = object->IsSignalled(thread_id);
      if (wait_all && !signalled) return false;
      if (!wait_all && signalled) return true;
    }
    return wait_all;
  }
};

// A wait's blocked record, for the virtual clock's owner thread.
struct BlockedWaiter {
  uint64_t deadline;    // clock ticks; UINT64_MAX for none
  uint64_t checked_at;  // the state generation the waiter last checked
  std::string name;
};

// Guarded by the wait lock.
struct WaitRegistry {
  int live_layer_threads = 0;
  uint64_t generation = 0;  // moves on every state change and clock move
  std::map<DWORD, BlockedWaiter> blocked_layer_threads;
  // Shared so that a waker can notify after it lets go of the lock, when
  // the waiter may already have returned.
  std::vector<std::shared_ptr<WaitSlot>> slots;
};
WaitRegistry& Registry();

// Called by the virtual clock after it moved.
void NotifyClockMoved();

}  // namespace thread_detail
}  // namespace plat

#endif  // PLATFORM_SYSTEM_INTERNAL_THREAD_STATE_H_
