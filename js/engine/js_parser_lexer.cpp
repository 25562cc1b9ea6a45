// The lexer half of JSParser: tokens, literals, error records.
#include "js/engine/js_parser.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <system_error>

#include "js/engine/js_cp1256.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_nametable.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_string.h"
#include "js/engine/js_textroutines.h"
#include "js/engine/js_threadcontext.h"

namespace js_lexer {

bool IsArabic(uint32_t u) {
  return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) ||
         (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFE);
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Units 128-255 are read as Windows-1256 bytes whatever the process locale,
// so that the same script scans the same everywhere.
bool IsArabicByte(char16_t c) {
  return c >= 0x80 && c <= 0xFF && IsArabic(kJSCp1256High[c - 0x80]);
}

bool CanStartIdentifier(char16_t c) {
  return IsAsciiLetter(c) || c == u'$' || c == u'_' || IsArabicByte(c);
}

bool CanContinueIdentifier(char16_t c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == u'$' || c == u'_' || IsArabicByte(c) ||
         (c >= 0x100 && IsArabic(c));
}

// The value of a decimal literal too large or too small for a double: the
// conversion gives infinity for an overflow and zero for an underflow.
double OutOfRangeValue(const std::string& text) {
  size_t e = text.find_first_of("eE");
  long long exponent = 0;
  if (e != std::string::npos) {
    const char* p = text.c_str() + e + 1;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    for (; *p >= '0' && *p <= '9' && exponent < 100000; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  // Position of the first significant digit relative to the decimal point.
  std::string mantissa = text.substr(0, e);
  size_t point = mantissa.find('.');
  std::string integer = mantissa.substr(0, point);
  size_t first = integer.find_first_not_of('0');
  long long magnitude;
  if (first != std::string::npos) {
    magnitude = static_cast<long long>(integer.size() - first);
  } else {
    std::string fraction = point == std::string::npos ? "" : mantissa.substr(point + 1);
    size_t f = fraction.find_first_not_of('0');
    if (f == std::string::npos) return 0;
    magnitude = -static_cast<long long>(f);
  }
  return magnitude + exponent > 0 ? HUGE_VAL : 0.0;
}

bool IsWhiteSpace(char16_t c) { return c == 9 || c == 11 || c == 12 || c == 32 || c == 0xA0; }

bool IsPrintable(char16_t c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace js_lexer

void JSParser::Init(const char* source_name, const char16_t* text, size_t length, bool intern) {
  sourceName_ = source_name ? source_name : "";
  text_ = text ? text : u"";
  end_ = text ? text + length : text_;
  cursor_ = text_;
  intern_ = intern;
  if (!JSAllocContext_Collector(&context_)) {
    // Without a heap nothing can be made: the parse sees an empty text and
    // reports the failure as its error.
    end_ = text_;
    errorRecorded_ = true;
    return;
  }
  if (intern_) identifiers_ = JSThreadContext_Identifiers();
  NextToken();
}

JSParser::JSParser(const char* source_name, const char16_t* text, size_t length) {
  Init(source_name, text, length, true);
}

JSParser::JSParser(const char* source_name, const JSString* text) {
  Init(source_name, text ? text->Data() : nullptr, text ? text->length : 0, false);
}

JSParser::~JSParser() {
  freeList_ = nullptr;
  token_.next = nullptr;
  lastFunction_ = nullptr;
}

JSToken* JSParser::NewToken() {
  if (JSToken* token = freeList_) {
    freeList_ = token->next;
    return token;
  }
  return static_cast<JSToken*>(JSEngine_Allocate(&context_, sizeof(JSToken)));
}

int JSParser::NextToken() {
  if (JSToken* next = token_.next) {
    token_ = *next;
    next->next = freeList_;
    next->value.string = nullptr;
    freeList_ = next;
  } else {
    Scan(&token_);
  }
  return token_.kind;
}

const JSToken* JSParser::PeekToken() {
  if (!token_.next) {
    JSToken* token = NewToken();
    if (!token) {
      OutOfMemory();
      token_.next = nullptr;
      static const JSToken kEOF = {nullptr, nullptr, nullptr, 0, kTokEOF, {nullptr}};
      return &kEOF;
    }
    Scan(token);
    token->next = nullptr;
    token_.next = token;
  }
  return token_.next;
}

void JSParser::InsertSemicolon(const char16_t* line_terminator) {
  JSToken* copy = NewToken();
  if (!copy) {
    OutOfMemory();
    return;
  }
  *copy = token_;
  token_.next = copy;
  token_.kind = kTokSemicolon;
  token_.position = line_terminator;
  token_.lineTerminator = nullptr;
  token_.value.string = nullptr;
}

void JSParser::RescanAsDivide() {
  // Only a regular-expression token can stand here, and those never cross
  // a line, so the line count needs no correction.
  while (JSToken* next = token_.next) {
    token_.next = next->next;
    next->next = freeList_;
    freeList_ = next;
  }
  cursor_ = token_.position + 1;
  token_.kind = kTokSlash;
  token_.value.string = nullptr;
}

void JSParser::JumpToEnd() {
  const char16_t* p = cursor_;
  while (!AtEnd(p)) ++p;
  cursor_ = p;
  while (JSToken* next = token_.next) {
    token_.next = next->next;
    next->next = freeList_;
    freeList_ = next;
  }
  // The parse goes on seeing nothing but "EOF", so every loop ends.
  token_.kind = kTokEOF;
  token_.position = cursor_;
  token_.value.string = nullptr;
}

void JSParser::ReportError(int32_t code, int number, ...) {
  // Later errors of a parse are never stored, so they are not built either.
  if (errorRecorded_) {
    JumpToEnd();
    return;
  }
  const char16_t* line_start = text_;
  int32_t line = 1;
  for (const char16_t* p = text_; p < cursor_ && p < end_; ++p) {
    if (*p == u'\n') {
      ++line;
      line_start = p + 1;
    }
  }
  {
    errorRecorded_ = true;
    JSOutBuffer text;
    JSString* format = JSMessage_Text(number);
    bool ok = text.AppendTextWidened(sourceName_) && text.FormatWide(u"(%d) : Error: ", line);
    if (ok && format) {
      va_list arguments;
      va_start(arguments, number);
      ok = text.FormatWideV(format->units, arguments);
      va_end(arguments);
    }
    if (ok && text.AppendUnit(0))
      error_.message = reinterpret_cast<const char16_t*>(text.TakeData());
    error_.line = line;
    error_.column = static_cast<int32_t>(cursor_ - line_start);
    error_.code = code;
    const char16_t* line_end = line_start;
    while (line_end < end_ && *line_end != u'\n' && *line_end != 0 && *line_end != 26) ++line_end;
    if (JSString* copy = JSString::FromText(line_start, static_cast<size_t>(line_end - line_start)))
      error_.sourceLine = copy->units;
  }
  JumpToEnd();
}

const char16_t* JSParser::SourceLineText(const char16_t* text, size_t length, int32_t line) {
  const char16_t* end = text ? text + length : text;
  const char16_t* p = text;
  for (int32_t n = 1; n < line && p < end; ++p) {
    if (*p == 0 || *p == 26) break;
    if (*p == u'\n') ++n;
  }
  const char16_t* start = p;
  while (p < end && *p != u'\n' && *p != 0 && *p != 26) ++p;
  while (p > start && p[-1] == u'\r') --p;
  JSString* copy = JSString::FromText(start ? start : u"", static_cast<size_t>(p - start));
  return copy ? copy->Data() : nullptr;
}

JSString* JSParser::MakeText(const char16_t* units, size_t count) {
  JSString* text = JSString::FromText(units, count, &context_);
  if (!text) OutOfMemory();
  return text;
}

bool JSParser::ReadHex4(const char16_t* p, char16_t* value) const {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    int digit = JSText_HexDigit(Unit(p + i));
    if (digit < 0) return false;
    v = v * 16 + static_cast<uint32_t>(digit);
  }
  *value = static_cast<char16_t>(v);
  return true;
}

void JSParser::Scan(JSToken* token) {
  using namespace js_lexer;
  token->lineTerminator = nullptr;
  token->value.string = nullptr;
  for (;;) {
    const char16_t* p = cursor_;
    token->position = p;
    token->line = line_;
    char16_t c = Unit(p);
    if (IsWhiteSpace(c)) {
      ++cursor_;
      continue;
    }
    if (c == u'\n') {
      ++line_;
      token->lineTerminator = p;
      ++cursor_;
      continue;
    }
    if (c == u'\r') {
      token->lineTerminator = p;
      ++cursor_;
      continue;
    }
    if (c == 0 || c == 26) {
      token->kind = kTokEOF;
      return;
    }
    char16_t c1 = Unit(p + 1);
    char16_t c2 = Unit(p + 2);
    int kind = 0;
    int length = 1;
    switch (c) {
      case u'(':
        kind = kTokLParen;
        break;
      case u')':
        kind = kTokRParen;
        break;
      case u'[':
        kind = kTokLBracket;
        break;
      case u']':
        kind = kTokRBracket;
        break;
      case u'{':
        kind = kTokLBrace;
        break;
      case u'}':
        kind = kTokRBrace;
        break;
      case u':':
        kind = kTokColon;
        break;
      case u';':
        kind = kTokSemicolon;
        break;
      case u',':
        kind = kTokComma;
        break;
      case u'?':
        kind = kTokQuestion;
        break;
      case u'~':
        kind = kTokTilde;
        break;
      case u'!':
        if (c1 == u'=') {
          kind = c2 == u'=' ? kTokNotIdentical : kTokNotEqual;
          length = c2 == u'=' ? 3 : 2;
        } else {
          kind = kTokNot;
        }
        break;
      case u'%':
        kind = c1 == u'=' ? kTokPercentAssign : kTokPercent;
        length = c1 == u'=' ? 2 : 1;
        break;
      case u'&':
        if (c1 == u'=')
          kind = kTokAndAssign, length = 2;
        else if (c1 == u'&')
          kind = kTokAndAnd, length = 2;
        else
          kind = kTokAnd;
        break;
      case u'|':
        if (c1 == u'=')
          kind = kTokOrAssign, length = 2;
        else if (c1 == u'|')
          kind = kTokOrOr, length = 2;
        else
          kind = kTokOr;
        break;
      case u'^':
        kind = c1 == u'=' ? kTokXorAssign : kTokXor;
        length = c1 == u'=' ? 2 : 1;
        break;
      case u'*':
        kind = c1 == u'=' ? kTokStarAssign : kTokStar;
        length = c1 == u'=' ? 2 : 1;
        break;
      case u'+':
        if (c1 == u'=')
          kind = kTokPlusAssign, length = 2;
        else if (c1 == u'+')
          kind = kTokPlusPlus, length = 2;
        else
          kind = kTokPlus;
        break;
      case u'-':
        if (c1 == u'=') {
          kind = kTokMinusAssign, length = 2;
        } else if (c1 == u'-') {
          kind = kTokMinusMinus, length = 2;
          if (c2 == u'>') {
            // "-->" followed by nothing but white space ends the text.
            const char16_t* q = p + 3;
            while (IsWhiteSpace(Unit(q)) || Unit(q) == u'\n' || Unit(q) == u'\r') ++q;
            if (AtEnd(q)) {
              cursor_ = q;
              token->kind = kTokEOF;
              return;
            }
          }
        } else {
          kind = kTokMinus;
        }
        break;
      case u'.':
        if (IsDigit(c1)) {
          ScanNumber(token);
          return;
        }
        kind = kTokDot;
        break;
      case u'<':
        if (c1 == u'!' && c2 == u'-' && Unit(p + 3) == u'-') {
          // "<!--" comments out the rest of the line.
          const char16_t* q = p + 4;
          while (!AtEnd(q) && Unit(q) != u'\n' && Unit(q) != u'\r') ++q;
          cursor_ = q;
          if (AtEnd(q)) {
            ReportError(0, 10);
            token->kind = kTokEOF;
            return;
          }
          continue;
        }
        if (c1 == u'=')
          kind = kTokLessEqual, length = 2;
        else if (c1 == u'<') {
          kind = c2 == u'=' ? kTokShlAssign : kTokShl;
          length = c2 == u'=' ? 3 : 2;
        } else {
          kind = kTokLess;
        }
        break;
      case u'=':
        if (c1 == u'=') {
          kind = c2 == u'=' ? kTokIdentical : kTokEqual;
          length = c2 == u'=' ? 3 : 2;
        } else {
          kind = kTokAssign;
        }
        break;
      case u'>':
        if (c1 == u'=') {
          kind = kTokGreaterEqual, length = 2;
        } else if (c1 == u'>') {
          if (c2 == u'=') {
            kind = kTokShrAssign, length = 3;
          } else if (c2 == u'>') {
            bool assign = Unit(p + 3) == u'=';
            kind = assign ? kTokUshrAssign : kTokUshr;
            length = assign ? 4 : 3;
          } else {
            kind = kTokShr, length = 2;
          }
        } else {
          kind = kTokGreater;
        }
        break;
      case u'/':
        if (c1 == u'=') {
          kind = kTokSlashAssign, length = 2;
          break;
        }
        if (c1 == u'*') {
          const char16_t* q = p + 2;
          for (;;) {
            if (AtEnd(q)) {
              cursor_ = q;
              ReportError(0, 9);
              token->kind = kTokEOF;
              return;
            }
            if (*q == u'*' && Unit(q + 1) == u'/') break;
            if (*q == u'\n') ++line_;
            if (*q == u'\n' || *q == u'\r') token->lineTerminator = q;
            ++q;
          }
          cursor_ = q + 2;
          continue;
        }
        if (c1 == u'/') {
          const char16_t* q = p + 2;
          while (!AtEnd(q) && *q != u'\n' && *q != u'\r') ++q;
          cursor_ = q;
          continue;
        }
        if (ScanRegExp(token)) return;
        kind = kTokSlash;
        break;
      case u'"':
      case u'\'':
        ScanString(token, c);
        return;
      default:
        if (IsDigit(c)) {
          ScanNumber(token);
          return;
        }
        if (CanStartIdentifier(c) || (c == u'\\' && c1 == u'u')) {
          ScanIdentifier(token);
          return;
        }
        cursor_ = p;
        if (c < 256 && IsPrintable(c))
          ReportError(kJSErrorCodeBadChar, 11, static_cast<int>(c));
        else
          ReportError(kJSErrorCodeBadChar, 12, static_cast<int>(c));
        token->kind = kTokEOF;
        return;
    }
    cursor_ = p + length;
    token->kind = kind;
    return;
  }
}

bool JSParser::ScanRegExp(JSToken* token) {
  const char16_t* start = cursor_;
  const char16_t* q = start + 1;
  for (;;) {
    char16_t c = Unit(q);
    if (c == 0 || c == 26 || c == u'\n' || c == u'\r') return false;
    if (c == u'/') break;
    if (c == u'\\') {
      char16_t d = Unit(q + 1);
      if (d == 0 || d == 26 || d == u'\n' || d == u'\r') return false;
      q += 2;
      continue;
    }
    ++q;
  }
  ++q;
  for (;;) {
    char16_t c = Unit(q);
    if (js_lexer::IsAsciiLetter(c) || js_lexer::IsDigit(c) || c == u'_' || c == u'$')
      ++q;
    else
      break;
  }
  cursor_ = q;
  token->kind = kTokRegExp;
  token->value.string = MakeText(start, static_cast<size_t>(q - start));
  return true;
}

void JSParser::ScanString(JSToken* token, char16_t quote) {
  using namespace js_lexer;
  buffer_.clear();
  const char16_t* q = cursor_ + 1;
  for (;;) {
    char16_t c = Unit(q);
    if (c == quote) {
      ++q;
      break;
    }
    if (c == 0 || c == 26) {
      cursor_ = q;
      ReportError(0, 16);
      token->kind = kTokEOF;
      return;
    }
    if (c == u'\n' || c == u'\r') {
      cursor_ = q;
      ReportError(0, 15);
      token->kind = kTokEOF;
      return;
    }
    if (c != u'\\') {
      buffer_.push_back(c);
      ++q;
      continue;
    }
    ++q;
    c = Unit(q);
    switch (c) {
      case 0:
      case 26:
        cursor_ = q;
        ReportError(0, 16);
        token->kind = kTokEOF;
        return;
      case u'u': {
        char16_t value = 0;
        if (!ReadHex4(q + 1, &value)) {
          cursor_ = q;
          ReportError(0, 17);
          token->kind = kTokEOF;
          return;
        }
        buffer_.push_back(value);
        q += 5;
        continue;
      }
      case u'x': {
        int d1 = JSText_HexDigit(Unit(q + 1));
        if (d1 < 0) {
          cursor_ = q;
          ReportError(0, 14, static_cast<int>(Unit(q + 1)));
          token->kind = kTokEOF;
          return;
        }
        int d2 = JSText_HexDigit(Unit(q + 2));
        if (d2 < 0) {
          cursor_ = q;
          ReportError(0, 13);
          token->kind = kTokEOF;
          return;
        }
        buffer_.push_back(static_cast<char16_t>(d1 * 16 + d2));
        q += 3;
        continue;
      }
      case u'a':
        buffer_.push_back(7);
        break;
      case u'b':
        buffer_.push_back(8);
        break;
      case u'f':
        buffer_.push_back(12);
        break;
      case u'n':
        buffer_.push_back(10);
        break;
      case u'r':
        buffer_.push_back(13);
        break;
      case u't':
        buffer_.push_back(9);
        break;
      case u'v':
        buffer_.push_back(11);
        break;
      default:
        if (c >= u'0' && c <= u'7') {
          // Up to three octal digits; the value may exceed 255.
          uint32_t value = 0;
          int n = 0;
          while (n < 3 && Unit(q) >= u'0' && Unit(q) <= u'7') {
            value = value * 8 + static_cast<uint32_t>(Unit(q) - u'0');
            ++q;
            ++n;
          }
          buffer_.push_back(static_cast<char16_t>(value));
          continue;
        }
        // Any other unit stands for itself; an escaped line feed still
        // counts as a line.
        if (c == u'\n') ++line_;
        buffer_.push_back(c);
        break;
    }
    ++q;
  }
  cursor_ = q;
  token->kind = kTokString;
  token->value.string = MakeText(buffer_.data(), buffer_.size());
}

void JSParser::ScanNumber(JSToken* token) {
  using namespace js_lexer;
  const char16_t* start = cursor_;
  const char16_t* q = start;
  if (Unit(q) == u'0' && (Unit(q + 1) == u'x' || Unit(q + 1) == u'X')) {
    q += 2;
    if (JSText_HexDigit(Unit(q)) < 0) {
      cursor_ = q;
      ReportError(0, 18);
      token->kind = kTokEOF;
      return;
    }
    const char16_t* digits = q;
    while (JSText_HexDigit(Unit(q)) >= 0) ++q;
    uint64_t exact = 0;
    bool overflow = false;
    for (const char16_t* d = digits; d < q; ++d) {
      if (exact > (UINT64_MAX >> 4)) overflow = true;
      exact = exact * 16 + static_cast<uint64_t>(JSText_HexDigit(*d));
    }
    double value = static_cast<double>(exact);
    if (overflow) {
      value = 0;
      for (const char16_t* d = digits; d < q; ++d) value = value * 16 + JSText_HexDigit(*d);
    }
    cursor_ = q;
    token->kind = kTokNumber;
    token->value.number = value;
    return;
  }
  int radix = Unit(q) == u'0' ? 8 : 10;
  while (IsDigit(Unit(q))) {
    if (Unit(q) >= u'8') radix = 10;
    ++q;
  }
  const char16_t* digits_end = q;
  char16_t c = Unit(q);
  if (c == u'.' || c == u'e' || c == u'E') {
    if (c == u'.') {
      ++q;
      while (IsDigit(Unit(q))) ++q;
    }
    if (Unit(q) == u'e' || Unit(q) == u'E') {
      ++q;
      if (Unit(q) == u'+' || Unit(q) == u'-') ++q;
      if (!IsDigit(Unit(q))) {
        cursor_ = q;
        ReportError(0, 18);
        token->kind = kTokEOF;
        return;
      }
      while (IsDigit(Unit(q))) ++q;
    }
    // A locale-free decimal conversion of the literal's text.
    std::string narrow(start, q);
    double value = 0;
    auto converted = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (converted.ec == std::errc::result_out_of_range) value = js_lexer::OutOfRangeValue(narrow);
    cursor_ = q;
    token->kind = kTokNumber;
    token->value.number = value;
    return;
  }
  uint64_t exact = 0;
  bool overflow = false;
  for (const char16_t* d = start; d < digits_end; ++d) {
    uint64_t digit = static_cast<uint64_t>(*d - u'0');
    if (exact > (UINT64_MAX - digit) / static_cast<uint64_t>(radix)) overflow = true;
    exact = exact * static_cast<uint64_t>(radix) + digit;
  }
  double value = static_cast<double>(exact);
  if (overflow && radix == 10) {
    // Summing the digits in doubles rounds at every step: 999999999999999999999
    // would come out as 1000000000000000131072 instead of 1e21.
    std::string narrow(start, digits_end);
    auto converted = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (converted.ec == std::errc::result_out_of_range) value = js_lexer::OutOfRangeValue(narrow);
  } else if (overflow) {
    value = 0;
    for (const char16_t* d = start; d < digits_end; ++d) value = value * radix + (*d - u'0');
  }
  cursor_ = q;
  token->kind = kTokNumber;
  token->value.number = value;
}

void JSParser::ScanIdentifier(JSToken* token) {
  using namespace js_lexer;
  buffer_.clear();
  const char16_t* q = cursor_;
  for (bool first = true;; first = false) {
    char16_t c = Unit(q);
    if (c == u'\\') {
      char16_t value = 0;
      if (Unit(q + 1) == u'u' && ReadHex4(q + 2, &value)) {
        buffer_.push_back(value);
        q += 6;
        continue;
      }
      if (first) {
        cursor_ = q;
        ReportError(0, 17);
        token->kind = kTokEOF;
        return;
      }
      break;
    }
    if (first ? CanStartIdentifier(c) : CanContinueIdentifier(c)) {
      buffer_.push_back(c);
      ++q;
      continue;
    }
    break;
  }
  cursor_ = q;
  if (int keyword = JSToken_Keyword(buffer_.data(), buffer_.size())) {
    token->kind = keyword;
    return;
  }
  token->kind = kTokIdentifier;
  if (intern_ && identifiers_) {
    token->value.string = identifiers_->Intern(buffer_.data(), buffer_.size());
    if (!token->value.string) OutOfMemory();
  } else {
    token->value.string = MakeText(buffer_.data(), buffer_.size());
  }
}
