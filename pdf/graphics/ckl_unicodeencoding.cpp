#include "pdf/graphics/ckl_unicodeencoding.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"

namespace unicodeencoding_detail {

// Unicode of the Mac OS Roman codes 0x80 to 0xFF (below 0x80 it is ASCII).
constexpr KL_UINT16 kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// The Mac OS Roman code of a Unicode value; -1 when the set has none.
int MacRomanFromUnicode(KL_DWORD unicode) {
  if (unicode < 0x80) return static_cast<int>(unicode);
  for (int i = 0; i < 128; ++i)
    if (kMacRomanHigh[i] == unicode) return 0x80 + i;
  return -1;
}

}  // namespace unicodeencoding_detail

KL_UINT32 CKL_UnicodeEncoding::GlyphFromCharCode(KL_DWORD char_code) {
  FT_Face face = font_->GetFace();
  if (!face) return char_code;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
    return FT_Get_Char_Index(face, char_code);
  }
  const CKL_SubstFont* subst = font_->GetSubstFont();
  if (!subst || subst->charset_ != 2) {
    // A font with only the Apple Roman charmap (older TrueType fonts in
    // form resources) is looked up by the code's Mac OS Roman byte: the
    // Unicode value is no glyph index, and its widths came out empty.
    if (FT_Select_Charmap(face, FT_ENCODING_APPLE_ROMAN) == 0) {
      const int mac = unicodeencoding_detail::MacRomanFromUnicode(char_code);
      return mac < 0 ? 0 : FT_Get_Char_Index(face, static_cast<FT_ULong>(mac));
    }
    return char_code;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
    KL_UINT32 glyph = FT_Get_Char_Index(face, char_code);
    if (glyph) return glyph;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_APPLE_ROMAN) == 0) {
    return FT_Get_Char_Index(face, char_code);
  }
  return char_code;
}

CKL_WideString CKL_UnicodeEncoding::UnicodeFromCharCode(KL_DWORD char_code) const {
  return CKL_WideString(static_cast<char16_t>(char_code));
}

KL_UINT32 CKL_UnicodeEncoding::GlyphFromCharCodeEx(KL_DWORD char_code, int charmap_kind) {
  FT_Face face = font_->GetFace();
  if (!face) return char_code;
  if (charmap_kind == 1) return GlyphFromCharCode(char_code);
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  for (int i = 0; i < face->num_charmaps; ++i) {
    if (face->charmaps[i]->encoding != FT_ENCODING_UNICODE) {
      FT_Set_Charmap(face, face->charmaps[i]);
      break;
    }
  }
  return FT_Get_Char_Index(face, char_code);
}

IKL_FontEncoding* KL_CreateUnicodeEncoding(CKL_Font* font) { return new CKL_UnicodeEncoding(font); }
