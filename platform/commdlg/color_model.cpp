#include "platform/commdlg/color_model.h"

#include <algorithm>

namespace plat::commdlg {

namespace color_model_detail {

constexpr int kRgbMax = 255;

constexpr COLORREF Rgb(int r, int g, int b) {
  return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

int HueToComponent(int n1, int n2, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3)
    return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return n1;
}

int ToByte(int component) {
  return std::clamp((component * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
}

}  // namespace color_model_detail

// Hues at 30-step spacing (a full turn is 240) over lightness 200, 160,
// 120, 80 and 40 at full saturation, then greys at lightness 0, 40, 80,
// 120, 160, 200, 220 and 240: the RGB values HlsToRgb gives for them.
using color_model_detail::Rgb;
const COLORREF kBasicColors[kBasicColorCount] = {
    Rgb(255, 170, 170), Rgb(255, 234, 170), Rgb(213, 255, 170), Rgb(170, 255, 191),
    Rgb(170, 255, 255), Rgb(170, 191, 255), Rgb(213, 170, 255), Rgb(255, 170, 234),
    Rgb(255, 85, 85),   Rgb(255, 213, 85),  Rgb(170, 255, 85),  Rgb(85, 255, 128),
    Rgb(85, 255, 255),  Rgb(85, 128, 255),  Rgb(170, 85, 255),  Rgb(255, 85, 213),
    Rgb(255, 0, 0),     Rgb(255, 191, 0),   Rgb(128, 255, 0),   Rgb(0, 255, 64),
    Rgb(0, 255, 255),   Rgb(0, 64, 255),    Rgb(128, 0, 255),   Rgb(255, 0, 191),
    Rgb(170, 0, 0),     Rgb(170, 128, 0),   Rgb(85, 170, 0),    Rgb(0, 170, 43),
    Rgb(0, 170, 170),   Rgb(0, 43, 170),    Rgb(85, 0, 170),    Rgb(170, 0, 128),
    Rgb(85, 0, 0),      Rgb(85, 64, 0),     Rgb(43, 85, 0),     Rgb(0, 85, 21),
    Rgb(0, 85, 85),     Rgb(0, 21, 85),     Rgb(43, 0, 85),     Rgb(85, 0, 64),
    Rgb(0, 0, 0),       Rgb(43, 43, 43),    Rgb(85, 85, 85),    Rgb(128, 128, 128),
    Rgb(170, 170, 170), Rgb(213, 213, 213), Rgb(234, 234, 234), Rgb(255, 255, 255),
};

Hls RgbToHls(COLORREF rgb) {
  using color_model_detail::kRgbMax;
  const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  Hls out;
  out.lum = ((hi + lo) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  if (hi == lo) {
    out.hue = kHueOfGrey;
    return out;
  }
  const int span = hi - lo;
  if (out.lum <= kHlsMax / 2)
    out.sat = (span * kHlsMax + (hi + lo) / 2) / (hi + lo);
  else
    out.sat = (span * kHlsMax + (2 * kRgbMax - hi - lo) / 2) / (2 * kRgbMax - hi - lo);
  auto delta = [&](int c) { return ((hi - c) * (kHlsMax / 6) + span / 2) / span; };
  int hue;
  if (r == hi)
    hue = delta(b) - delta(g);
  else if (g == hi)
    hue = kHlsMax / 3 + delta(r) - delta(b);
  else
    hue = kHlsMax * 2 / 3 + delta(g) - delta(r);
  if (hue < 0) hue += kHlsMax;
  if (hue >= kHlsMax) hue -= kHlsMax;
  out.hue = hue;
  out.sat = std::min(out.sat, kHlsMax);
  return out;
}

COLORREF HlsToRgb(const Hls& in) {
  using namespace color_model_detail;
  const int hue = std::clamp(in.hue, 0, kHueLast);
  const int lum = std::clamp(in.lum, 0, kHlsMax);
  const int sat = std::clamp(in.sat, 0, kHlsMax);
  if (sat == 0) {
    const int v = ToByte(lum);
    return Rgb(v, v, v);
  }
  const int m2 = lum <= kHlsMax / 2 ? (lum * (kHlsMax + sat) + kHlsMax / 2) / kHlsMax
                                    : lum + sat - (lum * sat + kHlsMax / 2) / kHlsMax;
  const int m1 = 2 * lum - m2;
  return Rgb(ToByte(HueToComponent(m1, m2, hue + kHlsMax / 3)), ToByte(HueToComponent(m1, m2, hue)),
             ToByte(HueToComponent(m1, m2, hue - kHlsMax / 3)));
}

}  // namespace plat::commdlg
