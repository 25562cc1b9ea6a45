#include "js/engine/js_pages.h"

#include <sys/mman.h>

void* ReservePages(size_t size) {
  if (size == 0) return nullptr;
  void* base = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return base == MAP_FAILED ? nullptr : base;
}

int CommitPages(void* base, size_t offset, size_t size) {
  if (!base) return 1;
  return mprotect(static_cast<char*>(base) + offset, size, PROT_READ | PROT_WRITE) == 0 ? 0 : 1;
}

void PrefaultPages(void* base, size_t offset, size_t size) {
#ifdef MADV_POPULATE_WRITE
  if (base && size) madvise(static_cast<char*>(base) + offset, size, MADV_POPULATE_WRITE);
#else
  (void)base;
  (void)offset;
  (void)size;
#endif
}

int DecommitPages(void* base, size_t offset, size_t size) {
  if (!base) return 1;
  char* start = static_cast<char*>(base) + offset;
  if (size == 0) return 0;
  // MADV_DONTNEED drops the contents (private anonymous pages come back as
  // zero); PROT_NONE makes a stray access fault instead of recommitting.
  if (madvise(start, size, MADV_DONTNEED) != 0) return 1;
  return mprotect(start, size, PROT_NONE) == 0 ? 0 : 1;
}

int ReleasePages(void* base, size_t size) {
  if (!base) return 1;
  return munmap(base, size) == 0 ? 0 : 1;
}
