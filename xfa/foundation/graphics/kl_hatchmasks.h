// The 53 hatch patterns: an 8 x 8 cell per style, drawn as a 16 x 16 one-bit
// mask (the cell twice in each direction) in the foreground colour over the
// background colour. The XFA drawing layers fill hatches from this one table.
#ifndef XFA_FOUNDATION_GRAPHICS_KL_HATCHMASKS_H_
#define XFA_FOUNDATION_GRAPHICS_KL_HATCHMASKS_H_

#include "base/kl_types.h"

class CKL_Bitmap;

constexpr KL_INT32 KL_HATCH_STYLE_COUNT = 53;
constexpr KL_INT32 KL_HATCH_MASK_SIZE = 16;

// Row r of the cell of style, the most significant bit the leftmost pixel;
// null for a style outside 0-52.
const KL_BYTE* KL_GetHatchCell(KL_INT32 style);

// Makes mask, which must have no buffer yet, the style's 16 x 16 one-bit
// mask (format 0x101, set bits in the foreground). False for an unknown
// style or when the bitmap cannot be made.
bool KL_CreateHatchMask(KL_INT32 style, CKL_Bitmap& mask);

#endif  // XFA_FOUNDATION_GRAPHICS_KL_HATCHMASKS_H_
