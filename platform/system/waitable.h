// The wait machinery's one seam. Every object a thread can wait on (events,
// mutexes, semaphores, threads here; a thread's message queue and process
// handles in later libraries) implements plat::Waitable, and every wait
// (WaitForSingleObject, WaitForMultipleObjects, Sleep, and later
// MsgWaitForMultipleObjects) runs through plat::WaitForWaitables.
//
// All waitable state changes under one wait lock: IsSignalled and Acquire
// are called with it held, and whoever changes an object's state outside
// those calls does so inside plat::ChangeWaitState, which wakes the waiters
// whose objects it may have signalled.
// Time-outs count on plat::Clock; see WaitForWaitables for the virtual clock.
#ifndef PLATFORM_SYSTEM_WAITABLE_H_
#define PLATFORM_SYSTEM_WAITABLE_H_

#include <functional>
#include <memory>
#include <span>

#include "platform/system/handle_table.h"
#include "platform/system/win_types.h"

namespace plat {

class Waitable : public HandleObject {
 public:
  // Whether a wait by the given thread would be satisfied now. Unless the
  // object is polled, this only reads its state: a state change asks it of
  // every blocked wait's objects to find the waits to wake.
  virtual bool IsSignalled(DWORD thread_id) = 0;
  // Takes the signal for the thread (an auto-reset event resets, a
  // semaphore counts down, a mutex becomes the thread's). Returns true when
  // the object was an abandoned mutex.
  virtual bool Acquire(DWORD thread_id) = 0;
  // Objects whose state lives outside this process (named mutexes and
  // events) are polled: waits re-check them at least this often.
  virtual bool IsPolled() const { return false; }
};

// Runs a state change under the wait lock and wakes the waiters it may
// satisfy.
void ChangeWaitState(const std::function<void()>& change);

// Runs `use` under the wait lock and wakes nobody: for reading waitable
// state, and for changes that no other thread's wait depends on (a thread's
// own queue: its wait mask, or clearing its wake bits). Every waiter woken
// for nothing costs a context switch, which many threads sending to each
// other pay on every message.
void UseWaitState(const std::function<void()>& use);

// Waits for one (wait_all false: the lowest signalled index wins) or all of
// the objects. Returns WAIT_OBJECT_0 + index, WAIT_ABANDONED_0 + index or
// WAIT_TIMEOUT. timeout_ms INFINITE never times out.
//
// Under a VirtualClock a timed wait ends when the clock passes its deadline.
// On the clock's owner thread (the one that installed it) a wait that
// nothing satisfies advances the clock, once every thread the layer created
// is blocked in a layer wait or has ended, to the earliest deadline among
// them and its own. A wait blocked for 60 s of real time under the virtual
// clock prints the waiting threads' names and aborts the program instead of
// hanging.
DWORD WaitForWaitables(std::span<Waitable* const> objects, bool wait_all, DWORD timeout_ms);

// Runs before a thread may block in a wait or a Sleep (the window system
// presents drawn pixels there). Installed once by the window system; null
// removes it. Called without any lock of the layer held.
using BeforeBlockHook = void (*)();
void SetBeforeBlockHook(BeforeBlockHook hook);
void RunBeforeBlockHook();

// How many layer threads are blocked in a wait (or suspended) now; for tests
// that must know a worker has reached its wait.
size_t BlockedLayerThreadCount();

// The thread that installed the current virtual clock (0 for the system
// clock).
DWORD ClockOwnerThread();

}  // namespace plat

#endif  // PLATFORM_SYSTEM_WAITABLE_H_
