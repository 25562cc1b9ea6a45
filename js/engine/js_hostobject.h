// Host objects (class name "KlObj"): objects of the classes a host defined,
// whose properties and methods are answered by the class's callbacks, and the
// native function objects and class objects that go with them.
#ifndef JS_ENGINE_JS_HOSTOBJECT_H_
#define JS_ENGINE_JS_HOSTOBJECT_H_

#include <cstdint>

#include "js/engine/js_function.h"
#include "js/engine/js_object.h"
#include "js/engine/js_runtime.h"

class JSHostObject : public Dobject {
 public:
  // An object of class `class_index` of the runtime (-1: a plain host
  // object). The destructor and host value are taken from the class and the
  // runtime key.
  JSHostObject(Dobject* prototype, JSEngineRuntime* runtime, int class_index);

  JSValue* Get(JSCallContext* context, JSString* name) override;
  JSValue* GetHashed(JSCallContext* context, JSString* name, uint32_t hash) override;
  JSValue* Put(JSCallContext* context, JSString* name, const JSValue& value,
               uint32_t attributes) override;
  bool Delete(JSCallContext* context, JSString* name) override;
  JSString* GetTypeName() override;
  bool IsRooted() override;
  void Finalize() override { RunDestructor(); }
  // Clears the property table and runs the class destructor once; the object
  // then has no host members. Its memory is left to the collector.
  virtual void Destroy();
  // Clears the property table and makes the object inert without running the
  // destructor (class prototypes, which hold no host data).
  void Disable();
  virtual bool IsStaticInstance() { return isStatic_; }

  // The class, found through the object's own runtime; null for a plain
  // object, a destroyed runtime or an object whose destructor has run.
  JSEngineClass* HostClass() const;
  // False once the destructor ran or the runtime was destroyed.
  bool IsLive() const { return !destroyed_ && (!runtime_ || runtime_->IsAlive()); }
  // Runs the class destructor once (finalisation or runtime destruction).
  void RunDestructor();

  void* privateData = nullptr;
  uintptr_t equalityDatum = 0;
  JSEqualityHook equalityHook = nullptr;

  JSEngineRuntime* Runtime() const { return runtime_; }
  int ClassIndex() const { return classIndex_; }
  uintptr_t HostValue() const { return hostValue_; }
  void SetStatic(bool is_static) { isStatic_ = is_static; }

 private:
  // The class property getter, then the dynamic properties, for a name;
  // null when neither answers. `refused` is set when a getter failed with
  // an error, which the read then throws.
  JSValue* GetHostMember(JSCallContext* context, JSEngineClass* host_class, JSString* name,
                         bool* refused);

  JSEngineRuntime* runtime_;
  int classIndex_;
  JSClassDestructor destructor_ = nullptr;
  uintptr_t hostValue_ = 0;
  bool destroyed_ = false;
  bool isStatic_ = false;
};

// A function object holding a host callback and its member name; calling it
// on a host object runs the callback, on anything else it does nothing.
class JSNativeFunction : public JSFunctionObject {
 public:
  JSNativeFunction(JSNativeMethodCallback callback, const char16_t* name, uint32_t parameter_count,
                   Dobject* function_prototype);
  JSValue* Call(JSCallContext* context, Dobject* this_object, JSValue* result, JSValue* arguments,
                uint32_t count) override;

 private:
  JSNativeMethodCallback callback_;
};

// The object as a host object (class name "KlObj"), or null.
JSHostObject* AsHostObject(Dobject* object);

// A new host object of the class in `runtime`: its prototype is the class
// prototype (none for a class without one; object_prototype for an index
// outside the table), the class constructor runs with the host context and
// the run's this object when that is a host object, and the object is
// flagged for finalisation. Null when the heap is exhausted.
JSHostObject* JSHostObject_New(JSEngineRuntime* runtime, int class_index, void* host_context,
                               Dobject* run_this_object, Dobject* object_prototype);

// Makes the class objects of every class of the runtime, in table order:
// constructor functions and prototypes of on-demand classes, then static
// instances. False when the heap is exhausted.
bool JSHostObject_MakeClassObjects(JSEngineRuntime* runtime, Dobject* object_prototype,
                                   Dobject* function_prototype, void* host_context);

// The equality of two distinct host objects: both carry the same non-null
// hook and the hook succeeds with a non-zero result.
bool JSHostObject_Equal(JSCallContext* context, Dobject* a, Dobject* b);

// The engine's one finaliser for the blocks it flags: runs host destructors.
void JSEngine_FinalizeBlock(void* block, void* data);

#endif  // JS_ENGINE_JS_HOSTOBJECT_H_
