// Expression nodes: their code, references and printed form.
#include <cmath>
#include <string>

#include "xfa/formcalc/cformcalc_lexer.h"
#include "xfa/formcalc/cformcalc_syntax.h"
#include "xfa/formcalc/fm_numtext.h"
#include "xfa/formcalc/fm_opcodes.h"

namespace fm_expression {

enum : int {
  kMsgExpectedIdentifier = 2,
  kMsgInvalidExpression = 7,
  kMsgLeftValue = 9,
  kMsgCannotAssign = 29,
};

std::u16string Decimal(long long number) {
  std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

// "%d" when the number has no fractional part, otherwise "%f".
std::u16string PrintNumber(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 2147483648.0) {
    return Decimal(static_cast<long long>(value));
  }
  return FM_FormatFixed6(value);
}

void LoadDouble(CFormcalc_CodeUnit* unit, int line, uint16_t opcode, uint32_t dst, double value) {
  unit->Emit(line, opcode,
             {dst, CFormcalc_CodeUnit::DoubleLow(value), CFormcalc_CodeUnit::DoubleHigh(value)});
}

void NotAssignable(CFormcalc_Compile* compile, int line, const std::u16string& text,
                   FM_Reference* ref) {
  compile->Error(line, kMsgCannotAssign, {text});
  ref->slot = 0;
  ref->has_name = false;
}

// The read of a reference into slot d.
void EmitRead(CFormcalc_CodeUnit* unit, int line, const FM_Reference& ref, uint32_t d) {
  uint32_t name = unit->AddName(ref.name);
  switch (ref.kind) {
    case FM_REF_NAME:
      unit->Emit(line, FM_OPC_LOAD_NAME, {d, name});
      break;
    case FM_REF_MEMBER:
      unit->Emit(line, FM_OPC_GET_MEMBER, {ref.slot, name, d});
      break;
    case FM_REF_DOTDOT:
      unit->Emit(line, FM_OPC_GET_MEMBER_DOTDOT, {ref.slot, name, d});
      break;
    case FM_REF_HASH:
      unit->Emit(line, FM_OPC_GET_MEMBER_HASH, {ref.slot, name, d});
      break;
    case FM_REF_ALL:
      unit->Emit(line, FM_OPC_GET_ALL, {ref.slot, d});
      break;
    case FM_REF_ACCESSOR:
      unit->Emit(line, FM_OPC_TAKE_ACCESSOR, {ref.slot, d, name});
      break;
  }
}

}  // namespace fm_expression

// Shared with the statements (loop variables).
void FM_EmitReferenceRead(CFormcalc_CodeUnit* unit, int line, const FM_Reference& ref, uint32_t d) {
  fm_expression::EmitRead(unit, line, ref, d);
}

void FM_EmitReferenceWrite(CFormcalc_CodeUnit* unit, int line, const FM_Reference& ref,
                           uint32_t v) {
  uint32_t name = unit->AddName(ref.name);
  switch (ref.kind) {
    case FM_REF_NAME:
      unit->Emit(line, FM_OPC_STORE_NAME, {v, name});
      break;
    case FM_REF_MEMBER:
      unit->Emit(line, FM_OPC_SET_MEMBER, {ref.slot, name, v});
      break;
    case FM_REF_DOTDOT:
      unit->Emit(line, FM_OPC_SET_MEMBER_DOTDOT, {ref.slot, name, v});
      break;
    case FM_REF_HASH:
      unit->Emit(line, FM_OPC_SET_MEMBER_HASH, {ref.slot, name, v});
      break;
    case FM_REF_ALL:
      unit->Emit(line, FM_OPC_SET_ALL, {ref.slot, name, v});
      break;
    case FM_REF_ACCESSOR:
      unit->Emit(line, FM_OPC_SET_ACCESSOR, {ref.slot, v, name});
      break;
  }
}

std::u16string CFormcalc_Expression::Printed() const {
  std::u16string text;
  Print(&text);
  return text;
}

