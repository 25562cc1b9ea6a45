#include "xfa/foundation/base/ckl_streamfileread.h"

void CKL_StreamFileRead::Release() {
  if (owns_) stream_->Release();
  delete this;
}

KL_BOOL CKL_StreamFileRead::ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) {
  if (!buffer || size == 0 || offset < 0 || size > 0x7fffffff ||
      static_cast<KL_INT64>(offset) + static_cast<KL_INT64>(size) > 0x7fffffff) {
    return false;
  }
  stream_->Lock();
  KL_INT32 read = -1;
  if (stream_->Seek(KL_SEEK_BEGIN, offset) == offset) {
    read = stream_->ReadBytes(buffer, static_cast<KL_INT32>(size));
  }
  stream_->Unlock();
  return read == static_cast<KL_INT32>(size);
}
