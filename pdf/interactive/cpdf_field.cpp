#include "pdf/interactive/cpdf_field.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ckl_mapptrtoptr.h"
#include "base/kl_memory.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_defaultappearance.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"
#include "pdf/interactive/pdf_widgetappearance.h"

namespace field_detail {

constexpr int kMaxLevel = 32;

// Ff bits.
constexpr KL_DWORD kFfRadio = 0x8000;
constexpr KL_DWORD kFfPushButton = 0x10000;
constexpr KL_DWORD kFfFileSelect = 0x100000;
constexpr KL_DWORD kFfRichText = 0x2000000;
constexpr KL_DWORD kFfCombo = 0x20000;

CKL_WideString TextOf(const CPDF_Object* object) {
  if (!object) return CKL_WideString();
  if (object->IsString() || object->IsStream()) return object->GetWideText();
  if (const CPDF_Array* array = object->AsArray()) {
    const CPDF_Object* first = array->GetValue(0);
    if (first && (first->IsString() || first->IsName() || first->IsStream()))
      return first->GetWideText();
  }
  return CKL_WideString();
}

CKL_ByteString ToTextString(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, text, text.GetLength());
  return bytes;
}

// A copy of a default value to store as the value: streams are indirect and
// are shared by reference.
CPDF_Object* CopyValue(const CPDF_Object* value, CPDF_IndirectObjectTable* table) {
  if (value->IsStream() && value->IsIndirect()) return value->CloneRef(table);
  return value->Clone(false);
}

bool HasUnicodeName(const CPDF_Dictionary* dict, int level, CKL_MapPtrToPtr& visited) {
  if (!dict || level > kMaxLevel) return false;
  void* seen;
  if (visited.Lookup(const_cast<CPDF_Dictionary*>(dict), seen) ||
      !visited.SetAt(const_cast<CPDF_Dictionary*>(dict), nullptr))
    return false;
  const CKL_ByteString name = dict->GetString("T");
  if (name.GetLength() >= 2 && name[0] == 0xFE && name[1] == 0xFF) return true;
  const CPDF_Array* kids = dict->GetArray("Kids");
  if (!kids) return false;
  for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
    if (HasUnicodeName(kids->GetDict(i), level + 1, visited)) return true;
  }
  return false;
}

void ConvertNames(CPDF_Dictionary* dict, int level, CKL_MapPtrToPtr& visited) {
  if (!dict || level > kMaxLevel) return;
  void* seen;
  if (visited.Lookup(dict, seen) || !visited.SetAt(dict, nullptr)) return;
  if (dict->HasKey("T")) {
    const CKL_ByteString name = dict->GetString("T");
    if (!(name.GetLength() >= 2 && name[0] == 0xFE && name[1] == 0xFF)) {
      CKL_WideString text;
      PDF_TextStringToWide(text, name);
      dict->PutString("T", PDF_WideToUTF16BE(text));
    }
  }
  const CPDF_Array* kids = dict->GetArray("Kids");
  if (!kids) return;
  for (KL_INT32 i = 0; i < kids->GetCount(); ++i)
    ConvertNames(kids->GetDict(i), level + 1, visited);
}

}  // namespace field_detail

CPDF_Object* PDF_GetFieldAttr(const CPDF_Dictionary* dict, const char* key, int level) {
  while (dict && level <= field_detail::kMaxLevel) {
    if (CPDF_Object* value = dict->GetValue(key)) return value;
    dict = dict->GetDict("Parent");
    ++level;
  }
  return nullptr;
}

CKL_WideString PDF_GetFullFieldName(const CPDF_Dictionary* dict) {
  CKL_WideString result;
  // A "Parent" chain that comes back ends at the repeat: going round again
  // would only repeat the names, into a name too deep to be loaded.
  const CPDF_Dictionary* met[field_detail::kMaxLevel + 1];
  for (int level = 0; dict && level <= field_detail::kMaxLevel; ++level) {
    if (std::find(met, met + level, dict) != met + level) break;
    met[level] = dict;
    const CKL_WideString part = dict->GetWideText("T");
    if (!part.IsEmpty()) {
      if (result.IsEmpty()) {
        result = part;
      } else {
        CKL_WideString joined = part;
        joined += u'.';
        joined += result;
        result = joined;
      }
    }
    dict = dict->GetDict("Parent");
  }
  return result;
}

