#include "js/engine/js_heap.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <vector>

#include "js/engine/js_collector.h"

namespace js_heap_test {

std::vector<void*> g_finalized;
int g_finalizer_two_calls = 0;

void RecordFinalized(void* block, void* data) {
  EXPECT_EQ(data, nullptr);
  g_finalized.push_back(block);
}

void CountSecondFinalizer(void* block, void*) {
  ++g_finalizer_two_calls;
  g_finalized.push_back(block);
}

bool WasFinalized(const void* block) {
  for (void* b : g_finalized)
    if (b == block) return true;
  return false;
}

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_finalized.clear();
    g_finalizer_two_calls = 0;
    ASSERT_TRUE(collector_.Initialize());
    heap_ = collector_.GetHeap();
  }

  // A block the finaliser reports when it is swept.
  void* Tracked(size_t size, bool no_scan = false) {
    void* block = no_scan ? heap_->AllocateNoScan(size) : heap_->Allocate(size);
    if (block) heap_->SetFinalizer(block, RecordFinalized);
    return block;
  }

  JSCollector collector_;
  JSHeap* heap_ = nullptr;
};

TEST_F(HeapTest, SizesMapToClassesAndLargeBlocks) {
  struct Case {
    size_t size;
    size_t capacity;
  };
  const Case cases[] = {{1, 16},      {16, 16},     {17, 32},      {100, 128},
                        {1024, 1024}, {2047, 2048}, {2048, 2048},  {2049, 4096},
                        {4096, 4096}, {4097, 8192}, {12289, 16384}};
  for (const Case& c : cases) {
    void* block = heap_->Allocate(c.size);
    ASSERT_NE(block, nullptr) << c.size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(heap_->Capacity(block), c.capacity) << c.size;
    if (c.size > 2048) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 4096, 0u);
    }
  }
  EXPECT_EQ(heap_->Allocate(0), nullptr);
  int local = 0;
  EXPECT_EQ(heap_->Capacity(&local), 0u);
}

TEST_F(HeapTest, BytesPastTheRequestAreZeroEvenInReusedMemory) {
  // Large: dirty a page, give it back, and take it again for 2049 bytes.
  auto* large = static_cast<uint8_t*>(heap_->Allocate(4096));
  std::memset(large, 0xAB, 4096);
  heap_->Free(large);
  auto* again = static_cast<uint8_t*>(heap_->Allocate(2049));
  ASSERT_EQ(again, large);
  for (size_t i = 2049; i < 4096; ++i) ASSERT_EQ(again[i], 0) << i;
  // Slot: a dirty 64-byte slot handed out for 40 bytes.
  auto* slot = static_cast<uint8_t*>(heap_->Allocate(64));
  std::memset(slot, 0xCD, 64);
  heap_->Free(slot);
  auto* reused = static_cast<uint8_t*>(heap_->Allocate(40));
  ASSERT_EQ(reused, slot);
  for (size_t i = 40; i < 64; ++i) ASSERT_EQ(reused[i], 0) << i;
  // Zeroed allocation clears the requested bytes too.
  std::memset(reused, 0xEE, 64);
  heap_->Free(reused);
  auto* zeroed = static_cast<uint8_t*>(heap_->AllocateZeroed(5, 8));
  ASSERT_EQ(zeroed, reused);
  for (size_t i = 0; i < 64; ++i) ASSERT_EQ(zeroed[i], 0);
  EXPECT_EQ(heap_->AllocateZeroed(SIZE_MAX / 2, 4), nullptr);
}

// A script object's padding is never written by its constructor: a slot
// handed out again must not bring the address its last owner kept there,
// or a new object would keep a dead one (and its host side) alive. The
// fuzz targets' Document objects kept a Field object that way, while the
// Field's host side rooted the Document: neither was ever finalised.
TEST_F(HeapTest, AReusedBlockKeepsNothingItsLastOwnerPointedTo) {
  for (const size_t size : {size_t{192}, size_t{3 * 4096}}) {
    g_finalized.clear();
    void* dead = Tracked(64);
    auto* first = static_cast<uint8_t*>(heap_->Allocate(size));
    ASSERT_NE(first, nullptr);
    for (size_t at = 0; at + sizeof(void*) <= size; at += sizeof(void*))
      std::memcpy(first + at, &dead, sizeof(void*));
    heap_->Free(first);
    void* reused = heap_->Allocate(size);
    ASSERT_EQ(reused, first) << size;
    heap_->AddRoot(reused);
    heap_->FullCollectNoStack();
    EXPECT_TRUE(WasFinalized(dead)) << size;
    heap_->RemoveRoot(reused);
  }
}

