#include "js/engine/js_global.h"

#include <cmath>
#include <limits>

#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_compiler.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_function.h"
#include "js/engine/js_interpreter.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"

namespace js_global {

// Attribute sets of the global members: constants, functions and
// constructors, and the this-object class's members (0x40: only where
// absent).
constexpr uint32_t kConstant = 71;
constexpr uint32_t kFunction = 70;
constexpr uint32_t kThisMember = 69;

JSValue* Eval(NativeFunction*, JSCallContext* context, Dobject*, JSValue* result,
              JSValue* arguments, uint32_t count) {
  const JSValue& x = JSNative_Argument(arguments, count, 0);
  if (!x.IsString()) {
    *result = x;
    return nullptr;
  }
  if (!context) context = JSCallContext_Current();
  if (!context || !context->scopeChain) {
    *result = g_JSUndefined;
    return nullptr;
  }
  JSErrorInfo error{};
  FunctionDefinition* definition = nullptr;
  {
    JSParser parser("eval", x.string);
    JSPtrArray statements;
    if (!parser.ParseProgram(&statements, &error)) {
      definition = new (nullptr) FunctionDefinition(&statements);
      if (definition) {
        definition->isEval = true;
        if (JSCompile_Definition(definition, x.string->units, x.string->length, &error))
          definition = nullptr;
      }
    }
  }
  if (!definition) {
    *result = g_JSUndefined;
    Dobject* syntax_error = MakeNativeErrorFromInfo(JSErrorKind::kSyntaxError, error);
    return syntax_error ? JSValue_New(JSValue::Object(syntax_error)) : nullptr;
  }
  // Eval code runs in the caller's scope, with the caller's this object and
  // variable object; its vars stay deletable.
  JSScope_NoteEscape();
  Dobject* saved_this = context->thisObject;
  if (context->callerThis) context->thisObject = context->callerThis;
  if (!context->thisObject) context->thisObject = context->globalObject;
  JSValue* exception = RunProgram(context, definition, result, 0);
  context->thisObject = saved_this;
  return exception;
}

JSValue* IsNaN(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue* arguments,
               uint32_t count) {
  *result = JSValue::Boolean(std::isnan(JSNative_Argument(arguments, count, 0).ToNumber()));
  return nullptr;
}

JSValue* IsFinite(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue* arguments,
                  uint32_t count) {
  *result = JSValue::Boolean(std::isfinite(JSNative_Argument(arguments, count, 0).ToNumber()));
  return nullptr;
}

JSValue* ScriptEngine(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                      uint32_t) {
  *result = JSValue::String(JSName(kJSN_JavaScript));
  return nullptr;
}

JSValue* BuildVersion(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                      uint32_t) {
  JSString* text = JSString::FromZ(u"Thu May 12 11:04:46 2011");
  *result = text ? JSValue::String(text) : g_JSUndefined;
  return nullptr;
}

JSValue* MajorVersion(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                      uint32_t) {
  *result = JSValue::Number(5);
  return nullptr;
}

JSValue* MinorVersion(NativeFunction*, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                      uint32_t) {
  *result = JSValue::Number(5);
  return nullptr;
}

void PutConstructor(Dobject* global, JSNameId name, Dobject* constructor) {
  if (constructor) global->PutObject(nullptr, JSName(name), constructor, kFunction);
}

}  // namespace js_global

const NativeFunctionDef kJSGlobalFunctions[] = {
    {kJSN_eval, u"eval", js_global::Eval, 1},
    {kJSN_parseInt, u"parseInt", JSGlobal_ParseInt, 2},
    {kJSN_parseFloat, u"parseFloat", JSGlobal_ParseFloat, 1},
    {kJSN_escape, u"escape", JSGlobal_Escape, 1},
    {kJSN_unescape, u"unescape", JSGlobal_Unescape, 1},
    {kJSN_isNaN, u"isNaN", js_global::IsNaN, 1},
    {kJSN_isFinite, u"isFinite", js_global::IsFinite, 1},
    {kJSN_decodeURI, u"decodeURI", JSGlobal_DecodeURI, 1},
    {kJSN_decodeURIComponent, u"decodeURIComponent", JSGlobal_DecodeURIComponent, 1},
    {kJSN_encodeURI, u"encodeURI", JSGlobal_EncodeURI, 1},
    {kJSN_encodeURIComponent, u"encodeURIComponent", JSGlobal_EncodeURIComponent, 1},
    {kJSN_ScriptEngine, u"ScriptEngine", js_global::ScriptEngine, 0},
    {kJSN_ScriptEngineBuildVersion, u"ScriptEngineBuildVersion", js_global::BuildVersion, 0},
    {kJSN_ScriptEngineMajorVersion, u"ScriptEngineMajorVersion", js_global::MajorVersion, 0},
    {kJSN_ScriptEngineMinorVersion, u"ScriptEngineMinorVersion", js_global::MinorVersion, 0},
};
const size_t kJSGlobalFunctionCount = sizeof(kJSGlobalFunctions) / sizeof(kJSGlobalFunctions[0]);

