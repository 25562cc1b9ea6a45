// A narrow interface over the engine's class-definition calls and runs, for
// the form script binding. Definition operations answer false (a negative
// index for DefineClass) when the engine refuses.
#ifndef JS_API_CJS_RUNTIMEADAPTER_H_
#define JS_API_CJS_RUNTIMEADAPTER_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "js/engine/js_runtime.h"

class CJS_ScriptContext;
class CJS_ScriptRuntime;

class CJS_RuntimeAdapter {
 public:
  explicit CJS_RuntimeAdapter(CJS_ScriptRuntime* runtime) : runtime_(runtime) {}
  virtual ~CJS_RuntimeAdapter() = default;

  virtual void* GetHostValue();
  virtual void SetHostValue(void* value);
  virtual int DefineClass(const char16_t* name, int object_type, JSClassConstructor constructor,
                          JSClassDestructor destructor, int reserved);
  virtual bool DefineClassConstant(int class_index, const char16_t* name, JSValue* value);
  virtual bool DefineProperty(int class_index, const char16_t* name, JSPropertyGetter getter,
                              JSPropertySetter setter);
  virtual bool DefineDynamicProperties(int class_index, JSDynamicHasProperty has,
                                       JSPropertyGetter get, JSPropertySetter put,
                                       JSDynamicDelete remove);
  virtual bool DefineMethod(int class_index, const char16_t* name, JSNativeMethodCallback callback,
                            uint32_t parameter_count);
  virtual bool DefineGlobalConstant(const char16_t* name, JSValue* value);
  virtual bool DefineGlobalFunction(const char16_t* name, JSNativeMethodCallback callback,
                                    uint32_t parameter_count);
  virtual int GetClassIndex(const char16_t* name);
  virtual bool SetThisObjectClass(int class_index);
  virtual bool SetRuntimeMode(int mode);
  virtual Dobject* NewObject(CJS_ScriptContext* context, int class_index);
  virtual Dobject* NewRootedObject(CJS_ScriptContext* context, int class_index);
  // Runs the script in the context; the result slot receives the script's
  // value and `variables` (may be null) is the run's variables object.
  virtual bool RunScript(CJS_ScriptContext* context, const CKL_WideString& script,
                         CKL_WideString& info, JSValue** result, Dobject* variables);

 private:
  CJS_ScriptRuntime* runtime_;
};

#endif  // JS_API_CJS_RUNTIMEADAPTER_H_
