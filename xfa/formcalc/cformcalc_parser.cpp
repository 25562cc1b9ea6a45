#include "xfa/formcalc/cformcalc_parser.h"

#include <algorithm>

#include "platform/system/clock.h"

namespace fm_parser {

enum : int {
  kMsgExpectedIdentifier = 2,
  kMsgExpected = 3,
  kMsgExpectedEndif = 13,
  kMsgUnexpected = 14,
  kMsgExpectedOperator = 18,
};

bool StopsList(int kind, bool block) {
  switch (kind) {
    case FM_TOK_ELSEIF:
    case FM_TOK_ELSE:
    case FM_TOK_ENDIF:
    case FM_TOK_ENDFUNC:
    case FM_TOK_EOF:
      return true;
    case FM_TOK_ENDWHILE:
    case FM_TOK_END:
    case FM_TOK_ENDFOR:
      return block;
    default:
      return false;
  }
}

// Binary levels from the loosest; each maps tokens to node kinds.
int BinaryKind(int level, int token) {
  switch (level) {
    case 0:
      return token == FM_TOK_OR || token == FM_TOK_BAR ? FM_TOK_BAR : -1;
    case 1:
      return token == FM_TOK_AND || token == FM_TOK_AMP ? FM_TOK_AMP : -1;
    case 2:
      if (token == FM_TOK_EQUALS || token == FM_TOK_EQ) return FM_TOK_EQUALS;
      if (token == FM_TOK_NOT_EQUALS || token == FM_TOK_NE) return FM_TOK_NOT_EQUALS;
      return -1;
    case 3:
      if (token == FM_TOK_LESS_EQUAL || token == FM_TOK_LE) return FM_TOK_LESS_EQUAL;
      if (token == FM_TOK_GREATER_EQUAL || token == FM_TOK_GE) return FM_TOK_GREATER_EQUAL;
      if (token == FM_TOK_LESS || token == FM_TOK_LT) return FM_TOK_LESS;
      if (token == FM_TOK_GREATER || token == FM_TOK_GT) return FM_TOK_GREATER;
      return -1;
    case 4:
      return token == FM_TOK_PLUS || token == FM_TOK_MINUS ? token : -1;
    case 5:
      return token == FM_TOK_STAR || token == FM_TOK_SLASH ? token : -1;
    default:
      return -1;
  }
}

constexpr int kBinaryLevels = 6;

// The level of a binary operator token, -1 for other tokens.
int BinaryLevel(int token) {
  for (int level = 0; level < kBinaryLevels; ++level) {
    if (BinaryKind(level, token) >= 0) return level;
  }
  return -1;
}

}  // namespace fm_parser

CFormcalc_Parser::~CFormcalc_Parser() = default;

void CFormcalc_Parser::Setup(const char16_t* script_name, const char16_t* text,
                             CFormcalc_ErrorSink* sink) {
  script_name_ = script_name;
  text_ = text;
  sink_ = sink;
  lexer_ = std::make_unique<CFormcalc_Lexer>(script_name, text);
  lexer_text_copied_ = 0;
  depth_ = 0;
  FM_InitTokenNames();
}

void CFormcalc_Parser::Advance() {
  lexer_->NextToken();
  if (Kind() == FM_TOK_NONE) {
    const std::u16string& text = lexer_->ErrorText();
    sink_->AppendText(std::u16string_view(text).substr(lexer_text_copied_));
    lexer_text_copied_ = text.size();
  }
}

void CFormcalc_Parser::Expect(int kind) {
  if (Kind() != kind) {
    ReportError(TokenLine(), fm_parser::kMsgExpected, {FM_TokenName(kind), FM_TokenText(*Token())});
  }
  Advance();
}

void CFormcalc_Parser::ReportError(int line, int index, FM_MessageArgs args) {
  sink_->ReportCompileError(line, index, args);
}

bool CFormcalc_Parser::Enter() {
  if (depth_ >= FM_MAX_NESTING) {
    if (!HasError()) {
      ReportError(TokenLine(), fm_parser::kMsgUnexpected, {FM_TokenText(*Token())});
    }
    return false;
  }
  ++depth_;
  return true;
}

