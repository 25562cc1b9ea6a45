#include "widgets/cpwl_color.h"

#include <algorithm>

namespace {

bool InUnitRange(KL_FLOAT value) { return value >= 0 && value <= 1; }

}  // namespace

void CPWL_Color::ConvertColorType(KL_INT32 target) {
  const KL_INT32 from = type;
  type = target;
  if (from == target) return;
  switch (from) {
    case PWL_COLORTYPE_GRAY:
      if (!InUnitRange(c1)) return;
      if (target == PWL_COLORTYPE_RGB) {
        c2 = c3 = c1;
      } else if (target == PWL_COLORTYPE_CMYK) {
        c4 = 1.0f - c1;
        c1 = c2 = c3 = 0;
      }
      return;
    case PWL_COLORTYPE_RGB:
      if (!InUnitRange(c1) || !InUnitRange(c2) || !InUnitRange(c3)) return;
      if (target == PWL_COLORTYPE_GRAY) {
        c1 = 0.3f * c1 + 0.59f * c2 + 0.11f * c3;
        c2 = c3 = 0;
      } else if (target == PWL_COLORTYPE_CMYK) {
        // Cyan, magenta and yellow keep their full values beside the black.
        c1 = 1.0f - c1;
        c2 = 1.0f - c2;
        c3 = 1.0f - c3;
        c4 = std::min({c1, c2, c3});
      }
      return;
    case PWL_COLORTYPE_CMYK:
      if (!InUnitRange(c1) || !InUnitRange(c2) || !InUnitRange(c3) || !InUnitRange(c4)) return;
      if (target == PWL_COLORTYPE_GRAY) {
        c1 = 1.0f - std::min(1.0f, 0.3f * c1 + 0.59f * c2 + 0.11f * c3 + c4);
        c2 = c3 = c4 = 0;
      } else if (target == PWL_COLORTYPE_RGB) {
        c1 = 1.0f - std::min(1.0f, c1 + c4);
        c2 = 1.0f - std::min(1.0f, c2 + c4);
        c3 = 1.0f - std::min(1.0f, c3 + c4);
        c4 = 0;
      }
      return;
    default:
      return;
  }
}
