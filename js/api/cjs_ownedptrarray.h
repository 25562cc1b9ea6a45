// An array of owned objects: the array deletes every item when it goes.
#ifndef JS_API_CJS_OWNEDPTRARRAY_H_
#define JS_API_CJS_OWNEDPTRARRAY_H_

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

template <class T>
class CJS_OwnedPtrArray {
 public:
  CJS_OwnedPtrArray() = default;
  CJS_OwnedPtrArray(const CJS_OwnedPtrArray&) = delete;
  CJS_OwnedPtrArray& operator=(const CJS_OwnedPtrArray&) = delete;

  // Takes ownership of the item, also on failure (then it is deleted):
  // false when the array cannot grow.
  [[nodiscard]] bool Add(T* item) {
    std::unique_ptr<T> owned(item);
    try {
      if (items_.size() == items_.capacity()) items_.reserve(items_.size() + 4);
      items_.push_back(std::move(owned));
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  int32_t GetSize() const { return static_cast<int32_t>(items_.size()); }
  // Borrowed: lives as long as the array; null outside the range.
  T* GetAt(int32_t index) const {
    return index >= 0 && index < GetSize() ? items_[index].get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

#endif  // JS_API_CJS_OWNEDPTRARRAY_H_
