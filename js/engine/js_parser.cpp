// The statement half of JSParser, the nesting guard and the entry points.
#include "js/engine/js_parser.h"

#include <new>

#include "js/engine/js_messages.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_stack.h"
#include "js/engine/js_syntaxtree.h"

namespace js_parser {

// Stack the deepest parse frames need beyond the guard's own.
constexpr size_t kStackReserve = 64 * 1024;

}  // namespace js_parser

bool JSParser::EnterNest() {
  ++depth_;
  if (depth_ <= kJSParserNestingLimit && JSStack_HasRoom(js_parser::kStackReserve)) return true;
  if (!errorRecorded_) ReportError(0, kJSMessageNestingTooDeep);
  return false;
}

// Counts one level of nesting for the lifetime of a parse function's frame.
struct JSParser::Nest {
  explicit Nest(JSParser* parser) : parser(parser), ok(parser->EnterNest()) {}
  ~Nest() { parser->LeaveNest(); }
  JSParser* parser;
  bool ok;
};

void JSParser::OutOfMemory() {
  if (!errorRecorded_) ReportError(0, 0);
  errorRecorded_ = true;
  JumpToEnd();
}

template <class T, class... A>
T* JSParser::Make(A... arguments) {
  T* node = new (&context_) T(arguments...);
  if (!node) OutOfMemory();
  return node;
}

bool JSParser::Expect(int kind) {
  if (token_.kind == kind) {
    NextToken();
    return true;
  }
  if (!errorRecorded_)
    ReportError(kJSErrorCodeExpected, 22, TokenText(&token_), TokenKindName(kind));
  return false;
}

void JSParser::SemicolonRule() {
  if (token_.kind != kTokEOF && token_.kind != kTokRBrace && (!token_.lineTerminator || forHeader_))
    Expect(kTokSemicolon);
}

bool JSParser::ParseProgram(JSPtrArray* statements, JSErrorInfo* error) {
  ParseSourceElements(statements);
  if (!errorRecorded_) Expect(kTokEOF);
  if (error) *error = error_;
  return errorRecorded_;
}

bool JSParser::ParseFunctionParts(FunctionDefinition** result, const JSString* parameters,
                                  const JSString* body, JSErrorInfo* error) {
  *result = nullptr;
  JSPtrArray names;
  {
    JSParser parser("anonymous", parameters);
    if (parser.token_.kind != kTokEOF) {
      for (;;) {
        if (parser.token_.kind != kTokIdentifier) {
          parser.ReportError(0, 19, TokenText(&parser.token_));
          break;
        }
        if (!names.Append(parser.token_.value.string)) {
          parser.OutOfMemory();
          break;
        }
        int kind = parser.NextToken();
        if (kind == kTokEOF) break;
        if (kind != kTokComma) {
          parser.ReportError(0, 20, TokenText(&parser.token_));
          break;
        }
        // A trailing "," is accepted.
        if (parser.NextToken() == kTokEOF) break;
      }
    }
    if (parser.errorRecorded_) {
      if (error) *error = parser.error_;
      return true;
    }
  }
  JSParser parser("anonymous", body);
  JSPtrArray statements;
  parser.ParseSourceElements(&statements);
  if (!parser.errorRecorded_ && parser.token_.kind != kTokEOF)
    parser.ReportError(0, 30, TokenText(&parser.token_));
  FunctionDefinition* definition = nullptr;
  if (!parser.errorRecorded_) {
    definition = parser.Make<FunctionDefinition>(0, false, static_cast<JSString*>(nullptr), &names,
                                                 &statements);
    if (definition) definition->isAnonymous = true;
  }
  if (error) *error = parser.error_;
  if (parser.errorRecorded_) return true;
  *result = definition;
  return false;
}

void JSParser::ParseSourceElements(JSPtrArray* statements) {
  while (token_.kind != kTokRBrace && token_.kind != kTokEOF) {
    TopStatement* statement =
        token_.kind == kTokFunction ? ParseFunctionDeclaration() : ParseStatement();
    if (statement && !statements->Append(statement)) OutOfMemory();
  }
}

TopStatement* JSParser::ParseStatement() {
  Nest nest(this);
  if (!nest.ok) return nullptr;
  return ParseStatementBody();
}

