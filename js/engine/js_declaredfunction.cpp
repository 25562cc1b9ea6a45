#include "js/engine/js_declaredfunction.h"

#include <alloca.h>

#include <cstring>

#include "js/engine/js_alloc.h"
#include "js/engine/js_arguments.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_compiler.h"
#include "js/engine/js_error.h"
#include "js/engine/js_interpreter.h"
#include "js/engine/js_ircode.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"

namespace js_declaredfunction {

// Register frames of fewer locals live on the machine stack.
constexpr uint32_t kStackLocals = 128;
// Bindings of fewer parameters are gathered on the machine stack.
constexpr uint32_t kStackBindings = 32;

// The binding list a call hands on: the bindings it received with its own
// parameters after them. A name the list already holds keeps one entry (its
// latest value), so the list stays as long as the distinct parameter names
// of the calls in progress, however deep the recursion.
class BindingList {
 public:
  ~BindingList() {
    if (items_ != local_) JSEngine_Free(items_);
  }
  bool Add(JSString* name, const JSValue* value) {
    for (uint32_t i = 0; i < count_; ++i) {
      if (JSString_Equal(items_[i].name, name)) {
        items_[i].value = value;
        return true;
      }
    }
    if (count_ == capacity_) {
      uint32_t capacity = capacity_ * 2;
      auto* grown =
          static_cast<JSArgumentBinding*>(JSEngine_Alloc(capacity * sizeof(JSArgumentBinding)));
      if (!grown) return false;
      std::memcpy(static_cast<void*>(grown), items_, count_ * sizeof(JSArgumentBinding));
      if (items_ != local_) JSEngine_Free(items_);
      items_ = grown;
      capacity_ = capacity;
    }
    items_[count_++] = {name, value};
    return true;
  }
  const JSArgumentBinding* Items() const { return items_; }
  uint32_t Count() const { return count_; }

 private:
  JSArgumentBinding local_[kStackBindings];
  JSArgumentBinding* items_ = local_;
  uint32_t count_ = 0;
  uint32_t capacity_ = kStackBindings;
};

JSValue* InHelper(NativeFunction*, JSCallContext* context, Dobject*, JSValue* result,
                  JSValue* arguments, uint32_t count) {
  const JSValue& key = JSNative_Argument(arguments, count, 0);
  const JSValue& object = JSNative_Argument(arguments, count, 1);
  if (object.IsPrimitive() || !object.object) {
    *result = g_JSUndefined;
    JSString* type = JSString::Widen(object.GetClassName());
    return JSCreateError(nullptr, 66, u"in", type ? type->units : u"");
  }
  JSString* name = key.ToString();
  if (!name) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  (void)context;
  *result = JSValue::Boolean(object.object->HasProperty(name));
  return nullptr;
}

// The entries of an object's own table, deleted ones held by an iteration
// included.
size_t EntryCount(Dobject* object) {
  size_t count = 0;
  for (const JSProperty* entry = object->Properties().First(); entry; entry = entry->next) ++count;
  return count;
}

Dobject* GetInHelper() {
  JSThreadContext* thread = JSThreadContext_Find();
  if (!thread) return nullptr;
  if (!thread->inHelper)
    thread->inHelper = new (nullptr) NativeFunction(InHelper, u"in", 2, thread->functionPrototype);
  return thread->inHelper;
}

}  // namespace js_declaredfunction

JSDeclaredFunction::JSDeclaredFunction(FunctionDefinition* definition)
    : JSFunctionObject(static_cast<uint32_t>(definition->parameters.Count()),
                       JSFunction_Prototype()),
      definition_(definition) {}

