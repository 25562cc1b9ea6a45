#include "pdf/interactive/pdf_formfonts.h"

#include <cstring>

#include "base/kl_encoding.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/graphics/kl_logfont.h"
#include "pdf/graphics/kl_systemfaces.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/fonttables/pdf_fontencoding.h"

namespace formfonts_detail {

// The DR "Font" dictionary, or null.
CPDF_Dictionary* FontsOf(const CPDF_Dictionary* form_dict) {
  const CPDF_Dictionary* dr = form_dict ? form_dict->GetDict("DR") : nullptr;
  return dr ? dr->GetDict("Font") : nullptr;
}

// The entry's font dictionary when it is a form font, else null.
CPDF_Dictionary* FormFontDict(CPDF_Object* value) {
  const CPDF_Object* resolved = value ? value->Resolve() : nullptr;
  if (!resolved || resolved->GetType() == CPDF_Object::kStream) return nullptr;
  CPDF_Dictionary* dict = resolved->GetDict();
  if (!dict) return nullptr;
  return dict->GetString("Type") == "Font" ? dict : nullptr;
}

CKL_ByteString WithoutSpaces(const CKL_ByteString& name) {
  CKL_ByteString out;
  for (int i = 0; i < name.GetLength(); ++i)
    if (name[i] != ' ') out += name[i];
  return out;
}

// Calls visit(key, font dictionary) for each form font in order until it
// answers true; returns whether one did.
template <typename Visit>
bool ForEachFormFont(const CPDF_Dictionary* form_dict, Visit visit) {
  const CPDF_Dictionary* fonts = FontsOf(form_dict);
  if (!fonts) return false;
  KL_POSITION position = fonts->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = fonts->NextEntry(position, key);
    CPDF_Dictionary* dict = FormFontDict(value);
    if (dict && visit(key, dict)) return true;
  }
  return false;
}

// The first form font that match(font) accepts, its key put in `name`;
// null when none does (`name` is then left as it was).
template <typename Match>
CPDF_Font* FindFormFont(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                        CKL_ByteString& name, Match match) {
  CPDF_Font* found = nullptr;
  ForEachFormFont(form_dict, [&](const CKL_ByteString& key, CPDF_Dictionary* dict) {
    CPDF_Font* font = document->GetFontForDict(dict);
    if (!font || !match(font)) return false;
    name = key;
    found = font;
    return true;
  });
  return found;
}

// The charset of the font's substitute face; -1 without one.
KL_INT32 SubstCharset(CPDF_Font* font) {
  const CKL_SubstFont* subst = font ? font->GetFont()->GetSubstFont() : nullptr;
  return subst ? subst->charset_ : -1;
}

struct NativeCandidates {
  KL_INT32 charset;
  const char* faces[3];
};

// Candidate faces per charset, tried before any face of the charset.
constexpr NativeCandidates kNativeCandidates[] = {
    {128, {"MS Mincho", "Arial Unicode MS", "Microsoft Sans Serif"}},
    {134, {"SimSun", "Arial Unicode MS", "Microsoft Sans Serif"}},
    {136, {"MingLiU", "Arial Unicode MS", "Microsoft Sans Serif"}},
};
constexpr const char* kOtherCandidates[] = {"Arial Unicode MS", "Microsoft Sans Serif"};

void SetFaceName(KL_LOGFONT& log_font, const CKL_ByteString& name) {
  std::memset(log_font.face_name, 0, sizeof(log_font.face_name));
  const int length =
      name.GetLength() < KL_LOGFONT::kMaxFaceName ? name.GetLength() : KL_LOGFONT::kMaxFaceName;
  std::memcpy(log_font.face_name, static_cast<const char*>(name), static_cast<size_t>(length));
}

}  // namespace formfonts_detail

