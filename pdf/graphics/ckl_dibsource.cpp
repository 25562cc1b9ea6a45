#include "pdf/graphics/ckl_dibsource.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_clipregion.h"

namespace dibsource_detail {

// The rectangle (0, 0, width, height) cut to clip; false when it is empty.
bool ClipToSource(KL_INT32 width, KL_INT32 height, const KL_RECT* clip, KL_RECT& rect) {
  rect = {0, 0, width, height};
  if (clip) rect.Intersect(*clip);
  return rect.right > rect.left && rect.bottom > rect.top;
}

}  // namespace dibsource_detail

CKL_DIBSource::CKL_DIBSource() = default;

CKL_DIBSource::~CKL_DIBSource() = default;

KL_BYTE* CKL_DIBSource::GetBuffer() const { return nullptr; }

KL_BOOL CKL_DIBSource::SkipToScanline(KL_INT32, IKL_PauseCheck*) const { return 0; }

const KL_BYTE* CKL_DIBSource::GetReversedScanline(KL_INT32) const { return nullptr; }

void CKL_DIBSource::SetDownSampleSize(KL_INT32, KL_INT32) const {}

KL_UINT32 CKL_DIBSource::GetPaletteArgb(KL_INT32 index) const {
  if (palette_) return palette_.get()[index];
  if (IsCmyk()) return bpp_ == 1 ? (index ? 0 : 0xFF) : static_cast<KL_UINT32>(0xFF - index);
  if (bpp_ == 1) return index ? 0xFFFFFFFF : 0xFF000000;
  return 0xFF000000 + static_cast<KL_UINT32>(index) * 0x010101;
}

bool CKL_DIBSource::BuildPalette() {
  if (palette_) return true;
  if (bpp_ != 1 && bpp_ != 8) return true;
  const KL_INT32 entries = 1 << bpp_;
  std::unique_ptr<KL_UINT32, KL_FreeDeleter> palette(KL_AllocN<KL_UINT32>(entries));
  if (!palette) return false;
  for (KL_INT32 i = 0; i < entries; ++i) palette.get()[i] = GetPaletteArgb(i);
  palette_ = std::move(palette);
  return true;
}

void CKL_DIBSource::SetPaletteEntry(KL_INT32 index, KL_UINT32 colour) {
  if ((bpp_ != 1 && bpp_ != 8) || index < 0 || index >= (1 << bpp_)) return;
  if (!BuildPalette()) return;
  palette_.get()[index] = colour;
}

KL_INT32 CKL_DIBSource::FindPalette(KL_UINT32 colour) const {
  if (bpp_ != 1 && bpp_ != 8) return -1;
  if (palette_) {
    for (KL_INT32 i = 0; i < (1 << bpp_); ++i) {
      if (palette_.get()[i] == colour) return i;
    }
    return -1;
  }
  const KL_INT32 low = colour & 0xFF;
  if (IsCmyk()) return bpp_ == 1 ? (low == 0xFF ? 0 : 1) : 0xFF - low;
  return bpp_ == 1 ? (low == 0xFF ? 1 : 0) : low;
}

