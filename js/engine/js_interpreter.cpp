#include "js/engine/js_interpreter.h"

#include <cmath>
#include <cstring>

#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_declaredfunction.h"
#include "js/engine/js_error.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_function.h"
#include "js/engine/js_hostobject.h"
#include "js/engine/js_interpreter_ops.h"
#include "js/engine/js_ircode.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_names.h"
#include "js/engine/js_propertyiterator.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/js_trace.h"

namespace js_interpreter {

using js_ops::Text;
using js_ops::TypeName;

// The value kind of a register that holds a for-in iteration: the payload
// points to the PropertyIterator on the collected heap. Such values never
// leave the register, so their other operations are never asked.
class IteratorKind final : public JSValueKind {
 public:
  constexpr IteratorKind() = default;
  bool ToBoolean(const JSValue&) const override { return false; }
  double ToNumber(const JSValue&) const override { return 0; }
  JSString* ToString(const JSValue&) const override { return JSName(kJSN_undefined); }
  Dobject* ToObject(const JSValue&) const override { return nullptr; }
  const char* GetClassName() const override { return "Undefined"; }
  JSString* GetTypeName(const JSValue&) const override { return JSName(kJSN_undefined); }
};
constexpr IteratorKind kIteratorKind;

PropertyIterator* IteratorOf(const JSValue& value) {
  if (value.kind != &kIteratorKind) return nullptr;
  return reinterpret_cast<PropertyIterator*>(value.object);
}

// The scope cache: names (interned, compared by pointer) to the storage of
// their bindings. A hit must give what a full lookup gives, so the cache is
// valid only for the property-table generation it was filled in: any
// insertion or deletion of a property anywhere (which could shadow or remove
// a cached binding) empties it.
struct ScopeCache {
  struct Entry {
    JSString* name;
    JSValue* slot;
  };
  Entry entries[16] = {};
  uint64_t generation = 0;

  // All the address's bits choose the slot: names sit at strides of their
  // block size, which a few low bits alone would crowd into two slots.
  static size_t IndexOf(JSString* name) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15u) >> 60);
  }
  void Clear() { std::memset(entries, 0, sizeof(entries)); }
  JSValue* Find(JSString* name) {
    Entry& entry = entries[IndexOf(name)];
    if (entry.name != name) return nullptr;
    if (generation != JSPropTable_Generation()) {
      Clear();
      return nullptr;
    }
    return entry.slot;
  }
  void Fill(JSString* name, JSValue* slot) {
    uint64_t now = JSPropTable_Generation();
    if (generation != now) {
      Clear();
      generation = now;
    }
    entries[IndexOf(name)] = {name, slot};
  }
};

// True when the value a lookup found is the stored value of a property
// entry, so that a pointer to it may be kept (host getters answer fresh
// records instead).
bool IsStoredValue(Dobject* holder, JSString* name, uint32_t hash, const JSValue* found) {
  JSValue key = JSValue::String(name);
  key.hash = hash;
  JSProperty* entry = holder->Properties().Find(key, hash);
  return entry && &entry->value == found;
}

bool IsHostObject(Dobject* object) { return object && object->HasClassName(JSName(kJSN_KlObj)); }

JSValue* RunFinallyIR(JSCallContext* context, Dobject* this_object, const JSCodeBlock* code,
                      uint32_t start, JSValue* result, JSValue* registers);

class Frame {
 public:
  Frame(JSCallContext* context, Dobject* this_object, const JSCodeBlock* code, JSValue* result,
        JSValue* registers)
      : context_(context),
        this_(this_object),
        code_(code),
        words_(code->words),
        result_(result),
        r_(registers),
        chain_(*context->scopeChain),
        entryDepth_(context->scopeChain->Count()) {}

  JSValue* Run(uint32_t start);
  // Makes this frame the nested run of the finally block that starts at
  // start: a jump out of the block ends the run and is handed to the
  // enclosing run, and pops below the entry depth are left to it.
  void RunsFinallyBlock(uint32_t start);

 private:
  enum class AfterJump { kContinue, kEndRun, kThrow };
  JSString* Name(uint32_t word) const {
    return static_cast<JSString*>(code_->constants[words_[word]]);
  }
  double Double(uint32_t word) const {
    uint64_t bits = uint64_t{words_[word]} | (uint64_t{words_[word + 1]} << 32);
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
  }
  JSValue& R(uint32_t word) { return r_[words_[word]]; }

  bool ShouldStop() { return JSCallContext_ShouldStop(context_); }
  JSValue* Stopped() {
    *result_ = g_JSUndefined;
    return nullptr;
  }
  // Stopped after an instruction of the line: the first code to see the
  // stop tells where the run was.
  JSValue* StoppedAt(int32_t line) {
    if (!context_->stopLine) context_->stopLine = line;
    return Stopped();
  }

  // Scope lookups through the cache.
  JSValue* Lookup(JSString* name, uint32_t hash, Dobject** holder);
  JSValue* LookupCached(JSString* name, uint32_t hash);

