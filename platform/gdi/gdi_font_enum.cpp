// Font enumeration over fontconfig's list of SFNT faces.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/internal/font_face.h"
#include "platform/gdi/internal/gdi_imp.h"

namespace font_enum_detail {

struct Script {
  BYTE charset;
  int bit;
  const char16_t* name;
};

// Windows' code-page bits, their character sets and script names.
constexpr Script kScripts[] = {
    {ANSI_CHARSET, 0, u"Western"},          {EASTEUROPE_CHARSET, 1, u"Central European"},
    {RUSSIAN_CHARSET, 2, u"Cyrillic"},      {GREEK_CHARSET, 3, u"Greek"},
    {TURKISH_CHARSET, 4, u"Turkish"},       {HEBREW_CHARSET, 5, u"Hebrew"},
    {ARABIC_CHARSET, 6, u"Arabic"},         {BALTIC_CHARSET, 7, u"Baltic"},
    {VIETNAMESE_CHARSET, 8, u"Vietnamese"}, {THAI_CHARSET, 16, u"Thai"},
    {SHIFTJIS_CHARSET, 17, u"Japanese"},    {GB2312_CHARSET, 18, u"CHINESE_GB2312"},
    {HANGEUL_CHARSET, 19, u"Hangul"},       {CHINESEBIG5_CHARSET, 20, u"CHINESE_BIG5"},
    {JOHAB_CHARSET, 21, u"Johab"},          {SYMBOL_CHARSET, 31, u"Symbol"},
};

std::u16string Wide(const char* s) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    uint32_t c = *p++;
    if (c >= 0xE0 && p[0] && p[1]) {
      c = ((c & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F);
      p += 2;
    } else if (c >= 0xC0 && p[0]) {
      c = ((c & 0x1F) << 6) | (p[0] & 0x3F);
      p += 1;
    }
    out += static_cast<char16_t>(c);
  }
  return out;
}

void Copy(const std::u16string& s, WCHAR* out, size_t cap) {
  const size_t n = std::min(s.size(), cap - 1);
  std::copy(s.begin(), s.begin() + static_cast<ptrdiff_t>(n), out);
  out[n] = 0;
}

struct Entry {
  ENUMLOGFONTEXW elf{};
  NEWTEXTMETRICEXW ntm{};
};

bool EqualFolded(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto f = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (f(a[i]) != f(b[i])) return false;
  }
  return true;
}