bool PDF_FieldNameHasUnicodePart(const CKL_WideString& full_name) {
  if (full_name.IsEmpty()) return false;
  const int length = full_name.GetLength();
  int start = 0;
  while (start <= length) {
    int end = start;
    while (end < length && full_name[end] != u'.') ++end;
    CKL_ByteString bytes;
    PDF_WideToTextString(bytes, static_cast<const char16_t*>(full_name) + start, end - start);
    if (bytes.GetLength() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return true;
    start = end + 1;
  }
  return false;
}

bool PDF_FieldTreeHasUnicodeName(const CPDF_Dictionary* dict, int level) {
  CKL_MapPtrToPtr visited;
  return field_detail::HasUnicodeName(dict, level, visited);
}

CKL_ByteString PDF_WideToUTF16BE(const CKL_WideString& text) {
  CKL_ByteString bytes;
  bytes += static_cast<char>(0xFE);
  bytes += static_cast<char>(0xFF);
  for (int i = 0; i < text.GetLength(); ++i) {
    bytes += static_cast<char>(text[i] >> 8);
    bytes += static_cast<char>(text[i] & 0xFF);
  }
  return bytes;
}

void PDF_ConvertFieldTreeNamesToUnicode(CPDF_Dictionary* dict, int level) {
  CKL_MapPtrToPtr visited;
  field_detail::ConvertNames(dict, level, visited);
}

CPDF_Field::CPDF_Field(CPDF_InteractiveForm* form, CPDF_Dictionary* dict)
    : form_(form), dict_(dict) {
  SyncFieldFlags();
}

void CPDF_Field::SetModified() {
  if (form_) form_->SetModified();
}

void CPDF_Field::SyncFieldFlags() {
  using namespace field_detail;
  const CPDF_Object* ft_object = PDF_GetFieldAttr(dict_, "FT");
  const CKL_ByteString ft = ft_object ? ft_object->GetString() : CKL_ByteString();
  const CPDF_Object* ff_object = PDF_GetFieldAttr(dict_, "Ff");
  const KL_DWORD ff = ff_object ? static_cast<KL_DWORD>(ff_object->GetInteger()) : 0;
  flags_ = ff & 0x7;
  if (ft == "Btn") {
    if (ff & kFfRadio) {
      type_ = kRadioButton;
      if (ff & 0x4000) flags_ |= kFlagRadioNoToggleToOff;
      if (ff & 0x2000000) flags_ |= kFlagRadioUnison;
    } else if (ff & kFfPushButton) {
      type_ = kPushButton;
    } else {
      type_ = kCheckBox;
    }
  } else if (ft == "Tx") {
    if (ff & kFfFileSelect) {
      type_ = kFile;
    } else if (ff & kFfRichText) {
      type_ = kRichText;
    } else {
      type_ = kText;
      if (ff & 0x1000) flags_ |= kFlagTextMultiline;
      if (ff & 0x2000) flags_ |= kFlagTextPassword;
      if (ff & 0x800000) flags_ |= kFlagTextNoScroll;
    }
  } else if (ft == "Ch") {
    if (ff & kFfCombo) {
      type_ = kComboBox;
      if (ff & 0x40000) flags_ |= kFlagComboEdit;
    } else {
      type_ = kListBox;
      if (ff & 0x200000) flags_ |= kFlagListMultiSelect;
    }
  } else if (ft == "Sig") {
    type_ = kSign;
  }
  if (type_ == kText || type_ == kRichText || type_ == kFile || type_ == kListBox ||
      type_ == kComboBox)
    LoadDA();
}

KL_INT32 CPDF_Field::GetFieldType() const {
  switch (type_) {
    case kPushButton:
      return kTypePushButton;
    case kCheckBox:
      return kTypeCheckBox;
    case kRadioButton:
      return kTypeRadioButton;
    case kComboBox:
      return kTypeComboBox;
    case kListBox:
      return kTypeListBox;
    case kText:
    case kRichText:
    case kFile:
      return kTypeText;
    case kSign:
      return kTypeSignature;
    default:
      return kTypeUnknown;
  }
}

CKL_WideString CPDF_Field::GetFullName() const { return PDF_GetFullFieldName(dict_); }

CPDF_FormControl* CPDF_Field::GetControl(KL_INT32 index) const {
  if (index < 0 || index >= CountControls()) return nullptr;
  return controls_[static_cast<size_t>(index)];
}

KL_INT32 CPDF_Field::GetControlIndex(const CPDF_FormControl* control) const {
  if (!control) return -1;
  auto it = std::find(controls_.begin(), controls_.end(), control);
  return it == controls_.end() ? -1 : static_cast<KL_INT32>(it - controls_.begin());
}

void CPDF_Field::DeleteControl(CPDF_FormControl* control) {
  const KL_INT32 index = GetControlIndex(control);
  if (index < 0) return;
  if (type_ == kRadioButton || type_ == kCheckBox) {
    CPDF_Object* opt = PDF_GetFieldAttr(dict_, "Opt");
    if (CPDF_Array* options = opt ? opt->AsArray() : nullptr) {
      if (index < options->GetCount()) options->RemoveAt(index);
    }
  }
  controls_.erase(controls_.begin() + index);
  if (CPDF_Array* kids = dict_->GetArray("Kids")) {
    for (KL_INT32 i = 0; i < kids->GetCount(); ++i) {
      if (kids->GetValue(i) == control->GetWidget()) {
        kids->RemoveAt(i);
        break;
      }
    }
  }
  SetModified();
}

KL_INT32 CPDF_Field::GetFieldFlags() const {
  const CPDF_Object* ff = PDF_GetFieldAttr(dict_, "Ff");
  return ff ? ff->GetInteger() : 0;
}

void CPDF_Field::SetFieldFlags(KL_INT32 flags) {
  if (flags == GetFieldFlags()) return;
  dict_->PutInteger("Ff", flags);
  SyncFieldFlags();
  SetModified();
}

CPDF_Dictionary* CPDF_Field::GetAdditionalAction() const {
  CPDF_Object* aa = PDF_GetFieldAttr(dict_, "AA");
  return aa ? aa->AsDictionary() : nullptr;
}

void CPDF_Field::SetAdditionalAction(CPDF_Dictionary* actions) {
  if (actions && PDF_GetFieldAttr(dict_, "AA") == actions) return;
  if (!actions) {
    dict_->Remove("AA");
  } else if (dict_->GetDict("AA") != actions) {
    CPDF_IndirectObjectTable* table = form_->GetDocument()->GetObjectTable();
    if (!actions->IsIndirect() && table->AddObject(actions) == 0) return;
    dict_->PutReference("AA", table, actions->GetObjNum());
  }
  SetModified();
}

CKL_WideString CPDF_Field::GetAlternateName() const {
  return field_detail::TextOf(PDF_GetFieldAttr(dict_, "TU"));
}

void CPDF_Field::SetAlternateName(const CKL_ByteString& name) {
  const CPDF_Object* old = PDF_GetFieldAttr(dict_, "TU");
  if (old && old->GetString() == name) return;
  dict_->PutString("TU", name);
  SetModified();
}

void CPDF_Field::SetAlternateName(const CKL_WideString& name) {
  const CPDF_Object* old = PDF_GetFieldAttr(dict_, "TU");
  if (old && old->GetWideText() == name) return;
  PutTextString("TU", name);
  SetModified();
}

CKL_WideString CPDF_Field::GetMappingName() const {
  return field_detail::TextOf(PDF_GetFieldAttr(dict_, "TM"));
}

void CPDF_Field::SetMappingName(const CKL_ByteString& name) {
  const CPDF_Object* old = PDF_GetFieldAttr(dict_, "TM");
  if (old && old->GetString() == name) return;
  dict_->PutString("TM", name);
  SetModified();
}

void CPDF_Field::SetMappingName(const CKL_WideString& name) {
  const CPDF_Object* old = PDF_GetFieldAttr(dict_, "TM");
  if (old && old->GetWideText() == name) return;
  PutTextString("TM", name);
  SetModified();
}

CKL_ByteString CPDF_Field::GetDefaultStyle() const {
  const CPDF_Object* ds = PDF_GetFieldAttr(dict_, "DS");
  return ds ? ds->GetString() : CKL_ByteString();
}

void CPDF_Field::SetDefaultStyle(const CKL_ByteString& style) {
  if (GetDefaultStyle() == style) return;
  if (style.IsEmpty())
    dict_->Remove("DS");
  else
    dict_->PutString("DS", style);
  SetModified();
}

CKL_WideString CPDF_Field::GetRichTextValue() const {
  const CPDF_Object* rv = PDF_GetFieldAttr(dict_, "RV");
  return rv ? rv->GetWideText() : CKL_WideString();
}

void CPDF_Field::SetRichTextValue(const CKL_ByteString& value) {
  if (value.GetLength() > kMaxInlineRichText) {
    // A stream may only be stored indirectly: it becomes an object of the
    // document and "RV" refers to it.
    CPDF_IndirectObjectTable* table = form_->GetDocument()->GetObjectTable();
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, nullptr);
    if (!stream) return;
    const CKL_ByteStringView bytes = value;
    if (!stream->ResetWithData(bytes.GetRawPtr(), static_cast<KL_UINT32>(bytes.GetLength()),
                               nullptr) ||
        table->AddObject(stream) == 0) {
      stream->Release();
      return;
    }
    dict_->PutReference("RV", table, stream->GetObjNum());
  } else {
    dict_->PutString("RV", value);
  }
  SetModified();
}

