// An engine Array seen from the script classes. The Array stays with the
// collector; the record only points at it.
#ifndef JS_API_CJS_ARRAYVALUE_H_
#define JS_API_CJS_ARRAYVALUE_H_

#include <cstdint>

#include "js/api/cjs_typedvalue.h"

// The longest Array a native method walks. A script sets an Array's length
// by hand in one line (`a.length = 4294967295`), and a native loop over its
// holes runs past every script budget; no list, menu, message, point list
// or form holds this many items.
inline constexpr uint32_t kCJS_MaxWalkedArrayLength = 65536;

class CJS_ArrayValue {
 public:
  CJS_ArrayValue() = default;
  virtual ~CJS_ArrayValue() = default;

  void Attach(Dobject* array) { array_ = array; }
  bool IsAttached() const { return array_ != nullptr; }
  // 0 without an Array.
  uint32_t GetLength() const;
  // The element with code 5 whatever it holds (readers use the To... reads);
  // empty without an Array.
  void GetElement(uint32_t index, CJS_TypedValue& value) const;
  // Makes the Array first when there is none. The engine stores strings,
  // numbers and objects only.
  void SetElement(uint32_t index, const CJS_TypedValue& value);
  // The Array, made empty first when there is none; null when the heap is
  // exhausted.
  Dobject* GetArray();

 private:
  Dobject* array_ = nullptr;
};

#endif  // JS_API_CJS_ARRAYVALUE_H_
