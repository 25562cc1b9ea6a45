#include "js/engine/js_token.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "js/engine/js_string.h"

namespace js_token {

constexpr const char16_t* kKindTexts[kTokKindCount] = {
    u"reserved",   u"(",        u")",         u"[",
    u"]",          u"{",        u"}",         u":",
    nullptr,       nullptr,  // 0-9
    u";",          u"EOF",      nullptr,      u"CALL",
    nullptr,       nullptr,     u",",         nullptr,
    u"<",          u">",  // 10-19
    u"<=",         u">=",       u"==",        u"!=",
    u"===",        u"!==",      u"<<",        u">>",
    nullptr,       nullptr,  // 20-29
    u">>>",        nullptr,     u"+",         u"-",
    u"+=",         u"-=",       u"*",         u"/",
    u"%",          u"*=",  // 30-39
    u"/=",         u"%=",       u"&",         u"|",
    u"^",          u"&=",       u"|=",        u"^=",
    u"=",          u"!",  // 40-49
    u"~",          u"++",       u"--",        u".",
    u"?",          u"&&",       u"||",        nullptr,
    nullptr,       nullptr,  // 50-59
    nullptr,       nullptr,  // 60-61
    u"break",      u"case",     u"continue",  u"default",
    u"delete",     u"do",       u"else",      u"export",
    u"false",      u"for",      u"function",  u"if",
    u"import",     u"in",       u"new",       u"null",
    u"return",     u"switch",   u"this",      u"true",
    u"typeof",     u"var",      u"void",      u"while",
    u"with",       u"catch",    u"class",     u"const",
    u"debugger",   u"enum",     u"extends",   u"finally",
    u"super",      u"throw",    u"try",       u"abstract",
    u"boolean",    u"byte",     u"char",      u"double",
    u"final",      u"float",    u"goto",      u"implements",
    u"instanceof", u"int",      u"interface", u"long",
    u"native",     u"package",  u"private",   u"protected",
    u"public",     u"short",    u"static",    u"synchronized",
    u"throws",     u"transient"};

size_t Length(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// A narrow ASCII text as a new zero-terminated wide text on the collected
// heap, or "?" when the heap is exhausted.
const char16_t* WidenAscii(const char* text, size_t length) {
  JSString* s = JSString::Alloc(static_cast<uint32_t>(length));
  if (!s) return u"?";
  for (size_t i = 0; i < length; ++i) s->units[i] = static_cast<unsigned char>(text[i]);
  return s->units;
}

}  // namespace js_token

int JSToken_Keyword(const char16_t* text, size_t length) {
  using js_token::kKindTexts;
  // Keywords are 2 to 12 units of lowercase ASCII: checking the length and
  // the first letter rejects most identifiers before any comparison.
  if (length < 2 || length > 12 || text[0] < u'a' || text[0] > u'z') return 0;
  for (int kind = kTokBreak; kind <= kTokTransient; ++kind) {
    const char16_t* keyword = kKindTexts[kind];
    if (keyword[0] != text[0]) continue;
    size_t i = 0;
    // An escaped zero unit in the text must not match the keyword's end.
    while (i < length && keyword[i] && keyword[i] == text[i]) ++i;
    if (i == length && keyword[i] == 0) return kind;
  }
  return 0;
}

const char16_t* JSToken_KindText(int kind) {
  if (kind < 0 || kind >= kTokKindCount) return nullptr;
  return js_token::kKindTexts[kind];
}

const char16_t* TokenKindName(int kind) {
  if (const char16_t* text = JSToken_KindText(kind)) return text;
  char buffer[24] = "TOK";
  auto result = std::to_chars(buffer + 3, buffer + sizeof(buffer), kind);
  return js_token::WidenAscii(buffer, static_cast<size_t>(result.ptr - buffer));
}

const char16_t* TokenText(const JSToken* token) {
  switch (token->kind) {
    case kTokIdentifier:
      return token->value.string ? token->value.string->units : u"";
    case kTokString:
    case kTokRegExp: {
      const JSString* value = token->value.string;
      uint32_t length = value ? value->length : 0;
      JSString* text = JSString::Alloc(length + 2);
      if (!text) return u"?";
      text->units[0] = u'"';
      if (length) std::memcpy(text->units + 1, value->units, length * sizeof(char16_t));
      text->units[length + 1] = u'"';
      return text->units;
    }
    case kTokNumber:
    case kTokInt64: {
      double number = token->value.number;
      char buffer[64];
      std::to_chars_result result;
      if (number >= -2147483648.0 && number <= 2147483647.0 &&
          static_cast<double>(static_cast<int32_t>(number)) == number) {
        result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<int32_t>(number));
      } else {
        // "%g": six significant digits, the shorter of fixed and exponent.
        result =
            std::to_chars(buffer, buffer + sizeof(buffer), number, std::chars_format::general, 6);
      }
      return js_token::WidenAscii(buffer, static_cast<size_t>(result.ptr - buffer));
    }
    default:
      return TokenKindName(token->kind);
  }
}
