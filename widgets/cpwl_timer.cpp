#include "widgets/cpwl_timer.h"

#include <cstdint>
#include <memory>

#include "base/ckl_mapptrtoptr.h"
#include "widgets/cpwl_systemhandle.h"

namespace {

// Made on first use and freed at exit; only the user-interface thread
// touches it.
CKL_MapPtrToPtr& TimerRegistry() {
  static CKL_MapPtrToPtr registry(10);
  return registry;
}

void* TimerKey(KL_INT32 id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

}  // namespace

CPWL_Timer::CPWL_Timer(CPWL_TimerClient* owner, CPWL_SystemHandle* system_handle)
    : owner_(owner), system_handle_(system_handle) {}

CPWL_Timer::~CPWL_Timer() {
  KillTimer();
  // A timer the host refused stays registered under 0; the entry must not
  // outlive it.
  void* value = nullptr;
  if (TimerRegistry().Lookup(TimerKey(0), value) && value == this)
    TimerRegistry().RemoveKey(TimerKey(0));
}

KL_INT32 CPWL_Timer::SetTimer(KL_INT32 interval_ms) {
  if (timer_id_ != 0) KillTimer();
  if (!system_handle_) return 0;
  timer_id_ = system_handle_->SetTimer(interval_ms, PWL_TimerCallback);
  TimerRegistry().SetAt(TimerKey(timer_id_), this);
  return timer_id_;
}

void CPWL_Timer::KillTimer() {
  if (timer_id_ == 0) return;
  if (system_handle_) system_handle_->KillTimer(timer_id_);
  TimerRegistry().RemoveKey(TimerKey(timer_id_));
  timer_id_ = 0;
}

CPWL_TimerClient::~CPWL_TimerClient() = default;

KL_INT32 CPWL_TimerClient::BeginTimer(KL_INT32 interval_ms) {
  if (!timer_) timer_ = std::make_unique<CPWL_Timer>(this, GetSystemHandle());
  return timer_->SetTimer(interval_ms);
}

void CPWL_TimerClient::EndTimer() {
  if (timer_) timer_->KillTimer();
}

void PWL_TimerCallback(KL_INT32 timer_id) {
  void* value = nullptr;
  if (!TimerRegistry().Lookup(TimerKey(timer_id), value) || !value) return;
  CPWL_Timer* timer = static_cast<CPWL_Timer*>(value);
  if (CPWL_TimerClient* owner = timer->GetOwner()) owner->OnTimer();
}

KL_INT32 PWL_CountRegisteredTimers() { return TimerRegistry().GetCount(); }
