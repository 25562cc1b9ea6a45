#include "platform/kit/kit_image_list.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/image_codecs.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"

namespace kit_image_list_detail {

bool EndsWithPng(const std::u16string& path) {
  if (path.size() < 4) return false;
  const char16_t* tail = path.data() + path.size() - 4;
  return tail[0] == u'.' && (tail[1] | 0x20) == u'p' && (tail[2] | 0x20) == u'n' &&
         (tail[3] | 0x20) == u'g';
}

bool ReadWholeFile(const std::u16string& path, std::vector<uint8_t>* out) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  // Skin pictures are small; anything near this bound is not one.
  constexpr int64_t kMaxFile = 64 << 20;
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= kMaxFile;
  if (ok) {
    out->resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    ok = out->empty() ||
         (::ReadFile(file, out->data(), static_cast<DWORD>(out->size()), &got, nullptr) &&
          got == out->size());
  }
  CloseHandle(file);
  return ok;
}

// A new top-down 32-bit DIB section; *bits gets its pixels.
HBITMAP NewSection(int width, int height, uint32_t** bits) {
  BITMAPINFO bi = plat::TopDown32BitmapInfo(width, height);
  void* p = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
  if (!bitmap || !p) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  *bits = static_cast<uint32_t*>(p);
  return bitmap;
}

uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  uint32_t out = a << 24;
  for (int k = 0; k < 3; ++k) out |= (((p >> (8 * k)) & 0xFF) * a / 255) << (8 * k);
  return out;
}

}  // namespace kit_image_list_detail

using namespace kit_image_list_detail;

KitImageList::~KitImageList() { Clear(); }

void KitImageList::Clear() {
  if (dc_) DeleteDC(dc_);
  dc_ = nullptr;
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bits_ = nullptr;
  size_ = SIZE{0, 0};
  source_bpp_ = 0;
  transparent_ = kNoColor;
}

void KitImageList::Keep(HBITMAP bitmap) {
  bitmap_ = bitmap;
  // The looks draw parts of their lists hundreds of times a paint; a
  // memory DC of the list's own spares making and deleting one for each.
  // The bitmap is selected into it only while a part is drawn, so that
  // GetBitmap's callers can select it into theirs.
  dc_ = CreateCompatibleDC(nullptr);
}

void KitImageList::SetImageSize(SIZE size) {
  if (size.cx > 0 && size.cy > 0) cell_ = size;
}

bool KitImageList::FromDecoded(int width, int height, const unsigned char* bgra) {
  uint32_t* bits = nullptr;
  HBITMAP bitmap = NewSection(width, height, &bits);
  if (!bitmap) return false;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char* p = bgra + i * 4;
    bits[i] = Premultiply(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
  }
  Keep(bitmap);
  bits_ = bits;
  size_ = SIZE{width, height};
  source_bpp_ = 32;
  return true;
}

bool KitImageList::Load(const std::u16string& path) {
  Clear();
  if (EndsWithPng(path)) {
    plat::ImageCodecs* codecs = plat::ImageCodecs::Installed();
    std::vector<uint8_t> file;
    plat::DecodedImage image;
    if (!codecs || !ReadWholeFile(path, &file) ||
        !codecs->Decode(file.data(), file.size(), &image) || image.width <= 0 ||
        image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4)
      return false;
    return FromDecoded(image.width, image.height, image.pixels.data());
  }
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!bitmap) return false;
  const bool ok = Adopt(bitmap);
  DeleteObject(bitmap);
  return ok;
}

bool KitImageList::Load(UINT resource_id, HINSTANCE module) {
  Clear();
  // The program's own pictures first, then a plain bitmap resource.
  plat::ImageCodecs* codecs = plat::ImageCodecs::Installed();
  HBITMAP bitmap = codecs ? codecs->LoadById(resource_id, module) : nullptr;
  if (!bitmap)
    bitmap = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(resource_id), IMAGE_BITMAP, 0,
                                             0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
  if (!bitmap) return false;
  const bool ok = Adopt(bitmap);
  DeleteObject(bitmap);
  return ok;
}

bool KitImageList::Load(HBITMAP bitmap) {
  Clear();
  return bitmap && Adopt(bitmap);
}

