#include <limits>

#include "xfa/foundation/base/ckl_blockallocators_imp.h"

CKL_VariableBlockAllocator::~CKL_VariableBlockAllocator() {
  while (first_) {
    Chunk* next = first_->next;
    KL_Free(first_);
    first_ = next;
  }
}

void CKL_VariableBlockAllocator::Release() { delete this; }

size_t CKL_VariableBlockAllocator::SetChunkSize(size_t size) {
  const size_t old = chunk_size_;
  chunk_size_ = size;
  return old;
}

CKL_VariableBlockAllocator::Chunk* CKL_VariableBlockAllocator::NewChunk(size_t capacity) {
  constexpr size_t kOverhead = sizeof(Chunk) + 2 * sizeof(BlockHeader);
  if (!KL_RoundAllocSize(capacity, &capacity) ||
      capacity > static_cast<size_t>(std::numeric_limits<KL_INT32>::max()) - kOverhead) {
    return nullptr;
  }
  auto* chunk = static_cast<Chunk*>(KL_AllocArray(kOverhead + capacity, 1));
  if (!chunk) return nullptr;
  *chunk = {nullptr, capacity, capacity};
  BlockHeader* block = chunk->First();
  *block = {static_cast<KL_INT32>(capacity), 0};
  *block->Next() = {0, 1};
  Chunk** link = &first_;
  while (*link) link = &(*link)->next;
  *link = chunk;
  return chunk;
}

void* CKL_VariableBlockAllocator::Alloc(size_t size) {
  // A data size of 0 marks the end of a chunk's chain, so the least block
  // holds 8 bytes.
  if (size == 0) size = 8;
  if (!KL_RoundAllocSize(size, &size) ||
      size > static_cast<size_t>(std::numeric_limits<KL_INT32>::max())) {
    return nullptr;
  }
  BlockHeader* found = nullptr;
  Chunk* owner = nullptr;
  for (Chunk* chunk = first_; chunk && !found; chunk = chunk->next) {
    if (chunk->free < size) continue;
    for (BlockHeader* block = chunk->First(); block->size; block = block->Next()) {
      if (!block->used && static_cast<size_t>(block->size) >= size) {
        found = block;
        owner = chunk;
        break;
      }
    }
  }
  if (!found) {
    owner = NewChunk(size > chunk_size_ ? size : chunk_size_);
    if (!owner) return nullptr;
    found = owner->First();
  }
  const auto want = static_cast<KL_INT32>(size);
  if (found->size > want + static_cast<KL_INT32>(sizeof(BlockHeader))) {
    const KL_INT32 rest = found->size - want - static_cast<KL_INT32>(sizeof(BlockHeader));
    found->size = want;
    *found->Next() = {rest, 0};
    owner->free -= size + sizeof(BlockHeader);
  } else {
    owner->free -= static_cast<size_t>(found->size);
  }
  found->used = 1;
  return found + 1;
}

void CKL_VariableBlockAllocator::Free(void* block) {
  auto* address = static_cast<KL_BYTE*>(block);
  for (Chunk** link = &first_; *link; link = &(*link)->next) {
    Chunk* chunk = *link;
    if (address < reinterpret_cast<KL_BYTE*>(chunk->First() + 1) || address >= chunk->DataEnd()) {
      continue;
    }
    BlockHeader* previous = nullptr;
    BlockHeader* target = chunk->First();
    while (target->size && reinterpret_cast<KL_BYTE*>(target + 1) != address) {
      previous = target;
      target = target->Next();
    }
    if (!target->size || !target->used) return;  // not a block start, or already free
    target->used = 0;
    chunk->free += static_cast<size_t>(target->size);
    BlockHeader* start = previous && !previous->used ? previous : target;
    for (BlockHeader* next = start->Next(); next->size && !next->used; next = start->Next()) {
      start->size += static_cast<KL_INT32>(sizeof(BlockHeader)) + next->size;
      chunk->free += sizeof(BlockHeader);
    }
    if (chunk->free == chunk->capacity) {
      *link = chunk->next;
      KL_Free(chunk);
    }
    return;
  }
}
