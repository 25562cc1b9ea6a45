// Containers of fixed-size items whose addresses never move: the block array
// and the stack built on it. Items live in blocks of B items; growing adds
// blocks and never copies existing items.
#ifndef XFA_FOUNDATION_BASE_CKL_BLOCKARRAY_H_
#define XFA_FOUNDATION_BASE_CKL_BLOCKARRAY_H_

#include "base/ckl_basicarray.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_BlockArray : public CKL_Object {
 public:
  CKL_BlockArray(KL_INT32 items_per_block, KL_INT32 item_size);
  ~CKL_BlockArray();
  CKL_BlockArray(const CKL_BlockArray&) = delete;
  CKL_BlockArray& operator=(const CKL_BlockArray&) = delete;

  KL_INT32 GetSize() const { return count_; }
  KL_INT32 GetItemSize() const { return item_size_; }
  // Makes index the last item (a lower index shortens the array) and returns
  // its address, not initialised when new. Null when memory fails or index
  // is negative. Borrowed: valid until the array is emptied without keeping
  // blocks or destroyed.
  void* EnsureItem(KL_INT32 index);
  // The index must be inside the array.
  void* GetAt(KL_INT32 index) const;
  // Replaces the content by count items of source from start (negative
  // count: all). A start at or past the source's size changes nothing and
  // gives 0. Returns the new size.
  KL_INT32 Copy(const CKL_BlockArray& source, KL_INT32 start, KL_INT32 count);
  // 0 <= count < size drops count items; any other count empties the array.
  // Returns the remaining size.
  KL_INT32 RemoveLast(KL_INT32 count);
  void RemoveAll(bool keep_blocks);

 private:
  KL_BYTE* Block(KL_INT32 index) const {
    return *static_cast<KL_BYTE**>(blocks_.GetDataPtr(index));
  }

  KL_INT32 items_per_block_;
  KL_INT32 item_size_;
  KL_INT32 block_count_ = 0;
  KL_INT32 count_ = 0;
  CKL_BasicArray blocks_;
};

// The top is the last item.
class CKL_BlockStack : public CKL_Object {
 public:
  CKL_BlockStack(KL_INT32 items_per_block, KL_INT32 item_size)
      : array_(items_per_block, item_size) {}

  // Address of the new top item (not initialised); null when memory fails.
  void* Push() { return array_.EnsureItem(array_.GetSize()); }
  void Pop() {
    if (array_.GetSize() > 0) (void)array_.RemoveLast(1);
  }
  // The top item, or null when empty.
  void* GetTop() const { return array_.GetSize() ? array_.GetAt(array_.GetSize() - 1) : nullptr; }
  KL_INT32 GetSize() const { return array_.GetSize(); }
  void* GetAt(KL_INT32 index) const { return array_.GetAt(index); }
  // Keeps the first size items (a size at or above the current one keeps
  // everything; a negative one empties the stack).
  void RemoveFrom(KL_INT32 size);
  void RemoveAll(bool keep_blocks) { array_.RemoveAll(keep_blocks); }

 private:
  CKL_BlockArray array_;
};

#endif  // XFA_FOUNDATION_BASE_CKL_BLOCKARRAY_H_
