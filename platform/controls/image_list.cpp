#include "platform/controls/image_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/handle_table.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_system.h"

namespace plat {
namespace {

// One image: premultiplied BGRA pixels, top-down, and the mask (1 =
// transparent). A placeholder (ImageList_SetImageCount's, a moved-from
// place) holds no memory: toolbars keep hundreds of places for pictures
// made only when first drawn, and most never are. It reads as clear.
struct ListImage {
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> mask;

  bool Placeholder() const { return pixels.empty(); }
  uint32_t Pixel(size_t k) const { return pixels.empty() ? 0 : pixels[k]; }
  uint8_t Clear(size_t k) const { return mask.empty() ? 1 : mask[k]; }
};

class ImageListObject : public HandleObject {
 public:
  std::mutex lock;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  int grow = 0;
  COLORREF bk = CLR_NONE;
  std::vector<ListImage> images;
  std::array<int, 16> overlays{};  // 1..15: image index, -1 when unset
  // ImageList_GetImageInfo's bitmaps, owned by the list and refreshed on
  // each call.
  HBITMAP info_image = nullptr;
  HBITMAP info_mask = nullptr;
  // A list shared by the whole process (the shell's system lists): no
  // caller owns it, so ImageList_Destroy refuses it.
  bool pinned = false;

  bool Masked() const { return (flags & ILC_MASK) != 0; }
  size_t CellPixels() const { return static_cast<size_t>(cx) * static_cast<size_t>(cy); }
  ListImage Blank() const {
    return ListImage{std::vector<uint32_t>(CellPixels(), 0), std::vector<uint8_t>(CellPixels(), 1)};
  }
};

// The most pixel memory one list may hold (256 MiB, far beyond any toolbar
// or tree): a hostile count or size fails instead of exhausting memory.
constexpr uint64_t kMaxListBytes = uint64_t{1} << 28;

std::shared_ptr<ImageListObject> Lookup(HIMAGELIST list) {
  return LookupHandleAs<ImageListObject>(HandleValue(list), HandleKind::kImageList);
}

bool RoomFor(const ImageListObject& l, uint64_t count) {
  return count <= static_cast<uint64_t>(kImageListMaxImages) &&
         l.CellPixels() * 4 * count <= kMaxListBytes;
}

// A bitmap's pixels as top-down 32-bit BGRA with its own alpha bytes, and
// its bit depth. False when the handle is not a bitmap.
bool ReadBitmap(HBITMAP bitmap, std::vector<uint32_t>* pixels, int* width, int* height, int* bpp) {
  BITMAP bm{};
  if (!bitmap || GetObjectW(bitmap, sizeof(bm), &bm) != static_cast<int>(sizeof(bm))) return false;
  if (bm.bmWidth <= 0 || bm.bmHeight == 0) return false;
  const int h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  // A plain 32-bit section (every toolbar and menu picture) is copied row
  // by row: the same pixels GetDIBits gives, without a DC and a per-pixel
  // conversion.
  DIBSECTION ds{};
  if (bm.bmBitsPixel == 32 && bm.bmBits &&
      GetObjectW(bitmap, sizeof ds, &ds) == static_cast<int>(sizeof ds) &&
      ds.dsBmih.biCompression == BI_RGB && ds.dsBm.bmWidthBytes >= bm.bmWidth * 4) {
    pixels->resize(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(h));
    const bool top_down = ds.dsBmih.biHeight < 0;
    const auto* bits = static_cast<const uint8_t*>(ds.dsBm.bmBits);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row =
          bits + static_cast<size_t>(top_down ? y : h - 1 - y) * ds.dsBm.bmWidthBytes;
      std::memcpy(pixels->data() + static_cast<size_t>(y) * bm.bmWidth, row,
                  static_cast<size_t>(bm.bmWidth) * 4);
    }
    *width = bm.bmWidth;
    *height = h;
    *bpp = 32;
    return true;
  }
  BITMAPINFO info = plat::TopDown32BitmapInfo(bm.bmWidth, h);
  pixels->assign(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(h), 0);
  HDC dc = CreateCompatibleDC(nullptr);
  const int lines =
      GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), pixels->data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (lines != h) return false;
  *width = bm.bmWidth;
  *height = h;
  *bpp = bm.bmBitsPixel;
  return true;
}

bool WriteBitmap(HBITMAP bitmap, const std::vector<uint32_t>& pixels, int width, int height) {
  BITMAPINFO info = plat::TopDown32BitmapInfo(width, height);
  HDC dc = CreateCompatibleDC(nullptr);
  const int lines =
      SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  return lines == height;
}

uint32_t Premultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  auto ch = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255; };
  return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

uint32_t Unpremultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 0 || a == 255) return p;
  auto ch = [&](int s) { return std::min<uint32_t>(255, (((p >> s) & 0xFF) * 255 + a / 2) / a); };
  return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

