#include "widgets/cpwl_color.h"

#include <algorithm>

namespace {

bool InUnitRange(KL_FLOAT value) { return value >= 0 && value <= 1; }

// The conversions work in extended precision and store floats, so a
// colour converts to the same bits wherever it is converted. The weights
// are the single-precision ones.
using Wide = long double;
constexpr Wide kRedWeight = 0.3f;
constexpr Wide kGreenWeight = 0.59f;
constexpr Wide kBlueWeight = 0.11f;

KL_FLOAT Store(Wide value) { return static_cast<KL_FLOAT>(value); }

}  // namespace

void CPWL_Color::ConvertColorType(KL_INT32 target) {
  const KL_INT32 from = type;
  type = target;
  if (from == target) return;
  // Only the target model's components are written: the others keep what
  // they held, which is what script colour comparison sees.
  switch (from) {
    case PWL_COLORTYPE_GRAY:
      if (!InUnitRange(c1)) return;
      if (target == PWL_COLORTYPE_RGB) {
        c2 = c3 = c1;
      } else if (target == PWL_COLORTYPE_CMYK) {
        c4 = Store(1 - static_cast<Wide>(c1));
        c1 = c2 = c3 = 0;
      }
      return;
    case PWL_COLORTYPE_RGB:
      if (!InUnitRange(c1) || !InUnitRange(c2) || !InUnitRange(c3)) return;
      if (target == PWL_COLORTYPE_GRAY) {
        c1 = Store(kRedWeight * c1 + kGreenWeight * c2 + kBlueWeight * c3);
      } else if (target == PWL_COLORTYPE_CMYK) {
        // Cyan, magenta and yellow keep their full values beside the black.
        c1 = Store(1 - static_cast<Wide>(c1));
        c2 = Store(1 - static_cast<Wide>(c2));
        c3 = Store(1 - static_cast<Wide>(c3));
        c4 = std::min({c1, c2, c3});
      }
      return;
    case PWL_COLORTYPE_CMYK:
      if (!InUnitRange(c1) || !InUnitRange(c2) || !InUnitRange(c3) || !InUnitRange(c4)) return;
      if (target == PWL_COLORTYPE_GRAY) {
        const Wide ink = kRedWeight * c1 + kGreenWeight * c2 + kBlueWeight * c3 + c4;
        c1 = Store(1 - std::min<Wide>(1, ink));
      } else if (target == PWL_COLORTYPE_RGB) {
        const Wide black = c4;
        c1 = Store(1 - std::min<Wide>(1, c1 + black));
        c2 = Store(1 - std::min<Wide>(1, c2 + black));
        c3 = Store(1 - std::min<Wide>(1, c3 + black));
      }
      return;
    default:
      return;
  }
}
