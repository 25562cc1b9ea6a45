#include "xfa/foundation/base/ckl_blockallocators_imp.h"

CKL_ArenaBlockAllocator::~CKL_ArenaBlockAllocator() {
  while (first_) {
    Chunk* next = first_->next;
    KL_Free(first_);
    first_ = next;
  }
}

void CKL_ArenaBlockAllocator::Release() { delete this; }

size_t CKL_ArenaBlockAllocator::SetChunkSize(size_t size) {
  const size_t old = chunk_size_;
  chunk_size_ = size;
  return old;
}

void* CKL_ArenaBlockAllocator::Alloc(size_t size) {
  if (!KL_RoundAllocSize(size, &size)) return nullptr;
  if (!last_ || last_->free < size) {
    size_t capacity = size > chunk_size_ ? size : chunk_size_;
    if (!KL_RoundAllocSize(capacity, &capacity) || capacity > KL_MAX_ALLOC_SIZE - sizeof(Chunk)) {
      return nullptr;
    }
    auto* chunk = static_cast<Chunk*>(KL_AllocArray(sizeof(Chunk) + capacity, 1));
    if (!chunk) return nullptr;
    *chunk = {nullptr, capacity, capacity};
    (last_ ? last_->next : first_) = chunk;
    last_ = chunk;
  }
  KL_BYTE* block = reinterpret_cast<KL_BYTE*>(last_ + 1) + (last_->capacity - last_->free);
  last_->free -= size;
  used_size_ += size;
  return block;
}
