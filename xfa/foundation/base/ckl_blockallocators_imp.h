// The four kinds behind IKL_BlockAllocator. Private to the foundation; users
// go through KL_CreateAllocator.
#ifndef XFA_FOUNDATION_BASE_CKL_BLOCKALLOCATORS_IMP_H_
#define XFA_FOUNDATION_BASE_CKL_BLOCKALLOCATORS_IMP_H_

#include <cstddef>

#include "base/kl_memory.h"
#include "xfa/foundation/base/ikl_blockallocator.h"

// Straight to the default memory manager.
class CKL_DefaultBlockAllocator final : public IKL_BlockAllocator, public CKL_Object {
 public:
  void Release() override;
  void* Alloc(size_t size) override;
  void Free(void* block) override;
  size_t GetBlockSize() const override { return 0; }
  size_t GetChunkSize() const override { return 0; }
  size_t SetChunkSize(size_t size) override { return 0; }
  size_t GetUsedSize() const override { return 0; }
};

// Hands out consecutive pieces of chunks; nothing is freed before Release.
class CKL_ArenaBlockAllocator final : public IKL_BlockAllocator, public CKL_Object {
 public:
  explicit CKL_ArenaBlockAllocator(size_t chunk_size) : chunk_size_(chunk_size) {}
  ~CKL_ArenaBlockAllocator();

  void Release() override;
  void* Alloc(size_t size) override;
  void Free(void* block) override {}
  size_t GetBlockSize() const override { return 0; }
  size_t GetChunkSize() const override { return chunk_size_; }
  size_t SetChunkSize(size_t size) override;
  size_t GetUsedSize() const override { return used_size_; }

 private:
  struct Chunk {
    Chunk* next;
    size_t capacity;
    size_t free;
  };

  size_t used_size_ = 0;
  size_t chunk_size_;
  Chunk* first_ = nullptr;
  Chunk* last_ = nullptr;
};

// Equal blocks with a used flag each; an emptied chunk is freed at once.
class CKL_FixedBlockAllocator final : public IKL_BlockAllocator, public CKL_Object {
 public:
  CKL_FixedBlockAllocator(size_t blocks_per_chunk, size_t block_size);
  ~CKL_FixedBlockAllocator();

  void Release() override;
  void* Alloc(size_t size) override;
  void Free(void* block) override;
  size_t GetBlockSize() const override { return block_size_; }
  size_t GetChunkSize() const override { return blocks_per_chunk_; }
  size_t SetChunkSize(size_t size) override;
  size_t GetUsedSize() const override { return 0; }

 private:
  // Followed by N flag bytes (0 free, 1 used), then N blocks.
  struct Chunk {
    Chunk* next;
    size_t blocks;
    size_t free_count;
    KL_BYTE* Flags() { return reinterpret_cast<KL_BYTE*>(this + 1); }
    KL_BYTE* Blocks() { return Flags() + blocks; }
  };

  Chunk* NewChunk();

  size_t block_size_;
  size_t blocks_per_chunk_;
  Chunk* first_ = nullptr;
};

// First fit over a chain of headed blocks per chunk, merging free
// neighbours; an emptied chunk is freed at once.
class CKL_VariableBlockAllocator final : public IKL_BlockAllocator, public CKL_Object {
 public:
  explicit CKL_VariableBlockAllocator(size_t chunk_size) : chunk_size_(chunk_size) {}
  ~CKL_VariableBlockAllocator();

  void Release() override;
  void* Alloc(size_t size) override;
  void Free(void* block) override;
  size_t GetBlockSize() const override { return 0; }
  size_t GetChunkSize() const override { return chunk_size_; }
  size_t SetChunkSize(size_t size) override;
  size_t GetUsedSize() const override { return 0; }

 private:
  struct BlockHeader {
    KL_INT32 size;  // data bytes; 0 ends the chain
    KL_INT32 used;
    BlockHeader* Next() {
      return reinterpret_cast<BlockHeader*>(reinterpret_cast<KL_BYTE*>(this + 1) + size);
    }
  };
  // Followed by the chain of blocks and its terminating header.
  struct Chunk {
    Chunk* next;
    size_t capacity;
    size_t free;
    BlockHeader* First() { return reinterpret_cast<BlockHeader*>(this + 1); }
    KL_BYTE* DataEnd() { return reinterpret_cast<KL_BYTE*>(First() + 1) + capacity; }
  };

  Chunk* NewChunk(size_t capacity);

  size_t chunk_size_;
  Chunk* first_ = nullptr;
};

#endif  // XFA_FOUNDATION_BASE_CKL_BLOCKALLOCATORS_IMP_H_
