#include "pdf/graphics/ckl_bitmapscanlinecomposer.h"

#include <algorithm>
#include <cstring>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_clipregion.h"

CKL_BitmapScanlineComposer::CKL_BitmapScanlineComposer() = default;

CKL_BitmapScanlineComposer::~CKL_BitmapScanlineComposer() = default;

void CKL_BitmapScanlineComposer::Compose(CKL_Bitmap* dest, const CKL_ClipRegion* clip_rgn,
                                         KL_INT32 bitmap_alpha, KL_UINT32 mask_color,
                                         const KL_RECT& clip_box, bool vertical, bool flip_x,
                                         bool flip_y, bool rgb_byte_order, KL_INT32 alpha_flag,
                                         CKL_IccTransform* icc_transform) {
  dest_ = dest;
  clip_rgn_ = clip_rgn;
  bitmap_alpha_ = bitmap_alpha;
  mask_color_ = mask_color;
  dest_left_ = clip_box.left;
  dest_top_ = clip_box.top;
  dest_width_ = clip_box.right - clip_box.left;
  dest_height_ = clip_box.bottom - clip_box.top;
  clip_mask_ =
      clip_rgn && clip_rgn->GetType() == CKL_ClipRegion::MaskF ? clip_rgn->GetMask() : nullptr;
  vertical_ = vertical;
  flip_x_ = flip_x;
  flip_y_ = flip_y;
  rgb_byte_order_ = rgb_byte_order;
  alpha_flag_ = alpha_flag;
  icc_transform_ = icc_transform;
}

bool CKL_BitmapScanlineComposer::SetInfo(KL_INT32 width, KL_INT32 height, KL_INT32 format,
                                         const KL_UINT32* palette) {
  if (!dest_ || width <= 0 || height <= 0) return false;
  src_format_ = format;
  row_width_ = width;
  if (!compositor_.Init(dest_->GetFormat(), format, palette, mask_color_, 0,
                        clip_mask_ != nullptr || bitmap_alpha_ < 255, rgb_byte_order_, alpha_flag_,
                        icc_transform_)) {
    return false;
  }
  auto alloc = [](size_t size) { return Buffer(static_cast<KL_BYTE*>(KL_AllocArray(size, 1))); };
  if (vertical_) {
    scanline_ = alloc(static_cast<size_t>(width) * (dest_->GetBPP() / 8) + 4);
    clip_column_ = alloc(dest_->GetHeight());
    if (!scanline_ || !clip_column_) return false;
    if (dest_->GetAlphaMask()) {
      dest_alpha_column_ = alloc(static_cast<size_t>(width) + 4);
      if (!dest_alpha_column_) return false;
    }
  }
  if (bitmap_alpha_ < 255) {
    scaled_clip_ = alloc(std::max(vertical_ ? dest_->GetHeight() : dest_->GetWidth(), width));
    if (!scaled_clip_) return false;
  }
  return true;
}

void CKL_BitmapScanlineComposer::DoCompose(KL_BYTE* dest_scan, const KL_BYTE* src_scan,
                                           KL_INT32 width, const KL_BYTE* clip_scan,
                                           const KL_BYTE* src_extra_alpha,
                                           KL_BYTE* dest_extra_alpha) {
  if (bitmap_alpha_ < 255) {
    KL_BYTE* scaled = scaled_clip_.get();
    for (KL_INT32 i = 0; i < width; ++i)
      scaled[i] =
          static_cast<KL_BYTE>(clip_scan ? clip_scan[i] * bitmap_alpha_ / 255 : bitmap_alpha_);
    clip_scan = scaled;
  }
  const KL_INT32 bpp = src_format_ & 0xFF;
  if (src_format_ == KL_DIB_8bppMask) {
    compositor_.CompositeByteMaskRow(dest_scan, src_scan, width, clip_scan, dest_extra_alpha);
  } else if (bpp == 8) {
    compositor_.CompositePaletteRow(dest_scan, src_scan, 0, width, clip_scan, src_extra_alpha,
                                    dest_extra_alpha);
  } else if ((src_format_ >> 8) & KL_DIB_FLAG_CMYK) {
    compositor_.CompositeCmykRow(dest_scan, src_scan, width, clip_scan, src_extra_alpha,
                                 dest_extra_alpha);
  } else {
    compositor_.CompositeRgbRow(dest_scan, src_scan, width, clip_scan, src_extra_alpha,
                                dest_extra_alpha);
  }
}

