// CKL_MemoryStream: the reference-counted stream over memory blocks.
#ifndef BASE_CKL_MEMORYSTREAM_H_
#define BASE_CKL_MEMORYSTREAM_H_

#include <cstddef>
#include <vector>

#include "base/kl_memory.h"
#include "base/kl_stream.h"

// Made by KL_CreateMemoryStream with a count of 1. A consecutive stream keeps
// its data in one block that grows by reallocation to a multiple of the grow
// size; a block-wise stream appends blocks of the grow size (64 KiB unless
// EstimateSize says otherwise) and never moves written data.
//
// A failed write (no memory) returns false and leaves the data, size and
// position as they were. Bytes between the old end and a write that starts
// past it read as zeros.
class CKL_MemoryStream final : public IKL_MemoryStream, public CKL_Object {
 public:
  CKL_MemoryStream(const CKL_MemoryStream&) = delete;
  CKL_MemoryStream& operator=(const CKL_MemoryStream&) = delete;

  // Returns an owned empty stream, or null when memory runs out.
  static CKL_MemoryStream* Create(bool consecutive);
  // Returns an owned consecutive stream over the caller's block (see
  // KL_CreateMemoryStream), or null.
  static CKL_MemoryStream* Create(KL_BYTE* buffer, size_t size, bool take_over);

  // IKL_FileStream
  void Release() override;
  IKL_FileStream* Retain() override;
  KL_FILESIZE GetSize() override;

  // IKL_FileRead
  KL_BOOL IsEOF() override;
  KL_FILESIZE GetPosition() override;
  size_t ReadBlock(void* buffer, size_t size) override;
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override;

  // IKL_FileWrite. Flush has nothing to do and succeeds.
  KL_BOOL Flush() override;
  KL_BOOL WriteBlock(const void* data, KL_FILESIZE offset, size_t size) override;
  using IKL_FileWrite::WriteBlock;

  // IKL_MemoryStream
  KL_BOOL IsConsecutive() override;
  void EstimateSize(size_t initial_size, size_t grow_size) override;
  KL_BYTE* GetBuffer() override;
  void AttachBuffer(KL_BYTE* buffer, size_t size, KL_BOOL take_over) override;
  void DetachBuffer() override;

 private:
  static constexpr KL_DWORD kConsecutive = 1;
  static constexpr KL_DWORD kOwnsBlocks = 2;
  static constexpr size_t kDefaultGrowSize = 0x10000;
  static constexpr size_t kMinimumSize = 4096;

  explicit CKL_MemoryStream(KL_DWORD flags) : flags_(flags) {}
  ~CKL_MemoryStream();

  bool Consecutive() const { return flags_ & kConsecutive; }
  bool GrowConsecutive(size_t end);
  bool GrowBlockwise(size_t end);
  // Calls visit(block bytes, count, done so far) for each piece of the range
  // [offset, offset + size) within the blocks.
  template <typename Visit>
  void VisitRange(size_t offset, size_t size, Visit visit);

  int ref_count_ = 1;
  size_t capacity_ = 0;
  size_t size_ = 0;
  size_t position_ = 0;
  size_t grow_size_ = kDefaultGrowSize;
  std::vector<KL_BYTE*> blocks_;
  KL_DWORD flags_;
};

#endif  // BASE_CKL_MEMORYSTREAM_H_
