// Date and time formats and keystrokes of form fields.
#include <cmath>
#include <cstdio>

#include "js/api/jsapi_af.h"
#include "js/api/jsapi_af_common.h"
#include "js/api/jsapi_datetext.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_time.h"

namespace jsapi_afdate {

const char16_t* const kDateFormats[] = {
    u"m/d",         u"m/d/yy",       u"mm/dd/yy",       u"mm/yy",        u"d-mmm",
    u"d-mmm-yy",    u"dd-mmm-yy",    u"yy-mm-dd",       u"mmm-yy",       u"mmmm-yy",
    u"mmm d, yyyy", u"mmmm d, yyyy", u"m/d/yy h:MM tt", u"m/d/yy HH:MM",
};
const char16_t* const kTimeFormats[] = {u"HH:MM", u"h:MM tt", u"HH:MM:ss", u"h:MM:ss tt"};

void Append(CKL_WideString& out, const char* format, int number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, number);
  out += CKL_WideString::FromLocal(buffer);
}

// Calls `implementation` with a list holding only the format; its errors
// are raised under the caller's name.
bool WithFormat(JSApi_AFImplementation implementation, CJS_ContextKey* key,
                const CJS_ArgumentList& arguments, CJS_TypedValue& result, CKL_WideString& error,
                const char16_t* const* table, size_t size) {
  if (!jsapi_af::CountIs(key, arguments, 1, 1, error)) return false;
  int32_t index = arguments.GetAt(0).ToInteger();
  if (index < 0 || index >= static_cast<int32_t>(size)) index = 0;
  CJS_ArgumentList list;
  if (!list.Add(CJS_TypedValue::FromWideString(table[index]))) return false;
  return implementation(key, list, result, error);
}

}  // namespace jsapi_afdate

CKL_WideString JSApi_FormatDate(double time, const CKL_WideString& format) {
  const int year = JSEngine_YearFromTime(time);
  const int month = JSEngine_MonthFromTime(time) + 1;
  const int day = JSEngine_DateFromTime(time);
  const int hour = JSEngine_HourFromTime(time);
  const int minute = JSEngine_MinFromTime(time);
  const int second = JSEngine_SecFromTime(time);
  const int hour12 = hour > 12 ? hour - 12 : hour;
  using jsapi_afdate::Append;
  CKL_WideString out;
  const int length = format.GetLength();
  for (int i = 0; i < length;) {
    const char16_t c = format[i];
    if (c != 'm' && c != 'd' && c != 'y' && c != 'H' && c != 'h' && c != 'M' && c != 's' &&
        c != 't') {
      out += c;
      ++i;
      continue;
    }
    // Only runs of one to four letters are tokens; counting stops at five so
    // that a long run, read one letter at a time, is not counted again at
    // every letter.
    int run = 1;
    while (run < 5 && i + run < length && format[i + run] == c) ++run;
    if (run > 4) {
      out += c;
      ++i;
      continue;
    }
    i += run;
    if (run == 1) {
      switch (c) {
        case 'm':
          Append(out, "%d", month);
          break;
        case 'd':
          Append(out, "%d", day);
          break;
        case 'H':
          Append(out, "%d", hour);
          break;
        case 'M':
          Append(out, "%d", minute);
          break;
        case 's':
          Append(out, "%d", second);
          break;
        case 'h':
          Append(out, "%d", hour12);
          break;
        case 't':
          out += hour <= 12 ? u"a" : u"p";
          break;
        default:
          out += c;
          break;  // a single y stays a letter
      }
    } else if (run == 2) {
      switch (c) {
        case 'm':
          Append(out, "%02d", month);
          break;
        case 'd':
          Append(out, "%02d", day);
          break;
        case 'H':
          Append(out, "%02d", hour);
          break;
        case 'M':
          Append(out, "%02d", minute);
          break;
        case 's':
          Append(out, "%02d", second);
          break;
        case 'h':
          Append(out, "%02d", hour12);
          break;
        case 'y':
          Append(out, "%02d", year % 100);
          break;
        default:
          out += hour >= 12 ? u"pm" : u"am";
          break;
      }
    } else if (run == 3 && c == 'm') {
      out += kJSApiShortMonthNames[month - 1];
    } else if (run == 4 && c == 'm') {
      out += kJSApiLongMonthNames[month - 1];
    } else if (run == 4 && c == 'y') {
      Append(out, "%04d", year);
    } else {
      for (int k = 0; k < run; ++k) out += c;
    }
  }
  return out;
}

