// The state of one conservative, non-moving mark-and-sweep collector and its
// algorithms. JSCollector (js_collector.h) is the handle the engine holds;
// this header is for the collector itself and its tests.
//
// A heap reserves pools of address space, commits them in runs of 16 pages
// and carves pages into slots of eight size classes (16 .. 2048 bytes) or
// gives page runs to large blocks. Every 8-byte-aligned word on the thread's
// stack, in the roots and ranges and inside every reachable block not marked
// no-scan is taken as a possible pointer; a pointer anywhere inside a block
// keeps the whole block.
#ifndef JS_ENGINE_JS_HEAP_H_
#define JS_ENGINE_JS_HEAP_H_

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "base/fuzz/no_coverage.h"
#include "js/engine/js_bitarray.h"

constexpr size_t kJSPageSize = 4096;
constexpr size_t kJSUnitSize = 16;
constexpr size_t kJSUnitsPerPage = kJSPageSize / kJSUnitSize;
constexpr int kJSSizeClassCount = 8;
constexpr size_t kJSLargestSlot = 2048;
constexpr size_t kJSCommitStep = 16;  // pages
// Pools are reserved on 64 KiB bounds (a multiple of the commit step).
constexpr size_t kJSChunkShift = 16;
constexpr size_t kJSLargestCommitStep = 256;  // pages, for a pool that has grown
constexpr size_t kJSSmallestPool = 512;       // pages
// Requests above this answer null: no single block may need more bit-set
// units than 32-bit counts hold.
constexpr size_t kJSLargestBlock = size_t{1} << 32;

// Page tags, one byte per page of a pool.
constexpr uint8_t kJSTagLargeFirst = 8;
constexpr uint8_t kJSTagLargeNext = 9;
constexpr uint8_t kJSTagFree = 10;
constexpr uint8_t kJSTagReserved = 11;

// Called with (block, 0) for a block flagged with SetFinalizer when it is
// swept or freed.
using JSFinalizer = void (*)(void* block, void* data);

struct JSHeapStats {
  uint32_t committedBytes;  // committed pool bytes
  uint32_t bytesInUse;      // bytes of slot pages less the bytes on free lists
  uint32_t freePages;       // committed pages tagged free
  uint32_t freeListBytes;   // bytes on the free lists
  uint32_t largeBlocks;     // large blocks
};

struct JSHeapPool {
  uint8_t* base = nullptr;
  uint8_t* end = nullptr;
  size_t pageCount = 0;
  size_t committedPages = 0;
  uint8_t* tags = nullptr;
  // Lowest page that may be free: no page below it is tagged free. Only
  // speeds up the search for free pages.
  size_t freeHint = 0;
  // Lowest word of scan that may hold a bit, while a collection marks.
  size_t scanLow = 0;
  // Bit w is set when word w of scan holds a bit, and bit g of scanGroups
  // when word g of scanWords does: the walk of the scan bits goes from one
  // word that holds a bit to the next in a few steps, however far apart.
  uint64_t* scanWords = nullptr;
  size_t scanWordWords = 0;
  uint64_t* scanGroups = nullptr;
  size_t scanGroupWords = 0;
  BitArray mark;
  BitArray scan;
  BitArray free;
  BitArray finalize;  // made on first SetFinalizer in the pool
  BitArray noScan;
};

// Size class of a request of 1 .. 2048 bytes.
int JSHeap_SizeClass(size_t size);
// Outside the fuzz coverage and always inlined, like the bit operations: the
// sanitizer builds otherwise leave a call, and a coverage callback for the
// shift's check, on every block that marking and sweeping touch.
KL_NO_FUZZ_COVERAGE __attribute__((always_inline)) constexpr size_t JSHeap_ClassSize(
    int size_class) {
  return size_t{16} << size_class;
}
// Bit k of the 256-bit mask (8 words) is set when unit k of a page starts a
// slot of the class.
const uint32_t* JSHeap_ClassMask(int size_class);

class JSHeap {
 public:
  // An empty heap: no pools, no roots. stack_bottom is the initial bound of
  // the stack scan (see SetStackBottom).
  explicit JSHeap(uintptr_t stack_bottom);
  ~JSHeap();
  JSHeap(const JSHeap&) = delete;
  JSHeap& operator=(const JSHeap&) = delete;

  // Null for size 0, for sizes above kJSLargestBlock, when the heap is
  // exhausted, and while a collection runs (a finaliser must not allocate).
  // The whole slot or page run is zero: the collector reads every word of a
  // block, padding included, so nothing its last owner left there may pass
  // for a pointer (a dead object's address in a new object's padding would
  // keep the dead object, and whatever its host side holds, for ever).
  void* Allocate(size_t size);
  // As Allocate, but the block is never scanned for pointers and only the
  // bytes from `size` to the end of the slot or page run are cleared.
  void* AllocateNoScan(size_t size);
  void* AllocateZeroed(size_t count, size_t size);
  void* AllocateCopy(const void* source, size_t length);
  char* DuplicateString(const char* text);
  // Size 0 frees and answers null; a null block allocates. Keeps the block
  // when its capacity is at least size and at most twice size; otherwise a
  // new block receives min(capacity, size) bytes and the old block is left
  // to the collector; the new block is no-scan when the old one was. Null on
  // exhaustion (the old block stays valid).
  void* Reallocate(void* block, size_t size);
  // Returns a block at once. Null, addresses outside the pools, addresses
  // that start no block, and calls during a collection do nothing.
  void Free(void* block);
  // Class size of a slot, page count x 4096 of a large block; 0 for any
  // address that does not start a block.
  size_t Capacity(const void* block) const;

