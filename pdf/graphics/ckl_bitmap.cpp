#include "pdf/graphics/ckl_bitmap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

#include "pdf/graphics/kl_cmyk.h"
#include "pdf/graphics/kl_dibcolor.h"

namespace bitmap_detail {

// Row limits: at most 0x7fffffe0 bits per row and 0x40000000 bytes of pixels.
constexpr KL_INT32 kMaxRowBits = 0x7fffffe0;
constexpr KL_INT32 kMaxPixelBytes = 0x40000000;
// Pixel buffers this large may fail quietly (a null result, no out-of-memory
// event).
constexpr KL_INT64 kLargeBuffer = 12000000;

inline bool GetBit(const KL_BYTE* row, KL_INT32 x) { return row[x / 8] >> (7 - x % 8) & 1; }

inline void SetBit(KL_BYTE* row, KL_INT32 x, bool on) {
  KL_BYTE bit = static_cast<KL_BYTE>(0x80 >> (x % 8));
  row[x / 8] = on ? row[x / 8] | bit : row[x / 8] & ~bit;
}

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

// Pixel blocks of a huge page or more start at a huge-page boundary, with
// huge pages asked for over their whole huge pages, so that their first
// touch faults once per 2 MiB rather than once per 4 KiB. Only pages of the
// pixels themselves, which are written whole: the resident set stays what
// the pixels take.
bool WantsHugePages(KL_INT64 size) { return size >= static_cast<KL_INT64>(kHugePage); }

KL_BYTE* HugePageStart(KL_BYTE* block, KL_INT64 size) {
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t whole = static_cast<uintptr_t>(size) & ~(kHugePage - 1);
  madvise(reinterpret_cast<void*>(begin), whole, MADV_HUGEPAGE);
  return reinterpret_cast<KL_BYTE*>(begin);
}

}  // namespace bitmap_detail

CKL_Bitmap::CKL_Bitmap() = default;

CKL_Bitmap::~CKL_Bitmap() { FreeBuffer(); }

void CKL_Bitmap::FreeBuffer() {
  if (!external_buffer_) KL_Free(block_ ? block_ : buffer_);
  buffer_ = nullptr;
  block_ = nullptr;
  external_buffer_ = false;
}

bool CKL_Bitmap::Create(KL_INT32 width, KL_INT32 height, KL_INT32 format, KL_BYTE* buffer,
                        KL_INT32 pitch) {
  using namespace bitmap_detail;
  // A bitmap made again starts afresh: an old palette of another depth or
  // an old alpha mask of another size would not fit the new pixels.
  FreeBuffer();
  palette_.reset();
  alpha_mask_.reset();
  bpp_ = format & 0xFF;
  flags_ = (format >> 8) & 0xFF;
  if (bpp_ != 1 && bpp_ != 8 && bpp_ != 24 && bpp_ != 32) return false;
  if (width <= 0 || height <= 0 || kMaxRowBits / width < bpp_) return false;
  width_ = width;
  height_ = height;
  const KL_INT32 row_bytes = (bpp_ * width + 7) / 8;
  if (pitch == 0) pitch = (bpp_ * width + 31) / 32 * 4;
  // A pitch shorter than a row would make rows overlap and the last one run
  // past the buffer.
  if (pitch < row_bytes) return false;
  if (kMaxPixelBytes / pitch < height) return false;
  pitch_ = pitch;
  if (buffer) {
    buffer_ = buffer;
    external_buffer_ = true;
  } else {
    // Four spare bytes after the last row let 24-bit pixel reads fetch a
    // whole 32-bit word.
    const KL_INT64 size = KL_INT64{pitch} * height + 4;
    const bool huge = WantsHugePages(size);
    const KL_INT64 allocated = huge ? size + static_cast<KL_INT64>(kHugePage) : size;
    KL_BYTE* block = static_cast<KL_BYTE*>(KL_AllocArray(
        static_cast<size_t>(allocated), 1, size >= kLargeBuffer ? KL_MEM_NONLEAVE : 0));
    if (!block) return false;
    if (huge) {
      block_ = block;
      buffer_ = HugePageStart(block, size);
    } else {
      buffer_ = block;
    }
  }
  if (HasAlpha() && format != KL_DIB_Argb && !BuildAlphaMask()) {
    FreeBuffer();
    return false;
  }
  return true;
}

