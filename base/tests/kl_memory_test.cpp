#include "base/kl_memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// A system allocator that records requests and can be told to fail.
struct CountingSystem {
  IKL_SystemMgr table;
  int allocs = 0;
  int reallocs = 0;
  int frees = 0;
  bool fail = false;
  std::vector<KL_DWORD> flags_seen;
};

CountingSystem* Self(IKL_SystemMgr* t) { return static_cast<CountingSystem*>(t->user); }

void* CountAlloc(IKL_SystemMgr* t, size_t size, KL_DWORD flags) {
  Self(t)->allocs++;
  Self(t)->flags_seen.push_back(flags);
  return Self(t)->fail ? nullptr : std::malloc(size);
}
void* CountAllocDebug(IKL_SystemMgr* t, size_t size, KL_DWORD flags, const char*, int) {
  return CountAlloc(t, size, flags);
}
void* CountRealloc(IKL_SystemMgr* t, void* block, size_t size, KL_DWORD flags) {
  Self(t)->reallocs++;
  return Self(t)->fail ? nullptr : std::realloc(block, size);
}
void* CountReallocDebug(IKL_SystemMgr* t, void* block, size_t size, KL_DWORD flags, const char*,
                        int) {
  return CountRealloc(t, block, size, flags);
}
void CountFree(IKL_SystemMgr* t, void* block, KL_DWORD) {
  Self(t)->frees++;
  std::free(block);
}

class MemoryMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys_.table = {CountAlloc, CountAllocDebug, CountRealloc, CountReallocDebug, CountFree, &sys_};
    KL_InitMemoryMgr(&mgr_, &sys_.table);
    old_ = KL_GetDefaultMemoryMgr();
    KL_SetDefaultMemoryMgr(&mgr_);
  }
  void TearDown() override { KL_SetDefaultMemoryMgr(old_); }

  CountingSystem sys_;
  CKL_MemoryMgr mgr_;
  CKL_MemoryMgr* old_ = nullptr;
};

TEST_F(MemoryMgrTest, ArraySizeCheckRejectsZeroAndOverflowWithoutAsking) {
  struct Case {
    size_t count, unit;
    bool ok;
  } cases[] = {
      {0, 16, false},        {16, 0, false},         {0x10000, 0x8000, false},
      {0x7fffffff, 1, true}, {0x80000000, 1, false}, {1, 0x7fffffff, true},
      {0x3fffffff, 2, true}, {0x40000000, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KL_CheckArraySize(c.count, c.unit), c.ok) << c.count << " x " << c.unit;
  }
  EXPECT_EQ(KL_AllocArray(0, 16), nullptr);
  EXPECT_EQ(KL_AllocArray(16, 0), nullptr);
  EXPECT_EQ(KL_AllocArray(0x10000, 0x8000), nullptr);
  EXPECT_EQ(sys_.allocs, 0);
}

TEST_F(MemoryMgrTest, NullBlockReallocIsAlloc) {
  void* p = KL_Realloc(nullptr, 10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(sys_.allocs, 1);
  EXPECT_EQ(sys_.reallocs, 0);
  void* q = KL_ReallocArray(nullptr, 4, 4);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(sys_.allocs, 2);
  KL_Free(p);
  KL_Free(q);
  EXPECT_EQ(sys_.frees, 2);
}

TEST_F(MemoryMgrTest, FailedReallocKeepsOldBlock) {
  char* p = static_cast<char*>(KL_Alloc(8));
  std::memcpy(p, "abcdefg", 8);
  sys_.fail = true;
  EXPECT_EQ(KL_Realloc(p, 1 << 20), nullptr);
  EXPECT_EQ(KL_ReallocArray(p, 0x10000, 0x8000), nullptr);
  EXPECT_STREQ(p, "abcdefg");
  sys_.fail = false;
  KL_Free(p);
}

TEST_F(MemoryMgrTest, FreeOfNullDoesNothing) {
  KL_Free(nullptr);
  EXPECT_EQ(sys_.frees, 0);
}

TEST_F(MemoryMgrTest, FlagsPassThrough) {
  KL_Free(KL_Alloc(4, KL_MEM_NONLEAVE));
  ASSERT_EQ(sys_.flags_seen.size(), 1u);
  EXPECT_EQ(sys_.flags_seen[0], KL_MEM_NONLEAVE);
}

TEST_F(MemoryMgrTest, AllocatorInterfaceGoesThroughManager) {
  IKL_Allocator* a = KL_GetDefaultAllocator();
  EXPECT_EQ(a->mgr, &mgr_);
  void* p = a->Alloc(a, 32);
  ASSERT_NE(p, nullptr);
  a->Free(a, p);
  EXPECT_EQ(sys_.allocs, 1);
  EXPECT_EQ(sys_.frees, 1);
}

struct Heaped : CKL_Object {
  int value = 7;
};

TEST_F(MemoryMgrTest, ObjectNewReturnsNullInsteadOfThrowing) {
  sys_.fail = true;
  Heaped* h = new Heaped;
  EXPECT_EQ(h, nullptr);
  sys_.fail = false;
  h = new Heaped;
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->value, 7);
  delete h;
  Heaped* arr = new Heaped[3];
  ASSERT_NE(arr, nullptr);
  delete[] arr;
  EXPECT_EQ(sys_.allocs, sys_.frees + 1);  // the failed one was never freed
}

// Modules set the manager as they start while other threads already
// allocate: a thread sees either manager, never a torn one, and each block
// goes back through a working manager. The default path takes no lock, so
// several threads allocating at once must share nothing unsynchronised in it
// (a thread-sanitizer build reports the unsynchronised pointer this once
// was).
TEST(MemoryMgrThreads, SettingTheManagerWhileThreadsAllocate) {
  CKL_MemoryMgr* const old = KL_GetDefaultMemoryMgr();
  CKL_MemoryMgr own;
  KL_InitMemoryMgr(&own, KL_GetDefaultSystemMgr());
  constexpr int kWorkers = 4;
  std::atomic<int> running{kWorkers};
  std::atomic<int> failed{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < 5000; ++i) {
        auto* block = static_cast<unsigned char*>(KL_Alloc(16 + (i + w) % 64, 0));
        if (!block) {
          failed.fetch_add(1);
          continue;
        }
        block[0] = static_cast<unsigned char>(w);
        block = static_cast<unsigned char*>(KL_Realloc(block, 200, 0));
        if (!block || block[0] != w) failed.fetch_add(1);
        KL_Free(block, 0);
      }
      running.fetch_sub(1);
    });
  }
  while (running.load() > 0) {
    KL_SetDefaultMemoryMgr(&own);
    KL_SetDefaultMemoryMgr(old);
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(KL_GetDefaultMemoryMgr(), old);
}

TEST(ScopedLockTest, RecursiveAndNullSafe) {
  CKL_CriticalSection cs;
  {
    KL_ScopedLock a(&cs);
    KL_ScopedLock b(&cs);  // recursive entry on one thread
    KL_ScopedLock none(nullptr);
  }
  EXPECT_TRUE(cs.TryEnter());
  cs.Leave();
  KL_DeleteCriticalSection(&cs);
}

}  // namespace