void CPDF_Field::SetRichTextValue(const CKL_WideString& value) {
  SetRichTextValue(field_detail::ToTextString(value));
}

KL_INT32 CPDF_Field::GetMaxLen() const {
  if (const CPDF_Object* max_len = PDF_GetFieldAttr(dict_, "MaxLen")) return max_len->GetInteger();
  for (const CPDF_FormControl* control : controls_) {
    const CPDF_Dictionary* widget = control->GetWidget();
    if (widget && widget->HasKey("MaxLen")) return widget->GetInteger("MaxLen");
  }
  return 0;
}

void CPDF_Field::SetMaxLen(KL_INT32 max_len) {
  if (GetFieldType() != kTypeText) return;
  dict_->PutInteger("MaxLen", std::max(max_len, 0));
  SetModified();
}

void CPDF_Field::PutTextString(const char* key, const CKL_WideString& value) {
  dict_->PutString(key, field_detail::ToTextString(value));
}

CKL_WideString CPDF_Field::GetValueInternal(bool is_default) const {
  if (type_ == kCheckBox || type_ == kRadioButton) return GetCheckValue(is_default);
  const char* key = is_default ? "DV" : type_ == kRichText ? "RV" : "V";
  const CPDF_Object* value = PDF_GetFieldAttr(dict_, key);
  if (!value && !is_default) {
    if (type_ == kRichText) value = PDF_GetFieldAttr(dict_, "V");
    if (!value) value = PDF_GetFieldAttr(dict_, "DV");
  }
  return field_detail::TextOf(value);
}

