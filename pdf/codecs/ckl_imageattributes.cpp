#include "pdf/codecs/ckl_imageattributes.h"

#include <cstring>

namespace imageattributes_detail {

constexpr KL_UINT32 kEntrySize = 12;

// Bytes per unit of the TIFF field types 1-12 (index = type); 0 marks a type
// that TIFF 6.0 does not define.
constexpr KL_UINT8 kTypeUnit[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

void* TagKey(KL_UINT16 tag) { return reinterpret_cast<void*>(static_cast<KL_UINTPTR>(tag)); }

// Whether [offset, offset + size) lies inside a block of block_size bytes.
bool InBlock(KL_UINT64 offset, KL_UINT64 size, KL_UINT32 block_size) {
  return offset <= block_size && size <= block_size - offset;
}

}  // namespace imageattributes_detail

// A stored value: its size, the bytes, then a zero byte so that ASCII values
// can be read as C strings whatever the block holds.
struct CKL_ExifInfo::Value {
  KL_UINT32 size;
  KL_BYTE* Bytes() { return reinterpret_cast<KL_BYTE*>(this + 1); }
  const KL_BYTE* Bytes() const { return reinterpret_cast<const KL_BYTE*>(this + 1); }
};

CKL_ExifInfo::CKL_ExifInfo() = default;

CKL_ExifInfo::~CKL_ExifInfo() { ClearValues(); }

void CKL_ExifInfo::ClearValues() {
  KL_POSITION pos = values_.GetStartPosition();
  while (pos) {
    void* key;
    void* value;
    values_.GetNextAssoc(pos, key, value);
    KL_Free(value);
  }
  values_.RemoveAll();
  directory_.RemoveAll();
  values_big_endian_ = false;
}

void CKL_ExifInfo::Clear() {
  ClearValues();
  raw_.reset();
  raw_size_ = 0;
}

bool CKL_ExifInfo::SetRawBlock(const KL_BYTE* data, KL_UINT32 size) {
  KL_BYTE* copy = nullptr;
  if (data && size) {
    copy = static_cast<KL_BYTE*>(KL_Alloc(size, KL_MEM_NONLEAVE));
    if (!copy) {
      Clear();
      return false;
    }
    std::memcpy(copy, data, size);
  }
  AdoptRawBlock(copy, copy ? size : 0);
  return true;
}

void CKL_ExifInfo::AdoptRawBlock(KL_BYTE* data, KL_UINT32 size) {
  ClearValues();
  raw_.reset(data);
  raw_size_ = data ? size : 0;
}

bool CKL_ExifInfo::SetTagValue(KL_UINT16 tag, const void* data, KL_UINT32 size) {
  if (size > KL_MAX_ALLOC_SIZE - sizeof(Value) - 1) return false;
  auto* value = static_cast<Value*>(KL_Alloc(sizeof(Value) + size + 1, KL_MEM_NONLEAVE));
  if (!value) return false;
  value->size = size;
  if (size) std::memcpy(value->Bytes(), data, size);
  value->Bytes()[size] = 0;
  void* key = imageattributes_detail::TagKey(tag);
  void* old = nullptr;
  const bool replacing = values_.Lookup(key, old);
  if (!values_.SetAt(key, value)) {
    KL_Free(value);
    return false;
  }
  if (replacing) KL_Free(old);
  return true;
}

KL_UINT16 CKL_ExifInfo::Read16(KL_UINT32 offset) const {
  const KL_BYTE* p = raw_.get() + offset;
  return big_endian_ ? static_cast<KL_UINT16>(p[0] << 8 | p[1])
                     : static_cast<KL_UINT16>(p[1] << 8 | p[0]);
}

KL_UINT32 CKL_ExifInfo::Read32(KL_UINT32 offset) const {
  const KL_BYTE* p = raw_.get() + offset;
  return big_endian_ ? KL_UINT32{p[0]} << 24 | KL_UINT32{p[1]} << 16 | KL_UINT32{p[2]} << 8 | p[3]
                     : KL_UINT32{p[3]} << 24 | KL_UINT32{p[2]} << 16 | KL_UINT32{p[1]} << 8 | p[0];
}

bool CKL_ExifInfo::BuildDirectory() {
  using imageattributes_detail::InBlock;
  const KL_BYTE* block = raw_.get();
  if (!block || raw_size_ <= 8) return false;
  if (block[0] == 'I' && block[1] == 'I' && block[2] == 0x2A && block[3] == 0) {
    big_endian_ = false;
  } else if (block[0] == 'M' && block[1] == 'M' && block[2] == 0 && block[3] == 0x2A) {
    big_endian_ = true;
  } else {
    return false;
  }
  if (directory_.GetCount()) return true;

  // Directory offsets come from the file: a chain that points back into
  // itself would never end, and overlapping directories could make the walk
  // read far more entries than the block can hold side by side.
  CKL_MapPtrToPtr visited(10);
  KL_UINT32 entry_budget = raw_size_ / imageattributes_detail::kEntrySize;
  KL_UINT32 offset = Read32(4);
  while (offset && offset < raw_size_) {
    void* key = reinterpret_cast<void*>(static_cast<KL_UINTPTR>(offset));
    void* unused;
    if (visited.Lookup(key, unused) || !visited.SetAt(key, nullptr)) break;
    if (!InBlock(offset, 2, raw_size_)) break;
    const KL_UINT32 count = Read16(offset);
    const KL_UINT64 entries = KL_UINT64{offset} + 2;
    for (KL_UINT32 i = 0; i < count; ++i) {
      const KL_UINT64 entry = entries + KL_UINT64{i} * imageattributes_detail::kEntrySize;
      if (!entry_budget-- || !InBlock(entry, imageattributes_detail::kEntrySize, raw_size_)) {
        return true;
      }
      void* tag = imageattributes_detail::TagKey(Read16(static_cast<KL_UINT32>(entry)));
      if (directory_.Lookup(tag, unused)) continue;  // the first occurrence wins
      if (!directory_.SetAt(tag, reinterpret_cast<void*>(static_cast<KL_UINTPTR>(entry + 2)))) {
        return false;
      }
    }
    const KL_UINT64 next = entries + KL_UINT64{count} * imageattributes_detail::kEntrySize;
    if (!InBlock(next, 4, raw_size_)) break;
    offset = Read32(static_cast<KL_UINT32>(next));
  }
  return true;
}

bool CKL_ExifInfo::BuildValues() {
  using imageattributes_detail::InBlock;
  if (!BuildDirectory()) return false;
  values_big_endian_ = false;
  KL_POSITION pos = directory_.GetStartPosition();
  while (pos) {
    void* key;
    void* field_offset;
    directory_.GetNextAssoc(pos, key, field_offset);
    const auto field = static_cast<KL_UINT32>(reinterpret_cast<KL_UINTPTR>(field_offset));
    const KL_UINT16 type = Read16(field);
    if (type < 1 || type > 12) {
      ClearValues();
      return false;
    }
    const KL_UINT64 size = KL_UINT64{Read32(field + 2)} * imageattributes_detail::kTypeUnit[type];
    // Values of up to four bytes sit in the entry itself, others at the
    // offset the entry gives; one that reaches past the block is left out.
    const KL_UINT64 at = size <= 4 ? field + 6 : Read32(field + 6);
    if (size == 0 || !InBlock(at, size, raw_size_)) continue;
    if (!SetTagValue(static_cast<KL_UINT16>(reinterpret_cast<KL_UINTPTR>(key)), raw_.get() + at,
                     static_cast<KL_UINT32>(size))) {
      ClearValues();
      return false;
    }
  }
  values_big_endian_ = big_endian_;
  return true;
}

const CKL_ExifInfo::Value* CKL_ExifInfo::FindValue(KL_UINT16 tag) const {
  void* value = nullptr;
  values_.Lookup(imageattributes_detail::TagKey(tag), value);
  return static_cast<const Value*>(value);
}

bool CKL_ExifInfo::GetTagValue(KL_UINT16 tag, void* value) {
  if (!values_.GetCount() && !BuildValues()) return false;
  const Value* stored = FindValue(tag);
  if (!stored || !value) return true;
  if (tag == KL_EXIFTAG_XRESOLUTION || tag == KL_EXIFTAG_YRESOLUTION) {
    KL_UINT32 first = 0;
    std::memcpy(&first, stored->Bytes(), stored->size < 4 ? stored->size : 4);
    *static_cast<KL_UINT32*>(value) = first;
  } else if (tag == KL_EXIFTAG_RESOLUTIONUNIT) {
    KL_UINT16 unit = 0;
    const KL_BYTE* b = stored->Bytes();
    if (stored->size >= 2 && values_big_endian_) {
      unit = static_cast<KL_UINT16>(b[0] << 8 | b[1]);
    } else {
      std::memcpy(&unit, b, stored->size < 2 ? stored->size : 2);
    }
    *static_cast<KL_UINT16*>(value) = static_cast<KL_UINT16>(unit - 1);
  } else {
    *static_cast<const KL_BYTE**>(value) = stored->Bytes();
  }
  return true;
}

CKL_ImageAttributes::CKL_ImageAttributes() : exif_info(new CKL_ExifInfo) {}

CKL_ImageAttributes::~CKL_ImageAttributes() = default;
