// Statement nodes: the Resolve and Generate passes and the function result.
#include <string>

#include "xfa/formcalc/cformcalc_lexer.h"
#include "xfa/formcalc/cformcalc_syntax.h"
#include "xfa/formcalc/fm_builtins.h"
#include "xfa/formcalc/fm_numtext.h"
#include "xfa/formcalc/fm_opcodes.h"

void FM_EmitReferenceRead(CFormcalc_CodeUnit* unit, int line, const FM_Reference& ref, uint32_t d);
void FM_EmitReferenceWrite(CFormcalc_CodeUnit* unit, int line, const FM_Reference& ref, uint32_t v);

namespace fm_statement {

enum : int {
  kMsgExpectedIdentifier = 2,
  kMsgRedefinition = 5,
  kMsgCompilerError = 10,
  kMsgNullCondition = 15,
  kMsgIllegalBreak = 16,
  kMsgIllegalContinue = 17,
  kMsgBuiltin = 37,
};

void LoadNumber(CFormcalc_CodeUnit* unit, int line, uint32_t dst, double value) {
  unit->Emit(line, FM_OPC_LOAD_NUMBER,
             {dst, CFormcalc_CodeUnit::DoubleLow(value), CFormcalc_CodeUnit::DoubleHigh(value)});
}

// SET_RESULT of the number 0 through a fresh slot.
void ResultZero(CFormcalc_CodeUnit* unit, int line) {
  uint32_t r = unit->AllocSlots(1);
  uint32_t z = unit->AllocSlots(1);
  LoadNumber(unit, line, z, 0);
  unit->Emit(line, FM_OPC_MOVE, {z, r});
  unit->Emit(line, FM_OPC_SET_RESULT, {r});
}

void Jump(CFormcalc_CodeUnit* unit, int line, size_t target) {
  int32_t offset = static_cast<int32_t>(target) - static_cast<int32_t>(unit->Position());
  unit->Emit(line, FM_OPC_JUMP, {static_cast<uint32_t>(offset)});
}

// Counts and items of a foreach loop's lists, an array giving its items.
int ForeachCount(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                 CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  double count = 0;
  for (int i = 0; i < argc; ++i) {
    count += args[i].Type() == FM_VT_ARRAY ? args[i].ArrayCount() : 1;
  }
  result->SetNumber(count);
  return 0;
}

int ForeachItem(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  int index = FM_ToInt32(args[0].ToNumber());
  for (int i = 1; i < argc; ++i) {
    const CFormcalc_Value& list = args[i];
    int count = list.Type() == FM_VT_ARRAY ? list.ArrayCount() : 1;
    if (index < count) {
      const CFormcalc_Value* item = list.Type() == FM_VT_ARRAY ? list.ArrayItem(index) : &list;
      if (item) result->Assign(*item);
      return 0;
    }
    index -= count;
  }
  result->SetNull();
  return 0;
}

}  // namespace fm_statement

CFormcalc_Object* FM_ForeachHelper() {
  static CFormcalc_Object* helper = [] {
    auto* object = new CFormcalc_Object(u"foreach");
    object->Table().InsertOwned(
        u"count",
        std::make_unique<CFormcalc_BuiltinObject>(u"count", fm_statement::ForeachCount, 0, -1),
        0x41);
    object->Table().InsertOwned(
        u"item",
        std::make_unique<CFormcalc_BuiltinObject>(u"item", fm_statement::ForeachItem, 1, -1), 0x41);
    return object;
  }();
  return helper;
}

FM_StatementPtr CFormcalc_Statement::MakeResult(const FM_StatementPtr& self) { return self; }

// ---- Function declarations ---------------------------------------------------

CFormcalc_FunctionDecl::CFormcalc_FunctionDecl() : CFormcalc_Statement(1, kFunction) {}

CFormcalc_FunctionDecl::CFormcalc_FunctionDecl(int line, std::u16string name,
                                               std::vector<std::u16string> parameters,
                                               std::vector<FM_StatementPtr> body, bool root)
    : CFormcalc_Statement(line, kFunction),
      name(std::move(name)),
      parameters(std::move(parameters)),
      body(std::move(body)),
      root(root) {}

