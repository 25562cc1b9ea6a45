// CReader_FormFontResolver: the font resolver of form fields and markup
// annotations being edited or given appearances. It prefers the fonts the
// document already offers (the default-appearance font, the annotation's
// appearance resources, the form's "DR"), creates new fonts in the
// annotation's own document, and lists every font it hands out in the Font
// resources of the annotation's current appearance stream, so that the
// generated content can name the font by its alias.
#ifndef FORMS_CREADER_FORMFONTRESOLVER_H_
#define FORMS_CREADER_FORMFONTRESOLVER_H_

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"
#include "widgets/cpwl_fontresolver.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Font;
class CPWL_SystemHandle;
class CReader_BaseAnnot;

class CReader_FormFontResolver : public CPWL_FontResolver {
 public:
  // Borrowed: the annotation (its page's document receives new fonts) and
  // the handle, both for the resolver's life. The handle may be null.
  CReader_FormFontResolver(CReader_BaseAnnot* annot, CPWL_SystemHandle* system_handle);
  // Borrowed: the document and the annotation dictionary, for the
  // resolver's life; either may be null (then nothing is found or added).
  CReader_FormFontResolver(CPDF_Document* document, CPDF_Dictionary* annot_dict,
                           CPWL_SystemHandle* system_handle);
  ~CReader_FormFontResolver() override;

  // CPWL_FontResolver.
  void Setup(const char* default_font_name) override;
  CPDF_Font* LookupResourceFont(const CKL_ByteString& face_name, KL_INT32 charset,
                                CKL_ByteString& alias_out) override;
  CPDF_Font* LookupFormFont(CKL_ByteString& alias_out, KL_INT32 charset) override;
  CPDF_Font* LookupMadeFont(const CKL_ByteString& alias) override;
  void OnFontAdded(CPDF_Font* font, const CKL_ByteString& alias) override;
  CPDF_Document* GetFontDocument() override { return document_; }

  // Only while no default font is set: takes the font and the alias as the
  // default and appends their entry.
  void SetDefaultFont(CPDF_Font* font, const CKL_ByteString& alias);
  // Starts again for the appearance state ("N", "R", "D"): entries and
  // default forgotten, then Setup with no name.
  void SetAppearanceState(const CKL_ByteString& state_name);
  void Reset();
  // The font of the "Tf" operator of the default appearance (the field's,
  // inherited, else the form's), with its resource name in alias_out.
  // Borrowed from the document's font cache; null when the string, its
  // "Tf" or the named resource is missing.
  CPDF_Font* FindDefaultAppearanceFont(CKL_ByteString& alias_out);
  // Lists the font under the alias in the Font resources of the current
  // state's appearance stream, creating the missing levels; nothing for a
  // null font or when the state's appearance is a dictionary of states.
  void AddFontToAppearance(CPDF_Font* font, const CKL_ByteString& alias);
  // The last font of the resources' "Font" dictionary whose substitute
  // face has the charset, its key in alias_out. Borrowed; null when none.
  CPDF_Font* FindFontInResources(CPDF_Dictionary* resources, CKL_ByteString& alias_out,
                                 KL_INT32 charset);

  CPDF_Font* GetDefaultFont() const { return default_font_; }
  const CKL_ByteString& GetDefaultFontAlias() const { return default_alias_; }
  const CKL_ByteString& GetAppearanceStateName() const { return state_name_; }

 private:
  CPDF_Document* document_;
  CPDF_Dictionary* annot_dict_;
  CPDF_Font* default_font_ = nullptr;
  CKL_ByteString default_alias_;
  CKL_ByteString state_name_ = "N";
};

#endif  // FORMS_CREADER_FORMFONTRESOLVER_H_
