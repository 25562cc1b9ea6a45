// Fonts inside PDF documents for comment appearances and comment summaries:
// a standard 14 font or an installed face added to a document, listed under
// a resource name in a page's "Font" resources, and found again later.
// Fonts the program adds carry the integer "KlTag" 1 in their dictionary,
// so that they can be told from the document's own fonts and reused.
#ifndef MARKUP_COMMENTS_FONTS_READER_COMMENTFONTS_H_
#define MARKUP_COMMENTS_FONTS_READER_COMMENTFONTS_H_

#include <cstdint>

#include "base/ckl_bytestring.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Font;
class CPDF_Page;

// The charset argument of Reader_AddSystemFont that lets it choose.
inline constexpr int32_t kCommentFontChooseCharset = 255;

// Borrowed: the "Resources" dictionary of the page dictionary, else of its
// nearest ancestor through "Parent"; null when none has one or without a
// page.
CPDF_Dictionary* Reader_FindResourcesDict(const CPDF_Page* page);

// Whether the font's dictionary holds the integer "KlTag" 1 (any other
// value, or none, marks a font the program did not add). False for null.
bool Reader_HasOwnFontTag(const CPDF_Font* font);
// Writes "KlTag" 1 into the font's dictionary; nothing for null.
void Reader_SetOwnFontTag(CPDF_Font* font);

// A name not yet taken in the resources' category dictionary: the base name
// (empty: the category's prefix "GS", "CS", "ZiTi" or "Res") cut or padded
// with position digits to length characters, then lengthened one character
// at a time while taken. Resources may be null (nothing is taken).
CKL_ByteString Reader_MakeResourceName(const CPDF_Dictionary* resources,
                                       const CKL_ByteString& category, int32_t length,
                                       const CKL_ByteString& base_name);

// The key under which the page's "Font" resources list the font's
// dictionary itself or one equal to it key by key; false (name unchanged)
// when none does.
bool Reader_FindFontResourceName(const CPDF_Page* page, const CPDF_Font* font,
                                 CKL_ByteString& name);

// A font of the page's "Font" resources that the program added and whose
// base font equals name, blanks and hyphens removed on both sides. Borrowed:
// the font, from the document's font cache. False (font null) when none.
bool Reader_FindTaggedFont(const CPDF_Page* page, const CKL_ByteString& name, CPDF_Font*& font,
                           CKL_ByteString& resource_name);

// Lists the font (an indirect font dictionary of the page's document) in
// the page's "Font" resources, making "Resources" and "Font" when missing,
// under a new name grown from name (4 characters); name becomes the key
// used. A font already listed keeps its key and nothing is added. False
// without page or font.
bool Reader_AddFontResource(const CPDF_Page* page, CPDF_Font* font, CKL_ByteString& name);

// Borrowed: the built-in Type 1 font of that standard name (WinAnsi Unicode
// values, none for "ZapfDingbats"), tagged; null for a name outside the
// standard 14 or without page data.
CPDF_Font* Reader_AddStandardFont(CPDF_Document* document, const CKL_ByteString& name);

// Borrowed: an installed face of that name ("Face", "Face-Bold",
// "Face,Italic" ...) added to the document and tagged; charset
// kCommentFontChooseCharset chooses as Reader_ChooseFontCharset. Null for a
// fixed-pitch face, a face that cannot be made or without a document.
CPDF_Font* Reader_AddSystemFont(CPDF_Document* document, const CKL_ByteString& name,
                                int32_t charset);
// The charset Reader_AddSystemFont uses for kCommentFontChooseCharset: the
// system code page's when the face offers it, else ANSI (0), else SYMBOL
// (2), else DEFAULT (1). Any other charset is answered unchanged.
int32_t Reader_ChooseFontCharset(const CKL_ByteString& face, int32_t charset);

// Splits a font name into face, bold and italic by its ending ("-Bold",
// ",Bold", "-Italic", ",Italic", "-Oblique", "-BoldItalic", ",BoldItalic",
// "-BoldOblique"; case ignored); the face "Times" or "Times-Roman" becomes
// "Times Roman".
void Reader_ParseFontName(const CKL_ByteString& name, CKL_ByteString& face, bool& bold,
                          bool& italic);

// Whether the installed face (enumerated on the screen with any charset)
// offers the charset.
bool Reader_FaceSupportsCharset(const CKL_ByteString& face, int32_t charset);

#endif  // MARKUP_COMMENTS_FONTS_READER_COMMENTFONTS_H_
