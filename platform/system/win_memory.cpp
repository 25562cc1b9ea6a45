// Global memory blocks and virtual memory over mmap.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/handle_table.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace memory_detail {

// ---------------------------------------------------------------------------
// Global memory.

class GlobalBlock : public HandleObject {
 public:
  ~GlobalBlock() override { std::free(data); }
  void* data = nullptr;
  SIZE_T size = 0;
  UINT lock_count = 0;
  UINT flags = 0;
};

struct GlobalTable {
  std::mutex mutex;
  std::map<const void*, SIZE_T> fixed;       // fixed blocks and their sizes
  std::map<const void*, uintptr_t> movable;  // a moveable block's bytes -> its handle
};

GlobalTable& Globals() {
  static GlobalTable* table = new GlobalTable();
  return *table;
}

std::shared_ptr<GlobalBlock> MovableOf(HGLOBAL block) {
  const uintptr_t value = HandleValue(block);
  if (KindOfHandleValue(value) != HandleKind::kGlobal) return nullptr;
  return LookupHandleAs<GlobalBlock>(value, HandleKind::kGlobal);
}

// ---------------------------------------------------------------------------
// Virtual memory.

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kGranularity = 65536;

struct Reservation {
  uintptr_t base = 0;
  uintptr_t size = 0;
  DWORD allocation_protect = 0;
  std::vector<uint16_t> pages;  // 0: reserved only; else the PAGE_* protection
};

struct VirtualTable {
  std::mutex mutex;
  std::map<uintptr_t, Reservation> reservations;  // by base
};

VirtualTable& Virtuals() {
  static VirtualTable* table = new VirtualTable();
  return *table;
}

int ProtFlags(DWORD protect) {
  switch (protect & 0xFF) {
    case PAGE_NOACCESS:
      return PROT_NONE;
    case PAGE_READONLY:
      return PROT_READ;
    case PAGE_READWRITE:
      return PROT_READ | PROT_WRITE;
    case PAGE_EXECUTE:
      return PROT_EXEC;
    case PAGE_EXECUTE_READ:
      return PROT_READ | PROT_EXEC;
    case PAGE_EXECUTE_READWRITE:
      return PROT_READ | PROT_WRITE | PROT_EXEC;
    default:
      return -1;
  }
}

DWORD ProtectFromPerms(const std::string& perms) {
  const bool r = perms.size() > 0 && perms[0] == 'r';
  const bool w = perms.size() > 1 && perms[1] == 'w';
  const bool x = perms.size() > 2 && perms[2] == 'x';
  if (x) return w ? PAGE_EXECUTE_READWRITE : (r ? PAGE_EXECUTE_READ : PAGE_EXECUTE);
  if (w) return PAGE_READWRITE;
  return r ? PAGE_READONLY : PAGE_NOACCESS;
}

// The reservation holding [start, end), or null. Caller holds the lock.
Reservation* ReservationOf(VirtualTable& t, uintptr_t start, uintptr_t end) {
  auto it = t.reservations.upper_bound(start);
  if (it == t.reservations.begin()) return nullptr;
  --it;
  Reservation& r = it->second;
  if (start < r.base || end > r.base + r.size || end <= start) return nullptr;
  return &r;
}

struct MapLine {
  uintptr_t start, end;
  std::string perms;
  std::string path;
  unsigned long inode;
};

std::vector<MapLine> ReadMaps() {
  std::vector<MapLine> lines;
  std::ifstream in("/proc/self/maps");
  std::string line;
  while (std::getline(in, line)) {
    MapLine m{};
    std::istringstream s(line);
    std::string range, offset, device;
    s >> range >> m.perms >> offset >> device >> m.inode;
    std::getline(s, m.path);
    const size_t first = m.path.find_first_not_of(' ');
    m.path = first == std::string::npos ? "" : m.path.substr(first);
    const size_t dash = range.find('-');
    m.start = std::stoull(range.substr(0, dash), nullptr, 16);
    m.end = std::stoull(range.substr(dash + 1), nullptr, 16);
    lines.push_back(m);
  }
  return lines;
}

