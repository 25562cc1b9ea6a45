#include "platform/resources/rescomp/rcs_lexer.h"

#include <cctype>
#include <string>

namespace rescomp {

namespace lexer_detail {

std::string Where(int line, int column, const std::string& message) {
  return std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

// Decodes one UTF-8 sequence at text[i]; false for a malformed one.
bool DecodeUtf8(const std::string& text, size_t* i, char32_t* out) {
  const auto b = static_cast<unsigned char>(text[*i]);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || *i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto n = static_cast<unsigned char>(text[*i + k]);
    if ((n & 0xC0) != 0x80) return false;
    c = c << 6 | (n & 0x3F);
  }
  *i += extra + 1;
  *out = c;
  return true;
}

}  // namespace lexer_detail

bool Tokenize(const std::string& text, std::vector<Token>* tokens, std::string* error) {
  using lexer_detail::Where;
  int line = 1;
  size_t line_start = 0;
  size_t i = 0;
  auto column = [&](size_t at) { return static_cast<int>(at - line_start) + 1; };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      line_start = ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    Token t;
    t.line = line;
    t.column = column(i);
    if (c == '"') {
      t.kind = TokenKind::kString;
      ++i;
      bool closed = false;
      while (i < text.size() && text[i] != '\n') {
        if (text[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        if (text[i] == '\\') {
          const int at = column(i);
          if (i + 1 >= text.size()) break;
          const char e = text[i + 1];
          i += 2;
          if (e == 'n') {
            t.string += u'\n';
          } else if (e == 't') {
            t.string += u'\t';
          } else if (e == '"') {
            t.string += u'"';
          } else if (e == '\\') {
            t.string += u'\\';
          } else if (e == 'x') {
            unsigned value = 0;
            int digits = 0;
            for (; digits < 4 && i < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i]));
                 ++digits, ++i) {
              const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
              value = value * 16 + static_cast<unsigned>(h <= '9' ? h - '0' : h - 'a' + 10);
            }
            if (digits != 4) {
              *error = Where(line, at, "bad escape: \\x takes four hex digits");
              return false;
            }
            t.string += static_cast<char16_t>(value);
          } else {
            *error = Where(line, at, std::string("bad escape \\") + e);
            return false;
          }
          continue;
        }
        char32_t cp;
        if (!lexer_detail::DecodeUtf8(text, &i, &cp)) {
          *error = Where(line, column(i), "malformed UTF-8");
          return false;
        }
        if (cp >= 0x10000) {
          cp -= 0x10000;
          t.string += static_cast<char16_t>(0xD800 + (cp >> 10));
          t.string += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
          t.string += static_cast<char16_t>(cp);
        }
      }
      if (!closed) {
        *error = Where(t.line, t.column, "unterminated string");
        return false;
      }
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      t.kind = TokenKind::kNumber;
      size_t start = i;
      int base = 10;
      if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
        start = i;
      }
      while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
      const std::string digits = text.substr(start, i - start);
      size_t used = 0;
      try {
        t.number = digits.empty() ? -1 : static_cast<int64_t>(std::stoull(digits, &used, base));
      } catch (...) {
        used = 0;
      }
      // A trailing L or U (as C writes them) is accepted.
      while (used < digits.size() && (digits[used] == 'L' || digits[used] == 'U' ||
                                      digits[used] == 'l' || digits[used] == 'u')) {
        ++used;
      }
      if (digits.empty() || used != digits.size() || t.number > 0xFFFFFFFFll) {
        *error = Where(t.line, t.column, "bad number");
        return false;
      }
      t.text = text.substr(t.column - 1 + line_start, i - (t.column - 1 + line_start));
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      t.kind = TokenKind::kName;
      const size_t start = i;
      while (i < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
        ++i;
      t.text = text.substr(start, i - start);
    } else if (c == ',' || c == '|' || c == '{' || c == '}' || c == '=' || c == '-') {
      t.kind = TokenKind::kPunct;
      t.text = std::string(1, c);
      ++i;
    } else {
      *error = Where(t.line, t.column, std::string("unexpected character '") + c + "'");
      return false;
    }
    tokens->push_back(std::move(t));
  }
  Token end;
  end.line = line;
  end.column = column(i);
  tokens->push_back(end);
  return true;
}

}  // namespace rescomp
