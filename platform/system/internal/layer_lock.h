// The layer's one process-wide lock over its tables. Held only briefly, and
// never while calling out (window procedures, hooks, callbacks, backends).
#ifndef PLATFORM_SYSTEM_INTERNAL_LAYER_LOCK_H_
#define PLATFORM_SYSTEM_INTERNAL_LAYER_LOCK_H_

#include <mutex>

namespace plat {
std::mutex& LayerMutex();
}  // namespace plat

#endif  // PLATFORM_SYSTEM_INTERNAL_LAYER_LOCK_H_