KL_UINT32 CKL_DIBSource::GetPixel(KL_INT32 x, KL_INT32 y) const {
  const KL_BYTE* buffer = GetBuffer();
  if (!buffer) return 0;
  const KL_BYTE* row = buffer + static_cast<std::ptrdiff_t>(y) * pitch_;
  switch (GetFormat()) {
    case KL_DIB_1bppRgb:
    case KL_DIB_1bppCmyk:
      return GetPaletteArgb(row[x / 8] >> (7 - x % 8) & 1);
    case KL_DIB_8bppRgb:
    case KL_DIB_8bppRgba:
    case KL_DIB_8bppCmyk:
    case KL_DIB_8bppCmyka:
      return GetPaletteArgb(row[x]);
    case KL_DIB_Rgb:
    case KL_DIB_Rgba: {
      // The fourth byte of the word is discarded, so three are enough.
      const KL_BYTE* p = row + static_cast<std::ptrdiff_t>(x) * 3;
      return 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
    }
    case KL_DIB_Rgb32: {
      const KL_BYTE* p = row + static_cast<std::ptrdiff_t>(x) * 4;
      return 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
    }
    case KL_DIB_1bppMask:
      return row[x / 8] >> (7 - x % 8) & 1 ? 0xFF000000u : 0;
    case KL_DIB_8bppMask:
      return static_cast<KL_UINT32>(row[x]) << 24;
    case KL_DIB_Argb: {
      const KL_BYTE* p = row + static_cast<std::ptrdiff_t>(x) * 4;
      return static_cast<KL_UINT32>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
    }
    case KL_DIB_Cmyk:
    case KL_DIB_Cmyka: {
      const KL_BYTE* p = row + static_cast<std::ptrdiff_t>(x) * 4;
      return static_cast<KL_UINT32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    }
    default:
      return 0;
  }
}

std::unique_ptr<CKL_Bitmap> CKL_DIBSource::CloneAlphaMask(const KL_RECT* clip) const {
  if (GetFormat() != KL_DIB_Argb) return nullptr;
  KL_RECT rect;
  if (!dibsource_detail::ClipToSource(width_, height_, clip, rect)) return nullptr;
  const KL_INT32 width = rect.right - rect.left;
  const KL_INT32 height = rect.bottom - rect.top;
  std::unique_ptr<CKL_Bitmap> mask(new CKL_Bitmap);
  if (!mask || !mask->Create(width, height, KL_DIB_8bppMask)) return nullptr;
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* src = GetScanline(rect.top + row);
    KL_BYTE* dest = mask->GetBuffer() + static_cast<size_t>(row) * mask->GetPitch();
    if (!src) {
      std::memset(dest, 0, width);
      continue;
    }
    src += static_cast<size_t>(rect.left) * 4 + 3;
    for (KL_INT32 x = 0; x < width; ++x) dest[x] = src[static_cast<size_t>(x) * 4];
  }
  return mask;
}

void CKL_DIBSource::CopyPalette(const KL_UINT32* palette, KL_INT32 size) {
  if (!palette) {
    palette_.reset();
    return;
  }
  if (bpp_ != 1 && bpp_ != 8) return;
  const KL_INT32 entries = 1 << bpp_;
  if (!palette_) palette_.reset(KL_AllocN<KL_UINT32>(entries));
  if (!palette_) return;
  std::memcpy(palette_.get(), palette, sizeof(KL_UINT32) * std::clamp(size, 0, entries));
}

bool CKL_DIBSource::SetAlphaMask(const CKL_DIBSource* mask, const KL_RECT* clip) {
  if (!HasAlpha() || GetFormat() == KL_DIB_Argb || !alpha_mask_) return false;
  CKL_Bitmap& alpha = *alpha_mask_;
  if (!mask) {
    std::memset(alpha.GetBuffer(), 0xFF, static_cast<size_t>(alpha.GetPitch()) * height_);
    return true;
  }
  KL_RECT rect;
  if (!dibsource_detail::ClipToSource(mask->GetWidth(), mask->GetHeight(), clip, rect))
    return false;
  if (rect.right - rect.left != width_ || rect.bottom - rect.top != height_) return false;
  // Masks are 8 bits per pixel: a row of the rectangle is width_ bytes.
  for (KL_INT32 row = 0; row < height_; ++row) {
    const KL_BYTE* src = mask->GetScanline(rect.top + row);
    if (!src) return false;
    std::memcpy(alpha.GetBuffer() + static_cast<size_t>(row) * alpha.GetPitch(), src + rect.left,
                width_);
  }
  return true;
}

