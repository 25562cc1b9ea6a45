// The text built-ins.
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/kl_guid.h"
#include "xfa/formcalc/fm_builtins_imp.h"
#include "xfa/formcalc/fm_numtext.h"

namespace fm_string {

// The name is held in the row rather than pointed to, so that the table
// holds no addresses and the loader need not write it at start.
struct Entity {
  char16_t name[9];
  int code;
};

constexpr Entity kEntities[] = {
#include "xfa/formcalc/fm_entities_table.inc"
};

const std::unordered_map<std::u16string, int>& ByName() {
  static const auto* table = [] {
    auto* map = new std::unordered_map<std::u16string, int>;
    for (const Entity& entity : kEntities) map->emplace(entity.name, entity.code);
    return map;
  }();
  return *table;
}

const std::unordered_map<int, std::u16string>& ByCode() {
  static const auto* table = [] {
    auto* map = new std::unordered_map<int, std::u16string>;
    for (const Entity& entity : kEntities) map->emplace(entity.code, entity.name);
    return map;
  }();
  return *table;
}

bool IsBlank(char16_t unit) { return unit == u' ' || (unit >= 9 && unit <= 13); }

bool AnyNullDeep(int argc, const CFormcalc_Value* args) {
  for (int i = 0; i < argc; ++i) {
    if (args[i].IsNullDeep()) return true;
  }
  return false;
}

int Count(const CFormcalc_Value& value) { return FM_ToInt32(value.ToNumber()); }

// Upper-case hexadecimal, at least two digits, an even count when even.
std::u16string Hex(uint32_t value, bool even) {
  char buffer[16];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, 16);
  std::string digits(buffer, end);
  for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (digits.size() < 2 || (even && digits.size() % 2)) digits.insert(digits.begin(), '0');
  return std::u16string(digits.begin(), digits.end());
}

int HexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  return -1;
}

std::u16string UrlEncode(std::u16string_view text) {
  static const std::u16string_view kKept = u"$-+!*'(),";
  std::u16string out;
  for (char16_t unit : text) {
    bool alnum = (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') ||
                 (unit >= u'a' && unit <= u'z');
    if (alnum || kKept.find(unit) != std::u16string_view::npos) {
      out.push_back(unit);
    } else if (unit < 256) {
      out += u"%" + Hex(unit, false);
    } else {
      std::u16string digits = Hex(unit, true);
      for (size_t i = 0; i < digits.size(); i += 2) out += u"%" + digits.substr(i, 2);
    }
    if (out.size() > FM_MAX_TEXT_UNITS) break;
  }
  return out;
}

// False when a "%" is not followed by two hexadecimal digits.
bool UrlDecode(std::u16string_view text, std::u16string* out) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') {
      out->push_back(text[i]);
      continue;
    }
    int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<char16_t>(high * 16 + low));
    i += 2;
  }
  return true;
}

std::u16string MarkupEncode(std::u16string_view text, bool html) {
  std::u16string out;
  for (char16_t unit : text) {
    std::u16string name;
    if (html) {
      auto found = ByCode().find(unit);
      if (found != ByCode().end()) name = found->second;
    } else {
      switch (unit) {
        case u'"':
          name = u"quot";
          break;
        case u'&':
          name = u"amp";
          break;
        case u'\'':
          name = u"apos";
          break;
        case u'<':
          name = u"lt";
          break;
        case u'>':
          name = u"gt";
          break;
        default:
          break;
      }
    }
    if (!name.empty()) {
      out += u"&" + name + u";";
    } else {
      out += u"&#x" + Hex(unit, false) + u";";
    }
    if (out.size() > FM_MAX_TEXT_UNITS) break;
  }
  return out;
}

