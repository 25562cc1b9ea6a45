// libFuzzer target over region data: ExtCreateRegion of the input (with a
// scaling transform when the first byte is odd), combined with a fixed
// region in every mode, then GetRegionData of each result. Each result must
// hold exactly the points its mode makes of the two regions' points, tried
// on and beside the edges of both (the first six rectangles of each).
// Seeds: platform/gdi/tests/data/region_seeds.
#include <climits>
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
  // The edges of both regions and the points either side of them.
  std::vector<int> xs, ys;
  for (HRGN source : {r, fixed}) {
    const DWORD n = GetRegionData(source, 0, nullptr);
    std::vector<uint8_t> buf(n);
    if (!n || GetRegionData(source, n, reinterpret_cast<RGNDATA*>(buf.data())) != n) continue;
    const auto* head = reinterpret_cast<const RGNDATAHEADER*>(buf.data());
    const auto* rects = reinterpret_cast<const RECT*>(buf.data() + head->dwSize);
    // An edge at the bottom of the int range has no point before it.
    const auto edge = [](std::vector<int>& points, LONG at) {
      if (at > INT_MIN) points.push_back(at - 1);
      points.push_back(at);
    };
    for (DWORD k = 0; k < head->nCount && k < 6; ++k) {
      edge(xs, rects[k].left);
      edge(xs, rects[k].right);
      edge(ys, rects[k].top);
      edge(ys, rects[k].bottom);
    }
  }
  for (int mode = RGN_AND; mode <= RGN_COPY; ++mode) {
    CombineRgn(out, r, fixed, mode);
    for (int x : xs) {
      for (int y : ys) {
        const bool a = PtInRegion(r, x, y) != FALSE, b = PtInRegion(fixed, x, y) != FALSE;
        const bool want = mode == RGN_AND    ? a && b
                          : mode == RGN_OR   ? a || b
                          : mode == RGN_XOR  ? a != b
                          : mode == RGN_DIFF ? a && !b
                                             : a;
        if ((PtInRegion(out, x, y) != FALSE) != want) __builtin_trap();
      }
    }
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
