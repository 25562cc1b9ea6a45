#include "base/kl_delayedlibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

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

// Global, as the libraries the loader maps at start are: what the process
// loads later resolves against it the same way.
constexpr int kOpenMode = RTLD_LAZY | RTLD_GLOBAL;

// The library as the loader finds it for this file, whose search path holds
// the folder of our libraries. A sanitizer's dlopen is made from its own
// run-time library, which has no such path: there the library is also
// looked for in this file's folder, where the search path would have found
// it. Ends the process when neither finds it.
void* OpenLibrary(const char* soname) {
  if (void* handle = dlopen(soname, kOpenMode)) return handle;
  const char* error = dlerror();
  const std::string first_error = error ? error : "unknown";
  Dl_info self = {};
  if (dladdr(reinterpret_cast<const void*>(&KL_ResolveDelayedFunction), &self) && self.dli_fname) {
    std::string path = self.dli_fname;
    const std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos) {
      path.resize(slash + 1);
      path += soname;
      if (void* handle = dlopen(path.c_str(), kOpenMode)) return handle;
    }
  }
  EndWithLoaderError(first_error.c_str());
}

}  // namespace

extern "C" void* KL_ResolveDelayedFunction(KL_DelayedLibrary* library, std::size_t index) {
  std::lock_guard<std::mutex> hold(ResolverLock());
  if (void* known = __atomic_load_n(&library->slots[index], __ATOMIC_ACQUIRE)) return known;
  if (!library->handle) library->handle = OpenLibrary(library->soname);
  void* function = dlsym(library->handle, library->names + library->name_offsets[index]);
  if (!function) EndWithLoaderError(dlerror());
  // The stubs read their slot without the lock.
  __atomic_store_n(&library->slots[index], function, __ATOMIC_RELEASE);
  return function;
}
