#include "pdf/page/cpdf_type1font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/graphics/ckl_fontmapper.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/page/cpdf_glyphnameindex.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"

namespace type1font_detail {

// The text of a glyph of an embedded program by the glyph's own name; 0
// when the program keeps no names or the name is unknown.
KL_UINT32 UnicodeOfGlyph(FT_Face face, FT_UInt glyph) {
  if (!FT_HAS_GLYPH_NAMES(face)) return 0;
  char name[64] = {};
  if (FT_Get_Glyph_Name(face, glyph, name, sizeof(name)) != 0 || !name[0]) return 0;
  const KL_UINT32 unicode = PDF_UnicodeFromGlyphName(name) & 0xFFFF;
  return unicode ? unicode : PDF_UnicodeFromGlyphNameBase(name);
}

}  // namespace type1font_detail

CPDF_Type1Font::CPDF_Type1Font() { font_type_ = kType1; }

KL_INT32 CPDF_Type1Font::CodeToGlyphAlt(KL_DWORD code) {
  if (code > 255 || ext_glyphs_[code] == kNoGlyph) return -1;
  return ext_glyphs_[code];
}

bool CPDF_Type1Font::LoadFontDict() {
  standard_index_ = KL_GetStandardFontIndex(base_font_);
  if (standard_index_ >= 0) {
    const CPDF_Dictionary* descriptor = font_dict_->GetDict("FontDescriptor");
    if (descriptor && descriptor->HasKey("Flags")) {
      flags_ = static_cast<KL_DWORD>(descriptor->GetInteger("Flags"));
    } else {
      flags_ = standard_index_ < 12 ? kFlagNonSymbolic : kFlagSymbolic;
    }
    default_flags_ = flags_;
    // Courier's fixed 600 stands in for missing Widths only: a file's
    // Widths rule their codes, and codes outside them take MissingWidth.
    if (standard_index_ < 4 && !font_dict_->GetArray("Widths")) {
      for (int c = 0; c < 256; ++c) SetWidth(c, 600);
    }
    if (standard_index_ == 12) {
      base_encoding_ = PDF_ENCODING_SYMBOL;
    } else if (standard_index_ == 13) {
      base_encoding_ = PDF_ENCODING_ZAPFDINGBATS;
    } else if (flags_ & kFlagNonSymbolic) {
      base_encoding_ = PDF_ENCODING_STANDARD;
    }
  }
  return LoadCommon();
}

void CPDF_Type1Font::BuildGlyphTable() {
  const FT_Face face = font_.GetFace();
  if (!face) {
    // Without a face, text is still read through the encoding.
    for (KL_DWORD c = 0; c < 256; ++c) {
      if (GetCharName(c)) unicodes_[c] = CharNameUnicode(c);
    }
    return;
  }
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  if (!font_file_ && standard_index_ < 12) {
    FT_CharMap symbol = nullptr;
    for (int i = 0; i < face->num_charmaps; ++i) {
      if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 0) {
        symbol = face->charmaps[i];
        break;
      }
    }
    if (symbol && FT_Set_Charmap(face, symbol) == 0) {
      bool found = false;
      for (KL_DWORD c = 0; c < 256; ++c) {
        for (KL_DWORD base : {0u, 0xF000u, 0xF100u, 0xF200u}) {
          const FT_UInt glyph = FT_Get_Char_Index(face, base + c);
          if (glyph) {
            glyphs_[c] = static_cast<KL_UINT16>(glyph);
            found = true;
            break;
          }
        }
      }
      if (found) {
        for (KL_DWORD c = 0; c < 256; ++c) {
          if (GetCharName(c)) unicodes_[c] = CharNameUnicode(c);
        }
        return;
      }
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (base_encoding_ == 0) base_encoding_ = PDF_ENCODING_STANDARD;
    for (KL_DWORD c = 0; c < 256; ++c) {
      const char* name = GetCharName(c);
      if (!name) continue;
      unicodes_[c] = static_cast<KL_UINT16>(CharNameUnicode(c));
      glyphs_[c] = static_cast<KL_UINT16>(FT_Get_Char_Index(face, unicodes_[c]));
      if (glyphs_[c] == 0 && strcmp(name, ".notdef") == 0) {
        unicodes_[c] = 32;
        glyphs_[c] = static_cast<KL_UINT16>(FT_Get_Char_Index(face, 32));
      }
    }
    return;
  }
  if (face->num_charmaps > 0) {
    FT_CharMap charmap = face->charmaps[0];
    if (charmap->encoding == FT_ENCODING_UNICODE) {
      charmap = face->num_charmaps > 1 ? face->charmaps[1] : nullptr;
    }
    if (charmap) FT_Set_Charmap(face, charmap);
  }
  const bool symbolic = (flags_ & kFlagSymbolic) != 0;
  CPDF_GlyphNameIndex names(face);
  for (KL_DWORD c = 0; c < 256; ++c) {
    const char* name = GetCharName(c);
    if (!name) {
      // Without names the program's own encoding places the glyphs (a font
      // that is not symbolic gets here only through UsesProgramEncoding);
      // the glyphs' names tell their text.
      if (symbolic || base_encoding_ == 0) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        glyphs_[c] = static_cast<KL_UINT16>(glyph);
        if (glyph && font_file_)
          unicodes_[c] = static_cast<KL_UINT16>(type1font_detail::UnicodeOfGlyph(face, glyph));
      }
      continue;
    }
    unicodes_[c] = static_cast<KL_UINT16>(CharNameUnicode(c));
    const FT_UInt glyph = names.Find(name);
    if (symbolic || glyph) {
      glyphs_[c] = static_cast<KL_UINT16>(glyph);
    } else if (strcmp(name, ".notdef") == 0 || strcmp(name, "space") == 0) {
      unicodes_[c] = 32;
    } else {
      glyphs_[c] = static_cast<KL_UINT16>(FT_Get_Char_Index(face, c));
    }
  }
}
