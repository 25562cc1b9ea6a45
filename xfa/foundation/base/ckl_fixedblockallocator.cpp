#include <cstring>

#include "xfa/foundation/base/ckl_blockallocators_imp.h"

namespace fixed_block_detail {

// At least one 8-byte unit, so that a chunk always holds a block.
size_t RoundUp8(size_t value) {
  if (value == 0) return 8;
  size_t rounded = 0;
  return KL_RoundAllocSize(value, &rounded) ? rounded : 0;
}

}  // namespace fixed_block_detail

CKL_FixedBlockAllocator::CKL_FixedBlockAllocator(size_t blocks_per_chunk, size_t block_size)
    : block_size_(fixed_block_detail::RoundUp8(block_size)),
      blocks_per_chunk_(fixed_block_detail::RoundUp8(blocks_per_chunk)) {}

CKL_FixedBlockAllocator::~CKL_FixedBlockAllocator() {
  while (first_) {
    Chunk* next = first_->next;
    KL_Free(first_);
    first_ = next;
  }
}

void CKL_FixedBlockAllocator::Release() { delete this; }

size_t CKL_FixedBlockAllocator::SetChunkSize(size_t size) {
  const size_t old = blocks_per_chunk_;
  if (const size_t rounded = fixed_block_detail::RoundUp8(size)) blocks_per_chunk_ = rounded;
  return old;
}

CKL_FixedBlockAllocator::Chunk* CKL_FixedBlockAllocator::NewChunk() {
  const size_t n = blocks_per_chunk_;
  if (n == 0 || block_size_ == 0 || !KL_CheckArraySize(n, block_size_ + 1)) return nullptr;
  auto* chunk = static_cast<Chunk*>(KL_AllocArray(sizeof(Chunk) + n * (block_size_ + 1), 1));
  if (!chunk) return nullptr;
  *chunk = {first_, n, n};
  std::memset(chunk->Flags(), 0, n);
  first_ = chunk;
  return chunk;
}

void* CKL_FixedBlockAllocator::Alloc(size_t size) {
  if (size > block_size_) return nullptr;
  Chunk* chunk = first_;
  while (chunk && chunk->free_count == 0) chunk = chunk->next;
  if (!chunk && !(chunk = NewChunk())) return nullptr;
  KL_BYTE* flags = chunk->Flags();
  size_t index = 0;
  while (flags[index]) ++index;
  flags[index] = 1;
  --chunk->free_count;
  return chunk->Blocks() + index * block_size_;
}

void CKL_FixedBlockAllocator::Free(void* block) {
  auto* address = static_cast<KL_BYTE*>(block);
  for (Chunk** link = &first_; *link; link = &(*link)->next) {
    Chunk* chunk = *link;
    KL_BYTE* area = chunk->Blocks();
    if (address < area || address >= area + chunk->blocks * block_size_) continue;
    const size_t offset = static_cast<size_t>(address - area);
    if (offset % block_size_) return;  // not the start of a block
    KL_BYTE& flag = chunk->Flags()[offset / block_size_];
    if (!flag) return;
    flag = 0;
    if (++chunk->free_count == chunk->blocks) {
      *link = chunk->next;
      KL_Free(chunk);
    }
    return;
  }
}
