// Two helpers of the compositing callers: the ARGB form of a device colour
// and the box of a run of glyph bitmaps.
#ifndef PDF_GRAPHICS_KL_COMPOSITE_H_
#define PDF_GRAPHICS_KL_COMPOSITE_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"

struct CKL_GlyphPos;
struct CKL_IccTransform;

// The alpha flag of device colours: bits 0-7 the fill alpha, bits 8-15
// non-zero for a CMYK colour, bits 16-23 the stroke alpha, bit 24 set for a
// fill colour.
//
// Writes the ARGB form of color: an ARGB colour without transform as it is;
// through the ICC transform when one is given and the graphics module has
// an ICC translator (a CMYK colour as C, M, Y, K bytes); otherwise a CMYK
// colour through the built-in table. The alpha of a CMYK colour is the
// fill or the stroke alpha of the flag.
void KL_ColorToArgb(KL_UINT32& argb, KL_UINT32 color, KL_INT32 alpha_flag,
                    CKL_IccTransform* icc_transform);

// The smallest rectangle holding the bitmaps of count positioned glyphs
// (entries without a bitmap skipped); in mode 3 (LCD) a bitmap holds three
// samples a pixel. (0, 0, 0, 0) when there is no bitmap.
KL_RECT KL_GetGlyphsBBox(const CKL_GlyphPos* glyphs, KL_INT32 count, KL_INT32 mode);

#endif  // PDF_GRAPHICS_KL_COMPOSITE_H_
