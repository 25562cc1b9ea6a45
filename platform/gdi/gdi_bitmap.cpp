#include "platform/gdi/gdi_bitmap.h"

#include "platform/gdi/gdi_objects.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

#include "base/kl_populate.h"
#include "platform/gdi/internal/dib.h"
#include "platform/gdi/internal/gdi_imp.h"
#include "platform/system/waitable.h"
#include "platform/system/win_constants.h"

namespace plat::gdi {

BitmapObject::~BitmapObject() {
  if (prefault.joinable()) prefault.join();
  if (mapped && bits) munmap(bits, bytes);
}

bool BitmapObject::Allocate() {
  const uint64_t n = static_cast<uint64_t>(pitch) * static_cast<uint64_t>(height);
  if (n == 0 || n > kMaxDibBytes) return false;
  bytes = static_cast<size_t>(n);
  // Large bitmaps are mapped: fresh zero pages, where the heap would clear a
  // reused block again. Small ones (icons, gradient strips, button faces)
  // come from the heap: unmapping costs a system call and a flush of every
  // thread's address translations, far more than clearing a few kilobytes.
  if (bytes >= (size_t{256} << 10)) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
    bits = static_cast<uint8_t*>(p);
    mapped = true;
  } else {
    store.assign(bytes, 0);
    bits = store.data();
  }
  return true;
}

void PrefaultBitmap(HBITMAP bitmap) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto bm = LookupGdiAs<BitmapObject>(bitmap, OBJ_BITMAP);
  if (!bm || !bm->mapped || !bm->bits || bm->prefault.joinable()) return;
  // The bitmap joins the thread before its pages are unmapped; populating
  // writes nothing, so drawing may begin at once.
  bm->prefault =
      std::thread([bits = bm->bits, bytes = bm->bytes] { KL_PopulatePages(bits, bytes); });
}

Canvas BitmapObject::MakeCanvas() const {
  Canvas c;
  if (!bits) return c;
  c.width = width;
  c.height = height;
  c.bpp = bpp;
  c.stride = top_down ? pitch : -pitch;
  c.row0 = top_down ? bits : bits + (height - 1) * pitch;
  if (bpp == 1 && colors.size() >= 2) {
    for (int i = 0; i < 2; ++i)
      c.palette[i] = (colors[i].rgbRed << 16) | (colors[i].rgbGreen << 8) | colors[i].rgbBlue;
  }
  if (bpp == 16 || bpp == 8 || bpp == 4) c.bpp = bpp;  // readable, not drawable
  return c;
}

