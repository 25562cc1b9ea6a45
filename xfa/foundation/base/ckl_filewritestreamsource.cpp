#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/ckl_streamsource.h"

CKL_FileWriteStreamSource::CKL_FileWriteStreamSource(IKL_FileWrite* file, KL_DWORD access)
    : CKL_StreamSource(access), file_(file) {
  if (access & KL_STREAM_APPEND) position_ = file_->GetSize();
}

KL_INT32 CKL_FileWriteStreamSource::Seek(KL_INT32 origin, KL_INT32 offset) {
  position_ = KL_ClipSeek(origin, offset, position_, file_->GetSize());
  return position_;
}

KL_INT32 CKL_FileWriteStreamSource::WriteBytes(const void* data, KL_INT32 size) {
  if (size <= 0 || static_cast<KL_INT64>(position_) + size > 0x7fffffff) return 0;
  if (!file_->WriteBlock(data, position_, static_cast<size_t>(size))) return 0;
  position_ += size;
  return size;
}

KL_INT32 CKL_FileWriteStreamSource::WriteText(const char16_t* text, KL_INT32 count) {
  if (count <= 0 || count > 0x3fffffff) return 0;
  return WriteBytes(text, count * 2) / 2;
}