bool IsModuleFile(const std::vector<MapLine>& maps, const MapLine& m) {
  if (m.inode == 0 || m.path.empty() || m.path[0] != '/') return false;
  for (const MapLine& other : maps) {
    if (other.inode == m.inode && other.path == m.path &&
        other.perms.find('x') != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace memory_detail
}  // namespace plat

using namespace plat::memory_detail;

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (flags & GMEM_MOVEABLE) {
    auto block = std::make_shared<GlobalBlock>();
    block->data = (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1)
                                          : std::malloc(bytes ? bytes : 1);
    if (!block->data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    block->size = bytes;
    block->flags = flags;
    const void* data = block->data;
    const uintptr_t handle = plat::AllocateHandle(plat::HandleKind::kGlobal, std::move(block));
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> lock(Globals().mutex);
    Globals().movable[data] = handle;
    return reinterpret_cast<HGLOBAL>(handle);
  }
  void* data =
      (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(Globals().mutex);
  Globals().fixed[data] = bytes;
  return data;
}

LPVOID GlobalLock(HGLOBAL block) {
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (auto movable = MovableOf(block)) {
    std::lock_guard<std::mutex> lock(Globals().mutex);
    if (movable->lock_count < GMEM_LOCKCOUNT) ++movable->lock_count;
    return movable->data;
  }
  // A fixed block, or any other address: locking answers the address itself.
  return block;
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (auto movable = MovableOf(block)) {
    std::lock_guard<std::mutex> lock(Globals().mutex);
    if (movable->lock_count == 0) {
      SetLastError(ERROR_NOT_LOCKED);
      return FALSE;
    }
    if (--movable->lock_count > 0) return TRUE;
    SetLastError(ERROR_SUCCESS);
    return FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL block) {
  if (auto movable = MovableOf(block)) return movable->size;
  std::lock_guard<std::mutex> lock(Globals().mutex);
  auto it = Globals().fixed.find(block);
  if (it == Globals().fixed.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return it->second;
}

HGLOBAL GlobalHandle(LPCVOID address) {
  std::lock_guard<std::mutex> lock(Globals().mutex);
  if (auto it = Globals().movable.find(address); it != Globals().movable.end()) {
    return reinterpret_cast<HGLOBAL>(it->second);
  }
  if (Globals().fixed.count(address)) return const_cast<LPVOID>(address);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

UINT GlobalFlags(HGLOBAL block) {
  if (auto movable = MovableOf(block)) {
    std::lock_guard<std::mutex> lock(Globals().mutex);
    return movable->lock_count & GMEM_LOCKCOUNT;
  }
  std::lock_guard<std::mutex> lock(Globals().mutex);
  if (Globals().fixed.count(block)) return 0;
  SetLastError(ERROR_INVALID_HANDLE);
  return GMEM_INVALID_HANDLE;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
  if (auto movable = MovableOf(block)) {
    if (flags & GMEM_MODIFY) return block;
    std::lock_guard<std::mutex> lock(Globals().mutex);
    void* data = std::realloc(movable->data, bytes ? bytes : 1);
    if (!data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) && bytes > movable->size) {
      std::memset(static_cast<char*>(data) + movable->size, 0, bytes - movable->size);
    }
    Globals().movable.erase(movable->data);
    movable->data = data;
    movable->size = bytes;
    Globals().movable[data] = plat::HandleValue(block);
    return block;
  }
  std::lock_guard<std::mutex> lock(Globals().mutex);
  auto it = Globals().fixed.find(block);
  if (it == Globals().fixed.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const SIZE_T old_size = it->second;
  if (bytes <= old_size) {
    it->second = bytes;  // shrinks in place
    return block;
  }
  // A fixed block may move only when the caller allows it.
  if (!(flags & GMEM_MOVEABLE)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* data = std::realloc(block, bytes);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & GMEM_ZEROINIT) std::memset(static_cast<char*>(data) + old_size, 0, bytes - old_size);
  Globals().fixed.erase(it);
  Globals().fixed[data] = bytes;
  return data;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  if (!block) return nullptr;
  if (auto movable = MovableOf(block)) {
    {
      std::lock_guard<std::mutex> lock(Globals().mutex);
      Globals().movable.erase(movable->data);
    }
    plat::ReleaseHandle(plat::HandleValue(block), plat::HandleKind::kGlobal);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(Globals().mutex);
  auto it = Globals().fixed.find(block);
  if (it == Globals().fixed.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  Globals().fixed.erase(it);
  std::free(block);
  return nullptr;
}

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect) {
  const DWORD known = MEM_COMMIT | MEM_RESERVE | MEM_TOP_DOWN | MEM_RESET;
  const int prot = ProtFlags(protect);
  if (size == 0 || (type & ~known) || !(type & (MEM_COMMIT | MEM_RESERVE | MEM_RESET)) ||
      prot < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  VirtualTable& t = Virtuals();
  std::lock_guard<std::mutex> lock(t.mutex);
  const auto addr = reinterpret_cast<uintptr_t>(address);
  if (type & MEM_RESET) {
    const uintptr_t start = addr & ~(kPage - 1);
    const uintptr_t end = (addr + size + kPage - 1) & ~(kPage - 1);
    if (!ReservationOf(t, start, end)) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return nullptr;
    }
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    return address;
  }
  Reservation* r = nullptr;
  uintptr_t start, end;
  if ((type & MEM_RESERVE) || !address) {
    const uintptr_t length = (size + kPage - 1) & ~(kPage - 1);
    uintptr_t base;
    if (address) {
      base = addr & ~(kGranularity - 1);
      const uintptr_t full = ((addr + size + kPage - 1) & ~(kPage - 1)) - base;
      void* p = mmap(reinterpret_cast<void*>(base), full, PROT_NONE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
      if (p == MAP_FAILED || reinterpret_cast<uintptr_t>(p) != base) {
        if (p != MAP_FAILED) munmap(p, full);
        SetLastError(ERROR_INVALID_ADDRESS);
        return nullptr;
      }
      Reservation& fresh = t.reservations[base];
      fresh = {base, full, protect, std::vector<uint16_t>(full / kPage, 0)};
      r = &fresh;
    } else {
      // Over-map by one granule and trim, for a 64 KiB-aligned base.
      void* p = mmap(nullptr, length + kGranularity, PROT_NONE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (p == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
      }
      const auto raw = reinterpret_cast<uintptr_t>(p);
      base = (raw + kGranularity - 1) & ~(kGranularity - 1);
      if (base > raw) munmap(p, base - raw);
      const uintptr_t tail = raw + length + kGranularity - (base + length);
      if (tail) munmap(reinterpret_cast<void*>(base + length), tail);
      Reservation& fresh = t.reservations[base];
      fresh = {base, length, protect, std::vector<uint16_t>(length / kPage, 0)};
      r = &fresh;
    }
    start = address ? (addr & ~(kPage - 1)) : base;
    end = address ? ((addr + size + kPage - 1) & ~(kPage - 1)) : base + length;
    if (!(type & MEM_COMMIT)) return reinterpret_cast<LPVOID>(base);
  } else {
    start = addr & ~(kPage - 1);
    end = (addr + size + kPage - 1) & ~(kPage - 1);
    r = ReservationOf(t, start, end);
    if (!r) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return nullptr;
    }
  }
  if (mprotect(reinterpret_cast<void*>(start), end - start, prot) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  for (uintptr_t p = start; p < end; p += kPage)
    r->pages[(p - r->base) / kPage] = static_cast<uint16_t>(protect);
  return reinterpret_cast<LPVOID>(start);
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD type) {
  VirtualTable& t = Virtuals();
  std::lock_guard<std::mutex> lock(t.mutex);
  const auto addr = reinterpret_cast<uintptr_t>(address);
  if (type == MEM_RELEASE) {
    auto it = t.reservations.find(addr);
    if (size != 0 || it == t.reservations.end()) {
      SetLastError(it == t.reservations.end() && size == 0 ? ERROR_INVALID_ADDRESS
                                                           : ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    munmap(address, it->second.size);
    t.reservations.erase(it);
    return TRUE;
  }
  if (type != MEM_DECOMMIT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uintptr_t start = addr & ~(kPage - 1);
  Reservation* r = ReservationOf(t, start, start + kPage);
  if (!r) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  const uintptr_t end = size == 0 ? r->base + r->size : ((addr + size + kPage - 1) & ~(kPage - 1));
  if (end > r->base + r->size) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Decommitted pages give their memory back and read as zero when
  // committed again.
  mprotect(reinterpret_cast<void*>(start), end - start, PROT_NONE);
  madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
  for (uintptr_t p = start; p < end; p += kPage) r->pages[(p - r->base) / kPage] = 0;
  return TRUE;
}

BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD protect, PDWORD old_protect) {
  const int prot = ProtFlags(protect);
  if (prot < 0 || !old_protect || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto addr = reinterpret_cast<uintptr_t>(address);
  const uintptr_t start = addr & ~(kPage - 1);
  const uintptr_t end = (addr + size + kPage - 1) & ~(kPage - 1);
  VirtualTable& t = Virtuals();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (Reservation* r = ReservationOf(t, start, end)) {
    for (uintptr_t p = start; p < end; p += kPage) {
      if (r->pages[(p - r->base) / kPage] == 0) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
      }
    }
    *old_protect = r->pages[(start - r->base) / kPage];
    if (mprotect(reinterpret_cast<void*>(start), end - start, prot) != 0) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    for (uintptr_t p = start; p < end; p += kPage)
      r->pages[(p - r->base) / kPage] = static_cast<uint16_t>(protect);
    return TRUE;
  }
  // Memory the layer did not reserve: its current protection from the maps.
  DWORD old = PAGE_NOACCESS;
  bool found = false;
  for (const MapLine& m : ReadMaps()) {
    if (start >= m.start && start < m.end) {
      old = ProtectFromPerms(m.perms);
      found = true;
    }
  }
  if (!found || mprotect(reinterpret_cast<void*>(start), end - start, prot) != 0) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  *old_protect = old;
  return TRUE;
}

SIZE_T VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T length) {
  if (!info || length < sizeof(MEMORY_BASIC_INFORMATION)) {
    SetLastError(ERROR_BAD_LENGTH);
    return 0;
  }
  const auto addr = reinterpret_cast<uintptr_t>(address);
  constexpr uintptr_t kTop = 0x7FFFFFFFF000ull;
  if (addr >= kTop) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const uintptr_t page = addr & ~(kPage - 1);
  std::memset(info, 0, sizeof(*info));
  info->BaseAddress = reinterpret_cast<PVOID>(page);
  {
    VirtualTable& t = Virtuals();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (Reservation* r = ReservationOf(t, page, page + kPage)) {
      const uint16_t state = r->pages[(page - r->base) / kPage];
      uintptr_t end = page;
      while (end < r->base + r->size && r->pages[(end - r->base) / kPage] == state) end += kPage;
      info->AllocationBase = reinterpret_cast<PVOID>(r->base);
      info->AllocationProtect = r->allocation_protect;
      info->RegionSize = end - page;
      info->State = state ? MEM_COMMIT : MEM_RESERVE;
      info->Protect = state;
      info->Type = MEM_PRIVATE;
      return sizeof(*info);
    }
  }
  const std::vector<MapLine> maps = ReadMaps();
  uintptr_t next_start = kTop;
  for (const MapLine& m : maps) {
    if (page >= m.start && page < m.end) {
      const bool image = IsModuleFile(maps, m);
      uintptr_t allocation_base = m.start;
      if (image) {
        for (const MapLine& other : maps) {
          if (other.inode == m.inode && other.path == m.path && other.start < allocation_base) {
            allocation_base = other.start;
          }
        }
      }
      const DWORD protect = ProtectFromPerms(m.perms);
      info->AllocationBase = reinterpret_cast<PVOID>(allocation_base);
      info->AllocationProtect = protect == PAGE_NOACCESS ? PAGE_READONLY : protect;
      info->RegionSize = m.end - page;
      // An inaccessible private mapping (a guard region) counts as reserved.
      const bool reserved = protect == PAGE_NOACCESS && !image;
      info->State = reserved ? MEM_RESERVE : MEM_COMMIT;
      info->Protect = reserved ? 0 : protect;
      info->Type = image ? MEM_IMAGE : (m.inode != 0 ? MEM_MAPPED : MEM_PRIVATE);
      return sizeof(*info);
    }
    if (m.start > page && m.start < next_start) next_start = m.start;
  }
  info->AllocationBase = nullptr;
  info->RegionSize = next_start - page;
  info->State = MEM_FREE;
  info->Protect = PAGE_NOACCESS;
  info->Type = 0;
  return sizeof(*info);
}

}  // extern "C"
