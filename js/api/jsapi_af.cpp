#include "js/api/jsapi_af.h"

#include "js/api/cjs_propertyvalue.h"
#include "js/engine/js_engine.h"

namespace jsapi_af {

extern const char16_t kUnknownError[] = u"Unknown error is catched!";

// The where-text of an AF error is the bare function name the engine
// passes; a C++ failure below an implementation never crosses the engine.
template <JSApi_AFImplementation Implementation>
int32_t Callback(void* host, Dobject* /*this_object*/, JSValue* result, JSValue* arguments,
                 uint32_t count, JSValue* exception, const char16_t* name) {
  CKL_WideString error;
  try {
    CJS_ArgumentList list;
    for (uint32_t i = 0; i < count; ++i) {
      if (!list.Add(JSApi_TypedValueFromEngine(JSEngine_GetArgument(arguments, i)))) {
        error = kUnknownError;
        break;
      }
    }
    if (error.IsEmpty()) {
      CJS_TypedValue typed = CJS_TypedValue::Wrap(result, 0);
      if (Implementation(static_cast<CJS_ContextKey*>(host), list, typed, error)) return 1;
    }
  } catch (...) {
    error = kUnknownError;
  }
  if (exception) JSEngine_ThrowError(exception, name, error);
  return 0;
}

struct FunctionRow {
  const char16_t* name;
  JSNativeMethodCallback callback;
  uint32_t declared;
};

#define JSAPI_AF_ROW(name, impl, count) \
  FunctionRow { u## #name, Callback<JSApiAF_##impl>, count }
const FunctionRow kFunctions[] = {
    JSAPI_AF_ROW(AFNumber_Format, AFNumber_Format, 6),
    JSAPI_AF_ROW(AFNumber_Keystroke, AFNumber_Keystroke, 6),
    JSAPI_AF_ROW(AFPercent_Format, AFPercent_Format, 2),
    JSAPI_AF_ROW(AFPercent_Keystroke, AFNumber_Keystroke, 2),
    JSAPI_AF_ROW(AFDate_FormatEx, AFDate_FormatEx, 1),
    JSAPI_AF_ROW(AFDate_KeystrokeEx, AFDate_KeystrokeEx, 1),
    JSAPI_AF_ROW(AFDate_Format, AFDate_Format, 1),
    JSAPI_AF_ROW(AFDate_Keystroke, AFDate_Keystroke, 1),
    JSAPI_AF_ROW(AFTime_FormatEx, AFDate_FormatEx, 1),
    JSAPI_AF_ROW(AFTime_KeystrokeEx, AFDate_KeystrokeEx, 1),
    JSAPI_AF_ROW(AFTime_Format, AFTime_Format, 1),
    JSAPI_AF_ROW(AFTime_Keystroke, AFTime_Keystroke, 1),
    JSAPI_AF_ROW(AFSpecial_Format, AFSpecial_Format, 1),
    JSAPI_AF_ROW(AFSpecial_Keystroke, AFSpecial_Keystroke, 1),
    JSAPI_AF_ROW(AFSpecial_KeystrokeEx, AFSpecial_KeystrokeEx, 1),
    JSAPI_AF_ROW(AFSimple, AFSimple, 3),
    JSAPI_AF_ROW(AFMakeNumber, AFMakeNumber, 1),
    JSAPI_AF_ROW(AFSimple_Calculate, AFSimple_Calculate, 2),
    JSAPI_AF_ROW(AFRange_Validate, AFRange_Validate, 4),
    JSAPI_AF_ROW(AFMergeChange, AFMergeChange, 1),
    JSAPI_AF_ROW(AFParseDateEx, AFParseDateEx, 2),
    JSAPI_AF_ROW(AFExtractNums, AFExtractNums, 1),
};
#undef JSAPI_AF_ROW

struct StringRow {
  const char16_t* name;
  const char16_t* text;
};

const StringRow kStrings[] = {
    {u"IDS_GREATER_THAN", u"Invalid value: must be greater than or equal to %s."},
    {u"IDS_GT_AND_LT",
     u"Invalid value: must be greater than or equal to %s and less than or equal to %s."},
    {u"IDS_LESS_THAN", u"Invalid value: must be less than or equal to %s."},
    {u"IDS_INVALID_MONTH", u"** Invalid **"},
    {u"IDS_INVALID_DATE", u"Invalid date/time: please ensure that the date/time exists. Field"},
    {u"IDS_INVALID_VALUE", u"The value entered does not match the format of the field"},
    {u"IDS_AM", u"am"},
    {u"IDS_PM", u"pm"},
    {u"IDS_MONTH_INFO",
     u"January[1]February[2]March[3]April[4]May[5]June[6]July[7]August[8]September[9]"
     u"October[10]November[11]December[12]Sept[9]Jan[1]Feb[2]Mar[3]Apr[4]Jun[6]Jul[7]Aug[8]"
     u"Sep[9]Oct[10]Nov[11]Dec[12]"},
    {u"IDS_STARTUP_CONSOLE_MSG", u"** ^_^ **"},
};

struct PatternRow {
  const char16_t* name;
  std::initializer_list<const char16_t*> texts;
};

const PatternRow kPatterns[] = {
    {u"RE_NUMBER_ENTRY_DOT_SEP", {uR"([+-]?\d*\.?\d*)"}},
    {u"RE_NUMBER_COMMIT_DOT_SEP", {uR"([+-]?\d+(\.\d+)?)", uR"([+-]?\.\d+)", uR"([+-]?\d+\.)"}},
    {u"RE_NUMBER_ENTRY_COMMA_SEP", {uR"([+-]?\d*,?\d*)"}},
    {u"RE_NUMBER_COMMIT_COMMA_SEP",
     {uR"([+-]?\d+([.,]\d+)?)", uR"([+-]?[.,]\d+)", uR"([+-]?\d+[.,])"}},
    {u"RE_ZIP_ENTRY", {uR"(\d{0,5})"}},
    {u"RE_ZIP_COMMIT", {uR"(\d{5})"}},
    {u"RE_ZIP4_ENTRY", {uR"(\d{0,5}(\.|[- ])?\d{0,4})"}},
    {u"RE_ZIP4_COMMIT", {uR"(\d{5}(\.|[- ])?\d{4})"}},
    {u"RE_PHONE_ENTRY",
     {uR"(\d{0,3}(\.|[- ])?\d{0,3}(\.|[- ])?\d{0,4})", uR"(\(\d{0,3})",
      uR"(\(\d{0,3}\)(\.|[- ])?\d{0,3}(\.|[- ])?\d{0,4})",
      uR"(\(\d{0,3}(\.|[- ])?\d{0,3}(\.|[- ])?\d{0,4})",
      uR"(\d{0,3}\)(\.|[- ])?\d{0,3}(\.|[- ])?\d{0,4})", uR"(011(\.|[- \d])*)"}},
    {u"RE_PHONE_COMMIT",
     {uR"(\d{3}(\.|[- ])?\d{4})", uR"(\d{3}(\.|[- ])?\d{3}(\.|[- ])?\d{4})",
      uR"(\(\d{3}\)(\.|[- ])?\d{3}(\.|[- ])?\d{4})", uR"(011(\.|[- \d])*)"}},
    {u"RE_SSN_ENTRY", {uR"(\d{0,3}(\.|[- ])?\d{0,2}(\.|[- ])?\d{0,4})"}},
    {u"RE_SSN_COMMIT", {uR"(\d{3}(\.|[- ])?\d{2}(\.|[- ])?\d{4})"}},
};

}  // namespace jsapi_af

int JSApi_DefineAFFunctions(JSRuntimeKey* key) {
  for (const auto& row : jsapi_af::kFunctions) {
    if (JSEngine_DefineGlobalFunction(key, row.name, row.callback, row.declared) < 0) return -1;
  }
  return 0;
}

int JSApi_DefineAFStrings(JSRuntimeKey* key) {
  for (const auto& row : jsapi_af::kStrings) {
    JSValue* value = JSEngine_NewString(row.text);
    if (!value || JSEngine_DefineGlobalConstant(key, row.name, value) < 0) return -1;
  }
  return 0;
}

int JSApi_DefineAFRegExps(JSRuntimeKey* key) {
  for (const auto& row : jsapi_af::kPatterns) {
    CJS_ArrayValue array;
    uint32_t index = 0;
    for (const char16_t* text : row.texts)
      array.SetElement(index++, CJS_TypedValue::FromWideString(text));
    CJS_PropertyValue property;
    property.BeginGet();
    property.PutArray(array);
    if (!property.GetValue() ||
        JSEngine_DefineGlobalConstant(key, row.name, property.GetValue()) < 0)
      return -1;
  }
  return 0;
}
