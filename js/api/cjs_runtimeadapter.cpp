#include "js/api/cjs_runtimeadapter.h"

#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/engine/js_engine.h"

void* CJS_RuntimeAdapter::GetHostValue() {
  return reinterpret_cast<void*>(runtime_->GetHostValue());
}

void CJS_RuntimeAdapter::SetHostValue(void* value) { runtime_->SetHostValue(value); }

int CJS_RuntimeAdapter::DefineClass(const char16_t* name, int object_type,
                                    JSClassConstructor constructor, JSClassDestructor destructor,
                                    int reserved) {
  return JSEngine_DefineClass(runtime_, name, object_type, constructor, destructor, reserved);
}

bool CJS_RuntimeAdapter::DefineClassConstant(int class_index, const char16_t* name,
                                             JSValue* value) {
  return JSEngine_DefineClassConstant(runtime_, class_index, name, value) == 0;
}

bool CJS_RuntimeAdapter::DefineProperty(int class_index, const char16_t* name,
                                        JSPropertyGetter getter, JSPropertySetter setter) {
  return JSEngine_DefineProperty(runtime_, class_index, name, getter, setter) == 0;
}

bool CJS_RuntimeAdapter::DefineDynamicProperties(int class_index, JSDynamicHasProperty has,
                                                 JSPropertyGetter get, JSPropertySetter put,
                                                 JSDynamicDelete remove) {
  return JSEngine_DefineDynamicProperties(runtime_, class_index, has, get, put, remove) == 0;
}

bool CJS_RuntimeAdapter::DefineMethod(int class_index, const char16_t* name,
                                      JSNativeMethodCallback callback, uint32_t parameter_count) {
  return JSEngine_DefineMethod(runtime_, class_index, name, callback, parameter_count) == 0;
}

bool CJS_RuntimeAdapter::DefineGlobalConstant(const char16_t* name, JSValue* value) {
  return JSEngine_DefineGlobalConstant(runtime_, name, value) == 0;
}

bool CJS_RuntimeAdapter::DefineGlobalFunction(const char16_t* name, JSNativeMethodCallback callback,
                                              uint32_t parameter_count) {
  return JSEngine_DefineGlobalFunction(runtime_, name, callback, parameter_count) == 0;
}

int CJS_RuntimeAdapter::GetClassIndex(const char16_t* name) {
  return JSEngine_GetClassIndex(runtime_, name);
}

bool CJS_RuntimeAdapter::SetThisObjectClass(int class_index) {
  JSEngine_SetThisObjectClass(runtime_, class_index);
  return true;
}

bool CJS_RuntimeAdapter::SetRuntimeMode(int mode) {
  JSEngine_SetRuntimeMode(runtime_, mode);
  return true;
}

Dobject* CJS_RuntimeAdapter::NewObject(CJS_ScriptContext* context, int class_index) {
  return JSEngine_NewObject(runtime_, static_cast<CJS_ContextKey*>(context), class_index);
}

Dobject* CJS_RuntimeAdapter::NewRootedObject(CJS_ScriptContext* context, int class_index) {
  return JSEngine_NewRootedObject(runtime_, static_cast<CJS_ContextKey*>(context), class_index);
}

bool CJS_RuntimeAdapter::RunScript(CJS_ScriptContext* context, const CKL_WideString& script,
                                   CKL_WideString& info, JSValue** result, Dobject* variables) {
  if (!context) return false;
  return context->RunScriptImpl(false, script, info, result, variables);
}
