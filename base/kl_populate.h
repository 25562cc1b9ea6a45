#ifndef BASE_KL_POPULATE_H_
#define BASE_KL_POPULATE_H_

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

// Faults in the pages of a fresh private or shared mapping for writing, as
// first writes would one by one, without writing. It goes in slices: a
// single request holds the address space's lock for milliseconds, and every
// other thread's mapping, and the faults queued behind it, wait that long.
// AT must be page-aligned. False when the kernel does not take the request
// (nothing was populated).
inline bool KL_PopulatePages(void* at, size_t bytes) {
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;
#endif
  constexpr size_t kSlice = size_t{256} << 10;
  auto* p = static_cast<char*>(at);
  for (size_t done = 0; done < bytes; done += kSlice) {
    const size_t n = bytes - done < kSlice ? bytes - done : kSlice;
    if (madvise(p + done, n, MADV_POPULATE_WRITE) != 0) return false;
  }
  return true;
}

#endif  // BASE_KL_POPULATE_H_
