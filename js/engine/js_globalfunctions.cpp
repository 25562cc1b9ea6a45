// The global text functions: parseInt, parseFloat, escape, unescape and the
// four URI functions.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "js/engine/js_outbuffer.h"

#include "js/engine/js_error.h"
#include "js/engine/js_errorbuiltins.h"
#include "js/engine/js_global.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_numconv.h"
#include "js/engine/js_string.h"
#include "js/engine/js_textroutines.h"

namespace js_globalfunctions {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// URI character classes of the units below 128.
constexpr uint8_t kAlpha = 1;
constexpr uint8_t kReserved = 2;
constexpr uint8_t kMark = 4;
constexpr uint8_t kDigit = 8;
constexpr uint8_t kHash = 16;

constexpr uint8_t ClassOf(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return kAlpha;
  if (c >= '0' && c <= '9') return kDigit;
  if (c == '#') return kHash;
  for (char r : {';', '/', '?', ':', '@', '&', '=', '+', '$', ','})
    if (c == r) return kReserved;
  for (char m : {'-', '_', '.', '!', '~', '*', '\'', '(', ')'})
    if (c == m) return kMark;
  return 0;
}

struct UriClasses {
  uint8_t bits[128];
};

constexpr UriClasses MakeUriClasses() {
  UriClasses table{};
  for (int c = 0; c < 128; ++c) table.bits[c] = ClassOf(static_cast<char>(c));
  return table;
}

constexpr UriClasses kUriClasses = MakeUriClasses();

constexpr uint8_t kEncodeURIMask = 31;
constexpr uint8_t kEncodeURIComponentMask = 13;
constexpr uint8_t kDecodeURIMask = 18;
constexpr uint8_t kDecodeURIComponentMask = 0;

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// Output text on the collected heap, so that the heap's limits apply to it:
// an append that fails (heap exhausted, or longer than an engine string)
// leaves the buffer failed.
class UnitBuffer {
 public:
  void push_back(char16_t unit) {
    if (ok_ && (Units() >= JSString::kMaxLength || !buffer_.AppendUnit(unit))) ok_ = false;
  }
  void append(const char16_t* units, size_t count) {
    for (size_t i = 0; i < count && ok_; ++i) push_back(units[i]);
  }
  UnitBuffer& operator+=(const char16_t* text) {
    while (*text) push_back(*text++);
    return *this;
  }
  bool ok() const { return ok_; }
  size_t Units() const { return buffer_.Size() / sizeof(char16_t); }
  // The text as a new string; null when the buffer failed.
  JSString* Finish() const {
    if (!ok_) return nullptr;
    return JSString::FromText(reinterpret_cast<const char16_t*>(buffer_.Data()), Units());
  }

