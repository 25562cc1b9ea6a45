// Categories 3 to 9 and 11: the pointer map, the arrays of pointers, bytes,
// 16-bit and 32-bit values and float rectangles, and the string arrays.
// Entries touch only the containers they are given.
#include <algorithm>
#include <cstdint>

#include "app/hft/hft_table_containers.h"
#include "app/hft/internal/hft_objects.h"
#include "base/ckl_basicarray.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_objectarray.h"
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

CKL_MapPtrToPtr& Map(HFT_PtrMap map) { return *Host<CKL_MapPtrToPtr>(map); }
CKL_ByteStringArray& ByteStrings(HFT_ByteStringArray array) {
  return *Host<CKL_ByteStringArray>(array);
}
CKL_WideStringArray& WideStrings(HFT_WideStringArray array) {
  return *Host<CKL_WideStringArray>(array);
}

}  // namespace hft_containers

namespace hc = hft_containers;

// Category 3.
HFT_PtrMap HFT_PtrMap_New(int32_t blockSize) {
  return hc::ToHandle<HFT_PtrMap>(hft_objects::New<CKL_MapPtrToPtr>(blockSize));
}
void HFT_PtrMap_Release(HFT_PtrMap map) { hft_objects::Delete(hc::Host<CKL_MapPtrToPtr>(map)); }
int32_t HFT_PtrMap_GetCount(HFT_PtrMap map) { return hc::Map(map).GetCount(); }
KL_BOOL HFT_PtrMap_IsEmpty(HFT_PtrMap map) { return hc::Map(map).GetCount() == 0; }
KL_BOOL HFT_PtrMap_Lookup(HFT_PtrMap map, void* key, void** value) {
  void* found = nullptr;
  if (!hc::Map(map).Lookup(key, found)) return 0;
  if (value) *value = found;
  return 1;
}
void* HFT_PtrMap_GetValueAt(HFT_PtrMap map, void* key) { return hc::Map(map).GetValueAt(key); }
void** HFT_PtrMap_SetAt(HFT_PtrMap map, void* key, void* value) {
  void*& slot = hc::Map(map)[key];
  slot = value;
  return &slot;
}
KL_BOOL HFT_PtrMap_RemoveKey(HFT_PtrMap map, void* key) { return hc::Map(map).RemoveKey(key); }
void HFT_PtrMap_RemoveAll(HFT_PtrMap map) { hc::Map(map).RemoveAll(); }
HFT_Position HFT_PtrMap_GetStartPosition(HFT_PtrMap map) { return hc::Map(map).GetStartPosition(); }
void HFT_PtrMap_GetNextAssoc(HFT_PtrMap map, HFT_Position* position, void** key, void** value) {
  // An ended iteration (position 0) reads nothing.
  if (!*position) return;
  KL_POSITION at = *position;
  void* k = nullptr;
  void* v = nullptr;
  hc::Map(map).GetNextAssoc(at, k, v);
  *position = at;
  if (key) *key = k;
  if (value) *value = v;
}
int32_t HFT_PtrMap_GetHashTableSize(HFT_PtrMap map) {
  return static_cast<int32_t>(hc::Map(map).GetHashTableSize());
}
void HFT_PtrMap_InitHashTable(HFT_PtrMap map, int32_t size, KL_BOOL allocateNow) {
  if (size > 0) hc::Map(map).InitHashTable(static_cast<KL_UINT32>(size), allocateNow != 0);
}

