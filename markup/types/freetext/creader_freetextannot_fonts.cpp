// The fonts of a free text annotation's default appearance and appearance
// resources.
#include "markup/base/creader_defaultappearance.h"
#include "markup/types/freetext/creader_freetextannot.h"
#include "markup/types/freetext/reader_freetextfonts.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_font.h"

namespace freetextannot_fonts_detail {

// Borrowed: "AP"/"N"/"Resources"/"Font" of the dictionary, or null.
CPDF_Dictionary* AppearanceFonts(CPDF_Dictionary* dict) {
  CPDF_Dictionary* ap = dict ? dict->GetDict("AP") : nullptr;
  CPDF_Stream* normal = ap ? ap->GetStream("N") : nullptr;
  CPDF_Dictionary* stream_dict = normal ? normal->GetDict() : nullptr;
  CPDF_Dictionary* resources = stream_dict ? stream_dict->GetDict("Resources") : nullptr;
  return resources ? resources->GetDict("Font") : nullptr;
}

}  // namespace freetextannot_fonts_detail

using namespace freetextannot_fonts_detail;

CPDF_Font* CReader_FreeTextAnnot::GetDAFont(CKL_ByteString& name) {
  CPDF_Dictionary* dict = GetAnnotDict();
  CPDF_Document* document = GetPDFDocument();
  if (!dict || !document || !dict->HasKey("DA")) return nullptr;
  CReader_DefaultAppearance da(dict->GetString("DA"));
  name = Reader_DecodeFontResourceName(da.GetOperand("Tf", 2, 0));
  CPDF_Dictionary* font_dict = nullptr;
  CPDF_Dictionary* dr = dict->GetDict("DR");
  CPDF_Dictionary* dr_fonts = dr ? dr->GetDict("Font") : nullptr;
  if (dr_fonts) font_dict = dr_fonts->GetDict(name);
  if (!font_dict) {
    if (CPDF_Dictionary* fonts = AppearanceFonts(dict)) {
      font_dict = fonts->GetDict(Reader_DecodeFontResourceName(name));
      if (!font_dict) {
        KL_POSITION position = fonts->FirstPosition();
        if (position) {
          CKL_ByteString key;
          CPDF_Object* value = fonts->NextEntry(position, key);
          CPDF_Object* resolved = value ? value->Resolve() : nullptr;
          if (resolved && resolved->IsDictionary()) {
            font_dict = resolved->AsDictionary();
            name = key;
          }
        }
      }
    }
  }
  return font_dict ? document->GetFontForDict(font_dict) : nullptr;
}

CPDF_Font* CReader_FreeTextAnnot::FindAppearanceFont(const CKL_ByteString& base_font,
                                                     CKL_ByteString& key) {
  CPDF_Document* document = GetPDFDocument();
  CPDF_Dictionary* fonts = document ? AppearanceFonts(GetAnnotDict()) : nullptr;
  if (!fonts) return nullptr;
  KL_POSITION position = fonts->FirstPosition();
  while (position) {
    CKL_ByteString entry_key;
    CPDF_Object* value = fonts->NextEntry(position, entry_key);
    CPDF_Object* resolved = value ? value->Resolve() : nullptr;
    if (!resolved || !resolved->IsDictionary()) continue;
    CPDF_Font* font = document->GetFontForDict(resolved->AsDictionary());
    if (font && font->GetBaseFont() == base_font) {
      key = entry_key;
      return font;
    }
  }
  return nullptr;
}
