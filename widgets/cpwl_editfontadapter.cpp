#include "widgets/cpwl_editfontadapter.h"

#include "pdf/page/cpdf_font.h"
#include "widgets/cpwl_fontprovider.h"

KL_INT32 CPWL_EditFontAdapter::GetCharWidth(KL_INT32 font_index, KL_WORD character,
                                            KL_INT32 /*style*/) {
  CPDF_Font* font = provider_ ? provider_->FontAt(font_index) : nullptr;
  if (!font) return 0;
  const KL_INT32 code = font->HasUnicodeMapping() ? font->GetCodeForUnicode(character)
                                                  : provider_->CodeForChar(font_index, character);
  if (code < 0) return 0;
  return font->CodeAdvance(static_cast<KL_DWORD>(code), 0);
}

KL_INT32 CPWL_EditFontAdapter::GetTypeAscent(KL_INT32 font_index) {
  CPDF_Font* font = provider_ ? provider_->FontAt(font_index) : nullptr;
  return font ? font->GetAscent() : 0;
}

KL_INT32 CPWL_EditFontAdapter::GetTypeDescent(KL_INT32 font_index) {
  CPDF_Font* font = provider_ ? provider_->FontAt(font_index) : nullptr;
  return font ? font->GetDescent() : 0;
}

KL_INT32 CPWL_EditFontAdapter::GetCharFontIndex(KL_WORD character, KL_INT32 charset,
                                                KL_INT32 preferred_index) {
  return provider_ ? provider_->FontIndexForChar(character, charset, preferred_index) : -1;
}

KL_BOOL CPWL_EditFontAdapter::IsLatinChar(KL_WORD character) {
  return character == 0x27 || character == 0x2D || (character >= 'A' && character <= 'Z') ||
         (character >= 'a' && character <= 'z') || (character >= 0xC0 && character <= 0x2AF);
}
