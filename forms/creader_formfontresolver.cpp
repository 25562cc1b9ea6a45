#include "forms/creader_formfontresolver.h"

#include "annot/annots/creader_baseannot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/graphics/ckl_font.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/page/cpdf_font.h"

namespace formfontresolver_detail {

// The charset of the face drawing the font, or -1 for a font with its own
// program (which has no substitute).
KL_INT32 SubstituteCharset(CPDF_Font* font) {
  if (!font) return -1;
  const CKL_SubstFont* subst = font->GetFont()->GetSubstFont();
  return subst ? subst->charset_ : -1;
}

CPDF_Document* DocumentOfAnnot(CReader_BaseAnnot* annot) {
  if (!annot || !annot->GetOwnerPage() || !annot->GetOwnerPage()->GetDocument()) return nullptr;
  return annot->GetOwnerPage()->GetDocument()->GetPDFDocument();
}

CPDF_Dictionary* FontsOfAppearance(CPDF_Dictionary* annot_dict) {
  if (!annot_dict) return nullptr;
  CPDF_Dictionary* ap = annot_dict->GetDict("AP");
  CPDF_Dictionary* normal = ap ? ap->GetDict("N") : nullptr;
  CPDF_Dictionary* resources = normal ? normal->GetDict("Resources") : nullptr;
  return resources ? resources->GetDict("Font") : nullptr;
}

CPDF_Dictionary* AcroFormOf(CPDF_Document* document) {
  if (!document || !document->GetRoot()) return nullptr;
  return document->GetRoot()->GetDict("AcroForm");
}

CKL_ByteString DefaultAppearanceString(CPDF_Dictionary* annot_dict, CPDF_Dictionary* acro_form) {
  CKL_ByteString da;
  if (annot_dict) {
    if (CPDF_Object* value = PDF_GetFieldAttr(annot_dict, "DA")) da = value->GetString();
  }
  if (da.IsEmpty() && acro_form) {
    if (CPDF_Object* value = PDF_GetFieldAttr(acro_form, "DA")) da = value->GetString();
  }
  return da;
}

// Walks the font dictionaries of a Font resource dictionary in order, with
// their keys, until visit answers true; entries of another kind are passed
// over.
template <typename Visit>
void VisitFontDicts(CPDF_Dictionary* fonts, Visit visit) {
  KL_POSITION position = fonts->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = fonts->NextEntry(position, key);
    CPDF_Object* direct = value ? value->Resolve() : nullptr;
    CPDF_Dictionary* font_dict = direct ? direct->AsDictionary() : nullptr;
    if (font_dict && visit(key, font_dict)) return;
  }
}

}  // namespace formfontresolver_detail

CReader_FormFontResolver::CReader_FormFontResolver(CReader_BaseAnnot* annot,
                                                   CPWL_SystemHandle* system_handle)
    : CPWL_FontResolver(system_handle),
      document_(formfontresolver_detail::DocumentOfAnnot(annot)),
      annot_dict_(annot ? annot->GetAnnotDict() : nullptr) {}

CReader_FormFontResolver::CReader_FormFontResolver(CPDF_Document* document,
                                                   CPDF_Dictionary* annot_dict,
                                                   CPWL_SystemHandle* system_handle)
    : CPWL_FontResolver(system_handle), document_(document), annot_dict_(annot_dict) {}

CReader_FormFontResolver::~CReader_FormFontResolver() = default;

void CReader_FormFontResolver::Setup(const char* default_font_name) {
  using formfontresolver_detail::SubstituteCharset;
  if (default_font_name && *default_font_name) {
    CKL_ByteString da_alias;
    FindDefaultAppearanceFont(da_alias);
    if (da_alias != default_font_name) {
      CPWL_FontResolver::Setup(default_font_name);
      if (const CPWL_FontEntry* first = EntryAt(0)) {
        default_font_ = first->font;
        default_alias_ = first->alias;
      }
      return;
    }
  }
  if (!default_font_) {
    default_font_ = FindDefaultAppearanceFont(default_alias_);
    if (default_font_) {
      KL_INT32 charset = SubstituteCharset(default_font_);
      if (charset < 0) {
        const bool symbolic = default_alias_ == "Wingdings" || default_alias_ == "Wingdings2" ||
                              default_alias_ == "Wingdings3" || default_alias_ == "Webdings";
        charset = symbolic ? PWL_CHARSET_SYMBOL : PWL_CHARSET_ANSI;
      }
      AppendEntry(default_font_, default_alias_, charset);
      // Reported as every appended font is, so that a resolver which must
      // not write into the file can refuse it.
      OnFontAdded(default_font_, default_alias_);
      return;
    }
  }
  CPWL_FontResolver::Setup(default_font_name);
}

