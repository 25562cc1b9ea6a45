#include "app/core/config/creader_configdata.h"

#include <cstring>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/document/pdf_decodefilterchain.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/system/win_types.h"

namespace configdata_detail {

constexpr KL_UINT32 kMagicSize = 16;
constexpr KL_UINT32 kEntrySize = 12;
constexpr KL_UINT32 kValueHeader = 8;
constexpr KL_UINT32 kFileHeader = 14;
constexpr KL_UINT32 kInfoHeader = 40;

KL_UINT32 ReadU32(const KL_BYTE* p) {
  return static_cast<KL_UINT32>(p[0]) | static_cast<KL_UINT32>(p[1]) << 8 |
         static_cast<KL_UINT32>(p[2]) << 16 | static_cast<KL_UINT32>(p[3]) << 24;
}

KL_UINT16 ReadU16(const KL_BYTE* p) { return static_cast<KL_UINT16>(p[0] | p[1] << 8); }

struct Inflated {
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> bytes;
  KL_UINT32 size = 0;
};

Inflated Inflate(const KL_BYTE* data, KL_UINT32 size) {
  Inflated out;
  KL_BYTE* decoded = nullptr;
  if (PDF_Inflate(data, size, &decoded, &out.size) < 0 || !decoded) {
    if (decoded) KL_Free(decoded);
    out.size = 0;
    return out;
  }
  out.bytes.reset(decoded);
  return out;
}

// A bitmap from a BMP file in memory, or null when its headers, palette or
// pixels reach past the end of the file.
std::unique_ptr<CKL_Bitmap> BitmapFromBmpFile(const KL_BYTE* file, KL_UINT32 size) {
  if (size < kFileHeader + kInfoHeader) return nullptr;
  const KL_UINT32 bits_offset = ReadU32(file + 10);
  const KL_BYTE* info = file + kFileHeader;
  const KL_UINT32 header_size = ReadU32(info);
  const auto width = static_cast<KL_INT32>(ReadU32(info + 4));
  const auto height = static_cast<KL_INT32>(ReadU32(info + 8));
  const KL_UINT16 bpp = ReadU16(info + 14);
  const KL_UINT32 colours_used = ReadU32(info + 32);
  if (header_size < kInfoHeader || header_size > size - kFileHeader) return nullptr;
  if (width <= 0 || height == 0 || height == INT32_MIN) return nullptr;
  KL_UINT64 entries = bpp == 1 ? 2 : bpp == 8 ? 256 : 0;
  if (colours_used && colours_used < entries) entries = colours_used;
  const KL_UINT64 info_size = header_size + entries * 4;
  if (kFileHeader + info_size > size) return nullptr;
  const KL_UINT64 pitch = (static_cast<KL_UINT64>(width) * bpp + 31) / 32 * 4;
  const KL_UINT64 rows =
      static_cast<KL_UINT64>(height < 0 ? -static_cast<KL_INT64>(height) : height);
  if (bits_offset > size || pitch * rows > size - bits_offset) return nullptr;
  // The header is read as a BITMAPINFO, which needs its own alignment.
  std::vector<KL_UINT32> aligned((info_size + 3) / 4);
  std::memcpy(aligned.data(), info, info_size);
  return KL_BitmapFromDIBInfo(reinterpret_cast<const BITMAPINFO*>(aligned.data()),
                              file + bits_offset);
}

}  // namespace configdata_detail

void CReader_ConfigData::SetData(const KL_BYTE* bytes, KL_UINT32 length) {
  index_.reset();
  if (!bytes) length = 0;
  data_.assign(bytes, bytes + length);
}

