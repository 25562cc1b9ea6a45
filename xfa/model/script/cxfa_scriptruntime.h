// The engine-neutral script runtime: one runtime per engine and document
// (FormCalc from the scripting runtime, JavaScript from the forms layer),
// one runner per script run, and handles on engine values, objects and
// arrays. The binding classes define themselves through these operations
// and receive the native callbacks below.
//
// Operations that a runtime does not implement keep the answers written
// here (0, -1, null or nothing), so runtimes that implement only a part of
// the table keep building and keep their own answers.
#ifndef XFA_MODEL_SCRIPT_CXFA_SCRIPTRUNTIME_H_
#define XFA_MODEL_SCRIPT_CXFA_SCRIPTRUNTIME_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CXFA_ScriptArray;
class CXFA_ScriptContext;
class CXFA_ScriptEngineObject;
class CXFA_ScriptProvider;
class CXFA_ScriptRunner;
class CXFA_ScriptRuntime;
struct CXFA_EventParam;

// The runtime a script object or a run belongs to.
constexpr int32_t XFA_SCRIPTLANG_FormCalc = 0;
constexpr int32_t XFA_SCRIPTLANG_JavaScript = 1;

// Value type codes of CXFA_ScriptValue::GetType. FormCalc answers 0 for an
// object or a value that holds nothing; 0 and 8 carry no usable result.
constexpr int32_t XFA_SCRIPTVALUE_Object = 0;
constexpr int32_t XFA_SCRIPTVALUE_String = 1;
constexpr int32_t XFA_SCRIPTVALUE_Number = 2;
constexpr int32_t XFA_SCRIPTVALUE_Boolean = 3;
constexpr int32_t XFA_SCRIPTVALUE_Date = 4;
constexpr int32_t XFA_SCRIPTVALUE_EngineObject = 5;
constexpr int32_t XFA_SCRIPTVALUE_HostObject = 6;
constexpr int32_t XFA_SCRIPTVALUE_Null = 7;
constexpr int32_t XFA_SCRIPTVALUE_Undefined = 8;
constexpr int32_t XFA_SCRIPTVALUE_Array = 9;

// Native callbacks of a binding class. Each answers non-zero for success;
// a getter, setter or method that fails puts an error into its error value
// (ReportError) first. Engine objects and values passed in are borrowed.
using XFA_ScriptConstructCallback = int (*)(CXFA_ScriptRunner* runner,
                                            CXFA_ScriptEngineObject* object,
                                            CXFA_ScriptEngineObject* second);
using XFA_ScriptDestroyCallback = int (*)(CXFA_ScriptEngineObject* object,
                                          CXFA_ScriptRuntime* runtime);
class CXFA_ScriptValue;
using XFA_ScriptPropertyCallback = int (*)(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                                           CXFA_ScriptValue* value, CXFA_ScriptValue* error,
                                           const KL_WCHAR* name);
using XFA_ScriptMethodCallback = int (*)(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                                         CXFA_ScriptValue* result, int argc,
                                         CXFA_ScriptValue* const* argv, CXFA_ScriptValue* error);
using XFA_ScriptHasPropertyCallback = int (*)(CXFA_ScriptRunner* runner,
                                              CXFA_ScriptEngineObject* self, const KL_WCHAR* name);
using XFA_ScriptDynamicCallback = int (*)(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* self,
                                          CXFA_ScriptValue* value, CXFA_ScriptValue* error,
                                          const KL_WCHAR* name);
// Only the JavaScript runtime calls it.
using XFA_ScriptDynamicCallCallback = int (*)(CXFA_ScriptRunner* runner,
                                              CXFA_ScriptEngineObject* self, const KL_WCHAR* name);
// *out receives non-zero when a and b stand for the same thing.
using XFA_ScriptCompareCallback = int (*)(CXFA_ScriptRunner* runner, CXFA_ScriptEngineObject* a,
                                          CXFA_ScriptEngineObject* b, int* out);
class CXFA_ScriptRuntime;
// Defines one whole class (the class, its members and handlers) in the
// runtime it is given; the class id, or -1.
using XFA_ScriptClassDefinition = int32_t (*)(CXFA_ScriptRuntime* runtime, const void* identity,
                                              int32_t global_flag, void* extra);

