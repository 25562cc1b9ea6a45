#include "js/api/cjs_util.h"

#include <locale.h>

#include <cwchar>
#include <string>
#include <vector>

#include "js/api/cjs_datevalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/jsapi_datetext.h"
#include "js/api/jsapi_numbertext.h"
#include "js/api/jsmodule_resources.h"
#include "js/engine/js_clocalescope.h"
#include "js/engine/js_time.h"
#include "platform/framework/fw_date_time.h"

namespace cjs_util {

constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(CJS_UtilImpl, printd, 3),
    JSAPI_METHOD(CJS_UtilImpl, printf, 20),
    JSAPI_METHOD(CJS_UtilImpl, printx, 2),
    JSAPI_METHOD(CJS_UtilImpl, scand, 2),
};

// A directive asking for more than this width or precision gives nothing:
// a document's script could otherwise make the library write gigabytes.
constexpr long kMaxDirectiveField = 1024;

struct PictureConversion {
  const char16_t* picture;
  const char16_t* conversion;
};

constexpr PictureConversion kPictureConversions[] = {
    {u"mmmm", u"%B"}, {u"mmm", u"%b"},  {u"mm", u"%m"}, {u"dddd", u"%A"}, {u"ddd", u"%a"},
    {u"dd", u"%d"},   {u"yyyy", u"%Y"}, {u"yy", u"%y"}, {u"HH", u"%H"},   {u"hh", u"%I"},
    {u"MM", u"%M"},   {u"ss", u"%S"},   {u"tt", u"%p"},
};

CKL_WideString MessageOf(CJS_ContextKey* key, uint32_t id) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  return context ? context->MessageText(id) : CKL_WideString();
}

// Every `letter` not directly after a "%" becomes the number.
CKL_WideString ReplaceField(const CKL_WideString& text, char16_t letter, int number) {
  CKL_WideString digits;
  digits.Format(u"%d", number);
  CKL_WideString out;
  for (int k = 0; k < text.GetLength(); ++k) {
    if (text[k] == letter && (k == 0 || text[k - 1] != '%'))
      out += digits;
    else
      out += text[k];
  }
  return out;
}

std::wstring ToWide(const CKL_WideString& text) {
  std::wstring out;
  const int length = text.GetLength();
  out.reserve(static_cast<size_t>(length));
  for (int k = 0; k < length; ++k) {
    const char16_t unit = text[k];
    if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < length && text[k + 1] >= 0xDC00 &&
        text[k + 1] <= 0xDFFF) {
      out += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[k + 1] - 0xDC00));
      ++k;
    } else {
      out += static_cast<wchar_t>(unit);
    }
  }
  return out;
}

void AppendWide(CKL_WideString& out, const wchar_t* text, size_t length) {
  for (size_t k = 0; k < length; ++k) {
    const auto code = static_cast<uint32_t>(text[k]);
    if (code <= 0xFFFF) {
      out += static_cast<char16_t>(code);
    } else if (code <= 0x10FFFF) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += u'\uFFFD';
    }
  }
}

// True when every run of digits of the directive (width, precision, the
// flag 0 with them) stays within the bound.
bool FieldsInBounds(const CKL_WideString& piece, int letter_index) {
  long run = 0;
  for (int k = 1; k < letter_index; ++k) {
    if (JSApi_IsDigit(piece[k])) {
      run = run * 10 + (piece[k] - '0');
      if (run > kMaxDirectiveField) return false;
    } else {
      run = 0;
    }
  }
  return true;
}

