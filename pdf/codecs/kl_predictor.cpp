#include "pdf/codecs/kl_predictor.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/kl_memory.h"

namespace predictor_detail {

// The largest Colors x BitsPerComponent x Columns accepted: the row's bit
// count must fit a signed 32-bit value once rounded up to whole bytes.
constexpr KL_INT64 kMaxRowBits = 0x7FFFFFF8;

KL_UINT32 PNGBytesPerPixel(KL_INT32 Colors, KL_INT32 BitsPerComponent) {
  return static_cast<KL_UINT32>((static_cast<KL_INT64>(Colors) * BitsPerComponent + 7) / 8);
}

// Inlined into the row loop, where it is the hot spot of Paeth rows.
inline KL_BYTE Paeth(KL_INT32 left, KL_INT32 above, KL_INT32 upper_left) {
  const KL_INT32 estimate = left + above - upper_left;
  const KL_INT32 to_left = std::abs(estimate - left);
  const KL_INT32 to_above = std::abs(estimate - above);
  const KL_INT32 to_upper_left = std::abs(estimate - upper_left);
  if (to_left <= to_above && to_left <= to_upper_left) return static_cast<KL_BYTE>(left);
  if (to_above <= to_upper_left) return static_cast<KL_BYTE>(above);
  return static_cast<KL_BYTE>(upper_left);
}

// Samples of 1, 2 or 4 bits never straddle a byte; each one gets the
// sample Colors places to its left added modulo 2^bits. Adding whole bytes
// instead would carry between neighbouring samples.
void TIFFPredictPackedLine(KL_BYTE* row, KL_UINT32 row_size, KL_INT32 bits, KL_INT32 Colors) {
  const KL_UINT64 samples = KL_UINT64{row_size} * 8 / static_cast<KL_UINT32>(bits);
  const KL_UINT32 mask = (1u << bits) - 1;
  const auto get = [&](KL_UINT64 index) {
    const KL_UINT64 bit = index * static_cast<KL_UINT32>(bits);
    return (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
  };
  for (KL_UINT64 i = static_cast<KL_UINT32>(Colors); i < samples; ++i) {
    const KL_UINT64 bit = i * static_cast<KL_UINT32>(bits);
    const KL_UINT32 shift = static_cast<KL_UINT32>(8 - bits - bit % 8);
    const KL_UINT32 sum = (get(i) + get(i - static_cast<KL_UINT32>(Colors))) & mask;
    KL_BYTE& byte = row[bit / 8];
    byte = static_cast<KL_BYTE>((byte & ~(mask << shift)) | (sum << shift));
  }
}

}  // namespace predictor_detail

KL_PredictorKind KL_GetPredictorKind(KL_INT32 Predictor) {
  if (Predictor == 2) return KL_PredictorKind::kTIFF;
  if (Predictor >= 10) return KL_PredictorKind::kPNG;
  return KL_PredictorKind::kNone;
}

KL_INT32 KL_PredictorRowSize(KL_INT32 Colors, KL_INT32 BitsPerComponent, KL_INT32 Columns) {
  if (Colors < 0 || BitsPerComponent < 0 || Columns < 0) return -1;
  // Each factor is below 2^31, so the first product fits in 62 bits; the
  // second is only formed once the first is known to be small enough.
  const KL_INT64 pixel_bits = static_cast<KL_INT64>(Colors) * BitsPerComponent;
  if (Columns && pixel_bits > predictor_detail::kMaxRowBits / Columns) return -1;
  return static_cast<KL_INT32>((pixel_bits * Columns + 7) / 8);
}

KL_BYTE KL_PaethPredictor(KL_INT32 left, KL_INT32 above, KL_INT32 upper_left) {
  return predictor_detail::Paeth(left, above, upper_left);
}

void KL_PNGPredictLine(KL_BYTE* dest, const KL_BYTE* raw, const KL_BYTE* previous,
                       KL_UINT32 row_size, KL_UINT32 bytes_per_pixel) {
  // dest may lie at or below raw (in-place unfiltering of a whole buffer):
  // each byte is read before any write can reach it.
  const KL_BYTE tag = raw[0];
  const KL_BYTE* src = raw + 1;
  const KL_UINT32 bpp = bytes_per_pixel < row_size ? bytes_per_pixel : row_size;
  switch (tag) {
    case 1:  // Sub
      std::memmove(dest, src, bpp);
      for (KL_UINT32 i = bpp; i < row_size; ++i)
        dest[i] = static_cast<KL_BYTE>(src[i] + dest[i - bpp]);
      return;
    case 2:  // Up
      if (!previous) break;
      for (KL_UINT32 i = 0; i < row_size; ++i) dest[i] = static_cast<KL_BYTE>(src[i] + previous[i]);
      return;
    case 3:  // Average
      if (previous) {
        for (KL_UINT32 i = 0; i < bpp; ++i)
          dest[i] = static_cast<KL_BYTE>(src[i] + (previous[i] >> 1));
        for (KL_UINT32 i = bpp; i < row_size; ++i)
          dest[i] = static_cast<KL_BYTE>(src[i] + ((dest[i - bpp] + previous[i]) >> 1));
      } else {
        std::memmove(dest, src, bpp);
        for (KL_UINT32 i = bpp; i < row_size; ++i)
          dest[i] = static_cast<KL_BYTE>(src[i] + (dest[i - bpp] >> 1));
      }
      return;
    case 4:  // Paeth
      if (previous) {
        for (KL_UINT32 i = 0; i < bpp; ++i) dest[i] = static_cast<KL_BYTE>(src[i] + previous[i]);
        for (KL_UINT32 i = bpp; i < row_size; ++i) {
          dest[i] = static_cast<KL_BYTE>(
              src[i] + predictor_detail::Paeth(dest[i - bpp], previous[i], previous[i - bpp]));
        }
      } else {
        // With the row above all zeros, Paeth always picks the left byte.
        std::memmove(dest, src, bpp);
        for (KL_UINT32 i = bpp; i < row_size; ++i)
          dest[i] = static_cast<KL_BYTE>(src[i] + dest[i - bpp]);
      }
      return;
    default:
      break;
  }
  std::memmove(dest, src, row_size);
}

void KL_TIFFPredictLine(KL_BYTE* row, KL_UINT32 row_size, KL_INT32 BitsPerComponent,
                        KL_INT32 Colors) {
  if (Colors <= 0 || BitsPerComponent <= 0) return;
  if (BitsPerComponent == 1 || BitsPerComponent == 2 || BitsPerComponent == 4) {
    predictor_detail::TIFFPredictPackedLine(row, row_size, BitsPerComponent, Colors);
    return;
  }
  const KL_INT64 pixel_bits = static_cast<KL_INT64>(Colors) * BitsPerComponent;
  if (pixel_bits < 8 || pixel_bits / 8 >= row_size) return;
  const KL_UINT32 bpp = static_cast<KL_UINT32>(pixel_bits / 8);
  if (BitsPerComponent == 16) {
    for (KL_UINT32 i = bpp; i + 1 < row_size; i += 2) {
      const KL_UINT32 sum = ((row[i] << 8) | row[i + 1]) + ((row[i - bpp] << 8) | row[i - bpp + 1]);
      row[i] = static_cast<KL_BYTE>(sum >> 8);
      row[i + 1] = static_cast<KL_BYTE>(sum);
    }
    return;
  }
  for (KL_UINT32 i = bpp; i < row_size; ++i) row[i] = static_cast<KL_BYTE>(row[i] + row[i - bpp]);
}

bool KL_PNGPredictBuffer(KL_BYTE** data, KL_UINT32* size, KL_INT32 Colors,
                         KL_INT32 BitsPerComponent, KL_INT32 Columns) {
  const KL_INT32 row_size = KL_PredictorRowSize(Colors, BitsPerComponent, Columns);
  if (row_size < 0) return false;
  const KL_UINT64 raw_size = static_cast<KL_UINT64>(row_size) + 1;
  const KL_UINT64 rows = (static_cast<KL_UINT64>(*size) + 1) / raw_size;
  // Smaller than the input, so it fits 32 bits.
  const KL_UINT64 out_size = rows * static_cast<KL_UINT64>(row_size);
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> last_row;
  if (row_size && rows * raw_size > *size) {
    // The last row lacks its final byte, which counts as 0.
    last_row.reset(static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(raw_size))));
    if (!last_row) return false;
    const KL_BYTE* raw = *data + (rows - 1) * raw_size;
    std::memcpy(last_row.get(), raw, static_cast<size_t>(raw_size - 1));
    last_row.get()[raw_size - 1] = 0;
  }

  // Rows are unfiltered in place: output row r starts r bytes before its raw
  // row, so every write trails the reads.
  KL_BYTE* buffer = *data;
  const KL_UINT32 bpp = predictor_detail::PNGBytesPerPixel(Colors, BitsPerComponent);
  const KL_BYTE* previous = nullptr;
  for (KL_UINT64 r = 0; row_size && r < rows; ++r) {
    const bool short_row = last_row && r + 1 == rows;
    const KL_BYTE* raw = short_row ? last_row.get() : buffer + r * raw_size;
    KL_BYTE* dest = buffer + r * row_size;
    KL_PNGPredictLine(dest, raw, previous, row_size, bpp);
    previous = dest;
  }
  // Give back the tag bytes' room; a failed shrink keeps the larger block.
  if (out_size) {
    if (auto* fitted = static_cast<KL_BYTE*>(KL_Realloc(buffer, static_cast<size_t>(out_size))))
      *data = fitted;
  }
  *size = static_cast<KL_UINT32>(out_size);
  return true;
}

bool KL_TIFFPredictBuffer(KL_BYTE* data, KL_UINT32 size, KL_INT32 Colors, KL_INT32 BitsPerComponent,
                          KL_INT32 Columns) {
  const KL_INT32 row_size = KL_PredictorRowSize(Colors, BitsPerComponent, Columns);
  if (row_size < 0) return false;
  if (row_size == 0) return true;
  for (KL_UINT32 start = 0; size - start >= static_cast<KL_UINT32>(row_size); start += row_size)
    KL_TIFFPredictLine(data + start, row_size, BitsPerComponent, Colors);
  return true;
}
