#include "js/engine/js_hostobject.h"

#include "js/engine/js_alloc.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_names.h"
#include "js/engine/js_string.h"

namespace js_hostobject {

// Host class attributes: class constants on a prototype, methods and the
// constructor's "prototype", constants on a static instance, and a
// prototype's "constructor".
constexpr uint32_t kPrototypeConstant = 0x46;
constexpr uint32_t kMember = 0x47;
constexpr uint32_t kConstructorLink = kJSDontEnum;

void* HostOf(JSCallContext* context) { return context ? context->hostContext : nullptr; }

// The constructor function of an on-demand class.
class HostConstructor : public JSFunctionObject {
 public:
  HostConstructor(Dobject* function_prototype, JSEngineRuntime* runtime, int class_index,
                  int constructible, Dobject* object_prototype)
      : JSFunctionObject(0, function_prototype),
        runtime_(runtime),
        classIndex_(class_index),
        constructible_(constructible),
        objectPrototype_(object_prototype) {}

  JSValue* Call(JSCallContext*, Dobject*, JSValue*, JSValue*, uint32_t) override { return nullptr; }

  JSValue* Construct(JSCallContext* context, JSValue* result, JSValue*, uint32_t) override {
    if (!constructible_ || !runtime_->IsAlive()) return nullptr;
    JSHostObject* object =
        JSHostObject_New(runtime_, classIndex_, HostOf(context), nullptr, objectPrototype_);
    if (object) *result = JSValue::Object(object);
    return nullptr;
  }

 private:
  JSEngineRuntime* runtime_;
  int classIndex_;
  int constructible_;
  Dobject* objectPrototype_;
};

// Installs the class constants and methods on an object.
bool InstallMembers(Dobject* target, JSEngineClass* host_class, uint32_t constant_attributes,
                    Dobject* function_prototype) {
  for (JSNameMapNode* node = host_class->constants.First(); node; node = node->next) {
    auto* entry = static_cast<JSGlobalEntry*>(node->value);
    if (!entry || !entry->value) continue;
    target->Put(nullptr, node->key, *entry->value, constant_attributes);
  }
  for (JSNameMapNode* node = host_class->methods.First(); node; node = node->next) {
    auto* entry = static_cast<JSGlobalEntry*>(node->value);
    if (!entry) continue;
    JSNativeFunction* method = new (nullptr) JSNativeFunction(
        entry->callback, node->key->units, entry->parameterCount, function_prototype);
    if (!method) return false;
    target->Put(nullptr, node->key, JSValue::Object(method), kMember);
  }
  return true;
}

}  // namespace js_hostobject

JSHostObject::JSHostObject(Dobject* prototype, JSEngineRuntime* runtime, int class_index)
    : Dobject(prototype), runtime_(runtime), classIndex_(class_index) {
  className_ = JSName(kJSN_KlObj);
  if (JSEngineClass* host_class = runtime ? runtime->Class(class_index) : nullptr)
    destructor_ = host_class->destructor;
  if (runtime && runtime->Key()) hostValue_ = runtime->Key()->GetHostValue();
}

JSEngineClass* JSHostObject::HostClass() const {
  if (destroyed_ || !runtime_ || !runtime_->IsAlive()) return nullptr;
  return runtime_->Class(classIndex_);
}

JSValue* JSHostObject::Get(JSCallContext* context, JSString* name) {
  return GetHashed(context, name, NameHash(name));
}

JSValue* JSHostObject::GetHashed(JSCallContext* context, JSString* name, uint32_t hash) {
  JSEngineClass* host_class = context ? HostClass() : nullptr;
  // A class with dynamic properties owns every name its query accepts,
  // inherited names included (a variable named "toString" on a store
  // object), so for such a class only the object's own table comes before
  // the host members and the prototype chain after them.
  if (host_class && host_class->dynamicHas) {
    JSValue key = JSValue::String(name);
    key.hash = hash;
    if (JSProperty* own = table_.FindOwn(key, hash)) return &own->value;
    bool refused = false;
    if (JSValue* value = GetHostMember(context, host_class, name, &refused)) return value;
    return refused ? nullptr : Dobject::GetHashed(context, name, hash);
  }
  if (JSValue* value = Dobject::GetHashed(context, name, hash)) return value;
  if (!host_class) return nullptr;
  bool refused = false;
  return GetHostMember(context, host_class, name, &refused);
}

