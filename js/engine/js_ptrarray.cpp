#include "js/engine/js_ptrarray.h"

#include <cstring>
#include <utility>

#include "js/engine/js_alloc.h"

JSPtrArray::~JSPtrArray() { Empty(); }

bool JSPtrArray::Reserve(size_t n) {
  if (n > SIZE_MAX / sizeof(void*) - count_) return false;
  size_t wanted = count_ + n;
  if (wanted <= capacity_) return true;
  void* grown = JSEngine_Realloc(items_, wanted * sizeof(void*));
  if (!grown) return false;
  items_ = static_cast<void**>(grown);
  capacity_ = wanted;
  return true;
}

bool JSPtrArray::SetSize(size_t n) {
  if (n > count_ && !Reserve(n - count_)) return false;
  count_ = n;
  return true;
}

bool JSPtrArray::Append(void* item) {
  if (!Reserve(1)) return false;
  items_[count_++] = item;
  return true;
}

bool JSPtrArray::AppendAll(const JSPtrArray& other) {
  size_t n = other.count_;
  if (n == 0) return true;
  if (!Reserve(n)) return false;
  std::memmove(items_ + count_, other.items_, n * sizeof(void*));
  count_ += n;
  return true;
}

void JSPtrArray::Empty() {
  JSEngine_Free(items_);
  items_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

void JSPtrArray::Swap(JSPtrArray& other) {
  std::swap(count_, other.count_);
  std::swap(capacity_, other.capacity_);
  std::swap(items_, other.items_);
}