bool JSApiAF_AFDate_FormatEx(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                             CJS_TypedValue& /*result*/, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 1, 1, error)) return false;
  CKL_WideString* value = jsapi_af::Event(key).GetValueText();
  if (!value) return false;
  if (value->IsEmpty()) return true;
  const CKL_WideString format = arguments.GetAt(0).ToWideString();
  double time;
  if (value->Find(u"GMT") >= 0) {
    time = JSApi_ParseEngineDateText(*value);
  } else {
    int32_t failed = 0;
    time = JSApi_ParseDate(*value, format, failed);
  }
  if (std::isnan(time)) {
    jsapi_af::Warn(key, jsapi_af::kBadDate);
    return false;
  }
  *value = JSApi_FormatDate(time, format);
  return true;
}

bool JSApiAF_AFDate_KeystrokeEx(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                CJS_TypedValue& /*result*/, CKL_WideString& error) {
  if (arguments.GetSize() != 1) {
    error = u"AFDate_KeystrokeEx's parameters' size r not correct";
    return false;
  }
  CJS_EventData& event = jsapi_af::Event(key);
  if (!event.GetWillCommit()) return true;
  CKL_WideString* value = event.GetValueText();
  if (!value) return false;
  if (value->IsEmpty()) return true;
  int32_t failed = 0;
  const double time = JSApi_ParseDate(*value, arguments.GetAt(0).ToWideString(), failed);
  if (failed || std::isnan(time)) {
    jsapi_af::Warn(key, jsapi_af::kBadDate);
    event.GetRcRef() = 0;
  }
  return true;
}

bool JSApiAF_AFDate_Format(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                           CJS_TypedValue& result, CKL_WideString& error) {
  using namespace jsapi_afdate;
  return WithFormat(JSApiAF_AFDate_FormatEx, key, arguments, result, error, kDateFormats,
                    std::size(kDateFormats));
}

bool JSApiAF_AFTime_Format(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                           CJS_TypedValue& result, CKL_WideString& error) {
  using namespace jsapi_afdate;
  return WithFormat(JSApiAF_AFDate_FormatEx, key, arguments, result, error, kTimeFormats,
                    std::size(kTimeFormats));
}

bool JSApiAF_AFDate_Keystroke(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                              CJS_TypedValue& result, CKL_WideString& error) {
  using namespace jsapi_afdate;
  return WithFormat(JSApiAF_AFDate_KeystrokeEx, key, arguments, result, error, kDateFormats,
                    std::size(kDateFormats));
}

bool JSApiAF_AFTime_Keystroke(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                              CJS_TypedValue& result, CKL_WideString& error) {
  using namespace jsapi_afdate;
  return WithFormat(JSApiAF_AFDate_KeystrokeEx, key, arguments, result, error, kTimeFormats,
                    std::size(kTimeFormats));
}

bool JSApiAF_AFParseDateEx(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                           CJS_TypedValue& result, CKL_WideString& error) {
  if (!jsapi_af::CountIs(key, arguments, 2, 2, error)) return false;
  int32_t failed = 0;
  const double time =
      JSApi_ParseDate(arguments.GetAt(0).ToWideString(), arguments.GetAt(1).ToWideString(), failed);
  if (std::isnan(time)) {
    jsapi_af::Warn(key, jsapi_af::kBadDate);
    return false;
  }
  // The number a Date is made from: the UTC time value of that local time.
  result.SetDouble(JSTime::LocalToUTC(time));
  return true;
}