  void AddRoot(void* pointer);
  // Removes the last entry equal to pointer; a pointer that is no root is a
  // collector check failure (914).
  void RemoveRoot(void* pointer);
  // [low, high) is scanned as a root range.
  void AddRange(const void* low, const void* high);
  void RemoveRange(const void* low);
  // The heap's one finaliser becomes fn; flags block for finalisation.
  void SetFinalizer(void* block, JSFinalizer fn);
  // Raises the scan bound of the stack to address + 16 when that is higher.
  void SetStackBottom(const void* address);

  // Collects, scanning the calling thread's stack and registers. Returns the
  // pages regained.
  size_t FullCollect();
  // Collects without looking at the stack: only roots and ranges count.
  void FullCollectNoStack();
  void GetStats(JSHeapStats* stats) const;

  // Caps the bytes of all pools together; 0 (the default) is no cap. Past it
  // no pool is added and allocation answers null.
  void SetPoolByteLimit(size_t bytes) { poolByteLimit_ = bytes; }
  size_t PoolByteLimit() const { return poolByteLimit_; }
  // Called on the allocating thread each time an allocation answers null
  // because the cap refused a pool (null: nothing is called). It must not
  // allocate.
  void SetRefusalHook(void (*hook)()) { refusalHook_ = hook; }
  // Pools refused because of the cap so far; any thread may read it (a
  // host's watchdog stops a run that keeps running into the cap).
  uint64_t LimitRefusals() const { return limitRefusals_.load(std::memory_order_relaxed); }

  // For tests and diagnostics.
  size_t PoolCount() const { return poolCount_; }
  const JSHeapPool* Pool(size_t index) const { return pools_[index]; }
  const JSHeapPool* FindPool(const void* address) const;
  bool IsCollecting() const { return collecting_; }
  size_t RootCount() const { return rootCount_; }
  void* Root(size_t index) const { return roots_[index]; }

 private:
  struct Range {
    uintptr_t low;
    uintptr_t high;
  };

  // A block of `size` bytes whose bytes from `clear_from` on are zero.
  void* Take(size_t size, size_t clear_from);
  void* AllocateSmall(size_t size, size_t clear_from);
  void* AllocateLarge(size_t size, size_t clear_from);
  bool CarvePage(int size_class);
  uint8_t* FindFreePages(size_t count);
  uint8_t* TakePages(JSHeapPool* pool, size_t count, bool* commit_failed);
  JSHeapPool* AddPool(size_t pages_needed);
  // After a collection that left most of the heap in use: the pages a new
  // pool needs so that as many pages are free as survived. The next
  // collection then comes after as much allocation as there is live data,
  // so a growing live set is marked a logarithmic, not linear, number of
  // times, and the heap stays within about twice what is live.
  size_t GrowthAfter(size_t regained) const;
  // A pool of about `pages` pages within the pool byte cap, falling back to
  // a pool for the `needed` pages of the request alone.
  JSHeapPool* AddGrowthPool(size_t pages, size_t needed);
  void DestroyPool(JSHeapPool* pool, bool check);
  void MapChunks();
  void MarkAsFreePages(JSHeapPool* pool, size_t first, size_t count);
  bool BlockStart(const JSHeapPool* pool, uintptr_t address, size_t* unit) const;

  // Collection (js_heap_collect.cpp).
  size_t CollectWithStack();
  size_t CollectFrom(bool scan_stack);
  void MarkRange(uintptr_t low, uintptr_t high);
  // value lies within [lowest_, highest_): MarkRange has tested it.
  void MarkWord(uintptr_t value);
  void ScanMarked();
  size_t Sweep();
  void FinalizeBlock(JSHeapPool* pool, size_t unit);

  Range* ranges_ = nullptr;
  size_t rangeCount_ = 0;
  size_t rangeCapacity_ = 0;
  void** roots_ = nullptr;
  size_t rootCount_ = 0;
  size_t rootCapacity_ = 0;
  int noStack_ = 0;
  size_t changes_ = 0;
  uintptr_t stackBottom_ = 0;
  uintptr_t lowest_ = 0;
  uintptr_t highest_ = 0;
  size_t totalPages_ = 0;
  // The pool of every 64 KiB chunk of [lowest_, highest_): pools start and
  // end on chunk bounds, so a lookup is one load. Null (chunkCount_ 0) when
  // the pools lie too far apart; the pool table is then searched.
  JSHeapPool** chunkPools_ = nullptr;
  size_t chunkCount_ = 0;
  JSHeapPool** pools_ = nullptr;
  size_t poolCount_ = 0;
  size_t poolCapacity_ = 0;
  size_t poolBytes_ = 0;
  size_t poolByteLimit_ = 0;
  std::atomic<uint64_t> limitRefusals_{0};
  void (*refusalHook_)() = nullptr;
  void* freeLists_[kJSSizeClassCount] = {};
  JSFinalizer finalizer_ = nullptr;
  bool collecting_ = false;
};

#endif  // JS_ENGINE_JS_HEAP_H_
