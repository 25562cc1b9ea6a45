// The glyph cache of one face. For now the rendering of single glyphs into
// coverage bitmaps; the size caches, the path cache and the text output
// that use it come with the text-drawing work.
#ifndef PDF_GRAPHICS_CKL_GLYPHCACHE_H_
#define PDF_GRAPHICS_CKL_GLYPHCACHE_H_

#include <memory>

#include "base/kl_types.h"

class CKL_Font;
class CKL_GlyphBitmap;
class CKL_Matrix;

// Anti-aliasing modes (FreeType's render modes).
constexpr KL_INT32 KL_GLYPH_AA_GREY = 0;
constexpr KL_INT32 KL_GLYPH_AA_MONO = 2;
constexpr KL_INT32 KL_GLYPH_AA_LCD = 3;

// Glyph bitmaps wider or taller than this are not made.
constexpr KL_INT32 KL_MAX_GLYPH_BITMAP = 2048;

class CKL_GlyphCache {
 public:
  // Renders glyph of font through matrix (em to device, font size
  // included, no translation) with the substitution record's synthetic
  // styles (the CJK style when cjk_style asks for it), font_width (1/1000
  // em, 0: none) for multiple-master faces, in anti_alias mode. A font
  // without a face gives small grey squares. Null when nothing is drawn.
  static std::unique_ptr<CKL_GlyphBitmap> RenderGlyph(CKL_Font* font, KL_UINT32 glyph,
                                                      bool cjk_style, const CKL_Matrix* matrix,
                                                      int font_width, KL_INT32 anti_alias);
};

#endif  // PDF_GRAPHICS_CKL_GLYPHCACHE_H_
