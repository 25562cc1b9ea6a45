#include "shell/startup/reader_heapwarmup.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// The kernel fills the pages in without writing to them, so the allocator
// and the main thread may use the memory meanwhile; a write of ours would
// race theirs.
// Each request holds the address space's lock for reading, and the main
// thread's brk and mmap (its heap growing, a new thread's stack, the display
// library's buffers) wait for it. Such a waiter is woken as a request ends,
// but the next request would take the lock again before it runs, and so on
// until the kernel hands the lock over after a wait of its own: the waiter
// waited for the whole work (connecting to the display took 2.3 ms instead
// of 1). A short pause after each slice lets it in.
// A slice that fails (the heap was trimmed below it, or the kernel is too
// old for the request) ends the work; the main thread faults the rest in
// itself.
void Populate(uintptr_t from, uintptr_t to) {
  constexpr uintptr_t kSlice = uintptr_t{64} << 10;
  constexpr timespec kPause = {0, 20'000};
  // The pause as asked, not the default 50 microseconds later.
  prctl(PR_SET_TIMERSLACK, 1'000UL, 0UL, 0UL, 0UL);
  for (uintptr_t at = from; at < to; at += kSlice) {
    const uintptr_t n = to - at < kSlice ? to - at : kSlice;
    if (madvise(reinterpret_cast<void*>(at), n, MADV_POPULATE_WRITE) != 0) return;
    if (at + n < to) nanosleep(&kPause, nullptr);
  }
}

// A block allocated and freed at once, which the compiler must not leave out
// as having no effect: its effect is on the allocator.
void MakeAndFree(size_t bytes) {
  void* volatile block = std::malloc(bytes);
  std::free(block);
}

}  // namespace

Reader_HeapWarmUp::Reader_HeapWarmUp(size_t bytes) {
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || bytes == 0 || bytes > (size_t{16} << 20)) return;
  // The allocator maps a block this large apart from the heap, and once
  // such a block is freed it takes blocks up to that size from the heap
  // and trims the heap only past twice that: what the run's first large
  // buffers make it do later anyway. One block of BYTES then extends the
  // heap at once; freed, it joins the heap's free top, which stays. When
  // the break has not moved (another allocator, other settings) nothing is
  // done beyond faulting in the free top there is.
  MakeAndFree(bytes + static_cast<size_t>(page));
  const auto old_break = reinterpret_cast<uintptr_t>(sbrk(0));
  const size_t top = mallinfo2().keepcost;
  if (top > old_break) return;
  const uintptr_t start = (old_break - top) & ~static_cast<uintptr_t>(page - 1);
  MakeAndFree(bytes);
  // No more than BYTES, however large a free top the heap had already.
  const auto end = std::min(reinterpret_cast<uintptr_t>(sbrk(0)), start + bytes);
  if (end <= start) return;
  try {
    thread_ = std::thread(Populate, start, end);
  } catch (const std::system_error&) {
    // No thread: the pages fault in as they are first used.
  }
}

Reader_HeapWarmUp::~Reader_HeapWarmUp() { Wait(); }

void Reader_HeapWarmUp::Wait() {
  if (!thread_.joinable()) return;
  thread_.join();
  done_ = true;
}
