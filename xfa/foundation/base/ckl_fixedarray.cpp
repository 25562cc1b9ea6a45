#include "xfa/foundation/base/ckl_fixedarray.h"

#include <cstring>

CKL_FixedArray::CKL_FixedArray(KL_INT32 grow_step, KL_INT32 item_size)
    : grow_step_(grow_step > 0 ? grow_step : 1), item_size_(item_size > 0 ? item_size : 1) {}

CKL_FixedArray::~CKL_FixedArray() { KL_Free(data_); }

void* CKL_FixedArray::EnsureItem(KL_INT32 index) {
  if (index < 0) return nullptr;
  if (index >= capacity_) {
    const KL_INT64 capacity = static_cast<KL_INT64>(grow_step_) * (index / grow_step_ + 1);
    if (capacity > 0x7fffffff) return nullptr;
    auto* data = static_cast<KL_BYTE*>(
        KL_ReallocArray(data_, static_cast<size_t>(capacity), static_cast<size_t>(item_size_)));
    if (!data) return nullptr;
    data_ = data;
    capacity_ = static_cast<KL_INT32>(capacity);
  }
  if (index >= count_) count_ = index + 1;
  return GetAt(index);
}

KL_INT32 CKL_FixedArray::Copy(const CKL_FixedArray& source, KL_INT32 start, KL_INT32 count) {
  if (start < 0) start = 0;
  if (count < 0 || count > source.GetSize() - start) count = source.GetSize() - start;
  if (count <= 0) return 0;
  RemoveAll(true);
  if (!EnsureItem(count - 1)) return 0;
  const KL_INT32 size = item_size_ < source.item_size_ ? item_size_ : source.item_size_;
  for (KL_INT32 i = 0; i < count; ++i) std::memcpy(GetAt(i), source.GetAt(start + i), size);
  return count;
}

KL_INT32 CKL_FixedArray::RemoveLast(KL_INT32 count) {
  if (count >= 0 && count <= count_) {
    count_ -= count;
    return count;
  }
  const KL_INT32 old = count_;
  count_ = 0;
  return old;
}

void CKL_FixedArray::RemoveAll(bool keep_memory) {
  count_ = 0;
  if (keep_memory) return;
  KL_Free(data_);
  data_ = nullptr;
  capacity_ = 0;
}
