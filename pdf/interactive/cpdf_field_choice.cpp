// CPDF_Field: options, selections, default selection and top index of list
// boxes and combo boxes.
#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "pdf/interactive/ipdf_formnotify.h"

namespace field_choice_detail {

CKL_ByteString TextString(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, text, text.GetLength());
  return bytes;
}

CPDF_String* NewString(const CKL_WideString& text) { return CPDF_String::Create(TextString(text)); }

CKL_WideString StringText(const CPDF_Object* object) {
  return object && object->IsString() ? object->GetWideText() : CKL_WideString();
}

// The value found for selections: the inherited "V", else "I".
const CPDF_Object* SelectionValue(const CPDF_Dictionary* dict) {
  const CPDF_Object* value = PDF_GetFieldAttr(dict, "V");
  return value ? value : PDF_GetFieldAttr(dict, "I");
}

CPDF_Array* OptArray(const CPDF_Dictionary* dict) {
  CPDF_Object* opt = PDF_GetFieldAttr(dict, "Opt");
  return opt ? opt->AsArray() : nullptr;
}

// Shifts the field's own "I" indices: those at or above from move by delta.
void ShiftIndices(CPDF_Dictionary* dict, KL_INT32 from, KL_INT32 delta) {
  CPDF_Array* indices = dict->GetArray("I");
  if (!indices) return;
  for (KL_INT32 i = 0; i < indices->GetCount(); ++i) {
    const KL_INT32 index = indices->GetInteger(i);
    if (index < from) continue;
    // "I" comes from the file: an index at the top of the range stays there.
    const auto moved =
        static_cast<KL_INT32>(std::clamp<KL_INT64>(KL_INT64{index} + delta, INT32_MIN, INT32_MAX));
    indices->ReplaceAt(i, CPDF_Number::Create(moved));
  }
}

}  // namespace field_choice_detail

using field_choice_detail::NewString;
using field_choice_detail::OptArray;
using field_choice_detail::SelectionValue;
using field_choice_detail::StringText;

bool CPDF_Field::NotifyBeforeChoice(CKL_WideString& text, bool notify) {
  IPDF_FormNotify* notifier = notify && form_ ? form_->GetFormNotify() : nullptr;
  if (!notifier) return true;
  if (type_ == kListBox) return notifier->BeforeSelectionChange(this, text) >= 0;
  if (type_ == kComboBox) return notifier->BeforeValueChange(this, text) >= 0;
  return true;
}

void CPDF_Field::NotifyAfterChoice(bool notify) {
  IPDF_FormNotify* notifier = notify && form_ ? form_->GetFormNotify() : nullptr;
  if (!notifier) return;
  if (type_ == kListBox)
    notifier->AfterSelectionChange(this);
  else if (type_ == kComboBox)
    notifier->AfterValueChange(this);
}

KL_INT32 CPDF_Field::CountOptions() const {
  const CPDF_Array* opt = OptArray(dict_);
  return opt ? opt->GetCount() : 0;
}

CKL_WideString CPDF_Field::GetOptionText(KL_INT32 index, int which) const {
  const CPDF_Array* opt = OptArray(dict_);
  if (!opt || index < 0 || index >= opt->GetCount()) return CKL_WideString();
  const CPDF_Object* element = opt->GetValue(index);
  if (const CPDF_Array* pair = element ? element->AsArray() : nullptr)
    element = pair->GetValue(which);
  return StringText(element);
}

KL_INT32 CPDF_Field::FindOptionValue(const CKL_WideString& value, KL_INT32 start) const {
  if (start < 0) start = 0;
  const KL_INT32 count = CountOptions();
  for (KL_INT32 i = start; i < count; ++i) {
    if (GetOptionValue(i) == value) return i;
  }
  return -1;
}

KL_INT32 CPDF_Field::InsertOption(const CKL_WideString& text, KL_INT32 index, bool notify) {
  if (text.IsEmpty()) return -1;
  CKL_WideString copy = text;
  if (!NotifyBeforeChoice(copy, notify)) return -1;
  CPDF_Array* opt = OptArray(dict_);
  if (!opt) {
    opt = CPDF_Array::Create();
    if (!opt) return -1;
    dict_->Put("Opt", opt);
  }
  KL_INT32 result;
  if (index < 0 || index >= opt->GetCount()) {
    result = opt->GetCount();
    opt->Append(NewString(text));
  } else {
    result = index;
    opt->InsertAt(index, NewString(text));
    // The options after the new one moved: their selection moves with them.
    field_choice_detail::ShiftIndices(dict_, index, 1);
  }
  NotifyAfterChoice(notify);
  SetModified();
  return result;
}