JSValue* JSHostObject::GetHostMember(JSCallContext* context, JSEngineClass* host_class,
                                     JSString* name, bool* refused) {
  void* host = context->hostContext;
  auto* property = static_cast<JSGlobalEntry*>(host_class->properties.Lookup(name));
  if (property && property->getter) {
    JSValue* result = JSValue_New(g_JSUndefined);
    JSValue error = g_JSUndefined;
    if (result && property->getter(host, this, result, &error, name->units)) return result;
    // A getter that refuses with an error makes the read throw; one that
    // fails silently leaves the name to the dynamic properties.
    if (!error.IsUndefined()) {
      context->getterError = error;
      *refused = true;
      return nullptr;
    }
  }
  if (host_class->dynamicHas && host_class->dynamicGet &&
      host_class->dynamicHas(host, this, name->units)) {
    JSValue* result = JSValue_New(g_JSUndefined);
    if (result && host_class->dynamicGet(host, this, result, nullptr, name->units)) return result;
  }
  return nullptr;
}

JSValue* JSHostObject::Put(JSCallContext* context, JSString* name, const JSValue& value,
                           uint32_t attributes) {
  JSEngineClass* host_class = context ? HostClass() : nullptr;
  if (!host_class) return Dobject::Put(context, name, value, attributes);
  void* host = context->hostContext;
  JSPropertySetter setter = nullptr;
  auto* property = static_cast<JSGlobalEntry*>(host_class->properties.Lookup(name));
  if (property && property->setter) {
    setter = property->setter;
  } else if (host_class->dynamicHas && host_class->dynamicPut &&
             host_class->dynamicHas(host, this, name->units)) {
    setter = host_class->dynamicPut;
  }
  if (!setter) return Dobject::Put(context, name, value, attributes);
  JSValue* exception = JSValue_New(g_JSUndefined);
  if (!exception) return nullptr;
  JSValue copy = value;
  if (setter(host, this, &copy, exception, name->units)) {
    JSEngine_Free(exception);
    return nullptr;
  }
  return exception;
}

bool JSHostObject::Delete(JSCallContext* context, JSString* name) {
  JSEngineClass* host_class = context ? HostClass() : nullptr;
  if (host_class && host_class->dynamicHas && host_class->dynamicDelete &&
      host_class->dynamicHas(context->hostContext, this, name->units) &&
      !host_class->dynamicDelete(context->hostContext, this, name->units))
    return false;
  return Dobject::Delete(context, name);
}

JSString* JSHostObject::GetTypeName() { return JSName(kJSN_klobj); }

bool JSHostObject::IsRooted() {
  if (!runtime_) return false;
  for (JSPtrListNode* node = runtime_->rootedObjects.First(); node; node = node->next)
    if (node->element == this) return true;
  return false;
}

void JSHostObject::RunDestructor() {
  if (destroyed_) return;
  destroyed_ = true;
  if (classIndex_ >= 0 && destructor_) destructor_(this, hostValue_);
  privateData = nullptr;
}

void JSHostObject::Disable() {
  ClearProperties();
  destroyed_ = true;
}

void JSHostObject::Destroy() {
  ClearProperties();
  RunDestructor();
}

JSNativeFunction::JSNativeFunction(JSNativeMethodCallback callback, const char16_t* name,
                                   uint32_t parameter_count, Dobject* function_prototype)
    : JSFunctionObject(parameter_count, function_prototype), callback_(callback) {
  SetName(name);
}

