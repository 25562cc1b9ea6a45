// The process-wide memory manager, the allocation entry points, the heap base
// class and the scoped lock.
//
// Every block of the base library, the PDF core and the codecs comes from the
// default manager and goes back through KL_Free, never through free(): the
// default manager can be replaced by a loaded module's host.
#ifndef BASE_KL_MEMORY_H_
#define BASE_KL_MEMORY_H_

#include <cstddef>
#include <mutex>

#include "base/kl_types.h"

// The system allocator: a table of five operations. The default one maps to
// malloc/realloc/free and ignores flags, file names and lines.
struct IKL_SystemMgr {
  void* (*Alloc)(IKL_SystemMgr* self, size_t size, KL_DWORD flags);
  void* (*AllocDebug)(IKL_SystemMgr* self, size_t size, KL_DWORD flags, const char* file, int line);
  void* (*Realloc)(IKL_SystemMgr* self, void* block, size_t size, KL_DWORD flags);
  void* (*ReallocDebug)(IKL_SystemMgr* self, void* block, size_t size, KL_DWORD flags,
                        const char* file, int line);
  void (*Free)(IKL_SystemMgr* self, void* block, KL_DWORD flags);
  void* user = nullptr;  // free for the implementer of a replacement allocator
};

class CKL_MemoryMgr;

// A three-function allocator handed to code that is given an allocator.
struct IKL_Allocator {
  void* (*AllocDebug)(IKL_Allocator* self, size_t size, const char* file, int line);
  void* (*Alloc)(IKL_Allocator* self, size_t size);
  void (*Free)(IKL_Allocator* self, void* block);
  CKL_MemoryMgr* mgr;
};

// Flag bit 0: the caller handles the failure itself. Passed through unchanged.
constexpr KL_DWORD KL_MEM_NONLEAVE = 1;

// Largest single request in bytes.
constexpr KL_UINT32 KL_MAX_ALLOC_SIZE = 0x7fffffff;

class CKL_MemoryMgr {
 public:
  IKL_SystemMgr* system_mgr;
  IKL_Allocator allocator;

  void* Alloc(size_t size, KL_DWORD flags);
  void* AllocDebug(size_t size, KL_DWORD flags, const char* file, int line);
  // On failure returns null and the old block stays valid.
  void* Realloc(void* block, size_t size, KL_DWORD flags);
  void Free(void* block, KL_DWORD flags);
};

// Makes a manager over a system allocator, with its allocator interface bound
// to it.
void KL_InitMemoryMgr(CKL_MemoryMgr* mgr, IKL_SystemMgr* system_mgr);

// The default system allocator (the standard heap).
IKL_SystemMgr* KL_GetDefaultSystemMgr();

void KL_SetDefaultMemoryMgr(CKL_MemoryMgr* mgr);
// Borrowed: the manager in force; never null.
CKL_MemoryMgr* KL_GetDefaultMemoryMgr();

// Returns an owned block of at least size bytes, or null; release with
// KL_Free. Memory is not cleared.
void* KL_Alloc(size_t size, KL_DWORD flags = 0);
// False when count or unit_size is 0 or count x unit_size exceeds 0x7fffffff.
bool KL_CheckArraySize(size_t count, size_t unit_size, KL_DWORD flags = 0);
// Null when the size check fails, else KL_Alloc(count x unit_size).
void* KL_AllocArray(size_t count, size_t unit_size, KL_DWORD flags = 0);
// A null block behaves as KL_Alloc. On failure the old block stays valid.
void* KL_Realloc(void* block, size_t size, KL_DWORD flags = 0);
void* KL_ReallocArray(void* block, size_t count, size_t unit_size, KL_DWORD flags = 0);
// A null block is ignored.
void KL_Free(void* block, KL_DWORD flags = 0);
// Borrowed: the allocator interface of the default manager.
IKL_Allocator* KL_GetDefaultAllocator();

// Typed helpers over the array entry points.
template <typename T>
T* KL_AllocN(size_t count) {
  return static_cast<T*>(KL_AllocArray(count, sizeof(T), 0));
}
template <typename T>
T* KL_ReallocN(T* block, size_t count) {
  return static_cast<T*>(KL_ReallocArray(block, count, sizeof(T), 0));
}

// Deleter for std::unique_ptr over blocks from KL_Alloc.
struct KL_FreeDeleter {
  void operator()(void* p) const { KL_Free(p, 0); }
};

// Base class of heap objects: new returns null on failure instead of throwing.
class CKL_Object {
 public:
  static void* operator new(size_t size) noexcept;
  static void* operator new[](size_t size) noexcept;
  static void operator delete(void* block) noexcept;
  static void operator delete[](void* block) noexcept;
  // Placement forms stay available.
  static void* operator new(size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}
};

// A Win32-style critical section: recursive, entered and left by one thread.
class CKL_CriticalSection {
 public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  bool TryEnter() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

// Holds a critical section for its lifetime. A null section is allowed and
// locks nothing.
class KL_ScopedLock {
 public:
  explicit KL_ScopedLock(CKL_CriticalSection* section) : section_(section) {
    if (section_) section_->Enter();
  }
  ~KL_ScopedLock() {
    if (section_) section_->Leave();
  }
  KL_ScopedLock(const KL_ScopedLock&) = delete;
  KL_ScopedLock& operator=(const KL_ScopedLock&) = delete;

 private:
  CKL_CriticalSection* section_;
};

// Clean-up step for an owner tearing down its section. The section's own
// destructor frees what it holds; this checks, in debug builds, that nobody
// still holds it. A null section is ignored.
void KL_DeleteCriticalSection(CKL_CriticalSection* section);

#endif  // BASE_KL_MEMORY_H_
