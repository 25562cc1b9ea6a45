#include "pdf/graphics/kl_blend.h"

#include <algorithm>
#include <cstdlib>

namespace blend_detail {

inline KL_INT32 Screen(KL_INT32 b, KL_INT32 s) { return s + b - b * s / 255; }

inline KL_INT32 HardLight(KL_INT32 b, KL_INT32 s) {
  return s < 128 ? 2 * b * s / 255 : Screen(b, 2 * s - 255);
}

struct Triple {
  KL_INT32 r, g, b;
};

inline KL_INT32 Lum(const Triple& p) { return (30 * p.r + 59 * p.g + 11 * p.b) / 100; }

inline KL_INT32 Sat(const Triple& p) {
  return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
}

Triple ClipColor(Triple p) {
  const KL_INT32 l = Lum(p);
  const KL_INT32 n = std::min({p.r, p.g, p.b});
  const KL_INT32 x = std::max({p.r, p.g, p.b});
  KL_INT32* c[3] = {&p.r, &p.g, &p.b};
  // l lies in 0..255 for every triple SetLum makes, so neither divisor is
  // 0 where it is used; the guards keep it so for any other caller.
  if (n < 0 && l != n) {
    for (KL_INT32* v : c) *v = l + (*v - l) * l / (l - n);
  }
  if (x > 255 && x != l) {
    for (KL_INT32* v : c) *v = l + (*v - l) * (255 - l) / (x - l);
  }
  return p;
}

Triple SetLum(Triple p, KL_INT32 l) {
  const KL_INT32 d = l - Lum(p);
  return ClipColor({p.r + d, p.g + d, p.b + d});
}

Triple SetSat(Triple p, KL_INT32 s) {
  KL_INT32* c[3] = {&p.r, &p.g, &p.b};
  // The first of R, G, B wins ties for the maximum, then for the minimum
  // among the others.
  int max = 0, min = 0;
  for (int i = 1; i < 3; ++i) {
    if (*c[i] > *c[max]) max = i;
    if (*c[i] < *c[min]) min = i;
  }
  if (*c[max] == *c[min]) return {0, 0, 0};
  const int mid = 3 - max - min;
  *c[mid] = (*c[mid] - *c[min]) * s / (*c[max] - *c[min]);
  *c[max] = s;
  *c[min] = 0;
  return p;
}

Triple BlendTriples(KL_INT32 mode, const Triple& src, const Triple& back) {
  switch (mode) {
    case KL_BLEND_HUE:
      return SetLum(SetSat(src, Sat(back)), Lum(back));
    case KL_BLEND_SATURATION:
      return SetLum(SetSat(back, Sat(src)), Lum(back));
    case KL_BLEND_COLOR:
      return SetLum(src, Lum(back));
    case KL_BLEND_LUMINOSITY:
      return SetLum(back, Lum(src));
    default:
      return src;
  }
}

}  // namespace blend_detail

KL_INT32 KL_BlendChannel(KL_INT32 mode, KL_INT32 b, KL_INT32 s) {
  using namespace blend_detail;
  switch (mode) {
    case KL_BLEND_MULTIPLY:
      return b * s / 255;
    case KL_BLEND_SCREEN:
      return Screen(b, s);
    case KL_BLEND_OVERLAY:
      return HardLight(s, b);
    case KL_BLEND_DARKEN:
      return std::min(b, s);
    case KL_BLEND_LIGHTEN:
      return std::max(b, s);
    case KL_BLEND_COLORDODGE:
      return s == 255 ? 255 : std::min(255, b * 255 / (255 - s));
    case KL_BLEND_COLORBURN:
      return s == 0 ? 0 : 255 - std::min(255, (255 - b) * 255 / s);
    case KL_BLEND_HARDLIGHT:
      return HardLight(b, s);
    case KL_BLEND_SOFTLIGHT:
      if (s < 128) return b - (255 - 2 * s) * (255 - b) * b / 255 / 255;
      return b + (2 * s - 255) * (KL_SoftLightTable[b] - b) / 255;
    case KL_BLEND_DIFFERENCE:
      return std::abs(b - s);
    case KL_BLEND_EXCLUSION:
      return s + b - 2 * b * s / 255;
    default:
      return s;
  }
}

void KL_BlendRgb(KL_INT32 mode, const KL_BYTE* src, const KL_BYTE* back, KL_INT32 result[3]) {
  using namespace blend_detail;
  const Triple out = BlendTriples(mode, {src[2], src[1], src[0]}, {back[2], back[1], back[0]});
  result[0] = out.b;
  result[1] = out.g;
  result[2] = out.r;
}

void KL_BlendCmyk(KL_INT32 mode, const KL_BYTE* src, const KL_BYTE* back, KL_INT32 result[4]) {
  using namespace blend_detail;
  const Triple out = BlendTriples(mode, {255 - src[0], 255 - src[1], 255 - src[2]},
                                  {255 - back[0], 255 - back[1], 255 - back[2]});
  result[0] = 255 - out.r;
  result[1] = 255 - out.g;
  result[2] = 255 - out.b;
  result[3] = mode == KL_BLEND_LUMINOSITY ? src[3] : back[3];
}
