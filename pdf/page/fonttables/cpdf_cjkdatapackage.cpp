#include "pdf/page/fonttables/cpdf_cjkdatapackage.h"

#include <cstring>
#include <memory>

#include "base/ikl_fileaccess.h"
#include "base/kl_stream.h"
#include "pdf/codecs/ckl_flatemodule.h"
#include "pdf/document/cpdf_moduleregistry.h"

namespace cpdf_cjkdatapackage {

constexpr KL_UINT32 kHeaderSize = 20;
constexpr KL_UINT32 kNameSize = 64;

KL_UINT32 ReadLE32(const KL_BYTE* bytes) {
  return KL_UINT32(bytes[0]) | (KL_UINT32(bytes[1]) << 8) | (KL_UINT32(bytes[2]) << 16) |
         (KL_UINT32(bytes[3]) << 24);
}

char LowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch; }

// The entry's name is zero-terminated inside its 64 bytes; a name that
// fills them all is taken as those 64 bytes.
bool NameMatches(const KL_BYTE* entry, CKL_ByteStringView name) {
  const void* end = std::memchr(entry, 0, kNameSize);
  const size_t length =
      end ? static_cast<size_t>(static_cast<const KL_BYTE*>(end) - entry) : kNameSize;
  if (length != static_cast<size_t>(name.GetLength())) return false;
  for (size_t i = 0; i < length; ++i) {
    if (LowerAscii(static_cast<char>(entry[i])) != LowerAscii(name.GetPtr()[i])) return false;
  }
  return true;
}

struct FileCloser {
  void operator()(IKL_FileAccess* file) const { KL_File_Close(file); }
};

}  // namespace cpdf_cjkdatapackage

CPDF_CJKDataPackage* CPDF_CJKDataPackage::Open(CKL_ByteStringView path) {
  using namespace cpdf_cjkdatapackage;
  std::unique_ptr<IKL_FileAccess, FileCloser> file(KL_OpenFileAccess(path, KL_FILEMODE_READ));
  if (!file) return nullptr;
  KL_BYTE header[kHeaderSize];
  if (file->ReadPos(header, kHeaderSize, 0) != kHeaderSize) return nullptr;
  if (std::memcmp(header, "KLFC", 4) != 0) return nullptr;
  const KL_UINT32 count = ReadLE32(header + 8);
  const KL_UINT32 entry_size = ReadLE32(header + 12);
  const KL_UINT32 directory = ReadLE32(header + 16);
  if (entry_size < kMinEntrySize || entry_size > kMaxEntrySize) return nullptr;
  const KL_INT64 file_size = file->GetSize();
  if (static_cast<KL_INT64>(directory) + static_cast<KL_INT64>(count) * entry_size > file_size) {
    return nullptr;
  }
  CPDF_CJKDataPackage* package = new CPDF_CJKDataPackage;
  if (!package) return nullptr;
  package->file_ = file.release();
  package->file_size_ = file_size;
  package->entry_count_ = count;
  package->entry_size_ = entry_size;
  package->directory_offset_ = directory;
  return package;
}

void CPDF_CJKDataPackage::Close(CPDF_CJKDataPackage* package) { delete package; }

CPDF_CJKDataPackage::~CPDF_CJKDataPackage() { KL_File_Close(file_); }

bool CPDF_CJKDataPackage::ReadEntry(CKL_ByteStringView name, KL_BYTE** data, KL_UINT32* size) {
  using namespace cpdf_cjkdatapackage;
  *data = nullptr;
  *size = 0;
  KL_BYTE entry[kMaxEntrySize];
  bool found = false;
  for (KL_UINT32 i = 0; i < entry_count_ && !found; ++i) {
    const KL_INT64 position =
        static_cast<KL_INT64>(directory_offset_) + static_cast<KL_INT64>(i) * entry_size_;
    if (file_->ReadPos(entry, entry_size_, static_cast<KL_FILESIZE>(position)) != entry_size_) {
      return false;
    }
    found = NameMatches(entry, name);
  }
  if (!found) return false;

  const KL_UINT32 offset = ReadLE32(entry + 64);
  const KL_UINT32 stored_size = ReadLE32(entry + 68);
  const bool compressed = entry[72] != 0;
  if (stored_size == 0 ||
      static_cast<KL_INT64>(offset) + static_cast<KL_INT64>(stored_size) > file_size_) {
    return false;
  }
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> stored(KL_AllocN<KL_BYTE>(stored_size));
  if (!stored) return false;
  if (file_->ReadPos(stored.get(), stored_size, static_cast<KL_FILESIZE>(offset)) != stored_size) {
    return false;
  }
  if (!compressed) {
    *data = stored.release();
    *size = stored_size;
    return true;
  }
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_FlateModule* flate = registry ? registry->FlateModule() : nullptr;
  if (!flate) return false;
  KL_BYTE* inflated = nullptr;
  KL_UINT32 inflated_size = 0;
  if (flate->FlateOrLZWDecode(false, stored.get(), stored_size, 0, 0, 1, 8, 1, 0, &inflated,
                              &inflated_size) < 0 ||
      !inflated) {
    return false;
  }
  if (inflated_size == 0) {
    KL_Free(inflated);
    return false;
  }
  *data = inflated;
  *size = inflated_size;
  return true;
}
