// The Field properties that identify a field, its flags, and its value and
// selection. A setter changes the fields at once or, while the object is
// delayed and the property is one that queues, queues the change.
#include <initializer_list>

#include "app/objects/document/creader_document.h"
#include "forms/creader_interform.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/jsapi_numbertext.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/cjs_field_controls.h"

namespace cjs_fieldprop_detail {

using namespace cjs_fieldcontrols;

constexpr uint32_t Bit(int n) { return 1u << (n - 1); }

CPDF_InteractiveForm* CoreForm(CReader_Document* document) {
  auto* form = document ? static_cast<IReader_InterForm*>(document->GetInterForm()) : nullptr;
  return form ? form->GetCoreForm() : nullptr;
}

bool IsAsciiDigit(char16_t ch) { return ch >= '0' && ch <= '9'; }

// Whether the whole text, spaces around it aside, is one number: a minus
// sign, digits with at most one decimal mark ("." or ","), at least one
// digit, and an exponent only as a signed "e" or "E" with digits. The
// lenient parser also reports texts as clean where it dropped characters
// ("1e5" gives 1, "1.2.3" gives 1.2, "e2" and "-" give 0); such a value
// reads as its text, so a script never sees a number the field does not
// hold.
bool IsWholeNumberText(const CKL_WideString& text) {
  int32_t i = 0;
  int32_t end = text.GetLength();
  while (i < end && text[i] == u' ') ++i;
  while (end > i && text[end - 1] == u' ') --end;
  if (i < end && text[i] == u'-') ++i;
  bool digit = false;
  bool mark = false;
  for (; i < end; ++i) {
    const char16_t ch = text[i];
    if (IsAsciiDigit(ch)) {
      digit = true;
    } else if ((ch == u'.' || ch == u',') && !mark) {
      mark = true;
    } else {
      break;
    }
  }
  if (!digit) return false;
  if (i == end) return true;
  if (text[i] != u'e' && text[i] != u'E') return false;
  if (++i == end || (text[i] != u'+' && text[i] != u'-')) return false;
  if (++i == end) return false;
  for (; i < end; ++i) {
    if (!IsAsciiDigit(text[i])) return false;
  }
  return true;
}

// A number text reads as a number, anything else as its text.
void PutNumberOrText(CJS_PropertyValue& value, const CKL_WideString& text) {
  double number = 0;
  bool has_decimal = false;
  if (IsWholeNumberText(text) && JSApi_ParseNumberText(text, number, has_decimal))
    value.PutDouble(number);
  else
    value.PutWideStringObject(text);
}

// Sets or clears the bits in every field of an accepted type whose flags
// change, and publishes each change.
void ChangeFlags(CReader_Document* document, const CKL_WideString& name,
                 std::initializer_list<int32_t> types, uint32_t set_bits, uint32_t clear_bits,
                 bool reset_appearance) {
  std::vector<CPDF_Field*> fields;
  CJS_FieldImpl::GetFieldList(document, name, fields);
  for (CPDF_Field* field : fields) {
    if (!TypeAccepted(field, types)) continue;
    const auto flags = static_cast<uint32_t>(field->GetFieldFlags());
    const uint32_t changed = (flags | set_bits) & ~clear_bits;
    if (changed == flags) continue;
    field->SetFieldFlags(static_cast<int32_t>(changed));
    JSApi_UpdateFormField(document, field, true, reset_appearance, true, false);
  }
}

void ChangeBit(CReader_Document* document, const CKL_WideString& name,
               std::initializer_list<int32_t> types, uint32_t bit, bool on, bool reset) {
  ChangeFlags(document, name, types, on ? bit : 0, on ? 0 : bit, reset);
}

}  // namespace cjs_fieldprop_detail

using namespace cjs_fieldprop_detail;

// Identity and inert properties. An object whose document has closed has
// no document left and refuses every member.

bool CJS_FieldImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  if (!ReadField(*this, {})) return false;
  value.PutWideStringObject(fieldName_);
  return true;
}

bool CJS_FieldImpl::type(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting() || IsXFAForm()) return false;
  CPDF_Field* field = ReadField(*this, {});
  if (!field) return false;
  static constexpr const char16_t* kNames[] = {u"unknown",  u"button",  u"checkbox", u"radiobutton",
                                               u"combobox", u"listbox", u"text",     u"signature"};
  const int32_t type = field->GetFieldType();
  value.PutWideString(type >= 0 && type <= kSignature ? kNames[type] : kNames[0]);
  return true;
}

