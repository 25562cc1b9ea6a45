#include "platform/gdi/internal/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_SIZES_H

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/gdi/font_mapper.h"
#include "platform/gdi/internal/gdi_imp.h"

namespace plat::gdi {

namespace font_face_detail {

// The layer's own FreeType library, used under the GDI lock only.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// Realised fonts by record and device size; the least recently used one is
// dropped past the bound (DCs holding it keep their reference). Every
// measure and draw looks its font up here, so the key is a plain value
// compared by its bytes rather than a string built per call.
constexpr size_t kMaxFonts = 64;
struct FontKey {
  LOGFONTW lf;
  // The device em height and width in sixteenths of a pixel.
  long height16, width16;
  bool operator==(const FontKey& o) const {
    return height16 == o.height16 && width16 == o.width16 &&
           std::memcmp(&lf, &o.lf, sizeof lf) == 0;
  }
};
struct FontKeyHash {
  size_t operator()(const FontKey& k) const {
    const size_t record = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(&k.lf), sizeof k.lf));
    return record ^ (static_cast<size_t>(k.height16) * 0x9E3779B97F4A7C15u) ^
           (static_cast<size_t>(k.width16) * 0xC2B2AE3D27D4EB4Fu);
  }
};
using FontCache = LruCache<FontKey, std::shared_ptr<RealFont>, FontKeyHash>;
FontCache& Fonts() {
  static auto* c = new FontCache(kMaxFonts);
  return *c;
}
// Counts the resets of the font cache (under the GDI lock).
unsigned& Generation() {
  static unsigned generation = 0;
  return generation;
}

// Shared faces by file and collection index, while a font holds them.
std::map<std::string, std::weak_ptr<SharedFace>>& Faces() {
  static auto* m = new std::map<std::string, std::weak_ptr<SharedFace>>;
  return *m;
}

// What fontconfig matched for a family, weight and slant: the same request
// answers the same until a reset of the font cache (the configuration may
// change then), so the sizes of one font ask once. A font warm-up fills it
// from its own thread, so it has a lock of its own rather than the GDI
// lock; fontconfig is asked outside it.
struct MatchResult {
  bool ok = false;
  std::string file, found;
  int index = 0;
};
std::mutex& MatchMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::map<std::string, MatchResult>& Matches() {
  static auto* m = new std::map<std::string, MatchResult>;
  return *m;
}

// The fonts fontconfig sorts for text of no particular family, best first:
// made when a realised font first lacks a character (or by a warm-up), kept
// until a reset of the font cache, under MatchMutex. A character's fallback
// is the first of them that has it, the font a sort for that one character
// would put first: covering the character outranks every property after it,
// the properties before it are the same in both sorts, and the sort keeps
// the order of equal fonts.
FcFontSet*& FallbackFonts() {
  static FcFontSet* set = nullptr;
  return set;
}

FcFontSet* SortFallbackFonts() {
  FcPattern* p = FcPatternCreate();
  FcPatternAddBool(p, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcFontSet* sorted = FcFontSort(nullptr, p, FcFalse, nullptr, &r);
  FcPatternDestroy(p);
  return sorted;
}

// The kept sort, made first if there is none. Borrowed: valid until the
// next ResetFontCache.
FcFontSet* FallbackFontsMade() {
  {
    std::lock_guard<std::mutex> lock(MatchMutex());
    if (FallbackFonts()) return FallbackFonts();
  }
  FcFontSet* sorted = SortFallbackFonts();
  std::lock_guard<std::mutex> lock(MatchMutex());
  // A warm-up may have kept one meanwhile: the same fonts in the same order.
  if (FallbackFonts()) {
    if (sorted) FcFontSetDestroy(sorted);
  } else {
    FallbackFonts() = sorted;
  }
  return FallbackFonts();
}
// Each character's fallback as found in that list, for every realised font.
std::unordered_map<char16_t, Fallback>& Fallbacks() {
  static auto* m = new std::unordered_map<char16_t, Fallback>;
  return *m;
}

// A size of its own on `face`, made active and set to the pixels per em.
bool NewSize(FT_Face face, int em_x, int em, FT_Size* size) {
  *size = nullptr;
  if (FT_New_Size(face, size) != 0) {
    *size = nullptr;
    return false;
  }
  FT_Activate_Size(*size);
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(em_x), static_cast<FT_UInt>(em));
  return true;
}

