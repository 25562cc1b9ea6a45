// Categories 3, 8 and 9: the pointer map and the string arrays. The arrays
// of categories 4 to 7 and 11 are one template (internal/hft_arrays.h).
// Entries touch only the containers they are given.
#include <cstdint>

#include "app/hft/hft_table_containers.h"
#include "app/hft/internal/hft_objects.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_objectarray.h"

namespace hft_containers {

using hft_objects::Host;
using hft_objects::ToHandle;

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
