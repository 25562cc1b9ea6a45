// Portable font names of comment appearances in FDF files. The "DA" of a
// free text comment names its font by a resource name of its page ("F3"),
// which means nothing in another document: on export the name becomes a
// short standard name ("Helv", "TiBI" ...) or the face name of an installed
// font; on import it becomes a font of the target page again, the page's
// own tagged font of that name or a newly added one. All names are bytes.
#ifndef MARKUP_COMMENTS_FONTS_READER_FDFFONTNAMES_H_
#define MARKUP_COMMENTS_FONTS_READER_FDFFONTNAMES_H_

#include <cstdint>

#include "base/ckl_bytestring.h"

class CReader_App;
class CReader_FontNameList;
class IReader_Document;

namespace comment_fdf_fonts {

// Strips the style endings of a base font name ("-BoldItalic",
// "-ItalicBold", "-BoldOblique", "-ObliqueBold", "-Bold", "-Italic",
// "-Oblique", in that order, each on what the ones before left); "Times"
// and "Times-Roman" become "Times Roman".
void NormaliseBaseFont(const CKL_ByteString& base_font, CKL_ByteString& family, bool& bold,
                       bool& italic);
// The short standard name of the family and style ("Cour", "HeBO", "TiIt",
// "Symb", "ZaDb" ...); empty for a family outside the five.
CKL_ByteString ShortName(const CKL_ByteString& family, bool bold, bool italic);
// The family of a short name (by its first two characters or as a whole)
// followed by the style suffix of its last two ("Bo" "-Bold", "Ob"
// "-Oblique", "It" "-Italic", "BO" "-BoldOblique", "BI" "-BoldItalic").
CKL_ByteString LongName(const CKL_ByteString& short_name);
// "Courier", "Helvetica", "Symbol", "Times Roman" or "ZapfDingbats".
bool IsStandardFamily(const CKL_ByteString& name);

// The face name of the first entry of the list whose face name, else
// display name, equals name, blanks and hyphens removed everywhere. Without
// a match: the entry of the face the window system draws "Arial" with,
// else the list's first entry; name itself for an empty or missing list.
CKL_ByteString FindInstalledFont(CReader_FontNameList* list, const CKL_ByteString& name);
// The same over the font list of the comment property bars (the toolbar
// module's).
CKL_ByteString FindInstalledFont(CReader_App* app, const CKL_ByteString& name);

// The portable name of the "DA" font name of a comment on the page: the
// short name of a standard family, else an installed face's name. A name
// that the page's "Font" resources do not list is kept unchanged.
CKL_ByteString MapFontForExport(CReader_App* app, IReader_Document* document,
                                const CKL_ByteString& name, int32_t page_index);
// The resource name of a font of the page for a portable name: the page's
// tagged font of that base name, else a standard or installed font added
// to the document and listed in the page's resources. The name unchanged
// without the page; empty when no font could be added.
CKL_ByteString MapFontForImport(CReader_App* app, IReader_Document* document,
                                const CKL_ByteString& name, int32_t page_index);

}  // namespace comment_fdf_fonts

#endif  // MARKUP_COMMENTS_FONTS_READER_FDFFONTNAMES_H_
