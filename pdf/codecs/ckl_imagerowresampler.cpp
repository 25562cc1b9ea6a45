#include "pdf/codecs/ckl_imagerowresampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/kl_cmyk.h"

namespace row_resampler {

KL_INT32 SourceBytesPerPixel(KL_INT32 src_format) { return (src_format / 8) % 32; }

KL_BYTE Gray(KL_INT32 r, KL_INT32 g, KL_INT32 b) {
  return static_cast<KL_BYTE>((r * 30 + g * 59 + b * 11) / 100);
}

// R, G, B of an inverted CMYK pixel.
void InvertedCmykToRgb(const KL_BYTE* p, KL_BYTE& r, KL_BYTE& g, KL_BYTE& b) {
  KL_CmykToRgbBytes(static_cast<KL_BYTE>(255 - p[0]), static_cast<KL_BYTE>(255 - p[1]),
                    static_cast<KL_BYTE>(255 - p[2]), static_cast<KL_BYTE>(255 - p[3]), r, g, b);
}

}  // namespace row_resampler

KL_UINT32 CKL_ImageRowResampler::PaletteEntry(KL_BYTE index) const {
  if (!palette || palette_count <= 0) return 0;
  // An index past the palette takes entry 0 rather than reading outside it.
  return index < palette_count ? palette[index] : palette[0];
}

KL_BYTE* CKL_ImageRowResampler::Row(CKL_Bitmap* bitmap, KL_INT32 row) const {
  if (!bitmap || !bitmap->GetBuffer() || row < 0 || row >= bitmap->GetHeight()) return nullptr;
  // A rectangle reaching outside the bitmap draws nothing rather than
  // writing past its rows.
  if (start_x < 0 || dest_width < 0 || start_x > bitmap->GetWidth() - dest_width) return nullptr;
  return bitmap->GetBuffer() + static_cast<KL_INT64>(row) * bitmap->GetPitch();
}

void CKL_ImageRowResampler::ResampleRow(CKL_Bitmap* bitmap, KL_INT32 dest_row,
                                        const KL_BYTE* src_row, KL_INT32 src_format) const {
  KL_BYTE* dest = Row(bitmap, dest_row);
  if (!dest || !src_row) return;
  const KL_INT32 method = transform_method;
  if (method < 2 || method > 12 || method == 6) return;
  const KL_INT32 src_bpp = row_resampler::SourceBytesPerPixel(src_format);
  const KL_INT32 dest_bpp = bitmap->GetBPP() / 8;
  const KL_BYTE* src = src_row + static_cast<KL_INT64>(clip.left) * src_bpp;
  KL_BYTE* out = dest + static_cast<KL_INT64>(start_x) * dest_bpp;
  for (KL_INT32 c = 0; c < dest_width; ++c, out += dest_bpp) {
    const KL_ResampleWeights* e = weights.GetEntry(c);
    if (!e) return;
    KL_INT32 s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    for (KL_INT32 j = e->start; j <= e->end; ++j) {
      KL_INT32 w = e->weights[j - e->start];
      const KL_BYTE* p = src + static_cast<KL_INT64>(j) * src_bpp;
      switch (method) {
        case 2:
        case 7:
          s0 += w * p[0];
          break;
        case 3:
        case 8:
        case 12: {
          const KL_UINT32 argb = PaletteEntry(p[0]);
          s0 += w * static_cast<KL_INT32>(argb & 0xff);
          s1 += w * static_cast<KL_INT32>((argb >> 8) & 0xff);
          s2 += w * static_cast<KL_INT32>((argb >> 16) & 0xff);
          s3 += w * static_cast<KL_INT32>(argb >> 24);
          break;
        }
        case 4:
        case 9:
          s0 += w * p[0];
          s1 += w * p[1];
          s2 += w * p[2];
          break;
        case 5:
        case 10: {
          KL_BYTE r, g, b;
          row_resampler::InvertedCmykToRgb(p, r, g, b);
          s0 += w * b;
          s1 += w * g;
          s2 += w * r;
          break;
        }
        case 11:
          w = w * p[3] / 255;
          s0 += w * p[0];
          s1 += w * p[1];
          s2 += w * p[2];
          s3 += w * 255;
          break;
      }
    }
    // Sums in B, G, R, A order, each shifted back from 16.16.
    const KL_INT32 b = s0 >> 16, g = s1 >> 16, r = s2 >> 16, a = s3 >> 16;
    switch (method) {
      case 2:
        out[0] = static_cast<KL_BYTE>(b);
        break;
      case 3:
      case 4:
      case 5:
        out[0] = row_resampler::Gray(r, g, b);
        break;
      case 7:
        out[0] = out[1] = out[2] = static_cast<KL_BYTE>(b);
        break;
      case 8:
      case 9:
      case 10:
      case 11:
      case 12:
        out[0] = static_cast<KL_BYTE>(b);
        out[1] = static_cast<KL_BYTE>(g);
        out[2] = static_cast<KL_BYTE>(r);
        if (method == 11 || method == 12)
          out[3] = static_cast<KL_BYTE>(method == 12 && is_bmp ? 255 : a);
        break;
    }
  }
}