TopStatement* JSParser::ParseStatementBody() {
  int32_t line = token_.line;
  switch (token_.kind) {
    case kTokIdentifier:
      if (PeekToken()->kind == kTokColon) {
        JSString* label = token_.value.string;
        NextToken();
        NextToken();
        TopStatement* statement = ParseStatement();
        return Make<LabelStatement>(line, label, statement);
      }
      [[fallthrough]];
    case kTokLParen:
    case kTokPlus:
    case kTokMinus:
    case kTokNot:
    case kTokTilde:
    case kTokPlusPlus:
    case kTokMinusMinus:
    case kTokString:
    case kTokNumber:
    case kTokDelete:
    case kTokFalse:
    case kTokNew:
    case kTokNull:
    case kTokTrue:
    case kTokTypeof:
    case kTokVoid:
    case kTokThis: {
      Expression* expression = ParseExpression(false);
      SemicolonRule();
      return Make<ExpressionStatement>(line, expression);
    }
    case kTokLBrace:
      return ParseBlock();
    case kTokSemicolon:
      NextToken();
      return Make<EmptyStatement>(line);
    case kTokBreak:
    case kTokContinue:
    case kTokGoto:
      return ParseJump(line, token_.kind);
    case kTokCase: {
      NextToken();
      Expression* expression = ParseExpression(false);
      Expect(kTokColon);
      return Make<CaseStatement>(line, expression);
    }
    case kTokDefault:
      NextToken();
      Expect(kTokColon);
      return Make<DefaultStatement>(line);
    case kTokDo: {
      NextToken();
      TopStatement* body = ParseStatement();
      Expect(kTokWhile);
      Expression* condition = ParseParenthesized();
      SemicolonRule();
      return Make<DoStatement>(line, body, condition);
    }
    case kTokFor:
      return ParseFor(line);
    case kTokFunction:
      return ParseFunctionDeclaration();
    case kTokIf: {
      NextToken();
      Expression* condition = ParseParenthesized();
      TopStatement* then_statement = ParseStatement();
      TopStatement* else_statement = nullptr;
      if (token_.kind == kTokElse) {
        NextToken();
        else_statement = ParseStatement();
      }
      return Make<IfStatement>(line, condition, then_statement, else_statement);
    }
    case kTokReturn: {
      NextToken();
      Expression* expression = nullptr;
      if (!token_.lineTerminator || token_.kind == kTokSemicolon) {
        if (token_.kind != kTokSemicolon && token_.kind != kTokRBrace && token_.kind != kTokEOF)
          expression = ParseExpression(false);
        SemicolonRule();
      }
      return Make<ReturnStatement>(line, expression);
    }
    case kTokSwitch: {
      NextToken();
      Expression* condition = ParseParenthesized();
      TopStatement* body = ParseStatement();
      return Make<SwitchStatement>(line, condition, body);
    }
    case kTokVar:
    case kTokConst:
      return ParseVar(line);
    case kTokWhile: {
      NextToken();
      Expression* condition = ParseParenthesized();
      TopStatement* body = ParseStatement();
      return Make<WhileStatement>(line, condition, body);
    }
    case kTokWith: {
      NextToken();
      Expression* object = ParseParenthesized();
      TopStatement* body = ParseStatement();
      return Make<WithStatement>(line, object, body);
    }
    case kTokThrow: {
      NextToken();
      // "throw;" is left for the semantic pass to reject with its message.
      Expression* expression = token_.kind == kTokSemicolon ? nullptr : ParseExpression(false);
      SemicolonRule();
      return Make<ThrowStatement>(line, expression);
    }
    case kTokTry:
      return ParseTry(line);
    default:
      ReportError(0, 30, TokenText(&token_));
      NextToken();
      return nullptr;
  }
}

TopStatement* JSParser::ParseBlock() {
  BlockStatement* block = Make<BlockStatement>(token_.line);
  NextToken();
  while (token_.kind != kTokRBrace && token_.kind != kTokEOF) {
    TopStatement* statement = ParseStatement();
    if (statement && block && !block->statements.Append(statement)) OutOfMemory();
  }
  NextToken();
  // A ";" right after a block belongs to it.
  if (token_.kind == kTokSemicolon) NextToken();
  return block;
}

TopStatement* JSParser::ParseJump(int32_t line, int kind) {
  NextToken();
  JSString* label = nullptr;
  if (kind == kTokGoto) {
    if (token_.kind != kTokIdentifier) {
      ReportError(0, 28, TokenText(&token_));
      return nullptr;
    }
    label = token_.value.string;
    NextToken();
    SemicolonRule();
    return Make<GotoStatement>(line, label);
  }
  if (!token_.lineTerminator || token_.kind == kTokSemicolon) {
    if (token_.kind == kTokIdentifier) {
      label = token_.value.string;
      NextToken();
    }
    SemicolonRule();
  }
  if (kind == kTokBreak) return Make<BreakStatement>(line, label);
  return Make<ContinueStatement>(line, label);
}

TopStatement* JSParser::ParseVar(int32_t line) {
  VarStatement* statement = Make<VarStatement>(line);
  NextToken();
  for (;;) {
    if (token_.kind != kTokIdentifier) {
      ReportError(kJSErrorCodeIdentifier, 23, TokenText(&token_));
      break;
    }
    int32_t declaration_line = token_.line;
    JSString* name = token_.value.string;
    NextToken();
    Expression* initializer = nullptr;
    if (token_.kind == kTokAssign) {
      NextToken();
      initializer = ParseAssignment();
    }
    VarDeclaration* declaration = Make<VarDeclaration>(declaration_line, name, initializer);
    if (declaration && statement && !statement->declarations.Append(declaration)) OutOfMemory();
    if (token_.kind != kTokComma) break;
    NextToken();
  }
  if (!forHeader_) SemicolonRule();
  return statement;
}