std::string Utf8(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace font_face_detail

int font_face_detail::ScaleRound(long units, int pixels, int upem) {
  if (upem <= 0) upem = 1000;
  const long long num = 2LL * units * pixels + upem, den = 2LL * upem;
  long long q = num / den;
  if (num % den != 0 && num < 0) --q;
  return static_cast<int>(q);
}

namespace font_face_detail {

// The family a record asks for: the alias table's, the name itself, or for
// an empty name one picked by pitch, family and character set.
std::string FamilyFor(const LOGFONTW& lf, bool* alias) {
  const std::u16string_view name(lf.lfFaceName);
  *alias = false;
  if (const char* a = FontMapper::AliasFamily(name)) {
    *alias = true;
    return a;
  }
  if (!name.empty()) return Utf8(name);
  switch (lf.lfCharSet) {
    case SHIFTJIS_CHARSET:
      return "Noto Sans CJK JP";
    case GB2312_CHARSET:
      return "Noto Sans CJK SC";
    case HANGEUL_CHARSET:
    case JOHAB_CHARSET:
      return "Noto Sans CJK KR";
    case CHINESEBIG5_CHARSET:
      return "Noto Sans CJK TC";
  }
  if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
  if ((lf.lfPitchAndFamily & 0xF0) == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH)
    return "Liberation Mono";
  return "Liberation Sans";
}

int MatchWeight(const LOGFONTW& lf) {
  return lf.lfWeight ? static_cast<int>(std::clamp<LONG>(lf.lfWeight, 1, 1000)) : 400;
}

std::string MatchKey(const std::string& family, int weight, bool italic) {
  std::string key = family;
  key += '\0';
  key += std::to_string(weight);
  key += italic ? "i" : "r";
  return key;
}

// fontconfig's answer for the request, asked now.
MatchResult FindMatch(const std::string& family, int weight, bool italic) {
  MatchResult result;
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FcPatternDestroy(p);
  if (!m) return result;
  FcChar8* f = nullptr;
  FcChar8* fam = nullptr;
  if (FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) {
    result.ok = true;
    result.file = reinterpret_cast<const char*>(f);
    if (FcPatternGetInteger(m, FC_INDEX, 0, &result.index) != FcResultMatch) result.index = 0;
    if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch)
      result.found = reinterpret_cast<const char*>(fam);
  }
  FcPatternDestroy(m);
  return result;
}

// The kept answer for the request, asked first if there is none.
MatchResult KeptMatch(const std::string& family, int weight, bool italic) {
  const std::string key = MatchKey(family, weight, italic);
  {
    std::lock_guard<std::mutex> lock(MatchMutex());
    auto cached = Matches().find(key);
    if (cached != Matches().end()) return cached->second;
  }
  MatchResult result = FindMatch(family, weight, italic);
  std::lock_guard<std::mutex> lock(MatchMutex());
  // One a warm-up kept meanwhile is the same answer; the first one stays.
  return Matches().emplace(key, std::move(result)).first->second;
}

bool Match(const std::string& family, const LOGFONTW& lf, std::string* file, int* index,
           std::string* found) {
  AwaitFontconfig();
  const MatchResult m = KeptMatch(family, MatchWeight(lf), lf.lfItalic != 0);
  if (m.ok) {
    *file = m.file;
    *index = m.index;
    *found = m.found;
  }
  return m.ok;
}

void FillMetrics(RealFont& f, const LOGFONTW& lf) {
  FT_Face face = f.face;
  const double upem = face->units_per_EM ? face->units_per_EM : 1000;
  const double scale = f.em / upem;
  const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  double asc = face->ascender, desc = -face->descender;
  if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
    asc = os2->usWinAscent;
    desc = os2->usWinDescent;
  }
  TEXTMETRICW& tm = f.tm;
  const int upem_i = static_cast<int>(upem);
  tm.tmAscent = ScaleRound(static_cast<long>(asc), f.em, upem_i);
  tm.tmDescent = ScaleRound(static_cast<long>(desc), f.em, upem_i);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - f.em);
  if (hhea) {
    const double gap = hhea->Line_Gap - ((asc + desc) - (hhea->Ascender - hhea->Descender));
    tm.tmExternalLeading = std::max<LONG>(0, ScaleRound(static_cast<long>(gap), f.em, upem_i));
    tm.tmMaxCharWidth = ScaleRound(hhea->advance_Width_Max, f.em_x, upem_i);
  }
  tm.tmAveCharWidth =
      ScaleRound(os2 ? os2->xAvgCharWidth : static_cast<long>(upem / 2), f.em_x, upem_i);
  tm.tmWeight = lf.lfWeight ? lf.lfWeight : (os2 ? os2->usWeightClass : FW_NORMAL);
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = os2 ? static_cast<WCHAR>(os2->usFirstCharIndex) : 0x20;
  tm.tmLastChar = os2 ? static_cast<WCHAR>(os2->usLastCharIndex) : 0xFFFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // TMPF_FIXED_PITCH set means variable pitch, as Windows has it.
  tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_TRUETYPE | TMPF_VECTOR |
                                          (FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH) |
                                          (lf.lfPitchAndFamily & 0xF0));
  tm.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
  tm.tmMaxCharWidth += f.bold_px;

  const auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  if (post && post->underlineThickness > 0) {
    f.underline_pos = static_cast<int>(std::lround(post->underlinePosition * scale));
    f.underline_size = std::max(1, static_cast<int>(std::lround(post->underlineThickness * scale)));
  } else {
    f.underline_pos = -std::max(1, static_cast<int>(std::lround(f.em / 10.0)));
    f.underline_size = std::max(1, static_cast<int>(std::lround(f.em / 14.0)));
  }
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    f.strike_size = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
    f.strike_pos = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
  } else {
    f.strike_size = f.underline_size;
    f.strike_pos = static_cast<int>(std::lround(tm.tmAscent / 3.0)) + f.strike_size / 2;
  }
}

