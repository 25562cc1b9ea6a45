// A contiguous growable array of fixed-size items. Items may move whenever
// EnsureItem grows the array.
#ifndef XFA_FOUNDATION_BASE_CKL_FIXEDARRAY_H_
#define XFA_FOUNDATION_BASE_CKL_FIXEDARRAY_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_FixedArray : public CKL_Object {
 public:
  CKL_FixedArray(KL_INT32 grow_step, KL_INT32 item_size);
  ~CKL_FixedArray();
  CKL_FixedArray(const CKL_FixedArray&) = delete;
  CKL_FixedArray& operator=(const CKL_FixedArray&) = delete;

  KL_INT32 GetSize() const { return count_; }
  // Borrowed: the items, valid until the array grows or is freed.
  KL_BYTE* GetBuffer() const { return data_; }
  // Address of item index, growing the capacity in whole grow steps; a lower
  // index never shortens the array. Null when memory fails or the index is
  // negative.
  void* EnsureItem(KL_INT32 index);
  // The index must be inside the array.
  void* GetAt(KL_INT32 index) const { return data_ + static_cast<size_t>(index) * item_size_; }
  // Replaces the content by count items of source from start (negative
  // count: all); a count that clips to 0 or less leaves the array unchanged.
  // Returns the number of items copied.
  KL_INT32 Copy(const CKL_FixedArray& source, KL_INT32 start, KL_INT32 count);
  // 0 <= count <= size: drops count items and returns count; otherwise
  // empties the array and returns the old size.
  KL_INT32 RemoveLast(KL_INT32 count);
  void RemoveAll(bool keep_memory);

 private:
  KL_INT32 grow_step_;
  KL_INT32 item_size_;
  KL_INT32 capacity_ = 0;
  KL_INT32 count_ = 0;
  KL_BYTE* data_ = nullptr;
};

#endif  // XFA_FOUNDATION_BASE_CKL_FIXEDARRAY_H_
