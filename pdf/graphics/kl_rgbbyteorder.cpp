// Pixel writers of the rasterising driver: KL_DibSetPixel, and the writers
// for bitmaps that keep their colour bytes as R, G, B.
#include <algorithm>
#include <cstring>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/ikl_icctranslator.h"
#include "pdf/graphics/kl_cmyk.h"

bool KL_DibSetPixel(CKL_Bitmap* bitmap, KL_INT32 x, KL_INT32 y, KL_UINT32 color,
                    KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) {
  if (!bitmap) return false;
  const bool cmyk_color = KL_IsCmykAlphaFlag(alpha_flag);
  const KL_INT32 alpha = cmyk_color ? alpha_flag & 0xFF : static_cast<KL_INT32>(color >> 24);
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  IKL_IccTranslator* icc = icc_transform && module ? module->GetIccTranslator() : nullptr;
  if (icc) {
    // The translator reads memory bytes: C, M, Y, K, or B, G, R.
    KL_BYTE in[4], out[4] = {0, 0, 0, 0};
    if (cmyk_color) {
      in[0] = static_cast<KL_BYTE>(color >> 24);
      in[1] = static_cast<KL_BYTE>(color >> 16);
      in[2] = static_cast<KL_BYTE>(color >> 8);
      in[3] = static_cast<KL_BYTE>(color);
    } else {
      std::memcpy(in, &color, 4);
    }
    icc->TranslateScanline(icc_transform, out, in, 1);
    if (bitmap->IsCmyk()) {
      color = KL_UINT32{out[0]} << 24 | KL_UINT32{out[1]} << 16 | KL_UINT32{out[2]} << 8 | out[3];
    } else {
      color = static_cast<KL_UINT32>(alpha) << 24 | KL_UINT32{out[2]} << 16 |
              KL_UINT32{out[1]} << 8 | out[0];
    }
  } else if (!cmyk_color && bitmap->IsCmyk()) {
    return false;
  } else if (cmyk_color && !bitmap->IsCmyk()) {
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(static_cast<KL_BYTE>(color >> 24), static_cast<KL_BYTE>(color >> 16),
                      static_cast<KL_BYTE>(color >> 8), static_cast<KL_BYTE>(color), r, g, b);
    color = static_cast<KL_UINT32>(alpha) << 24 | KL_UINT32{r} << 16 | KL_UINT32{g} << 8 | b;
  }
  bitmap->SetPixel(x, y, color);
  if (CKL_Bitmap* mask = bitmap->GetAlphaMask())
    mask->SetPixel(x, y, static_cast<KL_UINT32>(alpha) << 24);
  return true;
}

void KL_RgbByteOrderSetPixel(CKL_Bitmap* bitmap, KL_INT32 x, KL_INT32 y, KL_UINT32 argb) {
  if (!bitmap || !bitmap->GetBuffer() || x < 0 || y < 0 || x >= bitmap->GetWidth() ||
      y >= bitmap->GetHeight() || bitmap->GetBPP() < 24) {
    return;
  }
  const KL_INT32 a = static_cast<KL_INT32>(argb >> 24);
  const KL_BYTE rgb[3] = {static_cast<KL_BYTE>(argb >> 16), static_cast<KL_BYTE>(argb >> 8),
                          static_cast<KL_BYTE>(argb)};
  KL_BYTE* p = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch() +
               static_cast<size_t>(x) * (bitmap->GetBPP() / 8);
  if (bitmap->GetFormat() == KL_DIB_Argb) {
    std::memcpy(p, rgb, 3);
    p[3] = static_cast<KL_BYTE>(a);
    return;
  }
  for (int i = 0; i < 3; ++i) p[i] = static_cast<KL_BYTE>((rgb[i] * a + p[i] * (255 - a)) / 255);
}

