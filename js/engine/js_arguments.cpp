#include "js/engine/js_arguments.h"

#include "js/engine/js_function.h"
#include "js/engine/js_names.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"

Darguments::Darguments(JSFunctionObject* caller, JSFunctionObject* callee, Dobject* activation,
                       const JSPtrArray* parameters, const JSValue* arguments, uint32_t count)
    : Dobject(JSThreadContext_Find() ? JSThreadContext_Find()->objectPrototype : nullptr),
      activation_(activation),
      parameterCount_(parameters ? static_cast<uint32_t>(parameters->Count()) : 0) {
  Dobject::Put(nullptr, JSName(kJSN_caller), caller ? JSValue::Object(caller) : g_JSNull,
               kJSDontEnum);
  Dobject::Put(nullptr, JSName(kJSN_callee), JSValue::Object(callee), kJSDontEnum);
  Dobject::Put(nullptr, JSName(kJSN_length), JSValue::Number(count), kJSDontEnum);
  for (uint32_t i = 0; i < count; ++i) PutIndex(nullptr, i, arguments[i], kJSDontEnum);
}

bool Darguments::Mapped(JSString* name, uint32_t* index) const {
  return JSValue::String(name).IsArrayIndex(index) && *index < parameterCount_;
}

JSValue* Darguments::GetIndex(JSCallContext* context, uint32_t index) {
  if (index < parameterCount_) return activation_->GetIndex(context, index);
  return Dobject::GetIndex(context, index);
}

JSValue* Darguments::Get(JSCallContext* context, JSString* name) {
  uint32_t index;
  if (Mapped(name, &index)) return activation_->GetIndex(context, index);
  return Dobject::GetHashed(context, name, NameHash(name));
}

JSValue* Darguments::GetHashed(JSCallContext* context, JSString* name, uint32_t hash) {
  uint32_t index;
  if (Mapped(name, &index)) return activation_->GetIndex(context, index);
  return Dobject::GetHashed(context, name, hash);
}

JSValue* Darguments::PutIndex(JSCallContext* context, uint32_t index, const JSValue& value,
                              uint32_t attributes) {
  if (index < parameterCount_) return activation_->PutIndex(context, index, value, attributes);
  return Dobject::PutIndex(context, index, value, attributes);
}

JSValue* Darguments::Put(JSCallContext* context, JSString* name, const JSValue& value,
                         uint32_t attributes) {
  uint32_t index;
  if (Mapped(name, &index)) return activation_->Put(context, name, value, attributes);
  return Dobject::Put(context, name, value, attributes);
}

bool Darguments::CanPut(JSString* name) {
  uint32_t index;
  if (Mapped(name, &index)) return activation_->CanPut(name);
  return Dobject::CanPut(name);
}

bool Darguments::HasProperty(JSString* name) {
  uint32_t index;
  if (Mapped(name, &index)) return activation_->HasProperty(name);
  return Dobject::HasProperty(name);
}

bool Darguments::Delete(JSCallContext* context, JSString* name) {
  uint32_t index;
  if (Mapped(name, &index)) return activation_->Delete(context, name);
  return Dobject::Delete(context, name);
}
