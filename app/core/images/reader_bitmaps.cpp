#include "app/core/images/reader_bitmaps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"

namespace bitmaps_detail {

constexpr size_t kInfoSize = 52;  // the header and one colour entry

std::unique_ptr<CKL_Bitmap> Scale(const CKL_DIBSource* bitmap, KL_INT32 size) {
  return bitmap ? bitmap->StretchTo(size, size, 0) : nullptr;
}

}  // namespace bitmaps_detail

HBITMAP Reader_CreateDIBSection(const CKL_DIBSource* bitmap) {
  if (!bitmap || !bitmap->GetBuffer()) return nullptr;
  const KL_INT32 width = bitmap->GetWidth(), height = bitmap->GetHeight();
  const KL_INT32 bpp = bitmap->GetBPP();
  const int entries = bpp <= 8 ? 1 << bpp : 1;
  // A BITMAPINFO with room for the colour table, aligned for its fields.
  std::vector<KL_UINT32> storage((sizeof(BITMAPINFOHEADER) + 4 * entries + 3) / 4, 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = -height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = static_cast<WORD>(bpp);
  info->bmiHeader.biCompression = BI_RGB;
  info->bmiHeader.biSizeImage = static_cast<DWORD>(bitmap->GetPitch()) * static_cast<DWORD>(height);
  if (bpp <= 8) {
    // Indexed pixels show their own colours; without a palette a grey ramp.
    auto* colours = reinterpret_cast<KL_UINT32*>(info->bmiColors);
    for (int i = 0; i < entries; ++i) {
      const KL_UINT32 argb = bitmap->GetPalette()
                                 ? bitmap->GetPaletteArgb(i)
                                 : static_cast<KL_UINT32>(i * 255 / (entries - 1)) * 0x010101u;
      colours[i] = argb & 0x00FFFFFFu;
    }
  }
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) {
    if (section) DeleteObject(section);
    return nullptr;
  }
  // The section's rows are 4-byte aligned to its width; the bitmap's pitch
  // may be wider (rows borrowed from a caller) or narrower.
  const size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
  const size_t row_bytes = std::min(stride, static_cast<size_t>(bitmap->GetPitch()));
  for (KL_INT32 y = 0; y < height; ++y) {
    std::memcpy(static_cast<KL_BYTE*>(bits) + static_cast<size_t>(y) * stride,
                bitmap->GetScanline(y), row_bytes);
  }
  return section;
}

HBITMAP Reader_CreatePremultipliedSection(const CKL_DIBSource* bitmap) {
  HBITMAP section = Reader_CreateDIBSection(bitmap);
  if (section) Reader_PremultiplyAlpha(section, false);
  return section;
}

std::unique_ptr<CKL_Bitmap> Reader_ScaleBitmapTo16(const CKL_DIBSource* bitmap) {
  return bitmaps_detail::Scale(bitmap, 16);
}
std::unique_ptr<CKL_Bitmap> Reader_ScaleBitmapTo24(const CKL_DIBSource* bitmap) {
  return bitmaps_detail::Scale(bitmap, 24);
}
std::unique_ptr<CKL_Bitmap> Reader_ScaleBitmapTo32(const CKL_DIBSource* bitmap) {
  return bitmaps_detail::Scale(bitmap, 32);
}

int Reader_PremultiplyAlpha(HBITMAP bitmap, bool check) {
  DIBSECTION section{};
  if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != static_cast<int>(sizeof(section)))
    return 0;
  if (section.dsBm.bmBitsPixel != 32 || !section.dsBm.bmBits) return 0;
  auto* pixels = static_cast<KL_BYTE*>(section.dsBm.bmBits);
  const size_t count = static_cast<size_t>(section.dsBm.bmWidthBytes) / 4 *
                       static_cast<size_t>(section.dsBm.bmHeight);
  if (check) {
    bool premultiplied = true;
    for (size_t i = 0; i < count && premultiplied; ++i) {
      const KL_BYTE* p = pixels + i * 4;
      premultiplied = p[3] >= p[0] && p[3] >= p[1] && p[3] >= p[2];
    }
    if (premultiplied) return 1;
  }
  for (size_t i = 0; i < count; ++i) {
    KL_BYTE* p = pixels + i * 4;
    // Most pixels of a picture are opaque or clear, which the product
    // keeps or clears.
    if (p[3] == 255) continue;
    if (p[3] == 0) {
      p[0] = p[1] = p[2] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c) p[c] = static_cast<KL_BYTE>(p[c] * p[3] / 255);
  }
  return 1;
}

int Reader_GetBitmapBits32(HDC dc, HBITMAP bitmap, BITMAPINFO** info, void** bits) {
  if (!info || !bits) return 0;
  *info = nullptr;
  *bits = nullptr;
  BITMAPINFO query{};
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  if (!GetDIBits(dc, bitmap, 0, 0, nullptr, &query, DIB_RGB_COLORS)) return 0;
  if (query.bmiHeader.biBitCount != 32) return 0;
  const LONG height =
      query.bmiHeader.biHeight < 0 ? -query.bmiHeader.biHeight : query.bmiHeader.biHeight;
  const size_t size = query.bmiHeader.biSizeImage ? query.bmiHeader.biSizeImage
                                                  : static_cast<size_t>(query.bmiHeader.biWidth) *
                                                        4 * static_cast<size_t>(height);
  void* pixels = std::malloc(size);
  auto* header = static_cast<BITMAPINFO*>(std::calloc(1, bitmaps_detail::kInfoSize));
  if (!pixels || !header) {
    std::free(pixels);
    std::free(header);
    return 0;
  }
  std::memcpy(header, &query.bmiHeader, sizeof(BITMAPINFOHEADER));
  header->bmiHeader.biCompression = BI_RGB;
  if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels, header, DIB_RGB_COLORS) <= 0) {
    std::free(pixels);
    std::free(header);
    return 0;
  }
  *info = header;
  *bits = pixels;
  return 1;
}
