#include "js/api/cjs_timer.h"

#include <algorithm>

#include "js/api/cjs_framework.h"
#include "platform/system/win_time.h"
#include "platform/win/win_message.h"

static_assert(std::is_same_v<decltype(&JSApi_TimerProc), TIMERPROC>);

CJS_Timer::CJS_Timer(CJS_EmbedObj* owner_object, int32_t timer_kind, uint32_t time_out,
                     CJS_ScriptRuntime* script_runtime, const CKL_WideString& script_text)
    : owner(owner_object),
      startTick(GetTickCount()),
      timeOut(time_out),
      runtime(script_runtime),
      script(script_text),
      kind(timer_kind) {}

CJS_Timer::~CJS_Timer() {
  Stop();
  if (timerObject) timerObject->AttachTimer(nullptr);
}

bool CJS_Timer::Start(uint32_t period_ms) {
  id = SetTimer(nullptr, 0, period_ms, JSApi_TimerProc);
  if (!id) return false;
  CJS_TimerRegistry::Set(id, this);
  period = period_ms;
  return true;
}

void CJS_Timer::Stop() {
  if (!id) return;
  KillTimer(nullptr, id);
  CJS_TimerRegistry::Remove(id);
  id = 0;
}

void CJS_Timer::Release(CJS_Timer* timer) {
  if (!timer) return;
  if (!timer->busy) {
    delete timer;
    return;
  }
  timer->Stop();
  if (timer->timerObject) timer->timerObject->AttachTimer(nullptr);
  timer->owner = nullptr;
  timer->released = true;
}

std::vector<std::unique_ptr<CJS_TimerRegistry::Pair>>& CJS_TimerRegistry::Pairs() {
  static std::vector<std::unique_ptr<Pair>> pairs;
  return pairs;
}

void CJS_TimerRegistry::Set(uintptr_t id, CJS_Timer* timer) {
  const int index = Find(id);
  if (index >= 0) {
    Pairs()[index]->timer = timer;
    return;
  }
  Pairs().push_back(std::make_unique<Pair>(Pair{id, timer}));
}

int CJS_TimerRegistry::Find(uintptr_t id) {
  auto& pairs = Pairs();
  for (size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i]->id == id) return static_cast<int>(i);
  return -1;
}

CJS_TimerRegistry::Pair* CJS_TimerRegistry::GetAt(int index) {
  auto& pairs = Pairs();
  return index >= 0 && static_cast<size_t>(index) < pairs.size() ? pairs[index].get() : nullptr;
}

void CJS_TimerRegistry::Remove(uintptr_t id) {
  const int index = Find(id);
  if (index >= 0) Pairs().erase(Pairs().begin() + index);
}

int CJS_TimerRegistry::GetCount() { return static_cast<int>(Pairs().size()); }

void JSApi_TimerProc(HWND, uint32_t, uintptr_t id, uint32_t) {
  CJS_TimerRegistry::Pair* pair = CJS_TimerRegistry::GetAt(CJS_TimerRegistry::Find(id));
  CJS_Timer* timer = pair ? pair->timer : nullptr;
  // A timer whose OnTimer still runs (a modal loop inside its script) takes
  // no further ticks.
  if (!timer || timer->busy) return;
  timer->busy = true;
  if (timer->owner) timer->owner->OnTimer(timer);
  // Released meanwhile (its script cleared it, or its owner went): the
  // record waited for this tick to end.
  timer->busy = false;
  if (timer->released) delete timer;
}

CJS_TimerObjImpl::~CJS_TimerObjImpl() { AttachTimer(nullptr); }

void CJS_TimerObjImpl::AttachTimer(CJS_Timer* timer) {
  if (timer_ == timer) return;
  if (timer_ && timer_->timerObject == this) timer_->timerObject = nullptr;
  timer_ = timer;
  if (timer_) timer_->timerObject = this;
}

CJS_Timer* CJS_EmbedObj::BeginTimer(uint32_t period) {
  auto timer = std::make_unique<CJS_Timer>(this, kJSTimerInterval, 0, nullptr, CKL_WideString());
  if (!timer->Start(period)) return nullptr;
  return timer.release();
}

void CJS_EmbedObj::EndTimer(CJS_Timer* timer) { CJS_Timer::Release(timer); }