TEST_F(HeapTest, ReachabilityFromRootsRangesAndInteriorPointers) {
  struct Case {
    const char* name;
    size_t size;
    size_t held_offset;  // where the only reference points, from the start
    bool kept;
  };
  const Case cases[] = {
      {"slot start", 128, 0, true},
      {"middle of a slot", 128, 77, true},
      {"last byte of a slot", 128, 127, true},
      {"third page of a large block", 5 * 4096, 2 * 4096 + 100, true},
      {"last page of a large block", 5 * 4096, 5 * 4096 - 8, true},
      {"nothing", 128, SIZE_MAX, false},
  };
  for (const Case& c : cases) {
    g_finalized.clear();
    auto* block = static_cast<uint8_t*>(Tracked(c.size));
    ASSERT_NE(block, nullptr);
    void* held = c.held_offset == SIZE_MAX ? nullptr : block + c.held_offset;
    // Through a root.
    heap_->AddRoot(held);
    heap_->FullCollectNoStack();
    EXPECT_EQ(WasFinalized(block), !c.kept) << c.name << " (root)";
    heap_->RemoveRoot(held);
    if (!c.kept) continue;
    // Through a range.
    void* range[3] = {nullptr, held, nullptr};
    heap_->AddRange(range, range + 3);
    heap_->FullCollectNoStack();
    EXPECT_FALSE(WasFinalized(block)) << c.name << " (range)";
    heap_->RemoveRange(range);
    heap_->FullCollectNoStack();
    EXPECT_TRUE(WasFinalized(block)) << c.name << " (released)";
  }
}

TEST_F(HeapTest, BlocksReachableOnlyThroughNoScanBlocksAreCollected) {
  for (bool no_scan : {false, true}) {
    g_finalized.clear();
    auto** holder = static_cast<void**>(no_scan ? heap_->AllocateNoScan(64) : heap_->Allocate(64));
    void* child = Tracked(48);
    void* large_child = Tracked(10000);
    holder[0] = child;
    holder[1] = large_child;
    heap_->AddRoot(holder);
    heap_->FullCollectNoStack();
    EXPECT_EQ(WasFinalized(child), no_scan);
    EXPECT_EQ(WasFinalized(large_child), no_scan);
    heap_->RemoveRoot(holder);
  }
}

TEST_F(HeapTest, ChainsAreMarkedWithoutRecursion) {
  // A long singly linked chain: marking repeats passes instead of recursing.
  void** head = nullptr;
  for (int i = 0; i < 100000; ++i) {
    auto** node = static_cast<void**>(heap_->Allocate(16));
    node[0] = head;
    node[1] = reinterpret_cast<void*>(static_cast<uintptr_t>(i) << 1 | 1);
    head = node;
  }
  heap_->AddRoot(head);
  heap_->FullCollectNoStack();
  int count = 0;
  for (void** node = head; node; node = static_cast<void**>(node[0])) {
    ASSERT_EQ(reinterpret_cast<uintptr_t>(node[1]), static_cast<uintptr_t>(99999 - count) << 1 | 1);
    ++count;
  }
  EXPECT_EQ(count, 100000);
  heap_->RemoveRoot(head);
}

// Allocates in a frame of its own that is gone when FullCollect runs, so only
// the caller's local holds the block.
__attribute__((noinline)) void* AllocateTrackedElsewhere(JSHeap* heap) {
  void* block = heap->Allocate(200);
  heap->SetFinalizer(block, RecordFinalized);
  return block;
}