bool KitImageList::Adopt(HBITMAP source) {
  BITMAP bm{};
  if (!GetObjectW(source, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  const int width = bm.bmWidth, height = std::abs(bm.bmHeight);
  uint32_t* bits = nullptr;
  HBITMAP bitmap = NewSection(width, height, &bits);
  if (!bitmap) return false;
  BITMAPINFO bi = plat::TopDown32BitmapInfo(width, height);
  HDC dc = CreateCompatibleDC(nullptr);
  const int lines = GetDIBits(dc, source, 0, static_cast<UINT>(height), bits, &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (lines != height) {
    DeleteObject(bitmap);
    return false;
  }
  const size_t n = static_cast<size_t>(width) * height;
  const bool has_alpha =
      bm.bmBitsPixel == 32 && std::any_of(bits, bits + n, [](uint32_t p) { return p >> 24; });
  if (!has_alpha) {
    for (size_t i = 0; i < n; ++i) bits[i] |= 0xFF000000u;
  } else if (premultiply_check_) {
    const bool premultiplied = std::all_of(bits, bits + n, [](uint32_t p) {
      const uint32_t a = p >> 24;
      return (p & 0xFF) <= a && ((p >> 8) & 0xFF) <= a && ((p >> 16) & 0xFF) <= a;
    });
    if (!premultiplied)
      for (size_t i = 0; i < n; ++i) bits[i] = Premultiply(bits[i]);
  }
  Keep(bitmap);
  bits_ = bits;
  size_ = SIZE{width, height};
  source_bpp_ = bm.bmBitsPixel;
  return true;
}

int KitImageList::GetCount() const {
  if (!bitmap_) return 0;
  return (size_.cx / cell_.cx) * (size_.cy / cell_.cy);
}

RECT KitImageList::GetCellRect(int cell) const {
  const int per_row = size_.cx / cell_.cx;
  if (cell < 0 || cell >= GetCount() || per_row <= 0) return RECT{0, 0, 0, 0};
  const int x = (cell % per_row) * cell_.cx, y = (cell / per_row) * cell_.cy;
  return RECT{x, y, x + cell_.cx, y + cell_.cy};
}

void KitImageList::SetTransparentColor(COLORREF color) {
  if (!bits_ || (color & 0xFF000000u)) return;
  transparent_ = color;
  const uint32_t key =
      0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  const size_t n = static_cast<size_t>(size_.cx) * size_.cy;
  for (size_t i = 0; i < n; ++i)
    if (bits_[i] == key) bits_[i] = 0;
}

void KitImageList::AdaptColors(COLORREF base, COLORREF target) {
  if (!bits_ || (base & 0xFF000000u) || (target & 0xFF000000u)) return;
  const uint32_t b[3] = {GetBValue(base), GetGValue(base), GetRValue(base)};
  const uint32_t t[3] = {GetBValue(target), GetGValue(target), GetRValue(target)};
  const size_t n = static_cast<size_t>(size_.cx) * size_.cy;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t p = bits_[i], a = p >> 24;
    uint32_t out = a << 24;
    for (int k = 0; k < 3; ++k) {
      const uint32_t c = (p >> (8 * k)) & 0xFF;
      const uint32_t v = b[k] ? (c * t[k] + b[k] / 2) / b[k] : (t[k] * a + 127) / 255;
      out |= std::min(v, a) << (8 * k);
    }
    bits_[i] = out;
  }
}

void KitImageList::MirrorCells() {
  if (!bits_) return;
  for (int cell = 0; cell < GetCount(); ++cell) {
    const RECT r = GetCellRect(cell);
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = bits_ + static_cast<size_t>(y) * size_.cx;
      std::reverse(row + r.left, row + r.right);
    }
  }
}

void KitImageList::FlipCells() {
  if (!bits_) return;
  for (int cell = 0; cell < GetCount(); ++cell) {
    const RECT r = GetCellRect(cell);
    for (int top = r.top, bottom = r.bottom - 1; top < bottom; ++top, --bottom) {
      uint32_t* a = bits_ + static_cast<size_t>(top) * size_.cx;
      uint32_t* b = bits_ + static_cast<size_t>(bottom) * size_.cx;
      std::swap_ranges(a + r.left, a + r.right, b + r.left);
    }
  }
}

BOOL KitImageList::DrawPart(HDC dc, const RECT& dst, const RECT& src, BYTE alpha) const {
  if (!bitmap_ || dst.right <= dst.left || dst.bottom <= dst.top || src.right <= src.left ||
      src.bottom <= src.top)
    return FALSE;
  std::lock_guard<std::mutex> lock(drawing_);
  HDC mem = dc_ ? dc_ : CreateCompatibleDC(dc);
  if (!mem) return FALSE;
  HGDIOBJ old = SelectObject(mem, bitmap_);
  const BOOL ok = AlphaBlend(dc, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, mem,
                             src.left, src.top, src.right - src.left, src.bottom - src.top,
                             BLENDFUNCTION{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA});
  SelectObject(mem, old);
  if (mem != dc_) DeleteDC(mem);
  return ok;
}

BOOL KitImageList::Draw(HDC dc, int cell, POINT point, BYTE alpha) const {
  const RECT src = GetCellRect(cell);
  if (src.right <= src.left) return FALSE;
  return DrawPart(dc, RECT{point.x, point.y, point.x + cell_.cx, point.y + cell_.cy}, src, alpha);
}

BOOL KitImageList::DrawEx(HDC dc, const RECT& rect, int cell, Align horizontal, Align vertical,
                          BYTE alpha) const {
  const RECT src = GetCellRect(cell);
  if (src.right <= src.left) return FALSE;
  auto place = [](Align align, LONG lo, LONG hi, LONG size, LONG* a, LONG* b) {
    switch (align) {
      case kStretch:
        *a = lo, *b = hi;
        return;
      case kAlignStart:
        *a = lo;
        break;
      case kAlignCenter:
        *a = lo + (hi - lo - size) / 2;
        break;
      case kAlignEnd:
        *a = hi - size;
        break;
    }
    *b = *a + size;
  };
  RECT dst{};
  place(horizontal, rect.left, rect.right, cell_.cx, &dst.left, &dst.right);
  place(vertical, rect.top, rect.bottom, cell_.cy, &dst.top, &dst.bottom);
  return DrawPart(dc, dst, src, alpha);
}
