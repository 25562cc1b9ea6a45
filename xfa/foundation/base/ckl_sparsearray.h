// An array of fixed-size items whose blocks appear, zero-filled, on first
// touch: for tables indexed by a whole code space of which few parts are used.
#ifndef XFA_FOUNDATION_BASE_CKL_SPARSEARRAY_H_
#define XFA_FOUNDATION_BASE_CKL_SPARSEARRAY_H_

#include "base/ckl_basicarray.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_SparseArray : public CKL_Object {
 public:
  CKL_SparseArray(KL_INT32 items_per_block, KL_INT32 item_size);
  ~CKL_SparseArray();
  CKL_SparseArray(const CKL_SparseArray&) = delete;
  CKL_SparseArray& operator=(const CKL_SparseArray&) = delete;

  // Address of the item, allocating its zero-filled block when absent. Null
  // when memory fails or the index is negative. Borrowed: valid until
  // RemoveAll or destruction.
  void* GetOrCreateAt(KL_INT32 index);
  // Address of the item, or null when its block was never allocated.
  void* GetAt(KL_INT32 index) const;
  void RemoveAll();

 private:
  KL_INT32 items_per_block_;
  KL_INT32 item_size_;
  KL_INT32 block_count_ = 0;
  CKL_BasicArray blocks_;
};

#endif  // XFA_FOUNDATION_BASE_CKL_SPARSEARRAY_H_