bool CPDF_Field::SetValueInternal(const CKL_WideString& value, bool is_default, bool notify) {
  IPDF_FormNotify* notifier = notify && form_ ? form_->GetFormNotify() : nullptr;
  const char* key = is_default ? "DV" : "V";
  switch (type_) {
    case kText:
    case kRichText:
    case kFile:
    case kComboBox: {
      CKL_WideString text = value;
      if (notifier && notifier->BeforeValueChange(this, text) < 0) return false;
      const KL_INT32 option = FindOptionValue(text, 0);
      // A rich value kept beside the new text would be read in its place.
      if (type_ == kRichText && !is_default) dict_->Remove("RV");
      PutTextString(key, text);
      if (option < 0) {
        dict_->Remove("I");
      } else if (is_default) {
        SetItemDefaultSelection(option, true);
      } else {
        ClearSelection(false);
        SetItemSelection(option, true, false);
      }
      if (notifier) notifier->AfterValueChange(this);
      SetModified();
      break;
    }
    case kListBox: {
      const KL_INT32 option = FindOptionValue(value, 0);
      if (option < 0) return false;
      if (is_default && option == GetDefaultSelectedItem()) return false;
      CKL_WideString text = value;
      if (notifier && notifier->BeforeSelectionChange(this, text) < 0) return false;
      if (is_default) {
        SetItemDefaultSelection(option, true);
      } else {
        ClearSelection(false);
        SetItemSelection(option, true, false);
      }
      if (notifier) notifier->AfterSelectionChange(this);
      SetModified();
      break;
    }
    case kCheckBox:
    case kRadioButton:
      SetCheckValue(value, is_default, notify);
      return true;
    default:
      break;
  }
  if (CPDF_InteractiveForm::IsUpdateAPEnabled()) UpdateAppearance();
  return true;
}

