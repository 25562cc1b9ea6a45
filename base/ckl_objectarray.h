// Arrays of strings: a CKL_BasicArray whose elements are constructed and
// destroyed in place.
#ifndef BASE_CKL_OBJECTARRAY_H_
#define BASE_CKL_OBJECTARRAY_H_

#include <cassert>
#include <new>
#include <utility>

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"

// T must survive being moved bytewise, as the array's block is moved by
// reallocation and memmove; the strings qualify (each is one pointer to its
// shared buffer).
template <typename T>
class CKL_ObjectArray {
 public:
  CKL_ObjectArray() : array_(static_cast<KL_INT32>(sizeof(T))) {}
  // Destroys every element, then frees the block.
  ~CKL_ObjectArray() { RemoveAll(); }
  CKL_ObjectArray(const CKL_ObjectArray&) = delete;
  CKL_ObjectArray& operator=(const CKL_ObjectArray&) = delete;

  KL_INT32 GetSize() const { return array_.GetSize(); }
  // The index must be inside the array. Borrowed: valid until the array next
  // changes size.
  T& operator[](KL_INT32 index) {
    assert(index >= 0 && index < GetSize());
    return *static_cast<T*>(array_.GetDataPtr(index));
  }
  const T& operator[](KL_INT32 index) const {
    assert(index >= 0 && index < GetSize());
    return *static_cast<const T*>(array_.GetDataPtr(index));
  }
  const T& GetAt(KL_INT32 index) const { return (*this)[index]; }
  // Borrowed: element index, or null outside the array.
  T* GetDataPtr(KL_INT32 index) const { return static_cast<T*>(array_.GetDataPtr(index)); }

  // Appends a copy of value (sharing a string's buffer). False, with the
  // array unchanged, when growing fails. value may be an element of this
  // array.
  bool Add(const T& value) {
    T copy(value);
    void* slot = array_.InsertSpaceAt(array_.GetSize(), 1);
    if (!slot) return false;
    new (slot) T(std::move(copy));
    return true;
  }
  // Destroys count elements at index and closes the gap. False when the
  // range is not inside the array.
  bool RemoveAt(KL_INT32 index, KL_INT32 count = 1) {
    if (index < 0 || count <= 0 || count > GetSize() - index) return false;
    for (KL_INT32 i = 0; i < count; ++i) GetDataPtr(index + i)->~T();
    return array_.RemoveAt(index, count);
  }
  // Destroys every element and frees the block. Never fails.
  void RemoveAll() {
    for (KL_INT32 i = 0; i < GetSize(); ++i) GetDataPtr(i)->~T();
    (void)array_.SetSize(0, -1);
  }

 private:
  CKL_BasicArray array_;
};

using CKL_ByteStringArray = CKL_ObjectArray<CKL_ByteString>;
using CKL_WideStringArray = CKL_ObjectArray<CKL_WideString>;

#endif  // BASE_CKL_OBJECTARRAY_H_
