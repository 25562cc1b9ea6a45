// The script parser and its lexer: script text (UTF-16 code units) into a
// syntax tree (js_syntaxtree.h), with the first syntax error and its line.
//
// A parser is made for one parse and lives on the machine stack of the
// thread that parses: the collector finds the tokens and the tree under
// construction through it. Nodes, tokens and texts come from that thread's
// collected heap. Only the first error is kept; the lexer then jumps to the
// end of the text, so every later token is "EOF".
#ifndef JS_ENGINE_JS_PARSER_H_
#define JS_ENGINE_JS_PARSER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "js/engine/js_alloc.h"
#include "js/engine/js_token.h"
#include "js/engine/js_value.h"

class Expression;
class FunctionDefinition;
class JSPtrArray;
class NameTable;
class TopStatement;

// Error codes the parser and lexer set.
constexpr int32_t kJSErrorCodeExpected = 1002;
constexpr int32_t kJSErrorCodeIdentifier = 1010;
constexpr int32_t kJSErrorCodeBadChar = 1014;

// The deepest nesting the parser accepts: statements inside statements,
// nested expressions, unary operators, function bodies, argument lists and
// the nodes of left-associative chains all count. Deeper source is the
// "nesting too deep" syntax error. The compiler relies on trees built by the
// parser being no deeper than this.
constexpr int kJSParserNestingLimit = 1000;

class JSParser {
 public:
  // Over a counted text, identifiers interned in the thread's name table.
  // The text is read up to its length or its first unit 0 or 26 and must
  // stay unchanged while the parser lives. source_name is shown in messages
  // ("Anonymous", "eval", "anonymous") and must outlive the parser.
  JSParser(const char* source_name, const char16_t* text, size_t length);
  // Over an engine string, identifiers made as new strings.
  JSParser(const char* source_name, const JSString* text);
  ~JSParser();
  JSParser(const JSParser&) = delete;
  JSParser& operator=(const JSParser&) = delete;

  // Parses source elements to the end of the text into statements
  // (TopStatement*). True when an error was recorded: *error then holds the
  // first error and the statements are to be discarded.
  bool ParseProgram(JSPtrArray* statements, JSErrorInfo* error);

  // The Function constructor's parse: the parameter text (names separated by
  // ",") and the body text, each read by a parser named "anonymous", into an
  // unnamed definition marked anonymous. True on error (*result null,
  // *error the first error).
  static bool ParseFunctionParts(FunctionDefinition** result, const JSString* parameters,
                                 const JSString* body, JSErrorInfo* error);

  // The last function definition parsed, or null.
  FunctionDefinition* LastFunction() const { return lastFunction_; }
  bool HasError() const { return errorRecorded_; }
  const JSErrorInfo& Error() const { return error_; }

  // --- The lexer. ---

  // Moves to the next token and answers its kind.
  int NextToken();
  // The token after the current one, scanned once and kept.
  const JSToken* PeekToken();
  const JSToken& Token() const { return token_; }
  // Makes the current token ";" at the given line terminator; the former
  // current token follows it.
  void InsertSemicolon(const char16_t* line_terminator);
  // Turns a regular-expression token back into "/": the scan goes on after
  // the token's first unit.
  void RescanAsDivide();
  // Records the first error: "<source name>(<line>) : Error: " and message
  // `number` formatted with the arguments ("%s" arguments are wide texts),
  // with the code, line, column and source line; then moves to the end of
  // the text.
  void ReportError(int32_t code, int number, ...);

  // Line `line` (from 1, counted by line feeds; unit 0 or 26 ends the text)
  // without its line end and trailing carriage returns, as a new zero-
  // terminated text on the collected heap. Empty for a line past the end;
  // null when the heap is exhausted.
  static const char16_t* SourceLineText(const char16_t* text, size_t length, int32_t line);

 private:
  void Init(const char* source_name, const char16_t* text, size_t length, bool intern);

  // Lexer.
  char16_t Unit(const char16_t* p) const { return p < end_ ? *p : 0; }
  bool AtEnd(const char16_t* p) const {
    char16_t c = Unit(p);
    return c == 0 || c == 26;
  }
  JSToken* NewToken();
  void Scan(JSToken* token);
  void ScanString(JSToken* token, char16_t quote);
  void ScanNumber(JSToken* token);
  bool ScanRegExp(JSToken* token);
  void ScanIdentifier(JSToken* token);
  bool ReadHex4(const char16_t* p, char16_t* value) const;
  JSString* MakeText(const char16_t* units, size_t count);
  void JumpToEnd();

  // Parser.
  struct Nest;
  bool EnterNest();
  void LeaveNest() { --depth_; }
  void OutOfMemory();
  template <class T, class... A>
  T* Make(A... arguments);
  bool Expect(int kind);
  void SemicolonRule();
  void ParseSourceElements(JSPtrArray* statements);
  TopStatement* ParseStatement();
  TopStatement* ParseStatementBody();
  TopStatement* ParseBlock();
  TopStatement* ParseFor(int32_t line);
  TopStatement* ParseVar(int32_t line);
  TopStatement* ParseTry(int32_t line);
  TopStatement* ParseJump(int32_t line, int kind);
  TopStatement* ParseFunctionDeclaration();
  FunctionDefinition* ParseFunctionRest(int32_t line, JSString* name);
  Expression* ParseParenthesized();
  Expression* ParseExpression(bool no_in);
  Expression* ParseAssignment();
  Expression* ParseConditional();
  Expression* ParseBinary(int min_precedence);
  Expression* ParseUnary();
  Expression* ParseMember(bool in_new);
  Expression* ParsePrimary();
  JSPtrArray* ParseArguments();
  Expression* ParseArrayLiteral(int32_t line);
  Expression* ParseObjectLiteral(int32_t line);

  JSAllocContext context_;
  NameTable* identifiers_ = nullptr;
  bool intern_ = true;
  const char* sourceName_ = "";
  const char16_t* text_ = nullptr;
  const char16_t* end_ = nullptr;
  const char16_t* cursor_ = nullptr;
  int32_t line_ = 1;
  JSToken token_{};
  JSToken* freeList_ = nullptr;
  std::u16string buffer_;

  JSErrorInfo error_{};
  bool errorRecorded_ = false;
  bool noIn_ = false;
  bool forHeader_ = false;
  int depth_ = 0;
  FunctionDefinition* lastFunction_ = nullptr;
};

#endif  // JS_ENGINE_JS_PARSER_H_
