// CPDF_Field and CPDF_FormControl: on states, export values and checking of
// check boxes and radio buttons.
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"

namespace field_check_detail {

CKL_ByteString TextBytes(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, text, text.GetLength());
  return bytes;
}

CKL_ByteString Decimal(KL_INT32 value) { return CKL_ByteString::FormatInteger(value); }

bool IsButton(const CPDF_Field* field) {
  return field && (field->GetType() == CPDF_Field::kCheckBox ||
                   field->GetType() == CPDF_Field::kRadioButton);
}

CPDF_Array* ButtonOpt(const CPDF_Field* field) {
  if (!IsButton(field)) return nullptr;
  CPDF_Object* opt = PDF_GetFieldAttr(field->GetFieldDict(), "Opt");
  return opt ? opt->AsArray() : nullptr;
}

CKL_ByteString OffOrName(const CPDF_Dictionary* widget) {
  return widget->HasKey("AS") ? widget->GetString("AS") : CKL_ByteString("Off");
}

}  // namespace field_check_detail

using field_check_detail::ButtonOpt;
using field_check_detail::Decimal;
using field_check_detail::TextBytes;

CKL_ByteString CPDF_FormControl::GetOnStateName() const {
  const CPDF_Dictionary* ap = widget_ ? widget_->GetDict("AP") : nullptr;
  const CPDF_Dictionary* normal = ap ? ap->GetDict("N") : nullptr;
  if (!normal) return CKL_ByteString();
  KL_POSITION position = normal->FirstPosition();
  while (position) {
    CKL_ByteStringView key;
    normal->NextEntry(position, key);
    if (!(key == "Off")) return CKL_ByteString(key);
  }
  return CKL_ByteString();
}

void CPDF_FormControl::SetOnStateName(const CKL_ByteString& name) {
  if (!widget_) return;
  const CKL_ByteString on = name.IsEmpty() || name == "Off" ? CKL_ByteString("Yes") : name;
  if (!(field_check_detail::OffOrName(widget_) == "Off")) widget_->PutName("AS", on);
  CPDF_Dictionary* ap = widget_->GetDict("AP");
  if (!ap) return;
  KL_POSITION position = ap->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = ap->NextEntry(position, key);
    CPDF_Object* resolved = value ? value->Resolve() : nullptr;
    CPDF_Dictionary* states = resolved ? resolved->AsDictionary() : nullptr;
    if (!states) continue;
    KL_POSITION state = states->FirstPosition();
    while (state) {
      CKL_ByteString state_name;
      states->NextEntry(state, state_name);
      if (!(state_name == "Off")) {
        states->RenameKey(state_name, on);
        break;
      }
    }
  }
}

CKL_ByteString CPDF_FormControl::GetCheckedAPState() const {
  CKL_ByteString state;
  if (ButtonOpt(field_))
    state = Decimal(field_->GetControlIndex(this));
  else
    state = GetOnStateName();
  return state.IsEmpty() ? CKL_ByteString("Yes") : state;
}

CKL_WideString CPDF_FormControl::GetExportValue() const {
  CKL_ByteString bytes;
  if (const CPDF_Array* opt = ButtonOpt(field_))
    bytes = opt->GetString(field_->GetControlIndex(this));
  else
    bytes = GetOnStateName();
  if (bytes.IsEmpty()) bytes = "Yes";
  CKL_WideString text;
  PDF_TextStringToWide(text, bytes);
  return text;
}

void CPDF_FormControl::SetExportValue(const CKL_WideString& value, bool notify) {
  if (!field_ || value == GetExportValue()) return;
  CKL_WideString text = value;
  if (text.IsEmpty() || text == CKL_WideString(u"Off")) text = u"Yes";
  field_->UpdateCheckExportValues(field_->GetControlIndex(this), &text, notify);
  if (form_) form_->SetModified();
}

bool CPDF_FormControl::IsChecked() const {
  if (!widget_) return false;
  return widget_->GetString("AS") == GetOnStateName();
}

bool CPDF_FormControl::IsDefaultChecked() const {
  if (!field_) return false;
  const CPDF_Object* dv = PDF_GetFieldAttr(field_->GetFieldDict(), "DV");
  return dv && dv->GetString() == GetOnStateName();
}

void CPDF_FormControl::CheckControl(bool checked) {
  if (!widget_) return;
  const CKL_ByteString target = checked ? GetOnStateName() : CKL_ByteString("Off");
  if (field_check_detail::OffOrName(widget_) == target) return;
  widget_->PutName("AS", target);
  if (form_) form_->SetModified();
}

bool CPDF_Field::ChecksInUnison() const {
  return type_ == kCheckBox || (type_ == kRadioButton && (flags_ & kFlagRadioUnison));
}

void CPDF_Field::SaveCheckedFieldStatus(std::vector<KL_BYTE>& states) const {
  for (const CPDF_FormControl* control : controls_) {
    if (control) states.push_back(control->IsChecked() ? 1 : 0);
  }
}

