// Font names of free text annotations: the base-14 families found in a
// font name, base-14 names composed from a family with bold and italic,
// names matched against the comment toolbar's font list, and the PDF fonts
// a name resolves to in a document (registered in the form's "DR").
#ifndef MARKUP_TYPES_FREETEXT_READER_FREETEXTFONTS_H_
#define MARKUP_TYPES_FREETEXT_READER_FREETEXTFONTS_H_

#include "base/ckl_bytestring.h"

class CPDF_Font;
class CReader_App;
class CReader_Document;
class CReader_FontNameList;

// Courier, Helvetica or Times inside the name (found as substrings,
// case-sensitively); "Courier New" and "Times New Roman" are not.
bool Reader_IsStandardFontName(const CKL_ByteString& name);
// "Courier", "Helvetica", "Symbol", "Times Roman" or "ZapfDingbats";
// family is written only when the answer is true.
bool Reader_GetStandardFontFamily(const CKL_ByteString& name, CKL_ByteString& family);
// A base-14 family and "-Bold" in the name.
bool Reader_IsBoldStandardFont(const CKL_ByteString& name);
// A base-14 family and a name ending in "Italic" or "Oblique".
bool Reader_IsItalicStandardFont(const CKL_ByteString& name);
// "Helvetica-BoldOblique", "Times-Italic" ... from a family of
// Reader_GetStandardFontFamily.
CKL_ByteString Reader_ComposeStandardFontName(const CKL_ByteString& family, bool bold, bool italic);

// The alternate name of the list's pair whose list name equals the name
// once blanks and hyphens are removed from both (a later match wins); the
// name unchanged without a match or a list.
CKL_ByteString Reader_MatchFontNameInList(CReader_FontNameList* list, const CKL_ByteString& name);
// The same over the Toolbar module's font name list.
CKL_ByteString Reader_MatchToolbarFontName(CReader_App* app, const CKL_ByteString& name);

// The document's font for the name: the form's "DR" font of that base font
// name, else a font made in the document (a base-14 name as a built-in
// Type 1 font, any other a system font of the ANSI code page's character
// set), which joins "DR"/"Font" when the document has a form.
// resource_name is the name the font is known by in "DR" (the given name
// when it is not there). Borrowed from the document's font cache; null
// when none can be made. New fonts are made over the application's system
// handle.
CPDF_Font* Reader_ResolveFreeTextFont(CReader_Document* document, const CKL_ByteString& name,
                                      CKL_ByteString& resource_name);

// (ascent - descent) * size / 1000; 0 for a null font.
float Reader_GetFontLineHeight(CPDF_Font* font, float size);

// The name with its "#xx" escapes decoded and a leading slash dropped.
CKL_ByteString Reader_DecodeFontResourceName(const CKL_ByteString& name);

#endif  // MARKUP_TYPES_FREETEXT_READER_FREETEXTFONTS_H_
