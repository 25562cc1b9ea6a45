// Collection: mark from the stack, roots and ranges, then sweep.
#include <array>
#include <cstring>

#include "base/fuzz/no_coverage.h"
#include "js/engine/js_heap.h"
#include "js/engine/js_stack.h"
#include "js/engine/js_trace.h"

namespace js_heap_collect {

struct ClassMasks {
  std::array<std::array<uint32_t, 8>, kJSSizeClassCount> masks{};
};

constexpr ClassMasks MakeClassMasks() {
  ClassMasks table;
  for (int size_class = 0; size_class < kJSSizeClassCount; ++size_class) {
    size_t step = JSHeap_ClassSize(size_class) / kJSUnitSize;
    for (size_t unit = 0; unit < kJSUnitsPerPage; unit += step)
      table.masks[size_class][unit / 32] |= 1u << (unit % 32);
  }
  return table;
}

constexpr ClassMasks kClassMasks = MakeClassMasks();

inline void*& NextFree(void* slot) { return static_cast<void**>(slot)[0]; }
inline void*& PreviousFree(void* slot) { return static_cast<void**>(slot)[1]; }

}  // namespace js_heap_collect

const uint32_t* JSHeap_ClassMask(int size_class) {
  return js_heap_collect::kClassMasks.masks[size_class].data();
}

// Callee-saved registers are spilled into this frame before the scan starts
// below it, so a pointer held only in a register is seen on the stack.
__attribute__((noinline)) size_t JSHeap::CollectWithStack() {
  __builtin_unwind_init();
  size_t regained = CollectFrom(true);
  // Keeps this frame, with the spilled registers, in place across the call.
  asm volatile("" : : : "memory");
  return regained;
}

size_t JSHeap::FullCollect() { return CollectWithStack(); }

void JSHeap::FullCollectNoStack() {
  ++noStack_;
  CollectFrom(false);
  --noStack_;
}

__attribute__((noinline)) KL_NO_FUZZ_COVERAGE size_t JSHeap::CollectFrom(bool scan_stack) {
  if (collecting_) return 0;
  // Everything above this frame is scanned: the caller's spilled registers
  // and every frame up to the stack base.
  uintptr_t stack_low = scan_stack ? reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) : 0;
  collecting_ = true;
  changes_ = 0;
  for (size_t i = 0; i < poolCount_; ++i) {
    pools_[i]->mark.Zero();
    pools_[i]->scan.Zero();
    pools_[i]->free.Zero();
    std::memset(pools_[i]->scanWords, 0, pools_[i]->scanWordWords * sizeof(uint64_t));
    std::memset(pools_[i]->scanGroups, 0, pools_[i]->scanGroupWords * sizeof(uint64_t));
  }
  // Free slots get back links and count as reached, so that a stale pointer
  // to one never makes the collector read its contents.
  for (int size_class = 0; size_class < kJSSizeClassCount; ++size_class) {
    void* previous = nullptr;
    for (void* slot = freeLists_[size_class]; slot; slot = js_heap_collect::NextFree(slot)) {
      JSHeapPool* pool = const_cast<JSHeapPool*>(FindPool(slot));
      if (!pool) JSGCAssert(1452);
      size_t unit = (static_cast<uint8_t*>(slot) - pool->base) / kJSUnitSize;
      js_heap_collect::PreviousFree(slot) = previous;
      pool->free.Set(unit);
      if (!pool->free.Test(unit)) JSGCAssert(1455);
      previous = slot;
    }
  }
  for (size_t i = 0; i < poolCount_; ++i) {
    JSHeapPool* pool = pools_[i];
    std::memcpy(pool->mark.words, pool->free.words, pool->mark.wordCount * sizeof(uint32_t));
  }
  if (noStack_ == 0 && stack_low) {
    JSStackBounds bounds;
    uintptr_t top = stackBottom_;
    if (JSStack_GetBounds(&bounds) && stack_low >= bounds.low && stack_low < bounds.high)
      top = bounds.high;
    if (top > stack_low) MarkRange(stack_low, top);
  }
  MarkRange(reinterpret_cast<uintptr_t>(roots_), reinterpret_cast<uintptr_t>(roots_ + rootCount_));
  for (size_t i = 0; i < rangeCount_; ++i) MarkRange(ranges_[i].low, ranges_[i].high);
  ScanMarked();
  size_t regained = Sweep();
  collecting_ = false;
  return regained;
}