// False for "&#" without "x" and for a non-hexadecimal unit in "&#x...;".
bool MarkupDecode(std::u16string_view text, bool html, std::u16string* out) {
  static const std::unordered_map<std::u16string, int> kXml = {
      {u"quot", 34}, {u"amp", 38}, {u"apos", 39}, {u"lt", 60}, {u"gt", 62}};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out->push_back(text[i]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == u'#') {
      if (i + 2 >= text.size() || (text[i + 2] != u'x' && text[i + 2] != u'X')) return false;
      uint32_t value = 0;
      size_t j = i + 3;
      for (; j < text.size() && text[j] != u';'; ++j) {
        int digit = HexValue(text[j]);
        if (digit < 0) return false;
        value = (value * 16 + digit) & 0xFFFF;
      }
      out->push_back(static_cast<char16_t>(value));
      i = j;
      continue;
    }
    size_t end = text.find(u';', i + 1);
    if (end == std::u16string_view::npos) {
      out->push_back(u'&');
      continue;
    }
    std::u16string name(text.substr(i + 1, end - i - 1));
    const auto& table = html ? ByName() : kXml;
    auto found = table.find(name);
    if (found != table.end()) {
      out->push_back(static_cast<char16_t>(found->second));
    } else {
      out->append(text.substr(i, end - i + 1));  // an unknown name stays as written
    }
    i = end;
  }
  return true;
}

// 0 url, 1 html, 2 xml; -1 for an empty kind (null result).
int Method(int argc, const CFormcalc_Value* args) {
  if (argc < 2) return 0;
  std::u16string kind = FM_LowerAscii(FM_TextOf(args[1]));
  if (kind.empty()) return -1;
  if (kind == u"html") return 1;
  if (kind == u"xml") return 2;
  return 0;
}

const char16_t* const kUnits[] = {u"Zero", u"One", u"Two",   u"Three", u"Four",
                                  u"Five", u"Six", u"Seven", u"Eight", u"Nine"};
const char16_t* const kTeens[] = {u"Ten",     u"Eleven",  u"Twelve",    u"Thirteen", u"Fourteen",
                                  u"Fifteen", u"Sixteen", u"Seventeen", u"Eighteen", u"Nineteen"};
const char16_t* const kTens[] = {u"",      u"",      u"Twenty",  u"Thirty", u"Forty",
                                 u"Fifty", u"Sixty", u"Seventy", u"Eighty", u"Ninety"};
const char16_t* const kLowerUnits[] = {u"zero", u"one", u"two",   u"three", u"four",
                                       u"five", u"six", u"seven", u"eight", u"nine"};
const char16_t* const kScales[] = {u"", u"Thousand", u"Million", u"Billion"};

// One to three digits as words; nothing for 0.
void SpellBlock(std::u16string_view digits, std::vector<std::u16string>* words) {
  int value = 0;
  for (char16_t digit : digits) value = value * 10 + (digit - u'0');
  int hundreds = value / 100;
  int tens = value / 10 % 10;
  int units = value % 10;
  if (hundreds) {
    words->push_back(kUnits[hundreds]);
    words->push_back(u"Hundred");
  }
  if (tens == 1) {
    words->push_back(kTeens[units]);
  } else if (tens >= 2) {
    words->push_back(units ? std::u16string(kTens[tens]) + u"-" + kLowerUnits[units]
                           : std::u16string(kTens[tens]));
  } else if (units) {
    words->push_back(kUnits[units]);
  }
}

// Up to 12 digits: the leading 1 to 3, then blocks of 3 with their scale.
void SpellGroup(std::u16string_view digits, std::vector<std::u16string>* words) {
  size_t first = digits.size() % 3 ? digits.size() % 3 : 3;
  size_t blocks = (digits.size() - first) / 3;
  for (size_t start = 0, block = 0; start < digits.size(); ++block) {
    size_t length = block == 0 ? first : 3;
    std::u16string_view part = digits.substr(start, length);
    size_t before = words->size();
    SpellBlock(part, words);
    size_t scale = blocks - block;
    if (words->size() != before && scale > 0 && scale < 4) words->push_back(kScales[scale]);
    start += length;
  }
}

