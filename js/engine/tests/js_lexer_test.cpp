#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "js/engine/js_parser.h"
#include "js/engine/js_string.h"
#include "js/engine/js_token.h"
#include "js/engine/tests/js_parse_dump.h"

namespace js_lexer_test {

using js_parse_dump::Narrow;
using js_parse_dump::Widen;

// Every token of a text as "kind" or "kind:value", separated by spaces, up
// to and including EOF.
std::string Tokens(const std::u16string& text) {
  JSParser parser("Anonymous", text.data(), text.size());
  std::string out;
  for (int guard = 0; guard < 1000; ++guard) {
    const JSToken& token = parser.Token();
    if (!out.empty()) out += " ";
    out += std::to_string(token.kind);
    if (token.kind == kTokIdentifier || token.kind == kTokString || token.kind == kTokRegExp)
      out += ":" + Narrow(token.value.string);
    if (token.kind == kTokNumber) {
      char buffer[40];
      std::snprintf(buffer, sizeof(buffer), ":%.17g", token.value.number);
      out += buffer;
    }
    if (token.kind == kTokEOF) break;
    parser.NextToken();
  }
  return out;
}

std::string Tokens(const std::string& utf8) { return Tokens(Widen(utf8)); }

TEST(LexerTokens, PunctuatorsByLongestMatch) {
  struct Case {
    const char* text;
    const char* tokens;
  } cases[] = {
      {"! != !== % %= & &= && ( ) * *= + += ++ , - -= -- .",
       "49 23 25 38 41 42 45 55 1 2 36 39 32 34 51 16 33 35 52 53 11"},
      {": ; < <= << <<= = == === > >= >> >>= >>> >>>= ? [ ] ^ ^= { | |= || } ~",
       "7 10 18 20 26 28 48 22 24 19 21 27 29 30 31 54 3 4 44 47 5 43 46 56 6 50 11"},
      {"a/=b", "58:a 40 58:b 11"},
      {"a>>>=b!==c", "58:a 31 58:b 25 58:c 11"},
      {"x = /ab+c/gi", "58:x 48 60:/ab+c/gi 11"},
      {"/a\\/b/g", "60:/a\\/b/g 11"},
      // The first "/" on the line ends a literal, even inside a class.
      {"/[/]/", "60:/[/ 4 37 11"},
      // No closing slash on the line: a division.
      {"a /b\n/c", "58:a 37 58:b 37 58:c 11"},
      {"a -->b", "58:a 52 19 58:b 11"},
      {"a // x\nb /* y\n */ c", "58:a 58:b 58:c 11"},
      {"a <!-- comment\nb", "58:a 58:b 11"},
      {"a\x1a b", "58:a 11"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(std::string(c.text)), c.tokens) << c.text;
  EXPECT_EQ(Tokens(std::u16string(u"a\0b", 3)), "58:a 11");
}

TEST(LexerTokens, HtmlCloseCommentEndsTheText) {
  EXPECT_EQ(Tokens("a -->  \n\t "), "58:a 11");
  EXPECT_EQ(Tokens("a-->"), "58:a 11");
  EXPECT_EQ(Tokens("a--> b"), "58:a 52 19 58:b 11");
}

TEST(LexerTokens, KeywordsAreAllReserved) {
  const char* keywords[] = {
      "break",    "case",       "continue",   "default",  "delete",    "do",     "else",
      "export",   "false",      "for",        "function", "if",        "import", "in",
      "new",      "null",       "return",     "switch",   "this",      "true",   "typeof",
      "var",      "void",       "while",      "with",     "catch",     "class",  "const",
      "debugger", "enum",       "extends",    "finally",  "super",     "throw",  "try",
      "abstract", "boolean",    "byte",       "char",     "double",    "final",  "float",
      "goto",     "implements", "instanceof", "int",      "interface", "long",   "native",
      "package",  "private",    "protected",  "public",   "short",     "static", "synchronized",
      "throws",   "transient"};
  ASSERT_EQ(std::size(keywords), static_cast<size_t>(kJSKeywordCount));
  for (int i = 0; i < kJSKeywordCount; ++i) {
    EXPECT_EQ(Tokens(keywords[i]), std::to_string(kTokBreak + i) + " 11") << keywords[i];
    EXPECT_EQ(Narrow(TokenKindName(kTokBreak + i)), keywords[i]);
    // Case matters, and a longer or shorter word is an identifier.
    std::string upper = keywords[i];
    upper[0] = static_cast<char>(upper[0] - 32);
    EXPECT_EQ(Tokens(upper), "58:" + upper + " 11");
    EXPECT_EQ(Tokens(std::string(keywords[i]) + "x"), "58:" + std::string(keywords[i]) + "x 11");
  }
  // An escaped zero unit after a keyword's letters makes an identifier
  // (regression: the keyword comparison read past the keyword's text).
  EXPECT_EQ(Tokens("while\\u0000"), "58:while\\u0000 11");
  EXPECT_EQ(JSToken_Keyword(u"if\0x", 4), 0);
  // An escaped letter still makes the keyword.
  EXPECT_EQ(Tokens("\\u0069f"), "73 11");
  EXPECT_EQ(Tokens("a\\u0062c"), "58:abc 11");
}

TEST(LexerTokens, NumericLiterals) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"010", 8},
      {"019", 19},
      {"0", 0},
      {"0x1F", 31},
      {"0XfF", 255},
      {".5", 0.5},
      {"1.", 1},
      {"1.25e2", 125},
      {"1E-2", 0.01},
      {"00.5", 0.5},
      {"012.5", 12.5},
      {"18446744073709551615", 18446744073709551615.0},
      {"18446744073709551616", 18446744073709551616.0},
      {"0xFFFFFFFFFFFFFFFFF", 295147905179352825856.0},
      {"9007199254740993", 9007199254740992.0},
      // Integers past 64 bits are rounded once, as their text reads.
      {"999999999999999999999", 1e21},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"36028797018963967999", 36028797018963967999.0},
      {"1e400", HUGE_VAL},
      {"1e-400", 0},
      {"0.0000e999", 0},
  };
  for (const Case& c : cases) {
    std::u16string text = Widen(c.text);
    JSParser parser("Anonymous", text.data(), text.size());
    EXPECT_EQ(parser.Token().kind, kTokNumber) << c.text;
    EXPECT_EQ(parser.Token().value.number, c.value) << c.text;
    EXPECT_EQ(parser.NextToken(), kTokEOF) << c.text;
    EXPECT_FALSE(parser.HasError()) << c.text;
  }
  // The unit after a literal is not examined.
  EXPECT_EQ(Tokens("3in x"), "61:3 75 58:x 11");
  EXPECT_EQ(Tokens("3.toString"), "61:3 58:toString 11");
}