// Like the range and scan loops, left out of the sanitizers' checks: all
// three read only the collector's own tags and bit sets, at indexes checked
// against the pools first, besides the words they scan, and they run for
// every word and block that marking reaches. Checked, they took half the
// time of every collection in the fuzz builds, where each script collects
// the whole heap twice. Inlined into the range loop: a call per word that
// points into the pools was a fifth of the marking.
__attribute__((no_sanitize("address", "undefined"), always_inline)) KL_NO_FUZZ_COVERAGE inline void
JSHeap::MarkWord(uintptr_t value) {
  // FindPool's one-load case in place: this runs for every word that
  // falls within the pools.
  JSHeapPool* pool = chunkCount_
                         ? chunkPools_[(value - lowest_) >> kJSChunkShift]
                         : const_cast<JSHeapPool*>(FindPool(reinterpret_cast<void*>(value)));
  if (!pool) return;
  size_t offset = value - reinterpret_cast<uintptr_t>(pool->base);
  size_t page = offset / kJSPageSize;
  if (page >= pool->committedPages) return;
  uint8_t tag = pool->tags[page];
  size_t unit;
  if (tag < kJSSizeClassCount) {
    unit = offset / kJSUnitSize & ~((JSHeap_ClassSize(tag) / kJSUnitSize) - 1);
  } else if (tag == kJSTagLargeFirst || tag == kJSTagLargeNext) {
    while (pool->tags[page] == kJSTagLargeNext) --page;
    unit = page * kJSUnitsPerPage;
  } else {
    return;
  }
  if (pool->mark.TestAndSet(unit) || pool->noScan.Test(unit)) return;
  pool->scan.Set(unit);
  const size_t word = unit / 32;
  pool->scanWords[word / 64] |= uint64_t{1} << (word % 64);
  pool->scanGroups[word / 64 / 64] |= uint64_t{1} << (word / 64 % 64);
  if (word < pool->scanLow) pool->scanLow = word;
  ++changes_;
}

// Reads stacks and foreign ranges on purpose, red zones and dead frames
// included.
__attribute__((no_sanitize("address", "undefined"))) KL_NO_FUZZ_COVERAGE void JSHeap::MarkRange(
    uintptr_t low, uintptr_t high) {
  low = (low + sizeof(void*) - 1) & ~(uintptr_t{sizeof(void*)} - 1);
  // Most words (numbers, counts, flags) point nowhere near the pools: they
  // are sorted out here without a call.
  const uintptr_t lowest = lowest_;
  const uintptr_t span = highest_ - lowest_;
  for (uintptr_t p = low; p + sizeof(void*) <= high; p += sizeof(void*)) {
    uintptr_t value = *reinterpret_cast<const uintptr_t*>(p);
    if (value - lowest < span) MarkWord(value);
  }
}

__attribute__((no_sanitize("address", "undefined"))) KL_NO_FUZZ_COVERAGE void JSHeap::ScanMarked() {
  while (changes_ != 0) {
    changes_ = 0;
    for (size_t i = 0; i < poolCount_; ++i) {
      JSHeapPool* pool = pools_[i];
      // The lowest word that holds a bit is worked on first: a block found
      // below the word being worked on is scanned next, so a chain of
      // blocks that each point to a lower address costs a step per block,
      // and the word bits take the walk past empty words at once.
      for (;;) {
        size_t at = pool->scanLow / 64 / 64;
        while (at < pool->scanGroupWords && !pool->scanGroups[at]) ++at;
        if (at >= pool->scanGroupWords) break;
        const size_t group = at * 64 + static_cast<size_t>(__builtin_ctzll(pool->scanGroups[at]));
        const uint64_t pending = pool->scanWords[group];
        const size_t w = group * 64 + static_cast<size_t>(__builtin_ctzll(pending));
        pool->scanWords[group] = pending & (pending - 1);
        if (!pool->scanWords[group]) pool->scanGroups[at] &= ~(uint64_t{1} << (group % 64));
        // Nothing below w holds a bit; marks made while w is worked on
        // lower this again.
        pool->scanLow = w;
        uint32_t bits = pool->scan.words[w];
        pool->scan.words[w] = 0;
        for (; bits; bits &= bits - 1) {
          size_t unit = w * 32 + static_cast<size_t>(__builtin_ctz(bits));
          size_t page = unit / kJSUnitsPerPage;
          uint8_t tag = pool->tags[page];
          uintptr_t start = reinterpret_cast<uintptr_t>(pool->base) + unit * kJSUnitSize;
          if (tag < kJSSizeClassCount) {
            MarkRange(start, start + JSHeap_ClassSize(tag));
          } else if (tag == kJSTagLargeFirst) {
            size_t count = 1;
            while (page + count < pool->committedPages &&
                   pool->tags[page + count] == kJSTagLargeNext)
              ++count;
            MarkRange(start, start + count * kJSPageSize);
          } else {
            JSGCAssert(1595);
          }
        }
      }
      pool->scanLow = pool->scanWordWords * 64;
    }
  }
}

