// The segmented array: elements in fixed-size segments under a tree of index
// blocks, so that growing never moves an element.
#ifndef BASE_CKL_SEGMENTEDARRAY_H_
#define BASE_CKL_SEGMENTEDARRAY_H_

#include <cstddef>

#include "base/kl_types.h"

// Element i lies in segment i / units_per_segment. With depth 0 the root is
// the only segment; with depth d >= 1 the root is an index block of
// index_size pointers leading, through d - 1 further levels, to segments.
// Segments are not cleared; index blocks are. All blocks come from the
// memory manager.
//
// An element's address stays valid until the element is deleted or the array
// is emptied.
class CKL_SegmentedArray {
 public:
  // Called for each element in index order; returning false stops.
  using IterateCallback = KL_BOOL (*)(void* param, void* element);

  // units_per_segment must be at least 1 and index_size at least 2;
  // otherwise Add fails.
  CKL_SegmentedArray(KL_INT32 unit_size, KL_INT16 units_per_segment, KL_UINT8 index_size);
  ~CKL_SegmentedArray();
  CKL_SegmentedArray(const CKL_SegmentedArray&) = delete;
  CKL_SegmentedArray& operator=(const CKL_SegmentedArray&) = delete;

  // Sets the three parameters; ignored unless the array is empty and has no
  // blocks.
  void Init(KL_INT32 unit_size, KL_INT16 units_per_segment, KL_UINT8 index_size);

  KL_INT32 GetSize() const { return count_; }
  KL_INT32 GetUnitSize() const { return unit_size_; }
  KL_UINT8 GetIndexDepth() const { return index_depth_; }

  // Frees every segment and index block. Never fails.
  void RemoveAll();
  // Borrowed: the address of a new, uninitialised element at the end (unit
  // size bytes). Null when memory runs out or the parameters are unusable;
  // the array is then unchanged.
  void* Add();
  // Borrowed: the address of element index; null outside 0..size-1.
  void* GetAt(KL_INT32 index) const {
    // A single segment is the common case (a dictionary of a few keys), and
    // is read at every step of a walk: kept inline.
    if (index_depth_ == 0 && index >= 0 && index < count_ && root_)
      return static_cast<KL_BYTE*>(root_) + static_cast<size_t>(index) * unit_size_;
    return GetAtInTree(index);
  }
  // Calls callback for the elements in index order until one call returns
  // false. Borrowed: that element, or null when every call returned true.
  void* Iterate(IterateCallback callback, void* param) const;
  // Removes count elements at index, moving the later ones down, and frees
  // the segments no longer needed. Nothing happens for a range outside the
  // array.
  void Delete(KL_INT32 index, KL_INT32 count = 1);

 private:
  // GetAt through the index blocks (or null).
  void* GetAtInTree(KL_INT32 index) const;
  // The lowest index block, holding the pointer to segment seg (depth >= 1).
  void** GetIndex(KL_INT32 seg) const;
  // Each returns the element at which the callback stopped, or null.
  void* IterateIndex(int level, void** index, KL_INT32& remaining, IterateCallback callback,
                     void* param) const;
  void* IterateSegment(KL_BYTE* segment, KL_INT32& remaining, IterateCallback callback,
                       void* param) const;
  // Frees an index block and what is under it; level 1 blocks point at
  // segments.
  void FreeIndex(int level, void** index);
  bool Usable() const;

  KL_INT32 unit_size_;
  KL_INT16 units_per_segment_;
  KL_UINT8 index_size_;
  KL_UINT8 index_depth_ = 0;
  KL_INT32 count_ = 0;
  void* root_ = nullptr;
};

#endif  // BASE_CKL_SEGMENTEDARRAY_H_
