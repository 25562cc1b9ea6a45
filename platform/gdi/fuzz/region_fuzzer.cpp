// libFuzzer target over region data: ExtCreateRegion of the input (with a
// scaling transform when the first byte is odd), combined with a fixed
// region in every mode, then GetRegionData of each result.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"

int PlatGdiRegionFuzzOne(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool scale = data[0] & 1;
  // A copy exactly the input's size, so that a read past it is an overflow
  // the sanitizers see.
  std::vector<uint8_t> copy(data + 1, data + size);
  const XFORM xf{2.0f, 0, 0, -1.5f, 3, -7};
  HRGN r = ExtCreateRegion(scale ? &xf : nullptr, static_cast<DWORD>(copy.size()),
                           copy.empty() ? nullptr : reinterpret_cast<const RGNDATA*>(copy.data()));
  if (!r) return 0;
  HRGN fixed = CreateEllipticRgn(-20, -10, 60, 45);
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  for (int mode = RGN_AND; mode <= RGN_COPY; ++mode) {
    CombineRgn(out, r, fixed, mode);
    const DWORD n = GetRegionData(out, 0, nullptr);
    std::vector<uint8_t> buf(n);
    GetRegionData(out, n, reinterpret_cast<RGNDATA*>(buf.data()));
  }
  DeleteObject(out);
  DeleteObject(fixed);
  DeleteObject(r);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatGdiRegionFuzzOne(data, size);
}
#endif