void CFormcalc_Expression::GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                                             CFormcalc_Compile* compile) {
  uint32_t s = unit->AllocSlots(1);
  GenerateValue(unit, s, compile);
  ref->slot = s;
  ref->has_name = false;
  ref->name.clear();
  ref->kind = FM_REF_NAME;
}

void CFormcalc_Expression::GenerateRelativeFlag(CFormcalc_CodeUnit* unit, uint32_t dst,
                                                CFormcalc_Compile*) {
  if (dst) fm_expression::LoadDouble(unit, line_, FM_OPC_LOAD_BOOLEAN, dst, 0);
}

void CFormcalc_NullLiteral::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                          CFormcalc_Compile*) {
  if (dst) unit->Emit(line_, FM_OPC_LOAD_NULL, {dst});
}

void CFormcalc_NullLiteral::GenerateReference(CFormcalc_CodeUnit*, FM_Reference* ref,
                                              CFormcalc_Compile* compile) {
  fm_expression::NotAssignable(compile, line_, u"null", ref);
}

void CFormcalc_BooleanLiteral::Print(std::u16string* out) const {
  out->append(fm_expression::PrintNumber(value_));
}

void CFormcalc_BooleanLiteral::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                             CFormcalc_Compile*) {
  if (dst) fm_expression::LoadDouble(unit, line_, FM_OPC_LOAD_BOOLEAN, dst, value_);
}

void CFormcalc_BooleanLiteral::GenerateReference(CFormcalc_CodeUnit*, FM_Reference* ref,
                                                 CFormcalc_Compile* compile) {
  fm_expression::NotAssignable(compile, line_, value_ != 0 ? u"true" : u"false", ref);
}

void CFormcalc_NumberLiteral::Print(std::u16string* out) const {
  out->append(fm_expression::PrintNumber(value_));
}

void CFormcalc_NumberLiteral::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                            CFormcalc_Compile*) {
  if (dst) fm_expression::LoadDouble(unit, line_, FM_OPC_LOAD_NUMBER, dst, value_);
}

void CFormcalc_NumberLiteral::GenerateReference(CFormcalc_CodeUnit*, FM_Reference* ref,
                                                CFormcalc_Compile* compile) {
  fm_expression::NotAssignable(compile, line_, FM_FormatFixed6(value_), ref);
}

void CFormcalc_StringLiteral::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                            CFormcalc_Compile*) {
  if (dst) unit->Emit(line_, FM_OPC_LOAD_STRING, {dst, unit->AddString(text_)});
}

void CFormcalc_StringLiteral::GenerateReference(CFormcalc_CodeUnit*, FM_Reference* ref,
                                                CFormcalc_Compile* compile) {
  fm_expression::NotAssignable(compile, line_, u"\"" + text_ + u"\"", ref);
}

void CFormcalc_Identifier::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                         CFormcalc_Compile*) {
  if (dst) unit->Emit(line_, FM_OPC_LOAD_NAME, {dst, unit->AddName(name_)});
}

void CFormcalc_Identifier::GenerateReference(CFormcalc_CodeUnit*, FM_Reference* ref,
                                             CFormcalc_Compile*) {
  ref->has_name = true;
  ref->name = name_;
  ref->kind = FM_REF_NAME;
}

void CFormcalc_UnaryExpression::Print(std::u16string* out) const {
  out->append(kind_ == FM_TOK_NOT ? u"not " : kind_ == FM_TOK_PLUS ? u"+" : u"-");
  operand_->Print(out);
}

void CFormcalc_UnaryExpression::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                              CFormcalc_Compile* compile) {
  uint32_t s = unit->AllocSlots(1);
  operand_->GenerateValue(unit, s, compile);
  uint16_t opcode = kind_ == FM_TOK_NOT    ? FM_OPC_NOT
                    : kind_ == FM_TOK_PLUS ? FM_OPC_PLUS
                                           : FM_OPC_NEGATE;
  unit->Emit(line_, opcode, {s, dst});
}

