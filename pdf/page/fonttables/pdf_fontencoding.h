// The predefined simple encodings: glyph names and Unicode values by encoding
// number, conversions by FreeType charmap encoding tag, and glyph-list
// lookups for the fonts.
#ifndef PDF_PAGE_FONTTABLES_PDF_FONTENCODING_H_
#define PDF_PAGE_FONTTABLES_PDF_FONTENCODING_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/kl_types.h"

// Encoding numbers.
constexpr KL_INT32 PDF_ENCODING_WINANSI = 1;
constexpr KL_INT32 PDF_ENCODING_MACROMAN = 2;
constexpr KL_INT32 PDF_ENCODING_MACEXPERT = 3;
constexpr KL_INT32 PDF_ENCODING_STANDARD = 4;
constexpr KL_INT32 PDF_ENCODING_SYMBOL = 5;
constexpr KL_INT32 PDF_ENCODING_ZAPFDINGBATS = 6;
constexpr KL_INT32 PDF_ENCODING_PDFDOC = 7;
constexpr KL_INT32 PDF_ENCODING_MS_SYMBOL = 8;

// FreeType's charmap encoding tags (FT_Encoding values): four characters,
// the first in the high byte.
constexpr KL_UINT32 PDF_CharmapTag(char a, char b, char c, char d) {
  return (KL_UINT32(KL_BYTE(a)) << 24) | (KL_UINT32(KL_BYTE(b)) << 16) |
         (KL_UINT32(KL_BYTE(c)) << 8) | KL_UINT32(KL_BYTE(d));
}
constexpr KL_UINT32 PDF_CHARMAP_UNICODE = PDF_CharmapTag('u', 'n', 'i', 'c');
constexpr KL_UINT32 PDF_CHARMAP_MS_SYMBOL = PDF_CharmapTag('s', 'y', 'm', 'b');
constexpr KL_UINT32 PDF_CHARMAP_ADOBE_STANDARD = PDF_CharmapTag('A', 'D', 'O', 'B');
constexpr KL_UINT32 PDF_CHARMAP_ADOBE_EXPERT = PDF_CharmapTag('A', 'D', 'B', 'E');
constexpr KL_UINT32 PDF_CHARMAP_ADOBE_CUSTOM = PDF_CharmapTag('A', 'D', 'B', 'C');
constexpr KL_UINT32 PDF_CHARMAP_ADOBE_LATIN_1 = PDF_CharmapTag('l', 'a', 't', '1');
constexpr KL_UINT32 PDF_CHARMAP_APPLE_ROMAN = PDF_CharmapTag('a', 'r', 'm', 'n');
// Not a FreeType tag: PDF_UnicodeFromCharCode reads PDFDocEncoding for it.
constexpr KL_UINT32 PDF_CHARMAP_PDFDOC = 7;

// Borrowed, static: the glyph name of a code in encoding 1 to 7. Null for
// other encodings, codes above 255, codes below 24 (PDFDocEncoding) or 32
// (the others), and codes without a glyph.
const char* PDF_GlyphNameOfCode(KL_INT32 encoding, KL_UINT32 code);

// Borrowed, static: the 256 Unicode values of encoding 1 to 8 (0 where a
// code has no character); null for other encodings.
const KL_UINT16* PDF_EncodingUnicodes(KL_INT32 encoding);

// The first code 0 to 255 whose value in the 256-entry table is unicode; 0
// when none is (also for a value above U+FFFF), the same answer as a value
// found at code 0.
KL_UINT32 PDF_FindCode(const KL_UINT16* table, KL_UINT32 unicode);

// The Unicode value of a code under a charmap tag: PDF_CHARMAP_UNICODE
// gives the code's low 16 bits; the Adobe standard, expert, Latin-1 and
// Apple Roman tags and PDF_CHARMAP_PDFDOC read the code's low byte in
// encodings 4, 3, 1, 2 and 7. 0 for any other tag.
KL_UINT32 PDF_UnicodeFromCharCode(KL_UINT32 tag, KL_UINT32 code);

// The code of a Unicode value under a charmap tag: PDF_CHARMAP_UNICODE
// gives the value; the Adobe custom, expert, standard, Latin-1, Apple
// Roman and Microsoft symbol tags search encodings 7, 3, 4, 1, 2 and 8
// (PDF_FindCode). 0 for any other tag.
KL_UINT32 PDF_CharCodeFromUnicode(KL_UINT32 tag, KL_UINT32 unicode);

// The glyph list lookups of the graphics engine (KL_GlyphNameToUnicode and
// KL_UnicodeToGlyphName, pdf/graphics/kl_glyphlist.h).
KL_UINT32 PDF_UnicodeFromGlyphName(CKL_ByteStringView name);
CKL_ByteString PDF_GlyphNameFromUnicode(KL_UINT32 unicode);
// PDF_UnicodeFromGlyphName of PDF_GlyphNameOfCode(encoding, code); 0 where
// that gives no name. Every font without Differences looks up the same
// names, so the answers are worked out once per process.
KL_UINT32 PDF_UnicodeOfEncodingGlyph(KL_INT32 encoding, KL_UINT32 code);
// The text of a glyph name with a variant suffix: the value of the part
// before its first dot ("zero.oldstyle" gives U+0030, "a.sc" U+0061), in
// 16 bits; 0 when the name has no such part or the part is unknown.
KL_UINT32 PDF_UnicodeFromGlyphNameBase(CKL_ByteStringView name);
// The text of a glyph name of the ZapfDingbats font ("a71" gives U+25A0),
// names the glyph list does not hold; 0 for any other name.
KL_UINT32 PDF_UnicodeFromDingbatsName(CKL_ByteStringView name);

#endif  // PDF_PAGE_FONTTABLES_PDF_FONTENCODING_H_