bool CJS_FieldImpl::doc(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting() || !documentImpl_ || !documentImpl_->GetHolder()) return false;
  Dobject* object = documentImpl_->GetHolder()->GetScriptObject();
  if (!object) return false;
  value.PutHostObject(object);
  return true;
}

bool CJS_FieldImpl::userName(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<CKL_WideString>(value, kFieldPropUserName, &SetUserName);
  CPDF_Field* field = ReadField(*this, {});
  if (!field) return false;
  value.PutWideStringObject(field->GetAlternateName());
  return true;
}

void CJS_FieldImpl::SetUserName(CReader_Document* document, const CKL_WideString& name, int32_t,
                                const CKL_WideString& user_name) {
  std::vector<CPDF_Field*> fields;
  GetFieldList(document, name, fields);
  for (CPDF_Field* field : fields) {
    if (field->GetAlternateName() == user_name) continue;
    field->SetAlternateName(user_name);
    JSApi_UpdateFormField(document, field, true, true, true, false);
  }
}

bool CJS_FieldImpl::submitName(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) {
  return document_ != nullptr;
}

bool CJS_FieldImpl::richValue(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) {
  return document_ != nullptr;
}

bool CJS_FieldImpl::defaultStyle(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) {
  return false;
}

bool CJS_FieldImpl::source(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!document_) return false;
  if (value.IsGetting()) value.PutInt(0);
  return true;
}

bool CJS_FieldImpl::delay(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!document_) return false;
  if (value.IsGetting()) {
    value.PutInt(delay_ ? 1 : 0);
    return true;
  }
  if (!canModify_) return false;
  bool on = false;
  value.GetBool(on);
  SetDelay(on);
  return true;
}

// Field flags.

bool CJS_FieldImpl::FlagProperty(CJS_PropertyValue& value, uint32_t bit,
                                 std::initializer_list<int32_t> types, int32_t queue_id,
                                 FieldSetter<bool>* setter) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<bool>(value, queue_id, setter);
  CPDF_Field* field = ReadField(*this, types);
  if (!field) return false;
  value.PutBool((static_cast<uint32_t>(field->GetFieldFlags()) & bit) != 0);
  return true;
}

#define JSAPI_QUEUED_FLAG(prop, Setter, bit_number, id, ...)                                  \
  bool CJS_FieldImpl::prop(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {      \
    return FlagProperty(value, Bit(bit_number), {__VA_ARGS__}, id, &CJS_FieldImpl::Setter);   \
  }                                                                                           \
  void CJS_FieldImpl::Setter(CReader_Document* document, const CKL_WideString& name, int32_t, \
                             bool on) {                                                       \
    ChangeBit(document, name, {__VA_ARGS__}, Bit(bit_number), on, true);                      \
  }
JSAPI_QUEUED_FLAG(multiline, SetMultiline, 13, kFieldPropMultiline, kText)
JSAPI_QUEUED_FLAG(password, SetPassword, 14, kFieldPropPassword, kText)
JSAPI_QUEUED_FLAG(multipleSelection, SetMultipleSelection, 22, kFieldPropMultipleSelection,
                  kListBox)
JSAPI_QUEUED_FLAG(doNotScroll, SetDoNotScroll, 24, kFieldPropDoNotScroll, kText)
JSAPI_QUEUED_FLAG(richText, SetRichText, 26, kFieldPropRichText, kText)
JSAPI_QUEUED_FLAG(commitOnSelChange, SetCommitOnSelChange, 27, kFieldPropCommitOnSelChange,
                  kComboBox, kListBox)
#undef JSAPI_QUEUED_FLAG

bool CJS_FieldImpl::comb(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return FlagProperty(value, Bit(25), {kText}, kFieldPropComb, &CJS_FieldImpl::SetComb);
}

// A comb field neither scrolls nor is spell-checked; turning comb off
// leaves those two alone.
void CJS_FieldImpl::SetComb(CReader_Document* document, const CKL_WideString& name, int32_t,
                            bool on) {
  if (on)
    ChangeFlags(document, name, {kText}, Bit(23) | Bit(24) | Bit(25), 0, true);
  else
    ChangeFlags(document, name, {kText}, 0, Bit(25), true);
}

bool CJS_FieldImpl::ImmediateFlag(CJS_PropertyValue& value, uint32_t bit, int32_t read_not_type,
                                  bool any_type) {
  if (IsXFAForm()) return false;
  CPDF_Field* field = ReadField(*this, {});
  if (!field) return false;
  if (value.IsSetting()) {
    if (!canModify_) return false;
    bool on = false;
    value.GetBool(on);
    ChangeBit(document_, fieldName_, {}, bit, on, false);
    return true;
  }
  if (!any_type && field->GetFieldType() == read_not_type) return false;
  value.PutBool((static_cast<uint32_t>(field->GetFieldFlags()) & bit) != 0);
  return true;
}

bool CJS_FieldImpl::readonly(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return ImmediateFlag(value, Bit(1), 0, true);
}

bool CJS_FieldImpl::required(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return ImmediateFlag(value, Bit(2), kPushButton, false);
}

bool CJS_FieldImpl::editable(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) {
    if (!canModify_) return false;
    bool on = false;
    value.GetBool(on);
    ChangeBit(document_, fieldName_, {kComboBox}, Bit(19), on, false);
    return true;
  }
  CPDF_Field* field = ReadField(*this, {kComboBox});
  if (!field) return false;
  value.PutBool((static_cast<uint32_t>(field->GetFieldFlags()) & Bit(19)) != 0);
  return true;
}