// One engine value as native code sees it. A value that holds nothing
// answers 0, false or an empty text to every read and ignores every write.
class CXFA_ScriptValue {
 public:
  // Deletes the value (and the engine value when the value owns it).
  virtual void Release() = 0;
  virtual int32_t GetType() = 0;
  virtual void SetBoolean(bool /*value*/) {}
  virtual void SetNumber(double /*value*/) {}
  virtual void SetInteger64(int64_t /*value*/) {}
  virtual void SetInteger(int32_t /*value*/) {}
  virtual void SetUnsigned(uint32_t /*value*/) {}
  virtual void SetUInt16(uint16_t /*value*/) {}
  // The object is borrowed.
  virtual void SetObject(CXFA_ScriptEngineObject* /*object*/) {}
  // Stores a copy of the zero-terminated text.
  virtual void SetString(const KL_WCHAR* /*text*/) {}
  // Stores a copy of every element.
  virtual void SetArray(CXFA_ScriptArray* /*array*/) {}
  virtual void SetNull() {}
  virtual bool ToBoolean() { return false; }
  virtual double ToNumber() { return 0; }
  // The To*Integer reads truncate toward zero.
  virtual int64_t ToInteger64() { return 0; }
  virtual int32_t ToInteger() { return 0; }
  virtual uint32_t ToUnsigned() { return 0; }
  virtual uint16_t ToUInt16() { return 0; }
  virtual void ToString(CKL_WideString& text) = 0;
  // Owned by the caller (Release): the object the value (through
  // references) is, else null.
  virtual CXFA_ScriptEngineObject* ToObject() { return nullptr; }
  // Owned by the caller (Release): the array the value is, else null.
  virtual CXFA_ScriptArray* ToArray() { return nullptr; }

 protected:
  virtual ~CXFA_ScriptValue() = default;
};

// A handle on one engine object.
class CXFA_ScriptEngineObject {
 public:
  // Deletes the handle; a borrowed engine object is not affected.
  virtual void Release() = 0;
  // The engine class name of the object, empty for none.
  virtual void GetClassName(CKL_WideString& name) { name.Empty(); }
  virtual void GetTypeName(CKL_WideString& name) { name.Empty(); }
  // Owned by the caller (Release); null when there is none.
  virtual CXFA_ScriptValue* GetProperty(const KL_WCHAR* /*name*/) { return nullptr; }
  // The value on success, null on failure.
  virtual CXFA_ScriptValue* SetProperty(const KL_WCHAR* /*name*/, CXFA_ScriptValue* /*value*/) {
    return nullptr;
  }

 protected:
  virtual ~CXFA_ScriptEngineObject() = default;
};

// A handle on one engine array.
class CXFA_ScriptArray {
 public:
  virtual void Release() = 0;
  virtual int32_t GetCount() { return 0; }
  // Owned by the caller (Release); null outside 0..count-1.
  virtual CXFA_ScriptValue* GetAt(int32_t /*index*/) { return nullptr; }
  // Stores a copy of the value.
  virtual void SetAt(int32_t /*index*/, CXFA_ScriptValue* /*value*/) {}

 protected:
  virtual ~CXFA_ScriptArray() = default;
};

// One script run of a runtime. Operations in order: Release, SetContext,
// GetContext (CreateContext here: the run's context), GetRuntime,
// SetEventInfo (SetEventParam here), RunScript (Run here).
class CXFA_ScriptRunner {
 public:
  // Destroys the runner and the run's script context.
  virtual void Release() = 0;
  // Called by the provider while the runner is being constructed.
  virtual void SetContext(CXFA_ScriptContext* /*context*/) {}
  // Borrowed: the run's context, valid until Release.
  virtual CXFA_ScriptContext* CreateContext() = 0;
  // Borrowed: the runtime that made the runner; null when unknown.
  virtual CXFA_ScriptRuntime* GetRuntime() { return nullptr; }
  // The event record that started the run (borrowed, stored only).
  virtual void SetEventParam(CXFA_EventParam* param) = 0;
  // True when the script ran; error receives the engine's message of a
  // failure.
  virtual bool Run(const CKL_WideString& script, CKL_WideString& error, CXFA_ScriptValue* result,
                   void* this_object) = 0;
  // The names of the runtime interface for the three above.
  virtual CXFA_ScriptContext* GetContext() { return CreateContext(); }
  virtual void SetEventInfo(CXFA_EventParam* event) { SetEventParam(event); }
  // 1 when the script ran; 0 with the engine's message in error. result
  // and this_object (borrowed) may be null.
  virtual int32_t RunScript(const CKL_WideString& script, CKL_WideString& error,
                            CXFA_ScriptValue* result, CXFA_ScriptEngineObject* this_object) {
    return Run(script, error, result, this_object) ? 1 : 0;
  }
  // The JavaScript runner's own operations. A word of flags the runner
  // keeps for its maker (0 until set).
  virtual void SetFlags(uint32_t /*flags*/) {}
  virtual uint32_t GetFlags() { return 0; }
  // Prepares the engine's event object of the next run from the record
  // (borrowed; it must outlive the run): the value the script leaves is
  // written back into it after the run.
  virtual void FireEvent(CXFA_EventParam* event) { SetEventParam(event); }

