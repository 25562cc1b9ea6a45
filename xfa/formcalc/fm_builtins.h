// The table of the 65 built-in functions and the global scope made from it.
#ifndef XFA_FORMCALC_FM_BUILTINS_H_
#define XFA_FORMCALC_FM_BUILTINS_H_

#include <array>
#include <memory>
#include <string_view>

#include "xfa/formcalc/cformcalc_object.h"

class CFormcalc_Context;

struct FM_BuiltinRow {
  const char16_t* name;  // lower case, as registered
  FM_BuiltinHandler handler;
  int minimum;
  int maximum;  // -1: no upper bound
};

constexpr int FM_BUILTIN_COUNT = 65;

// In the table's stored order.
const std::array<FM_BuiltinRow, FM_BUILTIN_COUNT>& FM_GetBuiltinTable();
// The row of a name as the table writes it (callers lower-case A-Z first);
// null when none.
const FM_BuiltinRow* FM_FindBuiltin(std::u16string_view lower_name);

// Defines every row as a read-only built-in object of scope.
void FM_RegisterBuiltins(CFormcalc_Object* scope);
// The global scope of a context: the built-ins, then a read-only property
// per global-flag class holding its singleton. Owned by the caller.
// A class's singleton gets construct(host_data, singleton, null).
std::unique_ptr<CFormcalc_Object> FM_RegisterGlobals(CFormcalc_Context* context,
                                                     void* host_data = nullptr);

#endif  // XFA_FORMCALC_FM_BUILTINS_H_
