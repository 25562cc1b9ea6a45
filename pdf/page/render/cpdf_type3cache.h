// The Type 3 glyph cache: device-resolution masks of Type 3 glyphs made of
// one image mask, one set per 2 x 2 glyph transformation. While a set is
// filled, the top and bottom rows of upright glyphs snap to a few shared
// rows (blue zones) so that glyphs of one size on a line share their top and
// bottom rows.
#ifndef PDF_PAGE_RENDER_CPDF_TYPE3CACHE_H_
#define PDF_PAGE_RENDER_CPDF_TYPE3CACHE_H_

#include <map>
#include <memory>
#include <string>

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CKL_GlyphBitmap;
class CKL_Matrix;
class CPDF_Type3Font;

// Glyph bitmaps wider or taller than this (device pixels) are not cached;
// such glyphs are drawn through the image drawer each time.
constexpr KL_INT32 kPdfMaxType3GlyphPixels = 2048;

// The row a value snaps to: the closest of the count zones in use that lies
// within 0.8 pixel (the first of equally close ones); otherwise the rounded
// value, added as a zone while fewer than 16 are in use.
KL_INT32 PDF_AdjustBlue(KL_FLOAT value, KL_INT32& count, KL_INT32* zones);
// Whether a 1-bit row has a set bit among its first width bits.
bool PDF_IsScanLine1bpp(const KL_BYTE* row, KL_INT32 width);
// Whether one of the bytes of a row exceeds 0x40.
bool PDF_IsScanLine8bpp(const KL_BYTE* row, KL_INT32 bytes);
// The first row with ink from the top (or from the bottom), -1 when none.
KL_INT32 PDF_DetectFirstLastScan(const CKL_DIBSource* bitmap, bool from_top);

// The glyphs of one font at one transformation.
class CPDF_Type3Glyphs {
 public:
  static constexpr KL_INT32 kMaxZones = 16;

  CPDF_Type3Glyphs();
  ~CPDF_Type3Glyphs();
  CPDF_Type3Glyphs(const CPDF_Type3Glyphs&) = delete;
  CPDF_Type3Glyphs& operator=(const CPDF_Type3Glyphs&) = delete;

  // Snaps the top y with the top zones and the bottom y with the bottom
  // zones.
  void AdjustBlue(KL_FLOAT top, KL_FLOAT bottom, KL_INT32& top_row, KL_INT32& bottom_row);

  // Code -> owned glyph (null when it could not be made).
  std::map<KL_DWORD, std::unique_ptr<CKL_GlyphBitmap>> glyphs_;
  KL_INT32 top_zones_[kMaxZones] = {};
  KL_INT32 bottom_zones_[kMaxZones] = {};
  KL_INT32 top_zone_count_ = 0;
  KL_INT32 bottom_zone_count_ = 0;
};

// The glyphs of one Type 3 font rendered so far; made and owned by the
// document's render data. Lookups of several threads are serialised by the
// cache's own lock; returned glyphs stay valid while the cache lives.
class CPDF_Type3Cache {
 public:
  explicit CPDF_Type3Cache(CPDF_Type3Font* font);
  ~CPDF_Type3Cache();
  CPDF_Type3Cache(const CPDF_Type3Cache&) = delete;
  CPDF_Type3Cache& operator=(const CPDF_Type3Cache&) = delete;

  // Borrowed from the cache: the code's glyph under the matrix (glyph space
  // to device, its translation ignored), rendered on first request. Null
  // when the glyph has no bitmap or cannot be rendered (remembered too).
  const CKL_GlyphBitmap* LoadGlyph(KL_DWORD code, const CKL_Matrix* matrix);
  // Returns a new glyph of the code for the set's transformation, null when
  // there is none.
  std::unique_ptr<CKL_GlyphBitmap> RenderGlyph(CPDF_Type3Glyphs* glyphs, KL_DWORD code,
                                               const CKL_Matrix* matrix);

  // For tests: glyph sets made and glyphs rendered so far.
  KL_INT32 GetSetCount();
  KL_INT32 GetRenderCount();

  // Borrowed: the font, owned by the document's page data.
  CPDF_Type3Font* font_;

 private:
  CKL_CriticalSection lock_;
  // Transformation key (four rounded coefficients x 10000) -> glyph set.
  std::map<std::string, std::unique_ptr<CPDF_Type3Glyphs>> sets_;
  KL_INT32 render_count_ = 0;
};

#endif  // PDF_PAGE_RENDER_CPDF_TYPE3CACHE_H_