  // Instructions with more than a few lines.
  JSValue* GetProperty(uint32_t ip, bool by_name, int32_t line);
  // The error a host getter refused the last read with, as a new value to
  // throw (cleared); null when it did not refuse.
  JSValue* TakeGetterError();
  JSValue* PutProperty(uint32_t ip, bool by_name, int32_t line);
  JSValue* DeleteProperty(JSValue* a, const JSValue& base, JSString* name, int32_t line);
  JSValue* Call(unsigned op, uint32_t ip, int32_t line);
  JSValue* PutCall(unsigned op, uint32_t ip, int32_t line);
  JSValue* CallFunction(const JSValue& function, Dobject* object, Dobject* plain_this,
                        JSValue* result, JSValue* arguments, uint32_t count);
  void Increment(unsigned op, uint32_t ip);
  JSValue* AddAssign(unsigned op, uint32_t ip, int32_t line);
  JSValue* Iterate(uint32_t ip, int32_t line);
  bool Next(unsigned op, uint32_t ip);
  // Pops the innermost entry; runs a popped finally block. *returned is set
  // when that block executed a return.
  JSValue* Pop(bool* returned);
  // The throw path: true when a handler took the exception (ip_ is then
  // the handler) or a finally block jumped elsewhere (endRun_ is set when
  // that jump ends this run), false when it leaves the block.
  bool Unwind(JSValue thrown, int32_t line);
  // Runs the finally block of a popped marker as a nested run; a jump out
  // of it becomes this frame's pending jump.
  JSValue* RunFinally(uint32_t start);
  // Whether a jump to target leaves the finally block this frame runs.
  bool LeavesBlock(uint32_t target) const {
    return nested_ && (target < blockStart_ || target > blockEnd_);
  }
  // Ends this nested run with a jump to target for the enclosing run.
  void HandOver(uint32_t target);
  // Follows the pending jump of a finally block: the pops it left, then its
  // target. A pop's finally block may throw (kThrow, *thrown set), return
  // (kEndRun) or jump again, which replaces the pending jump.
  AfterJump FollowJump(JSValue** thrown);

  JSCallContext* context_;
  Dobject* this_;
  const JSCodeBlock* code_;
  const uint32_t* words_;
  JSValue* result_;
  JSValue* r_;
  JSPtrArray& chain_;
  size_t entryDepth_;
  uint32_t ip_ = 0;
  ScopeCache cache_;
  bool nested_ = false;
  uint32_t blockStart_ = 0;
  uint32_t blockEnd_ = 0;  // the block's finallyret
  uint32_t deferredPops_ = 0;
  bool jumpPending_ = false;
  uint32_t jumpTarget_ = 0;
  uint32_t jumpPops_ = 0;
  bool endRun_ = false;
};

void Frame::RunsFinallyBlock(uint32_t start) {
  nested_ = true;
  blockStart_ = start;
  // The block ends at its own finallyret; the blocks of try statements
  // inside it end at theirs first.
  uint32_t depth = 0;
  uint32_t ip = start;
  blockEnd_ = static_cast<uint32_t>(code_->wordCount);
  while (ip < code_->wordCount) {
    const unsigned op = JSIR_Opcode(words_[ip]);
    if (op >= kJSOpcodeCount || op == IRend) break;
    if (op == IRtryfinally) {
      ++depth;
    } else if (op == IRfinallyret) {
      if (depth == 0) {
        blockEnd_ = ip;
        break;
      }
      --depth;
    }
    ip += kJSOpcodeTable[op].words;
  }
}

JSValue* Frame::RunFinally(uint32_t start) {
  context_->finallyReturn = false;
  context_->finallyJumped = false;
  JSValue* exception = RunFinallyIR(context_, this_, code_, start, result_, r_);
  if (context_->finallyJumped) {
    context_->finallyJumped = false;
    context_->finallyReturn = true;  // the block completed, by a jump
    jumpPending_ = true;
    jumpTarget_ = context_->finallyJumpTarget;
    jumpPops_ = context_->finallyJumpPops;
  }
  return exception;
}

void Frame::HandOver(uint32_t target) {
  context_->finallyJumped = true;
  context_->finallyJumpTarget = target;
  context_->finallyJumpPops = deferredPops_;
}

Frame::AfterJump Frame::FollowJump(JSValue** thrown) {
  while (jumpPending_) {
    jumpPending_ = false;
    const uint32_t target = jumpTarget_;
    const uint32_t pops = jumpPops_;
    for (uint32_t i = 0; i < pops && !jumpPending_; ++i) {
      bool returned = false;
      if (JSValue* exception = Pop(&returned)) {
        *thrown = exception;
        return AfterJump::kThrow;
      }
      if (returned) return AfterJump::kEndRun;
    }
    if (jumpPending_) continue;
    if (LeavesBlock(target)) {
      HandOver(target);
      return AfterJump::kEndRun;
    }
    ip_ = target;
  }
  return AfterJump::kContinue;
}

JSValue* Frame::Lookup(JSString* name, uint32_t hash, Dobject** holder) {
  return ScopeGet(context_, chain_, name, hash, holder);
}

JSValue* Frame::LookupCached(JSString* name, uint32_t hash) {
  if (JSValue* slot = cache_.Find(name)) return slot;
  Dobject* holder = nullptr;
  JSValue* found = Lookup(name, hash, &holder);
  if (found && holder && IsStoredValue(holder, name, hash, found)) cache_.Fill(name, found);
  return found;
}

JSValue* Frame::GetProperty(uint32_t ip, bool by_name, int32_t line) {
  JSValue& a = R(ip + 1);
  const JSValue& b = R(ip + 2);
  // A text's "length" is the wrapper's own fixed property: answered without
  // making the wrapper.
  if (by_name && b.IsString() && b.string && JSString_Equal(Name(ip + 3), JSName(kJSN_length))) {
    a = JSValue::Number(b.string->length);
    return nullptr;
  }
  Dobject* object = b.ToObject();
  JSString* name = nullptr;
  uint32_t index = 0;
  bool is_index = false;
  if (by_name) {
    name = Name(ip + 3);
    if (!object) {
      JSErrorInfo record{};
      record.line = line;
      return JSCreateError(&record, 60, TypeName(b), Text(b), name->Data());
    }
  } else {
    if (!object) return ToObjectError(b, line);
    is_index = js_ops::IndexKey(R(ip + 3), &index, &name);
    if (!is_index && !name) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  }
  context_->getterError = g_JSUndefined;
  JSValue* value = is_index ? object->GetIndex(context_, index) : object->Get(context_, name);
  if (JSValue* error = TakeGetterError()) return error;
  a = value ? *value : g_JSUndefined;
  return nullptr;
}

