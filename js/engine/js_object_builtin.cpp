#include "js/engine/js_object_builtin.h"

#include "js/engine/js_array.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_date.h"
#include "js/engine/js_error.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_function.h"
#include "js/engine/js_math.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_number.h"
#include "js/engine/js_regexp_object.h"
#include "js/engine/js_stack.h"
#include "js/engine/js_string.h"
#include "js/engine/js_string_builtin.h"
#include "js/engine/js_textroutines.h"
#include "js/engine/js_threadcontext.h"

namespace js_object_builtin {

constexpr uint32_t kObjectFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;

thread_local uint32_t t_nesting = 0;

JSValue* OutOfMemory() { return JSCreateRangeError(nullptr, kJSMessageOutOfMemory); }

JSValue* NewPlainObject(JSValue* result) {
  JSThreadContext* thread = JSThreadContext_Find();
  auto* object = new (nullptr) Dobject(thread ? thread->objectPrototype : nullptr);
  if (!object) return OutOfMemory();
  *result = JSValue::Object(object);
  return nullptr;
}

JSValue* ConstructObject(JSFunctionObject*, JSCallContext*, JSValue* result, JSValue* arguments,
                         uint32_t count) {
  if (count && !arguments[0].IsUndefinedOrNull()) {
    if (!arguments[0].IsPrimitive()) {
      *result = arguments[0];
      return nullptr;
    }
    Dobject* object = arguments[0].ToObject();
    if (!object) return OutOfMemory();
    *result = JSValue::Object(object);
    return nullptr;
  }
  return NewPlainObject(result);
}

JSValue* CallObject(JSFunctionObject* function, JSCallContext* context, Dobject*, JSValue* result,
                    JSValue* arguments, uint32_t count) {
  return ConstructObject(function, context, result, arguments, count);
}

JSValue* ToStringMethod(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                        JSValue*, uint32_t) {
  JSTextBuilder text(u"Object.prototype.toString()");
  JSString* name = this_object ? this_object->ClassName() : nullptr;
  text.AppendAscii("[object ");
  if (name)
    text.Append(name);
  else
    text.AppendAscii("Object");
  text.AppendUnit(u']');
  JSString* made = text.Finish();
  if (!made) return text.Error();
  *result = JSValue::String(made);
  return nullptr;
}

JSValue* ToLocaleStringMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                              JSValue* result, JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  if (!this_object) return nullptr;
  JSValue* method = this_object->Get(context, JSName(kJSN_toString));
  if (!method || method->IsPrimitive()) return nullptr;
  JSValue callee = *method;
  return callee.Call(context, this_object, result, arguments, count);
}

JSValue* ValueOfMethod(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                       JSValue*, uint32_t) {
  *result = this_object ? JSValue::Object(this_object) : g_JSUndefined;
  return nullptr;
}

JSValue* ToSourceMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                        JSValue* result, JSValue*, uint32_t) {
  JSNativeNesting nesting(context);
  if (JSValue* exception = nesting.Exception()) return exception;
  JSTextBuilder text(u"Object.prototype.toSource()");
  text.AppendAscii("({");
  bool first = true;
  if (this_object) {
    for (JSProperty* entry = this_object->Properties().First(); entry; entry = entry->next) {
      if (entry->attributes & (kJSDontEnum | kJSDeleted)) continue;
      JSString* key = entry->key.ToString();
      JSString* value = nullptr;
      JSValue element = entry->value;
      if (JSValue* exception = JSValue_SourceText(context, element, &value)) return exception;
      if (!key) return OutOfMemory();
      if (!first) text.AppendUnit(u',');
      first = false;
      text.Append(key);
      text.AppendUnit(u':');
      text.Append(value);
    }
  }
  text.AppendAscii("})");
  JSString* made = text.Finish();
  if (!made) return text.Error();
  *result = JSValue::String(made);
  return nullptr;
}

bool FindOwn(Dobject* object, const JSValue& key, JSProperty** found) {
  JSValue probe = key;
  *found = object->Properties().FindOwn(probe, probe.GetHash());
  return *found != nullptr;
}

JSValue* HasOwnPropertyMethod(NativeFunction*, JSCallContext*, Dobject* this_object,
                              JSValue* result, JSValue* arguments, uint32_t count) {
  JSProperty* entry = nullptr;
  bool has = this_object && FindOwn(this_object, JSNative_Argument(arguments, count, 0), &entry);
  *result = JSValue::Boolean(has);
  return nullptr;
}

JSValue* PropertyIsEnumerableMethod(NativeFunction*, JSCallContext*, Dobject* this_object,
                                    JSValue* result, JSValue* arguments, uint32_t count) {
  JSProperty* entry = nullptr;
  bool has = this_object && FindOwn(this_object, JSNative_Argument(arguments, count, 0), &entry);
  *result = JSValue::Boolean(has && !(entry->attributes & kJSDontEnum));
  return nullptr;
}

JSValue* IsPrototypeOfMethod(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                             JSValue* arguments, uint32_t count) {
  const JSValue& value = JSNative_Argument(arguments, count, 0);
  bool found = false;
  if (!value.IsPrimitive() && value.object && this_object) {
    for (Dobject* link = value.object->GetPrototype(); link; link = link->GetPrototype()) {
      if (link == this_object) {
        found = true;
        break;
      }
    }
  }
  *result = JSValue::Boolean(found);
  return nullptr;
}