 private:
  JSOutBuffer buffer_;
  bool ok_ = true;
};

JSValue* Store(JSValue* result, JSString* text) {
  if (!text) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  *result = JSValue::String(text);
  return nullptr;
}

JSValue* UriError(JSValue* result, const char16_t* text) {
  *result = g_JSUndefined;
  Dobject* error = MakeNativeError(JSErrorKind::kURIError, text);
  return error ? JSValue_New(JSValue::Object(error)) : nullptr;
}

JSString* ArgumentText(JSValue* arguments, uint32_t count) {
  return JSNative_Argument(arguments, count, 0).ToString();
}

// C-locale white space: tab, line feed, vertical tab, form feed, carriage
// return and space.
bool IsCSpace(char16_t unit) { return unit == u' ' || (unit >= 9 && unit <= 13); }

JSValue* Encode(JSValue* result, JSValue* arguments, uint32_t count, uint8_t mask,
                const char16_t* failure) {
  JSString* text = ArgumentText(arguments, count);
  if (!text) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  UnitBuffer out;
  const char16_t* units = text->units;
  uint32_t length = text->length;
  for (uint32_t i = 0; i < length; ++i) {
    char16_t unit = units[i];
    if (unit < 128 && (kUriClasses.bits[unit] & mask)) {
      out.push_back(unit);
      continue;
    }
    uint32_t code_point = unit;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return UriError(result, failure);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= length || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
        return UriError(result, failure);
      code_point = (uint32_t{unit} - 0xD800) * 1024 + (units[i + 1] - 0xDC00) + 0x10000;
      ++i;
    }
    uint8_t bytes[4];
    int n;
    if (code_point < 0x80) {
      bytes[0] = static_cast<uint8_t>(code_point);
      n = 1;
    } else if (code_point < 0x800) {
      bytes[0] = static_cast<uint8_t>(0xC0 | (code_point >> 6));
      bytes[1] = static_cast<uint8_t>(0x80 | (code_point & 0x3F));
      n = 2;
    } else if (code_point < 0x10000) {
      bytes[0] = static_cast<uint8_t>(0xE0 | (code_point >> 12));
      bytes[1] = static_cast<uint8_t>(0x80 | ((code_point >> 6) & 0x3F));
      bytes[2] = static_cast<uint8_t>(0x80 | (code_point & 0x3F));
      n = 3;
    } else {
      bytes[0] = static_cast<uint8_t>(0xF0 | (code_point >> 18));
      bytes[1] = static_cast<uint8_t>(0x80 | ((code_point >> 12) & 0x3F));
      bytes[2] = static_cast<uint8_t>(0x80 | ((code_point >> 6) & 0x3F));
      bytes[3] = static_cast<uint8_t>(0x80 | (code_point & 0x3F));
      n = 4;
    }
    for (int k = 0; k < n; ++k) {
      out.push_back(u'%');
      out.push_back(kHexDigits[bytes[k] >> 4]);
      out.push_back(kHexDigits[bytes[k] & 15]);
    }
    // A text whose expansion no longer fits an engine string (or the heap)
    // fails as the function fails, before the buffer grows further.
    if (!out.ok()) return UriError(result, failure);
  }
  JSString* made = out.Finish();
  if (!made) return UriError(result, failure);
  *result = JSValue::String(made);
  return nullptr;
}

// The byte of an escape "%XY" at units[i], or -1.
int EscapedByte(const char16_t* units, uint32_t length, uint32_t i) {
  if (i + 3 > length || units[i] != u'%') return -1;
  int high = JSText_HexDigit(units[i + 1]);
  int low = JSText_HexDigit(units[i + 2]);
  if (high < 0 || low < 0) return -1;
  return high * 16 + low;
}

JSValue* Decode(JSValue* result, JSValue* arguments, uint32_t count, uint8_t mask,
                const char16_t* failure) {
  JSString* text = ArgumentText(arguments, count);
  if (!text) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  UnitBuffer out;
  const char16_t* units = text->units;
  uint32_t length = text->length;
  for (uint32_t i = 0; i < length; ++i) {
    char16_t unit = units[i];
    if (unit != u'%') {
      out.push_back(unit);
      continue;
    }
    int byte = EscapedByte(units, length, i);
    if (byte < 0) return UriError(result, failure);
    uint32_t start = i;
    i += 2;
    if (byte < 0x80) {
      if (kUriClasses.bits[byte] & mask)
        out.append(units + start, 3);
      else
        out.push_back(static_cast<char16_t>(byte));
      continue;
    }
    int n = 0;
    while (n < 8 && (byte & (0x80 >> n))) ++n;
    if (n < 2 || n > 4) return UriError(result, failure);
    uint32_t code_point = static_cast<uint32_t>(byte) & (0xFFu >> (n + 1));
    for (int k = 1; k < n; ++k) {
      int next = EscapedByte(units, length, i + 1);
      if (next < 0 || (next & 0xC0) != 0x80) return UriError(result, failure);
      code_point = (code_point << 6) | (static_cast<uint32_t>(next) & 0x3F);
      i += 3;
    }
    if (code_point < 0x10000) {
      if (code_point < 128 && (kUriClasses.bits[code_point] & mask))
        out.append(units + start, i + 1 - start);
      else
        out.push_back(static_cast<char16_t>(code_point));
    } else if (code_point > 0x10FFFF) {
      return UriError(result, failure);
    } else {
      JSText_PutCodePoint(out, code_point);
    }
    if (!out.ok()) return UriError(result, failure);
  }
  JSString* made = out.Finish();
  if (!made) return UriError(result, failure);
  *result = JSValue::String(made);
  return nullptr;
}

