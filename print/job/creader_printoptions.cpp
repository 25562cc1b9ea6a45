#include "print/job/creader_printoptions.h"

#include <cmath>
#include <limits>

#include "pdf/interactive/cpdf_occontext.h"

CReader_PrintOptions::CReader_PrintOptions() = default;
CReader_PrintOptions::~CReader_PrintOptions() = default;

void CReader_PrintOptions::SetZoomMode(int32_t mode) {
  zoomMode = mode;
  if (mode == 3) {
    scalingKind = 1;
    arrange = 1;
  } else {
    scalingKind = mode;
  }
}

namespace printoptions_units {

// Inches per unit.
double InchesPer(int32_t unit) {
  switch (unit) {
    case 0:
      return 1.0 / 72.0;
    case 1:
      return 1.0;
    case 2:
      return 0.39370078;
    case 3:
      return 1.0 / 6.0;
    default:
      return 0;
  }
}

}  // namespace printoptions_units

double Reader_PrintConvertUnit(double value, int32_t from_unit, int32_t to_unit) {
  const double inches = value * printoptions_units::InchesPer(from_unit);
  switch (to_unit) {
    case 0:
      return inches * 72.0;
    case 1:
      return inches;
    case 2:
      return inches * 2.54;
    case 3:
      return inches * 6.0;
    default:
      return 0;
  }
}

int32_t Reader_PrintToPixels(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  if (value >= kMax) return std::numeric_limits<int32_t>::max();
  if (value <= kMin) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
