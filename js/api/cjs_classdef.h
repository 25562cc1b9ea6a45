// The pattern every script class follows: member tables (constants,
// properties, methods), a definition function that registers the class and
// its tables with the engine, constructor and destructor callbacks that bind
// each script object to a holder owning the implementation object, and the
// wrappers through which the engine calls the implementation's members.
//
// Members of an implementation class Impl (which names its script-visible
// class in `static constexpr char16_t kClassName[]`):
//   bool Prop(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString& error);
//   bool Method(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue& result,
//               CKL_WideString& error);
// A false result raises a script error "<class>.<member>: <error>"; any C++
// exception below a member raises "<class>.<member>: Unknown error is
// catched!". Nothing crosses the engine.
#ifndef JS_API_CJS_CLASSDEF_H_
#define JS_API_CJS_CLASSDEF_H_

#include <cstdint>
#include <span>

#include "base/ckl_widestring.h"
#include "js/api/cjs_argumentlist.h"
#include "js/api/cjs_objectholder.h"
#include "js/api/cjs_propertyvalue.h"
#include "js/engine/js_engine.h"

class CJS_ContextKey;

struct CJS_ConstantSpec {
  const char16_t* name;
  double number;
  const char16_t* text;
  bool isText;
};

struct CJS_PropertySpec {
  const char16_t* name;
  JSPropertyGetter getter;
  JSPropertySetter setter;
};

struct CJS_MethodSpec {
  const char16_t* name;
  JSNativeMethodCallback callback;
  uint32_t parameterCount;
};

// The table getters of a class: the rows, borrowed static data.
using CJS_ConstantTableFn = std::span<const CJS_ConstantSpec> (*)();
using CJS_PropertyTableFn = std::span<const CJS_PropertySpec> (*)();
using CJS_MethodTableFn = std::span<const CJS_MethodSpec> (*)();

// The definition function of a class: its class index, or -1 at the first
// refusal of the engine.
using CJS_DefineClassFn = int (*)(JSRuntimeKey* key, int object_type);

// Registers a class with its tables. -1 at the first refusal.
int JSApi_DefineClass(JSRuntimeKey* key, const char16_t* name, int object_type,
                      JSClassConstructor constructor, JSClassDestructor destructor,
                      std::span<const CJS_ConstantSpec> constants,
                      std::span<const CJS_PropertySpec> properties,
                      std::span<const CJS_MethodSpec> methods);

// Fills the exception slot with "<class>.<member>: <text>" (nothing for a
// null slot) and answers 0, the failed callback's result.
int32_t JSApi_RaiseMemberError(JSValue* exception, const char16_t* class_name,
                               const char16_t* member_name, const CKL_WideString& text);
// The text of a member that threw.
extern const char16_t kJSApiUnknownError[];

// The implementation object of a script object when it is of class Impl;
// null for an object of another class or one whose holder is gone.
template <class Impl>
Impl* JSApi_ImplOf(Dobject* object) {
  if (!object) return nullptr;
  auto* holder = static_cast<CJS_ObjectHolder*>(JSEngine_GetPrivate(object));
  return holder ? dynamic_cast<Impl*>(holder->GetEmbedObject()) : nullptr;
}

// Constructor callback: a Holder bound to the object owning a new Impl.
template <class Holder, class Impl>
void JSApi_ConstructObject(void* host, Dobject* object, Dobject* /*this_object*/) {
  try {
    auto* holder = new Holder(object);
    if (!holder) return;
    auto* embed = new Impl(holder);
    if (!embed) {
      delete holder;
      return;
    }
    holder->SetEmbedObject(embed);
    JSEngine_SetPrivate(object, holder);
    holder->InitInstance(static_cast<CJS_ContextKey*>(host));
  } catch (...) {
    // An object without a holder answers its members with refusals.
  }
}

// Destructor callback: ExitInstance, then the holder and its implementation
// are deleted.
void JSApi_DestructObject(Dobject* object, uintptr_t host_value);

template <class Impl, bool (Impl::*Member)(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&)>
int32_t JSApi_CallProperty(void* host, Dobject* object, CJS_PropertyValue& value,
                           JSValue* exception, const char16_t* name) {
  CKL_WideString error;
  try {
    Impl* embed = JSApi_ImplOf<Impl>(object);
    if (embed && (embed->*Member)(static_cast<CJS_ContextKey*>(host), value, error)) return 1;
  } catch (...) {
    return JSApi_RaiseMemberError(exception, Impl::kClassName, name, kJSApiUnknownError);
  }
  return JSApi_RaiseMemberError(exception, Impl::kClassName, name, error);
}

template <class Impl, bool (Impl::*Member)(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&)>
int32_t JSApi_PropertyGetter(void* host, Dobject* object, JSValue* result, JSValue* exception,
                             const char16_t* name) {
  CJS_PropertyValue value(CJS_TypedValue::Wrap(result, 0));
  value.BeginGet();
  return JSApi_CallProperty<Impl, Member>(host, object, value, exception, name);
}

template <class Impl, bool (Impl::*Member)(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&)>
int32_t JSApi_PropertySetter(void* host, Dobject* object, JSValue* value_slot, JSValue* exception,
                             const char16_t* name) {
  CJS_PropertyValue value(JSApi_TypedValueFromEngine(value_slot));
  value.BeginSet();
  return JSApi_CallProperty<Impl, Member>(host, object, value, exception, name);
}

// Converts the engine's arguments; false when the list cannot hold them.
bool JSApi_CollectArguments(JSValue* arguments, uint32_t count, CJS_ArgumentList& list);

template <class Impl, bool (Impl::*Member)(CJS_ContextKey*, const CJS_ArgumentList&,
                                           CJS_TypedValue&, CKL_WideString&)>
int32_t JSApi_MethodWrapper(void* host, Dobject* this_object, JSValue* result, JSValue* arguments,
                            uint32_t count, JSValue* exception, const char16_t* name) {
  CKL_WideString error;
  try {
    CJS_ArgumentList list;
    if (!JSApi_CollectArguments(arguments, count, list))
      return JSApi_RaiseMemberError(exception, Impl::kClassName, name, kJSApiUnknownError);
    CJS_TypedValue typed = CJS_TypedValue::Wrap(result, 0);
    Impl* embed = JSApi_ImplOf<Impl>(this_object);
    if (embed && (embed->*Member)(static_cast<CJS_ContextKey*>(host), list, typed, error)) return 1;
  } catch (...) {
    return JSApi_RaiseMemberError(exception, Impl::kClassName, name, kJSApiUnknownError);
  }
  return JSApi_RaiseMemberError(exception, Impl::kClassName, name, error);
}

// Table rows for a property and a method of Impl.
#define JSAPI_PROPERTY(Impl, name)                                                              \
  CJS_PropertySpec {                                                                            \
    u## #name, JSApi_PropertyGetter<Impl, &Impl::name>, JSApi_PropertySetter<Impl, &Impl::name> \
  }
#define JSAPI_METHOD(Impl, name, count) \
  CJS_MethodSpec { u## #name, JSApi_MethodWrapper<Impl, &Impl::name>, count }

#endif  // JS_API_CJS_CLASSDEF_H_