namespace bitmap_detail {

std::shared_ptr<BitmapObject> MakeDdb(int w, int h, int bpp) {
  auto bm = std::make_shared<BitmapObject>();
  bm->width = w;
  bm->height = h;
  bm->bpp = bpp;
  // Device bitmaps keep Win32's word-aligned rows.
  bm->pitch = static_cast<ptrdiff_t>(((static_cast<uint64_t>(w) * bpp + 15) / 16) * 2);
  if (!bm->Allocate()) return nullptr;
  return bm;
}

// Builds a DIB section or CreateDIBitmap's target from a parsed format.
std::shared_ptr<BitmapObject> MakeSection(const DibFormat& f, const BITMAPINFOHEADER& header) {
  auto bm = std::make_shared<BitmapObject>();
  bm->width = f.width;
  bm->height = f.height;
  bm->bpp = f.bpp;
  bm->pitch = static_cast<ptrdiff_t>(f.pitch);
  bm->top_down = f.top_down;
  bm->section = true;
  bm->compression = f.compression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
  for (int i = 0; i < 3; ++i) bm->masks[i] = f.masks[i];
  bm->colors = f.colors;
  bm->header = header;
  if (!bm->Allocate()) return nullptr;
  return bm;
}

DibFormat FormatOf(const BitmapObject& bm) {
  DibFormat f;
  f.width = bm.width;
  f.height = bm.height;
  f.bpp = bm.bpp;
  f.top_down = bm.top_down;
  f.compression = bm.compression;
  for (int i = 0; i < 3; ++i) f.masks[i] = bm.masks[i];
  f.colors = bm.colors;
  if (bm.bpp == 1 && f.colors.empty()) f.colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  if (bm.bpp == 16 && !f.masks[0]) {
    f.masks[0] = 0x7C00;
    f.masks[1] = 0x03E0;
    f.masks[2] = 0x001F;
  }
  f.pitch = static_cast<size_t>(bm.pitch);
  return f;
}

// Colour tables GetDIBits writes for palette formats of colour bitmaps.
std::vector<RGBQUAD> DefaultTable(int bpp) {
  std::vector<RGBQUAD> t;
  if (bpp == 1) return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  static const BYTE kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                   {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                   {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                   {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  for (auto& c : kVga) t.push_back(RGBQUAD{c[2], c[1], c[0], 0});
  if (bpp == 4) return t;
  // 8 bits: the 16 VGA colours, then a 6 x 6 x 6 cube, then greys.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        t.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                            static_cast<BYTE>(r * 51), 0});
  while (t.size() < 256) {
    const BYTE v = static_cast<BYTE>((t.size() - 232) * 10 + 8);
    t.push_back(RGBQUAD{v, v, v, 0});
  }
  return t;
}

// The colour of a bitmap pixel, top row 0.
uint32_t ReadPixel(const BitmapObject& bm, const DibFormat& f, int x, int y) {
  return f.Read(bm.Row(y), x);
}

}  // namespace bitmap_detail

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (w < 0 || h < 0 || planes != 1) return Fail<HBITMAP>(ERROR_INVALID_PARAMETER, nullptr);
  if (w == 0 || h == 0)
    return static_cast<HBITMAP>(plat::HandleFromTableValue<HGDIOBJ>(DefaultBitmap()->handle));
  if (bpp != 1 && bpp != 24 && bpp != 32) return Fail<HBITMAP>(ERROR_INVALID_PARAMETER, nullptr);
  auto bm = bitmap_detail::MakeDdb(w, h, static_cast<int>(bpp));
  if (!bm) return Fail<HBITMAP>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  if (bits) std::memcpy(bm->bits, bits, bm->bytes);
  return static_cast<HBITMAP>(AddObject(bm));
}

HBITMAP CreateBitmapIndirect(const BITMAP* b) {
  if (!b) return Fail<HBITMAP>(ERROR_INVALID_PARAMETER, nullptr);
  return CreateBitmap(b->bmWidth, b->bmHeight, b->bmPlanes, b->bmBitsPixel, b->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC h, int w, int ht) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto dc = LookupDc(h);
  if (!dc) return nullptr;
  if (w < 0 || ht < 0) return Fail<HBITMAP>(ERROR_INVALID_PARAMETER, nullptr);
  if (w == 0 || ht == 0)
    return static_cast<HBITMAP>(plat::HandleFromTableValue<HGDIOBJ>(DefaultBitmap()->handle));
  const int bpp = dc->memory && dc->st.bitmap && dc->st.bitmap->bpp == 1 ? 1 : 32;
  auto bm = bitmap_detail::MakeDdb(w, ht, bpp);
  if (!bm) return Fail<HBITMAP>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  return static_cast<HBITMAP>(AddObject(bm));
}

HBITMAP CreateDIBSection(HDC h, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (bits) *bits = nullptr;
  if (section || offset || usage != DIB_RGB_COLORS)
    return Fail<HBITMAP>(ERROR_INVALID_PARAMETER, nullptr);
  if (h && !LookupDc(h)) return nullptr;
  DibFormat f;
  if (!ParseDibHeader(info, SIZE_MAX, usage, &f) || f.compression == BI_RLE4 ||
      f.compression == BI_RLE8)
    return Fail<HBITMAP>(ERROR_INVALID_PARAMETER, nullptr);
  BITMAPINFOHEADER hdr{};
  std::memcpy(&hdr, info, std::min<size_t>(info->bmiHeader.biSize, sizeof hdr));
  auto bm = bitmap_detail::MakeSection(f, hdr);
  if (!bm) return Fail<HBITMAP>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  HBITMAP out = static_cast<HBITMAP>(AddObject(bm));
  if (out && bits) *bits = bm->bits;
  return out;
}

HBITMAP CreateDIBitmap(HDC h, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header) return Fail<HBITMAP>(ERROR_INVALID_PARAMETER, nullptr);
  LONG w = header->biWidth, ht = header->biHeight;
  if (header->biSize == sizeof(BITMAPCOREHEADER)) {
    const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(header);
    w = core->bcWidth;
    ht = core->bcHeight;
  }
  if (ht < 0) ht = -ht;
  // A colour bitmap unless the header asks for 1 bit (Win32 makes one
  // compatible with the DC; ours are 32-bit).
  const bool mono = header->biSize != sizeof(BITMAPCOREHEADER) && header->biBitCount == 1;
  HBITMAP bm = CreateBitmap(w, ht, 1, mono ? 1 : 32, nullptr);
  if (!bm) return nullptr;
  if ((init & CBM_INIT) && bits && info) {
    if (!SetDIBits(h, bm, 0, static_cast<UINT>(ht), bits, info, usage)) {
      DeleteObject(bm);
      return nullptr;
    }
  }
  return bm;
}

int GetDIBits(HDC h, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  if (!LookupDc(h)) return 0;
  auto bm = LookupGdiAs<BitmapObject>(hbm, OBJ_BITMAP);
  if (!bm || !info) return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  if (usage != DIB_RGB_COLORS) return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  BITMAPINFOHEADER& hdr = info->bmiHeader;
  if (hdr.biSize < sizeof(BITMAPINFOHEADER)) return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  const DibFormat src = bitmap_detail::FormatOf(*bm);
  if (!bits) {
    if (hdr.biBitCount == 0) {
      // Fill in the header from the bitmap.
      hdr.biWidth = bm->width;
      hdr.biHeight = bm->height;
      hdr.biPlanes = 1;
      hdr.biBitCount = static_cast<WORD>(bm->bpp);
      hdr.biCompression = bm->bpp == 16 || (bm->bpp == 32 && bm->compression == BI_BITFIELDS)
                              ? BI_BITFIELDS
                              : BI_RGB;
      hdr.biSizeImage = static_cast<DWORD>(DibPitch(bm->width, bm->bpp) * bm->height);
      hdr.biXPelsPerMeter = hdr.biYPelsPerMeter = 0;
      hdr.biClrUsed = hdr.biClrImportant = 0;
      if (hdr.biCompression == BI_BITFIELDS) {
        DWORD* m = reinterpret_cast<DWORD*>(info->bmiColors);
        for (int i = 0; i < 3; ++i)
          m[i] = src.masks[i] ? src.masks[i] : (i == 0 ? 0xFF0000u : i == 1 ? 0xFF00u : 0xFFu);
      }
      return bm->height;
    }
  }
  DibFormat out;
  if (!ParseDibHeader(info, SIZE_MAX, usage, &out) || out.compression == BI_RLE4 ||
      out.compression == BI_RLE8)
    return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  if (out.bpp <= 8) {
    // The colour table: the bitmap's own for palette bitmaps of the same
    // depth, else a fixed table.
    out.colors = (bm->bpp == out.bpp && !src.colors.empty()) ? src.colors
                                                             : bitmap_detail::DefaultTable(out.bpp);
    std::memcpy(info->bmiColors, out.colors.data(), out.colors.size() * sizeof(RGBQUAD));
    hdr.biClrUsed = 0;
  } else if (out.compression == BI_BITFIELDS) {
    DWORD* m = reinterpret_cast<DWORD*>(info->bmiColors);
    for (int i = 0; i < 3; ++i) m[i] = out.masks[i];
  }
  hdr.biSizeImage = static_cast<DWORD>(out.pitch * out.height);
  if (!bits) return bm->height;
  if (start >= static_cast<UINT>(out.height) || !bm->bits) return 0;
  const UINT count = std::min<UINT>(lines, static_cast<UINT>(out.height) - start);
  const bool same_size = out.width == bm->width && out.height == bm->height;
  // Plain 32-bit pixels on both sides read and write as the words they are;
  // read into 24-bit rows they keep their first three bytes (blue, green,
  // red), a row at a time.
  const bool plain_source = src.bpp == 32 && src.compression != BI_BITFIELDS;
  const bool words = plain_source && out.bpp == 32 && out.compression != BI_BITFIELDS;
  const bool triples = plain_source && out.bpp == 24;
  auto* dst = static_cast<uint8_t*>(bits);
  for (UINT k = 0; k < count; ++k) {
    // Scan line `start + k` counts from the bottom for bottom-up output.
    const int line = static_cast<int>(start + k);
    const int out_row_top = out.top_down ? line : out.height - 1 - line;  // top-based row in image
    uint8_t* row = dst + static_cast<size_t>(k) * out.pitch;
    std::memset(row, 0, out.pitch);
    if (!same_size && out_row_top >= bm->height) continue;
    if (words) {
      std::memcpy(row, bm->Row(out_row_top),
                  static_cast<size_t>(std::min(out.width, bm->width)) * 4);
      continue;
    }
    if (triples) {
      const uint8_t* from = bm->Row(out_row_top);
      const size_t n = static_cast<size_t>(std::min(out.width, bm->width));
      for (size_t x = 0; x < n; ++x) std::memcpy(row + x * 3, from + x * 4, 3);
      continue;
    }
    DibFormat::NearestMemo memo;
    for (int x = 0; x < out.width; ++x) {
      const uint32_t v = x < bm->width ? bitmap_detail::ReadPixel(*bm, src, x, out_row_top) : 0;
      out.Write(row, x, v, &memo);
    }
  }
  return static_cast<int>(count);
}

int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto bm = LookupGdiAs<BitmapObject>(hbm, OBJ_BITMAP);
  if (!bm || !bits || !info || usage != DIB_RGB_COLORS)
    return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  DibFormat f;
  if (!ParseDibHeader(info, SIZE_MAX, usage, &f)) return Fail<int>(ERROR_INVALID_PARAMETER, 0);
  const DibFormat dst = bitmap_detail::FormatOf(*bm);
  std::vector<uint32_t> rle;
  if (f.compression == BI_RLE4 || f.compression == BI_RLE8) {
    if (!DecodeRle(f, static_cast<const uint8_t*>(bits), f.image_bytes, &rle))
      return Fail<int>(ERROR_INVALID_PARAMETER, 0);
    start = 0;
    lines = static_cast<UINT>(f.height);
  }
  if (start >= static_cast<UINT>(f.height)) return 0;
  const UINT count = std::min<UINT>(lines, static_cast<UINT>(f.height) - start);
  const auto* src = static_cast<const uint8_t*>(bits);
  // Plain 32-bit pixels on both sides are written as the words they are.
  const bool plain_dst = dst.bpp == 32 && dst.compression != BI_BITFIELDS;
  const bool words = rle.empty() && f.bpp == 32 && f.compression != BI_BITFIELDS && plain_dst;
  // Indexed pixels into plain 32-bit ones go through a table of what each
  // index reads as: a packed resource bitmap is mostly this, and the read
  // and write of each pixel cost tens of times the look-up.
  const bool indexed = rle.empty() && (f.bpp == 1 || f.bpp == 4 || f.bpp == 8) && plain_dst;
  std::array<uint32_t, 256> index_words{};
  if (indexed) {
    for (unsigned i = 0; i < (1u << f.bpp); ++i) {
      const uint8_t sample = static_cast<uint8_t>(i << (8 - f.bpp));
      index_words[i] = f.Read(&sample, 0);
    }
  }
  DibFormat::NearestMemo memo;
  for (UINT k = 0; k < count; ++k) {
    const int line = static_cast<int>(start + k);
    const int top_row = f.top_down ? line : f.height - 1 - line;
    if (top_row >= bm->height) continue;
    const uint8_t* row = src + static_cast<size_t>(k) * f.pitch;
    uint8_t* out = bm->Row(top_row);
    if (words) {
      std::memcpy(out, row, static_cast<size_t>(std::min(f.width, bm->width)) * 4);
      continue;
    }
    if (indexed) {
      const int shift = 8 - f.bpp;
      const unsigned per_byte = 8u / static_cast<unsigned>(f.bpp);
      const unsigned mask = (1u << f.bpp) - 1;
      const int n = std::min(f.width, bm->width);
      for (int x = 0; x < n; ++x) {
        const unsigned slot = static_cast<unsigned>(x) % per_byte;
        const unsigned index =
            (row[static_cast<unsigned>(x) / per_byte] >> (shift - static_cast<int>(slot) * f.bpp)) &
            mask;
        std::memcpy(out + static_cast<size_t>(x) * 4, &index_words[index], 4);
      }
      continue;
    }
    for (int x = 0; x < std::min(f.width, bm->width); ++x) {
      const uint32_t v =
          rle.empty() ? f.Read(row, x) : rle[static_cast<size_t>(top_row) * f.width + x];
      dst.Write(out, x, v, &memo);
    }
  }
  return static_cast<int>(count);
}