CFormcalc_FunctionDecl::~CFormcalc_FunctionDecl() = default;

void CFormcalc_FunctionDecl::Print(std::u16string* out) const {
  out->append(u"func ");
  out->append(name);
  out->append(u"(");
  for (const auto& parameter : parameters) out->append(parameter);
  out->append(u") do ");
  for (const auto& statement : body) statement->Print(out);
  out->append(u" endfunc");
}

void CFormcalc_FunctionDecl::Resolve(CFormcalc_Compile* compile) {
  CFormcalc_ScopeStack* scopes = compile->scopes;
  if (!root && !scope) scope = std::make_unique<CFormcalc_Object>();
  size_t loop_base = scopes->EnterFunction();
  int block_depth = scopes->block_depth;
  scopes->block_depth = 0;
  if (!root) scopes->PushScope(std::make_unique<CFormcalc_Object>());
  struct Restore {
    CFormcalc_ScopeStack* scopes;
    size_t loop_base;
    int block_depth;
    bool pop;
    ~Restore() {
      if (pop) scopes->PopScope();
      scopes->LeaveFunction(loop_base);
      scopes->block_depth = block_depth;
    }
  } restore{scopes, loop_base, block_depth, !root};

  CFormcalc_Object* work = scopes->TopScope();
  CFormcalc_Value unset;
  for (const auto& parameter : parameters) {
    if (!work || work->SetProperty(nullptr, parameter, unset, 0) == FM_SET_FAILED) {
      compile->Error(line_, fm_statement::kMsgCompilerError);
      return;
    }
  }
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i]->GetKind() == kFunction && body[i]->state == 0) {
      auto decl = std::static_pointer_cast<CFormcalc_FunctionDecl>(body[i]);
      if (FM_FindBuiltin(FM_LowerAscii(decl->name))) {
        compile->Error(decl->Line(), fm_statement::kMsgBuiltin, {decl->name});
        return;
      }
      CFormcalc_Object* own = OwnScope();
      if (!own ||
          own->Table().InsertOwned(decl->name, std::make_unique<CFormcalc_FunctionObject>(decl),
                                   0) == FM_SET_READONLY) {
        compile->Error(decl->Line(), fm_statement::kMsgRedefinition, {decl->name});
        return;
      }
    }
    if (i + 1 == body.size()) body[i] = body[i]->MakeResult(body[i]);
    body[i]->Resolve(compile);
    body[i]->state = 1;
  }
}

void CFormcalc_FunctionDecl::Generate(CFormcalc_CodeUnit*, CFormcalc_Compile* compile) {
  code = std::make_unique<CFormcalc_CodeUnit>();
  CFormcalc_Object* own = OwnScope();
  CFormcalc_Value unset;
  for (const auto& parameter : parameters) {
    CFormcalc_Value scratch;
    uint32_t flags = 0;
    if (own) own->GetProperty(nullptr, parameter, &scratch, &flags);
    if (!own || own->SetProperty(nullptr, parameter, unset, 0) == FM_SET_FAILED) {
      compile->Error(line_, fm_statement::kMsgCompilerError);
      return;
    }
  }
  for (auto& statement : body) {
    if (statement->GetKind() == kFunction && statement->state == 2) continue;
    statement->Generate(code.get(), compile);
    statement->state = 2;
  }
  code->Emit(line_, FM_OPC_NOP_END, {});
  code->Emit(line_, FM_OPC_END, {});
}

// ---- Simple statements ------------------------------------------------------

void CFormcalc_ExpressionStatement::Print(std::u16string* out) const {
  if (expression_) expression_->Print(out);
}

void CFormcalc_ExpressionStatement::Resolve(CFormcalc_Compile* compile) {
  if (expression_) expression_->Resolve(compile);
}

void CFormcalc_ExpressionStatement::Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) {
  uint32_t s = unit->AllocSlots(1);
  if (expression_) expression_->GenerateValue(unit, s, compile);
}