bool CPDF_Field::CheckControl(KL_INT32 index, bool checked, bool notify) {
  CPDF_FormControl* control = GetControl(index);
  if (!control) return false;
  if (!checked && !control->IsChecked()) return false;
  IPDF_FormNotify* notifier = notify && form_ ? form_->GetFormNotify() : nullptr;
  std::vector<KL_BYTE> states;
  if (notifier) SaveCheckedFieldStatus(states);
  const CKL_WideString export_value = control->GetExportValue();
  const CKL_ByteString bytes = TextBytes(export_value);
  const bool unison = ChecksInUnison();
  for (KL_INT32 j = 0; j < CountControls(); ++j) {
    CPDF_FormControl* other = controls_[static_cast<size_t>(j)];
    if (unison) {
      if (other->GetExportValue() == export_value)
        other->CheckControl(checked);
      else if (checked)
        other->CheckControl(false);
    } else if (j == index) {
      other->CheckControl(checked);
    } else if (checked) {
      other->CheckControl(false);
    }
  }
  if (ButtonOpt(this)) {
    if (checked) dict_->PutName("V", Decimal(index));
  } else if (checked) {
    dict_->PutName("V", bytes);
  } else {
    const CPDF_Object* v = PDF_GetFieldAttr(dict_, "V");
    if (v && v->GetString() == bytes) dict_->PutName("V", "Off");
  }
  if (notifier) notifier->AfterCheckedStatusChange(this, states);
  SetModified();
  return true;
}

bool CPDF_Field::DefaultCheckControl(KL_INT32 index, bool checked) {
  if (!checked) {
    dict_->Remove("DV");
    SetModified();
    return true;
  }
  CPDF_FormControl* control = GetControl(index);
  if (!control || control->IsDefaultChecked()) return false;
  dict_->PutName("DV", ButtonOpt(this) ? Decimal(index) : TextBytes(control->GetExportValue()));
  SetModified();
  return true;
}

CKL_WideString CPDF_Field::GetCheckValue(bool is_default) const {
  for (const CPDF_FormControl* control : controls_) {
    if (is_default ? control->IsDefaultChecked() : control->IsChecked())
      return control->GetExportValue();
  }
  return u"Off";
}

bool CPDF_Field::SetCheckValue(const CKL_WideString& value, bool is_default, bool notify) {
  IPDF_FormNotify* notifier = notify && form_ ? form_->GetFormNotify() : nullptr;
  std::vector<KL_BYTE> states;
  if (notifier) SaveCheckedFieldStatus(states);
  for (KL_INT32 i = 0; i < CountControls(); ++i) {
    const bool match = controls_[static_cast<size_t>(i)]->GetExportValue() == value;
    if (is_default)
      DefaultCheckControl(i, match);
    else
      CheckControl(i, match, false);
    if (match) break;
  }
  if (notifier) notifier->AfterCheckedStatusChange(this, states);
  SetModified();
  return true;
}

void CPDF_Field::UpdateCheckExportValues(KL_INT32 index, const CKL_WideString* value, bool notify) {
  if (!value || value->IsEmpty()) index = -1;
  if (controls_.empty()) {
    dict_->Remove("V");
    dict_->Remove("DV");
    dict_->Remove("Opt");
    return;
  }
  IPDF_FormNotify* notifier = notify && form_ ? form_->GetFormNotify() : nullptr;
  std::vector<KL_BYTE> states;
  if (notifier) SaveCheckedFieldStatus(states);
  const KL_INT32 count = CountControls();
  std::vector<CKL_WideString> values(static_cast<size_t>(count));
  std::vector<CKL_ByteString> bytes(static_cast<size_t>(count));
  bool unicode = false, repeated = false;
  CKL_ByteString checked_value, default_value;
  bool have_checked = false, have_default = false;
  KL_INT32 first_checked = -1, first_default = -1;
  for (KL_INT32 i = 0; i < count; ++i) {
    const CPDF_FormControl* control = controls_[static_cast<size_t>(i)];
    const CKL_WideString x = i == index ? *value : control->GetExportValue();
    for (KL_INT32 j = 0; j < i; ++j) {
      if (values[static_cast<size_t>(j)] == x) repeated = true;
    }
    values[static_cast<size_t>(i)] = x;
    const CKL_ByteString b = TextBytes(x);
    bytes[static_cast<size_t>(i)] = b;
    if (b.GetLength() >= 2 && b[0] == 0xFE && b[1] == 0xFF) unicode = true;
    if (control->IsChecked() && !have_checked) {
      checked_value = b;
      have_checked = true;
      first_checked = i;
    }
    if (control->IsDefaultChecked() && !have_default) {
      default_value = b;
      have_default = true;
      first_default = i;
    }
  }
  const bool unison = ChecksInUnison();
  const bool need_opt = unicode || (!unison && repeated);
  CPDF_Array* opt = need_opt ? CPDF_Array::Create() : nullptr;
  for (KL_INT32 i = 0; i < count; ++i) {
    CPDF_FormControl* control = controls_[static_cast<size_t>(i)];
    const CKL_ByteString name = need_opt ? Decimal(i) : bytes[static_cast<size_t>(i)];
    if (opt) opt->AppendString(bytes[static_cast<size_t>(i)]);
    if (!(control->GetOnStateName() == name)) control->SetOnStateName(name);
    if (unison)
      control->CheckControl(have_checked && bytes[static_cast<size_t>(i)] == checked_value);
    else
      control->CheckControl(i == first_checked);
  }
  if (need_opt) {
    if (opt) dict_->Put("Opt", opt);
    if (have_checked) checked_value = Decimal(first_checked);
    if (have_default) default_value = Decimal(first_default);
  } else {
    dict_->Remove("Opt");
  }
  if (have_checked)
    dict_->PutName("V", checked_value);
  else
    dict_->Remove("V");
  if (have_default)
    dict_->PutName("DV", default_value);
  else
    dict_->Remove("DV");
  if (notifier) notifier->AfterCheckedStatusChange(this, states);
}

void CPDF_Field::RefreshCheckExportValues(bool notify) {
  UpdateCheckExportValues(-1, nullptr, notify);
  SetModified();
}