bool CPDF_Field::SetOptionText(KL_INT32 index, int which, const CKL_WideString& text) {
  if (index < 0 || (which != 0 && which != 1) || (which == 1 && text.IsEmpty())) return false;
  CPDF_Array* opt = OptArray(dict_);
  if (!opt || index >= opt->GetCount()) return false;
  CPDF_Object* element = opt->GetValue(index);
  if (!element) return false;
  if (element->IsString()) {
    if (which == 1) {
      opt->ReplaceAt(index, NewString(text));
    } else if (!text.IsEmpty()) {
      CPDF_Array* pair = CPDF_Array::Create();
      if (!pair) return false;
      pair->Append(NewString(text));
      pair->AppendString(element->AsString()->GetBytes());
      opt->ReplaceAt(index, pair);
    }
  } else if (CPDF_Array* pair = element->AsArray()) {
    if (which == 0 && !text.IsEmpty()) {
      if (pair->GetCount() == 0)
        pair->Append(NewString(text));
      else
        pair->ReplaceAt(0, NewString(text));
    } else if (which == 0) {
      const CPDF_Object* label = pair->GetValue(1);
      if (!label) return false;
      opt->ReplaceAt(index, CPDF_String::Create(label->GetString()));
    } else {
      if (pair->GetCount() < 2) {
        if (pair->GetCount() == 0) pair->AppendString(CKL_ByteString());
        pair->Append(NewString(text));
      } else {
        pair->ReplaceAt(1, NewString(text));
      }
    }
  } else {
    return false;
  }
  SetModified();
  return true;
}

bool CPDF_Field::SetOptionLabel(KL_INT32 index, const CKL_WideString& text, bool notify) {
  if (text.IsEmpty()) return false;
  CKL_WideString copy = text;
  if (!NotifyBeforeChoice(copy, notify)) return false;
  const bool result = SetOptionText(index, 1, text);
  NotifyAfterChoice(notify);
  return result;
}

bool CPDF_Field::ReplaceOptionText(KL_INT32 index, const CKL_WideString& text, bool notify) {
  if (GetOptionLabel(index) == text) return true;
  CKL_WideString copy = text;
  if (!NotifyBeforeChoice(copy, notify)) return false;
  const bool was_selected = IsItemSelected(index);
  if (was_selected) SetItemSelection(index, false, false);
  const bool result = SetOptionText(index, 0, text);
  if (result && was_selected) SetItemSelection(index, true, false);
  NotifyAfterChoice(notify);
  return result;
}

bool CPDF_Field::SetOptionValue(KL_INT32 index, const CKL_WideString& value, bool notify) {
  if (value.IsEmpty() || index < 0 || index >= CountOptions()) return false;
  CKL_WideString copy = value;
  if (!NotifyBeforeChoice(copy, notify)) return false;
  const bool result = SetOptionText(index, 0, value);
  NotifyAfterChoice(notify);
  return result;
}

bool CPDF_Field::DeleteOption(KL_INT32 index, bool notify) {
  CPDF_Array* opt = OptArray(dict_);
  if (index < 0 || !opt || index >= opt->GetCount()) return false;
  CKL_WideString label = GetOptionLabel(index);
  if (!NotifyBeforeChoice(label, notify)) return false;
  if (IsItemSelected(index)) SetItemSelection(index, false, false);
  opt->RemoveAt(index);
  // The options after it moved down: their selection moves with them.
  field_choice_detail::ShiftIndices(dict_, index + 1, -1);
  NotifyAfterChoice(notify);
  SetModified();
  return true;
}

bool CPDF_Field::ClearOptions(bool notify) {
  CKL_WideString label;
  const KL_INT32 selected = GetSelectedIndex(0);
  if (selected >= 0) label = GetOptionLabel(selected);
  if (!NotifyBeforeChoice(label, notify)) return false;
  for (const char* key : {"Opt", "V", "DV", "I", "TI"}) dict_->Remove(key);
  NotifyAfterChoice(notify);
  SetModified();
  return true;
}

