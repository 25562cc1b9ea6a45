#include "js/engine/js_heap.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/fuzz/no_coverage.h"
#include "base/kl_memory.h"
#include "js/engine/js_pages.h"
#include "js/engine/js_trace.h"

namespace js_heap {

// A free slot keeps the next slot of its list in its first word and, during
// a collection, the previous one in its second.
inline void*& NextFree(void* slot) { return static_cast<void**>(slot)[0]; }

constexpr size_t RoundUp(size_t value, size_t step) { return (value + step - 1) / step * step; }

// Grows a platform-heap array to twice its capacity plus 16 entries.
template <typename T>
bool Grow(T** items, size_t* capacity) {
  size_t wanted = *capacity * 2 + 16;
  void* grown = KL_ReallocArray(*items, wanted, sizeof(T));
  if (!grown) return false;
  *items = static_cast<T*>(grown);
  *capacity = wanted;
  return true;
}

}  // namespace js_heap

int JSHeap_SizeClass(size_t size) {
  // The exponent of the power of two at or above size, less the 16 bytes of
  // class 0.
  if (size <= kJSUnitSize) return 0;
  return 64 - __builtin_clzll(static_cast<unsigned long long>(size - 1)) - 4;
}

JSHeap::JSHeap(uintptr_t stack_bottom) : stackBottom_(stack_bottom) {}

JSHeap::~JSHeap() {
  for (size_t i = 0; i < poolCount_; ++i) DestroyPool(pools_[i], true);
  KL_Free(pools_);
  KL_Free(chunkPools_);
  KL_Free(roots_);
  KL_Free(ranges_);
}

// ---------------------------------------------------------------------------
// Pools

void JSHeap::DestroyPool(JSHeapPool* pool, bool check) {
  if (pool->committedPages &&
      DecommitPages(pool->base, 0, pool->committedPages * kJSPageSize) != 0 && check)
    JSGCAssert(1957);
  if (pool->base && ReleasePages(pool->base, pool->pageCount * kJSPageSize) != 0 && check)
    JSGCAssert(1963);
  KL_Free(pool->tags);
  KL_Free(pool->scanWords);
  KL_Free(pool->scanGroups);
  pool->mark.Free();
  pool->scan.Free();
  pool->free.Free();
  pool->finalize.Free();
  pool->noScan.Free();
  delete pool;
}

// Reserves `bytes` (a multiple of the chunk size) starting on a chunk
// bound, by reserving one chunk more and returning the ends outside it.
static void* ReserveOnChunkBound(size_t bytes) {
  constexpr size_t kChunk = size_t{1} << kJSChunkShift;
  auto* raw = static_cast<uint8_t*>(ReservePages(bytes + kChunk));
  if (!raw) return nullptr;
  uintptr_t at = reinterpret_cast<uintptr_t>(raw);
  uintptr_t aligned = (at + kChunk - 1) & ~uintptr_t{kChunk - 1};
  size_t head = aligned - at;
  if (head) ReleasePages(raw, head);
  if (kChunk - head) ReleasePages(reinterpret_cast<uint8_t*>(aligned) + bytes, kChunk - head);
  return reinterpret_cast<void*>(aligned);
}

