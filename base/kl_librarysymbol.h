// An entry point of a library opened at run time, typed as its caller
// declares it.
#ifndef BASE_KL_LIBRARYSYMBOL_H_
#define BASE_KL_LIBRARYSYMBOL_H_

#include <dlfcn.h>

// Sets *entry to the library's symbol NAME (null when it has none) and says
// whether it was found.
template <typename T>
bool KL_ResolveSymbol(void* library, const char* name, T* entry) {
  *entry = reinterpret_cast<T>(dlsym(library, name));
  return *entry != nullptr;
}

#endif  // BASE_KL_LIBRARYSYMBOL_H_
