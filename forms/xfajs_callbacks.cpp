#include "forms/xfajs_callbacks.h"

#include <memory>
#include <string_view>
#include <vector>

#include "forms/cxfa_jsruntime.h"
#include "forms/cxfa_jsscriptrunner.h"
#include "forms/cxfa_jsscriptvalue.h"
#include "js/engine/js_engine.h"

namespace xfajs_callbacks {

struct HandleReleaser {
  void operator()(CXFA_ScriptValue* value) const { value->Release(); }
  void operator()(CXFA_ScriptEngineObject* object) const { object->Release(); }
};
using ValueHandle = std::unique_ptr<CXFA_JSScriptValue, HandleReleaser>;
using ObjectHandle = std::unique_ptr<CXFA_JSScriptObject, HandleReleaser>;

ValueHandle WrapValue(JSValue* value) { return ValueHandle(CXFA_JSScriptValue::Wrap(value)); }
ObjectHandle WrapObject(Dobject* object) { return ObjectHandle(CXFA_JSScriptObject::Wrap(object)); }

std::u16string_view NameOf(const char16_t* name) {
  return name ? std::u16string_view(name) : std::u16string_view();
}

// Steps 1 to 3 for a class member: the runner, the runtime and the entry
// of the object's class.
struct Call {
  CXFA_JSScriptRunner* runner = nullptr;
  CXFA_JSRuntime* runtime = nullptr;
  CXFA_JSClassEntry* entry = nullptr;
};

bool FindCall(void* host, Dobject* object, Call& call) {
  call.runner = XFAJS_RunnerOfContext(host);
  call.runtime = call.runner ? static_cast<CXFA_JSRuntime*>(call.runner->GetRuntime()) : nullptr;
  if (!call.runtime || !object) return false;
  const int index = JSEngine_GetObjectClassIndex(object);
  if (index < 0) return false;
  call.entry = call.runtime->FindClassEntry(index);
  return call.entry != nullptr;
}

XFA_ScriptPropertyCallback Lookup(
    const std::map<std::u16string, XFA_ScriptPropertyCallback, std::less<>>& map,
    std::u16string_view name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

int32_t Property(void* host, Dobject* object, JSValue* value, JSValue* error, const char16_t* name,
                 bool setter) {
  Call call;
  if (!FindCall(host, object, call)) return 0;
  XFA_ScriptPropertyCallback callback = setter ? Lookup(call.entry->setters, NameOf(name))
                                               : Lookup(call.entry->getters, NameOf(name));
  if (!callback) return 0;
  ObjectHandle self = WrapObject(object);
  ValueHandle wrapped_value = WrapValue(value);
  ValueHandle wrapped_error = WrapValue(error);
  if (!self || !wrapped_value || !wrapped_error) return 0;
  return callback(call.runner, self.get(), wrapped_value.get(), wrapped_error.get(), name) != 0;
}

int32_t Dynamic(void* host, Dobject* object, JSValue* value, JSValue* error, const char16_t* name,
                bool put) {
  Call call;
  if (!FindCall(host, object, call)) return 0;
  XFA_ScriptDynamicCallback callback = put ? call.entry->put_property : call.entry->get_property;
  if (!callback) return 0;
  ObjectHandle self = WrapObject(object);
  ValueHandle wrapped_value = WrapValue(value);
  ValueHandle wrapped_error = WrapValue(error);
  if (!self || !wrapped_value || !wrapped_error) return 0;
  return callback(call.runner, self.get(), wrapped_value.get(), wrapped_error.get(), name) != 0;
}

// Steps 4 to 6 of methods and global functions: every argument its own
// handle.
int32_t CallNative(XFA_ScriptMethodCallback callback, CXFA_JSScriptRunner* runner,
                   Dobject* this_object, JSValue* result, JSValue* arguments, uint32_t count,
                   JSValue* error) {
  ObjectHandle self = WrapObject(this_object);
  ValueHandle wrapped_result = WrapValue(result);
  ValueHandle wrapped_error = WrapValue(error);
  if ((this_object && !self) || !wrapped_result || !wrapped_error) return 0;
  std::vector<ValueHandle> handles;
  std::vector<CXFA_ScriptValue*> argv;
  handles.reserve(count);
  argv.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    handles.push_back(WrapValue(arguments ? JSEngine_GetArgument(arguments, i) : nullptr));
    if (!handles.back()) return 0;
    argv.push_back(handles.back().get());
  }
  return callback(runner, self.get(), wrapped_result.get(), static_cast<int>(count), argv.data(),
                  wrapped_error.get()) != 0;
}

XFA_ScriptCompareCallback EqualityOf(Dobject* object) {
  return object
             ? reinterpret_cast<XFA_ScriptCompareCallback>(JSEngine_GetObjectEqualsHandler(object))
             : nullptr;
}

}  // namespace xfajs_callbacks