TEST_F(HeapTest, AChainJumpingUpAndDownALargePoolIsMarkedWhole) {
  // 20,000 slots of 1 KiB spread over a large pool, each linked to one
  // far above or far below it, and garbage in between: marking has to go
  // back for blocks below the one it scans and skip long empty stretches.
  constexpr int kCount = 20000;
  std::vector<void**> slots;
  slots.reserve(kCount);
  // Kept while they are linked: collections run while they are made.
  heap_->AddRange(slots.data(), slots.data() + kCount);
  for (int i = 0; i < kCount; ++i) {
    slots.push_back(static_cast<void**>(heap_->Allocate(1024)));
    ASSERT_NE(slots.back(), nullptr);
    heap_->Allocate(1024);  // garbage
  }
  // Order: 0, n-1, 1, n-2, ...
  std::vector<void**> order;
  for (int low = 0, high = kCount - 1; low <= high; ++low, --high) {
    order.push_back(slots[low]);
    if (high != low) order.push_back(slots[high]);
  }
  for (int i = 0; i < kCount; ++i) {
    order[i][0] = i + 1 < kCount ? order[i + 1] : nullptr;
    order[i][1] = reinterpret_cast<void*>(static_cast<uintptr_t>(i) << 1 | 1);
    heap_->SetFinalizer(order[i], RecordFinalized);
  }
  void** head = order[0];
  heap_->AddRoot(head);
  heap_->RemoveRange(slots.data());
  order.clear();
  slots.clear();
  heap_->FullCollectNoStack();
  EXPECT_TRUE(g_finalized.empty()) << g_finalized.size();
  int count = 0;
  for (void** node = head; node; node = static_cast<void**>(node[0]))
    ASSERT_EQ(reinterpret_cast<uintptr_t>(node[1]), static_cast<uintptr_t>(count++) << 1 | 1);
  EXPECT_EQ(count, kCount);
  heap_->RemoveRoot(head);
}

TEST_F(HeapTest, BlockHeldOnlyByALocalVariableSurvivesFullCollect) {
  void* volatile local = AllocateTrackedElsewhere(heap_);
  std::memset(local, 0x11, 200);
  heap_->FullCollect();
  EXPECT_FALSE(WasFinalized(local));
  EXPECT_EQ(static_cast<uint8_t*>(local)[199], 0x11);
}

TEST_F(HeapTest, PageWhoseSlotsAllDiedServesALargeBlock) {
  void* first = heap_->Allocate(2048);
  void* second = heap_->Allocate(2048);
  auto page = reinterpret_cast<uintptr_t>(first) & ~uintptr_t{4095};
  ASSERT_EQ(reinterpret_cast<uintptr_t>(second) & ~uintptr_t{4095}, page);
  first = second = nullptr;
  heap_->FullCollectNoStack();
  const JSHeapPool* pool = heap_->FindPool(reinterpret_cast<void*>(page));
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->tags[(page - reinterpret_cast<uintptr_t>(pool->base)) / 4096], kJSTagFree);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(heap_->Allocate(3000)), page);
}

TEST_F(HeapTest, ReallocateKeepsOrMovesBlocks) {
  struct Case {
    size_t size;
    bool same;
    size_t new_capacity;
    size_t copied;
  };
  const Case cases[] = {{64, true, 128, 0},
                        {128, true, 128, 0},
                        {60, false, 64, 60},
                        {40, false, 64, 40},
                        {200, false, 256, 128}};
  for (const Case& c : cases) {
    auto* block = static_cast<uint8_t*>(heap_->Allocate(128));
    ASSERT_EQ(heap_->Capacity(block), 128u);
    for (int i = 0; i < 128; ++i) block[i] = static_cast<uint8_t>(i + 1);
    auto* result = static_cast<uint8_t*>(heap_->Reallocate(block, c.size));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result == block, c.same) << c.size;
    EXPECT_EQ(heap_->Capacity(result), c.same ? 128 : c.new_capacity) << c.size;
    for (size_t i = 0; i < c.copied; ++i) ASSERT_EQ(result[i], static_cast<uint8_t>(i + 1));
  }
  EXPECT_EQ(heap_->Reallocate(heap_->Allocate(32), 0), nullptr);
  void* fresh = heap_->Reallocate(nullptr, 30);
  EXPECT_EQ(heap_->Capacity(fresh), 32u);
}