std::u16string SpellNumber(std::u16string_view digits) {
  size_t nonzero = digits.find_first_not_of(u'0');
  if (nonzero == std::u16string_view::npos) return u"Zero";
  digits = digits.substr(nonzero);
  std::vector<std::u16string> words;
  size_t first = digits.size() % 12 ? digits.size() % 12 : 12;
  for (size_t start = 0; start < digits.size();) {
    size_t length = start == 0 ? first : 12;
    if (start > 0) words.push_back(u"Trillion");
    SpellGroup(digits.substr(start, length), &words);
    start += length;
  }
  std::u16string text;
  for (const auto& word : words) {
    if (!text.empty()) text += u' ';
    text += word;
  }
  return text;
}

}  // namespace fm_string

void FM_SetTextResult(CFormcalc_Value* result, std::u16string_view text) {
  if (text.size() > FM_MAX_TEXT_UNITS) {
    // Too long to build: the text without a string, read as empty.
    CFormcalc_String absent;
    result->SetString(absent);
    return;
  }
  result->SetString(text);
}

std::u16string FM_TextOf(const CFormcalc_Value& value) {
  return std::u16string(value.ToStringValue().View());
}

int FM_At(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
          int argc, CFormcalc_Value* args) {
  if (fm_string::AnyNullDeep(argc, args)) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  std::u16string part = FM_TextOf(args[1]);
  if (part.empty()) {
    result->SetNumber(1);
    return 0;
  }
  size_t found = text.find(part);
  result->SetNumber(found == std::u16string::npos ? 0 : static_cast<double>(found + 1));
  return 0;
}

int FM_Concat(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
              int argc, CFormcalc_Value* args) {
  std::vector<std::u16string> parts;
  size_t size = 0;
  for (int i = 0; i < argc; ++i) {
    if (args[i].IsNull()) continue;
    parts.push_back(FM_TextOf(args[i]));
    size += parts.back().size();
  }
  if (parts.empty()) {
    result->SetNull();
    return 0;
  }
  if (size > FM_MAX_TEXT_UNITS) {
    CFormcalc_String absent;
    result->SetString(absent);
    return 0;
  }
  std::u16string text;
  text.reserve(size);
  for (const auto& part : parts) text += part;
  FM_SetTextResult(result, text);
  return 0;
}

int FM_Left(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int argc, CFormcalc_Value* args) {
  if (fm_string::AnyNullDeep(argc, args)) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  int n = fm_string::Count(args[1]);
  FM_SetTextResult(result, n <= 0 ? u"" : std::u16string_view(text).substr(0, n));
  return 0;
}

int FM_Right(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int argc, CFormcalc_Value* args) {
  if (fm_string::AnyNullDeep(argc, args)) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  int n = fm_string::Count(args[1]);
  if (n <= 0) {
    result->SetString(u"");
  } else if (static_cast<size_t>(n) >= text.size()) {
    FM_SetTextResult(result, text);
  } else {
    FM_SetTextResult(result, std::u16string_view(text).substr(text.size() - n));
  }
  return 0;
}

int FM_Len(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int, CFormcalc_Value* args) {
  if (args[0].IsNullDeep()) {
    result->SetNull();
  } else {
    result->SetNumber(static_cast<double>(FM_TextOf(args[0]).size()));
  }
  return 0;
}

int FM_Ltrim(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int, CFormcalc_Value* args) {
  if (args[0].IsNullDeep()) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  size_t start = 0;
  while (start < text.size() && fm_string::IsBlank(text[start])) ++start;
  FM_SetTextResult(result, std::u16string_view(text).substr(start));
  return 0;
}

int FM_Rtrim(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int, CFormcalc_Value* args) {
  if (args[0].IsNullDeep()) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  size_t end = text.size();
  while (end > 0 && fm_string::IsBlank(text[end - 1])) --end;
  FM_SetTextResult(result, std::u16string_view(text).substr(0, end));
  return 0;
}

