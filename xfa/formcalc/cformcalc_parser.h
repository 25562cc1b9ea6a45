// The FormCalc parser: recursive descent over the lexer's tokens into the
// syntax tree, with syntax errors in the engine's error form.
#ifndef XFA_FORMCALC_CFORMCALC_PARSER_H_
#define XFA_FORMCALC_CFORMCALC_PARSER_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "xfa/formcalc/cformcalc_lexer.h"
#include "xfa/formcalc/cformcalc_syntax.h"

// Constructs nest at most this deep (statements in blocks, if and elseif,
// parentheses, unary operators, call arguments and indexes), and expression
// trees grow at most this high (chains such as 1+1+...+1), so that parsing
// and every pass over the tree stay within a 1 MiB stack in the sanitizer
// build.
constexpr int FM_MAX_NESTING = 128;
constexpr int FM_MAX_TREE_HEIGHT = 1000;

class CFormcalc_Parser {
 public:
  CFormcalc_Parser() = default;
  ~CFormcalc_Parser();

  // The text must stay alive and zero-terminated while the parser runs.
  void Setup(const char16_t* script_name, const char16_t* text, CFormcalc_ErrorSink* sink);
  void Advance();
  void Expect(int kind);
  void ReportError(int line, int index, FM_MessageArgs args = {});
  // The top-level statements; check HasError afterwards.
  std::vector<FM_StatementPtr> ParseProgram();
  // Parsing stops with the run's "stopped" error once the monotonic clock
  // reaches deadline_ms (0, the default: no limit), so that a huge script
  // cannot spend its run's time before the run starts.
  void SetDeadline(uint64_t deadline_ms) { deadline_ms_ = deadline_ms; }
  bool HasError() const { return !sink_->Text().empty(); }

 private:
  CFormcalc_Token* Token() const { return lexer_->CurrentToken(); }
  int Kind() const { return Token()->kind; }
  int TokenLine() const { return Token()->line; }
  // False (error 1014 reported) past the nesting limit.
  bool Enter();
  void Leave() { --depth_; }

  std::vector<FM_StatementPtr> ParseStatementList(bool block);
  FM_StatementPtr ParseBlock();
  FM_StatementPtr ParseFunction();
  FM_StatementPtr ParseStatement();
  FM_StatementPtr ParseVar();
  std::shared_ptr<CFormcalc_ExpressionStatement> ParseExpressionStatement();
  FM_StatementPtr ParseIf();
  FM_StatementPtr ParseWhile();
  FM_StatementPtr ParseDo();
  FM_StatementPtr ParseFor();
  FM_StatementPtr ParseForInit();
  FM_StatementPtr ParseForeach();

  FM_ExpressionPtr ParseAssignment();
  // Operators of min_level and tighter.
  FM_ExpressionPtr ParseBinary(int min_level);
  FM_ExpressionPtr ParseUnary();
  FM_ExpressionPtr ParsePrimary();
  FM_ExpressionPtr ParsePostfix(FM_ExpressionPtr primary);
  // The expression between parentheses; null with *empty set for "()".
  FM_ExpressionPtr ParseParenthesized(bool* empty);
  // Checks the height of a new node.
  FM_ExpressionPtr Checked(FM_ExpressionPtr node);
  // True, with the error reported, when the deadline has passed (the clock
  // is read every few statements).
  bool OutOfTime();

  const char16_t* script_name_ = nullptr;
  const char16_t* text_ = nullptr;
  std::unique_ptr<CFormcalc_Lexer> lexer_;
  CFormcalc_ErrorSink* sink_ = nullptr;
  size_t lexer_text_copied_ = 0;
  int depth_ = 0;
  uint64_t deadline_ms_ = 0;
  uint32_t statements_ = 0;
};

#endif  // XFA_FORMCALC_CFORMCALC_PARSER_H_
