#include "pdf/page/cpdf_truetypefont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"

namespace truetypefont_detail {

bool SelectCmap(FT_Face face, int platform, int encoding) {
  for (int i = 0; i < face->num_charmaps; ++i) {
    if (face->charmaps[i]->platform_id == platform && face->charmaps[i]->encoding_id == encoding) {
      return FT_Set_Charmap(face, face->charmaps[i]) == 0;
    }
  }
  return false;
}

// The first glyph of c in the Microsoft symbol area's four pages.
FT_UInt SymbolGlyph(FT_Face face, KL_DWORD c) {
  for (KL_DWORD base : {0u, 0xF000u, 0xF100u, 0xF200u}) {
    if (const FT_UInt glyph = FT_Get_Char_Index(face, base + c)) return glyph;
  }
  return 0;
}

enum class Cmap { kNone, kMsUnicode, kMacRoman, kMsSymbol };

// The glyph an embedded program gives a Differences name: by the name's
// character in the selected cmap (a Mac Roman cmap holds the character's Mac
// Roman code), else by the glyph's own name; 0 when neither places it.
FT_UInt NamedGlyph(FT_Face face, const char* name, KL_UINT32 unicode, bool mac_roman) {
  FT_UInt glyph = 0;
  if (unicode) {
    const KL_UINT32 code =
        mac_roman ? PDF_CharCodeFromUnicode(PDF_CHARMAP_APPLE_ROMAN, unicode) : unicode;
    if (code) glyph = FT_Get_Char_Index(face, code);
  }
  if (!glyph) glyph = FT_Get_Name_Index(face, const_cast<char*>(name));
  return glyph;
}

}  // namespace truetypefont_detail

CPDF_TrueTypeFont::CPDF_TrueTypeFont() { font_type_ = kTrueType; }

bool CPDF_TrueTypeFont::LoadFontDict() { return LoadCommon(); }

