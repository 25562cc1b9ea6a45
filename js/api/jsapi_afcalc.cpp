// Calculation, range validation, the merged keystroke and digit groups.
#include <algorithm>
#include <cmath>

#include "js/api/cjs_arrayvalue.h"
#include "js/api/ijs_scripthost.h"
#include "js/api/jsapi_af.h"
#include "js/api/jsapi_af_common.h"
#include "js/api/jsapi_numbertext.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace jsapi_afcalc {

// The number a field gives a calculation.
double FieldNumber(const CPDF_Field& field) {
  switch (field.GetFieldType()) {
    case CPDF_Field::kTypeCheckBox:
    case CPDF_Field::kTypeRadioButton:
      for (KL_INT32 i = 0; i < field.CountControls(); ++i) {
        const CPDF_FormControl* control = field.GetControl(i);
        if (control && control->IsChecked()) return JSApi_TextToNumber(control->GetExportValue());
      }
      return 0;
    case CPDF_Field::kTypeText:
    case CPDF_Field::kTypeComboBox:
      return JSApi_TextToNumber(field.GetValue());
    case CPDF_Field::kTypeListBox:
      return field.CountSelectedItems() <= 1 ? JSApi_TextToNumber(field.GetValue()) : 0;
    default:
      return 0;
  }
}

}  // namespace jsapi_afcalc

double JSApi_CombineValues(const CKL_WideString& operation, double a, double b) {
  if (operation.CompareNoCase(u"AVG") == 0 || operation.CompareNoCase(u"SUM") == 0) return a + b;
  if (operation.CompareNoCase(u"PRD") == 0) return a * b;
  if (operation.CompareNoCase(u"MIN") == 0) return a < b ? a : b;
  if (operation.CompareNoCase(u"MAX") == 0) return a > b ? a : b;
  return a;
}

void JSApi_SplitFieldNames(const CJS_TypedValue& value, CJS_ArrayValue& names) {
  if (value.IsArrayObject()) {
    value.ConvertToArray(names);
    return;
  }
  const CKL_ByteString text = value.ToByteString();
  uint32_t index = 0;
  int from = 0;
  while (from < text.GetLength()) {
    int comma = text.Find(',', from);
    if (comma < 0) comma = text.GetLength();
    names.SetElement(index++,
                     CJS_TypedValue::FromByteString(JSApi_TrimA(text.Mid(from, comma - from))));
    from = comma + 1;
  }
}

bool JSApiAF_AFSimple(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                      CJS_TypedValue& result, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 3, 3, error)) return false;
  result.SetDouble(JSApi_CombineValues(arguments.GetAt(0).ToWideString(),
                                       arguments.GetAt(1).ToDouble(),
                                       arguments.GetAt(2).ToDouble()));
  return true;
}

bool JSApiAF_AFMakeNumber(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                          CJS_TypedValue& result, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 1, 1, error)) return false;
  result.SetDouble(JSApi_TextToNumber(arguments.GetAt(0).ToWideString()));
  return true;
}

bool JSApiAF_AFSimple_Calculate(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                CJS_TypedValue& /*result*/, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 2, 2, error)) return false;
  const CJS_TypedValue fields = arguments.GetAt(1);
  if (!fields.IsArrayObject() && fields.GetType() != kJSApiTypeString) {
    error = jsapi_af::Text(key, jsapi_af::kParameterCount);
    return false;
  }
  // Without a document or a form no field can be read: the value stays.
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  CReader_Document* document = context->GetCurrentDocument();
  CPDF_InteractiveForm* form = document ? context->GetHost()->GetCoreForm(document) : nullptr;
  if (!form) return true;
  const CKL_WideString operation = arguments.GetAt(0).ToWideString();
  const bool min_or_max = operation == u"MIN" || operation == u"MAX";
  double acc = operation == u"PRD" ? 1 : 0;
  CJS_ArrayValue names;
  JSApi_SplitFieldNames(fields, names);
  int count = 0;
  const uint32_t name_count = names.GetLength();
  // A longer Array (its length set by hand) holds holes that each read
  // every field: the loop would run for hours. No form has so many names.
  if (name_count > kCJS_MaxWalkedArrayLength) {
    error = jsapi_af::Text(key, jsapi_af::kParameterCount);
    return false;
  }
  for (uint32_t i = 0; i < name_count; ++i) {
    CJS_TypedValue element;
    names.GetElement(i, element);
    const CKL_WideString name = element.ToWideString();
    const int32_t field_count = form->CountFields(name);
    for (int32_t j = 0; j < field_count; ++j) {
      CPDF_Field* field = form->GetField(j, name);
      if (!field) continue;
      const double v = jsapi_afcalc::FieldNumber(*field);
      if (i == 0 && j == 0 && min_or_max) acc = v;
      acc = JSApi_CombineValues(operation, acc, v);
      ++count;
    }
  }
  if (operation == u"AVG" && count > 0) acc /= count;
  acc = std::floor(acc * 1e6 + 0.49) / 1e6;
  if (CKL_WideString* value = jsapi_af::Event(key).GetValueText())
    *value = CJS_TypedValue::FromDouble(acc).ToWideString();
  return true;
}

