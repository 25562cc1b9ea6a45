#include "xfa/foundation/base/ckl_blockarray.h"

#include <algorithm>
#include <cstring>

CKL_BlockArray::CKL_BlockArray(KL_INT32 items_per_block, KL_INT32 item_size)
    : items_per_block_(items_per_block > 0 ? items_per_block : 1),
      item_size_(item_size > 0 ? item_size : 1),
      blocks_(static_cast<KL_INT32>(sizeof(KL_BYTE*))) {
  (void)blocks_.SetSize(16, 16);
}

CKL_BlockArray::~CKL_BlockArray() { RemoveAll(false); }

void* CKL_BlockArray::EnsureItem(KL_INT32 index) {
  if (index < 0) return nullptr;
  const KL_INT32 block = index / items_per_block_;
  while (block >= block_count_) {
    void* memory = KL_AllocArray(static_cast<size_t>(items_per_block_), item_size_);
    if (!memory) return nullptr;
    if (block_count_ >= blocks_.GetSize() && !blocks_.SetSize(block_count_ + 1, -1)) {
      KL_Free(memory);
      return nullptr;
    }
    *static_cast<void**>(blocks_.GetDataPtr(block_count_)) = memory;
    ++block_count_;
  }
  count_ = index + 1;
  return GetAt(index);
}

void* CKL_BlockArray::GetAt(KL_INT32 index) const {
  return Block(index / items_per_block_) +
         static_cast<size_t>(index % items_per_block_) * item_size_;
}

KL_INT32 CKL_BlockArray::Copy(const CKL_BlockArray& source, KL_INT32 start, KL_INT32 count) {
  if (start < 0 || start >= source.GetSize()) return 0;
  RemoveAll(true);
  if (count < 0 || count > source.GetSize() - start) count = source.GetSize() - start;
  if (count == 0 || !EnsureItem(count - 1)) {
    count_ = 0;
    return 0;
  }
  // Items of the two arrays may have different block sizes: copy run by run,
  // each run ending at a block end of either side.
  const KL_INT32 size = std::min(item_size_, source.item_size_);
  KL_INT32 done = 0;
  while (done < count) {
    const KL_INT32 from = start + done;
    const KL_INT32 run =
        std::min({count - done, source.items_per_block_ - from % source.items_per_block_,
                  items_per_block_ - done % items_per_block_});
    if (size == item_size_ && size == source.item_size_) {
      std::memcpy(GetAt(done), source.GetAt(from), static_cast<size_t>(run) * size);
    } else {
      for (KL_INT32 i = 0; i < run; ++i) std::memcpy(GetAt(done + i), source.GetAt(from + i), size);
    }
    done += run;
  }
  return count_;
}

KL_INT32 CKL_BlockArray::RemoveLast(KL_INT32 count) {
  if (count >= 0 && count < count_) {
    count_ -= count;
  } else {
    count_ = 0;
  }
  return count_;
}

void CKL_BlockArray::RemoveAll(bool keep_blocks) {
  count_ = 0;
  if (keep_blocks) return;
  for (KL_INT32 i = 0; i < block_count_; ++i) KL_Free(Block(i));
  block_count_ = 0;
  (void)blocks_.SetSize(0, -1);
}

void CKL_BlockStack::RemoveFrom(KL_INT32 size) {
  if (size < 0) size = 0;
  if (size < array_.GetSize()) (void)array_.RemoveLast(array_.GetSize() - size);
}