namespace strip_detail {

// What a 32-bit strip's pixels say of its kind: whether any has alpha, and
// whether some channel stands above its alpha (straight, not premultiplied).
struct StripKind {
  uint32_t any_alpha = 0, above = 0;
  void Look(uint32_t p) {
    const uint32_t a = p >> 24;
    any_alpha |= a;
    above |=
        static_cast<uint32_t>(((p >> 16) & 0xFF) > a) | (((p >> 8) & 0xFF) > a) | ((p & 0xFF) > a);
  }
  void Look(const uint32_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) Look(p[i]);
  }
  bool Premultiplied() const { return any_alpha != 0 && above == 0; }
};

// The pixels of the strip outside its whole cells.
void LookOutsideCells(StripKind& kind, const std::vector<uint32_t>& strip, int width, int height,
                      int cells_width, int rows) {
  const size_t w = static_cast<size_t>(width);
  for (int y = 0; y < rows; ++y)
    kind.Look(strip.data() + y * w + cells_width, w - static_cast<size_t>(cells_width));
  kind.Look(strip.data() + static_cast<size_t>(rows) * w, static_cast<size_t>(height - rows) * w);
}

}  // namespace strip_detail

// Cuts the strip into images of the list's size. mask_bits (same strip
// size, 0xFFFFFF where transparent) may be empty.
std::vector<ListImage> CutStrip(const ImageListObject& l, const std::vector<uint32_t>& strip,
                                int width, int height, int bpp,
                                const std::vector<uint32_t>& mask_bits) {
  using strip_detail::StripKind;
  std::vector<ListImage> out;
  const int count = width / l.cx;
  const int rows = std::min(height, l.cy);
  const bool masked = l.Masked() && !mask_bits.empty();
  StripKind kind;
  if (bpp == 32 && !masked) {
    // Premultiplied pictures (every toolbar picture) go in as they are,
    // clear where their alpha is 0: they are cut while the strip's kind is
    // read, and only a strip of another kind is cut again below.
    out.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
      ListImage img;
      img.pixels.reserve(l.CellPixels());
      img.mask.assign(l.CellPixels(), 1);
      for (int y = 0; y < rows; ++y) {
        const uint32_t* row =
            strip.data() + static_cast<size_t>(y) * width + static_cast<size_t>(n) * l.cx;
        img.pixels.insert(img.pixels.end(), row, row + l.cx);
        uint8_t* mask = img.mask.data() + static_cast<size_t>(y) * l.cx;
        for (int x = 0; x < l.cx; ++x) {
          kind.Look(row[x]);
          mask[x] = (row[x] >> 24) == 0 ? 1 : 0;
        }
      }
      img.pixels.resize(l.CellPixels(), 0);
      out.push_back(std::move(img));
    }
    strip_detail::LookOutsideCells(kind, strip, width, height, count * l.cx, rows);
    if (kind.Premultiplied()) return out;
    // Another kind: the cut pixels are made opaque, or premultiplied, in
    // place, as the general cut below would make them.
    const bool has_alpha = kind.any_alpha != 0;
    const size_t cut = static_cast<size_t>(rows) * static_cast<size_t>(l.cx);
    for (ListImage& img : out) {
      for (size_t i = 0; i < cut; ++i) {
        uint32_t p = img.pixels[i];
        if (has_alpha) {
          p = Premultiply(p);
          img.mask[i] = (p >> 24) == 0 ? 1 : 0;
        } else {
          p |= 0xFF000000u;
          img.mask[i] = 0;
        }
        img.pixels[i] = p;
      }
    }
    return out;
  } else if (bpp == 32) {
    kind.Look(strip.data(), strip.size());
  }
  const bool has_alpha = kind.any_alpha != 0, premultiplied = kind.above == 0;
  for (int n = 0; n < count; ++n) {
    ListImage img = l.Blank();
    for (int y = 0; y < rows; ++y) {
      const size_t src_row = static_cast<size_t>(y) * width + static_cast<size_t>(n) * l.cx;
      const size_t dst_row = static_cast<size_t>(y) * l.cx;
      for (int x = 0; x < l.cx; ++x) {
        const size_t src = src_row + x;
        const size_t dst = dst_row + x;
        const bool transparent = masked && (mask_bits[src] & 0xFFFFFF) != 0;
        uint32_t p = strip[src];
        if (has_alpha) {
          p = premultiplied ? p : Premultiply(p);
          if (transparent) p = 0;
          img.mask[dst] = (p >> 24) == 0 ? 1 : 0;
        } else {
          p = transparent ? 0 : (p | 0xFF000000u);
          img.mask[dst] = transparent ? 1 : 0;
        }
        img.pixels[dst] = p;
      }
    }
    out.push_back(std::move(img));
  }
  return out;
}