FM_ExpressionPtr CFormcalc_Parser::Checked(FM_ExpressionPtr node) {
  if (node && node->depth > FM_MAX_TREE_HEIGHT) {
    if (!HasError()) {
      ReportError(TokenLine(), fm_parser::kMsgUnexpected, {FM_TokenText(*Token())});
    }
    return nullptr;
  }
  return node;
}

std::vector<FM_StatementPtr> CFormcalc_Parser::ParseProgram() { return ParseStatementList(false); }

std::vector<FM_StatementPtr> CFormcalc_Parser::ParseStatementList(bool block) {
  std::vector<FM_StatementPtr> list;
  while (!fm_parser::StopsList(Kind(), block)) {
    if (OutOfTime()) break;
    FM_StatementPtr statement = Kind() == FM_TOK_FUNC ? ParseFunction() : ParseStatement();
    if (!statement) break;
    list.push_back(std::move(statement));
  }
  return list;
}

bool CFormcalc_Parser::OutOfTime() {
  if (deadline_ms_ == 0 || (++statements_ & 63) != 0) return false;
  if (plat::CurrentClock().MonotonicMs() < deadline_ms_) return false;
  sink_->ReportEngineError(TokenLine(), FM_ERROR_STOPPED, u"the script was stopped");
  deadline_ms_ = 0;
  return true;
}

FM_StatementPtr CFormcalc_Parser::ParseBlock() {
  int line = TokenLine();
  std::vector<FM_StatementPtr> list = ParseStatementList(true);
  if (HasError()) return nullptr;
  return std::make_shared<CFormcalc_Block>(line, std::move(list));
}

FM_StatementPtr CFormcalc_Parser::ParseFunction() {
  if (!Enter()) return nullptr;
  struct Guard {
    CFormcalc_Parser* parser;
    ~Guard() { parser->Leave(); }
  } guard{this};
  int line = TokenLine();
  Advance();
  std::u16string name;
  if (Kind() == FM_TOK_IDENTIFIER) {
    name = std::u16string(Token()->text.View());
    Advance();
  } else {
    ReportError(TokenLine(), fm_parser::kMsgExpectedIdentifier, {FM_TokenText(*Token())});
  }
  Expect(FM_TOK_LPAREN);
  std::vector<std::u16string> parameters;
  if (Kind() == FM_TOK_RPAREN) {
    Advance();
  } else {
    while (!HasError()) {
      if (Kind() != FM_TOK_IDENTIFIER) {
        ReportError(TokenLine(), fm_parser::kMsgExpectedIdentifier, {FM_TokenText(*Token())});
        Advance();
        break;
      }
      parameters.emplace_back(Token()->text.View());
      Advance();
      if (Kind() == FM_TOK_COMMA) {
        Advance();
        continue;
      }
      if (Kind() == FM_TOK_RPAREN) {
        Advance();
        break;
      }
      Expect(FM_TOK_RPAREN);
      break;
    }
  }
  Expect(FM_TOK_DO);
  std::vector<FM_StatementPtr> body;
  if (Kind() == FM_TOK_ENDFUNC) {
    Advance();
  } else {
    body = ParseStatementList(false);
    Expect(FM_TOK_ENDFUNC);
  }
  if (HasError()) return nullptr;
  return std::make_shared<CFormcalc_FunctionDecl>(line, std::move(name), std::move(parameters),
                                                  std::move(body), false);
}