void CReader_ConfigData::BuildIndex() {
  using namespace configdata_detail;
  const auto size = static_cast<KL_UINT32>(data_.size());
  index_ = std::make_unique<CKL_SortedPtrMap>();
  if (size < kMagicSize + 4) return;
  const KL_UINT32 count = ReadU32(data_.data() + kMagicSize);
  const KL_UINT32 fitting = (size - kMagicSize - 4) / kEntrySize;
  const KL_UINT32 entries = count < fitting ? count : fitting;
  for (KL_UINT32 i = 0; i < entries; ++i) {
    const KL_BYTE* entry = data_.data() + kMagicSize + 4 + i * kEntrySize;
    const KL_UINT32 offset = ReadU32(entry + 4);
    if (!index_->SetAt(ReadU32(entry), reinterpret_cast<void*>(static_cast<KL_UINTPTR>(offset))))
      return;
  }
}

const KL_BYTE* CReader_ConfigData::FindItem(KL_UINT32 key, KL_UINT32 type, KL_INT32 index,
                                            KL_UINT32* length) const {
  using namespace configdata_detail;
  void* found = nullptr;
  if (index < 0 || !index_ || !index_->Lookup(key, found)) return nullptr;
  const auto size = static_cast<KL_UINT64>(data_.size());
  const auto offset = static_cast<KL_UINT64>(reinterpret_cast<KL_UINTPTR>(found));
  if (offset + kValueHeader > size) return nullptr;
  const KL_BYTE* value = data_.data() + offset;
  if (ReadU32(value) != type) return nullptr;
  const KL_UINT32 count = ReadU32(value + 4);
  if (static_cast<KL_UINT32>(index) >= count) return nullptr;
  KL_UINT64 at = offset + kValueHeader;
  if (type == 1) {
    at += static_cast<KL_UINT64>(index) * 4;
    if (at + 4 > size) return nullptr;
    *length = 4;
    return data_.data() + at;
  }
  for (KL_INT32 i = 0;; ++i) {
    if (at + 4 > size) return nullptr;
    const KL_UINT32 item_length = ReadU32(data_.data() + at);
    at += 4;
    if (item_length > size - at) return nullptr;
    if (i == index) {
      *length = item_length;
      return data_.data() + at;
    }
    at += item_length;
  }
}

bool CReader_ConfigData::GetIntegerAt(KL_UINT32 key, KL_INT32 index, KL_INT32& value) const {
  KL_UINT32 length = 0;
  const KL_BYTE* item = FindItem(key, 1, index, &length);
  if (!item) return false;
  value = static_cast<KL_INT32>(configdata_detail::ReadU32(item));
  return true;
}

bool CReader_ConfigData::GetStringAt(KL_UINT32 key, KL_INT32 index, CKL_ByteString& text) const {
  text.Empty();
  KL_UINT32 length = 0;
  const KL_BYTE* item = FindItem(key, 2, index, &length);
  if (!item) return false;
  const configdata_detail::Inflated inflated = configdata_detail::Inflate(item, length);
  if (inflated.size) text = CKL_ByteString(inflated.bytes.get(), static_cast<int>(inflated.size));
  return true;
}

bool CReader_ConfigData::GetWideStringAt(KL_UINT32 key, KL_INT32 index,
                                         CKL_WideString& text) const {
  text.Empty();
  KL_UINT32 length = 0;
  const KL_BYTE* item = FindItem(key, 3, index, &length);
  if (!item) return false;
  std::vector<char16_t> units(length / 2);
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(item[2 * i] | item[2 * i + 1] << 8);
  if (!units.empty()) text = CKL_WideString(units.data(), static_cast<int>(units.size()));
  return true;
}

bool CReader_ConfigData::GetBitmapAt(KL_UINT32 key, KL_INT32 index, CKL_Bitmap& bitmap) const {
  KL_UINT32 length = 0;
  const KL_BYTE* item = FindItem(key, 4, index, &length);
  if (!item) return false;
  const configdata_detail::Inflated inflated = configdata_detail::Inflate(item, length);
  if (!inflated.size) return false;
  const std::unique_ptr<CKL_Bitmap> decoded =
      configdata_detail::BitmapFromBmpFile(inflated.bytes.get(), inflated.size);
  return decoded && bitmap.Copy(decoded.get());
}
