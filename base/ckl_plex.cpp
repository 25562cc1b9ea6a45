#include "base/ckl_plex.h"

#include "base/kl_memory.h"

CKL_Plex* CKL_Plex::Create(CKL_Plex*& head, size_t count, size_t unit_size) {
  if (!KL_CheckArraySize(count, unit_size)) return nullptr;
  const size_t payload = count * unit_size;
  if (payload > KL_MAX_ALLOC_SIZE - sizeof(CKL_Plex)) return nullptr;
  auto* block = static_cast<CKL_Plex*>(KL_Alloc(sizeof(CKL_Plex) + payload));
  if (!block) return nullptr;
  block->next = head;
  head = block;
  return block;
}

void CKL_Plex::FreeDataChain(CKL_Plex* block) {
  while (block) {
    CKL_Plex* next = block->next;
    KL_Free(block);
    block = next;
  }
}
