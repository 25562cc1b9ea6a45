// Categories 55 and 56: the interactive form and the form notification a
// plug-in supplies. A form handle is the core's CPDF_InteractiveForm; a
// notify handle is an adapter over the plug-in's copied callback record.
// The entries that only call a member of the form are rows of
// hft_entries.txt calling hft_calls::OnObject.
#include <new>
#include <vector>

#include "app/hft/hft_table_containers.h"
#include "app/hft/hft_table_interform.h"
#include "app/hft/internal/hft_lookups.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_records.h"
#include "app/hft/internal/hft_wrappers.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"
#include "pdf/interactive/pdf_formfonts.h"
#include "pdf/page/cpdf_font.h"

using hft_objects::BytesOut;
using hft_objects::Host;
using hft_objects::ToHandle;
using hft_objects::WideOut;

// The plug-in's notification record behind IPDF_FormNotify: each
// notification calls the callback in its position with the client data.
class HFT_FormNotifyAdapter final : public IPDF_FormNotify {
 public:
  explicit HFT_FormNotifyAdapter(const HFT_FormNotifyRecord* record)
      : record_(hft_records::CopyRecord(record)) {
    hft_records::KeepWhole(
        record_, &HFT_FormNotifyRecord::clientData, &HFT_FormNotifyRecord::BeforeValueChange,
        &HFT_FormNotifyRecord::AfterValueChange, &HFT_FormNotifyRecord::BeforeSelectionChange,
        &HFT_FormNotifyRecord::AfterSelectionChange,
        &HFT_FormNotifyRecord::AfterCheckedStatusChange, &HFT_FormNotifyRecord::BeforeFormReset,
        &HFT_FormNotifyRecord::AfterFormReset, &HFT_FormNotifyRecord::BeforeFormImportData,
        &HFT_FormNotifyRecord::AfterFormImportData);
  }

  KL_INT32 BeforeValueChange(CPDF_Field* field, CKL_WideString& value) override {
    return record_.BeforeValueChange
               ? record_.BeforeValueChange(record_.clientData, FieldOf(field), TextOf(value))
               : 0;
  }
  KL_INT32 AfterValueChange(CPDF_Field* field) override {
    return record_.AfterValueChange ? record_.AfterValueChange(record_.clientData, FieldOf(field))
                                    : 0;
  }
  KL_INT32 BeforeSelectionChange(CPDF_Field* field, CKL_WideString& value) override {
    return record_.BeforeSelectionChange
               ? record_.BeforeSelectionChange(record_.clientData, FieldOf(field), TextOf(value))
               : 0;
  }
  KL_INT32 AfterSelectionChange(CPDF_Field* field) override {
    return record_.AfterSelectionChange
               ? record_.AfterSelectionChange(record_.clientData, FieldOf(field))
               : 0;
  }
  KL_INT32 AfterCheckedStatusChange(CPDF_Field* field,
                                    const std::vector<KL_BYTE>& previous) override {
    if (!record_.AfterCheckedStatusChange) return 0;
    return record_.AfterCheckedStatusChange(record_.clientData, FieldOf(field), previous.data(),
                                            static_cast<int32_t>(previous.size()));
  }
  KL_INT32 BeforeFormReset(CPDF_InteractiveForm* form) override {
    return record_.BeforeFormReset ? record_.BeforeFormReset(record_.clientData, FormOf(form)) : 0;
  }
  KL_INT32 AfterFormReset(CPDF_InteractiveForm* form) override {
    return record_.AfterFormReset ? record_.AfterFormReset(record_.clientData, FormOf(form)) : 0;
  }
  KL_INT32 BeforeFormImportData(CPDF_InteractiveForm* form) override {
    return record_.BeforeFormImportData
               ? record_.BeforeFormImportData(record_.clientData, FormOf(form))
               : 0;
  }
  KL_INT32 AfterFormImportData(CPDF_InteractiveForm* form) override {
    return record_.AfterFormImportData
               ? record_.AfterFormImportData(record_.clientData, FormOf(form))
               : 0;
  }

