// The Function constructor (functions compiled from text at run time),
// Function.prototype with toString, apply and call, and their per-thread
// set-up.
#include <cstring>

#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_compiler.h"
#include "js/engine/js_error.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_function.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/js_threadcontext.h"

namespace js_functionbuiltin {

constexpr uint32_t kFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;
// apply copies fewer arguments than this onto the machine stack.
constexpr uint32_t kStackArguments = 128;
// apply refuses argument lists longer than this: the length of an array is
// script-controlled, and a call never needs more.
constexpr uint32_t kMaxApplyArguments = 65536;

JSValue* SyntaxErrorFrom(const JSErrorInfo& info) {
  Dobject* error = MakeNativeErrorFromInfo(JSErrorKind::kSyntaxError, info);
  return error ? JSValue_New(JSValue::Object(error)) : nullptr;
}

JSString* WideBufferString(JSOutBuffer* buffer) {
  return JSString::FromText(reinterpret_cast<const char16_t*>(buffer->Data()),
                            buffer->Size() / sizeof(char16_t));
}

JSValue* FromText(JSFunctionObject*, JSCallContext*, JSValue* result, JSValue* arguments,
                  uint32_t count) {
  *result = g_JSUndefined;
  JSString* parameters = JSName(kJSN_Empty);
  JSString* body = JSName(kJSN_Empty);
  if (count) {
    body = arguments[count - 1].ToString();
    JSOutBuffer joined;
    for (uint32_t i = 0; i + 1 < count; ++i) {
      JSString* text = arguments[i].ToString();
      if (!text || (i && !joined.AppendUnit(u',')) ||
          !joined.AppendBytes(text->units, text->length * sizeof(char16_t)))
        return JSCreateError(nullptr, 0);
    }
    parameters = WideBufferString(&joined);
  }
  if (!parameters || !body) return JSCreateError(nullptr, 0);
  FunctionDefinition* definition = nullptr;
  JSErrorInfo error{};
  if (JSParser::ParseFunctionParts(&definition, parameters, body, &error) || !definition)
    return SyntaxErrorFrom(error);
  if (JSCompile_Definition(definition, body->units, body->length, &error))
    return SyntaxErrorFrom(error);
  if (!definition->function) return JSCreateError(nullptr, 0);
  *result = JSValue::Object(definition->function);
  return nullptr;
}

JSValue* FromTextCall(JSFunctionObject* function, JSCallContext* context, Dobject*, JSValue* result,
                      JSValue* arguments, uint32_t count) {
  return FromText(function, context, result, arguments, count);
}

JSValue* PrototypeCall(JSFunctionObject*, JSCallContext*, Dobject*, JSValue* result, JSValue*,
                       uint32_t) {
  *result = g_JSUndefined;
  return nullptr;
}

JSValue* ToStringRoutine(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                         JSValue*, uint32_t) {
  *result = g_JSUndefined;
  if (!this_object || !this_object->HasClassName(JSName(kJSN_Function)))
    return JSCreateError(nullptr, 84);
  JSString* text = static_cast<JSFunctionObject*>(this_object)->SourceText();
  if (!text) return JSCreateError(nullptr, 0);
  *result = JSValue::String(text);
  return nullptr;
}

Dobject* ThisFor(JSCallContext* context, const JSValue& value) {
  if (value.IsUndefinedOrNull()) return context ? context->globalObject : nullptr;
  return value.ToObject();
}

JSValue* ApplyRoutine(NativeFunction*, JSCallContext* context, Dobject* this_object,
                      JSValue* result, JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  if (!this_object) return JSCreateError(nullptr, 80, u"Object");
  Dobject* call_this = ThisFor(context, JSNative_Argument(arguments, count, 0));
  const JSValue& list = JSNative_Argument(arguments, count, 1);
  if (list.IsUndefinedOrNull()) return this_object->Call(context, call_this, result, nullptr, 0);
  Dobject* array = list.IsPrimitive() ? nullptr : list.ToObject();
  if (!array || (!array->HasClassName(JSName(kJSN_Array)) && !array->IsArguments()))
    return JSCreateError(nullptr, 85);
  JSValue* length = array->Get(context, JSName(kJSN_length));
  uint32_t n = length ? length->ToUint32() : 0;
  if (n > kMaxApplyArguments) return JSCreateRangeError(nullptr, kJSMessageTooManyArguments);
  JSValue local[kStackArguments];
  JSValue* values = local;
  if (n >= kStackArguments) {
    values = static_cast<JSValue*>(JSEngine_Alloc(size_t{n} * sizeof(JSValue)));
    if (!values) return JSCreateRangeError(nullptr, kJSMessageTooManyArguments);
  }
  for (uint32_t i = 0; i < n; ++i) {
    JSValue* element = array->GetIndex(context, i);
    values[i] = element ? *element : g_JSUndefined;
  }
  JSValue* exception = this_object->Call(context, call_this, result, values, n);
  if (values != local) JSEngine_Free(values);
  return exception;
}

JSValue* CallRoutine(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                     JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  if (!this_object) return JSCreateError(nullptr, 80, u"Object");
  if (count == 0)
    return this_object->Call(context, context ? context->globalObject : nullptr, result, nullptr,
                             0);
  return this_object->Call(context, ThisFor(context, arguments[0]), result, arguments + 1,
                           count - 1);
}

const NativeFunctionDef kPrototypeMethods[] = {
    {kJSN_toString, u"toString", ToStringRoutine, 0},
    {kJSN_apply, u"apply", ApplyRoutine, 2},
    {kJSN_call, u"call", CallRoutine, 1},
};

}  // namespace js_functionbuiltin

bool SetUpFunctionBuiltin(JSThreadContext* context, Dobject* object_prototype) {
  using namespace js_functionbuiltin;
  if (!context) return false;
  auto* prototype = new (nullptr) JSFunctionObject(0, object_prototype, PrototypeCall);
  if (!prototype) return false;
  prototype->SetName(u"prototype");
  auto* constructor = new (nullptr) JSFunctionObject(1, prototype, FromTextCall, FromText);
  if (!constructor) return false;
  context->functionPrototype = prototype;
  context->functionConstructor = constructor;
  constructor->PutObject(nullptr, JSName(kJSN_prototype), prototype, kFixed);
  prototype->PutObject(nullptr, JSName(kJSN_constructor), constructor, kJSDontEnum);
  return InstallNativeMethods(prototype, kPrototypeMethods,
                              sizeof(kPrototypeMethods) / sizeof(kPrototypeMethods[0]),
                              kJSDontEnum);
}
