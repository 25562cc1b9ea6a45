// Form fonts: the fonts of an AcroForm's default resources ("DR" "Font"),
// the AcroForm defaults, resource names not yet in use, and font
// dictionaries made in the document from a standard font, an installed
// face or the preferred face of a character set. Character sets are
// Windows charset numbers (0 ANSI, 1 default, 2 symbol, 128 Shift-JIS, 129
// Hangul, 134 GB2312, 136 Big5 ...).
//
// A "Font" entry counts as a form font only when its value, references
// resolved, is a dictionary whose "Type" is "Font"; every lookup passes
// over other entries. Lookups answer the first match in the dictionary's
// order. The AcroForm arguments passed by reference are created (with
// PDF_InitInteractiveFormDict's defaults) when null.
#ifndef PDF_INTERACTIVE_PDF_FORMFONTS_H_
#define PDF_INTERACTIVE_PDF_FORMFONTS_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_Font;
struct KL_LOGFONT;

// Stock fonts of PDF_GetStockFontInfo.
constexpr KL_INT32 PDF_STOCK_SYSTEM_FONT = 13;
constexpr KL_INT32 PDF_STOCK_DEFAULT_GUI_FONT = 17;
// The charset that matches any face.
constexpr KL_INT32 PDF_CHARSET_ANY = 255;

// Creates the AcroForm (indirect, under the catalog's "AcroForm") when null
// and gives it "DR" fonts and a "DA" when missing.
void PDF_InitInteractiveFormDict(CPDF_Dictionary*& form_dict, CPDF_Document* document);

KL_INT32 PDF_CountFormFontResources(const CPDF_Dictionary* form_dict);
CPDF_Font* PDF_GetFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                   KL_INT32 index, CKL_ByteString& name);
// The name may hold "#xx" escapes.
CPDF_Font* PDF_GetFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                   const CKL_ByteString& name);
// The font whose base font name without spaces equals the name as given.
CPDF_Font* PDF_GetFormFontResourceByName(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                         const CKL_ByteString& base_name, CKL_ByteString& name);
// The font whose substitute face has the charset.
CPDF_Font* PDF_GetNativeFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                         KL_INT32 charset, CKL_ByteString& name);
// The default form font when its substitute has the system charset, else
// the lookup by the system charset.
CPDF_Font* PDF_GetNativeFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                         CKL_ByteString& name);
bool PDF_FindFormFontResource(const CPDF_Dictionary* form_dict, const CPDF_Font* font,
                              CKL_ByteString& name);
// Spaces are removed from the base name before comparing.
bool PDF_FindFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                              CKL_ByteString base_name, CPDF_Font*& font, CKL_ByteString& name);
// Borrowed: the form's "DR" "Font" dictionary, made (with "DR") when
// missing; null when it cannot be made.
CPDF_Dictionary* PDF_MakeFormFontDict(CPDF_Dictionary* form_dict);
// Adds a reference to the font's dictionary under a new name made from the
// name (or the base font name when empty), spaces removed; a font already
// there keeps its name.
void PDF_AddFormFontResource(CPDF_Dictionary*& form_dict, CPDF_Document* document,
                             const CPDF_Font* font, CKL_ByteString& name);
// Finds or adds the preferred font of the charset.
CPDF_Font* PDF_AddNativeFormFontResource(CPDF_Dictionary*& form_dict, CPDF_Document* document,
                                         KL_INT32 charset, CKL_ByteString& name);
CPDF_Font* PDF_AddNativeFormFontResource(CPDF_Dictionary*& form_dict, CPDF_Document* document,
                                         CKL_ByteString& name);
void PDF_RemoveFormFontResource(CPDF_Dictionary* form_dict, const CPDF_Font* font);
void PDF_RemoveFormFontResource(CPDF_Dictionary* form_dict, const CKL_ByteString& name);
// The font the AcroForm "DA" names.
CPDF_Font* PDF_GetDefaultFormFontResource(const CPDF_Dictionary* form_dict,
                                          CPDF_Document* document);
// Rewrites the "DA" font to the font's resource name, keeping the size;
// nothing when the font is no form font.
void PDF_SetDefaultFormFontResource(CPDF_Dictionary*& form_dict, CPDF_Document* document,
                                    const CPDF_Font* font);

// The charset of the system code page (KL_GetSystemCodePage).
KL_INT32 PDF_GetSystemCharset();
// "Helvetica" for charset 0; else the family of the first installed face of
// the candidates for the charset (copied into log_font when given), empty
// when none.
CKL_ByteString PDF_GetNativeFontName(KL_INT32 charset, KL_LOGFONT* log_font);
CKL_ByteString PDF_GetSystemNativeFontName(KL_LOGFONT* log_font);
// Replaces the record by the first installed scalable SFNT face whose
// family equals its face name (ignoring ASCII case; any face for an empty
// name) and that covers its charset. False when none does.
bool PDF_FindTrueTypeFace(KL_LOGFONT& log_font);
bool PDF_FindTrueTypeFaceByName(KL_INT32 charset, KL_INT32 pitch_family, const char* face_name,
                                KL_LOGFONT& log_font);
// The stock font's record (fontconfig's "sans-serif" with the system
// charset); true when its charset is the one asked or that is 255.
bool PDF_GetStockFontInfo(KL_INT32 stock_object, KL_INT32 charset, KL_LOGFONT& log_font);

// Font dictionaries made in the document and loaded; null for a null
// document or when no font can be made.
CPDF_Font* PDF_AddDefaultGUIFont(CPDF_Document* document);
CPDF_Font* PDF_AddWindowsFormFont(CPDF_Document* document, const CKL_ByteString& face_name,
                                  KL_INT32 charset);
CPDF_Font* PDF_AddWindowsFormFontW(CPDF_Document* document, const CKL_WideString& face_name,
                                   KL_INT32 charset);
CPDF_Font* PDF_AddStandardFormFont(CPDF_Document* document, const CKL_ByteString& name);
CPDF_Font* PDF_AddNativeFormFont(KL_INT32 charset, CPDF_Document* document);
CPDF_Font* PDF_AddNativeFormFont(CPDF_Document* document);

#endif  // PDF_INTERACTIVE_PDF_FORMFONTS_H_
