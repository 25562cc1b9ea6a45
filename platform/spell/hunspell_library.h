// Hunspell, opened at the first spelling session rather than at program
// start: most runs never check a word. The entries keep Hunspell's own C
// signatures.
#ifndef PLATFORM_SPELL_HUNSPELL_LIBRARY_H_
#define PLATFORM_SPELL_HUNSPELL_LIBRARY_H_

#include <hunspell/hunspell.h>

struct HunspellLibrary {
  decltype(&::Hunspell_create) create;
  decltype(&::Hunspell_destroy) destroy;
  decltype(&::Hunspell_spell) spell;
  decltype(&::Hunspell_suggest) suggest;
  decltype(&::Hunspell_free_list) free_list;
  decltype(&::Hunspell_add) add;
};

// Borrowed: the process's table, valid until the process ends; the first
// call loads the library. Never fails: without the library `create` answers
// null and the other entries do nothing.
const HunspellLibrary& Hunspell();

#endif  // PLATFORM_SPELL_HUNSPELL_LIBRARY_H_
