#include "pdf/devices/ckl_gdiprinterdriver.h"

#include <cmath>
#include <cstring>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibextractor.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/gdi/gdi_dc.h"

namespace gdiprinter_detail {

KL_INT32 EffectiveAlpha(KL_UINT32 color, KL_INT32 alpha_flag) {
  return (alpha_flag >> 8) & 0xFF ? alpha_flag & 0xFF : static_cast<KL_INT32>(color >> 24);
}

bool IsMask(const CKL_DIBSource* bitmap) { return (bitmap->GetFormat() >> 8) == KL_DIB_FLAG_MASK; }

// A 1-bit bitmap enlarged by a whole factor, each pixel repeated; null when
// memory runs out.
std::unique_ptr<CKL_Bitmap> Enlarge1bpp(const CKL_DIBSource* source, KL_INT32 factor) {
  CKL_DIBExtractor view(source);
  const CKL_Bitmap* src = view.GetBitmap();
  if (!src) return nullptr;
  auto result = std::make_unique<CKL_Bitmap>();
  if (!result->Create(src->GetWidth() * factor, src->GetHeight() * factor, src->GetFormat()))
    return nullptr;
  if (src->GetPalette()) result->CopyPalette(src->GetPalette(), 2);
  std::memset(result->GetBuffer(), 0,
              static_cast<size_t>(result->GetPitch()) * result->GetHeight());
  for (KL_INT32 y = 0; y < result->GetHeight(); ++y) {
    const KL_BYTE* in = src->GetScanline(y / factor);
    KL_BYTE* out = result->GetBuffer() + static_cast<size_t>(y) * result->GetPitch();
    for (KL_INT32 x = 0; x < result->GetWidth(); ++x) {
      const KL_INT32 sx = x / factor;
      if (in[sx / 8] & (0x80 >> (sx % 8))) out[x / 8] |= static_cast<KL_BYTE>(0x80 >> (x % 8));
    }
  }
  return result;
}

// How much a 1-bit source drawn into width x height device pixels is
// enlarged before it is turned, so that the turned copy has about the
// device's resolution rather than the source's; 1 when it is shrunk.
KL_INT32 EnlargementFor(const CKL_DIBSource* source, KL_INT32 width, KL_INT32 height) {
  const double device = static_cast<double>(width) * height;
  const double pixels = static_cast<double>(source->GetWidth()) * source->GetHeight();
  if (!(pixels > 0) || device <= pixels) return 1;
  // The whole factor that reaches the device's pixels, at most 64 and never
  // beyond 2^26 pixels of enlarged source.
  KL_INT32 factor = static_cast<KL_INT32>(std::ceil(std::sqrt(device / pixels)));
  factor = std::min(factor, 64);
  while (factor > 1 && pixels * factor * factor > 67108864.0) --factor;
  return factor;
}

}  // namespace gdiprinter_detail