// Windows simulates a weight the face lacks by widening the strokes and a
// missing italic by slanting 12 degrees; a face's own style is used as is.
void SetSynthetics(RealFont& f, const LOGFONTW& lf) {
  const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
  const int own_weight = (os2 && os2->version != 0xFFFF && os2->usWeightClass)
                             ? os2->usWeightClass
                             : ((f.face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL);
  if (lf.lfWeight >= FW_SEMIBOLD && own_weight < FW_SEMIBOLD)
    f.bold_px = std::max(1, (f.em + 35) / 36);
  f.oblique = lf.lfItalic && !(f.face->style_flags & FT_STYLE_FLAG_ITALIC);
  f.escapement = (lf.lfEscapement % 3600) * (M_PI / 1800.0);
}

}  // namespace font_face_detail

int font_face_detail::FallbackFrom(char16_t c, int from, Fallback* out) {
  const bool first = from == 0;
  if (first) {
    auto known = Fallbacks().find(c);
    if (known != Fallbacks().end()) {
      *out = known->second;
      return out->position;
    }
  }
  AwaitFontconfig();
  FcFontSet* sorted = FallbackFontsMade();
  *out = Fallback{};
  for (int i = std::max(from, 0); sorted && i < sorted->nfont; ++i) {
    FcCharSet* have = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &have) != FcResultMatch ||
        !FcCharSetHasChar(have, c))
      continue;
    FcChar8* file = nullptr;
    if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &out->index);
    out->file = reinterpret_cast<const char*>(file);
    out->position = i;
    break;
  }
  if (first) Fallbacks()[c] = *out;
  return out->position;
}

SharedFace::~SharedFace() {
  if (face) FT_Done_Face(face);
}

std::shared_ptr<SharedFace> OpenSharedFace(const std::string& file, int index) {
  auto& faces = font_face_detail::Faces();
  const std::string key = file + "#" + std::to_string(index);
  auto it = faces.find(key);
  if (it != faces.end()) {
    if (auto held = it->second.lock()) return held;
  }
  auto shared = std::make_shared<SharedFace>();
  if (FT_New_Face(font_face_detail::Library(), file.c_str(), index, &shared->face) != 0) {
    shared->face = nullptr;
    return nullptr;
  }
  // Entries of faces no font holds any more go as new ones come.
  for (auto e = faces.begin(); e != faces.end();) e = e->second.expired() ? faces.erase(e) : ++e;
  faces[key] = shared;
  return shared;
}