FM_StatementPtr CFormcalc_Parser::ParseStatement() {
  if (!Enter()) return nullptr;
  struct Guard {
    CFormcalc_Parser* parser;
    ~Guard() { parser->Leave(); }
  } guard{this};
  switch (Kind()) {
    case FM_TOK_IF:
      return ParseIf();
    case FM_TOK_NULL:
    case FM_TOK_LPAREN:
    case FM_TOK_IDENTIFIER:
    case FM_TOK_STRING:
    case FM_TOK_TRUE:
    case FM_TOK_FALSE:
    case FM_TOK_NUMBER:
      return ParseExpressionStatement();
    case FM_TOK_WHILE:
      return ParseWhile();
    case FM_TOK_DO:
      return ParseDo();
    case FM_TOK_FOR:
      return ParseFor();
    case FM_TOK_FOREACH:
      return ParseForeach();
    case FM_TOK_BREAK:
    case FM_TOK_CONTINUE: {
      auto kind =
          Kind() == FM_TOK_BREAK ? CFormcalc_Statement::kBreak : CFormcalc_Statement::kContinue;
      int line = TokenLine();
      Advance();
      if (HasError()) return nullptr;
      return std::make_shared<CFormcalc_JumpStatement>(line, kind);
    }
    case FM_TOK_VAR:
      return ParseVar();
    case FM_TOK_NONE:
      return nullptr;  // the lexer reported it
    default:
      ReportError(TokenLine(), fm_parser::kMsgUnexpected, {FM_TokenText(*Token())});
      Advance();
      return nullptr;
  }
}

FM_StatementPtr CFormcalc_Parser::ParseVar() {
  int line = TokenLine();
  Advance();
  std::u16string name;
  if (Kind() == FM_TOK_IDENTIFIER) {
    name = std::u16string(Token()->text.View());
    Advance();
  } else {
    ReportError(TokenLine(), fm_parser::kMsgExpectedIdentifier, {FM_TokenText(*Token())});
  }
  std::shared_ptr<CFormcalc_ExpressionStatement> init;
  if (Kind() == FM_TOK_ASSIGN) {
    Advance();
    init = ParseExpressionStatement();
  }
  if (HasError()) return nullptr;
  return std::make_shared<CFormcalc_VarDecl>(line, std::move(name), std::move(init));
}

std::shared_ptr<CFormcalc_ExpressionStatement> CFormcalc_Parser::ParseExpressionStatement() {
  int line = TokenLine();
  FM_ExpressionPtr expression = ParseAssignment();
  if (HasError() || !expression) return nullptr;
  return std::make_shared<CFormcalc_ExpressionStatement>(line, std::move(expression));
}

FM_StatementPtr CFormcalc_Parser::ParseIf() {
  if (!Enter()) return nullptr;
  struct Guard {
    CFormcalc_Parser* parser;
    ~Guard() { parser->Leave(); }
  } guard{this};
  const int line = TokenLine();
  const char16_t* after_if = lexer_->Position();
  Advance();
  Expect(FM_TOK_LPAREN);
  FM_ExpressionPtr condition;
  while (Kind() != FM_TOK_RPAREN) {
    // Only the last expression of the list is the condition.
    condition = ParseAssignment();
    if (HasError() || Kind() != FM_TOK_COMMA) break;
    Advance();
  }
  Expect(FM_TOK_RPAREN);
  if (Kind() != FM_TOK_THEN && !HasError()) {
    // Not an if statement: a call of the function "if".
    condition.reset();
    lexer_->SetLine(line);
    auto token = std::make_unique<CFormcalc_Token>(line);
    token->kind = FM_TOK_IDENTIFIER;
    token->text.Assign(u"if");
    lexer_->SetCurrentToken(std::move(token));
    lexer_->SetPosition(after_if);
    return ParseExpressionStatement();
  }
  Expect(FM_TOK_THEN);
  FM_StatementPtr then_part = ParseBlock();
  FM_StatementPtr else_part;
  {
    switch (Kind()) {
      case FM_TOK_ELSEIF:
        else_part = ParseIf();
        break;
      case FM_TOK_ELSE:
        Advance();
        else_part = ParseBlock();
        Expect(FM_TOK_ENDIF);
        break;
      case FM_TOK_ENDIF:
      case FM_TOK_EOF:
        Expect(FM_TOK_ENDIF);
        break;
      default:
        ReportError(TokenLine(), fm_parser::kMsgExpectedEndif, {FM_TokenText(*Token())});
        Advance();
        break;
    }
  }
  if (HasError()) return nullptr;
  return std::make_shared<CFormcalc_IfStatement>(line, std::move(condition), std::move(then_part),
                                                 std::move(else_part));
}