int FM_Space(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int, CFormcalc_Value* args) {
  if (args[0].IsNullDeep()) {
    result->SetNull();
    return 0;
  }
  int n = fm_string::Count(args[0]);
  if (static_cast<int64_t>(n) > static_cast<int64_t>(FM_MAX_TEXT_UNITS)) {
    CFormcalc_String absent;
    result->SetString(absent);
    return 0;
  }
  result->SetString(std::u16string(n > 0 ? n : 0, u' '));
  return 0;
}

int FM_Lower(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int argc, CFormcalc_Value* args) {
  if (fm_string::AnyNullDeep(argc, args)) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  for (char16_t& unit : text) {
    if ((unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE)) {
      unit += 32;
    } else if (unit == 0x100 || unit == 0x102 || unit == 0x104) {
      unit += 1;
    }
  }
  FM_SetTextResult(result, text);
  return 0;
}

int FM_Upper(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int argc, CFormcalc_Value* args) {
  if (fm_string::AnyNullDeep(argc, args)) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  for (char16_t& unit : text) {
    if ((unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFE)) {
      unit -= 32;
    } else if (unit == 0x101 || unit == 0x103 || unit == 0x105) {
      unit -= 1;
    }
  }
  FM_SetTextResult(result, text);
  return 0;
}

int FM_Replace(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
               CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  if (args[0].IsNullDeep() || args[1].IsNullDeep()) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  std::u16string from = FM_TextOf(args[1]);
  std::u16string to = argc > 2 ? FM_TextOf(args[2]) : std::u16string();
  if (from.empty()) {
    FM_SetTextResult(result, text);
    return 0;
  }
  // Measured before anything is built, so that a result past the cap costs
  // neither time nor memory.
  size_t matches = 0;
  for (size_t at = text.find(from); at != std::u16string::npos;
       at = text.find(from, at + from.size())) {
    ++matches;
  }
  long double size =
      static_cast<long double>(text.size()) +
      static_cast<long double>(matches) * (static_cast<long double>(to.size()) - from.size());
  if (size > FM_MAX_TEXT_UNITS) {
    CFormcalc_String absent;
    result->SetString(absent);
    return 0;
  }
  std::u16string out;
  out.reserve(static_cast<size_t>(size));
  size_t at = 0;
  for (size_t found = text.find(from); found != std::u16string::npos; found = text.find(from, at)) {
    out.append(text, at, found - at);
    out += to;
    at = found + from.size();
  }
  out.append(text, at, std::u16string::npos);
  FM_SetTextResult(result, out);
  return 0;
}

int FM_Substr(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
              int argc, CFormcalc_Value* args) {
  if (fm_string::AnyNullDeep(argc, args)) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  if (text.empty()) {
    result->SetString(u"");
    return 0;
  }
  int length = static_cast<int>(text.size());
  int start = fm_string::Count(args[1]);
  if (start < 1) start = 1;
  if (start > length) start = length;
  int count = fm_string::Count(args[2]);
  if (count < 0) count = 0;
  FM_SetTextResult(result, std::u16string_view(text).substr(start - 1, count));
  return 0;
}

int FM_Stuff(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int argc, CFormcalc_Value* args) {
  if (fm_string::AnyNullDeep(3, args)) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  int length = static_cast<int>(text.size());
  int start = fm_string::Count(args[1]);
  if (start < 1) start = 1;
  if (start > length) start = length;
  int count = fm_string::Count(args[2]);
  if (count < 0) count = 0;
  std::u16string insert = argc > 3 ? FM_TextOf(args[3]) : std::u16string();
  size_t head = length ? static_cast<size_t>(start - 1) : 0;
  std::u16string out = text.substr(0, head) + insert;
  size_t tail = head + static_cast<size_t>(count);
  if (tail < text.size()) out.append(text, tail, std::u16string::npos);
  FM_SetTextResult(result, out);
  return 0;
}