// Category 4.
HFT_PtrArray HFT_PtrArray_New(void) { return hc::Ptrs::New(); }
void HFT_PtrArray_Release(HFT_PtrArray array) { hc::Ptrs::Release(array); }
int32_t HFT_PtrArray_GetSize(HFT_PtrArray array) { return hc::Ptrs::GetSize(array); }
int32_t HFT_PtrArray_GetUpperBound(HFT_PtrArray array) { return hc::Ptrs::GetUpperBound(array); }
KL_BOOL HFT_PtrArray_SetSize(HFT_PtrArray array, int32_t newSize, int32_t growBy) {
  return hc::Ptrs::SetSize(array, newSize, growBy);
}
KL_BOOL HFT_PtrArray_RemoveAll(HFT_PtrArray array) { return hc::Ptrs::RemoveAll(array); }
void* HFT_PtrArray_GetAt(HFT_PtrArray array, int32_t index) {
  return hc::Ptrs::GetAt(array, index);
}
void HFT_PtrArray_SetAt(HFT_PtrArray array, int32_t index, void* value) {
  hc::Ptrs::SetAt(array, index, value);
}
void HFT_PtrArray_SetAtGrow(HFT_PtrArray array, int32_t index, void* value) {
  hc::Ptrs::SetAtGrow(array, index, value);
}
KL_BOOL HFT_PtrArray_Add(HFT_PtrArray array, void* value) { return hc::Ptrs::Add(array, value); }
KL_BOOL HFT_PtrArray_Append(HFT_PtrArray array, HFT_PtrArray other) {
  return hc::Ptrs::Append(array, other);
}
KL_BOOL HFT_PtrArray_Copy(HFT_PtrArray array, HFT_PtrArray other) {
  return hc::Ptrs::Copy(array, other);
}
void* HFT_PtrArray_GetDataPtr(HFT_PtrArray array, int32_t index) {
  return hc::Ptrs::GetDataPtr(array, index);
}
int32_t HFT_PtrArray_InsertAt(HFT_PtrArray array, int32_t index, void* value, int32_t count) {
  return hc::Ptrs::InsertAt(array, index, value, count);
}
KL_BOOL HFT_PtrArray_RemoveAt(HFT_PtrArray array, int32_t index, int32_t count) {
  return hc::Ptrs::RemoveAt(array, index, count);
}
KL_BOOL HFT_PtrArray_InsertArrayAt(HFT_PtrArray array, int32_t index, HFT_PtrArray other) {
  return hc::Ptrs::InsertArrayAt(array, index, other);
}
int32_t HFT_PtrArray_Find(HFT_PtrArray array, void* value, int32_t start) {
  return hc::Ptrs::Find(array, value, start);
}

// Category 5.
HFT_ByteArray HFT_ByteArray_New(void) { return hc::Bytes::New(); }
void HFT_ByteArray_Release(HFT_ByteArray array) { hc::Bytes::Release(array); }
int32_t HFT_ByteArray_GetSize(HFT_ByteArray array) { return hc::Bytes::GetSize(array); }
int32_t HFT_ByteArray_GetUpperBound(HFT_ByteArray array) { return hc::Bytes::GetUpperBound(array); }
KL_BOOL HFT_ByteArray_SetSize(HFT_ByteArray array, int32_t newSize, int32_t growBy) {
  return hc::Bytes::SetSize(array, newSize, growBy);
}
KL_BOOL HFT_ByteArray_RemoveAll(HFT_ByteArray array) { return hc::Bytes::RemoveAll(array); }
uint8_t HFT_ByteArray_GetAt(HFT_ByteArray array, int32_t index) {
  return hc::Bytes::GetAt(array, index);
}
void HFT_ByteArray_SetAt(HFT_ByteArray array, int32_t index, uint32_t value) {
  hc::Bytes::SetAt(array, index, value);
}
void HFT_ByteArray_SetAtGrow(HFT_ByteArray array, int32_t index, uint32_t value) {
  hc::Bytes::SetAtGrow(array, index, value);
}
KL_BOOL HFT_ByteArray_Add(HFT_ByteArray array, uint32_t value) {
  return hc::Bytes::Add(array, value);
}
KL_BOOL HFT_ByteArray_Append(HFT_ByteArray array, HFT_ByteArray other) {
  return hc::Bytes::Append(array, other);
}
KL_BOOL HFT_ByteArray_Copy(HFT_ByteArray array, HFT_ByteArray other) {
  return hc::Bytes::Copy(array, other);
}
void* HFT_ByteArray_GetDataPtr(HFT_ByteArray array, int32_t index) {
  return hc::Bytes::GetDataPtr(array, index);
}
int32_t HFT_ByteArray_InsertAt(HFT_ByteArray array, int32_t index, uint32_t value, int32_t count) {
  return hc::Bytes::InsertAt(array, index, value, count);
}
KL_BOOL HFT_ByteArray_RemoveAt(HFT_ByteArray array, int32_t index, int32_t count) {
  return hc::Bytes::RemoveAt(array, index, count);
}
KL_BOOL HFT_ByteArray_InsertArrayAt(HFT_ByteArray array, int32_t index, HFT_ByteArray other) {
  return hc::Bytes::InsertArrayAt(array, index, other);
}
int32_t HFT_ByteArray_Find(HFT_ByteArray array, uint32_t value, int32_t start) {
  return hc::Bytes::Find(array, value, start);
}

