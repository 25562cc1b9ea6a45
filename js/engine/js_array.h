// The Array built-in: array objects with their kept "length", the Array
// constructor and the fourteen methods of Array.prototype. Lengths,
// indices and text sizes are computed in 64 bits; a length beyond
// 2^32 - 1 is refused before anything changes.
#ifndef JS_ENGINE_JS_ARRAY_H_
#define JS_ENGINE_JS_ARRAY_H_

#include <cstdint>

#include "js/engine/js_object.h"

struct JSThreadContext;

// Largest array length.
constexpr uint64_t kJSMaxArrayLength = 4294967295u;

class Darray : public Dobject {
 public:
  explicit Darray(Dobject* prototype);
  // Puts "length" (0, DontEnum | DontDelete). False when the heap is
  // exhausted.
  [[nodiscard]] bool Initialize();

  uint32_t Length() const { return static_cast<uint32_t>(lengthSlot_ ? lengthSlot_->number : 0); }
  // True when "length" is still the entry Initialize made (ClearProperties
  // empties the table), so Length() answers what a lookup of "length" would.
  bool HasOwnLength() const { return lengthEntry_ && lengthEntry_->key.kind == &kJSStringKind; }
  // Sets the kept length without deleting elements.
  void SetLength(uint32_t length);

  JSValue* Get(JSCallContext* context, JSString* name) override;
  JSValue* GetHashed(JSCallContext* context, JSString* name, uint32_t hash) override;
  JSValue* PutIndex(JSCallContext* context, uint32_t index, const JSValue& value,
                    uint32_t attributes) override;
  JSValue* Put(JSCallContext* context, JSString* name, const JSValue& value,
               uint32_t attributes) override;
  bool Delete(JSCallContext* context, JSString* name) override;

 private:
  JSProperty* lengthEntry_ = nullptr;
  JSValue* lengthSlot_ = nullptr;
};

// The object as an array of exactly this class whose kept "length" stands,
// or null: the methods then read and set the length without a lookup.
Darray* JSArray_Plain(Dobject* object);

// A new empty array of the calling thread (Array.prototype as prototype);
// null when the heap is exhausted.
Darray* JSArray_New();

// The index a property key stands for: a number or a canonical decimal text
// below 2^32 - 1.
bool JSArray_KeyIndex(const JSValue& key, uint32_t* index);

// Makes Array and Array.prototype and stores them in the context. False
// when the heap is exhausted.
bool SetUpArrayBuiltin(JSThreadContext* context);

// The sort of Array.prototype.sort on any object: the values of its own
// index properties below its length, sorted (undefined last, holes after
// them) and stored back. comparator may be null (text order). Returns the
// exception that stopped the run, or null; a comparator's own exceptions
// count as "less than".
JSValue* JSArray_Sort(JSCallContext* context, Dobject* object, Dobject* comparator);

#endif  // JS_ENGINE_JS_ARRAY_H_
