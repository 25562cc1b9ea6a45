#include "pdf/codecs/kl_png_imp.h"

#include <cstdio>
#include <cstring>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_imageattributes.h"
#include "pdf/codecs/kl_progressive_imp.h"

namespace png_detail {

constexpr double kDefaultFileGamma = 0.45455;

// The most libpng may allocate at once. A chunk's length is read before its
// data, and for text chunks libpng allocates that length before reading, so
// a damaged or hostile file could otherwise make the reader allocate
// gigabytes for a chunk that is not there; libpng skips a chunk it cannot
// allocate. Real chunks (ICC profiles, metadata) and rows (at most 8 MB at
// libpng's default width limit) stay far below this.
constexpr png_alloc_size_t kMaxAllocation = 32u << 20;

KL_UINT64 SaturatingProduct(KL_UINT64 a, KL_UINT64 b) {
  KL_UINT64 product = 0;
  return __builtin_mul_overflow(a, b, &product) ? ~KL_UINT64{0} : product;
}

void OnError(png_structp png, png_const_charp message) {
  KL_CodecCopyError(static_cast<char*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

png_voidp Allocate(png_structp, png_alloc_size_t size) {
  return size > kMaxAllocation ? nullptr : KL_Alloc(size);
}
void Free(png_structp, png_voidp block) { KL_Free(block); }

}  // namespace png_detail

png_structp KL_PngCreate(bool write, char* error_text) {
  using namespace png_detail;
  if (write) {
    return png_create_write_struct_2(PNG_LIBPNG_VER_STRING, error_text, OnError, OnWarning, nullptr,
                                     Allocate, Free);
  }
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, error_text, OnError, OnWarning,
                                             nullptr, Allocate, Free);
  if (png) png_set_chunk_malloc_max(png, kMaxAllocation);
  return png;
}

void KL_PngError(png_structp png, const char* message) { png_error(png, message); }

void KL_PngLoadAttribute(png_structp png, png_infop info, CKL_ImageAttributes* attrs) {
  if (!attrs) return;
  png_uint_32 res_x = 0, res_y = 0;
  int unit = 0;
  png_get_pHYs(png, info, &res_x, &res_y, &unit);
  const bool metre = unit == PNG_RESOLUTION_METER;
  attrs->x_resolution = metre ? static_cast<KL_INT32>(res_x) : 0;
  attrs->y_resolution = metre ? static_cast<KL_INT32>(res_y) : 0;
  attrs->resolution_unit = metre ? 3 : 0;
  png_timep time = nullptr;
  const bool has_time = png_get_tIME(png, info, &time) && time;
  if (has_time) {
    char text[32];
    std::snprintf(text, sizeof(text), "%4d:%2d:%2d %2d:%2d:%2d", time->year, time->month, time->day,
                  time->hour, time->minute, time->second);
    std::memset(attrs->time, 0, sizeof(attrs->time));
    std::memcpy(attrs->time, text, std::min(sizeof(attrs->time), std::strlen(text)));
  }
  png_textp texts = nullptr;
  int count = 0;
  png_get_text(png, info, &texts, &count);
  for (int i = 0; i < count; ++i) {
    const size_t key_length = std::strlen(texts[i].key);
    const char* text = texts[i].text ? texts[i].text : "";
    const size_t text_length = texts[i].text ? texts[i].text_length : 0;
    // A keyword that is a prefix of "Time" (as short as it may be) names the
    // time text; one that is a prefix of "Author" the author.
    if (std::memcmp(texts[i].key, "Time", std::min<size_t>(key_length, 4)) == 0) {
      if (!has_time) {
        std::memset(attrs->time, 0, sizeof(attrs->time));
        std::memcpy(attrs->time, text, std::min(sizeof(attrs->time), text_length));
      }
    } else if (std::memcmp(texts[i].key, "Author", std::min<size_t>(key_length, 6)) == 0) {
      attrs->author = CKL_ByteString(text, static_cast<int>(text_length));
    }
  }
}

double KL_PngFileGamma(png_structp png, png_infop info) {
  double gamma = png_detail::kDefaultFileGamma;
  if (!png_get_valid(png, info, PNG_INFO_sRGB)) png_get_gAMA(png, info, &gamma);
  return gamma;
}

KL_UINT64 KL_PngFilteredBytes(png_structp png, png_infop info) {
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const KL_UINT64 pixel_bits =
      KL_UINT64{png_get_bit_depth(png, info)} * png_get_channels(png, info);
  auto pass_bytes = [&](KL_UINT64 columns, KL_UINT64 rows) -> KL_UINT64 {
    if (columns == 0 || rows == 0) return 0;
    return png_detail::SaturatingProduct(rows, 1 + (columns * pixel_bits + 7) / 8);
  };
  if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) return pass_bytes(width, height);
  KL_UINT64 total = 0;
  for (int pass = 0; pass < 7; ++pass) {
    const KL_UINT64 bytes = pass_bytes(PNG_PASS_COLS(width, pass), PNG_PASS_ROWS(height, pass));
    total = bytes > ~KL_UINT64{0} - total ? ~KL_UINT64{0} : total + bytes;
  }
  return total;
}