bool CKL_Bitmap::Copy(const CKL_DIBSource* src) {
  if (buffer_ || !src) return false;
  if (!Create(src->GetWidth(), src->GetHeight(), src->GetFormat())) return false;
  CopyPalette(src->GetPalette(), 256);
  SetAlphaMask(src->GetAlphaMask());
  // A source made over a caller's rows may have a shorter pitch than ours.
  const size_t bytes = static_cast<size_t>(std::min(pitch_, src->GetPitch()));
  for (KL_INT32 row = 0; row < height_; ++row) {
    const KL_BYTE* line = src->GetScanline(row);
    KL_BYTE* dest = buffer_ + static_cast<size_t>(row) * pitch_;
    if (line)
      std::memcpy(dest, line, bytes);
    else
      std::memset(dest, 0, pitch_);
  }
  return true;
}

void CKL_Bitmap::TakeOver(CKL_Bitmap* other) {
  if (!other || other == this) return;
  FreeBuffer();
  buffer_ = other->buffer_;
  block_ = other->block_;
  external_buffer_ = other->external_buffer_;
  palette_ = std::move(other->palette_);
  alpha_mask_ = std::move(other->alpha_mask_);
  bpp_ = other->bpp_;
  flags_ = other->flags_;
  width_ = other->width_;
  height_ = other->height_;
  pitch_ = other->pitch_;
  other->buffer_ = nullptr;
  other->block_ = nullptr;
  other->external_buffer_ = false;
}

KL_BYTE* CKL_Bitmap::GetBuffer() const { return buffer_; }

const KL_BYTE* CKL_Bitmap::GetScanline(KL_INT32 line) const {
  if (!buffer_ || line < 0 || line >= height_) return nullptr;
  return buffer_ + static_cast<size_t>(line) * pitch_;
}

bool CKL_Bitmap::BuildAlphaMask() {
  if (alpha_mask_) return true;
  std::unique_ptr<CKL_Bitmap> mask(new CKL_Bitmap);
  if (!mask || !mask->Create(width_, height_, KL_DIB_8bppMask)) return false;
  std::memset(mask->GetBuffer(), 0xFF, static_cast<size_t>(mask->GetPitch()) * height_);
  alpha_mask_ = std::move(mask);
  return true;
}

KL_INT32 CKL_Bitmap::DownSampledPixelBytes() const {
  switch (bpp_) {
    case 1:
      return 1;
    case 8:
      return !palette_ ? 1 : IsCmyk() ? 4 : 3;
    default:
      return bpp_ / 8;
  }
}

void CKL_Bitmap::DownSampleScanline(KL_INT32 line, KL_BYTE* dest_scan, KL_INT32 /*dest_bpp*/,
                                    KL_INT32 dest_width, bool flip, KL_INT32 clip_left,
                                    KL_INT32 clip_width) const {
  const KL_BYTE* row = GetScanline(line);
  if (!row || !dest_scan || dest_width <= 0) return;
  const bool cmyk = IsCmyk();
  KL_BYTE* out = dest_scan;
  for (KL_INT32 i = 0; i < clip_width; ++i) {
    // 64-bit: (clip_left + i) x width overflows 32 bits for wide sources.
    KL_INT64 x = (KL_INT64{clip_left} + i) * width_ / dest_width;
    // Columns past the source (a clip beyond the destination width) repeat
    // the edge instead of reading outside the row.
    x = std::clamp<KL_INT64>(x, 0, width_ - 1);
    if (flip) x = width_ - x - 1;
    switch (bpp_) {
      case 1:
        *out++ = row[x / 8] >> (7 - x % 8) & 1 ? 0xFF : 0;
        break;
      case 8:
        if (!palette_) {
          *out++ = row[x];
        } else {
          const KL_UINT32 argb = palette_.get()[row[x]];
          if (cmyk) {
            *out++ = static_cast<KL_BYTE>(argb >> 24);
            *out++ = static_cast<KL_BYTE>(argb >> 16);
            *out++ = static_cast<KL_BYTE>(argb >> 8);
            *out++ = static_cast<KL_BYTE>(argb);
          } else {
            *out++ = static_cast<KL_BYTE>(argb);
            *out++ = static_cast<KL_BYTE>(argb >> 8);
            *out++ = static_cast<KL_BYTE>(argb >> 16);
          }
        }
        break;
      default: {
        const KL_INT32 bytes = bpp_ / 8;
        std::memcpy(out, row + x * bytes, bytes);
        out += bytes;
        break;
      }
    }
  }
}

