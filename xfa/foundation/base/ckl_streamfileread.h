// A base-library reader over a foundation stream, for the graphics engine's
// font loading.
#ifndef XFA_FOUNDATION_BASE_CKL_STREAMFILEREAD_H_
#define XFA_FOUNDATION_BASE_CKL_STREAMFILEREAD_H_

#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "xfa/foundation/base/ckl_stream.h"

class CKL_StreamFileRead final : public IKL_FileRead, public CKL_Object {
 public:
  // Retains nothing: with owns set the caller's reference is released with
  // the adapter, else the caller keeps the stream alive.
  CKL_StreamFileRead(CKL_Stream* stream, bool owns) : stream_(stream), owns_(owns) {}

  void Release() override;
  KL_FILESIZE GetSize() override { return stream_->GetLength(); }
  // Locks the stream, seeks to offset and reads; true when exactly size bytes
  // came back.
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override;
  using IKL_FileRead::ReadBlock;

 private:
  ~CKL_StreamFileRead() = default;

  CKL_Stream* stream_;
  bool owns_;
};

#endif  // XFA_FOUNDATION_BASE_CKL_STREAMFILEREAD_H_