void PDF_InitInteractiveFormDict(CPDF_Dictionary*& form_dict, CPDF_Document* document) {
  if (!document) return;
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  if (!form_dict) {
    CPDF_Dictionary* root = document->GetRoot();
    if (!root) return;
    CPDF_Dictionary* created = CPDF_Dictionary::Create();
    if (!created) return;
    if (!table->AddObject(created)) {
      created->Release();
      return;
    }
    root->Put("AcroForm", created, table);
    form_dict = created;
  }
  CKL_ByteString da;
  if (!form_dict->GetDict("DR")) {
    CKL_ByteString name;
    CPDF_Font* font = PDF_AddStandardFormFont(document, "Helvetica");
    if (font) PDF_AddFormFontResource(form_dict, document, font, name);
    const KL_INT32 charset = PDF_GetSystemCharset();
    if (charset != 0) {
      if (!font || PDF_GetNativeFontName(charset, nullptr) != "Helvetica") {
        font = PDF_AddNativeFormFont(document);
        name.Empty();
        if (font) PDF_AddFormFontResource(form_dict, document, font, name);
      }
    }
    if (font && !name.IsEmpty()) {
      da = "/";
      da += PDF_EscapeName(name);
      da += " 0 Tf";
    }
  }
  if (!da.IsEmpty()) da += " ";
  da += "0 g";
  if (!form_dict->HasKey("DA")) form_dict->PutString("DA", da);
}

KL_INT32 PDF_CountFormFontResources(const CPDF_Dictionary* form_dict) {
  KL_INT32 count = 0;
  formfonts_detail::ForEachFormFont(form_dict, [&](const CKL_ByteString&, CPDF_Dictionary*) {
    ++count;
    return false;
  });
  return count;
}

CPDF_Font* PDF_GetFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                   KL_INT32 index, CKL_ByteString& name) {
  CPDF_Dictionary* found = nullptr;
  KL_INT32 position = 0;
  formfonts_detail::ForEachFormFont(form_dict,
                                    [&](const CKL_ByteString& key, CPDF_Dictionary* dict) {
                                      if (position++ != index) return false;
                                      name = key;
                                      found = dict;
                                      return true;
                                    });
  return found && document ? document->GetFontForDict(found) : nullptr;
}

CPDF_Font* PDF_GetFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                   const CKL_ByteString& name) {
  const CPDF_Dictionary* fonts = formfonts_detail::FontsOf(form_dict);
  const CKL_ByteString decoded = PDF_UnescapeNameString(name);
  if (!fonts || decoded.IsEmpty() || !document) return nullptr;
  CPDF_Dictionary* dict = formfonts_detail::FormFontDict(fonts->GetValue(decoded));
  return dict ? document->GetFontForDict(dict) : nullptr;
}

CPDF_Font* PDF_GetFormFontResourceByName(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                         const CKL_ByteString& base_name, CKL_ByteString& name) {
  if (base_name.IsEmpty() || !document) return nullptr;
  return formfonts_detail::FindFormFont(form_dict, document, name, [&](CPDF_Font* font) {
    return formfonts_detail::WithoutSpaces(font->GetBaseFont()) == base_name;
  });
}

CPDF_Font* PDF_GetNativeFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                         KL_INT32 charset, CKL_ByteString& name) {
  if (!document) return nullptr;
  return formfonts_detail::FindFormFont(form_dict, document, name, [&](CPDF_Font* font) {
    return formfonts_detail::SubstCharset(font) == charset;
  });
}

CPDF_Font* PDF_GetNativeFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                                         CKL_ByteString& name) {
  name.Empty();
  const KL_INT32 charset = PDF_GetSystemCharset();
  CPDF_Font* font = PDF_GetDefaultFormFontResource(form_dict, document);
  if (font && formfonts_detail::SubstCharset(font) == charset &&
      PDF_FindFormFontResource(form_dict, font, name)) {
    return font;
  }
  return PDF_GetNativeFormFontResource(form_dict, document, charset, name);
}

