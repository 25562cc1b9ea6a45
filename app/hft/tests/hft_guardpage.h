// A plug-in record of 8 bytes (its size field 8, then 4 filler bytes) at
// the very end of readable memory: the page after it is PROT_NONE, so an
// adapter that reads past the record's size faults.
#ifndef APP_HFT_TESTS_HFT_GUARDPAGE_H_
#define APP_HFT_TESTS_HFT_GUARDPAGE_H_

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hft_test {

class GuardedRecord {
 public:
  GuardedRecord() : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    void* block =
        mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return;
    base_ = static_cast<char*>(block);
    if (mprotect(base_ + page_, page_, PROT_NONE) != 0) return;
    at_ = base_ + page_ - 8;
    const int32_t size = 8;
    std::memcpy(at_, &size, sizeof(size));
    std::memset(at_ + 4, 0xAB, 4);
  }
  ~GuardedRecord() {
    if (base_) munmap(base_, 2 * page_);
  }
  GuardedRecord(const GuardedRecord&) = delete;
  GuardedRecord& operator=(const GuardedRecord&) = delete;

  // Null when the pages could not be set up.
  template <typename Record>
  const Record* As() const {
    return reinterpret_cast<const Record*>(at_);
  }

 private:
  size_t page_;
  char* base_ = nullptr;
  char* at_ = nullptr;
};

}  // namespace hft_test

#endif  // APP_HFT_TESTS_HFT_GUARDPAGE_H_
