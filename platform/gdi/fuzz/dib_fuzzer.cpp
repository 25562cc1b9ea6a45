// libFuzzer target over DIB headers with their bits. The input is a packed
// DIB (header, masks or colour table, bits); a header that parses within the
// input gets a buffer of the size it declares (the input, zero-padded), as
// Win32 callers guarantee, and goes through StretchDIBits, SetDIBitsToDevice,
// CreateDIBSection, CreateDIBitmap and GetDIBits. The test suite replays the
// seeds and damaged variants through PlatGdiDibFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/internal/dib.h"

int PlatGdiDibFuzzOne(const uint8_t* data, size_t size) {
  plat::gdi::DibFormat f;
  if (!plat::gdi::ParseDibHeader(data, size, DIB_RGB_COLORS, &f)) {
    // Still hand the bytes to the calls that take a header alone.
    if (size >= sizeof(BITMAPINFO)) {
      // Callers vouch for a whole BITMAPINFO with its table: pad to the
      // largest header, masks and 256-entry table.
      std::vector<uint8_t> copy(data, data + size);
      if (copy.size() < 2048) copy.resize(2048, 0);
      void* bits = nullptr;
      HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(copy.data()),
                                   DIB_RGB_COLORS, &bits, nullptr, 0);
      if (b) DeleteObject(b);
    }
    return 0;
  }
  // Work is bounded: images above a few megapixels are skipped here.
  if (static_cast<uint64_t>(f.width) * f.height > (1u << 22) || f.image_bytes > (1u << 24))
    return 0;
  const size_t header = f.header_bytes < sizeof(BITMAPINFO) ? sizeof(BITMAPINFO) : f.header_bytes;
  std::vector<uint8_t> info(header, 0);
  std::memcpy(info.data(), data, f.header_bytes);
  std::vector<uint8_t> bits(f.image_bytes + 1, 0);
  const size_t have = size - f.header_bytes;
  std::memcpy(bits.data(), data + f.header_bytes, have < f.image_bytes ? have : f.image_bytes);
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