JSValue* Frame::TakeGetterError() {
  if (context_->getterError.IsUndefined()) return nullptr;
  JSValue* error = JSValue_New(context_->getterError);
  context_->getterError = g_JSUndefined;
  return error;
}

JSValue* Frame::PutProperty(uint32_t ip, bool by_name, int32_t line) {
  JSValue a = R(ip + 1);
  const JSValue& b = R(ip + 2);
  Dobject* object = b.ToObject();
  if (by_name) {
    if (!object) return ToObjectError(b, line);
    return object->Put(context_, Name(ip + 3), a, 0);
  }
  uint32_t index = 0;
  JSString* name = nullptr;
  bool is_index = js_ops::IndexKey(R(ip + 3), &index, &name);
  if (!is_index && !name) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  if (object)
    return is_index ? object->PutIndex(context_, index, a, 0) : object->Put(context_, name, a, 0);
  return is_index ? b.PutIndex(context_, index, a) : b.Put(context_, name, a);
}

JSValue* Frame::DeleteProperty(JSValue* a, const JSValue& base, JSString* name, int32_t line) {
  if (base.IsPrimitive()) {
    *a = JSValue::Boolean(true);
    return nullptr;
  }
  Dobject* object = base.ToObject();
  if (!object) return ToObjectError(base, line);
  if (object->ImplementsDelete())
    *a = JSValue::Boolean(object->Delete(context_, name));
  else
    *a = JSValue::Boolean(!object->HasProperty(name));
  return nullptr;
}

JSValue* Frame::CallFunction(const JSValue& function, Dobject* object, Dobject* plain_this,
                             JSValue* result, JSValue* arguments, uint32_t count) {
  // A name found on the call's own variable object makes that object the
  // callee's this: from there it can be stored anywhere.
  Dobject* variables = context_->variableObject;
  if (variables && (object == variables || plain_this == variables)) JSScope_NoteEscape();
  JSHostCalls* host = context_->hostCalls;
  if (host && IsHostObject(object)) {
    if (Dobject* host_this = host->ThisForHostObject(object)) {
      context_->callerThis = object;
      JSValue* exception = function.Call(context_, host_this, result, arguments, count);
      host->AfterHostCall(this_);
      return exception;
    }
  }
  context_->callerThis = this_;
  return function.Call(context_, plain_this, result, arguments, count);
}

JSValue* Frame::Call(unsigned op, uint32_t ip, int32_t line) {
  JSValue& a = R(ip + 1);
  uint32_t count;
  JSValue* arguments;
  JSValue function;
  Dobject* object;
  if (op == IRcallscope) {
    JSString* name = Name(ip + 2);
    count = words_[ip + 3];
    arguments = &R(ip + 4);
    Dobject* holder = nullptr;
    JSValue* found = ScopeGetForCall(chain_, name, Dobject::NameHash(name), &holder);
    if (!found) {
      JSErrorInfo record{};
      record.code = 5007;
      record.line = line;
      return JSCreateError(&record, 51, u"property", name->Data());
    }
    function = *found;
    object = holder;
  } else if (op == IRcallv) {
    const JSValue b = R(ip + 2);
    count = words_[ip + 3];
    arguments = &R(ip + 4);
    object = b.ToObject();
    if (!object) {
      JSErrorInfo record{};
      record.code = 5007;
      record.line = line;
      return JSCreateError(&record, 51, TypeName(b), Text(b));
    }
    function = JSValue::Object(object);
  } else {
    const JSValue b = R(ip + 2);
    count = words_[ip + 4];
    arguments = &R(ip + 5);
    JSString* name = nullptr;
    if (op == IRcalls) {
      name = Name(ip + 3);
    } else {
      name = R(ip + 3).ToString();
      if (!name) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
    }
    object = b.ToObject();
    JSValue* found = object ? object->Get(context_, name) : nullptr;
    if (!found) {
      JSErrorInfo record{};
      record.code = 5007;
      record.line = line;
      return JSCreateError(&record, 52, TypeName(b), Text(b), name->Data());
    }
    function = *found;
  }
  a = g_JSUndefined;
  return CallFunction(function, object, object, &a, arguments, count);
}

JSValue* Frame::PutCall(unsigned op, uint32_t ip, int32_t line) {
  JSValue& a = R(ip + 1);
  uint32_t count;
  JSValue* arguments;
  JSValue function;
  JSString* name = nullptr;
  JSValue base = g_JSUndefined;
  if (op == IRputcallscope) {
    name = Name(ip + 2);
    count = words_[ip + 3];
    arguments = &R(ip + 4);
    Dobject* holder = nullptr;
    JSValue* found = ScopeGetForCall(chain_, name, Dobject::NameHash(name), &holder);
    if (!found) {
      JSErrorInfo record{};
      record.line = line;
      return JSCreateError(&record, 51, u"property", name->Data());
    }
    function = *found;
  } else if (op == IRputcallv) {
    base = R(ip + 2);
    count = words_[ip + 3];
    arguments = &R(ip + 4);
    if (base.IsUndefinedOrNull()) {
      JSErrorInfo record{};
      record.line = line;
      return JSCreateError(&record, 51, TypeName(base), Text(base));
    }
    function = base;
  } else {
    base = R(ip + 2);
    count = words_[ip + 4];
    arguments = &R(ip + 5);
    name = op == IRputcalls ? Name(ip + 3) : R(ip + 3).ToString();
    if (!name) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
    Dobject* object = base.ToObject();
    JSValue* found = object ? object->GetHashedNoContext(name, Dobject::NameHash(name)) : nullptr;
    if (!found) {
      JSErrorInfo record{};
      record.line = line;
      return JSCreateError(&record, 52, TypeName(base), Text(base), name->Data());
    }
    function = *found;
  }
  Dobject* target = function.ToObject();
  if (!target) {
    JSErrorInfo record{};
    record.line = line;
    if (op == IRputcallscope) return JSCreateError(&record, 62, name->Data());
    return JSCreateError(&record, 64, TypeName(base), name ? name->units : u"");
  }
  const JSValue& value = count ? arguments[count - 1] : g_JSUndefined;
  return target->PutToCallResult(&a, value);
}

