// Depth-first walk over a tree of visual sets with an explicit stack, so
// that deep trees cannot exhaust the call stack and a walk can stop and
// resume between any two pieces.
#ifndef XFA_FOUNDATION_GRAPHICS_CKL_VISUALTREEITERATOR_H_
#define XFA_FOUNDATION_GRAPHICS_CKL_VISUALTREEITERATOR_H_

#include "base/kl_types.h"
#include "xfa/foundation/base/ckl_blockarray.h"

class IKL_VisualSet;

class CKL_VisualTreeIterator {
 public:
  CKL_VisualTreeIterator();
  CKL_VisualTreeIterator(const CKL_VisualTreeIterator&) = delete;
  CKL_VisualTreeIterator& operator=(const CKL_VisualTreeIterator&) = delete;

  void Release() { delete this; }
  // Starts over at canvas; true when it has a first piece.
  bool Start(IKL_VisualSet* canvas);
  // Returns only pieces whose kind has a bit in kinds (the mixed-set bit
  // stands for the kinds 0x100-0x8000 callers define); the walk restarts
  // at the root. False before Start.
  bool SetFilter(KL_INT32 kinds);
  // Restarts with the current filter.
  bool Reset() { return SetFilter(requested_filter_); }
  // The next piece with its set, the piece it lies in (null at the root)
  // and that piece's canvas; null at the end.
  void* GetNext(IKL_VisualSet*& set, void*& parent, IKL_VisualSet*& canvas);

 private:
  struct Entry {
    IKL_VisualSet* set;
    void* parent;
    void* position;
  };

  KL_INT32 filter_ = -1;
  KL_INT32 requested_filter_ = -1;
  CKL_BlockStack stack_;
};

#endif  // XFA_FOUNDATION_GRAPHICS_CKL_VISUALTREEITERATOR_H_
