// Shared plumbing of the JBIG2 decoder (ITU-T T.88): the allocator and report
// interface every JBIG2 object is made through, the return codes of the
// decoding steps, and small owning helpers over that allocator.
//
// Every JBIG2 object keeps the allocator that made it as its first field and
// goes back through that allocator's Free. An allocation that fails anywhere
// turns into a failed decoding (KL_JBIG2_ERROR), never into a missing block
// being used.
#ifndef PDF_CODECS_KL_JBIG2_H_
#define PDF_CODECS_KL_JBIG2_H_

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "base/kl_types.h"

// Return codes of the decoding context's steps and of the segment handlers.
constexpr KL_INT32 KL_JBIG2_SUCCESS = 0;
constexpr KL_INT32 KL_JBIG2_END_OF_PAGE = 2;
constexpr KL_INT32 KL_JBIG2_END_OF_FILE = 3;
constexpr KL_INT32 KL_JBIG2_WRONG_DATA = -1;
constexpr KL_INT32 KL_JBIG2_TOO_SHORT = -2;
constexpr KL_INT32 KL_JBIG2_ERROR = -3;
constexpr KL_INT32 KL_JBIG2_NOT_JBIG2 = -4;
constexpr KL_INT32 KL_JBIG2_UNKNOWN_ORGANISATION = -5;
constexpr KL_INT32 KL_JBIG2_LIMIT_EXCEEDED = -6;

// The memory and report interface of the JBIG2 decoder. Alloc and Realloc
// return null on failure (Realloc then leaves the old block valid); Free
// accepts null. The report operations receive printf-style texts.
class IKL_JBig2Allocator {
 public:
  virtual void* Alloc(size_t size) = 0;
  virtual void* Realloc(void* block, size_t size) = 0;
  virtual void Free(void* block) = 0;
  virtual void ReportCheck(const char* text) = 0;
  virtual void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual void ReportWarning(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual void ReportTrace(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;

 protected:
  ~IKL_JBig2Allocator() = default;
};

// Returns an owned T constructed as T(allocator, args...) in a block of the
// allocator, or null when the block cannot be had; release with
// KL_JBig2Delete. T's constructor must not fail.
template <typename T, typename... Args>
T* KL_JBig2New(IKL_JBig2Allocator* allocator, Args&&... args) {
  void* block = allocator->Alloc(sizeof(T));
  if (!block) return nullptr;
  return new (block) T(allocator, std::forward<Args>(args)...);
}

// Destroys an object made by KL_JBig2New and frees its block through the
// allocator it keeps. Null is ignored.
template <typename T>
void KL_JBig2Delete(T* object) {
  if (!object) return;
  IKL_JBig2Allocator* allocator = object->GetAllocator();
  object->~T();
  allocator->Free(object);
}

struct KL_JBig2Deleter {
  template <typename T>
  void operator()(T* object) const {
    KL_JBig2Delete(object);
  }
};

// Sole owner of an object made by KL_JBig2New.
template <typename T>
using KL_JBig2Ptr = std::unique_ptr<T, KL_JBig2Deleter>;

template <typename T, typename... Args>
KL_JBig2Ptr<T> KL_JBig2MakePtr(IKL_JBig2Allocator* allocator, Args&&... args) {
  return KL_JBig2Ptr<T>(KL_JBig2New<T>(allocator, std::forward<Args>(args)...));
}

// Frees a plain block through the allocator that made it.
struct KL_JBig2BlockFree {
  IKL_JBig2Allocator* allocator = nullptr;
  void operator()(void* block) const {
    if (block) allocator->Free(block);
  }
};

// Sole owner of an array of trivially copyable elements made by
// KL_JBig2AllocArray.
template <typename T>
using KL_JBig2Array = std::unique_ptr<T[], KL_JBig2BlockFree>;

// Returns an owned array of count elements (zeroed when zero is set), or an
// empty owner when count is 0, count x sizeof(T) overflows, or the block
// cannot be had.
template <typename T>
KL_JBig2Array<T> KL_JBig2AllocArray(IKL_JBig2Allocator* allocator, size_t count, bool zero) {
  KL_JBig2Array<T> array(nullptr, KL_JBig2BlockFree{allocator});
  if (count == 0 || count > static_cast<size_t>(0x7fffffff) / sizeof(T)) return array;
  void* block = allocator->Alloc(count * sizeof(T));
  if (!block) return array;
  if (zero) __builtin_memset(block, 0, count * sizeof(T));
  array.reset(static_cast<T*>(block));
  return array;
}

// A growable list of owned objects made by KL_JBig2New, growing by 8 entries
// at a time through the allocator's Realloc.
template <typename T>
class CKL_JBig2List {
 public:
  explicit CKL_JBig2List(IKL_JBig2Allocator* allocator) : allocator_(allocator) {}
  ~CKL_JBig2List() { Clear(); }
  CKL_JBig2List(const CKL_JBig2List&) = delete;
  CKL_JBig2List& operator=(const CKL_JBig2List&) = delete;

  IKL_JBig2Allocator* GetAllocator() const { return allocator_; }

  // Takes ownership of the entry. On false (the list cannot grow) the entry
  // is destroyed.
  [[nodiscard]] bool Append(KL_JBig2Ptr<T> entry) {
    if (count_ == capacity_) {
      size_t capacity = capacity_ + 8;
      void* grown = entries_ ? allocator_->Realloc(entries_, capacity * sizeof(T*))
                             : allocator_->Alloc(capacity * sizeof(T*));
      if (!grown) return false;
      entries_ = static_cast<T**>(grown);
      capacity_ = capacity;
    }
    entries_[count_++] = entry.release();
    return true;
  }

  size_t GetCount() const { return count_; }
  // Borrowed: valid while the entry is in the list.
  T* GetAt(size_t index) const { return entries_[index]; }
  T* GetLast() const { return count_ ? entries_[count_ - 1] : nullptr; }

  void Clear() {
    for (size_t i = 0; i < count_; ++i) KL_JBig2Delete(entries_[i]);
    allocator_->Free(entries_);
    entries_ = nullptr;
    count_ = 0;
    capacity_ = 0;
  }

 private:
  IKL_JBig2Allocator* allocator_;
  T** entries_ = nullptr;
  size_t count_ = 0;
  size_t capacity_ = 0;
};

#endif  // PDF_CODECS_KL_JBIG2_H_
