// Timers of the script objects: each a thread timer of the UI thread without
// a window, filed in one process-wide registry through which the shared
// callback finds the record of a tick and hands it to the owning
// implementation object's OnTimer.
#ifndef JS_API_CJS_TIMER_H_
#define JS_API_CJS_TIMER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_ScriptRuntime;
class CJS_TimerObjImpl;

enum CJS_TimerKind : int32_t { kJSTimerInterval = 0, kJSTimerTimeOut = 1 };

class CJS_Timer {
 public:
  CJS_Timer(CJS_EmbedObj* owner, int32_t kind, uint32_t time_out, CJS_ScriptRuntime* runtime,
            const CKL_WideString& script);
  // Stops the system timer and removes the registry pair.
  virtual ~CJS_Timer();
  CJS_Timer(const CJS_Timer&) = delete;
  CJS_Timer& operator=(const CJS_Timer&) = delete;

  // Starts the system timer with the period and files the pair; false when
  // the system gave no timer.
  bool Start(uint32_t period);
  // Kills the system timer and removes the pair; the id becomes 0.
  void Stop();

  // Deletes the timer, or, while its own tick runs, stops it and leaves
  // the freeing to the tick: OnTimer and the tick still use the record.
  static void Release(CJS_Timer* timer);

  uintptr_t id = 0;
  CJS_EmbedObj* owner;
  bool busy = false;
  uint32_t startTick;
  uint32_t timeOut;
  uint32_t period = 0;
  CJS_ScriptRuntime* runtime;
  CKL_WideString script;
  int32_t kind;
  // Set by Release during the tick; the tick frees the record.
  bool released = false;
  // Set when the owner went during the tick: its runtime may be gone too.
  bool ownerGone = false;
  // The TimerObj standing for the timer, detached when the timer goes.
  CJS_TimerObjImpl* timerObject = nullptr;
};

// The process-wide list of {system timer id, timer} pairs. UI thread only.
class CJS_TimerRegistry {
 public:
  struct Pair {
    uintptr_t id;
    CJS_Timer* timer;
  };
  static void Set(uintptr_t id, CJS_Timer* timer);
  // The index of the id's pair, or -1.
  static int Find(uintptr_t id);
  static Pair* GetAt(int index);
  static void Remove(uintptr_t id);
  static int GetCount();

 private:
  static std::vector<std::unique_ptr<Pair>>& Pairs();
};

// The callback of every system timer of the object layer.
void JSApi_TimerProc(HWND window, uint32_t message, uintptr_t id, uint32_t time);

// TimerObj: stands for a script timer; it does not own it.
class CJS_TimerObjImpl;

class CJS_TimerObj : public CJS_ScriptClass<CJS_TimerObj, CJS_TimerObjImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
};

class CJS_TimerObjImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"TimerObj";
  using CJS_EmbedObj::CJS_EmbedObj;
  ~CJS_TimerObjImpl() override;

  // Null detaches.
  void AttachTimer(CJS_Timer* timer);
  CJS_Timer* GetTimer() const { return timer_; }

 private:
  CJS_Timer* timer_ = nullptr;
};

#endif  // JS_API_CJS_TIMER_H_