bool PDF_FindFormFontResource(const CPDF_Dictionary* form_dict, const CPDF_Font* font,
                              CKL_ByteString& name) {
  if (!form_dict || !font) return false;
  const CPDF_Dictionary* own = font->GetFontDict();
  return formfonts_detail::ForEachFormFont(form_dict,
                                           [&](const CKL_ByteString& key, CPDF_Dictionary* dict) {
                                             if (dict != own) return false;
                                             name = key;
                                             return true;
                                           });
}

bool PDF_FindFormFontResource(const CPDF_Dictionary* form_dict, CPDF_Document* document,
                              CKL_ByteString base_name, CPDF_Font*& font, CKL_ByteString& name) {
  if (!form_dict || !document) return false;
  base_name = formfonts_detail::WithoutSpaces(base_name);
  CPDF_Font* found =
      formfonts_detail::FindFormFont(form_dict, document, name, [&](CPDF_Font* candidate) {
        return formfonts_detail::WithoutSpaces(candidate->GetBaseFont()) == base_name;
      });
  if (!found) return false;
  font = found;
  return true;
}

CPDF_Dictionary* PDF_MakeFormFontDict(CPDF_Dictionary* form_dict) {
  if (!form_dict) return nullptr;
  CPDF_Dictionary* dr = form_dict->GetDict("DR");
  if (!dr) {
    dr = CPDF_Dictionary::Create();
    if (!dr) return nullptr;
    form_dict->Put("DR", dr);
  }
  CPDF_Dictionary* fonts = dr->GetDict("Font");
  if (!fonts) {
    fonts = CPDF_Dictionary::Create();
    if (!fonts) return nullptr;
    dr->Put("Font", fonts);
  }
  return fonts;
}

void PDF_AddFormFontResource(CPDF_Dictionary*& form_dict, CPDF_Document* document,
                             const CPDF_Font* font, CKL_ByteString& name) {
  if (!font || !document) return;
  if (!form_dict) PDF_InitInteractiveFormDict(form_dict, document);
  if (!form_dict) return;
  CKL_ByteString existing;
  if (PDF_FindFormFontResource(form_dict, font, existing)) {
    name = existing;
    return;
  }
  CPDF_Dictionary* font_dict = font->GetFontDict();
  // Only an indirect font dictionary can be shared through a reference.
  if (!font_dict || font_dict->GetObjNum() == 0) return;
  CPDF_Dictionary* fonts = PDF_MakeFormFontDict(form_dict);
  if (!fonts) return;
  CPDF_Dictionary* dr = form_dict->GetDict("DR");
  if (name.IsEmpty()) name = font->GetBaseFont();
  name = CPDF_InteractiveForm::GenerateResourceName(dr, "Font", 4,
                                                    formfonts_detail::WithoutSpaces(name));
  fonts->Put(name, font_dict, document->GetObjectTable());
}

CPDF_Font* PDF_AddNativeFormFontResource(CPDF_Dictionary*& form_dict, CPDF_Document* document,
                                         KL_INT32 charset, CKL_ByteString& name) {
  if (!document) return nullptr;
  if (!form_dict) PDF_InitInteractiveFormDict(form_dict, document);
  if (!form_dict) return nullptr;
  if (CPDF_Font* font = PDF_GetNativeFormFontResource(form_dict, document, charset, name))
    return font;
  const CKL_ByteString face = PDF_GetNativeFontName(charset, nullptr);
  CPDF_Font* font = nullptr;
  if (!face.IsEmpty() && PDF_FindFormFontResource(form_dict, document, face, font, name))
    return font;
  font = PDF_AddNativeFormFont(charset, document);
  if (font) PDF_AddFormFontResource(form_dict, document, font, name);
  return font;
}

CPDF_Font* PDF_AddNativeFormFontResource(CPDF_Dictionary*& form_dict, CPDF_Document* document,
                                         CKL_ByteString& name) {
  return PDF_AddNativeFormFontResource(form_dict, document, PDF_GetSystemCharset(), name);
}

