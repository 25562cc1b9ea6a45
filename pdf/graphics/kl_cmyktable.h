// The built-in CMYK-to-RGB table behind KL_CmykToRgbBytes: 9 levels per
// channel (level i stands for the value 32 x i, level 8 for 255), nodes
// ordered with cyan varying slowest and black fastest, each node red, green,
// blue. No value interpolated between neighbouring nodes exceeds 255.
#ifndef PDF_GRAPHICS_KL_CMYKTABLE_H_
#define PDF_GRAPHICS_KL_CMYKTABLE_H_

#include "base/kl_types.h"

// Node ((c x 9 + m) x 9 + y) x 9 + k.
extern const KL_BYTE KL_CmykTable[6561][3];

#endif  // PDF_GRAPHICS_KL_CMYKTABLE_H_