TEST_F(HeapTest, FreeIgnoresForeignAndInteriorAddresses) {
  int local = 0;
  heap_->Free(nullptr);
  heap_->Free(&local);
  auto* block = static_cast<uint8_t*>(heap_->Allocate(64));
  heap_->Free(block + 16);  // not a block start: nothing happens
  void* next = heap_->Allocate(64);
  EXPECT_NE(next, block);
  heap_->Free(block);
  EXPECT_EQ(heap_->Allocate(64), block);
}

TEST_F(HeapTest, ABlockMovedByReallocateKeepsItsScanKind) {
  // Moved from a slot to a larger slot and from a slot to a large block.
  for (size_t grown_size : {200, 9000}) {
    for (bool no_scan : {false, true}) {
      g_finalized.clear();
      void* block = no_scan ? heap_->AllocateNoScan(64) : heap_->Allocate(64);
      auto** grown = static_cast<void**>(heap_->Reallocate(block, grown_size));
      ASSERT_NE(static_cast<void*>(grown), block);
      void* child = Tracked(48);
      grown[grown_size / sizeof(void*) - 1] = child;
      heap_->AddRoot(grown);
      heap_->FullCollectNoStack();
      EXPECT_EQ(WasFinalized(child), no_scan) << grown_size;
      heap_->RemoveRoot(grown);
    }
  }
}

TEST_F(HeapTest, FreedNoScanBlockIsScannedWhenHandedOutAgain) {
  void* block = heap_->AllocateNoScan(64);
  heap_->Free(block);
  auto** reused = static_cast<void**>(heap_->Allocate(64));
  ASSERT_EQ(static_cast<void*>(reused), block);
  reused[0] = Tracked(32);
  heap_->AddRoot(reused);
  heap_->FullCollectNoStack();
  EXPECT_FALSE(WasFinalized(reused[0]));
  heap_->RemoveRoot(reused);
}

TEST_F(HeapTest, LargeRequestThatExactlyFillsThePoolsRestStaysInThePool) {
  ASSERT_NE(heap_->Allocate(32), nullptr);
  ASSERT_EQ(heap_->PoolCount(), 1u);
  const JSHeapPool* pool = heap_->Pool(0);
  size_t rest = pool->pageCount - pool->committedPages;
  void* block = heap_->Allocate(rest * 4096);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(heap_->PoolCount(), 1u);
  EXPECT_EQ(heap_->FindPool(block), pool);
  EXPECT_EQ(pool->committedPages, pool->pageCount);
}

TEST_F(HeapTest, PoolsGrowTwoFourMegabytesAndKeepTheirOrder) {
  void* a = heap_->Allocate(512 * 4096);
  void* b = heap_->Allocate(512 * 4096);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  heap_->AddRoot(a);
  heap_->AddRoot(b);
  void* c = heap_->Allocate(3000);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(heap_->PoolCount(), 3u);
  EXPECT_EQ(heap_->FindPool(a)->pageCount, 512u);
  EXPECT_EQ(heap_->FindPool(b)->pageCount, 512u);
  EXPECT_GE(heap_->FindPool(c)->pageCount, 1024u);
  for (size_t i = 1; i < heap_->PoolCount(); ++i)
    EXPECT_LT(heap_->Pool(i - 1)->base, heap_->Pool(i)->base);
  heap_->RemoveRoot(a);
  heap_->RemoveRoot(b);
}