 private:
  static HFT_PDFFormField FieldOf(CPDF_Field* field) { return ToHandle<HFT_PDFFormField>(field); }
  static HFT_PDFInteractiveForm FormOf(CPDF_InteractiveForm* form) {
    return ToHandle<HFT_PDFInteractiveForm>(form);
  }
  // The value crosses as the host's own string, so a callback may change
  // what gets stored.
  static HFT_WideString TextOf(CKL_WideString& value) { return ToHandle<HFT_WideString>(&value); }

  HFT_FormNotifyRecord record_;
};

namespace hft_interform {

using hft_lookups::FormPtr;

CPDF_Field* Field(HFT_PDFFormField field) { return Host<CPDF_Field>(field); }
CPDF_FormControl* Control(HFT_PDFFormControl control) { return Host<CPDF_FormControl>(control); }
HFT_PDFFormField FieldOut(CPDF_Field* field) { return ToHandle<HFT_PDFFormField>(field); }
HFT_PDFFormControl ControlOut(CPDF_FormControl* control) {
  return ToHandle<HFT_PDFFormControl>(control);
}
HFT_PDFFont FontOut(CPDF_Font* font) { return ToHandle<HFT_PDFFont>(font); }
using hft_pdf::ByteText;
using hft_pdf::WideText;
void PutBytes(HFT_ByteString* out, const CKL_ByteString& bytes) {
  if (out && *out) BytesOut(out) = bytes;
}
// The page dictionary a one-pointer holder keeps.
const CPDF_Dictionary* PageDict(void* holder) {
  return holder ? hft_wrappers::Held<CPDF_Dictionary>(holder) : nullptr;
}
std::vector<CPDF_Field*> FieldsIn(HFT_PtrArray fields) {
  std::vector<CPDF_Field*> out;
  const int32_t count = fields ? HFT_PtrArray_GetSize(fields) : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (void* field = HFT_PtrArray_GetAt(fields, i)) out.push_back(static_cast<CPDF_Field*>(field));
  }
  return out;
}
// A form font that a member of the form finds or adds with its resource
// name: the font's handle, the name written to the caller's string; null
// and nothing written without a form.
template <typename Step>
HFT_PDFFont FontWithName(HFT_PDFInteractiveForm form, HFT_ByteString* name, Step step) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f) return nullptr;
  CKL_ByteString resource;
  CPDF_Font* font = step(*f, resource);
  PutBytes(name, resource);
  return FontOut(font);
}
KL_BOOL FindByBaseName(CPDF_InteractiveForm* form, const CKL_ByteString& base_name,
                       HFT_PDFFont* font, HFT_ByteString* name) {
  if (!form) return 0;
  CPDF_Font* found = nullptr;
  CKL_ByteString resource;
  if (!form->FindFormFont(base_name, found, resource)) return 0;
  if (font) *font = FontOut(found);
  PutBytes(name, resource);
  return 1;
}

}  // namespace hft_interform

namespace hif = hft_interform;
using hif::FormPtr;

HFT_PDFFormNotify HFT_PDFFormNotify_New(const HFT_FormNotifyRecord* record) {
  return ToHandle<HFT_PDFFormNotify>(
      static_cast<IPDF_FormNotify*>(new (std::nothrow) HFT_FormNotifyAdapter(record)));
}
void HFT_PDFFormNotify_Destroy(HFT_PDFFormNotify notify) { delete Host<IPDF_FormNotify>(notify); }