FM_StatementPtr CFormcalc_ExpressionStatement::MakeResult(const FM_StatementPtr& self) {
  return std::make_shared<CFormcalc_ResultStatement>(line_, self);
}

void CFormcalc_VarDecl::Print(std::u16string* out) const {
  out->append(u"var ");
  out->append(name_);
  if (init_) init_->Print(out);
}

void CFormcalc_VarDecl::Resolve(CFormcalc_Compile* compile) {
  CFormcalc_Object* scope = compile->scopes->TopScope();
  CFormcalc_Value scratch;
  uint32_t flags = 0;
  if (scope) scope->GetProperty(nullptr, name_, &scratch, &flags);
  CFormcalc_Value unset;
  if (!scope || scope->SetProperty(nullptr, name_, unset, 0) == FM_SET_FAILED) {
    compile->Error(line_, fm_statement::kMsgCompilerError);
  }
  if (init_) init_->Resolve(compile);
}

void CFormcalc_VarDecl::Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) {
  uint32_t name = unit->AddName(name_);
  unit->Emit(line_, FM_OPC_DECLARE, {name});
  if (!init_ || !init_->Expression()) return;
  uint32_t v = unit->AllocSlots(1);
  init_->Expression()->GenerateValue(unit, v, compile);
  unit->Emit(line_, FM_OPC_STORE_NAME, {v, unit->AddName(name_)});
}

FM_StatementPtr CFormcalc_VarDecl::MakeResult(const FM_StatementPtr& self) {
  return std::make_shared<CFormcalc_ResultStatement>(line_, self);
}

void CFormcalc_ResultStatement::Print(std::u16string* out) const {
  out->append(u"return ");
  wrapped_->Print(out);
}

void CFormcalc_ResultStatement::Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) {
  switch (wrapped_->GetKind()) {
    case kExpression: {
      auto* statement = static_cast<CFormcalc_ExpressionStatement*>(wrapped_.get());
      uint32_t r = unit->AllocSlots(1);
      if (statement->Expression()) {
        statement->Expression()->GenerateValue(unit, r, compile);
      } else {
        unit->Emit(line_, FM_OPC_LOAD_NULL, {r});
      }
      unit->Emit(line_, FM_OPC_SET_RESULT, {r});
      return;
    }
    case kVar: {
      auto* var = static_cast<CFormcalc_VarDecl*>(wrapped_.get());
      CFormcalc_ExpressionStatement* init = var->Initialiser();
      if (!init || !init->Expression()) {
        // A bare declaration ends the body with the result 0.
        unit->Emit(line_, FM_OPC_DECLARE, {unit->AddName(var->Name())});
        fm_statement::ResultZero(unit, line_);
        return;
      }
      uint32_t r = unit->AllocSlots(1);
      init->Expression()->GenerateValue(unit, r, compile);
      unit->Emit(line_, FM_OPC_DECLARE, {unit->AddName(var->Name())});
      unit->Emit(line_, FM_OPC_STORE_NAME, {r, unit->AddName(var->Name())});
      unit->Emit(line_, FM_OPC_SET_RESULT, {r});
      return;
    }
    case kBreak:
    case kContinue:
      fm_statement::ResultZero(unit, line_);
      wrapped_->Generate(unit, compile);
      return;
    default:
      wrapped_->Generate(unit, compile);
      return;
  }
}

// ---- Blocks and if ------------------------------------------------------------

void CFormcalc_Block::Print(std::u16string* out) const {
  for (const auto& statement : statements_) statement->Print(out);
}

void CFormcalc_Block::Resolve(CFormcalc_Compile* compile) {
  compile->scopes->PushScope(std::make_unique<CFormcalc_Object>());
  ++compile->scopes->block_depth;
  for (auto& statement : statements_) {
    statement->Resolve(compile);
    statement->state = 1;
  }
  --compile->scopes->block_depth;
  compile->scopes->PopScope();
}

void CFormcalc_Block::Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) {
  unit->Emit(line_, FM_OPC_PUSH_SCOPE, {});
  for (auto& statement : statements_) {
    if (statement->GetKind() == kFunction && statement->state == 2) continue;
    statement->Generate(unit, compile);
    statement->state = 2;
  }
  unit->Emit(line_, FM_OPC_POP_SCOPE, {});
}