std::unique_ptr<CKL_Bitmap> KL_Transform1bppBitmap(const CKL_DIBSource* source,
                                                   const CKL_Matrix* matrix) {
  if (!source || !matrix || source->GetBPP() != 1) return nullptr;
  CKL_DIBExtractor view(source);
  const CKL_Bitmap* src = view.GetBitmap();
  if (!src) return nullptr;
  const double area = matrix->GetUnitArea();
  // A singular or non-finite matrix has no upright image to resample into.
  if (!(area > 0) || !std::isfinite(area)) return nullptr;
  const double sw = src->GetWidth(), sh = src->GetHeight();
  const double s = std::sqrt(sw * sh / area);
  CKL_Matrix m2 = *matrix;
  m2.Scale(static_cast<KL_FLOAT>(s), static_cast<KL_FLOAT>(s));
  for (double v : {m2.a, m2.b, m2.c, m2.d, m2.e, m2.f})
    if (!std::isfinite(v)) return nullptr;
  const KL_RECT out = m2.GetUnitRect().GetOuterRect();
  const double out_width = static_cast<double>(out.right) - out.left;
  const double out_height = static_cast<double>(out.bottom) - out.top;
  // A rotation at most doubles the pixels; a strong shear would blow the
  // result up towards the size limit.
  if (out_width <= 0 || out_height <= 0 || out_width * out_height > 16.0 * sw * sh + 64)
    return nullptr;
  auto result = std::make_unique<CKL_Bitmap>();
  if (!result->Create(static_cast<KL_INT32>(out_width), static_cast<KL_INT32>(out_height),
                      src->GetFormat()))
    return nullptr;
  if (src->GetPalette()) result->CopyPalette(src->GetPalette(), 2);
  const bool mask = gdiprinter_detail::IsMask(src);
  std::memset(result->GetBuffer(), mask ? 0 : 0xFF,
              static_cast<size_t>(result->GetPitch()) * result->GetHeight());
  CKL_Matrix m3(static_cast<KL_FLOAT>(m2.a / sw), static_cast<KL_FLOAT>(m2.b / sw),
                static_cast<KL_FLOAT>(-m2.c / sh), static_cast<KL_FLOAT>(-m2.d / sh), m2.c + m2.e,
                m2.d + m2.f);
  m3.Translate(static_cast<KL_FLOAT>(-out.left), static_cast<KL_FLOAT>(-out.top));
  CKL_Matrix inverse;
  inverse.SetReverse(m3);
  auto fixed = [](double v) { return static_cast<KL_INT64>(KL_Round(v * 256)); };
  const KL_INT64 ia = fixed(inverse.a), ib = fixed(inverse.b), ic = fixed(inverse.c),
                 id = fixed(inverse.d), ie = fixed(inverse.e), iff = fixed(inverse.f);
  const KL_INT32 width = result->GetWidth(), height = result->GetHeight();
  for (KL_INT32 y = 0; y < height; ++y) {
    KL_INT64 fx = ic * y + ie + 128;
    KL_INT64 fy = id * y + iff + 128;
    KL_BYTE* row = result->GetBuffer() + static_cast<size_t>(y) * result->GetPitch();
    for (KL_INT32 x = 0; x < width; ++x, fx += ia, fy += ib) {
      const KL_INT64 sx = fx / 256, sy = fy / 256;
      if (fx < 0 || fy < 0 || sx >= src->GetWidth() || sy >= src->GetHeight()) continue;
      const bool set = src->GetScanline(static_cast<KL_INT32>(sy))[sx / 8] & (0x80 >> (sx % 8));
      if (mask && set) row[x / 8] |= static_cast<KL_BYTE>(0x80 >> (x % 8));
      if (!mask && !set) row[x / 8] &= static_cast<KL_BYTE>(~(0x80 >> (x % 8)));
    }
  }
  return result;
}

CKL_GdiPrinterDriver::CKL_GdiPrinterDriver(HDC hdc) : CKL_GdiDriver(hdc, KL_DEVICE_PRINTER) {
  horz_size_ = ::GetDeviceCaps(hdc, HORZSIZE);
  vert_size_ = ::GetDeviceCaps(hdc, VERTSIZE);
}

KL_INT32 CKL_GdiPrinterDriver::GetDeviceCaps(KL_INT32 caps_id) {
  if (caps_id == KL_CAPS_HORZ_SIZE) return horz_size_;
  if (caps_id == KL_CAPS_VERT_SIZE) return vert_size_;
  return CKL_GdiDriver::GetDeviceCaps(caps_id);
}

bool CKL_GdiPrinterDriver::SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color,
                                     const KL_RECT* src_rect, KL_INT32 left, KL_INT32 top,
                                     KL_INT32 /*blend_type*/, KL_INT32 alpha_flag,
                                     CKL_IccTransform* icc_transform) {
  if (!bitmap) return false;
  const KL_RECT all{0, 0, bitmap->GetWidth(), bitmap->GetHeight()};
  const KL_RECT rect = src_rect ? *src_rect : all;
  if (gdiprinter_detail::IsMask(bitmap)) {
    const KL_RECT clip{left, top, left + rect.right - rect.left, top + rect.bottom - rect.top};
    return StretchDIBits(bitmap, color, left - rect.left, top - rect.top, bitmap->GetWidth(),
                         bitmap->GetHeight(), &clip, 0, alpha_flag, icc_transform);
  }
  if (bitmap->HasAlpha()) return false;
  CKL_DIBExtractor view(bitmap);
  if (!view.GetBitmap()) return false;
  return GdiSetDIBits(view.GetBitmap(), &rect, left, top, icc_transform);
}

