// What the chained hash maps (CKL_MapPtrToPtr, CKL_MapByteStringToPtr)
// share, written once over their association type: the zeroed bucket table,
// the association blocks with their free list, rehashing into a new table
// and the walk in bucket order. Each map keeps its own key type, hash and
// association layout, and constructs or releases its keys itself.
//
// An Assoc has at least `Assoc* next`. A new map of this kind keeps the
// class and its public members and calls these steps from its own.
#ifndef BASE_CKL_CHAINEDMAP_IMP_H_
#define BASE_CKL_CHAINEDMAP_IMP_H_

#include <cstring>

#include "base/ckl_plex.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

namespace ckl_chainedmap {

// A table of size empty buckets, or null when memory runs out.
template <typename Assoc>
Assoc** NewTable(KL_UINT32 size) {
  auto** table = static_cast<Assoc**>(KL_AllocArray(size, sizeof(Assoc*)));
  if (table) std::memset(table, 0, size * sizeof(Assoc*));
  return table;
}

// Takes an association off the free list, first filling the list from a
// new block of block_size when it is empty; null when memory runs out. The
// association's fields other than next are as the last user left them.
template <typename Assoc>
Assoc* TakeAssoc(Assoc*& free_list, CKL_Plex*& blocks, KL_INT32 block_size) {
  if (!free_list) {
    CKL_Plex* block = CKL_Plex::Create(blocks, static_cast<size_t>(block_size), sizeof(Assoc));
    if (!block) return nullptr;
    // Pushed from the end so that the block's first association comes out
    // first.
    auto* assocs = static_cast<Assoc*>(block->data());
    for (KL_INT32 i = block_size - 1; i >= 0; --i) {
      assocs[i].next = free_list;
      free_list = &assocs[i];
    }
  }
  Assoc* assoc = free_list;
  free_list = assoc->next;
  return assoc;
}

template <typename Assoc>
void GiveBackAssoc(Assoc* assoc, Assoc*& free_list) {
  assoc->next = free_list;
  free_list = assoc;
}

// Moves every association of from into to, at the head of the bucket that
// place(assoc) answers (and records); from keeps no association.
template <typename Assoc, typename Place>
void Rehash(Assoc** from, KL_UINT32 from_size, Assoc** to, Place place) {
  for (KL_UINT32 b = 0; b < from_size; ++b) {
    for (Assoc* assoc = from[b]; assoc;) {
      Assoc* next = assoc->next;
      const KL_UINT32 bucket = place(assoc);
      assoc->next = to[bucket];
      to[bucket] = assoc;
      assoc = next;
    }
  }
}

// The link that points at the first association of bucket that matches,
// or null.
template <typename Assoc, typename Matches>
Assoc** FindLink(Assoc** table, KL_UINT32 bucket, Matches matches) {
  for (Assoc** link = &table[bucket]; *link; link = &(*link)->next) {
    if (matches(**link)) return link;
  }
  return nullptr;
}

// The association after assoc (which sits in bucket) in bucket order, or
// null after the last.
template <typename Assoc>
Assoc* NextInOrder(Assoc* const* table, KL_UINT32 table_size, const Assoc* assoc,
                   KL_UINT32 bucket) {
  Assoc* next = assoc->next;
  for (KL_UINT32 b = bucket + 1; !next && b < table_size; ++b) next = table[b];
  return next;
}

// The first association in bucket order, or null.
template <typename Assoc>
Assoc* FirstInOrder(Assoc* const* table, KL_UINT32 table_size) {
  Assoc* assoc = nullptr;
  for (KL_UINT32 b = 0; b < table_size && !assoc; ++b) assoc = table[b];
  return assoc;
}

}  // namespace ckl_chainedmap

#endif  // BASE_CKL_CHAINEDMAP_IMP_H_