// Appends images, growing the list; answers the first new index or -1.
int Append(ImageListObject& l, std::vector<ListImage> images) {
  if (images.empty()) return -1;
  const uint64_t total = l.images.size() + images.size();
  if (!RoomFor(l, total)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  const int first = static_cast<int>(l.images.size());
  for (auto& img : images) l.images.push_back(std::move(img));
  return first;
}

bool ValidIndex(const ImageListObject& l, int index) {
  return index >= 0 && static_cast<size_t>(index) < l.images.size();
}

std::vector<ListImage> ImagesFromBitmaps(const ImageListObject& l, HBITMAP image, HBITMAP mask) {
  std::vector<uint32_t> strip, mask_bits;
  int w = 0, h = 0, bpp = 0;
  if (!ReadBitmap(image, &strip, &w, &h, &bpp)) return {};
  if (mask && l.Masked()) {
    int mw = 0, mh = 0, mbpp = 0;
    std::vector<uint32_t> m;
    if (ReadBitmap(mask, &m, &mw, &mh, &mbpp) && mw >= w && mh >= h) {
      // Re-pack to the image's strip width.
      mask_bits.resize(strip.size());
      for (int y = 0; y < h; ++y)
        std::copy_n(m.begin() + static_cast<ptrdiff_t>(y) * mw, w,
                    mask_bits.begin() + static_cast<ptrdiff_t>(y) * w);
    }
  }
  return CutStrip(l, strip, w, h, bpp, mask_bits);
}

uint8_t Blend(uint32_t a, uint32_t b, uint32_t weight_b_of_256) {
  return static_cast<uint8_t>((a * (256 - weight_b_of_256) + b * weight_b_of_256) >> 8);
}

// ILD_BLEND25 / ILD_BLEND50: the colour (COLOR_HIGHLIGHT for CLR_DEFAULT
// or CLR_NONE) mixed into the premultiplied pixels, alpha kept.
void ApplyBlend(std::vector<uint32_t>& cell, UINT style, COLORREF rgb_fg) {
  const UINT blend = style & (ILD_BLEND25 | ILD_BLEND50);
  if (!blend) return;
  const COLORREF fg =
      (rgb_fg == CLR_DEFAULT || rgb_fg == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT) : rgb_fg;
  const uint32_t weight = (blend & ILD_BLEND50) ? 128 : 64;
  // The colour premultiplied by the pixel's alpha, made again only when
  // the alpha changes (runs of opaque or clear pixels are the rule).
  uint32_t last_a = 256, fr = 0, fgg = 0, fb = 0;
  for (auto& px : cell) {
    const uint32_t a = px >> 24;
    if (a != last_a) {
      last_a = a;
      fr = (GetRValue(fg) * a + 127) / 255;
      fgg = (GetGValue(fg) * a + 127) / 255;
      fb = (GetBValue(fg) * a + 127) / 255;
    }
    px = (a << 24) | (uint32_t{Blend((px >> 16) & 0xFF, fr, weight)} << 16) |
         (uint32_t{Blend((px >> 8) & 0xFF, fgg, weight)} << 8) | Blend(px & 0xFF, fb, weight);
  }
}

// Premultiplied source OVER premultiplied destination.
uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t inv = 255 - (src >> 24);
  auto ch = [&](int s) { return ((src >> s) & 0xFF) + (((dst >> s) & 0xFF) * inv + 127) / 255; };
  return (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Draws one prepared cell (premultiplied) with alpha at (x, y).
bool BlendCell(HDC dc, int x, int y, int w, int h, const std::vector<uint32_t>& cell,
               bool opaque_copy, DWORD rop) {
  BITMAPINFO info = plat::TopDown32BitmapInfo(w, h);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) return false;
  std::copy(cell.begin(), cell.end(), static_cast<uint32_t*>(bits));
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, dib);
  BOOL ok;
  if (opaque_copy) {
    ok = BitBlt(dc, x, y, w, h, mem, 0, 0, rop);
  } else {
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ok = AlphaBlend(dc, x, y, w, h, mem, 0, 0, w, h, bf);
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  return ok != FALSE;
}

bool DrawImage(ImageListObject& l, const IMAGELISTDRAWPARAMS& p) {
  if (!ValidIndex(l, p.i) || !p.hdcDst) return false;
  const int w = p.cx > 0 ? std::min(p.cx, l.cx) : l.cx;
  const int h = p.cy > 0 ? std::min(p.cy, l.cy) : l.cy;
  const int xb = std::clamp(p.xBitmap, 0, l.cx), yb = std::clamp(p.yBitmap, 0, l.cy);
  const int cw = std::min(w, l.cx - xb), ch = std::min(h, l.cy - yb);
  if (cw <= 0 || ch <= 0) return true;
  const UINT style = p.fStyle;

  auto cell_of = [&](const ListImage& img) {
    std::vector<uint32_t> cell(static_cast<size_t>(cw) * ch);
    std::vector<uint8_t> mask(cell.size());
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        const size_t s = static_cast<size_t>(y + yb) * l.cx + (x + xb);
        cell[static_cast<size_t>(y) * cw + x] = img.Pixel(s);
        mask[static_cast<size_t>(y) * cw + x] = img.Clear(s);
      }
    return std::pair{cell, mask};
  };

  // Named members rather than a structured binding: lambdas below capture
  // them, which not every compiler of the fuzz build accepts.
  auto cell_and_mask = cell_of(l.images[static_cast<size_t>(p.i)]);
  auto& cell = cell_and_mask.first;
  auto& mask = cell_and_mask.second;

  if (style & ILD_MASK) {
    // The mask itself: black where the image shows, white where it does not.
    for (size_t k = 0; k < cell.size(); ++k) cell[k] = mask[k] ? 0xFFFFFFFFu : 0xFF000000u;
    return BlendCell(p.hdcDst, p.x, p.y, cw, ch, cell, true, SRCCOPY);
  }
  if (style & ILD_ROP) {
    for (auto& px : cell) px |= 0xFF000000u;
    return BlendCell(p.hdcDst, p.x, p.y, cw, ch, cell, true, p.dwRop);
  }

  // The background colour fills transparent pixels unless the style or the
  // colour asks for none.
  COLORREF bk = p.rgbBk == CLR_DEFAULT ? l.bk : p.rgbBk;
  if ((style & ILD_TRANSPARENT) || !l.Masked()) bk = CLR_NONE;
  if (style & ILD_IMAGE) bk = CLR_NONE;

  ApplyBlend(cell, style, p.rgbFg);

  if (style & ILD_IMAGE) {
    // The image alone: the mask is not applied (masked pixels show black),
    // alpha still is.
    for (size_t k = 0; k < cell.size(); ++k)
      if (mask[k] && (cell[k] >> 24) == 0) cell[k] = 0xFF000000u;
  } else if (bk != CLR_NONE) {
    const uint32_t b = 0xFF000000u | (uint32_t{GetRValue(bk)} << 16) |
                       (uint32_t{GetGValue(bk)} << 8) | GetBValue(bk);
    for (size_t k = 0; k < cell.size(); ++k) {
      const uint32_t a = cell[k] >> 24;
      if (a == 0xFF) continue;
      // Premultiplied source OVER the opaque background colour.
      auto ch2 = [&](int s) {
        return ((cell[k] >> s) & 0xFF) + (((b >> s) & 0xFF) * (255 - a) + 127) / 255;
      };
      cell[k] = 0xFF000000u | (ch2(16) << 16) | (ch2(8) << 8) | ch2(0);
    }
  }
  if (!BlendCell(p.hdcDst, p.x, p.y, cw, ch, cell, false, 0)) return false;

  const UINT overlay = (style & ILD_OVERLAYMASK) >> 8;
  if (overlay >= 1 && overlay <= 15 && ValidIndex(l, l.overlays[overlay])) {
    auto overlay_cell = cell_of(l.images[static_cast<size_t>(l.overlays[overlay])]);
    auto& ocell = overlay_cell.first;
    auto& omask = overlay_cell.second;
    (void)omask;
    return BlendCell(p.hdcDst, p.x, p.y, cw, ch, ocell, false, 0);
  }
  return true;
}