void CFormcalc_UnaryExpression::GenerateRelativeFlag(CFormcalc_CodeUnit* unit, uint32_t dst,
                                                     CFormcalc_Compile*) {
  if (!dst) return;
  double relative = kind_ == FM_TOK_PLUS || kind_ == FM_TOK_MINUS ? 1 : 0;
  fm_expression::LoadDouble(unit, line_, FM_OPC_LOAD_BOOLEAN, dst, relative);
}

namespace fm_expression {

const char16_t* OperatorText(int kind) {
  switch (kind) {
    case FM_TOK_BAR:
      return u" | ";
    case FM_TOK_AMP:
      return u" & ";
    case FM_TOK_EQUALS:
    case FM_TOK_NOT_EQUALS:
      return u"==";
    case FM_TOK_LESS_EQUAL:
    case FM_TOK_GREATER_EQUAL:
    case FM_TOK_LESS:
    case FM_TOK_GREATER:
      return u"=";
    case FM_TOK_PLUS:
      return u"+";
    case FM_TOK_MINUS:
      return u"-";
    case FM_TOK_STAR:
      return u"*";
    case FM_TOK_SLASH:
      return u"/";
    default:
      return u"=";
  }
}

uint16_t OperatorOpcode(int kind) {
  switch (kind) {
    case FM_TOK_BAR:
      return FM_OPC_OR;
    case FM_TOK_AMP:
      return FM_OPC_AND;
    case FM_TOK_EQUALS:
      return FM_OPC_EQ;
    case FM_TOK_NOT_EQUALS:
      return FM_OPC_NE;
    case FM_TOK_LESS_EQUAL:
      return FM_OPC_LE;
    case FM_TOK_GREATER_EQUAL:
      return FM_OPC_GE;
    case FM_TOK_LESS:
      return FM_OPC_LT;
    case FM_TOK_GREATER:
      return FM_OPC_GT;
    case FM_TOK_PLUS:
      return FM_OPC_ADD;
    case FM_TOK_MINUS:
      return FM_OPC_SUB;
    case FM_TOK_STAR:
      return FM_OPC_MUL;
    default:
      return FM_OPC_DIV;
  }
}

}  // namespace fm_expression

void CFormcalc_BinaryExpression::Print(std::u16string* out) const {
  left_->Print(out);
  out->append(fm_expression::OperatorText(kind_));
  right_->Print(out);
}

void CFormcalc_BinaryExpression::Resolve(CFormcalc_Compile* compile) {
  left_->Resolve(compile);
  right_->Resolve(compile);
}

void CFormcalc_BinaryExpression::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                               CFormcalc_Compile* compile) {
  uint32_t l = unit->AllocSlots(1);
  left_->GenerateValue(unit, l, compile);
  uint32_t r = unit->AllocSlots(1);
  right_->GenerateValue(unit, r, compile);
  unit->Emit(line_, fm_expression::OperatorOpcode(kind_), {l, r, dst});
}

void CFormcalc_Assignment::Print(std::u16string* out) const {
  left_->Print(out);
  out->append(u"=");
  right_->Print(out);
}

void CFormcalc_Assignment::Resolve(CFormcalc_Compile* compile) {
  if (left_->Kind() == FM_TOK_CALL) {
    compile->Error(line_, fm_expression::kMsgLeftValue, {left_->Printed()});
  }
  left_->Resolve(compile);
  right_->Resolve(compile);
}

void CFormcalc_Assignment::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                         CFormcalc_Compile* compile) {
  uint32_t v = dst ? dst : unit->AllocSlots(1);
  right_->GenerateValue(unit, v, compile);
  FM_Reference ref;
  left_->GenerateReference(unit, &ref, compile);
  if (ref.has_name) FM_EmitReferenceWrite(unit, line_, ref, v);
}

void CFormcalc_Assignment::GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                                             CFormcalc_Compile* compile) {
  left_->GenerateReference(unit, ref, compile);
}

