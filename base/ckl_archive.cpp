#include "base/ckl_archive.h"

#include <cstring>

namespace archive_detail {

void StoreLE32(uint8_t* out, KL_UINT32 value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
  out[2] = static_cast<uint8_t>(value >> 16);
  out[3] = static_cast<uint8_t>(value >> 24);
}

KL_UINT32 FloatBits(KL_FLOAT value) {
  static_assert(sizeof(KL_FLOAT) == sizeof(KL_UINT32));
  KL_UINT32 bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace archive_detail

void CKL_ArchiveSaver::Put(const void* data, int size) {
  if (failed_) return;
  if (!AppendRaw(data, size)) failed_ = true;
}

CKL_ArchiveSaver& CKL_ArchiveSaver::operator<<(uint8_t value) {
  Put(&value, 1);
  return *this;
}

CKL_ArchiveSaver& CKL_ArchiveSaver::operator<<(int value) {
  return *this << static_cast<KL_UINT32>(value);
}

CKL_ArchiveSaver& CKL_ArchiveSaver::operator<<(KL_UINT32 value) {
  uint8_t bytes[4];
  archive_detail::StoreLE32(bytes, value);
  Put(bytes, 4);
  return *this;
}

CKL_ArchiveSaver& CKL_ArchiveSaver::operator<<(KL_FLOAT value) {
  return *this << archive_detail::FloatBits(value);
}

bool CKL_ArchiveSaver::ReserveItem(KL_INT64 size) {
  if (failed_) return false;
  if (size > 0x7fffffff || !ExpandBuf(static_cast<int>(size))) failed_ = true;
  return !failed_;
}

CKL_ArchiveSaver& CKL_ArchiveSaver::operator<<(const CKL_ByteStringView& text) {
  const int length = text.GetLength();
  if (!ReserveItem(static_cast<KL_INT64>(length) + 4)) return *this;
  *this << static_cast<KL_UINT32>(length);
  Put(text.GetPtr(), length);
  return *this;
}

CKL_ArchiveSaver& CKL_ArchiveSaver::operator<<(const CKL_WideStringView& text) {
  const KL_INT64 bytes = static_cast<KL_INT64>(text.GetLength()) * 2 + 2;
  if (!ReserveItem(bytes + 4)) return *this;
  *this << static_cast<KL_UINT32>(bytes);
  const int start = GetSize();
  AppendRaw(nullptr, static_cast<int>(bytes));  // reserved above: cannot fail
  uint8_t* out = GetBuffer() + start;
  for (int i = 0; i < text.GetLength(); ++i) {
    const auto unit = static_cast<char16_t>(text.GetAt(i));
    *out++ = static_cast<uint8_t>(unit);
    *out++ = static_cast<uint8_t>(unit >> 8);
  }
  out[0] = 0;
  out[1] = 0;
  return *this;
}

CKL_ArchiveSaver& CKL_ArchiveSaver::operator<<(const CKL_WideString& text) {
  return *this << CKL_WideStringView(text);
}

CKL_ArchiveSaver& CKL_ArchiveSaver::operator<<(const char16_t* text) {
  return *this << CKL_WideStringView(text);
}

void CKL_ArchiveSaver::Write(const void* data, int size) {
  if (size >= 0 && (data || size == 0)) Put(data, size);
}

CKL_ArchiveLoader::CKL_ArchiveLoader(const uint8_t* data, int size) {
  if (!data || size < 0) return;
  data_ = data;
  size_ = size;
}

KL_UINT32 CKL_ArchiveLoader::Take32() {
  const uint8_t* p = data_ + position_;
  position_ += 4;
  return static_cast<KL_UINT32>(p[0]) | static_cast<KL_UINT32>(p[1]) << 8 |
         static_cast<KL_UINT32>(p[2]) << 16 | static_cast<KL_UINT32>(p[3]) << 24;
}

CKL_ArchiveLoader& CKL_ArchiveLoader::operator>>(uint8_t& value) {
  if (Has(1)) value = data_[position_++];
  return *this;
}

CKL_ArchiveLoader& CKL_ArchiveLoader::operator>>(int& value) {
  if (Has(4)) value = static_cast<int>(Take32());
  return *this;
}

CKL_ArchiveLoader& CKL_ArchiveLoader::operator>>(KL_UINT32& value) {
  if (Has(4)) value = Take32();
  return *this;
}

CKL_ArchiveLoader& CKL_ArchiveLoader::operator>>(KL_FLOAT& value) {
  if (Has(4)) {
    const KL_UINT32 bits = Take32();
    memcpy(&value, &bits, sizeof(value));
  }
  return *this;
}

bool CKL_ArchiveLoader::TakeString(const uint8_t*& bytes, int& length) {
  if (!Has(4)) return false;
  length = static_cast<int>(Take32());
  bytes = nullptr;
  // A negative or oversized length from a damaged archive is not followed:
  // the next read starts right after the length field.
  if (length > 0 && Has(length)) {
    bytes = data_ + position_;
    position_ += length;
  }
  return true;
}

CKL_ArchiveLoader& CKL_ArchiveLoader::operator>>(CKL_ByteString& text) {
  const uint8_t* bytes;
  int length;
  if (!TakeString(bytes, length)) return *this;
  text.Empty();
  if (bytes) text = CKL_ByteString(bytes, length);
  return *this;
}

CKL_ArchiveLoader& CKL_ArchiveLoader::operator>>(CKL_WideString& text) {
  const uint8_t* bytes;
  int length;
  if (!TakeString(bytes, length)) return *this;
  text.Empty();
  if (bytes) text = CKL_WideString::FromUTF16LE(bytes, length);
  return *this;
}

bool CKL_ArchiveLoader::Read(void* destination, int size) {
  if (size < 0 || !Has(size)) return false;
  if (size > 0) memcpy(destination, data_ + position_, static_cast<size_t>(size));
  position_ += size;
  return true;
}
