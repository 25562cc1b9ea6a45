// The engine-side records of a host runtime and its script classes: the
// classes the host defined, their members, and the objects a runtime keeps.
// Records live on the collected heap.
#ifndef JS_ENGINE_JS_RUNTIME_H_
#define JS_ENGINE_JS_RUNTIME_H_

#include <cstdint>

#include "js/engine/js_namemap.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_ptrlist.h"
#include "js/engine/js_record.h"
#include "js/engine/js_value.h"

class Dobject;
class JSFunctionObject;

// Host callbacks; a non-zero result is success. `host` is the host context
// of the run. A property getter that fails after filling `exception` (with
// JSEngine_ThrowError) makes the property read throw that error; one that
// fails without it leaves the name to the dynamic properties.
using JSNativeMethodCallback = int32_t (*)(void* host, Dobject* this_object, JSValue* result,
                                           JSValue* arguments, uint32_t count, JSValue* exception,
                                           const char16_t* name);
using JSPropertyGetter = int32_t (*)(void* host, Dobject* object, JSValue* result,
                                     JSValue* exception, const char16_t* name);
using JSPropertySetter = int32_t (*)(void* host, Dobject* object, JSValue* value,
                                     JSValue* exception, const char16_t* name);
using JSDynamicHasProperty = int32_t (*)(void* host, Dobject* object, const char16_t* name);
using JSDynamicDelete = int32_t (*)(void* host, Dobject* object, const char16_t* name);
using JSClassConstructor = void (*)(void* host, Dobject* object, Dobject* this_object);
using JSClassDestructor = void (*)(Dobject* object, uintptr_t host_value);
using JSEqualityHook = int32_t (*)(void* host, Dobject* a, Dobject* b, int32_t* result);

// The host's runtime key: its two operations, in this order.
class JSRuntimeKey {
 public:
  virtual uintptr_t GetHostValue() = 0;
  virtual bool KeepsGlobalObject() = 0;

 protected:
  ~JSRuntimeKey() = default;
};

// A class member or a global member: a constant's value, a function's or
// method's callback and parameter count, a property's getter and setter.
class JSGlobalEntry : public JSRecord {
 public:
  const char* ClassName() const override { return "JSGlobalEntry"; }
  JSValue* value = nullptr;
  JSNativeMethodCallback callback = nullptr;
  uint32_t parameterCount = 0;
  JSPropertyGetter getter = nullptr;
  JSPropertySetter setter = nullptr;
};

constexpr int kJSObjectTypeOnDemand = 0;
constexpr int kJSObjectTypeStatic = 1;

class JSEngineClass : public JSRecord {
 public:
  const char* ClassName() const override { return "JSEngineClass"; }

  JSNameMap constants;
  JSNameMap methods;
  JSNameMap properties;
  JSString* name = nullptr;
  int objectType = kJSObjectTypeOnDemand;
  int constructible = 0;
  JSClassConstructor constructor = nullptr;
  JSClassDestructor destructor = nullptr;
  JSFunctionObject* constructorFunction = nullptr;
  Dobject* prototype = nullptr;
  Dobject* staticInstance = nullptr;
  JSDynamicHasProperty dynamicHas = nullptr;
  JSPropertyGetter dynamicGet = nullptr;
  JSPropertySetter dynamicPut = nullptr;
  JSDynamicDelete dynamicDelete = nullptr;
};

class JSEngineRuntime : public JSRecord {
 public:
  explicit JSEngineRuntime(JSRuntimeKey* key) : key_(key) {}
  const char* ClassName() const override { return "JSEngineRuntime"; }

  // The class at an index, or null.
  JSEngineClass* Class(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= classes.Count()) return nullptr;
    return static_cast<JSEngineClass*>(classes[index]);
  }
  JSRuntimeKey* Key() const { return key_; }
  // False once the runtime is destroyed: its objects then have no host
  // members.
  bool IsAlive() const { return alive_; }
  void MarkDestroyed() { alive_ = false; }

  JSPtrArray classes;
  JSNameMap globals;
  JSNameMap reservedNames;
  JSNameMap runContexts;
  Dobject* globalObject = nullptr;
  Dobject* thisObject = nullptr;
  Dobject* extraScopeObject = nullptr;
  int thisObjectClass = -1;
  int extraScopeClass = -1;
  // Limits of every run: milliseconds of run time and instructions (0: none).
  uint32_t runMilliseconds = 0;
  uint64_t runInstructions = 0;
  JSPtrList rootedObjects;
  JSPtrList thisClassStack;
  JSPtrList thisObjectStack;
  JSPtrList runObjects;
  JSPtrArray keptResults;

 private:
  JSRuntimeKey* key_;
  bool alive_ = true;
};

#endif  // JS_ENGINE_JS_RUNTIME_H_