JSHeapPool* JSHeap::AddPool(size_t pages_needed) {
  size_t pages = js_heap::RoundUp(pages_needed, kJSCommitStep);
  if (pages < kJSSmallestPool) pages = kJSSmallestPool;
  if (poolCount_) {
    size_t floor = kJSSmallestPool * (poolCount_ < 8 ? poolCount_ : 8);
    if (pages < floor) pages = floor;
  }
  if (pages < kJSSmallestPool) JSGCAssert(1911);
  size_t bytes = pages * kJSPageSize;
  if (poolByteLimit_ && (poolBytes_ + bytes > poolByteLimit_ || poolBytes_ + bytes < poolBytes_)) {
    limitRefusals_.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
  }
  if (poolCount_ == poolCapacity_ && !js_heap::Grow(&pools_, &poolCapacity_)) return nullptr;

  JSHeapPool* pool = new (std::nothrow) JSHeapPool;
  if (!pool) return nullptr;
  pool->base = static_cast<uint8_t*>(ReserveOnChunkBound(bytes));
  if (!pool->base) {
    int error = errno;
    EngineTrace("GC fail: poolsize = x%x, errno = %d\n", static_cast<unsigned>(bytes), error);
    EngineTrace("message = '%s'\n", std::strerror(error));
    delete pool;
    return nullptr;
  }
  pool->end = pool->base + bytes;
  pool->pageCount = pages;
  size_t units = pages * kJSUnitsPerPage;
  pool->tags = static_cast<uint8_t*>(KL_Alloc(pages));
  if (!pool->tags || !pool->mark.Create(units) || !pool->scan.Create(units) ||
      !pool->free.Create(units) || !pool->noScan.Create(units)) {
    DestroyPool(pool, false);
    return nullptr;
  }
  std::memset(pool->tags, kJSTagReserved, pages);
  // One bit per word of 32 units, and one per 64 of those bits.
  pool->scanWordWords = (units / 32 + 63) / 64 + 1;
  pool->scanWords = static_cast<uint64_t*>(KL_AllocArray(pool->scanWordWords, sizeof(uint64_t)));
  pool->scanGroupWords = (pool->scanWordWords + 63) / 64 + 1;
  pool->scanGroups = static_cast<uint64_t*>(KL_AllocArray(pool->scanGroupWords, sizeof(uint64_t)));
  if (!pool->scanWords || !pool->scanGroups) {
    DestroyPool(pool, false);
    return nullptr;
  }
  std::memset(pool->scanWords, 0, pool->scanWordWords * sizeof(uint64_t));
  std::memset(pool->scanGroups, 0, pool->scanGroupWords * sizeof(uint64_t));

  size_t at = 0;
  while (at < poolCount_ && pools_[at]->base < pool->base) ++at;
  std::memmove(pools_ + at + 1, pools_ + at, (poolCount_ - at) * sizeof(JSHeapPool*));
  pools_[at] = pool;
  ++poolCount_;
  totalPages_ += pages;
  poolBytes_ += bytes;
  lowest_ = reinterpret_cast<uintptr_t>(pools_[0]->base);
  highest_ = reinterpret_cast<uintptr_t>(pools_[poolCount_ - 1]->end);
  MapChunks();
  return pool;
}

void JSHeap::MapChunks() {
  // 1M entries (8 MiB) cover pools spread over 64 GiB.
  constexpr size_t kMostChunks = size_t{1} << 20;
  size_t count = (highest_ - lowest_) >> kJSChunkShift;
  KL_Free(chunkPools_);
  chunkPools_ = nullptr;
  chunkCount_ = 0;
  if (count > kMostChunks) return;
  chunkPools_ = static_cast<JSHeapPool**>(KL_AllocArray(count, sizeof(JSHeapPool*)));
  if (!chunkPools_) return;
  std::memset(chunkPools_, 0, count * sizeof(JSHeapPool*));
  for (size_t i = 0; i < poolCount_; ++i) {
    JSHeapPool* pool = pools_[i];
    size_t first = (reinterpret_cast<uintptr_t>(pool->base) - lowest_) >> kJSChunkShift;
    size_t last = (reinterpret_cast<uintptr_t>(pool->end) - lowest_) >> kJSChunkShift;
    for (size_t chunk = first; chunk < last; ++chunk) chunkPools_[chunk] = pool;
  }
  chunkCount_ = count;
}

size_t JSHeap::GrowthAfter(size_t regained) const {
  size_t live = totalPages_ > regained ? totalPages_ - regained : 0;
  return 2 * live > totalPages_ ? 2 * live - totalPages_ : 1;
}

JSHeapPool* JSHeap::AddGrowthPool(size_t pages, size_t needed) {
  if (poolByteLimit_) {
    size_t room = poolByteLimit_ > poolBytes_ ? (poolByteLimit_ - poolBytes_) / kJSPageSize : 0;
    if (pages > room) pages = room / kJSCommitStep * kJSCommitStep;
  }
  // A reservation that large may fail where the one for the request alone
  // does not.
  if (pages > needed && pages > kJSSmallestPool) {
    if (JSHeapPool* pool = AddPool(pages)) return pool;
  }
  return AddPool(needed);
}

KL_NO_FUZZ_COVERAGE const JSHeapPool* JSHeap::FindPool(const void* address) const {
  uintptr_t p = reinterpret_cast<uintptr_t>(address);
  if (p < lowest_ || p >= highest_) return nullptr;
  if (chunkCount_) return chunkPools_[(p - lowest_) >> kJSChunkShift];
  if (poolCount_ == 1) return pools_[0];
  size_t low = 0;
  size_t high = poolCount_;
  while (low < high) {
    size_t middle = (low + high) / 2;
    const JSHeapPool* pool = pools_[middle];
    if (p < reinterpret_cast<uintptr_t>(pool->base))
      high = middle;
    else if (p >= reinterpret_cast<uintptr_t>(pool->end))
      low = middle + 1;
    else
      return pool;
  }
  return nullptr;
}