FM_StatementPtr CFormcalc_Block::MakeResult(const FM_StatementPtr& self) {
  if (statements_.empty()) {
    auto zero = std::make_shared<CFormcalc_ExpressionStatement>(
        line_, std::make_unique<CFormcalc_NumberLiteral>(line_, 0));
    statements_.push_back(std::make_shared<CFormcalc_ResultStatement>(line_, zero));
  } else {
    statements_.back() = statements_.back()->MakeResult(statements_.back());
  }
  return self;
}

void CFormcalc_IfStatement::Print(std::u16string* out) const {
  out->append(u"if (");
  if (condition_) condition_->Print(out);
  out->append(u" ) then");
  then_->Print(out);
  if (else_) {
    out->append(u" else");
    else_->Print(out);
  }
  out->append(u" endif");
}

void CFormcalc_IfStatement::Resolve(CFormcalc_Compile* compile) {
  if (condition_) condition_->Resolve(compile);
  if (then_) then_->Resolve(compile);
  if (else_) else_->Resolve(compile);
}

void CFormcalc_IfStatement::Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) {
  uint32_t c = unit->AllocSlots(1);
  if (!condition_) {
    compile->Error(line_, fm_statement::kMsgNullCondition);
    return;
  }
  condition_->GenerateValue(unit, c, compile);
  size_t j1 = unit->Position();
  unit->Emit(line_, FM_OPC_JUMP_IF_FALSE, {0, c});
  then_->Generate(unit, compile);
  if (else_) {
    size_t j2 = unit->Position();
    unit->Emit(line_, FM_OPC_JUMP, {0});
    unit->PatchJump(j1, unit->Position());
    else_->Generate(unit, compile);
    unit->PatchJump(j2, unit->Position());
    return;
  }
  // Without an else the result becomes 0 when the condition fails.
  unit->PatchJump(j1, unit->Position());
  size_t j2 = unit->Position();
  unit->Emit(line_, FM_OPC_JUMP_IF_TRUE, {0, c});
  fm_statement::ResultZero(unit, line_);
  unit->PatchJump(j2, unit->Position());
}

FM_StatementPtr CFormcalc_IfStatement::MakeResult(const FM_StatementPtr& self) {
  if (then_) then_ = then_->MakeResult(then_);
  if (else_) else_ = else_->MakeResult(else_);
  return self;
}

// ---- Loops --------------------------------------------------------------------

FM_StatementPtr CFormcalc_LoopStatement::MakeResult(const FM_StatementPtr& self) {
  if (body_) body_ = body_->MakeResult(body_);
  return self;
}

void CFormcalc_LoopStatement::PatchPending(CFormcalc_CodeUnit* unit, size_t break_target,
                                           size_t continue_target) {
  for (size_t position : pending_breaks) unit->PatchJump(position, break_target);
  for (size_t position : pending_continues) unit->PatchJump(position, continue_target);
  pending_breaks.clear();
  pending_continues.clear();
}

void CFormcalc_WhileStatement::Print(std::u16string* out) const {
  out->append(u"while (");
  if (condition_) condition_->Print(out);
  out->append(u") do");
  body_->Print(out);
  out->append(u"endwhile");
}

void CFormcalc_WhileStatement::Resolve(CFormcalc_Compile* compile) {
  block_depth = compile->scopes->block_depth;
  compile->scopes->PushLoop(this);
  if (condition_) condition_->Resolve(compile);
  body_->Resolve(compile);
  compile->scopes->PopLoop();
}

void CFormcalc_WhileStatement::Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) {
  uint32_t c = unit->AllocSlots(1);
  size_t start = unit->Position();
  if (!condition_) {
    compile->Error(line_, fm_statement::kMsgNullCondition);
    return;
  }
  condition_->GenerateValue(unit, c, compile);
  uint32_t t = unit->AllocSlots(1);
  unit->Emit(line_, FM_OPC_MOVE, {c, t});
  size_t j = unit->Position();
  unit->Emit(line_, FM_OPC_JUMP_IF_FALSE, {0, t});
  body_->Generate(unit, compile);
  fm_statement::Jump(unit, line_, start);
  size_t end = unit->Position();
  unit->PatchJump(j, end);
  PatchPending(unit, end, start);
}

