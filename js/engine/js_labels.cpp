#include "js/engine/js_labels.h"

#include <cstring>

#include "js/engine/js_string.h"

bool SameIdentifier(const JSString* a, const JSString* b) {
  if (a == b) return true;
  if (!a || !b || a->length != b->length) return false;
  return std::memcmp(a->units, b->units, a->length * sizeof(char16_t)) == 0;
}

LabelSymbol* SymbolTable::Lookup(const JSString* identifier) const {
  for (size_t i = 0; i < symbols_.Count(); ++i) {
    auto* symbol = static_cast<LabelSymbol*>(symbols_[i]);
    if (SameIdentifier(symbol->identifier, identifier)) return symbol;
  }
  return nullptr;
}

LabelSymbol* SymbolTable::Insert(LabelSymbol* symbol) {
  if (!symbol || Lookup(symbol->identifier)) return nullptr;
  if (!symbols_.Append(symbol)) return nullptr;
  return symbol;
}
