#include "xfa/formcalc/cformcalc_lexer.h"

#include "xfa/formcalc/fm_numtext.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>

namespace fm_lexer {

struct Keyword {
  FM_TokenKind kind;
  const char16_t* text;
};

constexpr Keyword kKeywords[40] = {
    {FM_TOK_IF, u"if"},
    {FM_TOK_THEN, u"then"},
    {FM_TOK_ELSEIF, u"elseif"},
    {FM_TOK_ELSE, u"else"},
    {FM_TOK_ENDIF, u"endif"},
    {FM_TOK_OR, u"or"},
    {FM_TOK_AND, u"and"},
    {FM_TOK_NOT, u"not"},
    {FM_TOK_EQ, u"eq"},
    {FM_TOK_NE, u"ne"},
    {FM_TOK_LE, u"le"},
    {FM_TOK_GE, u"ge"},
    {FM_TOK_LT, u"lt"},
    {FM_TOK_GT, u"gt"},
    {FM_TOK_NULL, u"null"},
    {FM_TOK_NAN, u"nan"},
    {FM_TOK_WHILE, u"while"},
    {FM_TOK_DO, u"do"},
    {FM_TOK_END, u"end"},
    {FM_TOK_FOR, u"for"},
    {FM_TOK_UPTO, u"upto"},
    {FM_TOK_DOWNTO, u"downto"},
    {FM_TOK_STEP, u"step"},
    {FM_TOK_ENDFOR, u"endfor"},
    {FM_TOK_IN, u"in"},
    {FM_TOK_BREAK, u"break"},
    {FM_TOK_VAR, u"var"},
    {FM_TOK_FUNC, u"func"},
    {FM_TOK_THROW, u"throw"},
    {FM_TOK_RETURN, u"return"},
    {FM_TOK_EXIT, u"exit"},
    {FM_TOK_TRUE, u"true"},
    {FM_TOK_FALSE, u"false"},
    {FM_TOK_EOF, u"eof"},
    {FM_TOK_INFINITY, u"infinity"},
    {FM_TOK_ENDWHILE, u"endwhile"},
    {FM_TOK_FOREACH, u"foreach"},
    {FM_TOK_CONTINUE, u"continue"},
    {FM_TOK_ENDFUNC, u"endfunc"},
    {FM_TOK_PRINT, u"print"},
};

const char16_t* g_token_names[FM_TOKEN_KIND_COUNT] = {};

bool IsAllowed(char16_t unit) {
  return unit == 0 || (unit >= 9 && unit <= 13) || (unit >= 0x20 && unit <= 0xD7FF) ||
         (unit >= 0xE000 && unit <= 0xFFFD);
}

bool IsLetter(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool IsWordStart(char16_t unit) {
  return IsLetter(unit) || unit == u'!' || unit == u'$' || unit == u'_';
}

bool IsWordPart(char16_t unit) { return IsWordStart(unit) || IsDigit(unit); }

int HexValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  return -1;
}

locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

}  // namespace fm_lexer

void FM_InitTokenNames() {
  using fm_lexer::g_token_names;
  for (const auto& keyword : fm_lexer::kKeywords) g_token_names[keyword.kind] = keyword.text;
  const char16_t* operators[] = {u"=", u"|", u"&", u"==", u"<>", u"<=", u">=", u"<",
                                 u">", u"+", u"-", u"*",  u"/",  u"(",  u")",  u"[",
                                 u"]", u",", u".", u"..", u".#", u".*", u"*"};
  for (int i = 0; i < 23; ++i) g_token_names[FM_TOK_ASSIGN + i] = operators[i];
}

const char16_t* FM_TokenName(int kind) {
  if (kind < 0 || kind >= FM_TOKEN_KIND_COUNT || !fm_lexer::g_token_names[kind]) return u"";
  return fm_lexer::g_token_names[kind];
}

std::u16string FM_TokenText(const CFormcalc_Token& token) {
  switch (token.kind) {
    case FM_TOK_IDENTIFIER:
    case FM_TOK_STRING:
      return std::u16string(token.text.View());
    case FM_TOK_NUMBER:
      return FM_FormatFixed6(token.number);
    default:
      return FM_TokenName(token.kind);
  }
}

CFormcalc_Lexer::CFormcalc_Lexer(const char16_t* script_name, const char16_t* source)
    : script_name_(script_name), source_(source ? source : u""), position_(source_) {}

CFormcalc_Lexer::~CFormcalc_Lexer() = default;

