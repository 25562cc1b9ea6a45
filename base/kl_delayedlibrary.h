#ifndef BASE_KL_DELAYEDLIBRARY_H_
#define BASE_KL_DELAYEDLIBRARY_H_

#include <cstddef>
#include <cstdint>

// A shared library a program links "delayed": the program's calls of the
// library's functions go to stubs of the program's own (made at build time
// by scripts/gen-delayed-library.py, see kl_link_delayed), and the library
// is opened on the first call of any of them instead of by the loader at
// start. A library the loader maps at start costs its mapping, its symbol
// look-ups and its page faults in every run, whether the run prints, checks
// spelling or connects anywhere or not.
//
// The library is opened by its name, so the program, a plug-in with stubs
// of its own and a module that names the library as a dependency all reach
// the one copy the process holds. Functions only: a program that takes a
// data symbol, a virtual table or type information from the library keeps
// it linked the ordinary way.
//
// One record per library and program, written by the generated file.
struct KL_DelayedLibrary {
  const char* soname;
  // The functions' symbol names, each ended by a zero, one after the other
  // (a table of pointers to them would be written by the loader at every
  // start), where each begins in names, and their resolved addresses (null
  // until the function's first call), count entries each.
  const char* names;
  const std::uint32_t* name_offsets;
  void** slots;
  std::size_t count;
  // The library, once opened; guarded by the resolver's lock.
  void* handle;
};

// Called by a stub on its function's first call: opens the library if it
// is not yet, looks the function up, stores it in its slot and returns it.
// A library or function that cannot be found ends the process with the
// loader's message and status 127, as the loader ends a program whose
// library is missing at start: the caller has no failure value to take.
// Safe from any thread.
extern "C" void* KL_ResolveDelayedFunction(KL_DelayedLibrary* library, std::size_t index);

#endif  // BASE_KL_DELAYEDLIBRARY_H_
