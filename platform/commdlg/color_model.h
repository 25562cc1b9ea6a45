// The colour dialog's model: hue, saturation and luminosity on the 0-240
// scale its edits show, and its 48 basic colours.
#ifndef PLATFORM_COMMDLG_COLOR_MODEL_H_
#define PLATFORM_COMMDLG_COLOR_MODEL_H_

#include "platform/system/win_types.h"

namespace plat::commdlg {

inline constexpr int kHlsMax = 240;     // saturation and luminosity run 0..240
inline constexpr int kHueLast = 239;    // hue runs 0..239 and wraps
inline constexpr int kHueOfGrey = 160;  // what a grey reports as its hue

struct Hls {
  int hue = 0;
  int lum = 0;
  int sat = 0;
  bool operator==(const Hls&) const = default;
};

// Integer conversions with rounding, so that every colour of the basic set
// survives RGB -> HLS -> RGB unchanged. Out-of-range inputs are clamped.
Hls RgbToHls(COLORREF rgb);
COLORREF HlsToRgb(const Hls& hls);

// Eight columns of hues over five lightness rows, then eight greys from
// black to white, in the order the dialog lays them out (row by row).
inline constexpr int kBasicColorColumns = 8;
inline constexpr int kBasicColorRows = 6;
inline constexpr int kBasicColorCount = kBasicColorColumns * kBasicColorRows;
extern const COLORREF kBasicColors[kBasicColorCount];

inline constexpr int kCustomColorCount = 16;

}  // namespace plat::commdlg

#endif  // PLATFORM_COMMDLG_COLOR_MODEL_H_