// Increments and decrements: the scope forms write into the binding's
// storage; the property forms read and store through the object.
void Frame::Increment(unsigned op, uint32_t ip) {
  double delta = (op == IRpreinc || op == IRpreincs || op == IRpreincscope || op == IRpostinc ||
                  op == IRpostincs || op == IRpostincscope)
                     ? 1
                     : -1;
  bool post = op >= IRpostinc && op <= IRpostdecscope;
  JSValue& a = R(ip + 1);
  if (op == IRpreincscope || op == IRpredecscope) {
    JSValue* slot = LookupCached(Name(ip + 2), words_[ip + 3]);
    if (!slot) {
      a = g_JSUndefined;
      return;
    }
    *slot = JSValue::Number(slot->ToNumber() + delta);
    a = *slot;
    return;
  }
  if (op == IRpostincscope || op == IRpostdecscope) {
    JSString* name = Name(ip + 2);
    Dobject* holder = nullptr;
    JSValue* slot = Lookup(name, Dobject::NameHash(name), &holder);
    if (!slot || slot == &g_JSUndefined) {
      a = g_JSUndefined;
      return;
    }
    double old = slot->ToNumber();
    *slot = JSValue::Number(old + delta);
    a = JSValue::Number(old);
    return;
  }
  const JSValue base = R(ip + 2);
  bool by_name = op == IRpreincs || op == IRpredecs || op == IRpostincs || op == IRpostdecs;
  JSString* name = by_name ? Name(ip + 3) : R(ip + 3).ToString();
  if (!name) {
    a = g_JSUndefined;
    return;
  }
  Dobject* object = base.ToObject();
  JSValue* found = object ? object->Get(context_, name) : base.Get(context_, name);
  // A primitive base without object answers an error value; it reads as
  // undefined.
  double old = (found && object) ? found->ToNumber() : std::nan("");
  JSValue stored = JSValue::Number(old + delta);
  if (object)
    object->Put(context_, name, stored, 0);
  else
    base.Put(context_, name, stored);
  a = post ? JSValue::Number(old) : stored;
}

JSValue* Frame::AddAssign(unsigned op, uint32_t ip, int32_t line) {
  JSValue& a = R(ip + 1);
  JSValue* slot = nullptr;
  Dobject* object = nullptr;
  JSString* name = nullptr;
  JSValue base = g_JSUndefined;
  if (op == IRaddassscope) {
    name = Name(ip + 2);
    slot = LookupCached(name, words_[ip + 3]);
  } else {
    base = R(ip + 2);
    name = op == IRaddasss ? Name(ip + 3) : R(ip + 3).ToString();
    if (!name) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
    object = base.ToObject();
    slot = object ? object->Get(context_, name) : nullptr;
  }
  JSValue value = g_JSUndefined;
  if (!slot) {
    a = g_JSUndefined;
  } else if (slot->IsNumber() && a.IsNumber()) {
    a = JSValue::Number(slot->number + a.number);
    if (op == IRaddassscope) {
      // The fast path: the binding is updated in place.
      *slot = a;
      return nullptr;
    }
    value = a;
  } else {
    JSValue v = *slot;
    JSValue pv = v;
    JSValue pa = a;
    if (v.ToPrimitive(&pv, nullptr)) pv = v;
    if (a.ToPrimitive(&pa, nullptr)) pa = a;
    if (pv.IsString() || pa.IsString()) {
      JSString* text = js_ops::ConcatTexts(pv, pa);
      if (!text) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
      a = JSValue::String(text);
    } else {
      a = JSValue::Number(pv.ToNumber() + pa.ToNumber());
    }
    value = a;
    if (op == IRaddassscope) *slot = a;
  }
  (void)line;
  if (op == IRaddassscope) {
    PutScope(context_, name, value);
  } else if (object) {
    object->Put(context_, name, value, 0);
  } else {
    base.Put(context_, name, value);
  }
  return nullptr;
}

JSValue* Frame::Iterate(uint32_t ip, int32_t line) {
  JSValue& a = R(ip + 1);
  const JSValue b = R(ip + 2);
  auto* iterator = static_cast<PropertyIterator*>(JSEngine_Alloc(sizeof(PropertyIterator)));
  if (!iterator) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  new (iterator) PropertyIterator();
  if (b.IsUndefinedOrNull()) {
    Dobject* empty = new (nullptr) Dobject(nullptr);
    if (!empty) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
    iterator->Start(empty);
  } else {
    Dobject* object = b.ToObject();
    if (!object) return ToObjectError(b, line);
    if (JSValue* exception = JSValue::Object(object).StartEnumeration(iterator)) return exception;
  }
  JSValue held = JSValue::Undefined();
  held.kind = &kIteratorKind;
  held.object = reinterpret_cast<Dobject*>(iterator);
  a = held;
  return nullptr;
}

