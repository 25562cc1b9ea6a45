#include "pdf/devices/kl_winbitmap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "pdf/devices/ckl_gdiplusext.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"

namespace winbitmap_detail {

constexpr size_t kHeaderSize = sizeof(BITMAPINFOHEADER);

KL_INT32 PaletteEntries(KL_INT32 bpp) { return bpp == 1 ? 2 : bpp == 8 ? 256 : 0; }

// A memory DC compatible with the screen, deleted with the holder.
class ScreenMemoryDC {
 public:
  ScreenMemoryDC() : dc_(CreateCompatibleDC(nullptr)) {}
  ~ScreenMemoryDC() {
    if (dc_) DeleteDC(dc_);
  }
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

struct ObjectDeleter {
  void operator()(void* object) const { DeleteObject(object); }
};

// A BITMAPINFO with room for 256 colour entries.
struct WideBitmapInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
};

}  // namespace winbitmap_detail

CKL_ByteString KL_BuildBitmapInfo(const CKL_DIBSource* bitmap) {
  using namespace winbitmap_detail;
  if (!bitmap) return CKL_ByteString();
  const KL_INT32 bpp = bitmap->GetBPP();
  const KL_INT32 entries = PaletteEntries(bpp);
  std::vector<uint8_t> bytes(kHeaderSize + entries * 4, 0);
  BITMAPINFOHEADER header;
  std::memset(&header, 0, sizeof(header));
  header.biSize = kHeaderSize;
  header.biWidth = bitmap->GetWidth();
  header.biHeight = -bitmap->GetHeight();
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(bpp);
  header.biCompression = BI_RGB;
  std::memcpy(bytes.data(), &header, kHeaderSize);
  const KL_UINT32* palette = bitmap->GetPalette();
  for (KL_INT32 i = 0; i < entries; ++i) {
    KL_UINT32 entry;
    if (palette) {
      entry = palette[i];
    } else if (bpp == 1) {
      entry = i ? 0xffffff : 0;
    } else {
      entry = static_cast<KL_UINT32>(i) * 0x010101;
    }
    // Stored as the little-endian word: blue, green, red, then the top byte.
    for (int k = 0; k < 4; ++k)
      bytes[kHeaderSize + i * 4 + k] = static_cast<uint8_t>(entry >> (8 * k));
  }
  return CKL_ByteString(bytes.data(), static_cast<int>(bytes.size()));
}

std::unique_ptr<CKL_Bitmap> KL_BitmapFromDIB(const BITMAPINFO* info, const void* bits,
                                             bool with_alpha) {
  using namespace winbitmap_detail;
  if (!info || !bits) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const KL_INT32 bpp = header.biBitCount;
  // Other depths have no engine format, and their pixels would be read as
  // garbage later.
  if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  if (header.biCompression != BI_RGB) return nullptr;
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN) return nullptr;
  const KL_INT32 width = header.biWidth;
  const KL_INT32 height = std::abs(header.biHeight);
  const KL_INT32 format = bpp + (with_alpha && bpp == 32 ? 0x200 : 0);
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  if (!bitmap) return nullptr;
  if (!bitmap->Create(width, height, format)) return nullptr;
  const KL_INT64 pitch = (static_cast<KL_INT64>(width) * bpp + 31) / 32 * 4;
  const auto* src = static_cast<const KL_BYTE*>(bits);
  const bool bottom_up = header.biHeight > 0;
  for (KL_INT32 y = 0; y < height; ++y) {
    const KL_INT32 from = bottom_up ? height - 1 - y : y;
    std::memcpy(bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch(),
                src + static_cast<size_t>(from) * pitch, static_cast<size_t>(pitch));
  }
  const KL_INT32 entries = PaletteEntries(bpp);
  if (entries) {
    // A table that says it is shorter is not read past its end; the entries
    // it leaves out are opaque black.
    const KL_INT32 stored = header.biClrUsed && header.biClrUsed < static_cast<DWORD>(entries)
                                ? static_cast<KL_INT32>(header.biClrUsed)
                                : entries;
    const auto* colours = reinterpret_cast<const KL_BYTE*>(info) + header.biSize;
    std::vector<KL_UINT32> palette(static_cast<size_t>(entries), 0xFF000000u);
    for (KL_INT32 i = 0; i < stored; ++i) {
      const KL_BYTE* q = colours + i * 4;
      palette[static_cast<size_t>(i)] = 0xFF000000u | static_cast<KL_UINT32>(q[2]) << 16 |
                                        static_cast<KL_UINT32>(q[1]) << 8 | q[0];
    }
    bitmap->CopyPalette(palette.data(), entries);
  }
  return bitmap;
}

std::unique_ptr<CKL_Bitmap> KL_BitmapFromDIBInfo(const BITMAPINFO* info, const void* bits) {
  return KL_BitmapFromDIB(info, bits, false);
}