FM_StatementPtr CFormcalc_Parser::ParseWhile() {
  int line = TokenLine();
  Advance();
  bool empty = false;
  FM_ExpressionPtr condition = ParseParenthesized(&empty);
  Expect(FM_TOK_DO);
  FM_StatementPtr body = ParseBlock();
  Expect(FM_TOK_ENDWHILE);
  if (HasError()) return nullptr;
  return std::make_shared<CFormcalc_WhileStatement>(line, std::move(condition), std::move(body));
}

FM_StatementPtr CFormcalc_Parser::ParseDo() {
  int line = TokenLine();
  Advance();
  std::vector<FM_StatementPtr> list = ParseStatementList(true);
  Expect(FM_TOK_END);
  if (HasError()) return nullptr;
  return std::make_shared<CFormcalc_DoStatement>(line, std::move(list));
}

FM_StatementPtr CFormcalc_Parser::ParseForInit() {
  if (Kind() == FM_TOK_VAR) {
    int line = TokenLine();
    Advance();
    std::u16string name;
    if (Kind() == FM_TOK_IDENTIFIER) {
      name = std::u16string(Token()->text.View());
      Advance();
    } else {
      ReportError(TokenLine(), fm_parser::kMsgExpectedIdentifier, {FM_TokenText(*Token())});
    }
    std::shared_ptr<CFormcalc_ExpressionStatement> init;
    if (Kind() == FM_TOK_ASSIGN) {
      Advance();
      init = ParseExpressionStatement();
    } else {
      ReportError(TokenLine(), fm_parser::kMsgExpectedOperator, {u"=", FM_TokenText(*Token())});
    }
    if (HasError()) return nullptr;
    return std::make_shared<CFormcalc_VarDecl>(line, std::move(name), std::move(init));
  }
  if (Kind() == FM_TOK_IDENTIFIER) return ParseExpressionStatement();
  ReportError(TokenLine(), fm_parser::kMsgUnexpected, {FM_TokenText(*Token())});
  Advance();
  return nullptr;
}

FM_StatementPtr CFormcalc_Parser::ParseFor() {
  int line = TokenLine();
  Advance();
  FM_StatementPtr init = ParseForInit();
  int direction = 0;
  if (Kind() == FM_TOK_UPTO) {
    direction = 1;
  } else if (Kind() == FM_TOK_DOWNTO) {
    direction = -1;
  } else {
    ReportError(TokenLine(), fm_parser::kMsgExpected, {u"upto or downto", FM_TokenText(*Token())});
  }
  Advance();
  std::shared_ptr<CFormcalc_ExpressionStatement> limit = ParseExpressionStatement();
  FM_ExpressionPtr step;
  if (Kind() == FM_TOK_STEP) {
    Advance();
    step = ParseAssignment();
  }
  Expect(FM_TOK_DO);
  FM_StatementPtr body = ParseBlock();
  Expect(FM_TOK_ENDFOR);
  if (HasError()) return nullptr;
  return std::make_shared<CFormcalc_ForStatement>(line, std::move(init), std::move(limit),
                                                  direction, std::move(step), std::move(body));
}

FM_StatementPtr CFormcalc_Parser::ParseForeach() {
  int line = TokenLine();
  Advance();
  std::shared_ptr<CFormcalc_ExpressionStatement> variable = ParseExpressionStatement();
  Expect(FM_TOK_IN);
  Expect(FM_TOK_LPAREN);
  std::vector<FM_ExpressionPtr> list;
  if (Kind() == FM_TOK_RPAREN) {
    Advance();
  } else {
    while (true) {
      FM_ExpressionPtr item = ParseAssignment();
      if (item) list.push_back(std::move(item));
      if (HasError() || Kind() != FM_TOK_COMMA) break;
      Advance();
    }
    Expect(FM_TOK_RPAREN);
  }
  Expect(FM_TOK_DO);
  FM_StatementPtr body = ParseBlock();
  Expect(FM_TOK_ENDFOR);
  if (HasError()) return nullptr;
  return std::make_shared<CFormcalc_ForeachStatement>(line, std::move(variable), std::move(list),
                                                      std::move(body));
}

// ---- Expressions ----------------------------------------------------------------