bool CPDF_Field::ResetField(bool notify) {
  IPDF_FormNotify* notifier = notify && form_ ? form_->GetFormNotify() : nullptr;
  switch (type_) {
    case kCheckBox:
    case kRadioButton: {
      std::vector<KL_BYTE> states;
      if (notifier) SaveCheckedFieldStatus(states);
      for (KL_INT32 i = 0; i < CountControls(); ++i)
        CheckControl(i, controls_[static_cast<size_t>(i)]->IsDefaultChecked(), false);
      if (notifier) notifier->AfterCheckedStatusChange(this, states);
      return true;
    }
    case kListBox:
    case kComboBox: {
      // The default's label is asked about before anything is cleared, so
      // that a refusal leaves the selection as it was.
      const std::vector<KL_INT32> defaults = DefaultSelections();
      const KL_INT32 item = defaults.empty() ? -1 : defaults.front();
      // An editable combo's default may be a text of its own, none of the
      // options: the combo holds it as its text, as it holds a typed one.
      const CPDF_Object* typed_default =
          type_ == kComboBox && item < 0 && (flags_ & kFlagComboEdit) ? DefaultText() : nullptr;
      CKL_WideString label = item >= 0       ? GetOptionLabel(item)
                             : typed_default ? typed_default->GetWideText()
                                             : CKL_WideString();
      if (notifier) {
        const KL_INT32 answer = type_ == kListBox ? notifier->BeforeSelectionChange(this, label)
                                                  : notifier->BeforeValueChange(this, label);
        if (answer < 0) return false;
      }
      ClearSelection(false);
      if (typed_default) {
        if (CPDF_Object* copy =
                field_detail::CopyValue(typed_default, form_->GetDocument()->GetObjectTable())) {
          dict_->Put("V", copy);
        }
        if (CPDF_InteractiveForm::IsUpdateAPEnabled()) UpdateAppearance();
      } else if (defaults.size() > 1) {
        SelectItems(defaults);
      } else {
        SetItemSelection(item, true, false);
      }
      if (notifier) {
        if (type_ == kListBox)
          notifier->AfterSelectionChange(this);
        else
          notifier->AfterValueChange(this);
      }
      return true;
    }
    default:
      break;
  }
  const CPDF_Object* dv = PDF_GetFieldAttr(dict_, "DV");
  CKL_WideString dv_text = dv ? dv->GetWideText() : CKL_WideString();
  const CPDF_Object* v = PDF_GetFieldAttr(dict_, "V");
  const CKL_WideString v_text = v ? v->GetWideText() : CKL_WideString();
  const CPDF_Object* rv = PDF_GetFieldAttr(dict_, "RV");
  if (!rv && dv_text == v_text) return false;
  if (notifier && notifier->BeforeValueChange(this, dv_text) < 0) return false;
  if (dv) {
    CPDF_IndirectObjectTable* table = form_->GetDocument()->GetObjectTable();
    CPDF_Object* copy = field_detail::CopyValue(dv, table);
    CPDF_Object* rv_copy = rv ? field_detail::CopyValue(dv, table) : nullptr;
    dict_->Put("V", copy);
    if (rv_copy) dict_->Put("RV", rv_copy);
  } else {
    dict_->Remove("V");
    dict_->Remove("RV");
  }
  if (notifier) notifier->AfterValueChange(this);
  SetModified();
  return true;
}