// One piece ("%" directive and the text up to the next "%") with its
// argument; nothing for an unknown conversion or an oversized field.
void AppendPiece(CKL_WideString& out, const CKL_WideString& piece, const CJS_TypedValue& argument) {
  int letter_index = 1;
  while (letter_index < piece.GetLength()) {
    const char16_t ch = piece[letter_index];
    if (ch != ' ' && ch != '#' && ch != '+' && ch != '-' && ch != '.' && !JSApi_IsDigit(ch)) break;
    ++letter_index;
  }
  if (letter_index >= piece.GetLength()) return;
  const char16_t letter = piece[letter_index];
  enum class Kind { kInteger, kChar, kDouble, kText } kind;
  switch (letter) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      kind = Kind::kInteger;
      break;
    case 'c':
    case 'C':
      kind = Kind::kChar;
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
      kind = Kind::kDouble;
      break;
    case 's':
    case 'S':
      kind = Kind::kText;
      break;
    default:
      return;
  }
  if (!FieldsInBounds(piece, letter_index)) return;
  std::wstring directive;
  for (int k = 0; k < letter_index; ++k) directive += static_cast<wchar_t>(piece[k]);
  // The wide printf of this C library reads %s and %c as narrow: name the
  // wide forms so that the argument's own characters come out.
  switch (kind) {
    case Kind::kText:
      directive += L"ls";
      break;
    case Kind::kChar:
      directive += L"lc";
      break;
    default:
      directive += static_cast<wchar_t>(letter);
      break;
  }
  std::wstring text;
  if (kind == Kind::kText) text = ToWide(argument.ToWideString());
  // Widths and precisions are at most 1,024 and a double has at most 309
  // integral digits, so this always holds the output.
  std::vector<wchar_t> buffer(4096 + text.size());
  int written = -1;
  const JSCLocaleScope c_locale;
  switch (kind) {
    case Kind::kInteger:
      written =
          std::swprintf(buffer.data(), buffer.size(), directive.c_str(), argument.ToInteger());
      break;
    case Kind::kChar:
      written = std::swprintf(buffer.data(), buffer.size(), directive.c_str(),
                              static_cast<wint_t>(argument.ToInteger()));
      break;
    case Kind::kDouble:
      written = std::swprintf(buffer.data(), buffer.size(), directive.c_str(), argument.ToDouble());
      break;
    case Kind::kText:
      written = std::swprintf(buffer.data(), buffer.size(), directive.c_str(), text.c_str());
      break;
  }
  if (written < 0) return;
  AppendWide(out, buffer.data(), static_cast<size_t>(written));
  // The rest of the piece holds no "%": it is plain text.
  out += piece.Mid(letter_index + 1);
}

char16_t LowerAscii(char16_t ch) { return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch; }
char16_t UpperAscii(char16_t ch) { return ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch; }

}  // namespace cjs_util

std::span<const CJS_MethodSpec> CJS_Util::GetMethodTable() { return cjs_util::kMethods; }

CKL_WideString JSApi_FormatDatePicture(const CKL_WideString& picture, int year, int month, int day,
                                       int hour, int minute, int second) {
  CKL_WideString format = picture;
  for (const auto& pair : cjs_util::kPictureConversions)
    format.Replace(pair.picture, pair.conversion);
  // The single letters go everywhere, inside words too: any "h" of the
  // text is the hour.
  format = cjs_util::ReplaceField(format, 'm', month);
  format = cjs_util::ReplaceField(format, 'd', day);
  format = cjs_util::ReplaceField(format, 'H', hour);
  format = cjs_util::ReplaceField(format, 'h', hour < 13 ? hour : hour - 12);
  format = cjs_util::ReplaceField(format, 'M', minute);
  format = cjs_util::ReplaceField(format, 's', second);
  const FwOleDateTime date(year, month, day, hour, minute, second);
  return date.Format(format);
}

CKL_WideString JSApi_FormatPrintf(const CJS_ArgumentList& arguments) {
  CKL_WideString format = arguments.GetAt(0).ToWideString();
  format.Replace(u"%,", u"%");
  CKL_WideString out;
  int percent = format.Find(u'%');
  out += percent < 0 ? format : format.Left(percent);
  for (int piece_number = 1; percent >= 0; ++piece_number) {
    const int next = format.Find(u'%', percent + 1);
    // Pieces without an argument are dropped with their text.
    if (piece_number >= arguments.GetSize()) break;
    const CKL_WideString piece =
        next < 0 ? format.Mid(percent) : format.Mid(percent, next - percent);
    cjs_util::AppendPiece(out, piece, arguments.GetAt(piece_number));
    percent = next;
  }
  return out;
}