TEST(LexerTokens, StringLiterals) {
  struct Case {
    const char* text;
    std::u16string value;
  } cases[] = {
      {"'a\"b'", u"a\"b"},       {"\"a'b\"", u"a'b"},
      {"'\\777'", u"\u01FF"},    {"'\\0'", std::u16string(1, u'\0')},
      {"'\\101\\1012'", u"AA2"}, {"'\\q'", u"q"},
      {"'\\x41\\u0042'", u"AB"}, {"'\\a\\b\\f\\n\\r\\t\\v'", u"\a\b\f\n\r\t\v"},
      {"'\\\\'", u"\\"},
  };
  for (const Case& c : cases) {
    std::u16string text = Widen(c.text);
    JSParser parser("Anonymous", text.data(), text.size());
    ASSERT_EQ(parser.Token().kind, kTokString) << c.text;
    const JSString* value = parser.Token().value.string;
    EXPECT_EQ(std::u16string(value->units, value->length), c.value) << c.text;
  }
}

TEST(LexerTokens, ArabicIdentifiers) {
  // U+0627 continues an identifier but cannot begin one; unit 0xC7 (the
  // same letter in Windows-1256) can.
  EXPECT_EQ(Tokens(std::u16string(u"a\u0627")), "58:a\\u0627 11");
  EXPECT_EQ(Tokens(std::u16string(u"\u00C7b")), "58:\\u00c7b 11");
  EXPECT_EQ(Tokens(std::u16string(u"x\uFB50\uFEFE\u0750")), "58:x\\ufb50\\ufefe\\u0750 11");
  JSParser parser("Anonymous", u"\u0627", 1);
  EXPECT_TRUE(parser.HasError());
  EXPECT_EQ(Narrow(parser.Error().message), "Anonymous(1) : Error: unsupported char 0x627");
  // Latin-1 letters are not identifier characters: 0xE9 is no Arabic letter
  // in Windows-1256.
  JSParser latin("Anonymous", u"\u00E9", 1);
  EXPECT_EQ(Narrow(latin.Error().message), "Anonymous(1) : Error: unsupported char 0xe9");
}

TEST(LexerTokens, TokenTexts) {
  JSToken token{};
  token.kind = kTokNumber;
  token.value.number = 42;
  EXPECT_EQ(Narrow(TokenText(&token)), "42");
  token.value.number = -7;
  EXPECT_EQ(Narrow(TokenText(&token)), "-7");
  token.value.number = 0.5;
  EXPECT_EQ(Narrow(TokenText(&token)), "0.5");
  token.value.number = 3e9;
  EXPECT_EQ(Narrow(TokenText(&token)), "3e+09");
  token.value.number = 1234567.0 * 10;
  EXPECT_EQ(Narrow(TokenText(&token)), "12345670");
  token.value.number = 1.0 / 3;
  EXPECT_EQ(Narrow(TokenText(&token)), "0.333333");
  token.kind = kTokString;
  token.value.string = JSString::FromZ(u"a b");
  EXPECT_EQ(Narrow(TokenText(&token)), "\"a b\"");
  // Kinds without text; two calls keep two texts.
  const char16_t* a = TokenKindName(28);
  const char16_t* b = TokenKindName(58);
  EXPECT_EQ(Narrow(a), "TOK28");
  EXPECT_EQ(Narrow(b), "TOK58");
  EXPECT_EQ(Narrow(TokenKindName(kTokEOF)), "EOF");
  EXPECT_EQ(Narrow(TokenKindName(kTokCall)), "CALL");
  EXPECT_EQ(Narrow(TokenKindName(kTokOr)), "|");
}

