#include "pdf/interactive/cpdf_formcontrol.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_apcharacteristics.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"

CPDF_FormControl::CPDF_FormControl(CPDF_Field* field, CPDF_Dictionary* widget)
    : form_(field ? field->GetForm() : nullptr), field_(field), widget_(widget) {}

CKL_FloatRect CPDF_FormControl::GetRect() const {
  return widget_ ? widget_->GetRect("Rect") : CKL_FloatRect();
}

namespace formcontrol_detail {

const char* const kHighlightingModes[] = {"N", "I", "O", "P", "T", ""};

CKL_ByteString TextBytes(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, text, text.GetLength());
  return bytes;
}

// The font under the name in the "Font" dictionary of resources.
CPDF_Font* FontIn(CPDF_Document* document, const CPDF_Object* resources,
                  const CKL_ByteString& name) {
  const CPDF_Dictionary* dict = resources ? resources->AsDictionary() : nullptr;
  const CPDF_Dictionary* fonts = dict ? dict->GetDict("Font") : nullptr;
  CPDF_Dictionary* font = fonts ? fonts->GetDict(name) : nullptr;
  return font && document ? document->GetFontForDict(font) : nullptr;
}

}  // namespace formcontrol_detail

void CPDF_FormControl::SetModified() const {
  if (form_) form_->SetModified();
}

int CPDF_FormControl::GetHighlightingMode() const {
  if (!widget_) return 1;
  const CKL_ByteString mode = widget_->GetStringDefault("H", "I");
  for (int i = 0; *formcontrol_detail::kHighlightingModes[i]; ++i) {
    if (mode == formcontrol_detail::kHighlightingModes[i]) return i;
  }
  return 1;
}

void CPDF_FormControl::SetHighlightingMode(int mode) {
  if (!widget_ || mode < 0 || mode > 4 || mode == GetHighlightingMode()) return;
  widget_->PutName("H", formcontrol_detail::kHighlightingModes[mode]);
  SetModified();
}

CPDF_Dictionary* CPDF_FormControl::GetMK(bool create) const {
  if (!widget_) return nullptr;
  CPDF_Dictionary* mk = widget_->GetDict("MK");
  if (!mk && create) {
    mk = CPDF_Dictionary::Create();
    if (!mk) return nullptr;
    widget_->Put("MK", mk);
    mk = widget_->GetDict("MK");
  }
  return mk;
}

bool CPDF_FormControl::HasMKEntry(const CKL_ByteString& key) const {
  return CPDF_ApCharacteristics(GetMK(false)).HasMKEntry(key);
}

void CPDF_FormControl::RemoveMKEntry(const CKL_ByteString& key) {
  CPDF_Dictionary* mk = GetMK(false);
  if (!mk) return;
  mk->Remove(key);
  SetModified();
}

KL_INT32 CPDF_FormControl::GetRotation() const {
  return CPDF_ApCharacteristics(GetMK(false)).GetRotation();
}

void CPDF_FormControl::SetRotation(KL_INT32 degrees) {
  if (!widget_ || degrees == GetRotation()) return;
  CPDF_ApCharacteristics(GetMK(true)).SetRotation(degrees);
  SetModified();
}

KL_DWORD CPDF_FormControl::GetColor(int& type, const CKL_ByteString& key) const {
  return CPDF_ApCharacteristics(GetMK(false)).GetColor(type, key);
}

KL_FLOAT CPDF_FormControl::GetOriginalColorComponent(int index, const CKL_ByteString& key) const {
  return CPDF_ApCharacteristics(GetMK(false)).GetOriginalColorComponent(index, key);
}

void CPDF_FormControl::GetOriginalColor(int& type, KL_FLOAT components[4],
                                        const CKL_ByteString& key) const {
  CPDF_ApCharacteristics(GetMK(false)).GetOriginalColor(type, components, key);
}

void CPDF_FormControl::SetColor(int type, KL_DWORD argb, const CKL_ByteString& key) {
  int old_type;
  if (!widget_ || argb == GetColor(old_type, key)) return;
  CPDF_ApCharacteristics(GetMK(true)).SetColor(type, argb, key);
  SetModified();
}

CKL_WideString CPDF_FormControl::GetCaption(const CKL_ByteString& key) const {
  return CPDF_ApCharacteristics(GetMK(false)).GetCaption(key);
}

void CPDF_FormControl::SetCaption(const CKL_ByteString& caption, const CKL_ByteString& key) {
  if (!widget_) return;
  const CKL_WideString current = GetCaption(key);
  const CKL_ByteString current_bytes =
      current.IsEmpty() ? CKL_ByteString() : formcontrol_detail::TextBytes(current);
  if (current_bytes == caption) return;
  CPDF_ApCharacteristics(GetMK(true)).SetCaption(caption, key);
  SetModified();
}

void CPDF_FormControl::SetCaption(const CKL_WideString& caption, const CKL_ByteString& key) {
  SetCaption(formcontrol_detail::TextBytes(caption), key);
}

CPDF_Stream* CPDF_FormControl::GetIcon(const CKL_ByteString& key) const {
  return CPDF_ApCharacteristics(GetMK(false)).GetIcon(key);
}

void CPDF_FormControl::SetIcon(CPDF_Stream* icon, const CKL_ByteString& key) {
  if (!widget_ || icon == GetIcon(key)) return;
  CPDF_Dictionary* mk = GetMK(icon != nullptr);
  if (!mk || !form_) return;
  CPDF_ApCharacteristics(mk).SetIcon(icon, key, form_->GetDocument()->GetObjectTable());
  SetModified();
}