void CFormcalc_CallExpression::Print(std::u16string* out) const {
  callee_->Print(out);
  out->append(u"(");
  for (size_t i = 0; i < args_.size(); ++i) {
    if (i) out->append(u",");
    args_[i]->Print(out);
  }
  out->append(u")");
}

void CFormcalc_CallExpression::Resolve(CFormcalc_Compile* compile) {
  int callee = callee_->Kind();
  bool named = callee == FM_TOK_IDENTIFIER || callee == FM_TOK_DOT || callee == FM_TOK_DOTDOT ||
               callee == FM_TOK_DOTHASH || callee == FM_TOK_DOTSTAR || callee == FM_TOK_INDEX;
  // Only names and accessors can be called; (f)(x) or (a + b)(x) name
  // nothing.
  if (!named || callee_->parenthesized) {
    compile->Error(line_, fm_expression::kMsgInvalidExpression, {Printed()});
  }
  callee_->Resolve(compile);
  for (auto& arg : args_) arg->Resolve(compile);
}

void CFormcalc_CallExpression::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                             CFormcalc_Compile* compile) {
  FM_Reference ref;
  callee_->GenerateReference(unit, &ref, compile);
  const int n = static_cast<int>(args_.size());
  uint32_t first = n ? unit->AllocSlots(n) : 0;
  for (int i = 0; i < n; ++i) {
    args_[i]->GenerateValue(unit, first + i * FM_SLOT_BYTES, compile);
  }
  uint32_t name = unit->AddName(ref.name);
  if (dst == 0) dst = unit->AllocSlots(1);
  if (ref.slot) {
    unit->Emit(line_, FM_OPC_CALL_METHOD, {ref.slot, name, static_cast<uint32_t>(n), dst});
  } else {
    unit->Emit(line_, FM_OPC_CALL, {name, static_cast<uint32_t>(n), dst});
  }
  for (int i = 0; i < n; ++i) unit->words.push_back(first + i * FM_SLOT_BYTES);
}

void CFormcalc_MemberAccess::Print(std::u16string* out) const {
  object_->Print(out);
  out->append(kind_ == FM_TOK_DOT ? u"." : kind_ == FM_TOK_DOTDOT ? u".." : u".#");
  out->append(member_);
}

namespace fm_expression {

// The object of a member or all-children accessor into a fresh slot.
uint32_t LoadObject(CFormcalc_CodeUnit* unit, int line, CFormcalc_Expression* object,
                    CFormcalc_Compile* compile) {
  uint32_t o = unit->AllocSlots(1);
  if (object->Kind() == FM_TOK_IDENTIFIER && !object->parenthesized) {
    auto* identifier = static_cast<CFormcalc_Identifier*>(object);
    unit->Emit(line, FM_OPC_LOAD_NAME_BASE, {o, unit->AddName(identifier->Name())});
  } else {
    object->GenerateValue(unit, o, compile);
  }
  return o;
}

}  // namespace fm_expression

void CFormcalc_MemberAccess::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                           CFormcalc_Compile* compile) {
  uint32_t o = fm_expression::LoadObject(unit, line_, object_.get(), compile);
  uint16_t opcode = kind_ == FM_TOK_DOT      ? FM_OPC_GET_MEMBER
                    : kind_ == FM_TOK_DOTDOT ? FM_OPC_GET_MEMBER_DOTDOT
                                             : FM_OPC_GET_MEMBER_HASH;
  if (dst == 0) dst = unit->AllocSlots(1);
  unit->Emit(line_, opcode, {o, unit->AddName(member_), dst});
}

void CFormcalc_MemberAccess::GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                                               CFormcalc_Compile* compile) {
  ref->slot = fm_expression::LoadObject(unit, line_, object_.get(), compile);
  ref->has_name = true;
  ref->name = member_;
  ref->kind = kind_ == FM_TOK_DOT      ? FM_REF_MEMBER
              : kind_ == FM_TOK_DOTDOT ? FM_REF_DOTDOT
                                       : FM_REF_HASH;
}