// A chain that goes back and forth between pools: each block is found
// while a later pool is walked, so the walk of every pool is taken up again
// until nothing new is found; garbage beside each block still goes.
TEST_F(HeapTest, AChainAcrossPoolsIsMarkedWhole) {
  auto** a = static_cast<void**>(heap_->Allocate(512 * 4096));
  ASSERT_NE(a, nullptr);
  heap_->AddRoot(a);
  auto** b = static_cast<void**>(heap_->Allocate(512 * 4096));
  ASSERT_NE(b, nullptr);
  heap_->AddRoot(b);
  auto** c = static_cast<void**>(heap_->Allocate(3000));
  void* garbage = heap_->Allocate(3000);
  auto** d = static_cast<void**>(heap_->Allocate(64));
  ASSERT_TRUE(c && garbage && d);
  ASSERT_EQ(heap_->PoolCount(), 3u);
  ASSERT_EQ(heap_->FindPool(c), heap_->FindPool(d));
  // Root -> c (last pool) -> a (first) -> b (second) -> d (last again).
  c[0] = a;
  a[1000] = b;
  b[70000] = d;
  for (void* block : {static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(c),
                      static_cast<void*>(d), garbage})
    heap_->SetFinalizer(block, RecordFinalized);
  heap_->RemoveRoot(a);
  heap_->RemoveRoot(b);
  heap_->AddRoot(c);
  a = b = nullptr;
  d = nullptr;
  heap_->FullCollectNoStack();
  EXPECT_EQ(g_finalized, std::vector<void*>{garbage});
  ASSERT_NE(c[0], nullptr);
  auto** found_b = static_cast<void***>(c[0])[1000];
  ASSERT_NE(found_b, nullptr);
  EXPECT_NE(static_cast<void**>(found_b)[70000], nullptr);
  heap_->RemoveRoot(c);
}

TEST_F(HeapTest, LatestFinalizerServesEveryFlaggedBlock) {
  void* first = heap_->Allocate(64);
  heap_->SetFinalizer(first, RecordFinalized);
  void* second = heap_->Allocate(5000);
  heap_->SetFinalizer(second, CountSecondFinalizer);
  heap_->FullCollectNoStack();
  EXPECT_EQ(g_finalizer_two_calls, 2);
  EXPECT_TRUE(WasFinalized(first));
  EXPECT_TRUE(WasFinalized(second));
  // Freeing runs the finaliser at once, and only once.
  void* third = heap_->Allocate(64);
  heap_->SetFinalizer(third, CountSecondFinalizer);
  heap_->Free(third);
  EXPECT_EQ(g_finalizer_two_calls, 3);
  heap_->FullCollectNoStack();
  EXPECT_EQ(g_finalizer_two_calls, 3);
}

JSHeap* g_collecting_heap = nullptr;
void* g_allocated_in_finalizer = reinterpret_cast<void*>(1);

void AllocateWhileSwept(void*, void*) {
  g_allocated_in_finalizer = g_collecting_heap->Allocate(32);
  g_collecting_heap->FullCollectNoStack();  // ignored while collecting
}

TEST_F(HeapTest, FinalizerCannotAllocateFromTheHeapBeingCollected) {
  g_collecting_heap = heap_;
  heap_->SetFinalizer(heap_->Allocate(64), AllocateWhileSwept);
  heap_->FullCollectNoStack();
  EXPECT_EQ(g_allocated_in_finalizer, nullptr);
  EXPECT_NE(heap_->Allocate(32), nullptr);
}

TEST_F(HeapTest, RemoveRootTakesTheLastEqualEntryAndKeepsOrder) {
  int a, b, c;
  for (void* p : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&a),
                  static_cast<void*>(&c)})
    heap_->AddRoot(p);
  heap_->RemoveRoot(&a);
  ASSERT_EQ(heap_->RootCount(), 3u);
  EXPECT_EQ(heap_->Root(0), &a);
  EXPECT_EQ(heap_->Root(1), &b);
  EXPECT_EQ(heap_->Root(2), &c);
  // Many roots: the array grows.
  std::vector<int> many(1000);
  for (int& x : many) heap_->AddRoot(&x);
  EXPECT_EQ(heap_->RootCount(), 1003u);
  for (int& x : many) heap_->RemoveRoot(&x);
  EXPECT_EQ(heap_->RootCount(), 3u);
}

