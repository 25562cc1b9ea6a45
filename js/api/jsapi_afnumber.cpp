// Number and percent formats and keystrokes of form fields.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "js/api/jsapi_af.h"
#include "js/api/jsapi_af_common.h"
#include "js/api/jsapi_numbertext.h"

namespace jsapi_afnumber {

// No field shows more decimals; the bound keeps a document's format script
// from asking for gigabytes of zeros.
constexpr int64_t kMaxDecimals = 340;

JSApi_AFTextColorHook g_textColorHook = nullptr;

}  // namespace jsapi_afnumber

void JSApi_SetAFTextColorHook(JSApi_AFTextColorHook hook) {
  jsapi_afnumber::g_textColorHook = hook;
}

double JSApi_Atof(const char* text) {
  const char* p = text ? text : "";
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Only a digit or a point starts a number: from_chars would also take
  // "inf", "infinity" and "nan", so that such a word in a number field
  // showed as "inf" and slipped through every range check as a NaN.
  if (!(*p >= '0' && *p <= '9') && *p != '.') return 0;
  double value = 0;
  const char* end = p + std::char_traits<char>::length(p);
  const auto read = std::from_chars(p, end, value);
  if (read.ec == std::errc::result_out_of_range) {
    // Overflow has a positive exponent, underflow a negative one.
    std::string_view number(p, end - p);
    const size_t e = number.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
    value = tiny ? 0.0 : HUGE_VAL;
  } else if (read.ec != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

CKL_ByteString JSApi_NumberText(double value, int64_t decimals, int style, bool& negative) {
  if (style < 0 || style > 3) style = 0;
  const int n = static_cast<int>(std::clamp<int64_t>(decimals, 0, jsapi_afnumber::kMaxDecimals));
  negative = false;
  if (!std::isfinite(value)) {
    negative = std::signbit(value) && !std::isnan(value);
    return std::isnan(value) ? "nan" : "inf";
  }
  // A double's decimal expansion is finite (at most 1074 places), so this
  // gives it whole; the digit after the n-th decides, a half going away
  // from zero.
  static thread_local char buffer[1500];
  const auto done = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                  std::chars_format::fixed, 1080);
  std::string text(buffer, done.ptr);
  const size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = text.substr(point + 1);
  const bool up = fraction[n] >= '5';
  std::string digits = whole + fraction.substr(0, n);
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i < 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i];
  }
  int whole_length = static_cast<int>(digits.size()) - n;
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  negative = !zero && std::signbit(value);
  // Zeros in front of the first significant digit of the whole part go.
  int leading = 0;
  while (leading < whole_length && digits[leading] == '0') ++leading;
  std::string out = leading == whole_length ? "0" : digits.substr(leading, whole_length - leading);
  const char mark = style >= 2 ? ',' : '.';
  if (style == 0 || style == 2) {
    const char separator = style == 0 ? ',' : '.';
    for (int index = static_cast<int>(out.size()) - 3; index > 0; index -= 3)
      out.insert(out.begin() + index, separator);
  }
  if (n > 0) {
    out += mark;
    out.append(digits, whole_length, n);
  }
  return CKL_ByteString(out.data(), static_cast<int>(out.size()));
}

bool JSApi_IsNumberText(const char16_t* text) {
  const CKL_WideString t = JSApi_Trim(text);
  bool mark = false;
  bool exponent = false;
  for (int i = 0; i < t.GetLength(); ++i) {
    const char16_t ch = t[i];
    if (ch == '.' || ch == ',') {
      if (mark) return false;
      mark = true;
    } else if (ch == '+' || ch == '-') {
      if (i != 0) return false;
    } else if (ch == 'e' || ch == 'E') {
      if (exponent || i + 1 >= t.GetLength() || (t[i + 1] != '+' && t[i + 1] != '-')) return false;
      exponent = true;
      ++i;
    } else if (!JSApi_IsDigit(ch)) {
      return false;
    }
  }
  return true;
}

namespace jsapi_afnumber {

int64_t Decimals(const CJS_TypedValue& value) {
  return std::llabs(static_cast<int64_t>(value.ToInteger()));
}

// The trimmed value in the system code page; empty for nothing to format.
CKL_ByteString TrimmedValue(const CKL_WideString& value) {
  return JSApi_TrimA(CKL_ByteString::FromUnicode(value));
}

}  // namespace jsapi_afnumber

using jsapi_af::CountIs;
using jsapi_af::Event;