// The text of a parse function's argument from its first unit that is not
// white space (as is_space tells) and past one sign; false when the text
// could not be had for want of memory.
struct SignedText {
  JSString* string = nullptr;  // held while p and end point into it
  const char16_t* p = nullptr;
  const char16_t* end = nullptr;
  bool negative = false;
};

template <typename IsSpace>
bool StartSignedText(JSValue* arguments, uint32_t count, IsSpace is_space, SignedText* out) {
  out->string = ArgumentText(arguments, count);
  if (!out->string) return false;
  out->p = out->string->units;
  out->end = out->p + out->string->length;
  while (out->p < out->end && is_space(*out->p)) ++out->p;
  if (out->p < out->end && (*out->p == u'-' || *out->p == u'+')) {
    out->negative = *out->p == u'-';
    ++out->p;
  }
  return true;
}

}  // namespace js_globalfunctions

JSValue* JSGlobal_ParseInt(NativeFunction*, JSCallContext*, Dobject*, JSValue* result,
                           JSValue* arguments, uint32_t count) {
  using namespace js_globalfunctions;
  SignedText text;
  if (!StartSignedText(arguments, count, JSIsNumberSpace, &text))
    return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  const char16_t* p = text.p;
  const char16_t* end = text.end;
  const bool negative = text.negative;
  int radix = 0;
  if (count >= 2 && !arguments[1].IsUndefined()) radix = arguments[1].ToInt32();
  auto has_hex_prefix = [&] { return end - p >= 2 && p[0] == u'0' && (p[1] | 0x20) == u'x'; };
  if (radix != 0) {
    if (radix < 2 || radix > 36) {
      *result = JSValue::Number(kNaN);
      return nullptr;
    }
    if (radix == 16 && has_hex_prefix()) p += 2;
  } else if (p >= end || *p != u'0') {
    radix = 10;
  } else if (has_hex_prefix()) {
    radix = 16;
    p += 2;
  } else {
    radix = 8;
  }
  long double value = 0;
  bool any = false;
  for (; p < end; ++p) {
    int digit = JSText_RadixDigit(*p);
    if (digit >= radix) break;
    value = value * radix + digit;
    any = true;
  }
  double number = any ? static_cast<double>(value) : kNaN;
  *result = JSValue::Number(negative ? -number : number);
  return nullptr;
}

JSValue* JSGlobal_ParseFloat(NativeFunction*, JSCallContext*, Dobject*, JSValue* result,
                             JSValue* arguments, uint32_t count) {
  using namespace js_globalfunctions;
  SignedText text;
  if (!StartSignedText(arguments, count, IsCSpace, &text))
    return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  const char16_t* p = text.p;
  const char16_t* end = text.end;
  const bool negative = text.negative;
  static constexpr char16_t kInfinity[] = u"Infinity";
  if (end - p >= 8 && std::char_traits<char16_t>::compare(p, kInfinity, 8) == 0) {
    double infinity = std::numeric_limits<double>::infinity();
    *result = JSValue::Number(negative ? -infinity : infinity);
    return nullptr;
  }
  // A decimal number only: digits, a point, digits, an exponent. Hexadecimal
  // text, "inf" and "nan" convert nothing beyond their leading zero.
  std::string digits;
  if (negative) digits.push_back('-');
  size_t mantissa_digits = 0;
  auto take_digits = [&] {
    while (p < end && *p >= u'0' && *p <= u'9') {
      digits.push_back(static_cast<char>(*p++));
      ++mantissa_digits;
    }
  };
  take_digits();
  if (p < end && *p == u'.') {
    digits.push_back('.');
    ++p;
    take_digits();
  }
  if (mantissa_digits == 0) {
    *result = JSValue::Number(kNaN);
    return nullptr;
  }
  if (p < end && (*p | 0x20) == u'e') {
    const char16_t* q = p + 1;
    std::string exponent = "e";
    if (q < end && (*q == u'-' || *q == u'+')) exponent.push_back(static_cast<char>(*q++));
    if (q < end && *q >= u'0' && *q <= u'9') {
      while (q < end && *q >= u'0' && *q <= u'9') exponent.push_back(static_cast<char>(*q++));
      digits += exponent;
    }
  }
  double value = 0;
  auto error = std::from_chars(digits.data(), digits.data() + digits.size(), value).ec;
  if (error == std::errc::result_out_of_range) {
    // Overflow gives an infinity, underflow a zero, with the sign.
    bool huge = digits.find('e') == std::string::npos || digits[digits.find('e') + 1] != '-';
    value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) value = -value;
  } else if (error != std::errc()) {
    value = kNaN;
  }
  *result = JSValue::Number(value);
  return nullptr;
}