// Category 6.
HFT_WordArray HFT_WordArray_New(void) { return hc::Words::New(); }
void HFT_WordArray_Release(HFT_WordArray array) { hc::Words::Release(array); }
int32_t HFT_WordArray_GetSize(HFT_WordArray array) { return hc::Words::GetSize(array); }
int32_t HFT_WordArray_GetUpperBound(HFT_WordArray array) { return hc::Words::GetUpperBound(array); }
KL_BOOL HFT_WordArray_SetSize(HFT_WordArray array, int32_t newSize, int32_t growBy) {
  return hc::Words::SetSize(array, newSize, growBy);
}
KL_BOOL HFT_WordArray_RemoveAll(HFT_WordArray array) { return hc::Words::RemoveAll(array); }
uint16_t HFT_WordArray_GetAt(HFT_WordArray array, int32_t index) {
  return hc::Words::GetAt(array, index);
}
void HFT_WordArray_SetAt(HFT_WordArray array, int32_t index, uint32_t value) {
  hc::Words::SetAt(array, index, value);
}
void HFT_WordArray_SetAtGrow(HFT_WordArray array, int32_t index, uint32_t value) {
  hc::Words::SetAtGrow(array, index, value);
}
KL_BOOL HFT_WordArray_Add(HFT_WordArray array, uint32_t value) {
  return hc::Words::Add(array, value);
}
KL_BOOL HFT_WordArray_Append(HFT_WordArray array, HFT_WordArray other) {
  return hc::Words::Append(array, other);
}
KL_BOOL HFT_WordArray_Copy(HFT_WordArray array, HFT_WordArray other) {
  return hc::Words::Copy(array, other);
}
void* HFT_WordArray_GetDataPtr(HFT_WordArray array, int32_t index) {
  return hc::Words::GetDataPtr(array, index);
}
int32_t HFT_WordArray_InsertAt(HFT_WordArray array, int32_t index, uint32_t value, int32_t count) {
  return hc::Words::InsertAt(array, index, value, count);
}
KL_BOOL HFT_WordArray_RemoveAt(HFT_WordArray array, int32_t index, int32_t count) {
  return hc::Words::RemoveAt(array, index, count);
}
KL_BOOL HFT_WordArray_InsertArrayAt(HFT_WordArray array, int32_t index, HFT_WordArray other) {
  return hc::Words::InsertArrayAt(array, index, other);
}
int32_t HFT_WordArray_Find(HFT_WordArray array, uint32_t value, int32_t start) {
  return hc::Words::Find(array, value, start);
}

