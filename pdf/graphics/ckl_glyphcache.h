// The glyph cache of one face: rendered glyph bitmaps per size key and
// glyph outlines per path key, made on a miss and kept until the cache is
// destroyed (no eviction).
#ifndef PDF_GRAPHICS_CKL_GLYPHCACHE_H_
#define PDF_GRAPHICS_CKL_GLYPHCACHE_H_

#include <cstddef>
#include <memory>

#include "base/ckl_mapbytestringtoptr.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/graphics/kl_freetype_fwd.h"

class CKL_Font;
class CKL_GlyphBitmap;
class CKL_Matrix;
struct CKL_GlyphPos;
struct CKL_TextCharPos;
class CKL_PathData;

// Anti-aliasing modes (FreeType's render modes).
constexpr KL_INT32 KL_GLYPH_AA_GREY = 0;
constexpr KL_INT32 KL_GLYPH_AA_MONO = 2;
constexpr KL_INT32 KL_GLYPH_AA_LCD = 3;

// Glyph bitmaps wider or taller than this are not made.
constexpr KL_INT32 KL_MAX_GLYPH_BITMAP = 2048;

class CKL_GlyphCache {
 public:
  // face is borrowed and may be null (faceless fonts).
  explicit CKL_GlyphCache(FT_Face face);
  ~CKL_GlyphCache();
  CKL_GlyphCache(const CKL_GlyphCache&) = delete;
  CKL_GlyphCache& operator=(const CKL_GlyphCache&) = delete;

  // Borrowed from the cache: the bitmap of glyph under matrix (its
  // translation ignored), rendered on the first request of its size key.
  // Null for glyph -1, a glyph that covers no pixel (a space; cached like a
  // bitmap, so it is not rendered again) or a failed rendering (not cached).
  const CKL_GlyphBitmap* LoadGlyphBitmap(CKL_Font* font, KL_UINT32 glyph, bool cjk_style,
                                         const CKL_Matrix* matrix, int font_width,
                                         KL_INT32 anti_alias);
  // Sets glyphs[i].glyph to LoadGlyphBitmap's answer for chars[i], under
  // glyph_matrix (before a character's own adjust matrix), with its CJK
  // style and width: a run finds the table of each of its sizes once.
  void LoadGlyphBitmaps(CKL_Font* font, const CKL_TextCharPos* chars, KL_INT32 count,
                        const CKL_Matrix& glyph_matrix, KL_INT32 anti_alias, CKL_GlyphPos* glyphs);
  // Borrowed from the cache: the outline of glyph in em units; null for
  // glyph -1, a faceless cache or a glyph without outline (cached too).
  const CKL_PathData* LoadGlyphPath(CKL_Font* font, KL_UINT32 glyph, int font_width);

  // Number of size caches made so far (for tests).
  KL_INT32 GetSizeCacheCount();

  // Renders glyph of font through matrix (em to device, font size
  // included, no translation) with the substitution record's synthetic
  // styles (the CJK style when cjk_style asks for it), font_width (1/1000
  // em, 0: none) for multiple-master faces, in anti_alias mode. A font
  // without a face gives small grey squares. Null when nothing is drawn;
  // then *blank, when given, tells a glyph that rendered and covers no
  // pixel (true) from a failure (false).
  static std::unique_ptr<CKL_GlyphBitmap> RenderGlyph(CKL_Font* font, KL_UINT32 glyph,
                                                      bool cjk_style, const CKL_Matrix* matrix,
                                                      int font_width, KL_INT32 anti_alias,
                                                      bool* blank = nullptr);

  // The binary size key: the matrix coefficients x 10000 (truncated,
  // saturating), the font width (word 4), the mode, and for fonts with a
  // record the weight and angle rendering applies and the vertical flag.
  static CKL_ByteString MakeSizeKey(CKL_Font* font, bool cjk_style, const CKL_Matrix* matrix,
                                    int font_width, KL_INT32 anti_alias);
  // The size key's words (see MakeSizeKey) into words; returns how many.
  static int SizeKeyWords(CKL_Font* font, bool cjk_style, const CKL_Matrix* matrix, int font_width,
                          KL_INT32 anti_alias, KL_INT32 (&words)[9]);
  // The path key, in wrapping unsigned 32-bit arithmetic.
  static KL_UINT32 MakePathKey(CKL_Font* font, KL_UINT32 glyph, int font_width);

 private:
  // The size tables' entry of a glyph that covers no pixel; never drawn or
  // deleted.
  static CKL_GlyphBitmap* BlankGlyph();
  // Under lock_: the glyph table of a size key's words, found or made
  // (null when it cannot be made).
  CKL_MapPtrToPtr* SizeTableLocked(const KL_INT32* words, size_t key_bytes);
  // Under lock_: glyph's entry of table, rendered and kept on a miss.
  const CKL_GlyphBitmap* GlyphLocked(CKL_MapPtrToPtr* table, CKL_Font* font, KL_UINT32 glyph,
                                     bool cjk_style, const CKL_Matrix* matrix, int font_width,
                                     KL_INT32 anti_alias);

  CKL_CriticalSection lock_;
  FT_Face face_;
  // Size key -> CKL_MapPtrToPtr (glyph -> CKL_GlyphBitmap, or BlankGlyph()
  // for a glyph that covers no pixel).
  CKL_MapByteStringToPtr size_map_{10};
  // The size tables of the last lookups and their keys, under lock_.
  struct RecentSize {
    KL_INT32 key[9] = {};
    size_t key_bytes = 0;
    CKL_MapPtrToPtr* table = nullptr;
  };
  static constexpr int kRecentSizes = 16;
  RecentSize recent_sizes_[kRecentSizes];
  int next_recent_ = 0;
  // Path key -> CKL_PathData (null stored for glyphs without outline).
  CKL_MapPtrToPtr path_map_{10};
};

#endif  // PDF_GRAPHICS_CKL_GLYPHCACHE_H_
