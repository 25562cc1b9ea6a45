#include "base/kl_populate.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>

namespace {

long ThreadMinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Populating leaves every byte as it was, drawn or still zero, and the
// writes that follow take no fault of their own: pages read in (or mapped
// to the shared zero page) would fault again at their first write.
TEST(PopulatePages, FaultsEveryPageInForWritingAndKeepsItsBytes) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  constexpr size_t kPages = 257;  // under a huge page's size
  const size_t bytes = kPages * page;
  const struct {
    const char* name;
    int flags;
  } kMappings[] = {
      {"private", MAP_PRIVATE | MAP_ANONYMOUS},
      {"shared", MAP_SHARED | MAP_ANONYMOUS},
  };
  for (const auto& mapping : kMappings) {
    SCOPED_TRACE(mapping.name);
    void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, mapping.flags, -1, 0);
    ASSERT_NE(at, MAP_FAILED);
    auto* p = static_cast<unsigned char*>(at);
    // Every third page drawn into already, where the populating touches.
    for (size_t i = 0; i < kPages; i += 3) p[i * page] = p[i * page + 1] = 0xA5;
    ASSERT_TRUE(KL_PopulatePages(at, bytes));
    const long before = ThreadMinorFaults();
    for (size_t i = 0; i < kPages; ++i) p[i * page + page - 1] = 0x5A;
    EXPECT_LE(ThreadMinorFaults() - before, 2);
    size_t changed = 0;
    for (size_t i = 0; i < kPages; ++i) {
      const unsigned char drawn = i % 3 == 0 ? 0xA5 : 0;
      changed += p[i * page] != drawn || p[i * page + 1] != drawn;
    }
    EXPECT_EQ(changed, 0u);
    munmap(at, bytes);
  }
}

}  // namespace
