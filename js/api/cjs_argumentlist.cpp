#include "js/api/cjs_argumentlist.h"

#include <cstring>
#include <new>

#include "js/engine/js_engine.h"

CJS_ArgumentList::~CJS_ArgumentList() { JSEngine_Free(elements_); }

bool CJS_ArgumentList::Add(const CJS_TypedValue& value) {
  if (size_ == capacity_) {
    const int32_t capacity = capacity_ ? capacity_ * 2 : 4;
    if (capacity <= capacity_) return false;
    auto* grown =
        static_cast<CJS_TypedValue*>(JSEngine_Alloc(sizeof(CJS_TypedValue) * size_t(capacity)));
    if (!grown) return false;
    for (int32_t i = 0; i < capacity; ++i) new (grown + i) CJS_TypedValue();
    for (int32_t i = 0; i < size_; ++i) grown[i] = elements_[i];
    JSEngine_Free(elements_);
    elements_ = grown;
    capacity_ = capacity;
  }
  elements_[size_].Assign(value);
  ++size_;
  return true;
}

CJS_TypedValue CJS_ArgumentList::GetAt(int32_t index) const {
  if (index < 0 || index >= size_) return CJS_TypedValue();
  return elements_[index];
}