void JSHeap::MarkAsFreePages(JSHeapPool* pool, size_t first, size_t count) {
  std::memset(pool->tags + first, kJSTagFree, count);
  if (first < pool->freeHint) pool->freeHint = first;
}

uint8_t* JSHeap::TakePages(JSHeapPool* pool, size_t count, bool* commit_failed) {
  *commit_failed = false;
  size_t run = 0;
  for (size_t i = pool->freeHint; i < pool->committedPages; ++i) {
    if (pool->tags[i] != kJSTagFree) {
      run = 0;
      continue;
    }
    if (++run == count) {
      if (count == 1) pool->freeHint = i;
      return pool->base + (i + 1 - count) * kJSPageSize;
    }
  }
  // No free page is left below the committed end, except in the trailing run.
  size_t old_end = pool->committedPages;
  pool->freeHint = old_end - run;
  if (old_end + count > pool->pageCount) return nullptr;
  // A pool that keeps growing is committed in larger steps (up to 1 MiB),
  // so the system is asked less often.
  size_t step = js_heap::RoundUp(old_end / 8, kJSCommitStep);
  if (step < kJSCommitStep) step = kJSCommitStep;
  if (step > kJSLargestCommitStep) step = kJSLargestCommitStep;
  size_t grow = js_heap::RoundUp(count, step);
  if (grow > pool->pageCount - old_end) grow = pool->pageCount - old_end;
  if (CommitPages(pool->base, old_end * kJSPageSize, grow * kJSPageSize) != 0) {
    *commit_failed = true;
    return nullptr;
  }
  PrefaultPages(pool->base, old_end * kJSPageSize, grow * kJSPageSize);
  std::memset(pool->tags + old_end, kJSTagFree, grow);
  pool->committedPages += grow;
  // Free pages at the end of the old committed area join the new ones.
  size_t start = old_end;
  while (start > 0 && pool->tags[start - 1] == kJSTagFree) --start;
  return pool->base + start * kJSPageSize;
}