std::unique_ptr<CKL_Bitmap> CKL_DIBSource::Clone(const KL_RECT* clip) const {
  KL_RECT rect;
  if (!dibsource_detail::ClipToSource(width_, height_, clip, rect)) return nullptr;
  const KL_INT32 width = rect.right - rect.left;
  const KL_INT32 height = rect.bottom - rect.top;
  std::unique_ptr<CKL_Bitmap> clone(new CKL_Bitmap);
  if (!clone || !clone->Create(width, height, GetFormat())) return nullptr;
  clone->CopyPalette(palette_.get(), 256);
  if (alpha_mask_) clone->SetAlphaMask(alpha_mask_.get(), clip);

  // Only the bytes of the rectangle's pixels are read, so that no row is
  // read past its end whatever the source's padding.
  const KL_INT32 src_row_bytes = static_cast<KL_INT32>((KL_INT64{width_} * bpp_ + 7) / 8);
  const KL_INT32 dest_row_bytes = static_cast<KL_INT32>((KL_INT64{width} * bpp_ + 7) / 8);
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* src = GetScanline(rect.top + row);
    KL_BYTE* dest = clone->GetBuffer() + static_cast<size_t>(row) * clone->GetPitch();
    if (!src) {
      std::memset(dest, 0, clone->GetPitch());
      continue;
    }
    if (bpp_ == 1 && rect.left % 8) {
      const int shift = rect.left % 8;
      for (KL_INT32 j = 0; j < dest_row_bytes; ++j) {
        KL_INT32 k = rect.left / 8 + j;
        KL_BYTE next = k + 1 < src_row_bytes ? src[k + 1] : 0;
        dest[j] = static_cast<KL_BYTE>(src[k] << shift | next >> (8 - shift));
      }
    } else {
      std::memcpy(dest, src + static_cast<size_t>(rect.left) * bpp_ / 8, dest_row_bytes);
    }
    std::memset(dest + dest_row_bytes, 0, clone->GetPitch() - dest_row_bytes);
  }
  return clone;
}

void CKL_DIBSource::GetOverlapRect(KL_INT32& dest_left, KL_INT32& dest_top, KL_INT32& width,
                                   KL_INT32& height, KL_INT32 src_width, KL_INT32 src_height,
                                   KL_INT32& src_left, KL_INT32& src_top,
                                   const CKL_ClipRegion* clip_rgn) const {
  if (width == 0 || height == 0) return;
  if (dest_left > width_ || dest_top > height_) {
    width = 0;
    height = 0;
    return;
  }
  // 64-bit: corners plus sizes and the offset between the two rectangles can
  // pass the 32-bit range.
  const KL_INT64 x_offset = KL_INT64{dest_left} - src_left;
  const KL_INT64 y_offset = KL_INT64{dest_top} - src_top;
  KL_INT64 left = std::max<KL_INT64>(src_left, 0);
  KL_INT64 top = std::max<KL_INT64>(src_top, 0);
  KL_INT64 right = std::min<KL_INT64>(KL_INT64{src_left} + width, src_width);
  KL_INT64 bottom = std::min<KL_INT64>(KL_INT64{src_top} + height, src_height);
  KL_INT64 box_left = 0, box_top = 0, box_right = width_, box_bottom = height_;
  if (clip_rgn) {
    const KL_RECT& box = clip_rgn->GetBox();
    box_left = std::max<KL_INT64>(box_left, box.left);
    box_top = std::max<KL_INT64>(box_top, box.top);
    box_right = std::min<KL_INT64>(box_right, box.right);
    box_bottom = std::min<KL_INT64>(box_bottom, box.bottom);
  }
  left = std::max(left + x_offset, box_left);
  top = std::max(top + y_offset, box_top);
  right = std::min(right + x_offset, box_right);
  bottom = std::min(bottom + y_offset, box_bottom);
  if (right <= left || bottom <= top) {
    width = 0;
    height = 0;
    return;
  }
  dest_left = static_cast<KL_INT32>(left);
  dest_top = static_cast<KL_INT32>(top);
  src_left = static_cast<KL_INT32>(left - x_offset);
  src_top = static_cast<KL_INT32>(top - y_offset);
  width = static_cast<KL_INT32>(right - left);
  height = static_cast<KL_INT32>(bottom - top);
}
