#include "xfa/foundation/base/ikl_blockallocator.h"

#include "xfa/foundation/base/ckl_blockallocators_imp.h"

IKL_BlockAllocator* KL_CreateAllocator(KL_INT32 kind, size_t chunk_size, size_t block_size) {
  switch (kind) {
    case KL_ALLOCATOR_DEFAULT:
      return new CKL_DefaultBlockAllocator;
    case KL_ALLOCATOR_ARENA:
      return new CKL_ArenaBlockAllocator(chunk_size);
    case KL_ALLOCATOR_FIXEDBLOCK:
      return new CKL_FixedBlockAllocator(chunk_size, block_size);
    case KL_ALLOCATOR_VARIABLE:
      return new CKL_VariableBlockAllocator(chunk_size);
    default:
      return nullptr;
  }
}

void CKL_DefaultBlockAllocator::Release() { delete this; }

void* CKL_DefaultBlockAllocator::Alloc(size_t size) { return KL_AllocArray(size, 1); }

void CKL_DefaultBlockAllocator::Free(void* block) { KL_Free(block); }
