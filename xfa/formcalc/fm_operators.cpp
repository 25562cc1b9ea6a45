#include "xfa/formcalc/fm_operators.h"

#include <cmath>

#include "xfa/formcalc/cformcalc_object.h"

namespace fm_operators {

// "==" as a number 1 or 0; "<>" is its negation.
int Equals(const CFormcalc_Value& left, const CFormcalc_Value& right, void* host_data) {
  const bool left_ref = left.Type() == FM_VT_REFERENCE;
  const bool right_ref = right.Type() == FM_VT_REFERENCE;
  const CFormcalc_Value* left_end = left.Dereferenced();
  const CFormcalc_Value* right_end = right.Dereferenced();
  if (left_end == right_end) return 1;
  if (!left_end || !right_end) return 0;
  if (left_end->Type() == FM_VT_OBJECT && right_end->Type() == FM_VT_OBJECT) {
    CFormcalc_Object* a = left_end->Object();
    CFormcalc_Object* b = right_end->Object();
    if (left_ref && right_ref && a && b && a->IsHostObject() && b->IsHostObject()) {
      return FM_CompareHostObjects(host_data, a, b) ? 1 : 0;
    }
    if ((left_ref || right_ref) && left.IsNull() && right.IsNull()) return 0;
  }
  if (left_ref && right_ref) return 0;  // different targets
  if (left.Type() == FM_VT_STRING || right.Type() == FM_VT_STRING) {
    return left.ToStringValue().Compare(right.ToStringValue()) == 0 ? 1 : 0;
  }
  double a = left.ToNumber();
  double b = right.ToNumber();
  if (std::isnan(a) || std::isnan(b)) return 1;
  return a == b ? 1 : 0;
}

}  // namespace fm_operators

bool FM_BinaryOperation(FM_BinaryOperator op, const CFormcalc_Value& left,
                        const CFormcalc_Value& right, CFormcalc_Value* result, void* host_data) {
  if (left.Type() == FM_VT_ARRAY || right.Type() == FM_VT_ARRAY) return false;
  if (op == FM_OP_EQ || op == FM_OP_NE) {
    int equal = fm_operators::Equals(left, right, host_data);
    result->SetNumber(op == FM_OP_EQ ? equal : 1 - equal);
    return true;
  }
  if (left.IsNull() && right.IsNull()) {
    result->SetNull();
    return true;
  }
  if (op == FM_OP_OR || op == FM_OP_AND) {
    bool a = left.ToBoolean();
    bool b = right.ToBoolean();
    result->SetBoolean(op == FM_OP_OR ? (a || b) : (a && b));
    return true;
  }
  double a = left.ToNumber();
  double b = right.ToNumber();
  bool nan = std::isnan(a) || std::isnan(b);
  switch (op) {
    case FM_OP_ADD:
      result->SetNumber(a + b);
      break;
    case FM_OP_SUB:
      result->SetNumber(a - b);
      break;
    case FM_OP_MUL:
      result->SetNumber(a * b);
      break;
    case FM_OP_DIV:
      result->SetNumber(a / b);
      break;
    case FM_OP_GT:
      result->SetBoolean(!nan && a > b);
      break;
    case FM_OP_LT:
      result->SetBoolean(nan || a < b);
      break;
    case FM_OP_GE:
      result->SetBoolean(!nan && a >= b);
      break;
    case FM_OP_LE:
      result->SetBoolean(nan || a <= b);
      break;
    default:
      break;
  }
  return true;
}

void FM_UnaryOperation(FM_UnaryOperator op, const CFormcalc_Value& value, CFormcalc_Value* result) {
  double number = value.ToNumber();
  switch (op) {
    case FM_OP_PLUS:
      result->SetNumber(number);
      break;
    case FM_OP_NEGATE:
      result->SetNumber(-number);
      break;
    case FM_OP_NOT:
      result->SetNumber(number == 0 || std::isnan(number) ? 1 : 0);
      break;
  }
}
