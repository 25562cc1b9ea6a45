// The four allocator kinds: the documented edge cases read with 8-byte
// granularity, and random Alloc/Free sequences checked against a model.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "base/kl_memory.h"
#include "xfa/foundation/base/ikl_blockallocator.h"

namespace {

struct AllocatorDeleter {
  void operator()(IKL_BlockAllocator* a) const { a->Release(); }
};
using AllocatorPtr = std::unique_ptr<IKL_BlockAllocator, AllocatorDeleter>;

AllocatorPtr Make(KL_INT32 kind, size_t chunk, size_t block) {
  return AllocatorPtr(KL_CreateAllocator(kind, chunk, block));
}

// Counts the blocks the default memory manager has outstanding.
class CountingHeap {
 public:
  CountingHeap() {
    table_ = {Alloc, AllocDebug, Realloc, ReallocDebug, Free, this};
    KL_InitMemoryMgr(&mgr_, &table_);
    old_ = KL_GetDefaultMemoryMgr();
    KL_SetDefaultMemoryMgr(&mgr_);
  }
  ~CountingHeap() { KL_SetDefaultMemoryMgr(old_); }
  long live = 0;

 private:
  static CountingHeap* Self(IKL_SystemMgr* t) { return static_cast<CountingHeap*>(t->user); }
  static void* Realloc(IKL_SystemMgr* t, void* block, size_t size, KL_DWORD) {
    void* result = std::realloc(block, size);
    if (!block && result) Self(t)->live++;
    return result;
  }
  static void* Alloc(IKL_SystemMgr* t, size_t size, KL_DWORD flags) {
    return Realloc(t, nullptr, size, flags);
  }
  static void* AllocDebug(IKL_SystemMgr* t, size_t size, KL_DWORD flags, const char*, int) {
    return Alloc(t, size, flags);
  }
  static void* ReallocDebug(IKL_SystemMgr* t, void* block, size_t size, KL_DWORD flags, const char*,
                            int) {
    return Realloc(t, block, size, flags);
  }
  static void Free(IKL_SystemMgr* t, void* block, KL_DWORD) {
    if (block) Self(t)->live--;
    std::free(block);
  }

