#include "base/kl_memory.h"

#include <atomic>
#include <cassert>
#include <cstdlib>

namespace {

void* SystemAlloc(IKL_SystemMgr*, size_t size, KL_DWORD) { return std::malloc(size); }
void* SystemAllocDebug(IKL_SystemMgr*, size_t size, KL_DWORD, const char*, int) {
  return std::malloc(size);
}
void* SystemRealloc(IKL_SystemMgr*, void* block, size_t size, KL_DWORD) {
  return std::realloc(block, size);
}
void* SystemReallocDebug(IKL_SystemMgr*, void* block, size_t size, KL_DWORD, const char*, int) {
  return std::realloc(block, size);
}
void SystemFree(IKL_SystemMgr*, void* block, KL_DWORD) { std::free(block); }

void* AllocatorAllocDebug(IKL_Allocator* self, size_t size, const char* file, int line) {
  return self->mgr->AllocDebug(size, 0, file, line);
}
void* AllocatorAlloc(IKL_Allocator* self, size_t size) { return self->mgr->Alloc(size, 0); }
void AllocatorFree(IKL_Allocator* self, void* block) { self->mgr->Free(block, 0); }

// Constant-initialised so the default manager is usable before any
// constructor runs (static objects of other files allocate during start-up).
constinit IKL_SystemMgr g_default_system = {SystemAlloc,        SystemAllocDebug, SystemRealloc,
                                            SystemReallocDebug, SystemFree,       nullptr};
constinit CKL_MemoryMgr g_default_mgr = {
    &g_default_system, {AllocatorAllocDebug, AllocatorAlloc, AllocatorFree, &g_default_mgr}};
// Modules set the manager while they start, when threads started before
// them (the toolbar's image decoder) already allocate and free through it;
// the release/acquire pair also hands a manager set up on one thread whole
// to the others.
constinit std::atomic<CKL_MemoryMgr*> g_current_mgr{&g_default_mgr};

CKL_MemoryMgr* Current() { return g_current_mgr.load(std::memory_order_acquire); }

}  // namespace

void* CKL_MemoryMgr::Alloc(size_t size, KL_DWORD flags) {
  return system_mgr->Alloc(system_mgr, size, flags);
}

void* CKL_MemoryMgr::AllocDebug(size_t size, KL_DWORD flags, const char* file, int line) {
  return system_mgr->AllocDebug(system_mgr, size, flags, file, line);
}

void* CKL_MemoryMgr::Realloc(void* block, size_t size, KL_DWORD flags) {
  return system_mgr->Realloc(system_mgr, block, size, flags);
}

void CKL_MemoryMgr::Free(void* block, KL_DWORD flags) {
  if (block) system_mgr->Free(system_mgr, block, flags);
}

void KL_InitMemoryMgr(CKL_MemoryMgr* mgr, IKL_SystemMgr* system_mgr) {
  mgr->system_mgr = system_mgr;
  mgr->allocator = {AllocatorAllocDebug, AllocatorAlloc, AllocatorFree, mgr};
}

IKL_SystemMgr* KL_GetDefaultSystemMgr() { return &g_default_system; }

void KL_SetDefaultMemoryMgr(CKL_MemoryMgr* mgr) {
  g_current_mgr.store(mgr ? mgr : &g_default_mgr, std::memory_order_release);
}

CKL_MemoryMgr* KL_GetDefaultMemoryMgr() { return Current(); }

void* KL_Alloc(size_t size, KL_DWORD flags) { return Current()->Alloc(size, flags); }

bool KL_CheckArraySize(size_t count, size_t unit_size, KL_DWORD) {
  if (count == 0 || unit_size == 0) return false;
  return count <= KL_MAX_ALLOC_SIZE / unit_size;
}

void* KL_AllocArray(size_t count, size_t unit_size, KL_DWORD flags) {
  if (!KL_CheckArraySize(count, unit_size, flags)) return nullptr;
  return KL_Alloc(count * unit_size, flags);
}

void* KL_Realloc(void* block, size_t size, KL_DWORD flags) {
  if (!block) return KL_Alloc(size, flags);
  return Current()->Realloc(block, size, flags);
}

void* KL_ReallocArray(void* block, size_t count, size_t unit_size, KL_DWORD flags) {
  if (!block) return KL_AllocArray(count, unit_size, flags);
  if (!KL_CheckArraySize(count, unit_size, flags)) return nullptr;
  return Current()->Realloc(block, count * unit_size, flags);
}

void KL_Free(void* block, KL_DWORD flags) { Current()->Free(block, flags); }

IKL_Allocator* KL_GetDefaultAllocator() { return &Current()->allocator; }

void* CKL_Object::operator new(size_t size) noexcept { return KL_Alloc(size, 0); }
void* CKL_Object::operator new[](size_t size) noexcept { return KL_Alloc(size, 0); }
void CKL_Object::operator delete(void* block) noexcept { KL_Free(block, 0); }
void CKL_Object::operator delete[](void* block) noexcept { KL_Free(block, 0); }

void KL_DeleteCriticalSection(CKL_CriticalSection* section) {
  if (!section) return;
#ifndef NDEBUG
  // A section still held by another thread at tear-down is a programming
  // error; our own recursive hold would succeed here, so only foreign holds
  // are caught.
  bool free_now = section->TryEnter();
  assert(free_now);
  if (free_now) section->Leave();
#endif
}