CFormcalc_Token* CFormcalc_Lexer::NextToken() {
  current_ = ReadToken();
  return current_.get();
}

void CFormcalc_Lexer::ReportError(int line, int index, FM_MessageArgs args) {
  error_line_ = line;
  error_code_ = FM_GetErrorCode(index);
  error_text_.Append(script_name_ ? script_name_ : u"anonymous");
  std::string prefix = "(" + std::to_string(line) + "): Error " + std::to_string(error_code_) + ":";
  error_text_.Append(std::u16string(prefix.begin(), prefix.end()));
  error_text_.Append(FM_FormatMessage(index, args));
  error_text_.AppendChar(u'\n');
}

FM_TokenKind CFormcalc_Lexer::LookupKeyword(std::u16string_view word) {
  std::u16string lower = FM_LowerAscii(word);
  for (const auto& keyword : fm_lexer::kKeywords) {
    if (lower == keyword.text) return keyword.kind;
  }
  return FM_TOK_IDENTIFIER;
}

std::unique_ptr<CFormcalc_Token> CFormcalc_Lexer::ReadToken() {
  using fm_lexer::IsAllowed;
  auto token = std::make_unique<CFormcalc_Token>(line_);
  // A second operator unit must be allowed before it is compared.
  auto next_allowed = [&]() {
    if (IsAllowed(position_[1])) return true;
    ++position_;
    ReportError(line_, 0, {position_[0]});
    return false;
  };
  while (true) {
    char16_t unit = *position_;
    if (!IsAllowed(unit)) {
      ReportError(line_, 0, {unit});
      return token;
    }
    switch (unit) {
      case 0:
        token->kind = FM_TOK_EOF;
        return token;
      case u'\t':
      case u'\v':
      case u'\f':
      case u'\r':
      case u' ':
        ++position_;
        continue;
      case u'\n':
        ++line_;
        token->line = line_;
        ++position_;
        continue;
      case u'"':
        ReadString(token.get());
        return token;
      case u'.':
        if (!next_allowed()) return token;
        if (position_[1] == u'.') {
          token->kind = FM_TOK_DOTDOT;
        } else if (position_[1] == u'*') {
          token->kind = FM_TOK_DOTSTAR;
        } else if (position_[1] == u'#') {
          token->kind = FM_TOK_DOTHASH;
        } else if (fm_lexer::IsDigit(position_[1])) {
          ReadNumber(token.get());
          return token;
        } else {
          token->kind = FM_TOK_DOT;
          ++position_;
          return token;
        }
        position_ += 2;
        return token;
      case u'/':
        if (!next_allowed()) return token;
        if (position_[1] == u'/') {
          SkipComment();
          if (token->line != line_) token->line = line_;
          continue;
        }
        token->kind = FM_TOK_SLASH;
        ++position_;
        return token;
      case u';':
        SkipComment();
        token->line = line_;
        continue;
      case u'=':
      case u'<':
      case u'>': {
        if (!next_allowed()) return token;
        char16_t next = position_[1];
        int length = 2;
        if (unit == u'=') {
          token->kind = next == u'=' ? FM_TOK_EQUALS : FM_TOK_ASSIGN;
          if (next != u'=') length = 1;
        } else if (unit == u'<') {
          token->kind = next == u'='   ? FM_TOK_LESS_EQUAL
                        : next == u'>' ? FM_TOK_NOT_EQUALS
                                       : FM_TOK_LESS;
          if (next != u'=' && next != u'>') length = 1;
        } else {
          token->kind = next == u'=' ? FM_TOK_GREATER_EQUAL : FM_TOK_GREATER;
          if (next != u'=') length = 1;
        }
        position_ += length;
        return token;
      }
      case u'&':
        token->kind = FM_TOK_AMP;
        break;
      case u'|':
        token->kind = FM_TOK_BAR;
        break;
      case u'+':
        token->kind = FM_TOK_PLUS;
        break;
      case u'-':
        token->kind = FM_TOK_MINUS;
        break;
      case u'*':
        token->kind = FM_TOK_STAR;
        break;
      case u'(':
        token->kind = FM_TOK_LPAREN;
        break;
      case u')':
        token->kind = FM_TOK_RPAREN;
        break;
      case u'[':
        token->kind = FM_TOK_LBRACKET;
        break;
      case u']':
        token->kind = FM_TOK_RBRACKET;
        break;
      case u',':
        token->kind = FM_TOK_COMMA;
        break;
      default:
        if (fm_lexer::IsWordStart(unit)) {
          ReadIdentifier(token.get());
        } else if (fm_lexer::IsDigit(unit)) {
          ReadNumber(token.get());
        } else {
          ReportError(line_, 4, {unit});
          ++position_;
        }
        return token;
    }
    ++position_;
    return token;
  }
}

