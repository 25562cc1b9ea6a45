// The blend functions of ISO 32000-1, 11.3.5, in floating point on 0..1,
// written from the standard's text as the reference of the blend tests.
#ifndef PDF_GRAPHICS_TESTS_ISO_BLEND_REFERENCE_H_
#define PDF_GRAPHICS_TESTS_ISO_BLEND_REFERENCE_H_

#include <algorithm>
#include <array>
#include <cmath>

#include "pdf/graphics/kl_blend.h"

namespace iso_blend {

inline double IsoSeparable(int mode, double b, double s) {
  auto hard = [](double b, double s) {
    return s <= 0.5 ? b * 2 * s : b + (2 * s - 1) - b * (2 * s - 1);
  };
  switch (mode) {
    case KL_BLEND_MULTIPLY:
      return b * s;
    case KL_BLEND_SCREEN:
      return b + s - b * s;
    case KL_BLEND_OVERLAY:
      return hard(s, b);
    case KL_BLEND_DARKEN:
      return std::min(b, s);
    case KL_BLEND_LIGHTEN:
      return std::max(b, s);
    case KL_BLEND_COLORDODGE:
      return s < 1 ? std::min(1.0, b / (1 - s)) : 1;
    case KL_BLEND_COLORBURN:
      return s > 0 ? 1 - std::min(1.0, (1 - b) / s) : 0;
    case KL_BLEND_HARDLIGHT:
      return hard(b, s);
    case KL_BLEND_SOFTLIGHT: {
      if (s <= 0.5) return b - (1 - 2 * s) * b * (1 - b);
      const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
      return b + (2 * s - 1) * (d - b);
    }
    case KL_BLEND_DIFFERENCE:
      return std::fabs(b - s);
    case KL_BLEND_EXCLUSION:
      return b + s - 2 * b * s;
    default:
      return s;
  }
}

using Rgb = std::array<double, 3>;  // r, g, b

inline double Lum(const Rgb& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

inline Rgb ClipColor(Rgb c) {
  const double l = Lum(c);
  const double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
  if (n < 0)
    for (double& v : c) v = l + (v - l) * l / (l - n);
  if (x > 1)
    for (double& v : c) v = l + (v - l) * (1 - l) / (x - l);
  return c;
}

inline Rgb SetLum(Rgb c, double l) {
  const double d = l - Lum(c);
  for (double& v : c) v += d;
  return ClipColor(c);
}

inline double Sat(const Rgb& c) {
  return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

inline Rgb SetSat(Rgb c, double s) {
  int max = 0, min = 0;
  for (int i = 1; i < 3; ++i) {
    if (c[i] > c[max]) max = i;
    if (c[i] < c[min]) min = i;
  }
  if (c[max] == c[min]) return {0, 0, 0};
  const int mid = 3 - max - min;
  c[mid] = (c[mid] - c[min]) * s / (c[max] - c[min]);
  c[max] = s;
  c[min] = 0;
  return c;
}

inline Rgb IsoNonSeparable(int mode, const Rgb& b, const Rgb& s) {
  switch (mode) {
    case KL_BLEND_HUE:
      return SetLum(SetSat(s, Sat(b)), Lum(b));
    case KL_BLEND_SATURATION:
      return SetLum(SetSat(b, Sat(s)), Lum(b));
    case KL_BLEND_COLOR:
      return SetLum(s, Lum(b));
    default:
      return SetLum(b, Lum(s));
  }
}

}  // namespace iso_blend

#endif  // PDF_GRAPHICS_TESTS_ISO_BLEND_REFERENCE_H_
