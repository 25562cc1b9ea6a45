// Boundary-tag first-fit allocator. Each block starts with a 16-byte header
// (its size with two flags: in use, and the block before it in use); a free
// block also keeps its size in its last word and the free list's links in
// its body, so freeing merges with both neighbours at once. Every arena ends
// with a zero-sized block marked in use that stops merging.
#include "platform/ebook/lx_memory.h"

#include <cstdint>
#include <cstring>
#include <mutex>

namespace lx {
namespace {

constexpr size_t kHeader = 16;
constexpr size_t kMinBlock = 48;
constexpr size_t kUsed = 1;
constexpr size_t kPrevUsed = 2;
constexpr size_t kFlags = 15;
constexpr size_t kMinMore = size_t{1} << 20;
constexpr int kMaxArenas = 1024;

struct FreeLinks {
  uint8_t* next;
  uint8_t* prev;
};

struct Arena {
  uint8_t* begin;
  uint8_t* end;
  void* more;  // the extension's block, or null for the caller's
};

struct Pool {
  std::mutex mutex;
  bool ready = false;
  YS_MemoryExtension extension{};
  bool has_extension = false;
  Arena arenas[kMaxArenas];
  int arena_count = 0;
  uint8_t* free_list = nullptr;
  size_t extra = 0;
  size_t in_use = 0;
  long fail_after = 0;
  long made = 0;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

size_t& Tag(uint8_t* block) { return *reinterpret_cast<size_t*>(block); }
size_t SizeOf(uint8_t* block) { return Tag(block) & ~kFlags; }
FreeLinks& Links(uint8_t* block) { return *reinterpret_cast<FreeLinks*>(block + kHeader); }
void SetFooter(uint8_t* block) {
  *reinterpret_cast<size_t*>(block + SizeOf(block) - sizeof(size_t)) = SizeOf(block);
}

void Unlink(Pool& pool, uint8_t* block) {
  FreeLinks& l = Links(block);
  if (l.prev)
    Links(l.prev).next = l.next;
  else
    pool.free_list = l.next;
  if (l.next) Links(l.next).prev = l.prev;
}

void PushFree(Pool& pool, uint8_t* block) {
  Links(block).next = pool.free_list;
  Links(block).prev = nullptr;
  if (pool.free_list) Links(pool.free_list).prev = block;
  pool.free_list = block;
  SetFooter(block);
}

// Makes [begin, end) an arena: one free block and the end marker.
bool AddArena(Pool& pool, void* memory, size_t size, void* more) {
  if (pool.arena_count == kMaxArenas) return false;
  uintptr_t b = (reinterpret_cast<uintptr_t>(memory) + 15) & ~uintptr_t{15};
  uintptr_t e = (reinterpret_cast<uintptr_t>(memory) + size) & ~uintptr_t{15};
  if (e <= b || e - b < kMinBlock + kHeader) return false;
  uint8_t* begin = reinterpret_cast<uint8_t*>(b);
  uint8_t* end = reinterpret_cast<uint8_t*>(e);
  uint8_t* marker = end - kHeader;
  Tag(begin) = static_cast<size_t>(marker - begin) | kPrevUsed;
  Tag(marker) = kUsed;
  PushFree(pool, begin);
  pool.arenas[pool.arena_count++] = {begin, end, more};
  return true;
}

uint8_t* FindFit(Pool& pool, size_t need) {
  for (uint8_t* b = pool.free_list; b; b = Links(b).next)
    if (SizeOf(b) >= need) return b;
  return nullptr;
}

void* Take(Pool& pool, uint8_t* block, size_t need) {
  Unlink(pool, block);
  const size_t size = SizeOf(block);
  const size_t prev_flag = Tag(block) & kPrevUsed;
  if (size - need >= kMinBlock) {
    uint8_t* rest = block + need;
    Tag(rest) = (size - need) | kPrevUsed;
    PushFree(pool, rest);
    Tag(block) = need | kUsed | prev_flag;
  } else {
    Tag(block) = size | kUsed | prev_flag;
    Tag(block + size) |= kPrevUsed;
  }
  pool.in_use += SizeOf(block);
  return block + kHeader;
}

}  // namespace

bool MemoryReady() { return ThePool().ready; }

int32_t MemoryInit(void* block, size_t size, YS_MemoryExtension* extension) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (pool.ready) return LX_WRONG_STATE;
  if (!block) return LX_BAD_ARGUMENT;
  pool.arena_count = 0;
  pool.free_list = nullptr;
  pool.extra = pool.in_use = 0;
  pool.has_extension = extension && extension->More && extension->Free;
  if (pool.has_extension) pool.extension = *extension;
  if (!AddArena(pool, block, size, nullptr)) return LX_BAD_ARGUMENT;
  pool.ready = true;
  return LX_OK;
}

void MemoryDestroy() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (!pool.ready) return;
  for (int i = 0; i < pool.arena_count; ++i)
    if (pool.arenas[i].more) pool.extension.Free(nullptr, pool.arenas[i].more);
  if (pool.has_extension && pool.extension.Release) pool.extension.Release(nullptr);
  pool.arena_count = 0;
  pool.free_list = nullptr;
  pool.ready = false;
  pool.has_extension = false;
}

