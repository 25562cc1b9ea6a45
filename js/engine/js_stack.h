// Bounds of the calling thread's machine stack: where the collector's stack
// scan ends, and the guard that the engine's recursive parts ask before they
// go deeper.
#ifndef JS_ENGINE_JS_STACK_H_
#define JS_ENGINE_JS_STACK_H_

#include <cstddef>
#include <cstdint>

struct JSStackBounds {
  uintptr_t low = 0;   // lowest usable address (above the guard area)
  uintptr_t high = 0;  // one past the highest address: the stack base
};

// The calling thread's stack, read once per thread and cached. False when
// the system does not tell (the bounds are then zero).
bool JSStack_GetBounds(JSStackBounds* bounds);

// True when at least `bytes` bytes of stack remain below the caller's frame.
// Answers true when the bounds are unknown. Cheap: one thread-local read and
// a subtraction after the first call on a thread.
bool JSStack_HasRoom(size_t bytes);

#endif  // JS_ENGINE_JS_STACK_H_