JSValue* JSDeclaredFunction::Call(JSCallContext* context, Dobject* this_object, JSValue* result,
                                  JSValue* arguments, uint32_t count) {
  using namespace js_declaredfunction;
  if (!context) context = JSCallContext_Current();
  auto* code = static_cast<const JSCodeBlock*>(definition_->code);
  if (!context || !code || !code->words || !context->scopeChain) return nullptr;
  if (JSIR_Opcode(code->words[0]) == IRret) return nullptr;

  // A function that never names "arguments" (nor "eval") cannot read its
  // arguments object, unless code reads it as the function's property;
  // calls of such functions (comparisons of a sort, event handlers) make
  // none.
  JSThreadContext* thread = JSThreadContext_Find();
  const bool reads_arguments = definition_->namesArguments || definition_->isAnonymous ||
                               definition_->isGlobal || definition_->isEval || !thread ||
                               thread->argumentsPropertyRead;
  // Such a call's variable object holds the same names at every call: its
  // vars and parameters.
  const bool fixed_names =
      !reads_arguments && context->bindingCount == 0 && definition_->nestedFunctions.Count() == 0;
  const uint64_t escapes = JSScope_Escapes();

  const JSPtrArray& parameters = definition_->parameters;
  Dobject* activation = nullptr;
  const bool reused = fixed_names && spareActivation_;
  if (reused) {
    // Its entries are the vars and parameters: each is set to what a new
    // variable object would hold (the last parameter of a name wins).
    activation = spareActivation_;
    spareActivation_ = nullptr;
    for (JSProperty* entry = activation->Properties().First(); entry; entry = entry->next) {
      const JSValue* value = &g_JSUndefined;
      for (uint32_t i = static_cast<uint32_t>(parameters.Count()); i-- > 0;) {
        auto* name = static_cast<JSString*>(parameters[i]);
        if (entry->key.IsString() &&
            (entry->key.string == name || JSString_Equal(entry->key.string, name))) {
          if (i < count) value = &arguments[i];
          break;
        }
      }
      entry->value = *value;
    }
  } else {
    activation = new (nullptr) JSActivationObject(this);
    if (!activation) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
    Instantiate(definition_, activation, kJSDontDelete);
  }

  // The caller's parameters are visible to the callee, then its own.
  BindingList bindings;
  for (uint32_t i = 0; i < context->bindingCount; ++i) {
    const JSArgumentBinding& taken = context->bindings[i];
    activation->Put(nullptr, taken.name, *taken.value, kJSDontDelete);
    if (!bindings.Add(taken.name, taken.value))
      return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  }
  for (uint32_t i = 0; i < parameters.Count(); ++i) {
    auto* name = static_cast<JSString*>(parameters[i]);
    const JSValue* value = i < count ? &arguments[i] : &g_JSUndefined;
    if (!reused) activation->Put(nullptr, name, *value, kJSDontDelete);
    if (!bindings.Add(name, value)) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  }
  const size_t names = fixed_names ? js_declaredfunction::EntryCount(activation) : 0;
  if (reads_arguments) {
    auto* argument_object = new (nullptr)
        Darguments(context->currentFunction, this, activation, &parameters, arguments, count);
    if (!argument_object) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
    activation->PutObject(nullptr, JSName(kJSN_arguments), argument_object, kJSDontDelete);
    PutObject(nullptr, JSName(kJSN_arguments), argument_object, kJSDontDelete);
  }

  JSPtrArray* caller_chain = context->scopeChain;
  JSPtrArray chain;
  uint32_t roots = context->rootCount;
  if (roots > caller_chain->Count()) roots = static_cast<uint32_t>(caller_chain->Count());
  bool ok = chain.Reserve(definition_->withDepth + Scope().Count() + roots + 3);
  for (uint32_t i = 0; ok && i < roots; ++i) ok = chain.Append((*caller_chain)[i]);
  if (ok && context->callerThis && context->callerThis != this_object)
    ok = chain.Append(context->callerThis);
  if (ok && this_object) ok = chain.Append(this_object);
  // The function's own activation is innermost, its captured scope next:
  // parameters and locals must shadow the names of the scopes it was
  // created in.
  if (ok) ok = chain.AppendAll(Scope());
  if (ok) ok = chain.Append(activation);
  if (!ok) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  JSActivation activations{activation, context->activations};

  JSPtrArray* saved_chain = context->scopeChain;
  Dobject* saved_variables = context->variableObject;
  Dobject* saved_this = context->thisObject;
  const JSActivation* saved_activations = context->activations;
  JSFunctionObject* saved_function = context->currentFunction;
  const JSArgumentBinding* saved_bindings = context->bindings;
  uint32_t saved_binding_count = context->bindingCount;
  context->scopeChain = &chain;
  context->variableObject = activation;
  context->thisObject = this_object;
  context->activations = &activations;
  context->currentFunction = this;
  context->bindings = bindings.Items();
  context->bindingCount = bindings.Count();

  uint32_t locals = code->localCount ? code->localCount : 1;
  JSValue* registers;
  bool on_heap = locals >= kStackLocals;
  if (on_heap)
    registers = static_cast<JSValue*>(JSEngine_Alloc(size_t{locals} * sizeof(JSValue)));
  else
    registers = static_cast<JSValue*>(alloca(locals * sizeof(JSValue)));
  JSValue* exception = nullptr;
  if (!registers) {
    exception = JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  } else {
    for (uint32_t i = 0; i < locals; ++i) registers[i] = g_JSUndefined;
    exception = RunIR(context, this_object, code, result, registers);
    if (on_heap) JSEngine_Free(registers);
  }

  context->scopeChain = saved_chain;
  context->variableObject = saved_variables;
  context->thisObject = saved_this;
  context->activations = saved_activations;
  context->currentFunction = saved_function;
  context->bindings = saved_bindings;
  context->bindingCount = saved_binding_count;
  if (reads_arguments) Put(nullptr, JSName(kJSN_arguments), g_JSUndefined, 0);
  // Kept only when nothing could have taken hold of it and it still holds
  // just its own names (eval code, which could add some, counts as taken).
  if (fixed_names && !exception && !spareActivation_ && JSScope_Escapes() == escapes &&
      js_declaredfunction::EntryCount(activation) == names)
    spareActivation_ = activation;
  return exception;
}