uint8_t* JSHeap::FindFreePages(size_t count) {
  bool commit_failed;
  for (size_t i = 0; i < poolCount_; ++i) {
    if (uint8_t* pages = TakePages(pools_[i], count, &commit_failed)) return pages;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Allocation

bool JSHeap::CarvePage(int size_class) {
  uint8_t* page = FindFreePages(1);
  if (!page) return false;
  JSHeapPool* pool = const_cast<JSHeapPool*>(FindPool(page));
  pool->tags[(page - pool->base) / kJSPageSize] = static_cast<uint8_t>(size_class);
  size_t slot_size = JSHeap_ClassSize(size_class);
  // Pushing upwards leaves the highest slot at the head of the list.
  for (size_t offset = 0; offset < kJSPageSize; offset += slot_size) {
    void* slot = page + offset;
    js_heap::NextFree(slot) = freeLists_[size_class];
    freeLists_[size_class] = slot;
  }
  return true;
}

void* JSHeap::AllocateSmall(size_t size, size_t clear_from) {
  int size_class = JSHeap_SizeClass(size);
  if (!freeLists_[size_class]) {
    if (!CarvePage(size_class)) {
      // The heap grows unless a collection freed half of it, so the marking
      // work stays proportional to what was allocated since the last one.
      size_t regained = CollectWithStack();
      if (regained < totalPages_ / 2 + 1) AddGrowthPool(GrowthAfter(regained), 1);
    }
    if (!freeLists_[size_class] && !CarvePage(size_class)) {
      if (!AddPool(1) || !CarvePage(size_class)) return nullptr;
    }
  }
  void* slot = freeLists_[size_class];
  void* next = js_heap::NextFree(slot);
  freeLists_[size_class] = next;
  // The next allocation of the class reads that slot's link: fetching it
  // now takes the cache miss off that allocation's path.
  __builtin_prefetch(next, 1);
  std::memset(static_cast<uint8_t*>(slot) + clear_from, 0,
              JSHeap_ClassSize(size_class) - clear_from);
  return slot;
}

void* JSHeap::AllocateLarge(size_t size, size_t clear_from) {
  size_t count = (size + kJSPageSize - 1) / kJSPageSize;
  uint8_t* pages = FindFreePages(count);
  if (!pages) {
    size_t regained = CollectWithStack();
    bool commit_failed = false;
    if (regained >= poolCount_ * 256) {
      pages = FindFreePages(count);
      if (!pages) {
        JSHeapPool* pool = AddPool(count);
        if (!pool) return nullptr;
        pages = TakePages(pool, count, &commit_failed);
        if (!pages && !commit_failed) JSGCAssert(1092);
      }
    } else if (JSHeapPool* pool = AddGrowthPool(GrowthAfter(regained), count)) {
      pages = TakePages(pool, count, &commit_failed);
      if (!pages && !commit_failed) JSGCAssert(1083);
    } else {
      pages = FindFreePages(count);
    }
    if (!pages) return nullptr;
  }
  JSHeapPool* pool = const_cast<JSHeapPool*>(FindPool(pages));
  size_t first = (pages - pool->base) / kJSPageSize;
  pool->tags[first] = kJSTagLargeFirst;
  if (count > 1) std::memset(pool->tags + first + 1, kJSTagLargeNext, count - 1);
  std::memset(pages + clear_from, 0, count * kJSPageSize - clear_from);
  return pages;
}

void* JSHeap::Take(size_t size, size_t clear_from) {
  if (size == 0 || size > kJSLargestBlock || collecting_) return nullptr;
  const uint64_t refusals = limitRefusals_.load(std::memory_order_relaxed);
  void* block =
      size <= kJSLargestSlot ? AllocateSmall(size, clear_from) : AllocateLarge(size, clear_from);
  // A pool refused only for growth, where the collection left room enough,
  // is no failed allocation.
  if (!block && refusalHook_ && limitRefusals_.load(std::memory_order_relaxed) != refusals)
    refusalHook_();
  return block;
}

void* JSHeap::Allocate(size_t size) { return Take(size, 0); }

void* JSHeap::AllocateNoScan(size_t size) {
  void* block = Take(size, size);
  if (block) {
    JSHeapPool* pool = const_cast<JSHeapPool*>(FindPool(block));
    pool->noScan.Set((static_cast<uint8_t*>(block) - pool->base) / kJSUnitSize);
  }
  return block;
}

void* JSHeap::AllocateZeroed(size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) return nullptr;
  return Allocate(count * size);
}

void* JSHeap::AllocateCopy(const void* source, size_t length) {
  void* block = Take(length, length);
  if (block) std::memcpy(block, source, length);
  return block;
}

char* JSHeap::DuplicateString(const char* text) {
  if (!text) return nullptr;
  return static_cast<char*>(AllocateCopy(text, std::strlen(text) + 1));
}

bool JSHeap::BlockStart(const JSHeapPool* pool, uintptr_t address, size_t* unit) const {
  size_t offset = address - reinterpret_cast<uintptr_t>(pool->base);
  size_t page = offset / kJSPageSize;
  if (page >= pool->committedPages) return false;
  uint8_t tag = pool->tags[page];
  if (tag < kJSSizeClassCount) {
    if (offset % JSHeap_ClassSize(tag)) return false;
  } else if (tag != kJSTagLargeFirst || offset % kJSPageSize) {
    return false;
  }
  *unit = offset / kJSUnitSize;
  return true;
}

size_t JSHeap::Capacity(const void* block) const {
  const JSHeapPool* pool = FindPool(block);
  size_t unit;
  if (!pool || !BlockStart(pool, reinterpret_cast<uintptr_t>(block), &unit)) return 0;
  size_t page = unit / kJSUnitsPerPage;
  uint8_t tag = pool->tags[page];
  if (tag < kJSSizeClassCount) return JSHeap_ClassSize(tag);
  size_t count = 1;
  while (page + count < pool->committedPages && pool->tags[page + count] == kJSTagLargeNext)
    ++count;
  return count * kJSPageSize;
}

void* JSHeap::Reallocate(void* block, size_t size) {
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  if (!block) return Allocate(size);
  size_t capacity = Capacity(block);
  if (capacity >= size && capacity / 2 <= size) return block;
  // What a no-scan block held stays pointer-free in its new place.
  const JSHeapPool* pool = FindPool(block);
  bool no_scan =
      capacity && pool->noScan.Test((static_cast<uint8_t*>(block) - pool->base) / kJSUnitSize);
  void* grown = no_scan ? AllocateNoScan(size) : Allocate(size);
  if (grown) std::memcpy(grown, block, capacity < size ? capacity : size);
  return grown;
}

void JSHeap::Free(void* block) {
  if (!block || collecting_) return;
  JSHeapPool* pool = const_cast<JSHeapPool*>(FindPool(block));
  size_t unit;
  if (!pool || !BlockStart(pool, reinterpret_cast<uintptr_t>(block), &unit)) return;
  FinalizeBlock(pool, unit);
  // A block handed out again must not inherit the no-scan flag: its new
  // owner may store pointers in it.
  pool->noScan.Reset(unit);
  size_t page = unit / kJSUnitsPerPage;
  uint8_t tag = pool->tags[page];
  if (tag < kJSSizeClassCount) {
    js_heap::NextFree(block) = freeLists_[tag];
    freeLists_[tag] = block;
    return;
  }
  size_t count = 1;
  while (page + count < pool->committedPages && pool->tags[page + count] == kJSTagLargeNext)
    ++count;
  MarkAsFreePages(pool, page, count);
}

// Outside the fuzz coverage with the sweep that calls it for every dead block.
KL_NO_FUZZ_COVERAGE void JSHeap::FinalizeBlock(JSHeapPool* pool, size_t unit) {
  if (!pool->finalize.words || !pool->finalize.Test(unit)) return;
  pool->finalize.Reset(unit);
  if (finalizer_) finalizer_(pool->base + unit * kJSUnitSize, nullptr);
}

// ---------------------------------------------------------------------------
// Roots, ranges, finaliser

void JSHeap::AddRoot(void* pointer) {
  if (rootCount_ == rootCapacity_ && !js_heap::Grow(&roots_, &rootCapacity_)) JSGCAssert(889);
  roots_[rootCount_++] = pointer;
}

void JSHeap::RemoveRoot(void* pointer) {
  for (size_t i = rootCount_; i-- > 0;) {
    if (roots_[i] != pointer) continue;
    std::memmove(roots_ + i, roots_ + i + 1, (rootCount_ - i - 1) * sizeof(void*));
    --rootCount_;
    return;
  }
  JSGCAssert(914);
}

void JSHeap::AddRange(const void* low, const void* high) {
  if (rangeCount_ == rangeCapacity_ && !js_heap::Grow(&ranges_, &rangeCapacity_)) JSGCAssert(935);
  ranges_[rangeCount_++] = {reinterpret_cast<uintptr_t>(low), reinterpret_cast<uintptr_t>(high)};
}

void JSHeap::RemoveRange(const void* low) {
  uintptr_t key = reinterpret_cast<uintptr_t>(low);
  for (size_t i = rangeCount_; i-- > 0;) {
    if (ranges_[i].low != key) continue;
    std::memmove(ranges_ + i, ranges_ + i + 1, (rangeCount_ - i - 1) * sizeof(Range));
    --rangeCount_;
    return;
  }
}

void JSHeap::SetFinalizer(void* block, JSFinalizer fn) {
  JSHeapPool* pool = const_cast<JSHeapPool*>(FindPool(block));
  if (!pool) JSGCAssert(1894);
  finalizer_ = fn;
  size_t unit;
  if (!BlockStart(pool, reinterpret_cast<uintptr_t>(block), &unit)) return;
  if (!pool->finalize.words && !pool->finalize.Create(pool->mark.bitCount)) return;
  pool->finalize.Set(unit);
}

void JSHeap::SetStackBottom(const void* address) {
  uintptr_t bottom = reinterpret_cast<uintptr_t>(address) + 16;
  if (bottom > stackBottom_) stackBottom_ = bottom;
}

void JSHeap::GetStats(JSHeapStats* stats) const {
  size_t committed = 0, slot_pages = 0, free_pages = 0, large = 0, free_bytes = 0;
  for (size_t i = 0; i < poolCount_; ++i) {
    const JSHeapPool* pool = pools_[i];
    committed += pool->committedPages;
    for (size_t page = 0; page < pool->committedPages; ++page) {
      uint8_t tag = pool->tags[page];
      if (tag < kJSSizeClassCount)
        ++slot_pages;
      else if (tag == kJSTagLargeFirst)
        ++large;
      else if (tag == kJSTagFree)
        ++free_pages;
    }
  }
  for (int size_class = 0; size_class < kJSSizeClassCount; ++size_class) {
    for (void* slot = freeLists_[size_class]; slot; slot = js_heap::NextFree(slot))
      free_bytes += JSHeap_ClassSize(size_class);
  }
  stats->committedBytes = static_cast<uint32_t>(committed * kJSPageSize);
  stats->bytesInUse = static_cast<uint32_t>(slot_pages * kJSPageSize - free_bytes);
  stats->freePages = static_cast<uint32_t>(free_pages);
  stats->freeListBytes = static_cast<uint32_t>(free_bytes);
  stats->largeBlocks = static_cast<uint32_t>(large);
}
