// The arrays of categories 4 to 7 and 11 (pointers, bytes, 16-bit and
// 32-bit values, float rectangles): one template of operations over the
// element type. Every entry of those categories is the member of its op's
// name (HFT_ByteArray_GetAt is Bytes::GetAt), written out by
// scripts/gen-hft-tables.py from the "@forward" lines of hft_entries.txt.
#ifndef APP_HFT_INTERNAL_HFT_ARRAYS_H_
#define APP_HFT_INTERNAL_HFT_ARRAYS_H_

#include <algorithm>
#include <cstdint>

#include "app/hft/internal/hft_objects.h"
#include "app/hft/reader_plugin_abi.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_rect.h"

namespace hft_containers {

using hft_objects::Host;
using hft_objects::ToHandle;

// An array with the growth rule plug-ins were promised: growing past the
// capacity reserves max(new size, capacity + step), the step being the grow
// step or, when that is 0, capacity / 8 clamped to 4..1024 (so the first
// element reserves 4).
class Array : public CKL_BasicArray {
 public:
  explicit Array(KL_INT32 element_size) : CKL_BasicArray(element_size) {}

  bool Resize(KL_INT32 new_size, KL_INT32 grow_by) {
    const KL_INT32 max_count = kMaxBytes / unit_size_;
    if (new_size < 0 || new_size > max_count) return false;
    const KL_INT32 setting = grow_by >= 0 ? grow_by : grow_by_;
    if (new_size <= capacity_) return SetSize(new_size, setting);
    const KL_INT32 step = setting ? setting : std::clamp(capacity_ / 8, 4, 1024);
    const int64_t wanted = std::max<int64_t>(new_size, int64_t{capacity_} + step);
    // A step of 1 makes the base array reserve exactly what is asked.
    if (!SetSize(static_cast<KL_INT32>(std::min<int64_t>(wanted, max_count)), 1)) return false;
    size_ = new_size;
    grow_by_ = setting;
    return true;
  }
  KL_BYTE* At(KL_INT32 index) const { return ElementAt(index); }
  bool Inside(KL_INT32 index) const { return index >= 0 && index < size_; }
};

// What differs between the array categories: the stored element and its
// form at the boundary.
struct PtrTraits {
  using Stored = void*;
  using Arg = void*;
  using Ret = void*;
  static Stored In(Arg value) { return value; }
  static Ret Out(Stored value) { return value; }
  static bool Same(Stored a, Stored b) { return a == b; }
};
template <typename T>
struct IntegerTraits {
  using Stored = T;
  using Arg = uint32_t;
  using Ret = T;
  // The low byte or word of the argument.
  static Stored In(Arg value) { return static_cast<T>(value); }
  static Ret Out(Stored value) { return value; }
  static bool Same(Stored a, Stored b) { return a == b; }
};
struct RectTraits {
  using Stored = CKL_FloatRect;
  using Arg = HFT_FloatRect;
  using Ret = HFT_FloatRect;
  static Stored In(Arg r) { return CKL_FloatRect(r.left, r.right, r.bottom, r.top); }
  static Ret Out(const Stored& r) { return HFT_FloatRect{r.left, r.bottom, r.right, r.top}; }
  static bool Same(const Stored& a, const Stored& b) {
    return a.left == b.left && a.right == b.right && a.bottom == b.bottom && a.top == b.top;
  }
};

template <typename Traits, typename Handle>
struct ArrayOps {
  using Stored = typename Traits::Stored;
  static Array& A(Handle array) { return *Host<Array>(array); }
  static Stored& Element(Handle array, KL_INT32 index) {
    return *reinterpret_cast<Stored*>(A(array).At(index));
  }

  static Handle New() {
    return ToHandle<Handle>(hft_objects::New<Array>(static_cast<KL_INT32>(sizeof(Stored))));
  }
  static void Release(Handle array) { hft_objects::Delete(Host<Array>(array)); }
  static int32_t GetSize(Handle array) { return A(array).GetSize(); }
  static int32_t GetUpperBound(Handle array) { return A(array).GetSize() - 1; }
  static KL_BOOL SetSize(Handle array, int32_t size, int32_t grow_by) {
    return A(array).Resize(size, grow_by);
  }
  static KL_BOOL RemoveAll(Handle array) { return A(array).SetSize(0, -1); }
  static typename Traits::Ret GetAt(Handle array, int32_t index) {
    return A(array).Inside(index) ? Traits::Out(Element(array, index)) : typename Traits::Ret{};
  }
  static void SetAt(Handle array, int32_t index, typename Traits::Arg value) {
    if (A(array).Inside(index)) Element(array, index) = Traits::In(value);
  }
  static void SetAtGrow(Handle array, int32_t index, typename Traits::Arg value) {
    if (index < 0) return;
    if (index >= A(array).GetSize() && !A(array).Resize(index + 1, -1)) return;
    Element(array, index) = Traits::In(value);
  }
  static KL_BOOL Add(Handle array, typename Traits::Arg value) {
    const KL_INT32 index = A(array).GetSize();
    if (!A(array).Resize(index + 1, -1)) return 0;
    Element(array, index) = Traits::In(value);
    return 1;
  }
  static KL_BOOL Append(Handle array, Handle other) { return A(array).Append(A(other)); }
  static KL_BOOL Copy(Handle array, Handle other) { return A(array).Copy(A(other)); }
  static void* GetDataPtr(Handle array, int32_t index) { return A(array).GetDataPtr(index); }
  static int32_t InsertAt(Handle array, int32_t index, typename Traits::Arg value, int32_t count) {
    void* space = A(array).InsertSpaceAt(index, count);
    if (!space) return 0;
    const Stored stored = Traits::In(value);
    Stored* first = static_cast<Stored*>(space);
    std::fill(first, first + count, stored);
    return 1;
  }
  static KL_BOOL RemoveAt(Handle array, int32_t index, int32_t count) {
    return A(array).RemoveAt(index, count);
  }
  static KL_BOOL InsertArrayAt(Handle array, int32_t index, Handle other) {
    return A(array).InsertAt(index, &A(other));
  }
  static int32_t Find(Handle array, typename Traits::Arg value, int32_t start) {
    const Stored wanted = Traits::In(value);
    for (KL_INT32 i = std::max(start, 0); start >= 0 && i < A(array).GetSize(); ++i)
      if (Traits::Same(Element(array, i), wanted)) return i;
    return -1;
  }
};

using Ptrs = ArrayOps<PtrTraits, HFT_PtrArray>;
using Bytes = ArrayOps<IntegerTraits<uint8_t>, HFT_ByteArray>;
using Words = ArrayOps<IntegerTraits<uint16_t>, HFT_WordArray>;
using DWords = ArrayOps<IntegerTraits<uint32_t>, HFT_DWordArray>;
using Rects = ArrayOps<RectTraits, HFT_FloatRectArray>;

}  // namespace hft_containers

#endif  // APP_HFT_INTERNAL_HFT_ARRAYS_H_