JSValue* JSDeclaredFunction::Construct(JSCallContext* context, JSValue* result, JSValue* arguments,
                                       uint32_t count) {
  JSValue* prototype_value = Get(context, JSName(kJSN_prototype));
  Dobject* prototype = nullptr;
  if (prototype_value && !prototype_value->IsPrimitive()) {
    prototype = prototype_value->object;
  } else {
    JSThreadContext* thread = JSThreadContext_Find();
    prototype = thread ? thread->objectPrototype : nullptr;
  }
  Dobject* object = new (nullptr) Dobject(prototype);
  if (!object) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  JSValue ignored = g_JSUndefined;
  if (JSValue* exception = Call(context, object, &ignored, arguments, count)) return exception;
  *result = JSValue::Object(object);
  return nullptr;
}

JSString* JSDeclaredFunction::SourceText() {
  JSOutBuffer text;
  if (!definition_->ToBuffer(&text)) return nullptr;
  return JSString::FromText(reinterpret_cast<const char16_t*>(text.Data()),
                            text.Size() / sizeof(char16_t));
}

JSFunctionObject* MakeDeclaredFunction(FunctionDefinition* definition) {
  auto* function = new (nullptr) JSDeclaredFunction(definition);
  if (!function) return nullptr;
  JSThreadContext* thread = JSThreadContext_Find();
  Dobject* prototype = new (nullptr) Dobject(thread ? thread->objectPrototype : nullptr);
  if (!prototype) return nullptr;
  function->PutObject(nullptr, JSName(kJSN_prototype), prototype, kJSDontEnum);
  prototype->PutObject(nullptr, JSName(kJSN_constructor), function, kJSDontEnum);
  return function;
}

void Instantiate(FunctionDefinition* definition, Dobject* variables, uint32_t attributes) {
  for (size_t i = 0; i < definition->varNames.Count(); ++i) {
    auto* name = static_cast<JSString*>(definition->varNames[i]);
    if (name) variables->Put(nullptr, name, g_JSUndefined, attributes | kJSOnlyIfAbsent);
  }
  for (size_t i = 0; i < definition->nestedFunctions.Count(); ++i) {
    auto* nested = static_cast<FunctionDefinition*>(definition->nestedFunctions[i]);
    if (nested && nested->name && nested->function)
      variables->PutObject(nullptr, nested->name, nested->function, attributes);
  }
}

void JSInterpreter_Install() {
  JSCompile_SetFunctionMaker(MakeDeclaredFunction);
  JSCompile_SetInHelper(js_declaredfunction::GetInHelper);
}
