// Block allocators of the XFA foundation: one interface over four kinds of
// memory reuse for the many small records of layout, CSS and XML work.
//
// Every block handed out is 8-byte aligned and every size is rounded up to a
// multiple of 8, since the records kept in the blocks hold pointers and
// doubles. Chunks come from the base library's default memory manager.
#ifndef XFA_FOUNDATION_BASE_IKL_BLOCKALLOCATOR_H_
#define XFA_FOUNDATION_BASE_IKL_BLOCKALLOCATOR_H_

#include <cstddef>

#include "base/kl_types.h"

constexpr KL_INT32 KL_ALLOCATOR_DEFAULT = 0;
constexpr KL_INT32 KL_ALLOCATOR_ARENA = 1;       // Free does nothing; all goes at Release
constexpr KL_INT32 KL_ALLOCATOR_FIXEDBLOCK = 2;  // equal blocks, chunks freed when empty
constexpr KL_INT32 KL_ALLOCATOR_VARIABLE = 3;    // first fit with merging of free neighbours

class IKL_BlockAllocator {
 public:
  // Destroys the allocator and frees every chunk it still holds.
  virtual void Release() = 0;
  // A block of at least size bytes, or null. Borrowed: valid until freed or
  // until the allocator is released.
  virtual void* Alloc(size_t size) = 0;
  // Returns a block; a block of another allocator, or one already free, is
  // ignored by the fixed-block kind.
  virtual void Free(void* block) = 0;
  // The block size (fixed-block kind), else 0.
  virtual size_t GetBlockSize() const = 0;
  // Bytes per new chunk (arena and variable kinds), blocks per chunk
  // (fixed-block kind), 0 (default kind).
  virtual size_t GetChunkSize() const = 0;
  // Sets the chunk size; returns the previous one (the default kind ignores
  // it and gives 0).
  virtual size_t SetChunkSize(size_t size) = 0;
  // Bytes handed out so far (arena kind), else 0.
  virtual size_t GetUsedSize() const = 0;

 protected:
  ~IKL_BlockAllocator() = default;
};

// Kind 0 ignores both sizes; kinds 1 and 3 take chunk_size as bytes per
// chunk; kind 2 takes chunk_size as blocks per chunk and block_size as the
// block size, each rounded up to a multiple of 8 (a block of 10 bytes is 16,
// a chunk of 30 blocks is 32). Returns an owned allocator, or null for
// another kind or when memory fails; release with Release().
IKL_BlockAllocator* KL_CreateAllocator(KL_INT32 kind, size_t chunk_size, size_t block_size);

// Rounds a size up to the allocators' 8-byte granularity (0 stays 0); false
// when the rounded size would overflow.
inline bool KL_RoundAllocSize(size_t size, size_t* rounded) {
  if (size > static_cast<size_t>(-1) - 7) return false;
  *rounded = (size + 7) & ~static_cast<size_t>(7);
  return true;
}

#endif  // XFA_FOUNDATION_BASE_IKL_BLOCKALLOCATOR_H_