size_t MemoryExtraUsed() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  return pool.ready ? pool.extra : 0;
}

size_t MemoryInUse() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  return pool.in_use;
}

long FailAllocationsAfter(long n) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  const long made = pool.made;
  pool.made = 0;
  pool.fail_after = n;
  return made;
}

void* Alloc(size_t size) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (!pool.ready || size > (size_t{1} << 40)) return nullptr;
  ++pool.made;
  if (pool.fail_after > 0 && pool.made >= pool.fail_after) return nullptr;
  size_t need = (size + kHeader + 15) & ~size_t{15};
  if (need < kMinBlock) need = kMinBlock;
  if (uint8_t* b = FindFit(pool, need)) return Take(pool, b, need);
  if (!pool.has_extension) return nullptr;
  // Every extension block takes a slot of the fixed arena table; blocks that
  // grow with what the engine already holds keep the table from capping it
  // (1024 blocks of 1 MiB cut a big text book's last pages off).
  size_t least = need + 4 * kHeader;
  if (least < kMinMore) least = kMinMore;
  size_t want = least < pool.extra / 8 ? pool.extra / 8 : least;
  void* more = nullptr;
  size_t got = 0;
  // A system that refuses the large block may still give what this
  // allocation needs.
  if ((pool.extension.More(nullptr, want, &more, &got) != 1 || !more) && want > least) {
    want = least;
    more = nullptr;
    got = 0;
    if (pool.extension.More(nullptr, want, &more, &got) != 1) more = nullptr;
  }
  if (!more) return nullptr;
  if (got < want || !AddArena(pool, more, got, more)) {
    pool.extension.Free(nullptr, more);
    return nullptr;
  }
  pool.extra += got;
  uint8_t* b = FindFit(pool, need);
  return b ? Take(pool, b, need) : nullptr;
}

void Free(void* p) {
  if (!p) return;
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (!pool.ready) return;
  uint8_t* block = static_cast<uint8_t*>(p) - kHeader;
  size_t size = SizeOf(block);
  pool.in_use -= size;
  size_t prev_flag = Tag(block) & kPrevUsed;
  uint8_t* next = block + size;
  if (!(Tag(next) & kUsed)) {
    Unlink(pool, next);
    size += SizeOf(next);
  }
  if (!prev_flag) {
    const size_t prev_size = *reinterpret_cast<size_t*>(block - sizeof(size_t));
    uint8_t* prev = block - prev_size;
    Unlink(pool, prev);
    prev_flag = Tag(prev) & kPrevUsed;
    block = prev;
    size += prev_size;
  }
  Tag(block) = size | prev_flag;
  Tag(block + size) &= ~kPrevUsed;
  PushFree(pool, block);
}

size_t BlockSize(const void* p) {
  return SizeOf(const_cast<uint8_t*>(static_cast<const uint8_t*>(p)) - kHeader) - kHeader;
}

bool Owns(const void* p) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  const uint8_t* q = static_cast<const uint8_t*>(p);
  for (int i = 0; i < pool.arena_count; ++i)
    if (q >= pool.arenas[i].begin && q < pool.arenas[i].end) return true;
  return false;
}

}  // namespace lx