KL_INT32 CPDF_Field::CountSelectedItems() const {
  const CPDF_Object* value = SelectionValue(dict_);
  if (!value) return 0;
  if (value->IsString()) return value->GetString().IsEmpty() ? 0 : 1;
  if (value->IsNumber()) return 1;
  if (const CPDF_Array* array = value->AsArray()) return array->GetCount();
  return 0;
}

// A list of many options and selections looks each selection's value up
// here instead of decoding every option's text again for each one.
class CPDF_Field::OptionValueIndex {
 public:
  explicit OptionValueIndex(const CPDF_Field* field) : field_(field) {}
  // The first option whose value is value; -1 when none is.
  KL_INT32 Find(const CKL_WideString& value) {
    if (!built_) Build();
    if (failed_) return field_->FindOption(value);
    const auto it = first_.find(Key(value));
    return it == first_.end() ? -1 : it->second;
  }

 private:
  static std::u16string Key(const CKL_WideString& text) {
    return std::u16string(static_cast<const char16_t*>(text),
                          static_cast<size_t>(text.GetLength()));
  }
  void Build() {
    built_ = true;
    try {
      const KL_INT32 count = field_->CountOptions();
      first_.reserve(static_cast<size_t>(std::max<KL_INT32>(count, 0)));
      for (KL_INT32 i = 0; i < count; ++i) first_.emplace(Key(field_->GetOptionValue(i)), i);
    } catch (const std::bad_alloc&) {
      // Without memory for the index every lookup scans the options.
      first_.clear();
      failed_ = true;
    }
  }

  const CPDF_Field* field_;
  bool built_ = false;
  bool failed_ = false;
  std::unordered_map<std::u16string, KL_INT32> first_;
};

KL_INT32 CPDF_Field::GetSelectedIndex(KL_INT32 n) const { return SelectedIndexAt(n, nullptr); }

std::vector<KL_INT32> CPDF_Field::GetSelectedIndices() const {
  std::vector<KL_INT32> result;
  OptionValueIndex index(this);
  try {
    const KL_INT32 count = CountSelectedItems();
    result.reserve(static_cast<size_t>(std::max<KL_INT32>(count, 0)));
    for (KL_INT32 n = 0; n < count; ++n) result.push_back(SelectedIndexAt(n, &index));
  } catch (const std::bad_alloc&) {
    result.clear();
  }
  return result;
}

KL_INT32 CPDF_Field::SelectedIndexAt(KL_INT32 n, OptionValueIndex* index) const {
  const CPDF_Object* value = SelectionValue(dict_);
  if (!value) return -1;
  CKL_WideString wanted;
  if (value->IsString()) {
    if (n != 0) return -1;
    wanted = value->GetWideText();
  } else if (value->IsNumber()) {
    return value->GetInteger();
  } else if (const CPDF_Array* array = value->AsArray()) {
    if (n < 0) return -1;
    const CPDF_Object* element = array->GetValue(n);
    if (element && (element->IsString() || element->IsName())) wanted = element->GetWideText();
  } else {
    return -1;
  }
  if (n < CountSelectedOptions()) {
    const KL_INT32 i = GetSelectedOptionIndex(n);
    if (i >= 0 && GetOptionValue(i) == wanted) return i;
  }
  return index ? index->Find(wanted) : FindOption(wanted);
}

bool CPDF_Field::IsItemSelected(KL_INT32 index) const {
  if (index < 0 || index >= CountOptions()) return false;
  if (IsOptionSelected(index)) return true;
  const CKL_WideString export_value = GetOptionValue(index);
  const CPDF_Object* value = SelectionValue(dict_);
  if (!value) return false;
  if (value->IsString()) return value->GetWideText() == export_value;
  if (value->IsNumber()) return value->GetInteger() == index;
  if (const CPDF_Array* array = value->AsArray()) {
    // Selected by value: some element names the option's export value.
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      const CPDF_Object* element = array->GetValue(i);
      if (element && (element->IsString() || element->IsName()) &&
          element->GetWideText() == export_value)
        return true;
    }
  }
  return false;
}