bool JSApiAF_AFNumber_Format(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                             CJS_TypedValue& /*result*/, CKL_WideString& error) {
  if (!CountIs(key, arguments, 6, 6, error)) return false;
  CJS_EventData& event = Event(key);
  CKL_WideString* value = event.GetValueText();
  if (!value) return false;
  CKL_ByteString text = jsapi_afnumber::TrimmedValue(*value);
  if (text.IsEmpty()) return true;
  const int64_t n = jsapi_afnumber::Decimals(arguments.GetAt(0));
  const int style = arguments.GetAt(1).ToInteger();
  int negative_style = arguments.GetAt(2).ToInteger();
  if (negative_style < 0 || negative_style > 3) negative_style = 0;
  (void)arguments.GetAt(3).ToInteger();  // the currency style changes nothing
  const CKL_ByteString currency = arguments.GetAt(4).ToByteString();
  const bool in_front = arguments.GetAt(5).ToInteger() != 0;
  text.Replace(",", ".");
  double number = JSApi_Atof(text);
  if (n > 0) number += 1e-15;
  bool negative = false;
  CKL_ByteString out = JSApi_NumberText(number, n, style, negative);
  out = in_front ? currency + out : out + currency;
  if (negative) {
    if (negative_style == 0) out = "-" + out;
    if (negative_style >= 2) out = "(" + out + ")";
  }
  if ((negative_style == 1 || negative_style == 3) && jsapi_afnumber::g_textColorHook) {
    if (CJS_EmbedObj* field = event.GetFieldImpl())
      jsapi_afnumber::g_textColorHook(JSApi_ObjectFromKey(key), field, negative);
  }
  *value = CKL_WideString::FromLocal(out);
  return true;
}

bool JSApiAF_AFPercent_Format(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                              CJS_TypedValue& /*result*/, CKL_WideString& error) {
  if (!CountIs(key, arguments, 2, 2, error)) return false;
  CKL_WideString* value = Event(key).GetValueText();
  if (!value) return false;
  const CKL_ByteString text = jsapi_afnumber::TrimmedValue(*value);
  if (text.IsEmpty()) return true;
  const int64_t n = jsapi_afnumber::Decimals(arguments.GetAt(0));
  const int style = arguments.GetAt(1).ToInteger();
  double number = JSApi_Atof(text) * 100;
  if (n > 0) number += 1e-15;
  bool negative = false;
  CKL_ByteString out = JSApi_NumberText(number, n, style, negative);
  if (negative) out = "-" + out;
  out += "%";
  *value = CKL_WideString::FromLocal(out);
  return true;
}

bool JSApiAF_AFNumber_Keystroke(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                CJS_TypedValue& /*result*/, CKL_WideString& /*error*/) {
  if (arguments.GetSize() < 2) return false;
  const int style = arguments.GetAt(1).ToInteger();
  CJS_EventData& event = Event(key);
  CKL_WideString* value = event.GetValueText();
  if (!value) return false;
  if (event.GetWillCommit()) {
    CKL_WideString v = JSApi_TrimLeft(*value);
    if (v.IsEmpty()) return true;
    v.Replace(u",", u".");
    if (JSApi_IsNumberText(v)) return true;
    event.GetRcRef() = 0;
    jsapi_af::Warn(key, jsapi_af::kInvalidInput);
    return true;
  }
  // Scripts may write any selection; nothing outside the value is read.
  if (!jsapi_af::SelectionInside(event, value->GetLength())) return false;
  const int32_t start = event.GetSelStartRef();
  const int32_t end = event.GetSelEndRef();
  const CKL_WideString& change = event.GetChange();
  const CKL_WideString selected = value->Mid(start, end - start);
  bool has_sign = value->Find(u'-') >= 0 && selected.Find(u'-') < 0;
  bool refused = has_sign && start == 0;
  const char16_t mark = (style == 2 || style == 3) ? u',' : u'.';
  bool has_mark = value->Find(mark) >= 0;
  for (int i = 0; !refused && i < change.GetLength(); ++i) {
    const char16_t ch = change[i];
    if (ch == mark) {
      refused = has_mark;
      has_mark = true;
    } else if (ch == u'-') {
      refused = has_sign || i != 0 || start != 0;
      has_sign = true;
    } else {
      refused = !JSApi_IsDigit(ch);
    }
  }
  if (refused) {
    event.GetRcRef() = 0;
    return true;
  }
  CKL_WideString merged = value->Left(start);
  merged += change;
  merged += value->Mid(end);
  *value = merged;
  return true;
}