std::vector<Entry> Collect(const LOGFONTW& want) {
  std::vector<Entry> out;
  plat::gdi::AwaitFontconfig();
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
  FcObjectSet* os =
      FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_STYLE, FC_FULLNAME, nullptr);
  FcFontSet* set = FcFontList(nullptr, pat, os);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  if (!set) return out;
  // Family -> (file, index, style, full name), the first file in order.
  struct Face {
    std::string file;
    int index;
    std::string style, full;
  };
  std::map<std::string, Face> families;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8 *family = nullptr, *file = nullptr, *format = nullptr, *style = nullptr,
            *full = nullptr;
    int index = 0;
    FcPattern* p = set->fonts[i];
    if (FcPatternGetString(p, FC_FAMILY, 0, &family) != FcResultMatch) continue;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
    const std::string fmt = reinterpret_cast<const char*>(format);
    if (fmt != "TrueType" && fmt != "CFF") continue;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    FcPatternGetString(p, FC_STYLE, 0, &style);
    FcPatternGetString(p, FC_FULLNAME, 0, &full);
    const std::string name = reinterpret_cast<const char*>(family);
    if (name.empty() || name[0] == '@') continue;
    Face face{reinterpret_cast<const char*>(file), index,
              style ? reinterpret_cast<const char*>(style) : "",
              full ? reinterpret_cast<const char*>(full) : name};
    auto it = families.find(name);
    if (it == families.end() ||
        std::tie(face.file, face.index) < std::tie(it->second.file, it->second.index))
      families[name] = face;
  }
  FcFontSetDestroy(set);
  const std::u16string want_face(want.lfFaceName);
  FT_Library lib = nullptr;
  FT_Init_FreeType(&lib);
  for (const auto& [name, face] : families) {
    const std::u16string wide = Wide(name.c_str());
    if (!want_face.empty() && !EqualFolded(wide, want_face)) continue;
    FT_Face ft = nullptr;
    if (FT_New_Face(lib, face.file.c_str(), face.index, &ft) != 0) continue;
    const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    const auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    Entry base;
    LOGFONTW& lf = base.elf.elfLogFont;
    const int upem = ft->units_per_EM ? ft->units_per_EM : 1000;
    const double asc = os2 && os2->version != 0xFFFF ? os2->usWinAscent : ft->ascender;
    const double desc = os2 && os2->version != 0xFFFF ? os2->usWinDescent : -ft->descender;
    NEWTEXTMETRICW& tm = base.ntm.ntmTm;
    tm.tmAscent = static_cast<LONG>(asc);
    tm.tmDescent = static_cast<LONG>(desc);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = tm.tmHeight - upem;
    tm.tmAveCharWidth = os2 ? os2->xAvgCharWidth : upem / 2;
    tm.tmMaxCharWidth = hhea ? hhea->advance_Width_Max : upem;
    tm.tmWeight = os2 ? os2->usWeightClass : FW_NORMAL;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = os2 ? static_cast<WCHAR>(os2->usFirstCharIndex) : 0x20;
    tm.tmLastChar = os2 ? static_cast<WCHAR>(os2->usLastCharIndex) : 0xFFFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) ? 255 : 0;
    const bool fixed = FT_IS_FIXED_WIDTH(ft);
    BYTE family_bits = FF_DONTCARE;
    if (os2 && os2->version != 0xFFFF) {
      // PANOSE family kind 2 (Latin text): serif styles 11-13 are sans.
      if (os2->panose[0] == 2)
        family_bits = (os2->panose[1] >= 11 && os2->panose[1] <= 13) ? FF_SWISS : FF_ROMAN;
      if (os2->panose[0] == 3) family_bits = FF_SCRIPT;
      if (os2->panose[0] == 4) family_bits = FF_DECORATIVE;
    }
    if (fixed) family_bits = FF_MODERN;
    tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_TRUETYPE | TMPF_VECTOR |
                                            (fixed ? 0 : TMPF_FIXED_PITCH) | family_bits);
    tm.ntmSizeEM = static_cast<UINT>(upem);
    tm.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
    tm.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
    FT_ULong len = 0;
    const bool has_cff =
        FT_Load_Sfnt_Table(ft, FT_MAKE_TAG('C', 'F', 'F', ' '), 0, nullptr, &len) == 0;
    tm.ntmFlags =
        (has_cff ? NTM_PS_OPENTYPE : NTM_TT_OPENTYPE) |
        ((ft->style_flags & FT_STYLE_FLAG_BOLD) ? NTM_BOLD : 0) |
        ((ft->style_flags & FT_STYLE_FLAG_ITALIC) ? NTM_ITALIC : 0) |
        ((ft->style_flags & (FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC)) ? 0 : NTM_REGULAR);
    DWORD cp1 = 0;
    if (os2 && os2->version >= 1 && os2->version != 0xFFFF) {
      base.ntm.ntmFontSig.fsUsb[0] = static_cast<DWORD>(os2->ulUnicodeRange1);
      base.ntm.ntmFontSig.fsUsb[1] = static_cast<DWORD>(os2->ulUnicodeRange2);
      base.ntm.ntmFontSig.fsUsb[2] = static_cast<DWORD>(os2->ulUnicodeRange3);
      base.ntm.ntmFontSig.fsUsb[3] = static_cast<DWORD>(os2->ulUnicodeRange4);
      base.ntm.ntmFontSig.fsCsb[0] = cp1 = static_cast<DWORD>(os2->ulCodePageRange1);
      base.ntm.ntmFontSig.fsCsb[1] = static_cast<DWORD>(os2->ulCodePageRange2);
    }
    // Without the field: the Latin set (fontconfig's language coverage
    // would refine this).
    if (!cp1) cp1 = 1;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = tm.tmItalic;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = static_cast<BYTE>((fixed ? FIXED_PITCH : VARIABLE_PITCH) | family_bits);
    Copy(wide, lf.lfFaceName, LF_FACESIZE);
    Copy(Wide(face.full.c_str()), base.elf.elfFullName, LF_FULLFACESIZE);
    Copy(Wide(face.style.c_str()), base.elf.elfStyle, LF_FACESIZE);
    FT_Done_Face(ft);
    for (const Script& s : kScripts) {
      if (!((cp1 >> s.bit) & 1)) continue;
      if (want.lfCharSet != DEFAULT_CHARSET && want.lfCharSet != s.charset) continue;
      Entry e = base;
      e.elf.elfLogFont.lfCharSet = s.charset;
      e.ntm.ntmTm.tmCharSet = s.charset;
      Copy(s.name, e.elf.elfScript, LF_FACESIZE);
      out.push_back(e);
    }
  }
  FT_Done_FreeType(lib);
  return out;
}

}  // namespace font_enum_detail

extern "C" {

int EnumFontFamiliesExW(HDC dc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM param, DWORD) {
  if (!proc) return 0;
  LOGFONTW want{};
  if (font)
    want = *font;
  else
    want.lfCharSet = DEFAULT_CHARSET;
  want.lfFaceName[LF_FACESIZE - 1] = 0;
  std::vector<font_enum_detail::Entry> entries;
  {
    std::lock_guard<std::recursive_mutex> lock(plat::gdi::GdiLock());
    if (!plat::gdi::LookupDc(dc)) return 0;
    entries = font_enum_detail::Collect(want);
  }
  // Callbacks run outside the layer's lock.
  int result = 1;
  for (const auto& e : entries) {
    result = proc(&e.elf.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&e.ntm),
                  TRUETYPE_FONTTYPE, param);
    if (!result) break;
  }
  return result;
}

int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM param) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  if (family)
    for (int i = 0; i < LF_FACESIZE - 1 && family[i]; ++i) lf.lfFaceName[i] = family[i];
  // One callback per family: the first character set only.
  struct Ctx {
    FONTENUMPROCW proc;
    LPARAM param;
    std::u16string last;
  } ctx{proc, param, {}};
  if (!proc) return 0;
  return EnumFontFamiliesExW(
      dc, &lf,
      [](const LOGFONTW* f, const TEXTMETRICW* tm, DWORD type, LPARAM p) -> int {
        auto* c = reinterpret_cast<Ctx*>(p);
        if (c->last == f->lfFaceName) return 1;
        c->last = f->lfFaceName;
        return c->proc(f, tm, type, c->param);
      },
      reinterpret_cast<LPARAM>(&ctx), 0);
}

int EnumFontsW(HDC dc, LPCWSTR face, FONTENUMPROCW proc, LPARAM param) {
  return EnumFontFamiliesW(dc, face, proc, param);
}

}  // extern "C"
