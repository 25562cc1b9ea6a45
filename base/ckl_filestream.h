// CKL_FileStream: the reference-counted stream over one open file.
#ifndef BASE_CKL_FILESTREAM_H_
#define BASE_CKL_FILESTREAM_H_

#include <cstddef>

#include "base/kl_memory.h"
#include "base/kl_stream.h"

class IKL_FileAccess;

// Made by KL_CreateFileStream, KL_CreateFileRead and KL_CreateFileWrite with
// a count of 1. The last Release closes the file.
class CKL_FileStream final : public IKL_FileStream, public CKL_Object {
 public:
  // Takes ownership of an open access object.
  explicit CKL_FileStream(IKL_FileAccess* file) : file_(file) {}
  CKL_FileStream(const CKL_FileStream&) = delete;
  CKL_FileStream& operator=(const CKL_FileStream&) = delete;

  // IKL_FileStream
  void Release() override;
  IKL_FileStream* Retain() override;
  KL_FILESIZE GetSize() override;

  // IKL_FileRead. IsEOF: the position is at or past the file's size. The
  // sequential ReadBlock reads at the file's position.
  KL_BOOL IsEOF() override;
  KL_FILESIZE GetPosition() override;
  size_t ReadBlock(void* buffer, size_t size) override;
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override;

  // IKL_FileWrite. Flush commits the data to the storage device.
  KL_BOOL Flush() override;
  KL_BOOL WriteBlock(const void* data, KL_FILESIZE offset, size_t size) override;
  using IKL_FileWrite::WriteBlock;

 private:
  ~CKL_FileStream();

  IKL_FileAccess* file_;
  int ref_count_ = 1;
};

#endif  // BASE_CKL_FILESTREAM_H_