// True when the loop is done (the caller jumps).
bool Frame::Next(unsigned op, uint32_t ip) {
  uint32_t it = op == IRnextscope ? words_[ip + 3] : words_[ip + 4];
  PropertyIterator* iterator = IteratorOf(r_[it]);
  // A register without an iteration (a goto into the loop body skipped the
  // loop's start) ends the loop.
  if (!iterator || iterator->Done()) return true;
  JSValue key = iterator->Next();
  if (op == IRnextscope) {
    if (Dobject* variables = InnermostVariableObject(chain_))
      variables->Put(context_, Name(ip + 2), key, 0);
    return false;
  }
  const JSValue base = R(ip + 2);
  JSString* name = op == IRnexts ? Name(ip + 3) : R(ip + 3).ToString();
  if (!name) return false;
  if (Dobject* object = base.ToObject())
    object->Put(context_, name, key, 0);
  else
    base.Put(context_, name, key);
  return false;
}

JSValue* Frame::Pop(bool* returned) {
  *returned = false;
  cache_.Clear();
  size_t count = chain_.Count();
  if (count == 0) return nullptr;
  if (nested_ && count <= entryDepth_) {
    // Only a jump out of this finally block pops below its entry: the
    // enclosing run does those pops once the jump has ended this run.
    ++deferredPops_;
    return nullptr;
  }
  auto* entry = static_cast<Dobject*>(chain_[count - 1]);
  (void)chain_.SetSize(count - 1);
  if (!entry || !entry->IsFinally()) return nullptr;
  JSValue* exception = RunFinally(static_cast<FinallyMarker*>(entry)->start);
  if (exception) return exception;
  if (context_->finallyReturn) {
    context_->finallyReturn = false;
    return nullptr;
  }
  *returned = true;
  return nullptr;
}

bool Frame::Unwind(JSValue thrown, int32_t line) {
  // Error objects keep the line of the first place that reports them.
  if (thrown.IsObject() && thrown.object && thrown.object->HasClassName(JSName(kJSN_Error))) {
    JSErrorInfo record{};
    thrown.GetErrorInfo(&record, line);
  }
  cache_.Clear();
  while (chain_.Count() > entryDepth_) {
    auto* entry = static_cast<Dobject*>(chain_[chain_.Count() - 1]);
    (void)chain_.SetSize(chain_.Count() - 1);
    if (!entry || context_->fatal) continue;
    if (entry->IsCatch()) {
      auto* marker = static_cast<CatchMarker*>(entry);
      JSThreadContext* thread = JSThreadContext_Find();
      Dobject* scope = new (nullptr) Dobject(thread ? thread->objectPrototype : nullptr);
      PutScope(context_, marker->name, thrown);
      if (scope && chain_.Append(scope)) {
        ip_ = marker->handler;
        return true;
      }
      continue;
    }
    if (entry->IsFinally()) {
      JSValue* replaced = RunFinally(static_cast<FinallyMarker*>(entry)->start);
      context_->finallyReturn = false;
      if (replaced) {
        jumpPending_ = false;
        thrown = *replaced;
        continue;
      }
      if (!jumpPending_) continue;
      // A jump out of the finally block discards the exception.
      JSValue* again = nullptr;
      switch (FollowJump(&again)) {
        case AfterJump::kContinue:
          return true;
        case AfterJump::kEndRun:
          endRun_ = true;
          return true;
        case AfterJump::kThrow:
          thrown = *again;
          continue;
      }
    }
  }
  *result_ = g_JSUndefined;
  context_->exception = thrown;
  return false;
}

