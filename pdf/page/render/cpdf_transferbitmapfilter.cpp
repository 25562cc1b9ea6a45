#include "pdf/page/render/cpdf_transferbitmapfilter.h"

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/render/cpdf_transferfunc.h"

CPDF_TransferBitmapFilter::CPDF_TransferBitmapFilter(const CPDF_TransferFunc* table)
    : table_(table),
      red_(table->samples_[2]),
      green_(table->samples_[1]),
      blue_(table->samples_[0]) {}

KL_INT32 CPDF_TransferBitmapFilter::GetDestFormat() {
  const CKL_DIBSource* src = GetSource();
  if (!src) return KL_DIB_Rgb;
  if (src->IsAlphaMask()) return KL_DIB_8bppMask;
  if (src->HasAlpha()) return KL_DIB_Argb;
  return KL_DIB_Rgb;
}

const KL_BYTE* CPDF_TransferBitmapFilter::GetScanline(KL_INT32 line) const {
  line_ = line;
  return CKL_FilteredDIB::GetScanline(line);
}

void CPDF_TransferBitmapFilter::TranslateScanline(KL_BYTE* dest_scan,
                                                  const KL_BYTE* src_scan) const {
  const CKL_DIBSource* src = GetSource();
  const KL_INT32 width = GetWidth();
  const KL_INT32 format = src->GetFormat();
  if (src->IsAlphaMask()) {
    for (KL_INT32 x = 0; x < width; ++x) {
      if (format == KL_DIB_1bppMask) {
        dest_scan[x] = red_[(src_scan[x / 8] & (1 << (7 - x % 8))) ? 255 : 0];
      } else {
        dest_scan[x] = red_[src_scan[x]];
      }
    }
    return;
  }
  // A separate alpha mask gives the alpha of the ARGB output.
  const CKL_Bitmap* mask = src->GetAlphaMask();
  const KL_BYTE* alpha_row = mask && format != KL_DIB_Argb ? mask->GetScanline(line_) : nullptr;
  const KL_INT32 dest_bytes = src->HasAlpha() ? 4 : 3;
  const KL_INT32 bpp = src->GetBPP();
  for (KL_INT32 x = 0; x < width; ++x) {
    KL_INT32 b = 0;
    KL_INT32 g = 0;
    KL_INT32 r = 0;
    KL_INT32 a = 255;
    if (bpp == 1 || bpp == 8) {
      // Palette sources go through their palette, so that an indexed or
      // inverted 1-bit image keeps its colours under the ramps.
      const KL_INT32 index =
          bpp == 1 ? ((src_scan[x / 8] & (1 << (7 - x % 8))) ? 1 : 0) : src_scan[x];
      if (bpp == 8 && !src->GetPalette()) {
        b = g = r = index;
      } else {
        const KL_UINT32 argb = src->GetPaletteArgb(index);
        b = argb & 0xFF;
        g = (argb >> 8) & 0xFF;
        r = (argb >> 16) & 0xFF;
      }
    } else {
      const KL_BYTE* pixel = src_scan + x * (bpp / 8);
      b = pixel[0];
      g = pixel[1];
      r = pixel[2];
      if (format == KL_DIB_Argb) a = pixel[3];
    }
    if (alpha_row) a = alpha_row[x];
    KL_BYTE* out = dest_scan + x * dest_bytes;
    out[0] = blue_[b];
    out[1] = green_[g];
    out[2] = red_[r];
    if (dest_bytes == 4) out[3] = static_cast<KL_BYTE>(a);
  }
}

void CPDF_TransferBitmapFilter::TranslateDownSamples(KL_BYTE* dest_buf, const KL_BYTE* src_buf,
                                                     KL_INT32 pixels, KL_INT32 dest_bpp) const {
  if (dest_bpp == 8) {
    for (KL_INT32 i = 0; i < pixels; ++i) dest_buf[i] = red_[src_buf[i]];
  } else if (dest_bpp == 24) {
    for (KL_INT32 i = 0; i < pixels; ++i) {
      dest_buf[3 * i] = blue_[src_buf[3 * i]];
      dest_buf[3 * i + 1] = green_[src_buf[3 * i + 1]];
      dest_buf[3 * i + 2] = red_[src_buf[3 * i + 2]];
    }
  } else {
    for (KL_INT32 i = 0; i < pixels; ++i) {
      dest_buf[4 * i] = blue_[src_buf[4 * i]];
      dest_buf[4 * i + 1] = green_[src_buf[4 * i + 1]];
      dest_buf[4 * i + 2] = red_[src_buf[4 * i + 2]];
      dest_buf[4 * i + 3] = src_buf[4 * i + 3];
    }
  }
}
