// The interpreter of code units.
#ifndef XFA_FORMCALC_FM_INTERPRETER_H_
#define XFA_FORMCALC_FM_INTERPRETER_H_

#include <cstdint>
#include <string_view>

#include "xfa/formcalc/cformcalc_value.h"

class CFormcalc_CodeUnit;
class CFormcalc_ExecContext;
class CFormcalc_Object;

// Runs unit over frame (unit.slot_count values) until it stops; result is
// the number 0 at entry. An error stops the run and is recorded in the
// context's sink with the instruction's line. CFormcalc_Error raised by a
// built-in passes through, with everything the execution made released.
void FM_Execute(CFormcalc_ExecContext* context, CFormcalc_Object* this_object,
                CFormcalc_Value* result, const CFormcalc_CodeUnit& unit, CFormcalc_Value* frame);

// The value of name in the first scope, from the top, that has it.
bool FM_Resolve(CFormcalc_ExecContext* context, std::u16string_view name, CFormcalc_Value* out,
                uint32_t* flags = nullptr);
// Writes name in the first scope, from the top, that has it: 0 stored,
// otherwise failed (no scope has it, or that scope refused).
int FM_Store(CFormcalc_ExecContext* context, std::u16string_view name,
             const CFormcalc_Value& value);

#endif  // XFA_FORMCALC_FM_INTERPRETER_H_