// The image with the style's blend and overlay applied (premultiplied) and
// its mask (1 = transparent only where neither the image nor the overlay
// shows).
void Composed(const ImageListObject& l, int index, UINT style, std::vector<uint32_t>* pixels,
              std::vector<uint8_t>* mask) {
  const ListImage& img = l.images[static_cast<size_t>(index)];
  if (img.Placeholder()) {
    pixels->assign(l.CellPixels(), 0);
    mask->assign(l.CellPixels(), 1);
  } else {
    *pixels = img.pixels;
    *mask = img.mask;
  }
  ApplyBlend(*pixels, style, CLR_DEFAULT);
  const UINT overlay = (style & ILD_OVERLAYMASK) >> 8;
  if (overlay < 1 || overlay > 15 || !ValidIndex(l, l.overlays[overlay])) return;
  const ListImage& over = l.images[static_cast<size_t>(l.overlays[overlay])];
  for (size_t k = 0; k < pixels->size(); ++k) {
    (*pixels)[k] = Over(over.Pixel(k), (*pixels)[k]);
    (*mask)[k] = (*mask)[k] && over.Clear(k);
  }
}

// A top-down 32-bit DIB section holding the pixels as they are.
HBITMAP MakeDib32(int width, int height, const std::vector<uint32_t>& pixels) {
  BITMAPINFO info = plat::TopDown32BitmapInfo(width, height);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib) std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
  return dib;
}

// A 1-bit bitmap, white where the mask says transparent.
HBITMAP MakeMask(int width, int height, const std::vector<uint8_t>& mask) {
  HBITMAP bm = CreateBitmap(width, height, 1, 1, nullptr);
  if (!bm) return nullptr;
  std::vector<uint32_t> white(mask.size());
  for (size_t k = 0; k < mask.size(); ++k) white[k] = mask[k] ? 0xFFFFFFu : 0;
  if (!WriteBitmap(bm, white, width, height)) {
    DeleteObject(bm);
    return nullptr;
  }
  return bm;
}

void DeleteInfoBitmaps(ImageListObject& l) {
  if (l.info_image) DeleteObject(l.info_image);
  if (l.info_mask) DeleteObject(l.info_mask);
  l.info_image = l.info_mask = nullptr;
}