const NativeFunctionDef kObjectMethods[] = {
    {kJSN_toString, u"toString", ToStringMethod, 0},
    {kJSN_toLocaleString, u"toLocaleString", ToLocaleStringMethod, 0},
    {kJSN_toSource, u"toSource", ToSourceMethod, 0},
    {kJSN_valueOf, u"valueOf", ValueOfMethod, 0},
    {kJSN_hasOwnProperty, u"hasOwnProperty", HasOwnPropertyMethod, 1},
    {kJSN_isPrototypeOf, u"isPrototypeOf", IsPrototypeOfMethod, 0},
    {kJSN_propertyIsEnumerable, u"propertyIsEnumerable", PropertyIsEnumerableMethod, 0},
};

}  // namespace js_object_builtin

JSNativeNesting::JSNativeNesting(JSCallContext* context) {
  if (context) return;  // NativeFunction::Call counted this level already
  if (JSCallContext* current = JSCallContext_Current()) {
    exception_ = JSCallContext_Enter(current);
    if (!exception_) entered_ = current;
    return;
  }
  if (js_object_builtin::t_nesting >= kJSMaxCallDepth || !JSStack_HasRoom(kJSStackHeadroom)) {
    exception_ = JSCreateRangeError(nullptr, kJSMessageNestingTooDeep);
    return;
  }
  ++js_object_builtin::t_nesting;
  counted_ = true;
}

JSNativeNesting::~JSNativeNesting() {
  if (entered_) JSCallContext_Leave(entered_);
  if (counted_) --js_object_builtin::t_nesting;
}

JSValue* JSValue_SourceText(JSCallContext* context, const JSValue& value, JSString** text) {
  *text = nullptr;
  if (value.IsPrimitive() || !value.object) {
    *text = value.ToSource();
    return *text ? nullptr : js_object_builtin::OutOfMemory();
  }
  JSValue* method = value.object->Get(context, JSName(kJSN_toSource));
  JSValue property = method ? *method : g_JSUndefined;
  if (property.IsPrimitive()) {
    *text = property.ToSource();
    return *text ? nullptr : js_object_builtin::OutOfMemory();
  }
  JSValue result = g_JSUndefined;
  if (JSValue* exception = property.Call(context, value.object, &result, nullptr, 0))
    return exception;
  *text = result.IsPrimitive() ? result.ToString() : JSName(kJSN_undefined);
  return *text ? nullptr : js_object_builtin::OutOfMemory();
}

JSValue* JSValue_ToStringChecked(JSCallContext*, const JSValue& value, JSString** text) {
  *text = nullptr;
  if (value.IsPrimitive() || !value.object) {
    *text = value.ToString();
    return *text ? nullptr : js_object_builtin::OutOfMemory();
  }
  JSValue primitive = JSValue::Abstract();
  if (JSValue* exception = value.ToPrimitive(&primitive, JSName(kJSN_String))) return exception;
  *text = primitive.ToString();
  return *text ? nullptr : js_object_builtin::OutOfMemory();
}

Dobject* JSWrapPrimitive(const JSValue& value) {
  JSThreadContext* thread = JSThreadContext_Find();
  if (value.IsNumber())
    return new (nullptr) Dnumber(thread ? thread->numberPrototype : nullptr, value.number);
  if (value.IsString()) return JSStringObject_New(value.string);
  if (value.IsDate())
    return new (nullptr) Ddate(thread ? thread->datePrototype : nullptr, value.number);
  return new (nullptr) Dboolean(thread ? thread->booleanPrototype : nullptr, value.ToBoolean());
}

bool SetUpObjectBuiltin(JSThreadContext* context) {
  using namespace js_object_builtin;
  auto* prototype = new (nullptr) Dobject(nullptr);
  if (!prototype) return false;
  context->objectPrototype = prototype;
  if (!SetUpFunctionBuiltin(context, prototype)) return false;
  auto* constructor =
      new (nullptr) JSFunctionObject(1, context->functionPrototype, CallObject, ConstructObject);
  if (!constructor) return false;
  constructor->SetName(u"Object");
  constructor->PutObject(nullptr, JSName(kJSN_prototype), prototype, kObjectFixed);
  context->objectConstructor = constructor;
  prototype->PutObject(nullptr, JSName(kJSN_constructor), constructor, kJSDontEnum);
  return InstallNativeMethods(prototype, kObjectMethods,
                              sizeof(kObjectMethods) / sizeof(kObjectMethods[0]), kJSDontEnum);
}

bool SetUpBuiltins(JSThreadContext* context) {
  if (!context) return false;
  if (context->objectPrototype) return true;
  return SetUpObjectBuiltin(context) && SetUpBooleanBuiltin(context) &&
         SetUpStringBuiltin(context) && SetUpNumberBuiltin(context) && SetUpArrayBuiltin(context) &&
         SetUpMathBuiltin(context) &&
         SetUpDateBuiltin(context, context->objectPrototype, context->functionPrototype) &&
         SetUpRegExpBuiltin(context) &&
         SetUpErrorBuiltins(context, context->objectPrototype, context->functionPrototype);
}