JSValue* Frame::Run(uint32_t start) {
  if (ShouldStop()) return Stopped();
  ip_ = start;
  for (;;) {
    const uint32_t ip = ip_;
    const uint32_t header = words_[ip];
    const unsigned op = JSIR_Opcode(header);
    const auto line = static_cast<int32_t>(JSIR_Line(header));
    JSValue* thrown = nullptr;
    bool check_stop = false;
    if (op >= kJSOpcodeCount) JSAssert("interpreter", 1);
    switch (static_cast<JSOpcode>(op)) {
      case IRerror:
      case IRend:
        JSAssert("interpreter", 2);
      case IRnop:
        break;
      case IRstring:
        R(ip + 1) = JSValue::String(Name(ip + 2));
        break;
      case IRthisget: {
        context_->getterError = g_JSUndefined;
        JSValue* value = this_ ? this_->Get(context_, Name(ip + 2)) : nullptr;
        thrown = TakeGetterError();
        R(ip + 1) = value ? *value : g_JSUndefined;
        break;
      }
      case IRnumber:
        R(ip + 1) = JSValue::Number(Double(ip + 2));
        break;
      case IRobject: {
        auto* object = static_cast<Dobject*>(code_->constants[words_[ip + 2]]);
        R(ip + 1) = object ? JSValue::Object(object) : g_JSUndefined;
        break;
      }
      case IRthis:
        R(ip + 1) = this_ ? JSValue::Object(this_) : g_JSUndefined;
        break;
      case IRnull:
        R(ip + 1) = g_JSNull;
        break;
      case IRundefined:
        R(ip + 1) = g_JSUndefined;
        break;
      case IRboolean:
        R(ip + 1) = JSValue::Boolean(words_[ip + 2] != 0);
        break;
      case IRcall:
      case IRcalls:
      case IRcallscope:
      case IRcallv:
        thrown = Call(op, ip, line);
        check_stop = true;
        break;
      case IRputcall:
      case IRputcalls:
      case IRputcallscope:
      case IRputcallv:
        thrown = PutCall(op, ip, line);
        check_stop = true;
        break;
      case IRget:
        thrown = GetProperty(ip, false, line);
        break;
      case IRgets:
        thrown = GetProperty(ip, true, line);
        check_stop = true;
        break;
      case IRgetscope: {
        // A name read through a host object on the scope chain (a with
        // block, a form script's own node) throws its getter's refusal as
        // a property read does.
        context_->getterError = g_JSUndefined;
        JSValue* value = LookupCached(Name(ip + 2), words_[ip + 3]);
        thrown = TakeGetterError();
        R(ip + 1) = value ? *value : g_JSUndefined;
        break;
      }
      case IRput:
        thrown = PutProperty(ip, false, line);
        break;
      case IRputs:
        thrown = PutProperty(ip, true, line);
        check_stop = true;
        break;
      case IRputscope:
        PutScope(context_, Name(ip + 2), R(ip + 1));
        break;
      case IRdel: {
        JSString* name = R(ip + 3).ToString();
        if (!name) {
          thrown = JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
          break;
        }
        thrown = DeleteProperty(&R(ip + 1), R(ip + 2), name, line);
        break;
      }
      case IRdels:
        thrown = DeleteProperty(&R(ip + 1), R(ip + 2), Name(ip + 3), line);
        break;
      case IRdelscope: {
        JSString* name = Name(ip + 2);
        Dobject* holder = nullptr;
        if (!Lookup(name, Dobject::NameHash(name), &holder) || !holder)
          R(ip + 1) = JSValue::Boolean(true);
        else
          thrown = DeleteProperty(&R(ip + 1), JSValue::Object(holder), name, line);
        break;
      }
      case IRnext:
      case IRnexts:
      case IRnextscope:
        if (Next(op, ip)) {
          auto offset = static_cast<int32_t>(words_[ip + 1]);
          ip_ = ip + offset;
          if (offset <= 0 && ShouldStop()) return StoppedAt(line);
          continue;
        }
        break;
      case IRaddass:
      case IRaddasss:
      case IRaddassscope:
        thrown = AddAssign(op, ip, line);
        break;
      case IRputthis:
        if (Dobject* variables = context_->variableObject)
          variables->Put(context_, Name(ip + 2), R(ip + 1), 0);
        break;
      case IRputdefault: {
        const JSValue a = R(ip + 1);
        const JSValue b = R(ip + 2);
        Dobject* object = b.ToObject();
        if (!object) {
          JSErrorInfo record{};
          record.line = line;
          thrown = JSCreateError(&record, 63, TypeName(a), TypeName(b));
        } else {
          thrown = object->PutDefault(a);
        }
        break;
      }
      case IRmov:
        R(ip + 1) = R(ip + 2);
        break;
      case IRret:
        // A return from a finally block leaves the whole function: the
        // outer entries its pops reached are popped now, their finally
        // blocks run, as the return passes them.
        while (deferredPops_ > 0 && !jumpPending_) {
          --deferredPops_;
          bool returned = false;
          nested_ = false;
          thrown = Pop(&returned);
          nested_ = true;
          if (thrown || returned) break;
        }
        if (thrown) break;
        if (jumpPending_) {
          // A passed finally block jumped: that jump replaces the return.
          const AfterJump after = FollowJump(&thrown);
          if (after == AfterJump::kEndRun) return nullptr;
          if (after == AfterJump::kContinue) continue;
          break;
        }
        return nullptr;
      case IRretexp:
        *result_ = R(ip + 1);
        return nullptr;
      case IRimpret:
        *result_ = R(ip + 1);
        check_stop = true;
        break;
      case IRneg:
        R(ip + 1) = JSValue::Number(-R(ip + 1).ToNumber());
        break;
      case IRpos:
        R(ip + 1) = JSValue::Number(R(ip + 1).ToNumber());
        break;
      case IRcom:
        R(ip + 1) = JSValue::Number(~R(ip + 1).ToInt32());
        break;
      case IRnot:
        R(ip + 1) = JSValue::Boolean(!R(ip + 1).ToBoolean());
        break;
      case IRadd:
        thrown = js_ops::Add(&R(ip + 1), R(ip + 2), R(ip + 3));
        break;
      case IRsub: {
        double b = R(ip + 2).ToNumber();
        double c = R(ip + 3).ToNumber();
        R(ip + 1) = JSValue::Number(b - c);
        break;
      }
      case IRmul: {
        double c = R(ip + 3).ToNumber();
        double b = R(ip + 2).ToNumber();
        R(ip + 1) = JSValue::Number(b * c);
        break;
      }
      case IRdiv: {
        double b = R(ip + 2).ToNumber();
        double c = R(ip + 3).ToNumber();
        R(ip + 1) = JSValue::Number(b / c);
        break;
      }
      case IRmod: {
        double b = R(ip + 2).ToNumber();
        double c = R(ip + 3).ToNumber();
        R(ip + 1) = JSValue::Number(std::fmod(b, c));
        break;
      }
      case IRshl: {
        int32_t b = R(ip + 2).ToInt32();
        uint32_t c = R(ip + 3).ToUint32() & 31;
        R(ip + 1) = JSValue::Number(static_cast<int32_t>(static_cast<uint32_t>(b) << c));
        break;
      }
      case IRshr: {
        int32_t b = R(ip + 2).ToInt32();
        uint32_t c = R(ip + 3).ToUint32() & 31;
        R(ip + 1) = JSValue::Number(b >> c);
        break;
      }
      case IRushr: {
        uint32_t b = R(ip + 2).ToUint32();
        uint32_t c = R(ip + 3).ToUint32() & 31;
        R(ip + 1) = JSValue::Number(b >> c);
        break;
      }
      case IRand:
      case IRor:
      case IRxor: {
        int32_t c = R(ip + 3).ToInt32();
        int32_t b = R(ip + 2).ToInt32();
        int32_t value = op == IRand ? (b & c) : op == IRor ? (b | c) : (b ^ c);
        R(ip + 1) = JSValue::Number(value);
        break;
      }
      case IRpreinc:
      case IRpreincs:
      case IRpreincscope:
      case IRpredec:
      case IRpredecs:
      case IRpredecscope:
      case IRpostinc:
      case IRpostincs:
      case IRpostincscope:
      case IRpostdec:
      case IRpostdecs:
      case IRpostdecscope:
        Increment(op, ip);
        break;
      case IRnew: {
        JSValue& a = R(ip + 1);
        const JSValue b = R(ip + 2);
        a = g_JSUndefined;
        thrown = b.Construct(context_, &a, &R(ip + 4), words_[ip + 3]);
        check_stop = true;
        break;
      }
      case IRclt:
      case IRcle:
      case IRcgt:
      case IRcge: {
        auto relation = static_cast<js_ops::Relation>(op - IRclt);
        bool value = js_ops::Compare(relation, &R(ip + 2), &R(ip + 3));
        R(ip + 1) = JSValue::Boolean(value);
        break;
      }
      case IRceq:
      case IRcne: {
        bool equal = false;
        thrown = js_ops::Equal(context_, R(ip + 2), R(ip + 3), &equal);
        if (!thrown) R(ip + 1) = JSValue::Boolean(op == IRceq ? equal : !equal);
        break;
      }
      case IRcid:
      case IRcnid: {
        bool equal = js_ops::StrictEqual(R(ip + 2), R(ip + 3));
        R(ip + 1) = JSValue::Boolean(op == IRcid ? equal : !equal);
        break;
      }
      case IRjt:
      case IRjf:
      case IRjtb:
      case IRjfb:
      case IRjmp:
      case IRjlt:
      case IRjle:
      case IRjltc:
      case IRjlec: {
        bool jump;
        switch (op) {
          case IRjt:
            jump = R(ip + 2).ToBoolean();
            break;
          case IRjf:
            jump = !R(ip + 2).ToBoolean();
            break;
          case IRjtb:
            jump = R(ip + 2).boolean != 0;
            break;
          case IRjfb:
            jump = R(ip + 2).boolean == 0;
            break;
          case IRjmp:
            jump = true;
            break;
          case IRjlt:
          case IRjle: {
            JSValue& b = R(ip + 2);
            JSValue& c = R(ip + 3);
            bool holds;
            if (b.IsNumber() && c.IsNumber())
              holds = op == IRjlt ? b.number < c.number : b.number <= c.number;
            else
              holds = js_ops::Compare(
                  op == IRjlt ? js_ops::Relation::kLess : js_ops::Relation::kLessEqual, &b, &c);
            jump = !holds;
            break;
          }
          default: {
            double b = R(ip + 2).ToNumber();
            double d = Double(ip + 3);
            jump = !(op == IRjltc ? b < d : b <= d);
            break;
          }
        }
        if (!jump) break;
        auto offset = static_cast<int32_t>(words_[ip + 1]);
        ip_ = ip + offset;
        if (LeavesBlock(ip_)) {
          // break, continue or goto out of a finally block: the block is
          // done and the enclosing run goes on at the target.
          HandOver(ip_);
          return nullptr;
        }
        // Loops without calls must stay stoppable: every backward jump
        // checks the stop flag and the run budget.
        if (offset <= 0 && ShouldStop()) return StoppedAt(line);
        continue;
      }
      case IRtypeof:
        R(ip + 1) = JSValue::String(js_ops::TypeofText(R(ip + 1)));
        break;
      case IRinstance: {
        const JSValue b = R(ip + 2);
        const JSValue c = R(ip + 3);
        if (c.IsPrimitive() || !c.object) {
          JSErrorInfo record{};
          record.line = line;
          thrown = JSCreateError(&record, 66, u"instanceof", TypeName(c));
          break;
        }
        bool is_instance = false;
        thrown = c.object->HasInstance(context_, b, &is_instance);
        if (!thrown) R(ip + 1) = JSValue::Boolean(is_instance);
        break;
      }
      case IRpush: {
        cache_.Clear();
        const JSValue a = R(ip + 1);
        Dobject* object = a.ToObject();
        if (!object) {
          thrown = ToObjectError(a, line);
          break;
        }
        (void)chain_.Append(object);
        break;
      }
      case IRpop: {
        bool returned = false;
        thrown = Pop(&returned);
        if (thrown) break;
        if (returned) return nullptr;
        if (jumpPending_) {
          const AfterJump after = FollowJump(&thrown);
          if (after == AfterJump::kEndRun) return nullptr;
          if (after == AfterJump::kContinue) {
            if (ShouldStop()) return StoppedAt(line);
            continue;
          }
          break;
        }
        check_stop = true;
        break;
      }
      case IRiter:
        thrown = Iterate(ip, line);
        break;
      case IRassert:
        thrown = FatalError(75, static_cast<int>(words_[ip + 1]));
        context_->fatal = true;
        break;
      case IRthrow:
        context_->throwLine = line;
        thrown = &R(ip + 1);
        break;
      case IRtrycatch: {
        cache_.Clear();
        auto* marker =
            new (nullptr) CatchMarker(ip + static_cast<int32_t>(words_[ip + 1]), Name(ip + 2));
        if (marker) (void)chain_.Append(marker);
        break;
      }
      case IRtryfinally: {
        cache_.Clear();
        auto* marker = new (nullptr) FinallyMarker(ip + static_cast<int32_t>(words_[ip + 1]));
        if (marker) (void)chain_.Append(marker);
        break;
      }
      case IRfinallyret:
        context_->finallyReturn = true;
        return nullptr;
    }
    if (thrown) {
      if (!Unwind(*thrown, line)) return &context_->exception;
      if (endRun_) return nullptr;
      if (ShouldStop()) return StoppedAt(line);
      continue;
    }
    ip_ = ip + kJSOpcodeTable[op].words;
    if (check_stop && ShouldStop()) return StoppedAt(line);
  }
}

}  // namespace js_interpreter