  IKL_SystemMgr table_{};
  CKL_MemoryMgr mgr_{};
  CKL_MemoryMgr* old_ = nullptr;
};

TEST(BlockAllocatorTest, KindsAndSizes) {
  EXPECT_EQ(KL_CreateAllocator(4, 0, 0), nullptr);
  EXPECT_EQ(KL_CreateAllocator(-1, 0, 0), nullptr);
  auto fixed = Make(KL_ALLOCATOR_FIXEDBLOCK, 30, 10);
  EXPECT_EQ(fixed->GetBlockSize(), 16u);
  EXPECT_EQ(fixed->GetChunkSize(), 32u);
  EXPECT_NE(fixed->Alloc(13), nullptr);
  EXPECT_EQ(fixed->Alloc(17), nullptr);
  EXPECT_EQ(fixed->SetChunkSize(9), 32u);
  EXPECT_EQ(fixed->GetChunkSize(), 16u);
  auto def = Make(KL_ALLOCATOR_DEFAULT, 100, 100);
  EXPECT_EQ(def->GetChunkSize(), 0u);
  EXPECT_EQ(def->SetChunkSize(5), 0u);
  void* block = def->Alloc(10);
  EXPECT_NE(block, nullptr);
  def->Free(block);
}

TEST(BlockAllocatorTest, ArenaConsumesRoundedSizes) {
  auto arena = Make(KL_ALLOCATOR_ARENA, 256, 0);
  auto* a = static_cast<char*>(arena->Alloc(0));
  auto* b = static_cast<char*>(arena->Alloc(1));
  auto* c = static_cast<char*>(arena->Alloc(8));
  EXPECT_EQ(a, b);  // 0 bytes consume nothing
  EXPECT_EQ(c - b, 8);
  EXPECT_EQ(arena->GetUsedSize(), 16u);
  arena->Free(b);  // does nothing
  EXPECT_EQ(arena->GetUsedSize(), 16u);
  // A request larger than the chunk size gets a chunk of its own size.
  auto* big = static_cast<char*>(arena->Alloc(1001));
  ASSERT_NE(big, nullptr);
  auto* next = static_cast<char*>(arena->Alloc(8));
  EXPECT_NE(next, big + 1008);  // the big chunk is full: a new chunk follows
  EXPECT_EQ(arena->GetUsedSize(), 16u + 1008 + 8);
  EXPECT_EQ(arena->SetChunkSize(512), 256u);
}

TEST(BlockAllocatorTest, EmptiedChunksAreFreed) {
  CountingHeap heap;
  {
    auto fixed = Make(KL_ALLOCATOR_FIXEDBLOCK, 8, 8);
    const long base = heap.live;
    void* blocks[9];
    for (auto& b : blocks) b = fixed->Alloc(8);
    EXPECT_EQ(heap.live, base + 2);  // 8 blocks per chunk
    fixed->Free(blocks[8]);
    EXPECT_EQ(heap.live, base + 1);
    fixed->Free(blocks[0]);
    fixed->Free(blocks[0]);  // a second free changes nothing
    int local = 0;
    fixed->Free(&local);  // nor does a foreign one
    void* again = fixed->Alloc(1);
    EXPECT_EQ(again, blocks[0]);  // the lowest free block
    for (int i = 0; i < 8; ++i) fixed->Free(i == 0 ? again : blocks[i]);
    EXPECT_EQ(heap.live, base);
  }
  {
    auto variable = Make(KL_ALLOCATOR_VARIABLE, 1024, 0);
    const long base = heap.live;
    void* a = variable->Alloc(100);
    void* b = variable->Alloc(100);
    EXPECT_EQ(heap.live, base + 1);
    variable->Free(a);
    variable->Free(b);
    EXPECT_EQ(heap.live, base);
  }
}

TEST(BlockAllocatorTest, VariableMergesThreeNeighbours) {
  auto variable = Make(KL_ALLOCATOR_VARIABLE, 1024, 0);
  auto* a = static_cast<char*>(variable->Alloc(40));
  auto* b = static_cast<char*>(variable->Alloc(40));
  auto* c = static_cast<char*>(variable->Alloc(40));
  auto* d = static_cast<char*>(variable->Alloc(40));  // keeps the chunk alive
  EXPECT_EQ(b - a, 48);                               // 40 bytes plus an 8-byte header
  variable->Free(a);
  variable->Free(c);
  variable->Free(b);
  // One free block spans a, b and c with the two absorbed headers: 136 bytes.
  EXPECT_EQ(variable->Alloc(136), a);
  EXPECT_EQ(variable->Alloc(8), d + 48);
}

// Random sequences against a model of the live blocks.
TEST(BlockAllocatorTest, RandomSequencesKeepBlocksApart) {
  CountingHeap heap;
  const struct {
    KL_INT32 kind;
    size_t chunk;
    size_t block;
    size_t max_size;
  } kinds[] = {{KL_ALLOCATOR_ARENA, 4096, 0, 5000},
               {KL_ALLOCATOR_FIXEDBLOCK, 30, 5000, 5000},
               {KL_ALLOCATOR_FIXEDBLOCK, 16, 36, 36},
               {KL_ALLOCATOR_VARIABLE, 4096, 0, 5000}};
  std::mt19937 random(1234);
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    const long base = heap.live;
    auto allocator = Make(k.kind, k.chunk, k.block);
    std::map<uintptr_t, size_t> live;  // start -> size
    std::vector<void*> empty_blocks;   // size 0: freed at the end
    auto overlaps = [&live](uintptr_t start, size_t size) {
      auto it = live.upper_bound(start);
      if (it != live.end() && start + size > it->first) return true;
      if (it != live.begin()) {
        --it;
        if (it->first + std::max<size_t>(it->second, 1) > start) return true;
      }
      return false;
    };
    for (int step = 0; step < 20000; ++step) {
      if (live.empty() || random() % 3) {
        const size_t size = random() % (k.max_size + 1);
        auto* block = static_cast<char*>(allocator->Alloc(size));
        ASSERT_NE(block, nullptr);
        const auto start = reinterpret_cast<uintptr_t>(block);
        ASSERT_EQ(start % 8, 0u);
        if (size) {
          ASSERT_FALSE(overlaps(start, size));
          std::fill(block, block + size, static_cast<char>(step));
          live[start] = size;
        } else {
          empty_blocks.push_back(block);
        }
      } else {
        auto it = live.begin();
        std::advance(it, random() % live.size());
        allocator->Free(reinterpret_cast<void*>(it->first));
        live.erase(it);
      }
    }
    for (const auto& [start, size] : live) allocator->Free(reinterpret_cast<void*>(start));
    for (void* block : empty_blocks) allocator->Free(block);
    if (k.kind != KL_ALLOCATOR_ARENA) {
      EXPECT_EQ(heap.live, base + 1);  // only the allocator object
    }
    allocator.reset();
    EXPECT_EQ(heap.live, base);
  }
}

}  // namespace