bool CKL_GdiPrinterDriver::StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color,
                                         KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 dest_width,
                                         KL_INT32 dest_height, const KL_RECT* /*clip_rect*/,
                                         KL_INT32 flags, KL_INT32 alpha_flag,
                                         CKL_IccTransform* icc_transform) {
  if (!bitmap) return false;
  const bool mask = gdiprinter_detail::IsMask(bitmap);
  if (mask &&
      (bitmap->GetBPP() != 1 || gdiprinter_detail::EffectiveAlpha(color, alpha_flag) != 255))
    return false;
  if (!mask && bitmap->HasAlpha()) return false;
  std::unique_ptr<CKL_Bitmap> mirrored;
  CKL_DIBExtractor view(bitmap);
  CKL_Bitmap* source = view.GetBitmap();
  if (!source) return false;
  if (dest_width < 0 || dest_height < 0) {
    mirrored = source->FlipImage(dest_width < 0, dest_height < 0);
    if (!mirrored) return false;
    source = mirrored.get();
    if (dest_width < 0) {
      dest_left += dest_width;
      dest_width = -dest_width;
    }
    if (dest_height < 0) {
      dest_top += dest_height;
      dest_height = -dest_height;
    }
  }
  if (mask)
    return GdiStretchBitMask(source, dest_left, dest_top, dest_width, dest_height, color,
                             alpha_flag);
  return GdiStretchDIBits(source, dest_left, dest_top, dest_width, dest_height, flags,
                          icc_transform);
}

bool CKL_GdiPrinterDriver::StartDIBits(const CKL_DIBSource* bitmap, KL_INT32 bitmap_alpha,
                                       KL_UINT32 color, const CKL_Matrix* matrix,
                                       KL_INT32 /*render_flags*/, void** handle,
                                       KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) {
  if (handle) *handle = nullptr;
  if (!bitmap || !matrix || bitmap_alpha < 255) return false;
  const bool mask = gdiprinter_detail::IsMask(bitmap);
  if ((!mask && bitmap->HasAlpha()) || (mask && bitmap->GetBPP() != 1)) return false;
  const KL_RECT full = matrix->GetUnitRect().GetOuterRect();
  const KL_INT32 width = full.right - full.left, height = full.bottom - full.top;
  if (std::fabs(matrix->b) < 0.5f && matrix->a != 0 && std::fabs(matrix->c) < 0.5f &&
      matrix->d != 0) {
    const bool flip_x = matrix->a<0, flip_y = matrix->d> 0;
    return StretchDIBits(bitmap, color, flip_x ? full.right : full.left,
                         flip_y ? full.bottom : full.top, flip_x ? -width : width,
                         flip_y ? -height : height, nullptr, 0, alpha_flag, icc_transform);
  }
  if (std::fabs(matrix->a) < 0.5f && std::fabs(matrix->d) < 0.5f) {
    std::unique_ptr<CKL_Bitmap> swapped = bitmap->SwapXY(matrix->c > 0, matrix->b < 0);
    if (!swapped) return false;
    return StretchDIBits(swapped.get(), color, full.left, full.top, width, height, nullptr, 0,
                         alpha_flag, icc_transform);
  }
  if (bitmap->GetBPP() != 1) return false;
  // Turned at the source's resolution, a small image enlarged on the page
  // would print as coarse blobs: it is enlarged first.
  std::unique_ptr<CKL_Bitmap> enlarged;
  const KL_INT32 factor = gdiprinter_detail::EnlargementFor(bitmap, width, height);
  if (factor > 1) enlarged = gdiprinter_detail::Enlarge1bpp(bitmap, factor);
  std::unique_ptr<CKL_Bitmap> upright =
      KL_Transform1bppBitmap(enlarged ? enlarged.get() : bitmap, matrix);
  if (!upright) return false;
  SaveState();
  CKL_PathData unit;
  unit.AppendRect(0, 0, 1, 1);
  SetClipPathFill(&unit, matrix, KL_FILL_WINDING);
  const bool ok = StretchDIBits(upright.get(), color, full.left, full.top, width, height, nullptr,
                                0, alpha_flag, icc_transform);
  RestoreState(false);
  return ok;
}