std::vector<bool> CPDF_Field::GetItemSelections() const {
  std::vector<bool> selected;
  try {
    const KL_INT32 count = CountOptions();
    selected.assign(static_cast<size_t>(std::max<KL_INT32>(count, 0)), false);
    if (const CPDF_Object* indices = PDF_GetFieldAttr(dict_, "I")) {
      if (const CPDF_Array* array = indices->AsArray()) {
        for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
          const KL_INT32 index = array->GetInteger(i);
          if (index >= 0 && index < count) selected[static_cast<size_t>(index)] = true;
        }
      }
    }
    const CPDF_Object* value = SelectionValue(dict_);
    if (!value) return selected;
    if (value->IsNumber()) {
      const KL_INT32 index = value->GetInteger();
      if (index >= 0 && index < count) selected[static_cast<size_t>(index)] = true;
      return selected;
    }
    std::unordered_set<std::u16string> values;
    const auto add = [&values](const CPDF_Object* element) {
      const CKL_WideString text = element->GetWideText();
      values.emplace(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
    };
    if (value->IsString()) {
      add(value);
    } else if (const CPDF_Array* array = value->AsArray()) {
      for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
        const CPDF_Object* element = array->GetValue(i);
        if (element && (element->IsString() || element->IsName())) add(element);
      }
    }
    if (values.empty()) return selected;
    for (KL_INT32 i = 0; i < count; ++i) {
      if (selected[static_cast<size_t>(i)]) continue;
      const CKL_WideString export_value = GetOptionValue(i);
      if (values.count(std::u16string(static_cast<const char16_t*>(export_value),
                                      static_cast<size_t>(export_value.GetLength()))))
        selected[static_cast<size_t>(i)] = true;
    }
  } catch (const std::bad_alloc&) {
    selected.clear();
  }
  return selected;
}

bool CPDF_Field::IsSelectedIn(const std::vector<bool>& selections, KL_INT32 index) const {
  if (selections.empty()) return IsItemSelected(index);
  return index >= 0 && static_cast<size_t>(index) < selections.size() &&
         selections[static_cast<size_t>(index)];
}

bool CPDF_Field::SetItemSelection(KL_INT32 index, bool selected, bool notify) {
  if (index < 0 || index >= CountOptions()) return false;
  CKL_WideString export_value = GetOptionValue(index);
  CKL_WideString copy = export_value;
  if (!NotifyBeforeChoice(copy, notify)) return false;
  if (!selected) {
    const CPDF_Object* v = PDF_GetFieldAttr(dict_, "V");
    if (v) {
      if (type_ == kListBox) {
        SelectOption(index, false, false);
        if (v->IsString()) {
          if (v->GetWideText() == export_value) dict_->Remove("V");
        } else if (v->IsArray()) {
          CPDF_Array* values = CPDF_Array::Create();
          const std::vector<bool> selections = GetItemSelections();
          const KL_INT32 count = CountOptions();
          for (KL_INT32 i = 0; values && i < count; ++i) {
            if (i != index && IsSelectedIn(selections, i))
              values->Append(NewString(GetOptionValue(i)));
          }
          if (values && values->GetCount() > 0) {
            dict_->Put("V", values);
          } else {
            if (values) values->Release();
            dict_->Remove("V");
          }
        }
      } else if (type_ == kComboBox) {
        dict_->Remove("V");
        dict_->Remove("I");
      }
    }
  } else if (type_ == kListBox) {
    SelectOption(index, true, false);
    if (flags_ & kFlagListMultiSelect) {
      CPDF_Array* values = CPDF_Array::Create();
      const std::vector<bool> selections = GetItemSelections();
      const KL_INT32 count = CountOptions();
      for (KL_INT32 i = 0; values && i < count; ++i) {
        if (i == index || IsSelectedIn(selections, i)) values->Append(NewString(GetOptionValue(i)));
      }
      if (values) dict_->Put("V", values);
    } else {
      dict_->Put("V", NewString(export_value));
    }
  } else if (type_ == kComboBox) {
    dict_->Put("V", NewString(export_value));
    CPDF_Array* indices = CPDF_Array::Create();
    if (indices) {
      indices->AppendInteger(index);
      dict_->Put("I", indices);
    }
  }
  NotifyAfterChoice(notify);
  if (CPDF_InteractiveForm::IsUpdateAPEnabled()) UpdateAppearance();
  SetModified();
  return true;
}