GlyphStrike::~GlyphStrike() {
  for (SizedFace& l : linked_sizes)
    if (l.size) FT_Done_Size(l.size);
  if (main.size) FT_Done_Size(main.size);
}

bool RealFont::UseSize(FT_Face f) {
  FT_Size size = nullptr;
  if (f == face) {
    size = strike->main.size;
  } else {
    for (const SizedFace& l : strike->linked_sizes)
      if (l.shared->face == f) size = l.size;
  }
  return size && FT_Activate_Size(size) == 0;
}

FT_Face RealFont::FaceFor(char16_t c, uint32_t* glyph) {
  *glyph = FT_Get_Char_Index(face, c);
  if (*glyph || c < 0x20) return face;
  auto& linked_for = strike->linked_for;
  auto& linked = strike->linked;
  auto cached = linked_for.find(c);
  if (cached != linked_for.end()) {
    *glyph = cached->second ? FT_Get_Char_Index(cached->second, c) : 0;
    return cached->second ? cached->second : face;
  }
  FT_Face found = nullptr;
  // The fonts that have the character in fontconfig's order, until one
  // opens at this font's size.
  font_face_detail::Fallback fallback;
  for (int at = font_face_detail::FallbackFrom(c, 0, &fallback); at >= 0 && !found;
       at = font_face_detail::FallbackFrom(c, at + 1, &fallback)) {
    const std::string key = fallback.file + "#" + std::to_string(fallback.index);
    auto it = linked.find(key);
    if (it != linked.end()) {
      found = it->second;
    } else if (auto shared = OpenSharedFace(fallback.file, fallback.index)) {
      SizedFace sized{shared, nullptr};
      if (font_face_detail::NewSize(shared->face, em_x, em, &sized.size)) {
        found = shared->face;
        strike->linked_sizes.push_back(std::move(sized));
        linked.emplace(key, found);
      }
    }
  }
  linked_for.emplace(c, found);
  if (!found) return face;
  *glyph = FT_Get_Char_Index(found, c);
  return found;
}

uint32_t RealFont::Glyph(char16_t c) const { return FT_Get_Char_Index(face, c); }

int RealFont::Advance(char16_t c) {
  auto& advances = strike->advances;
  auto it = advances.find(c);
  if (it != advances.end()) return it->second;
  int adv = 0;
  uint32_t glyph = 0;
  FT_Face f = FaceFor(c, &glyph);
  FT_Fixed units = 0;
  if (FT_Get_Advance(f, glyph, FT_LOAD_NO_SCALE, &units) == 0)
    adv = font_face_detail::ScaleRound(units, em_x, f->units_per_EM) + bold_px;
  advances.emplace(c, adv);
  return adv;
}