void CFormcalc_ForStatement::Resolve(CFormcalc_Compile* compile) {
  block_depth = compile->scopes->block_depth;
  compile->scopes->PushLoop(this);
  if (init_) init_->Resolve(compile);
  if (limit_) limit_->Resolve(compile);
  if (step_) step_->Resolve(compile);
  body_->Resolve(compile);
  compile->scopes->PopLoop();
}

void CFormcalc_ForStatement::Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) {
  if (!init_ || !limit_ || !limit_->Expression()) return;
  init_->Generate(unit, compile);
  FM_Reference variable;
  if (init_->GetKind() == kVar) {
    variable.has_name = true;
    variable.name = static_cast<CFormcalc_VarDecl*>(init_.get())->Name();
  } else if (auto* expression =
                 static_cast<CFormcalc_ExpressionStatement*>(init_.get())->Expression()) {
    expression->GenerateReference(unit, &variable, compile);
  }
  if (!variable.has_name) {
    std::u16string text;
    init_->Print(&text);
    compile->Error(line_, fm_statement::kMsgExpectedIdentifier, {text});
    return;
  }
  size_t top = unit->Position();
  uint32_t flag = unit->AllocSlots(1);
  uint32_t v = unit->AllocSlots(1);
  FM_EmitReferenceRead(unit, line_, variable, v);
  uint32_t w = unit->AllocSlots(1);
  CFormcalc_Expression* limit = limit_->Expression();
  if (limit->Kind() == FM_TOK_NUMBER) {
    uint32_t n = unit->AllocSlots(1);
    fm_statement::LoadNumber(unit, line_, n, static_cast<CFormcalc_NumberLiteral*>(limit)->Value());
    unit->Emit(line_, FM_OPC_MOVE, {n, w});
  } else {
    FM_Reference bound;
    limit->GenerateReference(unit, &bound, compile);
    if (bound.has_name) {
      FM_EmitReferenceRead(unit, line_, bound, w);
    } else {
      unit->Emit(line_, FM_OPC_MOVE, {bound.slot, w});
    }
  }
  unit->Emit(line_, direction_ >= 0 ? FM_OPC_LE : FM_OPC_GE, {v, w, flag});
  size_t exit = unit->Position();
  unit->Emit(line_, FM_OPC_JUMP_IF_FALSE, {0, flag});
  body_->Generate(unit, compile);
  size_t continue_position = unit->Position();
  FM_EmitReferenceRead(unit, line_, variable, v);
  uint32_t s = unit->AllocSlots(1);
  if (step_) {
    step_->GenerateValue(unit, s, compile);
  } else {
    fm_statement::LoadNumber(unit, line_, s, 1);
  }
  uint32_t m = unit->AllocSlots(1);
  unit->Emit(line_, direction_ >= 0 ? FM_OPC_ADD : FM_OPC_SUB, {v, s, m});
  FM_EmitReferenceWrite(unit, line_, variable, m);
  fm_statement::Jump(unit, line_, top);
  size_t end = unit->Position();
  unit->PatchJump(exit, end);
  PatchPending(unit, end, continue_position);
}

void CFormcalc_ForeachStatement::Resolve(CFormcalc_Compile* compile) {
  block_depth = compile->scopes->block_depth;
  compile->scopes->PushLoop(this);
  if (variable_) variable_->Resolve(compile);
  for (auto& item : list_) item->Resolve(compile);
  body_->Resolve(compile);
  compile->scopes->PopLoop();
}

