#include <algorithm>

#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/ckl_streamsource.h"

KL_INT32 KL_ClipSeek(KL_INT32 origin, KL_INT32 offset, KL_INT32 position, KL_INT32 size) {
  KL_INT64 base = origin == KL_SEEK_CURRENT ? position : origin == KL_SEEK_END ? size : 0;
  const KL_INT64 target = std::clamp<KL_INT64>(base + offset, 0, size < 0 ? 0 : size);
  return static_cast<KL_INT32>(target);
}

CKL_FileReadStreamSource::CKL_FileReadStreamSource(IKL_FileRead* file, KL_DWORD access)
    : CKL_StreamSource(access), file_(file), size_(std::max<KL_INT32>(file->GetSize(), 0)) {}

KL_INT32 CKL_FileReadStreamSource::Seek(KL_INT32 origin, KL_INT32 offset) {
  position_ = KL_ClipSeek(origin, offset, position_, size_);
  return position_;
}

KL_INT32 CKL_FileReadStreamSource::ReadBytes(void* buffer, KL_INT32 size) {
  const KL_INT32 count = std::min(size, size_ - position_);
  if (count <= 0) return 0;
  if (!file_->ReadBlock(buffer, position_, static_cast<size_t>(count))) return 0;
  position_ += count;
  return count;
}

KL_INT32 CKL_FileReadStreamSource::ReadText(char16_t* buffer, KL_INT32 count, bool* eof) {
  KL_INT32 counted = 0;
  if (count > 0 && count <= 0x3fffffff) {
    const KL_INT32 units = ReadBytes(buffer, count * 2) / 2;
    while (counted < units && buffer[counted]) ++counted;
  }
  if (eof) *eof = position_ >= size_;
  return counted;
}