// Lays every image side by side in the list's own bitmaps (a strip
// ImageList_Add takes back), reusing them while the size stays.
bool RefreshInfoBitmaps(ImageListObject& l) {
  const int count = static_cast<int>(l.images.size());
  const int width = count * l.cx;  // the memory cap keeps this far below INT_MAX
  std::vector<uint32_t> strip(static_cast<size_t>(width) * l.cy);
  std::vector<uint8_t> mask(strip.size());
  for (int n = 0; n < count; ++n)
    for (int y = 0; y < l.cy; ++y)
      for (int x = 0; x < l.cx; ++x) {
        const size_t s = static_cast<size_t>(y) * l.cx + x;
        const size_t d = static_cast<size_t>(y) * width + static_cast<size_t>(n) * l.cx + x;
        strip[d] = l.images[static_cast<size_t>(n)].Pixel(s);
        mask[d] = l.images[static_cast<size_t>(n)].Clear(s);
      }
  BITMAP bm{};
  if (l.info_image && GetObjectW(l.info_image, sizeof bm, &bm) == static_cast<int>(sizeof bm) &&
      bm.bmWidth == width && bm.bmHeight == l.cy) {
    std::vector<uint32_t> white(mask.size());
    for (size_t k = 0; k < mask.size(); ++k) white[k] = mask[k] ? 0xFFFFFFu : 0;
    return WriteBitmap(l.info_image, strip, width, l.cy) &&
           WriteBitmap(l.info_mask, white, width, l.cy);
  }
  DeleteInfoBitmaps(l);
  l.info_image = MakeDib32(width, l.cy, strip);
  l.info_mask = MakeMask(width, l.cy, mask);
  if (l.info_image && l.info_mask) return true;
  DeleteInfoBitmaps(l);
  return false;
}

// A 32-bit DIB section with the bitmap's pixels; null when unreadable.
HBITMAP Copy32(HBITMAP bitmap) {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0, bpp = 0;
  if (!ReadBitmap(bitmap, &pixels, &w, &h, &bpp)) return nullptr;
  return MakeDib32(w, h, pixels);
}

// LR_LOADTRANSPARENT: in a bitmap with a colour table, the colour of the
// first pixel of its bits (the bottom-left one of a bottom-up DIB) becomes
// COLOR_WINDOW wherever it appears. `original` tells the format, `target`
// (the same pixels) is changed.
void LoadTransparent(HBITMAP original, HBITMAP target) {
  DIBSECTION ds{};
  if (GetObjectW(original, sizeof ds, &ds) != static_cast<int>(sizeof ds) ||
      ds.dsBm.bmBitsPixel > 8)
    return;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0, bpp = 0;
  if (!ReadBitmap(target, &pixels, &w, &h, &bpp)) return;
  const size_t first = ds.dsBmih.biHeight > 0 ? static_cast<size_t>(h - 1) * w : 0;
  const uint32_t key = pixels[first] & 0xFFFFFF;
  const COLORREF c = GetSysColor(COLOR_WINDOW);
  const uint32_t window =
      (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
  for (auto& p : pixels)
    if ((p & 0xFFFFFF) == key) p = window;
  WriteBitmap(target, pixels, w, h);
}

// The ILC_COLOR* depth a loaded bitmap gives its list.
UINT DepthFlag(HBITMAP bitmap, UINT load_flags) {
  if (!(load_flags & LR_CREATEDIBSECTION)) return ILC_COLORDDB;
  BITMAP bm{};
  GetObjectW(bitmap, sizeof bm, &bm);
  switch (bm.bmBitsPixel) {
    case 4:
      return ILC_COLOR4;
    case 8:
      return ILC_COLOR8;
    case 16:
      return ILC_COLOR16;
    case 24:
      return ILC_COLOR24;
    case 32:
      return ILC_COLOR32;
    default:
      return ILC_COLOR;
  }
}

}  // namespace

bool PinImageList(HIMAGELIST list) {
  auto l = Lookup(list);
  if (!l) return false;
  std::lock_guard<std::mutex> g(l->lock);
  l->pinned = true;
  return true;
}

bool CopyImageListPixels(HIMAGELIST list, int index, void* out, size_t stride, UINT style,
                         COLORREF fg) {
  auto l = Lookup(list);
  if (!l || !out) return false;
  std::lock_guard<std::mutex> g(l->lock);
  if (!ValidIndex(*l, index)) return false;
  const ListImage& img = l->images[static_cast<size_t>(index)];
  const std::vector<uint32_t>* pixels = &img.pixels;
  std::vector<uint32_t> blended;
  if (img.Placeholder()) {
    blended.assign(l->CellPixels(), 0);
    pixels = &blended;
  } else if (style & (ILD_BLEND25 | ILD_BLEND50)) {
    blended = img.pixels;
    ApplyBlend(blended, style, fg);
    pixels = &blended;
  }
  for (int y = 0; y < l->cy; ++y)
    std::memcpy(static_cast<uint8_t*>(out) + static_cast<size_t>(y) * stride,
                pixels->data() + static_cast<size_t>(y) * l->cx, static_cast<size_t>(l->cx) * 4);
  return true;
}