void CFormcalc_Lexer::SkipComment() {
  while (*position_ && *position_ != u'\r' && *position_ != u'\n') ++position_;
  if (*position_ == u'\n') ++line_;
  if (*position_) ++position_;
}

void CFormcalc_Lexer::ReadIdentifier(CFormcalc_Token* token) {
  const char16_t* start = position_;
  const char16_t* end = position_;
  while (fm_lexer::IsWordPart(*end)) ++end;
  if (!fm_lexer::IsAllowed(*end)) {
    position_ = end;
    ReportError(line_, 0, {*end});
    return;
  }
  position_ = end;
  std::u16string_view word(start, end - start);
  token->kind = LookupKeyword(word);
  if (token->kind == FM_TOK_IDENTIFIER) token->text.Assign(word);
  // "eof" ends the script like the end of the text.
  if (token->kind == FM_TOK_EOF) position_ = start;
}

void CFormcalc_Lexer::ReadString(CFormcalc_Token* token) {
  const char16_t* quote = position_;
  const char16_t* p = position_ + 1;
  std::u16string text;
  while (true) {
    char16_t unit = *p;
    if (unit == 0) break;
    if (!fm_lexer::IsAllowed(unit)) {
      position_ = quote;
      ReportError(line_, 0, {unit});
      return;
    }
    if (unit == u'"') {
      if (p[1] == u'"') {
        text.push_back(u'"');
        p += 2;
        continue;
      }
      ++p;
      break;
    }
    if (unit == u'\\') {
      char16_t next = p[1];
      if (next == 0) {
        text.push_back(u'\\');
        ++p;
        break;
      }
      if (next == u'u' || next == u'U') {
        const char16_t* digits = p + 2;
        int count = 0;
        uint32_t value = 0;
        while (count < 4 && fm_lexer::HexValue(digits[count]) >= 0) {
          value = value * 16 + fm_lexer::HexValue(digits[count]);
          ++count;
        }
        if (count < 4) {
          text.append(p, 2 + count);
          p = digits + count;
          continue;
        }
        int more = 0;
        uint32_t extended = value;
        while (more < 4 && fm_lexer::HexValue(digits[4 + more]) >= 0) {
          extended = extended * 16 + fm_lexer::HexValue(digits[4 + more]);
          ++more;
        }
        if (more == 4) {
          text.push_back(static_cast<char16_t>(extended & 0xFFFF));
        } else {
          text.push_back(static_cast<char16_t>(value));
          text.append(digits + 4, more);
        }
        p = digits + 4 + more;
        continue;
      }
      if (!fm_lexer::IsAllowed(next)) {
        position_ = quote;
        ReportError(line_, 0, {next});
        return;
      }
      text.push_back(u'\\');
      text.push_back(next);
      p += 2;
      continue;
    }
    text.push_back(unit);
    ++p;
  }
  position_ = p;
  token->kind = FM_TOK_STRING;
  token->text.Assign(text);
}

void CFormcalc_Lexer::ReadNumber(CFormcalc_Token* token) {
  using fm_lexer::IsDigit;
  const char16_t* p = position_;
  std::string digits;
  while (IsDigit(*p)) digits.push_back(static_cast<char>(*p++));
  if (*p == u'.' && IsDigit(p[1])) {
    digits.push_back('.');
    ++p;
    while (IsDigit(*p)) digits.push_back(static_cast<char>(*p++));
  } else if (*p == u'.' && !digits.empty()) {
    // "5." keeps its point: the number ends there.
    ++p;
  }
  if ((*p == u'e' || *p == u'E')) {
    const char16_t* e = p + 1;
    if (*e == u'+' || *e == u'-') ++e;
    if (IsDigit(*e)) {
      digits.push_back('e');
      for (const char16_t* q = p + 1; q < e; ++q) digits.push_back(static_cast<char>(*q));
      while (IsDigit(*e)) digits.push_back(static_cast<char>(*e++));
      p = e;
    }
  }
  position_ = p;
  token->number = strtod_l(digits.c_str(), nullptr, fm_lexer::CLocale());
  if (fm_lexer::IsLetter(*p)) {
    ReportError(line_, 1);
    token->kind = FM_TOK_NONE;
    return;
  }
  token->kind = FM_TOK_NUMBER;
}