TEST_F(HeapTest, ConsistencyChecksEndTheProcessAbnormally) {
  int not_a_root = 0;
  EXPECT_EXIT(heap_->RemoveRoot(&not_a_root), ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EXIT(heap_->SetFinalizer(&not_a_root, RecordFinalized), ::testing::KilledBySignal(SIGABRT),
              "");
}

TEST_F(HeapTest, StatsAgreeWithWhatWasAllocated) {
  JSHeapStats stats;
  collector_.GetStats(&stats);
  EXPECT_EQ(stats.committedBytes, 0u);
  std::vector<void*> blocks;
  for (int i = 0; i < 100; ++i) blocks.push_back(heap_->Allocate(64));  // 2 pages
  void* large = heap_->Allocate(3 * 4096);
  collector_.GetStats(&stats);
  EXPECT_EQ(stats.committedBytes, 16u * 4096);
  EXPECT_EQ(stats.bytesInUse, 100u * 64);
  EXPECT_EQ(stats.freeListBytes, 2u * 4096 - 100 * 64);
  EXPECT_EQ(stats.largeBlocks, 1u);
  EXPECT_EQ(stats.freePages, 16u - 2 - 3);
  heap_->Free(large);
  for (int i = 0; i < 50; ++i) heap_->Free(blocks[i]);
  collector_.GetStats(&stats);
  EXPECT_EQ(stats.bytesInUse, 50u * 64);
  EXPECT_EQ(stats.largeBlocks, 0u);
  EXPECT_EQ(stats.freePages, 16u - 2);
  blocks.clear();
}

TEST_F(HeapTest, PoolByteLimitTurnsExhaustionIntoNull) {
  heap_->SetPoolByteLimit(2 * 1024 * 1024);
  void* big = heap_->Allocate(400 * 4096);
  ASSERT_NE(big, nullptr);
  heap_->AddRoot(big);
  EXPECT_EQ(heap_->Allocate(200 * 4096), nullptr);
  // Small blocks still come from what is left, then run out.
  std::vector<void*> kept;
  void* block;
  while ((block = heap_->Allocate(2048)) != nullptr) {
    kept.push_back(block);
    heap_->AddRoot(block);
  }
  EXPECT_EQ(heap_->PoolCount(), 1u);
  EXPECT_GE(kept.size(), 2u * 100);
  for (void* p : kept) heap_->RemoveRoot(p);
  heap_->RemoveRoot(big);
  heap_->FullCollectNoStack();
  EXPECT_NE(heap_->Allocate(2048), nullptr);
}

TEST_F(HeapTest, DuplicateAndCopy) {
  char* text = heap_->DuplicateString("hello");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(heap_->DuplicateString(nullptr), nullptr);
  const int numbers[3] = {1, 2, 3};
  auto* copy = static_cast<int*>(heap_->AllocateCopy(numbers, sizeof(numbers)));
  EXPECT_EQ(copy[2], 3);
}

// Pages of the pool in use: carved into slots or held by large blocks.
size_t PagesInUse(const JSHeapPool* pool) {
  size_t used = 0;
  for (size_t page = 0; page < pool->committedPages; ++page) used += pool->tags[page] < kJSTagFree;
  return used;
}

size_t TotalPages(const JSHeap* heap) {
  size_t pages = 0;
  for (size_t i = 0; i < heap->PoolCount(); ++i) pages += heap->Pool(i)->pageCount;
  return pages;
}

// Keeps 128-byte blocks alive through one registered range, and answers the
// heap's size after each collection that the allocations caused.
class LiveSet {
 public:
  LiveSet(JSHeap* heap, size_t capacity) : heap_(heap), blocks_(capacity, nullptr) {
    heap_->AddRange(blocks_.data(), blocks_.data() + blocks_.size());
  }
  ~LiveSet() { heap_->RemoveRange(blocks_.data()); }
  bool Add() {
    void* block = heap_->Allocate(128);
    if (!block) return false;
    blocks_[count_++] = block;
    return true;
  }
  size_t Count() const { return count_; }

 private:
  JSHeap* heap_;
  std::vector<void*> blocks_;
  size_t count_ = 0;
};

TEST_F(HeapTest, AGrowingLiveSetGrowsTheHeapInProportionAndStaysWithinTwiceIt) {
  // 64 MiB of live 128-byte slots. Pools of the fixed 2 .. 16 MiB steps would
  // need nine of them and a collection per pool; pools as large as what
  // survived need far fewer.
  constexpr size_t kBlocks = 512 * 1024;
  LiveSet live(heap_, kBlocks);
  for (size_t i = 0; i < kBlocks; ++i) ASSERT_TRUE(live.Add()) << i;
  size_t live_pages = kBlocks * 128 / 4096;
  EXPECT_LE(heap_->PoolCount(), 7u);
  EXPECT_GE(TotalPages(heap_), live_pages);
  EXPECT_LE(TotalPages(heap_), 2 * live_pages + 4096);
  // What is committed follows what is used, in steps of at most 1 MiB.
  for (size_t i = 0; i < heap_->PoolCount(); ++i) {
    const JSHeapPool* pool = heap_->Pool(i);
    EXPECT_EQ(pool->committedPages % kJSCommitStep, 0u);
    EXPECT_LE(pool->committedPages, PagesInUse(pool) + kJSLargestCommitStep) << i;
  }
}

TEST_F(HeapTest, GarbageAllocatedInALoopRunsInBoundedMemory) {
  LiveSet live(heap_, 1000);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(live.Add());
  // 256 MiB of blocks nobody keeps, in a mix of sizes.
  const size_t sizes[] = {24, 128, 700, 2048, 5000};
  size_t allocated = 0;
  for (size_t i = 0; allocated < (size_t{256} << 20); ++i) {
    size_t size = sizes[i % 5];
    ASSERT_NE(heap_->Allocate(size), nullptr) << i;
    allocated += size;
  }
  EXPECT_LE(TotalPages(heap_) * 4096, size_t{8} << 20);
}

TEST_F(HeapTest, EveryAddressFindsItsPoolOrNone) {
  // Large blocks of a pool each force pools of several sizes.
  std::vector<void*> kept;
  for (size_t pages : {300, 600, 1500, 40, 3000}) {
    void* block = heap_->Allocate(pages * 4096);
    ASSERT_NE(block, nullptr);
    heap_->AddRoot(block);
    kept.push_back(block);
  }
  ASSERT_GE(heap_->PoolCount(), 3u);
  auto linear = [&](uintptr_t p) -> const JSHeapPool* {
    for (size_t i = 0; i < heap_->PoolCount(); ++i) {
      const JSHeapPool* pool = heap_->Pool(i);
      if (p >= reinterpret_cast<uintptr_t>(pool->base) &&
          p < reinterpret_cast<uintptr_t>(pool->end))
        return pool;
    }
    return nullptr;
  };
  for (size_t i = 0; i < heap_->PoolCount(); ++i) {
    auto base = reinterpret_cast<uintptr_t>(heap_->Pool(i)->base);
    auto end = reinterpret_cast<uintptr_t>(heap_->Pool(i)->end);
    for (uintptr_t p : {base - 65536, base - 1, base, base + 12345, (base + end) / 2, end - 1, end,
                        end + 4096, end + 65535}) {
      EXPECT_EQ(heap_->FindPool(reinterpret_cast<void*>(p)), linear(p)) << i << " " << p - base;
    }
  }
  int local = 0;
  EXPECT_EQ(heap_->FindPool(&local), nullptr);
  EXPECT_EQ(heap_->FindPool(nullptr), nullptr);
  for (void* block : kept) heap_->RemoveRoot(block);
}

TEST(HeapClassMasks, EachClassMarksItsSlotStarts) {
  for (int size_class = 0; size_class < kJSSizeClassCount; ++size_class) {
    const uint32_t* mask = JSHeap_ClassMask(size_class);
    size_t step = JSHeap_ClassSize(size_class) / 16;
    int bits = 0;
    for (size_t unit = 0; unit < 256; ++unit) {
      bool set = (mask[unit / 32] >> (unit % 32)) & 1;
      EXPECT_EQ(set, unit % step == 0);
      bits += set;
    }
    EXPECT_EQ(bits, static_cast<int>(256 / step));
  }
  EXPECT_EQ(JSHeap_SizeClass(1), 0);
  EXPECT_EQ(JSHeap_SizeClass(2048), 7);
}

}  // namespace js_heap_test
