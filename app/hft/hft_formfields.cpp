// Category 57: form fields. A field handle is the form's own CPDF_Field;
// every change goes through the core field, which marks the form updated and
// sends the notifications of the field's type when the entry's notify flag
// is set. The entries that only call a member of the field are rows of
// hft_entries.txt calling hft_calls::OnObject.
#include "app/hft/hft_table_formfields.h"
#include "app/hft/internal/hft_lookups.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_wrappers.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/page/cpdf_font.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_objects::WideOut;

namespace hft_formfields {

using hft_lookups::Fld;

using hft_pdf::ByteText;
using hft_pdf::WideText;
void PutWide(HFT_WideString* out, const CKL_WideString& text) {
  if (out && *out) WideOut(out) = text;
}

// An empty rich text removes RV rather than storing an empty string.
void RemoveRichText(CPDF_Field& field) {
  CPDF_Dictionary* dict = field.GetFieldDict();
  if (!dict || !dict->HasKey("RV")) return;
  dict->Remove("RV");
  if (CPDF_InteractiveForm* form = field.GetForm()) form->SetModified();
}

}  // namespace hft_formfields

namespace hff = hft_formfields;
using hff::Fld;

void HFT_PDFFormField_GetFullName(HFT_PDFFormField field, HFT_WideString* name) {
  CPDF_Field* f = Fld(field);
  hff::PutWide(name, f ? f->GetFullName() : CKL_WideString());
}
int32_t HFT_PDFFormField_GetFlags(HFT_PDFFormField field) {
  CPDF_Field* f = Fld(field);
  return f ? static_cast<int32_t>(f->GetFlags()) : 0;
}
HFT_PDFFormControl HFT_PDFFormField_GetControl(HFT_PDFFormField field, int32_t index) {
  CPDF_Field* f = Fld(field);
  return ToHandle<HFT_PDFFormControl>(
      f && index >= 0 && index < f->CountControls() ? f->GetControl(index) : nullptr);
}
int32_t HFT_PDFFormField_GetControlIndex(HFT_PDFFormField field, HFT_PDFFormControl control) {
  CPDF_Field* f = Fld(field);
  return f ? f->GetControlIndex(Host<CPDF_FormControl>(control)) : -1;
}
void HFT_PDFFormField_GetAdditionalAction(HFT_PDFFormField field,
                                          HFT_PDFAdditionalAction* actions) {
  CPDF_Field* f = Fld(field);
  hft_wrappers::Put(actions, f ? f->GetAdditionalAction() : nullptr);
}
void HFT_PDFFormField_SetAdditionalAction(HFT_PDFFormField field, HFT_PDFAdditionalAction actions) {
  CPDF_Field* f = Fld(field);
  if (f) f->SetAdditionalAction(hft_wrappers::Held<CPDF_Dictionary>(actions));
}
void HFT_PDFFormField_GetAlternateName(HFT_PDFFormField field, HFT_WideString* name) {
  CPDF_Field* f = Fld(field);
  hff::PutWide(name, f ? f->GetAlternateName() : CKL_WideString());
}
void HFT_PDFFormField_SetAlternateNameBytes(HFT_PDFFormField field, const char* bytes) {
  CPDF_Field* f = Fld(field);
  if (f) f->SetAlternateName(hff::ByteText(bytes));
}
void HFT_PDFFormField_SetAlternateName(HFT_PDFFormField field, const char16_t* name) {
  CPDF_Field* f = Fld(field);
  if (f) f->SetAlternateName(hff::WideText(name));
}
void HFT_PDFFormField_GetMappingName(HFT_PDFFormField field, HFT_WideString* name) {
  CPDF_Field* f = Fld(field);
  hff::PutWide(name, f ? f->GetMappingName() : CKL_WideString());
}
void HFT_PDFFormField_SetMappingNameBytes(HFT_PDFFormField field, const char* bytes) {
  CPDF_Field* f = Fld(field);
  if (f) f->SetMappingName(hff::ByteText(bytes));
}
void HFT_PDFFormField_SetMappingName(HFT_PDFFormField field, const char16_t* name) {
  CPDF_Field* f = Fld(field);
  if (f) f->SetMappingName(hff::WideText(name));
}
uint32_t HFT_PDFFormField_GetFieldFlags(HFT_PDFFormField field) {
  CPDF_Field* f = Fld(field);
  return f ? static_cast<uint32_t>(f->GetFieldFlags()) : 0;
}
void HFT_PDFFormField_SetFieldFlags(HFT_PDFFormField field, uint32_t flags) {
  CPDF_Field* f = Fld(field);
  if (f) f->SetFieldFlags(static_cast<KL_INT32>(flags));
}
void HFT_PDFFormField_GetDefaultStyle(HFT_PDFFormField field, HFT_ByteString* style) {
  CPDF_Field* f = Fld(field);
  if (style && *style) BytesOut(style) = f ? f->GetDefaultStyle() : CKL_ByteString();
}
void HFT_PDFFormField_SetDefaultStyle(HFT_PDFFormField field, const char* style) {
  CPDF_Field* f = Fld(field);
  if (f) f->SetDefaultStyle(hff::ByteText(style));
}
void HFT_PDFFormField_GetRichTextString(HFT_PDFFormField field, HFT_WideString* text) {
  CPDF_Field* f = Fld(field);
  hff::PutWide(text, f ? f->GetRichTextValue() : CKL_WideString());
}
void HFT_PDFFormField_SetRichTextStringBytes(HFT_PDFFormField field, const char* bytes) {
  CPDF_Field* f = Fld(field);
  if (!f) return;
  if (bytes && *bytes) {
    f->SetRichTextValue(hff::ByteText(bytes));
  } else {
    hff::RemoveRichText(*f);
  }
}
void HFT_PDFFormField_SetRichTextString(HFT_PDFFormField field, const char16_t* text) {
  CPDF_Field* f = Fld(field);
  if (!f) return;
  if (text && *text) {
    f->SetRichTextValue(hff::WideText(text));
  } else {
    hff::RemoveRichText(*f);
  }
}
void HFT_PDFFormField_GetValue(HFT_PDFFormField field, HFT_WideString* value) {
  CPDF_Field* f = Fld(field);
  hff::PutWide(value, f ? f->GetValue() : CKL_WideString());
}
void HFT_PDFFormField_GetDefaultValue(HFT_PDFFormField field, HFT_WideString* value) {
  CPDF_Field* f = Fld(field);
  hff::PutWide(value, f ? f->GetDefaultValue() : CKL_WideString());
}
KL_BOOL HFT_PDFFormField_SetValue(HFT_PDFFormField field, const char16_t* value, KL_BOOL notify) {
  CPDF_Field* f = Fld(field);
  return f && f->SetValue(hff::WideText(value), notify != 0) ? 1 : 0;
}
KL_BOOL HFT_PDFFormField_SetDefaultValue(HFT_PDFFormField field, const char16_t* value) {
  CPDF_Field* f = Fld(field);
  return f && f->SetDefaultValue(hff::WideText(value)) ? 1 : 0;
}
void HFT_PDFFormField_GetOptionLabel(HFT_PDFFormField field, int32_t index, HFT_WideString* label) {
  CPDF_Field* f = Fld(field);
  hff::PutWide(label, f ? f->GetOptionLabel(index) : CKL_WideString());
}
void HFT_PDFFormField_GetOptionValue(HFT_PDFFormField field, int32_t index, HFT_WideString* value) {
  CPDF_Field* f = Fld(field);
  hff::PutWide(value, f ? f->GetOptionValue(index) : CKL_WideString());
}
int32_t HFT_PDFFormField_InsertOption(HFT_PDFFormField field, const char16_t* label, int32_t index,
                                      KL_BOOL notify) {
  CPDF_Field* f = Fld(field);
  return f ? f->InsertOption(hff::WideText(label), index, notify != 0) : -1;
}
int32_t HFT_PDFFormField_FindOption(HFT_PDFFormField field, const char16_t* value) {
  CPDF_Field* f = Fld(field);
  return f ? f->FindOption(hff::WideText(value)) : -1;
}
int32_t HFT_PDFFormField_FindOptionValue(HFT_PDFFormField field, const char16_t* value,
                                         int32_t start) {
  CPDF_Field* f = Fld(field);
  return f ? f->FindOptionValue(hff::WideText(value), start) : -1;
}
KL_BOOL HFT_PDFFormField_SetOptionValue(HFT_PDFFormField field, int32_t index,
                                        const char16_t* value, KL_BOOL notify) {
  CPDF_Field* f = Fld(field);
  return f && f->SetOptionValue(index, hff::WideText(value), notify != 0) ? 1 : 0;
}
void HFT_PDFFormField_SetOptionLabel(HFT_PDFFormField field, int32_t index, const char16_t* label,
                                     KL_BOOL notify) {
  CPDF_Field* f = Fld(field);
  if (f) f->ReplaceOptionText(index, hff::WideText(label), notify != 0);
}
float HFT_PDFFormField_GetFontSize(HFT_PDFFormField field) {
  CPDF_Field* f = Fld(field);
  return f ? f->GetFontSize() : 0.0f;
}