void CKL_Bitmap::SetPixel(KL_INT32 x, KL_INT32 y, KL_UINT32 colour) {
  using bitmap_detail::SetBit;
  if (!buffer_ || x < 0 || x >= width_ || y < 0 || y >= height_) return;
  KL_BYTE* row = buffer_ + static_cast<size_t>(y) * pitch_;
  const KL_UINT32 alpha = colour >> 24;
  const KL_BYTE r = static_cast<KL_BYTE>(colour >> 16);
  const KL_BYTE g = static_cast<KL_BYTE>(colour >> 8);
  const KL_BYTE b = static_cast<KL_BYTE>(colour);
  switch (GetFormat()) {
    case KL_DIB_1bppRgb:
    case KL_DIB_1bppCmyk:
      SetBit(row, x, colour == GetPaletteArgb(1));
      break;
    case KL_DIB_8bppRgb:
    case KL_DIB_8bppRgba:
      row[x] =
          palette_ ? static_cast<KL_BYTE>(std::max(FindPalette(colour), 0)) : KL_GrayOf(r, g, b);
      break;
    case KL_DIB_8bppCmyk:
      if (palette_) {
        row[x] = static_cast<KL_BYTE>(std::max(FindPalette(colour), 0));
      } else {
        KL_BYTE cr, cg, cb;
        KL_CmykToRgbBytes(static_cast<KL_BYTE>(colour >> 24), r, g, b, cr, cg, cb);
        row[x] = KL_GrayOf(cr, cg, cb);
      }
      break;
    case KL_DIB_Rgb:
    case KL_DIB_Rgb32: {
      KL_BYTE* p = row + static_cast<size_t>(x) * (bpp_ / 8);
      const KL_BYTE fresh[3] = {b, g, r};
      for (int i = 0; i < 3; ++i)
        p[i] = static_cast<KL_BYTE>((p[i] * (255 - alpha) + fresh[i] * alpha) / 255);
      break;
    }
    case KL_DIB_1bppMask:
      SetBit(row, x, alpha != 0);
      break;
    case KL_DIB_8bppMask:
      row[x] = static_cast<KL_BYTE>(alpha);
      break;
    case KL_DIB_Rgba: {
      KL_BYTE* p = row + static_cast<size_t>(x) * 3;
      p[0] = b;
      p[1] = g;
      p[2] = r;
      break;
    }
    case KL_DIB_Argb: {
      KL_BYTE* p = row + static_cast<size_t>(x) * 4;
      p[0] = b;
      p[1] = g;
      p[2] = r;
      p[3] = static_cast<KL_BYTE>(alpha);
      break;
    }
    case KL_DIB_Cmyk:
    case KL_DIB_Cmyka: {
      KL_BYTE* p = row + static_cast<size_t>(x) * 4;
      p[0] = static_cast<KL_BYTE>(colour >> 24);
      p[1] = r;
      p[2] = g;
      p[3] = b;
      break;
    }
    default:
      break;
  }
}

