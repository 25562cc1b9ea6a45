#include "tools/text/model/reader_ligatures.h"

#include <algorithm>

const char16_t* Reader_ExpandLigature(char16_t unit) {
  const auto* found = std::lower_bound(
      Reader_LigatureExpansions.begin(), Reader_LigatureExpansions.end(), unit,
      [](const Reader_LigatureExpansion& row, char16_t value) { return row.ligature < value; });
  if (found == Reader_LigatureExpansions.end() || found->ligature != unit) return nullptr;
  return found->letters;
}