int CopyImageAsIcon(HIMAGELIST from, int from_index, HIMAGELIST to, int to_index) {
  auto source = Lookup(from);
  auto target = Lookup(to);
  if (!source || !target) return -1;
  std::vector<uint32_t> color, mask_bits;
  int cx = 0, cy = 0;
  {
    std::lock_guard<std::mutex> g(source->lock);
    if (!ValidIndex(*source, from_index)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    std::vector<uint8_t> mask;
    Composed(*source, from_index, ILD_NORMAL, &color, &mask);
    cx = source->cx;
    cy = source->cy;
    // The icon's straight alpha, and its mask as a white-where-transparent
    // strip, as the icon's bitmaps read back.
    bool alpha = false;
    for (auto& p : color) {
      p = Unpremultiply(p);
      alpha |= (p >> 24) != 0;
    }
    mask_bits.resize(mask.size());
    for (size_t k = 0; k < mask.size(); ++k) {
      mask_bits[k] = mask[k] ? 0xFFFFFFu : 0;
      // An icon with no alpha at all takes its opacity from the mask.
      if (!alpha) color[k] = (color[k] & 0xFFFFFF) | (mask[k] ? 0 : 0xFF000000u);
    }
  }
  std::vector<ListImage> images;
  {
    std::lock_guard<std::mutex> g(target->lock);
    const UINT saved = target->flags;
    target->flags |= ILC_MASK;
    images = CutStrip(*target, color, cx, cy, 32, mask_bits);
    target->flags = saved;
    if (images.empty()) return -1;
    images.resize(1);
    if (to_index == -1) return Append(*target, std::move(images));
    if (!ValidIndex(*target, to_index)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    target->images[static_cast<size_t>(to_index)] = std::move(images[0]);
  }
  return to_index;
}

}  // namespace plat

using plat::HandleKind;

extern "C" {

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0 ||
      static_cast<uint64_t>(cx) * static_cast<uint64_t>(cy) * 4 > plat::kMaxListBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto l = std::make_shared<plat::ImageListObject>();
  l->cx = cx;
  l->cy = cy;
  l->flags = flags;
  l->grow = std::max(grow, 1);
  l->overlays.fill(-1);
  (void)initial;  // storage grows as images come; the hint reserves nothing
  const uintptr_t v = plat::AllocateHandle(HandleKind::kImageList, l);
  return plat::HandleFromTableValue<HIMAGELIST>(v);
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (auto l = plat::Lookup(list)) {
    std::lock_guard<std::mutex> g(l->lock);
    if (l->pinned) return FALSE;
    plat::DeleteInfoBitmaps(*l);
  }
  return plat::ReleaseHandle(plat::HandleValue(list), HandleKind::kImageList) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  auto l = plat::Lookup(list);
  if (!l) return 0;
  std::lock_guard<std::mutex> g(l->lock);
  return static_cast<int>(l->images.size());
}

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count) {
  auto l = plat::Lookup(list);
  if (!l) return FALSE;
  std::lock_guard<std::mutex> g(l->lock);
  if (!plat::RoomFor(*l, count)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // New places are placeholders: toolbars grow their lists one place at a
  // time and fill a place when its picture is first drawn.
  l->images.resize(count);
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  auto l = plat::Lookup(list);
  if (!l) return -1;
  std::lock_guard<std::mutex> g(l->lock);
  return plat::Append(*l, plat::ImagesFromBitmaps(*l, image, mask));
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key) {
  auto l = plat::Lookup(list);
  if (!l) return -1;
  std::vector<uint32_t> strip;
  int w = 0, h = 0, bpp = 0;
  if (!plat::ReadBitmap(image, &strip, &w, &h, &bpp)) return -1;
  const uint32_t key_bgr =
      key == CLR_DEFAULT
          ? (strip.empty() ? 0 : strip[0] & 0xFFFFFF)
          : ((uint32_t{GetRValue(key)} << 16) | (uint32_t{GetGValue(key)} << 8) | GetBValue(key));
  std::vector<uint32_t> mask_bits(strip.size(), 0);
  bool changed = false;
  for (size_t k = 0; k < strip.size(); ++k) {
    if ((strip[k] & 0xFFFFFF) == key_bgr) {
      mask_bits[k] = 0xFFFFFF;
      if (strip[k] != 0) changed = true;
      strip[k] = 0;
    }
  }
  // The caller's bitmap gets black where the key was.
  if (changed) plat::WriteBitmap(image, strip, w, h);
  std::lock_guard<std::mutex> g(l->lock);
  if (!l->Masked()) mask_bits.clear();
  return plat::Append(*l, plat::CutStrip(*l, strip, w, h, bpp, mask_bits));
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  auto l = plat::Lookup(list);
  if (!l) return -1;
  ICONINFO ii{};
  if (!GetIconInfo(icon, &ii)) return -1;
  std::vector<plat::ListImage> images;
  {
    std::lock_guard<std::mutex> g(l->lock);
    // An icon's mask is white where transparent, like a list mask.
    const UINT saved = l->flags;
    l->flags |= ILC_MASK;
    images = plat::ImagesFromBitmaps(*l, ii.hbmColor ? ii.hbmColor : ii.hbmMask, ii.hbmMask);
    l->flags = saved;
  }
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  if (images.empty()) return -1;
  images.resize(1);
  std::lock_guard<std::mutex> g(l->lock);
  if (index == -1) return plat::Append(*l, std::move(images));
  if (!plat::ValidIndex(*l, index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  l->images[static_cast<size_t>(index)] = std::move(images[0]);
  return index;
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
  auto l = plat::Lookup(list);
  if (!l) return FALSE;
  std::lock_guard<std::mutex> g(l->lock);
  if (!plat::ValidIndex(*l, index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto images = plat::ImagesFromBitmaps(*l, image, mask);
  if (images.empty()) return FALSE;
  l->images[static_cast<size_t>(index)] = std::move(images[0]);
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  auto l = plat::Lookup(list);
  if (!l) return FALSE;
  std::lock_guard<std::mutex> g(l->lock);
  if (index == -1) {
    l->images.clear();
    return TRUE;
  }
  if (!plat::ValidIndex(*l, index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  l->images.erase(l->images.begin() + index);
  return TRUE;
}

BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* params) {
  if (!params || params->cbSize < IMAGELISTDRAWPARAMS_V3_SIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto l = plat::Lookup(params->himl);
  if (!l) return FALSE;
  std::lock_guard<std::mutex> g(l->lock);
  return plat::DrawImage(*l, *params) ? TRUE : FALSE;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk,
                      COLORREF fg, UINT style) {
  IMAGELISTDRAWPARAMS p{};
  p.cbSize = sizeof(p);
  p.himl = list;
  p.i = index;
  p.hdcDst = dc;
  p.x = x;
  p.y = y;
  p.cx = dx;
  p.cy = dy;
  p.rgbBk = bk;
  p.rgbFg = fg;
  p.fStyle = style;
  p.dwRop = SRCCOPY;
  return ImageList_DrawIndirect(&p);
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  auto l = plat::Lookup(list);
  if (!l || !cx || !cy) return FALSE;
  *cx = l->cx;
  *cy = l->cy;
  return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy) {
  auto l = plat::Lookup(list);
  if (!l) return FALSE;
  if (cx <= 0 || cy <= 0 ||
      static_cast<uint64_t>(cx) * static_cast<uint64_t>(cy) * 4 > plat::kMaxListBytes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(l->lock);
  l->images.clear();
  l->cx = cx;
  l->cy = cy;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
  auto l = plat::Lookup(list);
  if (!l) return CLR_NONE;
  std::lock_guard<std::mutex> g(l->lock);
  const COLORREF old = l->bk;
  l->bk = color;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  auto l = plat::Lookup(list);
  if (!l) return CLR_NONE;
  std::lock_guard<std::mutex> g(l->lock);
  return l->bk;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay) {
  auto l = plat::Lookup(list);
  if (!l || overlay < 1 || overlay > 15) return FALSE;
  std::lock_guard<std::mutex> g(l->lock);
  if (!plat::ValidIndex(*l, image)) return FALSE;
  l->overlays[static_cast<size_t>(overlay)] = image;
  return TRUE;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST list) {
  auto l = plat::Lookup(list);
  if (!l) return nullptr;
  auto copy = std::make_shared<plat::ImageListObject>();
  {
    std::lock_guard<std::mutex> g(l->lock);
    copy->cx = l->cx;
    copy->cy = l->cy;
    copy->flags = l->flags;
    copy->grow = l->grow;
    copy->bk = l->bk;
    copy->images = l->images;
    copy->overlays = l->overlays;
  }
  return plat::HandleFromTableValue<HIMAGELIST>(plat::AllocateHandle(HandleKind::kImageList, copy));
}

BOOL ImageList_Copy(HIMAGELIST dst, int dst_index, HIMAGELIST src, int src_index, UINT flags) {
  // Win32 copies only within one list.
  if (dst != src) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto l = plat::Lookup(dst);
  if (!l) return FALSE;
  std::lock_guard<std::mutex> g(l->lock);
  if (!plat::ValidIndex(*l, dst_index) || !plat::ValidIndex(*l, src_index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& d = l->images[static_cast<size_t>(dst_index)];
  auto& s = l->images[static_cast<size_t>(src_index)];
  if (flags & ILCF_SWAP) {
    std::swap(d, s);
  } else if (dst_index != src_index) {
    d = s;
    s = plat::ListImage{};
  }
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags) {
  auto l = plat::Lookup(list);
  if (!l) return nullptr;
  std::lock_guard<std::mutex> g(l->lock);
  if (!plat::ValidIndex(*l, index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> mask;
  plat::Composed(*l, index, flags, &pixels, &mask);
  // Icons hold straight alpha.
  for (auto& p : pixels) p = plat::Unpremultiply(p);
  ICONINFO ii{};
  ii.fIcon = TRUE;
  ii.hbmColor = plat::MakeDib32(l->cx, l->cy, pixels);
  ii.hbmMask = plat::MakeMask(l->cx, l->cy, mask);
  HICON icon = ii.hbmColor && ii.hbmMask ? CreateIconIndirect(&ii) : nullptr;
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  return icon;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
  auto l = plat::Lookup(list);
  if (!l || !info) return FALSE;
  std::lock_guard<std::mutex> g(l->lock);
  if (!plat::ValidIndex(*l, index)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!plat::RefreshInfoBitmaps(*l)) return FALSE;
  info->hbmImage = l->info_image;
  info->hbmMask = l->Masked() ? l->info_mask : nullptr;
  info->Unused1 = info->Unused2 = 0;
  info->rcImage = RECT{index * l->cx, 0, (index + 1) * l->cx, l->cy};
  return TRUE;
}

HIMAGELIST ImageList_Merge(HIMAGELIST first, int first_index, HIMAGELIST second, int second_index,
                           int dx, int dy) {
  auto a = plat::Lookup(first);
  auto b = plat::Lookup(second);
  if (!a || !b) return nullptr;
  // Copies out of each list under its own lock (the two may be one list).
  auto take = [](plat::ImageListObject& l, int index, plat::ListImage* out, int* cx, int* cy,
                 UINT* flags) {
    std::lock_guard<std::mutex> g(l.lock);
    if (!plat::ValidIndex(l, index)) return false;
    *out = l.images[static_cast<size_t>(index)];
    *cx = l.cx;
    *cy = l.cy;
    *flags = l.flags;
    return true;
  };
  plat::ListImage ia, ib;
  int acx = 0, acy = 0, bcx = 0, bcy = 0;
  UINT aflags = 0, bflags = 0;
  if (!take(*a, first_index, &ia, &acx, &acy, &aflags) ||
      !take(*b, second_index, &ib, &bcx, &bcy, &bflags)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The result covers both images; the first sits at the origin unless the
  // offset is negative.
  const int64_t left = std::min<int64_t>(0, dx), top = std::min<int64_t>(0, dy);
  const int64_t right = std::max<int64_t>(acx, int64_t{dx} + bcx);
  const int64_t bottom = std::max<int64_t>(acy, int64_t{dy} + bcy);
  const int64_t w = right - left, h = bottom - top;
  // Each side fits in 33 bits, so the area is checked by division: a far
  // offset must not wrap the product into a small size.
  const int64_t max_pixels = static_cast<int64_t>(plat::kMaxListBytes) / 4;
  if (w > max_pixels || (h > 0 && w > max_pixels / h)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HIMAGELIST merged =
      ImageList_Create(static_cast<int>(w), static_cast<int>(h), aflags | ILC_MASK, 1, 1);
  auto m = plat::Lookup(merged);
  if (!m) return nullptr;
  plat::ListImage out = m->Blank();
  auto place = [&](const plat::ListImage& img, int cx, int cy, int64_t ox, int64_t oy, bool over) {
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        const size_t s = static_cast<size_t>(y) * cx + x;
        const size_t d =
            static_cast<size_t>(oy + y) * static_cast<size_t>(w) + static_cast<size_t>(ox + x);
        out.pixels[d] = over ? plat::Over(img.Pixel(s), out.pixels[d]) : img.Pixel(s);
        out.mask[d] = out.mask[d] && img.Clear(s);
      }
  };
  place(ia, acx, acy, -left, -top, false);
  place(ib, bcx, bcy, dx - left, dy - top, true);
  std::lock_guard<std::mutex> g(m->lock);
  m->images.push_back(std::move(out));
  return merged;
}

HIMAGELIST ImageList_LoadImageW(HINSTANCE module, LPCWSTR name, int cx, int grow, COLORREF mask,
                                UINT type, UINT flags) {
  if (cx <= 0 || (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool shared = (flags & LR_SHARED) != 0;
  if (type != IMAGE_BITMAP) {
    HICON icon = static_cast<HICON>(LoadImageW(module, name, type, cx, cx, flags));
    if (!icon) return nullptr;
    HIMAGELIST list = ImageList_Create(cx, cx, ILC_COLOR32 | ILC_MASK, 1, grow);
    if (list && ImageList_AddIcon(list, icon) < 0) {
      ImageList_Destroy(list);
      list = nullptr;
    }
    if (!shared) DestroyIcon(icon);
    return list;
  }
  // The depth of a palette bitmap is only known from a DIB section.
  UINT load = flags & ~LR_LOADTRANSPARENT;
  if (flags & LR_LOADTRANSPARENT) load |= LR_CREATEDIBSECTION;
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, load));
  if (!bitmap) return nullptr;
  BITMAP bm{};
  HIMAGELIST list = nullptr;
  if (GetObjectW(bitmap, sizeof bm, &bm) && bm.bmWidth >= cx) {
    const int height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    const UINT list_flags = plat::DepthFlag(bitmap, flags) | (mask != CLR_NONE ? ILC_MASK : 0);
    list = ImageList_Create(cx, height, list_flags, bm.bmWidth / cx, grow);
    // A shared bitmap is not ours to change, and a palette section cannot
    // be written: the key and the window colour go into a 32-bit copy.
    const bool changes = mask != CLR_NONE || (flags & LR_LOADTRANSPARENT);
    HBITMAP source = bitmap;
    if (list && changes && (shared || (flags & LR_LOADTRANSPARENT))) source = plat::Copy32(bitmap);
    if (source && (flags & LR_LOADTRANSPARENT)) plat::LoadTransparent(bitmap, source);
    int first = -1;
    if (list && source)
      first = mask != CLR_NONE ? ImageList_AddMasked(list, source, mask)
                               : ImageList_Add(list, source, nullptr);
    if (source && source != bitmap) DeleteObject(source);
    if (first < 0 && list) {
      ImageList_Destroy(list);
      list = nullptr;
    }
  } else {
    SetLastError(ERROR_INVALID_DATA);
  }
  if (!shared) DeleteObject(bitmap);
  return list;
}

}  // extern "C"
