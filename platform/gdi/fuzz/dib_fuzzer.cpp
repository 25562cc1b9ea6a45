// libFuzzer target over DIB headers with their bits. The input is a packed
// DIB (header, masks or colour table, bits); a short input reads zeros for
// the header bytes it lacks. A header that parses gets a buffer of the size
// it declares, as Win32 callers guarantee, and goes through StretchDIBits,
// SetDIBitsToDevice, CreateDIBSection, SetDIBits, GetDIBits and
// CreateDIBitmap. Nothing the decoder accepts is skipped; to keep each run
// fast the bitmap is made as small as its header allows: an uncompressed one
// keeps only the rows (or, short of one row, the pixels) the input holds; a
// run-length one declares exactly the bytes the input holds and is no wider
// or taller than its runs reach. The test suite replays the seeds and damaged
// variants through PlatGdiDibFuzzOne.
// Seeds: platform/gdi/tests/data/dib_seeds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/internal/dib.h"

// Room for the largest header, its masks and a 256-entry colour table.
constexpr size_t kPlatGdiDibHeaderRoom = 2048;

// The largest x and y (rows from the bottom) that run-length bits reach,
// following the decoder's moves: a bitmap that just holds them decodes
// the bits no differently from a larger one.
void PlatGdiRleReach(const uint8_t* bits, size_t size, bool four, uint64_t* max_x,
                     uint64_t* max_y) {
  uint64_t x = 0, y = 0;
  *max_x = *max_y = 0;
  for (size_t i = 0; i + 1 < size;) {
    const uint8_t n = bits[i], v = bits[i + 1];
    i += 2;
    if (n) {
      x += n;
    } else if (v == 0) {
      x = 0;
      ++y;
    } else if (v == 1) {
      break;
    } else if (v == 2) {
      if (i + 1 >= size) break;
      x += bits[i];
      y += bits[i + 1];
      i += 2;
    } else {
      x += v;
      i += ((four ? (v + 1) / 2 : v) + 1) & ~size_t{1};
    }
    *max_x = std::max(*max_x, x);
    *max_y = std::max(*max_y, y);
  }
}

// The header (at least a BITMAPINFO) and bits the target hands to the calls;
// false when the header does not parse (the input then serves as a bare
// header).
bool PlatGdiDibFuzzInputs(const uint8_t* data, size_t size, std::vector<uint8_t>* info,
                          std::vector<uint8_t>* bits) {
  std::vector<uint8_t> input(data, data + size);
  if (input.size() < kPlatGdiDibHeaderRoom) input.resize(kPlatGdiDibHeaderRoom, 0);
  *info = input;
  bits->clear();
  plat::gdi::DibFormat f;
  if (!plat::gdi::ParseDibHeader(input.data(), input.size(), DIB_RGB_COLORS, &f)) return false;
  const size_t have = size > f.header_bytes ? size - f.header_bytes : 0;
  uint32_t header_size = 0;
  std::memcpy(&header_size, input.data(), 4);
  const bool core = header_size == sizeof(BITMAPCOREHEADER);
  auto set_width = [&](int width) {
    const LONG value = width;
    std::memcpy(input.data() + offsetof(BITMAPINFOHEADER, biWidth), &value, 4);
  };
  auto set_height = [&](int rows) {
    if (core) {
      const auto value = static_cast<WORD>(rows);
      std::memcpy(input.data() + offsetof(BITMAPCOREHEADER, bcHeight), &value, 2);
    } else {
      const LONG value = f.top_down ? -rows : rows;
      std::memcpy(input.data() + offsetof(BITMAPINFOHEADER, biHeight), &value, 4);
    }
  };
  if (f.compression == BI_RLE4 || f.compression == BI_RLE8) {
    f.image_bytes = std::min(f.image_bytes, have);
    const auto declared = static_cast<DWORD>(f.image_bytes);
    std::memcpy(input.data() + offsetof(BITMAPINFOHEADER, biSizeImage), &declared, 4);
    uint64_t max_x = 0, max_y = 0;
    PlatGdiRleReach(input.data() + f.header_bytes, f.image_bytes, f.compression == BI_RLE4, &max_x,
                    &max_y);
    if (static_cast<uint64_t>(f.width) > max_x)
      set_width(static_cast<int>(std::max<uint64_t>(1, max_x)));
    if (static_cast<uint64_t>(f.height) > max_y + 1) set_height(static_cast<int>(max_y + 1));
  } else if (have / f.pitch < static_cast<size_t>(f.height)) {
    // Rows the input does not hold would only be zeros.
    if (have < f.pitch && !core) {
      set_width(static_cast<int>(std::max<size_t>(1, have * 8 / static_cast<size_t>(f.bpp))));
    }
    set_height(static_cast<int>(std::max<size_t>(1, have / f.pitch)));
  }
  if (!plat::gdi::ParseDibHeader(input.data(), input.size(), DIB_RGB_COLORS, &f)) __builtin_trap();
  if (f.compression == BI_RLE4 || f.compression == BI_RLE8) {
    f.image_bytes = std::min(f.image_bytes, have);
  }
  info->assign(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(f.header_bytes));
  if (info->size() < sizeof(BITMAPINFO)) info->resize(sizeof(BITMAPINFO), 0);
  bits->assign(f.image_bytes + 1, 0);
  std::memcpy(bits->data(), data + std::min(size, f.header_bytes), std::min(have, f.image_bytes));
  return true;
}