HBITMAP KL_CreateDDB(const CKL_DIBSource* bitmap, HDC hdc) {
  if (!bitmap || !bitmap->GetBuffer()) return nullptr;
  const CKL_ByteString info = KL_BuildBitmapInfo(bitmap);
  if (info.IsEmpty()) return nullptr;
  // Copied for the record's alignment.
  winbitmap_detail::WideBitmapInfo wide;
  std::memcpy(&wide, static_cast<const char*>(info), static_cast<size_t>(info.GetLength()));
  const auto* header = reinterpret_cast<const BITMAPINFO*>(&wide);
  return CreateDIBitmap(hdc, &header->bmiHeader, CBM_INIT, bitmap->GetBuffer(), header,
                        DIB_RGB_COLORS);
}

bool KL_GetBitmapSize(HBITMAP bitmap, KL_INT32* width, KL_INT32* height) {
  BITMAP record;
  if (GetObjectW(bitmap, sizeof(record), &record) != static_cast<int>(sizeof(record))) return false;
  if (width) *width = record.bmWidth;
  if (height) *height = record.bmHeight;
  return true;
}

std::unique_ptr<CKL_Bitmap> KL_LoadBitmapFile(const char16_t* path) {
  using namespace winbitmap_detail;
  if (!path) return nullptr;
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  CKL_WinPlatform* platform = module ? module->GetPlatform() : nullptr;
  if (platform && platform->IsGdiplusLoaded())
    return platform->GetGdiplusExt()->DecodeBitmap(CKL_GdiplusExt::kDecodeFile, nullptr, 0, path);
  std::unique_ptr<void, ObjectDeleter> handle(
      LoadImageW(nullptr, reinterpret_cast<LPCWSTR>(path), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!handle) return nullptr;
  HBITMAP loaded = static_cast<HBITMAP>(handle.get());
  KL_INT32 width = 0, height = 0;
  if (!KL_GetBitmapSize(loaded, &width, &height) || width <= 0 || height == 0) return nullptr;
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  if (!bitmap) return nullptr;
  if (!bitmap->Create(width, std::abs(height), KL_DIB_Rgb)) return nullptr;
  const CKL_ByteString info = KL_BuildBitmapInfo(bitmap.get());
  if (info.IsEmpty()) return nullptr;
  WideBitmapInfo wide;
  std::memcpy(&wide, static_cast<const char*>(info), static_cast<size_t>(info.GetLength()));
  ScreenMemoryDC dc;
  if (!dc.get()) return nullptr;
  if (GetDIBits(dc.get(), loaded, 0, static_cast<UINT>(bitmap->GetHeight()), bitmap->GetBuffer(),
                reinterpret_cast<BITMAPINFO*>(&wide), DIB_RGB_COLORS) <= 0)
    return nullptr;
  return bitmap;
}

std::unique_ptr<CKL_Bitmap> KL_BitmapFromHBITMAP(HDC hdc, HBITMAP handle, const KL_UINT32* palette,
                                                 KL_INT32 palette_count) {
  using namespace winbitmap_detail;
  if (!handle) return nullptr;
  ScreenMemoryDC own;
  HDC dc = hdc;
  if (!dc) {
    if (!own.get()) return nullptr;
    dc = own.get();
  }
  WideBitmapInfo wide;
  std::memset(&wide, 0, sizeof(wide));
  wide.header.biSize = sizeof(BITMAPINFOHEADER);
  if (!GetDIBits(dc, handle, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&wide), DIB_RGB_COLORS))
    return nullptr;
  const KL_INT32 width = wide.header.biWidth;
  const KL_INT32 height = std::abs(wide.header.biHeight);
  if (width <= 0 || height <= 0) return nullptr;
  const KL_INT32 source_bpp = wide.header.biBitCount;
  KL_INT32 bpp;
  if (source_bpp == 1 || source_bpp == 8) {
    bpp = source_bpp;
  } else {
    bpp = source_bpp <= 24 ? 24 : 32;
  }
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  if (!bitmap) return nullptr;
  if (!bitmap->Create(width, height, bpp)) return nullptr;
  wide.header.biHeight = -height;
  wide.header.biBitCount = static_cast<WORD>(bpp);
  wide.header.biCompression = BI_RGB;
  wide.header.biSizeImage = 0;
  wide.header.biClrUsed = 0;
  wide.header.biClrImportant = 0;
  const int rows = GetDIBits(dc, handle, 0, static_cast<UINT>(height), bitmap->GetBuffer(),
                             reinterpret_cast<BITMAPINFO*>(&wide), DIB_RGB_COLORS);
  if (rows <= 0) return nullptr;
  if (bpp <= 8) {
    if (palette) bitmap->CopyPalette(palette, palette_count);
  } else if (bpp == 32) {
    for (KL_INT32 y = 0; y < height; ++y) {
      KL_BYTE* row = bitmap->GetBuffer() + static_cast<size_t>(y) * bitmap->GetPitch();
      for (KL_INT32 x = 0; x < width; ++x) row[x * 4 + 3] = 255;
    }
  }
  return bitmap;
}
