// Address-space reservation for the collector's pools: reserve without
// committing, commit and decommit runs of pages, release the reservation.
// Committed pages read as zero until written; a decommitted page reads as
// zero again once it is committed anew.
#ifndef JS_ENGINE_JS_PAGES_H_
#define JS_ENGINE_JS_PAGES_H_

#include <cstddef>

// Reserves `size` bytes of address space, page-aligned, not yet usable.
// Returns the base, or null when the address space cannot be reserved
// (errno tells why). Release with ReleasePages.
void* ReservePages(size_t size);

// Makes base + offset .. + size readable and writable. 0 on success, 1 on
// failure (errno tells why).
int CommitPages(void* base, size_t offset, size_t size);

// Gives committed pages their memory now, in one call, instead of one fault
// per page at the first write. Only a hint: nothing happens where the
// system cannot do it.
void PrefaultPages(void* base, size_t offset, size_t size);

// Returns the pages' memory to the system and makes them inaccessible.
// 0 on success, 1 on failure.
int DecommitPages(void* base, size_t offset, size_t size);

// Frees the whole reservation of `size` bytes made by ReservePages. The size
// is needed because the system releases ranges, not reservations. 0 on
// success, 1 on failure.
int ReleasePages(void* base, size_t size);

#endif  // JS_ENGINE_JS_PAGES_H_
