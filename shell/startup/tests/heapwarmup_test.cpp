#include "shell/startup/reader_heapwarmup.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

// Whether the kernel fills pages in on request (Linux 5.14 and later).
bool KernelPopulates() {
  const long page = sysconf(_SC_PAGESIZE);
  void* p = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  const bool ok = madvise(p, page, MADV_POPULATE_WRITE) == 0;
  munmap(p, page);
  return ok;
}

long ThreadMinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Runs in a process of its own: the warm-up changes how the process's
// allocator places and trims its blocks.
// Exit codes: 0 as expected, 1 nothing faulted in, 2 the start-up's
// allocations still fault, 3 fresh memory no longer reads as zero.
[[noreturn]] void WarmUpThenAllocateLikeTheStart() {
  constexpr size_t kPad = size_t{2} << 20;
  Reader_HeapWarmUp warm_up(kPad);
  if (!warm_up.Started()) std::_Exit(1);
  warm_up.Wait();
  const long before = ThreadMinorFaults();
  // A large block freed first: its free lets the allocator trim the heap's
  // top, which must keep the faulted-in pad.
  void* large = std::malloc(96 << 10);
  std::memset(large, 1, 96 << 10);
  std::free(large);
  // Then 1.5 MB in the small blocks the start makes, written whole, and
  // zeroed ones the allocator takes as already clear when they are fresh.
  std::vector<void*> blocks;
  size_t nonzero = 0;
  for (int i = 0; i < 384; ++i) {
    blocks.push_back(std::malloc(2000));
    std::memset(blocks.back(), 0xA5, 2000);
    auto* zeroed = static_cast<unsigned char*>(std::calloc(1, 2000));
    for (int j = 0; j < 2000; ++j) nonzero += zeroed[j] != 0;
    blocks.push_back(zeroed);
  }
  const long faults = ThreadMinorFaults() - before;
  for (void* b : blocks) std::free(b);
  std::fprintf(stderr, "faults %ld nonzero %zu\n", faults, nonzero);
  // Without the warm-up these touches take about 400 faults.
  if (faults > 40) std::_Exit(2);
  if (nonzero != 0) std::_Exit(3);
  std::_Exit(0);
}

TEST(HeapWarmUp, TheStartsAllocationsFindTheirPagesFaultedInAndClear) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitiser's allocator does not grow the heap";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitiser's allocator does not grow the heap";
#endif
#endif
  if (!KernelPopulates()) GTEST_SKIP() << "this kernel does not fill pages in on request";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WarmUpThenAllocateLikeTheStart(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