LONG GetBitmapBits(HBITMAP hbm, LONG size, LPVOID bits) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto bm = LookupGdiAs<BitmapObject>(hbm, OBJ_BITMAP);
  if (!bm || size < 0) return 0;
  const ptrdiff_t wb = ((static_cast<ptrdiff_t>(bm->width) * bm->bpp + 15) / 16) * 2;
  const LONG total = static_cast<LONG>(wb * bm->height);
  if (!bits) return total;
  const LONG n = std::min(size, total);
  auto* out = static_cast<uint8_t*>(bits);
  for (LONG i = 0; i < n; i += static_cast<LONG>(wb)) {
    const int y = static_cast<int>(i / wb);
    std::memcpy(out + i, bm->Row(y),
                static_cast<size_t>(std::min<LONG>(static_cast<LONG>(wb), n - i)));
  }
  return n;
}

LONG SetBitmapBits(HBITMAP hbm, DWORD size, const void* bits) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  auto bm = LookupGdiAs<BitmapObject>(hbm, OBJ_BITMAP);
  if (!bm || !bits) return 0;
  const ptrdiff_t wb = ((static_cast<ptrdiff_t>(bm->width) * bm->bpp + 15) / 16) * 2;
  const LONG total = static_cast<LONG>(wb * bm->height);
  const LONG n = std::min<LONG>(static_cast<LONG>(std::min<DWORD>(size, INT32_MAX)), total);
  const auto* in = static_cast<const uint8_t*>(bits);
  for (LONG i = 0; i < n; i += static_cast<LONG>(wb)) {
    const int y = static_cast<int>(i / wb);
    std::memcpy(bm->Row(y), in + i,
                static_cast<size_t>(std::min<LONG>(static_cast<LONG>(wb), n - i)));
  }
  return n;
}