void CKL_BitmapScanlineComposer::ComposeScanline(KL_INT32 line, const KL_BYTE* scanline,
                                                 const KL_BYTE* alpha_scanline) {
  if (!dest_ || !scanline) return;
  if (vertical_) {
    ComposeColumn(line, scanline, alpha_scanline);
    return;
  }
  const KL_INT32 y = dest_top_ + line;
  if (line < 0 || line >= dest_height_ || y < 0 || y >= dest_->GetHeight()) return;
  // A clip box reaching past the bitmap is cut to it rather than written
  // past the row.
  if (dest_left_ < 0 || dest_left_ >= dest_->GetWidth()) return;
  const KL_INT32 width = std::min({dest_width_, row_width_, dest_->GetWidth() - dest_left_});
  KL_BYTE* dest_scan = const_cast<KL_BYTE*>(dest_->GetScanline(y)) +
                       static_cast<size_t>(dest_left_) * (dest_->GetBPP() / 8);
  KL_BYTE* dest_alpha = nullptr;
  if (const CKL_Bitmap* mask = dest_->GetAlphaMask())
    dest_alpha = const_cast<KL_BYTE*>(mask->GetScanline(y)) + dest_left_;
  const KL_BYTE* clip_scan = nullptr;
  if (clip_mask_) {
    const KL_RECT& box = clip_rgn_->GetBox();
    const KL_BYTE* row = clip_mask_->GetScanline(y - box.top);
    if (!row) return;  // outside the clip's coverage: nothing shows
    clip_scan = row + (dest_left_ - box.left);
  }
  DoCompose(dest_scan, scanline, width, clip_scan, alpha_scanline, dest_alpha);
}

void CKL_BitmapScanlineComposer::ComposeColumn(KL_INT32 line, const KL_BYTE* scanline,
                                               const KL_BYTE* alpha_scanline) {
  if (!scanline_ || line < 0 || line >= dest_width_) return;
  const KL_INT32 x = dest_left_ + (flip_x_ ? dest_width_ - 1 - line : line);
  if (x < 0 || x >= dest_->GetWidth()) return;
  const KL_INT32 bytes = dest_->GetBPP() / 8;
  const KL_INT32 count = std::min(row_width_, dest_height_);
  const KL_INT32 pitch = dest_->GetPitch();
  KL_BYTE* column = scanline_.get();
  KL_BYTE* alpha_column = dest_alpha_column_.get();
  const CKL_Bitmap* mask = dest_->GetAlphaMask();
  KL_BYTE* clip_column = nullptr;
  // Destination pixel of gathered pixel i: top-down from the box top, or
  // bottom-up with flip-y.
  auto row_of = [&](KL_INT32 i) { return dest_top_ + (flip_y_ ? count - 1 - i : i); };
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_INT32 y = row_of(i);
    if (y < 0 || y >= dest_->GetHeight()) return;
    std::memcpy(
        column + static_cast<size_t>(i) * bytes,
        dest_->GetBuffer() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes,
        bytes);
    if (mask && alpha_column) alpha_column[i] = mask->GetScanline(y)[x];
  }
  if (clip_mask_) {
    const KL_RECT& box = clip_rgn_->GetBox();
    clip_column = clip_column_.get();
    for (KL_INT32 i = 0; i < count; ++i) {
      const KL_BYTE* row = clip_mask_->GetScanline(row_of(i) - box.top);
      clip_column[i] = row && x >= box.left && x < box.right ? row[x - box.left] : 0;
    }
  }
  DoCompose(column, scanline, count, clip_column, alpha_scanline, mask ? alpha_column : nullptr);
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_INT32 y = row_of(i);
    std::memcpy(
        dest_->GetBuffer() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes,
        column + static_cast<size_t>(i) * bytes, bytes);
    if (mask && alpha_column) const_cast<KL_BYTE*>(mask->GetScanline(y))[x] = alpha_column[i];
  }
}