 protected:
  virtual ~CXFA_ScriptRunner() = default;
};

// An engine-neutral script runtime. Class ids are small non-negative
// integers, -1 for failure; definition operations answer 1 on success and
// 0 on failure and leave the class table as it was when they fail.
// Values, arrays and engine objects the runtime makes belong to the
// caller, who releases them through their own Release.
class CXFA_ScriptRuntime {
 public:
  // 1. Stores the script provider that registers the classes.
  virtual void SetOwner(CXFA_ScriptProvider* provider) = 0;
  // 2. Borrowed: the stored owner.
  virtual CXFA_ScriptProvider* GetOwner() { return nullptr; }
  // 3. XFA_SCRIPTLANG_FormCalc or XFA_SCRIPTLANG_JavaScript.
  virtual int32_t GetLanguage() = 0;
  // 4. Borrowed: the runtime's context, made once (the owner registers the
  // classes); null when it cannot be made.
  virtual CXFA_ScriptContext* CreateContext() = 0;
  // 5. Destroys the engine context and everything in it.
  virtual void DestroyContext() = 0;
  // 6. With the global flag the class describes one static object named
  // after the class; extra is passed on by the JavaScript runtime only.
  virtual int32_t DefineClass(const KL_WCHAR* /*name*/, int32_t /*global_flag*/,
                              XFA_ScriptConstructCallback /*construct*/,
                              XFA_ScriptDestroyCallback /*destroy*/, void* /*extra*/) {
    return -1;
  }
  // A class whose definition depends on nothing but identity (an address
  // that names one fixed description for the life of the process) and the
  // global flag: what define does to the runtime it is given. This runtime
  // runs define on itself; a runtime may instead build the class once and
  // share it with every later runtime. The class id, or -1.
  virtual int32_t DefineStaticClass(const void* identity, int32_t global_flag, void* extra,
                                    XFA_ScriptClassDefinition define) {
    return define ? define(this, identity, global_flag, extra) : -1;
  }
  // 7. JavaScript only; FormCalc defines nothing and answers 0.
  virtual int32_t DefineClassConstant(int32_t /*class_id*/, const KL_WCHAR* /*name*/,
                                      CXFA_ScriptValue* /*value*/) {
    return 0;
  }
  // 8.
  virtual int32_t DefineProperty(int32_t /*class_id*/, const KL_WCHAR* /*name*/,
                                 XFA_ScriptPropertyCallback /*getter*/,
                                 XFA_ScriptPropertyCallback /*setter*/) {
    return 0;
  }
  // 9. The handlers that serve member names no table declares.
  virtual int32_t SetDynamicHandlers(int32_t /*class_id*/, XFA_ScriptHasPropertyCallback /*has*/,
                                     XFA_ScriptDynamicCallback /*get*/,
                                     XFA_ScriptDynamicCallback /*put*/,
                                     XFA_ScriptDynamicCallCallback /*call*/) {
    return 0;
  }
  // 10.
  virtual int32_t DefineMethod(int32_t /*class_id*/, const KL_WCHAR* /*name*/,
                               XFA_ScriptMethodCallback /*method*/, int32_t /*max_arguments*/) {
    return 0;
  }
  // 11, 12. JavaScript only; FormCalc answers 0.
  virtual int32_t DefineGlobalConstant(const KL_WCHAR* /*name*/, CXFA_ScriptValue* /*value*/) {
    return 0;
  }
  virtual int32_t DefineGlobalFunction(const KL_WCHAR* /*name*/,
                                       XFA_ScriptMethodCallback /*function*/,
                                       int32_t /*parameter_count*/) {
    return 0;
  }
  // 13. Borrowed: the class defined under the name, null when none.
  virtual void* FindClass(const char* name) = 0;
  // The id of the class defined under the name, -1 when none is.
  virtual int32_t FindClass(const KL_WCHAR* /*name*/) { return -1; }
  // 14. The class of the engine's "this" object for the next run.
  virtual int32_t SetContextClass(int32_t /*class_id*/) { return 0; }
  // 15. The class of the engine's global object.
  virtual void SetGlobalClass(void* script_class) = 0;
  virtual int32_t SetGlobalClass(int32_t /*class_id*/) { return 0; }
  // 16. FormCalc: what identifies the runtime's engine context; null in
  // JavaScript.
  virtual void* GetContextKey() { return nullptr; }
  // 17. JavaScript collects its heap; FormCalc does nothing.
  virtual void CollectGarbage() {}
  // 18. Owned by the caller (Release); null when none can be made.
  virtual CXFA_ScriptRunner* NewScriptRunner() = 0;
  // 19. Owned by the caller (Release): a new object of the class made
  // within the runner's run; null on failure.
  virtual CXFA_ScriptEngineObject* NewObject(CXFA_ScriptRunner* /*runner*/, int32_t /*class_id*/) {
    return nullptr;
  }
  // 20. An object made in the runtime's engine context, for objects a
  // cache keeps; released through ReleaseObject.
  virtual void* NewObjectInRunner(CXFA_ScriptRunner* runner, void* script_class) = 0;
  // The same by class id; owned by the caller (ReleaseObject).
  virtual CXFA_ScriptEngineObject* NewObjectInRunner(CXFA_ScriptRunner* /*runner*/,
                                                     int32_t /*class_id*/) {
    return nullptr;
  }
  // 21. The engine gives the object up (destroy callback).
  virtual void ReleaseObject(void* object) = 0;
  // 22, 23. Native private data of an engine object (the binding's holder).
  virtual void SetPrivate(CXFA_ScriptEngineObject* /*object*/, void* /*data*/) {}
  virtual void* GetPrivate(CXFA_ScriptEngineObject* /*object*/) { return nullptr; }
  // 24, 25. The identity comparison of an object (FormCalc: of its class).
  virtual void SetCompareCallback(CXFA_ScriptEngineObject* /*object*/,
                                  XFA_ScriptCompareCallback /*compare*/) {}
  virtual XFA_ScriptCompareCallback GetCompareCallback(CXFA_ScriptEngineObject* /*object*/) {
    return nullptr;
  }
  // 26. Turns the error value into an error the engine raises after the
  // callback returns: the member's qualified name, then the message.
  virtual void ReportError(CXFA_ScriptValue* /*error*/, const KL_WCHAR* /*where*/,
                           const KL_WCHAR* /*message*/) {}
  // 27-35. New values (owned by the caller); null when none can be made.
  virtual CXFA_ScriptValue* NewValue() = 0;
  virtual CXFA_ScriptValue* NewNumber(double /*value*/) { return nullptr; }
  virtual CXFA_ScriptValue* NewFloat(float /*value*/) { return nullptr; }
  virtual CXFA_ScriptValue* NewInteger(int32_t /*value*/) { return nullptr; }
  virtual CXFA_ScriptValue* NewBoolean(bool /*value*/) { return nullptr; }
  // Null for a null object.
  virtual CXFA_ScriptValue* NewObjectValue(CXFA_ScriptEngineObject* /*object*/) { return nullptr; }
  virtual CXFA_ScriptValue* NewString(const KL_WCHAR* /*text*/) { return nullptr; }
  virtual CXFA_ScriptValue* NewNull() { return nullptr; }
  virtual CXFA_ScriptArray* NewArray() { return nullptr; }
  // 36. Destroys the runtime; runtimes owned elsewhere ignore it.
  virtual void Release() {}

 protected:
  virtual ~CXFA_ScriptRuntime() = default;
};

#endif  // XFA_MODEL_SCRIPT_CXFA_SCRIPTRUNTIME_H_