struct ErrorCase {
  std::u16string text;
  const char* message;
  int line;
  int column;
  int code;
  const char* sourceLine;
};

TEST(LexerErrors, EveryMessage) {
  const ErrorCase cases[] = {
      {u"a /* x\n y", "Anonymous(2) : Error: unterminated /* */ comment", 2, 2, 0, " y"},
      {u"a <!-- x", "Anonymous(1) : Error: <!-- comment does not end in newline", 1, 8, 0,
       "a <!-- x"},
      {u"a # b", "Anonymous(1) : Error: unsupported char '#'", 1, 2, 1014, "a # b"},
      {u"\n@", "Anonymous(2) : Error: unsupported char '@'", 2, 0, 1014, "@"},
      {u"a \u0001", "Anonymous(1) : Error: unsupported char 0x01", 1, 2, 1014, "a \\u0001"},
      {u"a \u2028", "Anonymous(1) : Error: unsupported char 0x2028", 1, 2, 1014, "a \\u2028"},
      {u"'\\x4'", "Anonymous(1) : Error: escape hex sequence requires 2 hex digits", 1, 2, 0,
       "'\\x4'"},
      {u"'\\xg1'", "Anonymous(1) : Error: undefined escape sequence \\g", 1, 2, 0, "'\\xg1'"},
      {u"'abc\nd'", "Anonymous(1) : Error: string is missing an end quote", 1, 4, 0, "'abc"},
      {u"'abc\rd'", "Anonymous(1) : Error: string is missing an end quote", 1, 4, 0,
       "'abc\\u000dd'"},
      {u"x = \"abc", "Anonymous(1) : Error: end of file before end of string", 1, 8, 0,
       "x = \"abc"},
      {u"'\\u12'", "Anonymous(1) : Error: \\u sequence must be followed by 4 hex characters", 1, 2,
       0, "'\\u12'"},
      {u"\\u12", "Anonymous(1) : Error: \\u sequence must be followed by 4 hex characters", 1, 0, 0,
       "\\u12"},
      {u"0x", "Anonymous(1) : Error: unrecognized numeric literal", 1, 2, 0, "0x"},
      {u"1e", "Anonymous(1) : Error: unrecognized numeric literal", 1, 2, 0, "1e"},
      {u"1e+", "Anonymous(1) : Error: unrecognized numeric literal", 1, 3, 0, "1e+"},
  };
  for (const ErrorCase& c : cases) {
    JSParser parser("Anonymous", c.text.data(), c.text.size());
    while (parser.Token().kind != kTokEOF) parser.NextToken();
    std::string shown = Narrow(c.text.data(), c.text.size());
    ASSERT_TRUE(parser.HasError()) << shown;
    const JSErrorInfo& error = parser.Error();
    EXPECT_EQ(Narrow(error.message), c.message) << shown;
    EXPECT_EQ(error.line, c.line) << shown;
    EXPECT_EQ(error.column, c.column) << shown;
    EXPECT_EQ(error.code, c.code) << shown;
    EXPECT_EQ(Narrow(error.sourceLine), c.sourceLine) << shown;
    // After the error every token is EOF.
    EXPECT_EQ(parser.NextToken(), kTokEOF);
    EXPECT_EQ(parser.NextToken(), kTokEOF);
  }
}

TEST(LexerLines, SourceLineText) {
  const std::u16string text = u"one\r\ntwo\r\r\nthree\x1a four";
  auto line = [&](int n) { return Narrow(JSParser::SourceLineText(text.data(), text.size(), n)); };
  EXPECT_EQ(line(1), "one");
  EXPECT_EQ(line(2), "two");
  EXPECT_EQ(line(3), "three");
  EXPECT_EQ(line(4), "");
}

TEST(LexerLines, InsertedSemicolonAndPeek) {
  std::u16string text = u"a\n++b";
  JSParser parser("Anonymous", text.data(), text.size());
  EXPECT_EQ(parser.NextToken(), kTokPlusPlus);
  ASSERT_NE(parser.Token().lineTerminator, nullptr);
  parser.InsertSemicolon(parser.Token().lineTerminator);
  EXPECT_EQ(parser.Token().kind, kTokSemicolon);
  EXPECT_EQ(parser.Token().lineTerminator, nullptr);
  EXPECT_EQ(parser.PeekToken()->kind, kTokPlusPlus);
  EXPECT_EQ(parser.NextToken(), kTokPlusPlus);
  EXPECT_EQ(parser.NextToken(), kTokIdentifier);
  EXPECT_EQ(parser.Token().line, 2);
  EXPECT_EQ(parser.NextToken(), kTokEOF);
}

}  // namespace js_lexer_test
