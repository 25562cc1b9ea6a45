#include "base/ckl_segmentedarray.h"

#include <cstring>

#include "base/kl_memory.h"

namespace segmentedarray_detail {

void** NewIndexBlock(KL_UINT8 index_size) {
  void** block = static_cast<void**>(KL_AllocArray(index_size, sizeof(void*)));
  if (block) std::memset(block, 0, index_size * sizeof(void*));
  return block;
}

uint64_t Power(uint64_t base, int exponent) {
  uint64_t result = 1;
  while (exponent-- > 0) result *= base;
  return result;
}

}  // namespace segmentedarray_detail

CKL_SegmentedArray::CKL_SegmentedArray(KL_INT32 unit_size, KL_INT16 units_per_segment,
                                       KL_UINT8 index_size)
    : unit_size_(unit_size), units_per_segment_(units_per_segment), index_size_(index_size) {}

CKL_SegmentedArray::~CKL_SegmentedArray() { RemoveAll(); }

void CKL_SegmentedArray::Init(KL_INT32 unit_size, KL_INT16 units_per_segment, KL_UINT8 index_size) {
  if (count_ != 0) return;
  // Index blocks left by deletions are laid out for the old parameters.
  RemoveAll();
  unit_size_ = unit_size;
  units_per_segment_ = units_per_segment;
  index_size_ = index_size;
}

bool CKL_SegmentedArray::Usable() const {
  return unit_size_ > 0 && units_per_segment_ > 0 && index_size_ >= 2;
}

void CKL_SegmentedArray::RemoveAll() {
  if (root_) {
    if (index_depth_ == 0) {
      KL_Free(root_);
    } else {
      FreeIndex(index_depth_, static_cast<void**>(root_));
    }
  }
  root_ = nullptr;
  index_depth_ = 0;
  count_ = 0;
}

void CKL_SegmentedArray::FreeIndex(int level, void** index) {
  for (int i = 0; i < index_size_; ++i) {
    if (!index[i]) continue;
    if (level == 1) {
      KL_Free(index[i]);
    } else {
      FreeIndex(level - 1, static_cast<void**>(index[i]));
    }
  }
  KL_Free(index);
}

void* CKL_SegmentedArray::Add() {
  if (!Usable() || count_ == INT32_MAX) return nullptr;
  if (count_ % units_per_segment_ != 0) {
    ++count_;
    return GetAt(count_ - 1);
  }
  void* segment =
      KL_AllocArray(static_cast<size_t>(units_per_segment_), static_cast<size_t>(unit_size_));
  if (!segment) return nullptr;
  if (!root_) {
    root_ = segment;
    ++count_;
    return segment;
  }
  if (index_depth_ == 0) {
    void** index = segmentedarray_detail::NewIndexBlock(index_size_);
    if (!index) {
      KL_Free(segment);
      return nullptr;
    }
    index[0] = root_;
    index[1] = segment;
    root_ = index;
    index_depth_ = 1;
    ++count_;
    return segment;
  }

  uint64_t seg = static_cast<uint64_t>(count_ / units_per_segment_);
  void** leaf;
  if (seg % index_size_ != 0) {
    leaf = GetIndex(static_cast<KL_INT32>(seg));
  } else {
    uint64_t span = segmentedarray_detail::Power(index_size_, index_depth_);
    if (static_cast<uint64_t>(count_) == span * static_cast<uint64_t>(units_per_segment_)) {
      void** new_root = segmentedarray_detail::NewIndexBlock(index_size_);
      if (!new_root) {
        KL_Free(segment);
        return nullptr;
      }
      new_root[0] = root_;
      root_ = new_root;
      ++index_depth_;
    } else {
      span /= index_size_;
    }
    // Blocks made on the way down stay in the tree if a later one fails:
    // they are empty, reachable and freed with the array.
    void** block = static_cast<void**>(root_);
    for (int level = index_depth_; level > 1; --level) {
      void*& entry = block[seg / span];
      if (!entry) {
        entry = segmentedarray_detail::NewIndexBlock(index_size_);
        if (!entry) {
          KL_Free(segment);
          return nullptr;
        }
      }
      block = static_cast<void**>(entry);
      seg %= span;
      span /= index_size_;
    }
    leaf = block;
  }
  if (!leaf) {
    KL_Free(segment);
    return nullptr;
  }
  leaf[seg % index_size_] = segment;
  ++count_;
  return segment;
}