void PDF_RemoveFormFontResource(CPDF_Dictionary* form_dict, const CPDF_Font* font) {
  CKL_ByteString name;
  if (!PDF_FindFormFontResource(form_dict, font, name)) return;
  formfonts_detail::FontsOf(form_dict)->Remove(name);
}

void PDF_RemoveFormFontResource(CPDF_Dictionary* form_dict, const CKL_ByteString& name) {
  CPDF_Dictionary* fonts = formfonts_detail::FontsOf(form_dict);
  if (fonts && !name.IsEmpty()) fonts->Remove(name);
}

CPDF_Font* PDF_GetDefaultFormFontResource(const CPDF_Dictionary* form_dict,
                                          CPDF_Document* document) {
  if (!form_dict) return nullptr;
  CKL_ByteString name;
  KL_FLOAT size = 0;
  CPDF_DefaultAppearance(form_dict->GetString("DA")).GetFont(name, size);
  return PDF_GetFormFontResource(form_dict, document, name);
}

void PDF_SetDefaultFormFontResource(CPDF_Dictionary*& form_dict, CPDF_Document* document,
                                    const CPDF_Font* font) {
  if (!font || !document) return;
  if (!form_dict) PDF_InitInteractiveFormDict(form_dict, document);
  CKL_ByteString name;
  if (!PDF_FindFormFontResource(form_dict, font, name)) return;
  CPDF_DefaultAppearance da(form_dict->GetString("DA"));
  CKL_ByteString old_name;
  KL_FLOAT size = 0;
  da.GetFont(old_name, size);
  da.SetFont(name, size);
  form_dict->PutString("DA", da.GetString());
}

KL_INT32 PDF_GetSystemCharset() {
  switch (KL_GetSystemCodePage()) {
    case 874:
      return 222;
    case 932:
      return 128;
    case 936:
      return 134;
    case 949:
      return 129;
    case 950:
      return 136;
    case 1250:
      return 238;
    case 1251:
      return 204;
    case 1253:
      return 161;
    case 1254:
      return 162;
    case 1255:
      return 177;
    case 1256:
      return 178;
    case 1257:
      return 186;
    case 1258:
      return 163;
    case 1361:
      return 130;
    default:
      return 0;
  }
}

bool PDF_FindTrueTypeFace(KL_LOGFONT& log_font) {
  const CKL_ByteString wanted(log_font.face_name);
  for (const KL_SystemFace& face : KL_GetSystemFaces()) {
    if (!wanted.IsEmpty() && !face.family.EqualNoCase(wanted)) continue;
    if (!KL_SystemFaceCoversCharset(face, log_font.charset)) continue;
    formfonts_detail::SetFaceName(log_font, face.family);
    return true;
  }
  return false;
}

bool PDF_FindTrueTypeFaceByName(KL_INT32 charset, KL_INT32 pitch_family, const char* face_name,
                                KL_LOGFONT& log_font) {
  log_font = KL_LOGFONT();
  log_font.charset = static_cast<KL_BYTE>(charset);
  log_font.pitch_family = static_cast<KL_BYTE>(pitch_family);
  if (face_name) formfonts_detail::SetFaceName(log_font, face_name);
  return PDF_FindTrueTypeFace(log_font);
}

CKL_ByteString PDF_GetNativeFontName(KL_INT32 charset, KL_LOGFONT* log_font) {
  if (charset == 0) return "Helvetica";
  const char* const* candidates = formfonts_detail::kOtherCandidates;
  size_t count = std::size(formfonts_detail::kOtherCandidates);
  for (const formfonts_detail::NativeCandidates& row : formfonts_detail::kNativeCandidates) {
    if (row.charset == charset) {
      candidates = row.faces;
      count = std::size(row.faces);
    }
  }
  KL_LOGFONT found;
  bool matched = false;
  for (size_t i = 0; i < count && !matched; ++i) {
    const CKL_ByteString family = KL_SystemFamilyForWindowsFace(candidates[i]);
    matched = PDF_FindTrueTypeFaceByName(charset, 0, family, found);
  }
  if (!matched) matched = PDF_FindTrueTypeFaceByName(charset, 0, nullptr, found);
  if (!matched) return CKL_ByteString();
  if (log_font) *log_font = found;
  return found.face_name;
}

