#include "markup/comments/summary/creader_summaryfontprovider.h"

#include "markup/comments/fonts/reader_commentfonts.h"
#include "pdf/page/cpdf_font.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/cpwl_systemhandle.h"

namespace summaryfontprovider_detail {

struct CharsetRange {
  uint16_t low;
  uint16_t high;
  int32_t charset;
};
constexpr CharsetRange kCharsetRanges[] = {
    {0x4E00, 0x9FA5, PWL_CHARSET_GB2312},     {0xE7C7, 0xE7F3, PWL_CHARSET_GB2312},
    {0x3000, 0x303F, PWL_CHARSET_GB2312},     {0x2000, 0x206F, PWL_CHARSET_GB2312},
    {0x3040, 0x309F, PWL_CHARSET_SHIFTJIS},   {0x30A0, 0x30FF, PWL_CHARSET_SHIFTJIS},
    {0x31F0, 0x31FF, PWL_CHARSET_SHIFTJIS},   {0xFF00, 0xFFEF, PWL_CHARSET_SHIFTJIS},
    {0xAC00, 0xD7AF, PWL_CHARSET_HANGUL},     {0x1100, 0x11FF, PWL_CHARSET_HANGUL},
    {0x3130, 0x318F, PWL_CHARSET_HANGUL},     {0x0E00, 0x0E7F, PWL_CHARSET_THAI},
    {0x0370, 0x03FF, PWL_CHARSET_GREEK},      {0x1F00, 0x1FFF, PWL_CHARSET_GREEK},
    {0x0600, 0x06FF, PWL_CHARSET_ARABIC},     {0xFB50, 0xFEFC, PWL_CHARSET_ARABIC},
    {0x0590, 0x05FF, PWL_CHARSET_HEBREW},     {0x0400, 0x04FF, PWL_CHARSET_RUSSIAN},
    {0x0100, 0x024F, PWL_CHARSET_EASTEUROPE}, {0x1E00, 0x1EFF, PWL_CHARSET_VIETNAMESE},
};

bool FontServes(CPDF_Font* font, KL_WORD character) {
  if (!font) return false;
  if (!font->HasUnicodeMapping()) return character < 255;
  const KL_INT32 code = font->GetCodeForUnicode(character);
  if (code < 0) return false;
  const CKL_WideString back = font->GetUnicodeForCode(static_cast<KL_DWORD>(code));
  return back.GetLength() == 1 && back[0] == character;
}

}  // namespace summaryfontprovider_detail

int32_t Reader_CharsetForUnicode(uint16_t character) {
  if (character < 0x7F) return PWL_CHARSET_ANSI;
  for (const auto& range : summaryfontprovider_detail::kCharsetRanges) {
    if (character >= range.low && character <= range.high) return range.charset;
  }
  return PWL_CHARSET_ANSI;
}

CReader_SummaryFontProvider::CReader_SummaryFontProvider(CPDF_Document* document, CPDF_Font* font1,
                                                         CPDF_Font* font2, CPDF_Font* font3,
                                                         CPDF_Font* font4,
                                                         CPWL_SystemHandle* system)
    : document_(document), system_(system) {
  for (CPDF_Font* font : {font1, font2, font3, font4}) {
    if (font) fonts_.push_back(font);
  }
}

CPDF_Font* CReader_SummaryFontProvider::FontAt(KL_INT32 index) {
  if (index < 0 || index >= FontCount()) return nullptr;
  return fonts_[static_cast<size_t>(index)];
}

CKL_ByteString CReader_SummaryFontProvider::FontAliasAt(KL_INT32 /*index*/) {
  return CKL_ByteString();
}

KL_INT32 CReader_SummaryFontProvider::FontIndexForChar(KL_WORD character, KL_INT32 /*charset*/,
                                                       KL_INT32 /*preferred_index*/) {
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (summaryfontprovider_detail::FontServes(fonts_[i], character))
      return static_cast<KL_INT32>(i);
  }
  const int32_t charset = Reader_CharsetForUnicode(character);
  CKL_ByteString name = CPWL_FontResolver::DefaultFaceForCharset(charset);
  if (name.IsEmpty() && system_) name = system_->GetNativeFaceName(charset);
  if (name.IsEmpty() || !document_) return -1;
  CPDF_Font* font = Reader_AddStandardFont(document_, name);
  if (!font) font = Reader_AddSystemFont(document_, name, charset);
  if (!font) return -1;
  fonts_.push_back(font);
  return FontCount() - 1;
}

KL_INT32 CReader_SummaryFontProvider::CodeForChar(KL_INT32 /*font_index*/, KL_WORD /*character*/) {
  return -1;
}

KL_INT32 CReader_SummaryFontProvider::CharsetForChar(KL_WORD character, KL_INT32 current_charset) {
  if (character < 127) return PWL_CHARSET_ANSI;
  if (current_charset == PWL_CHARSET_DEFAULT) return Reader_CharsetForUnicode(character);
  return current_charset;
}
