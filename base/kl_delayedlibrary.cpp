#include "base/kl_delayedlibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex& ResolverLock() {
  static std::mutex lock;
  return lock;
}

[[noreturn]] void EndWithLoaderError(const char* what) {
  std::fprintf(stderr, "error while loading shared libraries: %s\n", what ? what : "unknown");
  std::fflush(stderr);
  std::_Exit(127);
}

}  // namespace

extern "C" void* KL_ResolveDelayedFunction(KL_DelayedLibrary* library, std::size_t index) {
  std::lock_guard<std::mutex> hold(ResolverLock());
  if (void* known = __atomic_load_n(&library->slots[index], __ATOMIC_ACQUIRE)) return known;
  if (!library->handle) {
    // Global, as the libraries the loader maps at start are: what the
    // process loads later resolves against it the same way.
    library->handle = dlopen(library->soname, RTLD_LAZY | RTLD_GLOBAL);
    if (!library->handle) EndWithLoaderError(dlerror());
  }
  void* function = dlsym(library->handle, library->names[index]);
  if (!function) EndWithLoaderError(dlerror());
  // The stubs read their slot without the lock.
  __atomic_store_n(&library->slots[index], function, __ATOMIC_RELEASE);
  return function;
}