void** CKL_SegmentedArray::GetIndex(KL_INT32 seg) const {
  void** block = static_cast<void**>(root_);
  uint64_t span = segmentedarray_detail::Power(index_size_, index_depth_ - 1);
  uint64_t rest = static_cast<uint64_t>(seg);
  for (int level = index_depth_; level > 1 && block; --level) {
    block = static_cast<void**>(block[rest / span]);
    rest %= span;
    span /= index_size_;
  }
  return block;
}

void* CKL_SegmentedArray::GetAtInTree(KL_INT32 index) const {
  if (index < 0 || index >= count_ || !root_) return nullptr;
  const size_t unit = static_cast<size_t>(unit_size_);
  if (index_depth_ == 0) return static_cast<KL_BYTE*>(root_) + static_cast<size_t>(index) * unit;
  KL_INT32 seg = index / units_per_segment_;
  void** leaf = GetIndex(seg);
  if (!leaf || !leaf[seg % index_size_]) return nullptr;
  return static_cast<KL_BYTE*>(leaf[seg % index_size_]) +
         static_cast<size_t>(index % units_per_segment_) * unit;
}

void* CKL_SegmentedArray::Iterate(IterateCallback callback, void* param) const {
  if (!root_ || count_ == 0) return nullptr;
  KL_INT32 remaining = count_;
  if (index_depth_ == 0) {
    return IterateSegment(static_cast<KL_BYTE*>(root_), remaining, callback, param);
  }
  return IterateIndex(index_depth_, static_cast<void**>(root_), remaining, callback, param);
}

void* CKL_SegmentedArray::IterateIndex(int level, void** index, KL_INT32& remaining,
                                       IterateCallback callback, void* param) const {
  for (int i = 0; i < index_size_ && remaining > 0; ++i) {
    if (!index[i]) continue;
    void* found =
        level == 1
            ? IterateSegment(static_cast<KL_BYTE*>(index[i]), remaining, callback, param)
            : IterateIndex(level - 1, static_cast<void**>(index[i]), remaining, callback, param);
    if (found) return found;
  }
  return nullptr;
}

void* CKL_SegmentedArray::IterateSegment(KL_BYTE* segment, KL_INT32& remaining,
                                         IterateCallback callback, void* param) const {
  for (int i = 0; i < units_per_segment_ && remaining > 0; ++i) {
    --remaining;
    void* element = segment + static_cast<size_t>(i) * static_cast<size_t>(unit_size_);
    if (!callback(param, element)) return element;
  }
  return nullptr;
}

void CKL_SegmentedArray::Delete(KL_INT32 index, KL_INT32 count) {
  if (index < 0 || count <= 0 || count > count_ - index) return;
  const size_t unit = static_cast<size_t>(unit_size_);
  const KL_INT32 new_count = count_ - count;
  for (KL_INT32 i = index; i < new_count; ++i) std::memcpy(GetAt(i), GetAt(i + count), unit);

  const int64_t ups = units_per_segment_;
  const int64_t first_unused = (new_count + ups - 1) / ups;
  const int64_t segments = (count_ + ups - 1) / ups;
  for (KL_INT32 seg = static_cast<KL_INT32>(first_unused); seg < segments; ++seg) {
    if (index_depth_ == 0) {
      KL_Free(root_);
      root_ = nullptr;
      continue;
    }
    void** leaf = GetIndex(seg);
    if (!leaf) continue;
    KL_Free(leaf[seg % index_size_]);
    leaf[seg % index_size_] = nullptr;
  }
  count_ = new_count;
}