JSValue* JSGlobal_Escape(NativeFunction*, JSCallContext*, Dobject*, JSValue* result,
                         JSValue* arguments, uint32_t count) {
  using namespace js_globalfunctions;
  JSString* text = ArgumentText(arguments, count);
  if (!text) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  auto stays = [](char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'*' || unit == u'@' || unit == u'-' ||
           unit == u'_' || unit == u'+' || unit == u'.' || unit == u'/';
  };
  uint32_t i = 0;
  while (i < text->length && stays(text->units[i])) ++i;
  if (i == text->length) {
    *result = JSValue::String(text);
    return nullptr;
  }
  UnitBuffer out;
  out.append(text->units, i);
  for (; i < text->length && out.ok(); ++i) {
    char16_t unit = text->units[i];
    if (stays(unit)) {
      out.push_back(unit);
    } else if (unit >= 256) {
      out += u"%u";
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHexDigits[(unit >> shift) & 15]);
    } else {
      out.push_back(u'%');
      out.push_back(kHexDigits[unit >> 4]);
      out.push_back(kHexDigits[unit & 15]);
    }
  }
  return Store(result, out.Finish());
}

JSValue* JSGlobal_Unescape(NativeFunction*, JSCallContext*, Dobject*, JSValue* result,
                           JSValue* arguments, uint32_t count) {
  using namespace js_globalfunctions;
  JSString* text = ArgumentText(arguments, count);
  if (!text) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  const char16_t* units = text->units;
  uint32_t n = text->length;
  UnitBuffer out;
  for (uint32_t i = 0; i < n && out.ok(); ++i) {
    char16_t unit = units[i];
    if (unit == u'%') {
      if (i + 6 <= n && units[i + 1] == u'u') {
        int a = JSText_HexDigit(units[i + 2]), b = JSText_HexDigit(units[i + 3]);
        int c = JSText_HexDigit(units[i + 4]), d = JSText_HexDigit(units[i + 5]);
        if (a >= 0 && b >= 0 && c >= 0 && d >= 0) {
          out.push_back(static_cast<char16_t>((a << 12) | (b << 8) | (c << 4) | d));
          i += 5;
          continue;
        }
      }
      if (i + 3 <= n && units[i + 1] != u'u') {
        int a = JSText_HexDigit(units[i + 1]), b = JSText_HexDigit(units[i + 2]);
        if (a >= 0 && b >= 0) {
          out.push_back(static_cast<char16_t>((a << 4) | b));
          i += 2;
          continue;
        }
      }
    }
    out.push_back(unit);
  }
  return Store(result, out.Finish());
}

JSValue* JSGlobal_EncodeURI(NativeFunction*, JSCallContext*, Dobject*, JSValue* result,
                            JSValue* arguments, uint32_t count) {
  using namespace js_globalfunctions;
  return Encode(result, arguments, count, kEncodeURIMask, u"encodeURI() failure");
}

JSValue* JSGlobal_EncodeURIComponent(NativeFunction*, JSCallContext*, Dobject*, JSValue* result,
                                     JSValue* arguments, uint32_t count) {
  using namespace js_globalfunctions;
  return Encode(result, arguments, count, kEncodeURIComponentMask, u"encodeURIComponent() failure");
}

JSValue* JSGlobal_DecodeURI(NativeFunction*, JSCallContext*, Dobject*, JSValue* result,
                            JSValue* arguments, uint32_t count) {
  using namespace js_globalfunctions;
  return Decode(result, arguments, count, kDecodeURIMask, u"decodeURI() failure");
}

JSValue* JSGlobal_DecodeURIComponent(NativeFunction*, JSCallContext*, Dobject*, JSValue* result,
                                     JSValue* arguments, uint32_t count) {
  using namespace js_globalfunctions;
  return Decode(result, arguments, count, kDecodeURIComponentMask, u"decodeURIComponent() failure");
}
