// The FormCalc lexer: tokens of one script, read in place from its UTF-16
// text, with line numbers and lexical errors in the engine's error form.
#ifndef XFA_FORMCALC_CFORMCALC_LEXER_H_
#define XFA_FORMCALC_CFORMCALC_LEXER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "xfa/formcalc/cformcalc_string.h"
#include "xfa/formcalc/fm_messages.h"

// Token kinds; the parser and the syntax nodes index by them.
enum FM_TokenKind : int32_t {
  FM_TOK_IF = 0,
  FM_TOK_THEN = 1,
  FM_TOK_ELSEIF = 2,
  FM_TOK_ELSE = 3,
  FM_TOK_ENDIF = 4,
  FM_TOK_OR = 5,
  FM_TOK_AND = 6,
  FM_TOK_NOT = 7,
  FM_TOK_EQ = 8,
  FM_TOK_NE = 9,
  FM_TOK_LE = 10,
  FM_TOK_GE = 11,
  FM_TOK_LT = 12,
  FM_TOK_GT = 13,
  FM_TOK_NULL = 15,
  FM_TOK_NAN = 16,
  FM_TOK_INFINITY = 17,
  FM_TOK_WHILE = 18,
  FM_TOK_DO = 19,
  FM_TOK_ENDWHILE = 20,
  FM_TOK_END = 21,
  FM_TOK_FOR = 22,
  FM_TOK_UPTO = 23,
  FM_TOK_DOWNTO = 24,
  FM_TOK_STEP = 25,
  FM_TOK_ENDFOR = 26,
  FM_TOK_FOREACH = 27,
  FM_TOK_IN = 28,
  FM_TOK_BREAK = 29,
  FM_TOK_CONTINUE = 30,
  FM_TOK_VAR = 31,
  FM_TOK_FUNC = 32,
  FM_TOK_ENDFUNC = 33,
  FM_TOK_THROW = 34,
  FM_TOK_RETURN = 35,
  FM_TOK_EXIT = 36,
  FM_TOK_ASSIGN = 37,
  FM_TOK_BAR = 38,
  FM_TOK_AMP = 39,
  FM_TOK_EQUALS = 40,
  FM_TOK_NOT_EQUALS = 41,
  FM_TOK_LESS_EQUAL = 42,
  FM_TOK_GREATER_EQUAL = 43,
  FM_TOK_LESS = 44,
  FM_TOK_GREATER = 45,
  FM_TOK_PLUS = 46,
  FM_TOK_MINUS = 47,
  FM_TOK_STAR = 48,
  FM_TOK_SLASH = 49,
  FM_TOK_LPAREN = 50,
  FM_TOK_RPAREN = 51,
  FM_TOK_LBRACKET = 52,
  FM_TOK_RBRACKET = 53,
  FM_TOK_COMMA = 54,
  FM_TOK_DOT = 55,
  FM_TOK_DOTDOT = 56,
  FM_TOK_DOTHASH = 57,
  FM_TOK_DOTSTAR = 58,
  FM_TOK_INDEX = 59,  // no lexer rule; its name text is "*"
  FM_TOK_IDENTIFIER = 60,
  FM_TOK_CALL = 64,  // node kind only
  FM_TOK_STRING = 65,
  FM_TOK_BOOLEAN = 66,  // node kind only
  FM_TOK_TRUE = 67,
  FM_TOK_FALSE = 68,
  FM_TOK_NUMBER = 69,
  FM_TOK_EOF = 70,
  FM_TOK_NONE = 71,  // a lexical error stopped the read
  FM_TOK_PRINT = 72,
};

constexpr int FM_TOKEN_KIND_COUNT = 73;

class CFormcalc_Token {
 public:
  explicit CFormcalc_Token(int line) : line(line) {}
  FM_TokenKind kind = FM_TOK_NONE;
  int line;
  double number = 0;      // kind 69
  CFormcalc_String text;  // kinds 60 and 65
};

// Fills the process-wide token-name table (keywords, then operators).
void FM_InitTokenNames();
// The name of a kind ("" for kinds without one). Borrowed, static.
const char16_t* FM_TokenName(int kind);
// A token's text for messages: identifier and string texts, numbers with
// "%f", otherwise its kind's name ("" for kind 71).
std::u16string FM_TokenText(const CFormcalc_Token& token);

class CFormcalc_Lexer {
 public:
  // source must stay alive and zero-terminated while the lexer reads it.
  CFormcalc_Lexer(const char16_t* script_name, const char16_t* source);
  ~CFormcalc_Lexer();
  CFormcalc_Lexer(const CFormcalc_Lexer&) = delete;
  CFormcalc_Lexer& operator=(const CFormcalc_Lexer&) = delete;

  // Reads the next token, which becomes current; the old one is deleted.
  // Borrowed: valid until the next call.
  CFormcalc_Token* NextToken();
  CFormcalc_Token* CurrentToken() const { return current_.get(); }
  // Replaces the current token (the parser's "if" call rewrite).
  void SetCurrentToken(std::unique_ptr<CFormcalc_Token> token) { current_ = std::move(token); }

  const char16_t* Position() const { return position_; }
  void SetPosition(const char16_t* position) { position_ = position; }
  int Line() const { return line_; }
  void SetLine(int line) { line_ = line; }

  // Appends "<name>(<line>): Error <code>:<message>\n" to the lexer's text.
  void ReportError(int line, int index, FM_MessageArgs args = {});
  const std::u16string& ErrorText() const { return error_text_.Text(); }
  int ErrorLine() const { return error_line_; }
  int ErrorCode() const { return error_code_; }

  // The kind of a word (ASCII case folded), identifier when none.
  static FM_TokenKind LookupKeyword(std::u16string_view word);

 private:
  std::unique_ptr<CFormcalc_Token> ReadToken();
  void ReadIdentifier(CFormcalc_Token* token);
  void ReadString(CFormcalc_Token* token);
  void ReadNumber(CFormcalc_Token* token);
  void SkipComment();

  CFormcalc_TextBuffer error_text_;
  int error_line_ = 0;
  int error_code_ = 0;
  const char16_t* script_name_;
  const char16_t* source_;
  const char16_t* position_;
  std::unique_ptr<CFormcalc_Token> current_;
  int line_ = 1;
};

#endif  // XFA_FORMCALC_CFORMCALC_LEXER_H_
