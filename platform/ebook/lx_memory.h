// The engine's memory: a first-fit pool with coalescing over the caller's
// block and the further blocks the memory extension gives. Everything the
// engine keeps lives here; containers reach it through Allocator, whose
// failure throws std::bad_alloc, which every entry point turns into 3.
#ifndef PLATFORM_EBOOK_LX_MEMORY_H_
#define PLATFORM_EBOOK_LX_MEMORY_H_

#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/ebook/lectrix_api.h"

namespace lx {

// False before InitFixed and after Destroy.
bool MemoryReady();
int32_t MemoryInit(void* block, size_t size, YS_MemoryExtension* extension);
void MemoryDestroy();
size_t MemoryExtraUsed();
// Bytes handed out and not yet freed (the tests' leak check).
size_t MemoryInUse();
// Null when neither the pool nor the extension can serve size bytes.
void* Alloc(size_t size);
// Null is ignored.
void Free(void* p);
// The usable size of a block Alloc gave.
size_t BlockSize(const void* p);
// Whether p lies in a block Alloc gave (text records the caller owns are
// left alone).
bool Owns(const void* p);
// Tests: the Nth allocation from now (1 = the next) and every later one
// fail; 0 turns it off. Answers the allocations made since the last call.
long FailAllocationsAfter(long n);

template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = Alloc(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { Free(p); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

template <class T>
using Vector = std::vector<T, Allocator<T>>;
using String = std::basic_string<char, std::char_traits<char>, Allocator<char>>;
using U16String = std::basic_string<char16_t, std::char_traits<char16_t>, Allocator<char16_t>>;
using U32String = std::basic_string<char32_t, std::char_traits<char32_t>, Allocator<char32_t>>;

// Objects in the pool. New throws std::bad_alloc; Delete takes null.
template <class T, class... Args>
T* New(Args&&... args) {
  void* p = Alloc(sizeof(T));
  if (!p) throw std::bad_alloc();
  try {
    return new (p) T(std::forward<Args>(args)...);
  } catch (...) {
    Free(p);
    throw;
  }
}
template <class T>
void Delete(T* p) {
  if (!p) return;
  p->~T();
  Free(p);
}
struct Deleter {
  template <class T>
  void operator()(T* p) const {
    Delete(p);
  }
};

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_MEMORY_H_