JSValue* JSNativeFunction::Call(JSCallContext* context, Dobject* this_object, JSValue* result,
                                JSValue* arguments, uint32_t count) {
  JSHostObject* host_object = AsHostObject(this_object);
  // A method called on anything but a live host object does nothing: its
  // callback would read a private pointer that is not there.
  if (!host_object || !callback_) return nullptr;
  if (!host_object->IsLive()) return nullptr;
  JSValue* exception = JSValue_New(g_JSUndefined);
  if (!exception) return nullptr;
  if (callback_(js_hostobject::HostOf(context), this_object, result, arguments, count, exception,
                Name())) {
    JSEngine_Free(exception);
    return nullptr;
  }
  return exception;
}

JSHostObject* AsHostObject(Dobject* object) {
  if (!object || !object->HasClassName(JSName(kJSN_KlObj))) return nullptr;
  return static_cast<JSHostObject*>(object);
}

JSHostObject* JSHostObject_New(JSEngineRuntime* runtime, int class_index, void* host_context,
                               Dobject* run_this_object, Dobject* object_prototype) {
  JSEngineClass* host_class = runtime ? runtime->Class(class_index) : nullptr;
  Dobject* prototype = host_class ? host_class->prototype : object_prototype;
  JSHostObject* object = new (nullptr) JSHostObject(prototype, runtime, class_index);
  if (!object) return nullptr;
  JSEngine_SetFinalizer(object, JSEngine_FinalizeBlock);
  if (host_class && host_class->constructor)
    host_class->constructor(host_context, object, AsHostObject(run_this_object));
  return object;
}

bool JSHostObject_MakeClassObjects(JSEngineRuntime* runtime, Dobject* object_prototype,
                                   Dobject* function_prototype, void* host_context) {
  using namespace js_hostobject;
  for (size_t i = 0; i < runtime->classes.Count(); ++i) {
    JSEngineClass* host_class = runtime->Class(static_cast<int>(i));
    if (!host_class || host_class->objectType != kJSObjectTypeOnDemand) continue;
    auto* constructor =
        new (nullptr) HostConstructor(function_prototype, runtime, static_cast<int>(i),
                                      host_class->constructible, object_prototype);
    auto* prototype = new (nullptr) JSHostObject(object_prototype, runtime, static_cast<int>(i));
    if (!constructor || !prototype) return false;
    if (host_class->name) constructor->SetName(host_class->name->units);
    host_class->constructorFunction = constructor;
    host_class->prototype = prototype;
    prototype->Put(nullptr, JSName(kJSN_constructor), JSValue::Object(constructor),
                   kConstructorLink);
    if (!InstallMembers(prototype, host_class, kPrototypeConstant, function_prototype))
      return false;
    constructor->Put(nullptr, JSName(kJSN_prototype), JSValue::Object(prototype), kMember);
  }
  for (size_t i = 0; i < runtime->classes.Count(); ++i) {
    JSEngineClass* host_class = runtime->Class(static_cast<int>(i));
    if (!host_class || host_class->objectType != kJSObjectTypeStatic) continue;
    auto* instance = new (nullptr) JSHostObject(object_prototype, runtime, static_cast<int>(i));
    if (!instance) return false;
    instance->SetStatic(true);
    host_class->staticInstance = instance;
    if (!InstallMembers(instance, host_class, kMember, function_prototype)) return false;
    if (host_class->constructor) host_class->constructor(host_context, instance, nullptr);
    JSEngine_SetFinalizer(instance, JSEngine_FinalizeBlock);
  }
  return true;
}

bool JSHostObject_Equal(JSCallContext* context, Dobject* a, Dobject* b) {
  if (a == b) return a != nullptr;
  JSHostObject* first = AsHostObject(a);
  JSHostObject* second = AsHostObject(b);
  if (!first || !second || !first->equalityHook || first->equalityHook != second->equalityHook)
    return false;
  int32_t result = 0;
  return first->equalityHook(js_hostobject::HostOf(context), a, b, &result) && result != 0;
}

void JSEngine_FinalizeBlock(void* block, void*) { static_cast<Dobject*>(block)->Finalize(); }