namespace bitmap_detail {

// Fills the first row of a bitmap with a pixel of `size` bytes repeated
// `width` times, then copies that row into every other row.
void FillRows(KL_BYTE* buffer, KL_INT32 pitch, KL_INT32 width, KL_INT32 height,
              const KL_BYTE* pixel, KL_INT32 size) {
  const size_t row_bytes = static_cast<size_t>(width) * size;
  // Transparent black and opaque white, the usual clears, are one byte
  // repeated: one pass that reads nothing.
  if (std::all_of(pixel + 1, pixel + size, [&](KL_BYTE b) { return b == pixel[0]; })) {
    if (static_cast<size_t>(pitch) == row_bytes) {
      std::memset(buffer, pixel[0], row_bytes * height);
    } else {
      for (KL_INT32 row = 0; row < height; ++row)
        std::memset(buffer + static_cast<size_t>(row) * pitch, pixel[0], row_bytes);
    }
    return;
  }
  for (size_t i = 0; i < row_bytes; i += size) std::memcpy(buffer + i, pixel, size);
  for (KL_INT32 row = 1; row < height; ++row)
    std::memcpy(buffer + static_cast<size_t>(row) * pitch, buffer, row_bytes);
}

}  // namespace bitmap_detail

void CKL_Bitmap::Clear(KL_UINT32 colour) {
  if (!buffer_) return;
  const size_t total = static_cast<size_t>(pitch_) * height_;
  // A caller's rows may be a window on a wider bitmap: only this bitmap's
  // own bytes of each row are written, never the rest of a longer pitch.
  const size_t row_bytes = (static_cast<size_t>(width_) * bpp_ + 7) / 8;
  const size_t own_pitch = (static_cast<size_t>(width_) * bpp_ + 31) / 32 * 4;
  auto fill = [&](KL_BYTE value) {
    if (!external_buffer_ || static_cast<size_t>(pitch_) <= own_pitch) {
      std::memset(buffer_, value, total);
      return;
    }
    for (KL_INT32 row = 0; row < height_; ++row)
      std::memset(buffer_ + static_cast<size_t>(row) * pitch_, value, row_bytes);
  };
  const KL_BYTE alpha = static_cast<KL_BYTE>(colour >> 24);
  const KL_BYTE r = static_cast<KL_BYTE>(colour >> 16);
  const KL_BYTE g = static_cast<KL_BYTE>(colour >> 8);
  const KL_BYTE b = static_cast<KL_BYTE>(colour);
  switch (GetFormat()) {
    case KL_DIB_1bppRgb:
    case KL_DIB_1bppCmyk:
      fill(FindPalette(colour) ? 0xFF : 0);
      break;
    case KL_DIB_8bppRgb:
    case KL_DIB_8bppRgba:
    case KL_DIB_8bppCmyk:
    case KL_DIB_8bppCmyka:
      fill(static_cast<KL_BYTE>(FindPalette(colour)));
      break;
    case KL_DIB_Rgb:
    case KL_DIB_Rgba:
      if (r == g && g == b) {
        fill(r);
      } else {
        const KL_BYTE pixel[3] = {b, g, r};
        bitmap_detail::FillRows(buffer_, pitch_, width_, height_, pixel, 3);
      }
      break;
    case KL_DIB_Rgb32:
    case KL_DIB_Argb: {
      const KL_BYTE pixel[4] = {b, g, r, alpha};
      bitmap_detail::FillRows(buffer_, pitch_, width_, height_, pixel, 4);
      break;
    }
    case KL_DIB_Cmyk:
    case KL_DIB_Cmyka: {
      const KL_BYTE pixel[4] = {alpha, r, g, b};
      bitmap_detail::FillRows(buffer_, pitch_, width_, height_, pixel, 4);
      break;
    }
    case KL_DIB_1bppMask:
      fill(alpha ? 0xFF : 0);
      break;
    case KL_DIB_8bppMask:
      fill(alpha);
      break;
    default:
      break;
  }
}