void CReader_FormFontResolver::SetDefaultFont(CPDF_Font* font, const CKL_ByteString& alias) {
  if (default_font_) return;
  default_font_ = font;
  default_alias_ = alias;
  const KL_INT32 charset = formfontresolver_detail::SubstituteCharset(font);
  AppendEntry(font, alias, charset < 0 ? PWL_CHARSET_DEFAULT : charset);
}

void CReader_FormFontResolver::SetAppearanceState(const CKL_ByteString& state_name) {
  state_name_ = state_name;
  Reset();
  Setup(nullptr);
}

void CReader_FormFontResolver::Reset() {
  ClearEntries();
  default_font_ = nullptr;
  default_alias_ = CKL_ByteString();
}

CPDF_Font* CReader_FormFontResolver::FindDefaultAppearanceFont(CKL_ByteString& alias_out) {
  using namespace formfontresolver_detail;
  CPDF_Dictionary* acro_form = AcroFormOf(document_);
  const CKL_ByteString da = DefaultAppearanceString(annot_dict_, acro_form);
  if (da.IsEmpty()) return nullptr;
  // A DA without "Tf" reads as an empty name, so one scan answers both
  // whether there is a font and which.
  KL_FLOAT size = 0;
  CPDF_DefaultAppearance(da).GetFont(alias_out, size);
  if (alias_out.IsEmpty() || !document_) return nullptr;

  CPDF_Dictionary* font_dict = nullptr;
  if (annot_dict_) {
    CPDF_Dictionary* dr = annot_dict_->GetDict("DR");
    CPDF_Dictionary* fonts = dr ? dr->GetDict("Font") : nullptr;
    if (fonts) font_dict = fonts->GetDict(alias_out);
    if (!font_dict) {
      if (CPDF_Dictionary* ap_fonts = FontsOfAppearance(annot_dict_))
        font_dict = ap_fonts->GetDict(alias_out);
    }
  }
  if (!font_dict && acro_form) {
    CPDF_Dictionary* dr = acro_form->GetDict("DR");
    CPDF_Dictionary* fonts = dr ? dr->GetDict("Font") : nullptr;
    if (fonts) font_dict = fonts->GetDict(alias_out);
  }
  return font_dict ? document_->GetFontForDict(font_dict) : nullptr;
}

CPDF_Font* CReader_FormFontResolver::LookupResourceFont(const CKL_ByteString& face_name,
                                                        KL_INT32 charset,
                                                        CKL_ByteString& alias_out) {
  using namespace formfontresolver_detail;
  CPDF_Dictionary* fonts = FontsOfAppearance(annot_dict_);
  if (!fonts || !document_) return nullptr;
  CPDF_Font* found = nullptr;
  // The first font of the face and character set.
  VisitFontDicts(fonts, [&](const CKL_ByteString& key, CPDF_Dictionary* font_dict) {
    CPDF_Font* font = document_->GetFontForDict(font_dict);
    if (!font || font->GetBaseFont() != face_name) return false;
    if (SubstituteCharset(font) != charset) return false;
    alias_out = key;
    found = font;
    return true;
  });
  if (found) return found;
  // A font a resolver added for the face is named after the installed
  // family that draws it, not after the face asked for: it is found under
  // the alias it was listed with.
  const CKL_ByteString alias = MakeAlias(face_name, charset);
  CPDF_Font* font = LookupMadeFont(alias);
  if (font) alias_out = alias;
  return font;
}

// Found so that each new resolver of the widget (its edit, the typing, the
// commit's appearance) does not add another copy of the font to the
// document. The alias names the character set the font was added for; the
// face drawing it may be of another (an installed face without that set),
// which the search by face refuses.
CPDF_Font* CReader_FormFontResolver::LookupMadeFont(const CKL_ByteString& alias) {
  CPDF_Dictionary* fonts = formfontresolver_detail::FontsOfAppearance(annot_dict_);
  CPDF_Dictionary* listed = fonts && document_ ? fonts->GetDict(alias) : nullptr;
  return listed ? document_->GetFontForDict(listed) : nullptr;
}