// Category 7.
HFT_DWordArray HFT_DWordArray_New(void) { return hc::DWords::New(); }
void HFT_DWordArray_Release(HFT_DWordArray array) { hc::DWords::Release(array); }
int32_t HFT_DWordArray_GetSize(HFT_DWordArray array) { return hc::DWords::GetSize(array); }
int32_t HFT_DWordArray_GetUpperBound(HFT_DWordArray array) {
  return hc::DWords::GetUpperBound(array);
}
KL_BOOL HFT_DWordArray_SetSize(HFT_DWordArray array, int32_t newSize, int32_t growBy) {
  return hc::DWords::SetSize(array, newSize, growBy);
}
KL_BOOL HFT_DWordArray_RemoveAll(HFT_DWordArray array) { return hc::DWords::RemoveAll(array); }
uint32_t HFT_DWordArray_GetAt(HFT_DWordArray array, int32_t index) {
  return hc::DWords::GetAt(array, index);
}
void HFT_DWordArray_SetAt(HFT_DWordArray array, int32_t index, uint32_t value) {
  hc::DWords::SetAt(array, index, value);
}
void HFT_DWordArray_SetAtGrow(HFT_DWordArray array, int32_t index, uint32_t value) {
  hc::DWords::SetAtGrow(array, index, value);
}
KL_BOOL HFT_DWordArray_Add(HFT_DWordArray array, uint32_t value) {
  return hc::DWords::Add(array, value);
}
KL_BOOL HFT_DWordArray_Append(HFT_DWordArray array, HFT_DWordArray other) {
  return hc::DWords::Append(array, other);
}
KL_BOOL HFT_DWordArray_Copy(HFT_DWordArray array, HFT_DWordArray other) {
  return hc::DWords::Copy(array, other);
}
void* HFT_DWordArray_GetDataPtr(HFT_DWordArray array, int32_t index) {
  return hc::DWords::GetDataPtr(array, index);
}
int32_t HFT_DWordArray_InsertAt(HFT_DWordArray array, int32_t index, uint32_t value,
                                int32_t count) {
  return hc::DWords::InsertAt(array, index, value, count);
}
KL_BOOL HFT_DWordArray_RemoveAt(HFT_DWordArray array, int32_t index, int32_t count) {
  return hc::DWords::RemoveAt(array, index, count);
}
KL_BOOL HFT_DWordArray_InsertArrayAt(HFT_DWordArray array, int32_t index, HFT_DWordArray other) {
  return hc::DWords::InsertArrayAt(array, index, other);
}
int32_t HFT_DWordArray_Find(HFT_DWordArray array, uint32_t value, int32_t start) {
  return hc::DWords::Find(array, value, start);
}

// Category 8.
HFT_ByteStringArray HFT_ByteStringArray_New(void) {
  return hc::ToHandle<HFT_ByteStringArray>(hft_objects::New<CKL_ByteStringArray>());
}
void HFT_ByteStringArray_Release(HFT_ByteStringArray array) {
  hft_objects::Delete(hc::Host<CKL_ByteStringArray>(array));
}
void HFT_ByteStringArray_GetAt(HFT_ByteStringArray array, int32_t index, HFT_ByteString* out) {
  CKL_ByteStringArray& strings = hc::ByteStrings(array);
  hft_objects::BytesOut(out) =
      index >= 0 && index < strings.GetSize() ? strings[index] : CKL_ByteString();
}
int32_t HFT_ByteStringArray_GetSize(HFT_ByteStringArray array) {
  return hc::ByteStrings(array).GetSize();
}
KL_BOOL HFT_ByteStringArray_RemoveAll(HFT_ByteStringArray array) {
  hc::ByteStrings(array).RemoveAll();
  return 1;
}
void HFT_ByteStringArray_AddText(HFT_ByteStringArray array, const char* text, int32_t length) {
  hc::ByteStrings(array).Add(text ? CKL_ByteString(text, length) : CKL_ByteString());
}
KL_BOOL HFT_ByteStringArray_RemoveAt(HFT_ByteStringArray array, int32_t index) {
  return hc::ByteStrings(array).RemoveAt(index);
}
void HFT_ByteStringArray_Add(HFT_ByteStringArray array, HFT_ByteString string) {
  hc::ByteStrings(array).Add(hft_objects::Bytes(string));
}