bool CPDF_Field::SetSelectedValues(const std::vector<CKL_WideString>& values, bool notify) {
  if (type_ != kListBox) return false;
  std::vector<KL_INT32> indices;
  KL_INT32 first_found = -1;
  try {
    std::unordered_map<std::u16string, KL_INT32> first;
    for (KL_INT32 i = CountOptions() - 1; i >= 0; --i) {
      const CKL_WideString value = GetOptionValue(i);
      first[std::u16string(static_cast<const char16_t*>(value),
                           static_cast<size_t>(value.GetLength()))] = i;
    }
    std::vector<bool> taken(static_cast<size_t>(std::max<KL_INT32>(CountOptions(), 0)), false);
    const bool many = (flags_ & kFlagListMultiSelect) != 0;
    for (const CKL_WideString& value : values) {
      const auto it = first.find(std::u16string(static_cast<const char16_t*>(value),
                                                static_cast<size_t>(value.GetLength())));
      if (it == first.end() || taken[static_cast<size_t>(it->second)]) continue;
      taken[static_cast<size_t>(it->second)] = true;
      if (first_found < 0) first_found = it->second;
      indices.push_back(it->second);
      if (!many) break;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (indices.empty()) return false;
  CKL_WideString text = GetOptionValue(first_found);
  if (!NotifyBeforeChoice(text, notify)) return false;
  std::sort(indices.begin(), indices.end());
  ClearSelection(false);
  if (indices.size() == 1)
    SetItemSelection(indices.front(), true, false);
  else
    SelectItems(indices);
  NotifyAfterChoice(notify);
  return true;
}

bool CPDF_Field::SelectItemsInTurn(const std::vector<KL_INT32>& ascending) {
  if (type_ != kListBox || !(flags_ & kFlagListMultiSelect)) return false;
  const KL_INT32 count = CountOptions();
  std::vector<KL_INT32> indices;
  std::vector<CKL_WideString> option_values;
  std::unordered_set<std::u16string> carried;
  const auto key = [](const CKL_WideString& text) {
    return std::u16string(static_cast<const char16_t*>(text),
                          static_cast<size_t>(text.GetLength()));
  };
  try {
    for (const KL_INT32 index : ascending) {
      if (index >= 0 && index < count) indices.push_back(index);
    }
    if (indices.empty()) return true;
    option_values.reserve(static_cast<size_t>(count));
    for (KL_INT32 i = 0; i < count; ++i) option_values.push_back(GetOptionValue(i));
    // Each step writes "V" anew from the options selected by index or
    // whose value the "V" before it names. The values that "V" carries from
    // step to step are therefore those of every index but the last, and
    // what an inherited "V" named before the first step.
    if (const CPDF_Object* inherited = PDF_GetFieldAttr(dict_, "V")) {
      if (inherited->IsNumber()) {
        const KL_INT32 index = inherited->GetInteger();
        if (index >= 0 && index < count)
          carried.insert(key(option_values[static_cast<size_t>(index)]));
      } else if (inherited->IsString()) {
        carried.insert(key(inherited->GetWideText()));
      } else if (const CPDF_Array* array = inherited->AsArray()) {
        for (KL_INT32 n = 0; n < array->GetCount(); ++n) {
          const CPDF_Object* element = array->GetValue(n);
          if (element && (element->IsString() || element->IsName()))
            carried.insert(key(element->GetWideText()));
        }
      }
    }
    for (size_t n = 0; n + 1 < indices.size(); ++n)
      carried.insert(key(option_values[static_cast<size_t>(indices[n])]));
  } catch (const std::bad_alloc&) {
    return false;
  }
  CPDF_Array* values = CPDF_Array::Create();
  CPDF_Array* selected = CPDF_Array::Create();
  if (!values || !selected) {
    if (values) values->Release();
    if (selected) selected->Release();
    return false;
  }
  size_t next = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    const bool by_index = next < indices.size() && indices[next] == i;
    if (by_index) ++next;
    const CKL_WideString& value = option_values[static_cast<size_t>(i)];
    if (by_index || carried.count(key(value))) values->Append(NewString(value));
  }
  for (const KL_INT32 index : indices) selected->AppendInteger(index);
  dict_->Put("V", values);
  dict_->Put("I", selected);
  if (CPDF_InteractiveForm::IsUpdateAPEnabled()) UpdateAppearance();
  SetModified();
  return true;
}

bool CPDF_Field::ClearSelection(bool notify) {
  CKL_WideString label;
  const KL_INT32 selected = GetSelectedIndex(0);
  if (selected >= 0) label = GetOptionLabel(selected);
  if (!NotifyBeforeChoice(label, notify)) return false;
  dict_->Remove("V");
  dict_->Remove("I");
  NotifyAfterChoice(notify);
  if (CPDF_InteractiveForm::IsUpdateAPEnabled()) UpdateAppearance();
  SetModified();
  return true;
}

KL_INT32 CPDF_Field::CountSelectedOptions() const {
  CPDF_Object* indices = PDF_GetFieldAttr(dict_, "I");
  const CPDF_Array* array = indices ? indices->AsArray() : nullptr;
  return array ? array->GetCount() : 0;
}

KL_INT32 CPDF_Field::GetSelectedOptionIndex(KL_INT32 position) const {
  CPDF_Object* indices = PDF_GetFieldAttr(dict_, "I");
  const CPDF_Array* array = indices ? indices->AsArray() : nullptr;
  if (!array || position < 0 || position >= array->GetCount()) return -1;
  return array->GetInteger(position);
}

bool CPDF_Field::IsOptionSelected(KL_INT32 index) const {
  CPDF_Object* indices = PDF_GetFieldAttr(dict_, "I");
  const CPDF_Array* array = indices ? indices->AsArray() : nullptr;
  if (!array) return false;
  for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
    if (array->GetInteger(i) == index) return true;
  }
  return false;
}

