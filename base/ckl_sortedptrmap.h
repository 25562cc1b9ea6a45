// The sorted map from 32-bit keys to pointer-sized values.
#ifndef BASE_CKL_SORTEDPTRMAP_H_
#define BASE_CKL_SORTEDPTRMAP_H_

#include "base/ckl_binarybuf.h"
#include "base/kl_position.h"
#include "base/kl_types.h"

// One contiguous run of (key, value) pairs in a CKL_BinaryBuf, ordered by
// key as unsigned 32-bit values with no key twice, looked up by binary
// search. Appending a key larger than all others costs no move; inserting
// elsewhere moves the pairs behind the insertion point. Values are not owned.
//
// A position is a pair index + 1 (0 ends an iteration).
class CKL_SortedPtrMap {
 public:
  KL_INT32 GetCount() const { return buffer_.GetSize() / static_cast<int>(sizeof(Pair)); }

  // The key's pair takes the value, or a new pair is inserted in key order.
  // False, with the map unchanged, when memory runs out.
  bool SetAt(KL_UINT32 key, void* value);
  // True and the value when the key is present.
  bool Lookup(KL_UINT32 key, void*& value) const;
  // The first pair, or null for an empty map.
  KL_POSITION GetStartPosition() const { return GetCount() ? ToPosition(0) : nullptr; }
  // Returns the pair at position and advances position to the next one, or
  // to null after the last. A null position does nothing.
  void GetNextAssoc(KL_POSITION& position, KL_UINT32& key, void*& value) const;
  // Reserves room for count pairs; the buffer then grows by step pairs at a
  // time (0: automatically). False when the size overflows or memory runs
  // out.
  bool EstimateSize(KL_INT32 count, KL_INT32 step);

 private:
  struct Pair {
    KL_UINT32 key;
    void* value;
  };

  static KL_POSITION ToPosition(KL_INT32 index) {
    return reinterpret_cast<KL_POSITION>(static_cast<KL_UINTPTR>(index) + 1);
  }
  const Pair* Pairs() const { return reinterpret_cast<const Pair*>(buffer_.GetBuffer()); }
  Pair* Pairs() { return reinterpret_cast<Pair*>(buffer_.GetBuffer()); }

  CKL_BinaryBuf buffer_;
};

#endif  // BASE_CKL_SORTEDPTRMAP_H_