// Category 9.
HFT_WideStringArray HFT_WideStringArray_New(void) {
  return hc::ToHandle<HFT_WideStringArray>(hft_objects::New<CKL_WideStringArray>());
}
void HFT_WideStringArray_Release(HFT_WideStringArray array) {
  hft_objects::Delete(hc::Host<CKL_WideStringArray>(array));
}
void HFT_WideStringArray_GetAt(HFT_WideStringArray array, int32_t index, HFT_WideString* out) {
  CKL_WideStringArray& strings = hc::WideStrings(array);
  hft_objects::WideOut(out) =
      index >= 0 && index < strings.GetSize() ? strings[index] : CKL_WideString();
}
int32_t HFT_WideStringArray_GetSize(HFT_WideStringArray array) {
  return hc::WideStrings(array).GetSize();
}
KL_BOOL HFT_WideStringArray_RemoveAll(HFT_WideStringArray array) {
  hc::WideStrings(array).RemoveAll();
  return 1;
}
void HFT_WideStringArray_AddText(HFT_WideStringArray array, const char16_t* text) {
  hc::WideStrings(array).Add(text ? CKL_WideString(text) : CKL_WideString());
}
KL_BOOL HFT_WideStringArray_RemoveAt(HFT_WideStringArray array, int32_t index) {
  return hc::WideStrings(array).RemoveAt(index);
}

// Category 11.
HFT_FloatRectArray HFT_FloatRectArray_New(void) { return hc::Rects::New(); }
void HFT_FloatRectArray_Release(HFT_FloatRectArray array) { hc::Rects::Release(array); }
int32_t HFT_FloatRectArray_GetSize(HFT_FloatRectArray array) { return hc::Rects::GetSize(array); }
int32_t HFT_FloatRectArray_GetUpperBound(HFT_FloatRectArray array) {
  return hc::Rects::GetUpperBound(array);
}
KL_BOOL HFT_FloatRectArray_SetSize(HFT_FloatRectArray array, int32_t newSize, int32_t growBy) {
  return hc::Rects::SetSize(array, newSize, growBy);
}
KL_BOOL HFT_FloatRectArray_RemoveAll(HFT_FloatRectArray array) {
  return hc::Rects::RemoveAll(array);
}
HFT_FloatRect HFT_FloatRectArray_GetAt(HFT_FloatRectArray array, int32_t index) {
  return hc::Rects::GetAt(array, index);
}
void HFT_FloatRectArray_SetAt(HFT_FloatRectArray array, int32_t index, HFT_FloatRect value) {
  hc::Rects::SetAt(array, index, value);
}
void HFT_FloatRectArray_SetAtGrow(HFT_FloatRectArray array, int32_t index, HFT_FloatRect value) {
  hc::Rects::SetAtGrow(array, index, value);
}
KL_BOOL HFT_FloatRectArray_Add(HFT_FloatRectArray array, HFT_FloatRect value) {
  return hc::Rects::Add(array, value);
}
KL_BOOL HFT_FloatRectArray_Append(HFT_FloatRectArray array, HFT_FloatRectArray other) {
  return hc::Rects::Append(array, other);
}
KL_BOOL HFT_FloatRectArray_Copy(HFT_FloatRectArray array, HFT_FloatRectArray other) {
  return hc::Rects::Copy(array, other);
}
int32_t HFT_FloatRectArray_InsertAt(HFT_FloatRectArray array, int32_t index, HFT_FloatRect value,
                                    int32_t count) {
  return hc::Rects::InsertAt(array, index, value, count);
}
KL_BOOL HFT_FloatRectArray_RemoveAt(HFT_FloatRectArray array, int32_t index, int32_t count) {
  return hc::Rects::RemoveAt(array, index, count);
}
KL_BOOL HFT_FloatRectArray_InsertArrayAt(HFT_FloatRectArray array, int32_t index,
                                         HFT_FloatRectArray other) {
  return hc::Rects::InsertArrayAt(array, index, other);
}
int32_t HFT_FloatRectArray_Find(HFT_FloatRectArray array, HFT_FloatRect value, int32_t start) {
  return hc::Rects::Find(array, value, start);
}
