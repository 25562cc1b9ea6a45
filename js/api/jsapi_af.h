// The AF global functions that form fields' format, keystroke, validate and
// calculate scripts call, with the IDS_ and RE_ constants scripts read.
// Each implementation works on the event data of the calling context.
#ifndef JS_API_JSAPI_AF_H_
#define JS_API_JSAPI_AF_H_

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "js/api/cjs_argumentlist.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_typedvalue.h"
#include "js/engine/js_engine_runtime.h"

class CJS_ContextKey;
class CJS_ScriptContext;
class CJS_EmbedObj;

using JSApi_AFImplementation = bool (*)(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                        CJS_TypedValue& result, CKL_WideString& error);

// 0, or -1 at the engine's first refusal (names defined before it stay).
int JSApi_DefineAFFunctions(JSRuntimeKey* key);
int JSApi_DefineAFStrings(JSRuntimeKey* key);
int JSApi_DefineAFRegExps(JSRuntimeKey* key);

// Drives the text colour of a number field's widgets (red for a negative
// value, black otherwise, set only when it differs); installed by the Field
// class. Without it the colour is left alone.
using JSApi_AFTextColorHook = void (*)(CJS_ScriptContext* context, CJS_EmbedObj* field,
                                       bool negative);
void JSApi_SetAFTextColorHook(JSApi_AFTextColorHook hook);

// Number texts.
// atof of the text without the process locale: leading blanks, a sign,
// the longest prefix of digits, a point and an exponent; 0 when nothing
// reads (also for "inf" and "nan").
double JSApi_Atof(const char* text);
// The value at `decimals` places (clamped to 0 .. 340), rounded half away
// from zero on its exact binary value, with the separators of `style`.
CKL_ByteString JSApi_NumberText(double value, int64_t decimals, int style, bool& negative);
bool JSApi_IsNumberText(const char16_t* text);

// Dates: `time` is a local time value.
CKL_WideString JSApi_FormatDate(double time, const CKL_WideString& format);

// Masks.
bool JSApi_MaskCharMatches(char16_t ch, char16_t mask_char);
bool JSApi_IsMaskChar(char16_t mask_char);

// Calculation.
double JSApi_CombineValues(const CKL_WideString& operation, double a, double b);
// The names of an Array, or of a text of comma-separated names.
void JSApi_SplitFieldNames(const CJS_TypedValue& value, CJS_ArrayValue& names);

// The implementations (by function name).
#define JSAPI_AF_DECLARE(name)                                                \
  bool JSApiAF_##name(CJS_ContextKey* key, const CJS_ArgumentList& arguments, \
                      CJS_TypedValue& result, CKL_WideString& error)
JSAPI_AF_DECLARE(AFNumber_Format);
JSAPI_AF_DECLARE(AFNumber_Keystroke);
JSAPI_AF_DECLARE(AFPercent_Format);
JSAPI_AF_DECLARE(AFDate_FormatEx);
JSAPI_AF_DECLARE(AFDate_KeystrokeEx);
JSAPI_AF_DECLARE(AFDate_Format);
JSAPI_AF_DECLARE(AFDate_Keystroke);
JSAPI_AF_DECLARE(AFTime_Format);
JSAPI_AF_DECLARE(AFTime_Keystroke);
JSAPI_AF_DECLARE(AFParseDateEx);
JSAPI_AF_DECLARE(AFSpecial_Format);
JSAPI_AF_DECLARE(AFSpecial_Keystroke);
JSAPI_AF_DECLARE(AFSpecial_KeystrokeEx);
JSAPI_AF_DECLARE(AFSimple);
JSAPI_AF_DECLARE(AFMakeNumber);
JSAPI_AF_DECLARE(AFSimple_Calculate);
JSAPI_AF_DECLARE(AFRange_Validate);
JSAPI_AF_DECLARE(AFMergeChange);
JSAPI_AF_DECLARE(AFExtractNums);
#undef JSAPI_AF_DECLARE

#endif  // JS_API_JSAPI_AF_H_
