// Widget timers: every object that wants periodic ticks derives from
// CPWL_TimerClient; its CPWL_Timer runs through the host's SetTimer, and one
// process-wide registry routes the ticks back by id.
#ifndef WIDGETS_CPWL_TIMER_H_
#define WIDGETS_CPWL_TIMER_H_

#include <memory>

#include "base/kl_types.h"

class CPWL_SystemHandle;
class CPWL_TimerClient;

// One per client, owned by it.
class CPWL_Timer {
 public:
  // Both borrowed; the handle may be null (then no timer starts).
  CPWL_Timer(CPWL_TimerClient* owner, CPWL_SystemHandle* system_handle);
  // Stops the timer first.
  virtual ~CPWL_Timer();
  CPWL_Timer(const CPWL_Timer&) = delete;
  CPWL_Timer& operator=(const CPWL_Timer&) = delete;

  // Stops a running timer, starts a new one and registers it; returns its
  // id (0 when none started: it is then registered under 0 and never ticks).
  KL_INT32 SetTimer(KL_INT32 interval_ms);
  // Stops and unregisters a running timer.
  void KillTimer();
  KL_INT32 GetTimerID() const { return timer_id_; }
  CPWL_TimerClient* GetOwner() const { return owner_; }

 private:
  KL_INT32 timer_id_ = 0;
  CPWL_TimerClient* owner_;
  CPWL_SystemHandle* system_handle_;
};

// The virtual operations keep this order (the destructor first).
class CPWL_TimerClient {
 public:
  CPWL_TimerClient() = default;
  // Deletes the timer, which stops it.
  virtual ~CPWL_TimerClient();
  CPWL_TimerClient(const CPWL_TimerClient&) = delete;
  CPWL_TimerClient& operator=(const CPWL_TimerClient&) = delete;

  // Called on every tick.
  virtual void OnTimer() {}
  // Borrowed: the handle that runs the timer; may be null.
  virtual CPWL_SystemHandle* GetSystemHandle() const = 0;

  // Starts (or restarts with the new interval) the periodic timer; returns
  // its id, 0 when none could start.
  KL_INT32 BeginTimer(KL_INT32 interval_ms);
  void EndTimer();

 private:
  std::unique_ptr<CPWL_Timer> timer_;
};

// The one tick callback of every widget timer: calls OnTimer of the owner
// registered under the id; unknown ids are ignored.
void PWL_TimerCallback(KL_INT32 timer_id);

// The number of registered timers (for the host's and the tests' checks).
KL_INT32 PWL_CountRegisteredTimers();

#endif  // WIDGETS_CPWL_TIMER_H_