// Drawing is immediate; the flush shows it (the window system presents the
// damage of its surfaces there, as before a thread blocks).
BOOL GdiFlush() {
  plat::RunBeforeBlockHook();
  return TRUE;
}

}  // extern "C"

extern "C" HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage) {
  std::lock_guard<std::recursive_mutex> lock(GdiLock());
  DibFormat f;
  if (!ParseDibHeader(packed, SIZE_MAX, usage, &f) || f.compression == BI_RLE4 ||
      f.compression == BI_RLE8 || static_cast<uint64_t>(f.width) * f.height > (1u << 22))
    return Fail<HBRUSH>(ERROR_INVALID_PARAMETER, nullptr);
  auto b = std::make_shared<BrushObject>();
  b->style = BS_DIBPATTERNPT;
  b->pw = f.width;
  b->ph = f.height;
  b->cells.resize(static_cast<size_t>(f.width) * f.height);
  const auto* bits = static_cast<const uint8_t*>(packed) + f.header_bytes;
  for (int y = 0; y < f.height; ++y) {
    const uint8_t* row = bits + static_cast<size_t>(f.top_down ? y : f.height - 1 - y) * f.pitch;
    for (int x = 0; x < f.width; ++x)
      b->cells[static_cast<size_t>(y) * f.width + x] = f.Read(row, x) & 0x00FFFFFF;
  }
  b->packed_dib.assign(static_cast<const uint8_t*>(packed), bits + f.pitch * f.height);
  return static_cast<HBRUSH>(AddObject(b));
}