HFT_PDFInteractiveForm HFT_PDFInteractiveForm_New(HFT_PDFDocument document, KL_BOOL generateAP) {
  if (!document) return nullptr;
  return ToHandle<HFT_PDFInteractiveForm>(
      new (std::nothrow) CPDF_InteractiveForm(hft_pdf::Doc(document), generateAP != 0));
}
void HFT_PDFInteractiveForm_Destroy(HFT_PDFInteractiveForm form) { delete FormPtr(form); }
void HFT_PDFInteractiveForm_EnableUpdateAP(KL_BOOL on) {
  CPDF_InteractiveForm::EnableUpdateAP(on != 0);
}
KL_BOOL HFT_PDFInteractiveForm_IsUpdateAPEnabled() {
  return CPDF_InteractiveForm::IsUpdateAPEnabled() ? 1 : 0;
}
void HFT_PDFInteractiveForm_GenerateNewResourceName(HFT_PDFDictionary resources,
                                                    const char* category, int32_t length,
                                                    const char* prefix, HFT_ByteString* name) {
  hif::PutBytes(
      name, CPDF_InteractiveForm::GenerateResourceName(
                hft_pdf::Dict(resources), hif::ByteText(category), length, hif::ByteText(prefix)));
}
HFT_PDFFont HFT_PDFInteractiveForm_AddSystemDefaultFont(HFT_PDFDocument document) {
  return hif::FontOut(document ? PDF_AddDefaultGUIFont(hft_pdf::Doc(document)) : nullptr);
}
HFT_PDFFont HFT_PDFInteractiveForm_AddSystemFont(HFT_PDFDocument document, const char* faceName,
                                                 int32_t charset) {
  if (!document) return nullptr;
  return hif::FontOut(
      PDF_AddWindowsFormFont(hft_pdf::Doc(document), hif::ByteText(faceName), charset));
}
HFT_PDFFont HFT_PDFInteractiveForm_AddSystemFontW(HFT_PDFDocument document,
                                                  const char16_t* faceName, int32_t charset) {
  if (!document || !faceName || !*faceName) return nullptr;
  return hif::FontOut(
      PDF_AddWindowsFormFontW(hft_pdf::Doc(document), CKL_WideString(faceName), charset));
}
HFT_PDFFont HFT_PDFInteractiveForm_AddStandardFont(HFT_PDFDocument document, const char* name) {
  if (!document || !name || !*name) return nullptr;
  return hif::FontOut(PDF_AddStandardFormFont(hft_pdf::Doc(document), hif::ByteText(name)));
}
void HFT_PDFInteractiveForm_GetNativeFontName(int32_t charset, HFT_ByteString* name) {
  hif::PutBytes(name, PDF_GetNativeFontName(charset, nullptr));
}
void HFT_PDFInteractiveForm_GetSystemNativeFontName(HFT_ByteString* name) {
  hif::PutBytes(name, PDF_GetSystemNativeFontName(nullptr));
}
HFT_PDFFont HFT_PDFInteractiveForm_AddNativeFont(int32_t charset, HFT_PDFDocument document) {
  return hif::FontOut(document ? PDF_AddNativeFormFont(charset, hft_pdf::Doc(document)) : nullptr);
}
HFT_PDFFont HFT_PDFInteractiveForm_AddSystemNativeFont(HFT_PDFDocument document) {
  return hif::FontOut(document ? PDF_AddNativeFormFont(hft_pdf::Doc(document)) : nullptr);
}
KL_BOOL HFT_PDFInteractiveForm_ValidateFieldName(HFT_PDFInteractiveForm form, HFT_WideString* name,
                                                 int32_t type) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !name || !*name) return 0;
  return f->ValidateFieldName(WideOut(name), type) ? 1 : 0;
}
KL_BOOL HFT_PDFInteractiveForm_ValidateFieldNameForField(HFT_PDFInteractiveForm form,
                                                         HFT_PDFFormField field,
                                                         HFT_WideString* name) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !field || !name || !*name || WideOut(name).IsEmpty()) return 0;
  return f->ValidateFieldName(hif::Field(field), WideOut(name)) ? 1 : 0;
}
KL_BOOL HFT_PDFInteractiveForm_ValidateFieldNameForControl(HFT_PDFInteractiveForm form,
                                                           HFT_PDFFormControl control,
                                                           HFT_WideString* name) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !control || !name || !*name) return 0;
  return f->ValidateFieldName(hif::Control(control), WideOut(name)) ? 1 : 0;
}
HFT_PDFFormField HFT_PDFInteractiveForm_NewField(HFT_PDFInteractiveForm form, HFT_WideString* name,
                                                 int32_t type) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !name || !*name) return nullptr;
  return hif::FieldOut(f->NewField(WideOut(name), type));
}
HFT_PDFFormControl HFT_PDFInteractiveForm_NewControl(HFT_PDFInteractiveForm form,
                                                     HFT_WideString* name, int32_t type) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !name || !*name) return nullptr;
  return hif::ControlOut(f->NewControl(WideOut(name), type));
}
int32_t HFT_PDFInteractiveForm_CountFields(HFT_PDFInteractiveForm form, const char16_t* fullName) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return f ? f->CountFields(hif::WideText(fullName)) : 0;
}
HFT_PDFFormField HFT_PDFInteractiveForm_GetField(HFT_PDFInteractiveForm form, int32_t index,
                                                 const char16_t* fullName) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return hif::FieldOut(f && index >= 0 ? f->GetField(index, hif::WideText(fullName)) : nullptr);
}
KL_BOOL HFT_PDFInteractiveForm_GetAllFieldNames(HFT_PDFInteractiveForm form,
                                                HFT_WideStringArray* names) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !names || !*names) return 0;
  std::vector<CKL_WideString> all;
  f->GetAllFieldNames(all);
  HFT_WideStringArray_RemoveAll(*names);
  for (const CKL_WideString& one : all)
    HFT_WideStringArray_AddText(*names, static_cast<const char16_t*>(one));
  return 1;
}
KL_BOOL HFT_PDFInteractiveForm_IsValidFormField(HFT_PDFInteractiveForm form,
                                                HFT_PDFFormField field) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return f && f->HasField(hif::Field(field)) ? 1 : 0;
}
HFT_PDFFormField HFT_PDFInteractiveForm_GetFieldByDict(HFT_PDFInteractiveForm form,
                                                       HFT_PDFDictionary dict) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return hif::FieldOut(f ? f->GetFieldByDict(hft_pdf::Dict(dict)) : nullptr);
}
int32_t HFT_PDFInteractiveForm_CountControls(HFT_PDFInteractiveForm form,
                                             const char16_t* fullName) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return f ? f->CountControls(hif::WideText(fullName)) : 0;
}
HFT_PDFFormControl HFT_PDFInteractiveForm_GetControl(HFT_PDFInteractiveForm form, int32_t index,
                                                     const char16_t* fullName) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return hif::ControlOut(f && index >= 0 ? f->GetControl(index, hif::WideText(fullName)) : nullptr);
}
KL_BOOL HFT_PDFInteractiveForm_IsValidFormControl(HFT_PDFInteractiveForm form,
                                                  HFT_PDFFormControl control) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return f && f->HasControl(hif::Control(control)) ? 1 : 0;
}
int32_t HFT_PDFInteractiveForm_CountPageControls(HFT_PDFInteractiveForm form, void* page) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return f && hif::PageDict(page) ? f->CountPageControls(hif::PageDict(page)) : 0;
}
HFT_PDFFormControl HFT_PDFInteractiveForm_GetPageControl(HFT_PDFInteractiveForm form, void* page,
                                                         int32_t index) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return hif::ControlOut(f && hif::PageDict(page) ? f->GetPageControl(hif::PageDict(page), index)
                                                  : nullptr);
}
HFT_PDFFormControl HFT_PDFInteractiveForm_GetControlAtPoint(HFT_PDFInteractiveForm form, void* page,
                                                            float x, float y) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return hif::ControlOut(f && hif::PageDict(page) ? f->GetControlAtPoint(hif::PageDict(page), x, y)
                                                  : nullptr);
}
HFT_PDFFormControl HFT_PDFInteractiveForm_GetControlByDict(HFT_PDFInteractiveForm form,
                                                           HFT_PDFDictionary widget) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return hif::ControlOut(f ? f->GetControlByDict(hft_pdf::Dict(widget)) : nullptr);
}
int32_t HFT_PDFInteractiveForm_RenameFieldByName(HFT_PDFInteractiveForm form,
                                                 const char16_t* fullName,
                                                 HFT_WideString* newName) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !newName || !*newName) return 0;
  const CKL_WideString old_name = hif::WideText(fullName);
  if (old_name == WideOut(newName)) return 0;
  return f->RenameField(old_name, WideOut(newName)) ? 1 : 0;
}
int32_t HFT_PDFInteractiveForm_RenameField(HFT_PDFInteractiveForm form, HFT_PDFFormField field,
                                           HFT_WideString* newName) {
  CPDF_InteractiveForm* f = FormPtr(form);
  CPDF_Field* target = hif::Field(field);
  if (!f || !target || !newName || !*newName) return 0;
  return f->RenameField(target, WideOut(newName)) ? 1 : 0;
}
int32_t HFT_PDFInteractiveForm_RenameControl(HFT_PDFInteractiveForm form,
                                             HFT_PDFFormControl control, HFT_WideString* newName) {
  CPDF_InteractiveForm* f = FormPtr(form);
  CPDF_FormControl* target = hif::Control(control);
  if (!f || !target || !newName || !*newName) return 0;
  return f->RenameControl(target, WideOut(newName)) ? 1 : 0;
}
void HFT_PDFInteractiveForm_DeleteFieldByName(HFT_PDFInteractiveForm form,
                                              const char16_t* fullName) {
  if (CPDF_InteractiveForm* f = FormPtr(form)) f->DeleteField(hif::WideText(fullName));
}
void HFT_PDFInteractiveForm_DeleteField(HFT_PDFInteractiveForm form, HFT_PDFFormField field) {
  CPDF_InteractiveForm* f = FormPtr(form);
  CPDF_Field* target = hif::Field(field);
  if (f && target && f->HasField(target)) f->DeleteField(target);
}
void HFT_PDFInteractiveForm_DeleteControl(HFT_PDFInteractiveForm form, HFT_PDFFormControl control) {
  CPDF_InteractiveForm* f = FormPtr(form);
  CPDF_FormControl* target = hif::Control(control);
  if (f && target && f->HasControl(target)) f->DeleteControl(target);
}
int32_t HFT_PDFInteractiveForm_CountInternalFields(HFT_PDFInteractiveForm form,
                                                   const char16_t* fullName) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return f ? f->CountInternalFields(hif::WideText(fullName)) : 0;
}
HFT_PDFDictionary HFT_PDFInteractiveForm_GetInternalField(HFT_PDFInteractiveForm form,
                                                          int32_t index, const char16_t* fullName) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return hft_pdf::DictOut(f ? f->GetInternalField(index, hif::WideText(fullName)) : nullptr);
}
void HFT_PDFInteractiveForm_SetNeedAppearances(HFT_PDFInteractiveForm form, KL_BOOL need) {
  if (CPDF_InteractiveForm* f = FormPtr(form)) f->SetNeedAppearances(need != 0);
}
int32_t HFT_PDFInteractiveForm_FindFieldInCalculationOrder(HFT_PDFInteractiveForm form,
                                                           HFT_PDFFormField field) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return f && field ? f->FindFieldInCalculationOrder(hif::Field(field)) : -1;
}
int32_t HFT_PDFInteractiveForm_InsertFieldInCalculationOrder(HFT_PDFInteractiveForm form,
                                                             HFT_PDFFormField field,
                                                             int32_t index) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !field) return -1;
  const KL_INT32 present = f->FindFieldInCalculationOrder(hif::Field(field));
  if (present >= 0) return present;
  return f->InsertFieldInCalculationOrder(hif::Field(field), index);
}
int32_t HFT_PDFInteractiveForm_MoveFieldInCalculationOrder(HFT_PDFInteractiveForm form,
                                                           HFT_PDFFormField field, int32_t index) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return f && field ? f->MoveFieldInCalculationOrder(hif::Field(field), index) : -1;
}
void HFT_PDFInteractiveForm_RemoveFieldInCalculationOrder(HFT_PDFInteractiveForm form,
                                                          HFT_PDFFormField field) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (f && field) f->RemoveFieldFromCalculationOrder(hif::Field(field));
}
HFT_PDFFont HFT_PDFInteractiveForm_GetFormFont(HFT_PDFInteractiveForm form, int32_t index,
                                               HFT_ByteString* name) {
  return hif::FontWithName(form, name, [&](CPDF_InteractiveForm& f, CKL_ByteString& resource) {
    return f.GetFormFont(index, resource);
  });
}
HFT_PDFFont HFT_PDFInteractiveForm_GetFormFontByName(HFT_PDFInteractiveForm form,
                                                     const char* name) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return hif::FontOut(f ? f->GetFormFont(hif::ByteText(name)) : nullptr);
}
HFT_PDFFont HFT_PDFInteractiveForm_GetFormFontByBaseName(HFT_PDFInteractiveForm form,
                                                         const char* baseName,
                                                         HFT_ByteString* name) {
  return hif::FontWithName(form, name, [&](CPDF_InteractiveForm& f, CKL_ByteString& resource) {
    return f.GetFormFontByName(hif::ByteText(baseName), resource);
  });
}
HFT_PDFFont HFT_PDFInteractiveForm_GetNativeFormFont(HFT_PDFInteractiveForm form, int32_t charset,
                                                     HFT_ByteString* name) {
  return hif::FontWithName(form, name, [&](CPDF_InteractiveForm& f, CKL_ByteString& resource) {
    return f.GetNativeFormFont(charset, resource);
  });
}
HFT_PDFFont HFT_PDFInteractiveForm_GetSystemNativeFormFont(HFT_PDFInteractiveForm form,
                                                           HFT_ByteString* name) {
  return hif::FontWithName(form, name, [&](CPDF_InteractiveForm& f, CKL_ByteString& resource) {
    return f.GetNativeFormFont(resource);
  });
}
KL_BOOL HFT_PDFInteractiveForm_FindFormFont(HFT_PDFInteractiveForm form, HFT_PDFFont font,
                                            HFT_ByteString* name) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !font) return 0;
  CKL_ByteString found;
  const bool ok = f->FindFormFont(Host<CPDF_Font>(font), found);
  if (ok) hif::PutBytes(name, found);
  return ok ? 1 : 0;
}
KL_BOOL HFT_PDFInteractiveForm_FindFormFontByName(HFT_PDFInteractiveForm form, const char* baseName,
                                                  HFT_PDFFont* font, HFT_ByteString* name) {
  return hif::FindByBaseName(FormPtr(form), hif::ByteText(baseName), font, name);
}
KL_BOOL HFT_PDFInteractiveForm_FindFormFontByNameW(HFT_PDFInteractiveForm form,
                                                   const char16_t* baseName, HFT_PDFFont* font,
                                                   HFT_ByteString* name) {
  CKL_ByteString encoded;
  if (baseName) PDF_WideToTextString(encoded, baseName, -1);
  return hif::FindByBaseName(FormPtr(form), encoded, font, name);
}
void HFT_PDFInteractiveForm_AddFormFont(HFT_PDFInteractiveForm form, HFT_PDFFont font,
                                        HFT_ByteString* name) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !font) return;
  CKL_ByteString added;
  f->AddFormFont(Host<CPDF_Font>(font), added);
  hif::PutBytes(name, added);
}
HFT_PDFFont HFT_PDFInteractiveForm_AddNativeFormFont(HFT_PDFInteractiveForm form, int32_t charset,
                                                     HFT_ByteString* name) {
  return hif::FontWithName(form, name, [&](CPDF_InteractiveForm& f, CKL_ByteString& resource) {
    return f.AddNativeFormFont(charset, resource);
  });
}
HFT_PDFFont HFT_PDFInteractiveForm_AddSystemNativeFormFont(HFT_PDFInteractiveForm form,
                                                           HFT_ByteString* name) {
  return hif::FontWithName(form, name, [&](CPDF_InteractiveForm& f, CKL_ByteString& resource) {
    return f.AddNativeFormFont(resource);
  });
}
void HFT_PDFInteractiveForm_RemoveFormFont(HFT_PDFInteractiveForm form, HFT_PDFFont font) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (f && font) f->RemoveFormFont(Host<CPDF_Font>(font));
}
void HFT_PDFInteractiveForm_RemoveFormFontByName(HFT_PDFInteractiveForm form, const char* name) {
  if (CPDF_InteractiveForm* f = FormPtr(form)) f->RemoveFormFont(hif::ByteText(name));
}
void HFT_PDFInteractiveForm_GetDefaultAppearance(HFT_PDFInteractiveForm form, HFT_ByteString* da) {
  CPDF_InteractiveForm* f = FormPtr(form);
  hif::PutBytes(da, f ? f->GetDefaultAppearance().GetString() : CKL_ByteString());
}
void HFT_PDFInteractiveForm_SetDefaultAppearance(HFT_PDFInteractiveForm form,
                                                 HFT_PDFDefaultAppearance da) {
  CPDF_InteractiveForm* f = FormPtr(form);
  const CKL_ByteString* text = Host<CKL_ByteString>(da);
  if (f) f->SetDefaultAppearance(CPDF_DefaultAppearance(text ? *text : CKL_ByteString()));
}
void HFT_PDFInteractiveForm_SetDefaultFormFont(HFT_PDFInteractiveForm form, HFT_PDFFont font) {
  if (CPDF_InteractiveForm* f = FormPtr(form)) f->SetDefaultFormFont(Host<CPDF_Font>(font));
}
void HFT_PDFInteractiveForm_SetFormAlignment(HFT_PDFInteractiveForm form, int32_t alignment) {
  if (CPDF_InteractiveForm* f = FormPtr(form)) f->SetFormAlignment(alignment);
}
HFT_PDFFormField HFT_PDFInteractiveForm_CheckRequiredFields(HFT_PDFInteractiveForm form,
                                                            HFT_PtrArray fields, KL_BOOL include) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f) return nullptr;
  const std::vector<CPDF_Field*> listed = hif::FieldsIn(fields);
  return hif::FieldOut(f->CheckRequiredFields(fields ? &listed : nullptr, include != 0));
}
HFT_FDFDocument HFT_PDFInteractiveForm_ExportToFDF(HFT_PDFInteractiveForm form,
                                                   const char16_t* pdfPath) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f) return nullptr;
  return reinterpret_cast<HFT_FDFDocument>(f->ExportToFDF(hif::WideText(pdfPath), false).release());
}
HFT_FDFDocument HFT_PDFInteractiveForm_ExportFieldsToFDF(HFT_PDFInteractiveForm form,
                                                         const char16_t* pdfPath,
                                                         HFT_PtrArray fields, KL_BOOL include) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f) return nullptr;
  return reinterpret_cast<HFT_FDFDocument>(
      f->ExportToFDF(hif::WideText(pdfPath), hif::FieldsIn(fields), include != 0, false).release());
}
KL_BOOL HFT_PDFInteractiveForm_ImportFromFDF(HFT_PDFInteractiveForm form, HFT_FDFDocument fdf,
                                             KL_BOOL notify) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (!f || !fdf) return 0;
  return f->ImportFromFDF(reinterpret_cast<CFDF_Document*>(fdf), notify != 0) ? 1 : 0;
}
KL_BOOL HFT_PDFInteractiveForm_ResetFields(HFT_PDFInteractiveForm form, HFT_PtrArray fields,
                                           KL_BOOL include, KL_BOOL notify) {
  CPDF_InteractiveForm* f = FormPtr(form);
  return f && f->ResetFields(hif::FieldsIn(fields), include != 0, notify != 0) ? 1 : 0;
}
void HFT_PDFInteractiveForm_ReloadForm(HFT_PDFInteractiveForm form) {
  if (CPDF_InteractiveForm* f = FormPtr(form)) f->ReloadForm();
}
void HFT_PDFInteractiveForm_SetFormNotify(HFT_PDFInteractiveForm form, HFT_PDFFormNotify notify) {
  if (CPDF_InteractiveForm* f = FormPtr(form)) f->SetFormNotify(Host<IPDF_FormNotify>(notify));
}
void HFT_PDFInteractiveForm_ClearUpdated(HFT_PDFInteractiveForm form) {
  if (CPDF_InteractiveForm* f = FormPtr(form)) f->ClearModified();
}
void HFT_PDFInteractiveForm_FixPageFields(HFT_PDFInteractiveForm form, void* page) {
  CPDF_InteractiveForm* f = FormPtr(form);
  if (f && hif::PageDict(page)) f->FixPageFields(hif::PageDict(page));
}
