#include "platform/gdi/internal/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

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

struct Cache {
  std::map<std::string, std::shared_ptr<RealFont>> fonts;
};
Cache& Fonts() {
  static auto* c = new Cache();
  return *c;
}

// Bounded: past this many realised fonts the cache starts over.
constexpr size_t kMaxFonts = 64;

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

bool Match(const std::string& family, const LOGFONTW& lf, std::string* file, int* index,
           std::string* found) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  const int weight = lf.lfWeight ? static_cast<int>(std::clamp<LONG>(lf.lfWeight, 1, 1000)) : 400;
  FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(p, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FcPatternDestroy(p);
  if (!m) return false;
  FcChar8* f = nullptr;
  FcChar8* fam = nullptr;
  bool ok = FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch;
  if (ok) {
    *file = reinterpret_cast<const char*>(f);
    if (FcPatternGetInteger(m, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch)
      *found = reinterpret_cast<const char*>(fam);
  }
  FcPatternDestroy(m);
  return ok;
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
  tm.tmAscent = static_cast<LONG>(std::lround(asc * scale));
  tm.tmDescent = static_cast<LONG>(std::lround(desc * scale));
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - f.em);
  if (hhea) {
    const double gap = hhea->Line_Gap - ((asc + desc) - (hhea->Ascender - hhea->Descender));
    tm.tmExternalLeading = std::max<LONG>(0, static_cast<LONG>(std::lround(gap * scale)));
    tm.tmMaxCharWidth =
        static_cast<LONG>(std::lround(hhea->advance_Width_Max * scale * f.em_x / f.em));
  }
  tm.tmAveCharWidth =
      static_cast<LONG>(std::lround((os2 ? os2->xAvgCharWidth : upem / 2) * scale * f.em_x / f.em));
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
}

}  // namespace font_face_detail

RealFont::~RealFont() {
  for (auto& [key, f] : linked) FT_Done_Face(f);
  if (face) FT_Done_Face(face);
}

FT_Face RealFont::FaceFor(char16_t c, uint32_t* glyph) {
  *glyph = FT_Get_Char_Index(face, c);
  if (*glyph || c < 0x20) return face;
  auto cached = linked_for.find(c);
  if (cached != linked_for.end()) {
    *glyph = cached->second ? FT_Get_Char_Index(cached->second, c) : 0;
    return cached->second ? cached->second : face;
  }
  FT_Face found = nullptr;
  FcPattern* p = FcPatternCreate();
  FcCharSet* cs = FcCharSetCreate();
  FcCharSetAddChar(cs, c);
  FcPatternAddCharSet(p, FC_CHARSET, cs);
  FcPatternAddBool(p, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcFontSet* sorted = FcFontSort(nullptr, p, FcFalse, nullptr, &r);
  for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
    FcCharSet* have = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &have) != FcResultMatch ||
        !FcCharSetHasChar(have, c))
      continue;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    const std::string key =
        std::string(reinterpret_cast<const char*>(file)) + "#" + std::to_string(index);
    auto it = linked.find(key);
    if (it != linked.end()) {
      found = it->second;
    } else if (FT_New_Face(font_face_detail::Library(), reinterpret_cast<const char*>(file), index,
                           &found) == 0) {
      FT_Set_Pixel_Sizes(found, static_cast<FT_UInt>(em_x), static_cast<FT_UInt>(em));
      linked.emplace(key, found);
    } else {
      found = nullptr;
    }
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcCharSetDestroy(cs);
  FcPatternDestroy(p);
  linked_for.emplace(c, found);
  if (!found) return face;
  *glyph = FT_Get_Char_Index(found, c);
  return found;
}

uint32_t RealFont::Glyph(char16_t c) const { return FT_Get_Char_Index(face, c); }

int RealFont::Advance(char16_t c) {
  auto it = advances.find(c);
  if (it != advances.end()) return it->second;
  int adv = 0;
  uint32_t glyph = 0;
  FT_Face f = FaceFor(c, &glyph);
  if (FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT) == 0)
    adv = static_cast<int>((f->glyph->advance.x + 32) >> 6);
  advances.emplace(c, adv);
  return adv;
}

std::shared_ptr<RealFont> RealiseFont(const DcObject& dc) {
  using namespace font_face_detail;
  LOGFONTW lf{};
  if (!dc.st.font || !FontLogfont(*dc.st.font, &lf)) return nullptr;
  // Heights go through the mapping mode: 0 is an em height of 12 pixels.
  const double sy = dc.ScaleY(), sx = dc.ScaleX();
  double height = lf.lfHeight ? std::fabs(lf.lfHeight * sy) : 12.0;
  if (!std::isfinite(height) || height > 2000) height = 2000;
  if (height < 1) height = 1;
  bool alias = false;
  const std::string family = FamilyFor(lf, &alias);
  std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
  key += std::to_string(std::lround(height * 16)) + "/" +
         std::to_string(std::lround(std::fabs(lf.lfWidth * sx) * 16));
  Cache& cache = Fonts();
  auto it = cache.fonts.find(key);
  if (it != cache.fonts.end()) return it->second;
  std::string file, found;
  int index = 0;
  if (!Match(family, lf, &file, &index, &found)) return nullptr;
  auto f = std::make_shared<RealFont>();
  if (FT_New_Face(Library(), file.c_str(), index, &f->face) != 0) {
    f->face = nullptr;
    return nullptr;
  }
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
  f->em = std::max(f->em, 1);
  f->em_x = f->em;
  if (lf.lfWidth) {
    const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
    const double avg =
        (os2 && os2->xAvgCharWidth) ? os2->xAvgCharWidth * f->em / upem : f->em / 2.0;
    const double want = std::fabs(lf.lfWidth * sx);
    f->em_x = std::max(
        1, static_cast<int>(std::lround(f->em * std::min(want, 2000.0) / std::max(avg, 1.0))));
  }
  FT_Set_Pixel_Sizes(f->face, static_cast<FT_UInt>(f->em_x), static_cast<FT_UInt>(f->em));
  f->mono = lf.lfQuality == NONANTIALIASED_QUALITY;
  f->file = file;
  f->index = index;
  f->face_name = alias ? std::u16string(lf.lfFaceName) : std::u16string(found.begin(), found.end());
  FillMetrics(*f, lf);
  if (cache.fonts.size() >= kMaxFonts) cache.fonts.clear();
  cache.fonts.emplace(key, f);
  return f;
}

void ResetFontCache() {
  font_face_detail::Fonts().fonts.clear();
  FcInitReinitialize();
}

}  // namespace plat::gdi