void CFormcalc_AllChildren::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                          CFormcalc_Compile* compile) {
  uint32_t o = fm_expression::LoadObject(unit, line_, object_.get(), compile);
  if (dst == 0) dst = unit->AllocSlots(1);
  unit->Emit(line_, FM_OPC_GET_ALL, {o, dst});
}

void CFormcalc_AllChildren::GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                                              CFormcalc_Compile* compile) {
  ref->slot = fm_expression::LoadObject(unit, line_, object_.get(), compile);
  ref->has_name = true;
  ref->name.assign(1, u'*');
  ref->kind = FM_REF_ALL;
}

void CFormcalc_IndexAccess::Print(std::u16string* out) const {
  object_->Print(out);
  out->append(u"[");
  if (index_) {
    index_->Print(out);
  } else {
    out->append(u"*");
  }
  out->append(u"]");
}

void CFormcalc_IndexAccess::Resolve(CFormcalc_Compile* compile) {
  int object = object_->Kind();
  // a.*[1] and a[1][2] leave no accessor to resolve the index on.
  if (object == FM_TOK_DOTSTAR || object == FM_TOK_INDEX) {
    compile->Error(line_, fm_expression::kMsgInvalidExpression, {Printed()});
  }
  object_->Resolve(compile);
  if (index_) index_->Resolve(compile);
}

bool CFormcalc_IndexAccess::EmitResolve(CFormcalc_CodeUnit* unit, uint32_t dst, FM_Reference* base,
                                        CFormcalc_Compile* compile) {
  base->slot = unit->AllocSlots(1);
  object_->GenerateReference(unit, base, compile);
  uint32_t i = unit->AllocSlots(1);
  uint32_t st = unit->AllocSlots(1);
  uint32_t rf = unit->AllocSlots(1);
  if (index_) {
    index_->GenerateValue(unit, i, compile);
    fm_expression::LoadDouble(unit, line_, FM_OPC_LOAD_NUMBER, st, 0);
    index_->GenerateRelativeFlag(unit, rf, compile);
  } else {
    fm_expression::LoadDouble(unit, line_, FM_OPC_LOAD_NUMBER, i, 0);
    fm_expression::LoadDouble(unit, line_, FM_OPC_LOAD_NUMBER, st, 1);
    fm_expression::LoadDouble(unit, line_, FM_OPC_LOAD_BOOLEAN, rf, 0);
  }
  // The reference form takes its destination after the index slots.
  if (dst == 0) dst = unit->AllocSlots(1);
  if (base->kind == FM_REF_ALL || base->kind == FM_REF_ACCESSOR) {
    return false;  // reported by Resolve
  }
  if (!base->has_name) {
    // (a + b)[1]: no name to resolve the index on.
    compile->Error(line_, fm_expression::kMsgInvalidExpression, {Printed()});
    return false;
  }
  uint16_t opcode = base->kind == FM_REF_DOTDOT ? FM_OPC_RESOLVE_DOTDOT
                    : base->kind == FM_REF_HASH ? FM_OPC_RESOLVE_HASH
                                                : FM_OPC_RESOLVE;
  unit->Emit(line_, opcode, {base->slot, unit->AddName(base->name), st, i, rf, dst});
  base->slot = dst;
  return true;
}

void CFormcalc_IndexAccess::GenerateValue(CFormcalc_CodeUnit* unit, uint32_t dst,
                                          CFormcalc_Compile* compile) {
  FM_Reference base;
  if (dst == 0) dst = unit->AllocSlots(1);
  EmitResolve(unit, dst, &base, compile);
}

void CFormcalc_IndexAccess::GenerateReference(CFormcalc_CodeUnit* unit, FM_Reference* ref,
                                              CFormcalc_Compile* compile) {
  FM_Reference base;
  if (!EmitResolve(unit, 0, &base, compile)) {
    ref->slot = 0;
    ref->has_name = false;
    return;
  }
  ref->slot = base.slot;
  ref->has_name = true;
  ref->name = base.name;
  ref->kind = FM_REF_ACCESSOR;
}