CKL_ByteString PDF_GetSystemNativeFontName(KL_LOGFONT* log_font) {
  return PDF_GetNativeFontName(PDF_GetSystemCharset(), log_font);
}

bool PDF_GetStockFontInfo(KL_INT32 stock_object, KL_INT32 charset, KL_LOGFONT& log_font) {
  if (stock_object != PDF_STOCK_SYSTEM_FONT && stock_object != PDF_STOCK_DEFAULT_GUI_FONT)
    return false;
  KL_LOGFONT stock;
  formfonts_detail::SetFaceName(stock, KL_MatchSystemFamily("sans-serif"));
  stock.charset = static_cast<KL_BYTE>(PDF_GetSystemCharset());
  if (stock.charset != charset && charset != PDF_CHARSET_ANY) return false;
  log_font = stock;
  PDF_FindTrueTypeFace(log_font);
  return true;
}

CPDF_Font* PDF_AddDefaultGUIFont(CPDF_Document* document) {
  if (!document) return nullptr;
  KL_LOGFONT log_font;
  if (!PDF_GetStockFontInfo(PDF_STOCK_DEFAULT_GUI_FONT, PDF_CHARSET_ANY, log_font) &&
      !PDF_GetStockFontInfo(PDF_STOCK_SYSTEM_FONT, PDF_CHARSET_ANY, log_font)) {
    return nullptr;
  }
  return document->AddGdiFont(log_font, false, true);
}

CPDF_Font* PDF_AddWindowsFormFont(CPDF_Document* document, const CKL_ByteString& face_name,
                                  KL_INT32 charset) {
  if (!document || face_name.IsEmpty()) return nullptr;
  // A face name longer than the record holds names no face.
  if (face_name.GetLength() > KL_LOGFONT::kMaxFaceName) return nullptr;
  if (charset == 1) charset = PDF_GetSystemCharset();
  KL_LOGFONT log_font;
  formfonts_detail::SetFaceName(log_font, face_name);
  log_font.charset = static_cast<KL_BYTE>(charset);
  return document->AddGdiFont(log_font, false, true);
}

CPDF_Font* PDF_AddWindowsFormFontW(CPDF_Document* document, const CKL_WideString& face_name,
                                   KL_INT32 charset) {
  return PDF_AddWindowsFormFont(document, CKL_ByteString::FromUnicode(face_name), charset);
}

CPDF_Font* PDF_AddStandardFormFont(CPDF_Document* document, const CKL_ByteString& name) {
  if (!document || name.IsEmpty()) return nullptr;
  if (name == "ZapfDingbats") return document->AddBuiltinType1Font(name, nullptr);
  return document->AddBuiltinType1Font(name, PDF_EncodingUnicodes(PDF_ENCODING_WINANSI));
}

CPDF_Font* PDF_AddNativeFormFont(KL_INT32 charset, CPDF_Document* document) {
  if (!document) return nullptr;
  KL_LOGFONT log_font;
  const CKL_ByteString face = PDF_GetNativeFontName(charset, &log_font);
  if (face.IsEmpty()) return nullptr;
  if (face == "Helvetica") return PDF_AddStandardFormFont(document, "Helvetica");
  return document->AddGdiFont(log_font, false, true);
}

CPDF_Font* PDF_AddNativeFormFont(CPDF_Document* document) {
  return PDF_AddNativeFormFont(PDF_GetSystemCharset(), document);
}