bool JSApiAF_AFRange_Validate(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                              CJS_TypedValue& /*result*/, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 4, 4, error)) return false;
  CJS_EventData& event = jsapi_af::Event(key);
  CKL_WideString* value = event.GetValueText();
  if (!value) return false;
  if (value->IsEmpty()) return true;
  const double v = JSApi_Atof(CKL_ByteString::FromUnicode(*value));
  const bool gt = arguments.GetAt(0).ToInteger() != 0;
  const double low = arguments.GetAt(1).ToDouble();
  const bool lt = arguments.GetAt(2).ToInteger() != 0;
  const double high = arguments.GetAt(3).ToDouble();
  CKL_WideString message;
  if (gt && lt) {
    if (v < low || v > high)
      message.Format(jsapi_af::Text(key, jsapi_af::kRangeBoth),
                     static_cast<const char16_t*>(arguments.GetAt(1).ToWideString()),
                     static_cast<const char16_t*>(arguments.GetAt(3).ToWideString()));
  } else if (gt) {
    if (v < low)
      message.Format(jsapi_af::Text(key, jsapi_af::kRangeGreater),
                     static_cast<const char16_t*>(arguments.GetAt(1).ToWideString()));
  } else if (lt) {
    if (v > high)
      message.Format(jsapi_af::Text(key, jsapi_af::kRangeLess),
                     static_cast<const char16_t*>(arguments.GetAt(3).ToWideString()));
  }
  if (!message.IsEmpty()) {
    JSApi_ContextAlert(JSApi_ObjectFromKey(key), message);
    event.GetRcRef() = 0;
  }
  return true;
}

bool JSApiAF_AFMergeChange(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                           CJS_TypedValue& result, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 1, 1, error)) return false;
  CJS_EventData& event = jsapi_af::Event(key);
  const CKL_WideString value = event.GetValueText() ? *event.GetValueText() : CKL_WideString();
  if (event.GetWillCommit()) {
    result.SetWideString(value);
    return true;
  }
  const int32_t start = event.GetSelStartRef();
  const int32_t end = event.GetSelEndRef();
  CKL_WideString merged;
  if (start >= 0) merged = value.Left(std::min(start, value.GetLength()));
  merged += event.GetChange();
  if (end >= 0 && end <= value.GetLength()) merged += value.Mid(end);
  result.SetWideString(merged);
  return true;
}

bool JSApiAF_AFExtractNums(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                           CJS_TypedValue& result, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 1, 1, error)) return false;
  CKL_WideString text = arguments.GetAt(0).ToWideString();
  if (!text.IsEmpty() && (text[0] == u'.' || text[0] == u',')) text = CKL_WideString(u"0") + text;
  CJS_ArrayValue numbers;
  uint32_t count = 0;
  for (int i = 0; i < text.GetLength();) {
    if (!JSApi_IsDigit(text[i])) {
      ++i;
      continue;
    }
    const int from = i;
    while (i < text.GetLength() && JSApi_IsDigit(text[i])) ++i;
    numbers.SetElement(count++, CJS_TypedValue::FromWideString(text.Mid(from, i - from)));
  }
  if (count == 0)
    result.SetNull();
  else
    result.SetArray(numbers);
  return true;
}