FM_ExpressionPtr CFormcalc_Parser::ParseAssignment() {
  if (!Enter()) return nullptr;
  struct Guard {
    CFormcalc_Parser* parser;
    ~Guard() { parser->Leave(); }
  } guard{this};
  int line = TokenLine();
  FM_ExpressionPtr left = ParseBinary(0);
  while (left && !HasError() && Kind() == FM_TOK_ASSIGN) {
    Advance();
    FM_ExpressionPtr right = ParseBinary(0);
    if (!right) return nullptr;
    int depth = 1 + std::max(left->depth, right->depth);
    left = std::make_unique<CFormcalc_Assignment>(line, std::move(left), std::move(right));
    left->depth = depth;
    left = Checked(std::move(left));
  }
  if (HasError()) return nullptr;
  return left;
}

// Precedence climbing: one frame per operand instead of one per level keeps
// nested parentheses cheap on the stack.
FM_ExpressionPtr CFormcalc_Parser::ParseBinary(int min_level) {
  int line = TokenLine();
  FM_ExpressionPtr left = ParseUnary();
  while (left && !HasError()) {
    int level = fm_parser::BinaryLevel(Kind());
    if (level < min_level) break;
    int kind = fm_parser::BinaryKind(level, Kind());
    Advance();
    FM_ExpressionPtr right = ParseBinary(level + 1);
    if (!right) return nullptr;
    int depth = 1 + std::max(left->depth, right->depth);
    left =
        std::make_unique<CFormcalc_BinaryExpression>(line, kind, std::move(left), std::move(right));
    left->depth = depth;
    left = Checked(std::move(left));
  }
  if (HasError()) return nullptr;
  return left;
}

FM_ExpressionPtr CFormcalc_Parser::ParseUnary() {
  int kind = Kind();
  if (kind != FM_TOK_NOT && kind != FM_TOK_PLUS && kind != FM_TOK_MINUS) return ParsePrimary();
  if (!Enter()) return nullptr;
  struct Guard {
    CFormcalc_Parser* parser;
    ~Guard() { parser->Leave(); }
  } guard{this};
  int line = TokenLine();
  Advance();
  FM_ExpressionPtr operand = ParseUnary();
  if (!operand || HasError()) return nullptr;
  int depth = operand->depth + 1;
  FM_ExpressionPtr node =
      std::make_unique<CFormcalc_UnaryExpression>(line, kind, std::move(operand));
  node->depth = depth;
  return Checked(std::move(node));
}

FM_ExpressionPtr CFormcalc_Parser::ParsePrimary() {
  int line = TokenLine();
  FM_ExpressionPtr node;
  switch (Kind()) {
    case FM_TOK_IF:
      node = std::make_unique<CFormcalc_Identifier>(line, u"if");
      break;
    case FM_TOK_NULL:
      node = std::make_unique<CFormcalc_NullLiteral>(line);
      break;
    case FM_TOK_LPAREN: {
      bool empty = false;
      node = ParseParenthesized(&empty);
      // "()" where a value is needed stands for null.
      if (empty && !HasError()) node = std::make_unique<CFormcalc_NullLiteral>(line);
      if (!node) return nullptr;
      return ParsePostfix(std::move(node));
    }
    case FM_TOK_IDENTIFIER:
      node = std::make_unique<CFormcalc_Identifier>(line, std::u16string(Token()->text.View()));
      break;
    case FM_TOK_STRING:
      node = std::make_unique<CFormcalc_StringLiteral>(line, std::u16string(Token()->text.View()));
      break;
    case FM_TOK_TRUE:
    case FM_TOK_FALSE:
      node = std::make_unique<CFormcalc_BooleanLiteral>(line, Kind() == FM_TOK_TRUE ? 1 : 0);
      break;
    case FM_TOK_NUMBER:
      node = std::make_unique<CFormcalc_NumberLiteral>(line, Token()->number);
      break;
    case FM_TOK_NONE:
      return nullptr;  // the lexer reported it
    default:
      ReportError(line, fm_parser::kMsgUnexpected, {FM_TokenText(*Token())});
      return nullptr;
  }
  Advance();
  return ParsePostfix(std::move(node));
}

