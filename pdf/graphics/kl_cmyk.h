// The profile-free CMYK-to-RGB conversion through the built-in table. The
// graphics engine converts CMYK pixels with it wherever no ICC transform is
// given; the ICC module and the device colour spaces above use it too.
#ifndef PDF_GRAPHICS_KL_CMYK_H_
#define PDF_GRAPHICS_KL_CMYK_H_

#include "base/kl_types.h"

// Converts CMYK bytes to RGB bytes through the built-in table, interpolating
// between its nodes. Never fails.
void KL_CmykToRgbBytes(KL_BYTE c, KL_BYTE m, KL_BYTE y, KL_BYTE k, KL_BYTE& r, KL_BYTE& g,
                       KL_BYTE& b);
// KL_CmykToRgbBytes over values in 0..1 (outside values and NaN are clamped).
// Never fails.
void KL_CmykToRgbFloat(KL_FLOAT c, KL_FLOAT m, KL_FLOAT y, KL_FLOAT k, KL_FLOAT& r, KL_FLOAT& g,
                       KL_FLOAT& b);

#endif  // PDF_GRAPHICS_KL_CMYK_H_