CPDF_Font* CReader_FormFontResolver::LookupFormFont(CKL_ByteString& alias_out, KL_INT32 charset) {
  CPDF_Dictionary* acro_form = formfontresolver_detail::AcroFormOf(document_);
  CPDF_Dictionary* dr = acro_form ? acro_form->GetDict("DR") : nullptr;
  return dr ? FindFontInResources(dr, alias_out, charset) : nullptr;
}

CPDF_Font* CReader_FormFontResolver::FindFontInResources(CPDF_Dictionary* resources,
                                                         CKL_ByteString& alias_out,
                                                         KL_INT32 charset) {
  CPDF_Dictionary* fonts = resources ? resources->GetDict("Font") : nullptr;
  CPDF_Document* document = GetFontDocument();
  if (!fonts || !document) return nullptr;
  CPDF_Font* found = nullptr;
  // The last font of the character set.
  formfontresolver_detail::VisitFontDicts(
      fonts, [&](const CKL_ByteString& key, CPDF_Dictionary* font_dict) {
        if (font_dict->GetString("Type") != "Font") return false;
        CPDF_Font* font = document->GetFontForDict(font_dict);
        if (formfontresolver_detail::SubstituteCharset(font) != charset) return false;
        alias_out = key;
        found = font;
        return false;
      });
  return found;
}

void CReader_FormFontResolver::OnFontAdded(CPDF_Font* font, const CKL_ByteString& alias) {
  AddFontToAppearance(font, alias);
}

void CReader_FormFontResolver::AddFontToAppearance(CPDF_Font* font, const CKL_ByteString& alias) {
  if (!font || !annot_dict_ || !document_ || alias.IsEmpty()) return;
  CPDF_IndirectObjectTable* table = document_->GetObjectTable();
  CPDF_Dictionary* ap = annot_dict_->GetDict("AP");
  if (!ap) {
    ap = CPDF_Dictionary::Create();
    if (!ap) return;
    annot_dict_->Put("AP", ap);
  }
  CPDF_Object* state_value = ap->GetValue(state_name_);
  if (state_value && state_value->IsDictionary()) return;
  CPDF_Stream* stream = ap->GetStream(state_name_);
  if (!stream) {
    stream = CPDF_Stream::Create(nullptr, 0, nullptr);
    if (!stream) return;
    const KL_UINT32 objnum = table->AddObject(stream);
    if (!objnum) {
      stream->Release();
      return;
    }
    ap->PutReference(state_name_, table, objnum);
  }
  CPDF_Dictionary* stream_dict = stream->GetDict();
  if (!stream_dict) {
    // The stream is the appearance the generators then fill: it is made a
    // form XObject from the start, since the appearance writer only types
    // streams that have no dictionary yet.
    stream_dict = CPDF_Dictionary::Create();
    if (!stream_dict) return;
    stream_dict->PutName("Type", "XObject");
    stream_dict->PutName("Subtype", "Form");
    stream->ResetDict(stream_dict);
  }
  CPDF_Dictionary* resources = stream_dict->GetDict("Resources");
  if (!resources) {
    resources = CPDF_Dictionary::Create();
    if (!resources) return;
    stream_dict->Put("Resources", resources);
  }
  CPDF_Dictionary* fonts = resources->GetDict("Font");
  if (!fonts) {
    fonts = CPDF_Dictionary::Create();
    if (!fonts) return;
    const KL_UINT32 objnum = table->AddObject(fonts);
    if (!objnum) {
      fonts->Release();
      return;
    }
    resources->PutReference("Font", table, objnum);
  }
  if (fonts->HasKey(alias)) return;
  CPDF_Dictionary* font_dict = font->GetFontDict();
  if (!font_dict) return;
  // A form's resources may hold a font as a direct dictionary, which no
  // reference can reach: the appearance then gets a copy of it, so that
  // other readers find the font its text names.
  fonts->Put(alias, font_dict->CloneRef(table));
}
