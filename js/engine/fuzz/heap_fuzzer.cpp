// libFuzzer target over the collected heap: the input is a program of heap
// operations (allocate small, large and no-scan blocks into root slots, link
// blocks to blocks, reallocate, drop, collect). After every collection each
// block reachable from the slots must still carry its header and pattern.
// The test suite replays generated programs through KL_JSHeapFuzzOne.
// Seeds: js/engine/tests/data/heap_seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "js/engine/js_collector.h"

namespace heap_fuzzer_detail {

constexpr size_t kSlots = 16;
constexpr uint64_t kMagic = 0x9E3779B97F4A7C15ull;

// A block: magic ^ size, a child pointer, a seed, then pattern bytes.
struct Header {
  uint64_t check;
  Header* child;
  uint64_t seed;
  uint64_t size;
};

uint8_t PatternByte(uint64_t seed, size_t i) { return static_cast<uint8_t>(seed * 31 + i * 7); }

void Fill(Header* block, size_t size, uint64_t seed) {
  block->check = kMagic ^ size;
  block->child = nullptr;
  block->seed = seed;
  block->size = size;
  auto* bytes = reinterpret_cast<uint8_t*>(block);
  for (size_t i = sizeof(Header); i < size; ++i) bytes[i] = PatternByte(seed, i);
}

void Verify(Header* const* slots) {
  std::unordered_set<Header*> seen;
  for (size_t s = 0; s < kSlots; ++s) {
    for (Header* block = slots[s]; block && seen.insert(block).second; block = block->child) {
      if (block->check != (kMagic ^ block->size)) __builtin_trap();
      auto* bytes = reinterpret_cast<uint8_t*>(block);
      for (size_t i = sizeof(Header); i < block->size; ++i)
        if (bytes[i] != PatternByte(block->seed, i)) __builtin_trap();
    }
  }
}

}  // namespace heap_fuzzer_detail

int KL_JSHeapFuzzOne(const uint8_t* data, size_t size) {
  using namespace heap_fuzzer_detail;
  if (size > 4096) return 0;
  JSCollector collector;
  if (!collector.Initialize()) return 0;
  JSHeap* heap = collector.GetHeap();
  heap->SetPoolByteLimit(16 * 1024 * 1024);
  Header* slots[kSlots] = {};
  bool no_scan[kSlots] = {};
  heap->AddRange(slots, slots + kSlots);
  uint64_t seed = 1;
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    uint8_t op = next();
    size_t slot = op >> 4 & (kSlots - 1);
    switch (op & 7) {
      case 0:
      case 1: {  // allocate small or large, scanned or not
        size_t bytes =
            (op & 1) ? 2049 + (size_t{next()} << 8 | next()) * 4 : sizeof(Header) + next() * 8;
        bool pointer_free = next() & 1;
        void* block = pointer_free ? heap->AllocateNoScan(bytes) : heap->Allocate(bytes);
        if (!block) break;
        Fill(static_cast<Header*>(block), bytes, ++seed);
        slots[slot] = static_cast<Header*>(block);
        no_scan[slot] = pointer_free;
        break;
      }
      case 2: {  // link: a scanned block gets another slot's block as child
        size_t other = next() & (kSlots - 1);
        if (slots[slot] && !no_scan[slot]) slots[slot]->child = slots[other];
        break;
      }
      case 3: {  // reallocate, keeping the header and rewriting the pattern
        Header* block = slots[slot];
        if (!block || block->child) break;
        size_t bytes = sizeof(Header) + (size_t{next()} << 4);
        void* moved = heap->Reallocate(block, bytes);
        if (!moved) break;
        Fill(static_cast<Header*>(moved), bytes, ++seed);
        slots[slot] = static_cast<Header*>(moved);
        break;
      }
      case 4:
      case 5:
      case 6:
        slots[slot] = nullptr;
        break;
      default:
        heap->FullCollectNoStack();
        Verify(slots);
        break;
    }
  }
  heap->FullCollectNoStack();
  Verify(slots);
  heap->RemoveRange(slots);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_JSHeapFuzzOne(data, size);
}
#endif
