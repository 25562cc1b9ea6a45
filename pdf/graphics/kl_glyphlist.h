// Glyph names and Unicode values through the Adobe Glyph List.
#ifndef PDF_GRAPHICS_KL_GLYPHLIST_H_
#define PDF_GRAPHICS_KL_GLYPHLIST_H_

#include "base/ckl_stringview.h"
#include "base/fwd.h"
#include "base/kl_types.h"

// Set in the result of KL_GlyphNameToUnicode for a "uniXXXX" or "uXXXX[XX]"
// name that carries a suffix after a dot ("uni0041.sc"): a variant glyph of
// that character.
constexpr KL_UINT32 KL_GLYPHNAME_VARIANT = 0x80000000u;

// The Unicode value of a glyph name. "uni" and exactly four hex digits, or
// "u" and four to six hex digits, are read directly, up to a dot; anything
// after a dot adds KL_GLYPHNAME_VARIANT. Other names are looked up in the
// glyph list (case-sensitive); a name with several values gives its first.
// 0 for a name neither form knows.
KL_UINT32 KL_GlyphNameToUnicode(CKL_ByteStringView name);

// The text a glyph name stands for, in UTF-16 units into *text: the name
// up to its first dot, split at "_" into components, each read on its own
// and appended: "uni" and one or more groups of four hex digits (each a
// value outside D800-DFFF), "u" and four to six hex digits (a code point
// up to 10FFFF outside D800-DFFF), or a name of the glyph list. A component
// none of these reads adds nothing. False, *text empty, when nothing reads.
bool KL_GlyphNameToText(CKL_ByteStringView name, CKL_WideString* text);

// Writes into *name the glyph name of a Unicode value: the name of the list
// for new fonts when it has one, else the first glyph-list name of the
// value, else "uni" and four upper-case hex digits ("u" and five or six
// digits above U+FFFF). Never empty.
void KL_UnicodeToGlyphName(CKL_ByteString* name, KL_UINT32 unicode);

#endif  // PDF_GRAPHICS_KL_GLYPHLIST_H_