int FM_Str(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
           int argc, CFormcalc_Value* args) {
  if (fm_string::AnyNullDeep(argc, args)) {
    result->SetNull();
    return 0;
  }
  int width = argc > 1 ? fm_string::Count(args[1]) : 10;
  int precision = argc > 2 ? fm_string::Count(args[2]) : 0;
  if (precision < 0) precision = 0;
  if (static_cast<int64_t>(width) > static_cast<int64_t>(FM_MAX_TEXT_UNITS)) {
    CFormcalc_String absent;
    result->SetString(absent);
    return 0;
  }
  std::u16string fixed = FM_FormatFixed6(args[0].ToNumber());
  size_t point = fixed.find(u'.');
  int integer = static_cast<int>(point == std::u16string::npos ? fixed.size() : point);
  int64_t needed = integer + (precision > 0 ? int64_t{precision} + 1 : 0);
  if (needed > width) {
    result->SetString(std::u16string(width > 0 ? width : 0, u'*'));
    return 0;
  }
  std::u16string out(static_cast<size_t>(width - needed), u' ');
  out.append(fixed, 0, integer);
  if (precision > 0) {
    out += u'.';
    std::u16string decimals = point == std::u16string::npos ? u"" : fixed.substr(point + 1);
    decimals.resize(static_cast<size_t>(precision), u'0');
    out += decimals;
  }
  FM_SetTextResult(result, out);
  return 0;
}

int FM_Format(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
              int, CFormcalc_Value*) {
  result->SetString(u"");
  return 0;
}

int FM_Parse(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
             int, CFormcalc_Value*) {
  result->SetString(u"");
  return 0;
}

int FM_Uuid(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
            int argc, CFormcalc_Value* args) {
  KL_BYTE guid[16];
  KL_GUID_CreateV4(guid);
  CKL_ByteString text;
  KL_GUID_ToString(guid, text, argc > 0 && fm_string::Count(args[0]) != 0);
  std::u16string wide;
  for (int i = 0; i < text.GetLength(); ++i) wide.push_back(static_cast<unsigned char>(text[i]));
  result->SetString(wide);
  return 0;
}

int FM_Encode(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
              int argc, CFormcalc_Value* args) {
  int method = fm_string::Method(argc, args);
  if (method < 0 || args[0].IsNullDeep()) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  FM_SetTextResult(result, method == 0 ? fm_string::UrlEncode(text)
                                       : fm_string::MarkupEncode(text, method == 1));
  return 0;
}

int FM_Decode(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value* result,
              int argc, CFormcalc_Value* args) {
  int method = fm_string::Method(argc, args);
  if (method < 0 || args[0].IsNullDeep()) {
    result->SetNull();
    return 0;
  }
  std::u16string text = FM_TextOf(args[0]);
  std::u16string out;
  bool ok = method == 0 ? fm_string::UrlDecode(text, &out)
                        : fm_string::MarkupDecode(text, method == 1, &out);
  FM_SetTextResult(result, ok ? out : std::u16string());
  return 0;
}

int FM_WordNum(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
               CFormcalc_Value* result, int argc, CFormcalc_Value* args) {
  if (argc > 1 && fm_string::AnyNullDeep(argc, args)) {
    result->SetNull();
    return 0;
  }
  double n = args[0].ToNumber();
  if (args[0].IsNull()) n = 0;
  if (!(n >= 0) || n > 922337203685477504.0) {
    result->SetString(u"*");
    return 0;
  }
  int format = argc > 1 ? fm_string::Count(args[1]) : 0;
  if (format < 0 || format > 2) {
    result->SetString(u"");
    return 0;
  }
  std::u16string fixed = FM_FormatFixed6(n);
  size_t point = fixed.find(u'.');
  std::u16string text = fm_string::SpellNumber(std::u16string_view(fixed).substr(0, point));
  if (format >= 1) text += u" Dollars";
  if (format == 2) {
    std::u16string cents = fixed.substr(point + 1, 2);
    text += u" And " + fm_string::SpellNumber(cents) + u" Cents";
  }
  result->SetString(text);
  return 0;
}
