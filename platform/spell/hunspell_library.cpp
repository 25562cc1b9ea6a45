#include "platform/spell/hunspell_library.h"

#include <dlfcn.h>

#include "base/kl_librarysymbol.h"

namespace hunspell_library_detail {

Hunhandle* FailCreate(const char*, const char*) { return nullptr; }
void IgnoreDestroy(Hunhandle*) {}
int FailSpell(Hunhandle*, const char*) { return 0; }
int FailSuggest(Hunhandle*, char*** list, const char*) {
  if (list) *list = nullptr;
  return 0;
}
void IgnoreFreeList(Hunhandle*, char***, int) {}
int FailAdd(Hunhandle*, const char*) { return 1; }

constexpr HunspellLibrary kMissing{FailCreate,  IgnoreDestroy,  FailSpell,
                                   FailSuggest, IgnoreFreeList, FailAdd};

HunspellLibrary Load() {
  // Kept open for the process: spellers made through it may live as long.
  void* library = dlopen(PAGORY_HUNSPELL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) return kMissing;
  HunspellLibrary h{};
  const bool complete = KL_ResolveSymbol(library, "Hunspell_create", &h.create) &&
                        KL_ResolveSymbol(library, "Hunspell_destroy", &h.destroy) &&
                        KL_ResolveSymbol(library, "Hunspell_spell", &h.spell) &&
                        KL_ResolveSymbol(library, "Hunspell_suggest", &h.suggest) &&
                        KL_ResolveSymbol(library, "Hunspell_free_list", &h.free_list) &&
                        KL_ResolveSymbol(library, "Hunspell_add", &h.add);
  return complete ? h : kMissing;
}

}  // namespace hunspell_library_detail

const HunspellLibrary& Hunspell() {
  static const HunspellLibrary library = hunspell_library_detail::Load();
  return library;
}