bool RealFont::LoadOutline(FT_Face f, uint32_t glyph, int32_t load_flags, bool rotate) {
  if (!UseSize(f)) return false;
  // FreeType refuses every hinted glyph of a font whose hinting program it
  // rejects (nested function definitions, say), while the outlines are
  // sound: such a load is made again without hinting.
  load_flags |= FT_LOAD_NO_BITMAP;
  if (FT_Load_Glyph(f, glyph, load_flags) != 0 &&
      ((load_flags & FT_LOAD_NO_HINTING) ||
       FT_Load_Glyph(f, glyph, load_flags | FT_LOAD_NO_HINTING) != 0))
    return false;
  FT_GlyphSlot g = f->glyph;
  if (g->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  // Emboldening grows the outline to the right by whole pixels, so hinted
  // stems stay on the grid and the left bearing is kept.
  if (bold_px) FT_Outline_EmboldenXY(&g->outline, bold_px * 64, 0);
  if (oblique) {
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // tan(12 degrees)
    FT_Outline_Transform(&g->outline, &shear);
  }
  if (rotate && escapement != 0) {
    const double c = std::cos(escapement), s = std::sin(escapement);
    FT_Matrix turn{static_cast<FT_Fixed>(std::lround(c * 65536)),
                   static_cast<FT_Fixed>(std::lround(-s * 65536)),
                   static_cast<FT_Fixed>(std::lround(s * 65536)),
                   static_cast<FT_Fixed>(std::lround(c * 65536))};
    FT_Outline_Transform(&g->outline, &turn);
  }
  return true;
}

const GlyphBitmap& RealFont::Render(FT_Face f, uint32_t glyph, const RECT* window) {
  const GlyphKey key{f, glyph};
  auto& glyphs = strike->glyphs;
  if (const GlyphBitmap* hit = glyphs.Find(key)) return *hit;
  GlyphBitmap& out = strike->scratch;
  out = GlyphBitmap{};
  const int32_t load = FT_LOAD_DEFAULT | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (!LoadOutline(f, glyph, load, true)) return out;
  if (window) {
    // Huge glyphs far outside the clip cost nothing.
    FT_BBox box;
    FT_Outline_Get_CBox(&f->glyph->outline, &box);
    if ((box.xMax + 63) / 64 < window->left || box.xMin / 64 - 1 > window->right ||
        -(box.yMax + 63) / 64 > window->bottom || -(box.yMin / 64) + 1 < window->top)
      return out;
  }
  if (FT_Render_Glyph(f->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
    const FT_GlyphSlot g = f->glyph;
    const FT_Bitmap& bm = g->bitmap;
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.coverage.resize(static_cast<size_t>(out.width) * out.rows);
    for (int y = 0; y < out.rows; ++y) {
      const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      uint8_t* dst = out.coverage.data() + static_cast<size_t>(y) * out.width;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        for (int x = 0; x < out.width; ++x) dst[x] = ((src[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
      } else {
        std::memcpy(dst, src, static_cast<size_t>(out.width));
      }
    }
  }
  // Large glyphs are drawn from the scratch bitmap and not kept, so the
  // cache stays small in bytes as well as in entries.
  if (out.coverage.size() > kMaxCachedGlyphBytes) return out;
  return *glyphs.Insert(key, std::move(out));
}

namespace font_face_detail {

// What a strike's glyphs depend on besides the face.
struct StrikeKey {
  FT_Face face;
  int em, em_x, bold_px;
  bool mono, oblique;
  double escapement;
  bool operator<(const StrikeKey& o) const {
    return std::tie(face, em, em_x, bold_px, mono, oblique, escapement) <
           std::tie(o.face, o.em, o.em_x, o.bold_px, o.mono, o.oblique, o.escapement);
  }
};
// The strikes some realised font holds; a strike goes with its last font.
std::map<StrikeKey, std::weak_ptr<GlyphStrike>>& Strikes() {
  static auto* strikes = new std::map<StrikeKey, std::weak_ptr<GlyphStrike>>();
  return *strikes;
}

// The strike of a font whose face, size and synthetic styles are set, made
// when no font holds one; null when FreeType cannot set the size.
std::shared_ptr<GlyphStrike> StrikeFor(const RealFont& f, std::shared_ptr<SharedFace> shared) {
  const StrikeKey key{f.face, f.em, f.em_x, f.bold_px, f.mono, f.oblique, f.escapement};
  auto& strikes = Strikes();
  auto it = strikes.find(key);
  if (it != strikes.end()) {
    if (auto held = it->second.lock()) return held;
  }
  auto strike = std::make_shared<GlyphStrike>();
  strike->main.shared = std::move(shared);
  if (!NewSize(f.face, f.em_x, f.em, &strike->main.size)) return nullptr;
  for (auto e = strikes.begin(); e != strikes.end();)
    e = e->second.expired() ? strikes.erase(e) : ++e;
  strikes[key] = strike;
  return strike;
}

}  // namespace font_face_detail

std::shared_ptr<RealFont> RealiseFont(const DcObject& dc) {
  using namespace font_face_detail;
  if (!dc.st.font || dc.st.font->type != OBJ_FONT) return nullptr;
  const FontObject& record = static_cast<const FontObject&>(*dc.st.font);
  const LOGFONTW& lf = record.logfont;
  // Heights go through the mapping mode: 0 is an em height of 12 pixels.
  const double sy = dc.ScaleY(), sx = dc.ScaleX();
  double height = lf.lfHeight ? std::fabs(lf.lfHeight * sy) : 12.0;
  if (!std::isfinite(height) || height > kMaxEm) height = kMaxEm;
  if (height < 1) height = 1;
  const FontKey key{lf, std::lround(height * 16), std::lround(std::fabs(lf.lfWidth * sx) * 16)};
  FontObject::Realised& memo = record.realised;
  if (memo.height16 == key.height16 && memo.width16 == key.width16 &&
      memo.generation == Generation()) {
    if (auto kept = memo.font.lock()) return kept;
  }
  auto remember = [&](std::shared_ptr<RealFont> f) {
    memo = FontObject::Realised{key.height16, key.width16, Generation(), f};
    return f;
  };
  if (auto* hit = Fonts().Find(key)) return remember(*hit);
  bool alias = false;
  const std::string family = FamilyFor(lf, &alias);
  std::string file, found;
  int index = 0;
  if (!Match(family, lf, &file, &index, &found)) return nullptr;
  auto f = std::make_shared<RealFont>();
  std::shared_ptr<SharedFace> shared = OpenSharedFace(file, index);
  if (!shared) return nullptr;
  f->face = shared->face;
  const double upem = f->face->units_per_EM ? f->face->units_per_EM : 1000;
  if (lf.lfHeight > 0) {
    // A cell height: ascent + descent.
    const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
    double cell = f->face->ascender - f->face->descender;
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent))
      cell = os2->usWinAscent + os2->usWinDescent;
    f->em = static_cast<int>(std::lround(height * upem / (cell > 0 ? cell : upem)));
  } else {
    f->em = static_cast<int>(std::lround(height));
  }
  f->em = std::clamp(f->em, 1, kMaxEm);
  f->em_x = f->em;
  if (lf.lfWidth) {
    const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
    const double avg =
        (os2 && os2->xAvgCharWidth) ? os2->xAvgCharWidth * f->em / upem : f->em / 2.0;
    const double want = std::fabs(lf.lfWidth * sx);
    f->em_x =
        std::max(1, static_cast<int>(std::lround(
                        f->em * std::min(want, static_cast<double>(kMaxEm)) / std::max(avg, 1.0))));
    f->em_x = std::min(f->em_x, kMaxEm);
  }
  f->mono = lf.lfQuality == NONANTIALIASED_QUALITY;
  f->file = file;
  f->index = index;
  f->face_name = alias ? std::u16string(lf.lfFaceName) : std::u16string(found.begin(), found.end());
  SetSynthetics(*f, lf);
  f->strike = StrikeFor(*f, std::move(shared));
  if (!f->strike) return nullptr;
  FillMetrics(*f, lf);
  // A record that takes its font from its own memo never touches the cache,
  // so the font drawn most would look unused and go first: an insert that
  // evicts sends every memo through the cache once more, which marks the
  // fonts still in use.
  if (Fonts().size() >= Fonts().capacity()) ++Generation();
  Fonts().Insert(key, f);
  return remember(std::move(f));
}

void PrepareFonts(const std::vector<LOGFONTW>& fonts, bool fallback) {
  using namespace font_face_detail;
  for (const LOGFONTW& lf : fonts) {
    bool alias = false;
    KeptMatch(FamilyFor(lf, &alias), MatchWeight(lf), lf.lfItalic != 0);
  }
  if (fallback) FallbackFontsMade();
}

void ResetFontCache() {
  // A warm-up still preparing would keep answers of the configuration
  // dropped below.
  AwaitFontconfigWarmUpEnd();
  font_face_detail::Fonts().Clear();
  // Font records keep the font they last realised: those are of the
  // configuration dropped below.
  ++font_face_detail::Generation();
  // Fonts realised from now on link faces of the new configuration in: a
  // strike a font still on a DC holds is not shared with them.
  font_face_detail::Strikes().clear();
  font_face_detail::Fallbacks().clear();
  {
    std::lock_guard<std::mutex> lock(font_face_detail::MatchMutex());
    font_face_detail::Matches().clear();
    // The sorted fonts point into the configuration dropped below.
    if (FcFontSet*& sorted = font_face_detail::FallbackFonts()) {
      FcFontSetDestroy(sorted);
      sorted = nullptr;
    }
  }
  // A reset nothing uses afterwards (a test session's end, just before the
  // next one pins its own) reads no configuration files at all.
  DropFontconfig();
}

}  // namespace plat::gdi
