// The heap the start-up fills, grown at once and faulted in beside it.
#ifndef SHELL_STARTUP_READER_HEAPWARMUP_H_
#define SHELL_STARTUP_READER_HEAPWARMUP_H_

#include <cstddef>
#include <thread>

// Grows the main heap by BYTES at once and faults the new pages in for
// writing on a thread of its own, so that the calling thread's first
// touches of the memory it allocates next do not each stop for the kernel.
// Faulting in writes nothing: the pages read as zero, or as whatever the
// allocator and its callers have put there meanwhile.
//
// To that end the allocator is shown one freed block larger than BYTES
// first: from then on it takes blocks up to that size from the heap and
// keeps up to twice that free at the heap's top, as the run's first large
// buffers would make it do later anyway. Call once, from the main thread,
// early in main().
//
// When the heap cannot be grown that way (another allocator, other
// settings), only its free top is faulted in; when no thread can be had,
// nothing is and the start goes on as it would have; when the thread is
// late, the calling thread faults in what it reaches first itself.
class Reader_HeapWarmUp {
 public:
  explicit Reader_HeapWarmUp(size_t bytes);
  ~Reader_HeapWarmUp();  // waits for the thread
  Reader_HeapWarmUp(const Reader_HeapWarmUp&) = delete;
  Reader_HeapWarmUp& operator=(const Reader_HeapWarmUp&) = delete;

  // True while or after the new pages were being faulted in.
  bool Started() const { return thread_.joinable() || done_; }
  // Waits until the pages are faulted in (at once when nothing started).
  void Wait();

 private:
  std::thread thread_;
  bool done_ = false;
};

#endif  // SHELL_STARTUP_READER_HEAPWARMUP_H_