void KL_RgbByteOrderCompositeRect(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top, KL_INT32 width,
                                  KL_INT32 height, KL_UINT32 argb) {
  const KL_INT32 a = static_cast<KL_INT32>(argb >> 24);
  if (!bitmap || !bitmap->GetBuffer() || a == 0 || bitmap->GetBPP() < 24) return;
  KL_RECT r{left, top,
            static_cast<KL_INT32>(std::min<KL_INT64>(KL_INT64{left} + width, 0x7fffffff)),
            static_cast<KL_INT32>(std::min<KL_INT64>(KL_INT64{top} + height, 0x7fffffff))};
  r.Intersect(KL_RECT{0, 0, bitmap->GetWidth(), bitmap->GetHeight()});
  if (r.right <= r.left || r.bottom <= r.top) return;
  const KL_BYTE rgb[3] = {static_cast<KL_BYTE>(argb >> 16), static_cast<KL_BYTE>(argb >> 8),
                          static_cast<KL_BYTE>(argb)};
  const KL_INT32 step = bitmap->GetBPP() / 8;
  const bool has_alpha = bitmap->GetFormat() == KL_DIB_Argb;
  for (KL_INT32 y = r.top; y < r.bottom; ++y) {
    KL_BYTE* p = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch() +
                 static_cast<size_t>(r.left) * step;
    for (KL_INT32 x = r.left; x < r.right; ++x, p += step) {
      if (a == 255) {
        std::memcpy(p, rgb, 3);
        if (step == 4) p[3] = 255;
      } else if (has_alpha) {
        if (p[3] == 0) {
          std::memcpy(p, rgb, 3);
          p[3] = static_cast<KL_BYTE>(a);
          continue;
        }
        const KL_INT32 new_alpha = p[3] + a - p[3] * a / 255;
        const KL_INT32 ratio = a * 255 / new_alpha;
        p[3] = static_cast<KL_BYTE>(new_alpha);
        for (int i = 0; i < 3; ++i)
          p[i] = static_cast<KL_BYTE>((rgb[i] * ratio + p[i] * (255 - ratio)) / 255);
      } else {
        for (int i = 0; i < 3; ++i)
          p[i] = static_cast<KL_BYTE>((rgb[i] * a + p[i] * (255 - a)) / 255);
      }
    }
  }
}

void KL_RgbByteOrderTransferBitmap(CKL_Bitmap* dest, KL_INT32 dest_left, KL_INT32 dest_top,
                                   KL_INT32 width, KL_INT32 height, const CKL_DIBSource* src,
                                   KL_INT32 src_left, KL_INT32 src_top) {
  if (!dest || !dest->GetBuffer() || !src) return;
  dest->GetOverlapRect(dest_left, dest_top, width, height, src->GetWidth(), src->GetHeight(),
                       src_left, src_top, nullptr);
  if (width <= 0 || height <= 0) return;
  const KL_INT32 dest_format = dest->GetFormat(), src_format = src->GetFormat();
  const KL_INT32 dest_step = dest->GetBPP() / 8, src_step = src->GetBPP() / 8;
  const bool same = dest_format == src_format && dest_step >= 3;
  const bool to24 = dest_format == KL_DIB_Rgb && src_step == 4;
  const bool to32 =
      (dest_format == KL_DIB_Rgb32 || dest_format == KL_DIB_Argb) &&
      (src_format == KL_DIB_Rgb || src_format == KL_DIB_Rgb32 || src_format == KL_DIB_Argb);
  if (!same && !to24 && !to32) return;
  for (KL_INT32 row = 0; row < height; ++row) {
    const KL_BYTE* s = src->GetScanline(src_top + row);
    if (!s) continue;
    s += static_cast<size_t>(src_left) * src_step;
    KL_BYTE* d = dest->GetBuffer() + static_cast<size_t>(dest_top + row) * dest->GetPitch() +
                 static_cast<size_t>(dest_left) * dest_step;
    for (KL_INT32 x = 0; x < width; ++x, s += src_step, d += dest_step) {
      const KL_BYTE b = s[0], g = s[1], r = s[2];
      d[0] = r;
      d[1] = g;
      d[2] = b;
      if (dest_step == 4) d[3] = same && src_step == 4 ? s[3] : 255;
    }
  }
}
