// The holder of a shared counted record: the graphic states, content marks
// and paths that page objects share until one of them changes. The record's
// reference count sits after its data; copying a holder takes a reference,
// destroying it releases one (the record dies at 0), and GetModify makes the
// record unique before a change, so a change never shows through another
// holder. Counts are plain integers: all holders of one record are used
// from one thread at a time.
#ifndef PDF_PAGE_CPDF_COUNTEDREF_H_
#define PDF_PAGE_CPDF_COUNTEDREF_H_

#include <new>
#include <utility>

#include "base/kl_types.h"

template <typename T>
class CPDF_CountedRef {
 public:
  // The heap block of a record: its data, then the count.
  struct Block {
    Block() = default;
    explicit Block(const T& src) : data(src) {}
    T data;
    KL_INT32 ref_count = 1;
  };

  CPDF_CountedRef() = default;
  CPDF_CountedRef(const CPDF_CountedRef& other) : block_(other.block_) {
    if (block_) ++block_->ref_count;
  }
  CPDF_CountedRef& operator=(const CPDF_CountedRef& other) {
    // The new reference is taken before the old one goes.
    if (other.block_) ++other.block_->ref_count;
    Release();
    block_ = other.block_;
    return *this;
  }
  ~CPDF_CountedRef() { Release(); }

  bool IsNull() const { return !block_; }
  // Borrowed: the shared record, null when there is none; valid while this
  // holder keeps it.
  const T* GetObject() const { return block_ ? &block_->data : nullptr; }
  // Borrowed: the record made unique (copied when shared, a default record
  // when there is none). Null when memory runs out.
  T* GetModify() {
    if (!block_) {
      block_ = new (std::nothrow) Block();
      return block_ ? &block_->data : nullptr;
    }
    if (block_->ref_count > 1) {
      Block* copy = new (std::nothrow) Block(block_->data);
      if (!copy) return nullptr;
      --block_->ref_count;
      block_ = copy;
    }
    return &block_->data;
  }
  // Replaces the record by a new default one of its own.
  T* New() {
    Release();
    block_ = new (std::nothrow) Block();
    return block_ ? &block_->data : nullptr;
  }
  // Drops the reference.
  void SetNull() { Release(); }
  // The holders of one record count as the same state.
  bool operator==(const CPDF_CountedRef& other) const { return block_ == other.block_; }
  bool operator!=(const CPDF_CountedRef& other) const { return block_ != other.block_; }
  // The record's count; 0 without record.
  KL_INT32 GetRefCount() const { return block_ ? block_->ref_count : 0; }

 private:
  void Release() {
    if (block_ && --block_->ref_count == 0) delete block_;
    block_ = nullptr;
  }

  Block* block_ = nullptr;
};

#endif  // PDF_PAGE_CPDF_COUNTEDREF_H_
