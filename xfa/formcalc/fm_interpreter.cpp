#include "xfa/formcalc/fm_interpreter.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "platform/system/clock.h"
#include "xfa/formcalc/cformcalc_codeunit.h"
#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_syntax.h"
#include "xfa/formcalc/fm_builtins.h"
#include "xfa/formcalc/fm_messages.h"
#include "xfa/formcalc/fm_numtext.h"
#include "xfa/formcalc/fm_opcodes.h"
#include "xfa/formcalc/fm_operators.h"

namespace fm_interpreter {

// Message indexes of the interpreter's errors.
enum : int {
  kMsgInvalidExpression = 7,
  kMsgUndefined = 8,
  kMsgCompilerError = 10,
  kMsgReadOnly = 11,
  kMsgArgumentCount = 12,
  kMsgNoContainer = 21,
  kMsgNoMethod = 23,
  kMsgInvalidInstruction = 26,
  kMsgNoFunction = 30,
  kMsgArrayOperand = 33,
  kMsgNonObject = 36,
};

std::u16string Decimal(int number) {
  std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

class Machine {
 public:
  Machine(CFormcalc_ExecContext* context, CFormcalc_Object* this_object,
          const CFormcalc_CodeUnit& unit, CFormcalc_Value* frame)
      : context_(context),
        this_(this_object),
        unit_(unit),
        frame_(frame),
        sink_(context->Sink()),
        entry_scopes_(context->ScopeCount()) {}

  void Run(CFormcalc_Value* result);

 private:
  // False (error 1026 recorded) when an operand is outside its pool or frame.
  bool CheckOperands(size_t pc, int length);
  uint32_t Word(size_t pc, int operand) const { return unit_.words[pc + 1 + operand]; }
  CFormcalc_Value* Slot(size_t pc, int operand) const {
    return &frame_[Word(pc, operand) / FM_SLOT_BYTES];
  }
  const std::u16string& Name(size_t pc, int operand) const {
    return unit_.names[Word(pc, operand)];
  }
  double Double(size_t pc, int operand) const;

  // The first error of a run stands alone: a host error recorded by the
  // failing step is not followed by the interpreter's own.
  void Error(int index, FM_MessageArgs args = {}) {
    if (!sink_->HasError()) sink_->ReportRuntimeError(line_, index, args);
  }
  // Takes one unit of the run budget; false (run ended) when it is spent or
  // the run was stopped.
  bool Tick();

  bool Declare(const std::u16string& name);
  bool GetMember(size_t pc, const char16_t* prefix, bool all);
  bool SetMember(size_t pc, const char16_t* prefix, bool all);
  bool ResolveAccessor(size_t pc, const char16_t* prefix);
  void SetAccessor(size_t pc);
  bool TakeAccessor(size_t pc);
  bool Call(size_t pc, bool method);
  bool CallUserFunction(CFormcalc_Object* callee, const std::u16string& name, int argc,
                        CFormcalc_Value* args, CFormcalc_Value* dst);

  CFormcalc_ExecContext* context_;
  CFormcalc_Object* this_;
  const CFormcalc_CodeUnit& unit_;
  CFormcalc_Value* frame_;
  CFormcalc_ErrorSink* sink_;
  size_t entry_scopes_;
  int line_ = 0;
  // The accessor chain so far, for error 1036.
  std::u16string path_;
  std::u16string last_accessor_;
  CFormcalc_Value* last_container_ = nullptr;
};

double Machine::Double(size_t pc, int operand) const {
  uint64_t bits = Word(pc, operand) | (static_cast<uint64_t>(Word(pc, operand + 1)) << 32);
  double number;
  std::memcpy(&number, &bits, sizeof(number));
  return number;
}

bool Machine::CheckOperands(size_t pc, int length) {
  const FM_OpcodeInfo& info = kFM_Opcodes[unit_.words[pc] & 0xFFFF];
  const uint64_t frame_bytes = static_cast<uint64_t>(unit_.slot_count) * FM_SLOT_BYTES;
  auto slot_ok = [&](uint32_t word) { return word % FM_SLOT_BYTES == 0 && word < frame_bytes; };
  int word = 0;
  uint32_t counted = 0;
  for (FM_Operand operand : info.operands) {
    uint32_t value = word < length - 1 ? Word(pc, word) : 0;
    bool ok = true;
    switch (operand) {
      case FM_Operand::kNone:
        break;
      case FM_Operand::kSlot:
        ok = slot_ok(value);
        break;
      case FM_Operand::kName:
        ok = value < unit_.names.size();
        break;
      case FM_Operand::kString:
        ok = value < unit_.strings.size();
        break;
      case FM_Operand::kObject:
        ok = value < unit_.objects.size();
        break;
      case FM_Operand::kDouble:
        ++word;
        break;
      case FM_Operand::kOffset: {
        int64_t target = static_cast<int64_t>(pc) + static_cast<int32_t>(value);
        ok = target >= 0 && target <= static_cast<int64_t>(unit_.words.size());
        break;
      }
      case FM_Operand::kCount:
        counted = value;
        break;
    }
    if (!ok) {
      Error(kMsgInvalidInstruction);
      return false;
    }
    if (operand == FM_Operand::kNone) break;
    ++word;
  }
  // Arguments are consecutive slots, read as one array.
  for (uint32_t i = 0; i < counted; ++i) {
    uint32_t value = Word(pc, word + i);
    if (!slot_ok(value) || value != Word(pc, word) + i * FM_SLOT_BYTES) {
      Error(kMsgInvalidInstruction);
      return false;
    }
  }
  return true;
}

bool Machine::Tick() {
  CFormcalc_Context* owner = context_->Context();
  if (context_->stop.load(std::memory_order_relaxed) ||
      (owner && owner->stop_requested.load(std::memory_order_relaxed))) {
    sink_->ReportEngineError(line_, FM_ERROR_STOPPED, u"the script was stopped");
    return false;
  }
  if (context_->budget == 0) {
    if (context_->deadline_ms == 0) {
      sink_->ReportEngineError(line_, FM_ERROR_BUDGET, u"the script ran longer than allowed");
      return false;
    }
    if (plat::CurrentClock().MonotonicMs() >= context_->deadline_ms) {
      sink_->ReportEngineError(line_, FM_ERROR_STOPPED, u"the script was stopped");
      return false;
    }
    context_->budget = 4096;
  }
  if (context_->budget > 0) --context_->budget;
  return true;
}

void Machine::Run(CFormcalc_Value* result) {
  result->SetNumber(0);
  size_t pc = 0;
  const size_t size = unit_.words.size();
  while (pc < size) {
    const uint32_t first = unit_.words[pc];
    const uint16_t opcode = first & 0xFFFF;
    line_ = static_cast<int>(first >> 16);
    if (opcode == FM_OPC_STOP || opcode == FM_OPC_END) return;
    const int length = FM_InstructionLength(unit_, pc);
    if (length == 0 || opcode == FM_OPC_PRINT) {
      Error(kMsgInvalidInstruction);
      return;
    }
    if (!CheckOperands(pc, length)) return;
    size_t next = pc + length;
    switch (opcode) {
      case FM_OPC_NOP:
      case FM_OPC_NOP_END:
        break;
      case FM_OPC_PUSH_SCOPE:
        context_->PushOwnedScope(std::make_unique<CFormcalc_Object>());
        break;
      case FM_OPC_POP_SCOPE:
        // Scopes below this execution's entry are not this code's to pop.
        if (context_->ScopeCount() <= entry_scopes_) {
          Error(kMsgInvalidInstruction);
          return;
        }
        context_->PopScope();
        break;
      case FM_OPC_DECLARE:
        if (!Declare(Name(pc, 0))) return;
        break;
      case FM_OPC_MOVE:
        Slot(pc, 1)->Assign(*Slot(pc, 0));
        break;
      case FM_OPC_LOAD_NUMBER:
        Slot(pc, 0)->SetNumber(Double(pc, 1));
        break;
      case FM_OPC_LOAD_BOOLEAN: {
        double number = Double(pc, 1);
        Slot(pc, 0)->SetBoolean(number != 0 && !std::isnan(number));
        break;
      }
      case FM_OPC_LOAD_STRING:
        Slot(pc, 0)->SetString(unit_.strings[Word(pc, 1)]);
        break;
      case FM_OPC_LOAD_NULL:
        Slot(pc, 0)->SetNull();
        break;
      case FM_OPC_LOAD_OBJECT:
        Slot(pc, 0)->SetObject(unit_.objects[Word(pc, 1)]);
        break;
      case FM_OPC_CALL:
      case FM_OPC_CALL_METHOD:
        if (!Tick() || !Call(pc, opcode == FM_OPC_CALL_METHOD)) return;
        break;
      case FM_OPC_JUMP_IF_FALSE:
      case FM_OPC_JUMP_IF_TRUE:
      case FM_OPC_JUMP: {
        bool jump = opcode == FM_OPC_JUMP ||
                    (Slot(pc, 1)->ToBoolean() != 0) == (opcode == FM_OPC_JUMP_IF_TRUE);
        if (!jump) break;
        int32_t offset = static_cast<int32_t>(Word(pc, 0));
        if (offset <= 0 && !Tick()) return;
        next = pc + offset;
        break;
      }
      case FM_OPC_SET_RESULT:
        result->Assign(*Slot(pc, 0));
        break;
      case FM_OPC_LOAD_NAME_BASE:
      case FM_OPC_LOAD_NAME: {
        const std::u16string& name = Name(pc, 1);
        path_ = name;
        CFormcalc_Value value;
        if (!FM_Resolve(context_, name, &value)) {
          Error(kMsgUndefined, {name});
          return;
        }
        Slot(pc, 0)->MoveFrom(value);
        break;
      }
      case FM_OPC_GET_MEMBER:
        if (!GetMember(pc, u"", false)) return;
        break;
      case FM_OPC_GET_MEMBER_DOTDOT:
        if (!GetMember(pc, u".", false)) return;
        break;
      case FM_OPC_GET_MEMBER_HASH:
        if (!GetMember(pc, u"#", false)) return;
        break;
      case FM_OPC_GET_ALL:
        if (!GetMember(pc, u"", true)) return;
        break;
      case FM_OPC_STORE_NAME: {
        const std::u16string& name = Name(pc, 1);
        if (FM_Store(context_, name, *Slot(pc, 0)) != 0) {
          Error(kMsgUndefined, {name});
          return;
        }
        break;
      }
      case FM_OPC_SET_MEMBER:
        if (!SetMember(pc, u"", false)) return;
        break;
      case FM_OPC_SET_MEMBER_DOTDOT:
        if (!SetMember(pc, u".", false)) return;
        break;
      case FM_OPC_SET_MEMBER_HASH:
        if (!SetMember(pc, u"#", false)) return;
        break;
      case FM_OPC_SET_ALL:
        if (!SetMember(pc, u"", true)) return;
        break;
      case FM_OPC_SET_ACCESSOR:
        SetAccessor(pc);
        break;
      case FM_OPC_TAKE_ACCESSOR:
        if (!TakeAccessor(pc)) return;
        break;
      case FM_OPC_ADD:
      case FM_OPC_SUB:
      case FM_OPC_MUL:
      case FM_OPC_DIV:
      case FM_OPC_OR:
      case FM_OPC_AND:
      case FM_OPC_GT:
      case FM_OPC_LT:
      case FM_OPC_GE:
      case FM_OPC_LE:
      case FM_OPC_EQ:
      case FM_OPC_NE: {
        auto op = static_cast<FM_BinaryOperator>(opcode - FM_OPC_ADD);
        CFormcalc_Value value;
        if (!FM_BinaryOperation(op, *Slot(pc, 0), *Slot(pc, 1), &value, context_->HostData())) {
          Error(kMsgArrayOperand, {u"+"});
          return;
        }
        Slot(pc, 2)->MoveFrom(value);
        break;
      }
      case FM_OPC_PLUS:
      case FM_OPC_NEGATE:
      case FM_OPC_NOT: {
        auto op = static_cast<FM_UnaryOperator>(opcode - FM_OPC_PLUS);
        CFormcalc_Value value;
        FM_UnaryOperation(op, *Slot(pc, 0), &value);
        Slot(pc, 0)->MoveFrom(value);
        Slot(pc, 1)->Assign(*Slot(pc, 0));
        break;
      }
      case FM_OPC_RESOLVE:
        if (!ResolveAccessor(pc, u"")) return;
        break;
      case FM_OPC_RESOLVE_DOTDOT:
        if (!ResolveAccessor(pc, u".")) return;
        break;
      case FM_OPC_RESOLVE_HASH:
        if (!ResolveAccessor(pc, u"#")) return;
        break;
      default:
        Error(kMsgInvalidInstruction);
        return;
    }
    pc = next;
  }
}

bool Machine::Declare(const std::u16string& name) {
  CFormcalc_Object* scope = context_->TopScope();
  if (!scope) {
    Error(kMsgCompilerError);
    return false;
  }
  CFormcalc_Value scratch;
  uint32_t flags = 0;
  scope->GetProperty(context_, name, &scratch, &flags);
  CFormcalc_Value unset;
  int stored = scope->SetProperty(context_, name, unset, 0);
  if (stored == FM_SET_READONLY) {
    Error(kMsgReadOnly, {name});
    return false;
  }
  if (stored != FM_SET_STORED) {
    Error(kMsgCompilerError);
    return false;
  }
  return true;
}

bool Machine::GetMember(size_t pc, const char16_t* prefix, bool all) {
  CFormcalc_Value* object_slot = Slot(pc, 0);
  const std::u16string bare = all ? u"*" : Name(pc, 1);
  CFormcalc_Value* dst = Slot(pc, all ? 1 : 2);
  const CFormcalc_Value* container = object_slot->Dereferenced();
  bool is_object = container && container->Type() == FM_VT_OBJECT && container->Object();
  if (!is_object && !(container && container->Type() == FM_VT_ARRAY)) {
    Error(kMsgNonObject, {bare, path_});
    return false;
  }
  const std::u16string name = std::u16string(prefix) + bare;
  path_ += u"." + name;
  CFormcalc_Value value;
  if (is_object) {
    uint32_t flags = 0;
    if (!container->Object()->GetProperty(context_, name, &value, &flags) &&
        !value.HasPayloadWord()) {
      Error(kMsgNoContainer, {bare});
      return false;
    }
  } else {
    value.SetArray(nullptr);
    for (int i = 0; i < container->ArrayCount(); ++i) {
      const CFormcalc_Value* item = container->ArrayItem(i);
      if (!item || item->Type() != FM_VT_OBJECT || !item->Object()) continue;
      auto found = std::make_unique<CFormcalc_Value>();
      uint32_t flags = 0;
      if (item->Object()->GetProperty(context_, name, found.get(), &flags)) {
        value.ArrayAppend(found.release());
      }
    }
    if (value.ArrayCount() == 0) {
      Error(kMsgNoContainer, {bare});
      return false;
    }
  }
  dst->MoveFrom(value);
  return true;
}

bool Machine::SetMember(size_t pc, const char16_t* prefix, bool all) {
  CFormcalc_Value* object_slot = Slot(pc, 0);
  const std::u16string& bare = Name(pc, 1);
  CFormcalc_Value value;
  value.Set(Slot(pc, 2));
  const CFormcalc_Value* container = object_slot->Dereferenced();
  bool is_object = container && container->Type() == FM_VT_OBJECT && container->Object();
  if (!is_object && !(container && container->Type() == FM_VT_ARRAY)) {
    Error(kMsgNonObject, {bare, path_});
    return false;
  }
  const std::u16string name = all ? u"*" : std::u16string(prefix) + bare;
  path_ += u"." + name;
  if (is_object) {
    CFormcalc_Object* object = container->Object();
    CFormcalc_Value scratch;
    uint32_t flags = 1;
    if (!object->GetProperty(context_, name, &scratch, &flags)) {
      Error(kMsgNoContainer, {bare});
      return false;
    }
    // A refusal is the host's to explain (it may have recorded an error).
    return object->SetProperty(context_, name, value, flags) == FM_SET_STORED;
  }
  for (int i = 0; i < container->ArrayCount(); ++i) {
    const CFormcalc_Value* item = container->ArrayItem(i);
    if (!item || item->Type() != FM_VT_OBJECT || !item->Object()) continue;
    CFormcalc_Value scratch;
    uint32_t flags = 1;
    if (item->Object()->GetProperty(context_, name, &scratch, &flags)) {
      item->Object()->SetProperty(context_, name, value, flags);
    }
  }
  return true;
}

namespace {

// Collects found values into an array, the items of found arrays one by one.
void Flatten(CFormcalc_Value* found, CFormcalc_Value* into) {
  if (found->Type() != FM_VT_ARRAY) {
    auto item = std::make_unique<CFormcalc_Value>();
    item->MoveFrom(*found);
    into->ArrayAppend(item.release());
    return;
  }
  for (int i = 0; i < found->ArrayCount(); ++i) {
    if (CFormcalc_Value* item = found->ArrayItem(i)) Flatten(item, into);
  }
}

}  // namespace

bool Machine::ResolveAccessor(size_t pc, const char16_t* prefix) {
  CFormcalc_Value* container = Slot(pc, 0);
  const std::u16string& bare = Name(pc, 1);
  std::u16string accessor = std::u16string(prefix) + bare;
  if (Slot(pc, 2)->ToNumber() != 0) {
    accessor += u"[*]";
  } else {
    int index = FM_ToInt32(Slot(pc, 3)->ToNumber());
    bool relative = Slot(pc, 4)->ToBoolean() && index >= 0;
    accessor += u"[";
    accessor += relative ? u"+" + Decimal(index) : Decimal(index);
    accessor += u"]";
  }
  if (bare == u"$") {
    Error(kMsgInvalidExpression, {accessor});
    return false;
  }
  last_accessor_ = accessor;
  path_ += u"." + accessor;
  CFormcalc_Value value;
  bool found = false;
  if (container->Type() == FM_VT_OBJECT) {
    if (!container->Object()) {
      Error(kMsgNonObject, {accessor, path_});
      return false;
    }
    uint32_t flags = 0;
    found = container->Object()->GetProperty(context_, accessor, &value, &flags);
  } else if (container->Type() == FM_VT_ARRAY) {
    value.SetArray(nullptr);
    for (int i = 0; i < container->ArrayCount(); ++i) {
      const CFormcalc_Value* item = container->ArrayItem(i);
      if (!item || item->Type() != FM_VT_OBJECT || !item->Object()) continue;
      CFormcalc_Value one;
      uint32_t flags = 0;
      if (item->Object()->GetProperty(context_, accessor, &one, &flags)) Flatten(&one, &value);
    }
    found = value.ArrayCount() > 0;
  } else {
    found = FM_Resolve(context_, accessor, &value);
  }
  if (!found) {
    Error(kMsgNoContainer, {accessor});
    return false;
  }
  last_container_ = container;
  Slot(pc, 5)->MoveFrom(value);
  return true;
}

void Machine::SetAccessor(size_t pc) {
  CFormcalc_Value* container_slot = last_container_;
  last_container_ = nullptr;
  path_ += u"." + Name(pc, 2);
  if (!container_slot) return;
  CFormcalc_Value value;
  value.Set(Slot(pc, 1));
  CFormcalc_Value* container = container_slot->Dereferenced();
  if (container && container->Type() == FM_VT_ARRAY) {
    for (int i = 0; i < container->ArrayCount(); ++i) {
      const CFormcalc_Value* item = container->ArrayItem(i);
      if (item && item->Type() == FM_VT_OBJECT && item->Object()) {
        item->Object()->SetProperty(context_, last_accessor_, value, 0);
      }
    }
    container->SetArray(new CFormcalc_ValueList);
    return;
  }
  if (container && container->Type() == FM_VT_OBJECT) {
    if (container->Object()) container->Object()->SetProperty(context_, last_accessor_, value, 0);
    return;
  }
  for (size_t i = context_->ScopeCount(); i-- > 0;) {
    CFormcalc_Object* scope = context_->ScopeAt(i);
    CFormcalc_Value scratch;
    uint32_t flags = 0;
    if (scope->GetProperty(context_, last_accessor_, &scratch, &flags)) {
      scope->SetProperty(context_, last_accessor_, value, 0);
      return;
    }
  }
  if (CFormcalc_Object* bottom = context_->BottomScope()) {
    bottom->SetProperty(context_, last_accessor_, value, 0);
  }
}

bool Machine::TakeAccessor(size_t pc) {
  CFormcalc_Value* container_slot = last_container_;
  last_container_ = nullptr;
  const std::u16string& name = Name(pc, 2);
  CFormcalc_Value* container = container_slot ? container_slot->Dereferenced() : nullptr;
  if (!container || (container->Type() != FM_VT_OBJECT && container->Type() != FM_VT_ARRAY)) {
    Error(kMsgNonObject, {name, path_});
    return false;
  }
  path_ += u"." + name;
  CFormcalc_Value value;
  if (container->Type() == FM_VT_OBJECT) {
    value.Assign(*container);
  } else {
    auto objects = std::make_unique<CFormcalc_ValueList>();
    CFormcalc_ValueList* items = container->Array();
    for (int i = 0; items && i < items->GetCount(); ++i) {
      CFormcalc_Value* item = items->GetAt(i);
      if (item && item->Type() == FM_VT_OBJECT) {
        int before = objects->GetCount();
        objects->Add(item);
        if (objects->GetCount() == before) delete item;
      } else {
        delete item;
      }
    }
    if (items) items->Clear();
    if (objects->GetCount() == 1) {
      std::unique_ptr<CFormcalc_Value> only(objects->Pop());
      value.MoveFrom(*only);
    } else {
      value.SetArray(objects.release());
    }
  }
  Slot(pc, 1)->MoveFrom(value);
  return true;
}

bool Machine::Call(size_t pc, bool method) {
  const int base = method ? 1 : 0;
  const std::u16string& name = Name(pc, base);
  const int argc = static_cast<int>(Word(pc, base + 1));
  CFormcalc_Value* dst = Slot(pc, base + 2);
  CFormcalc_Value* args = argc > 0 ? Slot(pc, base + 3) : nullptr;
  CFormcalc_Object* object = nullptr;
  CFormcalc_Value callee;
  bool found = false;
  if (method) {
    const CFormcalc_Value* target = Slot(pc, 0)->Dereferenced();
    if (!target || target->Type() != FM_VT_OBJECT || !target->Object()) {
      Error(kMsgNoMethod, {name});
      return false;
    }
    object = target->Object();
    path_ += u"." + name + u"()";
    uint32_t flags = 0;
    found = object->GetProperty(context_, name, &callee, &flags);
  } else {
    std::u16string lower = FM_LowerAscii(name);
    if (FM_FindBuiltin(lower)) {
      CFormcalc_Object* global = context_->BottomScope();
      if (!global) {
        Error(kMsgNoFunction, {name});
        return false;
      }
      uint32_t flags = 0;
      found = global->GetProperty(context_, lower, &callee, &flags);
    } else {
      found = FM_Resolve(context_, name, &callee) || FM_Resolve(context_, lower, &callee);
    }
  }
  if (!found || callee.Type() != FM_VT_OBJECT || !callee.Object()) {
    Error(kMsgNoFunction, {name});
    return false;
  }
  CFormcalc_Object* function = callee.Object();
  if (function->GetKind() == CFormcalc_Object::kUserFunction) {
    return CallUserFunction(function, name, argc, args, dst);
  }
  if (function->GetKind() != CFormcalc_Object::kCallable) {
    Error(kMsgNoFunction, {name});
    return false;
  }
  CFormcalc_Value bound;
  uint32_t flags = 0;
  function->GetProperty(context_, u"length", &bound, &flags);
  int minimum = FM_ToInt32(bound.ToNumber());
  bound.SetUnset();
  int maximum = -1;
  if (function->GetProperty(context_, u"maxlength", &bound, &flags)) {
    maximum = FM_ToInt32(bound.ToNumber());
  }
  if (argc < minimum || (maximum != -1 && argc > maximum)) {
    Error(kMsgArgumentCount, {name, argc});
    return false;
  }
  CFormcalc_Value result;
  if (function->Call(context_, object, this_, &result, argc, args) != 0) return false;
  dst->MoveFrom(result);
  return true;
}

bool Machine::CallUserFunction(CFormcalc_Object* callee, const std::u16string& name, int argc,
                               CFormcalc_Value* args, CFormcalc_Value* dst) {
  auto* function = dynamic_cast<CFormcalc_FunctionObject*>(callee);
  std::shared_ptr<CFormcalc_FunctionDecl> decl = function ? function->SharedDecl() : nullptr;
  CFormcalc_Object* scope = decl ? decl->OwnScope() : nullptr;
  if (!decl || !decl->code || !scope) {
    Error(kMsgNoFunction, {name});
    return false;
  }
  if (static_cast<int>(decl->parameters.size()) != argc) {
    Error(kMsgArgumentCount, {name, argc});
    return false;
  }
  if (context_->call_depth >= FM_MAX_CALL_DEPTH) {
    sink_->ReportEngineError(
        line_, FM_ERROR_CALL_DEPTH,
        u"function calls nested deeper than " + Decimal(FM_MAX_CALL_DEPTH) + u" levels");
    return false;
  }
  for (int i = 0; i < argc; ++i) {
    scope->SetProperty(context_, decl->parameters[i], args[i], 0);
  }
  struct Nesting {
    CFormcalc_ExecContext* context;
    size_t height;
    ~Nesting() {
      context->TruncateScopes(height);
      --context->call_depth;
    }
  } nesting{context_, context_->ScopeCount()};
  ++context_->call_depth;
  context_->PushScope(scope);
  const int slots = decl->code->slot_count > 0 ? decl->code->slot_count : 1;
  auto frame = std::make_unique<CFormcalc_Value[]>(slots);
  CFormcalc_Value result;
  FM_Execute(context_, this_, &result, *decl->code, frame.get());
  // The callee's error ends the caller too.
  if (sink_->HasError()) return false;
  dst->Set(&result);
  return true;
}

}  // namespace fm_interpreter

void FM_Execute(CFormcalc_ExecContext* context, CFormcalc_Object* this_object,
                CFormcalc_Value* result, const CFormcalc_CodeUnit& unit, CFormcalc_Value* frame) {
  fm_interpreter::Machine machine(context, this_object, unit, frame);
  machine.Run(result);
}

bool FM_Resolve(CFormcalc_ExecContext* context, std::u16string_view name, CFormcalc_Value* out,
                uint32_t* flags) {
  uint32_t ignored = 0;
  for (size_t i = context->ScopeCount(); i-- > 0;) {
    out->SetUnset();
    if (context->ScopeAt(i)->GetProperty(context, name, out, flags ? flags : &ignored)) {
      return true;
    }
  }
  out->SetUnset();
  return false;
}

int FM_Store(CFormcalc_ExecContext* context, std::u16string_view name,
             const CFormcalc_Value& value) {
  for (size_t i = context->ScopeCount(); i-- > 0;) {
    CFormcalc_Object* scope = context->ScopeAt(i);
    CFormcalc_Value scratch;
    uint32_t flags = 0;
    if (scope->GetProperty(context, name, &scratch, &flags)) {
      return scope->SetProperty(context, name, value, flags);
    }
  }
  return FM_SET_FAILED;
}
