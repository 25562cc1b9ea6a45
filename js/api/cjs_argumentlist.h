// The arguments of a method member. Each element holds an engine value of
// its own with a copy of the argument. The element block is allocated on
// the engine's collected heap, which the collector scans, so the values stay
// alive when a collection runs inside the native call.
#ifndef JS_API_CJS_ARGUMENTLIST_H_
#define JS_API_CJS_ARGUMENTLIST_H_

#include <cstdint>

#include "js/api/cjs_typedvalue.h"

class CJS_ArgumentList {
 public:
  CJS_ArgumentList() = default;
  ~CJS_ArgumentList();
  CJS_ArgumentList(const CJS_ArgumentList&) = delete;
  CJS_ArgumentList& operator=(const CJS_ArgumentList&) = delete;

  // False when the block cannot grow (the list is unchanged).
  [[nodiscard]] bool Add(const CJS_TypedValue& value);
  // A copy of element `index`; an empty value outside 0 .. count - 1.
  CJS_TypedValue GetAt(int32_t index) const;
  int32_t GetSize() const { return size_; }

 private:
  CJS_TypedValue* elements_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
};

#endif  // JS_API_CJS_ARGUMENTLIST_H_
