// CReader_MemFileWrite: the file writer's output when a PDF goes to memory
// instead of a file. The block grows in steps of 1,024 bytes; Release does
// nothing (the owner destroys the object), so the writer can hold it like
// any other output.
#ifndef SHELL_DOCUMENT_CREADER_MEMFILEWRITE_H_
#define SHELL_DOCUMENT_CREADER_MEMFILEWRITE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/kl_stream.h"

class CReader_MemFileWrite final : public IKL_FileWrite {
 public:
  static constexpr size_t kGrowStep = 1024;

  CReader_MemFileWrite() = default;
  CReader_MemFileWrite(const CReader_MemFileWrite&) = delete;
  CReader_MemFileWrite& operator=(const CReader_MemFileWrite&) = delete;

  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(bytes_.size()); }
  KL_BOOL Flush() override { return 1; }
  // A write past the end fills the gap with zero bytes. 0 for null data, a
  // size of 0 or a negative offset.
  KL_BOOL WriteBlock(const void* data, KL_FILESIZE offset, size_t size) override;
  using IKL_FileWrite::WriteBlock;

  // Borrowed: the bytes written so far; valid until the next write.
  const std::vector<uint8_t>& GetBytes() const { return bytes_; }
  // Hands the bytes over; the stream is empty afterwards.
  std::vector<uint8_t> TakeBytes();

 private:
  std::vector<uint8_t> bytes_;
};

#endif  // SHELL_DOCUMENT_CREADER_MEMFILEWRITE_H_
