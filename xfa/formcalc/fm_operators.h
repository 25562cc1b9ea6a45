// The binary and unary operators of FormCalc over values.
#ifndef XFA_FORMCALC_FM_OPERATORS_H_
#define XFA_FORMCALC_FM_OPERATORS_H_

#include "xfa/formcalc/cformcalc_value.h"

enum FM_BinaryOperator {
  FM_OP_ADD,
  FM_OP_SUB,
  FM_OP_MUL,
  FM_OP_DIV,
  FM_OP_OR,
  FM_OP_AND,
  FM_OP_GT,
  FM_OP_LT,
  FM_OP_GE,
  FM_OP_LE,
  FM_OP_EQ,
  FM_OP_NE,
};

enum FM_UnaryOperator { FM_OP_PLUS, FM_OP_NEGATE, FM_OP_NOT };

// Writes left op right into result. False, result untouched, when an operand
// is an array (the caller reports error 1033). host_data is handed to the
// identity-compare callback of host objects under "==" and "<>".
bool FM_BinaryOperation(FM_BinaryOperator op, const CFormcalc_Value& left,
                        const CFormcalc_Value& right, CFormcalc_Value* result, void* host_data);

// Writes the number result of op applied to value into result.
void FM_UnaryOperation(FM_UnaryOperator op, const CFormcalc_Value& value, CFormcalc_Value* result);

#endif  // XFA_FORMCALC_FM_OPERATORS_H_
