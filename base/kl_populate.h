#ifndef BASE_KL_POPULATE_H_
#define BASE_KL_POPULATE_H_

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

// Asks the kernel to supply the pages of a fresh private or shared mapping
// for writing, one request per slice instead of a fault per page, without
// changing a byte: for the thread that is about to write them all itself.
// The request holds the address space's lock, which other threads' brk,
// mmap and mprotect wait for: the slices keep each wait short. AT must be
// page-aligned. False when the kernel does not take the request (older than
// Linux 5.14) or a slice failed; the rest then faults in as it is written.
inline bool KL_RequestPages(void* at, size_t bytes) {
#ifndef MADV_POPULATE_WRITE
  constexpr int MADV_POPULATE_WRITE = 23;
#endif
  auto* p = static_cast<char*>(at);
  constexpr size_t kSlice = size_t{256} << 10;
  for (size_t done = 0; done < bytes; done += kSlice) {
    const size_t n = bytes - done < kSlice ? bytes - done : kSlice;
    if (madvise(p + done, n, MADV_POPULATE_WRITE) != 0) return false;
  }
  return true;
}

// Faults in the pages of a fresh private or shared mapping for writing, as
// first writes would one by one, without changing a byte: other threads may
// draw into the pages meanwhile. AT must be page-aligned. False when the
// pages could not be asked for (nothing was populated), which on x86 only a
// failing page size query gives.
//
// On x86 each page takes a write fault of its own, which the kernel serves
// under the mapping's own lock for anonymous memory and memory files, but
// under the address space's for a System V segment: there, as with the
// kernel's populate request, every other thread's brk, mmap and mprotect
// waits behind the faults (at start-up the main thread growing its heap and
// loading libraries while its first window's buffers fill).
inline bool KL_PopulatePages(void* at, size_t bytes) {
  auto* p = static_cast<char*>(at);
#if defined(__x86_64__) || defined(__i386__)
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return false;
  // A locked OR of zero is a write the processor makes as one indivisible
  // step: a store of another thread to the byte lands wholly before or
  // after it, and is never undone. Written out, so that no compiler turns
  // the idempotent update into a read, which would fault in no page.
  for (size_t done = 0; done < bytes; done += static_cast<size_t>(page))
    asm volatile("lock orb $0, %0" : "+m"(p[done]) : : "memory");
  return true;
#else
  return KL_RequestPages(p, bytes);
#endif
}

#endif  // BASE_KL_POPULATE_H_
