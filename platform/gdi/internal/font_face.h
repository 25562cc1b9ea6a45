// Realised fonts: a LOGFONTW on a DC resolved to a FreeType face at a pixel
// size, with Windows-style metrics and cached advances.
#ifndef PLATFORM_GDI_INTERNAL_FONT_FACE_H_
#define PLATFORM_GDI_INTERNAL_FONT_FACE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/internal/lru_cache.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_SizeRec_* FT_Size;

namespace plat::gdi {

struct DcObject;

// A rendered glyph: coverage 0 (none) ... 255 (full), row by row; mono
// fonts have only 0 and 255.
struct GlyphBitmap {
  int left = 0;  // columns from the pen position to the bitmap's left edge
  int top = 0;   // rows from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;
};

struct GlyphKey {
  FT_Face face;
  uint32_t glyph;
  bool operator==(const GlyphKey& o) const { return face == o.face && glyph == o.glyph; }
};
struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    return std::hash<const void*>()(k.face) ^ (static_cast<size_t>(k.glyph) * 0x9E3779B97F4A7C15u);
  }
};

namespace font_face_detail {
// units * pixels / upem rounded half up: the one rule that turns font units
// into the pixels the measuring calls answer.
int ScaleRound(long units, int pixels, int upem);
// UTF-8 of UTF-16 text, unit by unit (face names handed to fontconfig).
std::string Utf8(std::u16string_view s);
// Where a realised font lacks `c`: the first font at or after position
// `from` of the fonts fontconfig sorts that has the character, and its
// position; -1 when none has it. The answer from the start is found once
// per character until ResetFontCache.
struct Fallback {
  std::string file;
  int index = 0;
  int position = -1;
};
int FallbackFrom(char16_t c, int from, Fallback* out);
}  // namespace font_face_detail

// Rendered glyphs kept per realised font, each at most this many bytes.
inline constexpr size_t kGlyphCacheSize = 1024;
inline constexpr size_t kMaxCachedGlyphBytes = 64 * 64;
// The largest em in device pixels a font is realised at.
inline constexpr int kMaxEm = 4096;

// A FreeType face of one font file and collection index, opened once and
// shared by the realised fonts of every size that use it; each of them
// sets its size on an FT_Size of its own.
struct SharedFace {
  ~SharedFace();
  FT_Face face = nullptr;
};
// The shared face of `file` and `index` (opened when no font holds it);
// null when FreeType cannot open it.
std::shared_ptr<SharedFace> OpenSharedFace(const std::string& file, int index);

// A shared face at one font's size.
struct SizedFace {
  std::shared_ptr<SharedFace> shared;
  FT_Size size = nullptr;
};

// What draws a realised font's glyphs: its face and the faces linked in
// for characters it lacks, each at its size, their advances and the
// rendered glyphs. Realised fonts of one file at one size, quality and
// synthetic style share one, whatever else their LOGFONTs say (a face
// name, a charset): their glyphs are the same pixels.
struct GlyphStrike {
  ~GlyphStrike();
  SizedFace main;
  std::unordered_map<uint32_t, int> advances;
  LruCache<GlyphKey, GlyphBitmap, GlyphKeyHash> glyphs{kGlyphCacheSize};
  GlyphBitmap scratch;
  // Faces linked in for characters the face lacks, by file and index.
  std::unordered_map<std::string, FT_Face> linked;
  std::vector<SizedFace> linked_sizes;
  std::unordered_map<uint32_t, FT_Face> linked_for;
};

struct RealFont {
  FT_Face face = nullptr;  // strike->main.shared's face
  std::shared_ptr<GlyphStrike> strike;
  int em = 0;    // pixels per em
  int em_x = 0;  // horizontal pixels per em (lfWidth scales it)
  bool mono = false;
  TEXTMETRICW tm{};
  std::u16string face_name;  // what GetTextFaceW answers
  std::string file;          // the face's file and collection index
  int index = 0;
  // Synthetic styles, for faces without the weight or slant asked for:
  // emboldening by whole pixels (its width is added to every advance) and
  // the 12-degree slant.
  int bold_px = 0;
  bool oblique = false;
  // The baseline's angle from lfEscapement, in radians counterclockwise;
  // glyphs turn with it.
  double escapement = 0;
  // Underline and strike-out: the line's top edge above the baseline
  // (below is negative) and its thickness, in pixels, from the post and
  // OS/2 tables.
  int underline_pos = 0, underline_size = 1;
  int strike_pos = 0, strike_size = 1;
  // Makes this font's size the active one of `f` (this font's face or a
  // linked one), for the loads that scale. False when it cannot be set.
  bool UseSize(FT_Face f);
  int Advance(char16_t c);
  uint32_t Glyph(char16_t c) const;
  // The face that draws `c` (this one, or the first face fontconfig sorts
  // for the character) and the glyph in it; the missing-glyph box of this
  // face when none has it.
  FT_Face FaceFor(char16_t c, uint32_t* glyph);
  // Loads the glyph's outline into face->glyph with the synthetic styles
  // applied, and turned by the escapement when `rotate`. A hinted load
  // FreeType refuses is made again without hinting. False when the glyph
  // cannot be loaded or has no outline.
  bool LoadOutline(FT_Face f, uint32_t glyph, int32_t load_flags, bool rotate);
  // The glyph as text draws it (grey, or mono for NONANTIALIASED_QUALITY),
  // from the cache. Borrowed: valid until the next Render on this font or
  // on one sharing its strike. An empty bitmap for glyphs without ink, and
  // for glyphs not cached whose ink misses `window` (pixels around the pen
  // position, y down), which are then not rendered at all.
  const GlyphBitmap& Render(FT_Face f, uint32_t glyph, const RECT* window = nullptr);
};

// The realised font of the DC's selected font (cached). Null when no face
// can be loaded.
std::shared_ptr<RealFont> RealiseFont(const DcObject& dc);
// Asks fontconfig now, from any thread and without the GDI lock, what the
// realising of each of `fonts` would ask (their family, weight and slant),
// and for the fallback sort when `fallback`, and keeps the answers a later
// realising then finds. A font warm-up calls it once the configuration is
// loaded.
void PrepareFonts(const std::vector<LOGFONTW>& fonts, bool fallback);
void ResetFontCache();
// Waits while a FontconfigWarmUp is still loading the configuration, and
// after a ResetFontCache loads the configuration again; every lookup of the
// layer's calls it first. Returns at once otherwise.
void AwaitFontconfig();
// Only the wait for a FontconfigWarmUp's load.
void AwaitFontconfigWarmUp();
// The wait for a FontconfigWarmUp's load and its prepared fonts.
void AwaitFontconfigWarmUpEnd();
// Drops fontconfig's current configuration; the layer's next lookup (or
// fontconfig itself, for a lookup outside the layer) loads it again from
// the environment as it is then.
void DropFontconfig();

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_FONT_FACE_H_
