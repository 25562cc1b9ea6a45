#include "pdf/page/fonttables/cpdf_codemap.h"

#include <cstring>

#include "pdf/page/fonttables/cpdf_cjkdatapackage.h"

namespace cpdf_codemap {

constexpr KL_UINT32 kHeaderSize = 28;

KL_UINT32 ReadLE32(const KL_BYTE* bytes) {
  return KL_UINT32(bytes[0]) | (KL_UINT32(bytes[1]) << 8) | (KL_UINT32(bytes[2]) << 16) |
         (KL_UINT32(bytes[3]) << 24);
}

}  // namespace cpdf_codemap

void CPDF_CodeMap::Clear() {
  data_.reset();
  first_record_ = nullptr;
  first_code_ = last_code_ = record_size_ = 0;
}

bool CPDF_CodeMap::Load(CPDF_CJKDataPackage* package, CKL_ByteStringView name) {
  using cpdf_codemap::ReadLE32;
  Clear();
  if (!package) return false;
  KL_BYTE* bytes = nullptr;
  KL_UINT32 size = 0;
  if (!package->ReadEntry(name, &bytes, &size)) return false;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> data(bytes);
  if (size < cpdf_codemap::kHeaderSize || std::memcmp(bytes, "KLMP", 4) != 0) return false;
  const KL_UINT32 first = ReadLE32(bytes + 8);
  const KL_UINT32 last = ReadLE32(bytes + 12);
  const KL_UINT32 offset = ReadLE32(bytes + 20);
  const KL_UINT32 record_size = ReadLE32(bytes + 24);
  if (last < first || record_size < kMinRecordSize || offset > size) return false;
  const KL_UINT64 span = (static_cast<KL_UINT64>(last - first) + 1) * record_size;
  if (span > size - offset) return false;
  data_ = std::move(data);
  first_record_ = bytes + offset;
  first_code_ = first;
  last_code_ = last;
  record_size_ = record_size;
  return true;
}

const KL_BYTE* CPDF_CodeMap::Record(KL_UINT32 code) const {
  if (!first_record_ || code < first_code_ || code > last_code_) return nullptr;
  return first_record_ + static_cast<size_t>(code - first_code_) * record_size_;
}