TopStatement* JSParser::ParseFor(int32_t line) {
  NextToken();
  forHeader_ = true;
  Expect(kTokLParen);
  TopStatement* init = nullptr;
  if (token_.kind == kTokVar) {
    init = ParseVar(token_.line);
  } else if (token_.kind != kTokSemicolon && token_.kind != kTokIn) {
    int32_t init_line = token_.line;
    Expression* expression = ParseExpression(true);
    init = Make<ExpressionStatement>(init_line, expression);
  }
  if (token_.kind == kTokSemicolon) {
    NextToken();
    Expression* condition = nullptr;
    if (token_.kind != kTokSemicolon) condition = ParseExpression(false);
    Expect(kTokSemicolon);
    Expression* increment = nullptr;
    if (token_.kind != kTokRParen) increment = ParseExpression(false);
    Expect(kTokRParen);
    forHeader_ = false;
    TopStatement* body = ParseStatement();
    return Make<ForStatement>(line, init, condition, increment, body);
  }
  if (token_.kind == kTokIn) {
    if (!init) {
      // "for ( in x)": nothing to assign the keys to.
      ReportError(0, 31, TokenText(&token_));
      forHeader_ = false;
      return nullptr;
    }
    if (init->nodeKind == JSNodeKind::kVarStatement) {
      size_t count = static_cast<VarStatement*>(init)->declarations.Count();
      if (count > 1) {
        ReportError(0, 26, static_cast<int>(count));
        forHeader_ = false;
        return nullptr;
      }
    }
    NextToken();
    Expression* object = ParseExpression(false);
    Expect(kTokRParen);
    forHeader_ = false;
    TopStatement* body = ParseStatement();
    return Make<ForInStatement>(line, init, object, body);
  }
  ReportError(0, 27, TokenText(&token_));
  forHeader_ = false;
  return nullptr;
}

TopStatement* JSParser::ParseTry(int32_t line) {
  NextToken();
  TopStatement* body = ParseStatement();
  JSString* catch_name = nullptr;
  TopStatement* catch_body = nullptr;
  TopStatement* finally_body = nullptr;
  bool has_catch = false;
  if (token_.kind == kTokCatch) {
    has_catch = true;
    NextToken();
    Expect(kTokLParen);
    if (token_.kind == kTokIdentifier) catch_name = token_.value.string;
    Expect(kTokIdentifier);
    Expect(kTokRParen);
    catch_body = ParseStatement();
  }
  if (token_.kind == kTokFinally) {
    NextToken();
    finally_body = ParseStatement();
  } else if (!has_catch) {
    ReportError(0, 29);
    return nullptr;
  }
  return Make<TryStatement>(line, body, catch_name, catch_body, finally_body);
}

TopStatement* JSParser::ParseFunctionDeclaration() {
  int32_t line = token_.line;
  NextToken();
  JSString* name = nullptr;
  Expression* target = nullptr;
  if (token_.kind == kTokIdentifier) {
    name = token_.value.string;
    int32_t name_line = token_.line;
    NextToken();
    if (token_.kind == kTokDot) {
      // function a.b.c() {} assigns an unnamed function to a.b.c.
      target = Make<IdentifierExpression>(name_line, name);
      name = nullptr;
      while (token_.kind == kTokDot) {
        NextToken();
        if (token_.kind != kTokIdentifier) {
          ReportError(0, 24, u".", TokenText(&token_));
          return nullptr;
        }
        target = Make<DotExpression>(name_line, target, token_.value.string);
        NextToken();
      }
    }
  }
  FunctionDefinition* definition = ParseFunctionRest(line, name);
  if (!target) return definition;
  Expression* literal = Make<FunctionLiteral>(line, definition);
  Expression* assign = Make<AssignExpression>(line, target, literal);
  return Make<ExpressionStatement>(line, assign);
}

FunctionDefinition* JSParser::ParseFunctionRest(int32_t line, JSString* name) {
  JSPtrArray parameters;
  Expect(kTokLParen);
  if (token_.kind != kTokRParen) {
    for (;;) {
      if (token_.kind != kTokIdentifier) {
        ReportError(0, 21);
        break;
      }
      if (!parameters.Append(token_.value.string)) OutOfMemory();
      NextToken();
      if (token_.kind != kTokComma) break;
      NextToken();
    }
  }
  Expect(kTokRParen);
  Expect(kTokLBrace);
  // A body inside a for header or an "in"-less initializer is ordinary code.
  bool saved_no_in = noIn_;
  bool saved_for_header = forHeader_;
  noIn_ = forHeader_ = false;
  JSPtrArray body;
  {
    Nest nest(this);
    if (nest.ok) ParseSourceElements(&body);
  }
  noIn_ = saved_no_in;
  forHeader_ = saved_for_header;
  Expect(kTokRBrace);
  FunctionDefinition* definition = Make<FunctionDefinition>(line, false, name, &parameters, &body);
  if (definition) lastFunction_ = definition;
  return definition;
}
