// Built in the sanitiser builds only, and run by sanitizer_tls_test: opens
// the library of sanitizer_tls_library.cpp and has the C library place this
// thread's copy of its thread-local block at 16 bytes past a page boundary.
// A sanitiser that takes such a block for one of an old C library's, whose
// header sits in the 16 bytes before it, scans whatever range those bytes
// name and its leak check dies. Then it checks that a pointer held only in
// that block still counts as a reference, and that dropping it is still
// found as a leak.
//
// Exit codes: 0 all held; 2 the library did not open; 3 the held pointer was
// reported as a leak; 4 the dropped one was not; 77 the block could not be
// placed at the boundary (nothing was checked). A leak check that dies ends
// the program with the sanitiser's own code.
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace sanitizer_tls_probe {

constexpr uintptr_t kPage = 4096;
constexpr size_t kMaxKept = 1 << 14;
// Reachable from here, so that they are no leak.
void* g_kept[kMaxKept];

using SlotsFunction = void** (*)();

// Allocates blocks of the size of the thread-local one until the next would
// start 16 bytes past a page boundary; false when the allocator's order does
// not show that.
bool LeaveNextAtPageStart() {
  uintptr_t previous = 0;
  for (size_t i = 0; i < kMaxKept; ++i) {
    g_kept[i] = std::malloc(16);
    const uintptr_t at = reinterpret_cast<uintptr_t>(g_kept[i]);
    const uintptr_t step = at - previous;
    if (previous && step > 0 && step < 64 && (at + step) % kPage == 16) return true;
    previous = at;
  }
  return false;
}

// Apart from main, so that the pointer lives in the block alone.
__attribute__((noinline)) void Hold(void** slots) { slots[0] = std::malloc(40); }
__attribute__((noinline)) void Drop(void** slots) { slots[0] = nullptr; }

int Run(const char* library_path) {
  void* library = dlopen(library_path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "sanitizer_tls_probe: %s\n", dlerror());
    return 2;
  }
  auto slots_of = reinterpret_cast<SlotsFunction>(dlsym(library, "SanitizerTls_Slots"));
  if (!slots_of) return 2;
  if (!LeaveNextAtPageStart()) return 77;
  // The first use on this thread allocates the block.
  void** slots = slots_of();
  if (reinterpret_cast<uintptr_t>(slots) % kPage != 16) {
    std::fprintf(stderr, "sanitizer_tls_probe: the block is at %p\n", static_cast<void*>(slots));
    return 77;
  }
  Hold(slots);
  if (__lsan_do_recoverable_leak_check() != 0) return 3;
  Drop(slots);
  if (__lsan_do_recoverable_leak_check() == 0) return 4;
  return 0;
}

}  // namespace sanitizer_tls_probe

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int code = sanitizer_tls_probe::Run(argv[1]);
  // The deliberate leak is not the exit check's to report.
  std::fflush(stdout);
  _Exit(code);
}