const CPDF_Object* CPDF_Field::DefaultText() const {
  const CPDF_Object* dv = PDF_GetFieldAttr(dict_, "DV");
  if (!dv || !(dv->IsString() || dv->IsStream())) return nullptr;
  return dv->GetWideText().IsEmpty() ? nullptr : dv;
}

std::vector<KL_INT32> CPDF_Field::DefaultSelections() const {
  const CPDF_Object* dv = PDF_GetFieldAttr(dict_, "DV");
  const CPDF_Array* values = type_ == kListBox && dv ? dv->AsArray() : nullptr;
  if (!values) {
    const KL_INT32 item = GetDefaultSelectedItem();
    return item >= 0 ? std::vector<KL_INT32>{item} : std::vector<KL_INT32>();
  }
  // A list's default may name several values; a list of one selection
  // takes the first of them it has.
  std::vector<KL_INT32> indices;
  try {
    std::vector<bool> taken;
    const bool many = (flags_ & kFlagListMultiSelect) != 0;
    std::unordered_map<std::u16string, KL_INT32> first;
    const KL_INT32 count = CountOptions();
    for (KL_INT32 i = count - 1; i >= 0; --i) {
      const CKL_WideString value = GetOptionValue(i);
      first[std::u16string(static_cast<const char16_t*>(value),
                           static_cast<size_t>(value.GetLength()))] = i;
    }
    taken.assign(static_cast<size_t>(std::max<KL_INT32>(count, 0)), false);
    for (KL_INT32 n = 0; n < values->GetCount(); ++n) {
      const CPDF_Object* element = values->GetValue(n);
      if (!element || !(element->IsString() || element->IsName())) continue;
      const CKL_WideString text = element->GetWideText();
      const auto it = first.find(std::u16string(static_cast<const char16_t*>(text),
                                                static_cast<size_t>(text.GetLength())));
      if (it == first.end() || taken[static_cast<size_t>(it->second)]) continue;
      taken[static_cast<size_t>(it->second)] = true;
      indices.push_back(it->second);
      if (!many) break;
    }
  } catch (const std::bad_alloc&) {
    indices.clear();
  }
  std::sort(indices.begin(), indices.end());
  return indices;
}

void CPDF_Field::SelectItems(const std::vector<KL_INT32>& indices) {
  CPDF_Array* values = CPDF_Array::Create();
  CPDF_Array* selected = CPDF_Array::Create();
  if (!values || !selected) {
    if (values) values->Release();
    if (selected) selected->Release();
    return;
  }
  for (const KL_INT32 index : indices) {
    values->Append(CPDF_String::Create(field_detail::ToTextString(GetOptionValue(index))));
    selected->AppendInteger(index);
  }
  dict_->Put("V", values);
  dict_->Put("I", selected);
  if (CPDF_InteractiveForm::IsUpdateAPEnabled()) UpdateAppearance();
  SetModified();
}

void CPDF_Field::UpdateAppearance() {
  if (type_ == kPushButton || type_ == kRadioButton || type_ == kCheckBox) return;
  if (!form_ || !form_->IsGenerateAPEnabled()) return;
  for (CPDF_FormControl* control : controls_)
    PDF_BuildWidgetAppearance(form_->GetDocument(), control->GetWidget());
}

void CPDF_Field::LoadDA() {
  const CPDF_Object* da_object = PDF_GetFieldAttr(dict_, "DA");
  CKL_ByteString da = da_object ? da_object->GetString() : CKL_ByteString();
  CPDF_Dictionary* form_dict = form_ ? form_->GetFormDict() : nullptr;
  if (da.IsEmpty() && form_dict) da = form_dict->GetString("DA");
  if (da.IsEmpty() || !form_dict) return;
  CKL_ByteString font_name;
  KL_FLOAT size = 0;
  CPDF_DefaultAppearance(da).GetFont(font_name, size);
  const CPDF_Dictionary* dr = form_dict->GetDict("DR");
  const CPDF_Dictionary* fonts = dr ? dr->GetDict("Font") : nullptr;
  CPDF_Dictionary* font_dict = fonts && !font_name.IsEmpty() ? fonts->GetDict(font_name) : nullptr;
  if (!font_dict) return;
  font_ = form_->GetDocument()->GetFontForDict(font_dict);
  font_size_ = size;
}