bool CPDF_Field::SelectOption(KL_INT32 index, bool selected, bool notify) {
  CPDF_Array* indices = dict_->GetArray("I");
  if (!indices) {
    if (!selected) return true;
    indices = CPDF_Array::Create();
    if (!indices) return false;
    dict_->Put("I", indices);
  }
  bool done = false;
  for (KL_INT32 i = 0; i < indices->GetCount() && !done; ++i) {
    const KL_INT32 found = indices->GetInteger(i);
    if (found == index) {
      if (selected) return true;
      CKL_WideString label = GetOptionLabel(index);
      if (!NotifyBeforeChoice(label, notify)) return false;
      indices->RemoveAt(i);
      done = true;
    } else if (found > index && selected) {
      CKL_WideString label = GetOptionLabel(index);
      if (!NotifyBeforeChoice(label, notify)) return false;
      indices->InsertAt(i, CPDF_Number::Create(index));
      done = true;
    }
  }
  if (!done) {
    if (selected) {
      // Appending past the greatest index is a change like any other: the
      // Before notification may refuse it.
      CKL_WideString label = GetOptionLabel(index);
      if (!NotifyBeforeChoice(label, notify)) {
        if (indices->GetCount() == 0) dict_->Remove("I");
        return false;
      }
      indices->AppendInteger(index);
    }
    if (indices->GetCount() == 0) dict_->Remove("I");
  }
  NotifyAfterChoice(notify);
  SetModified();
  return true;
}

bool CPDF_Field::ClearSelectedOptions(bool notify) {
  CKL_WideString label;
  const KL_INT32 selected = GetSelectedIndex(0);
  if (selected >= 0) label = GetOptionLabel(selected);
  if (!NotifyBeforeChoice(label, notify)) return false;
  dict_->Remove("I");
  NotifyAfterChoice(notify);
  SetModified();
  return true;
}

KL_INT32 CPDF_Field::GetDefaultSelectedItem() const {
  const CKL_WideString value = StringText(PDF_GetFieldAttr(dict_, "DV"));
  return value.IsEmpty() ? -1 : FindOption(value);
}

bool CPDF_Field::IsItemDefaultSelected(KL_INT32 index) const {
  if (index < 0 || index >= CountOptions()) return false;
  const KL_INT32 item = GetDefaultSelectedItem();
  return item >= 0 && item == index;
}

void CPDF_Field::SetItemDefaultSelection(KL_INT32 index, bool selected) {
  if (index < 0 || index >= CountOptions() || IsItemDefaultSelected(index) == selected) return;
  if (selected) {
    const CKL_WideString value = GetOptionValue(index);
    if (value.IsEmpty()) return;
    dict_->Put("DV", NewString(value));
  } else {
    dict_->Remove("DV");
  }
  SetModified();
}

KL_INT32 CPDF_Field::GetTopVisibleIndex() const {
  const CPDF_Object* ti = PDF_GetFieldAttr(dict_, "TI");
  return ti ? ti->GetInteger() : 0;
}

void CPDF_Field::SetTopVisibleIndex(KL_INT32 index) {
  if (index == GetTopVisibleIndex()) return;
  if (index == 0)
    dict_->Remove("TI");
  else
    dict_->PutInteger("TI", index);
  SetModified();
}