void JSGlobalObject::Destroy() { ClearProperties(); }

JSGlobalObject* JSGlobal_Create(JSThreadContext* thread, JSCallContext* context, int class_index) {
  using namespace js_global;
  if (!thread) return nullptr;
  JSEngineRuntime* runtime = context ? context->runtime : nullptr;
  void* host = context ? context->hostContext : nullptr;
  auto* global = new (nullptr) JSGlobalObject(thread->objectPrototype, runtime, class_index);
  if (!global) return nullptr;

  global->PutNumber(nullptr, JSName(kJSN_NaN), std::numeric_limits<double>::quiet_NaN(), kConstant);
  global->PutNumber(nullptr, JSName(kJSN_Infinity), std::numeric_limits<double>::infinity(),
                    kConstant);
  if (runtime) {
    for (JSNameMapNode* node = runtime->globals.First(); node; node = node->next) {
      auto* entry = static_cast<JSGlobalEntry*>(node->value);
      if (entry && entry->value) global->Put(nullptr, node->key, *entry->value, kConstant);
    }
  }
  if (!InstallNativeMethods(global, kJSGlobalFunctions, kJSGlobalFunctionCount, kFunction))
    return nullptr;
  if (runtime) {
    for (JSNameMapNode* node = runtime->globals.First(); node; node = node->next) {
      auto* entry = static_cast<JSGlobalEntry*>(node->value);
      if (!entry || entry->value || !entry->callback) continue;
      auto* function = new (nullptr) JSNativeFunction(
          entry->callback, node->key->units, entry->parameterCount, thread->functionPrototype);
      if (!function) return nullptr;
      global->PutObject(nullptr, node->key, function, kFunction);
    }
  }

  PutConstructor(global, kJSN_Object, thread->objectConstructor);
  PutConstructor(global, kJSN_Function, thread->functionConstructor);
  PutConstructor(global, kJSN_Array, thread->arrayConstructor);
  PutConstructor(global, kJSN_String, thread->stringConstructor);
  PutConstructor(global, kJSN_Boolean, thread->booleanConstructor);
  PutConstructor(global, kJSN_Number, thread->numberConstructor);
  PutConstructor(global, kJSN_Date, thread->dateConstructor);
  PutConstructor(global, kJSN_RegExp, thread->regExpConstructor);
  static constexpr JSNameId kErrorNames[kJSErrorKindCount] = {
      kJSN_Error,       kJSN_EvalError, kJSN_RangeError, kJSN_ReferenceError,
      kJSN_SyntaxError, kJSN_TypeError, kJSN_URIError};
  for (int i = 0; i < kJSErrorKindCount; ++i)
    PutConstructor(global, kErrorNames[i], thread->errorConstructors[i]);

  if (runtime) {
    for (size_t i = 0; i < runtime->classes.Count(); ++i) {
      JSEngineClass* host_class = runtime->Class(static_cast<int>(i));
      if (!host_class || !host_class->name) continue;
      Dobject* object = host_class->objectType == kJSObjectTypeOnDemand
                            ? host_class->constructorFunction
                            : host_class->staticInstance;
      if (object) global->PutObject(nullptr, host_class->name, object, kFunction);
    }
  }
  if (thread->math) global->PutObject(nullptr, JSName(kJSN_Math), thread->math, kFunction);

  JSEngineClass* this_class = runtime ? runtime->Class(class_index) : nullptr;
  if (this_class) {
    for (JSNameMapNode* node = this_class->constants.First(); node; node = node->next) {
      auto* entry = static_cast<JSGlobalEntry*>(node->value);
      if (entry && entry->value) global->Put(nullptr, node->key, *entry->value, kThisMember);
    }
    for (JSNameMapNode* node = this_class->methods.First(); node; node = node->next) {
      auto* entry = static_cast<JSGlobalEntry*>(node->value);
      if (!entry) continue;
      auto* method = new (nullptr) JSNativeFunction(
          entry->callback, node->key->units, entry->parameterCount, thread->functionPrototype);
      if (!method) return nullptr;
      global->PutObject(nullptr, node->key, method, kThisMember);
    }
    if (this_class->constructor) this_class->constructor(host, global, nullptr);
  }
  JSEngine_SetFinalizer(global, JSEngine_FinalizeBlock);
  return global;
}