void CPDF_TrueTypeFont::BuildGlyphTable() {
  using namespace truetypefont_detail;
  const FT_Face face = font_.GetFace();
  if (!face) {
    for (KL_DWORD c = 0; c < 256; ++c) {
      if (GetCharName(c)) unicodes_[c] = CharNameUnicode(c);
    }
    return;
  }
  // Substitute faces are shared with other fonts through the font
  // manager's cache, so even the charmap choice runs under the lock.
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  const auto differences_name = [this](KL_DWORD c) -> const char* {
    return char_names_ && !char_names_[c].IsEmpty() ? static_cast<const char*>(char_names_[c])
                                                    : nullptr;
  };
  // A font flagged both symbolic and non-symbolic that names no encoding has
  // no glyph names to look up: its codes go through its own cmap instead.
  const bool nonsymbolic = (flags_ & kFlagNonSymbolic) != 0 && base_encoding_ != 0;
  if (((base_encoding_ == PDF_ENCODING_WINANSI || base_encoding_ == PDF_ENCODING_MACROMAN) &&
       !had_differences_) ||
      nonsymbolic) {
    Cmap cmap = Cmap::kNone;
    if (SelectCmap(face, 3, 1)) {
      cmap = Cmap::kMsUnicode;
    } else if (nonsymbolic) {
      if (SelectCmap(face, 1, 0)) {
        cmap = Cmap::kMacRoman;
      } else if (SelectCmap(face, 3, 0)) {
        cmap = Cmap::kMsSymbol;
      }
    } else if (SelectCmap(face, 3, 0)) {
      cmap = Cmap::kMsSymbol;
    } else if (SelectCmap(face, 1, 0)) {
      cmap = Cmap::kMacRoman;
    }
    for (KL_DWORD c = 0; c < 256; ++c) {
      const char* name = GetCharName(c);
      if (!name) {
        // A code its encoding leaves unnamed (as in a subset flagged
        // non-symbolic by mistake) can still reach an embedded program's
        // glyph through the cmap.
        FT_UInt glyph = 0;
        if (font_file_ && cmap == Cmap::kMsSymbol) {
          glyph = SymbolGlyph(face, c);
        } else if (font_file_ && cmap != Cmap::kNone) {
          glyph = FT_Get_Char_Index(face, c);
        }
        glyphs_[c] = font_file_ ? static_cast<KL_UINT16>(glyph) : kNoGlyph;
        continue;
      }
      const KL_UINT32 unicode = CharNameUnicode(c) & 0xFFFF;
      unicodes_[c] = static_cast<KL_UINT16>(unicode);
      FT_UInt glyph = 0;
      if (cmap == Cmap::kMsSymbol) {
        glyph = SymbolGlyph(face, c);
      } else if (unicode) {
        if (cmap == Cmap::kMsUnicode) {
          glyph = FT_Get_Char_Index(face, unicode);
        } else if (cmap == Cmap::kMacRoman) {
          const KL_UINT32 mac = PDF_CharCodeFromUnicode(PDF_CHARMAP_APPLE_ROMAN, unicode);
          glyph =
              mac ? FT_Get_Char_Index(face, mac) : FT_Get_Name_Index(face, const_cast<char*>(name));
        }
      }
      if (!glyph) {
        if (strcmp(name, ".notdef") == 0) {
          glyph = FT_Get_Char_Index(face, 32);
        } else {
          glyph = FT_Get_Name_Index(face, const_cast<char*>(name));
          if (!glyph) glyph = FT_Get_Char_Index(face, c);
        }
      }
      glyphs_[c] = static_cast<KL_UINT16>(glyph);
    }
    return;
  }
  if (SelectCmap(face, 3, 0)) {
    bool found = false;
    for (KL_DWORD c = 0; c < 256; ++c) {
      const FT_UInt glyph = SymbolGlyph(face, c);
      glyphs_[c] = static_cast<KL_UINT16>(glyph);
      if (glyph) found = true;
    }
    if (found) {
      if (base_encoding_) {
        for (KL_DWORD c = 0; c < 256; ++c) {
          if (GetCharName(c)) unicodes_[c] = CharNameUnicode(c);
        }
      } else if (SelectCmap(face, 1, 0)) {
        for (KL_DWORD c = 0; c < 256; ++c) {
          unicodes_[c] =
              static_cast<KL_UINT16>(PDF_UnicodeFromCharCode(PDF_CHARMAP_APPLE_ROMAN, c));
        }
      }
      return;
    }
  }
  if (SelectCmap(face, 1, 0)) {
    bool found = false;
    for (KL_DWORD c = 0; c < 256; ++c) {
      // As through a Unicode cmap, a Differences name of an embedded
      // program places its code ahead of the code itself.
      const char* name = font_file_ ? differences_name(c) : nullptr;
      const KL_UINT32 unicode = name ? PDF_UnicodeFromGlyphName(name) & 0xFFFF : 0;
      FT_UInt glyph = name ? NamedGlyph(face, name, unicode, true) : 0;
      if (!glyph) glyph = FT_Get_Char_Index(face, c);
      glyphs_[c] = static_cast<KL_UINT16>(glyph);
      unicodes_[c] = static_cast<KL_UINT16>(
          unicode ? unicode : PDF_UnicodeFromCharCode(PDF_CHARMAP_APPLE_ROMAN, c));
      if (glyph) found = true;
    }
    if (font_file_ || found) return;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
    const KL_UINT16* base_table = PDF_EncodingUnicodes(base_encoding_);
    bool found = false;
    for (KL_DWORD c = 0; c < 256; ++c) {
      const char* name = differences_name(c);
      KL_UINT32 unicode = name ? PDF_UnicodeFromGlyphName(name) & 0xFFFF : 0;
      FT_UInt glyph = 0;
      if (font_file_) {
        // A Differences name of an embedded program picks its glyph by the
        // name's character or the glyph's own name; a code without a usable
        // name is read as the character it is.
        if (name) glyph = NamedGlyph(face, name, unicode, false);
        if (!unicode) unicode = c;
        if (!glyph) glyph = FT_Get_Char_Index(face, c);
      } else {
        if (!name && base_table) unicode = base_table[c];
        glyph = FT_Get_Char_Index(face, unicode);
      }
      unicodes_[c] = static_cast<KL_UINT16>(unicode);
      glyphs_[c] = static_cast<KL_UINT16>(glyph);
      if (glyph) found = true;
    }
    if (found) return;
  }
  for (KL_DWORD c = 0; c < 256; ++c) glyphs_[c] = static_cast<KL_UINT16>(c);
}
