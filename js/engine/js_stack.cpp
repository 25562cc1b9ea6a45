#include "js/engine/js_stack.h"

#include <pthread.h>

namespace js_stack {

struct CachedBounds {
  bool read = false;
  bool known = false;
  JSStackBounds bounds;
};

thread_local CachedBounds t_cached;

const CachedBounds& Load() {
  CachedBounds& cached = t_cached;
  if (cached.read) return cached;
  cached.read = true;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return cached;
  void* address = nullptr;
  size_t size = 0;
  size_t guard = 0;
  if (pthread_attr_getstack(&attributes, &address, &size) == 0 && address && size) {
    pthread_attr_getguardsize(&attributes, &guard);
    cached.bounds.low = reinterpret_cast<uintptr_t>(address) + guard;
    cached.bounds.high = reinterpret_cast<uintptr_t>(address) + size;
    cached.known = cached.bounds.low < cached.bounds.high;
  }
  pthread_attr_destroy(&attributes);
  return cached;
}

}  // namespace js_stack

bool JSStack_GetBounds(JSStackBounds* bounds) {
  const js_stack::CachedBounds& cached = js_stack::Load();
  *bounds = cached.known ? cached.bounds : JSStackBounds();
  return cached.known;
}

bool JSStack_HasRoom(size_t bytes) {
  const js_stack::CachedBounds& cached = js_stack::Load();
  if (!cached.known) return true;
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (here <= cached.bounds.low) return false;
  return here - cached.bounds.low >= bytes;
}
