// Format conversion of whole bitmaps: converted clones and conversion in
// place.
#include <cstring>
#include <memory>

#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/kl_convertbuffer.h"

namespace bitmap_convert_detail {

// Byte 3 of every pixel of a 0x220 bitmap from mask (null: 255).
void LoadAlphaChannel(CKL_Bitmap& bitmap, const CKL_Bitmap* mask) {
  for (KL_INT32 y = 0; y < bitmap.GetHeight(); ++y) {
    KL_BYTE* row = bitmap.GetBuffer() + static_cast<size_t>(y) * bitmap.GetPitch();
    const KL_BYTE* alpha = mask ? mask->GetScanline(y) : nullptr;
    for (KL_INT32 x = 0; x < bitmap.GetWidth(); ++x) row[x * 4 + 3] = alpha ? alpha[x] : 255;
  }
}

}  // namespace bitmap_convert_detail

std::unique_ptr<CKL_Bitmap> CKL_DIBSource::CloneConvert(KL_INT32 dest_format, const KL_RECT* clip,
                                                        CKL_IccTransform* icc_transform) const {
  if (dest_format == GetFormat() && !icc_transform) return Clone(clip);
  if (clip) {
    std::unique_ptr<CKL_Bitmap> clone = Clone(clip);
    if (!clone || !clone->ConvertFormat(dest_format, icc_transform)) return nullptr;
    return clone;
  }
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  if (!bitmap || !bitmap->Create(width_, height_, dest_format)) return nullptr;
  std::unique_ptr<CKL_Bitmap> cloned_alpha;
  const CKL_Bitmap* alpha = nullptr;
  if (HasAlpha()) {
    if (GetFormat() == KL_DIB_Argb) {
      cloned_alpha = CloneAlphaMask();
      alpha = cloned_alpha.get();
    } else {
      alpha = alpha_mask_.get();
    }
    if (!alpha) return nullptr;
  }
  if (dest_format == KL_DIB_Argb)
    bitmap_convert_detail::LoadAlphaChannel(*bitmap, alpha);
  else if ((dest_format >> 8) & KL_DIB_FLAG_ALPHA)
    bitmap->SetAlphaMask(alpha);
  KL_UINT32* palette = nullptr;
  if (!KL_ConvertBuffer(dest_format, bitmap->GetBuffer(), bitmap->GetPitch(), width_, height_, this,
                        0, 0, &palette, icc_transform)) {
    return nullptr;
  }
  std::unique_ptr<KL_UINT32, KL_FreeDeleter> owned(palette);
  if (palette) bitmap->CopyPalette(palette, 256);
  return bitmap;
}

bool CKL_Bitmap::ConvertFormat(KL_INT32 dest_format, CKL_IccTransform* icc_transform) {
  const KL_INT32 format = GetFormat();
  if (dest_format == format && !icc_transform) return true;
  if (!buffer_) return false;
  if (format == KL_DIB_8bppRgb && dest_format == KL_DIB_8bppMask && !palette_) {
    flags_ = KL_DIB_FLAG_MASK;
    return true;
  }
  if (format == KL_DIB_Rgb32 && dest_format == KL_DIB_Argb && !icc_transform) {
    flags_ = KL_DIB_FLAG_ALPHA;
    bitmap_convert_detail::LoadAlphaChannel(*this, nullptr);
    return true;
  }
  const KL_INT32 dest_bpp = dest_format & 0xFF;
  if (dest_bpp != 1 && dest_bpp != 8 && dest_bpp != 24 && dest_bpp != 32) return false;
  if (0x7fffffe0 / width_ < dest_bpp) return false;
  const KL_INT32 dest_pitch = (dest_bpp * width_ + 31) / 32 * 4;
  if (0x40000000 / dest_pitch < height_) return false;
  const KL_INT64 size = KL_INT64{dest_pitch} * height_ + 4;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> buffer(static_cast<KL_BYTE*>(
      KL_AllocArray(static_cast<size_t>(size), 1, size >= 12000000 ? KL_MEM_NONLEAVE : 0)));
  if (!buffer) return false;

  // The alpha the new format keeps.
  std::unique_ptr<CKL_Bitmap> new_mask;
  bool keep_mask = false;
  if (dest_format == KL_DIB_Argb) {
    std::memset(buffer.get(), 0xFF, static_cast<size_t>(size));
    if (alpha_mask_) {
      for (KL_INT32 y = 0; y < height_; ++y) {
        KL_BYTE* row = buffer.get() + static_cast<size_t>(y) * dest_pitch;
        const KL_BYTE* alpha = alpha_mask_->GetScanline(y);
        for (KL_INT32 x = 0; x < width_; ++x) row[x * 4 + 3] = alpha[x];
      }
    }
  } else if ((dest_format >> 8) & KL_DIB_FLAG_ALPHA) {
    if (alpha_mask_) {
      keep_mask = true;
    } else if (format == KL_DIB_Argb) {
      new_mask = CloneAlphaMask();
      if (!new_mask) return false;
    } else {
      new_mask.reset(new CKL_Bitmap);
      if (!new_mask || !new_mask->Create(width_, height_, KL_DIB_8bppMask)) return false;
      std::memset(new_mask->GetBuffer(), 0xFF, static_cast<size_t>(new_mask->GetPitch()) * height_);
    }
  }
  KL_UINT32* palette = nullptr;
  if (!KL_ConvertBuffer(dest_format, buffer.get(), dest_pitch, width_, height_, this, 0, 0,
                        &palette, icc_transform)) {
    return false;
  }
  if (!keep_mask) alpha_mask_ = std::move(new_mask);
  palette_.reset(palette);
  FreeBuffer();
  buffer_ = buffer.release();
  bpp_ = dest_bpp;
  flags_ = (dest_format >> 8) & 0xFF;
  pitch_ = dest_pitch;
  return true;
}