// The loop runs in a scope of its own that holds the variable. The lists are
// evaluated once, into consecutive slots after the item index, and the
// helper object counts them and hands out the items in order.
void CFormcalc_ForeachStatement::Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile* compile) {
  CFormcalc_Expression* variable = variable_ ? variable_->Expression() : nullptr;
  if (!variable || variable->Kind() != FM_TOK_IDENTIFIER || variable->parenthesized) {
    std::u16string text;
    if (variable_) variable_->Print(&text);
    compile->Error(line_, fm_statement::kMsgExpectedIdentifier, {text});
    return;
  }
  const std::u16string& name = static_cast<CFormcalc_Identifier*>(variable)->Name();
  unit->Emit(line_, FM_OPC_PUSH_SCOPE, {});
  unit->Emit(line_, FM_OPC_DECLARE, {unit->AddName(name)});
  const uint32_t n = static_cast<uint32_t>(list_.size());
  const uint32_t index = unit->AllocSlots(static_cast<int>(n) + 1);
  for (uint32_t k = 0; k < n; ++k) {
    list_[k]->GenerateValue(unit, index + (k + 1) * FM_SLOT_BYTES, compile);
  }
  uint32_t helper = unit->AllocSlots(1);
  unit->objects.push_back(FM_ForeachHelper());
  unit->Emit(line_, FM_OPC_LOAD_OBJECT, {helper, static_cast<uint32_t>(unit->objects.size() - 1)});
  uint32_t count = unit->AllocSlots(1);
  unit->Emit(line_, FM_OPC_CALL_METHOD, {helper, unit->AddName(u"count"), n, count});
  for (uint32_t k = 0; k < n; ++k) unit->words.push_back(index + (k + 1) * FM_SLOT_BYTES);
  fm_statement::LoadNumber(unit, line_, index, 0);
  uint32_t one = unit->AllocSlots(1);
  fm_statement::LoadNumber(unit, line_, one, 1);
  size_t start = unit->Position();
  uint32_t flag = unit->AllocSlots(1);
  unit->Emit(line_, FM_OPC_LT, {index, count, flag});
  size_t exit = unit->Position();
  unit->Emit(line_, FM_OPC_JUMP_IF_FALSE, {0, flag});
  uint32_t value = unit->AllocSlots(1);
  unit->Emit(line_, FM_OPC_CALL_METHOD, {helper, unit->AddName(u"item"), n + 1, value});
  for (uint32_t k = 0; k <= n; ++k) unit->words.push_back(index + k * FM_SLOT_BYTES);
  unit->Emit(line_, FM_OPC_STORE_NAME, {value, unit->AddName(name)});
  body_->Generate(unit, compile);
  size_t continue_position = unit->Position();
  unit->Emit(line_, FM_OPC_ADD, {index, one, index});
  fm_statement::Jump(unit, line_, start);
  size_t end = unit->Position();
  unit->PatchJump(exit, end);
  PatchPending(unit, end, continue_position);
  unit->Emit(line_, FM_OPC_POP_SCOPE, {});
}

// ---- break and continue ---------------------------------------------------------

void CFormcalc_JumpStatement::Print(std::u16string* out) const {
  out->append(kind_ == kBreak ? u"break" : u"continue");
}

void CFormcalc_JumpStatement::Resolve(CFormcalc_Compile* compile) {
  loop_ = compile->scopes->InnermostLoop();
  if (!loop_) {
    compile->Error(line_, kind_ == kBreak ? fm_statement::kMsgIllegalBreak
                                          : fm_statement::kMsgIllegalContinue);
    return;
  }
  // Every block opened since the loop started is closed on the way out.
  pops_ = compile->scopes->block_depth - loop_->block_depth;
}

void CFormcalc_JumpStatement::Generate(CFormcalc_CodeUnit* unit, CFormcalc_Compile*) {
  if (!loop_) return;
  for (int i = 0; i < pops_; ++i) unit->Emit(line_, FM_OPC_POP_SCOPE, {});
  (kind_ == kBreak ? loop_->pending_breaks : loop_->pending_continues).push_back(unit->Position());
  unit->Emit(line_, FM_OPC_JUMP, {0});
}

FM_StatementPtr CFormcalc_JumpStatement::MakeResult(const FM_StatementPtr& self) {
  return std::make_shared<CFormcalc_ResultStatement>(line_, self);
}
