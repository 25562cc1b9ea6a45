// The form's resource names, AcroForm defaults, default appearance,
// alignment and the form-font operations over its own AcroForm.
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/pdf_formfonts.h"

CKL_ByteString CPDF_InteractiveForm::GenerateResourceName(const CPDF_Dictionary* resources,
                                                          const CKL_ByteString& category,
                                                          KL_INT32 min_length,
                                                          const CKL_ByteString& prefix) {
  CKL_ByteString base = prefix;
  if (base.IsEmpty()) {
    if (category == "ExtGState")
      base = "GS";
    else if (category == "ColorSpace")
      base = "CS";
    else if (category == "Font")
      base = "ZiTi";
    else
      base = "Res";
  }
  const KL_INT32 length = base.GetLength();
  CKL_ByteString candidate;
  KL_INT32 counter = 0;
  if (min_length > 0) {
    for (KL_INT32 i = 0; i < min_length; ++i)
      candidate += i < length ? base[i] : static_cast<char>('0' + i % 10);
    counter = min_length;
  } else {
    candidate = base;
    counter = length;
  }
  const CPDF_Dictionary* names = resources ? resources->GetDict(category) : nullptr;
  if (!names) return candidate;
  while (names->HasKey(candidate)) {
    if (counter < length) {
      candidate += base[counter];
      counter += 2;
    } else {
      candidate += static_cast<char>('0' + counter % 10);
      ++counter;
    }
  }
  return candidate;
}

void CPDF_InteractiveForm::InitFormDict() { PDF_InitInteractiveFormDict(form_dict_, document_); }

KL_INT32 CPDF_InteractiveForm::CountFormFonts() const {
  return PDF_CountFormFontResources(form_dict_);
}

CPDF_Font* CPDF_InteractiveForm::GetFormFont(KL_INT32 index, CKL_ByteString& name) const {
  return PDF_GetFormFontResource(form_dict_, document_, index, name);
}

CPDF_Font* CPDF_InteractiveForm::GetFormFont(const CKL_ByteString& name) const {
  return PDF_GetFormFontResource(form_dict_, document_, name);
}

CPDF_Font* CPDF_InteractiveForm::GetFormFontByName(const CKL_ByteString& base_name,
                                                   CKL_ByteString& name) const {
  return PDF_GetFormFontResourceByName(form_dict_, document_, base_name, name);
}

CPDF_Font* CPDF_InteractiveForm::GetNativeFormFont(KL_INT32 charset, CKL_ByteString& name) const {
  return PDF_GetNativeFormFontResource(form_dict_, document_, charset, name);
}

CPDF_Font* CPDF_InteractiveForm::GetNativeFormFont(CKL_ByteString& name) const {
  return PDF_GetNativeFormFontResource(form_dict_, document_, name);
}

bool CPDF_InteractiveForm::FindFormFont(const CPDF_Font* font, CKL_ByteString& name) const {
  return PDF_FindFormFontResource(form_dict_, font, name);
}

bool CPDF_InteractiveForm::FindFormFont(const CKL_ByteString& base_name, CPDF_Font*& font,
                                        CKL_ByteString& name) const {
  return PDF_FindFormFontResource(form_dict_, document_, base_name, font, name);
}

void CPDF_InteractiveForm::AddFormFont(const CPDF_Font* font, CKL_ByteString& name) {
  PDF_AddFormFontResource(form_dict_, document_, font, name);
  modified_ = true;
}

CPDF_Font* CPDF_InteractiveForm::AddNativeFormFont(KL_INT32 charset, CKL_ByteString& name) {
  modified_ = true;
  return PDF_AddNativeFormFontResource(form_dict_, document_, charset, name);
}

CPDF_Font* CPDF_InteractiveForm::AddNativeFormFont(CKL_ByteString& name) {
  modified_ = true;
  return PDF_AddNativeFormFontResource(form_dict_, document_, name);
}

void CPDF_InteractiveForm::RemoveFormFont(const CPDF_Font* font) {
  modified_ = true;
  PDF_RemoveFormFontResource(form_dict_, font);
}

void CPDF_InteractiveForm::RemoveFormFont(const CKL_ByteString& name) {
  modified_ = true;
  PDF_RemoveFormFontResource(form_dict_, name);
}

CPDF_Font* CPDF_InteractiveForm::GetDefaultFormFont() const {
  return PDF_GetDefaultFormFontResource(form_dict_, document_);
}

void CPDF_InteractiveForm::SetDefaultFormFont(const CPDF_Font* font) {
  PDF_SetDefaultFormFontResource(form_dict_, document_, font);
  modified_ = true;
}

CPDF_DefaultAppearance CPDF_InteractiveForm::GetDefaultAppearance() const {
  return form_dict_ ? CPDF_DefaultAppearance(form_dict_->GetString("DA"))
                    : CPDF_DefaultAppearance();
}

void CPDF_InteractiveForm::SetDefaultAppearance(const CPDF_DefaultAppearance& appearance) {
  if (!form_dict_) InitFormDict();
  if (!form_dict_) return;
  if (appearance.GetString().IsEmpty())
    form_dict_->Remove("DA");
  else
    form_dict_->PutString("DA", appearance.GetString());
  modified_ = true;
}

KL_INT32 CPDF_InteractiveForm::GetFormAlignment() const {
  return form_dict_ ? form_dict_->GetInteger("Q") : 0;
}

void CPDF_InteractiveForm::SetFormAlignment(KL_INT32 alignment) {
  if (!form_dict_) InitFormDict();
  if (!form_dict_) return;
  form_dict_->PutInteger("Q", alignment);
  modified_ = true;
}
