#include "pdf/graphics/ckl_unicodeencoding.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/ckl_fontmgr.h"

KL_UINT32 CKL_UnicodeEncoding::GlyphFromCharCode(KL_DWORD char_code) {
  FT_Face face = font_->GetFace();
  if (!face) return char_code;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
    return FT_Get_Char_Index(face, char_code);
  }
  const CKL_SubstFont* subst = font_->GetSubstFont();
  if (!subst || subst->charset_ != 2) return char_code;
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
