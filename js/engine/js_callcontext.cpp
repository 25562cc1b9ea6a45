#include "js/engine/js_callcontext.h"

#include <chrono>
#include <ctime>

#include "js/engine/js_error.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_stack.h"

namespace js_callcontext {

// The clock is read once per this many stop checks.
constexpr uint32_t kClockInterval = 4096;

int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The steady clock as of the last tick (a few milliseconds at most behind
// it, on the same base): cheap enough to read after every native call.
int64_t CoarseNowNanoseconds() {
  timespec now;
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return NowNanoseconds();
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

thread_local JSCallContext* t_current = nullptr;

}  // namespace js_callcontext

JSCallContext* JSCallContext_Current() { return js_callcontext::t_current; }

JSCallContext* JSCallContext_SetCurrent(JSCallContext* context) {
  JSCallContext* previous = js_callcontext::t_current;
  js_callcontext::t_current = context;
  return previous;
}

JSValue* JSCallContext_Enter(JSCallContext* context) {
  if (context->depth >= kJSMaxCallDepth || !JSStack_HasRoom(kJSStackHeadroom))
    return JSCreateRangeError(nullptr, kJSMessageNestingTooDeep);
  ++context->depth;
  return nullptr;
}

void JSCallContext_Leave(JSCallContext* context) {
  if (context->depth) --context->depth;
}

bool JSCallContext_ShouldStop(JSCallContext* context) {
  if (context->stop.load(std::memory_order_relaxed)) return true;
  if (context->instructionBudget) {
    if (--context->instructionBudget == 0) {
      context->stop.store(true, std::memory_order_relaxed);
      return true;
    }
  }
  if (context->deadline) {
    if (context->clockCountdown) {
      --context->clockCountdown;
    } else {
      context->clockCountdown = js_callcontext::kClockInterval;
      if (js_callcontext::NowNanoseconds() >= context->deadline) {
        context->stop.store(true, std::memory_order_relaxed);
        return true;
      }
    }
  }
  return false;
}

bool JSCallContext_DeadlinePassed(JSCallContext* context) {
  if (context->stop.load(std::memory_order_relaxed)) return true;
  if (context->deadline && js_callcontext::CoarseNowNanoseconds() >= context->deadline) {
    context->stop.store(true, std::memory_order_relaxed);
    return true;
  }
  return false;
}

void JSCallContext_AfterNativeCall(JSCallContext* context) {
  if (context->deadline) JSCallContext_DeadlinePassed(context);
}

void JSCallContext_HeapRefused() {
  JSCallContext* context = js_callcontext::t_current;
  if (!context) return;
  context->outOfMemory = true;
  context->stop.store(true, std::memory_order_relaxed);
}

void JSCallContext_StartAtGlobal(JSCallContext* context, JSPtrArray* chain, Dobject* global) {
  context->scopeChain = chain;
  context->rootCount = 1;
  context->rootDepth = 1;
  context->thisObject = global;
  context->variableObject = global;
  context->globalObject = global;
}

void JSCallContext_SetBudget(JSCallContext* context, uint64_t instructions, uint32_t milliseconds) {
  context->instructionBudget = instructions;
  context->deadline =
      milliseconds ? js_callcontext::NowNanoseconds() + int64_t{milliseconds} * 1000000 : 0;
  context->clockCountdown = 0;
}