namespace js_interpreter {

JSValue* RunFinallyIR(JSCallContext* context, Dobject* this_object, const JSCodeBlock* code,
                      uint32_t start, JSValue* result, JSValue* registers) {
  if (JSValue* exception = JSCallContext_Enter(context)) {
    *result = g_JSUndefined;
    context->exception = *exception;
    return &context->exception;
  }
  JSCallContext* outer = JSCallContext_SetCurrent(context);
  Frame frame(context, this_object, code, result, registers);
  frame.RunsFinallyBlock(start);
  JSValue* exception = frame.Run(start);
  JSCallContext_SetCurrent(outer);
  JSCallContext_Leave(context);
  return exception;
}

}  // namespace js_interpreter

JSValue* RunIR(JSCallContext* context, Dobject* this_object, const JSCodeBlock* code,
               uint32_t start, JSValue* result, JSValue* registers) {
  if (!code || !code->words || !context->scopeChain) JSAssert("interpreter", 3);
  if (JSValue* exception = JSCallContext_Enter(context)) {
    *result = g_JSUndefined;
    context->exception = *exception;
    return &context->exception;
  }
  JSCallContext* outer = JSCallContext_SetCurrent(context);
  js_interpreter::Frame frame(context, this_object, code, result, registers);
  JSValue* exception = frame.Run(start);
  JSCallContext_SetCurrent(outer);
  JSCallContext_Leave(context);
  return exception;
}

