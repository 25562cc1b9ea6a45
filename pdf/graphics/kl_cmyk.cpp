#include "pdf/graphics/kl_cmyk.h"

#include <algorithm>
#include <cmath>

#include "pdf/graphics/kl_cmyktable.h"

namespace cmyk_detail {

// One channel's place between two table levels: the nearest level, the
// level on the other side of the value, and the distance from the nearest
// level in units of 1/8192 of a level step.
struct TableAxis {
  int level;
  int other;
  int distance;
};

TableAxis AxisOf(KL_BYTE x) {
  const int v = x * 256;
  const int level = (v + 4096) / 8192;
  if (v >= level * 8192) return {level, level + 1, v - level * 8192};
  return {level, level - 1, level * 8192 - v};
}

}  // namespace cmyk_detail

void KL_CmykToRgbBytes(KL_BYTE c, KL_BYTE m, KL_BYTE y, KL_BYTE k, KL_BYTE& r, KL_BYTE& g,
                       KL_BYTE& b) {
  const cmyk_detail::TableAxis axes[4] = {cmyk_detail::AxisOf(c), cmyk_detail::AxisOf(m),
                                          cmyk_detail::AxisOf(y), cmyk_detail::AxisOf(k)};
  constexpr int kStride[4] = {729, 81, 9, 1};
  int node = 0;
  for (int i = 0; i < 4; ++i) node += axes[i].level * kStride[i];
  KL_BYTE* out[3] = {&r, &g, &b};
  for (int channel = 0; channel < 3; ++channel) {
    const int base = KL_CmykTable[node][channel];
    int sum = base * 256;
    for (int i = 0; i < 4; ++i) {
      if (!axes[i].distance) continue;
      const int neighbour =
          KL_CmykTable[node + (axes[i].other - axes[i].level) * kStride[i]][channel];
      sum += (neighbour - base) * axes[i].distance * 256 / 8192;
    }
    *out[channel] = static_cast<KL_BYTE>(std::clamp(sum / 256, 0, 255));
  }
}

namespace cmyk_detail {

// Nearest byte to v x 255, halves away from zero. Values outside 0..1 and
// NaN clamp; taking the low 8 bits of the rounded value instead would turn
// slightly negative ink into nearly full ink.
KL_BYTE UnitToByte(KL_FLOAT v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<KL_BYTE>(std::lround(v * 255.0f));
}

}  // namespace cmyk_detail

void KL_CmykToRgbFloat(KL_FLOAT c, KL_FLOAT m, KL_FLOAT y, KL_FLOAT k, KL_FLOAT& r, KL_FLOAT& g,
                       KL_FLOAT& b) {
  using cmyk_detail::UnitToByte;
  KL_BYTE rb, gb, bb;
  KL_CmykToRgbBytes(UnitToByte(c), UnitToByte(m), UnitToByte(y), UnitToByte(k), rb, gb, bb);
  r = rb / 255.0f;
  g = gb / 255.0f;
  b = bb / 255.0f;
}
