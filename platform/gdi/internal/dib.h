// DIB headers read as untrusted input, and pixel access in every DIB
// format (1, 4, 8, 16, 24 and 32 bits, BI_RGB and BI_BITFIELDS, either row
// order), plus RLE4/RLE8 decoding.
#ifndef PLATFORM_GDI_INTERNAL_DIB_H_
#define PLATFORM_GDI_INTERNAL_DIB_H_

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace plat::gdi {

// Images above this many bytes of pixels are refused.
inline constexpr uint64_t kMaxDibBytes = uint64_t{1} << 30;

struct DibFormat {
  int width = 0;
  int height = 0;  // positive
  bool top_down = false;
  int bpp = 0;
  DWORD compression = BI_RGB;
  DWORD masks[3] = {0, 0, 0};
  std::vector<RGBQUAD> colors;
  size_t header_bytes = 0;  // header, masks and colour table
  size_t pitch = 0;
  size_t image_bytes = 0;  // pitch * height (for RLE: biSizeImage)

  // 0xAARRGGBB of pixel x of a row; the alpha byte of 32-bit BI_RGB pixels
  // is kept, other formats give 0.
  uint32_t Read(const uint8_t* row, int x) const;
  void Write(uint8_t* row, int x, uint32_t v) const { Write(row, x, v, nullptr); }

  // The colour-table index last found for a colour. Rows written to a
  // format with a table repeat a few colours (a mask has two), and each new
  // nearest-colour search walks the whole table.
  struct NearestMemo {
    uint32_t color = 0;
    int index = -1;
  };
  // Write, looking colours up through `memo` (may be null).
  void Write(uint8_t* row, int x, uint32_t v, NearestMemo* memo) const;
};

// Reads a header at `data` with `available` bytes (SIZE_MAX when the caller
// vouches for the record as Win32 does). False for anything malformed:
// unknown header sizes, zero or negative sizes, bit counts, compressions
// that do not fit the bit count, colour tables past the data, zero masks,
// or a pixel size above the limit.
bool ParseDibHeader(const void* data, size_t available, UINT usage, DibFormat* out);

size_t DibPitch(int width, int bpp);

// Decodes RLE4/RLE8 bits into 32-bit pixels, top row first, colours from
// the table. False for damaged data beyond what can be skipped.
bool DecodeRle(const DibFormat& f, const uint8_t* bits, size_t size, std::vector<uint32_t>* out);

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_DIB_H_
