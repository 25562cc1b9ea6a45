// Picks the 256 most frequent colours of a true-colour source (4 bits per
// channel buckets) and maps every pixel to the nearest of them.
#ifndef PDF_GRAPHICS_CKL_PALETTEBUILDER_H_
#define PDF_GRAPHICS_CKL_PALETTEBUILDER_H_

#include <array>
#include <vector>

#include "base/kl_types.h"

class CKL_DIBSource;

class CKL_PaletteBuilder {
 public:
  // Kind 1: the most frequent colours. Counts every pixel of src (24- or
  // 32-bit RGB) into buckets of (R >> 4, G >> 4, B >> 4); the palette holds
  // the low edges of the 256 fullest buckets, fullest first, then black;
  // other buckets map to the nearest entry. False for another kind or
  // source.
  bool Build(const CKL_DIBSource* src, KL_INT32 kind);

  const std::array<KL_UINT32, 256>& GetPalette() const { return palette_; }
  // The palette index of a pixel's blue, green and red bytes.
  KL_BYTE IndexOf(KL_BYTE b, KL_BYTE g, KL_BYTE r) const {
    return index_of_key_[(r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)];
  }
  // Frees the working arrays (the palette stays).
  void Release();

  // The colour of a bucket key: the low edge of its bucket, opaque.
  static KL_UINT32 KeyColor(KL_UINT32 key) {
    return 0xFF000000u | ((key >> 4) & 0xF0) << 16 | (key & 0xF0) << 8 | ((key << 4) & 0xF0);
  }

 private:
  std::array<KL_UINT32, 256> palette_{};
  std::vector<KL_UINT32> keys_;
  std::vector<KL_UINT32> counts_;
  std::array<KL_BYTE, 4096> index_of_key_{};
};

#endif  // PDF_GRAPHICS_CKL_PALETTEBUILDER_H_
