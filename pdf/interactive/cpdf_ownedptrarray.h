// An array of solely owned objects over the base library's array: adding
// fails by return value instead of throwing, and removing deletes.
#ifndef PDF_INTERACTIVE_CPDF_OWNEDPTRARRAY_H_
#define PDF_INTERACTIVE_CPDF_OWNEDPTRARRAY_H_

#include <cassert>
#include <memory>
#include <utility>

#include "base/ckl_basicarray.h"
#include "base/kl_types.h"

template <typename T>
class CPDF_OwnedPtrArray {
 public:
  CPDF_OwnedPtrArray() = default;
  ~CPDF_OwnedPtrArray() { RemoveAll(); }
  CPDF_OwnedPtrArray(const CPDF_OwnedPtrArray&) = delete;
  CPDF_OwnedPtrArray& operator=(const CPDF_OwnedPtrArray&) = delete;

  KL_INT32 GetSize() const { return array_.GetSize(); }
  // Borrowed: element index, or null outside the array. Valid until the
  // element is removed.
  T* GetAt(KL_INT32 index) const {
    return index >= 0 && index < GetSize() ? array_.GetAt(index) : nullptr;
  }
  // The index must be inside the array.
  T* operator[](KL_INT32 index) const {
    assert(index >= 0 && index < GetSize());
    return array_.GetAt(index);
  }

  // Takes item and puts it at index (clamped to 0..size). On failure (a null
  // item or a failed growth) the item is deleted and false returned.
  bool InsertAt(KL_INT32 index, std::unique_ptr<T> item) {
    if (!item) return false;
    if (index < 0) index = 0;
    if (index > GetSize()) index = GetSize();
    if (!array_.InsertAt(index, item.get())) return false;
    (void)item.release();
    return true;
  }
  bool Add(std::unique_ptr<T> item) { return InsertAt(GetSize(), std::move(item)); }

  // Hands element index over to the caller and leaves a null slot behind,
  // which RemoveAt then drops. Null outside the array.
  std::unique_ptr<T> Take(KL_INT32 index) {
    if (index < 0 || index >= GetSize()) return nullptr;
    std::unique_ptr<T> item(array_[index]);
    array_[index] = nullptr;
    return item;
  }

  // Deletes count elements at index, clamped to the array, and closes the
  // gap.
  void RemoveAt(KL_INT32 index, KL_INT32 count = 1) {
    if (index < 0) {
      count += index;
      index = 0;
    }
    if (count > GetSize() - index) count = GetSize() - index;
    if (count <= 0) return;
    for (KL_INT32 i = 0; i < count; ++i) delete array_[index + i];
    (void)array_.RemoveAt(index, count);
  }
  void RemoveAll() { RemoveAt(0, GetSize()); }

 private:
  CKL_ArrayTemplate<T*> array_;
};

#endif  // PDF_INTERACTIVE_CPDF_OWNEDPTRARRAY_H_
