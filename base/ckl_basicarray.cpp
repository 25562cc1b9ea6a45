#include "base/ckl_basicarray.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/kl_memory.h"

CKL_BasicArray::CKL_BasicArray(KL_INT32 element_size)
    : unit_size_(element_size > 0 && element_size <= kMaxBytes ? element_size : 4) {}

CKL_BasicArray::~CKL_BasicArray() {
  if (data_) KL_Free(Block());
}

CKL_BasicArray::CKL_BasicArray(CKL_BasicArray&& other) noexcept
    : data_(other.data_),
      size_(other.size_),
      capacity_(other.capacity_),
      front_(other.front_),
      grow_by_(other.grow_by_),
      unit_size_(other.unit_size_) {
  other.data_ = nullptr;
  other.size_ = other.capacity_ = other.front_ = 0;
}

CKL_BasicArray& CKL_BasicArray::operator=(CKL_BasicArray&& other) noexcept {
  if (this != &other) {
    if (data_) KL_Free(Block());
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    front_ = other.front_;
    grow_by_ = other.grow_by_;
    unit_size_ = other.unit_size_;
    other.data_ = nullptr;
    other.size_ = other.capacity_ = other.front_ = 0;
  }
  return *this;
}

bool CKL_BasicArray::SetSize(KL_INT32 new_size, KL_INT32 grow_by) {
  const KL_INT32 max_count = kMaxBytes / unit_size_;
  if (new_size < 0 || new_size > max_count) return false;
  // The new step takes effect only when the call succeeds.
  const KL_INT32 step_setting = grow_by >= 0 ? grow_by : grow_by_;

  if (new_size == 0) {
    if (data_) KL_Free(Block());
    data_ = nullptr;
    size_ = capacity_ = front_ = 0;
  } else if (!data_) {
    void* block = KL_AllocArray(static_cast<size_t>(new_size), static_cast<size_t>(unit_size_));
    if (!block) return false;
    std::memset(block, 0, ByteCount(new_size));
    data_ = block;
    size_ = capacity_ = new_size;
  } else if (new_size <= capacity_) {
    if (front_ > capacity_ - new_size) Compact();
    if (new_size > size_) {
      std::memset(ElementAt(size_), 0, ByteCount(new_size - size_));
    }
    size_ = new_size;
  } else {
    KL_INT32 step = step_setting;
    // The automatic step grows with the array, so appending one element at
    // a time moves the block a logarithmic number of times.
    if (step == 0) step = std::max(size_ / 8, 4);
    // Computed wide: a caller's large grow-by must not wrap the capacity.
    int64_t wanted = std::max<int64_t>(new_size, int64_t{capacity_} + step);
    KL_INT32 new_capacity = static_cast<KL_INT32>(std::min<int64_t>(wanted, max_count));
    // The block is reallocated from its start, room before the elements
    // and all; they come down to its start only once that succeeded, so a
    // failure leaves them where they stand.
    void* block = KL_ReallocArray(Block(), static_cast<size_t>(new_capacity),
                                  static_cast<size_t>(unit_size_));
    if (!block) return false;
    data_ = static_cast<KL_BYTE*>(block) + ByteCount(front_);
    Compact();
    std::memset(ElementAt(size_), 0, ByteCount(new_capacity - size_));
    size_ = new_size;
    capacity_ = new_capacity;
  }
  grow_by_ = step_setting;
  return true;
}

bool CKL_BasicArray::Append(const CKL_BasicArray& other) {
  if (other.unit_size_ != unit_size_) return false;
  const KL_INT32 count = other.size_;
  if (count == 0) return true;
  const KL_INT32 old_size = size_;
  if (count > INT32_MAX - old_size || !SetSize(old_size + count, -1)) return false;
  // Read the source only now: appending an array to itself may have moved it.
  std::memmove(ElementAt(old_size), other.data_, ByteCount(count));
  return true;
}

bool CKL_BasicArray::Copy(const CKL_BasicArray& other) {
  if (&other == this) return true;
  if (other.unit_size_ != unit_size_) return false;
  if (!SetSize(other.size_, -1)) return false;
  if (size_) std::memcpy(data_, other.data_, ByteCount(size_));
  return true;
}

void* CKL_BasicArray::InsertSpaceAt(KL_INT32 index, KL_INT32 count) {
  if (index < 0 || count <= 0) return nullptr;
  if (index >= size_) {
    if (count > INT32_MAX - index || !SetSize(index + count, -1)) return nullptr;
  } else {
    const KL_INT32 old_size = size_;
    if (count > INT32_MAX - old_size || !SetSize(old_size + count, -1)) return nullptr;
    std::memmove(ElementAt(index + count), ElementAt(index), ByteCount(old_size - index));
    std::memset(ElementAt(index), 0, ByteCount(count));
  }
  return ElementAt(index);
}

void CKL_BasicArray::Compact() {
  if (!front_) return;
  KL_BYTE* block = Block();
  if (size_) std::memmove(block, data_, ByteCount(size_));
  data_ = block;
  front_ = 0;
}

bool CKL_BasicArray::RemoveAt(KL_INT32 index, KL_INT32 count) {
  if (index < 0 || count <= 0 || count > size_ - index) return false;
  const KL_INT32 tail = size_ - index - count;
  if (index == 0) {
    // The rest stays where it is; an emptied array starts its block again.
    size_ -= count;
    if (size_) {
      data_ = static_cast<KL_BYTE*>(data_) + ByteCount(count);
      front_ += count;
    } else {
      data_ = Block();
      front_ = 0;
    }
    return true;
  }
  if (tail > 0) {
    std::memmove(ElementAt(index), ElementAt(index + count), ByteCount(tail));
  }
  size_ -= count;
  return true;
}

bool CKL_BasicArray::InsertAt(KL_INT32 index, const CKL_BasicArray* other) {
  if (!other || other->unit_size_ != unit_size_) return false;
  const KL_INT32 count = other->size_;
  if (count == 0) return true;
  const size_t bytes = ByteCount(count);
  // Inserting an array into itself splits the source; copy it aside first.
  std::unique_ptr<void, KL_FreeDeleter> self_copy;
  const void* source = other->data_;
  if (other == this) {
    self_copy.reset(KL_Alloc(bytes));
    if (!self_copy) return false;
    std::memcpy(self_copy.get(), data_, bytes);
    source = self_copy.get();
  }
  void* slot = InsertSpaceAt(index, count);
  if (!slot) return false;
  std::memcpy(slot, source, bytes);
  return true;
}

void* CKL_BasicArray::GetDataPtr(KL_INT32 index) const {
  if (index < 0 || index >= size_ || !data_) return nullptr;
  return ElementAt(index);
}