void CKL_ImageRowResampler::ResamplePngRow(CKL_Bitmap* bitmap, KL_INT32 dest_row,
                                           const KL_BYTE* src_row, KL_INT32 src_format) const {
  KL_BYTE* dest = Row(bitmap, dest_row);
  if (!dest || !src_row) return;
  const KL_INT32 format = bitmap->GetFormat();
  KL_INT32 bytes;
  if (format == 8 || format == 0x108) {
    if (bitmap->GetPalette()) return;
    bytes = 1;
  } else if (format == 24 || format == 32) {
    bytes = 3;
  } else if (format == 0x220) {
    bytes = 4;
  } else {
    return;
  }
  const KL_INT32 src_bpp = row_resampler::SourceBytesPerPixel(src_format);
  const KL_INT32 dest_bpp = bitmap->GetBPP() / 8;
  const KL_BYTE* src = src_row + static_cast<KL_INT64>(clip.left) * src_bpp;
  KL_BYTE* out = dest + static_cast<KL_INT64>(start_x) * dest_bpp;
  for (KL_INT32 c = 0; c < dest_width; ++c, out += dest_bpp) {
    const KL_TwoTapWeights* e = horz.GetEntry(c);
    if (!e) return;
    const KL_BYTE* p1 = src + static_cast<KL_INT64>(e->src1) * src_bpp;
    const KL_BYTE* p2 = src + static_cast<KL_INT64>(e->src2) * src_bpp;
    for (KL_INT32 i = 0; i < bytes; ++i)
      out[i] = static_cast<KL_BYTE>((e->weight1 * p1[i] + e->weight2 * p2[i]) >> 16);
  }
}

void CKL_ImageRowResampler::CopyRow(CKL_Bitmap* bitmap, KL_INT32 from, KL_INT32 to) const {
  const KL_BYTE* src = Row(bitmap, from);
  KL_BYTE* dest = Row(bitmap, to);
  if (!src || !dest || from == to) return;
  const KL_INT32 bpp = bitmap->GetBPP() / 8;
  std::memcpy(dest + static_cast<KL_INT64>(start_x) * bpp,
              src + static_cast<KL_INT64>(start_x) * bpp, static_cast<size_t>(dest_width) * bpp);
}

void CKL_ImageRowResampler::CopyRowDown(CKL_Bitmap* bitmap, KL_INT32 from, KL_INT32 last) const {
  for (KL_INT32 j = from + 1; j <= last; ++j) CopyRow(bitmap, from, j);
}

void CKL_ImageRowResampler::BlendRow(CKL_Bitmap* bitmap, KL_INT32 row) const {
  const KL_TwoTapWeights* e = vert.GetEntry(row - start_y);
  KL_BYTE* dest = Row(bitmap, row);
  if (!e || !dest) return;
  const KL_BYTE* a = Row(bitmap, start_y + e->src1);
  const KL_BYTE* b = Row(bitmap, start_y + e->src2);
  if (!a || !b) return;
  const KL_INT32 format = bitmap->GetFormat();
  KL_INT32 bytes;
  if (format == 8 || format == 0x108) {
    if (bitmap->GetPalette()) return;
    bytes = 1;
  } else if (format == 24 || format == 32) {
    bytes = 3;
  } else if (format == 0x220) {
    bytes = 4;
  } else {
    return;
  }
  const KL_INT32 bpp = bitmap->GetBPP() / 8;
  const KL_INT64 first = static_cast<KL_INT64>(start_x) * bpp;
  for (KL_INT32 c = 0; c < dest_width; ++c) {
    const KL_INT64 at = first + static_cast<KL_INT64>(c) * bpp;
    for (KL_INT32 i = 0; i < bytes; ++i)
      dest[at + i] = static_cast<KL_BYTE>((e->weight1 * a[at + i] + e->weight2 * b[at + i]) >> 16);
  }
}

void CKL_ImageRowResampler::FillRowsBelow(CKL_Bitmap* bitmap, double sy, KL_INT32 dest_row) const {
  const KL_INT32 bottom = start_y + dest_height;
  const KL_INT32 k = static_cast<KL_INT32>(sy);
  if (!interpolate) {
    const KL_INT32 copies = static_cast<KL_INT32>(std::ceil(sy - 1));
    CopyRowDown(bitmap, dest_row, std::min(dest_row + copies, bottom - 1));
    return;
  }
  if (dest_row - k < start_y) {
    if (dest_row + k >= bottom - 1) CopyRowDown(bitmap, dest_row, bottom - 1);
    return;
  }
  for (KL_INT32 j = dest_row - k; j < dest_row; ++j) BlendRow(bitmap, j);
  if (dest_row + k >= bottom - 1) CopyRowDown(bitmap, dest_row, bottom - 1);
}

void CKL_ImageRowResampler::FillRowsBottomUp(CKL_Bitmap* bitmap, double sy,
                                             KL_INT32 dest_row) const {
  const KL_INT32 bottom = start_y + dest_height;
  const KL_INT32 k = static_cast<KL_INT32>(sy);
  if (dest_row + k < bottom - 1) {
    for (KL_INT32 j = dest_row + k; j > dest_row; --j) BlendRow(bitmap, j);
  } else {
    CopyRowDown(bitmap, dest_row, bottom - 1);
  }
}

void CKL_ImageRowResampler::FillRowsDoubleLine(CKL_Bitmap* bitmap, double sy,
                                               KL_INT32 dest_row) const {
  const KL_INT32 bottom = start_y + dest_height;
  const KL_INT32 k = static_cast<KL_INT32>(sy);
  const KL_INT32 k2 = static_cast<KL_INT32>(2 * sy);
  if (k < 1) return;
  KL_INT32 d = dest_row;
  for (;;) {
    for (KL_INT32 j = std::max(d - k2, start_y); j < d; ++j) BlendRow(bitmap, j);
    if (!(d + k2 >= bottom - 1 && d + k < bottom - 1)) break;
    d += k;
  }
}