void XFAJS_ConstructCallback(void* host, Dobject* object, Dobject* this_object) {
  xfajs_callbacks::Call call;
  if (!xfajs_callbacks::FindCall(host, object, call) || !call.entry->construct) return;
  xfajs_callbacks::ObjectHandle self = xfajs_callbacks::WrapObject(object);
  xfajs_callbacks::ObjectHandle second = xfajs_callbacks::WrapObject(this_object);
  if (!self) return;
  call.entry->construct(call.runner, self.get(), second.get());
}

void XFAJS_DestroyCallback(Dobject* object, uintptr_t host_value) {
  CXFA_JSRuntime* runtime = CXFA_JSRuntime::FromHostValue(reinterpret_cast<void*>(host_value));
  if (!runtime || !object) return;
  const int index = JSEngine_GetObjectClassIndex(object);
  XFA_ScriptDestroyCallback destroy = index >= 0 ? runtime->FindDestroyCallback(index) : nullptr;
  if (!destroy) return;
  xfajs_callbacks::ObjectHandle self = xfajs_callbacks::WrapObject(object);
  if (self) destroy(self.get(), runtime);
}

int32_t XFAJS_GetterCallback(void* host, Dobject* object, JSValue* value, JSValue* error,
                             const char16_t* name) {
  return xfajs_callbacks::Property(host, object, value, error, name, false);
}

int32_t XFAJS_SetterCallback(void* host, Dobject* object, JSValue* value, JSValue* error,
                             const char16_t* name) {
  return xfajs_callbacks::Property(host, object, value, error, name, true);
}

int32_t XFAJS_MethodCallback(void* host, Dobject* this_object, JSValue* result, JSValue* arguments,
                             uint32_t count, JSValue* error, const char16_t* name) {
  xfajs_callbacks::Call call;
  if (!xfajs_callbacks::FindCall(host, this_object, call)) return 0;
  auto it = call.entry->methods.find(xfajs_callbacks::NameOf(name));
  if (it == call.entry->methods.end() || !it->second) return 0;
  return xfajs_callbacks::CallNative(it->second, call.runner, this_object, result, arguments, count,
                                     error);
}

int32_t XFAJS_GlobalFunctionCallback(void* host, Dobject* this_object, JSValue* result,
                                     JSValue* arguments, uint32_t count, JSValue* error,
                                     const char16_t* name) {
  if (count == 0) return 0;
  CXFA_JSScriptRunner* runner = XFAJS_RunnerOfContext(host);
  auto* runtime = runner ? static_cast<CXFA_JSRuntime*>(runner->GetRuntime()) : nullptr;
  XFA_ScriptMethodCallback function =
      runtime ? runtime->FindGlobalFunction(xfajs_callbacks::NameOf(name)) : nullptr;
  if (!function) return 0;
  return xfajs_callbacks::CallNative(function, runner, this_object, result, arguments, count,
                                     error);
}

int32_t XFAJS_HasPropertyCallback(void* host, Dobject* object, const char16_t* name) {
  xfajs_callbacks::Call call;
  if (!xfajs_callbacks::FindCall(host, object, call) || !call.entry->has_property) return 0;
  xfajs_callbacks::ObjectHandle self = xfajs_callbacks::WrapObject(object);
  return self && call.entry->has_property(call.runner, self.get(), name) != 0;
}

int32_t XFAJS_GetPropertyCallback(void* host, Dobject* object, JSValue* value, JSValue* error,
                                  const char16_t* name) {
  return xfajs_callbacks::Dynamic(host, object, value, error, name, false);
}

int32_t XFAJS_PutPropertyCallback(void* host, Dobject* object, JSValue* value, JSValue* error,
                                  const char16_t* name) {
  return xfajs_callbacks::Dynamic(host, object, value, error, name, true);
}

int32_t XFAJS_DynamicCallback(void* host, Dobject* object, const char16_t* name) {
  xfajs_callbacks::Call call;
  if (!xfajs_callbacks::FindCall(host, object, call) || !call.entry->dynamic_query) return 0;
  xfajs_callbacks::ObjectHandle self = xfajs_callbacks::WrapObject(object);
  return self && call.entry->dynamic_query(call.runner, self.get(), name) != 0;
}

int32_t XFAJS_CompareCallback(void* host, Dobject* a, Dobject* b, int32_t* result) {
  if (result) *result = 0;
  XFA_ScriptCompareCallback first = xfajs_callbacks::EqualityOf(a);
  XFA_ScriptCompareCallback second = xfajs_callbacks::EqualityOf(b);
  if (!first || !second || first != second) return 1;
  xfajs_callbacks::ObjectHandle left = xfajs_callbacks::WrapObject(a);
  xfajs_callbacks::ObjectHandle right = xfajs_callbacks::WrapObject(b);
  if (!left || !right) return 1;
  int out = 0;
  const int answer = first(XFAJS_RunnerOfContext(host), left.get(), right.get(), &out);
  if (result) *result = out;
  return answer;
}
