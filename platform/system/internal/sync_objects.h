// The synchronisation objects behind event, mutex and semaphore handles.
// Their state is guarded by the wait lock (thread_state.h).
#ifndef PLATFORM_SYSTEM_INTERNAL_SYNC_OBJECTS_H_
#define PLATFORM_SYSTEM_INTERNAL_SYNC_OBJECTS_H_

#include <memory>

#include "platform/system/internal/thread_state.h"

namespace plat {
namespace thread_detail {

class EventObject : public Waitable {
 public:
  EventObject(bool manual_reset, bool state) : manual_reset(manual_reset), state(state) {}
  // SetEvent / ResetEvent. Caller holds the wait lock.
  virtual bool Set(bool signalled) {
    state = signalled;
    return true;
  }
  bool IsSignalled(DWORD) override { return state; }
  bool Acquire(DWORD) override {
    if (!manual_reset) state = false;
    return false;
  }
  const bool manual_reset;
  bool state;
};

class MutexObject : public Waitable, public std::enable_shared_from_this<MutexObject> {
 public:
  bool IsSignalled(DWORD tid) override { return owner == 0 || owner == tid; }
  bool Acquire(DWORD tid) override;
  // ReleaseMutex; false for a thread that does not own it. Caller holds the
  // wait lock.
  virtual bool Release(DWORD tid);
  // The owner thread ended holding it. Caller holds the wait lock.
  virtual void Abandon(DWORD tid);
  DWORD owner = 0;
  LONG recursion = 0;
  bool abandoned = false;
};

class SemaphoreObject : public Waitable {
 public:
  SemaphoreObject(LONG count, LONG maximum) : count(count), maximum(maximum) {}
  bool IsSignalled(DWORD) override { return count > 0; }
  bool Acquire(DWORD) override {
    --count;
    return false;
  }
  LONG count;
  const LONG maximum;
};

}  // namespace thread_detail
}  // namespace plat

#endif  // PLATFORM_SYSTEM_INTERNAL_SYNC_OBJECTS_H_
