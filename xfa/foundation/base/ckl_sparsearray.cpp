#include "xfa/foundation/base/ckl_sparsearray.h"

#include <cstring>

CKL_SparseArray::CKL_SparseArray(KL_INT32 items_per_block, KL_INT32 item_size)
    : items_per_block_(items_per_block > 0 ? items_per_block : 1),
      item_size_(item_size > 0 ? item_size : 1),
      blocks_(static_cast<KL_INT32>(sizeof(KL_BYTE*))) {
  (void)blocks_.SetSize(16, 16);
}

CKL_SparseArray::~CKL_SparseArray() { RemoveAll(); }

void* CKL_SparseArray::GetOrCreateAt(KL_INT32 index) {
  if (void* item = GetAt(index)) return item;
  if (index < 0) return nullptr;
  const KL_INT32 block = index / items_per_block_;
  if (block >= blocks_.GetSize() && !blocks_.SetSize(block + 1, -1)) return nullptr;
  const size_t bytes = static_cast<size_t>(items_per_block_) * static_cast<size_t>(item_size_);
  void* memory = KL_AllocArray(static_cast<size_t>(items_per_block_), item_size_);
  if (!memory) return nullptr;
  std::memset(memory, 0, bytes);
  *static_cast<void**>(blocks_.GetDataPtr(block)) = memory;
  if (block_count_ < block + 1) block_count_ = block + 1;
  return static_cast<KL_BYTE*>(memory) + static_cast<size_t>(index % items_per_block_) * item_size_;
}

void* CKL_SparseArray::GetAt(KL_INT32 index) const {
  if (index < 0) return nullptr;
  const KL_INT32 block = index / items_per_block_;
  if (block >= block_count_) return nullptr;
  auto* memory = *static_cast<KL_BYTE**>(blocks_.GetDataPtr(block));
  if (!memory) return nullptr;
  return memory + static_cast<size_t>(index % items_per_block_) * item_size_;
}

void CKL_SparseArray::RemoveAll() {
  for (KL_INT32 i = 0; i < block_count_; ++i) KL_Free(*static_cast<void**>(blocks_.GetDataPtr(i)));
  block_count_ = 0;
  (void)blocks_.SetSize(0, -1);
}