bool CJS_FieldImpl::fileSelect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  CPDF_Field* field = ReadField(*this, {kText});
  if (!field) return false;
  const auto flags = static_cast<uint32_t>(field->GetFieldFlags());
  if (value.IsGetting()) {
    value.PutBool((flags & Bit(21)) != 0);
    return true;
  }
  if (!canModify_) return false;
  bool on = false;
  value.GetBool(on);
  const uint32_t changed = on ? flags | Bit(21) : flags & ~Bit(21);
  if (changed != flags) {
    field->SetFieldFlags(static_cast<int32_t>(changed));
    JSApi_UpdateFormField(document_, field, true, false, true, false);
  }
  return true;
}

bool CJS_FieldImpl::doNotSpellCheck(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (value.IsGetting()) {
    if (fields.empty() || !TypeAccepted(fields[0], {kText, kComboBox})) return false;
    value.PutBool((static_cast<uint32_t>(fields[0]->GetFieldFlags()) & Bit(23)) != 0);
    return true;
  }
  if (!canModify_) return false;
  bool on = false;
  value.GetBool(on);
  // Every such field is marked changed, whether or not its bit moved.
  for (CPDF_Field* field : fields) {
    if (!TypeAccepted(field, {kText, kComboBox})) continue;
    const auto flags = static_cast<uint32_t>(field->GetFieldFlags());
    field->SetFieldFlags(static_cast<int32_t>(on ? flags | Bit(23) : flags & ~Bit(23)));
    JSApi_UpdateFormField(document_, field, true, false, false, false);
  }
  return true;
}

// Values and selection.

bool CJS_FieldImpl::value(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) {
    if (!canModify_) return false;
    CJS_WideStringArray values;
    if (value.IsArrayObject()) {
      CJS_ArrayValue array;
      value.GetArray(array);
      const uint32_t count = array.GetLength();
      if (count > kCJS_MaxWalkedArrayLength) return false;
      for (uint32_t i = 0; i < count; ++i) {
        CJS_TypedValue element;
        array.GetElement(i, element);
        values.Add(element.ToWideString());
      }
    } else {
      CKL_WideString text;
      value.GetWideString(text);
      values.Add(text);
    }
    return QueueOrSet(kFieldPropValue, values, &SetValue);
  }
  CPDF_Field* field = ReadField(*this, {});
  if (!field) return false;
  switch (field->GetFieldType()) {
    case kPushButton:
      return false;
    case kCheckBox:
    case kRadioButton: {
      for (int32_t i = 0; i < field->CountControls(); ++i) {
        CPDF_FormControl* control = field->GetControl(i);
        if (control && control->IsChecked()) {
          PutNumberOrText(value, control->GetExportValue());
          return true;
        }
      }
      value.PutWideString(u"Off");
      return true;
    }
    case kListBox:
      if (field->CountSelectedItems() >= 2) {
        CJS_ArrayValue array;
        for (int32_t i = 0; i < field->CountSelectedItems(); ++i) {
          const int32_t option = field->GetSelectedIndex(i);
          CKL_WideString text = field->GetOptionValue(option);
          if (text.IsEmpty()) text = field->GetOptionLabel(option);
          array.SetElement(static_cast<uint32_t>(i), CJS_TypedValue::FromWideString(text));
        }
        value.PutArray(array);
        return true;
      }
      [[fallthrough]];
    case kComboBox:
    case kText:
      PutNumberOrText(value, field->GetValue());
      return true;
    default:
      value.PutWideStringObject(field->GetValue());
      return true;
  }
}

