#include "pdf/graphics/ckl_palettebuilder.h"

#include <utility>

#include "pdf/graphics/ckl_dibsource.h"

namespace palettebuilder_detail {

// Quicksort of the (count, key) pairs by count, ascending, partitioning
// around the first element.
void SortByCount(KL_UINT32* counts, KL_UINT32* keys, KL_INT32 first, KL_INT32 last) {
  while (first < last) {
    const KL_UINT32 pivot_count = counts[first], pivot_key = keys[first];
    KL_INT32 i = first, j = last;
    while (i < j) {
      while (i < j && counts[j] >= pivot_count) --j;
      counts[i] = counts[j];
      keys[i] = keys[j];
      while (i < j && counts[i] <= pivot_count) ++i;
      counts[j] = counts[i];
      keys[j] = keys[i];
    }
    counts[i] = pivot_count;
    keys[i] = pivot_key;
    // The smaller side recursively, the larger one in the loop.
    if (i - first < last - i) {
      SortByCount(counts, keys, first, i - 1);
      first = i + 1;
    } else {
      SortByCount(counts, keys, i + 1, last);
      last = i - 1;
    }
  }
}

inline KL_UINT32 KeyOf(const KL_BYTE* p) {
  return (p[2] >> 4) << 8 | (p[1] >> 4) << 4 | (p[0] >> 4);
}

}  // namespace palettebuilder_detail

bool CKL_PaletteBuilder::Build(const CKL_DIBSource* src, KL_INT32 kind) {
  using namespace palettebuilder_detail;
  if (kind != 1 || !src || (src->GetBPP() != 24 && src->GetBPP() != 32) || src->IsCmyk())
    return false;
  std::vector<KL_UINT32> buckets(4096, 0);
  const KL_INT32 bytes = src->GetBPP() / 8;
  for (KL_INT32 y = 0; y < src->GetHeight(); ++y) {
    const KL_BYTE* row = src->GetScanline(y);
    if (!row) continue;
    for (KL_INT32 x = 0; x < src->GetWidth(); ++x) ++buckets[KeyOf(row + x * bytes)];
  }
  keys_.assign(4096, 0);
  counts_.assign(4096, 0);
  KL_INT32 used = 0;
  for (KL_UINT32 key = 0; key < 4096; ++key) {
    if (!buckets[key]) continue;
    counts_[used] = buckets[key];
    keys_[used] = key;
    ++used;
  }
  if (used > 1) SortByCount(counts_.data(), keys_.data(), 0, used - 1);

  // The fullest buckets become the palette, fullest first; past the buckets
  // in use the arrays hold key 0, black.
  for (KL_INT32 i = 0; i < 256; ++i) {
    const KL_INT32 at = used - 1 - i;
    palette_[i] = KeyColor(at >= 0 ? keys_[at] : 0);
    if (at >= 0) index_of_key_[keys_[at]] = static_cast<KL_BYTE>(i);
  }
  // The others take the nearest entry; the first at the smallest distance.
  for (KL_INT32 at = 0; at < used - 256; ++at) {
    const KL_UINT32 color = KeyColor(keys_[at]);
    const KL_INT32 r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    KL_INT32 best = 1000000, best_index = 0;
    for (KL_INT32 i = 0; i < 256; ++i) {
      const KL_INT32 dr = r - static_cast<KL_INT32>((palette_[i] >> 16) & 0xFF);
      const KL_INT32 dg = g - static_cast<KL_INT32>((palette_[i] >> 8) & 0xFF);
      const KL_INT32 db = b - static_cast<KL_INT32>(palette_[i] & 0xFF);
      const KL_INT32 distance = dr * dr + dg * dg + db * db;
      if (distance < best) {
        best = distance;
        best_index = i;
      }
    }
    index_of_key_[keys_[at]] = static_cast<KL_BYTE>(best_index);
  }
  return true;
}

void CKL_PaletteBuilder::Release() {
  std::vector<KL_UINT32>().swap(keys_);
  std::vector<KL_UINT32>().swap(counts_);
}
