// Chained allocation blocks for containers that hand out fixed-size records.
#ifndef BASE_CKL_PLEX_H_
#define BASE_CKL_PLEX_H_

#include <cstddef>

// One block from the memory manager: a link to the next block of the same
// chain, then the payload. A chain is referred to by its most recent block.
struct CKL_Plex {
  CKL_Plex* next;

  // Borrowed: the payload, valid until the chain is freed.
  void* data() { return this + 1; }

  // Allocates a block of count x unit_size payload bytes (not cleared) and
  // links it in front of the chain head refers to; head then refers to it.
  // Returns the block; null, with head unchanged, when the size overflows or
  // memory runs out. Release the chain with FreeDataChain.
  static CKL_Plex* Create(CKL_Plex*& head, size_t count, size_t unit_size);
  // Frees block and every block after it. A null block is ignored.
  static void FreeDataChain(CKL_Plex* block);
};

#endif  // BASE_CKL_PLEX_H_