KL_NO_FUZZ_COVERAGE size_t JSHeap::Sweep() {
  size_t regained_pages = 0;
  size_t freed_bytes = 0;
  size_t freed_large_pages = 0;
  for (size_t i = 0; i < poolCount_; ++i) {
    JSHeapPool* pool = pools_[i];
    for (size_t page = 0; page < pool->committedPages; ++page) {
      uint8_t tag = pool->tags[page];
      size_t first_unit = page * kJSUnitsPerPage;
      if (tag == kJSTagLargeFirst) {
        if (pool->mark.Test(first_unit)) continue;
        pool->noScan.Reset(first_unit);
        FinalizeBlock(pool, first_unit);
        size_t count = 1;
        while (page + count < pool->committedPages && pool->tags[page + count] == kJSTagLargeNext)
          ++count;
        MarkAsFreePages(pool, page, count);
        freed_large_pages += count;
        page += count - 1;
        continue;
      }
      if (tag >= kJSSizeClassCount) continue;

      const uint32_t* mark = pool->mark.words + first_unit / 32;
      const uint32_t* free = pool->free.words + first_unit / 32;
      const uint32_t* mask = JSHeap_ClassMask(tag);
      size_t step = JSHeap_ClassSize(tag) / kJSUnitSize;
      uint8_t* page_start = pool->base + page * kJSPageSize;
      if (std::memcmp(mark, free, 8 * sizeof(uint32_t)) == 0) {
        // No allocated slot was reached: the whole page goes back.
        for (size_t unit = 0; unit < kJSUnitsPerPage; unit += step) {
          void* slot = page_start + unit * kJSUnitSize;
          if (pool->free.Test(first_unit + unit)) {
            void* next = js_heap_collect::NextFree(slot);
            void* previous = js_heap_collect::PreviousFree(slot);
            if (previous)
              js_heap_collect::NextFree(previous) = next;
            else
              freeLists_[tag] = next;
            if (next) js_heap_collect::PreviousFree(next) = previous;
          } else {
            pool->noScan.Reset(first_unit + unit);
            FinalizeBlock(pool, first_unit + unit);
          }
        }
        MarkAsFreePages(pool, page, 1);
        ++regained_pages;
        continue;
      }
      if (std::memcmp(mark, mask, 8 * sizeof(uint32_t)) == 0) continue;
      for (size_t unit = 0; unit < kJSUnitsPerPage; unit += step) {
        if (pool->mark.Test(first_unit + unit)) continue;
        void* slot = page_start + unit * kJSUnitSize;
        pool->noScan.Reset(first_unit + unit);
        pool->free.Set(first_unit + unit);
        FinalizeBlock(pool, first_unit + unit);
        void* head = freeLists_[tag];
        js_heap_collect::NextFree(slot) = head;
        js_heap_collect::PreviousFree(slot) = nullptr;
        if (head) js_heap_collect::PreviousFree(head) = slot;
        freeLists_[tag] = slot;
        freed_bytes += JSHeap_ClassSize(tag);
      }
    }
  }
  return regained_pages + freed_bytes / kJSPageSize + freed_large_pages;
}
