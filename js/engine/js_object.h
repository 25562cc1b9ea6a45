// Engine objects: a prototype, a class name, an internal value and a
// property table, with a table of object operations that the built-ins and
// host objects specialise. Objects live on the collected heap: they are made
// with `new (context) T(...)`, which answers null when the heap is exhausted,
// and are never deleted.
#ifndef JS_ENGINE_JS_OBJECT_H_
#define JS_ENGINE_JS_OBJECT_H_

#include <cstddef>
#include <cstdint>

#include "js/engine/js_alloc.h"
#include "js/engine/js_proptable.h"
#include "js/engine/js_value.h"

struct JSCallContext;
struct JSString;

class Dobject {
 public:
  static void* operator new(size_t size, JSAllocContext* context) noexcept;
  static void operator delete(void*, JSAllocContext*) noexcept {}
  static void operator delete(void*) noexcept {}

  // Links the property table to the prototype's, class name "Object", the
  // internal value refers to the object itself.
  explicit Dobject(Dobject* prototype);
  Dobject(const Dobject&) = delete;
  Dobject& operator=(const Dobject&) = delete;
  virtual ~Dobject() = default;

  // The operations, in table order. Lookups answer a pointer to the stored
  // value, or null; exceptions are values holding the thrown value, or null.
  virtual Dobject* GetPrototype();
  virtual JSValue* GetHashedNoContext(JSString* name, uint32_t hash);
  virtual JSValue* GetIndex(JSCallContext* context, uint32_t index);
  virtual JSValue* Get(JSCallContext* context, JSString* name);
  virtual JSValue* GetHashed(JSCallContext* context, JSString* name, uint32_t hash);
  virtual JSValue* PutIndex(JSCallContext* context, uint32_t index, const JSValue& value,
                            uint32_t attributes);
  virtual JSValue* PutString(JSCallContext* context, JSString* name, JSString* text,
                             uint32_t attributes);
  virtual JSValue* PutNumber(JSCallContext* context, JSString* name, double number,
                             uint32_t attributes);
  virtual JSValue* PutObject(JSCallContext* context, JSString* name, Dobject* object,
                             uint32_t attributes);
  virtual JSValue* Put(JSCallContext* context, JSString* name, const JSValue& value,
                       uint32_t attributes);
  virtual bool CanPut(JSString* name);
  virtual bool HasProperty(JSString* name);
  virtual bool DeleteIndex(JSCallContext* context, uint32_t index);
  virtual bool Delete(JSCallContext* context, JSString* name);
  virtual bool ImplementsDelete() { return true; }
  virtual JSValue* DefaultValue(JSValue* out, JSString* hint);
  virtual JSValue* Construct(JSCallContext* context, JSValue* result, JSValue* arguments,
                             uint32_t count);
  virtual JSValue* Call(JSCallContext* context, Dobject* this_object, JSValue* result,
                        JSValue* arguments, uint32_t count);
  virtual JSValue* HasInstance(JSCallContext* context, const JSValue& value, bool* result);
  virtual JSString* GetTypeName();
  virtual JSValue* PutDefault(const JSValue& value);
  virtual JSValue* PutToCallResult(JSValue* result, const JSValue& value);
  virtual bool IsRooted() { return false; }
  virtual bool IsArguments() { return false; }
  virtual bool IsCatch() { return false; }
  virtual bool IsFinally() { return false; }
  virtual void GetErrorInfo(JSErrorInfo* info, int32_t line);
  // Called by the engine's finaliser when the collector reclaims an object
  // flagged for finalisation.
  virtual void Finalize() {}

  // True when the object's own table holds the name.
  bool HasOwnProperty(JSString* name);
  // Empties the property table at once; the object stays.
  void ClearProperties();
  // The value of a name along the chain without a context (never calls
  // host code).
  JSValue* Lookup(JSString* name);

  JSPropTable& Properties() { return table_; }
  JSString* ClassName() const { return className_; }
  void SetClassName(JSString* name) { className_ = name; }
  const JSValue& InternalValue() const { return value_; }
  void SetInternalValue(const JSValue& value) { value_ = value; }
  void SetPrototype(Dobject* prototype);
  JSAllocContext* AllocContext() { return &context_; }

  // The hash of a name as a property key.
  static uint32_t NameHash(JSString* name);
  // Whether a name's text is the class name text, e.g. "KlObj".
  bool HasClassName(JSString* name) const;

 protected:
  // The table-level put behind Put and PutIndex.
  JSValue* PutKey(const JSValue& key, uint32_t hash, const JSValue& value, uint32_t attributes);

  JSAllocContext context_;
  JSPropTable table_;
  Dobject* prototype_;
  JSString* className_;
  JSValue value_;
};

// Equal texts of two engine strings (same pointer or same units).
bool JSString_Equal(const JSString* a, const JSString* b);

#endif  // JS_ENGINE_JS_OBJECT_H_
