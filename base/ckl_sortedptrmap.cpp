#include "base/ckl_sortedptrmap.h"

#include <limits>

bool CKL_SortedPtrMap::SetAt(KL_UINT32 key, void* value) {
  const Pair pair = {key, value};
  const KL_INT32 count = GetCount();
  if (count == 0 || key > Pairs()[count - 1].key) {
    return buffer_.AppendBlock(&pair, sizeof(Pair)) != 0;
  }
  KL_INT32 low = 0;
  KL_INT32 high = count - 1;
  while (low <= high) {
    const KL_INT32 mid = low + (high - low) / 2;
    Pair& probe = Pairs()[mid];
    if (probe.key < key) {
      low = mid + 1;
    } else if (probe.key > key) {
      high = mid - 1;
    } else {
      probe.value = value;
      return true;
    }
  }
  return buffer_.InsertBlock(low * static_cast<int>(sizeof(Pair)), &pair, sizeof(Pair)) != 0;
}

bool CKL_SortedPtrMap::Lookup(KL_UINT32 key, void*& value) const {
  KL_INT32 low = 0;
  KL_INT32 high = GetCount() - 1;
  while (low <= high) {
    const KL_INT32 mid = low + (high - low) / 2;
    const Pair& probe = Pairs()[mid];
    if (probe.key < key) {
      low = mid + 1;
    } else if (probe.key > key) {
      high = mid - 1;
    } else {
      value = probe.value;
      return true;
    }
  }
  return false;
}

void CKL_SortedPtrMap::GetNextAssoc(KL_POSITION& position, KL_UINT32& key, void*& value) const {
  if (!position) return;
  const KL_UINTPTR index = reinterpret_cast<KL_UINTPTR>(position) - 1;
  const KL_INT32 count = GetCount();
  if (index >= static_cast<KL_UINTPTR>(count)) {
    position = nullptr;
    return;
  }
  key = Pairs()[index].key;
  value = Pairs()[index].value;
  position = static_cast<KL_INT32>(index) + 1 < count ? ToPosition(static_cast<KL_INT32>(index) + 1)
                                                      : nullptr;
}

bool CKL_SortedPtrMap::EstimateSize(KL_INT32 count, KL_INT32 step) {
  constexpr KL_INT32 kMaxPairs = std::numeric_limits<int>::max() / static_cast<int>(sizeof(Pair));
  if (count < 0 || step < 0 || count > kMaxPairs || step > kMaxPairs) return false;
  return buffer_.EstimateSize(count * static_cast<int>(sizeof(Pair)),
                              step * static_cast<int>(sizeof(Pair)));
}