void CJS_FieldImpl::SetValue(CReader_Document* document, const CKL_WideString& name, int32_t,
                             const CJS_WideStringArray& values) {
  if (values.GetSize() == 0) return;
  std::vector<CPDF_Field*> fields;
  GetFieldList(document, name, fields);
  const CKL_WideString first = values.GetAt(0);
  for (CPDF_Field* field : fields) {
    // Fields below a non-terminal name are left alone.
    if (field->GetFullName() != name) continue;
    switch (field->GetFieldType()) {
      case kCheckBox:
      case kRadioButton:
      case kComboBox:
      case kText:
        if (field->GetValue() != first) {
          field->SetValue(first, true);
          JSApi_UpdateFormField(document, field, true, false, true, false);
        }
        break;
      case kListBox:
        for (int32_t i = 0; i < values.GetSize(); ++i) {
          const int32_t option = field->FindOption(values.GetAt(i));
          if (option >= 0 && field->IsItemSelected(option)) continue;
          field->ClearSelection(true);
          for (int32_t k = 0; k < values.GetSize(); ++k) {
            const int32_t selected = field->FindOption(values.GetAt(k));
            if (selected >= 0) field->SetItemSelection(selected, true, true);
          }
          JSApi_UpdateFormField(document, field, true, false, true, false);
          break;
        }
        break;
      default:
        break;
    }
  }
}

bool CJS_FieldImpl::valueAsString(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting() || IsXFAForm()) return false;
  CPDF_Field* field = ReadField(*this, {});
  if (!field) return false;
  switch (field->GetFieldType()) {
    case kPushButton:
      return false;
    case kCheckBox: {
      // A check box without controls is off.
      CPDF_FormControl* control = field->CountControls() ? field->GetControl(0) : nullptr;
      value.PutWideString(control && control->IsChecked() ? u"Yes" : u"Off");
      return true;
    }
    case kRadioButton:
      if (!(static_cast<uint32_t>(field->GetFieldFlags()) & Bit(26))) {
        if (field->CountControls() == 0) return true;
        for (int32_t i = 0; i < field->CountControls(); ++i) {
          CPDF_FormControl* control = field->GetControl(i);
          if (control && control->IsChecked()) {
            value.PutWideStringObject(control->GetExportValue());
            return true;
          }
        }
        value.PutWideString(u"Off");
        return true;
      }
      break;
    case kListBox:
      if (field->CountSelectedItems() >= 2) {
        value.PutWideString(u"");
        return true;
      }
      break;
    default:
      break;
  }
  value.PutWideStringObject(field->GetValue());
  return true;
}

bool CJS_FieldImpl::defaultValue(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting())
    return SetOrQueue<CKL_WideString>(value, kFieldPropDefaultValue, &SetDefaultValue);
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  if (fields.empty() || TypeAccepted(fields[0], {kPushButton, kSignature})) return false;
  value.PutWideStringObject(fields[0]->GetDefaultValue());
  return true;
}

void CJS_FieldImpl::SetDefaultValue(CReader_Document* document, const CKL_WideString& name, int32_t,
                                    const CKL_WideString& text) {
  std::vector<CPDF_Field*> fields;
  GetFieldList(document, name, fields);
  for (CPDF_Field* field : fields) {
    if (!TypeAccepted(field, {kCheckBox, kRadioButton, kComboBox, kListBox, kText})) continue;
    if (field->GetDefaultValue() == text) continue;
    field->SetDefaultValue(text);
    const CKL_WideString current = field->GetValue();
    if (current.IsEmpty() || current == text) field->SetValue(text, true);
    JSApi_UpdateFormField(document, field, true, true, true, false);
  }
}

