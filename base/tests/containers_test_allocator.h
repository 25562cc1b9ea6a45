// A default memory manager for container tests: counts live blocks and the
// bytes asked for, and fails requests on demand. Install it before the
// containers under test are made.
#ifndef BASE_TESTS_CONTAINERS_TEST_ALLOCATOR_H_
#define BASE_TESTS_CONTAINERS_TEST_ALLOCATOR_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/kl_memory.h"

class ScopedTestAllocator {
 public:
  ScopedTestAllocator() {
    system_ = {Alloc, AllocDebug, Realloc, ReallocDebug, Free, this};
    KL_InitMemoryMgr(&mgr_, &system_);
    previous_ = KL_GetDefaultMemoryMgr();
    KL_SetDefaultMemoryMgr(&mgr_);
  }
  ~ScopedTestAllocator() { KL_SetDefaultMemoryMgr(previous_); }
  ScopedTestAllocator(const ScopedTestAllocator&) = delete;
  ScopedTestAllocator& operator=(const ScopedTestAllocator&) = delete;

  // Every allocation or reallocation from now on fails (true) or succeeds.
  void FailAll(bool fail) {
    successes_left_ = fail ? 0 : -1;
    fail_only_ = -1;
  }
  // The next n requests succeed, the ones after fail.
  void FailAfter(int n) { successes_left_ = n; }
  // Only the request after the next n fails; the ones before and after
  // succeed.
  void FailOnly(int n) {
    successes_left_ = -1;
    fail_only_ = n;
  }
  int live() const { return live_; }
  int requests() const { return requests_; }
  // The sum of every size asked for (a reallocation counts at its new size),
  // whether granted or refused.
  size_t requested_bytes() const { return requested_bytes_; }

 private:
  bool Permit(size_t size) {
    ++requests_;
    // Saturates: refused requests near the address space's size must not
    // wrap the sum below a test's bound.
    requested_bytes_ = size > SIZE_MAX - requested_bytes_ ? SIZE_MAX : requested_bytes_ + size;
    if (fail_only_ >= 0) return fail_only_-- != 0;
    if (successes_left_ == 0) return false;
    if (successes_left_ > 0) --successes_left_;
    return true;
  }
  static ScopedTestAllocator* Self(IKL_SystemMgr* t) {
    return static_cast<ScopedTestAllocator*>(t->user);
  }
  static void* Alloc(IKL_SystemMgr* t, size_t size, KL_DWORD) {
    ScopedTestAllocator* self = Self(t);
    if (!self->Permit(size)) return nullptr;
    void* block = std::malloc(size);
    if (block) ++self->live_;
    return block;
  }
  static void* AllocDebug(IKL_SystemMgr* t, size_t size, KL_DWORD flags, const char*, int) {
    return Alloc(t, size, flags);
  }
  static void* Realloc(IKL_SystemMgr* t, void* block, size_t size, KL_DWORD) {
    ScopedTestAllocator* self = Self(t);
    if (!self->Permit(size)) return nullptr;
    return std::realloc(block, size);
  }
  static void* ReallocDebug(IKL_SystemMgr* t, void* block, size_t size, KL_DWORD flags, const char*,
                            int) {
    return Realloc(t, block, size, flags);
  }
  static void Free(IKL_SystemMgr* t, void* block, KL_DWORD) {
    if (block) --Self(t)->live_;
    std::free(block);
  }

  IKL_SystemMgr system_;
  CKL_MemoryMgr mgr_;
  CKL_MemoryMgr* previous_ = nullptr;
  int successes_left_ = -1;
  int fail_only_ = -1;
  int live_ = 0;
  int requests_ = 0;
  size_t requested_bytes_ = 0;
};

#endif  // BASE_TESTS_CONTAINERS_TEST_ALLOCATOR_H_
