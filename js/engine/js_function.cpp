#include "js/engine/js_function.h"

#include "js/engine/js_error.h"
#include "js/engine/js_names.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"

JSFunctionObject::JSFunctionObject(uint32_t parameter_count, Dobject* prototype, JSCallRoutine call,
                                   JSConstructRoutine construct)
    : Dobject(prototype), call_(call), construct_(construct) {
  className_ = JSName(kJSN_Function);
  constexpr uint32_t kFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;
  PutNumber(nullptr, JSName(kJSN_length), parameter_count, kFixed);
  PutNumber(nullptr, JSName(kJSN_arity), parameter_count, kFixed);
}

JSValue* JSFunctionObject::Call(JSCallContext* context, Dobject* this_object, JSValue* result,
                                JSValue* arguments, uint32_t count) {
  if (!call_) return Dobject::Call(context, this_object, result, arguments, count);
  return call_(this, context, this_object, result, arguments, count);
}

JSValue* JSFunctionObject::Construct(JSCallContext* context, JSValue* result, JSValue* arguments,
                                     uint32_t count) {
  if (!construct_) return Dobject::Construct(context, result, arguments, count);
  return construct_(this, context, result, arguments, count);
}

JSValue* JSFunctionObject::HasInstance(JSCallContext* context, const JSValue& value, bool* result) {
  *result = false;
  if (value.IsPrimitive()) return nullptr;
  JSValue* prototype = Get(context, JSName(kJSN_prototype));
  if (!prototype || prototype->IsPrimitive()) {
    JSString* type = JSString::Widen(prototype ? prototype->GetClassName() : "Undefined");
    return JSCreateError(nullptr, 86, type ? type->units : u"");
  }
  for (Dobject* link = value.object ? value.object->GetPrototype() : nullptr; link;
       link = link->GetPrototype()) {
    if (link == prototype->object) {
      *result = true;
      break;
    }
  }
  return nullptr;
}

JSString* JSFunctionObject::GetTypeName() { return JSName(kJSN_function); }

JSString* JSFunctionObject::SourceText() {
  JSOutBuffer text;
  if (!text.FormatWide(u"function %s() { [native code] }", name_)) return nullptr;
  return JSString::FromText(reinterpret_cast<const char16_t*>(text.Data()), text.Size() / 2);
}

thread_local uint64_t g_JSScopeEscapes = 0;

namespace js_function {

const JSFunctionObject* MakerOf(void* object) {
  auto* activation = dynamic_cast<JSActivationObject*>(static_cast<Dobject*>(object));
  return activation ? activation->Maker() : nullptr;
}

// Removes the variable objects of the maker's calls, keeping the order of the
// other entries.
void RemoveActivationsOf(JSPtrArray* list, const JSFunctionObject* maker) {
  size_t kept = 0;
  for (size_t i = 0; i < list->Count(); ++i) {
    void* entry = (*list)[i];
    if (MakerOf(entry) != maker) (*list)[kept++] = entry;
  }
  // Shrinking allocates nothing and cannot fail.
  (void)list->SetSize(kept);
}

}  // namespace js_function

bool JSFunctionObject::AppendScope(const JSPtrArray& chain) {
  JSScope_NoteEscape();
  for (size_t i = 0; i < chain.Count(); ++i) {
    void* object = chain[i];
    size_t count = scope_.Count();
    size_t at = 0;
    while (at < count && scope_[at] != object) ++at;
    if (at < count) {
      // Already held: move it to the innermost end.
      for (size_t j = at; j + 1 < count; ++j) scope_[j] = scope_[j + 1];
      scope_[count - 1] = object;
      continue;
    }
    // The variable objects of earlier calls of the same function hold the
    // same names and lie outside the new one, so nothing can be found in
    // them any more; keeping them would grow the list by one entry per call
    // and hold every such call's variables for as long as the function lives.
    if (const JSFunctionObject* maker = js_function::MakerOf(object))
      js_function::RemoveActivationsOf(&scope_, maker);
    if (!scope_.Append(object)) return false;
  }
  return true;
}

JSFunctionObject* IsFunctionObject(const JSValue& value) {
  if (!value.IsObject() || !value.object) return nullptr;
  JSString* name = value.object->ClassName();
  if (name != JSName(kJSN_Function) && !JSString_Equal(name, JSName(kJSN_Function))) return nullptr;
  return static_cast<JSFunctionObject*>(value.object);
}

JSFunctionObject* MakeFunctionObject(uint32_t parameter_count, Dobject* prototype) {
  return new (nullptr)
      JSFunctionObject(parameter_count, prototype ? prototype : JSFunction_Prototype());
}

JSFunctionObject* JSFunction_Constructor() {
  JSThreadContext* context = JSThreadContext_Find();
  return context ? context->functionConstructor : nullptr;
}

Dobject* JSFunction_Prototype() {
  JSThreadContext* context = JSThreadContext_Find();
  return context ? context->functionPrototype : nullptr;
}
