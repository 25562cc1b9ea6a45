// The contiguous dynamic array and its typed forms.
#ifndef BASE_CKL_BASICARRAY_H_
#define BASE_CKL_BASICARRAY_H_

#include <cassert>
#include <type_traits>

#include "base/fwd.h"
#include "base/kl_types.h"

// One block of equal-sized elements from the memory manager, growing by a
// step. Elements are plain bytes: they are moved with memmove and new ones
// are zero bytes. The whole array never exceeds kMaxBytes. Elements removed
// from the front leave room at the block's start instead of moving the
// rest (a list emptied from its front costs no more than its length); the
// room is taken back when the array next needs it.
//
// Every operation that fails returns false or null and leaves the array as it
// was (size, capacity, grow-by and contents).
class CKL_BasicArray {
 public:
  static constexpr KL_INT32 kMaxBytes = 0x10000000;

  // An element size below 1 or above kMaxBytes becomes 4.
  explicit CKL_BasicArray(KL_INT32 element_size);
  ~CKL_BasicArray();
  CKL_BasicArray(const CKL_BasicArray&) = delete;
  CKL_BasicArray& operator=(const CKL_BasicArray&) = delete;
  CKL_BasicArray(CKL_BasicArray&& other) noexcept;
  CKL_BasicArray& operator=(CKL_BasicArray&& other) noexcept;

  KL_INT32 GetSize() const { return size_; }
  KL_INT32 GetCapacity() const { return capacity_; }
  KL_INT32 GetElementSize() const { return unit_size_; }

  // Resizes to new_size elements. grow_by >= 0 replaces the growth step
  // (0 = automatic: an eighth of the size, at least 4 elements); -1 keeps it.
  // New size 0 frees the block. Elements that become part of the array are
  // zero. False for a negative size, a size beyond kMaxBytes or a failed
  // allocation.
  [[nodiscard]] bool SetSize(KL_INT32 new_size, KL_INT32 grow_by);
  // Appends the other array's elements. False when the element sizes differ
  // or growing fails. The other array may be this one.
  bool Append(const CKL_BasicArray& other);
  // Makes this array a copy of the other. False when the element sizes
  // differ or growing fails.
  bool Copy(const CKL_BasicArray& other);
  // Opens count zero elements at index, moving the tail up; an index at or
  // past the end grows the array to index + count. Borrowed: the address of
  // element index, valid until the array next changes size. Null for
  // index < 0, count <= 0 or a failed growth.
  void* InsertSpaceAt(KL_INT32 index, KL_INT32 count);
  // Removes count elements at index; the capacity stays. False when the range
  // is not inside the array.
  bool RemoveAt(KL_INT32 index, KL_INT32 count);
  // Inserts the other array's elements at index (as InsertSpaceAt). False for
  // a null other, differing element sizes or a failed growth; true for an
  // empty other. The other array may be this one.
  bool InsertAt(KL_INT32 index, const CKL_BasicArray* other);
  // Borrowed: the address of element index, valid until the array next
  // changes size; null when index is outside the array.
  void* GetDataPtr(KL_INT32 index) const;

 protected:
  KL_BYTE* ElementAt(KL_INT32 index) const {
    return static_cast<KL_BYTE*>(data_) + static_cast<size_t>(index) * unit_size_;
  }
  size_t ByteCount(KL_INT32 count) const { return static_cast<size_t>(count) * unit_size_; }
  // The block's start: front_ elements before the first one.
  KL_BYTE* Block() const { return static_cast<KL_BYTE*>(data_) - ByteCount(front_); }
  // Moves the elements to the block's start.
  void Compact();

  // The first element; null while there is no block.
  void* data_ = nullptr;
  KL_INT32 size_ = 0;
  // Elements the block holds, the unused ones before data_ included.
  KL_INT32 capacity_ = 0;
  // Unused elements before data_; front_ + size_ <= capacity_.
  KL_INT32 front_ = 0;
  KL_INT32 grow_by_ = 0;
  KL_INT32 unit_size_;
};

// A typed view of CKL_BasicArray for elements that may be copied bytewise
// and for which zero bytes are a valid value.
template <typename T>
class CKL_ArrayTemplate : public CKL_BasicArray {
 public:
  CKL_ArrayTemplate() : CKL_BasicArray(static_cast<KL_INT32>(sizeof(T))) {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved bytewise");
  }

  // The index must be inside the array.
  const T& GetAt(KL_INT32 index) const {
    assert(index >= 0 && index < size_);
    return GetData()[index];
  }
  T& operator[](KL_INT32 index) {
    assert(index >= 0 && index < size_);
    return GetData()[index];
  }
  const T& operator[](KL_INT32 index) const { return GetAt(index); }
  // Borrowed: null while the array has no block; valid until it changes size.
  T* GetData() { return static_cast<T*>(data_); }
  const T* GetData() const { return static_cast<const T*>(data_); }

  // Stores into an existing element; false when index is outside the array.
  bool SetAt(KL_INT32 index, T value) {
    if (index < 0 || index >= size_) return false;
    GetData()[index] = value;
    return true;
  }
  // Appends value; false when growing fails. Values are taken by copy, so an
  // element of this array may be passed.
  bool Add(T value) {
    KL_INT32 index = size_;
    if (!SetSize(size_ + 1, -1)) return false;
    GetData()[index] = value;
    return true;
  }
  // Stores into element index, growing the array to index + 1 first when
  // needed. False for a negative index or a failed growth.
  bool SetAtGrow(KL_INT32 index, T value) {
    if (index < 0) return false;
    if (index >= size_ && !SetSize(index + 1, -1)) return false;
    GetData()[index] = value;
    return true;
  }
  bool InsertAt(KL_INT32 index, T value) {
    void* slot = InsertSpaceAt(index, 1);
    if (!slot) return false;
    *static_cast<T*>(slot) = value;
    return true;
  }
  bool InsertAt(KL_INT32 index, const CKL_BasicArray* other) {
    return CKL_BasicArray::InsertAt(index, other);
  }
  bool RemoveAt(KL_INT32 index, KL_INT32 count = 1) {
    return CKL_BasicArray::RemoveAt(index, count);
  }
  // Empties the array and frees its block. Never fails.
  void RemoveAll() { (void)SetSize(0, -1); }
};

using CKL_ByteArray = CKL_ArrayTemplate<KL_BYTE>;
using CKL_WordArray = CKL_ArrayTemplate<KL_WORD>;
using CKL_DWordArray = CKL_ArrayTemplate<KL_DWORD>;
using CKL_RectArray = CKL_ArrayTemplate<CKL_FloatRect>;

#endif  // BASE_CKL_BASICARRAY_H_