FM_ExpressionPtr CFormcalc_Parser::ParseParenthesized(bool* empty) {
  if (!Enter()) return nullptr;
  struct Guard {
    CFormcalc_Parser* parser;
    ~Guard() { parser->Leave(); }
  } guard{this};
  *empty = false;
  Expect(FM_TOK_LPAREN);
  if (HasError()) return nullptr;
  if (Kind() == FM_TOK_RPAREN) {
    Advance();
    *empty = true;
    return nullptr;
  }
  int line = TokenLine();
  FM_ExpressionPtr node = ParseBinary(0);
  while (node && !HasError() && Kind() == FM_TOK_ASSIGN) {
    Advance();
    FM_ExpressionPtr right = ParseBinary(0);
    if (!right) return nullptr;
    int depth = 1 + std::max(node->depth, right->depth);
    node = std::make_unique<CFormcalc_Assignment>(line, std::move(node), std::move(right));
    node->depth = depth;
    node = Checked(std::move(node));
  }
  Expect(FM_TOK_RPAREN);
  if (HasError() || !node) return nullptr;
  node->parenthesized = true;
  return node;
}

FM_ExpressionPtr CFormcalc_Parser::ParsePostfix(FM_ExpressionPtr node) {
  while (node && !HasError()) {
    const int line = TokenLine();
    const int kind = Kind();
    if (kind == FM_TOK_LPAREN) {
      Advance();
      std::vector<FM_ExpressionPtr> args;
      int depth = node->depth;
      if (Kind() != FM_TOK_RPAREN) {
        if (!Enter()) return nullptr;
        while (true) {
          FM_ExpressionPtr arg = ParseAssignment();
          if (arg) {
            depth = std::max(depth, arg->depth);
            args.push_back(std::move(arg));
          }
          // A missing comma between arguments is accepted.
          if (Kind() == FM_TOK_COMMA) {
            Advance();
          } else if (Kind() == FM_TOK_EOF || Kind() == FM_TOK_RPAREN) {
            break;
          }
          if (HasError()) break;
        }
        Leave();
        if (Kind() != FM_TOK_RPAREN) {
          ReportError(TokenLine(), fm_parser::kMsgExpected, {u")", FM_TokenText(*Token())});
        }
      }
      if (HasError()) return nullptr;
      Advance();
      node = std::make_unique<CFormcalc_CallExpression>(line, std::move(node), std::move(args));
      node->depth = depth + 1;
    } else if (kind == FM_TOK_LBRACKET) {
      Advance();
      FM_ExpressionPtr index;
      int depth = node->depth;
      if (Kind() == FM_TOK_STAR) {
        Advance();
      } else {
        index = ParseAssignment();
        if (!index) return nullptr;
        depth = std::max(depth, index->depth);
      }
      if (!HasError() && Kind() != FM_TOK_RBRACKET) {
        ReportError(TokenLine(), fm_parser::kMsgExpected, {u"]", FM_TokenText(*Token())});
      }
      if (HasError()) return nullptr;
      int index_line = TokenLine();
      Advance();
      node = std::make_unique<CFormcalc_IndexAccess>(index_line, std::move(node), std::move(index));
      node->depth = depth + 1;
    } else if (kind == FM_TOK_DOT || kind == FM_TOK_DOTDOT || kind == FM_TOK_DOTHASH) {
      Advance();
      if (Kind() != FM_TOK_IDENTIFIER) {
        ReportError(TokenLine(), fm_parser::kMsgExpectedIdentifier, {FM_TokenText(*Token())});
        return nullptr;
      }
      int depth = node->depth + 1;
      node = std::make_unique<CFormcalc_MemberAccess>(line, kind, std::move(node),
                                                      std::u16string(Token()->text.View()));
      node->depth = depth;
      Advance();
    } else if (kind == FM_TOK_DOTSTAR) {
      int depth = node->depth + 1;
      node = std::make_unique<CFormcalc_AllChildren>(line, std::move(node));
      node->depth = depth;
      Advance();
    } else {
      break;
    }
    node = Checked(std::move(node));
  }
  if (HasError()) return nullptr;
  return node;
}