bool CJS_FieldImpl::currentValueIndices(CJS_ContextKey*, CJS_PropertyValue& value,
                                        CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) {
    if (!canModify_) return false;
    std::vector<int32_t> indices;
    if (value.GetType() == kJSApiTypeNumber) {
      int32_t index = 0;
      value.GetInteger(index);
      indices.push_back(index);
    } else if (value.IsArrayObject()) {
      CJS_ArrayValue array;
      value.GetArray(array);
      const uint32_t count = array.GetLength();
      if (count > kCJS_MaxWalkedArrayLength) return false;
      for (uint32_t i = 0; i < count; ++i) {
        CJS_TypedValue element;
        array.GetElement(i, element);
        indices.push_back(element.ToInteger());
      }
    }
    return QueueOrSet(kFieldPropCurrentValueIndices, indices, &SetCurrentValueIndices);
  }
  CPDF_Field* field = ReadField(*this, {kComboBox, kListBox});
  if (!field) return false;
  const int32_t count = field->CountSelectedItems();
  if (count == 1) {
    value.PutInt(field->GetSelectedIndex(0));
  } else if (count <= 0) {
    value.PutInt(-1);
  } else {
    CJS_ArrayValue array;
    for (int32_t i = 0; i < count; ++i)
      array.SetElement(static_cast<uint32_t>(i),
                       CJS_TypedValue::FromInt(field->GetSelectedIndex(i)));
    value.PutArray(array);
  }
  return true;
}

void CJS_FieldImpl::SetCurrentValueIndices(CReader_Document* document, const CKL_WideString& name,
                                           int32_t, const std::vector<int32_t>& indices) {
  std::vector<CPDF_Field*> fields;
  GetFieldList(document, name, fields);
  for (CPDF_Field* field : fields) {
    if (!TypeAccepted(field, {kComboBox, kListBox})) continue;
    field->ClearSelection(true);
    const bool multiple = (static_cast<uint32_t>(field->GetFieldFlags()) & Bit(22)) != 0;
    for (size_t k = 0; k < indices.size(); ++k) {
      if (k > 0 && !multiple) break;
      const int32_t index = indices[k];
      if (index >= 0 && index < field->CountOptions() && !field->IsItemSelected(index))
        field->SetItemSelection(index, true, false);
    }
    JSApi_UpdateFormField(document, field, true, true, true, false);
  }
}

bool CJS_FieldImpl::numItems(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return false;
  CPDF_Field* field = ReadField(*this, {kComboBox, kListBox});
  if (!field) return false;
  value.PutInt(field->CountOptions());
  return true;
}

bool CJS_FieldImpl::calcOrderIndex(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting())
    return SetOrQueue<int32_t>(value, kFieldPropCalcOrderIndex, &SetCalcOrderIndex);
  std::vector<CPDF_Field*> fields;
  GetFieldList(fieldName_, fields);
  CPDF_InteractiveForm* form = CoreForm(document_);
  if (fields.empty() || !form || !TypeAccepted(fields[0], {kComboBox, kText})) return false;
  value.PutInt(form->FindFieldInCalculationOrder(fields[0]));
  return true;
}

// Index 0 is a place like any other: a field can be moved to the front of
// the calculation order and away from it.
void CJS_FieldImpl::SetCalcOrderIndex(CReader_Document* document, const CKL_WideString& name,
                                      int32_t, int32_t index) {
  CPDF_InteractiveForm* form = CoreForm(document);
  if (!form) return;
  std::vector<CPDF_Field*> fields;
  GetFieldList(document, name, fields);
  for (CPDF_Field* field : fields) {
    if (!TypeAccepted(field, {kComboBox, kText})) continue;
    const int32_t current = form->FindFieldInCalculationOrder(field);
    if (current == index) continue;
    if (current == -1 && index >= 0)
      form->InsertFieldInCalculationOrder(field, index);
    else if (current >= 0 && index >= 0)
      // The core counts the target before the field leaves its place; the
      // field is to end at the index given.
      form->MoveFieldInCalculationOrder(field, current < index ? index + 1 : index);
    JSApi_UpdateFormField(document, field, true, true, true, false);
  }
}

bool CJS_FieldImpl::charLimit(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (IsXFAForm()) return false;
  if (value.IsSetting()) return SetOrQueue<int32_t>(value, kFieldPropCharLimit, &SetCharLimit);
  CPDF_Field* field = ReadField(*this, {kText});
  if (!field) return false;
  value.PutInt(field->GetMaxLen());
  return true;
}

void CJS_FieldImpl::SetCharLimit(CReader_Document* document, const CKL_WideString& name, int32_t,
                                 int32_t limit) {
  std::vector<CPDF_Field*> fields;
  GetFieldList(document, name, fields);
  for (CPDF_Field* field : fields) {
    if (!TypeAccepted(field, {kText}) || field->GetMaxLen() == limit) continue;
    field->SetMaxLen(limit);
    JSApi_UpdateFormField(document, field, true, true, true, false);
  }
}