JSValue* ScopeGet(JSCallContext* context, const JSPtrArray& chain, JSString* name, uint32_t hash,
                  Dobject** holder) {
  for (size_t i = chain.Count(); i > 0; --i) {
    auto* entry = static_cast<Dobject*>(chain[i - 1]);
    if (!entry) continue;
    if (JSValue* value = entry->GetHashed(context, name, hash)) {
      *holder = entry;
      return value;
    }
  }
  *holder = nullptr;
  return nullptr;
}

JSValue* ScopeGetForCall(const JSPtrArray& chain, JSString* name, uint32_t hash, Dobject** holder) {
  for (size_t i = chain.Count(); i > 0; --i) {
    auto* entry = static_cast<Dobject*>(chain[i - 1]);
    if (!entry) continue;
    if (JSValue* value = entry->GetHashedNoContext(name, hash)) {
      *holder = entry;
      return value;
    }
  }
  *holder = nullptr;
  return nullptr;
}

Dobject* InnermostVariableObject(const JSPtrArray& chain) {
  for (size_t i = chain.Count(); i > 0; --i) {
    auto* entry = static_cast<Dobject*>(chain[i - 1]);
    if (entry && entry->GetTypeName()) return entry;
  }
  return nullptr;
}

void PutScope(JSCallContext* context, JSString* name, const JSValue& value) {
  JSPtrArray* chain = context->scopeChain;
  if (!chain || chain->Count() == 0) JSAssert("interpreter", 4);
  size_t depth = chain->Count();
  size_t root = context->rootDepth ? context->rootDepth : 1;
  if (root > depth) root = depth;
  if (depth == root) {
    if (Dobject* variables = InnermostVariableObject(*chain))
      variables->Put(context, name, value, 0);
    return;
  }
  for (size_t i = depth; i > root; --i) {
    auto* entry = static_cast<Dobject*>((*chain)[i - 1]);
    if (entry && entry->GetTypeName() && entry->Get(context, name)) {
      entry->Put(context, name, value, 0);
      return;
    }
  }
  if (auto* entry = static_cast<Dobject*>((*chain)[root - 1])) entry->Put(context, name, value, 0);
}

JSValue* ToObjectError(const JSValue& value, int32_t line) {
  JSErrorInfo record{};
  record.line = line;
  if (value.IsUndefinedOrNull()) {
    record.code = 5007;
    return JSCreateError(&record, 61, js_ops::TypeName(value));
  }
  return JSCreateError(&record, 59, js_ops::TypeName(value), js_ops::Text(value));
}

JSValue* RunProgram(JSCallContext* context, FunctionDefinition* program, JSValue* result,
                    uint32_t attributes) {
  *result = g_JSUndefined;
  auto* code = static_cast<const JSCodeBlock*>(program->code);
  if (!code) JSAssert("interpreter", 5);
  if (context->variableObject) Instantiate(program, context->variableObject, attributes);
  uint32_t count = code->localCount ? code->localCount : 1;
  // Fewer than 128 registers live on the machine stack.
  JSValue local[128];
  JSValue* registers = local;
  if (count > 128) {
    registers = static_cast<JSValue*>(JSEngine_Alloc(size_t{count} * sizeof(JSValue)));
    if (!registers) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  }
  for (uint32_t i = 0; i < count; ++i) registers[i] = g_JSUndefined;
  if (context->scopeChain && context->scopeChain->Count() < 1) JSAssert("interpreter", 6);
  JSValue* exception = RunIR(context, context->thisObject, code, result, registers);
  if (registers != local) JSEngine_Free(registers);
  return exception;
}