CPDF_IconFit CPDF_FormControl::GetIconFit() const {
  return CPDF_IconFit(CPDF_ApCharacteristics(GetMK(false)).GetIconFit());
}

void CPDF_FormControl::SetIconFit(const CPDF_IconFit& fit) {
  if (!widget_ || fit.GetDict() == GetIconFit().GetDict()) return;
  CPDF_Dictionary* mk = GetMK(fit.GetDict() != nullptr);
  if (!mk) return;
  CPDF_ApCharacteristics(mk).SetIconFit(fit.GetDict());
  SetModified();
}

KL_INT32 CPDF_FormControl::GetTextPosition() const {
  return CPDF_ApCharacteristics(GetMK(false)).GetTextPosition();
}

void CPDF_FormControl::SetTextPosition(KL_INT32 position) {
  if (!widget_ || position == GetTextPosition()) return;
  CPDF_Dictionary* mk = GetMK(position != 0);
  if (!mk) return;
  CPDF_ApCharacteristics(mk).SetTextPosition(position);
  SetModified();
}

CPDF_Dictionary* CPDF_FormControl::GetAction() const {
  if (!widget_) return nullptr;
  if (widget_->HasKey("A")) return widget_->GetDict("A");
  CPDF_Object* action = field_ ? PDF_GetFieldAttr(field_->GetFieldDict(), "A") : nullptr;
  return action ? action->GetDict() : nullptr;
}

void CPDF_FormControl::PutActionEntry(const char* key, CPDF_Dictionary* dict) {
  if (!dict) {
    widget_->Remove(key);
  } else if (widget_->GetDict(key) != dict) {
    if (!form_) return;
    CPDF_IndirectObjectTable* table = form_->GetDocument()->GetObjectTable();
    if (!dict->IsIndirect() && table->AddObject(dict) == 0) return;
    widget_->PutReference(key, table, dict->GetObjNum());
  }
  SetModified();
}

void CPDF_FormControl::SetAction(CPDF_Dictionary* action) {
  if (!widget_ || action == GetAction()) return;
  PutActionEntry("A", action);
}

CPDF_Dictionary* CPDF_FormControl::GetAdditionalAction() const {
  if (!widget_) return nullptr;
  if (widget_->HasKey("AA")) return widget_->GetDict("AA");
  return field_ ? field_->GetAdditionalAction() : nullptr;
}

void CPDF_FormControl::SetAdditionalAction(CPDF_Dictionary* actions) {
  if (!widget_ || actions == GetAdditionalAction()) return;
  PutActionEntry("AA", actions);
}

CPDF_DefaultAppearance CPDF_FormControl::GetDefaultAppearance() const {
  if (!widget_) return CPDF_DefaultAppearance();
  if (widget_->HasKey("DA")) return CPDF_DefaultAppearance(widget_->GetString("DA"));
  if (const CPDF_Object* da = field_ ? PDF_GetFieldAttr(field_->GetFieldDict(), "DA") : nullptr)
    return CPDF_DefaultAppearance(da->GetString());
  const CPDF_Dictionary* form_dict = form_ ? form_->GetFormDict() : nullptr;
  return CPDF_DefaultAppearance(form_dict ? form_dict->GetString("DA") : CKL_ByteString());
}

void CPDF_FormControl::SetDefaultAppearance(const CKL_ByteString& da) {
  if (!widget_ || da == GetDefaultAppearance().GetString()) return;
  if (da.IsEmpty())
    widget_->Remove("DA");
  else
    widget_->PutString("DA", da);
  SetModified();
}

CPDF_Font* CPDF_FormControl::GetDefaultControlFont() const {
  if (!widget_ || !form_) return nullptr;
  CKL_ByteString name;
  KL_FLOAT size;
  GetDefaultAppearance().GetFont(name, size);
  if (name.IsEmpty()) return nullptr;
  CPDF_Document* document = form_->GetDocument();
  if (CPDF_Font* font = formcontrol_detail::FontIn(document, PDF_GetFieldAttr(widget_, "DR"), name))
    return font;
  if (CPDF_Font* font = form_->GetFormFont(name)) return font;
  const CPDF_Dictionary* page = widget_->GetDict("P");
  return page ? formcontrol_detail::FontIn(document, PDF_GetFieldAttr(page, "Resources"), name)
              : nullptr;
}

void CPDF_FormControl::SetDefaultControlFont(const CPDF_Font* font) {
  if (!widget_ || !font || !form_) return;
  CKL_ByteString name;
  if (!form_->FindFormFont(font, name) || font == GetDefaultControlFont()) return;
  CPDF_DefaultAppearance da = GetDefaultAppearance();
  CKL_ByteString old_name;
  KL_FLOAT size = 0;
  da.GetFont(old_name, size);
  da.SetFont(name, size);
  widget_->PutString("DA", da.GetString());
  SetModified();
}

KL_INT32 CPDF_FormControl::GetControlAlignment() const {
  if (!widget_) return 0;
  if (widget_->HasKey("Q")) return widget_->GetInteger("Q");
  if (const CPDF_Object* q = field_ ? PDF_GetFieldAttr(field_->GetFieldDict(), "Q") : nullptr)
    return q->GetInteger();
  const CPDF_Dictionary* form_dict = form_ ? form_->GetFormDict() : nullptr;
  return form_dict ? form_dict->GetInteger("Q") : 0;
}

void CPDF_FormControl::SetControlAlignment(KL_INT32 alignment) {
  if (!widget_ || alignment == GetControlAlignment()) return;
  widget_->PutInteger("Q", alignment);
  SetModified();
}
