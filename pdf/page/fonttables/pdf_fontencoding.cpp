#include "pdf/page/fonttables/pdf_fontencoding.h"

#include <array>
#include <string_view>

#include "pdf/graphics/kl_glyphlist.h"
#include "pdf/page/fonttables/pdf_fontencoding_imp.h"

const char* PDF_GlyphNameOfCode(KL_INT32 encoding, KL_UINT32 code) {
  if (encoding < PDF_ENCODING_WINANSI || encoding > PDF_ENCODING_PDFDOC || code > 255) {
    return nullptr;
  }
  const KL_UINT32 first_named = encoding == PDF_ENCODING_PDFDOC ? 24 : 32;
  if (code < first_named) return nullptr;
  const KL_UINT16 offset = kPDFEncodingNameOffsets[encoding - 1][code];
  return offset == 0xFFFF ? nullptr : kPDFEncodingNameBlob + offset;
}

const KL_UINT16* PDF_EncodingUnicodes(KL_INT32 encoding) {
  if (encoding < PDF_ENCODING_WINANSI || encoding > PDF_ENCODING_MS_SYMBOL) return nullptr;
  return kPDFEncodingUnicodes[encoding - 1];
}

KL_UINT32 PDF_FindCode(const KL_UINT16* table, KL_UINT32 unicode) {
  if (!table || unicode > 0xFFFF) return 0;
  for (KL_UINT32 code = 0; code < 256; ++code) {
    if (table[code] == unicode) return code;
  }
  return 0;
}

KL_UINT32 PDF_UnicodeFromCharCode(KL_UINT32 tag, KL_UINT32 code) {
  KL_INT32 encoding = 0;
  switch (tag) {
    case PDF_CHARMAP_UNICODE:
      return code & 0xFFFF;
    case PDF_CHARMAP_ADOBE_STANDARD:
      encoding = PDF_ENCODING_STANDARD;
      break;
    case PDF_CHARMAP_ADOBE_EXPERT:
      encoding = PDF_ENCODING_MACEXPERT;
      break;
    case PDF_CHARMAP_APPLE_ROMAN:
      encoding = PDF_ENCODING_MACROMAN;
      break;
    case PDF_CHARMAP_ADOBE_LATIN_1:
      encoding = PDF_ENCODING_WINANSI;
      break;
    case PDF_CHARMAP_PDFDOC:
      encoding = PDF_ENCODING_PDFDOC;
      break;
    default:
      return 0;
  }
  return PDF_EncodingUnicodes(encoding)[code & 0xFF];
}

KL_UINT32 PDF_CharCodeFromUnicode(KL_UINT32 tag, KL_UINT32 unicode) {
  KL_INT32 encoding = 0;
  switch (tag) {
    case PDF_CHARMAP_UNICODE:
      return unicode;
    case PDF_CHARMAP_ADOBE_CUSTOM:
      encoding = PDF_ENCODING_PDFDOC;
      break;
    case PDF_CHARMAP_ADOBE_EXPERT:
      encoding = PDF_ENCODING_MACEXPERT;
      break;
    case PDF_CHARMAP_ADOBE_STANDARD:
      encoding = PDF_ENCODING_STANDARD;
      break;
    case PDF_CHARMAP_APPLE_ROMAN:
      encoding = PDF_ENCODING_MACROMAN;
      break;
    case PDF_CHARMAP_ADOBE_LATIN_1:
      encoding = PDF_ENCODING_WINANSI;
      break;
    case PDF_CHARMAP_MS_SYMBOL:
      encoding = PDF_ENCODING_MS_SYMBOL;
      break;
    default:
      return 0;
  }
  return PDF_FindCode(PDF_EncodingUnicodes(encoding), unicode);
}

KL_UINT32 PDF_UnicodeFromGlyphName(CKL_ByteStringView name) { return KL_GlyphNameToUnicode(name); }

KL_UINT32 PDF_UnicodeOfEncodingGlyph(KL_INT32 encoding, KL_UINT32 code) {
  using Table =
      std::array<std::array<KL_UINT32, 256>, PDF_ENCODING_PDFDOC - PDF_ENCODING_WINANSI + 1>;
  static const Table kTables = [] {
    Table tables{};
    for (KL_INT32 e = PDF_ENCODING_WINANSI; e <= PDF_ENCODING_PDFDOC; ++e) {
      for (KL_UINT32 c = 0; c < 256; ++c) {
        if (const char* name = PDF_GlyphNameOfCode(e, c))
          tables[e - PDF_ENCODING_WINANSI][c] = PDF_UnicodeFromGlyphName(name);
      }
    }
    return tables;
  }();
  if (encoding < PDF_ENCODING_WINANSI || encoding > PDF_ENCODING_PDFDOC || code > 255) return 0;
  return kTables[encoding - PDF_ENCODING_WINANSI][code];
}

KL_UINT32 PDF_UnicodeFromGlyphNameBase(CKL_ByteStringView name) {
  const std::string_view text = name.AsStdView();
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0) return 0;
  return KL_GlyphNameToUnicode(CKL_ByteStringView(text.substr(0, dot))) & 0xFFFF;
}

KL_UINT32 PDF_UnicodeFromDingbatsName(CKL_ByteStringView name) {
  const KL_UINT16* unicodes = PDF_EncodingUnicodes(PDF_ENCODING_ZAPFDINGBATS);
  for (KL_UINT32 code = 32; code < 256; ++code) {
    const char* glyph = PDF_GlyphNameOfCode(PDF_ENCODING_ZAPFDINGBATS, code);
    if (glyph && name == CKL_ByteStringView(glyph)) return unicodes[code];
  }
  return 0;
}

CKL_ByteString PDF_GlyphNameFromUnicode(KL_UINT32 unicode) {
  CKL_ByteString name;
  KL_UnicodeToGlyphName(&name, unicode);
  return name;
}
