// One character of a text run, filled by the caller of the text drawing
// functions.
#ifndef PDF_GRAPHICS_CKL_TEXTCHARPOS_H_
#define PDF_GRAPHICS_CKL_TEXTCHARPOS_H_

#include "base/kl_types.h"

struct CKL_TextCharPos {
  // The glyph; -1 draws nothing.
  KL_UINT32 glyph_index = 0;
  // The origin in the run's text space (before the text matrix).
  KL_FLOAT origin_x = 0;
  KL_FLOAT origin_y = 0;
  // The width the document asks for, 1/1000 em (0: none); matches
  // multiple-master widths and is part of the cache keys.
  KL_INT32 font_char_width = 0;
  // When set, adjust_matrix (a, b, c, d) transforms the glyph before the
  // text matrix (vertical CID glyphs).
  KL_INT32 glyph_adjust = 0;
  KL_FLOAT adjust_matrix[4] = {1, 0, 0, 1};
  // The extended glyph index of the callers; not used in drawing.
  KL_UINT32 ext_glyph_index = 0;
  // Render with the substitution record's CJK synthetic style.
  KL_INT32 font_style = 0;
};

#endif  // PDF_GRAPHICS_CKL_TEXTCHARPOS_H_