CKL_WideString JSApi_FormatMask(const CKL_WideString& format, const CKL_WideString& source) {
  // Worked per UTF-16 unit, so that a character outside ASCII is copied
  // whole.
  const int source_length = source.GetLength();
  // "<" and ">" change the case of the whole source for the rest of the
  // call. Only characters not yet copied can still show the change, so the
  // case is applied as each one is copied: rewriting the source at every
  // "<" took time in the product of the two lengths.
  char16_t (*change_case)(char16_t) = nullptr;
  CKL_WideString out;
  int position = 0;
  auto copy = [&](char16_t ch) { out += change_case ? change_case(ch) : ch; };
  auto copy_next = [&](bool (*wanted)(char16_t)) {
    while (position < source_length && !wanted(source[position])) ++position;
    if (position < source_length) copy(source[position++]);
  };
  for (int j = 0; j < format.GetLength() && position < source_length; ++j) {
    switch (const char16_t ch = format[j]) {
      case '?':
        copy(source[position++]);
        break;
      case '9':
        copy_next(JSApi_IsDigit);
        break;
      case 'A':
        copy_next(JSApi_IsLetter);
        break;
      case 'X':
        copy_next(JSApi_IsAlphaNumeric);
        break;
      case '*':
        while (position < source_length) copy(source[position++]);
        break;
      case '<':
        change_case = cjs_util::LowerAscii;
        break;
      case '>':
        change_case = cjs_util::UpperAscii;
        break;
      case '=':
      case '\\':
        break;
      default:
        out += ch;
        break;
    }
  }
  return out;
}

bool CJS_UtilImpl::printd(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                          CJS_TypedValue& result, CKL_WideString& error) {
  if (arguments.GetSize() < 2) return false;
  CJS_DateValue date;
  if (!arguments.GetAt(1).ConvertToDate(date)) {
    error = cjs_util::MessageOf(key, kJSMsgDateConvert);
    return false;
  }
  if (!date.IsValid()) {
    error = cjs_util::MessageOf(key, kJSMsgDateInvalid);
    return false;
  }
  const int year = date.GetYear(), month = date.GetMonth() + 1, day = date.GetDay();
  const int hour = date.GetHours(), minute = date.GetMinutes(), second = date.GetSeconds();
  const CJS_TypedValue format = arguments.GetAt(0);
  if (format.GetType() == kJSApiTypeNumber) {
    static const char16_t* const kFixedForms[] = {u"D:%04d%02d%02d%02d%02d%02d",
                                                  u"%04d.%02d.%02d %02d:%02d:%02d",
                                                  u"%04d/%02d/%02d %02d:%02d:%02d"};
    const int32_t form = format.ToInteger();
    if (form < 0 || form > 2) return false;
    CKL_WideString text;
    text.Format(kFixedForms[form], year, month, day, hour, minute, second);
    result.SetWideString(text);
    return true;
  }
  if (format.GetType() != kJSApiTypeString) return false;
  // XFA pictures are not read here.
  if (arguments.GetSize() > 2 && arguments.GetAt(2).ToBool()) return false;
  result.SetWideString(
      JSApi_FormatDatePicture(format.ToWideString(), year, month, day, hour, minute, second));
  return true;
}

bool CJS_UtilImpl::printf(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                          CJS_TypedValue& result, CKL_WideString&) {
  if (arguments.GetSize() < 1) return false;
  result.SetWideString(JSApi_FormatPrintf(arguments));
  return true;
}

bool CJS_UtilImpl::printx(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                          CJS_TypedValue& result, CKL_WideString&) {
  if (arguments.GetSize() < 2) return false;
  result.SetWideString(
      JSApi_FormatMask(arguments.GetAt(0).ToWideString(), arguments.GetAt(1).ToWideString()));
  return true;
}

bool CJS_UtilImpl::scand(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
                         CKL_WideString&) {
  if (arguments.GetSize() < 2) return false;
  const CKL_WideString format = arguments.GetAt(0).ToWideString();
  const CKL_WideString text = arguments.GetAt(1).ToWideString();
  double time = JSEngine_DateNow();
  if (!text.IsEmpty()) {
    int32_t failed = 0;
    time = JSApi_ParseDate(text, format, failed);
  }
  if (JSEngine_IsNaN(time)) {
    result.SetNull();
    return true;
  }
  // The parsers answer local time; a Date holds UTC.
  result.SetDate(CJS_DateValue(JSTime::LocalToUTC(time)));
  return true;
}
