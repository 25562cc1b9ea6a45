// Converting pixels between format codes: a rectangle of a source into a
// caller's buffer.
#ifndef PDF_GRAPHICS_KL_CONVERTBUFFER_H_
#define PDF_GRAPHICS_KL_CONVERTBUFFER_H_

#include "base/kl_types.h"

class CKL_DIBSource;
struct CKL_IccTransform;

// Writes the width x height rectangle of src at (src_left, src_top) in
// dest_format into dest_buf (rows of dest_pitch bytes). Colours go through
// icc_transform when one is given and the graphics module has an ICC
// translator, else through the built-in CMYK table and the gray weights
// (30 R + 59 G + 11 B) / 100. For 8-bit palette destinations *out_palette
// receives an owned 256-entry palette (release with KL_Free); it is left
// null otherwise. False, with nothing owned handed out, for pairs that
// cannot be converted (among them CMYK work that needs a transform and
// every depth other than 1, 8, 24 and 32) and when memory runs out; the
// fourth byte of 4-byte RGB destination pixels is not written.
bool KL_ConvertBuffer(KL_INT32 dest_format, KL_BYTE* dest_buf, KL_INT32 dest_pitch, KL_INT32 width,
                      KL_INT32 height, const CKL_DIBSource* src, KL_INT32 src_left,
                      KL_INT32 src_top, KL_UINT32** out_palette, CKL_IccTransform* icc_transform);

#endif  // PDF_GRAPHICS_KL_CONVERTBUFFER_H_