int PlatGdiDibFuzzOne(const uint8_t* data, size_t size) {
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
  if (!PlatGdiDibFuzzInputs(data, size, &info, &bits)) {
    // Still hand the bytes to the calls that take a header alone; callers
    // vouch for a whole BITMAPINFO with its table.
    void* section_bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()),
                                 DIB_RGB_COLORS, &section_bits, nullptr, 0);
    if (b) DeleteObject(b);
    return 0;
  }
  plat::gdi::DibFormat f;
  if (!plat::gdi::ParseDibHeader(info.data(), SIZE_MAX, DIB_RGB_COLORS, &f)) __builtin_trap();
  const auto* bi = reinterpret_cast<const BITMAPINFO*>(info.data());
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO target{};
  target.bmiHeader =
      BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 37, -23, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* target_bits = nullptr;
  HBITMAP surface = CreateDIBSection(dc, &target, DIB_RGB_COLORS, &target_bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, surface);
  SetStretchBltMode(dc, (f.width & 1) ? HALFTONE : COLORONCOLOR);
  StretchDIBits(dc, -3, 2, 40, -19, 1, 1, f.width, f.height, bits.data(), bi, DIB_RGB_COLORS,
                SRCCOPY);
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(f.width), static_cast<DWORD>(f.height), 0, 0, 0,
                    static_cast<UINT>(f.height), bits.data(), bi, DIB_RGB_COLORS);
  void* section_bits = nullptr;
  HBITMAP section = CreateDIBSection(dc, bi, DIB_RGB_COLORS, &section_bits, nullptr, 0);
  if (section) {
    SetDIBits(dc, section, 0, static_cast<UINT>(f.height), bits.data(), bi, DIB_RGB_COLORS);
    std::vector<uint8_t> out(f.image_bytes + 1);
    std::vector<uint8_t> out_info(info);
    GetDIBits(dc, section, 0, static_cast<UINT>(f.height), out.data(),
              reinterpret_cast<BITMAPINFO*>(out_info.data()), DIB_RGB_COLORS);
    DeleteObject(section);
  }
  HBITMAP ddb = CreateDIBitmap(dc, &bi->bmiHeader, CBM_INIT, bits.data(), bi, DIB_RGB_COLORS);
  if (ddb) DeleteObject(ddb);
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatGdiDibFuzzOne(data, size);
}
#endif
