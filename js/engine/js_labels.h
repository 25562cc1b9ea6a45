// Statement labels and goto targets of one function definition: the label
// symbols and the table that the semantic pass searches and fills.
#ifndef JS_ENGINE_JS_LABELS_H_
#define JS_ENGINE_JS_LABELS_H_

#include <cstdint>

#include "js/engine/js_ptrarray.h"
#include "js/engine/js_record.h"

struct JSString;
class LabelStatement;

// True when a and b are the same record, or have equal lengths and equal
// code units. Names from different sources (interned or not) thus match.
bool SameIdentifier(const JSString* a, const JSString* b);

// One label name of a function: made by the first label statement or goto
// that names it; a goto leaves the statement empty for a later label.
class LabelSymbol : public JSRecord {
 public:
  LabelSymbol(int32_t line, JSString* identifier, LabelStatement* statement)
      : identifier(identifier), line(line), statement(statement) {}
  const char* ClassName() const override { return "LabelSymbol"; }

  JSString* identifier;
  int32_t line;
  LabelStatement* statement;  // or null
};

// The label symbols of a function in insertion order. Lookups scan; the
// table does not own its symbols.
class SymbolTable : public JSRecord {
 public:
  const char* ClassName() const override { return "SymbolTable"; }

  // The first symbol whose identifier is the same, or null.
  LabelSymbol* Lookup(const JSString* identifier) const;
  // Appends the symbol and returns it; null, with the table unchanged, when
  // a symbol of the same identifier is present or the heap is exhausted.
  LabelSymbol* Insert(LabelSymbol* symbol);

  size_t Count() const { return symbols_.Count(); }
  LabelSymbol* At(size_t index) const { return static_cast<LabelSymbol*>(symbols_[index]); }

 private:
  JSPtrArray symbols_;
};

#endif  // JS_ENGINE_JS_LABELS_H_
